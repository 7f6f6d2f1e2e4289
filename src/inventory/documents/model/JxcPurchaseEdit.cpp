/*
 * Backs the purchase order form: starting, copying and saving an order, listing values for its
 * input fields, deleting an order, and entering a one-line purchase in a single step. The form's
 * save goes through TJxcPurchaseSave, while the quick purchase builds order, line and stock
 * movement itself and writes them in one transaction. Both then hand the creation time to
 * TJxcCachingPurchaseID, which happens only after the write succeeded. Deleting is left to
 * TJxcOrderDelete, driven by a table of the records that refer to a purchase. The friend and goods
 * lists may be null, so lookups test them first.
 */
#include "inventory/documents/model/JxcPurchaseEdit.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/model/JxcPurchaseMoney.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcOrderStock.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/IntegerList.h"
#include "utils/text/StringList.h"

namespace jxcpurchaseedit_detail {

// A template because the source is either a TJxcFriend or an earlier TJxcPurchase; both carry
// these five fields under the same names. PostCode is not among them, so a caller that wants it
// copies it itself.
template <class T> void CopyFriend(TJxcPurchase& AOrder, const T& ASource)
{
    AOrder.FriendID = ASource.FriendID;
    AOrder.FriendName = ASource.FriendName;
    AOrder.Address = ASource.Address;
    AOrder.ContactName = ASource.ContactName;
    AOrder.PhoneNumbers = ASource.PhoneNumbers;
}

} // namespace jxcpurchaseedit_detail

namespace d_pedit = jxcpurchaseedit_detail;

void TJxcPurchaseEdit::NewOrder(TJxcPurchase& AOrder, int AFriendID)
{
    // The cast limits the reset to the entity part of the order; whatever TJxcPurchase adds to
    // that base keeps its value.
    static_cast<TEntity_Jxc_Purchase&>(AOrder) = TEntity_Jxc_Purchase();
    AOrder.PurchaseID = TJxcPurchaseDB::GetNextPurchaseID();
    AOrder.FriendID = AFriendID;
    TJxcTable::Stamp(AOrder);
    // The result is ignored: for an ID that is not in the friend list the order keeps that
    // FriendID, with the name and contact fields blank from the reset.
    if (AFriendID > 0)
        ApplyFriend(AOrder, AFriendID);
}

bool TJxcPurchaseEdit::CopyFromPurchase(TJxcPurchase& AOrder, int APurchaseID)
{
    // Loaded into a separate object first, so a failed load leaves AOrder as it was.
    TJxcPurchase p;
    if (APurchaseID < 1 || !p.LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    // Passing 0 skips the friend list. The friend's name, address and contact then come from the
    // copied order as they were stored there, not from the friend's present record.
    NewOrder(AOrder, 0);
    d_pedit::CopyFriend(AOrder, p);
    AOrder.GoodsQty = p.GoodsQty;
    AOrder.GoodsMoney = p.GoodsMoney;
    AOrder.LogisticsName = p.LogisticsName;
    AOrder.RemarkForPrint = p.RemarkForPrint;
    AOrder.RemarkForSelf = p.RemarkForSelf;
    return true;
}

bool TJxcPurchaseEdit::ApplyFriend(TJxcPurchase& AOrder, int AFriendID)
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends && AFriendID > 0 ? friends->Find_ByFriendID(AFriendID) : nullptr;
    if (!f)
        return false;
    d_pedit::CopyFriend(AOrder, *f);
    return true;
}

// AModifyingPurchaseID tells the two cases apart: 0 or less is a new order, above 0 an existing
// one. It is updated on success, so saving the same form again modifies the order instead of
// adding another.
bool TJxcPurchaseEdit::Save(
    TJxcPurchase& AOrder, TJxcPurchaseDetailList& ALines, int& AModifyingPurchaseID, QString& AError)
{
    const int shownKey = AOrder.PurchaseID;
    // The number shown on a new order is only a proposal and is not passed on. With 120 shown, the
    // save gets 0 and the final key is read back from AOrder; on failure 120 is put back for the
    // form.
    if (AModifyingPurchaseID <= 0)
        AOrder.PurchaseID = 0;
    if (!TJxcPurchaseSave::Save(AOrder, ALines, AError)) {
        if (AModifyingPurchaseID <= 0)
            AOrder.PurchaseID = shownKey;
        return false;
    }
    AModifyingPurchaseID = AOrder.PurchaseID;
    TJxcCachingPurchaseID::UpdateCreationDateTime(AOrder.PurchaseID, AOrder.CreationDateTime);
    return true;
}

namespace jxcpurchaseedit_detail {

// Stored values come first, then an empty entry, then those designed values not yet listed. If the
// table holds "现款现货" and "X" and the design has "现款现货" and "带收货款", the result is "现款现货", "X", "",
// "带收货款". Without designed values no empty entry is added.
QStringList Used(const QString& AColumn, const QStringList& ADesigned)
{
    TStringList values;
    TJxcTable::GetDistinctValues(QStringLiteral("t_Jxc_Purchase"), AColumn, values);
    QStringList items;
    for (int i = 0; i < values.Count(); ++i)
        if (!items.contains(values[i]))
            items << values[i];
    if (ADesigned.isEmpty())
        return items;
    items << QString();
    for (const QString& d : ADesigned)
        if (!items.contains(d))
            items << d;
    return items;
}

} // namespace jxcpurchaseedit_detail

QStringList TJxcPurchaseEdit::TransactionModes()
{
    return d_pedit::Used(QStringLiteral("TransactionMode"),
        QStringLiteral("现款现货,带收货款,淘宝采购,阿里巴巴采购").split(u','));
}

QStringList TJxcPurchaseEdit::LogisticsNames()
{
    return d_pedit::Used(QStringLiteral("LogisticsName"), {});
}

QStringList TJxcPurchaseEdit::RemarksForPrint()
{
    return d_pedit::Used(QStringLiteral("RemarkForPrint"), {});
}

// --- delete ---

namespace jxcpurchaseedit_detail {

// Invoices count too, so none stays behind for a later order.
const TJxcOrderDeleteSpec& DeleteSpec()
{
    // Each pair is a table and the message for its number of records, with %d for the count. Being
    // static, the spec is built once and the returned reference stays valid.
    static const TJxcOrderDeleteSpec spec {QStringLiteral("采购单"), QStringLiteral("t_Jxc_Purchase"),
        QStringLiteral("PurchaseID"),
        {{QStringLiteral("t_Jxc_Stock_In"), QStringLiteral("采购入库记录：%d条")},
            {QStringLiteral("t_Jxc_Account_Change"), QStringLiteral("采购付款记录：%d条")},
            {QStringLiteral("t_Jxc_Purchase_Invoice"), QStringLiteral("采购发票记录：%d条")}}};
    return spec;
}

} // namespace jxcpurchaseedit_detail

QString TJxcPurchaseDelete::RelatedRecordsText(int APurchaseID)
{
    return TJxcOrderDelete::RelatedRecordsText(d_pedit::DeleteSpec(), APurchaseID);
}

QString TJxcPurchaseDelete::RefusalText(const QString& APurchaseIDString, const QString& ARelatedRecords)
{
    return TJxcOrderDelete::RefusalText(d_pedit::DeleteSpec(), APurchaseIDString, ARelatedRecords);
}

bool TJxcPurchaseDelete::Delete(int APurchaseID, QString& AError)
{
    TJxcPurchase order;
    // An ID below 1 is not looked up. The order then stays default-built, and the ID string and
    // log text below are made from that, so found has to be passed along.
    const bool found = APurchaseID >= 1 && order.LoadFromDB_ByPurchaseID(APurchaseID);
    return TJxcOrderDelete::Delete(d_pedit::DeleteSpec(), APurchaseID, found, order.PurchaseIDString(),
        TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase(order),
        &TJxcPurchaseDetailProcedure::DB_DeleteRecords_ByPurchaseID, AError);
}

// --- quick purchase ---

QString TJxcPurchaseQuick::Check(const TJxcQuickPurchase& AEntry)
{
    // Written as a negation so that NaN is refused too; Qty <= 0 would let it through.
    if (!(AEntry.Qty > 0))
        return QStringLiteral("数量必须大于0");
    if (AEntry.Price < 0)
        return QStringLiteral("单价必须大于等于0");
    double money = 0;
    QString error;
    // The amount itself is dropped here; only whether LineAmount accepts price and quantity
    // matters. An empty text means the entry is fine.
    return TJxcDecimal::LineAmount(AEntry.Price, AEntry.Qty, money, error) ? QString() : error;
}

double TJxcPurchaseQuick::Money(double AQty, double APrice)
{
    return TJxcDecimal::Mul(AQty, APrice);
}

// APurchaseID is 0 on every failure and gets the new key only once the transaction has succeeded.
bool TJxcPurchaseQuick::Save(const TJxcQuickPurchase& AEntry, int& APurchaseID, QString& AError)
{
    APurchaseID = 0;
    AError = Check(AEntry);
    if (!AError.isEmpty())
        return false;
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AEntry.GoodsID) : nullptr;
    if (!g) {
        AError = QStringLiteral("找不到商品");
        return false;
    }
    const double money = Money(AEntry.Qty, AEntry.Price);
    TJxcPurchase order;
    order.FriendID = AEntry.FriendID;
    // A friend missing from the list does not stop the save; the order then carries just the
    // FriendID.
    if (const TJxcFriend* f = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AEntry.FriendID) : nullptr) {
        d_pedit::CopyFriend(order, *f);
        order.PostCode = f->PostCode;
    }
    order.GoodsText = g->GoodsName;
    order.GoodsQty = TJxcDecimal::Round(AEntry.Qty);
    order.GoodsMoney = money;
    order.RemarkForPrint = AEntry.Remark;
    TJxcTable::Stamp(order);
    // Has to follow Stamp, so that a date given in the entry wins; with 0 or less the order keeps
    // what Stamp left.
    if (AEntry.CreationDateTime > 0)
        order.CreationDateTime = AEntry.CreationDateTime;

    TJxcPurchaseDetail line;
    TJxcGoodsSnapshot::Copy(line, *g);
    line.Qty = order.GoodsQty;
    line.QtyKind = AEntry.QtyKind;
    // Without a text of its own the quantity is written with up to 15 significant digits and no
    // trailing zeros: 12.50 gives "12.5".
    line.QtyStr
        = AEntry.QtyStr.isEmpty() ? QString::number(TJxcDecimal::Round(AEntry.Qty), 'g', 15) : AEntry.QtyStr;
    line.Price = TJxcDecimal::Round(AEntry.Price);
    line.Money = money;
    line.RowNo = 1;

    // Declared outside the transaction body because UpdateCache needs the request and the balances
    // after it has ended.
    TJxcStockMoveRequest request;
    TJxcStockIn in;
    QHash<int, double> balances;
    const bool ok = TJxcTransaction::Run(
        AnyDB(),
        [&](TJxcTransContext& C) {
            if (TJxcTable::InsertRow_NewKey<TEntity_Jxc_Purchase>(
                    order, &TEntity_Jxc_Purchase::PurchaseID, TJxcKeySources::PurchaseID)
                <= 0)
                return C.Fail(QStringLiteral("TJxcPurchase.DB_Insert"));
            // The order's key exists only after its insert, so the line, the payment and the stock
            // request all have to come later.
            line.PurchaseID = order.PurchaseID;
            if (TJxcTable::InsertRow_NewKey<TEntity_Jxc_PurchaseDetail>(
                    line, &TEntity_Jxc_PurchaseDetail::DetailID, TJxcKeySources::PurchaseDetailID)
                <= 0)
                return C.Fail(QStringLiteral("TJxcPurchaseDetail.DB_Insert"));
            if (!TJxcPurchasePaymentUtils::AutoPaySteps(C, order.PurchaseID))
                return false;
            // Starting from an empty request keeps a repeated run of this body from appending the
            // line twice.
            request = TJxcStockMoveRequest();
            request.DocID = order.PurchaseID;
            request.FriendID = order.FriendID;
            request.FriendRef = TJxcFriendUtils::MakeFriendReferenceString(order.FriendID, order.FriendName);
            request.Lines.append(TJxcOrderStock::MoveLine(line, line.Qty));
            // The steps run in this order and the first failure skips the rest; in is filled by
            // the stock-in step before the order step uses it.
            const bool done = TJxcStockMoveGoods::CheckGoods(
                                  C, request, QStringLiteral("TPrivateUtils.ExecPurchaseDetailStockIn"))
                && TJxcStockMove::PurchaseStockInSteps(C, request, in)
                && TJxcOrderStock::PurchaseOrderInStep(C, in);
            balances = C.Balances;
            return done;
        },
        &AError);
    // Called for a failed transaction as well, with ok telling which it was, hence before the
    // early return.
    TJxcStockMoveGoods::UpdateCache(request, ok, balances);
    if (!ok)
        return false;
    APurchaseID = order.PurchaseID;
    TJxcCachingPurchaseID::UpdateCreationDateTime(order.PurchaseID, order.CreationDateTime);
    return true;
}

// Prefers the goods' last purchase line; when there is none, or it cannot be loaded, known goods
// get a blank entry with price 1. AEntry is untouched when the result is false.
bool TJxcPurchaseQuick::Propose(int AGoodsID, TJxcQuickPurchase& AEntry)
{
    const int last = TJxcPurchaseDetailDB::GetLastDetailID_ByGoodsID(AGoodsID);
    if (last >= 1 && Propose_ByPurchaseDetailID(last, AEntry))
        return true;
    if (!JxcGoodsList() || !JxcGoodsList()->Find_ByGoodsID(AGoodsID))
        return false;
    AEntry = TJxcQuickPurchase();
    AEntry.GoodsID = AGoodsID;
    AEntry.Price = 1;
    return true;
}

bool TJxcPurchaseQuick::Propose_ByPurchaseDetailID(int ADetailID, TJxcQuickPurchase& AEntry)
{
    TJxcPurchaseDetail d;
    TJxcPurchase p;
    if (!d.Load_ByDetailID(ADetailID) || !p.LoadFromDB_ByPurchaseID(d.PurchaseID))
        return false;
    // Reset only after both loads succeeded. Quantity and date are not taken over from the old
    // purchase and stay at their defaults.
    AEntry = TJxcQuickPurchase();
    AEntry.GoodsID = d.GoodsID;
    AEntry.FriendID = p.FriendID;
    AEntry.Price = d.Price;
    AEntry.Remark = p.RemarkForPrint;
    return true;
}

QList<int> TJxcPurchaseQuick::UsedFriendIDs(int AGoodsID)
{
    TAnyDB& db = AnyDB();
    // Clears what an earlier query may have left on the object AnyDB() returns.
    db.ClearSqlTextAndParams();
    TIntegerList list;
    // Each friend comes once however many purchases held the goods; without an "order by" the
    // sequence is not defined.
    db.DoSelect_IntegerList(
        QStringLiteral("select distinct FriendID from t_Jxc_Purchase A,t_Jxc_Purchase_Detail B "
                       "where A.PurchaseID=B.PurchaseID and B.GoodsID=:GoodsID"),
        list, QStringLiteral("GoodsID"), AGoodsID);
    QList<int> ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << list[i];
    return ids;
}
