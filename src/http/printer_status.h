// What GET /status tells of the printer, read on the operator loop's thread.
#pragma once

#include "http/json.h"
#include "server/server.h"

namespace zorvane {

// Whether the printer answers, its factory number, an open receipt, the last receipt
// and Z numbers, the VAT rates, the paper and the status messages.
Json PrinterStatus(Server& server);

}  // namespace zorvane
