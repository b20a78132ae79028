// The printer's state and electronic journal as texts for people and programs.
// JSON journal: an array of documents, each
//   {"kind", "number", "receiptNumber", "z", "date" ("yyyy-mm-dd hh:ii:ss"), "operator",
//    "lines": [text], "items": [{"kind" ("sale", "void", "adjustment"), "name", "unit",
//    "vat" (group letter), "department", "price", "quantity", "adjustment", "value"}],
//    "payments": [{"type", "name", "amount"}], "total", "change"}
// with amounts as numbers with two decimals and quantities with three.
#pragma once

#include <string>

#include "vprinter/faults.h"
#include "vprinter/model.h"

namespace vprinter {

std::string JournalText(const PrinterState& state);
std::string JournalJson(const PrinterState& state);
std::string StateText(const PrinterState& state, const Faults& faults, std::int64_t printerNow);

}  // namespace vprinter
