#include "utils/system/OpenDialogHelper.h"

#include "utils/system/UiServices.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace TOpenDialogHelper {

void AddFilter(QString& AFilter, const QString& ADescription, const QString& AMask)
{
    QString description = ADescription;
    if (!description.contains(QLatin1Char('(')))
        description += QStringLiteral("(%1)").arg(AMask);
    const QString pair = description + QLatin1Char('|') + AMask;
    AFilter = AFilter.isEmpty() ? pair : AFilter + QLatin1Char('|') + pair;
}

void AddFilter_AllFiles(QString& AFilter)
{
    AddFilter(AFilter, QStringLiteral("全部文件"), QStringLiteral("*.*"));
}

void AddFilter_Pictures(QString& AFilter)
{
    AddFilter(AFilter, QStringLiteral("图片文件(*.bmp;*.jpg;*.jpeg;*.png)"),
        QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png"));
}

void AddFilter_Csv(QString& AFilter)
{
    AddFilter(AFilter, QStringLiteral("csv文件"), QStringLiteral("*.csv"));
}

void AddFilter_Excel(QString& AFilter)
{
    AddFilter(AFilter, QStringLiteral("Excel文件"), QStringLiteral("*.xls"));
}

void ClearFilter(QString& AFilter)
{
    AFilter.clear();
}

QString WorkbookPath(const QString& APath)
{
    if (APath.isEmpty())
        return APath;
    const QString suffix = QFileInfo(APath).suffix();
    if (suffix.isEmpty())
        return APath + QStringLiteral(".xlsx");
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return APath.chopped(3) + QStringLiteral("xlsx");
    return APath;
}

QString ConfirmedSavePath(const QString& AChosen, const QString& AWritten, const QString& ATitle)
{
    if (AWritten.isEmpty() || AWritten == AChosen)
        return AWritten; // the dialog asked about this name itself
    const QFileInfo written(AWritten);
    if (!written.exists())
        return AWritten;
    // The save dialog's own question, in its own words.
    const QString text
        = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
              .arg(written.fileName());
    const int answer = Ui().MessageBox(text, ATitle, MsgFlags::YesNo | MsgFlags::IconWarning | 0x100);
    return answer == MsgFlags::ResultYes ? AWritten : QString();
}

QString ConfirmedWorkbookPath(const QString& AChosen, const QString& ATitle)
{
    return ConfirmedSavePath(AChosen, WorkbookPath(AChosen), ATitle);
}

} // namespace TOpenDialogHelper
