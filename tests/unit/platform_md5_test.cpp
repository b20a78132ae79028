/*
 * Writes known contents into a temporary folder and checks that Md5OfFile returns their digest as
 * upper-case hexadecimal text, for empty, short and large contents. When no file can be read, the
 * result is empty text.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/md5.h"
#include "support/test_folder.h"

namespace {

struct Md5Case {
  std::string content;
  std::string digest;
};

class Md5Test : public testing::TestWithParam<Md5Case> {};

TEST_P(Md5Test, KnownDigest) {
  testing_support::TestFolder folder;
  folder.Write("zorvane.dat", GetParam().content);
  EXPECT_EQ(platform::Md5OfFile(platform::PathOf(folder / "zorvane.dat")), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Contents, Md5Test,
                         testing::Values(Md5Case{"", "D41D8CD98F00B204E9800998ECF8427E"},
                                         Md5Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                                         // longer than one read buffer
                                         Md5Case{std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"}));

TEST(PlatformMd5, MissingFileGivesEmptyText) {
  testing_support::TestFolder folder;
  EXPECT_EQ(platform::Md5OfFile(platform::PathOf(folder / "zorvaneupdate.dat")), "");
  // A path that names the folder itself, not a file, also gives empty text.
  EXPECT_EQ(platform::Md5OfFile(folder.path()), "");
}

}  // namespace
