// The file dialogs and filter texts of TxFile. Dialogs go through Ui(); the
// starting folder is handed over as the file system knows it.
#include "utils/system/xFile.h"

#include "utils/system/OpenDialogHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xPath.h"
#include "utils/system/xWin.h"

namespace xfiledialogs_detail {

bool EndsWithDelimiter(const QString& APath)
{
    return APath.endsWith(QLatin1Char('/')) || APath.endsWith(QLatin1Char('\\'));
}

QString StartDir(const QString& AInitFilePath)
{
    const QString dir = TxPath::ExtractDir_WithSlant(AInitFilePath);
    return dir.isEmpty() ? QString() : TxPath::ToLocalPath(dir);
}

// A path ending with a delimiter is a folder: the dialog opens there and
// proposes no name.
QString ProposedName(const QString& AInitFilePath)
{
    return EndsWithDelimiter(AInitFilePath) ? QString() : TxPath::ExtractFileName(AInitFilePath);
}

} // namespace xfiledialogs_detail

QString TxFile::GetOpenFileDialogFilterText(const QString& AName, const QString& AFilter)
{
    return AName + QLatin1Char('|') + AFilter;
}

QString TxFile::GetOpenFileDialogFilterText(
    const QString& AName1, const QString& AFilter1, const QString& AName2, const QString& AFilter2)
{
    return GetOpenFileDialogFilterText(AName1, AFilter1) + QLatin1Char('|')
        + GetOpenFileDialogFilterText(AName2, AFilter2);
}

QString TxFile::GetOpenFileDialogFilterText(const QString& AName1, const QString& AFilter1,
    const QString& AName2, const QString& AFilter2, const QString& AName3, const QString& AFilter3)
{
    return GetOpenFileDialogFilterText(AName1, AFilter1, AName2, AFilter2) + QLatin1Char('|')
        + GetOpenFileDialogFilterText(AName3, AFilter3);
}

QString TxFile::SelectFile_OpenDialog(
    const QString& AInitFilePath, const QString& ATitle, const QString& AFilter)
{
    return Ui().OpenFileDialog(ATitle, AFilter, xfiledialogs_detail::StartDir(AInitFilePath),
        xfiledialogs_detail::ProposedName(AInitFilePath));
}

QString TxFile::SelectFile_SaveDialog(
    quintptr AHandle, const QString& AInitFilePath, const QString& ATitle, const QString& AFilter)
{
    Q_UNUSED(AHandle); // the dialog service places its dialogs itself
    const QString chosen = Ui().SaveFileDialog(ATitle, AFilter, xfiledialogs_detail::StartDir(AInitFilePath),
        xfiledialogs_detail::ProposedName(AInitFilePath));
    if (chosen.isEmpty() || xfiledialogs_detail::EndsWithDelimiter(chosen))
        return chosen;
    // A name typed without extension keeps the type of the proposed file.
    const QString defaultExt = TxPath::ExtractFileExt(AInitFilePath);
    if (defaultExt.size() < 2 || !TxPath::ExtractFileExt(chosen).isEmpty())
        return chosen;
    return TOpenDialogHelper::ConfirmedSavePath(chosen, chosen + defaultExt, ATitle);
}

QString TxFile::SelectFile_SaveDialog_Desktop(
    quintptr AHandle, const QString& AFileName, const QString& ATitle, const QString& AFilter)
{
    return SelectFile_SaveDialog(AHandle, TxWin::GetDesktopDir() + AFileName, ATitle, AFilter);
}
