// TxWin: opening files, folders, web addresses and mail with the desktop,
// showing an item in the file manager, and the desktop's settings pages.
// Every call goes through Ui(), so tests see what would have been opened.

#include "utils/system/xWin.h"

#include "utils/system/UiServices.h"
#include "utils/system/xEncode.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace xwinshell_detail {

// The web search opened by Shell_OpenUrl_Baidu.
const char* const kSearchHost = "www.baidu.com";

// "http:", "mailto:", "file:" ... but not a drive letter ("C:").
bool IsUrl(const QString& s)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(s).hasMatch();
}

// Addresses go to the desktop as they are, paths as the file system knows them.
QString ShellTarget(const QString& s)
{
    return IsUrl(s) ? s : TxPath::ToLocalPath(s);
}

bool FileExists(const QString& path)
{
    const QString local = TxPath::ToLocalPath(path);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

bool Open(const QString& fileOrUrl)
{
    const QString target = ShellTarget(fileOrUrl.trimmed());
    return !target.isEmpty() && Ui().OpenWithShell(target);
}

// Without a file manager the user still learns where the item is.
void TellWhere(const QString& ALocal)
{
    TxWin::MsgBox(
        QStringLiteral("无法打开文件管理器。位置：\r\n\r\n%1").arg(QDir::toNativeSeparators(ALocal)),
        QStringLiteral("打开文件夹"), MsgFlags::IconInformation);
}

bool Select(const QString& path)
{
    const QString local = TxPath::ToLocalPath(path);
    if (local.isEmpty())
        return false;
    if (Ui().ShowInFileManager(local))
        return true;
    TellWhere(local);
    return false;
}

QString Slashed(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace xwinshell_detail

bool TxWin::Shell_Verb(const QString& AFilePath, const QString& AVerb, int)
{
    // The verbs the desktop has a meaning for; any other fails, as an
    // unregistered verb does.
    const QString verb = AVerb.trimmed().toLower();
    if (verb.isEmpty() || verb == QLatin1String("open") || verb == QLatin1String("explore")
        || verb == QLatin1String("edit"))
        return xwinshell_detail::Open(AFilePath);
    if (verb == QLatin1String("print") || verb == QLatin1String("printto")) {
        const QString local = TxPath::ToLocalPath(AFilePath);
        return !local.isEmpty() && Ui().PrintWithShell(local);
    }
    return false;
}

bool TxWin::Shell_OpenFile(const QString& AFilePath, int AShowCommand)
{
    if (Shell_Verb(AFilePath, QStringLiteral("open"), AShowCommand))
        return true;
    // The user asked to see the file: without a program for it on the
    // desktop they still learn where it is.
    if (xwinshell_detail::FileExists(AFilePath))
        MsgBox(QStringLiteral("没有找到可以打开这个文件的软件，请用其它软件打开它：\r\n\r\n%1")
                   .arg(QDir::toNativeSeparators(TxPath::ToLocalPath(AFilePath))),
            QStringLiteral("打开文件"), MsgFlags::IconInformation);
    return false;
}

bool TxWin::Shell_RunFile(const QString& AFilePath, int AShowCommand)
{
    return Shell_OpenFile(AFilePath, AShowCommand);
}

bool TxWin::Shell_PrintFile(const QString& AFilePath, int AShowCommand)
{
    return Shell_Verb(AFilePath, QStringLiteral("print"), AShowCommand);
}

bool TxWin::Shell_OpenFolder(const QString& sDir, int)
{
    if (!TxFile::DirExists(sDir))
        return false;
    const QString local = TxPath::ToLocalPath(sDir);
    if (!Ui().OpenWithShell(local))
        xwinshell_detail::TellWhere(local);
    return true; // the folder exists, whatever the desktop answers
}

bool TxWin::Shell_OpenFolder_OrParent(const QString& sDir)
{
    const QString existing = TxPath::LoopGetParentDir_MustExists(sDir);
    return !existing.isEmpty() && Shell_OpenFolder(existing, 1);
}

bool TxWin::Shell_OpenHomePage(const QString& StrPageName)
{
    return xwinshell_detail::Open(StrPageName);
}

bool TxWin::Shell_OpenUrl_WithDefaultBrowser(const QString& url)
{
    return xwinshell_detail::Open(url);
}

bool TxWin::Shell_OpenMail(const QString& StrMailName)
{
    return Ui().OpenWithShell(QStringLiteral("mailto:") + StrMailName);
}

bool TxWin::Shell_OpenUrl_WithIE(const QString& url)
{
    return Shell_OpenUrl_WithDefaultBrowser(url);
}

bool TxWin::Shell_OpenUrl_Baidu(const QString& AKey)
{
    return Shell_OpenUrl_WithDefaultBrowser(
        QStringLiteral("https://%1/s?wd=%2")
            .arg(QLatin1String(xwinshell_detail::kSearchHost), TxEncode::ChsToUTF8_Baidu(AKey)));
}

bool TxWin::Shell_SelectFile(const QString& AFilePath)
{
    return xwinshell_detail::Select(AFilePath);
}

bool TxWin::Shell_SelectDir(const QString& ADirPath)
{
    return xwinshell_detail::Select(ADirPath);
}

bool TxWin::Shell_SelectFile_OrOpenParentDir(const QString& AFilePath)
{
    if (xwinshell_detail::FileExists(AFilePath))
        return Shell_SelectFile(AFilePath);
    return Shell_OpenFolder(TxPath::ExtractDir_WithSlant(AFilePath), 1);
}

bool TxWin::Shell_SelectDir_OrOpenParentDir(const QString& ADirPath)
{
    if (TxFile::DirExists(ADirPath))
        return Shell_SelectDir(ADirPath);
    return Shell_OpenFolder(TxPath::ExtractDir_WithSlant(ADirPath), 1);
}

bool TxWin::Shell_LocateFileForDirectory(const QString& AFilePath)
{
    if (xwinshell_detail::FileExists(AFilePath))
        return Shell_SelectFile(AFilePath);
    const QString path = xwinshell_detail::Slashed(AFilePath);
    const QString parent = TxPath::ExtractDir_NoSlant(path);
    if (parent.isEmpty() || parent == path)
        return false;
    const QString existing = TxPath::LoopGetParentDir_MustExists(parent);
    return !existing.isEmpty() && Shell_OpenFolder(existing, 1);
}

void TxWin::OpenControlPanel_Printers()
{
    if (Ui().OpenSystemSettings(QStringLiteral("printers")))
        return;
    MsgBox(QStringLiteral("没有找到系统的打印机设置程序。\r\n\r\n"
                          "添加打印机：请安装系统的打印机设置程序（system-config-printer）"
                          "或 CUPS 打印服务，再从这里打开；CUPS 的设置页面是 http://localhost:631 。\r\n"
                          "没有打印机时，打印时可以选择 PDF 文件，把快递单保存成 PDF。"),
        QStringLiteral("打印机设置"), MsgFlags::IconInformation);
}

void TxWin::OpenControlPanel_SecurityAndMaintenance()
{
    Ui().OpenSystemSettings(QStringLiteral("security"));
}
