#include "tools/screens/ToolsListParts.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DataSetTranslator.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/UiServices.h"

#include <QMenu>

void TToolsListParts::Build(TBaseFrameDataGrid* AFrame, TFbQuery& AQuery, const TToolsListSetup& ASetup,
    TDataSetModel*& ASource, TDataSetTranslator*& ATranslator, QMenu*& ARightMenu)
{
    AQuery.SetName(QLatin1String(ASetup.QueryName));
    AQuery.SetSQL(QLatin1String(ASetup.Select));
    TJxcListFrameParts::Define(AQuery, QLatin1String(ASetup.Table), ASetup.Calc);
    ASource = new TDataSetModel(&AQuery, AFrame);
    ASource->setObjectName(QStringLiteral("DataSource1"));
    ATranslator = new TDataSetTranslator(AFrame);
    ATranslator->setObjectName(QStringLiteral("DataSetTranslator1"));
    ATranslator->LangStrings1().SetText(QString::fromUtf8(ASetup.ColumnRules));
    ARightMenu = new QMenu(AFrame);
    ARightMenu->setObjectName(QStringLiteral("PopupMenuRight"));
}

bool TToolsListParts::Open(TFbQuery& AQuery, const TJxcListLoad& ALoad)
{
    if (!ALoad.Open(AnyDB(), AQuery))
        return false;
    AQuery.Last();
    return true;
}

bool TToolsListParts::ConfirmAndDelete(
    QWidget* AOwner, const QString& AQuestion, const std::function<bool(QString& AError)>& ADelete)
{
    if (TProcedure::MsgBox(
            AOwner, AQuestion, QStringLiteral("删除确认"), MsgFlags::YesNo | MsgFlags::IconQuestion)
        != MsgFlags::ResultYes)
        return false;
    QString error;
    if (!ADelete(error)) {
        TProcedure::MsgBox(AOwner, QStringLiteral("删除失败！\r\n\r\n%1").arg(error), QStringLiteral("删除"),
            MsgFlags::IconStop);
        return false;
    }
    return true;
}

void TToolsListParts::ShowSaveFailed(QWidget* AOwner, const QString& AError)
{
    TProcedure::MsgBox(
        AOwner, QStringLiteral("保存失败！\r\n\r\n%1").arg(AError), QString(), MsgFlags::IconStop);
}
