/*
 * Derives totals from a document's stored items and payments and from a fiscal record's VAT
 * registers. It also fills in the default payment type names and operator table.
 */
#include "vprinter/model.h"

#include <algorithm>

namespace vprinter {

std::int64_t Document::Total() const {
  std::int64_t total = 0;
  for (const Item& item : items) total += item.value;
  return total;
}

// Sums every payment, including cash that will be returned as change, so Paid can exceed Total.
std::int64_t Document::Paid() const {
  std::int64_t paid = 0;
  for (const Payment& payment : payments) paid += payment.amount;
  return paid;
}

// Clamped at zero: a total of 10.00 with 12.00 paid gives 0, not -2.00.
std::int64_t Document::Due() const { return std::max<std::int64_t>(0, Total() - Paid()); }

int Document::Purchases() const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const Item& i) { return i.kind == Item::Kind::Sale; }));
}

std::int64_t FiscalRecord::Total() const {
  std::int64_t total = 0;
  for (std::int64_t v : vat) total += v;
  return total;
}

PrinterState::PrinterState() {
  const char* names[kPaymentTypes] = {"NUMERAR", "CARD",          "CREDIT", "TICHETE MASA", "TICHETE VALORICE",
                                      "VOUCHER", "PLATA MODERNA", "CEC",    "ALTE",         "VALUTA"};
  for (int i = 0; i < kPaymentTypes; ++i) payTypes[i].name = names[i];
  // Every operator starts with the password "0000".
  for (int i = 0; i < kOperators; ++i) operators[i] = {"Operator " + std::to_string(i + 1), "0000"};
}

// There is no range check: group 1 gives "A" and group 8 gives "H".
std::string VatLetter(int group) { return std::string(1, static_cast<char>('A' + group - 1)); }

}  // namespace vprinter
