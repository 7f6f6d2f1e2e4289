// Document number texts and their parsing, number states and their texts,
// and new keys taken over every table that holds the key.

#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"
#include "utils/text/StringList.h"

#include "InventoryFixture.h"
#include "data/DataSet.h"

#include <gtest/gtest.h>

namespace numberstest_detail {
TDateTime Day(int y, int m, int d)
{
    return dtv::EncodeDate(y, m, d);
}
} // namespace numberstest_detail

using numberstest_detail::Day;

TEST(DocumentNumbers, EveryKindReadsAsPrinted)
{
    // The 0.75 adds 18 hours to the day. The time of day must not show up in a number.
    const TDateTime d = Day(2026, 12, 14) + 0.75;
    // The key is filled with zeros to six digits, four for goods, and a longer one is not cut:
    // 1234567 keeps its seven digits. Friends and goods have no date part. Key 0, or a friend kind
    // that is neither customer nor supplier, gives an empty text.
    struct Case {
        QString Text;
        QString Expected;
    } cases[] = {
        {TJxcSalesUtils::MakeSalesIDString(42, d), "XS-20261214-000042"},
        {TJxcSalesUtils::MakeSalesIDString(1234567, d), "XS-20261214-1234567"},
        {TJxcStockOutUtils::MakeStockOutIDString(7, d), "CK-20261214-000007"},
        {TJxcStockInUtils::MakeStockInIDString(7, d), "RK-20261214-000007"},
        {TJxcSalesInvoiceUtils::MakeInvoiceIDString(3, d), "KP-20261214-000003"},
        {TJxcPurchaseInvoiceUtils::MakeInvoiceIDString(3, d), "CGFP-20261214-000003"},
        {TJxcAccountChangeProcedure::MakeChangeIDString(9, d), "SZ-20261214-000009"},
        {TJxcReturnUtils::MakeReturnIDString(9, d), "TH-20261214-000009"},
        {TJxcPurchaseUtils::MakePurchaseIDString(5, d), "CG-20261214-000005"},
        {TJxcProductionProcedure::MakeProductionIDString(5, d), "SC-20261214-000005"},
        {TJxcQuotationProcedure::MakeQuotationIDString(5, d), "BJ-20261214-000005"},
        {TJxcFriendUtils::MakeFriendIDString(12, fkJxcCustomer), "KH-000012"},
        {TJxcFriendUtils::MakeFriendIDString(12, fkJxcSupplier), "GYS-000012"},
        {TJxcFriendUtils::MakeFriendIDString(0, fkJxcCustomer), ""},
        {TJxcFriendUtils::MakeFriendIDString(12, 5), ""},
        {TJxcGoodsUtils::MakeGoodsIDString(7), "SP-0007"},
        {TJxcGoodsUtils::MakeGoodsIDString(0), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Text, c.Expected);
}

TEST(DocumentNumbers, TypedOrPastedTextsGiveTheirKeys)
{
    // A text that does not end in a plain number gives 0, as "00A042" does, and the letter case of
    // the prefix does not matter. A bare number works for sales and purchases at any length shown.
    // For friends five digits give 0 while six give the key.
    struct Case {
        int Got;
        int Expected;
    } cases[] = {
        {TJxcSalesUtils::PickSalesID_BySaleNo("XS-20261214-000042"), 42},
        {TJxcSalesUtils::PickSalesID_BySaleNo("xs-20261214-000042"), 42},
        {TJxcSalesUtils::PickSalesID_BySaleNo("XS-000012"), 12},
        {TJxcSalesUtils::PickSalesID_BySaleNo("12"), 12},
        {TJxcSalesUtils::PickSalesID_BySaleNo("XS-20261214-00A042"), 0},
        {TJxcSalesUtils::PickSalesID_BySaleNo(""), 0},
        {TJxcReturnUtils::PickReturnID_ByReturnIDString("TH-20261214-000009"), 9},
        {TJxcPurchaseUtils::PickPurchaseID_ByIDString("5"), 5},
        {TJxcPurchaseUtils::PickPurchaseID_ByIDString("CG-20261214-000005"), 5},
        {TJxcPurchaseUtils::PickPurchaseID_ByIDString("CG-abcdefg"), 0},
        {TJxcFriendUtils::PickFriendID_ByFriendIDString("kh-000012"), 12},
        {TJxcFriendUtils::PickFriendID_ByFriendIDString("GYS-000031"), 31},
        {TJxcFriendUtils::PickFriendID_ByFriendIDString("12345"), 0},
        {TJxcFriendUtils::PickFriendID_ByFriendIDString("123456"), 123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected);
}

TEST(DocumentNumbers, GridRowsTakeTheFirstDateFieldTheyHave)
{
    TDataSet ds;
    ds.AddField("SalesID", ftInteger);
    ds.AddField("CreationDateTime", ftDateTime);
    // Added after CreationDateTime and still preferred: the order of the fields in the data set
    // does not decide, so the number carries 20260304.
    ds.AddField("SalesDateTime", ftDateTime);
    ASSERT_TRUE(ds.Open());
    // Open but without a row, which gives an empty text and no error.
    EXPECT_EQ(TJxcSalesDataSet::MakeSalesIDString(ds), ""); // no record
    ds.Append();
    ds.FieldByName("SalesID").SetAsInteger(8);
    ds.FieldByName("CreationDateTime").SetAsDateTime(Day(2026, 1, 2));
    ds.FieldByName("SalesDateTime").SetAsDateTime(Day(2026, 3, 4));
    EXPECT_EQ(TJxcSalesDataSet::MakeSalesIDString(ds), "XS-20260304-000008");
    EXPECT_EQ(TJxcPurchaseDataSet::MakePurchaseIDString(ds), ""); // no PurchaseID field

    TDataSet out;
    out.AddField("OutID", ftInteger);
    out.AddField("BusinessDateTime", ftDateTime);
    out.AddField("CreationDateTime", ftDateTime);
    ASSERT_TRUE(out.Open());
    out.Append();
    out.FieldByName("OutID").SetAsInteger(3);
    // The value is not zero and still counts as unset, so the number falls back to the creation
    // date, 20260506.
    out.FieldByName("BusinessDateTime").SetAsDateTime(2); // an unset business date
    out.FieldByName("CreationDateTime").SetAsDateTime(Day(2026, 5, 6));
    EXPECT_EQ(TJxcStockOutDataSet::MakeStockOutIDString(out), "CK-20260506-000003");
}

TEST(NumberStates, AmountsAgainstTotals)
{
    // Amounts are rounded before they are compared: 99.999 becomes 100.00 and counts as all, and
    // 0.1 + 0.2 equals 0.3 despite the binary remainder. With negative totals the size counts, so
    // -150 of -100 is more and -50 is some. Any amount against a total of 0 is more.
    struct Case {
        double Happen, Total;
        TNumberState Money;
    } money[] = {
        {0, 0, nsZero},
        {99.999, 100, nsAll},
        {0, 100, nsNone},
        {100.5, 100, nsMore},
        {-150, -100, nsMore},
        {-50, -100, nsSome},
        {5, 0, nsMore},
        {0.1 + 0.2, 0.3, nsAll},
    };
    for (const Case& c : money)
        EXPECT_EQ(TNumberStateUtils::GetNumberState_Money(c.Happen, c.Total), c.Money)
            << c.Happen << " / " << c.Total;
    // 2.9996 rounds to 3.000 and is complete, while 2.998 is still two thousandths short.
    EXPECT_EQ(TNumberStateUtils::GetNumberState_Qty(2.9996, 3), nsAll);
    EXPECT_EQ(TNumberStateUtils::GetNumberState_Qty(2.998, 3), nsSome);
    // Money is compared to the cent, quantities to the thousandth.
    EXPECT_EQ(TNumberStateUtils::GetNumberState_Money(2.998, 3), nsAll);
}

TEST(NumberStates, TextsPerTrack)
{
    // Unfinished states start with two spaces where finished ones have the check mark. The
    // functions take either an amount with its total or the state itself.
    EXPECT_EQ(TNumberStateUtils::GetStockInStateString(1.0, 3.0), "  部分入库");
    EXPECT_EQ(TNumberStateUtils::GetStockOutStateString(3.0, 3.0), QString::fromUtf8("\u221A已出库"));
    EXPECT_EQ(TNumberStateUtils::GetCollectionStateString(nsZero), "  无需收款");
    EXPECT_EQ(TNumberStateUtils::GetPaymentStateString(3), QString::fromUtf8("\u221A超量付款"));
    EXPECT_EQ(TNumberStateUtils::GetSalesInvoiceStateString(0.0, 50.0), "  未开票");
    EXPECT_EQ(TNumberStateUtils::GetPurchaseInvoiceStateString(nsZero), "  无需开票");
    // A number that is no known state is shown as its digits.
    EXPECT_EQ(TNumberStateUtils::GetCollectionStateString(7), "7");
}

TEST_F(InventoryDb, NewKeysLookInEveryTableThatHoldsThem)
{
    EXPECT_EQ(TJxcSalesDB::GetNextSalesID(), 1);
    ASSERT_TRUE(
        Exec("insert into t_Jxc_Stock_Change (ChangeID, SalesID, OutID, GoodsID) values (1, 40, 2, 0)"));
    // No sales row exists, only a stock change that mentions sale 40 and stock-out 2. The next
    // keys are still 41 and 3, so a new document cannot take over rows left by an old one.
    EXPECT_EQ(TJxcSalesDB::GetNextSalesID(), 41);
    EXPECT_EQ(TJxcStockOutDB::GetNextOutID(), 3);
    // Cash-account changes count for purchases only.
    ASSERT_TRUE(Exec("insert into t_Jxc_Account_Change (ChangeID, SalesID, PurchaseID) values (1, 90, 60)"));
    // The 90 in the cash-account row is ignored for sales, while the 60 in the same row moves the
    // next purchase key to 61.
    EXPECT_EQ(TJxcSalesDB::GetNextSalesID(), 41);
    EXPECT_EQ(TJxcPurchaseDB::GetNextPurchaseID(), 61);
    EXPECT_EQ(TJxcStockChangeDB::GetNextChangeID(), 2);
}

TEST_F(InventoryDb, AFailingKeyQueryIsNoKey)
{
    db.CloseConnection();
    // Real keys start at 1, so 0 can stand for failure. A caller must not store a row under it.
    EXPECT_EQ(TJxcSalesDB::GetNextSalesID(), 0);
    EXPECT_EQ(TJxcGoodsDB::GetNextGoodsID(), 0);
}

TEST_F(InventoryDb, RowsAreStampedStoredWithNewKeysUpdatedAndDeleted)
{
    app.CurrentEmployeeID = 3;
    app.CurrentEmployeeName = "小王";
    // A detail row without its sale. It makes 70 a used key, so the insert below gets 71.
    ASSERT_TRUE(Exec("insert into t_Jxc_Sales_Detail (DetailID, SalesID) values (1, 70)"));
    TEntity_Jxc_Sales row;
    row.LogisticsName = "顺丰";
    TJxcTable::Stamp(row);
    EXPECT_EQ(row.CreatorEmployeeName, "小王");
    // Dates count in days and 40000 falls in 2009, so a current time passes and an unset date does
    // not.
    EXPECT_GT(row.CreationDateTime, 40000);
    // The member pointer names the field that receives the new key, so the row holds 71 as well as
    // the return value.
    EXPECT_EQ(TJxcTable::InsertRow_NewKey(row, &TEntity_Jxc_Sales::SalesID, TJxcKeySources::SalesID), 71);
    EXPECT_EQ(row.SalesID, 71);

    const TDateTime paid = numberstest_detail::Day(2026, 12, 14);
    EXPECT_TRUE(TJxcTable::UpdateState(
        "t_Jxc_Sales", "SalesID", 71, "CollectionState", nsAll, "CollectionDateTime", paid));
    TEntity_Jxc_Sales loaded;
    // Read into a second entity, so the checks see the stored values and not those left in row.
    ASSERT_TRUE(TJxcTable::LoadRow(loaded, "t_Jxc_Sales", "SalesID", 71));
    EXPECT_EQ(loaded.CollectionState, int(nsAll));
    EXPECT_EQ(loaded.CollectionDateTime, paid);
    EXPECT_EQ(loaded.CreatorEmployeeID, 3);
    EXPECT_EQ(TJxcSalesDB::GetSalesIDString(71), TJxcSalesUtils::MakeSalesIDString(71, row.CreationDateTime));

    TStringList names;
    EXPECT_EQ(TJxcTable::GetDistinctValues("t_Jxc_Sales", "LogisticsName", names), 1);
    // A field name that carries more SQL than a plain name gives 0 values.
    EXPECT_EQ(TJxcTable::GetDistinctValues("t_Jxc_Sales", "LogisticsName from t_Sys --", names), 0);

    EXPECT_TRUE(TJxcTable::DeleteByKey("t_Jxc_Sales", "SalesID", 71));
    EXPECT_FALSE(TJxcTable::LoadRow(loaded, "t_Jxc_Sales", "SalesID", 71));
    // The surviving detail row keeps key 70 from coming back; 71 is free again.
    EXPECT_EQ(TJxcSalesDB::GetNextSalesID(), 71);
}
