/*
 * Implements the virtual printer as a late-bound object. A member name, lowercased, selects an
 * entry in a fixed table; the entry's function reads its arguments, acts on the printer and
 * returns a numeric code that becomes the object's last error code. Entries that need a printer go
 * through CallPrinter. It first applies the fault settings kept in the state folder (delay,
 * offline, power cut, injected errors), then runs the member over the current PrinterState with a
 * Printer built for that one call, and finally saves the state and any faults the call used up.
 */
#include "vprinter/zekafp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "platform/utf8.h"
#include "vprinter/arguments.h"
#include "vprinter/clock.h"
#include "vprinter/errors.h"
#include "vprinter/faults.h"
#include "vprinter/field_object.h"
#include "vprinter/numbers.h"
#include "vprinter/printer.h"
#include "vprinter/raw_commands.h"
#include "vprinter/state_store.h"

namespace vprinter {

namespace {

using platform::Variant;

constexpr std::int64_t kLibraryVersion = 0x041115;  // 4.11.15

// One invocation's inputs and outputs. result, errorCode and zfpType are references into the
// caller and the ZekaFP object. state, printer and now are filled in only by CallPrinter, so they
// stay null or 0 for members that do not need a printer.
struct Call {
  Arguments args;
  Variant& result;
  platform::InvokeKind kind;
  int& errorCode;
  int& zfpType;
  PrinterState* state = nullptr;
  Printer* printer = nullptr;
  std::int64_t now = 0;
};

// needsPrinter picks the path Invoke takes; run returns the code that becomes the new error code.
struct Member {
  bool needsPrinter;
  std::function<int(Call&)> run;
};

// Turns a fixed-point integer into a real. Two decimals divide by 100 and any other count by 1000,
// so 12345 with 2 gives 123.45.
Variant Real(std::int64_t scaled, int decimals) {
  double divisor = decimals == 2 ? 100.0 : 1000.0;
  return Variant::Real(static_cast<double>(scaled) / divisor);
}

std::shared_ptr<FieldObject> Object() { return std::make_shared<FieldObject>(); }

// Stores the value as the call's result and reports success.
int Returns(Call& c, Variant value) {
  c.result = std::move(value);
  return kOk;
}

// A buyer line left out reads as empty text.
std::string BuyerLine(const Arguments& a, std::size_t i) { return a.TextOr(i, ""); }

// Time range of a report given as automation dates.
std::int64_t DateArgument(const Arguments& a, std::size_t i) { return FromAutomationDate(a.Real(i)); }

// The first argument, cut to kDisplayWidth characters.
std::string DisplayText(const Arguments& a) { return platform::FirstCharacters(a.Text(0), kDisplayWidth); }

// Reads three consecutive arguments, i to i+2, and passes them to DayStart in that order.
std::int64_t DayArgument(const Arguments& a, std::size_t i) {
  return DayStart(static_cast<int>(a.Int(i)), static_cast<int>(a.Int(i + 1)), static_cast<int>(a.Int(i + 2)));
}

// The table is built once, on the first call. Its keys are lowercase because Invoke looks names up
// lowercased.
const std::map<std::string, Member>& Members() {
  static const std::map<std::string, Member> members = {
      // The library itself: these work without a printer.
      {"errorcode",
       {false,
        [](Call& c) -> int {
          // Returning the stored code writes it back unchanged, so reading the error code does not
          // reset it.
          c.result = Variant::Int(c.errorCode);
          return c.errorCode;
        }}},
      {"geterrorstring",
       {false,
        [](Call& c) -> int {
          // The second argument is optional and defaults to 0. The current code is returned, so
          // this call leaves the error code as it was.
          c.result = Variant::Str(ErrorText(static_cast<int>(c.args.Int(0)), static_cast<int>(c.args.IntOr(1, 0))));
          return c.errorCode;
        }}},
      {"zfplibversion", {false, [](Call& c) -> int { return Returns(c, Variant::Int(kLibraryVersion)); }}},
      {"zfptype",
       {false,
        [](Call& c) -> int {
          // A property put stores the new type and succeeds; any other kind of call reads the type
          // back.
          if (c.kind == platform::InvokeKind::PropertyPut) return c.zfpType = static_cast<int>(c.args.Int(0)), kOk;
          return Returns(c, Variant::Int(c.zfpType));
        }}},
      {"setup", {false, [](Call&) -> int { return kOk; }}},
      {"setautobusywait", {false, [](Call&) -> int { return kOk; }}},

      // Connection.
      {"findfirstfpcomex",
       {true,
        [](Call& c) -> int { return Returns(c, Variant::Int((std::int64_t{c.state->port} << 24) | c.state->baud)); }}},
      {"getfactorynumber", {true, [](Call& c) -> int { return Returns(c, Variant::Str(c.state->factoryNumber)); }}},
      {"getclicheline",
       {true,
        [](Call& c) -> int {
          std::int64_t line = c.args.IntOr(0, 0);
          if (line < 0 || line >= 6) return kInvalidArgument;
          return Returns(c, Variant::Str(c.state->header[line]));
        }}},
      {"sendcommanddirect",
       {true,
        [](Call& c) -> int {
          std::string answer;
          // The answer text is returned even when the code reports an error.
          int code = RunRawCommand(*c.printer, *c.state, c.args.Text(0), answer);
          c.result = Variant::Str(answer);
          return code;
        }}},

      // Status.
      {"getstatus",
       {true,
        [](Call& c) -> int {
          auto status = Object();
          std::array<int, 6> st = c.printer->StatusBytes();
          // The six status bytes come out as fields ST0 to ST5.
          for (int i = 0; i < 6; ++i) status->Set("ST" + std::to_string(i), Variant::Int(st[i]));
          status->Set("Blocked24HoursReport", Variant::Int(c.printer->Blocked() ? 1 : 0));
          return Returns(c, Variant::Obj(status));
        }}},
      {"diagnostic", {true, [](Call& c) -> int { return c.printer->Diagnostic(); }}},

      // Receipts.
      {"openspecialfiscdocument",
       {true,
        [](Call& c) -> int {
          // Arguments 2 to 8 give seven buyer lines; any that are left out are empty.
          std::vector<std::string> buyer;
          for (std::size_t i = 2; i < 9; ++i) buyer.push_back(BuyerLine(c.args, i));
          return c.printer->OpenFiscal(static_cast<int>(c.args.Int(0)), c.args.Text(1), buyer);
        }}},
      {"sellfreeex",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          // Department 0 is used for this member. Argument 4 counts as 0 when left out, and the
          // last flag is true only when argument 5 is passed as 0, since its default is 1.
          return c.printer->Sell(a.Text(0), static_cast<int>(a.Int(1)), 0, a.Amount(2), a.Scaled(3, 3),
                                 a.Has(4) ? a.Amount(4) : 0, a.IntOr(5, 1) == 0);
        }}},
      {"selldepartmentex2",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          // Unlike sellfreeex, argument 6 fills the second parameter and argument 1 gives the
          // department.
          return c.printer->Sell(a.Text(0), static_cast<int>(a.Int(6)), static_cast<int>(a.Int(1)), a.Amount(2),
                                 a.Scaled(3, 3), a.Has(4) ? a.Amount(4) : 0, a.IntOr(5, 1) == 0);
        }}},
      {"storno",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          return c.printer->Void(a.Text(0), static_cast<int>(a.Int(1)), 0, a.Amount(2), a.Scaled(3, 3));
        }}},
      {"stornodepartmentex3",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          return c.printer->Void(a.Text(0), static_cast<int>(a.Int(4)), static_cast<int>(a.Int(1)), a.Amount(2),
                                 a.Scaled(3, 3));
        }}},
      {"calcintermediatesum2",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          // Mode 0 only reads the amount still due on an open fiscal receipt; without one the
          // result is 0 and the code is kNoFiscalReceipt.
          if (a.IntOr(0, 0) == 0) {
            if (!c.state->open || !c.state->open->Fiscal()) return c.result = Variant::Real(0), kNoFiscalReceipt;
            return Returns(c, Real(c.state->open->Due(), 2));
          }
          std::int64_t subtotal = 0;
          int code = c.printer->AdjustSubtotal(a.Int(2) != 0, a.Amount(3), subtotal);
          // A failed adjustment returns -1.0 alongside the error code.
          c.result = code == kOk ? Real(subtotal, 2) : Variant::Real(-1.0);
          return code;
        }}},
      {"paymentex",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          // The amount comes from argument 0 and the payment type from argument 1.
          return c.printer->Pay(static_cast<int>(a.Int(1)), a.Amount(0), a.IntOr(4, 0) != 0);
        }}},
      {"terminatebon",
       {true, [](Call& c) -> int { return c.args.IntOr(0, 0) == 0 ? c.printer->Annul() : c.printer->Close(); }}},
      {"officialsumsex",
       {true,
        [](Call& c) -> int {
          const Arguments& a = c.args;
          return c.printer->OfficialSum(static_cast<int>(a.Int(0)), a.Text(1), a.Amount(3), a.TextOr(4, ""));
        }}},
      {"printtext", {true, [](Call& c) -> int { return c.printer->PrintText(c.args.Text(0)); }}},
      {"printbarcode",
       {true, [](Call& c) -> int { return c.printer->PrintBarcode(c.args.Text(0), "COD " + c.args.TextOr(1, "0")); }}},
      {"linefeed", {true, [](Call& c) -> int { return c.state->open ? c.printer->PrintText("") : kOk; }}},
      {"opentillex", {true, [](Call& c) -> int { return ++c.state->drawerOpenings, kOk; }}},
      {"displayline1", {true, [](Call& c) -> int { return c.state->display[0] = DisplayText(c.args), kOk; }}},
      {"displayline2", {true, [](Call& c) -> int { return c.state->display[1] = DisplayText(c.args), kOk; }}},
      {"displayclear", {true, [](Call& c) -> int { return c.state->display = {}, kOk; }}},
      {"getcurrentboninfo",
       {true,
        [](Call& c) -> int {
          // Every field is 0 unless the open document is fiscal.
          const std::optional<Document>& open = c.state->open;
          bool fiscal = open && open->Fiscal();
          auto info = Object();
          info->Set("opened", Variant::Int(fiscal ? 1 : 0))
              .Set("purchases", Variant::Int(fiscal ? open->Purchases() : 0))
              .Set("paystarted", Variant::Int(fiscal && open->PaymentStarted() ? 1 : 0))
              .Set("paid", Variant::Int(fiscal && open->FullyPaid() ? 1 : 0))
              .Set("powerDown", Variant::Int(fiscal && open->powerDown ? 1 : 0))
              .Set("subtotal", Real(fiscal ? open->Total() : 0, 2))
              .Set("due", Real(fiscal ? open->Due() : 0, 2));
          return Returns(c, Variant::Obj(info));
        }}},
      {"getbonnumber", {true, [](Call& c) -> int { return Returns(c, Variant::Int(c.state->receiptNumber)); }}},
      {"getlinewidth", {true, [](Call& c) -> int { return Returns(c, Variant::Int(kLineWidth)); }}},
      {"getoperatoruserpass",
       {true,
        [](Call& c) -> int {
          // Operators are numbered from 1, so operator 1 is operators[0].
          std::int64_t op = c.args.Int(0);
          if (op < 1 || op > kOperators) return kInvalidArgument;
          const Operator& o = c.state->operators[op - 1];
          auto user = Object();
          user->Set("name", Variant::Str(o.name)).Set("passwd", Variant::Str(o.password));
          return Returns(c, Variant::Obj(user));
        }}},

      // Reports.
      {"getdailyreport",
       {true,
        [](Call& c) -> int {
          const DailyRegisters& day = c.state->day;
          // The total is the sum of all VAT group registers.
          std::int64_t total = 0;
          for (std::int64_t v : day.vat) total += v;
          auto report = Object();
          report->Set("counter", Variant::Int(c.state->lastZ))
              .Set("receipts", Variant::Int(day.receipts))
              .Set("total", Real(total, 2));
          return Returns(c, Variant::Obj(report));
        }}},
      {"getdailyofficialincomes",
       {true,
        [](Call& c) -> int {
          const DailyRegisters& day = c.state->day;
          auto incomes = Object();
          // Cash is what the drawer holds: cash payments net of change, plus cash in, minus cash out.
          incomes->Set("paytype0sum", Real(day.Cash(), 2));
          // Type 0 has already been written as cash, so this loop starts at 1.
          for (int t = 1; t < kPaymentTypes; ++t)
            incomes->Set("paytype" + std::to_string(t) + "sum", Real(day.payments[t], 2));
          incomes->Set("cashin", Real(day.cashIn, 2)).Set("cashout", Real(day.cashOut, 2));
          return Returns(c, Variant::Obj(incomes));
        }}},
      {"reportoperator",
       {true,
        [](Call& c) -> int {
          // The second argument is optional and defaults to 0.
          return c.printer->OperatorReport(c.args.Int(0) != 0, static_cast<int>(c.args.IntOr(1, 0)));
        }}},
      {"reportarticles", {true, [](Call& c) -> int { return c.printer->ArticleReport(c.args.IntOr(0, 0) != 0); }}},
      {"reportfiscalbyblockex",
       {true,
        [](Call& c) -> int {
          // The range comes from arguments 1 and 2; argument 0 is not read.
          return c.printer->FiscalMemoryReportByNumber("RAPORT MF", c.args.Int(1), c.args.Int(2),
                                                       static_cast<int>(c.args.IntOr(3, 0)));
        }}},
      {"reportfiscalpaymentbyblock",
       {true,
        [](Call& c) -> int {
          return c.printer->FiscalMemoryReportByNumber("RAPORT MF PLATI", c.args.Int(1), c.args.Int(2), 0);
        }}},
      {"reportfiscalbydateex",
       {true,
        [](Call& c) -> int {
          // Both bounds are automation dates, converted by FromAutomationDate.
          return c.printer->FiscalMemoryReportByTime("RAPORT MF", DateArgument(c.args, 1), DateArgument(c.args, 2),
                                                     static_cast<int>(c.args.IntOr(3, 0)));
        }}},
      {"reportfiscalpaymentbydate",
       {true,
        [](Call& c) -> int {
          return c.printer->FiscalMemoryReportByTime("RAPORT MF PLATI", DateArgument(c.args, 1),
                                                     DateArgument(c.args, 2), 0);
        }}},
      {"printspecfmreport",
       {true,
        [](Call& c) -> int {
          // Covers every Z report from 1 through the last one made.
          return c.printer->FiscalMemoryReportByNumber("RAPORT MF SPECIAL", 1, c.state->lastZ, 0);
        }}},
      {"printspecfmreportbydate",
       {true,
        [](Call& c) -> int {
          // The start day comes from arguments 0 to 2 and the end day from arguments 3 to 5.
          // Adding 24*3600-1 = 86399 to the end day's start makes the range run to the last second
          // of that day.
          return c.printer->FiscalMemoryReportByTime("RAPORT MF SPECIAL", DayArgument(c.args, 0),
                                                     DayArgument(c.args, 3) + 24 * 3600 - 1, 0);
        }}},
      {"printspecfmreportbyreportno",
       {true,
        [](Call& c) -> int {
          return c.printer->FiscalMemoryReportByNumber("RAPORT MF SPECIAL", c.args.Int(0), c.args.Int(1), 0);
        }}},
      {"printejreportbydate",
       {true,
        [](Call& c) -> int {
          // Argument 0 is passed as the last parameter; the days come from arguments 1 to 3 and 4
          // to 6.
          return c.printer->JournalReport(Printer::JournalRange::Time, DayArgument(c.args, 1),
                                          DayArgument(c.args, 4) + 24 * 3600 - 1, static_cast<int>(c.args.Int(0)));
        }}},
      {"printejreportbyrecno",
       {true,
        [](Call& c) -> int {
          return c.printer->JournalReport(Printer::JournalRange::DocumentNumber, c.args.Int(1), c.args.Int(2),
                                          static_cast<int>(c.args.Int(0)));
        }}},
      {"printejreportzreportno",
       {true,
        [](Call& c) -> int {
          return c.printer->JournalReport(Printer::JournalRange::ZNumber, c.args.Int(1), c.args.Int(2),
                                          static_cast<int>(c.args.Int(0)));
        }}},
      {"exportejreportzreportno",
       {true,
        [](Call& c) -> int {
          // Makes the same journal report call as printejreportzreportno.
          return c.printer->JournalReport(Printer::JournalRange::ZNumber, c.args.Int(1), c.args.Int(2),
                                          static_cast<int>(c.args.Int(0)));
        }}},
      {"printejreportall",
       {true,
        [](Call& c) -> int {
          // Covers documents 1 through the current counter; argument 0 defaults to 1.
          return c.printer->JournalReport(Printer::JournalRange::DocumentNumber, 1, c.state->counter,
                                          static_cast<int>(c.args.IntOr(0, 1)));
        }}},
      {"reportej2", {true, [](Call& c) -> int { return c.printer->CopyReceipt(c.args.Int(0)); }}},
      {"getfirstz",
       {true,
        [](Call& c) -> int {
          // The number is returned even when FirstZ reports an error.
          std::int64_t number = 0;
          int code = c.printer->FirstZ(DateArgument(c.args, 0), number);
          return c.result = Variant::Int(number), code;
        }}},
      {"getlastz",
       {true,
        [](Call& c) -> int {
          std::int64_t number = 0;
          int code = c.printer->LastZ(DateArgument(c.args, 0), number);
          return c.result = Variant::Int(number), code;
        }}},

      // Programming.
      {"gettaxpercents",
       {true,
        [](Call& c) -> int {
          auto rates = Object();
          for (int g = 0; g < kVatGroups; ++g) {
            rates->Set("taxgrp" + std::to_string(g + 1), Variant::Str(ScaledText(c.state->rates[g], 2)));
          }
          return Returns(c, Variant::Obj(rates));
        }}},
      {"settaxpercentseu",
       {true,
        [](Call& c) -> int {
          // Rates can change only with no document open and all daily registers at zero.
          if (c.state->open) return kReceiptAlreadyOpen;
          if (c.state->day.NonZero()) return kDailyReportNotZero;
          // Changes go into a copy, so one invalid rate leaves every group as it was. The loop
          // stops at the first argument left out, and the groups after it keep their old rates.
          std::array<std::int64_t, kVatGroups> rates = c.state->rates;
          for (int g = 0; g < kVatGroups && c.args.Has(g + 1); ++g) {
            // Rates carry two decimals, so 19.00 is 1900. Anything above 9999 or below
            // kRateDisabled is refused, and any negative rate still allowed is stored as
            // kRateDisabled.
            std::int64_t rate = c.args.Scaled(g + 1, 2);
            if (rate > 9999 || rate < kRateDisabled) return kInvalidArgument;
            rates[g] = rate < 0 ? kRateDisabled : rate;
          }
          c.state->rates = rates;
          return kOk;
        }}},
      {"getpaytypes",
       {true,
        [](Call& c) -> int {
          auto types = Object();
          for (int t = 0; t < kPaymentTypes; ++t) {
            types->Set("paytype" + std::to_string(t), Variant::Str(c.state->payTypes[t].name));
          }
          return Returns(c, Variant::Obj(types));
        }}},
      {"setpaytypeeu",
       {true,
        [](Call& c) -> int {
          std::int64_t index = c.args.Int(0);
          std::string name = c.args.Text(1);
          // The rate defaults to 100 when left out. Any rate of zero or below is refused, along
          // with an empty name or an index outside the payment types.
          std::int64_t rate = c.args.Has(2) ? c.args.Scaled(2, 2) : 100;
          if (index < 0 || index >= kPaymentTypes || name.empty() || rate <= 0) return kInvalidArgument;
          c.state->payTypes[index] = {platform::FirstCharacters(name, kPayTypeNameWidth), rate};
          return kOk;
        }}},
      {"setoperatoruserpass",
       {true,
        [](Call& c) -> int {
          std::int64_t op = c.args.Int(0);
          if (op < 1 || op > kOperators) return kInvalidArgument;
          // The name is cut to kOperatorNameWidth characters; the password is stored as given.
          c.state->operators[op - 1] = {platform::FirstCharacters(c.args.Text(1), kOperatorNameWidth), c.args.Text(2)};
          return kOk;
        }}},
      {"setlocaldatetime", {true, [](Call& c) -> int { return c.state->clockOffset = 0, kOk; }}},
      {"setdatetime",
       {true,
        [](Call& c) -> int {
          // The clock may not be set earlier than the latest fiscal memory record. The offset
          // keeps the printer's clock running on from the given time; a time 1000 seconds ahead of
          // the computer's clock stores 1000.
          std::int64_t time = DateArgument(c.args, 0);
          if (!c.state->fiscalMemory.empty() && time < c.state->fiscalMemory.back().time) return kInvalidArgument;
          c.state->clockOffset = time - ComputerNow();
          return kOk;
        }}},
      {"getdatetime",
       {true, [](Call& c) -> int { return Returns(c, Variant::Real(ToAutomationDate(c.now), Variant::Type::Date)); }}},
  };
  return members;
}

class ZekaFP : public platform::Dispatch {
 public:
  explicit ZekaFP(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Invoke(const std::string& member, platform::InvokeKind kind, std::vector<Variant>& arguments, Variant& result,
              std::string& error) override {
    // Lowercasing the name makes member lookup case-insensitive.
    const std::string name = Lowered(member);
    auto found = Members().find(name);
    // An unknown member fails without touching errorCode_.
    if (found == Members().end()) {
      error = "Unknown member " + member;
      return false;
    }
    // Members that set no result return Empty.
    result = Variant();
    // errorCode_ and zfpType_ are passed by reference, so members read and write the object's own
    // fields.
    Call call{Arguments(arguments), result, kind, errorCode_, zfpType_};
    try {
      if (!found->second.needsPrinter) {
        // Each member's return value replaces errorCode_, including the value errorcode returns.
        errorCode_ = found->second.run(call);
        return true;
      }
      errorCode_ = CallPrinter(name, found->second, call);
      return true;
    } catch (const ArgumentError&) {
      errorCode_ = kInvalidArgument;
      error = "Invalid argument for " + member;
      return false;
    }
  }

 private:
  int CallPrinter(const std::string& name, const Member& member, Call& call) {
    // Faults that cannot be loaded fall back to defaults. loadedFaults keeps the values as read,
    // so only changes made by this call are saved.
    Faults faults;
    if (!LoadFaults(folder_, faults)) faults = Faults();
    const Faults loadedFaults = faults;
    // The delay comes before the offline check, so an offline printer also keeps the caller
    // waiting.
    if (faults.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs));
    // An offline printer answers before any state is loaded, so nothing is saved.
    if (faults.offline) return kNoAnswer;

    PrinterState* current = store_.Current();
    if (!current) return kNoAnswer;
    PrinterState& state = *current;
    // One clock value, the computer's time plus the stored offset, serves the whole call.
    std::int64_t now = ComputerNow() + state.clockOffset;
    Printer printer(state, now, faults.paperOut, folder_);
    call.state = &state;
    call.printer = &printer;
    call.now = now;

    int code = kOk;
    bool ran = false;
    // powerCutAfter counts the calls still allowed, and a negative value means no cut. Starting
    // from 2, the next two calls run while it counts down to 0, and the third cuts power instead
    // of running its member. Setting -1 makes the cut happen only once.
    if (faults.powerCutAfter == 0) {
      faults.powerCutAfter = -1;
      code = printer.PowerCut();
    } else {
      if (faults.powerCutAfter > 0) --faults.powerCutAfter;
      // The first injected error for this member counts down on each matching call. The call that
      // brings it to 0 returns its code without running the member and removes the entry, so a
      // count of 2 lets one call through and fails the second.
      auto injected = std::find_if(faults.errors.begin(), faults.errors.end(),
                                   [&](const MemberError& e) { return Lowered(e.member) == name; });
      if (injected != faults.errors.end() && --injected->remaining == 0) {
        code = injected->code;
        faults.errors.erase(injected);
      } else {
        ran = true;
      }
    }
    if (ran) {
      try {
        // A bad argument still saves the state and the fault counters this call used up. Any other
        // failure drops the in-memory state and saves nothing.
        code = member.run(call);
      } catch (const ArgumentError&) {
        SaveChanges(faults, loadedFaults);
        throw;
      } catch (...) {
        store_.Forget();  // a half-done change never stays in memory
        throw;
      }
    }
    // A failed save is reported as no answer, replacing the member's own code.
    if (!SaveChanges(faults, loadedFaults)) return kNoAnswer;
    return code;
  }

  bool SaveChanges(const Faults& faults, const Faults& loadedFaults) {
    bool saved = true;
    // Faults are written only when the call changed them. store_.Save() is evaluated first in the
    // && on the next line, so the state is saved even when saving the faults failed.
    if (!(faults == loadedFaults)) saved = SaveFaults(folder_, faults) && saved;
    return store_.Save() && saved;
  }

  std::filesystem::path folder_;
  // This relies on folder_ being declared, and so initialised, before store_.
  StateStore store_{folder_};
  int errorCode_ = 0;
  int zfpType_ = 0;
};

}  // namespace

std::shared_ptr<platform::Dispatch> CreateZekaFP(const std::string& stateFolder) {
  return std::make_shared<ZekaFP>(std::filesystem::path(stateFolder));
}

}  // namespace vprinter
