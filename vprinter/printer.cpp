/*
 * Applies each printer operation to a PrinterState held by reference. Receipts are built up as the
 * open Document. Reports, copies and cash movements are built with NewDocument, and every finished
 * document goes through Journal, which numbers it and appends it to the journal. Operations check
 * their conditions in a fixed order and return the first failing code from errors.h. Closing a
 * fiscal receipt feeds the day registers, and a Z report moves them into the fiscal memory and
 * starts a new period.
 */
#include "vprinter/printer.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/utf8.h"
#include "vprinter/clock.h"
#include "vprinter/errors.h"
#include "vprinter/numbers.h"

namespace vprinter {

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

// Trims only blanks, and only from the right.
std::string RightTrimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Cuts a text to the 48 characters of a printed line.
std::string Cut(const std::string& text) { return platform::FirstCharacters(text, kLineWidth); }

std::string Rule() { return std::string(kLineWidth, '-'); }

}  // namespace

// The right column is kept whole up to 48 characters, and the left column fills the rest. Example:
// a right column of "20.00 A" (7 characters) leaves room 40 for the left text. That part is sized
// to 41 characters before the right column is appended.
std::string TwoColumns(const std::string& left, const std::string& right) {
  const std::string r = Cut(right);
  const std::size_t rightWidth = platform::CharacterCount(r);
  // At least one blank between the columns while the right one leaves room for it.
  const std::size_t room = rightWidth + 1 >= kLineWidth ? 0 : kLineWidth - rightWidth - 1;
  return platform::PaddedOrCut(platform::FirstCharacters(left, room), kLineWidth - rightWidth) + r;
}

// state is a reference, so every change lands in the caller's PrinterState. now is the
// printer-clock time used for every document this Printer makes.
Printer::Printer(PrinterState& state, std::int64_t now, bool paperOut, std::filesystem::path mediaFolder)
    : s_(state), now_(now), paperOut_(paperOut), mediaFolder_(std::move(mediaFolder)) {}

int Printer::CheckPrinting() const { return paperOut_ ? kNoPaper : kOk; }

// Operators are numbered 1 to 20. Numbers 0 and 21 give kInvalidArgument before the password is
// looked at.
int Printer::CheckOperator(int operatorNumber, const std::string& password) const {
  if (operatorNumber < 1 || operatorNumber > kOperators) return kInvalidArgument;
  const std::string& expected = s_.operators[operatorNumber - 1].password;
  // Raw commands carry the password cut or padded to 4 characters, members carry it whole.
  std::string given = RightTrimmed(password);
  // Accepts the whole stored password or its first four characters, both right-trimmed. A stored
  // "12345" matches "12345" or "1234".
  return given == RightTrimmed(expected) || given == RightTrimmed(platform::FirstCharacters(expected, 4))
             ? kOk
             : kWrongPassword;
}

int Printer::CheckVat(int vat) const {
  if (vat < 1 || vat > kVatGroups) return kInvalidArgument;
  // A group programmed with a negative rate, such as kRateDisabled, refuses sales and voids.
  return s_.rates[vat - 1] < 0 ? kVatGroupDisabled : kOk;
}

int Printer::NoOpenDocument() const { return s_.open ? kReceiptAlreadyOpen : kOk; }

// Example: with dayStart at 10:00, opening receipts and cash movements are refused from 10:00 the
// next day until a Z report clears dayStart.
bool Printer::Blocked() const { return s_.day.dayStart != 0 && now_ - s_.day.dayStart >= kDay; }

// The document belongs to the period the next Z will close, and its number stays 0 until Journal
// assigns one.
Document Printer::NewDocument(const std::string& kind, int operatorNumber) const {
  Document doc;
  doc.kind = kind;
  doc.time = now_;
  doc.zPeriod = s_.lastZ + 1;
  doc.operatorNumber = operatorNumber;
  for (const std::string& line : s_.header) {
    if (!line.empty()) doc.lines.push_back(Cut(line));
  }
  doc.lines.push_back("CIF: " + s_.taxId);
  return doc;
}

// Gives the document the next counter value and the current time, replacing its opening time. It
// then appends the footer with date, number, Z period and factory number.
void Printer::Journal(Document document) {
  document.number = ++s_.counter;
  document.time = now_;
  document.lines.push_back(TwoColumns(LocalText(now_), "NR. " + std::to_string(document.number)));
  document.lines.push_back(TwoColumns("Z " + std::to_string(document.zPeriod), s_.factoryNumber));
  s_.journal.push_back(std::move(document));
}

// ---- receipts ------------------------------------------------------------------

int Printer::OpenFiscal(int operatorNumber, const std::string& password, const std::vector<std::string>& buyer) {
  // The order of checks decides which code wins. An open document is reported before the 24-hour
  // block, the password and the paper.
  if (int code = NoOpenDocument()) return code;
  if (Blocked()) return kDayBlocked;
  if (int code = CheckOperator(operatorNumber, password)) return code;
  if (int code = CheckPrinting()) return code;
  // A non-empty buyer list makes the receipt an invoice, even if all its lines are blank and none
  // of them get printed.
  Document doc = NewDocument(buyer.empty() ? "fiscal" : "invoice", operatorNumber);
  for (const std::string& line : buyer) {
    if (!RightTrimmed(line).empty()) doc.lines.push_back(Cut(RightTrimmed(line)));
  }
  // CheckOperator already accepted operatorNumber, so the index is in range.
  doc.lines.push_back(Cut(s_.operators[operatorNumber - 1].name));
  s_.open = std::move(doc);
  return kOk;
}

int Printer::OpenNonFiscal(int operatorNumber, const std::string& password) {
  if (int code = NoOpenDocument()) return code;
  if (Blocked()) return kDayBlocked;
  if (int code = CheckOperator(operatorNumber, password)) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument("nonfiscal", operatorNumber);
  doc.lines.push_back("BON NEFISCAL");
  s_.open = std::move(doc);
  return kOk;
}

int Printer::CloseNonFiscal() {
  if (!s_.open || s_.open->kind != "nonfiscal") return kNoNonFiscalReceipt;
  if (int code = CheckPrinting()) return code;
  // The document is moved out of open before Journal, so open is empty once the document is in the
  // journal.
  Document doc = std::move(*s_.open);
  s_.open.reset();
  doc.lines.push_back("BON NEFISCAL");
  Journal(std::move(doc));
  return kOk;
}

int Printer::Sell(const std::string& name, int vat, int department, std::int64_t price, std::int64_t quantity,
                  std::int64_t adjustment, bool percent) {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  Document& doc = *s_.open;
  if (doc.PaymentStarted()) return kPaymentStarted;
  if (int code = CheckVat(vat)) return code;
  if (quantity <= 0 || department < 0) return kInvalidArgument;
  if (price < 0) return kNegativeAmount;
  if (int code = CheckPrinting()) return code;
  Item item;
  item.kind = Item::Kind::Sale;
  // A backquote splits name and unit: "Apa`L" gives name "Apa" and unit "L". Without a backquote
  // the whole text is the name, and the unit prints as BUC.
  std::size_t tick = name.find('`');
  item.name = RightTrimmed(name.substr(0, tick));
  item.unit = tick == std::string::npos ? "" : name.substr(tick + 1);
  item.vat = vat;
  item.department = department;
  item.price = price;
  item.quantity = quantity;
  std::int64_t gross = LineValue(price, quantity);
  // A percent adjustment is in hundredths of a percent, so the divisor combines 1000 for quantity
  // with 10000 for the rate. Example: price 1000, quantity 2000 and -1000 (-10.00 %) give -200
  // cents on a gross of 2000, for a value of 1800. Otherwise the adjustment is in cents.
  item.adjustment = percent ? RoundDiv(static_cast<long double>(price) * quantity * adjustment, 10000000) : adjustment;
  item.value = gross + item.adjustment;
  // When the discount exceeds the line, nothing is printed or stored.
  if (item.value < 0) return kNegativeAmount;
  doc.lines.push_back(
      Cut(ScaledText(quantity, 3) + " " + (item.unit.empty() ? "BUC" : item.unit) + " x " + Money(price)));
  doc.lines.push_back(TwoColumns(item.name, Money(gross) + " " + VatLetter(vat)));
  if (item.adjustment != 0) {
    std::string label = item.adjustment < 0 ? "REDUCERE" : "MAJORARE";
    if (percent) label += " " + ScaledText(adjustment, 2) + "%";
    doc.lines.push_back(TwoColumns(label, Money(item.adjustment) + " " + VatLetter(vat)));
  }
  doc.items.push_back(item);
  return kOk;
}

int Printer::Void(const std::string& name, int vat, int department, std::int64_t price, std::int64_t quantity) {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  Document& doc = *s_.open;
  if (doc.PaymentStarted()) return kPaymentStarted;
  if (int code = CheckVat(vat)) return code;
  if (quantity <= 0 || department < 0) return kInvalidArgument;
  if (int code = CheckPrinting()) return code;
  // The sign of the price is ignored, and the void is always stored with a negative value.
  price = price < 0 ? -price : price;
  std::int64_t value = LineValue(price, quantity);
  std::int64_t sold = 0;
  for (const Item& i : doc.items) {
    // The limit is the group's net so far, including voids and adjustments. With 20.00 sold and
    // 5.00 already voided in group A, 15.00 is left, so voiding 16.00 fails.
    if (i.vat == vat) sold += i.value;
  }
  if (value > sold) return kVoidExceedsSales;
  Item item;
  item.kind = Item::Kind::Void;
  std::size_t tick = name.find('`');
  item.name = RightTrimmed(name.substr(0, tick));
  item.unit = tick == std::string::npos ? "" : name.substr(tick + 1);
  item.vat = vat;
  item.department = department;
  item.price = price;
  item.quantity = quantity;
  item.value = -value;
  doc.lines.push_back("STORNO " + ScaledText(quantity, 3) + " x " + Money(price));
  doc.lines.push_back(TwoColumns(item.name, Money(-value) + " " + VatLetter(vat)));
  doc.items.push_back(item);
  return kOk;
}

int Printer::AdjustSubtotal(bool percent, std::int64_t value, std::int64_t& subtotal) {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  Document& doc = *s_.open;
  if (doc.PaymentStarted()) return kPaymentStarted;
  if (doc.Purchases() == 0) return kNoSales;
  std::int64_t total = doc.Total();
  // Percent values are hundredths of a percent: a total of 50.00 with -1000 gives -5.00.
  std::int64_t amount = percent ? RoundDiv(static_cast<long double>(total) * value, 10000) : value;
  if (total + amount < 0) return kNegativeAmount;
  if (int code = CheckPrinting()) return code;
  // Spread over the VAT groups in proportion to what each holds, the rest to the last.
  std::array<std::int64_t, kVatGroups> net{};
  for (const Item& i : doc.items) net[i.vat - 1] += i.value;
  std::int64_t positive = 0;
  // Purchases() > 0 guarantees that items is not empty. This group takes the whole amount when no
  // group has a positive net.
  int lastGroup = doc.items.front().vat - 1;
  for (int g = 0; g < kVatGroups; ++g) {
    if (net[g] > 0) positive += net[g], lastGroup = g;
  }
  doc.lines.push_back(TwoColumns("SUBTOTAL", Money(total)));
  std::int64_t spread = 0;
  for (int g = 0; g < kVatGroups; ++g) {
    if (g != lastGroup && (positive == 0 || net[g] <= 0)) continue;
    // Proportional shares are rounded, and the last positive group takes the remainder, so the
    // shares add up to amount. Nets of 30.00 in A and 10.00 in B with -1.00 give A -0.75 and B
    // -0.25.
    std::int64_t share =
        g == lastGroup ? amount - spread : RoundDiv(static_cast<long double>(amount) * net[g], positive);
    spread += share;
    Item item;
    item.kind = Item::Kind::Adjustment;
    item.name = "SUBTOTAL";
    item.vat = g + 1;
    item.adjustment = share;
    item.value = share;
    doc.items.push_back(item);
  }
  std::string label = amount < 0 ? "REDUCERE" : "MAJORARE";
  if (percent) label += " " + ScaledText(value, 2) + "%";
  doc.lines.push_back(TwoColumns(label, Money(amount)));
  // Payments have not started, so this returns the new total, floored at 0.
  subtotal = doc.Due();
  return kOk;
}

int Printer::Pay(int type, std::int64_t amount, bool rest) {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  Document& doc = *s_.open;
  // This check comes first, so a paid receipt reports kAlreadyPaid even when other arguments are
  // bad.
  if (doc.FullyPaid()) return kAlreadyPaid;
  if (doc.Purchases() == 0) return kNoSales;
  if (type < 0 || type >= kPaymentTypes || s_.payTypes[type].name.empty()) return kInvalidArgument;
  // rest pays exactly what is due. With a zero total and no payment yet, this records a 0.00
  // payment, which makes the receipt fully paid.
  if (rest) amount = doc.Due();
  if (amount <= 0 && !rest) return kInvalidArgument;
  // Only cash may exceed what is due; the surplus becomes change at Close.
  if (type != 0 && amount > doc.Due()) return kPaymentExceedsDue;
  if (int code = CheckPrinting()) return code;
  // TOTAL is printed once, before the first payment line.
  if (!doc.PaymentStarted()) doc.lines.push_back(TwoColumns("TOTAL", Money(doc.Total())));
  doc.payments.push_back({type, amount});
  doc.lines.push_back(TwoColumns(s_.payTypes[type].name, Money(amount)));
  return kOk;
}

int Printer::Annul() {
  if (!s_.open) return kNoFiscalReceipt;
  // A non-fiscal receipt goes straight into the journal, keeps its kind and gets no closing line.
  if (s_.open->kind == "nonfiscal") {
    Document doc = std::move(*s_.open);
    s_.open.reset();
    Journal(std::move(doc));
    return kOk;
  }
  // A fiscal receipt can be annulled only before payment. It enters the journal as "annulled" and
  // leaves the day registers and the receipt number unchanged.
  if (s_.open->PaymentStarted()) return kPaymentStarted;
  Document doc = std::move(*s_.open);
  s_.open.reset();
  doc.kind = "annulled";
  doc.lines.push_back("*** BON ANULAT ***");
  Journal(std::move(doc));
  return kOk;
}

int Printer::Close() {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  Document& doc = *s_.open;
  if (doc.Purchases() == 0) return kNoSales;
  if (!doc.FullyPaid()) return kNotFullyPaid;
  if (int code = CheckPrinting()) return code;
  std::int64_t total = doc.Total();
  // Example: a total of 42.30 paid with 50.00 in cash gives change of 7.70. It is printed as REST
  // and taken out of the day's cash.
  std::int64_t change = doc.Paid() - total;
  if (change > 0) doc.lines.push_back(TwoColumns("REST", Money(change)));
  std::array<std::int64_t, kVatGroups> vat{};
  for (const Item& i : doc.items) vat[i.vat - 1] += i.value;
  for (int g = 0; g < kVatGroups; ++g) {
    if (vat[g] == 0) continue;
    // Prices include VAT, so the tax is value × rate / (100 % + rate): 121.00 at 21.00 % gives
    // 21.00.
    std::int64_t tax = RoundDiv(static_cast<long double>(vat[g]) * s_.rates[g], 10000 + s_.rates[g]);
    doc.lines.push_back(TwoColumns("TVA " + VatLetter(g + 1) + " " + ScaledText(s_.rates[g], 2) + "%", Money(tax)));
  }
  DailyRegisters& day = s_.day;
  // The first closed receipt of the period starts the 24-hour count that Blocked checks.
  if (day.dayStart == 0) day.dayStart = doc.time;
  ++day.receipts;
  for (int g = 0; g < kVatGroups; ++g) day.vat[g] += vat[g];
  for (const Payment& p : doc.payments) day.payments[p.type] += p.amount;
  day.payments[0] -= std::max<std::int64_t>(0, change);
  for (const Item& i : doc.items) {
    // A void's value is negative, so voids accumulates positive cents.
    if (i.kind == Item::Kind::Void) day.voids -= i.value;
    // Line adjustments on sales and subtotal adjustment items are both summed here, before
    // adjustment items are skipped for the article registers.
    day.adjustments += i.adjustment;
    if (i.kind == Item::Kind::Adjustment) continue;
    // Articles are keyed by name and VAT letter, so "Apa" in group A and "Apa" in group B are
    // separate entries. Voided quantities subtract.
    ArticleRegister& article = day.articles[i.name + "`" + VatLetter(i.vat)];
    article.quantity += i.kind == Item::Kind::Void ? -i.quantity : i.quantity;
    article.value += i.value;
    // Department 0 means no department and is not registered.
    if (i.department > 0) {
      ArticleRegister& department = day.departments[i.department];
      department.quantity += i.kind == Item::Kind::Void ? -i.quantity : i.quantity;
      department.value += i.value;
    }
  }
  ArticleRegister& op = day.operators[doc.operatorNumber];
  op.quantity += 1;
  op.value += total;
  // Receipts are numbered within the Z period, and a Z report resets the count to 0.
  doc.receiptNumber = ++s_.receiptNumber;
  doc.powerDown = false;
  doc.lines.push_back("BON FISCAL NR. " + std::to_string(doc.receiptNumber));
  // doc refers into open, so it is moved to a local before open is reset.
  Document closed = std::move(doc);
  s_.open.reset();
  Journal(std::move(closed));
  return kOk;
}

int Printer::PayRestAndClose() {
  if (!s_.open || !s_.open->Fiscal()) return kNoFiscalReceipt;
  if (s_.open->Purchases() == 0) return kNoSales;
  if (!s_.open->FullyPaid()) {
    // The rest is paid in cash (type 0). Any failure from Pay, such as no paper, is returned
    // without closing.
    if (int code = Pay(0, 0, true)) return code;
  }
  return Close();
}

int Printer::PrintText(const std::string& text) {
  // Text may go into any open document, fiscal or not.
  if (!s_.open) return kNoFiscalReceipt;
  if (int code = CheckPrinting()) return code;
  s_.open->lines.push_back(Cut(text));
  return kOk;
}

int Printer::PrintBarcode(const std::string& data, const std::string& type) {
  if (!s_.open) return kNoFiscalReceipt;
  if (data.empty()) return kInvalidArgument;
  if (int code = CheckPrinting()) return code;
  s_.open->lines.push_back(Cut("[" + type + "] " + data));
  return kOk;
}

int Printer::OfficialSum(int operatorNumber, const std::string& password, std::int64_t amount,
                         const std::string& text) {
  if (int code = NoOpenDocument()) return code;
  if (Blocked()) return kDayBlocked;
  if (int code = CheckOperator(operatorNumber, password)) return code;
  if (amount == 0) return kInvalidArgument;
  // Cash-out is limited by the drawer: cash payments net of change, plus cash-in, minus cash-out.
  // With 50.00 in the drawer, a cash-out of 60.00 is refused.
  if (amount < 0 && -amount > s_.day.Cash()) return kNotEnoughCash;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument(amount > 0 ? "cash-in" : "cash-out", operatorNumber);
  doc.lines.push_back(amount > 0 ? "SUME INTRODUSE" : "SUME SCOASE");
  if (!text.empty()) doc.lines.push_back(Cut(text));
  doc.lines.push_back(TwoColumns(s_.payTypes[0].name, Money(amount)));
  doc.payments.push_back({0, amount});
  if (amount > 0) {
    s_.day.cashIn += amount;
  } else {
    // cashOut is kept positive, so the negative amount is subtracted.
    s_.day.cashOut -= amount;
  }
  // Like a closed receipt, a cash movement opens the day and starts the 24-hour count.
  if (s_.day.dayStart == 0) s_.day.dayStart = now_;
  Journal(std::move(doc));
  return kOk;
}

// ---- reports -------------------------------------------------------------------

std::vector<std::string> Printer::DailyLines(bool z) const {
  const DailyRegisters& day = s_.day;
  std::vector<std::string> lines;
  lines.push_back(z ? "RAPORT FISCAL Z" : "RAPORT X");
  if (z) lines.push_back("Z NR. " + std::to_string(s_.lastZ + 1));
  std::int64_t total = 0;
  for (int g = 0; g < kVatGroups; ++g) {
    // The grand total includes every group, while a disabled group with nothing in it gets no
    // line.
    total += day.vat[g];
    if (s_.rates[g] < 0 && day.vat[g] == 0) continue;
    lines.push_back(TwoColumns("TOTAL " + VatLetter(g + 1), Money(day.vat[g])));
  }
  lines.push_back(TwoColumns("TOTAL", Money(total)));
  for (int t = 0; t < kPaymentTypes; ++t) {
    if (day.payments[t] != 0) lines.push_back(TwoColumns(s_.payTypes[t].name, Money(day.payments[t])));
  }
  lines.push_back(TwoColumns("SUME INTRODUSE", Money(day.cashIn)));
  lines.push_back(TwoColumns("SUME SCOASE", Money(day.cashOut)));
  lines.push_back(TwoColumns("NUMERAR IN SERTAR", Money(day.Cash())));
  lines.push_back(TwoColumns("STORNARI", Money(day.voids)));
  lines.push_back(TwoColumns("BONURI FISCALE", std::to_string(day.receipts)));
  return lines;
}

int Printer::DailyReport(bool z) {
  // There is no Blocked check here, so a Z report can still be made once the day is blocked.
  if (int code = NoOpenDocument()) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument(z ? "z-report" : "x-report", 0);
  for (std::string& line : DailyLines(z)) doc.lines.push_back(std::move(line));
  // The report is journaled before lastZ increases, so it carries the zPeriod of the Z it closes.
  Journal(std::move(doc));
  if (!z) return kOk;
  FiscalRecord record;
  record.number = s_.lastZ + 1;
  record.time = now_;
  record.receipts = s_.day.receipts;
  record.vat = s_.day.vat;
  record.payments = s_.day.payments;
  s_.fiscalMemory.push_back(record);
  ++s_.lastZ;
  // dayStart returns to 0 with the fresh registers, which lifts the 24-hour block.
  s_.receiptNumber = 0;
  DailyRegisters next;
  // Article, operator and department registers survive the Z; only their own Z reports clear them.
  next.articles = std::move(s_.day.articles);
  next.operators = std::move(s_.day.operators);
  next.departments = std::move(s_.day.departments);
  s_.day = std::move(next);
  return kOk;
}

int Printer::OperatorReport(bool z, int operatorNumber) {
  // 0 selects all operators, and 1 to 20 selects a single one.
  if (operatorNumber < 0 || operatorNumber > kOperators) return kInvalidArgument;
  if (int code = NoOpenDocument()) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument("operator-report", operatorNumber);
  doc.lines.push_back(z ? "RAPORT Z OPERATORI" : "RAPORT X OPERATORI");
  for (auto it = s_.day.operators.begin(); it != s_.day.operators.end();) {
    if (operatorNumber != 0 && it->first != operatorNumber) {
      ++it;
      continue;
    }
    doc.lines.push_back(TwoColumns(s_.operators[it->first - 1].name + " (" + std::to_string(it->second.quantity) + ")",
                                   Money(it->second.value)));
    // A Z report erases each printed entry. erase returns the next position, which keeps the loop
    // valid.
    it = z ? s_.day.operators.erase(it) : std::next(it);
  }
  Journal(std::move(doc));
  return kOk;
}

int Printer::ArticleReport(bool z) {
  if (int code = NoOpenDocument()) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument("article-report", 0);
  doc.lines.push_back(z ? "RAPORT Z ARTICOLE" : "RAPORT X ARTICOLE");
  for (const auto& [key, reg] : s_.day.articles) {
    doc.lines.push_back(TwoColumns(key + " " + ScaledText(reg.quantity, 3), Money(reg.value)));
  }
  // The registers are cleared only for a Z report, after its lines are built.
  if (z) s_.day.articles.clear();
  Journal(std::move(doc));
  return kOk;
}

int Printer::DepartmentReport(bool z) {
  if (int code = NoOpenDocument()) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument("department-report", 0);
  doc.lines.push_back(z ? "RAPORT Z DEPARTAMENTE" : "RAPORT X DEPARTAMENTE");
  for (const auto& [department, reg] : s_.day.departments) {
    doc.lines.push_back(
        TwoColumns("DEP " + std::to_string(department) + " " + ScaledText(reg.quantity, 3), Money(reg.value)));
  }
  if (z) s_.day.departments.clear();
  Journal(std::move(doc));
  return kOk;
}

int Printer::Diagnostic() {
  if (int code = NoOpenDocument()) return code;
  if (int code = CheckPrinting()) return code;
  Document doc = NewDocument("diagnostic", 0);
  doc.lines.push_back("DIAGNOSTIC");
  doc.lines.push_back(TwoColumns("SERIE", s_.factoryNumber));
  doc.lines.push_back(TwoColumns("MEMORIE FISCALA", s_.fiscalMemoryNumber));
  doc.lines.push_back(TwoColumns("FISCALIZAT", s_.fiscalized ? "DA" : "NU"));
  for (int g = 0; g < kVatGroups; ++g) {
    if (s_.rates[g] >= 0) doc.lines.push_back(TwoColumns("TVA " + VatLetter(g + 1), ScaledText(s_.rates[g], 2) + "%"));
  }
  doc.lines.push_back(TwoColumns("RAPOARTE Z", std::to_string(s_.lastZ)));
  doc.lines.push_back(TwoColumns("DOCUMENTE JURNAL", std::to_string(s_.counter)));
  Journal(std::move(doc));
  return kOk;
}

int Printer::Output(Document document, int destination, const std::string& fileName) {
  // Destinations 0 and 1 print, so the document goes to the journal and needs paper and no open
  // document. Destination 2 writes to the usb folder and 4 to the sd folder; neither touches the
  // journal or the counter.
  if (destination == 0 || destination == 1) {
    if (int code = NoOpenDocument()) return code;
    if (int code = CheckPrinting()) return code;
    Journal(std::move(document));
    return kOk;
  }
  if (destination != 2 && destination != 4) return kInvalidArgument;
  std::filesystem::path folder = mediaFolder_ / (destination == 2 ? "usb" : "sd");
  std::error_code ec;
  // A failure to create the folder is not checked here; it shows up when the stream cannot be
  // opened, which gives kNoAnswer.
  std::filesystem::create_directories(folder, ec);
  std::ofstream out(folder / fileName, std::ios::binary | std::ios::trunc);
  // Lines are written with CRLF line ends.
  for (const std::string& line : document.lines) out << line << "\r\n";
  out.flush();
  return out ? kOk : kNoAnswer;
}

namespace {

void RecordLines(const FiscalRecord& r, const PrinterState& s, std::vector<std::string>& lines) {
  lines.push_back(TwoColumns("Z " + std::to_string(r.number), LocalText(r.time)));
  for (int g = 0; g < kVatGroups; ++g) {
    if (r.vat[g] != 0) lines.push_back(TwoColumns("  TOTAL " + VatLetter(g + 1), Money(r.vat[g])));
  }
  for (int t = 0; t < kPaymentTypes; ++t) {
    if (r.payments[t] != 0) lines.push_back(TwoColumns("  " + s.payTypes[t].name, Money(r.payments[t])));
  }
  lines.push_back(TwoColumns("  TOTAL", Money(r.Total())));
}

}  // namespace

int Printer::FiscalMemoryReportByNumber(const std::string& title, std::int64_t first, std::int64_t last,
                                        int destination) {
  // Header lines come first and the title last. If the title is still the last line after the
  // loop, no record matched.
  Document doc = NewDocument("fm-report", 0);
  doc.lines.push_back(title);
  for (const FiscalRecord& r : s_.fiscalMemory) {
    if (r.number >= first && r.number <= last) RecordLines(r, s_, doc.lines);
  }
  if (doc.lines.back() == title) return kNoRecords;
  // The file name carries the range: first 3 and last 5 give MF_Z3-5.txt.
  return Output(std::move(doc), destination, "MF_Z" + std::to_string(first) + "-" + std::to_string(last) + ".txt");
}

int Printer::FiscalMemoryReportByTime(const std::string& title, std::int64_t from, std::int64_t to, int destination) {
  Document doc = NewDocument("fm-report", 0);
  doc.lines.push_back(title);
  for (const FiscalRecord& r : s_.fiscalMemory) {
    if (r.time >= from && r.time <= to) RecordLines(r, s_, doc.lines);
  }
  if (doc.lines.back() == title) return kNoRecords;
  return Output(std::move(doc), destination, "MF_" + LocalDayText(from) + "-" + LocalDayText(to) + ".txt");
}

int Printer::JournalReport(JournalRange range, std::int64_t first, std::int64_t last, int destination) {
  Document doc = NewDocument("ej-report", 0);
  doc.lines.push_back("RAPORT JURNAL ELECTRONIC");
  bool any = false;
  for (const Document& d : s_.journal) {
    // The range chooses which field is compared with first and last: journal number, Z period or
    // time. Both bounds are inclusive.
    std::int64_t key = range == JournalRange::DocumentNumber ? d.number
                       : range == JournalRange::ZNumber      ? d.zPeriod
                                                             : d.time;
    if (key < first || key > last) continue;
    any = true;
    doc.lines.insert(doc.lines.end(), d.lines.begin(), d.lines.end());
    doc.lines.push_back(Rule());
  }
  if (!any) return kNoRecords;
  const char* prefix = range == JournalRange::DocumentNumber ? "EJ_NR"
                       : range == JournalRange::ZNumber      ? "EJ_Z"
                                                             : "EJ_T";
  return Output(std::move(doc), destination,
                std::string(prefix) + std::to_string(first) + "-" + std::to_string(last) + ".txt");
}

int Printer::CopyReceipt(std::int64_t receiptNumber) {
  for (const Document& d : s_.journal) {
    // Only fiscal receipts of the current Z period are searched, because receipt numbers restart
    // after each Z. Annulled receipts never match.
    if (d.Fiscal() && d.zPeriod == s_.lastZ + 1 && d.receiptNumber == receiptNumber) {
      return CopyDocuments(d.number, d.number);
    }
  }
  return kNoRecords;
}

int Printer::CopyDocuments(std::int64_t first, std::int64_t last) {
  Document doc = NewDocument("copy", 0);
  doc.lines.push_back("*** COPIE ***");
  bool any = false;
  for (const Document& d : s_.journal) {
    if (d.number < first || d.number > last) continue;
    any = true;
    doc.lines.insert(doc.lines.end(), d.lines.begin(), d.lines.end());
    doc.lines.push_back(Rule());
  }
  if (!any) return kNoRecords;
  // A copy is always printed (destination 1) and becomes a journal document of its own, so it
  // fails while a document is open.
  return Output(std::move(doc), 1, "");
}

// fiscalMemory is appended in Z order, so the first record whose DayOf is on or after that of time
// is the lowest matching Z. Without one, number is 0 and the result is kNoRecords.
int Printer::FirstZ(std::int64_t time, std::int64_t& number) const {
  std::int64_t day = DayOf(time);
  for (const FiscalRecord& r : s_.fiscalMemory) {
    if (DayOf(r.time) >= day) return number = r.number, kOk;
  }
  number = 0;
  return kNoRecords;
}

// Walks backward for the highest Z whose DayOf is on or before that of time, with the same 0 and
// kNoRecords when none matches.
int Printer::LastZ(std::int64_t time, std::int64_t& number) const {
  std::int64_t day = DayOf(time);
  for (auto it = s_.fiscalMemory.rbegin(); it != s_.fiscalMemory.rend(); ++it) {
    if (DayOf(it->time) <= day) return number = it->number, kOk;
  }
  number = 0;
  return kNoRecords;
}

int Printer::PowerCut() {
  // A fiscal receipt stays open and is marked powerDown until it closes. A non-fiscal one goes
  // into the journal with a power-down line.
  if (s_.open && s_.open->Fiscal()) {
    s_.open->powerDown = true;
  } else if (s_.open) {
    Document doc = std::move(*s_.open);
    s_.open.reset();
    doc.lines.push_back("*** CADERE TENSIUNE ***");
    Journal(std::move(doc));
  }
  // Always returns kNoAnswer, because the call that meets the power cut fails.
  return kNoAnswer;
}

std::array<int, 6> Printer::StatusBytes() const {
  // Six status bytes with every bit clear except those set below; bits are numbered from 0.
  std::array<int, 6> st{};
  bool fiscalOpen = s_.open && s_.open->Fiscal();
  if (fiscalOpen && s_.open->powerDown) st[0] |= 1 << 1;
  if (paperOut_) st[1] |= 1 << 0;
  if (s_.day.NonZero()) st[1] |= 1 << 3;
  if (!s_.day.articles.empty()) st[1] |= 1 << 4;
  if (!s_.day.operators.empty()) st[1] |= 1 << 5;
  if (s_.open && !fiscalOpen) st[2] |= 1 << 0;
  // An open fiscal receipt sets bits 1 and 3 of byte 2, and sets bit 2 only for a plain fiscal
  // receipt, not an invoice.
  if (fiscalOpen) st[2] |= (1 << 1) | (1 << 3) | (s_.open->kind == "fiscal" ? 1 << 2 : 0);
  st[3] |= 1 << 4;  // amounts with decimals
  // Bits 5 and 6 of byte 3 follow fiscalized.
  if (s_.fiscalized) st[3] |= (1 << 5) | (1 << 6);
  st[4] |= 1 << 0;  // automatic cutting
  return st;
}

}  // namespace vprinter
