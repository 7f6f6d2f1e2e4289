// Quotations and returns without their windows: keys above every stored
// line, saving twice updates the same document, a failed save writes
// nothing, deleting takes lines and master together, the list loads, and
// a quotation turned into a sales order stores nothing until it is saved.

#include "SalesFixture.h"

#include "data/DataSet.h"
#include "inventory/documents/model/JxcAccountChangeEdit.h"
#include "inventory/documents/model/JxcBusinessRecords.h"
#include "inventory/documents/model/JxcDetailLines.h"
#include "inventory/documents/model/JxcQuotationEdit.h"
#include "inventory/documents/model/JxcReturn.h"
#include "inventory/documents/model/JxcSalesEdit.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcQuotation.h"

#include <gtest/gtest.h>

namespace quotationreturntest_detail {

using Scene = TJxcFrameDetailEditor_WorkScene;

// Gives the model tests the same two goods as the window tests, at prices 20 and 30. The helpers
// below build a set of lines and read back the keys a list load finds.
class DocsDb : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        AddGoods(1, QStringLiteral("螺丝"), 10, 20);
        AddGoods(2, QStringLiteral("螺母"), 10, 30);
    }
    // An editor's line set of the scene with the goods at their sales price.
    void Lines(TDataSet& ADataSet, TJxcDetailLines& ALines, QList<int> AGoods)
    {
        // The order matters: the fields are defined first, then an empty set is opened on them,
        // and then the counter is set, so that the lines added afterwards get their keys from it.
        ALines.DefineFields();
        ASSERT_TRUE(ALines.LoadRecords_NoRecord());
        ALines.InitCounters(TJxcDetailSceneInfo::GetNextDetailID(ALines.Scene()));
        for (int id : AGoods)
            ASSERT_TRUE(ALines.AddRecord_ByGoods(*goods.Find_ByGoodsID(id), false, 0));
        (void)ADataSet;
    }
    // Returns the keys in the order the load delivers them, so the tests also pin down the
    // sorting. EXPECT is used because an ASSERT cannot leave a function that returns a value.
    QList<int> Ids(const TJxcListLoad& ALoad, const QString& AKey)
    {
        QList<int> out;
        TDataSet rows;
        EXPECT_TRUE(ALoad.Open(db, rows)) << db.LastExceptionMessage.toStdString();
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName(AKey).AsInteger();
        return out;
    }
};

} // namespace quotationreturntest_detail

using namespace quotationreturntest_detail;

// Starts with a line whose quotation is gone, then saves, changes, copies and deletes a new
// quotation. The leftover line must influence the choice of keys and still be there at the end.
TEST_F(DocsDb, AQuotationTakesAKeyAboveOrphanLinesAndSavingTwiceUpdatesIt)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    ASSERT_TRUE(Exec("insert into t_Jxc_Quotation_Detail (DetailID, QuotationID, RowNo, GoodsID, Qty) "
                     "values (5, 40, 1, 1, 1)"));
    ASSERT_TRUE(Exec("update t_Jxc_Friend set PostCode='518000' where FriendID=" + QString::number(a)));
    // The friend was changed directly in the database, so the list kept in memory is read again
    // before the quotation looks the customer up.
    friends.LoadFromDB_All();
    TJxcQuotation q;
    q.PostCode = "100000";
    TJxcQuotationEdit::NewDocument(q, a);
    // One above 40, the highest quotation key found among the lines.
    EXPECT_EQ(q.QuotationID, 41);
    EXPECT_EQ(q.FriendName, "华强五金");
    EXPECT_EQ(q.CreatorEmployeeName, "王会计");
    // Set again after NewDocument, so the check below shows what ApplyFriend alone does to the
    // field. The customer's own code is 518000 and must not replace it.
    q.PostCode = "100000";
    EXPECT_TRUE(TJxcQuotationEdit::ApplyFriend(q, a));
    EXPECT_EQ(q.PostCode, "100000"); // the customer's post code is not copied

    TDataSet detail {QStringLiteral("QueryQuotationDetail")};
    TJxcDetailLines lines {Scene::wsQuotation, detail};
    // Goods 2 is given twice and stays on two lines. The totals are therefore 20 + 30 + 30 = 80 in
    // money and 3 in quantity.
    Lines(detail, lines, {1, 2, 2});
    // 0 means the document has not been stored. A successful save sets it to the key, and passing
    // it in again turns the next save into an update.
    int modifying = 0;
    QString error;
    ASSERT_TRUE(TJxcQuotationEdit::Save(q, lines, modifying, error)) << error.toStdString();
    EXPECT_EQ(modifying, 41);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail where QuotationID=41"), 3);
    EXPECT_EQ(Text("select GoodsMoney from t_Jxc_Quotation"), "80");
    EXPECT_EQ(Text("select GoodsQty from t_Jxc_Quotation"), "3");
    // Lines above the orphan's key, RowNo 1..n.
    EXPECT_EQ(Scalar("select min(DetailID) from t_Jxc_Quotation_Detail where QuotationID=41"), 6);
    EXPECT_EQ(Scalar("select max(RowNo) from t_Jxc_Quotation_Detail where QuotationID=41"), 3);

    // Reads the stored lines back, so the deletion below works on rows that came from the database
    // and not on the ones just entered.
    ASSERT_TRUE(lines.LoadRecords_ByMasterID(41));
    ASSERT_TRUE(detail.Locate(QStringLiteral("GoodsID"), 1));
    // Removes the line of goods 1 from the set in memory. The database still has three lines until
    // the next save, which leaves two of them worth 30 + 30 = 60.
    ASSERT_TRUE(lines.DeleteCurrent());
    q.RemarkForPrint = "含税";
    ASSERT_TRUE(TJxcQuotationEdit::Save(q, lines, modifying, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail where QuotationID=41"), 2);
    EXPECT_EQ(Text("select GoodsMoney from t_Jxc_Quotation"), "60");
    EXPECT_EQ(Text("select RemarkForPrint from t_Jxc_Quotation"), "含税");

    // Turned into a sales order: the copy is in memory only.
    TJxcSales s;
    TJxcSalesEdit::NewOrder(s, 0);
    // The quotation is found by its key and its customer goes into the order. The count of stored
    // orders is still 0 afterwards, because saving is a separate step.
    ASSERT_TRUE(TJxcSalesEdit::CopyFromQuotation(s, 41));
    EXPECT_EQ(s.FriendName, "华强五金");
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 0);

    ASSERT_TRUE(TJxcQuotationEdit::Delete(41, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail where QuotationID=41"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail"), 1); // the orphan is not ours
}

// Makes the insert of the master fail and checks that neither table got a row and that the
// caller's values still allow another attempt.
TEST_F(DocsDb, AFailedSaveWritesNothingAndKeepsTheShownKey)
{
    TJxcQuotation q;
    TJxcQuotationEdit::NewDocument(q, 0);
    TDataSet detail {QStringLiteral("QueryQuotationDetail")};
    TJxcDetailLines lines {Scene::wsQuotation, detail};
    Lines(detail, lines, {1});
    // Sixty characters do not fit the column, so the database itself refuses the row. The error is
    // passed on with the name of the operation that failed in front.
    q.FriendName = QString(60, u'长'); // longer than the column
    int modifying = 0;
    QString error;
    EXPECT_FALSE(TJxcQuotationEdit::Save(q, lines, modifying, error));
    EXPECT_TRUE(error.startsWith("TJxcQuotation.DB_Insert时出错：")) << error.toStdString();
    // Still 0, so a further save would insert again and not try to update a row that does not
    // exist. The key 1 shown to the user is kept as well.
    EXPECT_EQ(modifying, 0);
    EXPECT_EQ(q.QuotationID, 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation"), 0);
    // No line may be left without its master when the save fails.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Quotation_Detail"), 0);
}

// Saves one return through the model, adds two rows directly, and uses the three to test searching
// by number, by text, by date and by customer.
TEST_F(DocsDb, ANewReturnKeepsItsChosenDateAndIsFoundByNumberOrText)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    TJxcReturn r;
    TJxcReturnEdit::NewDocument(r, a);
    // A date and a time of day are added to form one value. It is set after NewDocument so that
    // the chosen moment is the one that gets saved.
    r.CreationDateTime = dtv::EncodeDate(2026, 11, 3) + dtv::EncodeTime(9, 0, 0, 0);
    TDataSet detail {QStringLiteral("QueryReturnDetail")};
    TJxcDetailLines lines {Scene::wsSalesReturn, detail};
    Lines(detail, lines, {2});
    int modifying = 0;
    QString error;
    ASSERT_TRUE(TJxcReturnEdit::Save(r, lines, modifying, error)) << error.toStdString();
    ASSERT_EQ(modifying, 1);
    TJxcReturn stored;
    ASSERT_TRUE(stored.LoadFromDB_ByReturnID(1));
    // The number can be had from a loaded record or from the key alone, and both ways must give
    // the same text.
    EXPECT_EQ(stored.ReturnIDString(), "TH-20261103-000001");
    EXPECT_EQ(TJxcReturnDB::GetReturnIDString(1), "TH-20261103-000001");
    EXPECT_EQ(stored.GoodsText, r.GoodsText);
    EXPECT_EQ(Text("select GoodsMoney from t_Jxc_Return"), "30");

    // A second return with 7 in its remark and one with no date.
    ASSERT_TRUE(Exec("insert into t_Jxc_Return (ReturnID, RemarkForSelf, CreationDateTime) "
                     "values (7, '', '2026-12-01 10:00:00')"));
    // Return 8 has no date and has a 7 in its remark. Return 7 has the date but an empty remark,
    // so the searches below can tell a match by key from a match by text.
    ASSERT_TRUE(Exec("insert into t_Jxc_Return (ReturnID, RemarkForSelf) values (8, '退回7件')"));
    // A full number is resolved by its last part. The date in it, 1999-01-01, is not the one
    // stored with return 7, and the row is still found.
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByKey("TH-19990101-000007"), "ReturnID"), (QList<int> {7}));
    // A bare 7 is taken both as a key and as text, which finds return 7 and the remark of return
    // 8.
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByKey("7"), "ReturnID"), (QList<int> {7, 8}));
    // Text made of blanks counts as no condition and lists all three returns.
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByKey("  "), "ReturnID"), (QList<int> {1, 7, 8}));
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByKey("华强"), "ReturnID"), (QList<int> {1}));
    // SS included, EE excluded, no date always listed.
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByDateRange(dtv::EncodeDate(2026, 11, 3) + dtv::EncodeTime(9, 0, 0, 0),
                      dtv::EncodeDate(2026, 12, 1) + dtv::EncodeTime(10, 0, 0, 0)),
                  "ReturnID"),
        (QList<int> {1, 8}));
    EXPECT_EQ(Ids(TJxcReturnEdit::Load_ByFriendID(a), "ReturnID"), (QList<int> {1}));

    ASSERT_TRUE(TJxcReturnEdit::Delete(1, error)) << error.toStdString();
    // The two rows added directly have no lines, so the line table must be empty once return 1 is
    // gone.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Return_Detail"), 0);
    EXPECT_EQ(Stock(2), 10); // a return moves no stock
}

// Checks which combinations of kind and friend are accepted, then stores an expense and modifies
// it, looking at the row itself after both steps.
TEST_F(DocsDb, OtherExpenseWithoutFriendIsKindFourWithExactMoney)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    const int supplier = AddFriend(fkJxcSupplier, "五金批发");
    TJxcAccountChange row;
    // An expense does not take a customer, income does not take a supplier, and a sales collection
    // is not a kind this editor creates. Friend 0 is accepted for an expense.
    EXPECT_FALSE(TJxcAccountChangeEdit::NewOther(row, acOtherExpense, customer));
    EXPECT_FALSE(TJxcAccountChangeEdit::NewOther(row, acOtherIncome, supplier));
    EXPECT_FALSE(TJxcAccountChangeEdit::NewOther(row, acSalesCollection, 0));
    ASSERT_TRUE(TJxcAccountChangeEdit::NewOther(row, acOtherExpense, 0));
    row.Reason = "房租";
    row.OutMoney = 35.5;
    row.InMoney = 9; // a stray value in the other column is not stored
    QString error;
    // The first 0 asks for a new row, the second says there is no friend. The later call passes
    // the stored key and the supplier in their place.
    ASSERT_TRUE(TJxcAccountChangeEdit::SaveOther(row, 0, 0, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select AccountChangeAction from t_Jxc_Account_Change"), 4);
    EXPECT_EQ(Text("select OutMoney from t_Jxc_Account_Change"), "35.5");
    EXPECT_EQ(Text("select InMoney from t_Jxc_Account_Change"), "0");
    EXPECT_EQ(Scalar("select FriendID from t_Jxc_Account_Change"), 0);
    EXPECT_EQ(TJxcAccountChangeDataSet::GetActionText(4), "其它支出");
    EXPECT_TRUE(row.ChangeIDString().startsWith("SZ-")) << row.ChangeIDString().toStdString();

    // Modified: the friend changes, the kind and stamp stay.
    const int id = row.ChangeID;
    // In binary this sum is slightly more than 0.3. The stored amount must still read "0.3".
    row.OutMoney = 0.1 + 0.2;
    // Changed in memory only. The save that follows has to keep kind 4 as it was stored.
    row.AccountChangeAction = acOtherIncome;
    ASSERT_TRUE(TJxcAccountChangeEdit::SaveOther(row, id, supplier, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Account_Change"), 1);
    EXPECT_EQ(Scalar("select AccountChangeAction from t_Jxc_Account_Change"), 4);
    EXPECT_EQ(Scalar("select FriendID from t_Jxc_Account_Change"), supplier);
    EXPECT_EQ(Text("select OutMoney from t_Jxc_Account_Change"), "0.3");
}

// Puts a collection and another income in the table and asks each list load for its rows. The
// collection has key 1, the income key 2.
TEST_F(DocsDb, MoneyListsKeepToTheirKindAndOrdersListOnlyTheirOwnKind)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(5, customer);
    AddCollection(5, customer, 100);
    TJxcAccountChange other;
    ASSERT_TRUE(TJxcAccountChangeEdit::NewOther(other, acOtherIncome, customer));
    other.InMoney = 3;
    QString error;
    ASSERT_TRUE(TJxcAccountChangeEdit::SaveOther(other, 0, customer, error)) << error.toStdString();
    // Gives the income the key of order 5. The list of that order must still return the collection
    // alone, so it has to look at the kind as well as the order key.
    ASSERT_TRUE(Exec("update t_Jxc_Account_Change set SalesID=5 where ChangeID=2")); // a stray order key

    using L = TJxcAccountChangeListLoads;
    EXPECT_EQ(Ids(L::All(L::AllKinds), "ChangeID"), (QList<int> {1, 2}));
    EXPECT_EQ(Ids(L::All(acSalesCollection), "ChangeID"), (QList<int> {1}));
    EXPECT_EQ(Ids(L::ByFriendID(acOtherIncome, customer), "ChangeID"), (QList<int> {2}));
    EXPECT_EQ(Ids(L::BySalesID(5), "ChangeID"), (QList<int> {1}));
    const TDateTime created = dtv::EncodeDate(2026, 12, 1);
    // A value one higher is one day later, so this range covers 2026-12-01, the day of the
    // collection. The next check ends where this one begins and finds nothing.
    EXPECT_EQ(Ids(L::ByDateTime(L::AllKinds, created, created + 1), "ChangeID"), (QList<int> {1}));
    EXPECT_EQ(Ids(L::ByDateTime(L::AllKinds, created - 1, created), "ChangeID"), (QList<int> {}));
}

// Tests the memory of the last page and the captions without opening the window that uses them.
TEST_F(DocsDb, BusinessRecordsRememberThePagePerPageSetAndCaptionTheOrder)
{
    TJxcBusinessRecordsPageMemory memory;
    const QString key = TJxcBusinessRecordsPageMemory::KeyOf({"TJxcFrameAccountChangeGrid1_SalesCollection",
        "TJxcFrameSalesStockOutGrid", "TJxcFrameSalesInvoiceGrid"});
    // A set of pages not seen before starts on its first page, index 0.
    EXPECT_EQ(memory.GetActivePageIndex(key), 0);
    memory.SetActivePageIndex(key, 2);
    // The same key in capitals finds the stored page, so the comparison ignores case. Another set
    // is unaffected and stays at 0.
    EXPECT_EQ(memory.GetActivePageIndex(key.toUpper()), 2);
    EXPECT_EQ(memory.GetActivePageIndex("TJxcFrameQuotationGrid"), 0);

    TJxcSales s;
    s.SalesID = 12;
    s.CreationDateTime = dtv::EncodeDate(2026, 12, 1);
    s.GoodsQty = 5;
    s.GoodsMoney = 150;
    // The caption is made from the fields of the record in memory. Nothing was stored here, and
    // the number still comes out of the date and the key 12.
    EXPECT_EQ(
        TJxcBusinessRecordsText::SalesText(s), "销售单：XS-20261201-000012，商品数量：5，销售金额：￥150.00");
    const int a = AddFriend(fkJxcSupplier, "五金批发");
    EXPECT_EQ(TJxcBusinessRecordsText::FriendText(friends.Find_ByFriendID(a)), "供应商：五金批发");
    // Without a friend the kind decides: a given kind leaves its title with nothing behind it, and
    // no kind at all gives an empty text.
    EXPECT_EQ(TJxcBusinessRecordsText::FriendText(nullptr, fkJxcCustomer), "客户：");
    EXPECT_EQ(TJxcBusinessRecordsText::FriendText(nullptr), "");
}
