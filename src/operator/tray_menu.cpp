/*
 * Builds the tray popup menu as a tree of platform::MenuEntry values, where Item makes an enabled
 * leaf and Submenu an enabled parent holding its children. TrayMenuOptionsOf decides once, from
 * the working folder and the settings, which optional entries TrayMenu places between its fixed
 * head and its fixed tail. ServiceMenu builds the extra submenu, and ServiceMenuCode derives the
 * code that the Exit prompt compares an answer with before that submenu is appended. The block and
 * date report submenus come from shared builders, so the main menu and the service menu list the
 * same ids.
 */
#include "operator/tray_menu.h"

#include <cstdint>
#include <cstdio>

#include "platform/files.h"
#include "server/message_boxes.h"
#include "server/text.h"

namespace zorvane {

namespace {

using platform::MenuEntry;
using platform::MenuSeparator;

// The fourth field enables the entry. The copy entries in TrayMenu are written out with false
// instead, so they start greyed until ShowCopyEntries relabels them.
MenuEntry Item(int id, const std::string& label) { return {id, label, {}, true}; }
// A parent carries id 0 rather than a command id of its own.
MenuEntry Submenu(const std::string& label, std::vector<MenuEntry> entries) {
  return {0, label, std::move(entries), true};
}

// The three destinations of a report, as every destination submenu lists them.
std::vector<MenuEntry> Destinations(int printer, int usb, int sdCard) {
  // Each destination submenu lists printer, USB and SD card in this order, with the ids taken in
  // the same order as the arguments.
  return {Item(printer, "To Fiscal &Printer\tP"), Item(usb, "To &USB\tU"), Item(sdCard, "To S&DCARD\tD")};
}

// This returns a fresh tree on each call, so the main menu and the service menu each hold their
// own copy of identical entries.
MenuEntry BlockReports() {
  return Submenu("Rapoarte By &Block..\tB",
                 {Submenu("Raport &Fiscal By Block ..\tF", Destinations(106, 107, 108)),
                  Submenu("Raport D&etaliat Fiscal By Block ..\tE", Destinations(109, 110, 111)),
                  Item(112, "Raport Fiscal &Payment By Block ..\tP"),
                  Item(113, "Raport Detalia&t Fiscal &Payment By Block ..\tT")});
}

MenuEntry DateReports() {
  return Submenu(
      "Rapoarte By &Date..\tD",
      {Submenu("Raport &Fiscal By Date ..\tF", Destinations(114, 115, 116)),
       Submenu("Raport D&etaliat Fiscal By Date ..\tE", Destinations(117, 118, 119)),
       Item(120, "Raport Fiscal Payment By &Date ..\tD"), Item(121, "Raport De&taliat Fiscal Payment By &Date ..\tT")});
}

}  // namespace

// This is read once at start-up, so a file added or removed later does not change the menu.
TrayMenuOptions TrayMenuOptionsOf(const Server& server) {
  TrayMenuOptions options;
  const std::string program = server.InWorkingFolder(std::string(kExportProgram) + ".exe");
  // The export entry only counts a file larger than 1 byte, so a file of 0 or 1 byte does not show
  // it.
  options.exportProgram = platform::FileSize(platform::PathOf(program)) > 1;
  options.clientReport = server.settings.CLIENTREPORT != 0;
  return options;
}

std::vector<MenuEntry> TrayMenu(const TrayMenuOptions& options) {
  std::vector<MenuEntry> menu = {
      Item(kMenuLog, "L&og\tO"),
      MenuSeparator(),
      Item(6000, "Inchide SubTotal 0.00\tC"),
      MenuSeparator(),
      Item(2049, "Print EJ Report &Z ReportNo \t..."),
  };
  // When shown, the export entry is framed by separators on both sides.
  if (options.exportProgram) {
    menu.push_back(MenuSeparator());
    menu.push_back(Item(kMenuExportProgram, "DudivEdUV - ExportXM&L\tL"));
    menu.push_back(MenuSeparator());
  }
  if (options.clientReport) {
    menu.push_back(Item(2051, "Raport Lunar &MF\tM"));
    menu.push_back(MenuSeparator());
  }
  // The tail is built apart and appended, so the optional entries always sit between the EJ report
  // entry and Exit.
  const std::vector<MenuEntry> rest = {
      Item(kMenuExit, "&Exit\tE"),
      MenuSeparator(),
      Item(5001, "Sume Introduse\t..."),
      Item(5002, "Sume Scoase\t..."),
      MenuSeparator(),
      Item(98, "Raport &Operatori X"),
      Item(99, "Raport Op&eratori Z"),
      MenuSeparator(),
      Item(100, "Raport &PLU X"),
      Item(1010, "Raport PL&U Z"),
      MenuSeparator(),
      Item(2010, "Raport Departamen&t X"),
      Item(2011, "Raport Departame&nt Z"),
      MenuSeparator(),
      Item(1020, "Raport Citire &X"),
      Item(103, "Raport Zilnic &Z"),
      MenuSeparator(),
      Submenu("Co&pie Bon\tP",
              {{kMenuCopyLast, "Copie Bon nr: 0000", {}, false}, {kMenuCopyRange, "Copie Bon nr: ....", {}, false}}),
      MenuSeparator(),
      BlockReports(),
      DateReports(),
  };
  menu.insert(menu.end(), rest.begin(), rest.end());
  return menu;
}

MenuEntry ServiceMenu() {
  // This pairs an X and a Z entry: for example, xAndZ(98, 99) gives "&X" with id 98 and "&Z" with
  // id 99.
  const auto xAndZ = [](int x, int z) { return std::vector<MenuEntry>{Item(x, "&X"), Item(z, "&Z")}; };
  return Submenu(
      "Ser&vice\tV",
      {Item(91, "Diagnosti&c\tC"), MenuSeparator(),
       Submenu("ExportX&ML\tM", {Submenu("ByBlock", {Item(3003, "To &USB"), Item(3004, "To &SDCARD")}),
                                 Submenu("ByDate", {Item(3001, "To &USB"), Item(3002, "To &SDCARD")})}),
       MenuSeparator(), Submenu("&Programare ..\tP", {Item(94, "Dat&aTimePC\tA"), MenuSeparator()}),
       Submenu("&Rapoarte ..\tR", {Submenu("Raport &Operatori\tO", xAndZ(98, 99)), MenuSeparator(),
                                   Submenu("Raport &PLU\tP", xAndZ(100, 1010)), MenuSeparator(),
                                   Item(1020, "Raport Citire &X"), Item(103, "Raport Zilnic &Z"), MenuSeparator(),
                                   Submenu("Raport Zilnic De&taliat\tT", xAndZ(104, 105))}),
       MenuSeparator(), BlockReports(), DateReports(),
       Submenu("Print Special FM Report ..",
               {Item(2021, "Print Special FM &Report"), Item(2022, "Print Special FM ReportByReport&No"),
                Item(2023, "Print Special FM ReportBy&Date")}),
       Submenu("Print EJ Report ..", {Submenu("Print EJ Report By &Date ..", Destinations(2024, 2025, 2026)),
                                      Submenu("Print EJ Report By Rec&No ..", Destinations(2027, 2028, 2029)),
                                      Submenu("Print EJ Report &Z ReportNo ..", Destinations(2030, 2031, 2032)),
                                      Submenu("Print EJ &Whole ..", Destinations(2033, 2034, 2035))})});
}

// Eight upper-case hexadecimal digits of the 32-bit FNV-1a hash of "Zorvane service " +
// the installation identifier ("ZV-1A2B"): scripts/service-code computes the same for
// the shop's technician.
std::string ServiceMenuCode(const Server& server) {
  // The buffer holds eight hex digits plus the terminating null.
  char digits[9];
  // %08X pads with leading zeros, so a hash of 0x1F gives "0000001F". The cast matches the
  // unsigned int that %X expects.
  std::snprintf(digits, sizeof digits, "%08X",
                static_cast<unsigned>(Fnv1a("Zorvane service " + InstallationIdentifier(server))));
  return digits;
}

}  // namespace zorvane
