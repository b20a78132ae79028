// The server's settings, read from "Zorvane.ini" by LoadConfiguration.
// Folder settings end with exactly one separator and are absolute after loading
// (except FISCALNET, stored without the trailing separator, and RASPUNSFOLDER).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorvane {

struct Settings {
  // Input folders and their mask lists.
  std::string SERVERDIR;
  std::string SERVERFILE = "*.txt,*.bon,*.inp";
  std::string TREMOL;
  std::string TREMOLFILE = "*bon*.txt,tx*,txt,*.bon,*.inp";
  std::string FPRWIN;
  std::array<std::string, 5> FPRWINN;  // FPRWIN1 .. FPRWIN5
  std::string FPRWINFILE;
  std::string DATECS;
  std::string DATECSFILE = "*.inp,*.bon";
  std::string ROMPOS;
  std::string ROMPOSFILE;
  std::string FISCALNET;
  std::string FISCALNETFILE = "*.txt";
  std::string FISCALWIRE;
  std::string FISCALWIREFILE;
  std::string DISPLAY;
  std::string DISPLAYFILE = "*.txt";
  std::string NOTEDIR;
  std::string NOTEFILE = "*.txt";

  // Answer files and archives.
  std::string SERVERRASPUNS;
  std::string RASPUNSFOLDER;
  std::string RASPUNSFILETYPE;
  std::string FPRWINRASPUNS;
  bool FPRWINRASPUNSNUSTERGE = false;
  bool FPRWINNUSTERGE = false;
  std::int32_t FPRWINWAIT = 0;
  std::string DATECSRASPUNS;
  std::string DATECSSTERGE, DATECSSTERGE2, DATECSSTERGE3;
  std::string SERIEDATECS;
  std::string FISCALNETRASPUNS;
  std::string FISCALWIRERASPUNS;
  std::string RAPOARTETXT = "RapoarteTXT";
  std::int32_t ERORI = 0;
  std::string ERORIFILE;
  std::string MEDLIFEFILE;
  bool medLifeMode = false;
  std::int32_t MEDLIFECODEROARE = 2;
  std::string STATUSFILE;
  std::string TAVRO;

  // Device, printing and operator behaviour.
  std::int32_t COM = 0;
  std::int32_t PORT = 0;
  std::int32_t PRINTTYPE = 0;
  std::int32_t LINEWIDTH = 0;
  bool VERIFICARI = false;  // present: the device check before each native receipt is off
  bool NOMAPFPRWIN = false;
  bool NOMAPDATECS = false;
  double SUMESERVICI = 0;
  std::int32_t JURNAL = 0;
  std::int32_t DIAGNOSTIC = 0;
  std::int32_t MSGTIMEOUT = 0;
  std::int32_t STATUSTIME = 0;
  bool NOTRAY = false;
  std::int32_t CLIENTREPORT = 0;

  // The local HTTP interface: off while HTTPPORT is 0.
  std::int32_t HTTPPORT = 0;
  std::string HTTPBIND = "127.0.0.1";
  std::string HTTPTOKEN;
  std::string HTTPORIGIN;
  std::int32_t HTTPWAIT = 10000;  // ms a POST waits for the printer's outcome

  // Translation tables from "mapmop.ini" (payment mode 0..9) and "maptva.ini" (VAT group 0..6).
  std::array<std::string, 10> PayMap;
  std::array<std::string, 7> VatMap;

  bool operator==(const Settings&) const = default;
};

}  // namespace zorvane
