#pragma once
// Groups of the seven kinds of grouped records (goods, customers,
// suppliers, gift-money persons, knowledge, notes, to-dos), all in t_Group.
// A group is first-level (ParentGroupID 0) or second-level under a
// first-level group of the same kind; there is no third level. Records
// point to their group by their own GroupID; 0 or a missing group means
// "no group" (shown under "all" only).
//
// The process holds every group in one list, GroupList(), loaded after the
// login and reloaded by every tree build, combo fill and move menu; a
// reload frees the group objects, so screens keep keys, not groups, across
// user actions. The user's order of groups is one comma text of keys in
// the per-database states (Group / GroupOrders), not in the table.
//
// Changes made by the group dialog and the group tree are announced to
// every registered IGroupNotice through GroupNoticeList(), so every open
// tree follows.

#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"

#include <QList>
#include <QString>

#include <memory>

class QWidget;
class TAnyDB;
class TDataSet;
class TIntegerList;
class TIDWithPositionBinnaryList;

class TGroup : public TEntity_Group {
    Q_GADGET
    PP_GADGET_META
public:
    TGroupKind GroupKindT() const { return TGroupKind(GroupKind); }
    void SetGroupKindT(TGroupKind AKind) { GroupKind = int(AKind); }
    // A row that names itself as its parent is a first-level group.
    void NormaliseParent();
    bool IsFirstGroup() const { return ParentGroupID == 0; }
    bool IsSecondGroup() const { return ParentGroupID > 0; }
    int Level() const { return ParentGroupID <= 0 ? 1 : 2; }
    // The own key for a first-level group, else the parent's.
    int FirstGroupID() const { return ParentGroupID > 0 ? ParentGroupID : GroupID; }
    // The parent's name in GroupList(); empty for a first-level group or a
    // parent not in the list.
    QString ParentGroupName() const;
    // "<parent>\\<name>" for a second-level group whose parent is listed,
    // else the name.
    QString FullGroupName() const;

    // Inserts all columns with a new key (1 + the largest GroupID of
    // t_Group, t_Jxc_Friend and t_Jxc_Goods, computed in the insert's
    // transaction and retried when another workstation took it); the key
    // goes into GroupID. False (GroupID 0) when nothing was stored.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Update();
    [[nodiscard]] bool DB_Delete();
    bool DB_LoadByID(int AGroupID);
    bool DB_Reload() { return DB_LoadByID(GroupID); }
};

class TGroupList {
public:
    // The global list and every list it loads own their groups; pick lists
    // do not (their groups belong to the list they were picked from).
    explicit TGroupList(bool AOwnsObjects = true);
    ~TGroupList();
    TGroupList(const TGroupList&) = delete;
    TGroupList& operator=(const TGroupList&) = delete;

    int Count() const { return int(FItems.size()); }
    TGroup* Items(int AIndex) const { return AIndex >= 0 && AIndex < Count() ? FItems[AIndex] : nullptr; }
    int IndexOf(const TGroup* AGroup) const { return FItems.indexOf(const_cast<TGroup*>(AGroup)); }
    // Appends (an owning list takes the group over).
    void Add(TGroup* AGroup);
    // Takes the group out (an owning list frees it).
    void Remove(TGroup* AGroup);
    void Clear();
    void Exchange(int AIndex1, int AIndex2) { FItems.swapItemsAt(AIndex1, AIndex2); }
    void Move(int AFrom, int ATo) { FItems.move(AFrom, ATo); }

    // "select * from t_Group order by GroupID" into new groups, parents
    // normalised. False, the list unchanged, when the database is not
    // connected or the query fails.
    bool LoadRecords_All();
    bool LoadRecords_All_DB(TAnyDB& ADB);

    TGroup* Find_ByGroupID(int AGroupID) const;
    // Kind and parent equal, the name equal with ASCII letter case ignored;
    // null for an empty name.
    TGroup* Find_ByGroupName(TGroupKind AGroupKind, const QString& AGroupName, int AParentGroupID) const;
    TGroup* Find_ByGroupName(TGroupKind AGroupKind, const QString& AGroupName) const;
    TGroup* Find_ByGroupName(TJxcFriendKind AFriendKind, const QString& AGroupName) const;
    // The same test, skipping ASelfGroupID (an empty name is looked for too).
    TGroup* Find_ByGroupName_ExcludeSelf(
        TGroupKind AGroupKind, const QString& AGroupName, int ASelfGroupID, int AParentGroupID) const;
    bool IsExist_ByGroupID(int AGroupID) const { return Find_ByGroupID(AGroupID) != nullptr; }
    bool IsExist_ByGroupName(TGroupKind AKind, const QString& AGroupName, int AParentGroupID) const
    {
        return Find_ByGroupName(AKind, AGroupName, AParentGroupID) != nullptr;
    }
    bool IsExist_ByGroupName_ExcludeSelf(
        TGroupKind AGroupKind, const QString& AGroupName, int ASelfGroupID, int AParentGroupID) const
    {
        return Find_ByGroupName_ExcludeSelf(AGroupKind, AGroupName, ASelfGroupID, AParentGroupID) != nullptr;
    }
    // The first-level group of that kind and name; 0 when none.
    int GetGroupID_ByGroupName(const QString& AGroupName, TGroupKind AGroupKind) const;
    QString GetGroupName_ByGroupID(int AGroupID) const;
    QString GetFullGroupName_ByGroupID(int AGroupID) const;
    // Groups of the kind, on any level, with that name.
    int GetCount_ByGroupName(TGroupKind AGroupKind, const QString& AGroupName) const;

    // New non-owning lists in list order; the caller frees them.
    std::unique_ptr<TGroupList> PickList_ByGroupKind(TGroupKind AKind) const;
    std::unique_ptr<TGroupList> PickList_ByFriendKind(int AFriendKind) const;
    std::unique_ptr<TGroupList> PickList_Customer() const { return PickList_ByFriendKind(fkJxcCustomer); }
    std::unique_ptr<TGroupList> PickList_Supplier() const { return PickList_ByFriendKind(fkJxcSupplier); }
    std::unique_ptr<TGroupList> PickList_Children(int AParentGroupID) const;

    // Kind ascending, then the position of the key in AIDs (comma text);
    // unlisted keys after listed ones. One exchange sort, as the saved
    // order has always been applied.
    void Sort_ByOrdersText(const QString& AIDs);
    // The same with the saved order.
    void Sort_ByLastOrdersText();
    // Kind ascending, then the name, names beginning "其它"/"其他" last.
    void Sort_ByGroupName();
    // The keys of one kind's groups in the saved order.
    std::unique_ptr<TIntegerList> GetOrderedGroupIDList_ByGroupKind(TGroupKind AKind) const;
    // (key, position in the saved order) of one kind, sorted by key.
    std::unique_ptr<TIDWithPositionBinnaryList> GetGroupOrderBinnaryList(TGroupKind AKind) const;
    // "<key>,<name>" per group, one a line.
    QString ToStringsText() const;
    int CompareGroup_UsingIndexOf(const TGroup* G1, const TGroup* G2) const;
    static int CompareGroup_UsindIndexStrings(int AGroupID1, int AGroupID2);

    // The saved order text (GroupOrders of the per-database states).
    static QString LastOrdersText();

private:
    bool FOwnsObjects;
    QList<TGroup*> FItems;
};

// The observer of group changes.
class IGroupNotice {
public:
    virtual ~IGroupNotice() = default;
    virtual void DoNotice_AddGroup(int AGroupID) = 0;
    virtual void DoNotice_DeleteGroup(int AGroupID) = 0;
    virtual void DoNotice_RefreshAllGroups() = 0;
};

class TGroupNoticeList {
public:
    void Add(IGroupNotice* ANotice);
    // Removes the reference when present.
    void TryRemoveItem(IGroupNotice* ANotice);
    int Count() const { return int(FItems.size()); }
    // Every registered observer, in the order of registration.
    void Notify_AddGroup(int AGroupID);
    void Notify_DeleteGroup(int AGroupID);
    void Notify_RefreshAllGroups();

private:
    QList<IGroupNotice*> FItems;
};

class TGroupProcedure {
public:
    TGroupProcedure() = delete;

    static TGroupKind GroupKindOfFriendKind(int AFriendKind);
    static TGroupKind GetGroupKind_ByArticleKind(int AArticleKind);
    // "商品", "客户", "供应商", "亲友", "知识库", "笔记", "待办事宜".
    static QString GetGroupKindName_ByKind(TGroupKind AKind);

    // A first-level group of that kind and name; its key, 0 on failure.
    // GroupList() is not changed (callers reload it when they need it).
    [[nodiscard]] static int DB_InsertGroup(TGroupKind AKind, const QString& AGroupName);
    // The guarded delete: refused while sub-groups exist, asked with the
    // count of the group's records; on Yes the row is deleted and the group
    // leaves GroupList(). A row the database did not delete is reported
    // (the group stays) and AFailed is set, so the caller can reload.
    [[nodiscard]] static bool TryDeleteGroup(QWidget* AHandle, int AGroupID, bool* AFailed = nullptr);
    // "((GroupID=N) or (GroupID in (select distinct GroupID from t_Group where ParentGroupID=N)))".
    static QString SQL_Group(int AGroupID);
    // Records of the group: goods in t_Jxc_Goods, customers and suppliers
    // in t_Jxc_Friend, 0 for the other kinds (and when the query fails).
    static int GetRelatedCount_ByGroupID_ByKind(int AGroupID, TGroupKind AKind);

    static bool IsFirstGroup(int AGroupID);
    static bool IsSecondGroup(int AGroupID);
    static bool IsFirstGroupAndHasChildren(int AGroupID);

    // Comparers of two group keys for sorting records: 0 and less before
    // (NilToTop) or after (NilToBottom) positive keys; a key not in
    // GroupList() before a listed one; listed ones by the saved order.
    static int CompareGroupID_NilToTop(int N1, int N2);
    static int CompareGroupID_NilToBottom(int N1, int N2);
};

class TGroupDataSet {
public:
    TGroupDataSet() = delete;
    // AGroupNameField := the name of the group in AGroupIDField when both
    // fields exist and the group is listed; else untouched.
    static void Calc_GroupName(
        TDataSet& ADataSet, const QString& AGroupIDFieldName, const QString& ACalcGroupNameFieldName);
};

// The process-wide list and notice list (null outside the program's run);
// the slots are the globals themselves, for the registry and for tests.
TGroupList* GroupList();
TGroupList*& GroupListSlot();
TGroupNoticeList* GroupNoticeList();
TGroupNoticeList*& GroupNoticeListSlot();
