// Receipts and cash movements posted as JSON become the lines of a native file,
// checked with the native files' own rules before anything is queued.
#pragma once

#include <string>
#include <vector>

#include "http/json.h"
#include "server/settings.h"

namespace zorvane {

struct NativeRequest {
  std::vector<std::string> lines;  // the native lines (UTF-8, the point of sale's codes, not yet mapped)
  std::string error;               // empty when the request can be queued; else why not
  std::string field;               // the JSON field the error is about ("items[1].price"), when there is one
};

// A receipt: buyer, items, adjustments of the subtotal, text lines and payments.
NativeRequest NativeReceiptFromJson(const Json& body, const Settings& settings);

// A cash movement: {"direction": "in" | "out", "amount": 12.5, "text": "..."}.
NativeRequest NativeCashFromJson(const Json& body, const Settings& settings);

}  // namespace zorvane
