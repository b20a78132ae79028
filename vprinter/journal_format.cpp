/*
 * Renders the printer state for people and programs. JournalText prints each journal document
 * under a header line, and JournalJson emits the documented JSON array through DocumentJson.
 * StateText summarizes settings, counters, the open receipt, the day registers and the active
 * faults. All three read the state without changing it.
 */
#include "vprinter/journal_format.h"

#include <cstdio>
#include <sstream>

#include "platform/utf8.h"
#include "vprinter/clock.h"
#include "vprinter/numbers.h"
#include "vprinter/printer.h"

namespace vprinter {

namespace {

// A JSON string; a text kept by an older printer state may hold broken UTF-8, which
// JSON cannot carry.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : platform::ValidUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Anything that is not a sale or a void is named "adjustment".
const char* KindName(Item::Kind kind) {
  return kind == Item::Kind::Sale ? "sale" : kind == Item::Kind::Void ? "void" : "adjustment";
}

void DocumentJson(std::ostringstream& out, const PrinterState& state, const Document& d) {
  out << "{\"kind\":" << Json(d.kind) << ",\"number\":" << d.number << ",\"receiptNumber\":" << d.receiptNumber
      << ",\"z\":" << d.zPeriod << ",\"date\":" << Json(LocalText(d.time)) << ",\"operator\":" << d.operatorNumber
      << ",\"lines\":[";
  for (std::size_t i = 0; i < d.lines.size(); ++i) out << (i ? "," : "") << Json(d.lines[i]);
  out << "],\"items\":[";
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    const Item& it = d.items[i];
    out << (i ? "," : "") << "{\"kind\":" << Json(KindName(it.kind)) << ",\"name\":" << Json(it.name)
        << ",\"unit\":" << Json(it.unit) << ",\"vat\":" << Json(VatLetter(it.vat))
        << ",\"department\":" << it.department << ",\"price\":" << Money(it.price)
        << ",\"quantity\":" << ScaledText(it.quantity, 3) << ",\"adjustment\":" << Money(it.adjustment)
        << ",\"value\":" << Money(it.value) << "}";
  }
  out << "],\"payments\":[";
  for (std::size_t i = 0; i < d.payments.size(); ++i) {
    const Payment& p = d.payments[i];
    // p.type indexes payTypes directly, so it has to lie between 0 and 9.
    out << (i ? "," : "") << "{\"type\":" << p.type << ",\"name\":" << Json(state.payTypes[p.type].name)
        << ",\"amount\":" << Money(p.amount) << "}";
  }
  // Only fiscal documents paid above their total have change: 50.00 paid on a total of 42.30 gives
  // 7.70. Cash-in and other non-fiscal documents report total and change as 0, even though they
  // carry payments.
  std::int64_t change = d.Fiscal() && d.Paid() > d.Total() ? d.Paid() - d.Total() : 0;
  out << "],\"total\":" << Money(d.Fiscal() ? d.Total() : 0) << ",\"change\":" << Money(change) << "}";
}

}  // namespace

std::string JournalText(const PrinterState& state) {
  std::ostringstream out;
  for (const Document& d : state.journal) {
    out << "=== " << d.kind << " nr. " << d.number;
    // Only Close gives a document a receipt number, so this part appears only for closed fiscal
    // receipts.
    if (d.receiptNumber) out << ", receipt " << d.receiptNumber;
    out << ", Z " << d.zPeriod << ", " << LocalText(d.time) << " ===\n";
    for (const std::string& line : d.lines) out << line << "\n";
    out << "\n";
  }
  return out.str();
}

std::string JournalJson(const PrinterState& state) {
  std::ostringstream out;
  out << "[";
  for (std::size_t i = 0; i < state.journal.size(); ++i) {
    // Each document starts on its own indented line, with a comma before every one but the first.
    out << (i ? ",\n " : "\n ");
    DocumentJson(out, state, state.journal[i]);
  }
  out << "\n]\n";
  return out.str();
}

std::string StateText(const PrinterState& s, const Faults& faults, std::int64_t printerNow) {
  std::ostringstream out;
  out << "fiscalised:        " << (s.fiscalized ? "yes" : "no") << "\n"
      << "factory number:    " << s.factoryNumber << "\n"
      << "fiscal memory:     " << s.fiscalMemoryNumber << "\n"
      << "clock:             " << LocalText(printerNow) << " (offset " << s.clockOffset << " s)\n"
      << "receipt counter:   " << s.counter << "\n"
      << "receipt number:    " << s.receiptNumber << "\n"
      << "Z reports:         " << s.lastZ << "\n"
      << "VAT rates:        ";
  for (int g = 0; g < kVatGroups; ++g) {
    // A group with a negative rate shows "-". Any other rate shows as a percent with two decimals,
    // so 2100 shows as 21.00.
    out << " " << VatLetter(g + 1) << "=" << (s.rates[g] < 0 ? std::string("-") : ScaledText(s.rates[g], 2));
  }
  out << "\n";
  if (s.open) {
    const Document& d = *s.open;
    out << "open receipt:      " << d.kind << ", " << d.Purchases() << " sales, total " << Money(d.Total()) << ", paid "
        << Money(d.Paid()) << ", due " << Money(d.Due()) << (d.powerDown ? ", power down" : "") << "\n";
  } else {
    out << "open receipt:      none\n";
  }
  const DailyRegisters& day = s.day;
  // The day counts as zero until a closed receipt or a cash movement sets dayStart.
  out << "day:               " << (day.NonZero() ? "open since " + LocalText(day.dayStart) : std::string("zero"))
      << ", " << day.receipts << " receipts, cash in drawer " << Money(day.Cash()) << "\n";
  for (int g = 0; g < kVatGroups; ++g) {
    // Only VAT groups and payment types with a non-zero register are listed.
    if (day.vat[g] != 0) out << "  VAT " << VatLetter(g + 1) << ":           " << Money(day.vat[g]) << "\n";
  }
  for (int t = 0; t < kPaymentTypes; ++t) {
    if (day.payments[t] != 0) out << "  " << s.payTypes[t].name << ": " << Money(day.payments[t]) << "\n";
  }
  out << "display:           [" << s.display[0] << "] [" << s.display[1] << "]\n"
      << "drawer openings:   " << s.drawerOpenings << "\n"
      << "journal documents: " << s.journal.size() << "\n"
      << "faults:            ";
  // Comparing against a default Faults tells whether any fault is active. If one is, the
  // faults.txt text follows.
  if (faults == Faults()) {
    out << "none\n";
  } else {
    out << "\n" << SerializeFaults(faults);
  }
  return out.str();
}

}  // namespace vprinter
