// The calculated fields and texts shared by the document grids: day words,
// money in capitals, goods names and the goods summary of a document.

#include "inventory/model/JxcDataSet.h"

#include "data/DataSet.h"
#include "utils/text/DateTimeValue.h"

#include <gtest/gtest.h>

#include <optional>

namespace datasetutilstest_detail {

struct FixedNow {
    explicit FixedNow(TDateTime ANow) { dtv::SetNowOverride(ANow); }
    ~FixedNow() { dtv::SetNowOverride(std::nullopt); }
};

std::unique_ptr<TDataSet> Detail(const QList<QPair<QString, double>>& ALines)
{
    auto ds = std::make_unique<TDataSet>();
    ds->AddField("GoodsName", ftString, 100);
    ds->AddField("GoodsSpec1", ftString, 50);
    ds->AddField("Qty", ftFloat);
    ds->Open();
    for (const auto& line : ALines) {
        ds->Append();
        ds->FieldByName("GoodsName").SetAsString(line.first);
        ds->FieldByName("Qty").SetAsFloat(line.second);
        ds->Post();
    }
    return ds;
}

} // namespace datasetutilstest_detail

using datasetutilstest_detail::Detail;

TEST(JxcDataSet, DatesCarryTheirDayWord)
{
    const TDateTime today = dtv::EncodeDate(2026, 12, 14);
    datasetutilstest_detail::FixedNow now(today + 0.5);
    TDataSet ds;
    ds.AddField("CreationDateTime", ftDateTime);
    ds.AddCalcField("Calc_CreationDateTime", ftString, 40);
    ds.OnCalcFields = [](TDataSet& AData) { TJxcDataSet::Calc_CreationDateTime(AData); };
    ASSERT_TRUE(ds.Open());
    const struct {
        int DaysAgo;
        QString Text;
    } cases[]
        = {{0, "2026-12-14 (今天)"}, {1, "2026-12-13 (昨天)"}, {2, "2026-12-12 (前天)"}, {3, "2026-12-11"}};
    for (const auto& c : cases) {
        ds.Append();
        ds.FieldByName("CreationDateTime").SetAsDateTime(today - c.DaysAgo + 0.9);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Calc_CreationDateTime").AsString(), c.Text);
    }
}

TEST(JxcDataSet, MoneyInCapitalsOnlyWhereBothFieldsExist)
{
    TDataSet ds;
    ds.AddField("GoodsMoney", ftFloat);
    ds.AddCalcField("Calc_BigMoney", ftString, 100);
    ds.OnCalcFields = [](TDataSet& AData) { TJxcDataSet::Calc_BigMoney(AData); };
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("GoodsMoney").SetAsFloat(1234.5);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_BigMoney").AsString(), "壹仟贰佰叁拾肆元伍角整");
    // A half cent in capitals as on paper, also where the double lies
    // just below it (2.675, 1.005).
    const struct {
        double Money;
        const char* Capitals;
    } halves[]
        = {{0.125, "壹角叁分"}, {2.675, "贰元陆角捌分"}, {1.005, "壹元零壹分"}, {-2.675, "负贰元陆角捌分"}};
    for (const auto& h : halves) {
        ds.Edit();
        ds.FieldByName("GoodsMoney").SetAsFloat(h.Money);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Calc_BigMoney").AsString(), QString::fromUtf8(h.Capitals)) << h.Money;
    }

    TDataSet noTarget;
    noTarget.AddField("GoodsMoney", ftFloat);
    ASSERT_TRUE(noTarget.Open());
    noTarget.Append();
    TJxcDataSet::Calc_BigMoney(noTarget); // nothing to write, no error
    EXPECT_TRUE(noTarget.LastError().isEmpty());
}

TEST(JxcDataSet, GoodsSummaryLeavesOutFeesAndReturnsAndStopsAt500)
{
    auto ds = Detail({{"螺丝", 10}, {"运费", 1}, {"快递费", 1}, {"退货-垫片", 2}, {"扳手", 2.5}});
    ds->First();
    ds->Next();
    EXPECT_EQ(TJxcDataSet::MakeDetailGoodsText_500(*ds), "螺丝*10，扳手*2.5");
    EXPECT_EQ(ds->RecNo(), 2); // the cursor stays

    QList<QPair<QString, double>> many;
    for (int i = 0; i < 60; ++i)
        many << qMakePair(QStringLiteral("商品名称%1").arg(i, 2, 10, QLatin1Char('0')), 1.0);
    auto big = Detail(many);
    const QString text = TJxcDataSet::MakeDetailGoodsText_500(*big);
    EXPECT_EQ(text.size(), 500);
    EXPECT_TRUE(text.endsWith("..."));
    EXPECT_TRUE(text.startsWith("商品名称00*1，商品名称01*1"));
}

TEST(JxcDataSet, GoodsNamesShowSpecificationOneByDefault)
{
    EXPECT_EQ(TJxcUtils::MakeGoodsNameSpec1("螺丝", "M6"), "螺丝M6");
    EXPECT_EQ(TJxcUtils::MakeGoodsNameAndSpecs(" 螺丝 ", "M6", "不锈钢", "", "", ""), "螺丝 M6");
    auto ds = Detail({{"螺丝", 1}});
    EXPECT_EQ(TJxcDataSet::GetGoodsNameAndSpec1(*ds), "螺丝");
    ds->Edit();
    ds->FieldByName("GoodsSpec1").SetAsString("M6");
    EXPECT_EQ(TJxcDataSet::GetGoodsNameAndSpec1(*ds), "螺丝，M6");
    TDataSet empty;
    empty.AddField("GoodsName", ftString, 10);
    empty.Open();
    EXPECT_EQ(TJxcDataSet::GetGoodsNameAndSpecs(empty), "");
    EXPECT_EQ(TJxcDataSet::GetGoodsName(empty), "");
}
