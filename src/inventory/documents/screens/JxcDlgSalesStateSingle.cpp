/*
 * Shows how far one order has come on a track, and lets the user enter a collection or an invoice
 * for it or review a stored one. The header frame serves six combinations of order side and track
 * and is filled through DisplayOrder. The money dialog handles both of its tracks by FTrack; one
 * of its two Init methods must succeed before it is executed. That method also sets FModifyingID,
 * by which CheckAndSave later stores a new record or updates the old one. Loading, proposing and
 * storing are left to TJxcSalesMoneyRecords, and the functions at the end join building, Init and
 * exec into one call.
 */
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"

#include "app/Procedure.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/NumberState.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "ui/FrameEditGrid.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jxcdlgsalesstatesingle_detail {

// Read-only instead of disabled, so the text can still be selected and copied. AName is read as
// Latin-1 and should stay plain ASCII.
QLineEdit* ReadOnlyEdit(QWidget* AParent, const char* AName)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setReadOnly(true);
    return e;
}

// The dialog knows two cases, collection and everything else, which it treats as an invoice. A
// further track would need a look at each place that asks this.
bool IsCollection(TJxcSalesMoneyTrack ATrack)
{
    return ATrack == TJxcSalesMoneyTrack::Collection;
}

} // namespace jxcdlgsalesstatesingle_detail

namespace d_single = jxcdlgsalesstatesingle_detail;

// --- header ---

TJxcFrameOrderState_Single_OrderHeader::TJxcFrameOrderState_Single_OrderHeader(
    QWidget* AParent, THeaderType AType)
    : QFrame(AParent)
    , FHeaderType(AType)
{
    setObjectName(QStringLiteral("frmHeader"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 4);
    // One row per header type, picked by the enum's integer value, so the rows must keep the
    // enum's order. Each row holds five captions parted by slashes: party, order number, total,
    // done and open. A caption can therefore not contain a slash itself.
    static const char* const captions[]
        = {"客户名称/销售单号/销售金额/已收款/未收款", "客户名称/销售单号/销售数量/已出库/未出库",
            "客户名称/销售单号/销售金额/已开票/未开票", "供 应 商/采购单号/采购金额/已付款/未付款",
            "供 应 商/采购单号/采购数量/已入库/未入库", "供 应 商/采购单号/采购金额/已收发票/未收发票"};
    const QStringList parts = QString::fromUtf8(captions[int(AType)]).split(u'/');
    // Addresses of the members, in the order of the captions, so that one loop can create the
    // labels and store them. A missing caption would give an empty label, since value() returns an
    // empty text beyond the end of the list.
    QLabel** labels[] = {&lblFriendName, &lblOrderID, &lblQty1, &lblQty2, &lblQty3};
    for (int i = 0; i < 5; ++i)
        *labels[i] = new QLabel(parts.value(i), this);
    EditFriendName = d_single::ReadOnlyEdit(this, "EditFriendName");
    EditSalesID = d_single::ReadOnlyEdit(this, "EditSalesID");
    EditGoodsText = d_single::ReadOnlyEdit(this, "EditGoodsText");
    EditQty1 = d_single::ReadOnlyEdit(this, "EditQty1");
    EditQty2 = d_single::ReadOnlyEdit(this, "EditQty2");
    EditQty3 = d_single::ReadOnlyEdit(this, "EditQty3");
    grid->addWidget(lblFriendName, 0, 0);
    grid->addWidget(EditFriendName, 0, 1);
    grid->addWidget(lblOrderID, 0, 2);
    grid->addWidget(EditSalesID, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("商品摘要"), this), 1, 0);
    grid->addWidget(EditGoodsText, 1, 1, 1, 5);
    grid->addWidget(lblQty1, 2, 0);
    grid->addWidget(EditQty1, 2, 1);
    grid->addWidget(lblQty2, 2, 2);
    grid->addWidget(EditQty2, 2, 3);
    grid->addWidget(lblQty3, 2, 4);
    grid->addWidget(EditQty3, 2, 5);
}

// The name in the customer list wins over the one stored with the order, so a renamed customer
// appears under the current name. The order's own name steps in when there is no list or the list
// gives no name for the key.
void TJxcFrameOrderState_Single_OrderHeader::DisplayParty(
    int AFriendID, const QString& AFriendName, const QString& AOrderID, const QString& AGoodsText)
{
    const TJxcFriendList* friends = JxcFriendList();
    const QString name = friends ? friends->GetFriendName_ByFriendID(AFriendID) : QString();
    EditFriendName->setText(name.isEmpty() ? AFriendName : name);
    EditSalesID->setText(AOrderID);
    EditGoodsText->setText(AGoodsText);
}

// The third field is worked out here from the other two. With a total of 100.00 and 30.00 done,
// the open amount shows as 70.00.
void TJxcFrameOrderState_Single_OrderHeader::DisplayAmounts(double ATotal, double ADone)
{
    // Quantities are subtracted through the decimal helper, because plain doubles would turn 0.3 -
    // 0.1 into 0.19999999999999998.
    if (FHeaderType == htSalesStockOut || FHeaderType == htPurchaseStockIn) {
        EditQty1->setText(TJxcDecimal::TextQty(ATotal));
        EditQty2->setText(TJxcDecimal::TextQty(ADone));
        EditQty3->setText(TJxcDecimal::TextQty(TJxcDecimal::Sub(ATotal, ADone)));
    } else {
        // The open money of the cents shown above it, as proposed.
        EditQty1->setText(TJxcDecimal::Text2(ATotal));
        EditQty2->setText(TJxcDecimal::Text2(ADone));
        // GetOpenMoney takes the done amount first and the total second, the reverse of this
        // method's own parameters.
        EditQty3->setText(TJxcDecimal::Text2(TNumberStateUtils::GetOpenMoney(ADone, ATotal)));
    }
}

// Party, number and goods text are filled for every header type, the three amounts just for the
// sales types. A header built for a purchase type would keep its amount fields as they were.
// Stock-out compares quantities, the other two tracks money.
void TJxcFrameOrderState_Single_OrderHeader::DisplayOrder(const TJxcSales& AOrder)
{
    DisplayParty(AOrder.FriendID, AOrder.FriendName, AOrder.SalesIDString(), AOrder.GoodsText);
    switch (FHeaderType) {
    case htSalesCollection:
        DisplayAmounts(AOrder.GoodsMoney, AOrder.CollectedMoney);
        break;
    case htSalesStockOut:
        DisplayAmounts(AOrder.GoodsQty, AOrder.StockOutQty);
        break;
    case htSalesInvoice:
        DisplayAmounts(AOrder.GoodsMoney, AOrder.InvoicedMoney);
        break;
    default:
        break; // the purchase side's amounts
    }
}

// The counterpart for purchases, with the same rule the other way round: a header of a sales type
// gets no amounts from here.
void TJxcFrameOrderState_Single_OrderHeader::DisplayOrder(const TJxcPurchase& AOrder)
{
    DisplayParty(AOrder.FriendID, AOrder.FriendName, AOrder.PurchaseIDString(), AOrder.GoodsText);
    switch (FHeaderType) {
    case htPurchasePayment:
        DisplayAmounts(AOrder.GoodsMoney, AOrder.PaidMoney);
        break;
    case htPurchaseStockIn:
        DisplayAmounts(AOrder.GoodsQty, AOrder.StockInQty);
        break;
    case htPurchaseInvoice:
        DisplayAmounts(AOrder.GoodsMoney, AOrder.InvoicedMoney);
        break;
    default:
        break; // the sales side's amounts
    }
}

// A stored record is reviewed against the order's total alone, so the done and open pairs are
// hidden. Nothing in this class shows them again; a header switched over stays that way.
void TJxcFrameOrderState_Single_OrderHeader::Init_As_Modify()
{
    for (QWidget* w : std::initializer_list<QWidget*> {lblQty2, lblQty3, EditQty2, EditQty3})
        w->hide();
}

// --- collection / invoice dialog ---

TJxcDlgSalesMoney_Single::TJxcDlgSalesMoney_Single(QWidget* AOwner, TJxcSalesMoneyTrack ATrack)
    : TBaseDlgOKCancel(AOwner)
    , FTrack(ATrack)
{
    // The track is fixed for the dialog's lifetime; name, captions, header type and the presence
    // of the account line all follow from it here.
    const bool collect = d_single::IsCollection(ATrack);
    setObjectName(
        collect ? QStringLiteral("JxcDlgSalesCollect_Single") : QStringLiteral("JxcDlgSalesInvoice_Single"));
    setWindowTitle(collect ? QStringLiteral("单笔收款") : QStringLiteral("单笔开票 "));
    resize(640, 420);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    frmHeader
        = new TJxcFrameOrderState_Single_OrderHeader(body, collect ? htSalesCollection : htSalesInvoice);
    layout->addWidget(frmHeader);
    auto* form = new QFormLayout;
    EditThisMoney = new QLineEdit(body);
    EditThisMoney->setObjectName(QStringLiteral("EditThisMoney"));
    form->addRow(collect ? QStringLiteral("收款金额") : QStringLiteral("发票金额"), EditThisMoney);
    // An invoice has no account, so both account pointers stay null on that track and are tested
    // before use.
    if (collect) {
        form->addRow(QStringLiteral("收款账户"),
            TJxcDialogParts::AccountLine(
                body, QStringLiteral("收款账户"), cboAccountName, btnInputAccountName));
    }
    edtBusinessDateTime = new QDateTimeEdit(body);
    edtBusinessDateTime->setObjectName(QStringLiteral("edtBusinessDateTime"));
    edtBusinessDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edtBusinessDateTime->setCalendarPopup(true);
    // The present moment is the preset for a new record; Init_ForModify replaces it with the
    // stored date.
    edtBusinessDateTime->setDateTime(dtv::ToQDateTime(dtv::Now()));
    form->addRow(collect ? QStringLiteral("收款日期") : QStringLiteral("开票日期"), edtBusinessDateTime);
    MemoRemark = new QPlainTextEdit(body);
    MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
    MemoRemark->setFixedHeight(70);
    TCustomMemoHelper::SetMaxLength(*MemoRemark, 200); // the column's width
    form->addRow(collect ? QStringLiteral("收款备注") : QStringLiteral("发票备注"), MemoRemark);
    // For display: Input does not read this field back, so editing the way it is shown has no
    // effect on what is stored.
    edtCreationDateTime = d_single::ReadOnlyEdit(body, "edtCreationDateTime");
    form->addRow(QStringLiteral("操作时间"), edtCreationDateTime);
    layout->addLayout(form);
    layout->addStretch(1);
    TControlHelper::SetAlign(body, alClient);
    // Collection and invoice keep their places apart.
    setProperty("WectKeyName", objectName());
    // Comes last, when the controls exist and the key name has been set.
    TJxcMasterDetailEditorUtils::Init_Dialog(this);
}

TJxcDlgSalesMoney_Single::~TJxcDlgSalesMoney_Single() = default;

// Prepares the dialog for a new record. FModifyingID = 0 is what marks it as new for CheckAndSave.
// False is returned before a control is changed if the key is not positive, the order cannot be
// loaded or no proposal can be made, and the dialog should then not be shown.
bool TJxcDlgSalesMoney_Single::Init_ForAdd(int ASalesID)
{
    FModifyingID = 0;
    FSalesID = ASalesID;
    TJxcSales sales;
    TJxcSalesMoneyProposal p;
    if (ASalesID <= 0 || !sales.LoadFromDB_BySalesID(ASalesID)
        || !TJxcSalesMoneyRecords::Propose(FTrack, ASalesID, p))
        return false;
    setWindowTitle((d_single::IsCollection(FTrack) ? QStringLiteral("单笔收款 <销售单号：%1>")
                                                   : QStringLiteral("单笔开票 <%1>"))
                       .arg(sales.SalesIDString()));
    frmHeader->DisplayOrder(sales);
    // The proposal is a starting value; the user may type over it, and CheckAndSave reads the
    // field afresh.
    EditThisMoney->setText(TJxcDecimal::Text2(p.Money));
    if (cboAccountName)
        cboAccountName->setCurrentText(p.AccountName);
    // The time the dialog was opened; it does not move on while the user is typing.
    edtCreationDateTime->setText(
        dtv::ToQDateTime(dtv::Now()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    TKeyboardHelper::SetOpeningField(EditThisMoney);
    return true;
}

// Opens a stored record. The record has to be loaded first, since it supplies the key of the order
// that the header shows. If either load fails, the result is false and no control has been filled.
bool TJxcDlgSalesMoney_Single::Init_ForModify(int ARecordID)
{
    FModifyingID = ARecordID;
    TJxcSalesMoneyRecords::TStored stored;
    TJxcSales sales;
    if (!TJxcSalesMoneyRecords::LoadStored(FTrack, ARecordID, stored)
        || !sales.LoadFromDB_BySalesID(stored.SalesID))
        return false;
    FSalesID = stored.SalesID;
    // A collection is titled with the number of its order, an invoice with the number of the
    // record itself.
    setWindowTitle(d_single::IsCollection(FTrack)
            ? QStringLiteral("销售收款 <销售单号：%1>").arg(sales.SalesIDString())
            : QStringLiteral("查看销售开票记录 <%1>").arg(stored.IDString));
    frmHeader->DisplayOrder(sales);
    frmHeader->Init_As_Modify();
    EditThisMoney->setText(TJxcDecimal::Text2(stored.Input.Money));
    // With the amount locked there is nothing new to check, which is why CheckAndSave skips
    // reading it and asking about it for a stored record.
    EditThisMoney->setReadOnly(true);
    if (cboAccountName)
        cboAccountName->setCurrentText(stored.Input.AccountName);
    edtBusinessDateTime->setDateTime(dtv::ToQDateTime(stored.Input.BusinessDateTime));
    MemoRemark->setPlainText(stored.Input.Remark);
    edtCreationDateTime->setText(
        dtv::ToQDateTime(stored.CreationDateTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // A review changes only its remark.
    TKeyboardHelper::SetOpeningField(MemoRemark);
    return true;
}

// Gathers the controls into the record handed to SaveNew or SaveReviewed. The error text of this
// second reading is dropped: a new amount has already passed CheckAndSave, and a stored one was
// written into the field by Text2.
TJxcSalesMoneyInput TJxcDlgSalesMoney_Single::Input() const
{
    TJxcSalesMoneyInput in;
    // Read before (CheckAndSave): what reaches here is a number.
    QString error;
    TJxcDecimal::ReadTyped(EditThisMoney->text(), QString(), in.Money, error);
    in.AccountName = cboAccountName ? cboAccountName->currentText().trimmed() : QString();
    in.BusinessDateTime = dtv::FromQDateTime(edtBusinessDateTime->dateTime());
    in.Remark = MemoRemark->toPlainText();
    return in;
}

// Works in three steps: read the amount, ask if it is too high, store. The first two apply to new
// records alone. Returning false keeps the dialog open with what was entered.
bool TJxcDlgSalesMoney_Single::CheckAndSave()
{
    // What was typed is read as typed: letters are named, never taken as 0.
    double typed = 0;
    if (FModifyingID <= 0
        && !TJxcTypedNumbers::ReadCents(EditThisMoney,
            d_single::IsCollection(FTrack) ? QStringLiteral("收款金额") : QStringLiteral("发票金额"), typed))
        return false;
    if (FModifyingID <= 0) {
        // Any amount is taken, but one above what is open is asked about
        // first: a scan landing here never reaches the ledger unseen.
        const QString question = TJxcSalesMoneyRecords::AboveOpenQuestion(FTrack, FSalesID, typed);
        // An empty text means there is nothing to ask. With 100.00 ordered and 30.00 collected,
        // 70.00 is open, so 80.00 brings up the question. No is preselected, and anything but Yes
        // leads back to the amount, selected so that typing replaces it.
        if (!question.isEmpty()
            && TProcedure::MsgBox(
                   this, question, QString(), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
                != MsgFlags::ResultYes) {
            EditThisMoney->selectAll();
            EditThisMoney->setFocus();
            return false;
        }
    }
    QString error;
    bool refused = false;
    bool ok = false;
    if (FModifyingID > 0) {
        ok = TJxcSalesMoneyRecords::SaveReviewed(FTrack, FModifyingID, Input(), &error, &refused);
    } else {
        // A positive key means the record was stored. It is kept in FNewID because ShowAdd passes
        // it on after the dialog has closed.
        FNewID = TJxcSalesMoneyRecords::SaveNew(FTrack, FSalesID, Input(), &error, &refused);
        ok = FNewID > 0;
    }
    if (ok)
        return true;
    // A refusal of the input and a failure to store are told apart: the failure gets its own
    // title, the refusal puts the user back on the amount.
    TProcedure::MsgBox(this, error, refused ? QString() : QStringLiteral("保存失败"), 16);
    if (refused) {
        EditThisMoney->selectAll();
        EditThisMoney->setFocus();
    }
    return false;
}

// --- companions ---

namespace jxcdlgsalesstatesingle_detail {

// Returns the new record's key. 0 stands for an order that could not be opened as well as for a
// cancelled dialog, and the caller cannot tell the two apart.
int ShowAdd(QWidget* AOwner, TJxcSalesMoneyTrack ATrack, int ASalesID)
{
    TJxcDlgSalesMoney_Single dlg(AOwner, ATrack);
    if (!dlg.Init_ForAdd(ASalesID))
        return 0;
    return dlg.exec() == QDialog::Accepted ? dlg.NewRecordID() : 0;
}

// False likewise covers a record that could not be loaded and a cancelled review.
bool ShowModify(QWidget* AOwner, TJxcSalesMoneyTrack ATrack, int AID)
{
    TJxcDlgSalesMoney_Single dlg(AOwner, ATrack);
    if (!dlg.Init_ForModify(AID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

} // namespace jxcdlgsalesstatesingle_detail

// The sales list reaches this by address through its CollectSingle hook, so the parameters and the
// result must keep fitting that hook's type.
int TJxcDlgSalesCollect_Single_UI::Show_ForAdd(QWidget* AOwner, int ASalesID)
{
    return d_single::ShowAdd(AOwner, TJxcSalesMoneyTrack::Collection, ASalesID);
}

// AChangeID is the key of the stored collection, not of the order; Init_ForModify finds the order
// through it.
bool TJxcDlgSalesCollect_Single_UI::Show_ForModify(QWidget* AOwner, int AChangeID)
{
    return d_single::ShowModify(AOwner, TJxcSalesMoneyTrack::Collection, AChangeID);
}

int TJxcDlgSalesInvoice_Single_UI::Show_ForAdd(QWidget* AOwner, int ASalesID)
{
    return d_single::ShowAdd(AOwner, TJxcSalesMoneyTrack::Invoice, ASalesID);
}

// Takes the invoice record's key, whereas the add variant above takes the order's.
bool TJxcDlgSalesInvoice_Single_UI::Show_ForModify(QWidget* AOwner, int AInvoiceID)
{
    return d_single::ShowModify(AOwner, TJxcSalesMoneyTrack::Invoice, AInvoiceID);
}
