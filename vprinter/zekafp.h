// The virtual fiscal printer as an automation object answering the members of the
// printer vendor's library (ProgID "Zfpcom.ZekaFP").
#pragma once

#include <memory>
#include <string>

#include "platform/automation.h"

namespace vprinter {

// The printer whose state lives in the folder stateFolder (created when missing;
// normally "vprinter" under the working folder of the process).
std::shared_ptr<platform::Dispatch> CreateZekaFP(const std::string& stateFolder);

}  // namespace vprinter
