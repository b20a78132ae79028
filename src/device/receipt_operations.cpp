/*
 * Sends the calls that make up fiscal receipts, non-fiscal documents and display and drawer
 * actions, each as a text command on server.device.object or as a raw command. Sales and voids
 * check their amounts with AmountsFit. They keep server.device.runningTotal in step with each line
 * and skip a line whose result would not be positive, so later subtotal and payment checks work
 * from that local total. OpenReceiptDirect and OpenSpecialFiscDocument set receiptTotalCents to
 * -1, and the receipt's first PaymentEx stores the printer's amount due there. The receipt steps
 * return errorCode read right after their call, and the printing, display and reading helpers
 * return 0 or the value read.
 */
#include "device/receipt_operations.h"

#include "device/command_string.h"
#include "device/connection.h"
#include "device/number_format.h"
#include "platform/utf8.h"
#include "server/text.h"

namespace zorvane {

namespace {

constexpr const char* kAcute = "\xC2\xB4";  // ´ stands in for the quote that ends a text argument
// Its "~BUC" part becomes the unit "`BUC" in PrepareArticleName, like any sold name.
constexpr const char* kRoundingCorrection = "CORECTIE ROTUNJIRE~BUC";

// Widths count characters, not bytes: a name may hold ´ or Romanian letters.
using platform::FirstCharacters;
using platform::PaddedOrCut;

// Used for free texts (PrintText, OfficialSumsEx, DisplayLine); article names get the same
// replacement inside PrepareArticleName.
std::string WithoutQuotes(const std::string& text) { return ReplaceAll(text, "'", kAcute); }

std::string Integer(std::int64_t value) { return std::to_string(value); }

// An amount beyond what a printer takes is refused here, with a log line, rather than
// sent: the printer would refuse it without saying which, or misread it.
bool AmountsFit(Server& server, std::string_view member, std::initializer_list<double> amounts) {
  // The check stops at the first amount that does not fit, so one call logs at most one line.
  for (double amount : amounts) {
    if (AmountFits(amount)) continue;
    server.log.WriteLog(std::string(member) + ": suma " + FormatDecimal(amount, 2) +
                        " depaseste ce poate primi aparatul fiscal; comanda nu se trimite");
    return false;
  }
  return true;
}

// The operator's password, exactly 4 characters, for the raw commands and special documents.
std::string Password4(Server& server, int op) { return PaddedOrCut(GetOperatorUserPass(server, op), 4); }

// Shared by SellFreeEx and SellDepartmentEx2, with member the library member called. With a
// department, the department follows the name and the VAT group moves to the end of the arguments.
int Sell(Server& server, const std::string& member, const std::string& name, int vat, double price, double quantity,
         double adjustment, int kind, const std::string& department) {
  if (kind == 0 && adjustment == -100) adjustment = -99.99;  // the printer refuses a 100 % discount
  const std::string prepared = PrepareArticleName(name, server.settings.LINEWIDTH);
  const double value = price * quantity;
  if (!AmountsFit(server, member, {price, value, adjustment})) return kAmountRefused;
  // For kind 0 the adjustment is a percent of the unrounded value: price 10, quantity 3 and
  // adjustment -10 give value 30 and adjustmentAmount -3.00. Any other kind takes adjustment as
  // the amount itself.
  const double adjustmentAmount = kind == 0 ? RoundCents(value * adjustment / 100) : adjustment;
  // A skipped line returns 0 before anything is counted or sent.
  if (!IsPositiveAmount(value - adjustmentAmount)) return 0;

  Device& device = server.device;
  // The total is raised before the call, whatever errorCode the call leaves; with the example
  // above it rises by 27.00.
  device.runningTotal += RoundCents(value) + adjustmentAmount;
  const bool quoted = DecimalCommaFormat(server);
  // Price with 2 decimals, quantity with 3 and adjustment with 2, in the separator
  // DecimalCommaFormat chooses.
  const std::string amounts = DecimalArgument(price, 2, quoted) + "," + DecimalArgument(quantity, 3, quoted) + "," +
                              DecimalArgument(adjustment, 2, quoted) + "," + Integer(kind);
  SetupDevice(server, 2, 500);
  if (department.empty())
    CallMethod(device.object, member + "(" + QuotedText(prepared) + "," + Integer(vat) + "," + amounts + ")");
  else
    CallMethod(device.object,
               member + "(" + QuotedText(prepared) + "," + department + "," + amounts + "," + Integer(vat) + ")");
  return ErrorCode(server);
}

}  // namespace

std::string PrepareArticleName(const std::string& name, int lineWidth) {
  std::string text = name;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // A "~" becomes "`", so both "~" and "`" mark where the unit starts.
  text = ReplaceAll(ReplaceAll(text, "'", kAcute), "~", "`");
  // A zero or negative line width is taken as 0.
  const std::size_t width = lineWidth > 0 ? static_cast<std::size_t>(lineWidth) : 0;

  const std::size_t tick = text.find('`');
  // Without a unit the name is cut to the width and "`BUC" is added, so "PAINE " gives
  // "PAINE`BUC".
  if (tick == std::string::npos) return FirstCharacters(text, width) + "`BUC";
  std::string unit = text.substr(tick + 1);
  unit = unit.substr(0, unit.find('`'));  // anything after a second backtick is dropped
  // With a unit the name may take width + 4 characters and the unit 3, so "LAPTE~LITRI" gives
  // "LAPTE`LIT".
  return FirstCharacters(text.substr(0, tick), width + 4) + "`" + FirstCharacters(unit, 3);
}

int SellFreeEx(Server& server, const std::string& name, int vat, double price, double quantity, double adjustment,
               int kind) {
  if (!server.device.object) return 0;
  // Only SellFreeEx records the group, and PaymentEx sells its rounding correction in it.
  server.device.lastVatGroup = vat;
  return Sell(server, "SellFreeEx", name, vat, price, quantity, adjustment, kind, "");
}

int SellDepartmentEx2(Server& server, const std::string& name, int vat, double price, double quantity,
                      double adjustment, int kind, int department) {
  if (!server.device.object) return 0;
  return Sell(server, "SellDepartmentEx2", name, vat, price, quantity, adjustment, kind, Integer(department));
}

int Storno(Server& server, const std::string& name, int vat, double price, double quantity) {
  if (!server.device.object) return 0;
  const std::string prepared = PrepareArticleName(name, server.settings.LINEWIDTH);
  if (!AmountsFit(server, "Storno", {price, price * quantity})) return kAmountRefused;
  // The void is counted in cents, e.g. 10 x 3 = 30.00. Against a total of 27.00 it would leave a
  // negative total, so nothing is sent and 0 is returned.
  const double voided = RoundCents(price * quantity);
  if (!IsPositiveAmount(server.device.runningTotal - voided)) return 0;
  const bool quoted = DecimalCommaFormat(server);
  CallMethod(server.device.object, "Storno(" + QuotedText(prepared) + "," + Integer(vat) + "," +
                                       DecimalArgument(price, 2, quoted) + "," + DecimalArgument(quantity, 3, quoted) +
                                       ")");
  // The total is lowered after the call, whatever errorCode the call leaves.
  server.device.runningTotal -= voided;
  return ErrorCode(server);
}

int StornoDepartmentEx3(Server& server, const std::string& name, int department, double price, double quantity,
                        int vat) {
  if (!server.device.object) return 0;
  // This member takes the price negated: price 5 goes as -5.00, and after the call the total moves
  // by RoundCents(-5 x quantity).
  const double negated = -price;
  const std::string prepared = PrepareArticleName(name, server.settings.LINEWIDTH);
  if (!AmountsFit(server, "StornoDepartmentEx3", {negated, negated * quantity})) return kAmountRefused;
  if (!IsPositiveAmount(server.device.runningTotal - negated * quantity)) return 0;
  const bool quoted = DecimalCommaFormat(server);
  CallMethod(server.device.object, "StornoDepartmentEx3(" + QuotedText(prepared) + "," + Integer(department) + "," +
                                       DecimalArgument(negated, 2, quoted) + "," +
                                       DecimalArgument(quantity, 3, quoted) + "," + Integer(vat) + ")");
  server.device.runningTotal += RoundCents(negated * quantity);
  return ErrorCode(server);
}

double CalcIntermediateSum2Adjust(Server& server, int kind, double value, int n) {
  if (!server.device.object) return 0.0;
  Device& device = server.device;
  double adjustment = value;
  double sent = value;
  if (!AmountsFit(server, "CalcIntermediateSum2", {value})) return -1.0;
  // Kind 0 adds value as an amount, and any other kind takes it as a percent of the running total:
  // total 12.34 and 7.5 give 92.55 / 100 = 0.9255.
  if (kind != 0) {
    // The percentage of the total is kept to four decimals, as the printer computes it.
    adjustment = RoundCents(device.runningTotal * value) / 100;
    // A full 100 is sent as 99.99, while the adjustment counted stays the whole total, e.g. 27.00
    // for a total of 27.00.
    if (value == 100) sent = 99.99;
  }
  // Total and adjustment are each rounded to cents for this check: 27.00 and -30.00 give -3.00, so
  // -1.0 is returned and nothing is sent.
  if (IsNegativeAmount(RoundCents(device.runningTotal) + RoundCents(adjustment))) return -1.0;
  const double subtotal =
      ReadReal(device.object, "CalcIntermediateSum2(1,0," + Integer(kind) + "," +
                                  DecimalArgument(sent, 2, DecimalCommaFormat(server)) + "," + Integer(n) + ")");
  // The total changes only after the printer has answered the subtotal call.
  device.runningTotal += adjustment;
  return subtotal;
}

double CalcIntermediateSum2Read(Server& server, int kind, double value, int n) {
  if (!server.device.object) return 0.0;
  // Reading makes no check, changes no total and formats the value with FormatDecimal rather than
  // by DecimalCommaFormat.
  return ReadReal(server.device.object,
                  "CalcIntermediateSum2(0,0," + Integer(kind) + "," + FormatDecimal(value, 2) + "," + Integer(n) + ")");
}

int PaymentEx(Server& server, double amount, int paymentType) {
  if (!server.device.object) return 0;
  if (!AmountsFit(server, "PaymentEx", {amount})) return kAmountRefused;
  // Rounding to cents comes first so the comparison and the sent amount agree: 10.499 becomes
  // 10.50, which is 1050 cents.
  amount = RoundCents(amount);
  const long long amountCents = Cents(amount);
  // The printer's amount due, e.g. "0010.47": leading zeros and the point go, cents stay.
  const std::string answer = SendCommandDirectText(server, "30;0");
  // An answer of zeros only, or an empty one, counts as nothing due; "0010.47" gives "10.47" and
  // then 1047 cents.
  const std::size_t digits = answer.find_first_not_of('0');
  const long long dueCents =
      digits == std::string::npos ? 0 : IntegerValue(ReplaceAll(std::string_view(answer).substr(digits), ".", ""));
  // With nothing due no payment is sent, and the errorCode already there is returned.
  if (dueCents <= 0) return ErrorCode(server);
  // This is set only on the receipt's first payment, while an opening call has left -1 there.
  if (server.device.receiptTotalCents < 0) server.device.receiptTotalCents = dueCents;

  // A payment up to 0.99 above the amount due is accepted by selling the difference first.
  if (amountCents > dueCents && amountCents - dueCents < 100 && IsPositiveAmount(amount) && paymentType != 0)
    SellFreeEx(server, kRoundingCorrection, server.device.lastVatGroup,
               static_cast<double>(amountCents - dueCents) / 100, 1, 0, 0);

  Device& device = server.device;
  // Amount 0 clears the local total and sends 1 as the last argument to pay the rest. Other
  // amounts are sent with 0 there and subtracted from the total.
  if (amountCents == 0) {
    device.runningTotal = 0;
    CallMethod(device.object, "PaymentEx(0.0," + Integer(paymentType) + ",0,0,1)");
  } else {
    device.runningTotal -= amount;
    CallMethod(device.object, "PaymentEx(" + DecimalArgument(amount, 2, DecimalCommaFormat(server)) + "," +
                                  Integer(paymentType) + ",0,0,0)");
  }
  return ErrorCode(server);
}

int Terminatebon(Server& server, int mode) {
  if (!server.device.object) return 0;
  CallMethod(server.device.object, "Terminatebon(" + Integer(mode) + ")");
  return ErrorCode(server);
}

int OpenReceiptDirect(Server& server, int op, int number) {
  if (!server.device.object) return 0;
  // The -1 lets the first PaymentEx of this receipt record its amount due.
  server.device.receiptTotalCents = -1;
  std::string raw(1, '0');
  // The raw text is "0", the operator, its 4-character password, 0, 0 and number, separated by
  // ";", e.g. "01;<password>;0;0;5" for operator 1 and number 5.
  raw += Integer(op) + ";" + Password4(server, op) + ";0;0;" + Integer(number);
  SendCommandDirect(server, raw);
  return ErrorCode(server);
}

int OpenNonFiscalDirect(Server& server, int op) {
  if (!server.device.object) return 0;
  std::string raw(1, '.');
  // Same layout, led by "." and without the trailing fields.
  raw += Integer(op) + ";" + Password4(server, op);
  SendCommandDirect(server, raw);
  return ErrorCode(server);
}

int CloseNonFiscalDirect(Server& server) {
  if (!server.device.object) return 0;
  SendCommandDirect(server, "/");
  return ErrorCode(server);
}

int FinishReceipt(Server& server) {
  if (!server.device.object) return 0;
  // A receipt with no purchase is annulled with mode 0 first. The rest is then paid with payment
  // type 0, and the raw "8" follows.
  if (PurchaseCount(server) == 0) Terminatebon(server, 0);
  PaymentEx(server, 0, 0);
  SendCommandDirect(server, "8");
  return ErrorCode(server);
}

int OpenSpecialFiscDocument(Server& server, int op, const std::string& t1, const std::string& t2, const std::string& t3,
                            const std::string& t4, const std::string& t5, const std::string& t6, const std::string& t7,
                            int number) {
  if (!server.device.object) return 0;
  server.device.receiptTotalCents = -1;
  // The texts are fitted to fixed widths: t1 to 15, t2 and t3 to 30, and t4 to t6 to 20, while t7
  // goes unchanged. None of them has its apostrophes replaced.
  const std::string command = "OpenSpecialFiscDocument(" + Integer(op) + "," + QuotedText(Password4(server, op)) + "," +
                              QuotedText(PaddedOrCut(t1, 15)) + "," + QuotedText(PaddedOrCut(t2, 30)) + "," +
                              QuotedText(PaddedOrCut(t4, 20)) + "," + QuotedText(PaddedOrCut(t5, 20)) + "," +
                              QuotedText(PaddedOrCut(t6, 20)) + "," + QuotedText(t7) + "," +
                              QuotedText(PaddedOrCut(t3, 30)) + "," + Integer(number) + ")";
  CallMethod(server.device.object, command);
  return ErrorCode(server);
}

int PrintText(Server& server, const std::string& text, int n) {
  if (server.device.object)
    CallMethod(server.device.object, "PrintText(" + QuotedText(WithoutQuotes(text)) + "," + Integer(n) + ")");
  return 0;
}

int PrintBarcode(Server& server, const std::string& data, int type, bool printText) {
  if (!server.device.object) return 0;
  // Types 200 to 206 go as raw QR commands numbered 0 to 6, with the data unchanged; printText is
  // not used for them.
  if (type >= 200 && type <= 206) {
    SendCommandDirect(server, "QR;" + Integer(type - 200) + ";" + data);
    return 0;
  }
  // Type 72 sends "g" before the upper-cased data, and the printed text leaves the "g" out.
  std::string sent = type == 72 ? std::string(1, 'g') : std::string();
  sent += type == 72 ? Upper(data) : data;
  CallMethod(server.device.object, "PrintBarcode(" + QuotedText(sent) + "," + Integer(type) + ")");
  if (printText) PrintText(server, type == 72 ? sent.substr(1) : sent, 0);
  return 0;
}

int OfficialSumsEx(Server& server, int op, int kind, double amount, const std::string& text) {
  if (!server.device.object) return 0;
  if (!AmountsFit(server, "OfficialSumsEx", {amount})) return kAmountRefused;
  // The operator's password is read before each call and sent with it.
  const std::string password = GetOperatorUserPass(server, op);
  CallMethod(server.device.object, "OfficialSumsEx(" + Integer(op) + "," + QuotedText(password) + "," + Integer(kind) +
                                       "," + DecimalArgument(amount, 2, DecimalCommaFormat(server)) + "," +
                                       QuotedText(WithoutQuotes(text)) + ")");
  return 0;
}

int DisplayLine(Server& server, const std::string& text, int line) {
  if (!server.device.object || (line != 1 && line != 2)) return 0;
  CallMethod(server.device.object,
             "DisplayLine" + Integer(line) + "(" + QuotedText(FirstCharacters(WithoutQuotes(text), 20)) + ")");
  return 0;
}

int DisplayClear(Server& server) {
  if (server.device.object) CallMethod(server.device.object, "DisplayClear");
  return 0;
}

int LineFeed(Server& server, int count) {
  if (!server.device.object) return 0;
  // One LineFeed call is sent per line, and a count of 0 or less sends nothing.
  for (int i = 0; i < count; ++i) CallMethod(server.device.object, "LineFeed");
  return 0;
}

int OpenTillEx(Server& server, int n) {
  if (server.device.object) CallMethod(server.device.object, "OpenTillEx(" + Integer(n) + ")");
  return 0;
}

int PurchaseCount(Server& server) {
  if (!server.device.object) return 0;
  AutomationObject info = ReadObject(server.device.object, "GetCurrentBonInfo");
  if (!info) return 0;
  const int purchases = static_cast<int>(ReadInteger(info, "purchases"));
  ReleaseObject(info);
  return purchases;
}

int ReceiptState(Server& server) {
  if (!server.device.object) return 0;
  AutomationObject info = ReadObject(server.device.object, "GetCurrentBonInfo()");
  if (!info) return 0;
  // Example: a payment begun and paid with no power loss gives 1 + 2 = 3.
  const int state = (ReadInteger(info, "paystarted") != 0 ? 1 : 0) + (ReadInteger(info, "paid") != 0 ? 2 : 0) +
                    (ReadInteger(info, "powerDown") != 0 ? 4 : 0);
  ReleaseObject(info);
  return state;
}

std::int64_t GetBonNumber(Server& server) {
  if (!server.device.object) return 0;
  return ReadInteger(server.device.object, "GetBonNumber");
}

std::int64_t GetLineWidth(Server& server) {
  if (!server.device.object) return 0;
  return ReadInteger(server.device.object, "GetLineWidth()");
}

std::string GetOperatorUserPass(Server& server, int op) {
  if (!server.device.object) return "";
  AutomationObject user = ReadObject(server.device.object, "GetOperatorUserPass(" + Integer(op) + ")");
  if (!user) return "";
  // Only the passwd field is read from the answer object.
  std::string password = ReadText(user, "passwd");
  ReleaseObject(user);
  return password;
}

}  // namespace zorvane
