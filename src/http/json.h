// The JSON library of the HTTP interface, in one place.
#pragma once

#include <nlohmann/json.hpp>

namespace zorvane {
using Json = nlohmann::json;
}  // namespace zorvane
