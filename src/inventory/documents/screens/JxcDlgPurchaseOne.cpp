/*
 * Buys a single goods item from a small form: supplier, quantity, price, remark and time. An
 * opener builds the dialog, one of the two Init methods asks TJxcPurchaseQuick for a proposal and
 * shows it, and the dialog runs if there was one. While the user types, the amount is recalculated
 * with lenient readers that never complain. OK reads the same fields again with strict readers,
 * then checks, asks and stores. The new order's key travels back through NewPurchaseID, which is 0
 * until a save writes it.
 */
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"

#include "app/Procedure.h"
#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QBrush>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace jxcdlgpurchaseone_detail {

// The quantity or price shown while typing: 0 while the text does not read.
double ShownQty(const QLineEdit* AEdit)
{
    // Runs on every keystroke, so half-typed text is normal and the error text is dropped.
    // CheckAndSave reads the field again with ReadQty, where bad text stops the save.
    TTypedQty read;
    QString error;
    return TPackageQtyUtils::ReadTypedQty(AEdit->text(), read, error) ? read.Qty : 0;
}

double ShownPrice(const QLineEdit* AEdit)
{
    // The empty field name is harmless here because the error it would appear in is thrown away.
    // The price precision is passed so that the preview accepts the decimals a price may have.
    double v = 0;
    QString error;
    return TJxcDecimal::ReadTyped(AEdit->text(), QString(), v, error, TJxcDecimal::PricePrecision) ? v : 0;
}

} // namespace jxcdlgpurchaseone_detail

namespace dlgpone_d = jxcdlgpurchaseone_detail;

// Builds the controls, then the connections, then a first supplier list. At this point no goods is
// known, so FUsedFriendIDList is empty and nothing is coloured; Show fills the list again once it
// has the history.
TJxcDlgPurchaseOne::TJxcDlgPurchaseOne(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgPurchaseOne"));
    setWindowTitle(QStringLiteral("单品采购入库"));
    resize(480, 330);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    cboFriend = new QComboBox(body);
    cboFriend->setObjectName(QStringLiteral("cboFriend"));
    cboFriend->setMaxVisibleItems(30);
    btnSelectFriend
        = TJxcListFrameParts::NewToolButton(body, "btnSelectFriend", QStringLiteral("选择供应商"));
    auto* friendRow = new QHBoxLayout;
    friendRow->addWidget(cboFriend, 1);
    friendRow->addWidget(btnSelectFriend);
    form->addRow(QStringLiteral("供 应 商"), friendRow);
    // Makes a named line edit. The read-only ones, goods name and amount, are filled by the code,
    // and CheckAndSave takes neither of them as input.
    auto edit = [body](const char* AName, bool AReadOnly) {
        auto* e = new QLineEdit(body);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(AReadOnly);
        return e;
    };
    EditGoodsName = edit("EditGoodsName", true);
    btnHistory = TJxcListFrameParts::NewToolButton(body, "btnHistory", QStringLiteral("采购历史记录"));
    auto* goodsRow = new QHBoxLayout;
    goodsRow->addWidget(EditGoodsName, 1);
    goodsRow->addWidget(btnHistory);
    form->addRow(QStringLiteral("商品名称"), goodsRow);
    EditQty = edit("EditQty", false);
    form->addRow(QStringLiteral("数量"), EditQty);
    EditPrice = edit("EditPrice", false);
    form->addRow(QStringLiteral("单价"), EditPrice);
    EditMoney = edit("EditMoney", true);
    form->addRow(QStringLiteral("金额"), EditMoney);
    MemoRemark = edit("MemoRemark", false);
    TCustomEditHelper::SetMaxLength(*MemoRemark, 100);
    form->addRow(QStringLiteral("备注"), MemoRemark);
    dtpCreationDateTime = new QDateTimeEdit(dtv::ToQDateTime(dtv::Now()), body);
    dtpCreationDateTime->setObjectName(QStringLiteral("dtpCreationDateTime"));
    dtpCreationDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    dtpCreationDateTime->setCalendarPopup(true);
    form->addRow(QStringLiteral("时间"), dtpCreationDateTime);
    // Payment and stock-in always run (the save's waiting text says so): the
    // note stays hidden, as do the choices it would explain.
    auto* note = new QLabel(QStringLiteral("注：单品采购会自动执行付款、入库操作"), body);
    note->setObjectName(QStringLiteral("lblNote"));
    form->addRow(note);
    note->setVisible(false);
    TControlHelper::SetAlign(body, alClient);

    // Connected before any text is set, so the quantity and price that Show puts in already pass
    // through UpdateMoney.
    connect(EditQty, &QLineEdit::textChanged, this, &TJxcDlgPurchaseOne::UpdateMoney);
    connect(EditPrice, &QLineEdit::textChanged, this, &TJxcDlgPurchaseOne::UpdateMoney);
    connect(btnSelectFriend, &QToolButton::clicked, this, [this] {
        // The list is refilled even when nothing was picked, as suppliers may have changed while
        // the picker was open. FillFriends restores the old choice, and a picked key then replaces
        // it.
        const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcSupplier, SelectedFriendID());
        FillFriends();
        if (id > 0)
            SelectFriend(id);
    });
    connect(btnHistory, &QToolButton::clicked, this, [this] {
        // The hook may be unset, in which case the button does nothing. FGoodsID is read at the
        // click, not at construction, so it is the goods Show has set.
        if (const auto& hook = TFrameEditGrid_ForJxcGoods::BusinessRecordsHook())
            hook(this, FGoodsID, TFrameEditGrid_ForJxcGoods::rkPurchaseDetail);
    });
    FillFriends();
}

TJxcDlgPurchaseOne::~TJxcDlgPurchaseOne() = default;

void TJxcDlgPurchaseOne::FillFriends()
{
    // Taken before the combo box is rebuilt, because the rebuild loses the selection; the last
    // line puts it back.
    const int old = SelectedFriendID();
    TJxcFriendComboBox::FillCboWithNull(cboFriend, fkJxcSupplier);
    // Suppliers that sold this goods before stand out in red.
    for (int i = 0; i < cboFriend->count(); ++i) {
        // An entry without a key reads as 0 and is skipped, so the empty choice is never coloured.
        const int id = cboFriend->itemData(i).toInt();
        if (id > 0 && FUsedFriendIDList.contains(id))
            cboFriend->setItemData(i, QBrush(Qt::red), Qt::ForegroundRole);
    }
    SelectFriend(old);
}

void TJxcDlgPurchaseOne::SelectFriend(int AFriendID)
{
    // A key that is 0, negative or not in the list ends on the first entry. For example, if 57 is
    // not listed, findData gives -1 and index 0 is selected.
    const int i = AFriendID > 0 ? cboFriend->findData(AFriendID) : -1;
    cboFriend->setCurrentIndex(i >= 0 ? i : 0);
}

int TJxcDlgPurchaseOne::SelectedFriendID() const
{
    // An empty combo box has index -1 and counts as no supplier, the same 0 that CheckAndSave asks
    // about.
    return cboFriend->currentIndex() >= 0 ? cboFriend->currentData().toInt() : 0;
}

void TJxcDlgPurchaseOne::UpdateMoney()
{
    // An amount that cannot be kept is not shown: the save names it.
    double money = 0;
    QString beyond;
    EditMoney->setText(
        TJxcDecimal::LineAmount(dlgpone_d::ShownPrice(EditPrice), dlgpone_d::ShownQty(EditQty), money, beyond)
            ? TJxcDecimal::Text2(money)
            : QString());
}

void TJxcDlgPurchaseOne::Show(const TJxcQuickPurchase& AEntry)
{
    // The order matters: the goods key is needed for the list of used suppliers, that list for the
    // colouring in FillFriends, and the filled combo box for SelectFriend to find its entry.
    FGoodsID = AEntry.GoodsID;
    FUsedFriendIDList = TJxcPurchaseQuick::UsedFriendIDs(FGoodsID);
    FillFriends();
    SelectFriend(AEntry.FriendID);
    EditGoodsName->setText(
        JxcGoodsList() ? JxcGoodsList()->GetGoodsNameAndSpecs_ByGoodsID(FGoodsID) : QString());
    // Starts at 0 whatever quantity the entry carries, so the user has to state how much is
    // bought.
    EditQty->setText(QStringLiteral("0"));
    EditPrice->setText(TJxcDecimal::Text2To5(AEntry.Price));
    MemoRemark->setText(AEntry.Remark);
    // The quantity is typed first.
    TKeyboardHelper::SetOpeningField(EditQty);
}

bool TJxcDlgPurchaseOne::Init_ForAdd_ByGoodsID(int AGoodsID)
{
    // Without a proposal the controls stay untouched and false tells ShowOne not to open the
    // dialog.
    TJxcQuickPurchase e;
    if (!TJxcPurchaseQuick::Propose(AGoodsID, e))
        return false;
    Show(e);
    return true;
}

bool TJxcDlgPurchaseOne::Init_ForAdd_ByPurchaseDetailID(int APurchaseDetailID)
{
    // Same path as by goods, but the proposal starts from an earlier purchase line.
    TJxcQuickPurchase e;
    if (!TJxcPurchaseQuick::Propose_ByPurchaseDetailID(APurchaseDetailID, e))
        return false;
    Show(e);
    return true;
}

bool TJxcDlgPurchaseOne::CheckAndSave()
{
    // Steps run from cheap to final: read the fields, check the entry, confirm an odd quantity,
    // confirm a missing supplier, store. Any false leaves the dialog open with the input intact.
    TJxcQuickPurchase e;
    e.GoodsID = FGoodsID;
    e.FriendID = SelectedFriendID();
    // Quantity and price as the sales line reads them: a package text is a
    // quantity, letters are named and never taken as 0.
    TTypedQty qty;
    if (!TJxcTypedNumbers::ReadQty(EditQty, QStringLiteral("数量"), qty)
        || !TJxcTypedNumbers::ReadPrice(EditPrice, QStringLiteral("单价"), e.Price))
        return false;
    e.Qty = qty.Qty;
    e.QtyStr = qty.Text;
    e.QtyKind = qty.Kind;
    e.Remark = MemoRemark->text().trimmed();
    e.CreationDateTime = dtv::FromQDateTime(dtpCreationDateTime->dateTime());
    const QString refusal = TJxcPurchaseQuick::Check(e);
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, QString(), 16);
        // The refusal does not say which field it means, so the quantity decides. With 0 the
        // cursor goes to the quantity; with 5 the quantity is taken as good and the price is
        // selected.
        QLineEdit* wrong = e.Qty > 0 ? EditPrice : EditQty;
        wrong->selectAll();
        wrong->setFocus();
        return false;
    }
    // A scan landing in 数量 is asked about before it is bought, paid and
    // stocked.
    if (!TJxcTypedNumbers::ConfirmQty(
            EditQty, {{0, QStringLiteral("数量"), EditQty->text(), e.GoodsID, e.Qty}}))
        return false;
    // A purchase without a supplier is allowed, but No is the default answer, so a hasty Enter
    // returns to the combo box.
    if (e.FriendID <= 0) {
        cboFriend->setFocus();
        if (TProcedure::MsgBox(this, QStringLiteral("供应商未选择，要继续保存吗？"), QString(),
                MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes)
            return false;
    }
    TProcedure::ShowWaitingText(this, QStringLiteral("正在保存采购单并自动执行“付款”、“入库”操作..."));
    QString error;
    const bool ok = TJxcPurchaseQuick::Save(e, FNewPurchaseID, error);
    // Closed before the result is looked at, so the waiting text is gone on both paths and does
    // not stay up behind the error message.
    TProcedure::CloseWaitingPanel(this);
    if (!ok)
        TProcedure::MsgBox(this, QStringLiteral("单品采购失败，什么也没有保存。\r\n\r\n%1").arg(error),
            QStringLiteral("保存失败"), 16);
    return ok;
}

namespace jxcdlgpurchaseone_detail {

// Shared by both openers, which differ in their Init call. The result of exec is not needed: a
// cancelled dialog still has NewPurchaseID at 0.
template <class TInit> int ShowOne(QWidget* AOwner, const TInit& AInit)
{
    TJxcDlgPurchaseOne dlg(AOwner);
    if (!AInit(dlg))
        return 0;
    dlg.exec();
    return dlg.NewPurchaseID();
}

} // namespace jxcdlgpurchaseone_detail

int TJxcDlgPurchaseOne_UI::Show_ByGoodsID(QWidget* AOwner, int AGoodsID)
{
    return dlgpone_d::ShowOne(
        AOwner, [AGoodsID](TJxcDlgPurchaseOne& D) { return D.Init_ForAdd_ByGoodsID(AGoodsID); });
}

int TJxcDlgPurchaseOne_UI::Show_ByPurchaseDetailID(QWidget* AOwner, int APurchaseDetailID)
{
    return dlgpone_d::ShowOne(AOwner, [APurchaseDetailID](TJxcDlgPurchaseOne& D) {
        return D.Init_ForAdd_ByPurchaseDetailID(APurchaseDetailID);
    });
}
