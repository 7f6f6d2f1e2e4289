/*
 * Keeps the groups that sort goods, trading partners and articles: it stores them as rows of
 * t_Group, holds them in memory and answers lookups, ordering and deletion from there. A group
 * saves or loads its own row, but the list does not follow by itself, so callers change both.
 * Groups refer to their parent by ID and resolve it through the global list, which starts out null
 * and is therefore checked before use. An owning list deletes its groups; the picked lists made
 * from it only borrow them. Saved order comes from a comma-separated ID text in the application
 * states, read again for each sort or comparison.
 */
#include "inventory/model/Group.h"

#include "app/Procedure.h"
#include "app/Sys.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/EntityLoader.h"
#include "utils/system/IDWithPositionBinnaryList.h"
#include "utils/system/UiServices.h"
#include "utils/text/IntegerList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"

namespace group_detail {

const QString TableName = QStringLiteral("t_Group");
const QString KeyField = QStringLiteral("GroupID");
// Records of these tables point to groups: their keys share the range.
const QString OtherKeyTables = QStringLiteral("t_Jxc_Friend t_Jxc_Goods");

bool SameName(const QString& A, const QString& B)
{
    return prim::SameTextAscii(A, B);
}

// The index of a key in the order list; unlisted keys (and 0) after all.
int OrderIndex(const TIntegerList& AOrders, int AGroupID)
{
    // ID 0 counts as unlisted even if the order text contains it. With orders 7,3 group 3 gets 1,
    // while group 9 gets the largest int and so sorts behind the listed ones.
    const int i = AGroupID == 0 ? -1 : AOrders.IndexOf(AGroupID);
    return i < 0 ? std::numeric_limits<int>::max() : i;
}

// The exchange sort the saved order has always been applied with: equal
// items are never exchanged directly, so unlisted groups keep the order
// this procedure leaves them in.
template <class TCompare> void ExchangeSort(TGroupList& AList, TCompare ACompare)
{
    // The sort is not stable. With X and Y unlisted and Z listed, X,Y,Z becomes Z,Y,X: X changes
    // places with Z, and Y and X then compare equal. A standard sort could give unlisted groups
    // another order.
    for (int i = 0; i < AList.Count(); ++i)
        for (int j = i + 1; j < AList.Count(); ++j)
            if (ACompare(AList.Items(i), AList.Items(j)) > 0)
                AList.Exchange(i, j);
}

} // namespace group_detail

using group_detail::SameName;

// --- TGroup ---

void TGroup::NormaliseParent()
{
    // A group that is its own parent would turn up among its own children, and TryDeleteGroup
    // would then refuse to delete it. Making it a top-level group avoids that.
    if (ParentGroupID == GroupID)
        ParentGroupID = 0;
}

QString TGroup::ParentGroupName() const
{
    if (ParentGroupID <= 0 || !GroupList())
        return QString();
    return GroupList()->GetGroupName_ByGroupID(ParentGroupID);
}

QString TGroup::FullGroupName() const
{
    // Looks one level up only; a parent that is 0, negative or not in the list leaves the plain
    // name.
    const TGroup* parent
        = ParentGroupID > 0 && GroupList() ? GroupList()->Find_ByGroupID(ParentGroupID) : nullptr;
    if (!parent)
        return GroupName;
    // The escaped literal puts two backslash characters between the names. Both names go in with
    // one arg call, so a "%2" inside the parent's name is not replaced.
    return QStringLiteral("%1\\\\%2").arg(parent->GroupName, GroupName);
}

bool TGroup::DB_Insert()
{
    NormaliseParent();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // Works on a copy of the entity part, so the ID can be zeroed for the insert without touching
    // this object before the new key is known.
    TEntity_Group row = *this;
    row.GroupID = 0;
    db.AddInParams_FromEntify(row, QStringLiteral("all"));
    // The tables that point to groups are passed along because their keys share the range. GroupID
    // takes whatever comes back, so after a failure the object does not keep its former ID.
    GroupID = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, group_detail::TableName, group_detail::KeyField, group_detail::OtherKeyTables, 1);
    return GroupID > 0;
}

bool TGroup::DB_Update()
{
    NormaliseParent();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // Just these three columns are written; a further entity field that should survive an edit
    // must be added here.
    db.AddInParam(QStringLiteral("GroupName"), GroupName);
    db.AddInParam(QStringLiteral("GroupKind"), GroupKind);
    db.AddInParam(QStringLiteral("ParentGroupID"), ParentGroupID);
    return db.DoUpdate(group_detail::TableName, group_detail::KeyField, GroupID) && !db.LastExecutionFailed();
}

bool TGroup::DB_Delete()
{
    // Does not look at child groups or related records, and leaves the in-memory list alone.
    // TryDeleteGroup makes those checks first and removes the object from the list afterwards.
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(group_detail::TableName, group_detail::KeyField, GroupID) && !db.LastExecutionFailed();
}

bool TGroup::DB_LoadByID(int AGroupID)
{
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    // Loads into a separate row, so a failed load leaves this object unchanged.
    TEntity_Group row;
    if (!TEntityLoader::LoadSingleRecord_ByID(db, row,
            QStringLiteral("select * from t_Group where GroupID=:GroupID"), group_detail::KeyField, AGroupID))
        return false;
    static_cast<TEntity_Group&>(*this) = row;
    NormaliseParent();
    return true;
}

// --- TGroupList ---

TGroupList::TGroupList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects)
{
}

TGroupList::~TGroupList()
{
    Clear();
}

// An owning list takes over the pointer and later deletes each entry, so a group may be added to
// it only once. Null is ignored.
void TGroupList::Add(TGroup* AGroup)
{
    if (AGroup)
        FItems.append(AGroup);
}

// In an owning list this also destroys the group, so neither the caller nor a picked list may use
// the pointer afterwards. A group that is not listed is left alone.
void TGroupList::Remove(TGroup* AGroup)
{
    const qsizetype i = FItems.indexOf(AGroup);
    if (i < 0)
        return;
    FItems.removeAt(i);
    if (FOwnsObjects)
        delete AGroup;
}

void TGroupList::Clear()
{
    if (FOwnsObjects)
        qDeleteAll(FItems);
    FItems.clear();
}

bool TGroupList::LoadRecords_All()
{
    return LoadRecords_All_DB(AnyDB());
}

// Meant for an owning list, since the groups created here are freed only by Clear or Remove. A
// successful load replaces the objects, so earlier group pointers and picked lists become invalid.
bool TGroupList::LoadRecords_All_DB(TAnyDB& ADB)
{
    if (!ADB.IsConnected())
        return false;
    std::unique_ptr<TDataSet> ds
        = ADB.DoSelect_DataSet(QStringLiteral("select * from t_Group order by GroupID"));
    if (!ds || !ds->Active())
        return false;
    // Cleared only once the query has delivered, so a lost connection or failed select keeps the
    // groups loaded before.
    Clear();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto* group = new TGroup;
        group->ReadFromDataSet(*ds);
        group->NormaliseParent();
        FItems.append(group);
    }
    return true;
}

TGroup* TGroupList::Find_ByGroupID(int AGroupID) const
{
    if (AGroupID == 0)
        return nullptr;
    for (TGroup* g : FItems)
        if (g->GroupID == AGroupID)
            return g;
    return nullptr;
}

// A name identifies a group only together with kind and parent, so the same name may stand under
// two parents. Parent 0 searches the top level.
TGroup* TGroupList::Find_ByGroupName(
    TGroupKind AGroupKind, const QString& AGroupName, int AParentGroupID) const
{
    if (AGroupName.isEmpty())
        return nullptr;
    for (TGroup* g : FItems)
        if (g->GroupKind == int(AGroupKind) && g->ParentGroupID == AParentGroupID
            && SameName(g->GroupName, AGroupName))
            return g;
    return nullptr;
}

TGroup* TGroupList::Find_ByGroupName(TGroupKind AGroupKind, const QString& AGroupName) const
{
    return Find_ByGroupName(AGroupKind, AGroupName, 0);
}

TGroup* TGroupList::Find_ByGroupName(TJxcFriendKind AFriendKind, const QString& AGroupName) const
{
    if (AFriendKind == fkJxcCustomer)
        return Find_ByGroupName(gkJxcCustomer, AGroupName);
    if (AFriendKind == fkJxcSupplier)
        return Find_ByGroupName(gkJxcSupplier, AGroupName);
    return nullptr;
}

// Finds another group that already holds the name beside the one being edited. Without the ID
// test, saving a group under its unchanged name would report the group itself.
TGroup* TGroupList::Find_ByGroupName_ExcludeSelf(
    TGroupKind AGroupKind, const QString& AGroupName, int ASelfGroupID, int AParentGroupID) const
{
    for (TGroup* g : FItems)
        if (g->GroupID != ASelfGroupID && g->GroupKind == int(AGroupKind)
            && g->ParentGroupID == AParentGroupID && SameName(g->GroupName, AGroupName))
            return g;
    return nullptr;
}

// Sees top-level groups only; 0 means no match, which Find_ByGroupID in turn treats as no group.
int TGroupList::GetGroupID_ByGroupName(const QString& AGroupName, TGroupKind AGroupKind) const
{
    const TGroup* g = Find_ByGroupName(AGroupKind, AGroupName, 0);
    return g ? g->GroupID : 0;
}

QString TGroupList::GetGroupName_ByGroupID(int AGroupID) const
{
    const TGroup* g = Find_ByGroupID(AGroupID);
    return g ? g->GroupName : QString();
}

QString TGroupList::GetFullGroupName_ByGroupID(int AGroupID) const
{
    const TGroup* g = Find_ByGroupID(AGroupID);
    return g ? g->FullGroupName() : QString();
}

// Counts across parents, unlike the lookups by name: one name at the top level and again under a
// parent gives 2.
int TGroupList::GetCount_ByGroupName(TGroupKind AGroupKind, const QString& AGroupName) const
{
    int n = 0;
    for (const TGroup* g : FItems)
        if (g->GroupKind == int(AGroupKind) && SameName(g->GroupName, AGroupName))
            ++n;
    return n;
}

// The result borrows the groups, so it can be sorted or dropped without affecting this list, but
// it must not outlive a Clear or reload of it.
std::unique_ptr<TGroupList> TGroupList::PickList_ByGroupKind(TGroupKind AKind) const
{
    auto list = std::make_unique<TGroupList>(false);
    for (TGroup* g : FItems)
        if (g->GroupKind == int(AKind))
            list->Add(g);
    return list;
}

std::unique_ptr<TGroupList> TGroupList::PickList_ByFriendKind(int AFriendKind) const
{
    if (AFriendKind == fkJxcCustomer)
        return PickList_ByGroupKind(gkJxcCustomer);
    if (AFriendKind == fkJxcSupplier)
        return PickList_ByGroupKind(gkJxcSupplier);
    // Other kinds get an empty list rather than null, so callers can loop without a check.
    return std::make_unique<TGroupList>(false);
}

// Direct children only. Parent 0 yields the top-level groups.
std::unique_ptr<TGroupList> TGroupList::PickList_Children(int AParentGroupID) const
{
    auto list = std::make_unique<TGroupList>(false);
    for (TGroup* g : FItems)
        if (g->ParentGroupID == AParentGroupID)
            list->Add(g);
    return list;
}

QString TGroupList::LastOrdersText()
{
    const TSys* sys = Sys();
    if (!sys || !sys->States() || !sys->States()->Group)
        return QString();
    return sys->States()->Group->GroupOrders;
}

// The kind decides first, then the position in the text. For groups 2, 5 and 9 of one kind, "5,2"
// gives 5,2,9, since 9 is unlisted.
void TGroupList::Sort_ByOrdersText(const QString& AIDs)
{
    TIntegerList orders;
    orders.BreakIDs_Comma(AIDs);
    group_detail::ExchangeSort(*this, [&orders](const TGroup* A, const TGroup* B) {
        if (A->GroupKind != B->GroupKind)
            return A->GroupKind < B->GroupKind ? -1 : 1;
        const int ia = group_detail::OrderIndex(orders, A->GroupID);
        const int ib = group_detail::OrderIndex(orders, B->GroupID);
        return ia == ib ? 0 : (ia < ib ? -1 : 1);
    });
}

void TGroupList::Sort_ByLastOrdersText()
{
    Sort_ByOrdersText(LastOrdersText());
}

void TGroupList::Sort_ByGroupName()
{
    group_detail::ExchangeSort(*this, [](const TGroup* A, const TGroup* B) {
        if (A->GroupKind != B->GroupKind)
            return A->GroupKind < B->GroupKind ? -1 : 1;
        // Both written forms of "other" are passed, since users may have named the group either
        // way.
        return TxCompareASC::CompareStr_QitaToBottom(A->GroupName, B->GroupName, QStringLiteral("其它,其他"));
    });
}

std::unique_ptr<TIntegerList> TGroupList::GetOrderedGroupIDList_ByGroupKind(TGroupKind AKind) const
{
    std::unique_ptr<TGroupList> picked = PickList_ByGroupKind(AKind);
    picked->Sort_ByLastOrdersText();
    auto ids = std::make_unique<TIntegerList>();
    for (int i = 0; i < picked->Count(); ++i)
        ids->Add(picked->Items(i)->GroupID);
    return ids;
}

// Positions are taken from the saved order before the pairs are sorted by ID. Ordered IDs 5,2,9
// are stored as 5 at 0, 2 at 1 and 9 at 2, then arranged as 2, 5, 9 with their positions kept.
std::unique_ptr<TIDWithPositionBinnaryList> TGroupList::GetGroupOrderBinnaryList(TGroupKind AKind) const
{
    std::unique_ptr<TIntegerList> ids = GetOrderedGroupIDList_ByGroupKind(AKind);
    auto list = std::make_unique<TIDWithPositionBinnaryList>();
    for (int i = 0; i < ids->Count(); ++i)
        list->AddOne(ids->Items(i), i);
    list->SortByID();
    return list;
}

// One "ID,name" per line, with no line break after the last. A name may itself contain a comma, so
// a reader has to split at the first one.
QString TGroupList::ToStringsText() const
{
    QStringList lines;
    for (const TGroup* g : FItems)
        lines << QStringLiteral("%1,%2").arg(g->GroupID).arg(g->GroupName);
    return lines.join(QStringLiteral("\r\n"));
}

// Follows the current order of this list, whatever sort ran last, and not the saved order text.
int TGroupList::CompareGroup_UsingIndexOf(const TGroup* G1, const TGroup* G2) const
{
    const int d = IndexOf(G1) - IndexOf(G2);
    return d == 0 ? 0 : (d < 0 ? -1 : 1);
}

int TGroupList::CompareGroup_UsindIndexStrings(int AGroupID1, int AGroupID2)
{
    return TxCompareASC::CompareIDs_UsingPos(AGroupID1, AGroupID2, LastOrdersText(), true);
}

// --- TGroupNoticeList ---

void TGroupNoticeList::Add(IGroupNotice* ANotice)
{
    // An observer registered twice is kept once, so it is told once per notice. The list holds
    // bare pointers, so an observer has to leave before it is destroyed.
    if (ANotice && !FItems.contains(ANotice))
        FItems.append(ANotice);
}

void TGroupNoticeList::TryRemoveItem(IGroupNotice* ANotice)
{
    FItems.removeAll(ANotice);
}

// Observers may register or leave while they are told: each call goes to
// the observers registered when the notice began and still registered.
#define PP_NOTIFY(Call)                                                                                      \
    const QList<IGroupNotice*> items = FItems;                                                               \
    for (IGroupNotice * n : items)                                                                           \
        if (FItems.contains(n))                                                                              \
            n->Call;

void TGroupNoticeList::Notify_AddGroup(int AGroupID)
{
    // The macro declares a local named items, so it can stand only once in a scope. If the first
    // observer removes the second, the second is skipped.
    PP_NOTIFY(DoNotice_AddGroup(AGroupID))
}

void TGroupNoticeList::Notify_DeleteGroup(int AGroupID)
{
    PP_NOTIFY(DoNotice_DeleteGroup(AGroupID))
}

void TGroupNoticeList::Notify_RefreshAllGroups()
{
    PP_NOTIFY(DoNotice_RefreshAllGroups())
}

#undef PP_NOTIFY

// --- TGroupProcedure ---

TGroupKind TGroupProcedure::GroupKindOfFriendKind(int AFriendKind)
{
    // Whatever is not a supplier counts as a customer here, whereas PickList_ByFriendKind returns
    // an empty list for other kinds.
    return AFriendKind == fkJxcSupplier ? gkJxcSupplier : gkJxcCustomer;
}

TGroupKind TGroupProcedure::GetGroupKind_ByArticleKind(int AArticleKind)
{
    if (AArticleKind == akNote)
        return gkArticleNote;
    if (AArticleKind == akTodo)
        return gkArticleTodo;
    return gkArticleKnowledge;
}

QString TGroupProcedure::GetGroupKindName_ByKind(TGroupKind AKind)
{
    switch (AKind) {
    case gkJxcGoods:
        return QStringLiteral("商品");
    case gkJxcCustomer:
        return QStringLiteral("客户");
    case gkJxcSupplier:
        return QStringLiteral("供应商");
    case gkRedPacketFriend:
        return QStringLiteral("亲友");
    case gkArticleKnowledge:
        return QStringLiteral("知识库");
    case gkArticleNote:
        return QStringLiteral("笔记");
    case gkArticleTodo:
        return QStringLiteral("待办事宜");
    }
    return QString();
}

// Writes the row only and returns 0 on failure. The new group is not in GroupList until it is
// added or the list is reloaded, and observers are not told here.
int TGroupProcedure::DB_InsertGroup(TGroupKind AKind, const QString& AGroupName)
{
    TGroup group;
    group.SetGroupKindT(AKind);
    group.GroupName = AGroupName;
    group.ParentGroupID = 0;
    return group.DB_Insert() ? group.GroupID : 0;
}

// False with AFailed unset means the group was unknown, still had children or the user declined;
// AFailed is set only when the database delete failed. Observers are not told here.
bool TGroupProcedure::TryDeleteGroup(QWidget* AHandle, int AGroupID, bool* AFailed)
{
    if (AFailed)
        *AFailed = false;
    TGroupList* list = GroupList();
    TGroup* group = list ? list->Find_ByGroupID(AGroupID) : nullptr;
    if (!group)
        return false;
    const int children = list->PickList_Children(AGroupID)->Count();
    if (children > 0) {
        TProcedure::MsgBox(AHandle,
            QStringLiteral("【%1】下面还有%2个子组，请先删除子组！").arg(group->GroupName).arg(children),
            QStringLiteral("删除分组"), 16);
        return false;
    }
    // Groups with children were turned away above, so counting the records of this one group is
    // enough.
    const int count = GetRelatedCount_ByGroupID_ByKind(AGroupID, group->GroupKindT());
    QString question = QStringLiteral("真的要删除分组【%1】吗？").arg(group->GroupName);
    if (count > 0) {
        const QString kind = GetGroupKindName_ByKind(group->GroupKindT());
        question
            += QStringLiteral("\n\n该分组下面还有%1条%2记录，删除分组之后，这些记录只会显示在[全部%3]中！")
                   .arg(count)
                   .arg(kind, kind);
    }
    // Only the answer 6 goes on to delete, and the default button is No, so a stray Enter keeps
    // the group.
    if (TProcedure::MsgBox(AHandle, question, QStringLiteral("删除分组"),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != 6)
        return false;
    if (!group->DB_Delete()) {
        // The row stays: say so instead of showing the group as gone.
        TProcedure::MsgBox(AHandle,
            QStringLiteral("删除分组【%1】失败，请重试！\n\n%2")
                .arg(group->GroupName, AnyDB().LastExceptionMessage),
            QStringLiteral("删除分组"), 16);
        if (AFailed)
            *AFailed = true;
        return false;
    }
    // Comes last because an owning list destroys the group here, while the messages above still
    // read its name.
    list->Remove(group);
    return true;
}

// Matches the group and its direct children, not deeper levels. The outer parentheses keep the
// "or" together when a caller joins the text with other conditions by "and".
QString TGroupProcedure::SQL_Group(int AGroupID)
{
    const QString own = QStringLiteral("(GroupID=%1)").arg(AGroupID);
    const QString children
        = QStringLiteral("(GroupID in (select distinct GroupID from t_Group where ParentGroupID=%1))")
              .arg(AGroupID);
    return QStringLiteral("(%1 or %2)").arg(own, children);
}

// Kinds without a table here count as 0, so the delete question then carries no note about
// remaining records.
int TGroupProcedure::GetRelatedCount_ByGroupID_ByKind(int AGroupID, TGroupKind AKind)
{
    QString table;
    if (AKind == gkJxcGoods)
        table = QStringLiteral("t_Jxc_Goods");
    else if (AKind == gkJxcCustomer || AKind == gkJxcSupplier)
        table = QStringLiteral("t_Jxc_Friend");
    else
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByTableName(table, QStringLiteral("GroupID"), AGroupID, 0);
}

bool TGroupProcedure::IsFirstGroup(int AGroupID)
{
    const TGroup* g = GroupList() ? GroupList()->Find_ByGroupID(AGroupID) : nullptr;
    return g && g->IsFirstGroup();
}

bool TGroupProcedure::IsSecondGroup(int AGroupID)
{
    const TGroup* g = GroupList() ? GroupList()->Find_ByGroupID(AGroupID) : nullptr;
    return g && g->IsSecondGroup();
}

bool TGroupProcedure::IsFirstGroupAndHasChildren(int AGroupID)
{
    // The order matters: IsFirstGroup is true only when GroupList exists, so the second part can
    // use it unchecked.
    return IsFirstGroup(AGroupID) && GroupList()->PickList_Children(AGroupID)->Count() > 0;
}

namespace group_detail {

// ANilToTop places only IDs of 0 or below. Positive IDs missing from the list come before existing
// ones either way, so ascending order is none, missing, existing with true, and missing, existing,
// none with false. Two missing IDs compare equal.
int CompareGroupIDs(int N1, int N2, bool ANilToTop)
{
    if (N1 <= 0 && N2 <= 0)
        return 0;
    if (N1 <= 0)
        return ANilToTop ? -1 : 1;
    if (N2 <= 0)
        return ANilToTop ? 1 : -1;
    const bool has1 = GroupList() && GroupList()->IsExist_ByGroupID(N1);
    const bool has2 = GroupList() && GroupList()->IsExist_ByGroupID(N2);
    if (has1 != has2)
        return has1 ? 1 : -1;
    if (!has1)
        return 0;
    return TGroupList::CompareGroup_UsindIndexStrings(N1, N2);
}

} // namespace group_detail

int TGroupProcedure::CompareGroupID_NilToTop(int N1, int N2)
{
    return group_detail::CompareGroupIDs(N1, N2, true);
}

int TGroupProcedure::CompareGroupID_NilToBottom(int N1, int N2)
{
    return group_detail::CompareGroupIDs(N1, N2, false);
}

// --- TGroupDataSet ---

void TGroupDataSet::Calc_GroupName(
    TDataSet& ADataSet, const QString& AGroupIDFieldName, const QString& ACalcGroupNameFieldName)
{
    const TField* id = ADataSet.FindField(AGroupIDFieldName);
    TField* name = ADataSet.FindField(ACalcGroupNameFieldName);
    if (!id || !name || !GroupList())
        return;
    // If the group is not found, the name field keeps what it held.
    if (const TGroup* g = GroupList()->Find_ByGroupID(id->AsInteger()))
        name->SetAsString(g->GroupName);
}

// --- globals ---

TGroupList*& GroupListSlot()
{
    // Returned by reference so the owner can install or reset the list through the slot. It starts
    // as null, and nothing here deletes the list.
    static TGroupList* p = nullptr;
    return p;
}

TGroupList* GroupList()
{
    return GroupListSlot();
}

TGroupNoticeList*& GroupNoticeListSlot()
{
    static TGroupNoticeList* p = nullptr;
    return p;
}

TGroupNoticeList* GroupNoticeList()
{
    return GroupNoticeListSlot();
}
