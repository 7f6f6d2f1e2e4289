/*
 * Assembles the list frames of the small tools and runs the steps their lists share. Build
 * prepares the query first, then creates the model on it, the translator and an empty right-click
 * menu as children of the frame, handing each back through a reference parameter. AddEditButtons
 * wires the tool bar to callbacks, which can in turn use Open, ConfirmAndDelete and ShowAdded. The
 * static helpers keep no state between calls: what they work on comes in as arguments, and success
 * goes back as a bool.
 */
#include "tools/screens/ToolsListParts.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DataSetTranslator.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/UiServices.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TToolsFrameDataGrid::TToolsFrameDataGrid(
    QWidget* AParent, const TToolsListSetup& ASetup, const TDataSetNotifyEvent& ACalcFields)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    FQuery->OnCalcFields = ACalcFields;
    TToolsListParts::Build(this, *FQuery, ASetup, DataSource1, DataSetTranslator1, PopupMenuRight);
}

TToolsFrameDataGrid::~TToolsFrameDataGrid()
{
    // Saving belongs in the destructor body: FQuery and the child widgets still exist here and are
    // destroyed only after it ends.
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TToolsListParts::Build(TBaseFrameDataGrid* AFrame, TFbQuery& AQuery, const TToolsListSetup& ASetup,
    TDataSetModel*& ASource, TDataSetTranslator*& ATranslator, QMenu*& ARightMenu)
{
    // QueryName, Select and Table are read as Latin-1, one character per byte, so they must stay
    // plain ASCII; only ColumnRules is decoded as UTF-8 and may hold Chinese text.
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
    // A failed load returns before the cursor is moved, so Last() runs only on a query that was
    // opened.
    if (!ALoad.Open(AnyDB(), AQuery))
        return false;
    AQuery.Last();
    return true;
}

bool TToolsListParts::ConfirmAndDelete(
    QWidget* AOwner, const QString& AQuestion, const std::function<bool(QString& AError)>& ADelete)
{
    // Any answer but Yes, closing the box included, leaves without calling ADelete; No is the
    // preset button, so a stray Enter deletes nothing.
    if (TProcedure::MsgBox(AOwner, AQuestion, QStringLiteral("删除确认"),
            MsgFlags::YesNo | MsgFlags::IconQuestion | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    QString error;
    if (!ADelete(error)) {
        TProcedure::MsgBox(AOwner, QStringLiteral("删除失败！\r\n\r\n%1").arg(error), QStringLiteral("删除"),
            MsgFlags::IconStop);
        // False stands for both a refusal and a failure; the failure has already been shown, so
        // callers need no message of their own.
        return false;
    }
    return true;
}

void TToolsListParts::ShowSaveFailed(QWidget* AOwner, const QString& AError)
{
    TProcedure::MsgBox(
        AOwner, QStringLiteral("保存失败！\r\n\r\n%1").arg(AError), QString(), MsgFlags::IconStop);
}

void TToolsListParts::AddEditButtons(TBaseFrameDataGrid* AFrame, const char* AAddName,
    const QString& AAddCaption, QToolButton*& AAdd, QToolButton*& AModify, QToolButton*& ADelete,
    const std::function<void()>& AOnAdd, const std::function<void()>& AOnModify,
    const std::function<void()>& AOnDelete, const std::function<void(const QString& AKey)>& ALoadByKey)
{
    auto button
        = [AFrame](const char* AName, const QString& ACaption, const std::function<void()>& AOnClick) {
              QToolButton* b = TJxcListFrameParts::AddToolButton(
                  AFrame->pnlBasicToolBar, AFrame->btnBaseSearch, AName, ACaption);
              // The handler is captured by copy because AOnClick is only a reference, while the
              // connection lives on after this call.
              QObject::connect(b, &QToolButton::clicked, AFrame, [AOnClick] { AOnClick(); });
              return b;
          };
    AAdd = button(AAddName, AAddCaption, AOnAdd);
    AModify = button("btnModify", QStringLiteral("修改"), AOnModify);
    ADelete = button("btnDelete", QStringLiteral("删除"), AOnDelete);
    QComboBox* key = AFrame->cboKey;
    // The combo box is captured rather than its text, so each click searches for the key as it
    // stands at that moment.
    QObject::connect(AFrame->btnSearchOK, &QPushButton::clicked, AFrame,
        [key, ALoadByKey] { ALoadByKey(key->currentText()); });
}

bool TToolsListParts::ShowAdded(
    TBaseFrameDataGrid* AFrame, TFbQuery& AQuery, int AID, const std::function<bool()>& ALoadAll)
{
    // ExecForAdd gives 0 for a cancelled dialog, which ends here with the list untouched.
    if (AID <= 0)
        return false;
    if (!AQuery.Active())
        ALoadAll();
    AFrame->ReopenDataSet_LocateNew(AID);
    // True reports that a row was added, not that it was found in the list.
    return true;
}
