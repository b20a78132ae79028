/*
 * Checks the automation layer: creating objects by ProgID or class id, the failure record that
 * LastAutomationFailure returns, and the text commands that CallMethod, ReadInteger, ReadText,
 * ReadReal, ReadObject and WriteProperty parse. When the path separator is not a backslash, the
 * vendor ProgID yields a built-in virtual printer and the COM tests skip. Otherwise the tests
 * drive Scripting.Dictionary as a known automation object. The fixture creates the dictionary in
 * SetUp and releases it in TearDown, and each test releases the objects it creates or reads
 * itself.
 */
#include <gtest/gtest.h>

#include "device/automation.h"
#include "platform/automation.h"
#include "platform/paths.h"

namespace {

// Windows is told apart by its path separator instead of a compile-time check.
bool OnWindows() { return platform::PathSeparator() == '\\'; }

TEST(PlatformAutomation, UnknownClassGivesNull) {
  // An unknown ProgID, an unregistered class id and an empty string must each give null together
  // with an error text.
  for (const std::string progId : {"Zorvane.NoSuchClass", "{6C1F2B8E-3D4A-4E5F-9A0B-1C2D3E4F5A6B}", ""}) {
    std::string error;
    EXPECT_EQ(platform::CreateObjectByProgId(progId, true, error), nullptr) << progId;
    EXPECT_FALSE(error.empty()) << progId;
  }
  // The wrapper returns no error text; it records kNoObject, and a description naming the ProgID,
  // for LastAutomationFailure.
  EXPECT_EQ(zorvane::CreateObjectByProgId("Zorvane.NoSuchClass", true), nullptr);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNoObject);
  EXPECT_NE(zorvane::LastAutomationFailure().description.find("Zorvane.NoSuchClass"), std::string::npos);
}

// Linux has no COM registry: the vendor's ProgID names the built-in virtual printer.
TEST(PlatformAutomation, VendorProgIdIsTheVirtualPrinterOnLinux) {
  if (OnWindows()) GTEST_SKIP() << "on Windows the ProgID comes from the registry";
  zorvane::AutomationObject printer = zorvane::CreateObjectByProgId("zfpcom.ZEKAFP", false);
  ASSERT_NE(printer, nullptr) << zorvane::LastAutomationFailure().description;
  EXPECT_EQ(zorvane::ReadInteger(printer, "errorCode"), 0);
  // A successful read resets the failure record, so the code shows kNoFailure again.
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNoFailure);  // a member it knows
  zorvane::ReleaseObject(printer);
}

// The COM client against an automation object every Windows (and Wine) ships.
class ComClientTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnWindows()) GTEST_SKIP() << "COM automation exists on Windows only";
    dictionary_ = zorvane::CreateObjectByProgId("Scripting.Dictionary", true);
    ASSERT_NE(dictionary_, nullptr) << zorvane::LastAutomationFailure().description;
  }
  void TearDown() override { zorvane::ReleaseObject(dictionary_); }

  zorvane::AutomationObject dictionary_;
};

TEST_F(ComClientTest, MethodsAndPropertyReads) {
  // CallMethod returns 0 on success and takes string arguments in single quotes.
  EXPECT_EQ(zorvane::CallMethod(dictionary_, "Add('a','1')"), 0) << zorvane::LastAutomationFailure().description;
  EXPECT_EQ(zorvane::CallMethod(dictionary_, "Add('b', 'ăîșț $0041,() = x')"), 0);
  EXPECT_EQ(zorvane::CallMethod(dictionary_, "Add('n', 12.5)"), 0);
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Count"), 3);
  EXPECT_EQ(zorvane::ReadText(dictionary_, "Item('a')"), "1");
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Item('a')"), 1);
  // Inside quotes, "$0041" comes back as "A". Commas, parentheses and '=' stay literal, and the
  // Romanian letters survive the round trip.
  EXPECT_EQ(zorvane::ReadText(dictionary_, "Item('b')"), "ăîșț A,() = x");
  // The Romanian locale of the test run reads "12.5" as 125 unless the layer says otherwise.
  EXPECT_EQ(zorvane::ReadText(dictionary_, "Item('n')"), "12.5");
  EXPECT_EQ(zorvane::ReadReal(dictionary_, "Item('n')"), 12.5);
  // A COM boolean true reads as -1, both as an integer and as text.
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Exists('a')"), -1);  // VARIANT_TRUE
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Exists('z')"), 0);
  EXPECT_EQ(zorvane::ReadText(dictionary_, "Exists('a')"), "-1");
}

TEST_F(ComClientTest, PropertyPut) {
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "CompareMode"), 0);
  // WriteProperty takes "name = value" and returns 0 on success.
  EXPECT_EQ(zorvane::WriteProperty(dictionary_, "CompareMode = 1"), 0) << zorvane::LastAutomationFailure().description;
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "CompareMode"), 1);
  // Text comparison: keys differing in case are the same key now.
  EXPECT_EQ(zorvane::CallMethod(dictionary_, "Add('Key','1')"), 0);
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Exists('KEY')"), -1);
  // The dictionary refuses a new mode once it holds items.
  EXPECT_LT(zorvane::WriteProperty(dictionary_, "CompareMode = 0"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kInvokeFailed);
}

TEST_F(ComClientTest, FailuresGiveFailureValues) {
  EXPECT_LT(zorvane::CallMethod(dictionary_, "NoSuchMember(1)"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kInvokeFailed);
  EXPECT_NE(zorvane::LastAutomationFailure().description.find("NoSuchMember"), std::string::npos);
  // A failed read gives empty text instead of an error value.
  EXPECT_EQ(zorvane::ReadText(dictionary_, "NoSuchMember"), "");
  EXPECT_LT(zorvane::CallMethod(dictionary_, "Remove('missing')"), 0);  // raises "element not found"
  EXPECT_LT(zorvane::CallMethod(dictionary_, "Add('only one')"), 0);    // wrong argument count
  // ReadObject on a property that holds no object gives null.
  EXPECT_EQ(zorvane::ReadObject(dictionary_, "Count"), nullptr);
  EXPECT_EQ(zorvane::ReadText(dictionary_, "Keys()"), "");  // an array has no text
  // Every Add above failed, so the count stays 0. The successful read clears the failure code set
  // by the earlier calls.
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Count"), 0);
  EXPECT_EQ(zorvane::LastAutomationFailure().code, zorvane::kNoFailure);
}

TEST_F(ComClientTest, ObjectsPassAndReturn) {
  // A class id in braces is accepted in place of a ProgID.
  zorvane::AutomationObject other = zorvane::CreateObjectByProgId("{EE09B103-97E0-11CF-978F-00A02463E06F}", true);
  ASSERT_NE(other, nullptr) << zorvane::LastAutomationFailure().description;  // Scripting.Dictionary by class id
  EXPECT_EQ(zorvane::CallMethod(other, "Add('inner','42')"), 0);
  platform::Variant result;
  std::vector<platform::Variant> arguments = {platform::Variant::Str("d"), platform::Variant::Obj(other)};
  std::string error;
  // Invoke called directly takes Variant arguments, which can carry an object that the text
  // command syntax cannot express.
  ASSERT_TRUE(dictionary_->Invoke("Add", platform::InvokeKind::Method, arguments, result, error)) << error;
  // Releasing the test's reference still leaves the stored item readable through the dictionary
  // below.
  zorvane::ReleaseObject(other);
  // Read back as an object, and as a path part.
  zorvane::AutomationObject inner = zorvane::ReadObject(dictionary_, "Item('d')");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(zorvane::ReadText(inner, "Item('inner')"), "42");
  zorvane::ReleaseObject(inner);
  // A backslash separates path parts, and since a path part takes no arguments this read yields 0.
  // The count is unchanged.
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Item('d')\\Count"), 0);  // a path part takes no arguments
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Count"), 1);
}

TEST_F(ComClientTest, ByRefArgumentsAreCopiedBack) {
  platform::Variant result;
  std::vector<platform::Variant> arguments = {platform::Variant::Str("k"), platform::Variant::Int(5)};
  arguments[0].byRef = true;
  arguments[1].byRef = true;
  std::string error;
  ASSERT_TRUE(dictionary_->Invoke("Add", platform::InvokeKind::Method, arguments, result, error)) << error;
  // After the call the by-reference argument keeps both its text and its byRef flag.
  EXPECT_EQ(arguments[0].text, "k");
  EXPECT_TRUE(arguments[0].byRef);
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Item('k')"), 5);
  // The text syntax marks arguments "byref" and can give a type with "as long".
  EXPECT_EQ(zorvane::CallMethod(dictionary_, "Add('j' byref, 6 byref as long)"), 0)
      << zorvane::LastAutomationFailure().description;
  EXPECT_EQ(zorvane::ReadInteger(dictionary_, "Count"), 2);
}

}  // namespace
