/*
 * Creates, reads and changes shortcuts stored as small ini-style text files. A program's command
 * line passes through BuildExec and then EscapeValue on the way out, and through UnescapeValue and
 * then ParseExec on the way back, so the two pairs must stay exact opposites. CreateLink writes a
 * complete new text, while GetLinkFileInfo edits single keys of an existing entry and ends with
 * UpdateFile. The desktop and menu methods only work out a path and hand over to CreateLink. Web
 * addresses use a group of their own, which GetLinkDestUrl reads and GetLinkFileInfo does not
 * accept.
 */
#include "utils/system/xLinkFile.h"

#include "utils/system/IniFile.h"
#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace xlinkfile_detail {

// The group tells the two kinds of shortcut apart. CreateLink spells both names out in its texts,
// so a change here must be made there too.
const QString EntryGroup = QStringLiteral("Desktop Entry");
const QString UrlGroup = QStringLiteral("InternetShortcut");

QString Slashed(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString Local(const QString& path)
{
    return TxPath::ToLocalPath(path);
}

bool IsWebAddress(const QString& s)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+://"));
    return scheme.match(prim::Trim(s)).hasMatch();
}

bool EndsWithNoCase(const QString& s, const QString& ending)
{
    return s.endsWith(ending, Qt::CaseInsensitive);
}

// The name with the shortcut ending this platform uses in place of any other.
QString LinkFileName(const QString& name, bool webAddress)
{
    QString base = Slashed(name);
    // Only one ending is taken off: Setup.LNK becomes Setup.desktop, while tool.url.lnk becomes
    // tool.url.desktop.
    for (const QString& ending :
        {QStringLiteral(".lnk"), QStringLiteral(".desktop"), QStringLiteral(".url")}) {
        if (EndsWithNoCase(base, ending)) {
            base.chop(ending.size());
            break;
        }
    }
    return base + (webAddress ? QStringLiteral(".url") : QStringLiteral(".desktop"));
}

QString InFolder(const QString& folder, const QString& sub, const QString& name)
{
    // An empty sub adds no separator. Folder /m with sub Tools\Net and name a.desktop gives
    // /m/Tools/Net/a.desktop; CreateLink makes the folders that are missing.
    QString path = folder;
    if (!sub.isEmpty())
        path += QLatin1Char('/') + Slashed(sub);
    return path + QLatin1Char('/') + name;
}

// A string value of a desktop entry: backslash, line breaks, tab and a leading blank escaped.
QString EscapeValue(const QString& s)
{
    QString r;
    // The index is needed because only a blank at position 0 is escaped: blanks right after the
    // "=" do not count as part of a value, while later ones are kept as they are.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\'))
            r += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            r += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            r += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            r += QLatin1String("\\t");
        else if (c == QLatin1Char(' ') && i == 0)
            r += QLatin1String("\\s");
        else
            r += c;
    }
    return r;
}

QString UnescapeValue(const QString& s)
{
    QString r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A backslash at the very end has no partner and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == s.size()) {
            r += c;
            continue;
        }
        // Both characters are consumed together, so an escaped backslash followed by n gives a
        // backslash and an n, not a line break. An unknown escape keeps both of its characters.
        const QChar n = s.at(++i);
        if (n == QLatin1Char('s'))
            r += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            r += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            r += QLatin1Char('\r');
        else if (n == QLatin1Char('t'))
            r += QLatin1Char('\t');
        else if (n == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        else
            r += c + QString(n);
    }
    return r;
}

// The command line of an entry: the target quoted, "%" doubled (it starts field codes).
QString BuildExec(const QString& program, const QString& arguments)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : program) {
        // These four characters keep a special meaning inside double quotes and need a backslash
        // there. EscapeValue later doubles that backslash for the file.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    r += QLatin1Char('"');
    // The arguments are added as given, so any quoting they need must already be in them.
    if (!arguments.isEmpty())
        r += QLatin1Char(' ') + arguments;
    // Done after joining, so the arguments are covered too: %f becomes %%f and is passed on as
    // plain text, not as a field code.
    r.replace(QLatin1Char('%'), QLatin1String("%%"));
    return r;
}

void ParseExec(const QString& exec, QString& program, QString& arguments)
{
    // program is built up character by character and must start empty; arguments is assigned as a
    // whole further down.
    program.clear();
    qsizetype i = 0;
    while (i < exec.size() && exec.at(i) == QLatin1Char(' '))
        ++i;
    // "/opt/my app" -v gives program /opt/my app and arguments -v. Without quotes the program ends
    // at the first blank, so gimp %U gives gimp and %U.
    if (i < exec.size() && exec.at(i) == QLatin1Char('"')) {
        ++i;
        while (i < exec.size() && exec.at(i) != QLatin1Char('"')) {
            // The character after a backslash is taken literally, so an escaped quote does not end
            // the program.
            if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            program += exec.at(i++);
        }
        // Steps over the closing quote. When it is missing, i ends up past the end and mid() gives
        // an empty text, so there are no arguments.
        ++i;
    } else {
        while (i < exec.size() && exec.at(i) != QLatin1Char(' '))
            program += exec.at(i++);
    }
    arguments = prim::Trim(exec.mid(i));
    // Undoes the doubling from BuildExec; a single %, as in an entry written elsewhere, stays.
    program.replace(QLatin1String("%%"), QLatin1String("%"));
    arguments.replace(QLatin1String("%%"), QLatin1String("%"));
}

bool WriteText(const QString& path, const QString& text)
{
    const QFileInfo fi(path);
    // An existing file without its owner's write permission is refused before anything is written;
    // a path that does not exist yet passes.
    if (fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner))
        return false;
    return TAtomicFile::WriteBytes(path, text.toUtf8());
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString MenuFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

void SetOrDelete(TCustomIniFile& ini, const QString& key, const QString& value)
{
    // An empty value removes the key, and GetLinkFileInfo then reads it back as "".
    if (value.isEmpty())
        ini.DeleteKey(EntryGroup, key);
    else
        ini.WriteString(EntryGroup, key, EscapeValue(value));
}

void SetOrDeleteNumber(TCustomIniFile& ini, const QString& key, int value, int usual)
{
    // usual must equal the default GetLinkFileInfo reads for the same key, otherwise a removed key
    // would come back as another number.
    if (value == usual)
        ini.DeleteKey(EntryGroup, key);
    else
        ini.WriteInteger(EntryGroup, key, value);
}

} // namespace xlinkfile_detail

bool TxLinkFile::CreateLink(const QString& ASrcFilePath, const QString& ADestLinkFilePath)
{
    const QString destPath = xlinkfile_detail::Local(ADestLinkFilePath);
    if (ASrcFilePath.isEmpty() || destPath.isEmpty())
        return false;
    const QFileInfo dest(destPath);
    // The result is not checked here; a folder that could not be made shows up as a failed write
    // below.
    QDir().mkpath(dest.absolutePath());
    if (xlinkfile_detail::IsWebAddress(ASrcFilePath)) {
        // The address goes in without EscapeValue, matching GetLinkDestUrl, which returns the
        // stored text as it is.
        const QString text = QStringLiteral("[InternetShortcut]\r\nURL=%1\r\n").arg(prim::Trim(ASrcFilePath));
        return xlinkfile_detail::WriteText(dest.absoluteFilePath(), text);
    }
    // Converted only after the web address branch, since an address is not a file path.
    const QString srcPath = xlinkfile_detail::Local(ASrcFilePath);
    if (srcPath.isEmpty())
        return false;
    const QFileInfo src(srcPath);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // completeBaseName() drops only the last suffix: tool.v2.desktop is shown as tool.v2.
    text += QStringLiteral("Name=%1\n").arg(xlinkfile_detail::EscapeValue(dest.completeBaseName()));
    // Two layers of escaping, in this order: /a$b becomes "/a\$b" as a command line and "/a\\$b"
    // in the file.
    text += QStringLiteral("Exec=%1\n")
                .arg(xlinkfile_detail::EscapeValue(
                    xlinkfile_detail::BuildExec(src.absoluteFilePath(), QString())));
    text += QStringLiteral("Path=%1\n").arg(xlinkfile_detail::EscapeValue(src.absolutePath()));
    text += QStringLiteral("Terminal=false\n");
    if (!xlinkfile_detail::WriteText(dest.absoluteFilePath(), text))
        return false;
    // Desktops start only launchers marked executable.
    QFile::setPermissions(
        dest.absoluteFilePath(), QFile::permissions(dest.absoluteFilePath()) | QFileDevice::ExeOwner);
    return true;
}

bool TxLinkFile::CreateLinkAtDesktop(const QString& ASrcFilePath, const QString& ADestLinkFileName)
{
    // The kind of source decides the ending, not the name passed in: a web address saved as
    // Shop.lnk becomes Shop.url.
    const QString name
        = xlinkfile_detail::LinkFileName(ADestLinkFileName, xlinkfile_detail::IsWebAddress(ASrcFilePath));
    return CreateLink(
        ASrcFilePath, xlinkfile_detail::InFolder(xlinkfile_detail::DesktopFolder(), QString(), name));
}

bool TxLinkFile::CreateLinkAtProgram(
    const QString& ASrcFilePath, const QString& ADestLinkFileName, const QString& AFolderName)
{
    const QString name
        = xlinkfile_detail::LinkFileName(ADestLinkFileName, xlinkfile_detail::IsWebAddress(ASrcFilePath));
    return CreateLink(
        ASrcFilePath, xlinkfile_detail::InFolder(xlinkfile_detail::MenuFolder(), AFolderName, name));
}

bool TxLinkFile::CreateLinkAtStartmenu(
    const QString& ASrcFilePath, const QString& ADestLinkFileName, const QString& AFolderName)
{
    return CreateLinkAtProgram(ASrcFilePath, ADestLinkFileName, AFolderName);
}

QString TxLinkFile::GetLinkDestFileName(const QString& lnkFileName)
{
    LINK_FILE_INFO info;
    return GetLinkFileInfo(lnkFileName, info, false) ? info.FileName : QString();
}

QString TxLinkFile::TryGetLinkDestFileName(const QString& AFilePath)
{
    QString path = AFilePath;
    // The step limit ends a circle: with a.desktop and b.desktop pointing at each other, a start
    // at a.desktop comes back to a.desktop after six steps.
    for (int step = 0; step < 6 && !path.isEmpty() && ExtNameIsLnk(path); ++step) {
        const QString target = GetLinkDestFileName(path);
        // Without a target the path stays on the shortcut itself, so the caller gets that path and
        // not "".
        if (target.isEmpty())
            break;
        path = target;
    }
    return path;
}

QString TxLinkFile::GetLinkDestUrl(const QString& lnkFilePath)
{
    const QString path = xlinkfile_detail::Local(lnkFilePath);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    const TMemIniFile ini(path);
    return ini.ReadString(xlinkfile_detail::UrlGroup, QStringLiteral("URL"), QString());
}

bool TxLinkFile::ExtNameIsLnk(const QString& ALinkFileName)
{
    // ".url" is not counted, so TryGetLinkDestFileName returns such a path unchanged.
    const QString name = prim::Trim(ALinkFileName);
    return xlinkfile_detail::EndsWithNoCase(name, QStringLiteral(".lnk"))
        || xlinkfile_detail::EndsWithNoCase(name, QStringLiteral(".desktop"));
}

bool TxLinkFile::GetLinkFileInfo(const QString& lnkFileName, LINK_FILE_INFO& info, bool bSet)
{
    using namespace xlinkfile_detail;
    const QString path = Local(lnkFileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    TMemIniFile ini(path);
    // An Internet shortcut ends here. Up to this point info has not been touched, so on false the
    // caller's values are as they were.
    if (!ini.SectionExists(EntryGroup))
        return false;
    if (!bSet) {
        // Unescaping must come first, because ParseExec expects the command line with only its own
        // quoting left.
        ParseExec(UnescapeValue(ini.ReadString(EntryGroup, QStringLiteral("Exec"), QString())), info.FileName,
            info.Arguments);
        info.WorkDirectory = UnescapeValue(ini.ReadString(EntryGroup, QStringLiteral("Path"), QString()));
        info.IconLocation = UnescapeValue(ini.ReadString(EntryGroup, QStringLiteral("Icon"), QString()));
        info.IconIndex = ini.ReadInteger(EntryGroup, QStringLiteral("X-IconIndex"), 0);
        info.Description = UnescapeValue(ini.ReadString(EntryGroup, QStringLiteral("Comment"), QString()));
        info.ShowState = ini.ReadInteger(EntryGroup, QStringLiteral("X-ShowState"), 1);
        // The cast keeps the low 16 bits, so a stored 65537 reads as 1.
        info.HotKey = quint16(ini.ReadInteger(EntryGroup, QStringLiteral("X-HotKey"), 0));
        return true;
    }
    // Without a target the whole Exec key goes, and info.Arguments is not stored either.
    if (info.FileName.isEmpty())
        ini.DeleteKey(EntryGroup, QStringLiteral("Exec"));
    else
        ini.WriteString(
            EntryGroup, QStringLiteral("Exec"), EscapeValue(BuildExec(Local(info.FileName), info.Arguments)));
    // Just the keys named here and Exec are set or removed; others that CreateLink wrote, such as
    // Name, Type and Terminal, are not addressed.
    SetOrDelete(ini, QStringLiteral("Path"), Local(info.WorkDirectory));
    SetOrDelete(ini, QStringLiteral("Icon"), Local(info.IconLocation));
    SetOrDelete(ini, QStringLiteral("Comment"), info.Description);
    SetOrDelete(ini, QStringLiteral("X-RelativePath"), Slashed(info.RelativePath));
    // The last arguments 0, 1 and 0 repeat the defaults of the reading branch above and must
    // change together with them.
    SetOrDeleteNumber(ini, QStringLiteral("X-IconIndex"), info.IconIndex, 0);
    SetOrDeleteNumber(ini, QStringLiteral("X-ShowState"), info.ShowState, 1);
    SetOrDeleteNumber(ini, QStringLiteral("X-HotKey"), info.HotKey, 0);
    return ini.UpdateFile();
}
