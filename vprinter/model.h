// What the printer remembers: settings, counters, the open receipt, the day's
// registers, the fiscal memory and the electronic journal. Amounts are in cents,
// quantities in thousandths, VAT rates in hundredths of a percent, times in
// seconds since 1970-01-01 on the printer's clock.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vprinter {

inline constexpr int kVatGroups = 8;                 // A to H, numbered 1 to 8
inline constexpr int kPaymentTypes = 10;             // 0 (cash) to 9
inline constexpr int kOperators = 20;                // numbered 1 to 20
inline constexpr std::int64_t kRateDisabled = -100;  // a group programmed with -1.00

// Widths count characters: the printer's code page has one byte per character, so a
// Romanian letter takes one position like any other.
inline constexpr int kLineWidth = 48;          // characters per printed line
inline constexpr int kDisplayWidth = 20;       // characters per customer display line
inline constexpr int kPayTypeNameWidth = 20;   // characters of a payment type's name
inline constexpr int kOperatorNameWidth = 20;  // characters of an operator's name

struct Item {
  enum class Kind { Sale, Void, Adjustment };
  Kind kind = Kind::Sale;
  std::string name;
  std::string unit;
  int vat = 1;
  int department = 0;
  std::int64_t price = 0;       // cents, unsigned for voids too
  std::int64_t quantity = 0;    // thousandths
  std::int64_t adjustment = 0;  // cents of the discount (-) or surcharge (+) on the line
  std::int64_t value = 0;       // cents the line adds to the receipt (negative for voids and discounts)
  bool operator==(const Item&) const = default;
};

struct Payment {
  int type = 0;
  std::int64_t amount = 0;  // cents
  bool operator==(const Payment&) const = default;
};

// One printed document. Kinds: "fiscal", "invoice" (fiscal with buyer data),
// "annulled", "nonfiscal", "x-report", "z-report", "cash-in", "cash-out",
// "diagnostic", "operator-report", "article-report", "department-report",
// "fm-report", "ej-report", "copy".
struct Document {
  std::string kind;
  std::int64_t number = 0;         // journal number (the receipt counter); 0 while open
  std::int64_t receiptNumber = 0;  // fiscal receipts: number within the Z period
  std::int64_t zPeriod = 0;        // number of the Z report that closes the period
  std::int64_t time = 0;
  int operatorNumber = 0;
  std::vector<std::string> lines;  // the printed text
  std::vector<Item> items;
  std::vector<Payment> payments;
  bool powerDown = false;  // open fiscal receipt interrupted by a power failure

  std::int64_t Total() const;
  std::int64_t Paid() const;
  std::int64_t Due() const;  // what is left to pay, never below 0
  int Purchases() const;     // sales lines
  bool PaymentStarted() const { return !payments.empty(); }
  bool FullyPaid() const { return PaymentStarted() && Paid() >= Total(); }
  bool Fiscal() const { return kind == "fiscal" || kind == "invoice"; }
  bool operator==(const Document&) const = default;
};

struct FiscalRecord {
  std::int64_t number = 0;  // Z number
  std::int64_t time = 0;
  std::int64_t receipts = 0;
  std::array<std::int64_t, kVatGroups> vat{};
  std::array<std::int64_t, kPaymentTypes> payments{};
  std::int64_t Total() const;
  bool operator==(const FiscalRecord&) const = default;
};

struct ArticleRegister {
  std::int64_t quantity = 0;
  std::int64_t value = 0;
  bool operator==(const ArticleRegister&) const = default;
};

struct DailyRegisters {
  std::int64_t dayStart = 0;  // time of the first fiscal operation since the last Z; 0 = none
  std::int64_t receipts = 0;
  std::array<std::int64_t, kVatGroups> vat{};
  std::array<std::int64_t, kPaymentTypes> payments{};  // cash net of change
  std::int64_t cashIn = 0;
  std::int64_t cashOut = 0;
  std::int64_t voids = 0;                           // cents voided
  std::int64_t adjustments = 0;                     // cents of line and subtotal adjustments
  std::map<std::string, ArticleRegister> articles;  // key: name + "`" + VAT group letter
  std::map<int, ArticleRegister> operators;         // quantity = receipts
  std::map<int, ArticleRegister> departments;

  bool NonZero() const { return dayStart != 0; }
  std::int64_t Cash() const { return payments[0] + cashIn - cashOut; }
  bool operator==(const DailyRegisters&) const = default;
};

struct Operator {
  std::string name;
  std::string password;
  bool operator==(const Operator&) const = default;
};

struct PayType {
  std::string name;
  std::int64_t rate = 100;  // exchange rate in hundredths
  bool operator==(const PayType&) const = default;
};

struct PrinterState {
  bool fiscalized = true;
  std::string factoryNumber = "ZK100001";
  std::string fiscalMemoryNumber = "50100001";
  std::string taxId = "RO1234567";          // CUI of the owner
  std::string registration = "4000100001";  // fiscal registration number
  std::int64_t fiscalizedTime = 0;
  int port = 3;
  int baud = 115200;
  std::int64_t clockOffset = 0;    // printer clock − computer clock, seconds
  std::int64_t counter = 0;        // number of the last journal document
  std::int64_t receiptNumber = 0;  // last fiscal receipt of the Z period
  std::int64_t lastZ = 0;          // Z reports made
  // Romania's rates since August 2025: A standard 21 %, B reduced 11 %, C to E 0 %.
  std::array<std::int64_t, kVatGroups> rates{2100, 1100, 0, 0, 0, kRateDisabled, kRateDisabled, kRateDisabled};
  std::array<PayType, kPaymentTypes> payTypes;
  std::array<Operator, kOperators> operators;
  std::array<std::string, 6> header{"SC EXEMPLU SRL", "STR. PRINCIPALA NR. 1", "BUCURESTI", "", "", ""};
  std::array<std::string, 2> display;
  std::int64_t drawerOpenings = 0;
  std::optional<Document> open;
  DailyRegisters day;
  std::vector<FiscalRecord> fiscalMemory;
  std::vector<Document> journal;

  PrinterState();
  // Member by member, the journal last: a change to the counters, the open receipt or
  // the day is found without walking the journal.
  bool operator==(const PrinterState&) const = default;
};

// Letter of a VAT group: 1 → "A".
std::string VatLetter(int group);

}  // namespace vprinter
