/*
 * Shared parts of the list frames: field definition, buttons and menus, the command flows behind
 * them, combo boxes for dialogs and a dataset watcher. Commands that act on a row first check that
 * a dialog was supplied and a row is current. The dialog runs through a callback, and the frame
 * reloads only after it reports success. The menus keep a pointer to the frame's dataset and ask
 * it again at each opening, so the dataset has to outlive them.
 */
#include "inventory/documents/screens/JxcListFrameParts.h"

#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcAccountChange.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

bool TJxcListFrameParts::Define(
    TDataSet& ADataSet, const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc)
{
    TAnyDB* db = &AnyDB();
    if (!db->IsConnected())
        return false;
    TDataSet columns;
    // The database object is not created here, so text and parameters left from an earlier query
    // are cleared before it is used.
    db->ClearSqlTextAndParams();
    if (!db->OpenDataSet_NoRecord(&columns, ATable) || columns.FieldCount() == 0)
        return false;
    ADataSet.Close();
    ADataSet.ClearFields();
    for (int i = 0; i < columns.FieldCount(); ++i) {
        const TField* f = columns.Fields(i);
        TField* field = ADataSet.AddField(f->FieldName(), f->DataType(), f->Size());
        if (field && f->DataType() == ftBCD)
            field->SetPrecision(f->Precision());
    }
    // The tick mark is the user's, not computed: it is kept with each row.
    const QString mark = QStringLiteral("Calc_Checked");
    // The name is compared without regard to case, so "calc_checked" also becomes the stored kind
    // of field.
    for (const TJxcCalcFieldDef& c : ACalc) {
        const QString name = QString::fromLatin1(c.Name);
        if (name.compare(mark, Qt::CaseInsensitive) == 0)
            ADataSet.AddInternalCalcField(name, c.Type, c.Size);
        else
            ADataSet.AddCalcField(name, c.Type, c.Size);
    }
    return true;
}

QToolButton* TJxcListFrameParts::NewToolButton(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QString::fromLatin1(AName));
    b->setText(ACaption);
    b->setAutoRaise(true);
    // The caption stays when a picture is set later (a tool button's own
    // style shows the picture alone); without one the caption shows alone.
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

QAction* TJxcListFrameParts::AddMenuItem(QMenu* AMenu, const char* AName, const QString& ACaption)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QString::fromLatin1(AName));
    return a;
}

// The button is placed one pixel left of ABefore before it is aligned, so it already lies on the
// correct side: with ABefore at 60 it starts at 59. The style set by NewToolButton is replaced by
// text only.
QToolButton* TJxcListFrameParts::AddToolButton(
    QWidget* AParent, const QWidget* ABefore, const char* AName, const QString& ACaption)
{
    QToolButton* b = NewToolButton(AParent, AName, ACaption);
    b->move(ABefore->x() - 1, 0);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TControlHelper::SetAlign(b, alLeft);
    return b;
}

QComboBox* TJxcDialogParts::NewComboBox(QWidget* AParent, const char* AName, int AMaxLength)
{
    auto* c = new QComboBox(AParent);
    c->setObjectName(QString::fromLatin1(AName));
    // lineEdit() exists only in an editable box, so this has to come before the length limit.
    c->setEditable(true);
    c->setMaxVisibleItems(30);
    TCustomEditHelper::SetMaxLength(*c->lineEdit(), AMaxLength);
    return c;
}

// Replaces the choices but keeps the text. If "C" was shown and the new items are A and B, an
// editable box still shows C, while a fixed one falls back to A, the first item.
void TJxcDialogParts::Fill(QComboBox* ABox, const QStringList& AItems, bool AFixed)
{
    const QString current = ABox->currentText();
    ABox->clear();
    ABox->addItems(AItems);
    ABox->setEditable(!AFixed);
    ABox->setCurrentText(current);
}

// The value is offered to the item list first, so that it can normally be selected by index. If it
// is still not found, an editable box takes it as typed text and a fixed one keeps its selection.
void TJxcDialogParts::SetValue(QComboBox* ABox, const QString& AValue)
{
    TDBComboBoxHelper::AddCurrentValueToItems(*ABox, AValue);
    const int i = ABox->findText(AValue);
    if (i >= 0)
        ABox->setCurrentIndex(i);
    else if (ABox->isEditable())
        ABox->setEditText(AValue);
}

// Adds a menu item whose caption and enabled state are renewed each time the menu opens. The
// handlers hold copies of both callbacks, since the references end with this call. Rows are
// checked again on triggering, because an action can be triggered without its menu having been
// opened.
QAction* TJxcListFrameParts::AddRecordsItem(QMenu* AMenu, const char* AName, const TDataSet& ADataSet,
    const std::function<QString()>& ACaption, const std::function<void()>& AOpen)
{
    QAction* a = AddMenuItem(AMenu, AName, ACaption());
    const TDataSet* data = &ADataSet;
    auto hasRows = [data] { return data->Active() && !data->IsEmpty(); };
    QObject::connect(AMenu, &QMenu::aboutToShow, a, [a, ACaption, hasRows] {
        a->setText(ACaption());
        a->setEnabled(hasRows());
    });
    QObject::connect(a, &QAction::triggered, a, [AOpen, hasRows] {
        if (hasRows())
            AOpen();
    });
    return a;
}

// A closed dataset counts as empty too, so callers can rely on a current row when this returns
// false.
bool TJxcListFrameParts::IsEmptyWithHint(QWidget* AFrame, const TDataSet& ADataSet)
{
    if (ADataSet.Active() && !ADataSet.IsEmpty())
        return false;
    Ui().ShowHintOver(AFrame, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
    return true;
}

// Builds the two-item menu under a state button. The single item only forwards to ASingleAction,
// so the command exists in one place. The batch item stays enabled on an empty list, because it
// does not depend on the current row.
void TJxcListFrameParts::AddStatePopup(QWidget* AOwner, QToolButton* AButton, const char* AName,
    const QString& ASingle, QAction* ASingleAction, const QString& ABatch,
    const std::function<void()>& ARunBatch, const TDataSet& ADataSet, const QString& AOrderLabel,
    const std::function<QString()>& ACurrentNumber)
{
    auto* menu = new QMenu(AOwner);
    menu->setObjectName(QString::fromLatin1(AName));
    QAction* single = menu->addAction(ASingle);
    QObject::connect(single, &QAction::triggered, ASingleAction, &QAction::trigger);
    QAction* batch = menu->addAction(ABatch);
    QObject::connect(batch, &QAction::triggered, AOwner, ARunBatch);
    const TDataSet* data = &ADataSet;
    QObject::connect(menu, &QMenu::aboutToShow, AOwner, [=] {
        const bool rows = data->Active() && !data->IsEmpty();
        single->setEnabled(rows);
        // With "出库", "销售单号" and 12 the caption reads "出库 <销售单号：12>". It is built from ASingle each
        // time, so numbers do not pile up.
        single->setText(
            rows ? QStringLiteral("%1 <%2：%3>").arg(ASingle, AOrderLabel, ACurrentNumber()) : ASingle);
    });
    QObject::connect(AButton, &QToolButton::clicked, AOwner,
        [menu, AButton] { menu->popup(AButton->mapToGlobal(QPoint(0, AButton->height()))); });
}

// A refusal text stops the deletion before the user is asked. False covers refusal, a declined
// question and a failed delete; the user has already been told of a failure, so callers need no
// message of their own.
bool TJxcListFrameParts::DeleteOrder(QWidget* AFrame, const QString& AModule, const QString& ANumber,
    const QString& ARefusal, const std::function<bool(QString&)>& ADelete)
{
    if (!ARefusal.isEmpty()) {
        TProcedure::MsgBox(AFrame, ARefusal, QStringLiteral("不能删除"), 16);
        return false;
    }
    if (TProcedure::MsgBox(AFrame, QStringLiteral("真的要删除%1 %2 吗？").arg(AModule, ANumber),
            QStringLiteral("删除确认"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    QString error;
    if (ADelete(error))
        return true;
    TProcedure::MsgBox(
        AFrame, QStringLiteral("删除%1失败！\r\n\r\n%2").arg(AModule, error), QStringLiteral("删除"), 16);
    return false;
}

// --- order list commands ---

namespace jxclistframeparts_detail {

// A list that was never loaded gets all records first, so the reopening that follows has a load to
// repeat.
void ShowNew(TBaseFrameDataGrid* AFrame, TDataSet& AData, int AID, const std::function<bool()>& ALoadAll)
{
    if (!AData.Active())
        ALoadAll();
    AFrame->ReopenDataSet_LocateNew(AID);
}

} // namespace jxclistframeparts_detail

// The new order starts with the customer the list was loaded for or the current row's. A result of
// 0 or less is returned without touching the list.
int TJxcOrderListCommands::AddNew(
    TBaseFrameDataGrid* AFrame, TDataSet& AData, const TShow& AShow, const std::function<bool()>& ALoadAll)
{
    if (!AShow)
        return 0;
    const int id = AShow(AFrame, AFrame->LastWhereFriendID_Or_CurrentFriendID());
    if (id > 0)
        jxclistframeparts_detail::ShowNew(AFrame, AData, id, ALoadAll);
    return id;
}

// An empty list is answered with a hint, a missing key silently with 0. The hint about copying
// appears before the dialog opens.
int TJxcOrderListCommands::AddCopy(TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID,
    const QString& AHint, const TShow& AShow, const std::function<bool()>& ALoadAll)
{
    if (!AShow || TJxcListFrameParts::IsEmptyWithHint(AFrame, AData) || ACurrentID <= 0)
        return 0;
    Ui().ShowHintOver(AFrame, AHint, 1, 800);
    const int id = AShow(AFrame, ACurrentID);
    if (id > 0)
        jxclistframeparts_detail::ShowNew(AFrame, AData, id, ALoadAll);
    return id;
}

bool TJxcOrderListCommands::Modify(TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID,
    const std::function<bool(QWidget*, int)>& AShow)
{
    if (!AShow || TJxcListFrameParts::IsEmptyWithHint(AFrame, AData) || ACurrentID <= 0)
        return false;
    // Permission is asked only once there is a row to modify, so an empty list gives its hint and
    // not a refusal.
    if (!TEmployeePermissionUI::Check_AllowModifyOrder(AFrame))
        return false;
    const bool saved = AShow(AFrame, ACurrentID);
    if (saved)
        AFrame->RefreshAllRecords_Silent();
    // The focus returns to the grid whether or not the dialog saved, so the keyboard keeps working
    // in the list.
    AFrame->Grid1->setFocus();
    return saved;
}

// A positive result from ASingle means the state was changed. The owner is told before the list
// reloads; without a change neither happens.
void TJxcOrderListCommands::RunState(
    TBaseFrameDataGrid* AFrame, TDataSet& AData, int ACurrentID, const TShow& ASingle, bool ATellOwner)
{
    if (!ASingle || TJxcListFrameParts::IsEmptyWithHint(AFrame, AData) || ACurrentID <= 0)
        return;
    if (ASingle(AFrame, ACurrentID) > 0) {
        if (ATellOwner)
            AFrame->DoAction_AfterModify();
        AFrame->RefreshAllRecords_Silent();
    }
}

// Unlike RunState this needs no current row: ACurrentID is passed on unchecked, so the batch
// dialog also opens from an empty list.
void TJxcOrderListCommands::RunBatch(TBaseFrameDataGrid* AFrame,
    const std::function<bool(QWidget*, int)>& ABatch, int ACurrentID, bool ATellOwner)
{
    if (!ABatch || !ABatch(AFrame, ACurrentID))
        return;
    if (ATellOwner)
        AFrame->DoAction_AfterModify();
    AFrame->RefreshAllRecords_Silent();
}

// --- dataset watcher ---

TJxcDataSetChangeWatcher::TJxcDataSetChangeWatcher(TDataSet& ADataSet, std::function<void()> AOnChange)
    : m_dataSet(&ADataSet)
    , m_onChange(std::move(AOnChange))
{
    m_dataSet->AddObserver(this);
}

// Unregisters only while the dataset lives; DataSetDestroyed has cleared the pointer otherwise.
// Without this the dataset would go on calling a deleted observer.
TJxcDataSetChangeWatcher::~TJxcDataSetChangeWatcher()
{
    if (m_dataSet)
        m_dataSet->RemoveObserver(this);
}

void TJxcDataSetChangeWatcher::DataSetEvent(TDataSet&, TDataSetEvent AEvent)
{
    // Changes made with the controls disabled (a fill button setting every
    // line) arrive as one layout change when they are enabled again.
    if ((AEvent == deRecordChange || AEvent == deDataSetChange || AEvent == deLayoutChange) && m_onChange)
        m_onChange();
}

void TJxcDataSetChangeWatcher::DataSetDestroyed(TDataSet&)
{
    m_dataSet = nullptr;
}

QWidget* TJxcDialogParts::AccountLine(
    QWidget* AParent, const QString& ACaption, QComboBox*& ACombo, QPushButton*& AButton)
{
    auto* line = new QWidget(AParent);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    ACombo = new QComboBox(line);
    ACombo->setObjectName(QStringLiteral("cboAccountName"));
    ACombo->setEditable(true);
    TCustomEditHelper::SetMaxLength(*ACombo->lineEdit(), 100); // the column's width
    TJxcAccountChangeComboBox::FillAccountName(ACombo);
    h->addWidget(ACombo, 1);
    AButton = new QPushButton(QStringLiteral("手动输入"), line);
    AButton->setObjectName(QStringLiteral("btnInputAccountName"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise open the input box
    // instead of confirming the dialog.
    AButton->setAutoDefault(false);
    QComboBox* combo = ACombo;
    QObject::connect(AButton, &QPushButton::clicked, line,
        [combo, ACaption] { TProcedure::InputText_ForDropDownList(combo, ACaption); });
    h->addWidget(AButton);
    return line;
}
