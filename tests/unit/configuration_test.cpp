/*
 * Exercises LoadConfiguration and ApplySettingsText on a throwaway working folder. The fixture
 * writes Zorvane.ini there, loads it into a Server built on that folder, and then reads back the
 * Settings and the folders made on disk. The cases cover template files written on a fresh or
 * empty installation, key and value parsing, folder preparation with archive subfolders, the two
 * map files, the settings reset at each load, and the end-of-day folders used when merovo.ini
 * exists. ApplySettingsText is checked separately to return its folder work in line order without
 * touching the disk.
 */
#include "server/configuration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "server/server.h"
#include "server/text.h"
#include "support/fresh_installation.h"
#include "support/test_folder.h"

namespace zorvane {
namespace {

// A one-character string of the platform separator, used to build expected paths and to join
// subfolder names.
const std::string kSeparator(1, platform::PathSeparator());

// Expected path texts are written with "/"; this gives them in the platform's form.
std::string Native(const std::string& text) { return ReplaceAll(text, "/", kSeparator); }

// Members are initialized in declaration order: server takes clock, ui and the folder's text, and
// settings refers into server, so these members must stay declared after the ones they use.
class ConfigurationTest : public ::testing::Test {
 protected:
  testing_support::TestFolder folder;
  platform::TestClock clock;
  OperatorInterface ui;
  Server server{clock, ui, folder.text()};
  Settings& settings = server.settings;

  // Each call overwrites Zorvane.ini before loading, so settings that are not reset keep their
  // values from the earlier loads on the same server.
  void Load(const std::string& ini) {
    folder.Write("Zorvane.ini", ini);
    LoadConfiguration(server);
  }
  // Appends the native form of relative directly to the working folder's text, as the loader does
  // for relative values.
  std::string InFolder(const std::string& relative) const { return folder.text() + Native(relative); }
  bool IsFolder(const std::string& relative) const {
    return platform::IsDirectory(platform::PathOf(InFolder(relative)));
  }
  void MakeFolder(const std::string& relative) const {
    ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(InFolder(relative))));
  }
};

// With no Zorvane.ini present, the loader writes the three templates, creates the folders the
// template names, and applies the template values, including a negative STATUSTIME and an empty
// PayMap.
TEST_F(ConfigurationTest, FreshInstallationGetsTheTemplatesAndTheirFolders) {
  LoadConfiguration(server);

  EXPECT_EQ(folder.Read("Zorvane.ini"), testing_support::ExpectedConfigurationTemplate());
  EXPECT_EQ(folder.Read("mapmop.ini"), testing_support::ExpectedPayMapTemplate());
  EXPECT_EQ(folder.Read("maptva.ini"), testing_support::ExpectedVatMapTemplate());

  for (const std::string& name : testing_support::ExpectedTemplateFolders()) EXPECT_TRUE(IsFolder(name)) << name;
  // RAPOARTETXT holds only the bare name here; its folder is made when the key is read from the
  // file, as the ReportsFolder case shows.
  EXPECT_FALSE(IsFolder("RapoarteTXT"));

  EXPECT_EQ(settings.SERVERDIR, InFolder("Bonuri/"));
  EXPECT_EQ(settings.SERVERFILE, "*.txt,*.bon,*.inp");
  EXPECT_EQ(settings.FPRWIN, InFolder("FprWin/"));
  EXPECT_EQ(settings.FPRWINFILE, "*BON*.txt,tx*.txt,*.bon,*.inp");
  EXPECT_EQ(settings.NOTEDIR, InFolder("Note/"));
  EXPECT_EQ(settings.MSGTIMEOUT, 5000);
  EXPECT_EQ(settings.STATUSTIME, -5000);
  EXPECT_EQ(settings.SERVERRASPUNS, "raspuns.txt");
  EXPECT_EQ(settings.RAPOARTETXT, "RapoarteTXT");
  EXPECT_EQ(settings.TREMOL, "");
  EXPECT_EQ(settings.COM, 0);
  for (const auto& code : settings.PayMap) EXPECT_EQ(code, "");
}

// An empty file counts as missing: after the three files are blanked, the reload writes back
// exactly the texts of the first load.
TEST_F(ConfigurationTest, EmptyFilesAreRewrittenWithTheirTemplates) {
  LoadConfiguration(server);
  const std::string ini = folder.Read("Zorvane.ini"), payMap = folder.Read("mapmop.ini"),
                    vatMap = folder.Read("maptva.ini");
  for (const char* name : {"Zorvane.ini", "mapmop.ini", "maptva.ini"}) folder.Write(name, "");

  LoadConfiguration(server);

  EXPECT_EQ(folder.Read("Zorvane.ini"), ini);
  EXPECT_EQ(folder.Read("mapmop.ini"), payMap);
  EXPECT_EQ(folder.Read("maptva.ini"), vatMap);
}

// A non-empty Zorvane.ini is kept even though it lacks nearly every key, and the template's
// folders such as Bonuri are then not created.
TEST_F(ConfigurationTest, ExistingFilesAreNotRewritten) {
  folder.Write("mapmop.ini", "2=card");
  Load("NoTray");
  EXPECT_EQ(folder.Read("Zorvane.ini"), "NoTray");
  EXPECT_EQ(folder.Read("mapmop.ini"), "2=card");
  EXPECT_FALSE(IsFolder("Bonuri"));
}

// One configuration text, one setting read back. Expected path texts use "/" for the
// separator and "{wf}" for the working folder.
struct ValueCase {
  const char* name;
  // Written as the file's whole text; CR LF, LF and a missing last line end are all accepted.
  const char* ini;
  // Turns the setting into text, so numbers, flags and paths compare in one way.
  std::function<std::string(const Settings&)> read;
  // Folder values end up absolute under {wf} with one trailing separator, while some folder keys
  // such as FiscalNet and RaspunsFolder drop it.
  const char* expected;
  // Relative to the working folder; each one must be a directory after the load.
  std::vector<const char*> folders = {};  // must exist afterwards
};

// std::to_string prints a double with six decimals, so 100.50 reads back as "100.500000".
std::string Number(double value) { return std::to_string(value); }

// Keys match without regard to case and values are trimmed. Flags are set by presence alone, so
// NoTray=0 still gives 1, and a key must match in full, as FprWinNuStergeBon sets nothing. COM
// accepts a COM prefix, Port keeps the leading digits or gives 0 when there are none, and a second
// '=' cuts the value. Doubled backslashes collapse to one; that one becomes a separator in path
// texts and stays a backslash in plain text. StatusFile is only trimmed. Without the template,
// LogFile, AutoDat and NomapRompos change neither SERVERRASPUNS nor SERVERDIR, which stay empty.
const ValueCase kValueCases[] = {
    {"SpacesRoundEquals",
     "ServerDir = Casa \r\n",
     [](const Settings& s) { return s.SERVERDIR; },
     "{wf}Casa/",
     {"Casa", "Casa/done", "Casa/error", "Casa/bad"}},
    {"DoubledBackslashesInFolder",
     "ServerDir=Bonuri\\\\\r\n",
     [](const Settings& s) { return s.SERVERDIR; },
     "{wf}Bonuri/",
     {"Bonuri/done"}},
    {"EmptyFolderValueIsTheWorkingFolder", "Display=", [](const Settings& s) { return s.DISPLAY; }, "{wf}", {"Backup"}},
    {"AnsiValue", "SerieDatecs=Ma\xAAina", [](const Settings& s) { return s.SERIEDATECS; }, "Ma\u015Eina"},
    {"KeyCaseIgnored", "mSgTiMeOuT=250\r\n", [](const Settings& s) { return std::to_string(s.MSGTIMEOUT); }, "250"},
    {"NegativeInteger", "StatusTime=-5000", [](const Settings& s) { return std::to_string(s.STATUSTIME); }, "-5000"},
    {"ComWithPrefix", "COM=COM7", [](const Settings& s) { return std::to_string(s.COM); }, "7"},
    {"ComLowerCase", "Com=com7", [](const Settings& s) { return std::to_string(s.COM); }, "7"},
    {"ComNumber", "com = 7", [](const Settings& s) { return std::to_string(s.COM); }, "7"},
    {"PortWithWord", "Port=115200 baud", [](const Settings& s) { return std::to_string(s.PORT); }, "115200"},
    {"PortNotANumber", "Port=fast", [](const Settings& s) { return std::to_string(s.PORT); }, "0"},
    {"FlagIgnoresZero", "NOTRAY=0", [](const Settings& s) { return std::to_string(s.NOTRAY); }, "1"},
    {"FlagIgnoresOne", "Verificari=1", [](const Settings& s) { return std::to_string(s.VERIFICARI); }, "1"},
    {"BareFlag", "\r\nNoTray\r\n", [](const Settings& s) { return std::to_string(s.NOTRAY); }, "1"},
    {"CommentedFlag", ";NoTray", [](const Settings& s) { return std::to_string(s.NOTRAY); }, "0"},
    {"TemplateFlagNameUnknown", "FprWinNuStergeBon=1",
     [](const Settings& s) { return std::to_string(s.FPRWINNUSTERGE); }, "0"},
    {"LastLineWithoutEnd", "MsgTimeout=1\r\nMsgTimeout=2",
     [](const Settings& s) { return std::to_string(s.MSGTIMEOUT); }, "2"},
    {"LinesEndedByLf", "NoTray=\nMsgTimeout=3\n", [](const Settings& s) { return std::to_string(s.MSGTIMEOUT); }, "3"},
    {"ValueCutAtSecondEquals", "Tavro = date\\baza.db=1.fdb", [](const Settings& s) { return s.TAVRO; },
     "date/baza.db"},
    {"PathTextCollapsed", "ServerRaspuns=Out\\\\raspuns.txt", [](const Settings& s) { return s.SERVERRASPUNS; },
     "Out/raspuns.txt"},
    {"TemplateAnswerFile", "FprWinRaspuns=FprWin\\nrbon.txt", [](const Settings& s) { return s.FPRWINRASPUNS; },
     "FprWin/nrbon.txt"},
    {"StatusFileTrimmedOnly", "StatusFile= St\\\\status.log ", [](const Settings& s) { return s.STATUSFILE; },
     "St//status.log"},
    {"PlainTextCollapsed", "SerieDatecs=AB\\\\12", [](const Settings& s) { return s.SERIEDATECS; }, "AB\\12"},
    {"MaskListAsWritten", "DatecsFile= *.dat,b*.txt ", [](const Settings& s) { return s.DATECSFILE; }, "*.dat,b*.txt"},
    {"RealWithPoint", "SumeServici=100.50", [](const Settings& s) { return Number(s.SUMESERVICI); }, "100.500000"},
    {"MedLifeFileTurnsModeOn", "MedLifeFile=med.txt",
     [](const Settings& s) { return s.MEDLIFEFILE + " " + std::to_string(s.medLifeMode); }, "med.txt 1"},
    {"ClientReportOne", "ClientReport=1", [](const Settings& s) { return std::to_string(s.CLIENTREPORT); }, "1"},
    {"ClientReportHundred", "ClientReport=100", [](const Settings& s) { return std::to_string(s.CLIENTREPORT); },
     "100"},
    {"FprWin4",
     "Fprwin4=Patru",
     [](const Settings& s) { return s.FPRWINN[3] + "|" + s.FPRWIN + "|" + s.FPRWINN[2]; },
     "{wf}Patru/||",
     {"Patru", "Patru/Backup"}},
    {"FiscalNetWithoutTrailingSeparator",
     "FiscalNet=Fnet\\",
     [](const Settings& s) { return s.FISCALNET; },
     "{wf}Fnet",
     {"Fnet", "Fnet/Backup"}},
    {"AnswerFolderPreparedByItsKey",
     "RaspunsFolder=Raspunsuri\\\\",
     [](const Settings& s) { return s.RASPUNSFOLDER; },
     "{wf}Raspunsuri",
     {"Raspunsuri"}},
    {"ReportsFolder",
     "RapoarteTxt=Rap",
     [](const Settings& s) { return s.RAPOARTETXT; },
     "{wf}Rap/",
     {"Rap", "Rap/backup"}},
    {"DatecsMasksByDefault",
     "Datecs=Dat",
     [](const Settings& s) { return s.DATECSFILE + "|" + s.DATECS; },
     "*.inp,*.bon|{wf}Dat/",
     {"Dat/Backup"}},
    {"NoEffectKeyAccepted", "LogFile=alt.log\r\nAutoDat=0\r\nNomapRompos=1",
     [](const Settings& s) { return s.SERVERRASPUNS + s.SERVERDIR; }, ""},
};

// Shares the working-folder fixture and takes one ValueCase as its parameter.
class ConfigurationValueTest : public ConfigurationTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ConfigurationValueTest, ReadsTheValue) {
  const ValueCase& c = GetParam();
  Load(c.ini);
  // The "/" in the expectation is made native first, and then {wf} is replaced by the working
  // folder's text, which already ends in a separator.
  EXPECT_EQ(c.read(settings), ReplaceAll(Native(c.expected), "{wf}", folder.text()));
  for (const char* name : c.folders) EXPECT_TRUE(IsFolder(name)) << name;
}

// Each case's name becomes its test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, ConfigurationValueTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An absolute value is not placed under the working folder: it keeps its text, gains a trailing
// separator, and its archive subfolders are made beside it.
TEST_F(ConfigurationTest, AbsoluteFolderIsKeptAsWritten) {
  testing_support::TestFolder elsewhere;
  Load("ServerDir=" + elsewhere.text() + "Casa");
  EXPECT_EQ(settings.SERVERDIR, elsewhere.text() + "Casa" + kSeparator);
  for (const char* name : {"Casa", "Casa/done", "Casa/error", "Casa/bad"})
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(elsewhere.text() + Native(name)))) << name;
}

// Parents are not created: with Lipsa missing it stays absent, while TREMOL still names the full
// path.
TEST_F(ConfigurationTest, OnlyTheLastFolderLevelIsCreated) {
  Load("Tremol=Lipsa\\Tremol");
  EXPECT_EQ(settings.TREMOL, InFolder("Lipsa/Tremol/"));
  EXPECT_FALSE(IsFolder("Lipsa"));
}

// A plain file standing where a folder is wanted is replaced by the folder, which then gets its
// Backup subfolder.
TEST_F(ConfigurationTest, FileInTheWayOfAFolderIsDeleted) {
  folder.Write("Note", "old");
  Load("NoteDir=Note");
  EXPECT_TRUE(IsFolder("Note"));
  EXPECT_TRUE(IsFolder("Note/Backup"));
}

// One archive folder per input folder: a backup folder of another case, made by another
// program or an older start, is the archive folder (two on Linux would split the archive).
TEST_F(ConfigurationTest, BackupFolderOfAnotherCaseIsTheArchiveFolder) {
  // Each casing runs in its own working folder with a fresh Server, so neither folder nor load
  // carries over between rounds.
  for (const std::string existing : {"backup", "BACKUP"}) {
    testing_support::TestFolder working;
    ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(working / "Note")));
    ASSERT_TRUE(platform::MakeDirectory(platform::PathOf(working / ("Note" + kSeparator + existing))));
    working.Write("Zorvane.ini", "NoteDir=Note\r\nDatecs=Dat\r\n");
    Server fresh(clock, ui, working.text());
    LoadConfiguration(fresh);

    // The existing folder keeps its casing, and no second archive folder named Backup is added
    // beside it.
    EXPECT_EQ(testing_support::NamesIn(working / "Note"), std::vector<std::string>{existing});
    // SubfolderOf finds the archive folder whatever its casing.
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(SubfolderOf(fresh.settings.NOTEDIR, kArchiveFolder))));
    // A folder with no archive folder of any casing gets one spelled Backup.
    EXPECT_EQ(testing_support::NamesIn(working / "Dat"), std::vector<std::string>{"Backup"});
  }
}

// DatecsNoBackup also removes an archive folder of another casing, leaving the Datecs folder
// empty.
TEST_F(ConfigurationTest, DatecsNoBackupDeletesABackupFolderOfAnotherCase) {
  MakeFolder("Dat");
  MakeFolder("Dat/backup");
  Load("Datecs=Dat\r\nDatecsNoBackup");
  EXPECT_TRUE(testing_support::NamesIn(InFolder("Dat")).empty());
}

// Every occurrence of a folder key prepares its folder, while the setting keeps the last value.
TEST_F(ConfigurationTest, RepeatedFolderKeyPreparesBothAndTheLastWins) {
  Load("ServerDir=Unu\r\nServerDir=Doi\r\n");
  EXPECT_EQ(settings.SERVERDIR, InFolder("Doi/"));
  for (const char* name : {"Unu/done", "Unu/error", "Unu/bad", "Doi/done", "Doi/error", "Doi/bad"})
    EXPECT_TRUE(IsFolder(name)) << name;
}

struct NoBackupCase {
  const char* ini;
  bool backupRemains;
};

// DatecsNoBackup acts on the DATECS value read so far: placed before the Datecs line, it has no
// folder to act on, and the later Datecs line then makes the Backup folder.
TEST_F(ConfigurationTest, DatecsNoBackupDeletesTheBackupOfTheDatecsFolderReadSoFar) {
  const NoBackupCase cases[] = {
      {"Datecs=Dat1\r\nDatecsNoBackup\r\n", false},
      {"DatecsNoBackup\r\nDatecs=Dat2\r\n", true},
  };
  for (const auto& c : cases) {
    testing_support::TestFolder working;
    Server fresh(clock, ui, working.text());
    working.Write("Zorvane.ini", c.ini);
    LoadConfiguration(fresh);
    // DATECS ends in a separator, so appending the name gives the archive folder's path.
    const std::string backup = fresh.settings.DATECS + "Backup";
    if (c.backupRemains) {
      EXPECT_TRUE(platform::IsDirectory(platform::PathOf(backup))) << c.ini;
      continue;
    }
    EXPECT_FALSE(platform::FileExists(platform::PathOf(backup))) << c.ini;
    EXPECT_TRUE(platform::IsDirectory(platform::PathOf(fresh.settings.DATECS))) << c.ini;
  }
}

// The first load makes Dat/Backup; the file made read-only inside it must not stop the second load
// from removing the whole folder.
TEST_F(ConfigurationTest, DatecsNoBackupRemovesReadOnlyContent) {
  Load("Datecs=Dat");
  const std::string file = settings.DATECS + "Backup" + kSeparator + "old.inp";
  ASSERT_TRUE(platform::WriteWholeFile(platform::PathOf(file), "x"));
  ASSERT_TRUE(platform::SetFileAttributes(platform::PathOf(file), platform::AttrReadOnly));
  Load("Datecs=Dat\r\nDatecsNoBackup");
  EXPECT_FALSE(IsFolder("Dat/Backup"));
  EXPECT_TRUE(IsFolder("Dat"));
}

// The six mask settings and the VERIFICARI and FPRWINNUSTERGE flags go back to their defaults when
// a later file omits them; every other setting keeps its last value.
TEST_F(ConfigurationTest, EightSettingsAreResetAtEachLoadOthersKeepTheirValue) {
  Load(
      "ServerFile=*.x\r\nTremolFile=*.t\r\nDisplayFile=*.d\r\nNoteFile=*.n\r\nDatecsFile=*.dc\r\n"
      "FiscalNetFile=*.f\r\nVerificari\r\nFprWinNuSterge\r\nNoTray\r\nMsgTimeout=10\r\nFprWinFile=*.w\r\n"
      "Tavro=db\r\nCom=3\r\n");
  Load("Port=9600\r\n");

  // A default-constructed Settings holds the values the reset goes back to.
  const Settings defaults;
  EXPECT_EQ(settings.SERVERFILE, defaults.SERVERFILE);
  EXPECT_EQ(settings.TREMOLFILE, defaults.TREMOLFILE);
  EXPECT_EQ(settings.DISPLAYFILE, defaults.DISPLAYFILE);
  EXPECT_EQ(settings.NOTEFILE, defaults.NOTEFILE);
  EXPECT_EQ(settings.DATECSFILE, defaults.DATECSFILE);
  EXPECT_EQ(settings.FISCALNETFILE, defaults.FISCALNETFILE);
  EXPECT_FALSE(settings.VERIFICARI);
  EXPECT_FALSE(settings.FPRWINNUSTERGE);

  EXPECT_TRUE(settings.NOTRAY);
  EXPECT_EQ(settings.MSGTIMEOUT, 10);
  EXPECT_EQ(settings.FPRWINFILE, "*.w");
  EXPECT_EQ(settings.TAVRO, "db");
  EXPECT_EQ(settings.COM, 3);
  EXPECT_EQ(settings.PORT, 9600);
}

// When Zorvane.ini cannot be read, the load neither writes the template nor clears NOTRAY, yet the
// eight reset settings still return to their defaults.
TEST_F(ConfigurationTest, MissingFileKeepsTheSettingsButResetsTheEight) {
  Load("NoTray\r\nServerFile=*.x");
  // A folder of that name cannot be written or read as a file.
  ASSERT_TRUE(platform::ForceDelete(platform::PathOf(folder / "Zorvane.ini")));
  MakeFolder("Zorvane.ini");
  LoadConfiguration(server);
  EXPECT_TRUE(settings.NOTRAY);
  EXPECT_EQ(settings.SERVERFILE, "*.txt,*.bon,*.inp");
}

// Map keys are single digits within the array's size: 10, A and the VatMap key 7 are dropped,
// lines starting with ';' are skipped, and values are trimmed, cut at a second '=' and
// upper-cased.
TEST_F(ConfigurationTest, MapsAreReadUpperCasedAndNeverCleared) {
  folder.Write("mapmop.ini",
               "; ModPlata AMEF = ModPlata Soft\r\n 2 = card \r\n3=Tichete=x\r\n10=zece\r\nA=b\r\n;4=4\r\n");
  folder.Write("maptva.ini", "0=a\n6 = e\n7=z");
  Load("NoTray");
  EXPECT_EQ(settings.PayMap, (std::array<std::string, 10>{"", "", "CARD", "TICHETE", "", "", "", "", "", ""}));
  EXPECT_EQ(settings.VatMap, (std::array<std::string, 7>{"A", "", "", "", "", "", "E"}));

  // A map entry is only ever overwritten: loading a file that holds only key 5 leaves key 2 as it
  // was.
  folder.Write("mapmop.ini", "5=cec\r\n");
  LoadConfiguration(server);
  EXPECT_EQ(settings.PayMap[2], "CARD");
  EXPECT_EQ(settings.PayMap[5], "CEC");
}

// Entries of existing, created and absent are paths relative to the working folder, written with
// "/".
struct MerovoCase {
  const char* name;
  const char* ini;
  bool merovo;
  std::vector<const char*> existing;  // created before the load
  std::vector<const char*> created;
  std::vector<const char*> absent;
};

// FiscalDay and Shift are looked for three levels above the FprWin folder and two above the Datecs
// folder; here both resolve to M. Backup is made only inside folders that already exist, only when
// merovo.ini is present, and only for FprWin's place when both keys are given, so N gets none.
const MerovoCase kMerovoCases[] = {
    {"FprWinThreeLevelsUp",
     "Fprwin=M\\a\\b\\FprWin",
     true,
     {"M", "M/a", "M/a/b", "M/FiscalDay", "M/Shift"},
     {"M/FiscalDay/Backup", "M/Shift/Backup"},
     {}},
    {"DatecsTwoLevelsUp",
     "Datecs=M\\a\\Datecs",
     true,
     {"M", "M/a", "M/FiscalDay", "M/Shift"},
     {"M/FiscalDay/Backup", "M/Shift/Backup"},
     {}},
    {"FprWinBeforeDatecs",
     "Fprwin=M\\a\\b\\FprWin\r\nDatecs=N\\a\\Datecs",
     true,
     {"M", "M/a", "M/a/b", "M/FiscalDay", "M/Shift", "N", "N/a", "N/FiscalDay", "N/Shift"},
     {"M/FiscalDay/Backup", "M/Shift/Backup"},
     {"N/FiscalDay/Backup", "N/Shift/Backup"}},
    {"WithoutMerovo",
     "Fprwin=M\\a\\b\\FprWin",
     false,
     {"M", "M/a", "M/a/b", "M/FiscalDay", "M/Shift"},
     {},
     {"M/FiscalDay/Backup", "M/Shift/Backup"}},
    {"ParentsMissing", "Fprwin=M\\a\\b\\FprWin", true, {"M", "M/a", "M/a/b"}, {}, {"M/FiscalDay", "M/Shift"}},
};

class MerovoTest : public ConfigurationTest, public ::testing::WithParamInterface<MerovoCase> {};

TEST_P(MerovoTest, CreatesTheBackupFoldersOfTheEndOfDayFolders) {
  const MerovoCase& c = GetParam();
  for (const char* name : c.existing) MakeFolder(name);
  // Only the presence of merovo.ini matters; any content works, as the MerovoFolders test shows
  // with "x".
  if (c.merovo) folder.Write("merovo.ini", "[merovo]\r\n");
  Load(c.ini);
  for (const char* name : c.created) EXPECT_TRUE(IsFolder(name)) << name;
  // FileExists is used so that neither a file nor a folder may stand at these paths.
  for (const char* name : c.absent) EXPECT_FALSE(platform::FileExists(platform::PathOf(InFolder(name)))) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MerovoTest, ::testing::ValuesIn(kMerovoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ApplySettingsText returns work in line order: Prepare for the Datecs folder with Backup, Remove
// for its archive once DatecsNoBackup is read, and Prepare for ServerDir with done, error and bad.
// Non-folder values such as COM are applied at once.
TEST_F(ConfigurationTest, SettingsTextGivesItsFolderWorkInLineOrderWithoutTouchingTheDisk) {
  const std::vector<FolderWork> work =
      ApplySettingsText("Datecs=D\r\nDatecsNoBackup\r\nCOM=com7\r\nServerDir=B\\\\\r\n", folder.text(), settings);

  EXPECT_EQ(settings.COM, 7);
  EXPECT_EQ(settings.SERVERDIR, InFolder("B/"));
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(work[0].action, FolderWork::Prepare);
  EXPECT_EQ(work[0].folder, InFolder("D/"));
  EXPECT_EQ(work[0].subfolders, "Backup");
  EXPECT_EQ(work[1].action, FolderWork::Remove);
  EXPECT_EQ(work[1].folder, InFolder("D/Backup"));
  EXPECT_EQ(work[2].action, FolderWork::Prepare);
  EXPECT_EQ(work[2].folder, InFolder("B/"));
  EXPECT_EQ(work[2].subfolders, "done,error,bad");
  // No folder exists yet: the caller carries out the returned work.
  EXPECT_FALSE(IsFolder("D"));
  EXPECT_FALSE(IsFolder("B"));
}

// No entries without merovo.ini; with it, FprWin's pair comes before Datecs's pair, and the paths
// keep their ".." segments unresolved.
TEST_F(ConfigurationTest, MerovoFoldersLieBesideFprWinThenDatecs) {
  Load("Fprwin=F\r\nDatecs=D");
  EXPECT_TRUE(MerovoFolders(server).empty());

  folder.Write("merovo.ini", "x");
  const std::vector<MerovoDayFolders> folders = MerovoFolders(server);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].fiscalDay, InFolder("F/../../../FiscalDay"));
  EXPECT_EQ(folders[0].shift, InFolder("F/../../../Shift"));
  EXPECT_EQ(folders[1].fiscalDay, InFolder("D/../../FiscalDay"));
  EXPECT_EQ(folders[1].shift, InFolder("D/../../Shift"));
}

}  // namespace
}  // namespace zorvane
