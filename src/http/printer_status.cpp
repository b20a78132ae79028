/*
 * Builds the GET /status JSON from device queries. An empty factory number is taken to mean the
 * printer does not answer, and then only printerAnswers and factoryNumber are returned. Otherwise
 * it adds the receipt state, the last receipt and Z numbers, the VAT rates parsed from a "|" list
 * with blanks skipped, the trimmed status messages, and the paper state.
 */
#include "http/printer_status.h"

#include "device/connection.h"
#include "device/programming.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "receipts/native_line.h"
#include "server/text.h"

namespace zorvane {

namespace {

// Flag 16 of the status: "Printer not ready or no paper".
constexpr std::size_t kNoPaperFlag = 16;

}  // namespace

Json PrinterStatus(Server& server) {
  const std::string factoryNumber = GetFactoryNumber(server);
  Json status{{"printerAnswers", !factoryNumber.empty()}, {"factoryNumber", factoryNumber}};
  if (factoryNumber.empty()) return status;
  const std::string flags = StatusFlags(StatusBytes(server));
  Json rates = Json::array();
  for (const std::string& rate : Split(GetTaxPercents(server), '|'))
    if (!Trim(rate).empty()) rates.push_back(ParseAmount(rate));
  std::vector<std::string> messages;
  for (const std::string& line : Split(StatusText(flags), '\n'))
    if (!Trim(line).empty()) messages.push_back(Trim(line));
  status["receiptOpen"] = ReceiptState(server) != 0 || PurchaseCount(server) > 0;
  status["lastReceipt"] = GetBonNumber(server);
  status["zNumber"] = GetDailyReport(server);
  status["vatRates"] = rates;
  // Flag 16 is character 15 of the flag string. A string shorter than 16 characters reports "ok".
  status["paper"] = flags.size() >= kNoPaperFlag && flags[kNoPaperFlag - 1] == '1' ? "out" : "ok";
  status["messages"] = messages;
  return status;
}

}  // namespace zorvane
