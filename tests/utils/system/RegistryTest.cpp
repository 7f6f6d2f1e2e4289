/*
 * Exercises a registry emulation kept in a JSON file, and the helpers that turn run entries, file
 * associations and system settings into registry values and desktop files. Store tests drive
 * TRegistry directly; helper tests call TxReg or TxWin and then look at the stored value through a
 * separate TRegistry, at the generated file, or at both. PlatformFixture supplies P(), which maps
 * names such as config/mimeapps.list to the paths the helpers use. Steps inside a test build on
 * each other: a key must be open before values are written, and later checks rely on entries left
 * by earlier ones.
 */
#include "PlatformTestEnv.h"

#include "utils/system/Registry.h"
#include "utils/system/xReg.h"
#include "utils/system/xWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace registrytest_detail {

using platformtest_env::PlatformFixture;
using platformtest_env::ReadAll;

// Relative to a root: opened under HKEY_CURRENT_USER for user entries and under HKEY_LOCAL_MACHINE
// for machine entries.
const QString kRun = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// Both suites use the same fixture unchanged; separate names let store tests and helper tests be
// reported and filtered apart.
class RegistryStoreTest : public PlatformFixture { };
class TxRegTest : public PlatformFixture { };

// Gives the text after the first Exec= line exactly as stored, so escapes are still in place. A
// file without such a line, or one that cannot be read, yields a marker text, which a failed
// comparison shows as something other than an empty command.
QString ExecLineOf(const QString& desktopFile)
{
    const QStringList lines = QString::fromUtf8(ReadAll(desktopFile)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The key must begin the line, so TryExec= would not match; mid(5) then skips the five
        // characters of "Exec=".
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QStringLiteral("<no Exec line>");
}

TEST_F(RegistryStoreTest, ValuesSurviveInTheFileAndMatchIgnoringCase)
{
    {
        // The block ends this object's life before the next one opens the key, so the reads below
        // cannot be served from its state.
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Kest\\Demo\\"), true));
        EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Kest\\Demo"));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Name"), QStringLiteral("中文 \"x\"\r\nline")));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Count"), -7));
        // An empty name addresses the key's default value, which is listed among the value names
        // like the others.
        EXPECT_TRUE(reg.WriteString(QString(), QStringLiteral("default")));
        // NAME addresses the value already stored as Name, so this replaces its data and adds no
        // second value.
        EXPECT_TRUE(reg.WriteString(QStringLiteral("NAME"), QStringLiteral("replaced")));
    }
    // A new object reads what the first one wrote, through the file.
    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("software\\KEST\\demo")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("name")), QStringLiteral("replaced"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("count")), -7);
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default"));
    // Values come back in the order of their first write and in their first spelling: writing NAME
    // left Name in front.
    EXPECT_EQ(
        reg.GetValueNames(), (QStringList {QStringLiteral("Name"), QStringLiteral("Count"), QString()}));

    // Types are kept apart.
    int number = 99;
    QString text = QStringLiteral("kept");
    // Name holds text and Count an integer. A read of the wrong kind fails and must leave the
    // caller's variable alone, which the preset 99 and "kept" make visible.
    EXPECT_FALSE(reg.TryReadInteger(QStringLiteral("Name"), number));
    EXPECT_FALSE(reg.TryReadString(QStringLiteral("Count"), text));
    EXPECT_EQ(number, 99);
    EXPECT_EQ(text, QStringLiteral("kept"));

    // Another root does not see it.
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKeyReadOnly(QStringLiteral("Software\\Kest\\Demo")));

    // On a parse error fromJson returns a null document, for which isObject() is false, so one
    // check covers both valid JSON and an object at the top.
    const QJsonDocument doc = QJsonDocument::fromJson(ReadAll(TRegistry::StoreFilePath()));
    EXPECT_TRUE(doc.isObject());
    // Written through a temporary file: nothing else is left in the folder.
    const QStringList files = QDir(TRegistry::StoreFolder()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // caught. The lock file may stay beside the store.
    for (const QString& file : files)
        EXPECT_TRUE(file == QLatin1String("registry.json") || file == QLatin1String("registry.json.lock"))
            << file.toStdString();
}

TEST_F(RegistryStoreTest, KeysParentsDeletionAndRefusals)
{
    TRegistry reg(HKEY_CURRENT_USER);
    // Without the create flag, a missing key is not opened.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("A\\B"), false));
    // Creating the deepest key is enough; A and A\B are never created on their own.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\B\\C"), true));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("v"), 1));
    // A parent exists because a key below it does; a mere prefix of a name does not.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("a\\b")));
    // The path counts from the root although A\B\C is open, and a trailing backslash makes no
    // difference.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("A\\B\\")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B\\CD")));

    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("V")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("v")));
    // Deleting a value that is not there counts as success, so callers need no check beforehand.
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("missing")));

    // Removing A\B takes the keys below it along. The open key A\B\C is one of them, so the object
    // ends up with no open key, and the next write is refused instead of bringing the key back.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("A\\B")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B\\C")));
    EXPECT_FALSE(reg.HasOpenKey());
    EXPECT_FALSE(reg.WriteString(QStringLiteral("x"), QStringLiteral("y"))); // no open key

    // 0x1234 is not a predefined root, so even the create flag does not help. An empty path is
    // refused in the same way under a valid root.
    TRegistry unknown(HKEY(0x1234));
    EXPECT_FALSE(unknown.OpenKey(QStringLiteral("Software"), true));
    EXPECT_FALSE(reg.OpenKey(QString(), true));
}

TEST_F(RegistryStoreTest, AnUnreadableStoreIsKeptAsideNotOverwritten)
{
    // QFile::open does not create missing folders, so the store folder has to exist before the
    // damaged file is planted in it.
    QDir().mkpath(TRegistry::StoreFolder());
    QFile bad(TRegistry::StoreFilePath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();

    TRegistry reg(HKEY_CURRENT_USER);
    // Opening for reading finds no key in a store that cannot be parsed.
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("Software")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software"), true));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("a"), QStringLiteral("b")));
    // After a successful write, the damaged bytes are found unchanged under the .corrupt name,
    // while the store itself holds the new value.
    EXPECT_EQ(ReadAll(TRegistry::StoreFilePath() + QLatin1String(".corrupt")), QByteArray("{ not json"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("a")), QStringLiteral("b"));
}

// These conversions only map names and handles, so the test runs without the platform fixture.
TEST(TxRegNames, RootNamesAreExactAndDisplayPathsKnowThreeRoots)
{
    struct Case {
        const char* name;
        HKEY key;
    };
    // The handles are written as numbers to pin their values: 2147483648 is 0x80000000 and
    // 2147483653 is 0x80000005. Names match exactly, including case; lower case, an abbreviation
    // or an empty name falls back to HKEY_CURRENT_USER, so the result alone does not tell a
    // fallback from a match.
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT", 2147483648u},
        {"HKEY_CURRENT_USER", 2147483649u},
        {"HKEY_LOCAL_MACHINE", 2147483650u},
        {"HKEY_USERS", 2147483651u},
        {"HKEY_CURRENT_CONFIG", 2147483653u},
        {"hkey_local_machine", HKEY_CURRENT_USER},
        {"", HKEY_CURRENT_USER},
        {"HKLM", HKEY_CURRENT_USER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxReg::StrToHKey(QString::fromLatin1(c.name)), c.key) << c.name;
    EXPECT_EQ(TxReg::HKeyToStr(HKEY_USERS), QStringLiteral("HKEY_USERS"));
    // A handle outside the known roots gives an empty name; 2147483652 lies between two known
    // roots and is still unknown.
    EXPECT_EQ(TxReg::HKeyToStr(0), QString());
    EXPECT_EQ(TxReg::HKeyToStr(2147483652u), QString());

    EXPECT_EQ(TxReg::GetRegDisplayPath(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\X")),
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\X"));
    EXPECT_EQ(TxReg::GetRegDisplayPath(HKEY_CLASSES_ROOT, QStringLiteral(".abc")),
        QStringLiteral("HKEY_CLASSES_ROOT\\.abc"));
    // HKEY_USERS gets no prefix here although HKeyToStr knows its name: S-1 comes back unchanged.
    EXPECT_EQ(TxReg::GetRegDisplayPath(HKEY_USERS, QStringLiteral("S-1")), QStringLiteral("S-1"));
}

TEST_F(TxRegTest, UserAutorunWritesAnAutostartEntryAndMatchesIgnoringQuotesAndCase)
{
    // The program path contains a space and therefore needs its quotes; -min stays outside them as
    // an argument.
    const QString command = QStringLiteral("\"/opt/Kest/Parcel Printer\" -min");
    ASSERT_TRUE(TxReg::HKCU_AutoRun_Add(QStringLiteral("ParcelPrinter"), command));

    EXPECT_TRUE(TxReg::HKCU_AutoRun_IsExist(
        QStringLiteral("ParcelPrinter"), QStringLiteral("/OPT/kest/parcel printer -MIN")));
    // Run names match ignoring case; the entry keeps its first spelling.
    EXPECT_TRUE(TxReg::HKCU_AutoRun_IsExist(QStringLiteral("parcelprinter"), command));
    // The name alone is not enough: another command under the same name does not count as this
    // autorun.
    EXPECT_FALSE(
        TxReg::HKCU_AutoRun_IsExist(QStringLiteral("ParcelPrinter"), QStringLiteral("/opt/kest/other -min")));
    EXPECT_FALSE(TxReg::HKLM_AutoRun_IsExist(QStringLiteral("ParcelPrinter"), command));

    const QString entry = P(QStringLiteral("config/autostart/ParcelPrinter.desktop"));
    EXPECT_EQ(TxReg::UserAutostartFile(QStringLiteral("ParcelPrinter")), entry);
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QString text = QString::fromUtf8(ReadAll(entry));
    EXPECT_TRUE(text.startsWith(QLatin1String("[Desktop Entry]\n"))) << text.toStdString();
    // The line breaks on both sides pin a whole line, so neither a longer key nor a longer value
    // would satisfy the check.
    EXPECT_TRUE(text.contains(QLatin1String("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nName=ParcelPrinter\n")));
    EXPECT_EQ(ExecLineOf(entry), QStringLiteral("\"/opt/Kest/Parcel Printer\" -min"));

    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kRun));
    // The registry keeps the command exactly as it was passed in.
    EXPECT_EQ(reg.ReadString(QStringLiteral("ParcelPrinter")), command);

    // The desktop's autostart settings removed the entry: the autorun is off.
    QFile::remove(entry);
    // Only the file was removed and the registry value is still there, so the query has to look at
    // both.
    EXPECT_FALSE(TxReg::HKCU_AutoRun_IsExist(QStringLiteral("ParcelPrinter"), command));

    ASSERT_TRUE(TxReg::HKCU_AutoRun_Add(QStringLiteral("ParcelPrinter"), command));
    // The entry file is named after the first spelling, so deletion by PARCELPRINTER must still
    // find ParcelPrinter.desktop, even where file names are case-sensitive.
    EXPECT_TRUE(TxReg::HKCU_AutoRun_Delete(QStringLiteral("PARCELPRINTER")));
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(TxReg::HKCU_AutoRun_IsExist(QStringLiteral("ParcelPrinter"), command));
    // Deleting an autorun that is already gone still reports success.
    EXPECT_TRUE(TxReg::HKCU_AutoRun_Delete(QStringLiteral("ParcelPrinter")));
}

TEST_F(TxRegTest, ExecLinesQuoteWhatTheDesktopWouldInterpret)
{
    struct Case {
        QString command;
        QString exec;
    };
    // In the third case, $HOME is quoted and its dollar sign gets a backslash, which is doubled in
    // the file, so the Exec line holds "\\$HOME". 50% becomes 50%% without quotes, and a;b needs
    // quotes only. The last case shows that an empty argument survives as a pair of quotes.
    const Case cases[] = {
        {QStringLiteral("/opt/pp/app"), QStringLiteral("/opt/pp/app")},
        // A drive path reaches the file system through the drive mapping (C: is "/").
        {QStringLiteral("C:\\pp\\app.exe /s"), QStringLiteral("/pp/app.exe /s")},
        // "$", "%" and ";" are never interpreted; the backslash of the quoting is escaped again in the file.
        {QStringLiteral("/opt/pp/app $HOME 50% a;b"),
            QStringLiteral("/opt/pp/app \"\\\\$HOME\" 50%% \"a;b\"")},
        {QStringLiteral("/opt/pp/app \"\""), QStringLiteral("/opt/pp/app \"\"")},
    };
    for (const Case& c : cases) {
        // Each round stores under the same name, so every case also replaces the entry of the one
        // before.
        ASSERT_TRUE(TxReg::HKCU_AutoRun_Add(QStringLiteral("Probe"), c.command)) << c.command.toStdString();
        EXPECT_EQ(ExecLineOf(TxReg::UserAutostartFile(QStringLiteral("Probe"))), c.exec)
            << c.command.toStdString();
    }
    // A run name never leaves the autostart folder.
    ASSERT_TRUE(TxReg::HKCU_AutoRun_Add(QStringLiteral("../x/y"), QStringLiteral("/opt/pp/app")));
    // The slashes of ../x/y become underscores and one more goes in front, which gives the single
    // file name _.._x_y.desktop.
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("config/autostart/_.._x_y.desktop"))));
    // Nothing to start: refused, nothing stored.
    EXPECT_FALSE(TxReg::HKCU_AutoRun_Add(QStringLiteral("Empty"), QStringLiteral("  ")));
    TRegistry reg(HKEY_CURRENT_USER);
    // The earlier adds created the run key, so it must open, and the check below is about the
    // missing value alone.
    ASSERT_TRUE(reg.OpenKeyReadOnly(kRun));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Empty")));
}

TEST_F(TxRegTest, MachineAutorunNeedsAWritableSystemFolder)
{
    ASSERT_TRUE(TxReg::HKLM_AutoRun_Add(QStringLiteral("Svc"), QStringLiteral("/opt/pp/app")));
    EXPECT_TRUE(QFileInfo::exists(P(QStringLiteral("etc-xdg/autostart/Svc.desktop"))));
    EXPECT_TRUE(TxReg::HKLM_AutoRun_IsExist(QStringLiteral("Svc"), QStringLiteral("/OPT/PP/APP")));
    // Machine entries and user entries are looked up separately, so the same name and command are
    // not found on the user side.
    EXPECT_FALSE(TxReg::HKCU_AutoRun_IsExist(QStringLiteral("Svc"), QStringLiteral("/opt/pp/app")));
    EXPECT_TRUE(TxReg::DeleteAutoRun(QStringLiteral("Svc")));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("etc-xdg/autostart/Svc.desktop"))));

    // A system folder that cannot be written (here: below a plain file) refuses the entry.
    QFile blocker(P(QStringLiteral("blocker")));
    // A plain file in place of a parent folder stops the write even for a privileged user, whom
    // permission bits would not hold back.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // XDG_CONFIG_DIRS names the system-wide folders, so this moves the machine autostart below the
    // blocker for as long as the object lives.
    platformtest_env::ScopedEnvVar dirs("XDG_CONFIG_DIRS", P(QStringLiteral("blocker/xdg")));
    EXPECT_FALSE(TxReg::AddAutoRun(QStringLiteral("Svc"), QStringLiteral("/opt/pp/app")));
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // Whether the run key itself still exists is left open; if it does, the refused entry must not
    // have left a value in it.
    EXPECT_FALSE(reg.OpenKeyReadOnly(kRun) && reg.ValueExists(QStringLiteral("Svc")));
}

TEST_F(TxRegTest, FileAssociationWithOrWithoutDotDeclaresTheTypeAndItsHandler)
{
    QDir().mkpath(P(QStringLiteral("config")));
    QFile apps(P(QStringLiteral("config/mimeapps.list")));
    ASSERT_TRUE(apps.open(QIODevice::WriteOnly));
    // The list starts with an unrelated association, which must survive, and with an older default
    // for the same type, which must be replaced.
    apps.write("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default "
               "Applications]\napplication/x-abc=old.desktop;\n");
    apps.close();

    // The second round works on the result of the first. The expected list is the same in both, so
    // repeating an association must not add a second line.
    for (const QString& ext : {QStringLiteral(".abc"), QStringLiteral("abc")}) {
        ASSERT_TRUE(TxReg::AssoFile(ext, QStringLiteral("/opt/pp/Parcel Printer"))) << ext.toStdString();
        // The registry command passes the file as "%1", while the desktop entry below uses %f for
        // the same purpose.
        EXPECT_EQ(TxReg::GetFileAssoPath(QStringLiteral(".abc"), QStringLiteral("open")),
            QStringLiteral("\"/opt/pp/Parcel Printer\" \"%1\""));
        TRegistry reg(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral(".abc")));
        // The default value of the extension key names the file class, and the desktop entry and
        // the MIME package are named after it too.
        EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("abcFile"));

        const QString desktop
            = QString::fromUtf8(ReadAll(P(QStringLiteral("data/applications/abcFile.desktop"))));
        EXPECT_TRUE(desktop.contains(QLatin1String("\nExec=\"/opt/pp/Parcel Printer\" %f\n")))
            << desktop.toStdString();
        EXPECT_TRUE(desktop.contains(QLatin1String("\nMimeType=application/x-abc;\n")));
        const QString package
            = QString::fromUtf8(ReadAll(P(QStringLiteral("data/mime/packages/abcFile.xml"))));
        EXPECT_TRUE(package.contains(QLatin1String("<mime-type type=\"application/x-abc\">")));
        EXPECT_TRUE(package.contains(QLatin1String("<glob pattern=\"*.abc\"/>")));

        const QString list = QString::fromUtf8(ReadAll(P(QStringLiteral("config/mimeapps.list"))));
        EXPECT_EQ(list,
            QStringLiteral("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                           "application/x-abc=abcFile.desktop;\n"));
    }
    // A verb without a command and an extension without an association both give an empty path.
    EXPECT_EQ(TxReg::GetFileAssoPath(QStringLiteral(".abc"), QStringLiteral("print")), QString());
    EXPECT_EQ(TxReg::GetFileAssoPath(QStringLiteral(".none"), QStringLiteral("open")), QString());

    // The extension becomes part of file names and of a MIME type, as abc gives abcFile.desktop
    // and application/x-abc. One that is empty after its dot, or that holds a space or path
    // separators, is refused.
    EXPECT_FALSE(TxReg::AssoFile(QStringLiteral("."), QStringLiteral("/opt/pp/app")));
    EXPECT_FALSE(TxReg::AssoFile(QStringLiteral("a b"), QStringLiteral("/opt/pp/app")));
    EXPECT_FALSE(TxReg::AssoFile_CreateExtName(QStringLiteral("../x")));
}

TEST_F(TxRegTest, StoredSettingsReadBackAsTheirTests)
{
    // Time format.
    EXPECT_FALSE(TxReg::WindowsTimeIs24Format());
    TxReg::SetWindowsTimeFormat(true);
    EXPECT_TRUE(TxReg::WindowsTimeIs24Format());
    TxReg::SetWindowsTimeFormat(false);
    EXPECT_FALSE(TxReg::WindowsTimeIs24Format());
    TRegistry intl(HKEY_CURRENT_USER);
    ASSERT_TRUE(intl.OpenKeyReadOnly(QStringLiteral("Control Panel\\International")));
    // The 12-hour setting puts tt, the day-half marker, directly before the hour.
    EXPECT_EQ(intl.ReadString(QStringLiteral("sTimeFormat")), QStringLiteral("tth:mm:ss"));
    EXPECT_EQ(intl.ReadString(QStringLiteral("sTime")), QStringLiteral(":"));
    // Only the exact text HH:mm:ss counts as 24-hour; missing seconds, a single H or a trailing
    // space is enough to fail.
    for (const char* format : {"HH:mm", "h:mm:ss", "H:mm:ss ", "HH:mm:ss"}) {
        ASSERT_TRUE(intl.WriteString(QStringLiteral("sTimeFormat"), QString::fromLatin1(format)));
        EXPECT_EQ(TxReg::WindowsTimeIs24Format(), QByteArray(format) == "HH:mm:ss") << format;
    }

    struct AmFm {
        QString am, fm;
        bool expected;
    };
    // Both markers have to fit together: am with Fm and the Chinese pair are accepted, while AM
    // with PM or a pair with an empty half is not.
    const AmFm amfm[] = {
        {QStringLiteral("am"), QStringLiteral("Fm"), true},
        {QStringLiteral("上午"), QStringLiteral("下午"), true},
        {QStringLiteral("AM"), QStringLiteral("PM"), false},
        {QStringLiteral("上午"), QString(), false},
    };
    for (const AmFm& c : amfm) {
        TxReg::SetWindowsTimeAMFM(c.am, c.fm);
        EXPECT_EQ(TxReg::WindowsTimeIsAmFmOrChsAmFm(), c.expected)
            << c.am.toStdString() << c.fm.toStdString();
    }

    // The account-control switch is read but never changed.
    bool enable = true;
    // The variable starts as true, so the false seen afterwards was written by the call. The
    // return value tells whether the switch could be read, the parameter what it says.
    EXPECT_FALSE(TxReg::GetEnableUAC(enable));
    EXPECT_FALSE(enable);
    const QString uacKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");
    ASSERT_TRUE(TxReg::WriteInteger(HKEY_LOCAL_MACHINE, uacKey, QStringLiteral("EnableLUA"), 1));
    // The refusal is reported as false, and the next read still finds the 1 written above.
    EXPECT_FALSE(TxReg::SetEnableUAC(false));
    EXPECT_TRUE(TxReg::GetEnableUAC(enable));
    EXPECT_TRUE(enable);
    EXPECT_FALSE(TxReg::WriteInteger(HKEY(7), uacKey, QStringLiteral("EnableLUA"), 0));

    // Services entries and class ids are stored only.
    EXPECT_TRUE(TxReg::AddAutoRunServices(QStringLiteral("Svc"), QStringLiteral("svc.exe")));
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("etc-xdg/autostart/Svc.desktop"))));
    EXPECT_TRUE(TxReg::DeleteAutoRunServices(QStringLiteral("Svc")));
    TRegistry clsid(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(clsid.OpenKey(QStringLiteral("CLSID\\{1234}\\InprocServer32"), true));
    ASSERT_TRUE(clsid.WriteString(QString(), QStringLiteral("/opt/x.so")));
    // The path is the default value of the InprocServer32 key below the class id; an id without
    // that key gives an empty string.
    EXPECT_EQ(TxReg::GetClsidServerDllPath(QStringLiteral("{1234}")), QStringLiteral("/opt/x.so"));
    EXPECT_EQ(TxReg::GetClsidServerDllPath(QStringLiteral("{9999}")), QString());
}

TEST_F(TxRegTest, LogonShellIsReadButNeverReplaced)
{
    // With nothing stored, the name is empty and does not count as Explorer.
    EXPECT_EQ(TxWin::Boot_GetShellName(), QString());
    EXPECT_FALSE(TxWin::Boot_ShellNameIsExplorer());
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(
        reg.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"), true));
    // The spaces and the unusual case are deliberate: reading trims the spaces but keeps the case,
    // and the default-shell check ignores the case.
    ASSERT_TRUE(reg.WriteString(QStringLiteral("shell"), QStringLiteral(" Explorer.EXE ")));
    EXPECT_EQ(TxWin::Boot_GetShellName(), QStringLiteral("Explorer.EXE"));
    EXPECT_TRUE(TxWin::Boot_IsDefaultShellName());
    EXPECT_FALSE(TxWin::Boot_SetShellName(QStringLiteral("/opt/pp/app")));
    EXPECT_EQ(TxWin::Boot_GetShellName(), QStringLiteral("Explorer.EXE"));
}

} // namespace registrytest_detail
