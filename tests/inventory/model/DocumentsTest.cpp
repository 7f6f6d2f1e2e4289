// Sales and purchase orders, their three tracks and the money ledger:
// line-by-line stock states, grid texts, the entry lists, the question
// before a customer is replaced, and the save that stores an order with its
// recomputed states in one transaction or not at all.

#include "InventoryFixture.h"

#include "data/DataSet.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcOrderStock.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"

#include <QComboBox>
#include <QDateTime>

#include <functional>
#include <limits>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace documentstest_detail {

struct Line {
    double Qty;
    double Done;
};

TNumberState SalesState(std::initializer_list<Line> ALines, const TJxcThisQtyList* AThis = nullptr)
{
    TJxcSalesDetailList list;
    int id = 0;
    for (const Line& l : ALines) {
        TJxcSalesDetail* d = list.Add();
        d->DetailID = ++id;
        d->Qty = l.Qty;
        d->StockOutQty = l.Done;
    }
    return AThis ? list.GetStockOutState_WithThisQtyList(AThis) : list.GetStockOutState();
}

TNumberState PurchaseState(std::initializer_list<Line> ALines)
{
    TJxcPurchaseDetailList list;
    for (const Line& l : ALines) {
        TJxcPurchaseDetail* d = list.Add();
        d->Qty = l.Qty;
        d->StockInQty = l.Done;
    }
    return list.GetStockInState();
}

} // namespace documentstest_detail

using documentstest_detail::PurchaseState;
using documentstest_detail::SalesState;

// Cents as a shopkeeper rounds them on paper, from the columns' 5 places.
TEST(JxcDocuments, MoneyRoundsToTheCentAsOnPaper)
{
    const std::tuple<double, const char*, double> cases[] = {
        {35.50 * 1.05, "37.28", 37.28},
        {0.125, "0.13", 0.13},
        {2.675, "2.68", 2.68},
        {-0.005, "-0.01", -0.01},
        {-0.004, "0.00", 0},
        {7.00, "7.00", 7},
        {0.6, "0.60", 0.6},
    };
    for (const auto& [value, text, cents] : cases) {
        EXPECT_EQ(TJxcDecimal::Text2(value), QString::fromLatin1(text)) << value;
        EXPECT_EQ(TJxcDecimal::RoundCents(value), cents) << value;
    }
    // Quantities and prices keep their five places, never an exponent.
    const std::tuple<double, const char*, const char*> texts[] = {
        {1234567.125, "1234567.125", "1234567.125"},
        {0.1 + 0.2, "0.3", "0.30"},
        {-2.5, "-2.5", "-2.50"},
        {3, "3", "3.00"},
        {1.000005, "1.00001", "1.00001"},
        {0, "0", "0.00"},
    };
    for (const auto& [value, qty, price] : texts) {
        EXPECT_EQ(TJxcDecimal::TextQty(value), QString::fromLatin1(qty)) << value;
        EXPECT_EQ(TJxcDecimal::Text2To5(value), QString::fromLatin1(price)) << value;
    }
    // A quotation's total: 0.05 × 2.5 = 0.125 is 0.13, 0.1 × 3 + 0.2 × 3 is 0.90.
    TJxcQuotationDetailList lines;
    auto line = std::make_unique<TJxcQuotationDetail>();
    line->Price = 0.05;
    line->Qty = 2.5;
    lines.Add(std::move(line));
    EXPECT_EQ(lines.GoodsMoney(), 0.13);
    lines.Clear();
    for (double price : {0.1, 0.2}) {
        line = std::make_unique<TJxcQuotationDetail>();
        line->Price = price;
        line->Qty = 3;
        lines.Add(std::move(line));
    }
    EXPECT_EQ(lines.GoodsMoney(), 0.9);
}

TEST(JxcDocuments, StockStatesAreClassifiedLineByLine)
{
    EXPECT_EQ(SalesState({{5, 5}}), nsAll);
    EXPECT_EQ(SalesState({{5, 6}}), nsMore);
    EXPECT_EQ(SalesState({{5, 3}}), nsSome);
    EXPECT_EQ(SalesState({{5, 0}, {2, 0}}), nsNone);
    EXPECT_EQ(SalesState({{5, 5}, {2, 0}}), nsSome);
    EXPECT_EQ(SalesState({{-2, -3}}), nsMore);
    EXPECT_EQ(SalesState({{-2, -1}}), nsSome);
    EXPECT_EQ(SalesState({{0, 0}, {0, 0}}), nsZero);
    EXPECT_EQ(SalesState({}), nsZero);
    TJxcThisQtyList none;
    EXPECT_EQ(SalesState({}, &none), nsNone);
    // Exact per line, no tolerance: 2.9996 of 3 is not done.
    EXPECT_EQ(SalesState({{3, 2.9996}}), nsSome);

    // A negative purchase line is reached only at or above its quantity.
    EXPECT_EQ(PurchaseState({{-2, -3}}), nsSome);
    EXPECT_EQ(PurchaseState({{-2, -1}}), nsMore);
    EXPECT_EQ(PurchaseState({{4, 4}, {1, 1}}), nsAll);
    EXPECT_EQ(PurchaseState({}), nsZero);

    // This time's quantities are added as decimals: 0.1 shipped before and
    // 0.2 now complete a line of 0.3 (as binary fractions they overshoot).
    TJxcThisQtyList now;
    now.AddOne(1, 0.2);
    EXPECT_EQ(SalesState({{0.3, 0.1}}, &now), nsAll);
}

TEST(JxcDocuments, GridRowsShowStatesDatesAndTheNoInvoiceWish)
{
    TDataSet ds;
    for (const char* f : {"CollectionState", "StockOutState", "InvoiceState", "IsNoInvoiceRequired"})
        ds.AddField(f, ftInteger);
    for (const char* f : {"GoodsMoney", "GoodsQty", "CollectedMoney", "StockOutQty", "InvoicedMoney"})
        ds.AddField(f, ftFloat);
    for (const char* f : {"CollectionDateTime", "StockOutDateTime", "InvoiceDateTime"})
        ds.AddField(f, ftDateTime);
    for (const char* f :
        {"Calc_CollectionStateString", "Calc_StockOutStateString", "Calc_InvoiceStateString"})
        ds.AddCalcField(f, ftString, 60);
    for (const char* f : {"Calc_CollectionMoney3", "Calc_StockOutQty3", "Calc_InvoiceMoney1",
             "Calc_InvoiceMoney2", "Calc_InvoiceMoney3"})
        ds.AddCalcField(f, ftFloat);
    bool trim = true;
    ds.OnCalcFields = [&trim](TDataSet& D) { TJxcSalesDataSet::Calc_3StatesAndValues(D, trim, true); };
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("CollectionState").SetAsInteger(nsAll);
    ds.FieldByName("CollectionDateTime").SetAsDateTime(dtv::EncodeDate(2026, 12, 14) + 0.4);
    ds.FieldByName("StockOutState").SetAsInteger(nsSome);
    ds.FieldByName("InvoiceState").SetAsInteger(nsNone);
    ds.FieldByName("IsNoInvoiceRequired").SetAsInteger(1);
    ds.FieldByName("GoodsMoney").SetAsFloat(100.3);
    ds.FieldByName("CollectedMoney").SetAsFloat(100.1);
    ds.FieldByName("GoodsQty").SetAsFloat(5);
    ds.FieldByName("StockOutQty").SetAsFloat(2);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_CollectionStateString").AsString(), "√已收款 2026-12-14");
    EXPECT_EQ(ds.FieldByName("Calc_StockOutStateString").AsString(), "部分出库");
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceStateString").AsString(), "√客户不要发票");
    EXPECT_EQ(ds.FieldByName("Calc_CollectionMoney3").AsFloat(), 0.2); // not 0.19999999999999

    EXPECT_EQ(ds.FieldByName("Calc_StockOutQty3").AsFloat(), 3);
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceMoney1").AsFloat(), 0);
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceMoney3").AsFloat(), 0);

    // Untrimmed texts keep their two leading blanks.
    trim = false;
    ds.Edit();
    ds.FieldByName("IsNoInvoiceRequired").SetAsInteger(0);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_StockOutStateString").AsString(), "  部分出库");
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceStateString").AsString(), "  未开票");
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceMoney1").AsFloat(), 100.3);
}

TEST(JxcDocuments, LedgerGridKindsMoneyAndNumbers)
{
    TDataSet ds;
    ds.AddField("ChangeID", ftInteger);
    ds.AddField("AccountChangeAction", ftInteger);
    ds.AddField("InMoney", ftFloat);
    ds.AddField("OutMoney", ftFloat);
    ds.AddField("CreationDateTime", ftDateTime);
    ds.AddCalcField("Calc_AccountChangeAction", ftString, 20);
    ds.AddCalcField("Calc_ChangeIDString", ftString, 30);
    ds.AddCalcField("Calc_Money", ftFloat);
    ds.OnCalcFields = [](TDataSet& D) {
        TJxcAccountChangeDataSet::Calc_AccountChangeAction(D);
        TJxcAccountChangeDataSet::Calc_ChangeIDString(D);
        TJxcAccountChangeDataSet::Calc_Money(D);
    };
    ASSERT_TRUE(ds.Open());
    const struct {
        int Action;
        QString Text;
        QVariant Money;
    } cases[] = {{1, "销售收款", 30.5}, {2, "采购付款", 12.25}, {3, "其它收入", 30.5}, {4, "其它支出", 12.25},
        {7, "<7>", QVariant()}};
    for (const auto& c : cases) {
        ds.Append();
        ds.FieldByName("ChangeID").SetAsInteger(42);
        ds.FieldByName("CreationDateTime").SetAsDateTime(dtv::EncodeDate(2026, 3, 15));
        ds.FieldByName("AccountChangeAction").SetAsInteger(c.Action);
        ds.FieldByName("InMoney").SetAsFloat(30.5);
        ds.FieldByName("OutMoney").SetAsFloat(12.25);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Calc_AccountChangeAction").AsString(), c.Text);
        EXPECT_EQ(ds.FieldByName("Calc_ChangeIDString").AsString(), "SZ-20260315-000042");
        if (c.Money.isValid())
            EXPECT_EQ(ds.FieldByName("Calc_Money").AsFloat(), c.Money.toDouble()) << c.Action;
        else
            EXPECT_TRUE(ds.FieldByName("Calc_Money").IsNull());
    }
}

TEST(JxcDocuments, LedgerRowsJoinFriendAndReason)
{
    TDataSet ds;
    ds.AddField("FriendID", ftInteger);
    ds.AddField("Reason", ftString, 100);
    ds.AddCalcField("Calc_FriendNameAndReason", ftString, 200);
    ds.OnCalcFields = [](TDataSet& D) { TJxcAccountChangeDataSet::Calc_FriendNameAndReason(D); };
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("FriendID").SetAsInteger(0);
    ds.FieldByName("Reason").SetAsString("房租");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_FriendNameAndReason").AsString(), "房租");
    ds.Append();
    ds.FieldByName("FriendID").SetAsInteger(0);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_FriendNameAndReason").AsString(), "");
}

TEST(JxcDocuments, PurchaseGridRowsSayNoInvoiceIsNeeded)
{
    TDataSet ds;
    for (const char* f : {"PaymentState", "StockInState", "InvoiceState", "IsNoInvoiceRequired"})
        ds.AddField(f, ftInteger);
    for (const char* f : {"GoodsMoney", "GoodsQty", "PaidMoney", "StockInQty", "InvoicedMoney"})
        ds.AddField(f, ftFloat);
    ds.AddField("StockInDateTime", ftDateTime);
    for (const char* f : {"Calc_PaymentStateString", "Calc_StockInStateString", "Calc_InvoiceStateString"})
        ds.AddCalcField(f, ftString, 60);
    ds.AddCalcField("Calc_PaymentMoney3", ftFloat);
    ds.OnCalcFields = [](TDataSet& D) { TJxcPurchaseDataSet::Calc_3States(D, true, true); };
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("PaymentState").SetAsInteger(nsSome);
    ds.FieldByName("StockInState").SetAsInteger(nsAll);
    ds.FieldByName("StockInDateTime").SetAsDateTime(dtv::EncodeDate(2026, 12, 9));
    ds.FieldByName("IsNoInvoiceRequired").SetAsInteger(1);
    ds.FieldByName("GoodsMoney").SetAsFloat(0.3);
    ds.FieldByName("PaidMoney").SetAsFloat(0.1);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_PaymentStateString").AsString(), "部分付款");
    EXPECT_EQ(ds.FieldByName("Calc_StockInStateString").AsString(), "√已入库 2026-12-09");
    EXPECT_EQ(ds.FieldByName("Calc_InvoiceStateString").AsString(), "√不需要发票");
    EXPECT_EQ(ds.FieldByName("Calc_PaymentMoney3").AsFloat(), 0.2);
}

// --- database ---

class DocumentsDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
        previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
    }
    void TearDown() override
    {
        JxcGoodsListSlot() = previousGoods;
        JxcFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int AddFriend(int AKind, const QString& AName)
    {
        TJxcFriend f;
        f.FriendKind = AKind;
        f.FriendName = AName;
        EXPECT_TRUE(f.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        friends.LoadFromDB_All();
        return f.FriendID;
    }
    // A collection (kind 1) or payment (kind 2) row, committed.
    void AddMoney(TJxcAccountChangeAction AAction, int AOrderID, int AFriendID, double AMoney,
        TDateTime ABusiness = 0, const QString& AAccount = QString())
    {
        TJxcAccountChange c;
        c.SetAccountChangeAction(AAction);
        (AAction == acSalesCollection ? c.SalesID : c.PurchaseID) = AOrderID;
        c.FriendID = AFriendID;
        c.FriendRef = "old";
        (AAction == acSalesCollection || AAction == acOtherIncome ? c.InMoney : c.OutMoney) = AMoney;
        c.AccountName = AAccount;
        c.CreationDateTime = dtv::EncodeDate(2026, 12, 1);
        c.BusinessDateTime = ABusiness;
        ASSERT_TRUE(c.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
    }
    static TJxcSalesDetail* AddLine(TJxcSales& S, const QString& AName, double AQty, double APrice)
    {
        TJxcSalesDetail* d = S.DetailList().Add();
        d->GoodsName = AName;
        d->Qty = AQty;
        d->Price = APrice;
        return d;
    }
    double Float(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarFloat(ASql);
    }
    QString Text(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarStr(ASql);
    }

    TJxcFriendList friends;
    TJxcGoodsList goods;
    TJxcFriendList* previousFriends = nullptr;
    TJxcGoodsList* previousGoods = nullptr;
};

// Sums near the largest NUMERIC(18,5) never wrap: exact up to it, and
// beyond it a value that cannot be stored, which a save refuses.
TEST(JxcDocuments, AmountsBeyondTheLargestStorableAreRefusedNotWrapped)
{
    using D = TJxcDecimal;
    const double top = 9999999999999.99; // the largest amount a NUMERIC(18,5) column holds, to the cent
    const struct {
        double value;
        bool storable;
    } cases[] = {
        {D::Add(5000000000000.0, 4999999999999.99), true},
        {D::Add(top, top), false},
        {D::Add(9.2e13, 9.2e13), false},
        {D::Sub(-top, top), false},
        {D::Mul(top, 2), false},
        {D::Mul(3e12, 3e12), false},
        {D::Sub(top, 0.01), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D::IsStorable(c.value), c.storable) << c.value;
    EXPECT_EQ(D::Add(5000000000000.0, 4999999999999.99), top);
    EXPECT_GT(D::Add(top, top), top);
    EXPECT_LT(D::Sub(-top, top), -top);
    EXPECT_EQ(
        D::AddScaled(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()), D::OutOfRange);
    EXPECT_EQ(D::CentsOfScaled(std::numeric_limits<qint64>::min()), -9223372036854776LL);
}

TEST_F(DocumentsDb, SavingAnOrderStoresLinesTotalsAndItsThreeStates)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    s.FriendID = customer;
    s.FriendName = "华强五金";
    AddLine(s, "螺丝", 3, 0.1);
    AddLine(s, "运费", 1, 10.2);
    const int logsBefore = Scalar("select count(*) from t_Log");
    QString error;
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    ASSERT_GT(s.SalesID, 0);

    TJxcSales stored;
    ASSERT_TRUE(stored.LoadFromDB_BySalesID(s.SalesID));
    ASSERT_TRUE(stored.DB_LoadDetails());
    EXPECT_EQ(stored.GoodsMoney, 10.5); // 0.3 + 10.2 exactly
    EXPECT_EQ(stored.GoodsQty, 4);
    EXPECT_EQ(stored.GoodsText, "螺丝*3");
    EXPECT_EQ(stored.CollectionStateT(), nsNone);
    EXPECT_EQ(stored.StockOutStateT(), nsNone);
    EXPECT_EQ(stored.InvoiceStateT(), nsNone);
    ASSERT_EQ(stored.DetailList().Count(), 2);
    EXPECT_EQ(stored.DetailList().Items(1)->RowNo, 2);
    EXPECT_EQ(stored.DetailList().Items(0)->Money, 0.3);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore + 1);

    // Two lines whose sum passes the largest storable amount: refused with
    // the reason, nothing stored.
    TJxcSales huge;
    huge.FriendID = customer;
    huge.FriendName = "华强五金";
    AddLine(huge, "设备", 1, 9999999999999.0);
    AddLine(huge, "设备", 1, 9999999999999.0);
    EXPECT_FALSE(TJxcSalesSave::Save(huge, error));
    EXPECT_EQ(error, "商品金额合计超出范围（最大9999999999999.99999），不能保存。");
    EXPECT_EQ(huge.SalesID, 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 1);

    // A collection of the whole sum and a partial shipment recorded by
    // their own transactions; the next save of the order (a new customer)
    // recomputes all three tracks and rewrites the customer everywhere.
    const int other = AddFriend(fkJxcCustomer, "宏达商行");
    AddMoney(acSalesCollection, s.SalesID, customer, 10.5, dtv::EncodeDate(2026, 12, 10));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, FriendRef, OutTimes, "
                            "CreationDateTime, BusinessDateTime) values (1, %1, %2, 'old', 1, "
                            "'2026-12-11 09:00:00', '2026-12-12 00:00:00')")
                 .arg(s.SalesID)
                 .arg(customer)));
    ASSERT_TRUE(TJxcSalesDetailProcedure::DB_UpdateOutQty_ForOut(s.DetailList().Items(0)->DetailID, 3));
    db.CommitTrans();
    s.FriendID = other;
    s.FriendName = "宏达商行";
    // The order as it was before the shipment is not saved over it.
    EXPECT_FALSE(TJxcSalesSave::Save(s, error));
    EXPECT_EQ(error, "操作失败，销售单的出库数量已经发生了变动，请重新操作。");
    EXPECT_EQ(
        Scalar(QStringLiteral("select FriendID from t_Jxc_Sales where SalesID=%1").arg(s.SalesID)), customer);
    // Opened again, as the entry screen does, it saves.
    ASSERT_TRUE(s.DB_Reload());
    ASSERT_TRUE(s.DB_LoadDetails());
    s.FriendID = other;
    s.FriendName = "宏达商行";
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    ASSERT_TRUE(stored.DB_Reload());
    EXPECT_EQ(stored.CollectionStateT(), nsAll);
    EXPECT_EQ(stored.CollectedMoney, 10.5);
    EXPECT_EQ(stored.CollectionDateTime, dtv::EncodeDate(2026, 12, 10));
    EXPECT_EQ(stored.StockOutStateT(), nsSome); // the freight line is not shipped
    EXPECT_EQ(stored.StockOutQty, 3);
    EXPECT_EQ(stored.StockOutDateTime, dtv::EncodeDate(2026, 12, 12));
    const QString ref = TJxcFriendUtils::MakeFriendReferenceString(other, "宏达商行");
    EXPECT_EQ(Text("select FriendRef from t_Jxc_Account_Change"), ref);
    EXPECT_EQ(Text("select FriendRef from t_Jxc_Stock_Out"), ref);
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Sales_Detail where SalesID=%1").arg(s.SalesID)), 2);
    // A new line put before the stored ones gets a key of its own; the
    // stored lines keep theirs and what was shipped.
    TJxcSales again;
    ASSERT_TRUE(again.LoadFromDB_BySalesID(s.SalesID));
    AddLine(again, "垫片", 2, 0.5);
    ASSERT_TRUE(stored.DB_LoadDetails());
    for (int i = 0; i < stored.DetailList().Count(); ++i) {
        again.DetailList().Add(std::make_unique<TJxcSalesDetail>(*stored.DetailList().Items(i)));
    }
    ASSERT_TRUE(TJxcSalesSave::Save(again, error)) << error.toStdString();
    ASSERT_TRUE(stored.DB_Reload());
    ASSERT_TRUE(stored.DB_LoadDetails());
    ASSERT_EQ(stored.DetailList().Count(), 3);
    EXPECT_EQ(stored.DetailList().Items(0)->GoodsName, "垫片");
    EXPECT_EQ(stored.DetailList().Items(1)->DetailID, s.DetailList().Items(0)->DetailID);
    EXPECT_EQ(stored.DetailList().Items(1)->StockOutQty, 3);
    EXPECT_GT(stored.DetailList().Items(0)->DetailID, s.DetailList().Items(1)->DetailID);
    EXPECT_EQ(stored.GoodsMoney, 11.5);
    EXPECT_EQ(stored.CollectionStateT(), nsSome); // 10.5 of 11.5 collected
}

namespace documentstest_detail {

// A sales or a purchase order behind the same calls, with the tables and
// columns where the two differ, so one table of cases runs both saves.
struct SavedOrder {
    const char* Kind;
    int FriendKind;
    TJxcAccountChangeAction MoneyAction;
    QString Table, KeyField, DetailTable, LineDone;
    QString MoneyState, MoneyAmount, StockState, StockAmount; // the two kept tracks besides the invoice
    QString StockTable, StockKey, StockTimes, InvoiceTable;
    QString StockRefStep; // the party rewritten in the stock records
    QString Missing; // the failure text of an order deleted meanwhile
    std::function<int&()> Key;
    std::function<void(const QString&, double, double)> AddLine;
    std::function<int(int)> LineKey;
    std::function<void(int, const QString&)> SetFriend;
    std::function<bool(QString&)> Save;
    std::function<void(bool)> FailStockRef; // the stock records' rewrite fails (true) or works
    std::function<void()> Reload; // the order and its lines as stored, as the entry screen opens them
};

SavedOrder SalesOrder()
{
    auto s = std::make_shared<TJxcSales>();
    return {"销售单", fkJxcCustomer, acSalesCollection, "t_Jxc_Sales", "SalesID", "t_Jxc_Sales_Detail",
        "StockOutQty", "CollectionState", "CollectedMoney", "StockOutState", "StockOutQty", "t_Jxc_Stock_Out",
        "OutID", "OutTimes", "t_Jxc_Sales_Invoice", "TJxcStockOutProcedure.DB_UpdateFriendID_BySalesID",
        "TJxcSales.LoadFromDB_BySalesID时出错：该销售单已不存在", [s]() -> int& { return s->SalesID; },
        [s](const QString& AName, double AQty, double APrice) {
            TJxcSalesDetail* d = s->DetailList().Add();
            d->GoodsName = AName;
            d->Qty = AQty;
            d->Price = APrice;
            d->CostPrice = APrice / 2;
        },
        [s](int i) { return s->DetailList().Items(i)->DetailID; },
        [s](int AID, const QString& AName) {
            s->FriendID = AID;
            s->FriendName = AName;
        },
        [s](QString& AError) { return TJxcSalesSave::Save(*s, AError); },
        [](bool AFail) {
            static const auto normal = TJxcSalesSave::StockOutFriendUpdater;
            TJxcSalesSave::StockOutFriendUpdater
                = AFail ? +[](int, int, const QString&) { return false; } : normal;
        },
        [s] {
            s->DB_Reload();
            s->DB_LoadDetails();
        }};
}

SavedOrder PurchaseOrder()
{
    auto p = std::make_shared<TJxcPurchase>();
    auto lines = std::make_shared<TJxcPurchaseDetailList>();
    return {"采购单", fkJxcSupplier, acPurchasePayment, "t_Jxc_Purchase", "PurchaseID",
        "t_Jxc_Purchase_Detail", "StockInQty", "PaymentState", "PaidMoney", "StockInState", "StockInQty",
        "t_Jxc_Stock_In", "InID", "InTimes", "t_Jxc_Purchase_Invoice",
        "TJxcStockInProcedure.DB_UpdateFriendID_ByPurchaseID",
        "TJxcPurchase.LoadFromDB_ByPurchaseID时出错：该采购单已不存在",
        [p]() -> int& { return p->PurchaseID; },
        [lines](const QString& AName, double AQty, double APrice) {
            TJxcPurchaseDetail* d = lines->Add();
            d->GoodsName = AName;
            d->Qty = AQty;
            d->Price = APrice;
        },
        [lines](int i) { return lines->Items(i)->DetailID; },
        [p](int AID, const QString& AName) {
            p->FriendID = AID;
            p->FriendName = AName;
        },
        [p, lines](QString& AError) { return TJxcPurchaseSave::Save(*p, *lines, AError); },
        [](bool AFail) {
            static const auto normal = TJxcPurchaseSave::StockInFriendUpdater;
            TJxcPurchaseSave::StockInFriendUpdater
                = AFail ? +[](int, int, const QString&) { return false; } : normal;
        },
        [p, lines] {
            p->LoadFromDB_ByPurchaseID(p->PurchaseID);
            lines->LoadFromDB_ByPurchaseID(p->PurchaseID);
        }};
}

} // namespace documentstest_detail

// Both orders saved through the same steps: the same totals, tracks, kept
// shipped (received) quantities, party rewrite and roll-back; each in its
// own tables and columns, under its own failure texts, and only the sales
// order with its cost and profit.
TEST_F(DocumentsDb, SalesAndPurchaseOrdersSaveAlikeInTheirOwnTables)
{
    using namespace documentstest_detail;
    for (SavedOrder o : {SalesOrder(), PurchaseOrder()}) {
        SCOPED_TRACE(o.Kind);
        Exec("delete from t_Jxc_Account_Change where ChangeID>0"); // the other kind's rows
        const int first = AddFriend(o.FriendKind, QStringLiteral("%1甲").arg(o.Kind));
        const int second = AddFriend(o.FriendKind, QStringLiteral("%1乙").arg(o.Kind));
        o.SetFriend(first, QStringLiteral("%1甲").arg(o.Kind));
        o.AddLine("螺丝", 3, 0.1);
        o.AddLine("运费", 1, 10.2);
        const int logsBefore = Scalar("select count(*) from t_Log");
        QString error;
        ASSERT_TRUE(o.Save(error)) << error.toStdString();
        const int key = o.Key();
        ASSERT_GT(key, 0);
        const QString where = QStringLiteral(" from %1 where %2=%3").arg(o.Table, o.KeyField).arg(key);
        EXPECT_EQ(Float("select GoodsMoney" + where), 10.5);
        EXPECT_EQ(Float("select GoodsQty" + where), 4);
        EXPECT_EQ(Text("select GoodsText" + where), "螺丝*3");
        for (const QString& state : {o.MoneyState, o.StockState, QStringLiteral("InvoiceState")})
            EXPECT_EQ(Scalar("select " + state + where), nsNone) << state.toStdString();
        EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore + 1);
        if (o.Table == "t_Jxc_Sales") {
            EXPECT_EQ(Float("select Profit" + where), 5.25); // half the money was its cost
        }

        // Money, a shipment (receipt) of the first line and an invoice of 5
        // recorded for the first party; the order then goes to the second.
        AddMoney(o.MoneyAction, key, first, 10.5, dtv::EncodeDate(2026, 12, 10));
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into %1 (%2, %3, FriendID, FriendRef, %4, CreationDateTime, "
                                "BusinessDateTime) values (1, %5, %6, 'old', 1, '2026-12-11 09:00:00', "
                                "'2026-12-12 00:00:00')")
                     .arg(o.StockTable, o.StockKey, o.KeyField, o.StockTimes)
                     .arg(key)
                     .arg(first)));
        ASSERT_TRUE(Exec(QStringLiteral("update %1 set %2=3 where DetailID=%3")
                             .arg(o.DetailTable, o.LineDone)
                             .arg(o.LineKey(0))));
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into %1 (InvoiceID, %2, FriendID, FriendRef, InvoiceMoney, "
                                "BusinessDateTime) values (1, %3, %4, 'old', 5, '2026-12-13 00:00:00')")
                     .arg(o.InvoiceTable, o.KeyField)
                     .arg(key)
                     .arg(first)));
        db.CommitTrans();
        o.Reload();
        o.SetFriend(second, QStringLiteral("%1乙").arg(o.Kind));
        ASSERT_TRUE(o.Save(error)) << error.toStdString();
        EXPECT_EQ(o.Key(), key);
        EXPECT_EQ(Scalar("select " + o.MoneyState + where), nsAll);
        EXPECT_EQ(Float("select " + o.MoneyAmount + where), 10.5);
        EXPECT_EQ(Scalar("select " + o.StockState + where), nsSome); // the freight is not moved
        EXPECT_EQ(Float("select " + o.StockAmount + where), 3);
        EXPECT_EQ(Scalar("select InvoiceState" + where), nsSome);
        EXPECT_EQ(Float("select InvoicedMoney" + where), 5);
        EXPECT_EQ(Float(QStringLiteral("select %1 from %2 where DetailID=%3")
                            .arg(o.LineDone, o.DetailTable)
                            .arg(o.LineKey(0))),
            3);
        const QString ref
            = TJxcFriendUtils::MakeFriendReferenceString(second, QStringLiteral("%1乙").arg(o.Kind));
        for (const QString& table : {QStringLiteral("t_Jxc_Account_Change"), o.StockTable, o.InvoiceTable})
            EXPECT_EQ(Text("select FriendRef from " + table), ref) << table.toStdString();

        // A failing rewrite of the stock records takes the whole save back.
        o.FailStockRef(true);
        o.SetFriend(first, QStringLiteral("%1甲").arg(o.Kind));
        EXPECT_FALSE(o.Save(error));
        o.FailStockRef(false);
        EXPECT_TRUE(error.startsWith(o.StockRefStep + "时出错：")) << error.toStdString();
        EXPECT_EQ(Text("select FriendRef from t_Jxc_Account_Change"), ref);
        EXPECT_EQ(Scalar("select FriendID" + where), second);

        // An order deleted on another workstation is reported, not made again.
        ASSERT_TRUE(Exec("delete" + where));
        EXPECT_FALSE(o.Save(error));
        EXPECT_EQ(error, o.Missing);
        EXPECT_EQ(o.Key(), key);
    }
}

TEST_F(DocumentsDb, AFailingStepLeavesNothingWritten)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    s.FriendID = customer;
    s.FriendName = "华强五金";
    AddLine(s, "螺丝", 2, 1.5);
    AddLine(s, QString(201, QChar(u'长')), 1, 1); // longer than the column
    QString error;
    const int logsBefore = Scalar("select count(*) from t_Log");
    EXPECT_FALSE(TJxcSalesSave::Save(s, error));
    EXPECT_TRUE(error.startsWith("TJxcSalesDetail.DB_Insert时出错：")) << error.toStdString();
    EXPECT_EQ(s.SalesID, 0); // ready for another attempt
    EXPECT_EQ(s.DetailList().Items(0)->DetailID, 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales_Detail"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logsBefore);

    // A stored order changed with a failing line keeps its old lines,
    // totals and customer.
    s.DetailList().Items(1)->GoodsName = "垫片";
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    const int key = s.SalesID;
    s.FriendName = "改名";
    s.DetailList().Items(0)->Qty = 9;
    AddLine(s, QString(201, QChar(u'长')), 1, 1);
    EXPECT_FALSE(TJxcSalesSave::Save(s, error));
    EXPECT_EQ(s.SalesID, key);
    TJxcSales stored;
    ASSERT_TRUE(stored.LoadFromDB_BySalesID(key));
    ASSERT_TRUE(stored.DB_LoadDetails());
    EXPECT_EQ(stored.FriendName, "华强五金");
    EXPECT_EQ(stored.GoodsQty, 3);
    EXPECT_EQ(stored.GoodsMoney, 4);
    ASSERT_EQ(stored.DetailList().Count(), 2);
    EXPECT_EQ(stored.DetailList().Items(0)->Qty, 2);

    // An order that another workstation deleted is reported, not recreated.
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Jxc_Sales where SalesID=%1").arg(key)));
    s.DetailList().Items(2)->GoodsName = "垫圈";
    EXPECT_FALSE(TJxcSalesSave::Save(s, error));
    EXPECT_EQ(error, "TJxcSales.LoadFromDB_BySalesID时出错：该销售单已不存在");
}

TEST_F(DocumentsDb, PurchasePaymentsFeedThePaymentTrack)
{
    const int supplier = AddFriend(fkJxcSupplier, "宏达供应");
    TJxcPurchase p;
    p.FriendID = supplier;
    p.FriendName = "宏达供应";
    TJxcPurchaseDetailList lines;
    TJxcPurchaseDetail* a = lines.Add();
    a->GoodsName = "钢管";
    a->Qty = 10;
    a->Price = 7;
    TJxcPurchaseDetail* b = lines.Add();
    b->GoodsName = "弯头";
    b->Qty = 4;
    b->Price = 7.5;
    QString error;
    ASSERT_TRUE(TJxcPurchaseSave::Save(p, lines, error)) << error.toStdString();
    EXPECT_EQ(p.GoodsMoney, 100);

    // The automatic payment of 70 runs inside a transaction with the
    // recomputation; then 30 more is added to the stored sum.
    db.BeginTrans();
    ASSERT_TRUE(TJxcAccountChangeProcedure::DB_InsertRecord_ForPurchasePayment(
        p.PurchaseID, supplier, "", 70, "现金"));
    ASSERT_TRUE(TJxcPurchaseThreeStates::DB_Recompute(p.PurchaseID, error)) << error.toStdString();
    db.CommitTrans();
    ASSERT_TRUE(p.LoadFromDB_ByPurchaseID(p.PurchaseID));
    EXPECT_EQ(p.PaidMoney, 70);
    EXPECT_EQ(p.PaymentStateT(), nsSome);
    // A payment without business date dates the track by its creation.
    EXPECT_EQ(p.PaymentDateTime, TJxcAccountChangeDB::GetMaxBusinessDateTime_ByPurchaseID(p.PurchaseID));
    EXPECT_GT(p.PaymentDateTime, 0);
    EXPECT_EQ(Text("select FriendRef from t_Jxc_Account_Change"),
        TJxcFriendUtils::MakeFriendReferenceString(supplier, "宏达供应"));

    ASSERT_TRUE(TJxcPurchaseUtils::DB_UpdatePaidMoney_AddMoney(p.PurchaseID, 30));
    db.CommitTrans();
    ASSERT_TRUE(p.LoadFromDB_ByPurchaseID(p.PurchaseID));
    EXPECT_EQ(p.PaidMoney, 100);
    EXPECT_FALSE(TJxcPurchaseUtils::DB_UpdatePaidMoney_AddMoney(0, 30));

    // Received lines drop out of the still-to-receive text.
    a->StockInQty = 10;
    EXPECT_EQ(lines.GetNeedInGoodsText_500(), "弯头");
    EXPECT_EQ(lines.GetNeedInGoodsQty(), 4);
}

TEST_F(DocumentsDb, ChangingTheCustomerAsksWhenMoneyWasCollected)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    s.FriendID = customer;
    AddLine(s, "螺丝", 1, 5);
    QString error;
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    EXPECT_TRUE(TJxcSalesDB::CheckAllowChangeFriend(s.SalesID, nullptr));
    EXPECT_TRUE(ui.Messages.isEmpty());

    AddMoney(acSalesCollection, s.SalesID, customer, 2);
    AddMoney(acSalesCollection, s.SalesID, customer, 3);
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(TJxcSalesDB::CheckAllowChangeFriend(s.SalesID, nullptr));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, "更换客户");
    EXPECT_EQ(ui.Messages[0].Text, "本单客户已经执行过2次收款记录。\r\n\r\n真的要强行更换客户吗？");
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    EXPECT_TRUE(TJxcSalesDB::CheckAllowChangeFriend(s.SalesID, nullptr));

    // Purchase invoices are not counted; payments are.
    ASSERT_TRUE(Exec("insert into t_Jxc_Purchase_Invoice (InvoiceID, PurchaseID) values (1, 8)"));
    EXPECT_TRUE(TJxcPurchaseDB::CheckAllowChangeFriend(8, nullptr));
    AddMoney(acPurchasePayment, 8, customer, 4);
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(TJxcPurchaseDB::CheckAllowChangeFriend(8, nullptr));
    EXPECT_EQ(ui.Messages.last().Caption, "更换供应商");
    EXPECT_EQ(ui.Messages.last().Text, "本单供应商已经执行过1次付款记录。\r\n\r\n真的要更换供应商吗？\r\n");
}

TEST_F(DocumentsDb, EntryListsOfferAccountsAndCarrierNames)
{
    QComboBox combo;
    TJxcAccountChangeComboBox::FillAccountName(&combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, QStringList({"", "现金", "微信", "支付宝", "工商银行", "农业银行"}));

    // The newest row of a friend decides the preset account, even empty.
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    AddMoney(acSalesCollection, 1, customer, 1, 0, "建设银行");
    AddMoney(acSalesCollection, 1, customer, 1, 0, "");
    EXPECT_EQ(TJxcAccountChangeDB::GetLastAccountName_ByFriendID(customer), "");
    EXPECT_EQ(TJxcAccountChangeDB::GetLastAccountName_ByFriendID(0), "");
    TJxcAccountChangeComboBox::FillAccountName(&combo);
    items.clear();
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, QStringList({"", "建设银行", "", "现金", "微信", "支付宝", "工商银行", "农业银行"}));

    // Carrier names: with more than 50, typed waybill numbers and long
    // texts are left out.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, LogisticsName) values (%1, '物流%1')")
                     .arg(i + 1)));
    ASSERT_TRUE(Exec("insert into t_Jxc_Sales (SalesID, LogisticsName) values (100, '12')"));
    TStringList names;
    TJxcSalesDB::GetLogisticsNames_ExcludeExpressNo(names);
    EXPECT_EQ(names.Count(), 50);
    ASSERT_TRUE(Exec("insert into t_Jxc_Sales (SalesID, LogisticsName) values (101, '九个字的物流公司名')"));
    TJxcSalesDB::GetLogisticsNames_ExcludeExpressNo(names);
    EXPECT_EQ(names.Count(), 49);
    EXPECT_EQ(names.IndexOf("12"), -1);
    EXPECT_GE(names.IndexOf("物流7"), 0);

    // Reasons of one kind, sorted, between empty items (appended).
    for (const auto& [id, kind, reason] :
        {std::tuple {11, 3, "房租"}, {12, 3, "Abc"}, {13, 3, "房租"}, {14, 4, "水电"}})
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, Reason) "
                                "values (%1, %2, '%3')")
                     .arg(id)
                     .arg(kind)
                     .arg(reason)));
    QComboBox reasons;
    reasons.addItem("先有的");
    TJxcAccountChangeComboBox::FillReason(&reasons, 3);
    items.clear();
    for (int i = 0; i < reasons.count(); ++i)
        items << reasons.itemText(i);
    // The Chinese collation puts Chinese before Latin.
    EXPECT_EQ(items, QStringList({"先有的", "", "房租", "Abc", ""}));

    // Customers of the last 30 days' orders, newest first, no repeats, no 0.
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    const QString old = QDateTime::currentDateTime().addDays(-40).toString("yyyy-MM-dd hh:mm:ss");
    for (const auto& [id, friendID, when] :
        {std::tuple {201, 5, now}, {202, 0, now}, {203, 6, now}, {204, 5, now}, {205, 7, old}})
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, CreationDateTime) "
                                        "values (%1, %2, '%3')")
                             .arg(id)
                             .arg(friendID)
                             .arg(when)));
    EXPECT_EQ(TJxcSalesDB::GetRecentSalesFriendIDs(10), QList<int>({5, 6}));
    EXPECT_EQ(TJxcSalesDB::GetRecentSalesFriendIDs(1), QList<int>({5}));
}

// A saved order of two lines shipped twice through the order's own path:
// the ledger, the balances, the lines' delivered quantities and the order's
// stock-out track after a partial and a complete shipment; a shipment that
// fails (the order was deleted meanwhile) leaves nothing written.
TEST_F(DocumentsDb, ShippingAnOrderMovesStockAndCompletesItsStockOutTrack)
{
    ASSERT_TRUE(Exec(
        "insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty) values (1, '螺丝', '个', 10)"));
    ASSERT_TRUE(Exec(
        "insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty) values (2, '垫片', '个', 20)"));
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    s.FriendID = customer;
    s.FriendName = "华强五金";
    AddLine(s, "螺丝", 4, 1.5)->GoodsID = 1;
    AddLine(s, "垫片", 5, 0.2)->GoodsID = 2;
    QString error;
    ASSERT_TRUE(TJxcSalesSave::Save(s, error)) << error.toStdString();
    ASSERT_TRUE(s.LoadFromDB_BySalesID(s.SalesID));
    ASSERT_TRUE(s.DB_LoadDetails());
    ASSERT_EQ(s.DetailList().Count(), 2);
    const int screws = s.DetailList().Items(0)->DetailID;
    const int washers = s.DetailList().Items(1)->DetailID;
    auto lineOut = [&](int ADetailID) {
        return Float(
            QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=%1").arg(ADetailID));
    };
    auto stock = [&](int AGoodsID) {
        return Float(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=%1").arg(AGoodsID));
    };

    // First shipment: all the screws, 2 of the 5 washers.
    TJxcThisQtyList first;
    first.AddOne(screws, 4);
    first.AddOne(washers, 2);
    int outID = 0;
    ASSERT_TRUE(TJxcOrderStock::SalesStockOut(s, first, 0, "先发", &error, &outID)) << error.toStdString();
    TJxcSales stored;
    ASSERT_TRUE(stored.LoadFromDB_BySalesID(s.SalesID));
    EXPECT_EQ(stored.StockOutState, nsSome);
    EXPECT_EQ(stored.StockOutQty, 6);
    EXPECT_GT(stored.StockOutDateTime, 0);
    EXPECT_EQ(lineOut(screws), 4);
    EXPECT_EQ(lineOut(washers), 2);
    EXPECT_EQ(stock(1), 6);
    EXPECT_EQ(stock(2), 18);
    TJxcStockOut out;
    ASSERT_TRUE(out.LoadFromDB_ByOutID(outID));
    EXPECT_EQ(out.OutTimes, 1);
    EXPECT_EQ(out.FriendRef, TJxcFriendUtils::MakeFriendReferenceString(customer, "华强五金"));

    // The order vanished on another workstation: nothing of this shipment stays.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set SalesID=-SalesID where SalesID=%1").arg(s.SalesID)));
    TJxcThisQtyList rest;
    rest.AddOne(washers, 3);
    EXPECT_FALSE(TJxcOrderStock::SalesStockOut(s, rest, 0, QString(), &error));
    EXPECT_TRUE(error.startsWith("TJxcSales.LoadFromDB_BySalesID时出错\n")) << error.toStdString();
    EXPECT_EQ(stock(2), 18);
    EXPECT_EQ(lineOut(washers), 2);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Stock_Out"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Stock_Change"), 2);
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set SalesID=-SalesID where SalesID=%1").arg(-s.SalesID)));

    // Second shipment completes the order.
    ASSERT_TRUE(TJxcOrderStock::SalesStockOut(s, rest, 0, QString(), &error, &outID)) << error.toStdString();
    ASSERT_TRUE(stored.LoadFromDB_BySalesID(s.SalesID));
    EXPECT_EQ(stored.StockOutState, nsAll);
    EXPECT_EQ(stored.StockOutQty, 9);
    EXPECT_EQ(lineOut(washers), 5);
    EXPECT_EQ(stock(2), 15);
    ASSERT_TRUE(out.LoadFromDB_ByOutID(outID));
    EXPECT_EQ(out.OutTimes, 2);
    EXPECT_EQ(stored.StockOutDateTime, out.BusinessDateTime);
    TJxcStockChangeList ledger;
    ASSERT_TRUE(ledger.LoadRecords_BySalesID(s.SalesID));
    ASSERT_EQ(ledger.Count(), 3);
    EXPECT_EQ(ledger.SumOutQty_BySalesDetailID(washers), 5);
    EXPECT_EQ(ledger.SumOutQty_BySalesDetailID(screws), 4);
    const TJxcStockChange* last = ledger.Items(2);
    EXPECT_EQ(last->GoodsID, 2);
    EXPECT_EQ(last->Qty0, 18);
    EXPECT_EQ(last->Qty1, 15);

    // The purchase twin: one receipt of the whole line completes the stock-in track.
    const int supplier = AddFriend(fkJxcSupplier, "永固螺丝厂");
    TJxcPurchase p;
    p.FriendID = supplier;
    p.FriendName = "永固螺丝厂";
    TJxcPurchaseDetailList plines;
    TJxcPurchaseDetail* pl = plines.Add();
    pl->GoodsID = 1;
    pl->GoodsName = "螺丝";
    pl->Qty = 7;
    pl->Price = 1;
    ASSERT_TRUE(TJxcPurchaseSave::Save(p, plines, error)) << error.toStdString();
    TJxcThisQtyList in;
    in.AddOne(pl->DetailID, 7);
    ASSERT_TRUE(TJxcOrderStock::PurchaseStockIn(p, plines, in, 0, QString(), &error)) << error.toStdString();
    TJxcPurchase received;
    ASSERT_TRUE(received.LoadFromDB_ByPurchaseID(p.PurchaseID));
    EXPECT_EQ(received.StockInState, nsAll);
    EXPECT_EQ(received.StockInQty, 7);
    EXPECT_EQ(stock(1), 13);
}
