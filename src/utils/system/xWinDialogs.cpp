// TxWin: the file-open, file-save and folder dialogs with the system's fixed
// filter texts, and the special folders. Dialogs go through Ui(); paths are
// handed to it as the file system knows them.

#include "utils/system/xWin.h"

#include "utils/system/OpenDialogHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"
#include "utils/text/xString.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace xwindialogs_detail {

// Guards the path conversion: an empty folder skips TxPath::ToLocalPath, so the dialogs get an
// empty starting folder whatever that conversion would make of one.
QString LocalDir(const QString& dir)
{
    return dir.isEmpty() ? QString() : TxPath::ToLocalPath(dir);
}

// Common route of the typed open dialogs below. The fixed true adds the all-files entry each time,
// so a caller must not take the extension of the chosen file for granted.
QString OpenWithFilter(
    const QString& AFilePath, const QString& ATitle, const QString& AName, const QString& AMask)
{
    return TxWin::ShowDialog_OpenFile(AFilePath, ATitle, AName, AMask, true);
}

QString SelectDir(const QString& ATitle, const QString& AOldDir)
{
    return Ui().SelectFolderDialog(ATitle, LocalDir(AOldDir));
}

} // namespace xwindialogs_detail

// --- file and folder dialogs ---

QString TxWin::ShowDialog_OpenFile(const QString& AFilePath)
{
    // Title and filter stay empty here, leaving both to Ui(). The path is split into folder and
    // file name because the dialog takes them as separate arguments, and only the folder goes
    // through LocalDir.
    return Ui().OpenFileDialog(QString(), QString(),
        xwindialogs_detail::LocalDir(TxPath::ExtractDir_NoSlant(AFilePath)),
        TxPath::ExtractFileName(AFilePath));
}

QString TxWin::ShowDialog_OpenFile(const QString& AFilePath, const QString& ATitle,
    const QString& AFilterText, const QString& AFilterExpress, bool IsAddAllFiles)
{
    // Both helpers work on this one string, so the order of the calls matters: the caller's own
    // entry goes in first and the all-files entry after it.
    QString filter;
    TOpenDialogHelper::AddFilter(filter, AFilterText, AFilterExpress);
    if (IsAddAllFiles)
        TOpenDialogHelper::AddFilter_AllFiles(filter);
    return Ui().OpenFileDialog(ATitle, filter,
        xwindialogs_detail::LocalDir(TxPath::ExtractDir_NoSlant(AFilePath)),
        TxPath::ExtractFileName(AFilePath));
}

QString TxWin::ShowDialog_OpenFile_csv(const QString& AFilePath, const QString& ATitle)
{
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("文本文档"), QStringLiteral("*.csv"));
}

QString TxWin::ShowDialog_OpenFile_jpg(const QString& AFilePath, const QString& ATitle)
{
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("jpg图片文件"), QStringLiteral("*.jpg"));
}

QString TxWin::ShowDialog_OpenFile_jpg_png(const QString& AFilePath, const QString& ATitle)
{
    // Both masks travel in one string, joined by "; ", and so belong to a single filter entry
    // instead of two the user would have to switch between.
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("jpg或者png图片文件"), QStringLiteral("*.jpg; *.png"));
}

QString TxWin::ShowDialog_OpenFile_txt(const QString& AFilePath, const QString& ATitle)
{
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("文本文档"), QStringLiteral("*.txt"));
}

QString TxWin::ShowDialog_OpenFile_xls(const QString& AFilePath, const QString& ATitle)
{
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("Microsoft Excel 文件"), QStringLiteral("*.xls"));
}

QString TxWin::ShowDialog_OpenFile_xls_csv(const QString& AFilePath, const QString& ATitle)
{
    return xwindialogs_detail::OpenWithFilter(
        AFilePath, ATitle, QStringLiteral("Excel或者csv文件"), QStringLiteral("*.xls; *.csv"));
}

QString TxWin::ShowDialog_SaveFile(const QString& AFilePath, const QString& ATitle)
{
    QString filter;
    TOpenDialogHelper::AddFilter_AllFiles(filter);
    // The folder test has to come first. A path naming an existing folder opens that folder with
    // no suggested file name; without the test its last part would be offered as the name of the
    // file to save.
    if (TxFile::DirExists(AFilePath))
        return Ui().SaveFileDialog(ATitle, filter, xwindialogs_detail::LocalDir(AFilePath), QString());
    return Ui().SaveFileDialog(ATitle, filter,
        xwindialogs_detail::LocalDir(TxPath::ExtractDir_NoSlant(AFilePath)),
        TxString::ExtractLastName(AFilePath));
}

QString TxWin::ShowDialog_SelectDir(const QString& AOldDir)
{
    // The plain call is the second variant, without a title of its own; only
    // ShowDialog_SelectDir_1 passes one.
    return ShowDialog_SelectDir_2(AOldDir);
}

QString TxWin::ShowDialog_SelectDir_1(const QString& AOldDir)
{
    return xwindialogs_detail::SelectDir(QStringLiteral("选择文件夹"), AOldDir);
}

QString TxWin::ShowDialog_SelectDir_2(const QString& AOldDir)
{
    return xwindialogs_detail::SelectDir(QString(), AOldDir);
}

QString TxWin::ShowDialog_SelectDir_3(const QString& AOldDir)
{
    // The folder dialog offers creating a folder anyway.
    return xwindialogs_detail::SelectDir(QString(), AOldDir);
}

// --- special folders and icons ---

QString TxWin::GetSpecialFolderDir(int folderid)
{
    // An empty answer is returned as it is, before TxPath::AddLastChar, so callers can test for a
    // missing folder with isEmpty(). A found path has its backslashes turned into slashes first.
    // The copy is needed because replace() changes the string it is called on.
    const QString path = Ui().SpecialFolderPath(folderid);
    return path.isEmpty() ? QString()
                          : TxPath::AddLastChar(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString TxWin::GetDesktopDir()
{
    // The number is handed unchanged to Ui().SpecialFolderPath, as in the getters below, so it has
    // to stay in step with the numbers that call accepts.
    return GetSpecialFolderDir(16);
}

QString TxWin::GetFavoritesDir()
{
    return GetSpecialFolderDir(6);
}

QString TxWin::GetProgramsDir()
{
    return GetSpecialFolderDir(2);
}

QString TxWin::GetStartmenuDir()
{
    return GetSpecialFolderDir(11);
}

QString TxWin::GetStartupDir()
{
    return GetSpecialFolderDir(7);
}

QString TxWin::GetSpecialDir_ProgramFiles_X86()
{
    return GetSpecialFolderDir(42);
}

QString TxWin::GetTempDir()
{
    // Qt supplies this folder, not Ui(), and already writes it with forward slashes, so only the
    // last character is added to match the other getters.
    return TxPath::AddLastChar(QDir::tempPath());
}

QString TxWin::GetWindowsDir()
{
    return GetSpecialFolderDir(36);
}

QString TxWin::GetSystemDir()
{
    return GetSpecialFolderDir(37);
}

QIcon TxWin::GetFileIcon_16x16(const QString& AFilePath)
{
    // Rebuilding the icon from one pixmap drops the other sizes, so a view cannot pick a larger
    // one. A null icon is caught first and returned as a plain empty icon.
    const QIcon icon = UiFileIcon(TxPath::ToLocalPath(AFilePath));
    return icon.isNull() ? QIcon() : QIcon(icon.pixmap(16, 16));
}
