// Every statistics window, list footer and money summary against the same
// sums worked out here from the rows the shop entered. The rows sit on the
// first and last moments of "上月" and "昨天" and one second outside each;
// beside them an order deleted from its list, an order whose window was
// cancelled and a return, none of which counts. Each row's amounts are its
// own power of two, so a range a day off, a row counted twice or a sign
// turned gives a sum no right set of rows gives.

#include "GridTexts.h"
#include "PurchaseFixture.h"

#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/model/JxcSalesList.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/stock_reports/screens/JxcFormAccountChange.h"
#include "inventory/stock_reports/screens/JxcFormFriend.h"
#include "inventory/stock_reports/screens/JxcFormProduction.h"
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"
#include "inventory/stock_reports/screens/JxcStatForms.h"
#include "support/ModalDriver.h"
#include "support/TreeNodeClick.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace rangesumstest_detail {

using namespace gridtexts;

// A shown number: "￥1,234.50" is 1234.5; NaN when the text holds none.
double Shown(QString AText)
{
    AText.remove(u'￥').remove(u',').remove(u' ');
    bool ok = false;
    const double v = AText.toDouble(&ok);
    // An unreadable text becomes NaN and not 0. NaN equals nothing, not even itself, so an empty
    // cell fails a comparison even where the expected sum is 0.
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

// Converts a column cell by cell and keeps the row order, so entry r belongs to the key in row r.
QList<double> ShownColumn(TDBGridEh* AGrid, const QString& AField)
{
    QList<double> out;
    for (const QString& text : Column(AGrid, AField))
        out << Shown(text);
    return out;
}

// One moment of the fixture and the amounts of what was entered at it.
struct Moment {
    QDateTime When;
    double Unit; // 2^i: every amount of the moment's rows is a multiple of it
};

// Sums of the rows of a set of moments, each amount its unit times a factor.
struct Sums {
    int Count = 0;
    double Units = 0;
    // Adding up distinct powers of two gives a sum that only one set of moments can produce. Units
    // 2, 4 and 8 make 14, and 14 cannot be reached with any other choice.
    void Add(const Moment& AMoment)
    {
        ++Count;
        Units += AMoment.Unit;
    }
};

// Fills a shop with one set of rows per moment and works out the expected sums from the same
// moments. SetUp only computes the moments; a test calls EnterShop() to store the rows, then
// compares a window with Group() for its rows and Total() for its footer.
class RangeSumsDb : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        // Everything is placed relative to the real date, because the windows under test work out
        // "上月" and "昨天" from the clock.
        const QDate today = QDate::currentDate();
        const QDate thisMonth(today.year(), today.month(), 1);
        // Taken from the first of this month, so the result is again a first of the month and
        // January leads to December of the year before.
        const QDate lastMonth = thisMonth.addMonths(-1);
        const QDate yesterday = today.addDays(-1);
        const QTime midnight(0, 0);
        const QTime lastSecond(23, 59, 59);
        // The ranges, as a shop reads them on a calendar.
        PreMonth = {QDateTime(lastMonth, midnight), QDateTime(thisMonth, midnight)};
        // The end of a range is the midnight after it and does not belong to it. Yesterday's last
        // second counts, today's first moment does not.
        Yesterday = {QDateTime(yesterday, midnight), QDateTime(today, midnight)};
        // The two groups can overlap. On the 1st of a month the last second of last month is also
        // yesterday's last second. Both moments are kept, each with its own unit, and the range
        // test decides for each where it counts.
        const QDateTime at[] = {
            QDateTime(lastMonth.addDays(-1), lastSecond), // the second before "上月"
            QDateTime(lastMonth, midnight), // its first moment
            QDateTime(lastMonth.addDays(9), QTime(12, 0)),
            QDateTime(thisMonth.addDays(-1), lastSecond), // its last second
            QDateTime(thisMonth, midnight), // the first moment after it
            QDateTime(yesterday.addDays(-1), lastSecond), // the second before "昨天"
            QDateTime(yesterday, midnight), QDateTime(yesterday, lastSecond),
            QDateTime(today, midnight), // the first moment after "昨天"
        };
        // The nine moments get the units 1, 2, 4 up to 256. The units and the factors used with
        // them are exact in binary, so the sums can be compared for equality without a tolerance.
        double unit = 1;
        for (const QDateTime& when : at) {
            Moments.append({when, unit});
            unit *= 2;
        }
    }
    // Takes the windows and openers out of the registries, which outlive the test, before the base
    // class clears up the rest.
    void TearDown() override
    {
        for (TTabModuleID id : {TTabModuleID::tmJxcReturn, TTabModuleID::tmJxcAccountChange,
                 TTabModuleID::tmJxcCustomer, TTabModuleID::tmJxcSupplier, TTabModuleID::tmJxcProduction})
            TModuleFormRegistry::Unregister(id);
        TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"), {});
        // The openers of the statistics windows are removed by the names that class reports, so
        // the names need not be repeated here.
        for (const QString& name : TJxcStatForms_UI::OpenerNames())
            TBusinessModules::RegisterOpener(name, nullptr);
        PurchaseDb::TearDown();
    }

    // Written to the second, which is enough to keep 23:59:59 apart from the midnight that
    // follows.
    static QString Sql(const QDateTime& AWhen)
    {
        return AWhen.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Includes the start and excludes the end, so two ranges that meet share no moment.
    static bool In(const QPair<QDateTime, QDateTime>& ARange, const QDateTime& AWhen)
    {
        return AWhen >= ARange.first && AWhen < ARange.second;
    }

    // The shop: two customers, two suppliers, two salesmen and two goods
    // taking turns over the moments; at each moment a sales order, a
    // purchase order, one money row of each kind and a production order.
    void EnterShop()
    {
        AddGoods(1, QStringLiteral("螺丝"), 0, 0, QString(), 0, 0, 0.5);
        AddGoods(2, QStringLiteral("垫片"), 0, 0, QString(), 0, 0, 0.5);
        // The second argument is the friend's kind. The statistics are later keyed by these names,
        // so the four have to differ.
        Customers = {AddFriend(0, QStringLiteral("甲商行")), AddFriend(0, QStringLiteral("乙公司"))};
        Suppliers = {AddFriend(1, QStringLiteral("宏达供应")), AddFriend(1, QStringLiteral("永发建材"))};
        for (int i = 0; i < Moments.size(); ++i) {
            const Moment& m = Moments[i];
            // Orders get the keys 10 to 18, used alike for sales, purchases and productions. Line
            // and money keys are ten times that plus a small number, 101 for the first, and do not
            // collide.
            const int id = 10 + i;
            // Even moments go to the first customer, supplier, salesman and goods, odd moments to
            // the second. The grouping functions in the tests rely on the same rule.
            const int who = i % 2;
            // The chained arg() calls fill the markers from the lowest number up, so their order
            // has to follow the column list. %10 is read as one marker and not as %1 followed by a
            // zero.
            ASSERT_TRUE(Exec(QStringLiteral(
                "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, SalesMan, GoodsQty, GoodsMoney, "
                "GoodsCostMoney, OtherCostMoney, Profit, CollectedMoney, InvoicedMoney, StockOutQty, "
                "CollectionState, StockOutState, InvoiceState, CreationDateTime) values (%1, %2, '%3', '%4', "
                "%5, %6, %7, %8, %9, 0, 0, 0, 0, 0, 0, '%10')")
                                 .arg(id)
                                 .arg(Customers[who])
                                 .arg(who ? QStringLiteral("乙公司") : QStringLiteral("甲商行"))
                                 .arg(SalesMen[who])
                                 .arg(m.Unit)
                                 .arg(m.Unit * SalesMoney)
                                 .arg(m.Unit * SalesCost)
                                 .arg(m.Unit * SalesOther)
                                 .arg(m.Unit * (SalesMoney - SalesCost - SalesOther))
                                 .arg(Sql(m.When))))
                << db.LastExceptionMessage.toStdString();
            // Two lines of half the quantity each: a sum over the order
            // joined to its lines counts it twice.
            for (int row = 1; row <= 2; ++row)
                AddSalesLine(id * 10 + row, id, row, 1 + who,
                    who ? QStringLiteral("垫片") : QStringLiteral("螺丝"), m.Unit / 2, SalesMoney);
            // The money is 0.75 of the unit and the quantity the unit itself. The moment with unit
            // 4 gets a purchase of 3.00 with a quantity of 4.
            ASSERT_TRUE(Exec(QStringLiteral(
                "insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, GoodsMoney, GoodsQty, "
                "PaidMoney, InvoicedMoney, StockInQty, PaymentState, StockInState, InvoiceState, "
                "CreationDateTime) values (%1, %2, 'S', %3, %4, 0, 0, 0, 0, 0, 0, '%5')")
                                 .arg(id)
                                 .arg(Suppliers[who])
                                 .arg(m.Unit * PurchaseMoney)
                                 .arg(m.Unit)
                                 .arg(Sql(m.When))))
                << db.LastExceptionMessage.toStdString();
            // Split into two lines for the same reason as the sales order. The quantity marker is
            // used twice, once quoted as the text the user typed and once as the number.
            for (int row = 1; row <= 2; ++row)
                ASSERT_TRUE(
                    Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, "
                                        "RowNo, GoodsID, GoodsName, QtyKind, QtyStr, Qty, Price, Money, "
                                        "StockInQty, Remark) values (%1, %2, %3, %4, 'G', 0, '%5', %5, "
                                        "%6, %7, 0, '')")
                             .arg(id * 10 + row)
                             .arg(id)
                             .arg(row)
                             .arg(1 + who)
                             .arg(m.Unit / 2)
                             .arg(PurchaseMoney)
                             .arg(m.Unit / 2 * PurchaseMoney)))
                    << db.LastExceptionMessage.toStdString();
            // Collection, payment, other income, other expense.
            for (int kind = 1; kind <= 4; ++kind) {
                // The factor depends on the kind, so the four kinds at one moment have different
                // amounts and a row counted under the wrong kind changes the sum.
                const double money = m.Unit * MoneyOf[kind];
                // Kinds 1 and 3 bring money in, 2 and 4 take it out. The amount goes into one of
                // the two columns and the other gets 0.
                const bool in = kind == 1 || kind == 3;
                // A collection is tied to the sales order and its customer, a payment to the
                // purchase order and its supplier. The other two kinds have 0 for orders and
                // friend. Both date columns get the same moment, so a list may filter by either.
                ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, "
                                                "AccountChangeAction, SalesID, PurchaseID, FriendID, "
                                                "InMoney, OutMoney, CreationDateTime, BusinessDateTime) "
                                                "values (%1, %2, %3, %4, %5, %6, %7, '%8', '%8')")
                                     .arg(id * 10 + kind)
                                     .arg(kind)
                                     .arg(kind == 1 ? id : 0)
                                     .arg(kind == 2 ? id : 0)
                                     .arg(kind == 1      ? Customers[who]
                                             : kind == 2 ? Suppliers[who]
                                                         : 0)
                                     .arg(in ? money : 0)
                                     .arg(in ? 0 : money)
                                     .arg(Sql(m.When))))
                    << db.LastExceptionMessage.toStdString();
            }
            // The quantity is written as a whole number. The units are whole from 1 to 256, so the
            // conversion loses nothing.
            ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, "
                                            "ProductionQty, ProductionState, TotalMaterialMoney, OtherCost, "
                                            "CreationDateTime) values (%1, 1, '书架', %2, 0, %3, %4, '%5')")
                                 .arg(id)
                                 .arg(qint64(m.Unit))
                                 .arg(m.Unit * ProductionMaterial)
                                 .arg(m.Unit * ProductionOther)
                                 .arg(Sql(m.When))))
                << db.LastExceptionMessage.toStdString();
        }
        db.CommitTrans();

        // What counts nowhere, inside both ranges: a sales and a purchase
        // order deleted from their lists, an order whose window was
        // cancelled and a return of the same goods.
        for (const QDateTime& when : {PreMonth.first.addDays(1), Yesterday.first.addSecs(3600)}) {
            // The first key is 1001, well above the keys 10 to 18 of the orders that count.
            const int id = ++Outsiders;
            ASSERT_TRUE(
                Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, FriendName, SalesMan, "
                                    "GoodsQty, GoodsMoney, GoodsCostMoney, OtherCostMoney, Profit, "
                                    "CreationDateTime) values (%1, %2, '甲商行', '%3', 1000, 1000, 1, "
                                    "1, 998, '%4')")
                         .arg(id)
                         .arg(Customers[0])
                         .arg(SalesMen[0])
                         .arg(Sql(when))));
            // The single line carries the whole quantity of 1000. That is more than the 511 of all
            // the moments together, so one leftover line would be plain to see in a goods sum.
            AddSalesLine(id, id, 1, 1, QStringLiteral("螺丝"), 1000, 1);
            ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, "
                                            "GoodsMoney, GoodsQty, CreationDateTime) values (%1, %2, 'S', "
                                            "1000, 1000, '%3')")
                                 .arg(id)
                                 .arg(Suppliers[0])
                                 .arg(Sql(when))));
            ASSERT_TRUE(
                Exec(QStringLiteral("insert into t_Jxc_Return (ReturnID, FriendID, FriendName, "
                                    "GoodsQty, GoodsMoney, CreationDateTime) values (%1, %2, '甲商行', "
                                    "3000, 3000, '%3')")
                         .arg(id)
                         .arg(Customers[0])
                         .arg(Sql(when))));
            // The return and its line stay in the database on purpose. They lie inside the ranges
            // with 3000 each and must still not appear in a sales figure.
            ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Return_Detail (DetailID, ReturnID, RowNo, "
                                            "GoodsID, GoodsName, Qty, Price, Money) values (%1, %1, 1, 1, "
                                            "'螺丝', 3000, 1, 3000)")
                                 .arg(id)));
            db.CommitTrans();
            QString error;
            // Deleted by the same code the lists use, lines included, so the test covers what that
            // deletion leaves behind.
            ASSERT_TRUE(TJxcSalesDelete::Delete(id, error)) << error.toStdString();
            ASSERT_TRUE(TJxcPurchaseDelete::Delete(id, error)) << error.toStdString();
        }
        // One date in last month and one yesterday, so that an order stored by mistake would fall
        // into one of the tested ranges.
        for (const QDate& day : {PreMonth.first.date().addDays(2), Yesterday.first.date()}) {
            TJxcDlgSales dlg;
            ASSERT_TRUE(dlg.Init_ForAdd(Customers[0]));
            dlg.show();
            ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 1));
            // 5000 is a quantity no set of moments can add up to, which makes a cancelled order
            // easy to recognise in a wrong sum.
            ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(5000));
            dlg.dtpCreationDateTime->setDate(day);
            // Cancelled after a line was entered and the date changed, when there is something to
            // lose. The window must close without storing it.
            dlg.btnCancel->click();
            ASSERT_FALSE(dlg.isVisible());
        }
        // Checked once here, before any window is compared, so a leftover order is reported for
        // what it is and not as a puzzling difference in some sum.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")), Moments.size())
            << "a deleted or cancelled order stored";
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Purchase")), Moments.size())
            << "a deleted order stored";
    }

    // The moments' units by a key of each moment, over those in ARange (all
    // without one).
    QMap<QString, Sums> Group(const std::function<QString(int)>& AKey,
        const std::optional<QPair<QDateTime, QDateTime>>& ARange = std::nullopt) const
    {
        QMap<QString, Sums> out;
        // Only moments inside the range create a key. A window that shows a customer without
        // orders in the range would have a row more than expected and fail.
        for (int i = 0; i < Moments.size(); ++i)
            if (!ARange || In(*ARange, Moments[i].When))
                out[AKey(i)].Add(Moments[i]);
        return out;
    }
    // Uses one empty key for everything. If no moment lies in the range, value() gives sums of
    // zero.
    Sums Total(const std::optional<QPair<QDateTime, QDateTime>>& ARange = std::nullopt) const
    {
        return Group([](int) { return QString(); }, ARange).value(QString());
    }

    // The position in this list is what links a moment to its rows: the order key is 10 plus the
    // index, and whether the index is even or odd picks the people and goods.
    QList<Moment> Moments;
    QPair<QDateTime, QDateTime> PreMonth;
    QPair<QDateTime, QDateTime> Yesterday;
    QList<int> Customers;
    QList<int> Suppliers;
    // Picked by even or odd index, like the customers, and written into the order as plain text.
    const QStringList SalesMen = {QStringLiteral("小王"), QStringLiteral("小李")};
    // Increased before use, so the first key handed out is 1001.
    int Outsiders = 1000;
    // Each amount of a moment's rows: its unit times these.
    static constexpr double SalesMoney = 1.25;
    // Cost and other cost leave 1.25 - 0.5 - 0.25 = 0.5 of the unit as profit. The factors differ
    // enough for swapped columns to show.
    static constexpr double SalesCost = 0.5;
    static constexpr double SalesOther = 0.25;
    static constexpr double PurchaseMoney = 0.75;
    // Entry 0 fills the unused place so that the kinds 1 to 4 can serve as the index.
    static constexpr double MoneyOf[] = {0, 1.25, 0.75, 0.5, 0.25}; // by money kind
    static constexpr double ProductionMaterial = 1.5;
    static constexpr double ProductionOther = 0.5;
};

// A window's rows, one per key shown in AKeyField: each column's numbers.
QMap<QString, QList<double>> Rows(TDBGridEh* AGrid, const QString& AKeyField, const QStringList& AFields)
{
    // The result is sorted by key, like the expected map it is compared with, so the order of the
    // rows in the window plays no part.
    QMap<QString, QList<double>> out;
    const QStringList keys = Column(AGrid, AKeyField);
    QList<QList<double>> columns;
    for (const QString& f : AFields)
        columns << ShownColumn(AGrid, f);
    for (int r = 0; r < keys.size(); ++r) {
        // If a key is shown in two rows, the numbers of both end up in one list. That list is then
        // longer than the expected one, and the split group is noticed.
        QList<double>& row = out[keys[r].trimmed()];
        // A column shorter than the key column yields NaN for the missing cell, which cannot equal
        // an expected number.
        for (const QList<double>& c : columns)
            row << c.value(r, std::numeric_limits<double>::quiet_NaN());
    }
    return out;
}

// Reads the footers in the order of the given fields. A footer without a readable number becomes
// NaN and fails its comparison.
QList<double> Footers(TDBGridEh* AGrid, const QStringList& AFields)
{
    QList<double> out;
    for (const QString& f : AFields)
        out << Shown(Footer(AGrid, f));
    return out;
}

// The numbers of a group's sums in the order of a window's columns: the
// count, then the units times each factor.
QList<double> Expected(const Sums& ASums, std::initializer_list<double> AFactors, int ARowsEach = 1)
{
    // The count is multiplied by the rows each order contributes: 3 orders of two lines count 6 in
    // a goods window. The units are not multiplied, since two halves make up the whole quantity.
    QList<double> out = {double(ASums.Count * ARowsEach)};
    // With units adding up to 14, the factors 1 and 1.25 give a quantity of 14 and an amount of
    // 17.5.
    for (double f : AFactors)
        out << ASums.Units * f;
    return out;
}

// Writes a line per key with two decimals, for the failure message, where the two maps can then be
// compared by eye.
std::string Dump(const QMap<QString, QList<double>>& ARows)
{
    std::string out;
    for (auto it = ARows.begin(); it != ARows.end(); ++it) {
        out += it.key().toStdString() + ":";
        for (double v : it.value())
            out += " " + QString::number(v, 'f', 2).toStdString();
        out += "\n";
    }
    return out;
}

void ShowAndSettle(QWidget& AWindow)
{
    // A generous size gives the rows room in the viewport, since the tests click on cells and tree
    // nodes by their position.
    AWindow.resize(1300, 700);
    AWindow.show();
    QApplication::processEvents(); // the first showing's load
}

} // namespace rangesumstest_detail

using namespace rangesumstest_detail;

// The day, month and year windows of sales and purchases: every order ever
// entered, in the row of the day, month or year it was entered on, from the
// last second of a day to the first of the next.
TEST_F(RangeSumsDb, EveryPeriodRowSumsTheOrdersOfItsPeriod)
{
    // Called at the start of the test, since SetUp does not store the shop's rows.
    EnterShop();
    TJxcStatScreensSetup::Register();
    // Month and day are padded with a blank to two places, so March 5 becomes "年 3月 5日" after the
    // year. The texts have to match the window's exactly, because Rows() trims the ends and not
    // the middle.
    const auto dayKey = [this](int i) {
        const QDate d = Moments[i].When.date();
        return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month(), 2).arg(d.day(), 2);
    };
    const auto monthKey = [this](int i) {
        const QDate d = Moments[i].When.date();
        return QStringLiteral("%1年%2月").arg(d.year()).arg(d.month(), 2);
    };
    // The shop's moments can lie in two years when the test runs early in January or February, and
    // the year window then needs a row for each.
    const auto yearKey = [this](int i) { return QStringLiteral("%1年").arg(Moments[i].When.date().year()); };
    // The order is fixed by Expected(): the count first, then one column per factor.
    const QStringList salesFields = {QStringLiteral("Sum_RecordCount"), QStringLiteral("Sum_GoodsQty"),
        QStringLiteral("Sum_GoodsMoney"), QStringLiteral("Sum_GoodsCostMoney"),
        QStringLiteral("Sum_OtherCostMoney"), QStringLiteral("Sum_Profit")};
    // Purchases have no cost or profit columns. The first three fields, count, quantity and money,
    // fit the count and the two purchase factors.
    const QStringList purchaseFields = salesFields.mid(0, 3);
    const std::initializer_list<double> salesFactors
        = {1, SalesMoney, SalesCost, SalesOther, SalesMoney - SalesCost - SalesOther};
    const std::initializer_list<double> purchaseFactors = {1, PurchaseMoney};
    // Each case brings its own way of making the window and of naming a period, so the six windows
    // share one body. Sales chooses between the two sets of fields and factors and the type of
    // list to look for.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TJxcStatForm_BaseGrid>()> Make;
        std::function<QString(int)> Key;
        bool Sales;
    };
    const Case cases[] = {
        {"sales by day", [] { return std::make_unique<TJxcStatForm_SalesSummaryByDay>(); }, dayKey, true},
        {"sales by month", [] { return std::make_unique<TJxcStatForm_SalesSummaryByMonth>(); }, monthKey,
            true},
        {"sales by year", [] { return std::make_unique<TJxcStatForm_SalesSummaryByYear>(); }, yearKey, true},
        {"purchases by day", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByDay>(); }, dayKey,
            false},
        {"purchases by month", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByMonth>(); },
            monthKey, false},
        {"purchases by year", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByYear>(); }, yearKey,
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window per case, destroyed at the end of the round.
        const std::unique_ptr<TJxcStatForm_BaseGrid> form = c.Make();
        ShowAndSettle(*form);
        const QStringList& fields = c.Sales ? salesFields : purchaseFields;
        const std::initializer_list<double>& factors = c.Sales ? salesFactors : purchaseFactors;
        QMap<QString, QList<double>> expected;
        // No range is given, so all nine moments count. These windows show everything that was
        // entered.
        const QMap<QString, Sums> groups = Group(c.Key);
        for (auto it = groups.begin(); it != groups.end(); ++it)
            expected[it.key()] = Expected(it.value(), factors);
        const QMap<QString, QList<double>> shown = Rows(form->Grid1, QStringLiteral("FDateString"), fields);
        // Compares keys and numbers in one step. A missing period, an extra one and a wrong sum
        // all fail here, and the two dumps show which it was.
        EXPECT_EQ(shown, expected) << "shown:\n" << Dump(shown) << "expected:\n" << Dump(expected);
        // The footer must equal the sum over all moments, which also catches a total that left out
        // a row.
        EXPECT_EQ(Footers(form->Grid1, fields), Expected(Total(), factors));
        // Each row's records, opened from it: the orders of that period.
        const QStringList periods = Column(form->Grid1, QStringLiteral("FDateString"));
        for (int r = 0; r < periods.size(); ++r) {
            SCOPED_TRACE(periods[r].toStdString());
            const QModelIndex cell = form->Grid1->model()->index(r, 0);
            // Clicking the row makes it the current one, and the button used below opens the
            // records of the current row.
            QTest::mouseClick(
                form->Grid1->viewport(), Qt::LeftButton, {}, form->Grid1->visualRect(cell).center());
            // Filled by the handler. If the window did not open, the list stays empty and the
            // comparison at the end of the round fails.
            QList<double> records;
            modaldriver::WhenShown<TJxcDlgBusinessRecords>([&](TJxcDlgBusinessRecords* D) {
                TDBGridEh* grid = c.Sales
                    ? static_cast<TBaseFrameDataGrid*>(D->findChild<TJxcFrameSalesGrid*>())->Grid1
                    : D->findChild<TJxcFramePurchaseGrid*>()->Grid1;
                // Three numbers in the order of the summary row: how many records, their quantity
                // and their money.
                records << grid->model()->rowCount()
                        << Footers(grid, {QStringLiteral("GoodsQty"), QStringLiteral("GoodsMoney")});
                // The window has to be closed from inside the handler for the click that opened it
                // to return.
                D->reject();
            });
            form->btnShowRecords->click();
            // The first three numbers of the period's row must match its own records, so the
            // summary and the list behind it are held to the same limits of the period.
            EXPECT_EQ(records, expected.value(periods[r].trimmed()).mid(0, 3));
        }
    }
}

// The windows over a range picked in their left tree ("上月"): customers,
// salesmen, suppliers and goods, each row and each footer.
TEST_F(RangeSumsDb, EveryRangeWindowSumsTheOrdersOfLastMonth)
{
    EnterShop();
    // The same six figures as in the period windows, under field names that begin with a small
    // letter here.
    const QStringList salesFields = {QStringLiteral("sum_RecordCount"), QStringLiteral("sum_GoodsQty"),
        QStringLiteral("sum_GoodsMoney"), QStringLiteral("sum_GoodsCostMoney"),
        QStringLiteral("sum_OtherCostMoney"), QStringLiteral("sum_Profit")};
    const std::initializer_list<double> salesFactors
        = {1, SalesMoney, SalesCost, SalesOther, SalesMoney - SalesCost - SalesOther};
    // The goods windows have a count, a quantity and an amount, but no cost or profit.
    const QStringList goodsFields
        = {QStringLiteral("count_records"), QStringLiteral("sum_Qty"), QStringLiteral("sum_Money")};
    // The same even and odd rule by which the rows were stored. The three functions differ only in
    // the names they give.
    const auto byCustomer = [](int i) { return QString(i % 2 ? "乙公司" : "甲商行"); };
    const auto bySupplier = [](int i) { return QString(i % 2 ? "永发建材" : "宏达供应"); };
    const auto byGoods = [](int i) { return QString(i % 2 ? "垫片" : "螺丝"); };
    // Unlike the period cases, a case carries its own fields and factors, since the goods windows
    // count lines and have fewer columns.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TJxcStatForm_RangeSummary>()> Make;
        QString KeyField;
        std::function<QString(int)> Key;
        QStringList Fields;
        std::initializer_list<double> Factors;
        int RowsEach = 1; // rows counted per order: the goods windows count lines
    };
    const Case cases[] = {
        {"sales by customer", [] { return std::make_unique<TJxcFormSalesSummaryByFriend>(); },
            QStringLiteral("Calc_FriendNameContactName"), byCustomer, salesFields, salesFactors},
        {"sales by salesman", [] { return std::make_unique<TJxcFormSalesSummaryBySalesMan>(); },
            QStringLiteral("Salesman"), [this](int i) { return SalesMen[i % 2]; }, salesFields, salesFactors},
        {"purchases by supplier", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByFriend>(); },
            QStringLiteral("Calc_FriendNameContactName"), bySupplier, salesFields.mid(0, 3),
            {1, PurchaseMoney}},
        {"sales by goods", [] { return std::make_unique<TJxcStatForm_GoodsSalesSummaryByGoods>(); },
            QStringLiteral("Calc_GoodsName"), byGoods, goodsFields, {1, SalesMoney}, 2},
        {"purchases by goods", [] { return std::make_unique<TJxcStatForm_GoodsPurchaseSummaryByGoods>(); },
            QStringLiteral("Calc_GoodsName"), byGoods, goodsFields, {1, PurchaseMoney}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TJxcStatForm_RangeSummary> form = c.Make();
        ShowAndSettle(*form);
        // The range is chosen by clicking in the tree as a user would, so the window's own idea of
        // last month is tested against the one computed in SetUp.
        treenodeclick::Click(form->TreeRange, QStringLiteral("上月"));
        QMap<QString, QList<double>> expected;
        // Only the moments of last month. Its last second belongs to it and the midnight after it
        // does not, which is where a wrong limit would show.
        const QMap<QString, Sums> groups = Group(c.Key, PreMonth);
        for (auto it = groups.begin(); it != groups.end(); ++it)
            expected[it.key()] = Expected(it.value(), c.Factors, c.RowsEach);
        QMap<QString, QList<double>> shown;
        // A friend's name is shown with its contact ("甲商行，张三"): keyed by the name.
        const QMap<QString, QList<double>> rows = Rows(form->Grid1, c.KeyField, c.Fields);
        for (auto it = rows.begin(); it != rows.end(); ++it)
            shown[it.key().section(u'，', 0, 0)] = it.value();
        // Both maps are printed on failure, because a bare difference would not say which customer
        // or goods is off.
        EXPECT_EQ(shown, expected) << "shown:\n" << Dump(shown) << "expected:\n" << Dump(expected);
        // The goods windows sum no count in their footer.
        const int first = c.KeyField == QLatin1String("Calc_GoodsName") ? 1 : 0;
        // Where the count has no footer it is dropped from the fields and from the expected
        // numbers alike, so the remaining positions still correspond.
        EXPECT_EQ(Footers(form->Grid1, c.Fields.mid(first)),
            Expected(Total(PreMonth), c.Factors, c.RowsEach).mid(first));
    }
}

// The sales, purchase, money and production lists of "昨天": their
// footers, and the money summary's lines.
TEST_F(RangeSumsDb, EveryListFooterSumsYesterdaysRows)
{
    EnterShop();
    // In the middle of a month this covers the units 64 and 128, two rows with 192 units. Early in
    // a month moments of the other group can fall on yesterday too, and the range test includes
    // them.
    const Sums y = Total(Yesterday);
    // Finds the tree node that belongs to a menu action and clicks it by its text, then lets the
    // pending events run so the list has reloaded before it is read.
    const auto clickNode = [](TFrameGeneralMenuTree* ATree, QAction* AItem) {
        QTreeWidgetItem* node = TTreeViewHelper::FindNodeByMenuItem(ATree->tvMenu, AItem);
        ASSERT_NE(node, nullptr) << AItem->text().toStdString();
        treenodeclick::Click(ATree->tvMenu, node->text(0));
        QApplication::processEvents();
    };
    {
        SCOPED_TRACE("sales");
        TJxcFormSales form;
        ShowAndSettle(form);
        clickNode(form.frmTree, form.menuSalesDateTime_Yesterday);
        // With 192 units the quantity is 192, the money 240 and the profit 96. The leading count
        // is cut off with mid(1), as the sales list has no footer for it.
        EXPECT_EQ(
            Footers(form.frmMaster->Grid1,
                {QStringLiteral("GoodsQty"), QStringLiteral("GoodsMoney"), QStringLiteral("GoodsCostMoney"),
                    QStringLiteral("OtherCostMoney"), QStringLiteral("Profit")}),
            Expected(y, {1, SalesMoney, SalesCost, SalesOther, SalesMoney - SalesCost - SalesOther}).mid(1));
        // The count left out above is checked here by the number of rows.
        EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), y.Count);
    }
    {
        SCOPED_TRACE("purchases");
        TJxcFormPurchase form;
        ShowAndSettle(form);
        clickNode(form.frmTree, form.menuCreationDateTime_Yesterday);
        // Purchases have two footers to compare, the quantity and 0.75 of the units in money,
        // which is 144 for 192 units.
        EXPECT_EQ(Footers(form.frmMaster->Grid1, {QStringLiteral("GoodsQty"), QStringLiteral("GoodsMoney")}),
            Expected(y, {1, PurchaseMoney}).mid(1));
        EXPECT_EQ(form.frmMaster->Grid1->model()->rowCount(), y.Count);
    }
    {
        SCOPED_TRACE("money");
        // The money window is created through the registry, so its class has to be registered
        // before the lookup. TearDown takes it out again.
        TJxcFriendReturnIncomeSetup::Register();
        TTabModuleDefineList table;
        table.Init_Defines();
        const TFormClass made
            = TModuleFormRegistry::Find(*table.Find_ByModuleID(TTabModuleID::tmJxcAccountChange));
        ASSERT_TRUE(made.Create);
        std::unique_ptr<TJxcFormAccountChange> form(
            qobject_cast<TJxcFormAccountChange*>(made.Create(nullptr)));
        ASSERT_NE(form, nullptr);
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete
        // it a second time.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        ShowAndSettle(*form);
        clickNode(form->frmTree, form->menuDateTime_Yesterday);
        // Ordered by money kind, collection, payment, other income and other expense, so that kind
        // - 1 finds the list.
        TJxcFrameAccountChangeGrid0* lists[]
            = {form->frmGrid1, form->frmGrid2, form->frmGrid3, form->frmGrid4};
        // Each of the four lists must sum its own kind alone. The factors differ, so a row in the
        // wrong list cannot go unnoticed.
        for (int kind = 1; kind <= 4; ++kind)
            EXPECT_EQ(
                Shown(Footer(lists[kind - 1]->Grid1, QStringLiteral("Calc_Money"))), y.Units * MoneyOf[kind])
                << "kind " << kind;
        // For 192 units the income is 192 × 1.75 = 336 and the expense 192 × 1 = 192, which leaves
        // 144.
        const double in = y.Units * (MoneyOf[1] + MoneyOf[3]);
        const double out = y.Units * (MoneyOf[2] + MoneyOf[4]);
        // The balance is the last line of the summary, so the end of the text is compared. The
        // three numbers are filled in together and are formatted with two decimals like the text
        // shown.
        EXPECT_TRUE(form->frmListView->RichEdit1->toPlainText().endsWith(
            QStringLiteral("收支结余= %1 - %2 = %3")
                .arg(QString::number(in, 'f', 2), QString::number(out, 'f', 2),
                    QString::number(in - out, 'f', 2))))
            << form->frmListView->RichEdit1->toPlainText().toStdString();
    }
    {
        SCOPED_TRACE("production");
        TJxcProductionScreensSetup::Register();
        // The lookup gets a definition made on the spot that has only the module's key filled in;
        // the full table of modules is not needed here.
        const TFormClass made
            = TModuleFormRegistry::Find(TTabModuleDefine {TTabModuleID::tmJxcProduction, {}, {}});
        ASSERT_TRUE(made.Create);
        std::unique_ptr<QWidget> widget(made.Create(nullptr));
        auto* form = qobject_cast<TJxcFormProduction*>(widget.get());
        ASSERT_NE(form, nullptr);
        // As with the money window, the pointer is the owner and closing must not delete.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        ShowAndSettle(*form);
        clickNode(form->frmTree, form->menuAll_Yesterday);
        // The total cost is worked out from its two parts, 1.5 + 0.5 = 2 per unit, so its footer
        // must equal the sum of the two footers before it. For 192 units that is 288 + 96 = 384.
        EXPECT_EQ(Footers(form->frmMain->Grid1,
                      {QStringLiteral("ProductionQty"), QStringLiteral("TotalMaterialMoney"),
                          QStringLiteral("OtherCost"), QStringLiteral("Calc_TotalCost")}),
            Expected(y, {1, ProductionMaterial, ProductionOther, ProductionMaterial + ProductionOther})
                .mid(1));
    }
}
