/*
 * Checks the helpers that turn a command string into one call on a dispatch object. They cover the
 * grammar of member names, quoted and numeric arguments, # constants and as/byref suffixes. They
 * also cover property puts, backslash-separated paths walked by property reads, and how a result
 * converts to an integer, real, text, date or object. RecordingDispatch logs each Invoke and
 * answers from a table, so a test can check the exact member, kind and typed arguments sent. Each
 * outcome is read back through LastAutomationFailure, which each call sets or clears for the
 * calling thread.
 */
#include "device/automation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::InvokeKind;
using platform::Variant;
using Type = Variant::Type;
using zorvane::AutomationObject;

// Records every call and answers from a table; members named in raising fail as a
// vendor object raising an error would.
class RecordingDispatch : public platform::Dispatch {
 public:
  // Keeps a copy of the arguments as passed, so their types and byRef flags can be checked after
  // the call returns.
  struct Call {
    std::string member;
    InvokeKind kind;
    std::vector<Variant> arguments;
  };
  std::vector<Call> calls;
  std::map<std::string, Variant> answers;
  std::set<std::string> raising;

  // Logs the call before checking raising, so failed calls are counted too. A member listed in
  // raising sets error and returns false. Any other member answers from the table, or with an
  // empty Variant when it has no entry.
  bool Invoke(const std::string& member, InvokeKind kind, std::vector<Variant>& arguments, Variant& result,
              std::string& error) override {
    calls.push_back({member, kind, arguments});
    if (raising.count(member)) {
      error = "Paper out";
      return false;
    }
    auto answer = answers.find(member);
    result = answer == answers.end() ? Variant() : answer->second;
    return true;
  }
};

// Expected form of an argument given with byref.
Variant ByRef(Variant value) {
  value.byRef = true;
  return value;
}

// Expected form of #TRUE, #FALSE and "as boolean": type Bool holding 1 or 0. Read back as a
// result, true gives -1.
Variant Bool(bool value) { return Variant::Int(value ? 1 : 0, Type::Bool); }

std::string Describe(const Variant& v) {
  std::string kind = std::to_string(static_cast<int>(v.type));
  return "{type " + kind + (v.byRef ? " byref" : "") + " int " + std::to_string(v.integer) + " real " +
         std::to_string(v.real) + " text '" + v.text + "'}";
}

// Checks sizes first because the loop indexes both vectors, then compares every field, including
// byRef and the object pointer.
void ExpectSameArguments(const std::vector<Variant>& actual, const std::vector<Variant>& expected,
                         const std::string& command) {
  ASSERT_EQ(actual.size(), expected.size()) << command;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Variant& a = actual[i];
    const Variant& e = expected[i];
    const bool same = a.type == e.type && a.byRef == e.byRef && a.integer == e.integer && a.real == e.real &&
                      a.text == e.text && a.object == e.object;
    EXPECT_TRUE(same) << command << " argument " << i + 1 << ": " << Describe(a) << " expected " << Describe(e);
  }
}

struct CallCase {
  std::string command;
  std::string member;
  std::vector<Variant> arguments;
};

class CommandStringTest : public testing::TestWithParam<CallCase> {};

// On a parse failure the message shows the kept failure description.
TEST_P(CommandStringTest, BecomesOneCall) {
  const CallCase& c = GetParam();
  auto fake = std::make_shared<RecordingDispatch>();
  EXPECT_EQ(zorvane::CallMethod(fake, c.command), 0)
      << c.command << ": " << zorvane::LastAutomationFailure().description;
  ASSERT_EQ(fake->calls.size(), 1u) << c.command;
  EXPECT_EQ(fake->calls[0].member, c.member);
  EXPECT_EQ(fake->calls[0].kind, InvokeKind::Method);
  ExpectSameArguments(fake->calls[0].arguments, c.arguments, c.command);
}

// Quoted text stays a string, even '12.50', and a number with a point is Real. Whole numbers are
// typed by range: 7 and -128 are Int8, 300 and -129 are Int16, 115200 is Int32 and 5000000000 is
// Int64, while 0 is Int32. Inside quotes, $ and four hex digits give a UTF-16 unit, and a
// surrogate pair joins into one character. An "as" type overrides the literal's type, and byref
// may come before or after it.
INSTANTIATE_TEST_SUITE_P(
    Grammar, CommandStringTest,
    testing::Values(
        CallCase{"GetTaxPercents()", "GetTaxPercents", {}}, CallCase{"GetTaxPercents", "GetTaxPercents", {}},
        CallCase{"PrintText('a, b(c) = d\\e  f')", "PrintText", {Variant::Str("a, b(c) = d\\e  f")}},
        CallCase{"PrintText('AB$0041')", "PrintText", {Variant::Str("ABA")}},
        // either case of hex digits; "$" without four of them stays; a quote only as an escape
        CallCase{"PrintText('$00e2$00C2 $41 $004 $0027x$0027 $D83D$DE00')",
                 "PrintText",
                 {Variant::Str("\xC3\xA2\xC3\x82 $41 $004 'x' \xF0\x9F\x98\x80")}},
        CallCase{
            "F('12.50',12.50,7,300,115200,0,5000000000,-1.0,-128,-129,+5,-2147483649)",
            "F",
            {Variant::Str("12.50"), Variant::Real(12.5), Variant::Int(7, Type::Int8), Variant::Int(300, Type::Int16),
             Variant::Int(115200, Type::Int32), Variant::Int(0, Type::Int32), Variant::Int(5000000000, Type::Int64),
             Variant::Real(-1.0), Variant::Int(-128, Type::Int8), Variant::Int(-129, Type::Int16),
             Variant::Int(5, Type::Int8), Variant::Int(-2147483649LL, Type::Int64)}},
        CallCase{"SetTaxPercentsEU( '583021' , 19.00 , 9.00 , 5.00 , 0.00 , 0.00 , -1.0, -1.0, -1.0)",
                 "SetTaxPercentsEU",
                 {Variant::Str("583021"), Variant::Real(19), Variant::Real(9), Variant::Real(5), Variant::Real(0),
                  Variant::Real(0), Variant::Real(-1), Variant::Real(-1), Variant::Real(-1)}},
        CallCase{"SellFreeEx('APA`BUC',1,2.50,1.000,0.00,0)",
                 "SellFreeEx",
                 {Variant::Str("APA`BUC"), Variant::Int(1, Type::Int8), Variant::Real(2.5), Variant::Real(1),
                  Variant::Real(0), Variant::Int(0, Type::Int32)}},
        CallCase{
            "F(#TRUE, #false, #Empty, #optional, #OPT, #nullstring, #Void)",
            "F",
            {Bool(true), Bool(false), Variant(), Variant(), Variant(), Variant::Str(""), Variant::Int(0, Type::Int32)}},
        CallCase{"F(5 byref, 7 as double, '12' AS long BYREF, 1 as boolean, 300 as word, 2 as uquad, 'x' as variant, "
                 "45000.5 as date, 3 as single, 4 as bstr, 0.0 byref as int)",
                 "F",
                 {ByRef(Variant::Int(5, Type::Int8)), Variant::Real(7), ByRef(Variant::Int(12, Type::Int32)),
                  Bool(true), Variant::Int(300, Type::Int16), Variant::Int(2, Type::UInt64), Variant::Str("x"),
                  Variant::Real(45000.5, Type::Date), Variant::Real(3, Type::Float), Variant::Str("4"),
                  ByRef(Variant::Int(0, Type::Int32))}},
        CallCase{"F(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20)", "F", [] {
                   // Twenty arguments is accepted; the bad list shows twenty-one fails.
                   std::vector<Variant> twenty;
                   for (int i = 1; i <= 20; ++i) twenty.push_back(Variant::Int(i, Type::Int8));
                   return twenty;
                 }()}));

class BadCommandTest : public testing::TestWithParam<std::string> {};

// A command that breaks the grammar fails before anything is called.
TEST_P(BadCommandTest, FailsWithoutCalling) {
  auto fake = std::make_shared<RecordingDispatch>();
  EXPECT_LT(zorvane::CallMethod(fake, GetParam()), 0) << GetParam();
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kBadCommand) << GetParam();
  EXPECT_TRUE(fake->calls.empty()) << GetParam();
}

// Each string breaks one rule. Examples are an unclosed quote or bracket, a missing or extra
// comma, a bare word as a value, or an unknown or ill-fitting as type such as 300 as byte. Others
// are an integer beyond 64 bits, trailing text, a backslash at either end, nested parentheses, or
// an assignment, which only WriteProperty takes.
INSTANTIATE_TEST_SUITE_P(Grammar, BadCommandTest,
                         testing::Values("", "   ", "F('abc)", "F('a','b)", "F(1", "F(1))", "F)", "F 1", "F(1 2)",
                                         "F(abc)", "F(1,,2)", "F(,)", "F(1 as)", "F(1 as nosuch)", "F(300 as byte)",
                                         "F('x' as object)", "F(99999999999999999999)", "F(1.2.3)", "F(-)", "=1", "\\F",
                                         "Sub\\", "F(1) x", "'F'(1)", "F((1))",
                                         "F(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21)", "zfpType = 1"));

TEST(Automation, AssignmentIsAPropertyPut) {
  for (const std::string command : {"zfpType = 1", "zfpType=1", "  zfpType   =1 "}) {
    auto fake = std::make_shared<RecordingDispatch>();
    EXPECT_EQ(zorvane::WriteProperty(fake, command), 0) << command;
    ASSERT_EQ(fake->calls.size(), 1u) << command;
    EXPECT_EQ(fake->calls[0].member, "zfpType");
    EXPECT_EQ(fake->calls[0].kind, InvokeKind::PropertyPut);
    ExpectSameArguments(fake->calls[0].arguments, {Variant::Int(1, Type::Int8)}, command);
  }
  auto fake = std::make_shared<RecordingDispatch>();
  // An "=" inside quotes belongs to the value.
  EXPECT_EQ(zorvane::WriteProperty(fake, "Caption = 'a = b'"), 0);
  ExpectSameArguments(fake->calls.at(0).arguments, {Variant::Str("a = b")}, "Caption");
  // A put needs exactly one value after "=".
  for (const std::string command : {"zfpType", "zfpType(1)", "zfpType =", "zfpType = 1, 2", "zfpType = 1 2"}) {
    EXPECT_LT(zorvane::WriteProperty(fake, command), 0) << command;
  }
  // None of the rejected puts reached the object; the one recorded call is still the Caption put.
  EXPECT_EQ(fake->calls.size(), 1u);
}

TEST(Automation, ObjectPathIsWalkedByPropertyReads) {
  auto root = std::make_shared<RecordingDispatch>();
  auto middle = std::make_shared<RecordingDispatch>();
  auto leaf = std::make_shared<RecordingDispatch>();
  // Each part but the last is read with a Get and no arguments and must yield an object. The last
  // part gets the operation's own kind and arguments, so ST0(1) reaches only the leaf.
  root->answers["Printer"] = Variant::Obj(middle);
  middle->answers["Status"] = Variant::Obj(leaf);
  leaf->answers["ST0"] = Variant::Int(5);

  EXPECT_EQ(zorvane::ReadInteger(root, "Printer\\Status\\ST0(1)"), 5);
  ASSERT_EQ(root->calls.size(), 1u);
  EXPECT_EQ(root->calls[0].member, "Printer");
  EXPECT_EQ(root->calls[0].kind, InvokeKind::Get);
  EXPECT_TRUE(root->calls[0].arguments.empty());
  ASSERT_EQ(middle->calls.size(), 1u);
  EXPECT_EQ(middle->calls[0].member, "Status");
  ASSERT_EQ(leaf->calls.size(), 1u);
  EXPECT_EQ(leaf->calls[0].member, "ST0");
  ExpectSameArguments(leaf->calls[0].arguments, {Variant::Int(1, Type::Int8)}, "ST0(1)");

  // A part that yields no object stops the call.
  root->answers["Count"] = Variant::Int(3);
  EXPECT_LT(zorvane::CallMethod(root, "Count\\Reset"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNotAnObject);
  EXPECT_LT(zorvane::CallMethod(root, "Missing\\Reset"), 0);  // empty, not an object
  // For a put, the walk likewise ends at the object that holds the property.
  EXPECT_EQ(zorvane::WriteProperty(root, "Printer\\zfpType = 1"), 0);
  EXPECT_EQ(middle->calls.back().member, "zfpType");
  EXPECT_EQ(middle->calls.back().kind, InvokeKind::PropertyPut);
}

// Every operation on a member that raises an error returns its failure value and
// keeps the reason for this thread.
TEST(Automation, RaisingMemberGivesFailureValues) {
  auto fake = std::make_shared<RecordingDispatch>();
  fake->raising = {"GetFactoryNumber", "zfpType"};
  EXPECT_EQ(zorvane::ReadText(fake, "GetFactoryNumber"), "");
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kInvokeFailed);
  EXPECT_NE(zorvane::LastAutomationFailure().description.find("GetFactoryNumber"), std::string::npos);
  EXPECT_NE(zorvane::LastAutomationFailure().description.find("Paper out"), std::string::npos);
  EXPECT_EQ(zorvane::ReadObject(fake, "GetFactoryNumber"), nullptr);
  EXPECT_EQ(zorvane::ReadInteger(fake, "GetFactoryNumber"), 0);
  EXPECT_EQ(zorvane::ReadReal(fake, "GetFactoryNumber"), 0.0);
  EXPECT_EQ(zorvane::ReadDate(fake, "GetFactoryNumber"), 0);
  EXPECT_LT(zorvane::CallMethod(fake, "GetFactoryNumber()"), 0);
  EXPECT_LT(zorvane::WriteProperty(fake, "zfpType = 1"), 0);
  // Each of the seven failing operations still reached the fake once.
  EXPECT_EQ(fake->calls.size(), 7u);

  EXPECT_EQ(zorvane::CallMethod(fake, "GetStatus"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNoFailure);  // a success clears it
}

TEST(Automation, NoObjectGivesFailureValues) {
  const AutomationObject none;
  EXPECT_LT(zorvane::CallMethod(none, "GetStatus"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNoObject);
  EXPECT_EQ(zorvane::ReadText(none, "GetFactoryNumber"), "");
  EXPECT_EQ(zorvane::ReadInteger(none, "errorCode"), 0);
  EXPECT_EQ(zorvane::ReadObject(none, "GetStatus"), nullptr);
}

TEST(Automation, FailureIsKeptPerThread) {
  auto fake = std::make_shared<RecordingDispatch>();
  // The failure from the empty command stays on this thread; a fresh thread sees kNoFailure.
  EXPECT_LT(zorvane::CallMethod(fake, ""), 0);
  int otherThreadCode = -1;
  std::thread([&] { otherThreadCode = zorvane::LastAutomationFailure().code; }).join();
  EXPECT_EQ(otherThreadCode, zorvane::kNoFailure);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kBadCommand);
}

// What reading one answer as integer, real and text should give. On a failed read the value is 0,
// 0.0 or empty.
struct ResultCase {
  Variant answer;
  bool integerReads;
  std::int64_t integer;
  bool realReads;
  double real;
  bool textReads;
  std::string text;
};

class ResultConversionTest : public testing::TestWithParam<ResultCase> {};

// Results are converted as VariantChangeType would, but numbers read and written with "." in any locale.
TEST_P(ResultConversionTest, ToTheRequestedKind) {
  const ResultCase& c = GetParam();
  auto fake = std::make_shared<RecordingDispatch>();
  fake->answers["Value"] = c.answer;
  const std::string what = Describe(c.answer);
  // Each read overwrites the kept failure, so its code is checked right after that read.
  EXPECT_EQ(zorvane::ReadInteger(fake, "Value"), c.integer) << what;
  EXPECT_EQ(zorvane::LastAutomationFailure().code, c.integerReads ? zorvane::kNoFailure : zorvane::kConversionFailed)
      << what;
  EXPECT_EQ(zorvane::ReadReal(fake, "Value"), c.real) << what;
  EXPECT_EQ(zorvane::LastAutomationFailure().code, c.realReads ? zorvane::kNoFailure : zorvane::kConversionFailed)
      << what;
  EXPECT_EQ(zorvane::ReadText(fake, "Value"), c.text) << what;
  EXPECT_EQ(zorvane::LastAutomationFailure().code, c.textReads ? zorvane::kNoFailure : zorvane::kConversionFailed)
      << what;
}

// Integers round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 1234.56 gives 1235. "
// 12.5 " reads despite its spaces, but "12,5" fails both numeric reads. 1e300 is too large for an
// integer yet still a real. An empty Variant reads as zero or empty text, and an object converts
// to nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultConversionTest,
    testing::Values(ResultCase{Variant::Str("12"), true, 12, true, 12.0, true, "12"},
                    ResultCase{Variant::Str(" 12.5 "), true, 12, true, 12.5, true, " 12.5 "},
                    ResultCase{Variant::Str("abc"), false, 0, false, 0.0, true, "abc"},
                    ResultCase{Variant::Str("12,5"), false, 0, false, 0.0, true, "12,5"},
                    ResultCase{Variant::Real(2.5), true, 2, true, 2.5, true, "2.5"},  // half to even
                    ResultCase{Variant::Real(3.5), true, 4, true, 3.5, true, "3.5"},
                    ResultCase{Variant::Real(-2.5), true, -2, true, -2.5, true, "-2.5"},
                    ResultCase{Variant::Real(0.1), true, 0, true, 0.1, true, "0.1"},
                    ResultCase{Variant::Real(1234.56), true, 1235, true, 1234.56, true, "1234.56"},
                    ResultCase{Variant::Real(1e300), false, 0, true, 1e300, true, "1e+300"},
                    ResultCase{Variant::Int(300, Type::Int16), true, 300, true, 300.0, true, "300"},
                    ResultCase{Variant::Int(-5000000000, Type::Int64), true, -5000000000, true, -5e9, true,
                               "-5000000000"},
                    ResultCase{Bool(true), true, -1, true, -1.0, true, "-1"},  // VARIANT_TRUE
                    ResultCase{Variant(), true, 0, true, 0.0, true, ""},
                    ResultCase{Variant::Obj(std::make_shared<RecordingDispatch>()), false, 0, false, 0.0, false, ""}));

TEST(Automation, NumbersIgnoreTheUserLocale) {
  // A later setlocale call may overwrite the returned string, so its name is copied before
  // switching.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  bool romanian = false;
  // Stops at the first name this system accepts.
  for (const char* name : {"ro_RO.UTF-8", "ro_RO.utf8", "Romanian_Romania.1250", "Romanian"}) {
    if (!romanian) romanian = std::setlocale(LC_ALL, name) != nullptr;
  }
  auto fake = std::make_shared<RecordingDispatch>();
  fake->answers["Real"] = Variant::Real(12.5);
  fake->answers["Text"] = Variant::Str("12.5");
  EXPECT_EQ(zorvane::ReadText(fake, "Real"), "12.5");
  EXPECT_EQ(zorvane::ReadReal(fake, "Text"), 12.5);
  EXPECT_EQ(zorvane::CallMethod(fake, "F(12.5)"), 0);
  // Restored before the last check. The skip comes after every check, so all of them run even when
  // no Romanian locale exists.
  std::setlocale(LC_ALL, previous.c_str());
  ExpectSameArguments(fake->calls.back().arguments, {Variant::Real(12.5)}, "F(12.5)");
  if (!romanian) GTEST_SKIP() << "no Romanian locale here";
}

// Dates are OLE automation days, in which 25569 is the Unix epoch. 45000.5 is 19431 days plus half
// a day past it, so 19431 × 86400 + 43200 = 1678881600. A plain real or numeric text converts the
// same way, and text that is no number gives 0.
TEST(Automation, ReadDateGivesSecondsSince1970) {
  auto fake = std::make_shared<RecordingDispatch>();
  fake->answers["Epoch"] = Variant::Real(25569.0, Type::Date);
  fake->answers["Noon"] = Variant::Real(45000.5, Type::Date);
  fake->answers["Real"] = Variant::Real(25570.25);
  fake->answers["Text"] = Variant::Str("25571");
  fake->answers["Word"] = Variant::Str("ieri");
  EXPECT_EQ(zorvane::ReadDate(fake, "Epoch"), 0);
  EXPECT_EQ(zorvane::ReadDate(fake, "Noon"), 1678881600);
  EXPECT_EQ(zorvane::ReadDate(fake, "Real"), 86400 + 21600);
  EXPECT_EQ(zorvane::ReadDate(fake, "Text"), 2 * 86400);
  EXPECT_EQ(zorvane::ReadDate(fake, "Word"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kConversionFailed);
}

TEST(Automation, ReadObjectGivesTheObjectOrNull) {
  auto fake = std::make_shared<RecordingDispatch>();
  auto status = std::make_shared<RecordingDispatch>();
  fake->answers["GetStatus"] = Variant::Obj(status);
  fake->answers["Nothing"] = Variant::Obj(nullptr);
  fake->answers["Number"] = Variant::Int(1);

  AutomationObject object = zorvane::ReadObject(fake, "GetStatus");
  EXPECT_EQ(object, status);
  // ReleaseObject empties the handle, and the count of 2 shows no extra reference is left.
  zorvane::ReleaseObject(object);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(status.use_count(), 2);  // the fake's table and this test

  EXPECT_EQ(zorvane::ReadObject(fake, "Nothing"), nullptr);
  EXPECT_EQ(zorvane::ReadObject(fake, "Empty"), nullptr);
  // A null object, a missing answer and a number all give null; the last of them, the number,
  // leaves kConversionFailed.
  EXPECT_EQ(zorvane::ReadObject(fake, "Number"), nullptr);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kConversionFailed);
}

}  // namespace
