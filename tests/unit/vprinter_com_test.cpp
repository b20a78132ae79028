// zfpcom.dll as the server meets it on Windows: "Zfpcom.ZekaFP" created through the
// system's COM and called late-bound. Under Wine the library is registered in the
// test prefix by scripts/test; on Linux the ProgID names the printer directly, with
// no COM in between, so there is nothing to test here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"
#include "support/programs.h"
#include "support/test_folder.h"

namespace {

using platform::InvokeKind;
using platform::Variant;
using Object = std::shared_ptr<platform::Dispatch>;

class VprinterComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::OnWindows()) GTEST_SKIP() << "the COM library is the Windows side";
    // The library keeps the printer's state under the working folder of the process.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    std::string error;
    printer_ = platform::CreateObjectByProgId("Zfpcom.ZekaFP", true, error);
    ASSERT_TRUE(printer_) << error;
  }
  void TearDown() override {
    printer_.reset();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }

  // Calls a member that must succeed and returns its result.
  static Variant Call(const Object& object, const std::string& member, InvokeKind kind,
                      std::vector<Variant> arguments = {}) {
    Variant result;
    std::string error;
    EXPECT_TRUE(object->Invoke(member, kind, arguments, result, error)) << member << ": " << error;
    return result;
  }
  Variant Get(const std::string& member, std::vector<Variant> arguments = {}) {
    return Call(printer_, member, InvokeKind::Get, std::move(arguments));
  }
  void Method(const std::string& member, std::vector<Variant> arguments = {}) {
    Call(printer_, member, InvokeKind::Method, std::move(arguments));
  }
  std::int64_t ErrorCode() {
    const Variant code = Get("errorCode");
    EXPECT_EQ(code.type, Variant::Type::Int32);
    return code.integer;
  }

  // What the server does to connect (integers go as the narrowest type that holds them).
  void Connect() {
    const std::int64_t found = Get("FindFirstFPCOMEx").integer;
    Method("Setup", {Variant::Int((found >> 24) & 255, Variant::Type::Int8),
                     Variant::Int(found & 0xFFFFFF, Variant::Type::Int32), Variant::Int(3, Variant::Type::Int8),
                     Variant::Int(1000, Variant::Type::Int16)});
    Method("SetAutoBusyWait");
    Call(printer_, "zfpType", InvokeKind::PropertyPut, {Variant::Int(1, Variant::Type::Int8)});
    ASSERT_EQ(ErrorCode(), 0);
  }

  testing_support::TestFolder folder_;
  std::filesystem::path previous_;
  Object printer_;
};

TEST_F(VprinterComTest, ConnectsAndAnswersTextsAndIntegers) {
  Connect();
  const Variant factoryNumber = Get("GetFactoryNumber");
  ASSERT_EQ(factoryNumber.type, Variant::Type::Text);
  EXPECT_FALSE(factoryNumber.text.empty());
  EXPECT_EQ(ErrorCode(), 0);
  // Member names are matched without regard to case, as COM clients expect.
  EXPECT_EQ(Get("getfactorynumber").text, factoryNumber.text);
  const Variant lineWidth = Get("GetLineWidth");
  EXPECT_EQ(lineWidth.type, Variant::Type::Int32);
  EXPECT_GT(lineWidth.integer, 8);
}

TEST_F(VprinterComTest, StatusComesAsAnObjectOfIntegers) {
  Connect();
  Variant status = Get("GetStatus");
  ASSERT_EQ(status.type, Variant::Type::Object);
  ASSERT_TRUE(status.object);
  for (const char* byte : {"ST0", "ST1", "ST2", "ST3", "ST4", "ST5"}) {
    const Variant value = Call(status.object, byte, InvokeKind::Get);
    EXPECT_EQ(value.type, Variant::Type::Int32) << byte;
    EXPECT_GE(value.integer, 0) << byte;
    EXPECT_LE(value.integer, 255) << byte;
  }
  // The status object lives on its own: the printer can go first.
  printer_.reset();
  EXPECT_EQ(Call(status.object, "Blocked24HoursReport", InvokeKind::Get).type, Variant::Type::Int32);
}

TEST_F(VprinterComTest, RomanianTextReachesTheJournalUnchanged) {
  const std::string text = "Știință și țară: ăâî ĂÂÎ";
  Connect();
  Variant operatorPassword = Get("GetOperatorUserPass", {Variant::Int(1, Variant::Type::Int8)});
  ASSERT_EQ(operatorPassword.type, Variant::Type::Object);
  std::string password = Call(operatorPassword.object, "passwd", InvokeKind::Get).text;
  password.resize(4, ' ');
  Get("SendCommandDirect", {Variant::Str(".1;" + password)});  // opens a non-fiscal receipt
  ASSERT_EQ(ErrorCode(), 0);
  Method("PrintText", {Variant::Str(text), Variant::Int(0)});
  ASSERT_EQ(ErrorCode(), 0);
  Get("SendCommandDirect", {Variant::Str("/")});
  ASSERT_EQ(ErrorCode(), 0);

  // The journal, exported to the printer's USB stick.
  Get("PrintEJReportAll", {Variant::Int(2, Variant::Type::Int8)});
  ASSERT_EQ(ErrorCode(), 0);
  std::string exported;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path())) {
    if (entry.is_regular_file() && entry.path().parent_path().filename() == "usb")
      exported += folder_.Read(platform::Utf8Of(std::filesystem::relative(entry.path(), folder_.path())));
  }
  EXPECT_NE(exported.find(text), std::string::npos) << exported;
}

TEST_F(VprinterComTest, FailedCallsSayWhyAndThePrinterGoesOn) {
  Connect();
  Variant result;
  std::string error;
  std::vector<Variant> none;
  EXPECT_FALSE(printer_->Invoke("NoSuchMember", InvokeKind::Get, none, result, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(result.type, Variant::Type::Empty);

  // A left-out argument arrives as left out, and the printer's reason for refusing
  // the call comes back as the error's description.
  std::vector<Variant> leftOut(1);
  error.clear();
  EXPECT_FALSE(printer_->Invoke("GetErrorString", InvokeKind::Get, leftOut, result, error));
  EXPECT_NE(error.find("GetErrorString"), std::string::npos) << error;

  EXPECT_FALSE(Get("GetFactoryNumber").text.empty());
}

}  // namespace
