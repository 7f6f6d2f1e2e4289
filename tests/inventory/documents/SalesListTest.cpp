// The sales order list: what each load selects, the key search (display
// numbers, order numbers and typed wildcards), the newest orders, the
// combined search, and the delete that refuses orders with business and
// otherwise removes lines, order and writes its log row together.

#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/model/JxcSalesList.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"

#include <gtest/gtest.h>

namespace saleslisttest_detail {

// Goes through the rows from the first to the last and keeps their order, so comparing the result
// with a list checks the sorting as well as the selection. It moves the cursor and leaves it at
// the end. An empty data set gives an empty list.
QList<int> Keys(TDataSet& AData)
{
    QList<int> keys;
    for (AData.First(); !AData.Eof(); AData.Next())
        keys.append(AData.FieldByName(QStringLiteral("SalesID")).AsInteger());
    return keys;
}

} // namespace saleslisttest_detail

using saleslisttest_detail::Keys;

// Needs no database: it looks only at the SQL text and the values a load carries before it is
// opened. In the cases below, the "not yet" side of a state asks for 0 and 1 and the "done" side
// for 2 and 3.
TEST(JxcSalesListLoads, StateLoadsBuildTheirConditionsAndValues)
{
    struct Case {
        TJxcSalesLoad Load;
        const char* Where;
        int State1;
        int State2;
    };
    const Case cases[] = {
        {TJxcSalesListLoads::ByStockOutState(false),
            "where (StockOutState=:State1 or StockOutState=:State2 or StockOutState is null) order by "
            "SalesID",
            0, 1},
        {TJxcSalesListLoads::ByStockOutState(true),
            "where (StockOutState=:State1 or StockOutState=:State2 ) order by SalesID", 2, 3},
        {TJxcSalesListLoads::ByInvoiceState(true), "where (InvoiceState=:State1 or InvoiceState=:State2 )", 2,
            3},
    };
    for (const Case& c : cases) {
        // Where is a list of pieces. The stock out loads carry their "order by" in the first piece
        // and the invoice load does not, so the sorting is checked on the joined Text() instead.
        EXPECT_EQ(c.Load.Where.first(), QString::fromUtf8(c.Where));
        EXPECT_TRUE(c.Load.Text().endsWith("order by SalesID")) << c.Where;
        EXPECT_EQ(c.Load.Param("State1").toInt(), c.State1) << c.Where;
        EXPECT_EQ(c.Load.Param("State2").toInt(), c.State2) << c.Where;
        EXPECT_EQ(c.Load.Select, "select * ");
    }
    const TJxcSalesLoad notInvoiced = TJxcSalesListLoads::ByInvoiceState(false);
    // The second piece narrows the "not invoiced" load. Null counts like 0 here, so an order whose
    // flag was never set is still listed.
    EXPECT_EQ(notInvoiced.Where[1], "  and (IsNoInvoiceRequired=0 or IsNoInvoiceRequired is null) ");
    EXPECT_EQ(TJxcSalesListLoads::ByStockOutState(false).RedColumn, "Calc_StockOutStateString");
    // A filter by customer is remembered (adding presets that customer).
    const TJxcSalesLoad byFriend = TJxcSalesListLoads::ByFriendID(7);
    // Compares the whole text, including the line breaks between the select, from and where parts.
    EXPECT_EQ(byFriend.Text(), "select * \r\nfrom T_JXC_SALES\r\nwhere FriendID=:FriendID order by SalesID");
    EXPECT_EQ(byFriend.Filter, TSalesLoadFilter::Friend);
    EXPECT_EQ(byFriend.FilterFriendID, 7);
}

TEST_F(SalesDb, ListLoadsSelectTheirOrders)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a, "螺丝*2", nsNone);
    AddOrder(2, a, "垫片*1", nsAll);
    AddOrder(3, 0, "钉子*5", nsSome, 1);
    db.ClearSqlTextAndParams();
    // Order 3 went in as nsSome; with null it can be found only through the "is null" part of the
    // condition, which the load for false has and the one for true lacks.
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set StockOutState=null where SalesID=3"));
    db.CommitTrans();
    TFbQuery q;
    ASSERT_TRUE(TJxcSalesListLoads::ByStockOutState(false).Open(db, q))
        << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Keys(q), QList<int>({1, 3}));
    ASSERT_TRUE(TJxcSalesListLoads::ByStockOutState(true).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({2}));
    ASSERT_TRUE(TJxcSalesListLoads::ByFriendID(a).Open(db, q));
    // Order 3 was added with friend 0, so it belongs to no customer and stays out.
    EXPECT_EQ(Keys(q), QList<int>({1, 2}));
    // "未开票" leaves out the orders whose customer wants no invoice.
    ASSERT_TRUE(TJxcSalesListLoads::ByInvoiceState(false).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({1, 2}));
    ASSERT_TRUE(TJxcSalesListLoads::ByInvoiceState_IsNoInvoiceRequired().Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({3}));
    // An empty salesman lists only the orders without one, inside the range.
    db.ClearSqlTextAndParams();
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set SalesMan='小王' where SalesID=2"));
    db.ClearSqlTextAndParams();
    // Order 3 now has an empty salesman but lies a month before the range, so it can drop out only
    // because of its date.
    ASSERT_TRUE(db.DoExecNonQuery(
        "update t_Jxc_Sales set SalesMan='', CreationDateTime='2026-11-01' where SalesID=3"));
    db.CommitTrans();
    const TDateTime day = dtv::EncodeDate(2026, 12, 1);
    // The later date is passed before the earlier one. Orders dated exactly on the earlier day
    // must be found, so that end of the range is inclusive.
    ASSERT_TRUE(TJxcSalesListLoads::BySalesMan_ByDateTime("", day + 1, day).Open(db, q))
        << db.LastExceptionMessage.toStdString();
    // Order 2 has a salesman and order 3 is too old, which leaves order 1, whose salesman was
    // never written.
    EXPECT_EQ(Keys(q), QList<int>({1}));
    ASSERT_TRUE(TJxcSalesListLoads::BySalesMan_ByDateTime("小王", day + 1, day).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({2}));
}

TEST_F(SalesDb, RecentCountLoadsTheNewestOrdersInKeyOrder)
{
    // One transaction around all 2500 inserts; AddOrder is told not to commit, so the rows become
    // permanent together.
    db.BeginTrans();
    for (int i = 1; i <= 2500; ++i)
        AddOrder(i, 0, QString(), 0, 0, false);
    db.CommitTrans();
    const int count = TJxcSalesDB::GetRecordCount();
    ASSERT_EQ(count, 2500);
    TJxcSalesLoad load = TJxcSalesListLoads::RecentCount(2000, count);
    // The newest orders are reached by skipping the oldest: 2500 - 2000 = 500 rows are passed over
    // in ascending key order. The total is handed in, so it has to be counted before the load is
    // built.
    EXPECT_EQ(load.Select, "select first 2000 skip 500 * ");
    TFbQuery q;
    ASSERT_TRUE(load.Open(db, q)) << db.LastExceptionMessage.toStdString();
    const QList<int> keys = Keys(q);
    ASSERT_EQ(keys.size(), 2000);
    // After 500 skipped rows the first key is 501, and the list still ends with the newest order,
    // 2500.
    EXPECT_EQ(keys.first(), 501);
    EXPECT_EQ(keys.last(), 2500);
    // Fewer orders than asked for: all of them.
    EXPECT_EQ(TJxcSalesListLoads::RecentCount(3000, count).Select, "select * ");
}

TEST_F(SalesDb, KeySearchFindsNumbersTextsAndTypedWildcards)
{
    // 900 orders with empty texts, so that order 845 exists and can be found by its number alone.
    // Orders 10 to 14 then get the texts that the cases below look for.
    for (int i = 1; i <= 900; ++i)
        AddOrder(i, 0, QString(), 0, 0, false);
    db.CommitTrans();
    db.ClearSqlTextAndParams();
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set GoodsText='打九折50%优惠' where SalesID=10"));
    db.ClearSqlTextAndParams();
    // Holds "50" without a percent sign. It is found by "50%" only because the final "%" is
    // dropped, and it must not be found by "50%优".
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set GoodsText='螺丝500个' where SalesID=11"));
    db.ClearSqlTextAndParams();
    ASSERT_TRUE(db.DoExecNonQuery(
        "update t_Jxc_Sales set RemarkForSelf='A_1 批次', Address='a-1路' where SalesID=12"));
    db.ClearSqlTextAndParams();
    // Matches "a_1" only if "_" stands for the B and capitals are treated like small letters.
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set Address='AB1路' where SalesID=13"));
    db.ClearSqlTextAndParams();
    // The number ends in 845, so the key "845" must find this order by its phone number besides
    // order 845 by its key.
    ASSERT_TRUE(db.DoExecNonQuery("update t_Jxc_Sales set PhoneNumbers='13800000845' where SalesID=14"));
    db.CommitTrans();
    TFbQuery q;
    // The expected keys stand in ascending order, because Keys keeps the order of the rows.
    const std::pair<const char*, QList<int>> cases[] = {
        {"XS-19990101-000845", {845}}, // whatever date part is typed
        {"845", {14, 845}}, // the order number and the texts that hold it
        {"50%", {10, 11}}, // the "%" at its end dropped
        {"50%优", {10}}, // "%" inside: any characters
        {"a_1", {12, 13}}, // "_": any one character
        {"  ", {}},
    };
    for (const auto& [key, expected] : cases) {
        const TJxcSalesLoad load = TJxcSalesListLoads::ByKey(QString::fromUtf8(key), &db);
        ASSERT_TRUE(load.Open(db, q)) << key << db.LastExceptionMessage.toStdString();
        // A key of blanks does not filter: all 900 orders come back. The empty list in its case is
        // therefore not compared; only the number of rows is.
        if (QString::fromUtf8(key).trimmed().isEmpty())
            EXPECT_EQ(q.RecordCount(), 900);
        else
            EXPECT_EQ(Keys(q), expected) << key;
    }
}

// Sets up three orders that differ in one or two columns each, so every combination of choices
// below leaves out particular orders for a known reason.
TEST_F(SalesDb, CombinedSearchFiltersOnlyOnWhatWasChosen)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a);
    AddOrder(2, 0, QString(), 0, 1);
    AddOrder(3, a);
    db.ClearSqlTextAndParams();
    ASSERT_TRUE(
        db.DoExecNonQuery("update t_Jxc_Sales set CollectionState=2, SalesMan='小王' where SalesID=3"));
    db.CommitTrans();
    TFbQuery q;
    TSalesComboSelectArgs args;
    args.DateRangeType = rtAllDays;
    args.Collection0Checked = args.Collection1Checked = true; // both: no filter
    TJxcSalesLoad load = TJxcSalesListLoads::ByComboArgs(args);
    // "(1=1)" holds for every row, so the where clause stays valid when no filter was chosen.
    EXPECT_EQ(load.Where, QStringList({"where (1=1)", "order by SalesID"}));
    ASSERT_TRUE(load.Open(db, q)) << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Keys(q), QList<int>({1, 2, 3}));

    args.Collection1Checked = false; // "未收款" only
    args.Invoice0Checked = true; // "未开票": not the order that wants none
    ASSERT_TRUE(TJxcSalesListLoads::ByComboArgs(args).Open(db, q)) << db.LastExceptionMessage.toStdString();
    // Collection0Checked is still set from above. Order 2 drops out because it wants no invoice,
    // order 3 because its CollectionState is 2.
    EXPECT_EQ(Keys(q), QList<int>({1}));

    // Starting from new arguments clears the boxes checked above, so the date range type has to be
    // set again.
    args = TSalesComboSelectArgs();
    args.DateRangeType = rtAllDays;
    args.Invoice4Checked = true; // "客户不要发票"
    ASSERT_TRUE(TJxcSalesListLoads::ByComboArgs(args).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({2}));

    args = TSalesComboSelectArgs();
    args.DateRangeType = rtCustom;
    args.S_Custom = dtv::EncodeDate(2026, 12, 1);
    args.E_Custom = dtv::EncodeDate(2026, 12, 2);
    args.FriendID = a;
    args.SalesMan = "小王";
    ASSERT_TRUE(TJxcSalesListLoads::ByComboArgs(args).Open(db, q)) << db.LastExceptionMessage.toStdString();
    // Order 1 has the same customer and the same date, so the salesman is what separates it from
    // order 3.
    EXPECT_EQ(Keys(q), QList<int>({3}));
    // The orders are dated exactly at this moment and were found when it was the start. Finding
    // none now shows that the end of the range is exclusive.
    args.E_Custom = args.S_Custom; // an empty range
    ASSERT_TRUE(TJxcSalesListLoads::ByComboArgs(args).Open(db, q));
    EXPECT_TRUE(Keys(q).isEmpty());
}

// Takes one order through four deletes: refused because of a collection, undone because the log
// row fails, carried out, and refused because the order is gone. The steps build on each other, so
// their order matters.
TEST_F(SalesDb, DeletingAnOrderIsRefusedWithBusinessAndOtherwiseWhole)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    s.FriendID = a;
    AddLine(s, "螺丝", 2, 5);
    QString error;
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    // The test never sets a key, so the key and the display number are read only after Save. The
    // number is expected again in the refusal and in the log row.
    const QString number = s.SalesIDString();
    AddCollection(s.SalesID, a, 3);
    EXPECT_FALSE(TJxcSalesDelete::Delete(s.SalesID, error));
    // The message names the order by its display number and counts the related records by kind:
    // here the single collection added above.
    EXPECT_EQ(error,
        QStringLiteral("不能删除销售单 %1 \r\n\r\n因为该销售单已经发生过业务，系统中存在多个与他相关的记录。"
                       "\r\n\r\n销售收款记录：1条\r\n")
            .arg(number));
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 1);

    // Takes the business away, so that the next delete gets past the refusal and reaches its
    // writing steps.
    ASSERT_TRUE(Exec("delete from t_Jxc_Account_Change where ChangeID>0"));
    // A failing last step (the log row) takes the lines and order back.
    ASSERT_TRUE(Exec("create exception e_nolog 'no log'") || !db.LastExecutionFailed());
    Exec("create trigger t_log_refuse for t_Log before insert as begin exception e_nolog; end");
    ASSERT_FALSE(db.LastExecutionFailed()) << db.LastExceptionMessage.toStdString();
    // Counted as a starting point, so the check after the successful delete does not depend on log
    // rows that are already there.
    const int logs = Scalar("select count(*) from t_Log");
    EXPECT_FALSE(TJxcSalesDelete::Delete(s.SalesID, error));
    EXPECT_TRUE(error.startsWith("TBusinessLogRecord_Deleting.SaveToDB时出错")) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 1);
    // The line must be back as well as the order: both deletes and the log row belong to one
    // transaction.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales_Detail"), 1);

    // With the trigger gone, the same delete of the same order must succeed, so the failed attempt
    // left nothing behind that blocks it.
    Exec("drop trigger t_log_refuse");
    ASSERT_TRUE(TJxcSalesDelete::Delete(s.SalesID, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales_Detail"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logs + 1);
    // The highest LogID is the newest row, which is the one this delete has written.
    EXPECT_EQ(Text("select first 1 ActionName from t_Log order by LogID desc"), "删除销售单");
    EXPECT_EQ(Text("select first 1 ObjectIDString from t_Log order by LogID desc"), number);
    // Deleting once more is not a silent success: it returns false with a message of its own.
    EXPECT_FALSE(TJxcSalesDelete::Delete(s.SalesID, error));
    EXPECT_EQ(error, "该销售单已不存在。");
}
