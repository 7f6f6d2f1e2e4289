/*
 * Records what happens to purchase orders after they are written: goods received, money paid and
 * invoices taken in, for one order or for many, plus a picker that chooses an order. The single
 * dialogs load the order, show it in a header frame and work in two modes: a new record, or a
 * stored one when a review or modifying key is set. CheckAndSave branches on that key and hands
 * the input to the model classes, which do the storing. The batch dialog lists the open orders,
 * lets the user tick them and runs them together. Openers at namespace and class level run each
 * dialog and return its key or flag, which stays 0 or false when Init fails.
 */
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcListFrameParts.h"

#include "app/Procedure.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcPurchaseMoney.h"
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/documents/screens/JxcOrderStateBatchToolbar.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcTable.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxcdlgpurchasestates_detail {

// Shows minutes and starts at the current time, so a new record is dated now unless the user
// changes it.
QDateTimeEdit* DateEdit(QWidget* AParent, const char* AName)
{
    auto* e = new QDateTimeEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    e->setCalendarPopup(true);
    e->setDateTime(dtv::ToQDateTime(dtv::Now()));
    return e;
}

// The length limit is set here so that each field states its own: amounts 20, remarks 200.
QLineEdit* LineEdit(QWidget* AParent, const char* AName, int AMaxLength)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromLatin1(AName));
    TCustomEditHelper::SetMaxLength(*e, AMaxLength);
    return e;
}

} // namespace jxcdlgpurchasestates_detail

namespace dlgpstates_d = jxcdlgpurchasestates_detail;

// --- single stock-in ---

TJxcDlgPurchaseStockIn_Single::TJxcDlgPurchaseStockIn_Single(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FPurchase(std::make_unique<TJxcPurchase>())
{
    // Lays out the order header, the line editor and the pages below. Nothing is loaded yet; one
    // of the two Init methods must succeed before the dialog is run.
    setObjectName(QStringLiteral("JxcDlgPurchaseStockIn_Single"));
    setWindowTitle(QStringLiteral("采购入库"));
    resize(950, 600);
    btnOK->setText(QStringLiteral("确定，立即入库"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 0);
    frmHeader = new TJxcFrameOrderState_Single_OrderHeader(body, htPurchaseStockIn);
    layout->addWidget(frmHeader);
    frmDetail = new TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn(body);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    layout->addWidget(frmDetail, 1);
    PageControl = new TJxcStockInOutPages(body, QStringLiteral("入库"));
    // These members point at controls that belong to PageControl, so the rest of the dialog can
    // use them directly. They must not be deleted here.
    edtBusinessDateTime = PageControl->edtBusinessDateTime;
    EditInGoodsQty = PageControl->EditGoodsQty;
    EditCreationDateTime = PageControl->EditCreationDateTime;
    MemoRemarkForSelf = PageControl->MemoRemarkForSelf;
    layout->addWidget(PageControl);
    TControlHelper::SetAlign(body, alClient);
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
}

TJxcDlgPurchaseStockIn_Single::~TJxcDlgPurchaseStockIn_Single() = default;

// Prepares a new receipt. The order and its lines are both needed, and the first load that fails
// ends the attempt with one message for every cause.
bool TJxcDlgPurchaseStockIn_Single::Init_ForAdd(int APurchaseID)
{
    if (APurchaseID <= 0 || !FPurchase->LoadFromDB_ByPurchaseID(APurchaseID)
        || !frmDetail->LoadRecords_ByOrderID(APurchaseID)) {
        TProcedure::MsgBox(
            this, QStringLiteral("读取采购单失败，请刷新后再试。"), QStringLiteral("入库"), 16);
        return false;
    }
    setWindowTitle(QStringLiteral("单笔入库 <采购单号：%1>").arg(FPurchase->PurchaseIDString()));
    frmHeader->DisplayOrder(*FPurchase);
    frmDetail->Init_As_Add();
    // The lines get their quantities before ShowNew is handed the editor, so whatever the pages
    // take from it is already in place.
    frmDetail->Lines().SetThisQty_Open();
    PageControl->ShowNew(frmDetail);
    // The lines' quantities are what the window is for; a scan never dates it.
    TKeyboardHelper::SetOpeningField(frmDetail->frmEditGrid->Grid1);
    return true;
}

// Opens a stored receipt. The receipt is read first because it names the order; the order, its
// lines and the stock movements follow from it. Unlike Init_ForAdd, a failed load gives no
// message, just false.
bool TJxcDlgPurchaseStockIn_Single::Init_ForReview(int AInID)
{
    TJxcStockIn in;
    TJxcStockChangeList moved;
    if (AInID < 1 || !in.LoadFromDB_ByInID(AInID) || !FPurchase->LoadFromDB_ByPurchaseID(in.PurchaseID)
        || !frmDetail->LoadRecords_ByOrderID(in.PurchaseID) || !moved.LoadRecords_ByStockInID(AInID))
        return false;
    // Set after all loads have succeeded. From here on CheckAndSave updates this receipt instead
    // of creating a new one.
    FReviewInID = AInID;
    setWindowTitle(QStringLiteral("查看入库记录 <采购单号：%1，入库编号：%2>")
                       .arg(FPurchase->PurchaseIDString(), TJxcStockInDB::GetStockInIDString_ByInID(AInID)));
    // The constructor's text promises an immediate stock-in, which a review does not do.
    btnOK->setText(QStringLiteral("确定"));
    frmHeader->Init_As_Modify();
    frmHeader->DisplayOrder(*FPurchase);
    frmDetail->Init_As_Modify();
    // Each line shows what this receipt brought of it.
    TDataSet& lines = *frmDetail->FDataSetDetail;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        // If the data set refuses to be edited, the loop stops and the remaining lines keep what
        // they showed.
        if (!lines.Edit())
            break;
        // The quantity is looked up by the order line's key. If this receipt brought 4 of a line
        // ordered at 10, the line shows 4.
        lines.FieldByName(QString::fromLatin1(TJxcStockInOutLines::ThisQtyField))
            .SetAsFloat(
                moved.GetInQty_ByPurchaseDetailID(lines.FieldByName(QStringLiteral("DetailID")).AsInteger()));
        lines.Post();
    }
    // The loop leaves the data set at its end, so it goes back to the first line for display.
    lines.First();
    PageControl->ShowStored(in.BusinessDateTime, in.InGoodsQty, in.CreationDateTime, in.RemarkForSelf);
    // On the lines it brought, read-only: a scan at the opening never dates
    // the receipt.
    TKeyboardHelper::SetOpeningField(frmDetail->frmEditGrid->Grid1);
    return true;
}

// Stores either a reviewed receipt or a new one. FInID is written after success in both cases, and
// the openers read it to learn whether anything was saved.
bool TJxcDlgPurchaseStockIn_Single::CheckAndSave()
{
    // A review hands over just the business date and the remark. The quantities on the lines are
    // not read again, so the stock they moved is not part of this save.
    if (FReviewInID > 0) {
        QString error;
        if (!TJxcPurchaseStockInReview::Save(FReviewInID, dtv::FromQDateTime(edtBusinessDateTime->dateTime()),
                MemoRemarkForSelf->toPlainText().trimmed(), error)) {
            TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), 16);
            return false;
        }
        // Show_ForReview treats a key above 0 as saved, so the existing key is copied here
        // although no receipt was created.
        FInID = FReviewInID;
        return true;
    }
    // Quantities are checked before the transaction object is filled, so a wrong line costs no
    // database work.
    if (frmDetail->Check_ThisQty_HasErrors())
        return false;
    TJxcPurchaseStockInTrans_ForSingle trans;
    trans.FPurchaseID = FPurchase->PurchaseID;
    // The order lines and the quantities of this receipt are handed over as two separate lists,
    // both read from the same editor.
    frmDetail->Lines().ReadLines(*trans.FDetailList);
    frmDetail->Lines().ReadThisQty(*trans.FThisQtyList);
    trans.BusinessDateTime = dtv::FromQDateTime(edtBusinessDateTime->dateTime());
    trans.RemarkForSelf = MemoRemarkForSelf->toPlainText().trimmed();
    if (!trans.SaveData()) {
        TProcedure::MsgBox(this, trans.FError, QStringLiteral("保存失败"), 16);
        return false;
    }
    // Taken over after SaveData succeeded; after a failure InID stays 0 and the user can correct
    // and try again.
    FInID = trans.FInID;
    return true;
}

// --- single payment / invoice ---

TJxcDlgPurchaseMoney_Single::TJxcDlgPurchaseMoney_Single(TKind AKind, QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FKind(AKind)
    , FPurchase(std::make_unique<TJxcPurchase>())
{
    // One class serves payment and invoice. The kind decides the captions and which controls
    // exist: the account line is built for payments, the invoice number for invoices. Code that
    // touches either must know the kind or test the pointer.
    const bool pay = AKind == kPayment;
    setObjectName(
        pay ? QStringLiteral("JxcDlgPurchasePayment") : QStringLiteral("JxcDlgPurchaseInvoice_Single"));
    resize(640, 420);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    // The header frame is told the track, so it can present the order for a payment or for an
    // invoice.
    frmHeader = new TJxcFrameOrderState_Single_OrderHeader(body, pay ? htPurchasePayment : htPurchaseInvoice);
    form->addRow(frmHeader);
    if (pay)
        form->addRow(QStringLiteral("付款账户"),
            TJxcDialogParts::AccountLine(
                body, QStringLiteral("付款账户"), cboAccountName, btnInputAccountName));
    EditThisMoney = dlgpstates_d::LineEdit(body, "EditThisMoney", 20);
    form->addRow(pay ? QStringLiteral("付款金额") : QStringLiteral("发票金额"), EditThisMoney);
    MemoRemark = dlgpstates_d::LineEdit(body, "MemoRemark", 200);
    form->addRow(pay ? QStringLiteral("付款备注") : QStringLiteral("发票备注"), MemoRemark);
    // Shows when the dialog was opened, or the stored time once Init_ForModify has filled it. It
    // is for display; CheckAndSave never reads it.
    edtCreationDateTime = dlgpstates_d::LineEdit(body, "edtCreationDateTime", 30);
    TDBEditHelper::SetReadOnly_WithColor(*edtCreationDateTime, true);
    edtCreationDateTime->setText(
        dtv::ToQDateTime(dtv::Now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    form->addRow(QStringLiteral("操作时间"), edtCreationDateTime);
    dtpBusinessDateTime = dlgpstates_d::DateEdit(body, "dtpBusinessDateTime");
    form->addRow(pay ? QStringLiteral("付款日期") : QStringLiteral("发票日期"), dtpBusinessDateTime);
    if (!pay) {
        // The number is the program's: shown and copied, never typed.
        EditInvoiceNo = dlgpstates_d::LineEdit(body, "EditInvoiceNo", 30);
        TDBEditHelper::SetReadOnly_WithColor(*EditInvoiceNo, true);
        form->addRow(QStringLiteral("开票序号"), EditInvoiceNo);
    }
    TControlHelper::SetAlign(body, alClient);
    // Payment and invoice keep their places apart.
    setProperty("WectKeyName", objectName());
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
}

TJxcDlgPurchaseMoney_Single::~TJxcDlgPurchaseMoney_Single() = default;

// Prepares a new payment or invoice for an existing order. A missing order gives false without a
// message, and the opener then returns 0.
bool TJxcDlgPurchaseMoney_Single::Init_ForAdd(int APurchaseID)
{
    if (APurchaseID < 1 || !FPurchase->LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    const QString number = FPurchase->PurchaseIDString();
    const bool pay = FKind == kPayment;
    setWindowTitle(pay ? QStringLiteral("单笔付款 <采购单号：%1>").arg(number)
                       : QStringLiteral("单笔收票 <采购单号：%1>").arg(number));
    // The whole open amount is proposed. For an order of 1000 with 400 paid, the field starts at
    // 600.00 and can be lowered for a part payment.
    const double open = pay ? FPurchase->PaymentMoney3() : FPurchase->InvoiceMoney3();
    frmHeader->DisplayOrder(*FPurchase);
    EditThisMoney->setText(TJxcDecimal::Text2(open));
    // Exists for payments alone. It offers the account last used with this supplier, which the
    // user can still change.
    if (cboAccountName)
        cboAccountName->setCurrentText(
            TJxcAccountChangeDB::GetLastAccountName_ByFriendID(FPurchase->FriendID));
    // The amount is what is typed first, never the account.
    TKeyboardHelper::SetOpeningField(EditThisMoney);
    return true;
}

// Opens a stored payment or invoice. The two kinds lie in different tables, so each branch copies
// its record into the same local variables, and the code after them fills the controls once for
// both.
bool TJxcDlgPurchaseMoney_Single::Init_ForModify(int ARecordID)
{
    const bool pay = FKind == kPayment;
    double money = 0;
    int purchaseID = 0;
    TDateTime business = 0, created = 0;
    QString remark, caption;
    if (pay) {
        TJxcAccountChange c;
        if (ARecordID < 1 || !c.LoadFromDB_ByChangeID(ARecordID))
            return false;
        // A payment is an account change, and the money paid out is its OutMoney.
        money = c.OutMoney;
        purchaseID = c.PurchaseID;
        business = c.BusinessDateTime;
        created = c.CreationDateTime;
        remark = c.Remark;
        cboAccountName->setCurrentText(c.AccountName);
    } else {
        TJxcPurchaseInvoice inv;
        if (ARecordID < 1
            || !TJxcTable::LoadRow(
                inv, QStringLiteral("t_Jxc_Purchase_Invoice"), QStringLiteral("InvoiceID"), ARecordID))
            return false;
        money = inv.InvoiceMoney;
        purchaseID = inv.PurchaseID;
        business = inv.BusinessDateTime;
        created = inv.CreationDateTime;
        remark = inv.Remark;
        caption = QStringLiteral("查看采购发票 <%1>").arg(inv.InvoiceIDString());
        EditInvoiceNo->setText(inv.InvoiceIDString());
    }
    // The order comes from the record itself, not from the caller, so the header always belongs to
    // the payment or invoice shown.
    if (!FPurchase->LoadFromDB_ByPurchaseID(purchaseID))
        return false;
    // Switches CheckAndSave to modifying. It is set last among the checks, so a failed load leaves
    // the dialog without a key.
    FModifyingID = ARecordID;
    setWindowTitle(
        pay ? QStringLiteral("采购付款 <采购单号：%1>").arg(FPurchase->PurchaseIDString()) : caption);
    frmHeader->Init_As_Modify();
    frmHeader->DisplayOrder(*FPurchase);
    EditThisMoney->setText(TJxcDecimal::Text2(money));
    // The amount is shown but locked, in step with CheckAndSave, which passes no amount when it
    // modifies a record.
    TDBEditHelper::SetReadOnly_WithColor(*EditThisMoney, true);
    MemoRemark->setText(remark);
    edtCreationDateTime->setText(dtv::ToQDateTime(created).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // An undated record is dated by its creation.
    dtpBusinessDateTime->setDateTime(dtv::ToQDateTime(business > 0 ? business : created));
    // A review changes only its remark.
    TKeyboardHelper::SetOpeningField(MemoRemark);
    return true;
}

// Stores the change to an existing record or adds a new one. Any false keeps the dialog open with
// the input still there.
bool TJxcDlgPurchaseMoney_Single::CheckAndSave()
{
    if (FModifyingID > 0) {
        // The amount stays as stored; an order already paid beyond its goods
        // money has no open amount the payment could still fit into.
        if (FKind == kPayment && FPurchase->PaymentMoney3() < 0) {
            // For example, 520 paid on an order of 500 leaves -20 open, and the change is refused.
            // Exactly 0 open is fine, and invoices are not held to this rule.
            TProcedure::MsgBox(this,
                QStringLiteral("这张采购单的付款已经超过了采购金额（未付款为%1元），它的付款记录不能再修改。")
                    .arg(TJxcDecimal::Text2(FPurchase->PaymentMoney3())),
                QStringLiteral("保存失败"), 16);
            EditThisMoney->selectAll();
            EditThisMoney->setFocus();
            return false;
        }
        QString error;
        const TDateTime date = dtv::FromQDateTime(dtpBusinessDateTime->dateTime());
        // A payment can change its account, remark and date; an invoice has no account, so its
        // remark and date are passed.
        const bool ok = FKind == kPayment
            ? TJxcPurchasePaymentUtils::ModifyPayment(FModifyingID, cboAccountName->currentText().trimmed(),
                MemoRemark->text().trimmed(), date, error)
            : TJxcPurchaseInvoiceSave::ModifyInvoice(FModifyingID, MemoRemark->text().trimmed(), date, error);
        if (!ok)
            TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), 16);
        // Saved() hands this to ModifyMoney, which reports to the caller whether a refresh is
        // worthwhile.
        FSaved = ok;
        return ok;
    }
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = FPurchase->PurchaseID;
    // What was typed is read as typed: letters are named, never taken as 0.
    if (!TJxcTypedNumbers::ReadCents(EditThisMoney,
            FKind == kPayment ? QStringLiteral("付款金额") : QStringLiteral("发票金额"), e.Money))
        return false;
    // An invoice has no account box, so the pointer is tested and the name stays empty.
    e.AccountName = cboAccountName ? cboAccountName->currentText().trimmed() : QString();
    e.Remark = MemoRemark->text().trimmed();
    e.BusinessDateTime = dtv::FromQDateTime(dtpBusinessDateTime->dateTime());
    const bool pay = FKind == kPayment;
    // This check sees the amount alone. Whether it fits the order is asked afterwards, through the
    // order's key.
    const QString refusal = pay ? TJxcPurchasePaymentUtils::CheckPayment(e.Money)
                                : TJxcPurchaseInvoiceSave::CheckInvoice(e.Money);
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, QString(), 16);
        EditThisMoney->selectAll();
        EditThisMoney->setFocus();
        return false;
    }
    // Any amount is taken, but one above what is open is asked about first.
    const QString question = pay ? TJxcPurchasePaymentUtils::AboveOpenQuestion(e.PurchaseID, e.Money)
                                 : TJxcPurchaseInvoiceSave::AboveOpenQuestion(e.PurchaseID, e.Money);
    if (!question.isEmpty()
        && TProcedure::MsgBox(
               this, question, QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes) {
        EditThisMoney->selectAll();
        EditThisMoney->setFocus();
        return false;
    }
    QString error;
    // Both calls write the new record's key into FNewID, which NewID() gives to the opener.
    const bool ok = pay ? TJxcPurchasePaymentUtils::Pay(e, FNewID, error)
                        : TJxcPurchaseInvoiceSave::AddInvoice(e, FNewID, error);
    if (!ok)
        TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), 16);
    return ok;
}

// --- batches ---

namespace jxcdlgpurchasestates_detail {

// The texts and column names in which the three batch kinds differ. All members are strings filled
// by position, so a changed order here must be repeated in every list in KindOf; the compiler
// would not notice a swap.
struct BatchKind {
    QString Caption, OkText, ColumnState, Column1, Column2, Column3, NoneOpen, Question, Title, Working;
};

// Returns a reference to a static entry, which is built at the first call and lives until the
// program ends, so callers can keep the reference.
const BatchKind& KindOf(TJxcDlgPurchaseBatch::TKind AKind)
{
    static const BatchKind pay {QStringLiteral("采购单 - 批量付款"), QStringLiteral("确定，批量付款"),
        QStringLiteral("Calc_PaymentStateString"), QStringLiteral("Calc_PaymentMoney1"),
        QStringLiteral("Calc_PaymentMoney2"), QStringLiteral("Calc_PaymentMoney3"),
        QStringLiteral("所有采购单均已经完成付款，等以后有新采购单之后再执行本操作！"),
        QStringLiteral("真的要对%1个采购单批量付款吗？"), QStringLiteral("批量付款"),
        QStringLiteral("正在批量付款...")};
    static const BatchKind in {QStringLiteral("采购单 - 批量入库"), QStringLiteral("确定，批量入库"),
        QStringLiteral("Calc_StockInStateString"), QStringLiteral("Calc_StockInQty1"),
        QStringLiteral("Calc_StockInQty2"), QStringLiteral("Calc_StockInQty3"),
        QStringLiteral("当前所有采购单均已入库！请新建采购单之后再执行本操作！"),
        QStringLiteral("真的要对%1个采购单批量入库吗？"), QStringLiteral("批量入库"),
        QStringLiteral("正在批量入库...")};
    static const BatchKind inv {QStringLiteral("采购单 - 批量收票"), QStringLiteral("确定，批量收票"),
        QStringLiteral("Calc_InvoiceStateString"), QStringLiteral("Calc_InvoiceMoney1"),
        QStringLiteral("Calc_InvoiceMoney2"), QStringLiteral("Calc_InvoiceMoney3"),
        QStringLiteral("所有采购单均已经完成收票，等以后有新采购单之后再执行本操作！"),
        QStringLiteral("真的要对%1个采购单批量收票吗？"), QStringLiteral("批量收票"),
        QStringLiteral("正在批量收票...")};
    // The invoice case leaves the switch and shares the final return, so every path returns a
    // valid entry.
    switch (AKind) {
    case TJxcDlgPurchaseBatch::kPayment:
        return pay;
    case TJxcDlgPurchaseBatch::kStockIn:
        return in;
    case TJxcDlgPurchaseBatch::kInvoice:
        break;
    }
    return inv;
}

} // namespace jxcdlgpurchasestates_detail

TJxcDlgPurchaseBatch::TJxcDlgPurchaseBatch(TKind AKind, QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
    , FKind(AKind)
{
    // Builds the tool bar, the order list and the summary row for one kind. Init loads the orders
    // afterwards.
    const dlgpstates_d::BatchKind& k = dlgpstates_d::KindOf(AKind);
    setObjectName(QStringLiteral("JxcDlgPurchaseBatch"));
    setWindowTitle(k.Caption);
    resize(950, 550);
    btnOK->setText(k.OkText);
    // Enter is pressed while searching and ticking, and as the default button OK would then start
    // the batch. Both properties are needed: an auto-default button can also react to Enter in a
    // dialog.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 6, 6, 0);
    frmHeader = new TJxcFrameOrderState_Batch_Toolbar(body);
    frmHeader->SetSalesOrPurchase(true);
    // A search changes which rows are shown, and the sum and count cover shown rows, so they are
    // worked out again after it.
    frmHeader->FAction_AfterSearch = [this] { ActionEvent_AfterChecked(); };
    layout->addWidget(frmHeader);
    frmPurchase = new TJxcFramePurchaseGrid(body);
    frmPurchase->setObjectName(QStringLiteral("frmPurchase"));
    // The tool bar works on this grid and its data set, so the list frame has to exist first.
    frmHeader->SetGrid(frmPurchase, frmPurchase->QueryPurchase());
    frmHeader->PrepareListFrame();
    layout->addWidget(frmPurchase, 1);
    auto* summary = new QWidget(body);
    summary->setObjectName(QStringLiteral("layoutSummary"));
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(0, 0, 0, 0);
    // Controls are created just for the kinds that use them. The account box stays null outside
    // payments and the remark outside invoices and payments, which is why CheckAndSave tests both
    // pointers.
    if (AKind == kPayment) {
        row->addWidget(new QLabel(QStringLiteral("付款账户"), summary));
        row->addWidget(TJxcDialogParts::AccountLine(
            summary, QStringLiteral("付款账户"), cboAccountName, btnInputAccountName));
    }
    if (AKind != kStockIn) {
        row->addWidget(
            new QLabel(AKind == kPayment ? QStringLiteral("付款备注") : QStringLiteral("发票备注"), summary));
        Memo1 = dlgpstates_d::LineEdit(summary, "Memo1", 200);
        row->addWidget(Memo1, 1);
    } else {
        // Without a remark field nothing would fill the row; the stretch keeps the sum and count
        // at the right.
        row->addStretch(1);
    }
    row->addWidget(
        new QLabel(AKind == kStockIn ? QStringLiteral("入库数量") : QStringLiteral("金额"), summary));
    EditSum = dlgpstates_d::LineEdit(summary, AKind == kStockIn ? "EditSumQty" : "EditSumMoney", 30);
    EditSum->setReadOnly(true);
    EditSum->setText(AKind == kStockIn ? QStringLiteral("0") : QStringLiteral("0.00"));
    EditSum->setFixedWidth(120);
    row->addWidget(EditSum);
    lblCheckedRecordCount = new QLabel(TJxcPurchaseBatchText::CountText(0), summary);
    lblCheckedRecordCount->setObjectName(QStringLiteral("lblCheckedRecordCount"));
    row->addWidget(lblCheckedRecordCount);
    layout->addWidget(summary);
    TControlHelper::SetAlign(body, alClient);
}

TJxcDlgPurchaseBatch::~TJxcDlgPurchaseBatch() = default;

bool TJxcDlgPurchaseBatch::Init(int AStartPurchaseID)
{
    // False asks for the orders whose track is not finished yet, so each kind lists what still
    // needs work.
    const bool loaded = FKind == kPayment ? frmPurchase->LoadRecords_ByPaymentState(false)
        : FKind == kStockIn               ? frmPurchase->LoadRecords_ByStockInState(false)
                                          : frmPurchase->LoadRecords_ByInvoiceState(false);
    // A failed load and an empty list end the same way: the message that nothing is open, and a
    // dialog that is never shown.
    if (!loaded || frmPurchase->QueryPurchase()->IsEmpty()) {
        TProcedure::MsgBox(this, dlgpstates_d::KindOf(FKind).NoneOpen, QStringLiteral("提示"), 48);
        return false;
    }
    const dlgpstates_d::BatchKind& k = dlgpstates_d::KindOf(FKind);
    // The stock-in track's state comes before its numbers, the money
    // tracks' after the logistics company.
    const QStringList columns = FKind == kStockIn
        ? QStringList {QStringLiteral("Calc_Checked"), QStringLiteral("Calc_PurchaseIDString"),
            QStringLiteral("FriendName"), QStringLiteral("GoodsText"), QStringLiteral("GoodsMoney"),
            k.ColumnState, k.Column1, k.Column2, k.Column3, QStringLiteral("LogisticsName"),
            QStringLiteral("Calc_CreationDateTime")}
        : QStringList {QStringLiteral("Calc_Checked"), QStringLiteral("Calc_PurchaseIDString"),
            QStringLiteral("FriendName"), QStringLiteral("GoodsText"), QStringLiteral("GoodsMoney"),
            QStringLiteral("LogisticsName"), k.ColumnState, k.Column1, k.Column2, k.Column3,
            QStringLiteral("Calc_CreationDateTime")};
    frmHeader->ShowColumns(columns, FKind == kStockIn ? k.ColumnState : k.Column3,
        FKind == kStockIn ? QString() : QStringLiteral("0.00"));
    frmHeader->Backup_FriendIDList();
    frmHeader->Backup_LogisticsNameList();
    // Starts with no ticks, and the call after it brings the sum and the count in line with that.
    frmHeader->ClearAllTicks();
    ActionEvent_AfterChecked();
    // On the order selected where the batch was asked for: Space ticks it.
    if (AStartPurchaseID > 0)
        frmPurchase->QueryPurchase()->Locate(QStringLiteral("PurchaseID"), AStartPurchaseID);
    // The list is where the batch is ticked: Space ticks, typing searches nothing.
    TKeyboardHelper::SetOpeningField(frmPurchase->Grid1);
    return true;
}

// Recalculates the sum and the count from the ticked rows that are shown. It has to run whenever
// ticks or the shown rows change.
void TJxcDlgPurchaseBatch::ActionEvent_AfterChecked()
{
    if (FKind == kStockIn) {
        // Open means ordered less received. Ticking one order with 10 ordered and 4 received and
        // another with 5 and 0 gives 6 plus 5, so 11.
        EditSum->setText(TJxcDecimal::TextQty(
            frmHeader->CheckedShownOpen(QStringLiteral("GoodsQty"), QStringLiteral("StockInQty"))));
    } else {
        const double open = frmHeader->CheckedShownOpenMoney(QStringLiteral("GoodsMoney"),
            FKind == kPayment ? QStringLiteral("PaidMoney") : QStringLiteral("InvoicedMoney"));
        EditSum->setText(TJxcPurchaseBatchText::SumText(open, FKind == kInvoice));
    }
    lblCheckedRecordCount->setText(TJxcPurchaseBatchText::CountText(frmHeader->CheckedShownCount()));
}

QList<int> TJxcDlgPurchaseBatch::CheckedIDs() const
{
    // Uses the same choice of ticked and shown rows as the sum and the count, so the batch runs on
    // what the user sees added up.
    return frmHeader->CheckedShownIDs(QStringLiteral("PurchaseID"));
}

// Confirms the ticked orders and runs them in one go. The return value follows what was stored,
// not whether every order succeeded.
bool TJxcDlgPurchaseBatch::CheckAndSave()
{
    const dlgpstates_d::BatchKind& k = dlgpstates_d::KindOf(FKind);
    ActionEvent_AfterChecked();
    // The keys are collected once, before the question, so the number asked about is the number
    // handed to the run.
    const QList<int> ids = CheckedIDs();
    if (ids.isEmpty()) {
        TProcedure::MsgBox(
            this, QStringLiteral("没有打勾！请在要批处理的单据前打勾！"), QStringLiteral("没有打勾"), 16);
        return false;
    }
    if (TProcedure::MsgBox(this, k.Question.arg(ids.size()), k.Title,
            MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    // Events are processed during the run, so the window is disabled first; otherwise a second
    // click on OK or a changed tick could get in between.
    setEnabled(false);
    TProcedure::ShowWaitingText(frmPurchase, k.Working);
    // Lets the waiting text be painted before the long work starts.
    QApplication::processEvents();
    TJxcPurchaseBatchArgs args;
    args.Kind = FKind == kPayment ? TJxcPurchaseBatchKind::Payment
        : FKind == kStockIn       ? TJxcPurchaseBatchKind::StockIn
                                  : TJxcPurchaseBatchKind::Invoice;
    args.PurchaseIDs = ids;
    if (cboAccountName)
        args.AccountName = cboAccountName->currentText().trimmed();
    if (Memo1)
        args.Remark = Memo1->text().trimmed();
    // Called by the run with two numbers that are not needed here. Handling events at these points
    // keeps the window painted during a long batch.
    args.BeforeOrder = [](int, int) { QApplication::processEvents(); };
    const TJxcPurchaseBatchOutcome out = TJxcPurchaseBatchRun::Run(args);
    TProcedure::CloseWaitingPanel(frmPurchase);
    // Must come before the focus is set below, since a disabled window's grid cannot take it.
    setEnabled(true);
    // A run can stop part way. If 3 of 5 orders are done when the fourth fails, Ok is false but
    // Done is not empty: the user sees the failure message, and the dialog still closes as stored.
    const bool stored = out.Ok || !out.Done.isEmpty();
    // Ran() passes this to the opener; once true it stays true for the life of the dialog.
    FRan = FRan || stored;
    frmPurchase->Grid1->setFocus();
    // The message tells what this run stored, not the sum shown before it.
    TProcedure::MsgBox(this, out.MessageText(args.Kind),
        out.Ok ? QStringLiteral("批处理结束！") : QStringLiteral("批处理失败！"), out.Ok ? 64 : 16);
    // Closed with OK once something was stored: the calling list refreshes.
    // A run that stored nothing leaves the ticks for another try.
    return stored;
}

// --- openers ---

int TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd(QWidget* AOwner, int APurchaseID)
{
    // The dialog lives on the stack, so its key is read before it goes. The result of exec is not
    // needed, as a cancelled dialog has no key.
    TJxcDlgPurchaseStockIn_Single dlg(AOwner);
    if (!dlg.Init_ForAdd(APurchaseID))
        return 0;
    dlg.exec();
    return dlg.InID();
}

namespace jxcdlgpurchasestates_detail {

// Shared by the payment and invoice openers for a new record; 0 means that Init failed or nothing
// was stored.
int ShowMoney(TJxcDlgPurchaseMoney_Single::TKind AKind, QWidget* AOwner, int APurchaseID)
{
    TJxcDlgPurchaseMoney_Single dlg(AKind, AOwner);
    if (!dlg.Init_ForAdd(APurchaseID))
        return 0;
    dlg.exec();
    return dlg.NewID();
}

// False covers both an empty list and a batch that stored nothing, so the caller refreshes when it
// gets true.
bool ShowBatch(TJxcDlgPurchaseBatch::TKind AKind, QWidget* AOwner, int AStartPurchaseID)
{
    TJxcDlgPurchaseBatch dlg(AKind, AOwner);
    if (!dlg.Init(AStartPurchaseID))
        return false;
    dlg.exec();
    return dlg.Ran();
}

} // namespace jxcdlgpurchasestates_detail

bool TJxcDlgPurchaseStockIn_Single_UI::Show_ForReview(QWidget* AOwner, int AInID)
{
    // InID is set by a successful save and not by Init_ForReview, so looking at a receipt and
    // cancelling gives false.
    TJxcDlgPurchaseStockIn_Single dlg(AOwner);
    if (!dlg.Init_ForReview(AInID))
        return false;
    dlg.exec();
    return dlg.InID() > 0;
}

namespace jxcdlgpurchasestates_detail {

// The counterpart of ShowMoney for a stored record. It returns a flag instead of a key, because
// the caller already has the key.
bool ModifyMoney(TJxcDlgPurchaseMoney_Single::TKind AKind, QWidget* AOwner, int ARecordID)
{
    TJxcDlgPurchaseMoney_Single dlg(AKind, AOwner);
    if (!dlg.Init_ForModify(ARecordID))
        return false;
    dlg.exec();
    return dlg.Saved();
}

} // namespace jxcdlgpurchasestates_detail

bool TJxcDlgPurchasePay_UI::Show_ForModify(QWidget* AOwner, int AChangeID)
{
    return dlgpstates_d::ModifyMoney(TJxcDlgPurchaseMoney_Single::kPayment, AOwner, AChangeID);
}

bool TJxcDlgPurchaseInvoice_Single_UI::Show_ForModify(QWidget* AOwner, int AInvoiceID)
{
    return dlgpstates_d::ModifyMoney(TJxcDlgPurchaseMoney_Single::kInvoice, AOwner, AInvoiceID);
}

int TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(QWidget* AOwner, int APurchaseID)
{
    return dlgpstates_d::ShowMoney(TJxcDlgPurchaseMoney_Single::kPayment, AOwner, APurchaseID);
}

int TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd(QWidget* AOwner, int APurchaseID)
{
    return dlgpstates_d::ShowMoney(TJxcDlgPurchaseMoney_Single::kInvoice, AOwner, APurchaseID);
}

bool JxcShowBatchDialog(QWidget* AOwner, TJxcDlgPurchaseBatch::TKind AKind, int AStartPurchaseID)
{
    return dlgpstates_d::ShowBatch(AKind, AOwner, AStartPurchaseID);
}

// --- purchase picker ---

TJxcDlgSelectPurchase::TJxcDlgSelectPurchase(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    // Reuses the purchase grid as a plain chooser: right-click menu, tool bar and footer are
    // switched off, leaving the rows and the dialog's buttons.
    setObjectName(QStringLiteral("JxcDlgSelectPurchase"));
    resize(900, 520);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 6, 6, 0);
    frmPurchase = new TJxcFramePurchaseGrid(body);
    frmPurchase->setObjectName(QStringLiteral("frmPurchase"));
    frmPurchase->FAllowRightMenu = false;
    frmPurchase->pnlBasicToolBar->setVisible(false);
    frmPurchase->HideFooter();
    layout->addWidget(frmPurchase, 1);
    TControlHelper::SetAlign(body, alClient);
}

TJxcDlgSelectPurchase::~TJxcDlgSelectPurchase() = default;

bool TJxcDlgSelectPurchase::Init_ByOldPurchaseID(int AOldPurchaseID)
{
    setWindowTitle(QStringLiteral("选择采购单（只显示最近2000条记录）"));
    // The title names the same number, so the two have to be changed together.
    frmPurchase->LoadRecords_RecentCount(2000);
    // Puts the cursor on the order chosen before, if it is among the loaded rows; an older one is
    // not found.
    if (AOldPurchaseID > 0)
        frmPurchase->QueryPurchase()->Locate(QStringLiteral("PurchaseID"), AOldPurchaseID);
    return true;
}

int TJxcDlgSelectPurchase::SelectedPurchaseID() const
{
    return frmPurchase->CurrentPurchaseID();
}

bool TJxcDlgSelectPurchase::CheckAndSave()
{
    // Nothing is stored here. OK is refused while no order is current, for instance in an empty
    // list.
    return SelectedPurchaseID() > 0;
}

int TJxcDlgSelectPurchase_UI::Show(QWidget* AOwner, int AOldPurchaseID)
{
    TJxcDlgSelectPurchase dlg(AOwner);
    if (!dlg.Init_ByOldPurchaseID(AOldPurchaseID))
        return 0;
    // A row is current even when the user cancels, so the key is returned for OK and 0 otherwise.
    return dlg.exec() == TFormHelper::mrOk ? dlg.SelectedPurchaseID() : 0;
}
