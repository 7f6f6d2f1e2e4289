/*
 * Guards the shared value types: rectangle edges, enum ordinals, state texts, record defaults and
 * the arithmetic of TDateTimeRange. A range is two doubles counted in days, so its tests convert
 * to minutes before comparing. The ordinal and text checks belong together, because an enum value
 * is the index into its text table: moving a value changes the meaning of stored data and also
 * picks the wrong text. No test depends on another.
 */
#include "utils/text/BLL_Type.h"
#include "utils/text/KestDateTimeTypes.h"
#include "utils/text/KestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sharedtypestest_detail {

// One minute as a fraction of a day, the unit of the range's two ends.
constexpr double kMinute = 1.0 / 24 / 60;

double Minutes(double days)
{
    return days / kMinute;
}

} // namespace sharedtypestest_detail

TEST(SharedTypesWect, EdgesAndNeverStored)
{
    EXPECT_TRUE(TWect {}.IsAllZero());
    // A single field other than zero is enough, even if the rectangle still has no area.
    EXPECT_FALSE((TWect {0, 0, 5, 0}.IsAllZero()));

    const TWect w {10, 20, 30, 40};
    EXPECT_EQ(w.Right(), 40);
    EXPECT_EQ(w.Bottom(), 60);

    // A corrupt stored geometry must not overflow.
    const TWect far {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(), 10, -10};
    // The edges stick at the limits of the 32-bit type: the largest value plus 10 stays the
    // largest, and the smallest minus 10 stays the smallest.
    EXPECT_EQ(far.Right(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(far.Bottom(), std::numeric_limits<qint32>::min());
}

// Ordinals are stored in the database and in ini files.
TEST(SharedTypesOrdinals, StoredValuesKeepTheirOrder)
{
    // The list is written in ordinal order, so the index is the expected value. A value inserted
    // or moved within the enum shifts those behind it and fails here. One appended after rtNull
    // goes unnoticed until it is listed too.
    const TDateTimeRangeType rangeTypes[] = {
        rtToday,
        rtYesterday,
        rtBeforeYesterday,
        rtRecent10Days,
        rtRecent30Days,
        rtThisMonth,
        rtPreMonth,
        rtMonth1,
        rtMonth2,
        rtMonth3,
        rtMonth4,
        rtMonth5,
        rtMonth6,
        rtMonth7,
        rtMonth8,
        rtMonth9,
        rtMonth10,
        rtMonth11,
        rtMonth12,
        rtQuarter1,
        rtQuarter2,
        rtQuarter3,
        rtQuarter4,
        rtThisYear,
        rtPreYear,
        rtPreYear2,
        rtCustom,
        rtAllDays,
        rtNull,
    };
    // Stops the test if the list and the fixed loop bound below disagree, since a shorter list
    // would be read past its end.
    ASSERT_EQ(std::size(rangeTypes), 29u);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(int(rangeTypes[i]), i);

    // For the other enums only selected values are checked. A value inserted before a checked one
    // is caught; one added behind it is not.
    EXPECT_EQ(int(nsZero), 4);
    EXPECT_EQ(int(nsMore), 3);
    EXPECT_EQ(int(fkJxcSupplier2), 2);
    EXPECT_EQ(int(fkJxcUnknow), 0);
    EXPECT_EQ(int(rtNull), 28);
    EXPECT_EQ(int(adLanClient), 3);
    EXPECT_EQ(int(stJxc), 2);
    EXPECT_EQ(int(gkArticleTodo), 6);
    EXPECT_EQ(int(gkPurchaseDetail), 2);
    EXPECT_EQ(int(rkSalesStockOut), 4);
    EXPECT_EQ(int(saProductionProductIn), 5);
    EXPECT_EQ(int(tdFininshed), 2);
    EXPECT_EQ(int(dtRealPrice), 2);
    EXPECT_EQ(int(psFinish), 2);
    EXPECT_EQ(int(rwSaveToMemory), 1);
    EXPECT_EQ(int(amModify), 1);
    EXPECT_EQ(int(emModify), 1);
    EXPECT_EQ(int(srReceiver), 1);
    EXPECT_EQ(int(spPurchase), 1);
    EXPECT_EQ(int(akTodo), 2);
    EXPECT_EQ(int(rwWrite), 1);
    EXPECT_EQ(int(fkJxcSupplier), 1);
}

TEST(SharedTypesTexts, StateTextsLineUpBehindTheCheckMark)
{
    // U+221A is the check mark that the finished states start with.
    const QChar check(0x221A);
    const TNumberStateTexts* numberTexts[] = {&CollectionStateTexts, &PaymentStateTexts,
        &InvoiceIssuedStateTexts, &InvoiceReceivedStateTexts, &StockOutStateTexts, &StockInStateTexts};
    for (const TNumberStateTexts* texts : numberTexts) {
        // The loop relies on nsNone being the first state and nsZero the last, and on each table
        // having an entry for every state between them.
        for (int state = nsNone; state <= nsZero; ++state) {
            const QStringView text = (*texts)[state];
            // nsAll and nsMore both count as done and carry the mark. The others must start with
            // exactly two blanks, the width of the mark in GBK, so the words begin in the same
            // column.
            if (state == nsAll || state == nsMore)
                EXPECT_EQ(text.front(), check) << text.toString().toStdString();
            else
                EXPECT_TRUE(text.startsWith(u"  ") && text[2] != u' ') << text.toString().toStdString();
        }
    }

    EXPECT_EQ(CollectionStateTexts[nsAll], u"√已收款");
    EXPECT_EQ(PaymentStateTexts[nsSome], u"  部分付款");
    EXPECT_EQ(InvoiceIssuedStateTexts[nsMore], u"√超量开票");
    EXPECT_EQ(InvoiceReceivedStateTexts[nsZero], u"  无需开票");
    EXPECT_EQ(StockOutStateTexts[nsNone], u"  未出库");
    EXPECT_EQ(StockInStateTexts[nsZero], u"  无需入库");
    EXPECT_EQ(ProductionStateTexts[psProducing], u"  正在生产...");
    EXPECT_EQ(ProductionStateTexts[psFinish], u"√完成生产");
    EXPECT_EQ(SimpleArticleKindTexts[akTodo], u"待办事宜");
    EXPECT_EQ(SimpleArticleTodoStateTexts[tdFininshed], u"√已完成");
    // This table writes its open state without leading blanks, so it could not pass the loop
    // above.
    EXPECT_EQ(SimpleArticleTodoStateTexts[tdNone], u"未处理");
}

TEST(SharedTypesRecords, DefaultsAreEmpty)
{
    // A const object without an initializer compiles only if the type sets its own members, so
    // this line already demands defaults in the record.
    const TJxcSelectGoodsRecord goods;
    EXPECT_EQ(goods.Kind, gkGoods);
    EXPECT_EQ(goods.GoodsID, 0);
    EXPECT_EQ(goods.Price, 0.0);

    const TSalesComboSelectArgs args;
    // The default range is today, not rtNull: a fresh set of arguments already limits the dates.
    EXPECT_EQ(args.DateRangeType, rtToday);
    EXPECT_FALSE(args.Invoice4Checked);
    EXPECT_TRUE(args.TranscationMode.isEmpty());
    EXPECT_EQ(args.FriendID, 0);
}

TEST(SharedTypesDateTimeRange, ZeroAndTotalSeconds)
{
    EXPECT_TRUE(TDateTimeRange().IsZero());
    EXPECT_FALSE(TDateTimeRange::Create(0, 1).IsZero());
    const TDateTimeRange r = TDateTimeRange::Create(2, 3);
    EXPECT_EQ(r.S_DateTime, 2);
    EXPECT_EQ(r.E_DateTime, 3);

    const double second = 1.0 / 86400;
    // Each end is cut to whole seconds first: 1 - 0, not trunc(0.9) = 0.
    EXPECT_EQ(TDateTimeRange(0.6 * second, 1.5 * second).GetTotalSeconds(), 1);
    // Cutting goes toward zero: -1.5 seconds becomes -1 and the difference is 1. Rounding down
    // would give -2 and a difference of 2.
    EXPECT_EQ(TDateTimeRange(-1.5 * second, 0).GetTotalSeconds(), 1); // toward zero
    EXPECT_EQ(TDateTimeRange(45000, 45001).GetTotalSeconds(), 86400);
    // Absurd values neither overflow nor trap.
    EXPECT_GT(TDateTimeRange(-1e300, 1e300).GetTotalSeconds(), 0);
    // A NaN end gives 0 seconds, because converting it to an integer directly has no defined
    // result.
    EXPECT_EQ(TDateTimeRange(std::nan(""), 0).GetTotalSeconds(), 0);
}

TEST(SharedTypesDateTimeRange, MinuteArithmetic)
{
    using namespace sharedtypestest_detail;
    // 6:00 and 12:00 on the same day, so the range is six hours or 360 minutes long.
    const double s = 45000.25, e = 45000.5;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*op)(TDateTimeRange&);
        double startMinutes, endMinutes; // change against (s, e)
    };
    // The expected numbers are signed shifts of each end in minutes. The Minutes methods take
    // minutes, but ScrollToEnd, ScrollToFoot, ScrollToStart and ScrollToHead take days: 1 moves
    // both ends by 1440 minutes and 0.5 by 720.
    const Case cases[] = {
        {"IncMinutes", [](TDateTimeRange& r) { r.IncMinutes(10, 20); }, 10, 20},
        {"IncStartMinutes", [](TDateTimeRange& r) { r.IncStartMinutes(30); }, 30, 0},
        {"IncEndMinutes", [](TDateTimeRange& r) { r.IncEndMinutes(30); }, 0, 30},
        {"DecStartMinutes", [](TDateTimeRange& r) { r.DecStartMinutes(30); }, -30, 0},
        {"DecEndMinutes", [](TDateTimeRange& r) { r.DecEndMinutes(30); }, 0, -30},
        {"ScrollMinutes", [](TDateTimeRange& r) { r.ScrollMinutes(-45); }, -45, -45},
        {"ExpandMinutes_Start", [](TDateTimeRange& r) { r.ExpandMinutes_Start(15); }, -15, 0},
        {"ExpandMinutes_End", [](TDateTimeRange& r) { r.ExpandMinutes_End(15); }, 0, 15},
        {"CollapseMinutes_Start", [](TDateTimeRange& r) { r.CollapseMinutes_Start(60); }, 60, 0},
        {"CollapseMinutes_End", [](TDateTimeRange& r) { r.CollapseMinutes_End(60); }, 0, -60},
        // Collapsing by more than the range's six hours leaves both at the other side.
        {"CollapseMinutes_Start past the end", [](TDateTimeRange& r) { r.CollapseMinutes_Start(500); }, 360,
            0},
        {"CollapseMinutes_End past the start", [](TDateTimeRange& r) { r.CollapseMinutes_End(500); }, 0,
            -360},
        {"ScrollToEnd", [](TDateTimeRange& r) { r.ScrollToEnd(1); }, 1440, 1440},
        {"ScrollToFoot", [](TDateTimeRange& r) { r.ScrollToFoot(0.5); }, 720, 720},
        {"ScrollToStart", [](TDateTimeRange& r) { r.ScrollToStart(1); }, -1440, -1440},
        {"ScrollToHead", [](TDateTimeRange& r) { r.ScrollToHead(0.5); }, -720, -720},
    };
    for (const Case& c : cases) {
        TDateTimeRange r(s, e);
        c.op(r);
        // Near day 45000 neighbouring doubles lie about 1e-8 minutes apart, so the shifts cannot
        // be compared exactly. The tolerance is well above that step.
        EXPECT_NEAR(Minutes(r.S_DateTime - s), c.startMinutes, 1e-6) << c.name;
        EXPECT_NEAR(Minutes(r.E_DateTime - e), c.endMinutes, 1e-6) << c.name;
    }

    TDateTimeRange r(s, e);
    r.CollapseMinutes_Start(500);
    // Exact equality is right here: a collapse that goes too far takes over the value of the other
    // end and calculates nothing.
    EXPECT_EQ(r.S_DateTime, e); // exactly the old end
    r = TDateTimeRange(s, e);
    r.CollapseMinutes_End(500);
    EXPECT_EQ(r.E_DateTime, s);
}

TEST(SharedTypesDateTimeRange, SpendingAnOddment)
{
    using namespace sharedtypestest_detail;
    const double s = 45000.25, e = 45000.5;
    TDateTimeRange r(s, e);
    double oddment = 10 * kMinute;
    // The call moves the smaller of the stock and the limit, returns that amount and takes it out
    // of the stock, which is passed by reference. With 10 minutes in stock and a limit of 25, all
    // 10 go to the end and nothing is left.
    EXPECT_DOUBLE_EQ(r.AddToFoot(oddment, 25 * kMinute), 10 * kMinute);
    EXPECT_EQ(oddment, 0);
    EXPECT_NEAR(Minutes(r.E_DateTime - e), 10, 1e-6);

    r = TDateTimeRange(s, e);
    oddment = 10 * kMinute;
    // Now the limit decides: 4 of the 10 minutes are spent and 6 stay for a later call.
    EXPECT_DOUBLE_EQ(r.AddToFoot(oddment, 4 * kMinute), 4 * kMinute);
    EXPECT_NEAR(Minutes(oddment), 6, 1e-9);
    EXPECT_NEAR(Minutes(r.E_DateTime - e), 4, 1e-6);

    r = TDateTimeRange(s, e);
    oddment = 10 * kMinute;
    EXPECT_DOUBLE_EQ(r.AddToHead(oddment, 4 * kMinute), 4 * kMinute);
    // At the head the range grows backwards: the start moves 4 minutes earlier and the end stays
    // put.
    EXPECT_NEAR(Minutes(s - r.S_DateTime), 4, 1e-6);
    EXPECT_EQ(r.E_DateTime, e);
}

TEST(SharedTypesDateTimeRange, SpendingUpToTheNextUnitBoundary)
{
    using namespace sharedtypestest_detail;
    const double day = 45000;
    // 10:20 is minute 620 of the day, which lies between two full hours.
    const double at1020 = day + (10 * 60 + 20) * kMinute;

    // The end at 10:20 is 40 minutes short of the hour; the stock has 100.
    TDateTimeRange r(day, at1020);
    double oddment = 100 * kMinute;
    // Only the way to 11:00 is spent, 40 of the 100 minutes. The other 60 stay in stock although
    // they would fill one more whole hour, so a single call never passes the next boundary.
    EXPECT_NEAR(Minutes(r.AddToFootByUnit(oddment, 60)), 40, 1e-6);
    EXPECT_NEAR(Minutes(oddment), 60, 1e-6);
    EXPECT_NEAR(Minutes(r.E_DateTime - day), 11 * 60, 1e-6);

    // The start at 10:20 lies 20 minutes past the hour; the stock has only 15.
    r = TDateTimeRange(at1020, day + 1);
    oddment = 15 * kMinute;
    // The way back to 10:00 would take 20 minutes, so the 15 in stock are used up and the start
    // stops at 10:05, off the boundary.
    EXPECT_NEAR(Minutes(r.AddToHeadByUnit(oddment, 60)), 15, 1e-6);
    EXPECT_NEAR(Minutes(oddment), 0, 1e-6);
    EXPECT_NEAR(Minutes(r.S_DateTime - day), 10 * 60 + 5, 1e-6);

    r = TDateTimeRange(at1020, day + 1);
    oddment = 100 * kMinute;
    // With enough in stock the start stops at 10:00 after 20 minutes.
    EXPECT_NEAR(Minutes(r.AddToHeadByUnit(oddment, 60)), 20, 1e-6);
    EXPECT_NEAR(Minutes(r.S_DateTime - day), 10 * 60, 1e-6);

    // A unit of 0 offers nothing and changes nothing.
    r = TDateTimeRange(at1020, at1020);
    oddment = 100 * kMinute;
    EXPECT_EQ(r.AddToFootByUnit(oddment, 0), 0);
    EXPECT_EQ(r.AddToHeadByUnit(oddment, 0), 0);
    // Both ends and the stock are compared exactly, because a call that does nothing must not even
    // add a rounding error.
    EXPECT_EQ(r, TDateTimeRange(at1020, at1020));
    EXPECT_EQ(oddment, 100 * kMinute);
}
