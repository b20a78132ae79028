// How the news of one folder watch merge between two polls, the same on every system.
#include "platform/folder_news.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Change = FolderWatcher::Change;
using testing::ElementsAre;
using testing::IsEmpty;

// Take empties the output even when there is no news. Repeated names come out once and sorted, and
// a single unnamed event turns the whole batch into Some with no names.
TEST(FolderNewsTest, NamesMergeUntilSomethingUnnamedHappens) {
  FolderNews news;
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(news.Take(names), Change::None);
  EXPECT_THAT(names, IsEmpty());

  news.Note(Change::Named, "b.txt");
  news.Note(Change::Named, "a.txt");
  news.Note(Change::Named, "b.txt");
  EXPECT_EQ(news.Take(names), Change::Named);
  EXPECT_THAT(names, ElementsAre("a.txt", "b.txt"));
  EXPECT_EQ(news.Take(names), Change::None) << "taken once";

  news.Note(Change::Named, "a.txt");
  news.Note(Change::Named, "");  // an event of the folder itself
  news.Note(Change::Named, "c.txt");
  EXPECT_EQ(news.Take(names), Change::Some);
  EXPECT_THAT(names, IsEmpty());
}

TEST(FolderNewsTest, TooManyNamesAreAnyChange) {
  FolderNews news;
  // Exactly kMostNames names still come back as Named; one more turns the batch into Some.
  for (std::size_t i = 0; i < FolderWatcher::kMostNames; ++i) news.Note(Change::Named, std::to_string(i));
  std::vector<std::string> names;
  // The copy takes the full batch, so the original can still receive the one extra name.
  FolderNews full = news;
  EXPECT_EQ(full.Take(names), Change::Named);
  EXPECT_EQ(names.size(), FolderWatcher::kMostNames);
  news.Note(Change::Named, "one more");
  EXPECT_EQ(news.Take(names), Change::Some);
}

// Lost outranks the names noted before and after it, and Take does not clear it: each later Take
// returns Lost with no names.
TEST(FolderNewsTest, LostWatchStaysLost) {
  FolderNews news;
  news.Note(Change::Named, "a.txt");
  news.Note(Change::Lost);
  news.Note(Change::Named, "b.txt");
  std::vector<std::string> names;
  EXPECT_TRUE(news.Lost());
  EXPECT_EQ(news.Take(names), Change::Lost);
  EXPECT_EQ(news.Take(names), Change::Lost);
  EXPECT_THAT(names, IsEmpty());
}

}  // namespace
}  // namespace platform
