// Groups: loading and normalising, the saved order, unique names, full
// names, keys shared with the grouped records, the guarded delete and the
// notices.

#include "inventory/model/Group.h"
#include "app/AppSingletons.h"
#include "inventory/screens/InventoryModelSetup.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/text/IntegerList.h"

#include "InventoryFixture.h"

TEST_F(InventoryDb, GroupsLoadInKeyOrderAndSortByTheSavedOrder)
{
    AddGroup(3, "三", gkJxcGoods);
    AddGroup(5, "五", gkJxcGoods);
    AddGroup(7, "七", gkJxcGoods);
    // As a row that is its own parent it would be nobody's first-level group. Loading has to turn
    // it into one.
    AddGroup(9, "Self", gkJxcCustomer, 9); // names itself as its parent
    ASSERT_TRUE(groups.LoadRecords_All());
    // One "key,name" line per group, joined by CRLF with none at the end.
    EXPECT_EQ(groups.ToStringsText(), "3,三\r\n5,五\r\n7,七\r\n9,Self");
    EXPECT_TRUE(groups.Find_ByGroupID(9)->IsFirstGroup());

    sys.States()->Group->GroupOrders = "7,3";
    // Key 5 is not in the saved order "7,3", so it follows the saved keys and the result is 7, 3,
    // 5. The caller owns the returned list.
    std::unique_ptr<TIntegerList> ordered = groups.GetOrderedGroupIDList_ByGroupKind(gkJxcGoods);
    EXPECT_EQ(ordered->ToString_WithComma(), "7,3,5");
    groups.Sort_ByLastOrdersText();
    EXPECT_EQ(groups.Items(0)->GroupID, 7);
    EXPECT_EQ(groups.Items(1)->GroupID, 3);
    EXPECT_EQ(groups.Items(2)->GroupID, 5);
    EXPECT_EQ(groups.Items(3)->GroupID, 9); // kinds first

    // The self-parent row is written back as a first-level group.
    TGroup* self = groups.Find_ByGroupID(9);
    self->GroupName = "Renamed";
    // Only the name was changed here. The corrected parent goes into the table because the update
    // writes it along with the name.
    ASSERT_TRUE(self->DB_Update());
    EXPECT_EQ(Scalar("select ParentGroupID from t_Group where GroupID=9"), 0);
}

TEST_F(InventoryDb, NamesAreUniquePerKindAndParentAndFullNamesShowTheParent)
{
    AddGroup(1, "A", gkJxcGoods);
    AddGroup(2, "B", gkJxcGoods, 1);
    AddGroup(3, "abc", gkJxcGoods, 1);
    // A stored group with a blank name, needed for the two lookups of "" below.
    AddGroup(4, "", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    EXPECT_EQ(groups.Find_ByGroupID(2)->FullGroupName(), "A\\\\B");
    EXPECT_EQ(groups.GetFullGroupName_ByGroupID(1), "A");
    EXPECT_EQ(groups.Find_ByGroupID(2)->ParentGroupName(), "A");
    // Matches "abc" (3) under parent 1, since letter case does not count.
    EXPECT_TRUE(groups.IsExist_ByGroupName(gkJxcGoods, "ABC", 1));
    EXPECT_FALSE(groups.IsExist_ByGroupName(gkJxcGoods, "abc", 0)); // another parent
    EXPECT_FALSE(groups.IsExist_ByGroupName(gkJxcCustomer, "A", 0)); // another kind
    EXPECT_FALSE(groups.IsExist_ByGroupName(gkJxcGoods, "分组甲", 0));
    // Group 4 does have a blank name, but this lookup gives null for an empty one. The variant
    // that excludes a key does find the row.
    EXPECT_EQ(groups.Find_ByGroupName(gkJxcGoods, "", 0), nullptr);
    ASSERT_NE(groups.Find_ByGroupName_ExcludeSelf(gkJxcGoods, "", 0, 0), nullptr);
    // The only "abc" under parent 1 is key 3, which is the excluded one. This is what lets a group
    // keep its own name when it is edited.
    EXPECT_EQ(groups.Find_ByGroupName_ExcludeSelf(gkJxcGoods, "abc", 3, 1), nullptr);
    EXPECT_EQ(groups.GetGroupID_ByGroupName("a", gkJxcGoods), 1);
    EXPECT_EQ(groups.PickList_Children(1)->Count(), 2);
}

// Records can still hold the key of a group that no longer exists. If such a key were given out
// again, those records would turn up in the new group.
TEST_F(InventoryDb, ANewGroupKeyIsAboveEveryGroupedRecordsKey)
{
    ASSERT_TRUE(Exec("insert into t_Jxc_Goods (GoodsID, GroupID) values (1, 30)"));
    ASSERT_TRUE(Exec("insert into t_Jxc_Friend (FriendID, GroupID) values (1, 12)"));
    const int id = TGroupProcedure::DB_InsertGroup(gkJxcGoods, "新组");
    // The highest keys in use are 30 in goods and 12 in friends, so the new key is 30 + 1 = 31,
    // even though the new group is a goods group.
    EXPECT_EQ(id, 31);
    EXPECT_EQ(Scalar("select count(*) from t_Group where GroupID=31 and GroupName='新组'"), 1);
    EXPECT_EQ(groups.Count(), 0); // the list is the caller's to reload
}

TEST(Groups, SqlConditionSelectsTheGroupAndItsSubGroups)
{
    // The outer brackets hold the "or" together when the condition is joined to others with "and".
    // For a group without sub-groups the inner select is empty and only the first part matches.
    EXPECT_EQ(TGroupProcedure::SQL_Group(12),
        "((GroupID=12) or (GroupID in (select distinct GroupID from t_Group where ParentGroupID=12)))");
}

TEST_F(InventoryDb, DeleteIsRefusedWithSubGroupsAndAsksWithTheRecordCount)
{
    AddGroup(1, "五金", gkJxcGoods);
    AddGroup(2, "螺丝", gkJxcGoods, 1);
    AddGroup(3, "亲戚", gkRedPacketFriend);
    ASSERT_TRUE(Exec("insert into t_Jxc_Goods (GoodsID, GroupID) values (1, 2)"));
    ASSERT_TRUE(Exec("insert into t_Jxc_Goods (GoodsID, GroupID) values (2, 2)"));
    ASSERT_TRUE(groups.LoadRecords_All());

    // Group 1 has the sub-group 螺丝, so the call ends with a notice and asks nothing. No answer is
    // queued for it.
    EXPECT_FALSE(TGroupProcedure::TryDeleteGroup(nullptr, 1));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, "【五金】下面还有1个子组，请先删除子组！");
    EXPECT_EQ(ui.Messages[0].Flags, 16);

    ui.MessageAnswers.enqueue(7); // No
    EXPECT_FALSE(TGroupProcedure::TryDeleteGroup(nullptr, 2));
    // Both goods rows carry group 2, which gives the 2 in the question.
    EXPECT_EQ(ui.Messages.last().Text,
        "真的要删除分组【螺丝】吗？\n\n该分组下面还有2条商品记录，删除分组之后，这些记录只会显示在[全部商品]"
        "中！");
    EXPECT_EQ(ui.Messages.last().Flags, 52 | MsgFlags::DefaultNo);
    EXPECT_NE(groups.Find_ByGroupID(2), nullptr);

    ui.MessageAnswers.enqueue(6);
    EXPECT_TRUE(TGroupProcedure::TryDeleteGroup(nullptr, 3));
    EXPECT_EQ(ui.Messages.last().Text, "真的要删除分组【亲戚】吗？"); // gift-money groups count nothing
    // A confirmed delete removes the group from the list in memory as well as from the table.
    EXPECT_EQ(groups.Find_ByGroupID(3), nullptr);
    EXPECT_EQ(Scalar("select count(*) from t_Group where GroupID=3"), 0);
}

TEST_F(InventoryDb, AFailedDeleteIsReportedAndTheGroupStays)
{
    AddGroup(4, "样品", gkJxcGoods);
    ASSERT_TRUE(groups.LoadRecords_All());
    // Another workstation holds the row in an open transaction.
    TAnyDBConnection otherConnection;
    TAnyDB_Firedac_Firebird other;
    other.BindConnection(&otherConnection);
    other.SetConnectionParams_Local_UTF8(tempDb.path());
    ASSERT_TRUE(other.OpenConnection(false));
    other.BeginTrans();
    // The uncommitted update locks the row, so the delete on the fixture's connection runs into
    // it.
    ASSERT_TRUE(other.DoExecNonQuery("update t_Group set GroupName='样品2' where GroupID=4"));
    connection.SetLockTimeoutSeconds(1);
    ui.MessageAnswers.enqueue(6);
    bool failed = false;
    // A refusal, a "No" and a database error all return false. The out parameter tells the error
    // apart from the others.
    EXPECT_FALSE(TGroupProcedure::TryDeleteGroup(nullptr, 4, &failed));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ui.Messages.last().Text.startsWith("删除分组【样品】失败，请重试！"));
    // The group leaves the list only after the table delete has worked, so after a failure both
    // still hold it.
    EXPECT_NE(groups.Find_ByGroupID(4), nullptr);
    other.RollbackTrans();
    other.CloseConnection();
}

namespace grouptest_detail {
// Writes each notice with its own name into a log shared by several recorders, which makes the
// order between observers visible. Log is not owned and has no default, so it must be set before
// the first notice arrives.
struct Recorder : IGroupNotice {
    QStringList* Log;
    QString Name;
    void DoNotice_AddGroup(int AGroupID) override
    {
        *Log << QStringLiteral("%1 add %2").arg(Name).arg(AGroupID);
    }
    void DoNotice_DeleteGroup(int AGroupID) override
    {
        *Log << QStringLiteral("%1 delete %2").arg(Name).arg(AGroupID);
    }
    void DoNotice_RefreshAllGroups() override { *Log << Name + " refresh"; }
};
} // namespace grouptest_detail

TEST(Groups, NoticesReachObserversInRegistrationOrder)
{
    QStringList log;
    grouptest_detail::Recorder a, b;
    a.Log = b.Log = &log;
    a.Name = "a";
    b.Name = "b";
    TGroupNoticeList list;
    list.Add(&a);
    list.Add(&b);
    list.Notify_AddGroup(5);
    list.TryRemoveItem(&a);
    // Removing an observer that is no longer in the list is allowed and changes nothing for b.
    list.TryRemoveItem(&a);
    list.Notify_DeleteGroup(5);
    list.Notify_RefreshAllGroups();
    EXPECT_EQ(log, (QStringList {"a add 5", "b add 5", "b delete 5", "b refresh"}));
}

// Goods come before customers, so Bolt is last although it sorts early by name. Within goods,
// apple comes before Zinc regardless of case, and the two names that start with 其他 or 其它 follow
// the ordinary ones.
TEST(Groups, OtherNamesSortLastWithinTheirKind)
{
    TGroupList list;
    auto add = [&list](int AID, const char* AName, TGroupKind AKind) {
        auto* g = new TGroup;
        g->GroupID = AID;
        g->GroupName = QString::fromUtf8(AName);
        g->SetGroupKindT(AKind);
        list.Add(g);
    };
    add(1, "其它", gkJxcGoods);
    add(2, "Bolt", gkJxcCustomer);
    add(3, "apple", gkJxcGoods);
    add(4, "其他杂项", gkJxcGoods);
    add(5, "Zinc", gkJxcGoods);
    list.Sort_ByGroupName();
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->GroupName;
    EXPECT_EQ(names, (QStringList {"apple", "Zinc", "其他杂项", "其它", "Bolt"}));
}

TEST_F(InventoryDb, TheProgramCreatesTheGroupPlacesAndLoadsTheGroupsAfterLogin)
{
    TInventoryModelSetup::Register();
    EXPECT_TRUE(TAppSingletons::HasCreator(TGlobalSingleton::GroupList));
    EXPECT_TRUE(TAppSingletons::HasCreator(TGlobalSingleton::GroupNoticeList));
    AddGroup(6, "常用", gkJxcGoods);
    // Group 6 was inserted directly into the table, so finding its name afterwards shows that the
    // registered loader filled the list.
    TAppSingletons::LoadCaches();
    EXPECT_EQ(groups.GetGroupName_ByGroupID(6), "常用");
    // The registrations are shared by the whole test program. They are taken back here so that
    // later tests do not run with this one's creators, loader and column hook.
    TAppSingletons::ResetCreators();
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::GroupList, {});
    TBaseFrameDataGrid::SetColumnsHook({});
}
