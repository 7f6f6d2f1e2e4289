/*
 * Builds and runs the edit dialogs for quotations and customer returns, which share one window of
 * customer header, line editor and summary pages. The base dialog draws the controls and drives
 * saving, customer changes and the buttons, while each subclass holds its own document and
 * supplies how to show, read, save, print and export it. Three copies of the data must agree: the
 * document object, the controls, and a one-row master dataset through which the line editor
 * reports its sums. Code that reads the document therefore first calls UpdateSumValuesToMaster,
 * then ReadControls. Callers enter through the _UI classes, which run a dialog modally and report
 * whether anything was stored.
 */
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/model/JxcQuotationEdit.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameEditGrid.h"
#include "ui/LayoutUtils.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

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

namespace jxcdlgquotationreturn_detail {

// The longest internal remark, used twice: as the limit set on the memo and as the cut ReadCommon
// makes, so both stay equal.
constexpr int RemarkForSelfMax = 500;

// A positive AMaxLength makes a field for typing with that limit; 0 makes it read-only.
// Edit(header, "EditIDString", 0) is thus a display of the number, while Edit(header,
// "EditAddress", 100) takes up to 100 characters.
QLineEdit* Edit(QWidget* AParent, const char* AName, int AMaxLength)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    if (AMaxLength > 0)
        TCustomEditHelper::SetMaxLength(*e, AMaxLength);
    else
        e->setReadOnly(true);
    return e;
}

// A box that accepts free text is emptied after filling, so that an offered entry does not stand
// as the value before the user picks one. A fixed list is left as TJxcDialogParts::Fill set it.
void Fill(QComboBox* ABox, const QStringList& AItems, bool AFixed = false)
{
    TJxcDialogParts::Fill(ABox, AItems, AFixed);
    if (!AFixed)
        ABox->setEditText(QString());
}

void NotInstalled(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

// A new document: shown when AInit succeeds; its key when saved at least once.
template <class TDlg, class FInit> int ShowNew(QWidget* AOwner, FInit AInit)
{
    // The dialog lives on the stack, so its result has to be read before this function returns. A
    // failed AInit gives 0 and the window never appears.
    TDlg dlg(AOwner);
    if (!AInit(dlg))
        return 0;
    // A scan begun while the window was built goes to its scanner box.
    TKeyboardHelper::KeepTypeAhead(&dlg);
    dlg.exec();
    // What counts is a save, not how the window was closed: a user who saves with btnSave and then
    // cancels still gets the key back. 0 means nothing was stored.
    return dlg.Result_IsSaved() ? dlg.ModifyingID() : 0;
}

// True when the document was saved at least once while the dialog was open, even if it was closed
// by cancelling. A key of 0 or less is turned away before the window is built.
template <class TDlg> bool ShowModify(QWidget* AOwner, int AID)
{
    if (AID <= 0)
        return false;
    TDlg dlg(AOwner);
    if (!dlg.Init_ForModify(AID))
        return false;
    TKeyboardHelper::KeepTypeAhead(&dlg);
    dlg.exec();
    return dlg.Result_IsSaved();
}

} // namespace jxcdlgquotationreturn_detail

namespace dlgqr_d = jxcdlgquotationreturn_detail;

// One shared set of print and export hooks, created on the first call and returned by reference,
// so a hook assigned through it reaches every dialog opened later. The dialogs test a hook before
// calling it, and an empty one leads to the "not installed" message.
TJxcQuotationReturnHooks& JxcQuotationReturnHooks()
{
    static TJxcQuotationReturnHooks hooks;
    return hooks;
}

TJxcDlgCustomerDocument::TJxcDlgCustomerDocument(
    QWidget* AOwner, const TTexts& ATexts, TJxcFrameDetailEditor* AEditor)
    : TBaseDlgOKCancel(AOwner)
    , FTexts(ATexts)
{
    // Must be set before Build, which puts the editor into the layout and connects to it. Build
    // still runs inside the base constructor, where the subclass's overrides cannot be reached
    // yet, so it must not call ShowDocument or ReadControls; the Init_ methods do the first
    // showing.
    frmDetail = AEditor;
    Build();
}

TJxcDlgCustomerDocument::~TJxcDlgCustomerDocument() = default;

void TJxcDlgCustomerDocument::Build()
{
    using namespace dlgqr_d;
    // The module text is the switch between the two layouts, so the text TJxcDlgReturn passes to
    // the constructor must stay identical to this one. With another text cboBusinessEmpName would
    // not be created, and TJxcDlgReturn uses it without a test.
    const bool isReturn = FTexts.Module == QStringLiteral("退货单");
    setObjectName(QString::fromLatin1(FTexts.Name));
    setWindowTitle(FTexts.Module);
    resize(960, 640);
    setMinimumWidth(400);

    // The row the line editor reads the customer from and writes its sums into.
    m_master = std::make_unique<TDataSet>(QStringLiteral("QueryMaster"));
    m_master->AddField(QStringLiteral("FriendID"), ftInteger);
    m_master->AddField(QStringLiteral("FriendName"), ftString, 50);
    // ShowCommon and ReadCommon carry the quantity and the money between this row and the
    // document; the weight stays in the row alone.
    for (const char* f : {"GoodsQty", "GoodsMoney", "GoodsWeight"})
        m_master->AddField(QString::fromLatin1(f), ftFloat);
    m_master->Open();
    // This one row is kept for the life of the dialog: ShowCommon edits it in place and ReadCommon
    // and SumsChanged read it. No second row is ever appended here.
    m_master->Append();
    m_master->Post();

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(6, 4, 6, 0);

    auto* bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("pnlMasterToolbar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    auto tool = [bar](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::NewToolButton(bar, AName, ACaption);
    };
    btnSelectFriend = tool("btnSelectFriend", QStringLiteral("选择客户"));
    btnNewFriend = tool("btnNewFriend", QStringLiteral("新建客户"));
    btnModifyFriend = tool("btnModifyFriend", QStringLiteral("修改"));
    btnSave = tool("btnSave", QStringLiteral("保存") + FTexts.Module);
    btnPrint = tool("btnPrint", QStringLiteral("打印") + FTexts.Module);
    btnMore = tool("btnMore", QStringLiteral("更多功能..."));
    for (QToolButton* b : {btnSelectFriend, btnNewFriend, btnModifyFriend})
        barLayout->addWidget(b);
    // Only a quotation has these two buttons. On a return the pointers stay null, which is why the
    // connections further down test them first.
    if (!isReturn) {
        btnPaste = tool("btnPaste", QStringLiteral("粘贴"));
        btnSort = tool("btnSort", QStringLiteral("排序"));
        barLayout->addWidget(btnPaste);
        barLayout->addWidget(btnSort);
    }
    barLayout->addStretch(1);
    for (QToolButton* b : {btnSave, btnPrint, btnMore})
        barLayout->addWidget(b);
    v->addWidget(bar);

    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    EditFriendName = Edit(header, "EditFriendName", 50);
    btnSelectFriendSmall
        = TJxcListFrameParts::NewToolButton(header, "btnSelectFriendSmall", QStringLiteral("..."));
    auto* friendBox = new QHBoxLayout;
    friendBox->addWidget(EditFriendName, 1);
    friendBox->addWidget(btnSelectFriendSmall);
    EditContactName = Edit(header, "EditContactName", 50);
    EditAddress = Edit(header, "EditAddress", 100);
    EditPhoneNumbers = Edit(header, "EditPhoneNumbers", 100);
    EditIDString = Edit(header, "EditIDString", 0);
    DBDateTimePicker1 = new QDateEdit(header);
    DBDateTimePicker1->setObjectName(QStringLiteral("DBDateTimePicker1"));
    DBDateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBDateTimePicker1->setCalendarPopup(true);
    cboTransactionMode = TJxcDialogParts::NewComboBox(header, "cboTransactionMode", 20);
    cboLogisticsName = TJxcDialogParts::NewComboBox(header, "cboLogisticsName", 20);
    auto label = [header](const QString& AText) { return new QLabel(AText, header); };
    g->addWidget(label(QStringLiteral("客户名称")), 0, 0);
    g->addLayout(friendBox, 0, 1);
    g->addWidget(label(FTexts.Number), 0, 2);
    g->addWidget(EditIDString, 0, 3);
    g->addWidget(label(QStringLiteral("联 系 人")), 1, 0);
    g->addWidget(EditContactName, 1, 1);
    g->addWidget(label(FTexts.Date), 1, 2);
    g->addWidget(DBDateTimePicker1, 1, 3);
    g->addWidget(label(QStringLiteral("详细地址")), 2, 0);
    g->addWidget(EditAddress, 2, 1);
    g->addWidget(label(FTexts.Mode), 2, 2);
    g->addWidget(cboTransactionMode, 2, 3);
    g->addWidget(label(QStringLiteral("联系电话")), 3, 0);
    g->addWidget(EditPhoneNumbers, 3, 1);
    g->addWidget(label(QStringLiteral("物流公司")), 3, 2);
    g->addWidget(cboLogisticsName, 3, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(header);

    auto* layoutDetail = new QWidget(body);
    layoutDetail->setObjectName(QStringLiteral("layoutDetail"));
    auto* detailLayout = new QVBoxLayout(layoutDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    // The subclass constructors create the editor without a parent; from here on the Qt widget
    // tree owns and deletes it.
    frmDetail->setParent(layoutDetail);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmDetail->SetDataSetMaster(m_master.get());
    detailLayout->addWidget(frmDetail);
    // Stretch 1 gives all spare height to the lines, while the summary pages below are capped at
    // 130 pixels.
    v->addWidget(layoutDetail, 1);

    PageControlSummary = new QTabWidget(body);
    PageControlSummary->setObjectName(QStringLiteral("PageControlSummary"));
    PageControlSummary->setMaximumHeight(130);
    {
        auto* w = new QWidget;
        // The pages go in before currentChanged is connected further down. QTabWidget emits that
        // signal when its first page is added, which would otherwise move the focus while the
        // window is still being built.
        PageControlSummary->addTab(w, isReturn ? QStringLiteral("常规") : QStringLiteral(" 常规 "));
        auto* l = new QGridLayout(w);
        EditGoodsMoney = Edit(w, "EditGoodsMoney", 0);
        cboRemarkForPrint = TJxcDialogParts::NewComboBox(w, "cboRemarkForPrint", 100);
        l->addWidget(new QLabel(FTexts.Money, w), 0, 0);
        l->addWidget(EditGoodsMoney, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("打印备注"), w), 1, 0);
        // Spans columns 1 to 3, so on a return the remark runs beneath the money field as well as
        // the salesman's label and box, which take columns 2 and 3 of the row above.
        l->addWidget(cboRemarkForPrint, 1, 1, 1, 3);
        if (isReturn) {
            cboBusinessEmpName = TJxcDialogParts::NewComboBox(w, "cboBusinessEmpName", 20);
            l->addWidget(new QLabel(QStringLiteral("业务员"), w), 0, 2);
            l->addWidget(cboBusinessEmpName, 0, 3);
        }
    }
    {
        auto* w = new QWidget;
        PageControlSummary->addTab(w, QStringLiteral("内部备注"));
        auto* l = new QGridLayout(w);
        MemoRemarkForSelf = new QPlainTextEdit(w);
        MemoRemarkForSelf->setObjectName(QStringLiteral("MemoRemarkForSelf"));
        l->addWidget(MemoRemarkForSelf, 0, 0);
        TCustomMemoHelper::SetMaxLength(*MemoRemarkForSelf, RemarkForSelfMax);
    }
    v->addWidget(PageControlSummary);
    TControlHelper::SetAlign(body, alClient);
    // A quotation's summary page, once chosen, takes the typing at once.
    if (!isReturn)
        connect(PageControlSummary, &QTabWidget::currentChanged, this,
            [this] { TRzPageControlHelper::FocusFirstEditOnActivePage(PageControlSummary); });

    // The drop-downs offer what was used before on this kind of document.
    const QString table = isReturn ? QStringLiteral("t_Jxc_Return") : QStringLiteral("t_Jxc_Quotation");
    Fill(cboTransactionMode,
        TJxcDocChoices::Used(table, QStringLiteral("TransactionMode"), {QStringLiteral("代收货款")}));
    Fill(cboLogisticsName, TJxcDocChoices::Used(table, QStringLiteral("LogisticsName"), {}));
    Fill(cboRemarkForPrint, TJxcDocChoices::Used(table, QStringLiteral("RemarkForPrint"), {}));
    // The box exists only on a return. men.Fixed also decides whether Fill empties the box
    // afterwards.
    if (cboBusinessEmpName) {
        const TJxcChoiceList men = TJxcDocChoices::ReturnSalesMen();
        Fill(cboBusinessEmpName, men.Items, men.Fixed);
    }

    connect(btnSelectFriend, &QToolButton::clicked, this, &TJxcDlgCustomerDocument::PickFriend);
    connect(btnSelectFriendSmall, &QToolButton::clicked, this, &TJxcDlgCustomerDocument::PickFriend);
    connect(btnNewFriend, &QToolButton::clicked, this, &TJxcDlgCustomerDocument::NewFriend);
    if (btnPaste)
        connect(btnPaste, &QToolButton::clicked, this, &TJxcDlgCustomerDocument::NewFriend);
    if (btnSort)
        connect(btnSort, &QToolButton::clicked, this, [this] { frmDetail->Sub_SortRecords(); });
    connect(btnModifyFriend, &QToolButton::clicked, this, &TJxcDlgCustomerDocument::ModifyFriend);
    // Saves and leaves the dialog open. Only success is announced here, since Sub_Save itself
    // reports a failed store.
    connect(btnSave, &QToolButton::clicked, this, [this] {
        if (Sub_Save())
            Ui().ShowHintOver(this, QStringLiteral("保存成功！"), 1, 1500);
    });
    // Printing needs a stored document, because the print hooks receive only the key; a new
    // document has key 0 until its first save. If the save fails, nothing is printed.
    connect(btnPrint, &QToolButton::clicked, this, [this] {
        if (Sub_Save())
            Print();
    });
    auto* more = new QMenu(this);
    more->setObjectName(QStringLiteral("PopupMenuMore"));
    QAction* exportOrder = more->addAction(QStringLiteral("导出") + FTexts.Module);
    exportOrder->setObjectName(QStringLiteral("popExportOrder"));
    connect(exportOrder, &QAction::triggered, this, [this] { Export(); });
    connect(btnMore, &QToolButton::clicked, this, [this, more] {
        // Moves the focus out of the field being typed in before the menu opens, as Sub_Save does
        // before it reads the lines.
        btnOK->setFocus();
        // The point (0, button height) is the button's lower left corner, so the menu drops down
        // beneath it.
        more->popup(btnMore->mapToGlobal(QPoint(0, btnMore->height())));
    });
    // Created last, when the row is posted and EditGoodsMoney exists, so that building the row
    // does not call SumsChanged against controls not made yet.
    m_observer = std::make_unique<TJxcDataSetChangeWatcher>(*m_master, [this] { SumsChanged(); });
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
    // As in an order: a scan at the opening adds a line, never a customer.
    TKeyboardHelper::SetOpeningField(frmDetail->edtBarCode);
}

void TJxcDlgCustomerDocument::FormActivate()
{
    // Taken before the base class runs, so the test below does not depend on what the base leaves
    // in IsFirstActive.
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    // Only the first: coming back from another window leaves the caret
    // where the user left it.
    IsFirstActive = false;
    if (first)
        frmDetail->edtBarCode->setFocus();
}

// Copies the document into the controls and the master row, overwriting whatever was typed; call
// ReadControls first if that text is to survive. It works for both document types because their
// shared fields have the same names, while the number is passed in since each type has its own
// method for it.
template <class TDoc> void TJxcDlgCustomerDocument::ShowCommon(const TDoc& ADoc, const QString& AIDString)
{
    // Silences SumsChanged while the row is rewritten. The flag is cleared only at the end, so a
    // return added in between would leave the money field frozen from then on.
    m_showing = true;
    EditFriendName->setText(ADoc.FriendName);
    EditContactName->setText(ADoc.ContactName);
    EditAddress->setText(ADoc.Address);
    EditPhoneNumbers->setText(ADoc.PhoneNumbers);
    EditIDString->setText(AIDString);
    // The picker holds only the day. For a document of 14:30 on the 5th it shows the 5th, and the
    // time survives only in the document, where ReadCommon takes it from again.
    DBDateTimePicker1->setDate(dtv::ToQDate(ADoc.CreationDateTime));
    TJxcDialogParts::SetValue(cboTransactionMode, ADoc.TransactionMode);
    TJxcDialogParts::SetValue(cboLogisticsName, ADoc.LogisticsName);
    TJxcDialogParts::SetValue(cboRemarkForPrint, ADoc.RemarkForPrint);
    MemoRemarkForSelf->setPlainText(ADoc.RemarkForSelf);
    EditGoodsMoney->setText(TJxcDecimal::Text2(ADoc.GoodsMoney));
    TDataSet& m = *m_master;
    m.Edit();
    m.FieldByName(QStringLiteral("FriendID")).SetAsInteger(ADoc.FriendID);
    m.FieldByName(QStringLiteral("FriendName")).SetAsString(ADoc.FriendName);
    m.FieldByName(QStringLiteral("GoodsQty")).SetAsFloat(ADoc.GoodsQty);
    m.FieldByName(QStringLiteral("GoodsMoney")).SetAsFloat(ADoc.GoodsMoney);
    m.Post();
    m_showing = false;
}

// Copies the controls back into the document. The customer's key is not among them: typing another
// name in EditFriendName changes the text but not FriendID, which changes through ApplyFriend.
template <class TDoc> void TJxcDlgCustomerDocument::ReadCommon(TDoc& ADoc) const
{
    ADoc.FriendName = EditFriendName->text().trimmed();
    ADoc.ContactName = EditContactName->text().trimmed();
    ADoc.Address = EditAddress->text().trimmed();
    ADoc.PhoneNumbers = EditPhoneNumbers->text().trimmed();
    ADoc.TransactionMode = cboTransactionMode->currentText().trimmed();
    ADoc.LogisticsName = cboLogisticsName->currentText().trimmed();
    ADoc.RemarkForPrint = cboRemarkForPrint->currentText().trimmed().left(100);
    ADoc.RemarkForSelf = MemoRemarkForSelf->toPlainText().left(dlgqr_d::RemarkForSelfMax);
    // The sums of the lines as shown: showing the document again (another
    // customer picked) keeps them.
    const TDataSet& m = *m_master;
    ADoc.GoodsQty = m.FieldByName(QStringLiteral("GoodsQty")).AsFloat();
    ADoc.GoodsMoney = m.FieldByName(QStringLiteral("GoodsMoney")).AsFloat();
    // A changed day keeps the time of day the document had.
    ADoc.CreationDateTime
        = TJxcDocumentDate::WithPickedDay(ADoc.CreationDateTime, dtv::FromQDate(DBDateTimePicker1->date()));
}

// Keeps the displayed total in step with the line editor, which writes its sums into the master
// row. Changes made by ShowCommon are skipped, as it sets the field itself.
void TJxcDlgCustomerDocument::SumsChanged()
{
    if (m_showing || !m_master->Active() || m_master->IsEmpty())
        return;
    EditGoodsMoney->setText(
        TJxcDecimal::Text2(m_master->FieldByName(QStringLiteral("GoodsMoney")).AsFloat()));
}

bool TJxcDlgCustomerDocument::DisplayFriendInfo_ByFriendID(int AFriendID)
{
    // The document must take over the typed text and current sums before the customer is applied,
    // because ShowDocument then rewrites every control from it. In the other order, an unsaved
    // remark or date would be lost as soon as a customer is picked.
    frmDetail->UpdateSumValuesToMaster();
    ReadControls();
    // With no valid key, or when the customer cannot be applied, the controls are left as they
    // are.
    if (AFriendID <= 0 || !ApplyFriend(AFriendID))
        return true;
    ShowDocument();
    return true;
}

void TJxcDlgCustomerDocument::PickFriend()
{
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcCustomer, DocFriendID());
    if (id > 0)
        DisplayFriendInfo_ByFriendID(id);
}

void TJxcDlgCustomerDocument::NewFriend()
{
    const int id = TJxcDlgFriend_UI::Show_ForAdd(this, fkJxcCustomer);
    if (id > 0)
        DisplayFriendInfo_ByFriendID(id);
}

void TJxcDlgCustomerDocument::ModifyFriend()
{
    // Does nothing while the document has no customer. After a confirmed edit the same customer is
    // applied again, so that the changed details reach the document.
    const int id = DocFriendID();
    if (id > 0 && TJxcDlgFriend_UI::Show_ForModify(this, id))
        DisplayFriendInfo_ByFriendID(id);
}

bool TJxcDlgCustomerDocument::Sub_Save()
{
    // An edit in progress reaches its field first.
    btnOK->setFocus();
    // A cell whose value cannot be committed stops the save before anything is read or stored.
    if (!frmDetail->frmEditGrid->CommitOpenEditor())
        return false;
    // Must come before ReadControls, because ReadCommon takes quantity and money from the master
    // row and would otherwise store sums older than the lines.
    frmDetail->UpdateSumValuesToMaster();
    ReadControls();
    QString error;
    if (!SaveDocument(error)) {
        TProcedure::MsgBox(
            this, QStringLiteral("保存%1失败！\r\n\r\n%2").arg(FTexts.Module, error), QString(), 16);
        return false;
    }
    // Stays set if a later save in the same dialog fails, since a stored version exists by then
    // and ShowNew and ShowModify report it.
    FResult_IsSaved = true;
    // From the first successful save FModifyingID has to be the stored key: it is used here to
    // reload, by the next save, by printing, and by ShowNew as its result.
    Reload(FModifyingID);
    return true;
}

// OK takes the same path as btnSave, without the success hint.
bool TJxcDlgCustomerDocument::CheckAndSave()
{
    return Sub_Save();
}

// ---------------------------------------------------------------------------
// TJxcDlgQuotation

TJxcDlgQuotation::TJxcDlgQuotation(QWidget* AOwner)
    : TJxcDlgCustomerDocument(AOwner,
        {"JxcDlgQuotation", QStringLiteral("报价单"), QStringLiteral("报价单号"), QStringLiteral("报价时间"),
            QStringLiteral("交易方式"), QStringLiteral("商品金额")},
        new TJxcFrameDetailEditorForQuotation(nullptr))
{
}

bool TJxcDlgQuotation::Init_ForAdd(int AFriendID)
{
    // Key 0 marks a document not stored yet; it is handed to Save along with the lines.
    FModifyingID = 0;
    setWindowTitle(QStringLiteral("添加报价单"));
    TJxcQuotationEdit::NewDocument(FQuotation, AFriendID);
    // Comes before the lines are prepared, because the line editor reads the customer from the
    // master row that ShowDocument fills.
    ShowDocument();
    return frmDetail->LoadRecords_NoRecord();
}

bool TJxcDlgQuotation::Init_ForModify(int AQuotationID)
{
    // Loaded into a local first, so a key that is not found leaves the document and FModifyingID
    // as they were.
    TJxcQuotation stored;
    if (AQuotationID <= 0 || !stored.LoadFromDB_ByQuotationID(AQuotationID))
        return false;
    FModifyingID = AQuotationID;
    FQuotation = stored;
    ShowDocument();
    // If the lines cannot be loaded the result is false although the header is already replaced;
    // ShowModify then drops the dialog without showing it.
    if (!frmDetail->LoadRecords_ByMasterID(AQuotationID))
        return false;
    setWindowTitle(QStringLiteral("修改报价单  %1").arg(FQuotation.QuotationIDString()));
    return true;
}

bool TJxcDlgQuotation::SaveDocument(QString& AError)
{
    return TJxcQuotationEdit::Save(FQuotation, frmDetail->Lines(), FModifyingID, AError);
}

bool TJxcDlgQuotation::ApplyFriend(int AFriendID)
{
    return TJxcQuotationEdit::ApplyFriend(FQuotation, AFriendID);
}

void TJxcDlgQuotation::ShowDocument()
{
    ShowCommon(FQuotation, FQuotation.QuotationIDString());
}

void TJxcDlgQuotation::ReadControls()
{
    ReadCommon(FQuotation);
}

void TJxcDlgQuotation::Print()
{
    if (JxcQuotationReturnHooks().PrintQuotation)
        JxcQuotationReturnHooks().PrintQuotation(this, FModifyingID);
    else
        dlgqr_d::NotInstalled(this);
}

void TJxcDlgQuotation::Export()
{
    // Tested first, so that without an export hook the document and the sums are not touched.
    if (!JxcQuotationReturnHooks().ExportQuotation) {
        dlgqr_d::NotInstalled(this);
        return;
    }
    // The document as it stands in the dialog, saved or not.
    frmDetail->UpdateSumValuesToMaster();
    ReadControls();
    // Owned by this function and freed when it returns, so the hook has to finish with the dataset
    // during the call. The lines are passed as the editor's own dataset, not as a copy.
    const std::unique_ptr<TDataSet> doc = TJxcOrderToExcelRun::DocumentDataSet(FQuotation, DataSetMaster());
    JxcQuotationReturnHooks().ExportQuotation(this, doc.get(), frmDetail->FDataSetDetail);
}

// ---------------------------------------------------------------------------
// TJxcDlgReturn

TJxcDlgReturn::TJxcDlgReturn(QWidget* AOwner)
    : TJxcDlgCustomerDocument(AOwner,
        {"JxcDlgReturn", QStringLiteral("退货单"), QStringLiteral("退货单号"), QStringLiteral("退货日期"),
            QStringLiteral("退货方式"), QStringLiteral("退货金额")},
        new TJxcFrameDetailEditorForReturn(nullptr))
{
}

bool TJxcDlgReturn::Init_ForAdd(int AFriendID)
{
    FModifyingID = 0;
    setWindowTitle(QStringLiteral("添加退货单"));
    TJxcReturnEdit::NewDocument(FReturn, AFriendID);
    ShowDocument();
    return frmDetail->LoadRecords_NoRecord();
}

// Follows the same order as for a quotation: load into a local, show the header so the master row
// has the customer, then load the lines, and set the title only once all of that has worked.
bool TJxcDlgReturn::Init_ForModify(int AReturnID)
{
    TJxcReturn stored;
    if (AReturnID <= 0 || !stored.LoadFromDB_ByReturnID(AReturnID))
        return false;
    FModifyingID = AReturnID;
    FReturn = stored;
    ShowDocument();
    if (!frmDetail->LoadRecords_ByMasterID(AReturnID))
        return false;
    setWindowTitle(QStringLiteral("修改退货单  %1").arg(FReturn.ReturnIDString()));
    return true;
}

bool TJxcDlgReturn::SaveDocument(QString& AError)
{
    return TJxcReturnEdit::Save(FReturn, frmDetail->Lines(), FModifyingID, AError);
}

bool TJxcDlgReturn::ApplyFriend(int AFriendID)
{
    return TJxcReturnEdit::ApplyFriend(FReturn, AFriendID);
}

// cboBusinessEmpName is used without a test because Build creates it for this dialog's module
// text. The salesman is handled here and in ReadControls, as the shared part knows nothing of him.
void TJxcDlgReturn::ShowDocument()
{
    ShowCommon(FReturn, FReturn.ReturnIDString());
    // A salesman no longer in the user's list still shows.
    TJxcDialogParts::SetValue(cboBusinessEmpName, FReturn.BusinessEmpName);
}

void TJxcDlgReturn::ReadControls()
{
    ReadCommon(FReturn);
    FReturn.BusinessEmpName = cboBusinessEmpName->currentText().trimmed();
}

void TJxcDlgReturn::Print()
{
    if (JxcQuotationReturnHooks().PrintReturn)
        JxcQuotationReturnHooks().PrintReturn(this, FModifyingID);
    else
        dlgqr_d::NotInstalled(this);
}

void TJxcDlgReturn::Export()
{
    if (!JxcQuotationReturnHooks().ExportReturn) {
        dlgqr_d::NotInstalled(this);
        return;
    }
    // The document as it stands in the dialog, saved or not.
    frmDetail->UpdateSumValuesToMaster();
    ReadControls();
    // Combines the document just read from the controls with the master row. The result lives only
    // until this function returns, so the hook must not keep the pointer.
    const std::unique_ptr<TDataSet> doc = TJxcOrderToExcelRun::DocumentDataSet(FReturn, DataSetMaster());
    JxcQuotationReturnHooks().ExportReturn(this, doc.get(), frmDetail->FDataSetDetail);
}

// ---------------------------------------------------------------------------

int TJxcDlgQuotation_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    return dlgqr_d::ShowNew<TJxcDlgQuotation>(
        AOwner, [AFriendID](TJxcDlgQuotation& D) { return D.Init_ForAdd(AFriendID); });
}

bool TJxcDlgQuotation_UI::Show_ForModify(QWidget* AOwner, int AQuotationID)
{
    return dlgqr_d::ShowModify<TJxcDlgQuotation>(AOwner, AQuotationID);
}

// The last argument is ignored: the quotation opens just as with Show_ForModify, without going to
// a particular line.
bool TJxcDlgQuotation_UI::Show_ForModify_ForDetail(QWidget* AOwner, int AQuotationID, int)
{
    return Show_ForModify(AOwner, AQuotationID);
}

// Returns the key of the stored return, or 0 when the dialog could not be prepared or was closed
// without a save.
int TJxcDlgReturn_UI::Show_ForAdd(QWidget* AOwner, int AFriendID)
{
    return dlgqr_d::ShowNew<TJxcDlgReturn>(
        AOwner, [AFriendID](TJxcDlgReturn& D) { return D.Init_ForAdd(AFriendID); });
}

bool TJxcDlgReturn_UI::Show_ForModify(QWidget* AOwner, int AReturnID)
{
    return dlgqr_d::ShowModify<TJxcDlgReturn>(AOwner, AReturnID);
}

// As for a quotation, the unnamed last argument has no effect on what is opened or returned.
bool TJxcDlgReturn_UI::Show_ForModify_ForDetail(QWidget* AOwner, int AReturnID, int)
{
    return Show_ForModify(AOwner, AReturnID);
}
