// The order a dataset's rows are seen in: by index field names, shared with
// clones, kept over a reopen, and back to the load order when cleared.

#include "data/DataSet.h"
#include "utils/text/xCompare.h"

#include <QByteArrayView>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace datasetordertest_detail {

QStringList Names(TDataSet& ADataSet)
{
    QStringList out;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        out << ADataSet.FieldByName(QStringLiteral("Name")).AsString();
    return out;
}

} // namespace datasetordertest_detail

using datasetordertest_detail::Names;

TEST(DataSetOrder, IndexFieldNamesOrderTheRowsForEveryCursor)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Name"), ftString, 10);
    ds.AddField(QStringLiteral("Qty"), ftInteger);
    ds.AddField(QStringLiteral("Amount"), ftBCD, 2);
    const QList<QList<QVariant>> rows = {{u"b"_qs, 2, QVariant::fromValue(TBcd(150, 2))},
        {u"A"_qs, 2, QVariant::fromValue(TBcd(1000, 2))}, {QVariant(), 1, QVariant::fromValue(TBcd(-5, 2))},
        {u"c"_qs, 1, QVariant::fromValue(TBcd(99, 2))}};
    ds.SetDataProvider([rows](TDataSet& d, QString&) { return d.LoadRecords(rows); });
    ASSERT_TRUE(ds.Open());

    struct Case {
        const char* Index;
        QStringList Expected;
    };
    const Case cases[] = {
        {"Name", {u""_qs, u"A"_qs, u"b"_qs, u"c"_qs}}, // nulls first, case ignored
        {"Name:D", {u"c"_qs, u"b"_qs, u"A"_qs, u""_qs}},
        {"Qty;Name:D", {u"c"_qs, u""_qs, u"b"_qs, u"A"_qs}},
        {"Amount:D", {u"A"_qs, u"b"_qs, u"c"_qs, u""_qs}}, // exact decimals by value
        {"", {u"b"_qs, u"A"_qs, u""_qs, u"c"_qs}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ds.SetIndexFieldNames(QLatin1String(c.Index))) << c.Index;
        EXPECT_EQ(Names(ds), c.Expected) << c.Index;
    }

    ASSERT_TRUE(ds.SetIndexFieldNames(QStringLiteral("Qty:D")));
    auto clone = ds.Clone();
    EXPECT_EQ(Names(*clone), (QStringList {u"b"_qs, u"A"_qs, u""_qs, u"c"_qs}));
    ds.Close();
    ASSERT_TRUE(ds.Open()); // the rows come again and take the kept order
    EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("Qty:D"));
    EXPECT_EQ(Names(ds), (QStringList {u"b"_qs, u"A"_qs, u""_qs, u"c"_qs}));

    EXPECT_FALSE(ds.SetIndexFieldNames(QStringLiteral("Nope")));

    // Chinese names in pinyin order; an empty text before them, equal
    // names in the order they came.
    TDataSet names;
    names.AddField(QStringLiteral("Name"), ftString, 10);
    names.AddField(QStringLiteral("Qty"), ftInteger);
    const QList<QList<QVariant>> people = {{u"张三"_qs, 1}, {u"王五"_qs, 1}, {u"李四"_qs, 1}, {u"阿里"_qs, 1},
        {u""_qs, 1}, {u"王五"_qs, 2}, {u"赵六"_qs, 1}};
    names.SetDataProvider([people](TDataSet& d, QString&) { return d.LoadRecords(people); });
    ASSERT_TRUE(names.Open());
    ASSERT_TRUE(names.SetIndexFieldNames(QStringLiteral("Name")));
    QStringList shown;
    for (names.First(); !names.Eof(); names.Next())
        shown << names.FieldByName(QStringLiteral("Name")).AsString()
                + QString::number(names.FieldByName(QStringLiteral("Qty")).AsInteger());
    EXPECT_EQ(shown,
        (QStringList {
            u"1"_qs, u"阿里1"_qs, u"李四1"_qs, u"王五1"_qs, u"王五2"_qs, u"张三1"_qs, u"赵六1"_qs}));
    EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("Qty:D"));

    // Texts that differ only in case tie, so the next field decides.
    TDataSet cased;
    cased.AddField(QStringLiteral("Name"), ftString, 10);
    cased.AddField(QStringLiteral("Qty"), ftInteger);
    const QList<QList<QVariant>> casedRows
        = {{u"b"_qs, 0}, {u"a"_qs, 2}, {u"B"_qs, 1}, {u"A"_qs, 1}, {u""_qs, 9}, {u"a"_qs, 1}};
    cased.SetDataProvider([casedRows](TDataSet& d, QString&) { return d.LoadRecords(casedRows); });
    ASSERT_TRUE(cased.Open());
    ASSERT_TRUE(cased.SetIndexFieldNames(QStringLiteral("Name;Qty:D")));
    shown.clear();
    for (cased.First(); !cased.Eof(); cased.Next())
        shown << cased.FieldByName(QStringLiteral("Name")).AsString()
                + QString::number(cased.FieldByName(QStringLiteral("Qty")).AsInteger());
    EXPECT_EQ(shown, (QStringList {u"9"_qs, u"a2"_qs, u"A1"_qs, u"a1"_qs, u"B1"_qs, u"b0"_qs}));
}

// A catalogue's names, as loaded (values) and as fetched (texts kept as
// their bytes), come in the order the name collation gives them: texts the
// collation holds equal (case, width) tie and the next field decides, long
// names that share their start are told apart, and a text repeated among
// thousands of others ranks the same wherever it is met.
TEST(DataSetOrder, NamesComeInTheNameCollationsOrderAsLoadedAndAsFetched)
{
    const QStringList words = {u"得力订书机 A-000123型"_qs, u"得力订书机 A-000124型"_qs, u"晨光中性笔"_qs,
        u"ABC"_qs, u"abc"_qs, u"ＡＢＣ"_qs, u"abd"_qs, u"螺丝10号"_qs, u"螺丝9号"_qs, u"Ünïcode"_qs,
        u"unicode"_qs, u"（大号）收纳箱"_qs, u"(大号)收纳箱"_qs, u"阿胶"_qs, u"重庆"_qs, u"长尾夹"_qs, u""_qs,
        u"𠀀字"_qs, u"100"_qs, u"20"_qs};
    struct Line {
        QString Name;
        int Seq;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 6000; ++i) {
        // Repeated texts among many of their own, the repeats far apart.
        const QString name = i % 3 == 0 ? words[i / 3 % words.size()]
                                        : words[i % words.size()] + QString::number(i * 7919 % 6000);
        lines.push_back({name, i});
    }
    std::vector<Line> expected = lines;
    const QCollator& collator = TxCompareASC::NameCollator(Qt::CaseInsensitive);
    std::stable_sort(expected.begin(), expected.end(),
        [&collator](const Line& a, const Line& b) { return collator.compare(a.Name, b.Name) < 0; });
    // Rows the collation holds equal keep the order they came in, by Seq.
    QStringList want;
    for (const Line& l : expected)
        want << l.Name + QLatin1Char('#') + QString::number(l.Seq);

    const auto shown = [](TDataSet& ADataSet) {
        QStringList out;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            out << ADataSet.FieldByName(QStringLiteral("Name")).AsString() + QLatin1Char('#')
                    + QString::number(ADataSet.FieldByName(QStringLiteral("Seq")).AsInteger());
        return out;
    };
    const auto fields = [](TDataSet& ADataSet) {
        ADataSet.AddField(QStringLiteral("Seq"), ftInteger);
        ADataSet.AddField(QStringLiteral("Name"), ftString, 50);
    };

    TDataSet loaded;
    fields(loaded);
    QList<QList<QVariant>> rows;
    for (const Line& l : lines)
        rows.append({l.Seq, l.Name});
    loaded.SetDataProvider([rows](TDataSet& d, QString&) { return d.LoadRecords(rows); });
    ASSERT_TRUE(loaded.Open());
    ASSERT_TRUE(loaded.SetIndexFieldNames(QStringLiteral("Name")));
    EXPECT_EQ(shown(loaded), want);

    TDataSet fetched;
    fields(fetched);
    std::vector<QByteArray> utf8;
    for (const Line& l : lines)
        utf8.push_back(l.Name.toUtf8());
    fetched.SetDataProvider([&](TDataSet& d, QString&) {
        size_t next = 0;
        return d.LoadRecordsFrom([&](QVariant* AValues, QByteArrayView* ATexts) {
            if (next == lines.size())
                return false;
            AValues[0] = lines[next].Seq;
            ATexts[1] = QByteArrayView(utf8[next]);
            ++next;
            return true;
        });
    });
    ASSERT_TRUE(fetched.Open());
    ASSERT_TRUE(fetched.SetIndexFieldNames(QStringLiteral("Name;Seq:D")));
    // The next field decides among equal names: here the later line first.
    std::vector<Line> byNameSeqDown = lines;
    std::stable_sort(byNameSeqDown.begin(), byNameSeqDown.end(), [&collator](const Line& a, const Line& b) {
        const int c = collator.compare(a.Name, b.Name);
        return c != 0 ? c < 0 : a.Seq > b.Seq;
    });
    QStringList wantDown;
    for (const Line& l : byNameSeqDown)
        wantDown << l.Name + QLatin1Char('#') + QString::number(l.Seq);
    EXPECT_EQ(shown(fetched), wantDown);
    // Ordered again by the name alone, equal names keep the order they had.
    ASSERT_TRUE(fetched.SetIndexFieldNames(QStringLiteral("Name")));
    EXPECT_EQ(shown(fetched), wantDown);

    // A number first, falling (seven groups of many rows), then the name.
    std::vector<Line> byGroup = lines;
    std::stable_sort(byGroup.begin(), byGroup.end(), [&collator](const Line& a, const Line& b) {
        if (a.Seq % 7 != b.Seq % 7)
            return a.Seq % 7 > b.Seq % 7;
        return collator.compare(a.Name, b.Name) < 0;
    });
    TDataSet grouped;
    grouped.AddField(QStringLiteral("Grp"), ftInteger);
    fields(grouped);
    QList<QList<QVariant>> groupedRows;
    for (const Line& l : lines)
        groupedRows.append({l.Seq % 7, l.Seq, l.Name});
    grouped.SetDataProvider([groupedRows](TDataSet& d, QString&) { return d.LoadRecords(groupedRows); });
    ASSERT_TRUE(grouped.Open());
    ASSERT_TRUE(grouped.SetIndexFieldNames(QStringLiteral("Grp:D;Name")));
    QStringList wantGrouped;
    for (const Line& l : byGroup)
        wantGrouped << l.Name + QLatin1Char('#') + QString::number(l.Seq);
    EXPECT_EQ(shown(grouped), wantGrouped);
}
