// The tray menu's entries, their order and identifiers, and its conditional parts.
#include "operator/tray_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

using platform::MenuEntry;
using testing::ElementsAre;

// One line per entry: "id label", "-" for a separator, "[title]" for a submenu.
std::vector<std::string> TopLevel(const std::vector<MenuEntry>& menu) {
  // Walks only the given level: a submenu shows as its bracketed title and its entries are not
  // visited. Nested levels are checked by calling this on entry.entries.
  std::vector<std::string> lines;
  for (const MenuEntry& entry : menu) {
    if (entry.IsSeparator())
      lines.push_back("-");
    else if (entry.IsSubmenu())
      lines.push_back("[" + entry.label + "]");
    else
      lines.push_back(std::to_string(entry.id) + " " + entry.label);
  }
  return lines;
}

// Returns the first submenu whose label matches exactly, access-key & and tab included, or nullptr
// when there is none. The tests assert on that before they dereference.
const MenuEntry* Find(const std::vector<MenuEntry>& menu, const std::string& submenu) {
  for (const MenuEntry& entry : menu)
    if (entry.IsSubmenu() && entry.label == submenu) return &entry;
  return nullptr;
}

TEST(TrayMenuTest, EntriesInOrderWithoutTheOptionalOnes) {
  // An empty option set leaves out the optional entries. Labels keep & before the access-key
  // letter and a tab before the shortcut text.
  EXPECT_THAT(TopLevel(TrayMenu({})),
              ElementsAre("1 L&og\tO", "-", "6000 Inchide SubTotal 0.00\tC", "-",
                          "2049 Print EJ Report &Z ReportNo \t...", "2 &Exit\tE", "-", "5001 Sume Introduse\t...",
                          "5002 Sume Scoase\t...", "-", "98 Raport &Operatori X", "99 Raport Op&eratori Z", "-",
                          "100 Raport &PLU X", "1010 Raport PL&U Z", "-", "2010 Raport Departamen&t X",
                          "2011 Raport Departame&nt Z", "-", "1020 Raport Citire &X", "103 Raport Zilnic &Z", "-",
                          "[Co&pie Bon\tP]", "-", "[Rapoarte By &Block..\tB]", "[Rapoarte By &Date..\tD]"));
}

TEST(TrayMenuTest, ExportProgramAndMonthlyReportWhenOffered) {
  const std::vector<std::string> lines = TopLevel(TrayMenu({true, true}));
  // Elements 4 to 10 run from the journal report entry to Exit, the stretch where the optional
  // entries and their separators are inserted.
  const std::vector<std::string> head(lines.begin() + 4, lines.begin() + 11);
  EXPECT_THAT(head, ElementsAre("2049 Print EJ Report &Z ReportNo \t...", "-", "2050 DudivEdUV - ExportXM&L\tL", "-",
                                "2051 Raport Lunar &MF\tM", "-", "2 &Exit\tE"));
}

TEST(TrayMenuTest, CopyEntriesStartDisabled) {
  const std::vector<MenuEntry> menu = TrayMenu({});
  const MenuEntry* copies = Find(menu, "Co&pie Bon\tP");
  ASSERT_NE(copies, nullptr);
  // Both copy entries exist from the start but are disabled.
  ASSERT_EQ(copies->entries.size(), 2u);
  EXPECT_EQ(copies->entries[0].label, "Copie Bon nr: 0000");
  EXPECT_EQ(copies->entries[1].label, "Copie Bon nr: ....");
  EXPECT_FALSE(copies->entries[0].enabled);
  EXPECT_FALSE(copies->entries[1].enabled);
}

TEST(TrayMenuTest, BlockReportsAndServiceMenu) {
  const std::vector<MenuEntry> menu = TrayMenu({});
  const MenuEntry* block = Find(menu, "Rapoarte By &Block..\tB");
  ASSERT_NE(block, nullptr);
  EXPECT_THAT(
      TopLevel(block->entries),
      ElementsAre("[Raport &Fiscal By Block ..\tF]", "[Raport D&etaliat Fiscal By Block ..\tE]",
                  "112 Raport Fiscal &Payment By Block ..\tP", "113 Raport Detalia&t Fiscal &Payment By Block ..\tT"));
  // entries[1] is the detailed fiscal submenu, whose three entries are the print destinations.
  EXPECT_THAT(TopLevel(block->entries[1].entries),
              ElementsAre("109 To Fiscal &Printer\tP", "110 To &USB\tU", "111 To S&DCARD\tD"));

  // The service menu is built separately from the tray menu and repeats its block and date
  // submenus.
  const MenuEntry service = ServiceMenu();
  EXPECT_EQ(service.label, "Ser&vice\tV");
  EXPECT_THAT(TopLevel(service.entries),
              ElementsAre("91 Diagnosti&c\tC", "-", "[ExportX&ML\tM]", "-", "[&Programare ..\tP]", "[&Rapoarte ..\tR]",
                          "-", "[Rapoarte By &Block..\tB]", "[Rapoarte By &Date..\tD]", "[Print Special FM Report ..]",
                          "[Print EJ Report ..]"));
  const MenuEntry* reports = Find(service.entries, "&Rapoarte ..\tR");
  ASSERT_NE(reports, nullptr);
  EXPECT_THAT(TopLevel(reports->entries),
              ElementsAre("[Raport &Operatori\tO]", "-", "[Raport &PLU\tP]", "-", "1020 Raport Citire &X",
                          "103 Raport Zilnic &Z", "-", "[Raport Zilnic De&taliat\tT]"));
  const MenuEntry* journal = Find(service.entries, "Print EJ Report ..");
  ASSERT_NE(journal, nullptr);
  // entries[3] is indexed directly, so adding an entry in front of it shifts which submenu is
  // checked.
  EXPECT_THAT(TopLevel(journal->entries[3].entries),
              ElementsAre("2033 To Fiscal &Printer\tP", "2034 To &USB\tU", "2035 To S&DCARD\tD"));
}

}  // namespace
}  // namespace zorvane
