/*
 * Keeps Windows-style settings such as file types, autorun entries and the time format in the
 * TRegistry store, and for file types and Run entries also writes the files a Linux desktop reads.
 * The helpers in xreg_detail do most of the work; many TxReg methods only choose the root key. A
 * Run entry is a pair, a registry value and an autostart file, and counts as present only with
 * both. An association takes two steps, first the type, then the program that opens it; each
 * writes its files before its registry value.
 */
#include "utils/system/xReg.h"

#include "utils/system/xPath.h"
#include "utils/system/xWin.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace xreg_detail {

// Paths below a root key given separately: the Run key serves both the user and the machine root,
// International only the user, RunServices and the policy key only the machine.
const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kRunServicesKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunServices");
const QString kInternationalKey = QStringLiteral("Control Panel\\International");
const QString kUacKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System");

// A missing value and one stored as "" both return ""; found tells them apart. An empty name means
// the key's default value.
QString ReadStringValue(HKEY root, const QString& path, const QString& name, bool* found = nullptr)
{
    TRegistry reg(root);
    QString value;
    const bool ok = reg.OpenKeyReadOnly(path) && reg.TryReadString(name, value);
    if (found)
        *found = ok;
    return ok ? value : QString();
}

bool WriteStringValue(HKEY root, const QString& path, const QString& name, const QString& value)
{
    TRegistry reg(root);
    return reg.OpenKey(path, true) && reg.WriteString(name, value);
}

bool DeleteStringValue(HKEY root, const QString& path, const QString& name)
{
    TRegistry reg(root);
    // A key that does not open is taken as holding no such value, so deleting something absent
    // succeeds.
    if (!reg.OpenKeyReadOnly(path))
        return true;
    return reg.DeleteValue(name);
}

QString UserConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString UserDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString SystemConfigDir()
{
    // Only the first folder of the list is used: "/a:/b" gives "/a". Skipping empty parts makes an
    // unset variable or a lone ":" fall back to /etc/xdg.
    const QStringList dirs
        = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first();
}

// A run name as a file name: no folders, no hidden files, no control characters.
QString SafeFileName(const QString& name)
{
    QString result;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            result += QLatin1Char('_');
        else
            result += c;
    }
    // This covers "." and ".." as well: ".x" becomes "_.x" and "" becomes "_".
    if (result.isEmpty() || result.startsWith(QLatin1Char('.')))
        result.prepend(QLatin1Char('_'));
    return result;
}

// A value of a desktop entry: backslashes and breaks escaped.
QString DesktopEscape(const QString& s)
{
    QString result;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A space is escaped only at the very start, where a reader would drop it as a blank after
        // the "=".
        if (c == QLatin1Char('\\'))
            result += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (c == QLatin1Char(' ') && result.isEmpty())
            result += QLatin1String("\\s");
        else
            result += c;
    }
    return result;
}

// One argument of an Exec line: "%" doubled; quoted when it holds a reserved
// character, with ", `, $ and \ escaped inside the quotes.
QString ExecQuote(const QString& arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // "%" starts a field code such as %f in an Exec line, so a literal one must be doubled.
    const QString escaped = QString(arg).replace(QLatin1Char('%'), QLatin1String("%%"));
    // An empty argument must still appear, as a pair of quotes, or the ones after it would move
    // up.
    bool needsQuotes = escaped.isEmpty();
    for (const QChar c : escaped) {
        if (reserved.contains(c))
            needsQuotes = true;
    }
    if (!needsQuotes)
        return escaped;
    // The argument a b$c becomes "a b\$c". DesktopEscape later doubles that backslash, because a
    // reader undoes the escapes of the value before it looks at the quoting.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : escaped) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// The Exec line for a command line text; "" when it names no program.
QString ExecLineOf(const QString& commandLine)
{
    QString program;
    QStringList args;
    if (!TxWin::SplitCommandLine(commandLine, program, args))
        return QString();
    // Only the program goes through ToLocalPath; arguments stay as typed. With C: on "/", the
    // program C:\Tools\a b.exe ends up as "/Tools/a b.exe", quoted for its space. An unmapped
    // drive leaves no program and so no line.
    program = TxPath::ToLocalPath(program);
    if (program.isEmpty())
        return QString();
    QStringList items {ExecQuote(program)};
    for (const QString& arg : args)
        items << ExecQuote(arg);
    return items.join(QLatin1Char(' '));
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return TAtomicFile::WriteBytes(path, bytes);
}

bool WriteAutostartEntry(const QString& path, const QString& runName, const QString& execLine)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the run name is not
    // replaced by the command.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(DesktopEscape(runName), DesktopEscape(execLine));
    return WriteFileAtomically(path, text.toUtf8());
}

bool RemoveFileIfPresent(const QString& path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The run name as the store keeps it (value names match ignoring case, the
// autostart file name does not), or the given one when it is new.
QString StoredRunName(HKEY root, const QString& runName)
{
    TRegistry reg(root);
    if (reg.OpenKeyReadOnly(kRunKey)) {
        const QStringList names = reg.GetValueNames();
        // With "MyApp" stored, "myapp" yields "MyApp", so the existing MyApp.desktop is found and
        // no second file appears beside it.
        for (const QString& name : names) {
            if (name.compare(runName, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return runName;
}

QString AutostartFileOf(HKEY root, const QString& runName)
{
    return root == HKEY_LOCAL_MACHINE ? TxReg::MachineAutostartFile(runName)
                                      : TxReg::UserAutostartFile(runName);
}

// The two halves hold different texts: the file gets the converted Exec line, the Run value the
// command line exactly as passed, which RunEntryExists later compares. An empty name or a command
// without a usable program fails before anything is written.
bool AddRunEntry(HKEY root, const QString& runName, const QString& commandLine)
{
    const QString execLine = ExecLineOf(commandLine);
    if (execLine.isEmpty() || runName.isEmpty())
        return false;
    const QString autostartFile = AutostartFileOf(root, StoredRunName(root, runName));
    if (!WriteAutostartEntry(autostartFile, runName, execLine))
        return false;
    if (!WriteStringValue(root, kRunKey, runName, commandLine)) {
        // Without its value the file is taken back, so that a failed add does not start the
        // program at the next login.
        QFile::remove(autostartFile);
        return false;
    }
    return true;
}

bool RunEntryExists(HKEY root, const QString& runName, const QString& commandLine)
{
    bool found = false;
    const QString stored = ReadStringValue(root, kRunKey, runName, &found);
    if (!found)
        return false;
    // Quotes and the case of A to Z do not count: a stored "C:\a.exe" /s matches c:\A.EXE /s.
    // Another difference, even an extra space, makes the entry count as absent.
    const QString a = QString(stored).remove(QLatin1Char('"'));
    const QString b = QString(commandLine).remove(QLatin1Char('"'));
    return prim::SameTextAscii(a, b)
        && QFileInfo::exists(AutostartFileOf(root, StoredRunName(root, runName)));
}

bool DeleteRunEntry(HKEY root, const QString& runName)
{
    // The file goes first because StoredRunName finds its exact name through the value, which must
    // still be there. Both removals are tried even if one fails, and success needs both.
    const bool fileGone = RemoveFileIfPresent(AutostartFileOf(root, StoredRunName(root, runName)));
    const bool valueGone = DeleteStringValue(root, kRunKey, runName);
    return valueGone && fileGone;
}

// Lets through ASCII letters, digits, "_", "+" and "-" only, so an extension can stand unescaped
// in file names, the MimeType line and registry paths. A dot is refused: "tar.gz" and ".txt" both
// fail.
bool IsValidExtName(const QString& ext)
{
    if (ext.isEmpty())
        return false;
    for (const QChar c : ext) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || prim::IsAsciiDigit(c)
            || c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

QString XmlEscape(const QString& s)
{
    return s.toHtmlEscaped();
}

// Lets the desktop see new file types and handlers; best effort.
void RefreshDesktopDatabase(const QString& program, const QString& folder)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return;
    // The caller is blocked meanwhile: up to 5 seconds for the start and 15 for the end, after
    // which the tool is killed. Nothing is returned, so a missing tool or a failed run does not
    // fail the association.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, {folder});
    if (process.waitForStarted(5000) && !process.waitForFinished(15000))
        process.kill();
}

// Sets "mime=desktop" in the [Default Applications] group of mimeapps.list,
// keeping every other line.
bool SetDefaultApplication(const QString& mimeType, const QString& desktopFile)
{
    const QString path = QDir(UserConfigHome()).filePath(QStringLiteral("mimeapps.list"));
    QStringList lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        // split leaves an empty last item after the final line break; dropping it keeps the file
        // from growing by a blank line with each save.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QString group = QStringLiteral("[Default Applications]");
    const QString entry = mimeType + QLatin1Char('=') + desktopFile + QLatin1Char(';');
    qsizetype groupLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == group) {
            groupLine = i;
            break;
        }
    }
    if (groupLine < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << group << entry;
    } else {
        // end becomes the index of the next group header, or the line count, so the same key in
        // another group stays untouched.
        qsizetype end = groupLine + 1;
        while (end < lines.size() && !lines.at(end).trimmed().startsWith(QLatin1Char('[')))
            ++end;
        bool replaced = false;
        for (qsizetype i = groupLine + 1; i < end; ++i) {
            const QString line = lines.at(i).trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Lines without "=" or without a key before it are passed over. The first match loses
            // its whole former value, even a list of several desktop files.
            if (eq > 0 && line.left(eq).trimmed() == mimeType) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        // Directly below the header the new line is sure to lie inside the group, even when blank
        // lines end it.
        if (!replaced)
            lines.insert(groupLine + 1, entry);
    }
    return WriteFileAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace xreg_detail

// --- file association ---

bool TxReg::AssoFile_CreateExtName(const QString& AExtNameNoDot)
{
    using namespace xreg_detail;
    // "Doc" gives the MIME type application/x-doc, the file packages/DocFile.xml with the pattern
    // *.Doc, and the registry key .Doc naming the class DocFile. AssoFile_CreateShellOpen builds
    // the same type and class names, so both must change together.
    if (!IsValidExtName(AExtNameNoDot))
        return false;
    const QString mimeType = MimeTypeOfExt(AExtNameNoDot);
    const QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                         "  <mime-type type=\"%1\">\n"
                         "    <comment>%2</comment>\n"
                         "    <glob pattern=\"*.%3\"/>\n"
                         "  </mime-type>\n"
                         "</mime-info>\n")
              .arg(XmlEscape(mimeType), XmlEscape(AExtNameNoDot + QLatin1String("File")),
                  XmlEscape(AExtNameNoDot));
    const QString mimeFolder = QDir(UserDataHome()).filePath(QStringLiteral("mime"));
    const QString package
        = QDir(mimeFolder).filePath(QStringLiteral("packages/%1File.xml").arg(AExtNameNoDot));
    if (!WriteFileAtomically(package, xml.toUtf8()))
        return false;
    RefreshDesktopDatabase(QStringLiteral("update-mime-database"), mimeFolder);
    return WriteStringValue(HKEY_CLASSES_ROOT, QLatin1Char('.') + AExtNameNoDot, QString(),
        AExtNameNoDot + QLatin1String("File"));
}

bool TxReg::AssoFile_CreateShellOpen(const QString& AExtNameNoDot, const QString& AExeFilePath)
{
    using namespace xreg_detail;
    if (!IsValidExtName(AExtNameNoDot))
        return false;
    // An unmapped drive letter fails here, before anything is written; whether the program exists
    // is not checked.
    const QString program = TxPath::ToLocalPath(AExeFilePath);
    if (program.isEmpty())
        return false;
    const QString className = AExtNameNoDot + QLatin1String("File");
    const QString mimeType = MimeTypeOfExt(AExtNameNoDot);
    const QString desktopName = className + QLatin1String(".desktop");
    const QString appsFolder = QDir(UserDataHome()).filePath(QStringLiteral("applications"));
    // The program is quoted for the Exec line first, then escaped as an entry value. %f stays
    // outside the quotes as the field code for the opened file, and arg leaves it alone because no
    // digit follows the "%".
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2 %f\n"
                                         "MimeType=%3;\n"
                                         "NoDisplay=true\n")
                              .arg(DesktopEscape(className), DesktopEscape(ExecQuote(program)), mimeType);
    if (!WriteFileAtomically(QDir(appsFolder).filePath(desktopName), entry.toUtf8()))
        return false;
    // The desktop file is written before mimeapps.list names it, so the list does not point to an
    // entry that could not be made.
    if (!SetDefaultApplication(mimeType, desktopName))
        return false;
    RefreshDesktopDatabase(QStringLiteral("update-desktop-database"), appsFolder);
    // The registry keeps the Windows form, the path as passed and a literal "%1" for the file:
    // D:\a.exe gives "D:\a.exe" "%1".
    const QString command = QStringLiteral("\"%1\" \"%2\"").arg(AExeFilePath, QStringLiteral("%1"));
    return WriteStringValue(
        HKEY_CLASSES_ROOT, className + QLatin1String("\\Shell\\Open\\command"), QString(), command);
}

bool TxReg::AssoFile(const QString& AExtName, const QString& AExeFilePath)
{
    // One leading dot is accepted, so ".txt" and "txt" mean the same; "." alone fails.
    const QString ext = AExtName.startsWith(QLatin1Char('.')) ? AExtName.mid(1) : AExtName;
    if (ext.isEmpty())
        return false;
    // Held in variables so that the second step runs even when the first fails; a half-made
    // association still returns false.
    const bool typeDone = AssoFile_CreateExtName(ext);
    const bool openDone = AssoFile_CreateShellOpen(ext, AExeFilePath);
    return typeDone && openDone;
}

// Takes two lookups: the extension key, dot included (".txt"), gives the class name, and the class
// gives the command for the verb. The result is the stored command line as a whole, not a bare
// path.
QString TxReg::GetFileAssoPath(const QString& AExtFileName, const QString& AVerb)
{
    using namespace xreg_detail;
    bool found = false;
    const QString className = ReadStringValue(HKEY_CLASSES_ROOT, AExtFileName, QString(), &found);
    if (!found || className.isEmpty())
        return QString();
    return ReadStringValue(
        HKEY_CLASSES_ROOT, QStringLiteral("%1\\shell\\%2\\command").arg(className, AVerb), QString());
}

QString TxReg::GetClsidServerDllPath(const QString& sGuid)
{
    return xreg_detail::ReadStringValue(
        HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\%1\\InprocServer32").arg(sGuid), QString());
}

// --- time format ---

bool TxReg::WindowsTimeIs24Format()
{
    const QString format = xreg_detail::ReadStringValue(
        HKEY_CURRENT_USER, xreg_detail::kInternationalKey, QStringLiteral("sTimeFormat"));
    // Only these two formats count; a missing value or one like "HH:mm" gives false.
    return format == QLatin1String("H:mm:ss") || format == QLatin1String("HH:mm:ss");
}

void TxReg::SetWindowsTimeFormat(bool AIs24Format)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(xreg_detail::kInternationalKey, true))
        return;
    if (AIs24Format) {
        reg.WriteString(QStringLiteral("iTime"), QStringLiteral("1"));
        reg.WriteString(QStringLiteral("iTimePrefix"), QStringLiteral("0"));
        reg.WriteString(QStringLiteral("sTime"), QStringLiteral(":"));
        reg.WriteString(QStringLiteral("sTimeFormat"), QStringLiteral("H:mm:ss"));
    } else {
        reg.WriteString(QStringLiteral("iTime"), QStringLiteral("0"));
        reg.WriteString(QStringLiteral("iTimePrefix"), QStringLiteral("1"));
        reg.WriteString(QStringLiteral("sTimeFormat"), QStringLiteral("tth:mm:ss"));
    }
}

bool TxReg::WindowsTimeIsAmFmOrChsAmFm()
{
    using namespace xreg_detail;
    const QString am = ReadStringValue(HKEY_CURRENT_USER, kInternationalKey, QStringLiteral("s1159"));
    const QString fm = ReadStringValue(HKEY_CURRENT_USER, kInternationalKey, QStringLiteral("s2359"));
    const bool amOk = prim::SameTextAscii(am, QStringLiteral("AM")) || am == QStringLiteral("上午");
    const bool fmOk = prim::SameTextAscii(fm, QStringLiteral("FM")) || fm == QStringLiteral("下午");
    return amOk && fmOk;
}

void TxReg::SetWindowsTimeAMFM(const QString& sAm, const QString& sFm)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(xreg_detail::kInternationalKey, true))
        return;
    reg.WriteString(QStringLiteral("s1159"), sAm);
    reg.WriteString(QStringLiteral("s2359"), sFm);
}

// --- user account control ---

bool TxReg::GetEnableUAC(bool& AEnable)
{
    TRegistry reg(HKEY_LOCAL_MACHINE);
    int value = 0;
    if (!reg.OpenKeyReadOnly(xreg_detail::kUacKey)
        || !reg.TryReadInteger(QStringLiteral("EnableLUA"), value)) {
        // AEnable is false both for a stored value other than 1 and for a failed read; only the
        // return value tells them apart.
        AEnable = false;
        return false;
    }
    AEnable = value == 1;
    return true;
}

bool TxReg::SetEnableUAC(bool)
{
    return false;
}

// --- autorun entries ---

bool TxReg::HKCU_AutoRun_Add(const QString& ARunName, const QString& ACommandLine)
{
    return xreg_detail::AddRunEntry(HKEY_CURRENT_USER, ARunName, ACommandLine);
}

bool TxReg::HKLM_AutoRun_Add(const QString& ARunName, const QString& ACommandLine)
{
    return xreg_detail::AddRunEntry(HKEY_LOCAL_MACHINE, ARunName, ACommandLine);
}

bool TxReg::HKCU_AutoRun_IsExist(const QString& ARunName, const QString& ACommandLine)
{
    return xreg_detail::RunEntryExists(HKEY_CURRENT_USER, ARunName, ACommandLine);
}

bool TxReg::HKLM_AutoRun_IsExist(const QString& ARunName, const QString& ACommandLine)
{
    return xreg_detail::RunEntryExists(HKEY_LOCAL_MACHINE, ARunName, ACommandLine);
}

bool TxReg::HKCU_AutoRun_Delete(const QString& ARunName)
{
    return xreg_detail::DeleteRunEntry(HKEY_CURRENT_USER, ARunName);
}

bool TxReg::HKLM_AutoRun_Delete(const QString& ARunName)
{
    return xreg_detail::DeleteRunEntry(HKEY_LOCAL_MACHINE, ARunName);
}

bool TxReg::AddAutoRun(const QString& KeyName, const QString& FileName)
{
    return HKLM_AutoRun_Add(KeyName, FileName);
}

bool TxReg::DeleteAutoRun(const QString& KeyName)
{
    return HKLM_AutoRun_Delete(KeyName);
}

// Only the registry value is kept; unlike for the Run key, no autostart file is written.
bool TxReg::AddAutoRunServices(const QString& KeyName, const QString& FileName)
{
    return xreg_detail::WriteStringValue(HKEY_LOCAL_MACHINE, xreg_detail::kRunServicesKey, KeyName, FileName);
}

bool TxReg::DeleteAutoRunServices(const QString& KeyName)
{
    return xreg_detail::DeleteStringValue(HKEY_LOCAL_MACHINE, xreg_detail::kRunServicesKey, KeyName);
}

// --- key names and general writes ---

HKEY TxReg::StrToHKey(const QString& StrRootKey)
{
    const HKEY key = TRegistry::RootByName(StrRootKey);
    // 0 stands for an unknown root name, which thus ends up at the current user's key without an
    // error.
    return key != 0 ? key : HKEY_CURRENT_USER;
}

QString TxReg::HKeyToStr(HKEY AHKey)
{
    return TRegistry::RootName(AHKey);
}

QString TxReg::GetRegDisplayPath(HKEY ARegKey, const QString& ARegPath)
{
    // Other roots give the bare path, so the text alone does not show which of them was meant.
    if (ARegKey == HKEY_LOCAL_MACHINE || ARegKey == HKEY_CURRENT_USER || ARegKey == HKEY_CLASSES_ROOT)
        return TRegistry::RootName(ARegKey) + QLatin1Char('\\') + ARegPath;
    return ARegPath;
}

bool TxReg::WriteInteger(HKEY ARootKey, const QString& APath, const QString& AName, int AValue)
{
    TRegistry reg(ARootKey);
    return reg.OpenKey(APath, true) && reg.WriteInteger(AName, AValue);
}

bool TxReg::LocateRegeditPath(const QString&, const QString&)
{
    return false;
}

bool TxReg::OpenDeviceMgr_LocateDeviceGroup(const QString&)
{
    return false;
}

// --- where the desktop files go ---

QString TxReg::UserAutostartFile(const QString& ARunName)
{
    // "My/App" lands in autostart/My_App.desktop. Adding, checking and deleting an entry get their
    // path here or from MachineAutostartFile, so a changed naming rule would lose sight of files
    // already written.
    return QDir(xreg_detail::UserConfigHome())
        .filePath(QStringLiteral("autostart/%1.desktop").arg(xreg_detail::SafeFileName(ARunName)));
}

QString TxReg::MachineAutostartFile(const QString& ARunName)
{
    return QDir(xreg_detail::SystemConfigDir())
        .filePath(QStringLiteral("autostart/%1.desktop").arg(xreg_detail::SafeFileName(ARunName)));
}

QString TxReg::MimeTypeOfExt(const QString& AExtNameNoDot)
{
    // Lower case makes "TXT" and "txt" share one MIME type, though their class names keep the case
    // given.
    return QLatin1String("application/x-") + AExtNameNoDot.toLower();
}
