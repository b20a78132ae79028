/*
 * Checks the platform path helpers against the rules of whichever system runs the test, telling
 * the two apart by PathSeparator. It covers absolute-path text, native separators, UTF-8 round
 * trips through PathOf and Utf8Of, and the current and program folders.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/paths.h"

namespace {

bool OnWindows() { return platform::PathSeparator() == '\\'; }

struct AbsoluteCase {
  std::string text;
  bool onWindows;
  bool onLinux;
};

class AbsolutePathTest : public testing::TestWithParam<AbsoluteCase> {};

// Windows calls a path absolute when it holds a drive colon anywhere; Linux when it starts at the root.
TEST_P(AbsolutePathTest, ByTheSystemsRule) {
  const AbsoluteCase& c = GetParam();
  // Each case holds both answers; "d:" is absolute on Windows only, while "\\\\server\\pos" and
  // the empty text are absolute on neither.
  EXPECT_EQ(platform::IsAbsolutePathText(c.text), OnWindows() ? c.onWindows : c.onLinux) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, AbsolutePathTest,
                         testing::Values(AbsoluteCase{"C:\\pos\\bon", true, false}, AbsoluteCase{"d:", true, false},
                                         AbsoluteCase{"/var/pos", false, true}, AbsoluteCase{"bon\\", false, false},
                                         AbsoluteCase{"\\\\server\\pos", false, false},
                                         AbsoluteCase{"", false, false}));

TEST(PlatformPaths, ConfiguredSeparatorsBecomeNative) {
  const std::string configured = "C:\\pos\\bonuri\\";
  // On Linux every backslash turns into a slash, and the drive letter and colon stay as they are.
  EXPECT_EQ(platform::NativeSeparators(configured), OnWindows() ? configured : "C:/pos/bonuri/");
}

TEST(PlatformPaths, TextAndPathRoundTrip) {
  // Names with non-ASCII letters and escaped bytes must come back byte for byte.
  for (const std::string text : {"bon1.txt", "notă ăîșț ĂÎȘȚ.txt",
                                 "dosar\xC2\xA0"
                                 "1"}) {
    EXPECT_EQ(platform::Utf8Of(platform::PathOf(text)), text);
  }
  // Joining with / puts exactly the native separator between the two parts.
  EXPECT_EQ(platform::Utf8Of(platform::PathOf("a") / platform::PathOf("b")),
            std::string("a") + platform::PathSeparator() + "b");
}

TEST(PlatformPaths, FoldersEndWithTheSeparatorAndExist) {
  for (const std::string& folder : {platform::CurrentFolderText(), platform::ProgramFolderText()}) {
    ASSERT_FALSE(folder.empty());
    // Both folder texts end in the separator, so a file name can be appended directly, as the
    // hold_open check below does.
    EXPECT_EQ(folder.back(), platform::PathSeparator()) << folder;
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(folder))) << folder;
  }
  // The test helpers are built beside the test program.
  EXPECT_TRUE(platform::FileExists(platform::PathOf(platform::ProgramFolderText() + "hold_open")) ||
              platform::FileExists(platform::PathOf(platform::ProgramFolderText() + "hold_open.exe")));
}

}  // namespace
