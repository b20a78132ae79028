/*
 * Maps each upper-case key name of the settings file to how its value is parsed, which setting it
 * writes, and which subfolders a folder key creates. FindConfigKey searches the static table
 * linearly, and ApplyKey in configuration.cpp uses the kind to choose its branch, then calls the
 * accessor stored in the field variant. Each accessor is a function template instance, so a plain
 * member and an element of FPRWINN share one function-pointer shape, and the member's type picks
 * the variant alternative.
 */
#include "server/config_keys.h"

#include <array>
#include <cstddef>

#include "server/configuration.h"

namespace zorvane {

namespace {

// Member is a pointer to a Settings data member, and the deduced return type is a reference to
// that member's type. A bool member therefore yields bool&, and its address converts to the
// FlagField alternative, while a std::string member gives TextField. ApplyKey reads the
// alternative that matches the kind with std::get, which throws std::bad_variant_access if the two
// disagree.
template <auto Member>
auto& Field(Settings& settings) {
  return settings.*Member;
}

// Lets FPRWIN1 through FPRWIN5 write elements 0 to 4 of FPRWINN with the same TextField signature
// as plain members; FPRWIN3, for example, uses FprWinN<2>.
template <std::size_t Index>
std::string& FprWinN(Settings& settings) {
  return settings.FPRWINN[Index];
}

using S = Settings;
using K = KeyKind;

// The order of entries does not decide the order of application. Lines are applied as the file
// lists them, so DATECSNOBACKUP sees DATECS only if DATECS comes earlier in the file. The last
// column is read only for Folder and BareFolder keys; SERVERDIR, for example, creates done, error
// and bad under its folder. Entries with an empty field hold std::monostate, and their kinds never
// read it.
const std::array kKeys{
    // Input folders and their masks.
    ConfigKey{"SERVERDIR", K::Folder, &Field<&S::SERVERDIR>, "done,error,bad"},
    ConfigKey{"SERVERFILE", K::MaskList, &Field<&S::SERVERFILE>, {}},
    ConfigKey{"TREMOL", K::Folder, &Field<&S::TREMOL>, kArchiveFolder},
    ConfigKey{"TREMOLFILE", K::MaskList, &Field<&S::TREMOLFILE>, {}},
    ConfigKey{"FPRWIN", K::Folder, &Field<&S::FPRWIN>, kArchiveFolder},
    ConfigKey{"FPRWIN1", K::Folder, &FprWinN<0>, kArchiveFolder},
    ConfigKey{"FPRWIN2", K::Folder, &FprWinN<1>, kArchiveFolder},
    ConfigKey{"FPRWIN3", K::Folder, &FprWinN<2>, kArchiveFolder},
    ConfigKey{"FPRWIN4", K::Folder, &FprWinN<3>, kArchiveFolder},
    ConfigKey{"FPRWIN5", K::Folder, &FprWinN<4>, kArchiveFolder},
    ConfigKey{"FPRWINFILE", K::MaskList, &Field<&S::FPRWINFILE>, {}},
    ConfigKey{"DATECS", K::Folder, &Field<&S::DATECS>, kArchiveFolder},
    ConfigKey{"DATECSFILE", K::MaskList, &Field<&S::DATECSFILE>, {}},
    ConfigKey{"ROMPOS", K::Folder, &Field<&S::ROMPOS>, kArchiveFolder},
    ConfigKey{"ROMPOSFILE", K::MaskList, &Field<&S::ROMPOSFILE>, {}},
    ConfigKey{"FISCALNET", K::BareFolder, &Field<&S::FISCALNET>, kArchiveFolder},
    ConfigKey{"FISCALNETFILE", K::MaskList, &Field<&S::FISCALNETFILE>, {}},
    ConfigKey{"FISCALWIRE", K::Folder, &Field<&S::FISCALWIRE>, kArchiveFolder},
    ConfigKey{"FISCALWIREFILE", K::MaskList, &Field<&S::FISCALWIREFILE>, {}},
    ConfigKey{"DISPLAY", K::Folder, &Field<&S::DISPLAY>, kArchiveFolder},
    ConfigKey{"DISPLAYFILE", K::MaskList, &Field<&S::DISPLAYFILE>, {}},
    ConfigKey{"NOTEDIR", K::Folder, &Field<&S::NOTEDIR>, kArchiveFolder},
    ConfigKey{"NOTEFILE", K::MaskList, &Field<&S::NOTEFILE>, {}},

    // Answer files and archives.
    ConfigKey{"SERVERRASPUNS", K::PathText, &Field<&S::SERVERRASPUNS>, {}},
    // Prepared when its own key is read, so the per-receipt answers always find it.
    ConfigKey{"RASPUNSFOLDER", K::BareFolder, &Field<&S::RASPUNSFOLDER>, {}},
    ConfigKey{"RASPUNSFILETYPE", K::Text, &Field<&S::RASPUNSFILETYPE>, {}},
    ConfigKey{"FPRWINRASPUNS", K::PathText, &Field<&S::FPRWINRASPUNS>, {}},
    ConfigKey{"FPRWINRASPUNSNUSTERGE", K::Flag, &Field<&S::FPRWINRASPUNSNUSTERGE>, {}},
    ConfigKey{"FPRWINNUSTERGE", K::Flag, &Field<&S::FPRWINNUSTERGE>, {}},
    ConfigKey{"FPRWINWAIT", K::Integer, &Field<&S::FPRWINWAIT>, {}},
    ConfigKey{"DATECSRASPUNS", K::PathText, &Field<&S::DATECSRASPUNS>, {}},
    ConfigKey{"DATECSSTERGE", K::PathText, &Field<&S::DATECSSTERGE>, {}},
    ConfigKey{"DATECSSTERGE2", K::PathText, &Field<&S::DATECSSTERGE2>, {}},
    ConfigKey{"DATECSSTERGE3", K::PathText, &Field<&S::DATECSSTERGE3>, {}},
    ConfigKey{"DATECSNOBACKUP", K::DatecsNoBackup, {}, {}},
    ConfigKey{"SERIEDATECS", K::Text, &Field<&S::SERIEDATECS>, {}},
    ConfigKey{"FISCALNETRASPUNS", K::PathText, &Field<&S::FISCALNETRASPUNS>, {}},
    ConfigKey{"FISCALWIRERASPUNS", K::PathText, &Field<&S::FISCALWIRERASPUNS>, {}},
    ConfigKey{"RAPOARTETXT", K::Folder, &Field<&S::RAPOARTETXT>, "backup"},
    ConfigKey{"ERORI", K::Integer, &Field<&S::ERORI>, {}},
    ConfigKey{"ERORIFILE", K::PathText, &Field<&S::ERORIFILE>, {}},
    ConfigKey{"MEDLIFEFILE", K::MedLifeFile, &Field<&S::MEDLIFEFILE>, {}},
    ConfigKey{"MEDLIFECODEROARE", K::Integer, &Field<&S::MEDLIFECODEROARE>, {}},
    ConfigKey{"STATUSFILE", K::TrimmedPath, &Field<&S::STATUSFILE>, {}},
    ConfigKey{"TAVRO", K::PathText, &Field<&S::TAVRO>, {}},

    // Device, printing and operator behaviour.
    ConfigKey{"COM", K::ComPort, &Field<&S::COM>, {}},
    ConfigKey{"PORT", K::Integer, &Field<&S::PORT>, {}},
    ConfigKey{"PRINTTYPE", K::Integer, &Field<&S::PRINTTYPE>, {}},
    ConfigKey{"LINEWIDTH", K::Integer, &Field<&S::LINEWIDTH>, {}},
    ConfigKey{"VERIFICARI", K::Flag, &Field<&S::VERIFICARI>, {}},
    ConfigKey{"NOMAPFPRWIN", K::Flag, &Field<&S::NOMAPFPRWIN>, {}},
    ConfigKey{"NOMAPDATECS", K::Flag, &Field<&S::NOMAPDATECS>, {}},
    ConfigKey{"SUMESERVICI", K::Real, &Field<&S::SUMESERVICI>, {}},
    ConfigKey{"JURNAL", K::Integer, &Field<&S::JURNAL>, {}},
    ConfigKey{"DIAGNOSTIC", K::Integer, &Field<&S::DIAGNOSTIC>, {}},
    ConfigKey{"MSGTIMEOUT", K::Integer, &Field<&S::MSGTIMEOUT>, {}},
    ConfigKey{"STATUSTIME", K::Integer, &Field<&S::STATUSTIME>, {}},
    ConfigKey{"NOTRAY", K::Flag, &Field<&S::NOTRAY>, {}},
    ConfigKey{"CLIENTREPORT", K::Integer, &Field<&S::CLIENTREPORT>, {}},

    // The local HTTP interface.
    ConfigKey{"HTTPPORT", K::Integer, &Field<&S::HTTPPORT>, {}},
    ConfigKey{"HTTPBIND", K::Text, &Field<&S::HTTPBIND>, {}},
    ConfigKey{"HTTPTOKEN", K::Text, &Field<&S::HTTPTOKEN>, {}},
    ConfigKey{"HTTPORIGIN", K::Text, &Field<&S::HTTPORIGIN>, {}},
    ConfigKey{"HTTPWAIT", K::Integer, &Field<&S::HTTPWAIT>, {}},

    // Keys older installations still carry; the server's behaviour is fixed for them.
    ConfigKey{"LOGFILE", K::NoEffect, {}, {}},
    ConfigKey{"AUTODAT", K::NoEffect, {}, {}},
    ConfigKey{"DELAYSTARTUP", K::NoEffect, {}, {}},
    ConfigKey{"CORECTIEDISCOUNT100", K::NoEffect, {}, {}},
    ConfigKey{"FISCALNETTVAVALORICDISCOUNT", K::NoEffect, {}, {}},
    ConfigKey{"NOMAPROMPOS", K::NoEffect, {}, {}},
};

}  // namespace

// Comparison is exact, so a mixed-case name such as Fprwin is found only because the caller
// upper-cases it first. The returned pointer points into the static table and stays valid for the
// program's lifetime.
const ConfigKey* FindConfigKey(std::string_view upperName) {
  for (const ConfigKey& key : kKeys)
    if (key.name == upperName) return &key;
  return nullptr;
}

}  // namespace zorvane
