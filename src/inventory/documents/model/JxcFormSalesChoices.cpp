/*
 * Remembers the last choice made for each filter kind and builds the popup entries from which the
 * next one is picked. Text choices are kept as strings in which two marks stand for "all" and
 * "nothing chosen", while a friend is kept as an ID with 0 for none. The value lists come from a
 * stored text or from the orders, and the popup builders then compare them with the last choice to
 * set the ticks and the cancel entry. The builders only read that state; changing it is left to
 * the caller.
 */
#include "inventory/documents/model/JxcFormSalesChoices.h"

#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcKeys.h"
#include "utils/text/StringList.h"

#include <QRegularExpression>

#include <algorithm>

namespace jxcformsaleschoices_detail {

// The sort ignores case and is stable, so values that differ only in case stay in the order AGet
// delivered them.
QStringList SortedValues(void (*AGet)(TStrings&))
{
    TStringList list;
    AGet(list);
    QStringList values = list.ToStringList();
    std::stable_sort(values.begin(), values.end(),
        [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
    return values;
}

} // namespace jxcformsaleschoices_detail

// Both marks share the fields with real values, so a real value spelled like one of them would be
// taken for the mark.
const QString TLastSelect::SELECT_ALL = QStringLiteral("SELECT_ALL");
const QString TLastSelect::SELECT_NONE = QStringLiteral("SELECT_NONE");

void TLastSelect::Reset()
{
    TranscationMode = SELECT_NONE;
    LogisticsName = SELECT_NONE;
    FriendID = 0;
    SalesKind = SELECT_NONE;
    SalesMan = SELECT_NONE;
}

// A friend has no text, so ckFriend yields SELECT_NONE even when FriendID is set.
QString TLastSelect::TextOf(TJxcChoiceKind AKind) const
{
    switch (AKind) {
    case ckTransactionMode:
        return TranscationMode;
    case ckLogisticsName:
        return LogisticsName;
    case ckSalesKind:
        return SalesKind;
    case ckSalesMan:
        return SalesMan;
    case ckFriend:
        break;
    }
    return SELECT_NONE;
}

// ckFriend is ignored here; a friend is chosen through FriendID.
void TLastSelect::SetText(TJxcChoiceKind AKind, const QString& AValue)
{
    switch (AKind) {
    case ckTransactionMode:
        TranscationMode = AValue;
        break;
    case ckLogisticsName:
        LogisticsName = AValue;
        break;
    case ckSalesKind:
        SalesKind = AValue;
        break;
    case ckSalesMan:
        SalesMan = AValue;
        break;
    case ckFriend:
        break;
    }
}

bool TLastSelect::IsActive(TJxcChoiceKind AKind) const
{
    // Must come before the text test, because TextOf reports SELECT_NONE for a friend and the
    // choice would never count as active.
    if (AKind == ckFriend)
        return FriendID != 0;
    return TextOf(AKind) != SELECT_NONE;
}

// With nothing chosen the plain caption stays; SELECT_ALL gives "(全部)" and a value X gives "(X)".
QString TLastSelect::NodeText(
    TJxcChoiceKind AKind, const QString& AMenuCaption, const QString& AFriendName) const
{
    if (!IsActive(AKind))
        return AMenuCaption;
    if (AKind == ckFriend)
        return QStringLiteral("(%1)").arg(AFriendName);
    const QString value = TextOf(AKind);
    return QStringLiteral("(%1)").arg(value == SELECT_ALL ? QStringLiteral("全部") : value);
}

// Blank lines are dropped, but the remaining ones keep their outer spaces and their order.
QStringList TJxcFormSalesChoices::LargeTextLines(const QString& AText)
{
    QStringList lines;
    for (const QString& line : AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

QStringList TJxcFormSalesChoices::SalesValues(TJxcChoiceKind AKind)
{
    using jxcformsaleschoices_detail::SortedValues;
    QString name;
    // Each kind that leaves the switch must set this, since it is called when the stored text has
    // no lines.
    void (*fromOrders)(TStrings&) = nullptr;
    switch (AKind) {
    case ckTransactionMode:
        name = TLargeTextDB::Name_TransactionMode;
        fromOrders = &TJxcSalesDB::GetTransactionModes;
        break;
    case ckLogisticsName:
        name = TLargeTextDB::Name_LogisticsName;
        fromOrders = &TJxcSalesDB::GetLogisticsNames_All;
        break;
    case ckSalesKind:
        name = TLargeTextDB::Name_SalesKind;
        fromOrders = &TJxcSalesDB::GetSalesKinds;
        break;
    case ckSalesMan:
        name = TLargeTextDB::Name_SalesMan;
        fromOrders = &TJxcSalesDB::GetSalesMans;
        break;
    case ckFriend:
        return {};
    }
    const QStringList own = LargeTextLines(TLargeTextDB::GetLargeText_ByName(name));
    // The user's own lines win and keep their written order; only without them are the orders
    // queried and sorted.
    return own.isEmpty() ? SortedValues(fromOrders) : own;
}

QStringList TJxcFormSalesChoices::PurchaseValues(TJxcChoiceKind AKind)
{
    using jxcformsaleschoices_detail::SortedValues;
    if (AKind == ckTransactionMode)
        return SortedValues(&TJxcPurchaseDB::GetTransactionModes);
    if (AKind == ckLogisticsName)
        return SortedValues(&TJxcPurchaseDB::GetLogisticsNames);
    return {};
}

TJxcChoicePopup TJxcFormSalesChoices::TextPopup(
    const QStringList& AValues, const TLastSelect& ALast, TJxcChoiceKind AKind, bool ANoChoiceIsAll)
{
    TJxcChoicePopup popup;
    const QString choice = ALast.TextOf(AKind);
    // Keeps an entry that is spelled like a mark from being ticked.
    const bool isValue = choice != TLastSelect::SELECT_ALL && choice != TLastSelect::SELECT_NONE;
    for (const QString& value : AValues) {
        if (value.trimmed().isEmpty())
            continue;
        TJxcChoiceEntry e;
        e.Caption = value;
        e.Checked = isValue && value.compare(choice, Qt::CaseInsensitive) == 0;
        popup.Entries << e;
    }
    // With nothing chosen and ANoChoiceIsAll set, "all" is ticked although there is nothing to
    // cancel, so CancelVisible stays false.
    popup.AllChecked
        = choice == TLastSelect::SELECT_ALL || (ANoChoiceIsAll && choice == TLastSelect::SELECT_NONE);
    popup.CancelVisible = choice != TLastSelect::SELECT_NONE;
    return popup;
}

TJxcChoicePopup TJxcFormSalesChoices::FriendPopup(
    QList<int> ARecentIDs, int ACurrentRowFriendID, const TLastSelect& ALast)
{
    TJxcChoicePopup popup;
    // Cut before the current row's friend is appended, so that friend is never cut off and the
    // list can hold RecentFriendCount + 1 IDs.
    if (ARecentIDs.size() > RecentFriendCount)
        ARecentIDs = ARecentIDs.mid(0, RecentFriendCount);
    if (ACurrentRowFriendID != 0 && !ARecentIDs.contains(ACurrentRowFriendID))
        ARecentIDs << ACurrentRowFriendID;
    const TJxcFriendList* cache = JxcFriendList();
    QList<int> seen;
    for (int id : std::as_const(ARecentIDs)) {
        const TJxcFriend* f = cache ? cache->Find_ByFriendID(id) : nullptr;
        // Friends absent from the cache and repeated IDs are skipped: 7, 9, 7 plus row friend 12
        // gives 7, 9, 12 if all are cached. Without a cache no entries appear.
        if (!f || seen.contains(id))
            continue;
        seen << id;
        TJxcChoiceEntry e;
        e.Caption = f->FriendName;
        e.FriendID = id;
        e.Checked = id == ALast.FriendID;
        popup.Entries << e;
    }
    // Depends on the choice alone, so it can be cancelled even when the chosen friend is not among
    // the entries.
    popup.CancelVisible = ALast.FriendID != 0;
    return popup;
}

TJxcChoicePopup TJxcFormSalesChoices::SalesFriendPopup(int ACurrentRowFriendID, const TLastSelect& ALast)
{
    return FriendPopup(TJxcSalesDB::GetRecentSalesFriendIDs(RecentFriendCount), ACurrentRowFriendID, ALast);
}

TJxcChoicePopup TJxcFormSalesChoices::PurchaseFriendPopup(int ACurrentRowFriendID, const TLastSelect& ALast)
{
    return FriendPopup(
        TJxcPurchaseDB::GetRecentPurchaseFriendIDs(RecentFriendCount), ACurrentRowFriendID, ALast);
}
