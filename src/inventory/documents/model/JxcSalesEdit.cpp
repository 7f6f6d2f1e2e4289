/*
 * Prepares, copies and saves sales orders and builds the drop-down lists of their text fields. A
 * copy loads its source first, resets the order through NewOrder and then carries over chosen
 * fields, so the copy has a key and date of its own. Saving is left to TJxcSalesSave; here only
 * the key handling around it is done. Each choice list for editing starts from the designed
 * entries and the values used so far, and where the user can keep an own list, that list replaces
 * both. The search lists combine the own list with the used values instead.
 */
#include "inventory/documents/model/JxcSalesEdit.h"

#include "inventory/documents/model/JxcCachingOrder.h"

#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/StringList.h"

#include <QRegularExpression>

#include <algorithm>

namespace jxcsalesedit_detail {

// The customer snapshot of an order from a friend, quotation or order.
template <class T> void CopyFriend(TJxcSales& AOrder, const T& ASource)
{
    AOrder.FriendID = ASource.FriendID;
    AOrder.FriendName = ASource.FriendName;
    AOrder.Address = ASource.Address;
    AOrder.ContactName = ASource.ContactName;
    AOrder.PhoneNumbers = ASource.PhoneNumbers;
}

} // namespace jxcsalesedit_detail

void TJxcSalesEdit::NewOrder(TJxcSales& AOrder, int AFriendID)
{
    // Only the entity's fields are reset by this assignment, so the detail list has to be cleared
    // separately.
    static_cast<TEntity_Jxc_Sales&>(AOrder) = TEntity_Jxc_Sales();
    AOrder.DetailList().Clear();
    AOrder.SalesID = TJxcSalesDB::GetNextSalesID();
    // Kept even when the customer is not cached; ApplyFriend then changes nothing.
    AOrder.FriendID = AFriendID;
    TJxcTable::Stamp(AOrder);
    if (AFriendID > 0)
        ApplyFriend(AOrder, AFriendID);
}

// The quotation is loaded before AOrder is touched, so a failure leaves the order as it was. The
// customer data come from the quotation and not from the customer list, which keeps the name and
// address that were quoted.
bool TJxcSalesEdit::CopyFromQuotation(TJxcSales& AOrder, int AQuotationID)
{
    TJxcQuotation q;
    if (AQuotationID < 1 || !q.LoadFromDB_ByQuotationID(AQuotationID))
        return false;
    NewOrder(AOrder, 0);
    jxcsalesedit_detail::CopyFriend(AOrder, q);
    AOrder.GoodsQty = q.GoodsQty;
    AOrder.GoodsMoney = q.GoodsMoney;
    AOrder.TransactionMode = q.TransactionMode;
    AOrder.LogisticsName = q.LogisticsName;
    AOrder.RemarkForPrint = q.RemarkForPrint;
    AOrder.RemarkForSelf = q.RemarkForSelf;
    AOrder.StockOutQty = 0;
    return true;
}

// The snapshot is that of the source order, even if the customer has changed since. Its cost and
// stock-out figures are not carried over.
bool TJxcSalesEdit::CopyFromSales(TJxcSales& AOrder, int ASalesID)
{
    TJxcSales s;
    if (ASalesID < 1 || !s.LoadFromDB_BySalesID(ASalesID))
        return false;
    NewOrder(AOrder, 0);
    jxcsalesedit_detail::CopyFriend(AOrder, s);
    AOrder.GoodsText = s.GoodsText;
    AOrder.GoodsQty = s.GoodsQty;
    AOrder.GoodsMoney = s.GoodsMoney;
    AOrder.LogisticsName = s.LogisticsName;
    AOrder.RemarkForPrint = s.RemarkForPrint;
    AOrder.RemarkForSelf = s.RemarkForSelf;
    return true;
}

bool TJxcSalesEdit::ApplyFriend(TJxcSales& AOrder, int AFriendID)
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends && AFriendID > 0 ? friends->Find_ByFriendID(AFriendID) : nullptr;
    if (!f)
        return false;
    jxcsalesedit_detail::CopyFriend(AOrder, *f);
    return true;
}

// The subtraction is done on scaled values and only the result is turned back, so rounding errors
// of the doubles do not add up.
double TJxcSalesEdit::Profit(const TJxcSales& AOrder)
{
    return TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(AOrder.GoodsMoney)
        - TJxcDecimal::ToScaled(AOrder.GoodsCostMoney) - TJxcDecimal::ToScaled(AOrder.OtherCostMoney));
}

// The profit formula solved for the other cost: goods 100, goods cost 60 and a wanted profit of 30
// give 10. A wanted profit above 40 gives a negative cost.
double TJxcSalesEdit::OtherCost_ForProfit(const TJxcSales& AOrder, double AProfit)
{
    return TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(AOrder.GoodsMoney)
        - TJxcDecimal::ToScaled(AOrder.GoodsCostMoney) - TJxcDecimal::ToScaled(AProfit));
}

bool TJxcSalesEdit::Save(TJxcSales& AOrder, int& AModifyingSalesID, QString& AError)
{
    const int shownKey = AOrder.SalesID;
    // A new order's shown key may have been taken meanwhile: the insert
    // takes the next free one.
    if (AModifyingSalesID <= 0)
        AOrder.SalesID = 0;
    if (!TJxcSalesSave::Save(AOrder, AError)) {
        // Puts back the number the user was looking at, as the 0 set above was meant for the
        // insert only.
        if (AModifyingSalesID <= 0)
            AOrder.SalesID = shownKey;
        return false;
    }
    // Read after the save, which has put the key it took into AOrder.
    AModifyingSalesID = AOrder.SalesID;
    // The lists' display numbers of this order follow a changed sales date.
    TJxcCachingSalesID::UpdateCreationDateTime(AOrder.SalesID, AOrder.CreationDateTime);
    return true;
}

// --- choices ---

namespace jxcsalesedit_detail {

// Larger than the 100 at which Merge and CleanLogisticsNames change their behaviour, so a reader
// can return enough values to reach it.
constexpr int FrequentCount = 200;

QStringList Used(void (*AReader)(TStrings&, int))
{
    TStringList used;
    AReader(used, FrequentCount);
    return used.ToStringList();
}

QStringList Distinct(void (*AReader)(TStrings&))
{
    TStringList used;
    AReader(used);
    return used.ToStringList();
}

// Takes its own copy, so the caller's list keeps its order.
QStringList Sorted(QStringList AList)
{
    std::sort(AList.begin(), AList.end(),
        [](const QString& A, const QString& B) { return A.localeAwareCompare(B) < 0; });
    return AList;
}

} // namespace jxcsalesedit_detail

namespace salesedit_d = jxcsalesedit_detail;

// Blank text returns an empty list with Fixed unset, which tells the caller to build the list from
// used values. Otherwise an empty item comes first, so the field can be cleared: lines A and B
// give "", A, B.
TJxcChoiceList TJxcSalesChoices::FromOwnList(const QString& AOwnText)
{
    TJxcChoiceList list;
    const QString text = AOwnText.trimmed();
    if (text.isEmpty())
        return list;
    list.Fixed = true;
    list.Items.append(QString());
    // The two-character line break stands first in the pattern; otherwise it would split twice and
    // leave an empty item between lines.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r"))))
        list.Items.append(line);
    return list;
}

// With AReplaceOver100, 100 used values are still added to the designed ones, while 101 replace
// them.
QStringList TJxcSalesChoices::Merge(
    const QStringList& ADesigned, const QStringList& AUsed, bool AReplaceOver100)
{
    if (AReplaceOver100 && AUsed.size() > 100)
        return AUsed;
    QStringList items = ADesigned;
    for (const QString& s : AUsed)
        if (!items.contains(s))
            items.append(s);
    return items;
}

// Short lists pass unchanged. In a longer one only names of 2 to 8 characters that are not all
// digits stay; the trimmed text is tested, but the name is kept as it was stored.
QStringList TJxcSalesChoices::CleanLogisticsNames(const QStringList& AUsed)
{
    if (AUsed.size() <= 100)
        return AUsed;
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QStringList kept;
    for (const QString& s : AUsed) {
        const QString t = s.trimmed();
        if (t.size() <= 1 || t.size() >= 9 || number.match(t).hasMatch())
            continue;
        kept.append(s);
    }
    return kept;
}

TJxcChoiceList TJxcSalesChoices::TransactionModes(const QStringList& ADesigned)
{
    TJxcChoiceList own = FromOwnList(TLargeTextDB::GetLargeText_JxcSales_TransactionMode());
    if (own.Fixed)
        return own;
    own.Items = Merge(ADesigned,
        salesedit_d::Sorted(salesedit_d::Used(&TJxcSalesDB::GetTransactionModes_FrequentlyUsed)), true);
    return own;
}

TJxcChoiceList TJxcSalesChoices::LogisticsNames(const QStringList& ADesigned)
{
    TJxcChoiceList own = FromOwnList(TLargeTextDB::GetLargeText_JxcSales_LogisticsName());
    if (own.Fixed)
        return own;
    const QStringList used
        = CleanLogisticsNames(salesedit_d::Used(&TJxcSalesDB::GetLogisticsNames_FrequentlyUsed));
    // The size is tested after cleaning: if 150 names shrink to 80, they are added to the designed
    // ones, while 100 or more replace them.
    own.Items = used.size() >= 100 ? used : Merge(ADesigned, used, false);
    return own;
}

// An own list is taken as it is, and neither ADesigned nor the used values are added to it.
TJxcChoiceList TJxcSalesChoices::SalesKinds(const QStringList& ADesigned)
{
    TJxcChoiceList own = FromOwnList(TLargeTextDB::GetLargeText_JxcSales_SalesKind());
    if (!own.Fixed)
        own.Items = Merge(ADesigned, salesedit_d::Distinct(&TJxcSalesDB::GetSalesKinds), false);
    return own;
}

TJxcChoiceList TJxcSalesChoices::SalesMen(const QStringList& ADesigned)
{
    TJxcChoiceList own = FromOwnList(TLargeTextDB::GetLargeText_JxcSales_SalesMan());
    if (!own.Fixed)
        own.Items = Merge(ADesigned, salesedit_d::Distinct(&TJxcSalesDB::GetSalesMans), false);
    return own;
}

// There is no own list for this field, so designed and used remarks are the only sources.
TJxcChoiceList TJxcSalesChoices::RemarksForPrint(const QStringList& ADesigned)
{
    TJxcChoiceList list;
    list.Items = Merge(ADesigned,
        salesedit_d::Sorted(salesedit_d::Used(&TJxcSalesDB::GetRemarkForPrint_FrequentlyUsed)), true);
    return list;
}

// The entry for all comes first. An own list A, B with used values B, C gives [全部], A, B, "", C.
QStringList TJxcSalesChoices::SearchItems(const QString& AOwnText, const QStringList& AUsed)
{
    QStringList items {QStringLiteral("[全部]")};
    const TJxcChoiceList own = FromOwnList(AOwnText);
    if (own.Fixed) {
        // Skips the empty item that FromOwnList puts first; it is added after the own entries
        // instead.
        items += own.Items.mid(1);
        items.append(QString());
    }
    for (const QString& s : AUsed)
        if (!s.trimmed().isEmpty() && !items.contains(s))
            items.append(s);
    return items;
}

// Unlike the list for editing, used values are offered even beside an own list, so orders holding
// a value outside that list can still be searched for.
QStringList TJxcSalesChoices::SearchTransactionModes()
{
    return SearchItems(TLargeTextDB::GetLargeText_JxcSales_TransactionMode(),
        salesedit_d::Distinct(&TJxcSalesDB::GetTransactionModes));
}

QStringList TJxcSalesChoices::SearchLogisticsNames()
{
    return SearchItems(TLargeTextDB::GetLargeText_JxcSales_LogisticsName(),
        salesedit_d::Distinct(&TJxcSalesDB::GetLogisticsNames_ExcludeExpressNo));
}

QStringList TJxcSalesChoices::SearchSalesKinds()
{
    return SearchItems(
        TLargeTextDB::GetLargeText_JxcSales_SalesKind(), salesedit_d::Distinct(&TJxcSalesDB::GetSalesKinds));
}

QStringList TJxcSalesChoices::SearchSalesMen()
{
    return SearchItems(
        TLargeTextDB::GetLargeText_JxcSales_SalesMan(), salesedit_d::Distinct(&TJxcSalesDB::GetSalesMans));
}
