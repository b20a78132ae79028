/*
 * Exercises the platform file layer inside a throwaway TestFolder: listing with Windows-style
 * masks, existence and size, write times and file versions, whole-file reads and writes,
 * attributes, and the delete, copy, rename and directory helpers. Each test builds its own files,
 * so tests share no state. Where Linux and Windows differ, as with attributes and the file names a
 * system can store, OnWindows picks the expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_folder.h"

namespace {

using platform::PathOf;
using testing_support::TestFolder;

// Takes the backslash separator as the sign of a Windows build, Wine included.
bool OnWindows() { return platform::PathSeparator() == '\\'; }

// A folder with names of every shape the masks must tell apart.
class ListingTest : public testing::TestWithParam<std::pair<std::string, std::vector<std::string>>> {
 protected:
  // Nine files whose names differ in case, extension and dots, plus a directory "sub.txt", which a
  // mask must list like a file but flag as a directory.
  void SetUp() override {
    for (const char* name :
         {"bon1.txt", "BON2.TXT", "abonament.txt", "txtfile", "txt", "readme", "data.inp", "x.bon", "bon.txtx"}) {
      folder_.Write(name, "1");
    }
    ASSERT_TRUE(platform::MakeDirectory(PathOf(folder_ / "sub.txt")));
  }
  TestFolder folder_;
};

TEST_P(ListingTest, MatchesWithWindowsRules) {
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::ListDirectory(folder_.path(), GetParam().first, entries));
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    names.push_back(entry.name);
    // Only "sub.txt" may be marked as a directory.
    EXPECT_EQ(entry.isDirectory, entry.name == "sub.txt") << entry.name;
  }
  // The listing order is not relied on; both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = GetParam().second;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << "mask \"" << GetParam().first << "\"";
}

// All ten entries, the directory included.
const std::vector<std::string> kEverything = {"bon1.txt", "BON2.TXT", "abonament.txt", "txtfile",  "txt",
                                              "readme",   "data.inp", "x.bon",         "bon.txtx", "sub.txt"};

// Matching ignores case, so "*.TXT" finds "bon1.txt". "*." takes only names without a dot, and "?"
// stands for exactly one character, so "?x*" fits "txtfile" and "txt" but not "x.bon". An empty
// mask lists everything, like "*.*".
INSTANTIATE_TEST_SUITE_P(
    Masks, ListingTest,
    // "bon.txtx" gets a short name ending in ".TXT" on Windows, which "*.txt" must not take.
    testing::Values(
        std::pair{std::string("*.txt"), std::vector<std::string>{"bon1.txt", "BON2.TXT", "abonament.txt", "sub.txt"}},
        std::pair{std::string("*.TXT"), std::vector<std::string>{"bon1.txt", "BON2.TXT", "abonament.txt", "sub.txt"}},
        std::pair{std::string("*bon*.txt"), std::vector<std::string>{"bon1.txt", "BON2.TXT", "abonament.txt"}},
        std::pair{std::string("tx*"), std::vector<std::string>{"txtfile", "txt"}},
        std::pair{std::string("txt"), std::vector<std::string>{"txt"}},
        std::pair{std::string("?x*"), std::vector<std::string>{"txtfile", "txt"}},
        std::pair{std::string("*."), std::vector<std::string>{"txtfile", "txt", "readme"}},
        std::pair{std::string("*.bon"), std::vector<std::string>{"x.bon"}},
        std::pair{std::string("*.zip"), std::vector<std::string>{}}, std::pair{std::string("*.*"), kEverything},
        std::pair{std::string(""), kEverything}));

TEST(PlatformFiles, ListingOfMissingFolderFails) {
  TestFolder folder;
  std::vector<platform::DirEntry> entries;
  // A missing folder is a failure, not an empty listing.
  EXPECT_FALSE(platform::ListDirectory(PathOf(folder / "missing"), "*.txt", entries));
}

TEST(PlatformFiles, ExistenceAndSize) {
  TestFolder folder;
  folder.Write("five", "12345");
  EXPECT_TRUE(platform::FileExists(PathOf(folder / "five")));
  EXPECT_FALSE(platform::IsDirectory(PathOf(folder / "five")));
  EXPECT_EQ(platform::FileSize(PathOf(folder / "five")), 5);
  EXPECT_TRUE(platform::FileExists(folder.path()));
  EXPECT_TRUE(platform::IsDirectory(folder.path()));
  // FileSize gives -1 for a folder as well as for a missing path.
  EXPECT_EQ(platform::FileSize(folder.path()), -1);
  EXPECT_FALSE(platform::FileExists(PathOf(folder / "none")));
  EXPECT_EQ(platform::FileSize(PathOf(folder / "none")), -1);
}

// A file written again has a later write time, the same bytes or not; a copy keeps
// the time of what it copied from untouched.
TEST(PlatformFiles, LastWriteTicks) {
  TestFolder folder;
  const platform::Path path = platform::PathOf(folder / "a.txt");
  // The result is -1 before the file exists.
  EXPECT_EQ(platform::LastWriteTicks(path), -1);
  folder.Write("a.txt", "x");
  const std::int64_t first = platform::LastWriteTicks(path);
  // Moving the time back 5 seconds with std::filesystem lets the later rewrite be newer even where
  // the file system stores coarse times.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(5));
  const std::int64_t earlier = platform::LastWriteTicks(path);
  EXPECT_LT(earlier, first);
  ASSERT_TRUE(platform::CopyFileTo(path, platform::PathOf(folder / "b.txt"), false));
  // The copy leaves the source's time as it was.
  EXPECT_EQ(platform::LastWriteTicks(path), earlier);
  folder.Write("a.txt", "x");
  // Rewriting the same byte still moves the time forward.
  EXPECT_GT(platform::LastWriteTicks(path), earlier);
}

TEST(PlatformFiles, FolderWriteTimeMovesWithItsEntries) {
  TestFolder folder;
  EXPECT_EQ(platform::WriteTimeNs(platform::PathOf(folder / "missing")), -1);
  const platform::Path in = platform::PathOf(folder / "in");
  ASSERT_TRUE(platform::MakeDirectory(in));
  // A fixed past moment that WriteTimeNs must give back exactly.
  const std::int64_t longAgo = 1'700'000'000'123'456'700;
  ASSERT_TRUE(platform::SetWriteTimeNs(in, longAgo));
  EXPECT_EQ(platform::WriteTimeNs(in), longAgo);

  folder.Write("in/a.txt", "x");
  // Adding an entry moves the folder's time forward.
  const std::int64_t added = platform::WriteTimeNs(in);
  EXPECT_GT(added, longAgo);
  ASSERT_TRUE(platform::SetWriteTimeNs(in, longAgo));
  ASSERT_TRUE(platform::RenameFile(platform::PathOf(folder / "in/a.txt"), platform::PathOf(folder / "in/b.txt")));
  // Renaming an entry inside the folder moves its time forward too.
  EXPECT_GT(platform::WriteTimeNs(in), longAgo) << "renamed";
}

TEST(PlatformFiles, FileVersionTellsAReplacedFileFromTheSameOne) {
  TestFolder folder;
  const platform::Path path = PathOf(folder / "a.txt");
  platform::FileVersion first, again, replaced, grown;
  // Fails while the file is missing.
  EXPECT_FALSE(platform::GetFileVersion(path, first));
  folder.Write("a.txt", "abc");
  ASSERT_TRUE(platform::GetFileVersion(path, first));
  ASSERT_TRUE(platform::GetFileVersion(path, again));
  EXPECT_EQ(again, first);
  EXPECT_EQ(first.size, 3);
  // The same size and the same moment, but another file renamed into its place.
  folder.Write("b.txt", "xyz");
  // Same size and written at the same moment, yet a different file; the version must still differ.
  ASSERT_TRUE(platform::RenameReplacing(PathOf(folder / "b.txt"), path));
  ASSERT_TRUE(platform::GetFileVersion(path, replaced));
  EXPECT_NE(replaced, first);
  ASSERT_TRUE(platform::AppendToFile(path, "d"));
  ASSERT_TRUE(platform::GetFileVersion(path, grown));
  // Appending one byte changes the version, and the size goes from 3 to 4.
  EXPECT_NE(grown, replaced);
  EXPECT_EQ(grown.size, 4);
}

TEST(PlatformFiles, WriteTruncatesAndAppendAdds) {
  TestFolder folder;
  const auto file = PathOf(folder / "log.log");
  ASSERT_TRUE(platform::AppendToFile(file, "ab"));  // created when missing
  ASSERT_TRUE(platform::AppendToFile(file, "cd"));
  EXPECT_EQ(folder.Read("log.log"), "abcd");
  // WriteWholeFile replaces the content and keeps the CR LF bytes as written.
  ASSERT_TRUE(platform::WriteWholeFile(file, "x\r\ny"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes, "x\r\ny");
  // Reading a missing file fails.
  EXPECT_FALSE(platform::ReadWholeFile(PathOf(folder / "none"), bytes));
}

TEST(PlatformFiles, RomanianNamesRoundTrip) {
  TestFolder folder;
  const std::string name = "notă ăîșț ĂÎȘȚ.txt";
  folder.Write(name, "x");
  // Wine under a Unix locale that is not UTF-8 cannot store these letters in a name.
  if (OnWindows() && !folder.Exists(name)) GTEST_SKIP() << "this file system cannot hold the name";
  std::vector<platform::DirEntry> entries;
  // An upper-case mask still finds the lower-case UTF-8 name, and the listed name comes back byte
  // for byte.
  ASSERT_TRUE(platform::ListDirectory(folder.path(), "*.TXT", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, name);
  EXPECT_EQ(folder.Read(entries[0].name), "x");
  // A file whose writer has finished counts as released.
  EXPECT_TRUE(platform::IsReleasedByWriter(PathOf(folder / name)));
  EXPECT_TRUE(platform::RenameFile(PathOf(folder / name), PathOf(folder / "ș.bak")));
  EXPECT_EQ(folder.Read("ș.bak"), "x");
}

TEST(PlatformFiles, HiddenFileCanBeRewritten) {
  TestFolder folder;
  const auto file = PathOf(folder / "update.cmd");
  ASSERT_TRUE(platform::WriteWholeFile(file, "old text"));
  // The file is made hidden and archived; the rewrite after that must still succeed and replace
  // the text.
  ASSERT_TRUE(platform::SetFileAttributes(file, platform::AttrHidden | platform::AttrArchive));
  ASSERT_TRUE(platform::WriteWholeFile(file, "new"));
  EXPECT_EQ(folder.Read("update.cmd"), "new");
}

TEST(PlatformFiles, ForceDeleteRemovesReadOnlyFile) {
  TestFolder folder;
  folder.Write("locked.txt", "x");
  const auto file = PathOf(folder / "locked.txt");
  ASSERT_TRUE(platform::SetFileAttributes(file, platform::AttrReadOnly));
  // Read-only does not stop ForceDelete; a second call finds nothing and fails.
  EXPECT_TRUE(platform::ForceDelete(file));
  EXPECT_FALSE(platform::FileExists(file));
  EXPECT_FALSE(platform::ForceDelete(file));
  EXPECT_FALSE(platform::ForceDelete(folder.path()));  // never a folder
}

TEST(PlatformFiles, MakeDirectoryCreatesOneLevel) {
  TestFolder folder;
  const auto outer = PathOf(folder / "done");
  const auto inner = outer / PathOf("Z0001");
  // Only one level is created: the nested path fails while its parent is missing.
  EXPECT_FALSE(platform::MakeDirectory(inner));
  EXPECT_FALSE(platform::IsDirectory(inner));
  EXPECT_TRUE(platform::MakeDirectory(outer));
  EXPECT_TRUE(platform::MakeDirectory(inner));
  EXPECT_TRUE(platform::IsDirectory(inner));
  EXPECT_FALSE(platform::MakeDirectory(inner));  // already there
}

TEST(PlatformFiles, RemoveTreeTakesReadOnlyFilesToo) {
  TestFolder folder;
  const auto tree = PathOf(folder / "tree");
  ASSERT_TRUE(platform::MakeDirectory(tree));
  ASSERT_TRUE(platform::MakeDirectory(tree / PathOf("inner")));
  for (const auto& file : {tree / PathOf("a.txt"), tree / PathOf("inner") / PathOf("b.txt")}) {
    ASSERT_TRUE(platform::WriteWholeFile(file, "x"));
    ASSERT_TRUE(platform::SetFileAttributes(file, platform::AttrReadOnly));
  }
  // Read-only files at two depths must not stop the removal.
  EXPECT_TRUE(platform::RemoveTree(tree));
  EXPECT_FALSE(platform::FileExists(tree));
  // A tree that is already gone gives false.
  EXPECT_FALSE(platform::RemoveTree(tree));
}

TEST(PlatformFiles, CopyAndRenameRespectExistingTargets) {
  TestFolder folder;
  folder.Write("a.txt", "first");
  folder.Write("b.txt", "second");
  const auto a = PathOf(folder / "a.txt"), b = PathOf(folder / "b.txt"), c = PathOf(folder / "c.txt");
  // Without overwrite, an existing target is left untouched.
  EXPECT_FALSE(platform::CopyFileTo(a, b, false));
  EXPECT_EQ(folder.Read("b.txt"), "second");
  ASSERT_TRUE(platform::SetFileAttributes(b, platform::AttrReadOnly));
  // With overwrite, even a read-only target is replaced.
  EXPECT_TRUE(platform::CopyFileTo(a, b, true));
  EXPECT_EQ(folder.Read("b.txt"), "first");
  EXPECT_TRUE(platform::CopyFileTo(a, c, false));
  EXPECT_EQ(folder.Read("c.txt"), "first");

  // RenameFile never replaces: an existing target makes it fail and leaves the source in place.
  EXPECT_FALSE(platform::RenameFile(a, c));
  EXPECT_EQ(folder.Read("a.txt"), "first");
  ASSERT_TRUE(platform::ForceDelete(c));
  EXPECT_TRUE(platform::RenameFile(a, c));
  EXPECT_FALSE(folder.Exists("a.txt"));
  EXPECT_EQ(folder.Read("c.txt"), "first");
  EXPECT_FALSE(platform::RenameFile(a, PathOf(folder / "d.txt")));  // source gone
}

TEST(PlatformFiles, AttributesRoundTrip) {
  TestFolder folder;
  folder.Write("f.txt", "x");
  const auto file = PathOf(folder / "f.txt");
  // Linux keeps only the read-only attribute, in the mode bits. Wine reports every
  // file as archived, so archive is only checked where it was set.
  const unsigned kept =
      OnWindows() ? platform::AttrReadOnly | platform::AttrHidden : static_cast<unsigned>(platform::AttrReadOnly);
  for (const unsigned attributes :
       {platform::AttrHidden | platform::AttrArchive, static_cast<unsigned>(platform::AttrReadOnly),
        platform::AttrReadOnly | platform::AttrHidden, 0u}) {
    ASSERT_TRUE(platform::SetFileAttributes(file, attributes));
    const unsigned read = platform::GetFileAttributes(file);
    EXPECT_EQ(read & (platform::AttrReadOnly | platform::AttrHidden), attributes & kept) << attributes;
    if (OnWindows() && (attributes & platform::AttrArchive)) {
      EXPECT_TRUE(read & platform::AttrArchive);
    }
  }
  // A missing file reads as having no attributes, and setting attributes on it fails.
  EXPECT_EQ(platform::GetFileAttributes(PathOf(folder / "none")), 0u);
  EXPECT_FALSE(platform::SetFileAttributes(PathOf(folder / "none"), platform::AttrArchive));
}

// TempFolder must name an existing directory.
TEST(PlatformFiles, TempFolderExists) { EXPECT_TRUE(platform::IsDirectory(platform::TempFolder())); }

}  // namespace
