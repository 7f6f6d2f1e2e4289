/*
 * Builds and runs the dialog for one order, with the wording, field names and sizes of its kind
 * taken from FKind. The build calls depend on each other: BuildTop makes the master row and the
 * body, AddDetailEditor puts in the line editor and makes the tab control, the page methods fill
 * that, and FinishBuild connects the buttons. The line editor writes its sums into the one-row
 * m_master, and a watcher on that row calls SumsChanged to show them. The save button, both print
 * buttons and OK all go through Sub_Save, so the order is stored before it is printed or the
 * dialog closes.
 */
#include "inventory/documents/screens/JxcDlgOrder.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameOrderGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Keeps the kind and builds no controls yet; BuildTop has to be called before the fields are used.
TJxcDlgOrder::TJxcDlgOrder(const TJxcDlgOrderKind& AKind, QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FKind(AKind)
{
}

TJxcDlgOrder::TJxcDlgOrder(const TJxcDlgOrderKind& AKind, TBySender ASender)
    : TBaseDlgOKCancel(ASender)
    , FKind(AKind)
{
}

// Defined here, where TDataSet and the watcher are complete types, as unique_ptr needs to delete
// them.
TJxcDlgOrder::~TJxcDlgOrder() = default;

// Makes the toolbar and header and returns the order number's edit, so the caller can keep it
// under its own name. An extra button with a null Button pointer is left out; otherwise the new
// button is stored through that pointer.
QLineEdit* TJxcDlgOrder::BuildTop(TExtraButton ALeft, TExtraButton ARight)
{
    const QString order = QString::fromUtf8(FKind.OrderName);
    const QString friendWord = QString::fromUtf8(FKind.FriendWord);
    setObjectName(QLatin1String(FKind.ObjectName));
    setWindowTitle(order);
    resize(1000, FKind.Height);

    // The master row the editor reads the friend from and writes its sums into.
    m_master = std::make_unique<TDataSet>(QLatin1String(FKind.MasterName));
    m_master->AddField(QLatin1String(FKind.KeyField), ftInteger);
    m_master->AddField(QStringLiteral("FriendID"), ftInteger);
    m_master->AddField(QStringLiteral("FriendName"), ftString, 50);
    m_master->AddField(QLatin1String(FKind.NumberField), ftString, 30);
    // The names are separated by commas without blanks, because the parts are not trimmed: "A,B"
    // gives the two fields A and B. The list needs at least one name, since splitting an empty
    // text still yields one empty part.
    for (const QString& f : QString::fromLatin1(FKind.SumFields).split(u','))
        m_master->AddField(f, ftFloat);
    // The data set gets exactly one posted row here, which the line editor, the watcher and the
    // print and export hooks share.
    m_master->Open();
    m_master->Append();
    m_master->Post();

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    FBody = new QVBoxLayout(body);
    FBody->setContentsMargins(6, 4, 6, 0);

    auto tool = [](QWidget* AParent, const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::NewToolButton(AParent, AName, ACaption);
    };
    auto* bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("pnlMasterToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    btnSelectFriend = tool(bar, "btnSelectFriend", QStringLiteral("选择") + friendWord);
    btnNewFriend = tool(bar, "btnNewFriend", QStringLiteral("新建") + friendWord);
    // Made between its neighbours because Qt's tab order follows the order of creation; this way
    // it matches the order on the bar.
    if (ALeft.Button)
        *ALeft.Button = tool(bar, ALeft.Name, QString::fromUtf8(ALeft.Caption));
    btnModifyFriend = tool(bar, "btnModifyFriend", QStringLiteral("修改"));
    btnSave = tool(bar, "btnSave", QStringLiteral("保存") + order);
    btnPrintOrder = tool(bar, "btnPrintOrder", QStringLiteral("打印") + order);
    btnPrintExpress = tool(bar, "btnPrintExpress", QStringLiteral("打印快递单"));
    if (ARight.Button)
        *ARight.Button = tool(bar, ARight.Name, QString::fromUtf8(ARight.Caption));
    btnMore = tool(bar, "btnMore", QStringLiteral("更多功能..."));
    barLayout->addWidget(btnSelectFriend);
    barLayout->addWidget(btnNewFriend);
    if (ALeft.Button)
        barLayout->addWidget(*ALeft.Button);
    barLayout->addWidget(btnModifyFriend);
    barLayout->addStretch(1);
    for (QToolButton* b : {btnSave, btnPrintOrder, btnPrintExpress})
        barLayout->addWidget(b);
    if (ARight.Button)
        barLayout->addWidget(*ARight.Button);
    barLayout->addWidget(btnMore);
    FBody->addWidget(bar);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    auto readOnly = [header](const char* AName) {
        auto* e = new QLineEdit(header);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(true);
        return e;
    };
    EditFriendName = readOnly("EditFriendName");
    btnSelectFriendSmall = tool(header, "btnSelectFriendSmall", QStringLiteral("..."));
    auto* friendBox = new QHBoxLayout;
    friendBox->addWidget(EditFriendName, 1);
    friendBox->addWidget(btnSelectFriendSmall);
    EditAddress = readOnly("EditAddress");
    EditPhoneNumbers = readOnly("EditPhoneNumbers");
    EditContactName = readOnly("EditContactName");
    QLineEdit* number = readOnly(FKind.NumberEditName);
    cboTransactionMode = TJxcDialogParts::NewComboBox(header, "cboTransactionMode", 20);
    cboLogisticsName = TJxcDialogParts::NewComboBox(header, "cboLogisticsName", 20);
    dtpCreationDateTime = new QDateEdit(header);
    dtpCreationDateTime->setObjectName(QStringLiteral("dtpCreationDateTime"));
    dtpCreationDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpCreationDateTime->setCalendarPopup(true);
    // The null widget marks the friend's row, which holds a layout of an edit and a small button
    // instead of a single widget.
    const std::pair<QString, QWidget*> left[]
        = {{QString::fromUtf8(FKind.FriendCaption), nullptr}, {QStringLiteral("详细地址"), EditAddress},
            {QStringLiteral("联系电话"), EditPhoneNumbers}, {QStringLiteral("联 系 人"), EditContactName}};
    const std::pair<QString, QWidget*> right[] = {{QString::fromUtf8(FKind.NumberCaption), number},
        {QStringLiteral("交易方式"), cboTransactionMode}, {QStringLiteral("物流公司"), cboLogisticsName},
        {QString::fromUtf8(FKind.DateCaption), dtpCreationDateTime}};
    // Both tables must keep four rows, as the loop fills the left and right half of each row
    // together.
    for (int r = 0; r < 4; ++r) {
        g->addWidget(new QLabel(left[r].first, header), r, 0);
        if (left[r].second)
            g->addWidget(left[r].second, r, 1);
        else
            g->addLayout(friendBox, r, 1);
        g->addWidget(new QLabel(right[r].first, header), r, 2);
        g->addWidget(right[r].second, r, 3);
    }
    // Spare width is shared 3 to 1 between the fields: of 400 extra pixels about 300 go to the
    // left column and 100 to the right.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    FBody->addWidget(header);
    return number;
}

// Needs BuildTop first, for the master row and the body layout. Depending on the kind, the editor
// goes straight into the body or into a named panel; either way the tab control is made after it.
void TJxcDlgOrder::AddDetailEditor(TJxcFrameDetailEditor* AEditor)
{
    FDetail = AEditor;
    AEditor->setObjectName(QStringLiteral("frmDetail"));
    AEditor->SetDataSetMaster(m_master.get());
    if (!FKind.DetailPanelName) {
        FBody->addWidget(AEditor, 1);
        AddPages();
        return;
    }
    auto* panel = new QWidget(FBody->parentWidget());
    panel->setObjectName(QLatin1String(FKind.DetailPanelName));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    AEditor->setParent(panel);
    layout->addWidget(AEditor);
    FBody->addWidget(panel, 1);
    AddPages();
}

// After the line editor, so the tab order runs from the lines to the pages.
void TJxcDlgOrder::AddPages()
{
    // Has its parent already, but joins the layout only in FinishBuild, once its pages are known.
    PageControlSummary = new QTabWidget(FBody->parentWidget());
    PageControlSummary->setObjectName(QStringLiteral("PageControlSummary"));
    // A first limit, which FinishBuild raises when a page needs more height.
    PageControlSummary->setMaximumHeight(FKind.PagesHeight);
}

// Pages stand in the order of the calls, and the index given to FinishBuild counts them from 0.
// The tab control takes ownership of the page.
std::pair<QWidget*, QGridLayout*> TJxcDlgOrder::AddPage(const QString& ACaption)
{
    auto* w = new QWidget;
    PageControlSummary->addTab(w, ACaption);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(6, 6, 6, 6);
    return {w, grid};
}

void TJxcDlgOrder::AddRemarkPage()
{
    auto [w, l] = AddPage(QStringLiteral("内部备注"));
    MemoRemarkForSelf = new QPlainTextEdit(w);
    MemoRemarkForSelf->setObjectName(QStringLiteral("MemoRemarkForSelf"));
    l->addWidget(MemoRemarkForSelf, 0, 0);
    TCustomMemoHelper::SetMaxLength(*MemoRemarkForSelf, RemarkForSelfMax); // the column's width
}

// The last build step: it measures the pages and uses the line editor, so both must be complete.
void TJxcDlgOrder::FinishBuild(int ACurrentPage)
{
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
    // A scan or a typed goods at the opening adds a line, never a header value.
    TKeyboardHelper::SetOpeningField(FDetail->edtBarCode);
    PageControlSummary->setCurrentIndex(ACurrentPage);
    // Never lower than its fullest page needs: squeezed rows cut their texts.
    PageControlSummary->setMaximumHeight(
        qMax(FKind.PagesHeight, PageControlSummary->minimumSizeHint().height()));
    // The lower limit cannot pass the upper one. With a PagesHeight of 150 and pages needing 180,
    // both become 180; with pages needing 120, the height may run from 120 to 150.
    PageControlSummary->setMinimumHeight(PageControlSummary->minimumSizeHint().height());
    FBody->addWidget(PageControlSummary);
    TControlHelper::SetAlign(FBody->parentWidget(), alClient);

    connect(btnSave, &QToolButton::clicked, this, [this] {
        if (Sub_Save())
            Ui().ShowHintOver(this, QStringLiteral("保存成功！"), 1, 1500);
    });
    // Saving comes first because the hook gets just the order's key. With no hook set, the order
    // is still saved and nothing is printed.
    connect(btnPrintOrder, &QToolButton::clicked, this, [this] {
        if (Sub_Save() && FKind.Hooks().PrintOrder)
            FKind.Hooks().PrintOrder(this, ModifyingOrderID());
    });
    // This hook gets the master row and the lines themselves, after the save has brought them up
    // to date.
    connect(btnPrintExpress, &QToolButton::clicked, this, [this] {
        if (Sub_Save() && FKind.Hooks().PrintExpress)
            FKind.Hooks().PrintExpress(btnPrintExpress, m_master.get(), FDetail->FDataSetDetail);
    });
    auto* more = new QMenu(this);
    more->setObjectName(QLatin1String(FKind.MoreMenuName));
    QAction* exportOrder = more->addAction(QStringLiteral("导出") + QString::fromUtf8(FKind.OrderName));
    exportOrder->setObjectName(QStringLiteral("popExportOrder"));
    connect(exportOrder, &QAction::triggered, this, [this] {
        if (!FKind.Hooks().ExportOrder)
            return;
        // The order as it stands in the dialog, saved or not.
        FDetail->UpdateSumValuesToMaster();
        // Runs after the sums are in the master row, so the exported data set is built from
        // current controls and current sums.
        ReadControls();
        const std::unique_ptr<TDataSet> order
            = TJxcOrderToExcelRun::DocumentDataSet(Document(), m_master.get());
        // The order's data set is freed when this handler returns, so the hook must not keep the
        // pointer.
        FKind.Hooks().ExportOrder(this, order.get(), FDetail->FDataSetDetail);
    });
    connect(btnMore, &QToolButton::clicked, this, [this, more] {
        // Takes the focus out of the field or cell being typed in before the menu can start an
        // export.
        btnOK->setFocus();
        // Opens the menu at the button's lower left corner.
        more->popup(btnMore->mapToGlobal(QPoint(0, btnMore->height())));
    });

    // The editor writes the line sums into the master row; the dialog shows them.
    m_observer = std::make_unique<TJxcDataSetChangeWatcher>(*m_master, [this] { SumsChanged(); });
}

void TJxcDlgOrder::FormActivate()
{
    // Read before the base method runs, so nothing done there can change the answer.
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    // Only the first: coming back from another window leaves the caret
    // where the user left it.
    IsFirstActive = false;
    // Set after the base method, so the bar code field has the last word on the focus.
    if (first)
        FDetail->edtBarCode->setFocus();
}

// Each check can stop the save, and false then means that nothing was stored and the dialog stays
// as it is. Success leaves the dialog showing the stored order.
bool TJxcDlgOrder::Sub_Save()
{
    // A price or quantity still in its cell editor is saved, not the one before it.
    btnOK->setFocus();
    if (!FDetail->frmEditGrid->CommitOpenEditor())
        return false;
    // Has to follow the commit: with a quantity just typed over from 2 to 5, sums taken earlier
    // would still count 2.
    FDetail->UpdateSumValuesToMaster();
    // A scan that landed in a quantity cell is asked about before it is kept.
    if (!TJxcTypedNumbers::ConfirmQty(FDetail->Grid1, FDetail->Lines().ChangedQtyEntries()))
        return false;
    QString error;
    // SaveOrder gives the reason in error, which is shown to the user below.
    if (!SaveOrder(error)) {
        TProcedure::MsgBox(this,
            QStringLiteral("保存%1失败！\r\n\r\n%2").arg(QString::fromUtf8(FKind.OrderName), error),
            QString(), 16);
        return false;
    }
    FResult_IsSaved = true;
    // Switches the dialog to the stored order, so that pressing save again changes this order
    // instead of adding another.
    Init_ForModify(ModifyingOrderID(), 0);
    return true;
}

// AMade tells whether the caller could make the new order; if not, only the title is set. An empty
// AImport counts as success.
bool TJxcDlgOrder::InitNew(const QString& ATitle, bool AMade, const std::function<bool()>& AImport)
{
    setWindowTitle(ATitle);
    if (!AMade)
        return false;
    ShowOrder();
    // The lines are emptied before the import runs; the other way round the imported lines would
    // be lost.
    FDetail->LoadRecords_NoRecord();
    return !AImport || AImport();
}

// Trimmed before it is cut, so blanks do not use up the limit: two leading blanks and 100
// characters keep all 100 characters.
QString TJxcDlgOrder::RemarkForPrintText() const
{
    return cboRemarkForPrint->currentText().trimmed().left(100);
}

// Cut to the same limit that AddRemarkPage sets on the memo, but not trimmed, so the user's blank
// lines within it stay.
QString TJxcDlgOrder::RemarkForSelfText() const
{
    return MemoRemarkForSelf->toPlainText().left(RemarkForSelfMax);
}

// The tick as a number: 1 when no invoice is required, else 0.
int TJxcDlgOrder::NoInvoiceRequired() const
{
    return chkNoInvoice->isChecked() ? 1 : 0;
}

// The picker shows a day without a time, so the creation moment is passed along with the picked
// day.
TDateTime TJxcDlgOrder::PickedDay(TDateTime ACreation) const
{
    return TJxcDocumentDate::WithPickedDay(ACreation, dtv::FromQDate(dtpCreationDateTime->date()));
}

// OK saves by the same path as the save button, without the success hint; a false result refuses
// the OK.
bool TJxcDlgOrder::CheckAndSave()
{
    return Sub_Save();
}
