/*
 * Reads and programs the printer's settings through automation calls on server.device.object: the
 * VAT rates of groups A to E, the payment types, operator 1's name and the clock. GetTaxPercents
 * turns the printer's rates into one "|"-joined text. ProgramVatRates compares that text with the
 * wanted rates and closes an open day. It then sends the rates through SetTaxPercentsEU and writes
 * the old and new tables into a note that the caller's NotePrinter prints. Each setter returns 0
 * whatever the printer answers.
 */
#include "device/programming.h"

#include <vector>

#include "device/automation_date.h"
#include "device/command_string.h"
#include "device/number_format.h"
#include "device/receipt_operations.h"
#include "device/reports.h"
#include "device/status.h"
#include "platform/files.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr int kVatGroups = 5;
constexpr int kPaymentTypes = 10;
constexpr std::size_t kNonZeroDailyReportFlag = 12;           // flag 13, "Non-zero daily report"
constexpr const char* kRule = "---------------------------";  // 27 dashes
constexpr const char* kCrLf = "\r\n";

// The i-th rate (from 0) of a rates text, right-aligned in 5 characters.
std::string RateColumn(const std::vector<std::string>& rates, std::size_t i) {
  // A rate the text does not hold becomes an empty column, so "19.00|9.00" leaves C, D and E as
  // five spaces each.
  std::string rate = i < rates.size() ? rates[i] : std::string();
  // Padding is on the left only: "9.00" becomes " 9.00", and a longer rate is kept whole.
  if (rate.size() < 5) rate.insert(0, 5 - rate.size(), ' ');
  return rate;
}

std::string RateTable(const std::string& ratesText) {
  const std::vector<std::string> r = Split(ratesText, '|');
  return "A: " + RateColumn(r, 0) + "%     B: " + RateColumn(r, 1) + "%     " + kCrLf + "C: " + RateColumn(r, 2) +
         "%     D: " + RateColumn(r, 3) + "%     " + kCrLf + "E: " + RateColumn(r, 4) + "%" + kCrLf;
}

std::string VatNote(const std::string& oldRates, const std::string& newRates) {
  const std::string rule = std::string(kRule) + kCrLf;
  return "CoteTVA Vechi:" + std::string(kCrLf) + rule + RateTable(oldRates) + rule + "CoteTVA Noi:" + kCrLf + rule +
         RateTable(newRates) + rule;
}

}  // namespace

std::string GetTaxPercents(Server& server) {
  if (!server.device.object) return "";
  AutomationObject taxes = ReadObject(server.device.object, "GetTaxPercents()");
  if (!taxes) return "";
  std::string rates;
  for (int group = 1; group <= kVatGroups; ++group) {
    if (group > 1) rates += '|';
    // Each taxgrpN text is read as a real and given 2 decimals, so "19" comes back as "19.00".
    rates += FormatDecimal(RealValue(ReadText(taxes, "taxgrp" + std::to_string(group))), 2);
  }
  ReleaseObject(taxes);
  return rates;
}

int SetTaxPercentsEU(Server& server, const std::string& rates) {
  // Each "|" becomes " , ", so the five rates become five method arguments between the fixed first
  // argument and the three trailing -1.0.
  if (server.device.object)
    CallMethod(server.device.object,
               "SetTaxPercentsEU( '583021' , " + ReplaceAll(rates, "|", " , ") + " , -1.0, -1.0, -1.0)");
  return 0;
}

int ProgramVatRates(Server& server, const std::string& rates, const NotePrinter& printNote) {
  if (!server.device.object) return 0;
  const std::vector<std::string> groups = Split(rates, '|');
  // A nonzero fifth rate stops the change, while a text with fewer than five groups passes this
  // check.
  if (groups.size() >= kVatGroups && RealValue(groups[kVatGroups - 1]) != 0) return 0;
  const std::string oldRates = GetTaxPercents(server);
  // The texts are compared as written, trimmed only: "19|9|5|0|0" differs from
  // "19.00|9.00|5.00|0.00|0.00" and is sent.
  if (Trim(rates) == Trim(oldRates)) return 0;

  // The printer takes new rates only on a closed day.
  if (StatusFlags(StatusBytes(server))[kNonZeroDailyReportFlag] == '1') DailyReportZ(server);
  SetTaxPercentsEU(server, rates);

  // The note is written whether or not the printer took the rates, and its new table shows them as
  // the caller gave them.
  const platform::Path note = platform::PathOf(server.InWorkingFolder("tvas.txt"));
  platform::WriteWholeFile(note, VatNote(oldRates, rates));
  const std::string noteFolder = server.InWorkingFolder("Note") + platform::PathSeparator();
  if (!platform::IsDirectory(platform::PathOf(noteFolder))) platform::MakeDirectory(platform::PathOf(noteFolder));
  // Printed and archived by the note printer, so a NOTEDIR pointing at "Note" finds
  // nothing left to print a second time.
  const std::string copy = noteFolder + "tvas.txt";
  // Only a copy that was made is printed; the tvas.txt in the working folder stays where it is.
  if (platform::CopyFileTo(note, platform::PathOf(copy), true)) printNote(copy, noteFolder);
  return 0;
}

std::string GetPayTypes(Server& server, int quiet) {
  if (!server.device.object) return "";
  AutomationObject types = ReadObject(server.device.object, "GetPayTypes()");
  if (!types) return "";
  std::string list;
  for (int i = 0; i < kPaymentTypes; ++i)
    list += "Payment" + std::to_string(i) + ":" + ReadText(types, "paytype" + std::to_string(i)) + kCrLf;
  ReleaseObject(types);
  if (quiet == 0) ShowTimedMessage(server, "PaymentTypes", list, 0, 0);
  return list;
}

int SetPayTypeEU(Server& server, int index, const std::string& name, double rate) {
  // Index 2 and an empty name send nothing and still return 0.
  if (!server.device.object || name.empty() || index == 2) return 0;
  // A rate of 0 is sent as "1.00".
  if (rate == 0) rate = 1;
  CallMethod(server.device.object, "SetPayTypeEU(" + QuotedText(std::to_string(index)) + "," + QuotedText(name) + "," +
                                       QuotedText(FormatDecimal(rate, 2)) + ")");
  return 0;
}

int ChangeOperatorName(Server& server, const std::string& name) {
  if (!server.device.object || ReplaceAll(name, " ", "").empty()) return 0;
  // The password is read before the change and sent back with the new name, so it stays; when the
  // printer gives no answer object it is sent empty.
  const std::string password = GetOperatorUserPass(server, 1);
  ReportOperator(server, 1, 0);
  // The name goes as given, apostrophes too (QuotedText sends them as escapes).
  CallMethod(server.device.object, "SetOperatorUserPass(1," + QuotedText(name) + "," + QuotedText(password) + ")");
  return 0;
}

int SetDateTime(Server& server, double date) {
  // The date goes as a bare number, e.g. 45000.5 for noon of day 45000.
  if (server.device.object) CallMethod(server.device.object, "SetDateTime(" + ShortestDecimal(date) + ")");
  return 0;
}

}  // namespace zorvane
