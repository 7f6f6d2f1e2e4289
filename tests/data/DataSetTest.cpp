/*
 * Pins down how TDataSet, an in-memory table with typed fields, a cursor and an edit buffer,
 * behaves through its public calls. Tests define fields while it is closed, open it, load rows
 * directly or through a provider, then move, edit, filter or clone and read the values back. An
 * edit runs through Edit, Insert or Append, then field writes, then Post or Cancel; moving away
 * from a modified record posts it. Clones share the rows but have their own cursor. MakeDetails
 * supplies rows whose values follow the row number, such as ID 10, 20, 30, and Column lists one
 * field's values in row order.
 */
#include "data/DataSet.h"

#include "DataSetFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

using dataset_fixture::Column;
using dataset_fixture::MakeDetails;

// ---------------------------------------------------------------- fields

TEST(DataSetFields, DefinedWhileClosedWithCaseInsensitiveUniqueNames)
{
    TDataSet ds(QStringLiteral("t"));
    ASSERT_NE(ds.AddField(QStringLiteral("Name"), ftString, 10), nullptr);
    // Names are compared without regard to case, so NAME collides with Name. A refused field, like
    // the blank name below, comes back as nullptr.
    EXPECT_EQ(ds.AddField(QStringLiteral("NAME"), ftString), nullptr);
    EXPECT_EQ(ds.AddField(QStringLiteral(" "), ftString), nullptr);
    ds.AddCalcField(QStringLiteral("Calc"), ftFloat);
    ASSERT_TRUE(ds.Open());
    // An open dataset has its field list fixed: adding a field and clearing the list both fail.
    EXPECT_EQ(ds.AddField(QStringLiteral("Late"), ftInteger), nullptr);
    EXPECT_FALSE(ds.ClearFields());

    EXPECT_EQ(ds.FindField(QStringLiteral("nAmE")), ds.Fields(0));
    // FieldCount includes the calculated field and DataFieldCount leaves it out. FieldNo counts
    // from 1, so Fields(1) has number 2, and an index past the end gives nullptr.
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.DataFieldCount(), 1);
    EXPECT_EQ(ds.Fields(1)->FieldNo(), 2);
    EXPECT_TRUE(ds.Fields(1)->Calculated());
    EXPECT_EQ(ds.Fields(5), nullptr);
    EXPECT_EQ(ds.FieldNames(), QStringList({QStringLiteral("Name"), QStringLiteral("Calc")}));
}

TEST(DataSetFields, MissingFieldByNameReadsNullAndRefusesWrites)
{
    auto ds = MakeDetails(1);
    // The edit state comes first so that the refused write below is due to the missing field and
    // not to browse state.
    ds->Edit();
    // FieldByName returns a reference and so cannot answer a miss with nullptr. It gives a field
    // that reads null and refuses writes, and puts the name in LastError; FindField is the call
    // that returns nullptr.
    TField& missing = ds->FieldByName(QStringLiteral("Nope"));
    EXPECT_TRUE(ds->LastError().contains(QStringLiteral("Nope")));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(missing.AsInteger(), 0);
    EXPECT_FALSE(missing.SetAsString(QStringLiteral("x")));
    EXPECT_EQ(ds->FindField(QStringLiteral("Nope")), nullptr);
}

TEST(DataSetFields, LookDefaultsFollowTheType)
{
    TDataSet ds;
    TField* s = ds.AddField(QStringLiteral("S"), ftString, 30);
    TField* i = ds.AddField(QStringLiteral("I"), ftInteger);
    TField* d = ds.AddField(QStringLiteral("D"), ftDateTime);
    // A text field takes its width from its size, here 30. A date-time gets 19, the length of a
    // text such as 2023-03-15 18:00:00.
    EXPECT_EQ(s->DisplayWidth(), 30);
    EXPECT_EQ(s->Alignment(), Qt::AlignLeft);
    EXPECT_EQ(i->Alignment(), Qt::AlignRight);
    EXPECT_EQ(d->DisplayWidth(), 19);
    // Until a label is set, the field name serves as the label.
    EXPECT_EQ(s->DisplayLabel(), QStringLiteral("S"));
    s->SetDisplayLabel(QStringLiteral("名称"));
    EXPECT_EQ(s->DisplayLabel(), QStringLiteral("名称"));
}

// ---------------------------------------------------------------- values

namespace datasettest_detail {

// One conversion to try: Input is written to a fresh field of the given type and size, Accepted is
// the expected result of the write, and AsString is the text the field reads as afterwards.
struct ConvertCase {
    const char* Name;
    TFieldType Type;
    int Size;
    QVariant Input;
    bool Accepted;
    const char* AsString; // after the write (the previous value when refused)
};

} // namespace datasettest_detail

TEST(DataSetValues, WritesConvertToTheStoredFormOrAreRefused)
{
    // Two rounding rules meet here. A float written to an integer field rounds half to even, so
    // 2.5 gives 2 and 3.5 gives 4, while a BCD field rounds half away from zero, so 12.345 at two
    // decimals gives 12.35. Dates are day numbers with the time as fraction: 45000.75 is
    // 2023-03-15 at 18:00, of which a date field keeps the day and a time field the time.
    const datasettest_detail::ConvertCase cases[] = {
        {"int from text", ftInteger, 0, QStringLiteral("42"), true, "42"},
        {"int from bad text", ftInteger, 0, QStringLiteral("4x"), false, "7"},
        {"int from decimal text", ftInteger, 0, QStringLiteral("2.5"), false, "7"},
        {"int from float rounds half even", ftInteger, 0, 2.5, true, "2"},
        {"int from float rounds half even up", ftInteger, 0, 3.5, true, "4"},
        {"empty text makes null", ftInteger, 0, QStringLiteral(" "), true, ""},
        {"smallint range", ftSmallint, 0, 40000, false, "7"},
        {"byte range", ftByte, 0, -1, false, "7"},
        {"int range", ftInteger, 0, qlonglong(3000000000LL), false, "7"},
        {"largeint", ftLargeint, 0, qlonglong(9000000000000000000LL), true, "9000000000000000000"},
        {"float from text", ftFloat, 0, QStringLiteral("0.1"), true, "0.1"},
        {"float from bad text", ftFloat, 0, QStringLiteral("1,5"), false, "7"},
        {"float general text", ftFloat, 0, 1e20, true, "1E20"},
        {"float small text", ftFloat, 0, 0.00001, true, "1E-5"},
        {"bcd rounds half away", ftBCD, 2, QStringLiteral("12.345"), true, "12.35"},
        {"bcd negative rounds away", ftBCD, 2, QStringLiteral("-12.345"), true, "-12.35"},
        {"bcd from double", ftBCD, 2, 0.1 + 0.2, true, "0.3"},
        {"bcd big exact", ftFMTBcd, 2, QStringLiteral("123456789012345.67"), true, "123456789012345.67"},
        {"bcd overflow", ftBCD, 4, QStringLiteral("99999999999999999"), false, "7"},
        {"bool from text", ftBoolean, 0, QStringLiteral("yes"), true, "True"},
        {"bool from bad text", ftBoolean, 0, QStringLiteral("maybe"), false, "False"},
        {"bool from number", ftBoolean, 0, 2, true, "True"},
        {"string from int", ftString, 0, 5, true, "5"},
        {"string from float", ftString, 0, 0.1, true, "0.1"},
        {"date keeps the day", ftDate, 0, 45000.75, true, "2023-03-15"},
        {"time keeps the time", ftTime, 0, 45000.75, true, "18:00:00"},
        {"date-time from text", ftDateTime, 0, QStringLiteral("2023-03-15 18:00:00"), true,
            "2023-03-15 18:00:00"},
        {"date-time at midnight", ftDateTime, 0, 45000.0, true, "2023-03-15"},
        {"date-time from bad text", ftDateTime, 0, QStringLiteral("yesterday"), false, "1900-01-06"},
        {"blob from text", ftBlob, 0, QStringLiteral("字节"), true, "字节"},
    };
    for (const datasettest_detail::ConvertCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDataSet ds;
        TField* f = ds.AddField(QStringLiteral("F"), c.Type, c.Size);
        ds.Open();
        ds.Append();
        // Gives the field a known earlier value, so that a refused write can be seen to leave it
        // alone: 7 for numbers, False for a Boolean. In a date-time field 7 is day 7, which reads
        // as 1900-01-06. String types start out null.
        if (c.Type == ftBoolean)
            f->SetAsBoolean(false);
        else if (!TField::IsStringType(c.Type))
            f->SetAsInteger(7);
        EXPECT_EQ(f->SetAsVariant(c.Input), c.Accepted);
        // A refused write must also leave a reason in LastError.
        if (!c.Accepted) {
            EXPECT_FALSE(ds.LastError().isEmpty());
        }
        EXPECT_EQ(f->AsString(), QString::fromUtf8(c.AsString));
    }
}

TEST(DataSetValues, ReadsConvertAndNullReadsAsEmpty)
{
    TDataSet ds;
    TField* i = ds.AddField(QStringLiteral("I"), ftLargeint);
    TField* b = ds.AddField(QStringLiteral("B"), ftBCD, 2);
    TField* s = ds.AddField(QStringLiteral("S"), ftString);
    ds.Open();
    ds.Append();
    // Null reads as empty text or zero, so a reader that must tell null from 0 needs IsNull or the
    // invalid QVariant that AsVariant gives.
    EXPECT_TRUE(i->IsNull());
    EXPECT_EQ(i->AsString(), QString());
    EXPECT_EQ(i->AsFloat(), 0.0);
    EXPECT_FALSE(i->AsVariant().isValid());

    // 5000000000 is above the largest int, 2147483647. AsInteger then gives 0 and not the low bits
    // of the number, while AsLargeInt still returns it whole.
    i->SetAsLargeInt(5000000000LL);
    EXPECT_EQ(i->AsInteger(), 0) << "does not fit an int";
    EXPECT_EQ(i->AsLargeInt(), 5000000000LL);

    // With two decimals the field stores 2.50 as 250 scaled by 2, and the text drops the trailing
    // zero. Reading it as an integer rounds half away from zero to 3, whereas writing the float
    // 2.5 to an integer field gives 2.
    b->SetAsString(QStringLiteral("2.50"));
    EXPECT_EQ(b->AsBcd(), TBcd(250, 2));
    EXPECT_EQ(b->AsVariant().value<TBcd>(), TBcd(250, 2));
    EXPECT_EQ(b->AsString(), QStringLiteral("2.5"));
    EXPECT_EQ(b->AsInteger(), 3) << "half away from zero at the decimal point";
    EXPECT_DOUBLE_EQ(b->AsFloat(), 2.5);

    // Reading a text as a number ignores the blanks around it, and the single letter T reads as
    // true.
    s->SetAsString(QStringLiteral(" 12 "));
    EXPECT_EQ(s->AsInteger(), 12);
    s->SetAsString(QStringLiteral("T"));
    EXPECT_TRUE(s->AsBoolean());
    s->SetAsString(QString());
    EXPECT_FALSE(s->IsNull()) << "an empty text is a value in a text field";
    // A text field becomes null through Clear and not through an empty text; a blank text written
    // to an integer field does make it null.
    EXPECT_TRUE(s->Clear());
    EXPECT_TRUE(s->IsNull());
}

TEST(DataSetValues, WritesNeedEditOrInsertState)
{
    auto ds = MakeDetails(2);
    TField& name = ds->FieldByName(QStringLiteral("Name"));
    // The record is in browse state, so the write is refused and the old name stays.
    EXPECT_FALSE(name.SetAsString(QStringLiteral("x")));
    EXPECT_EQ(name.AsString(), QStringLiteral("N1"));
    // The second refusal has another cause: the dataset is in edit state by then, but the field
    // itself is read-only.
    name.SetReadOnly(true);
    ds->Edit();
    EXPECT_FALSE(name.SetAsString(QStringLiteral("x")));
}

namespace datasettest_detail {

// One formatting case: Value is stored in a field of the given type and size, and Text is what
// DisplayText must make of it with Format.
struct FormatCase {
    TFieldType Type;
    int Size;
    QVariant Value;
    const char* Format;
    const char* Text;
};

} // namespace datasettest_detail

TEST(DataSetValues, DisplayTextAppliesTheDisplayFormat)
{
    // Semicolons split a number format into positive, negative and zero parts, and the negative
    // part brings its own sign: -5 with 0.00;(0.00) gives (5.00). A 0 forces a digit and a #
    // leaves it out, so 0.5 with #.## is .5. The double nearest 2.675 lies just below it, so 2.68
    // shows that rounding goes by the decimal text. -0.001 rounds to zero and loses its minus. For
    // a Boolean the parts are the texts for true and false.
    const datasettest_detail::FormatCase cases[] = {
        {ftFloat, 0, 1234567.891, "#,##0.00", "1,234,567.89"},
        {ftFloat, 0, -1234.5, "#,##0.00", "-1,234.50"},
        {ftFloat, 0, 2.5, "0.##", "2.5"},
        {ftFloat, 0, 2.0, "0.##", "2"},
        {ftFloat, 0, 2.675, "0.00", "2.68"},
        {ftFloat, 0, -0.001, "0.00", "0.00"},
        {ftFloat, 0, 0.5, "#.##", ".5"},
        {ftFloat, 0, -5.0, "0.00;(0.00)", "(5.00)"},
        {ftFloat, 0, 0.0, "0.00;-0.00;零", "零"},
        {ftFloat, 0, 12.3, "¥#,##0.00元", "¥12.30元"},
        {ftFloat, 0, 7.0, "0\"件\"", "7件"},
        {ftFloat, 0, 999.996, "0.00", "1000.00"},
        {ftInteger, 0, 1234567, "#,##0", "1,234,567"},
        {ftInteger, 0, 5, "000", "005"},
        {ftBCD, 3, QStringLiteral("12345678901234.565"), "0.00", "12345678901234.57"},
        {ftDateTime, 0, 45000.75, "yyyy年m月d日 hh:nn", "2023年3月15日 18:00"},
        {ftString, 0, QStringLiteral("abc"), "0.00", "abc"},
        {ftBoolean, 0, true, "√已打印;未打印", "√已打印"},
        {ftBoolean, 0, false, "√已打印;未打印", "未打印"},
    };
    for (const datasettest_detail::FormatCase& c : cases) {
        SCOPED_TRACE(c.Format);
        TDataSet ds;
        TField* f = ds.AddField(QStringLiteral("F"), c.Type, c.Size);
        f->SetDisplayFormat(QString::fromUtf8(c.Format));
        ds.Open();
        ds.Append();
        // The text comparison means nothing if the value was refused, so a failed write ends the
        // test here.
        ASSERT_TRUE(f->SetAsVariant(c.Value));
        EXPECT_EQ(f->DisplayText(), QString::fromUtf8(c.Text));
    }
}

TEST(DataSetValues, SameValueComparesNumbersByValue)
{
    // Null equals null, but neither zero nor an empty text.
    EXPECT_TRUE(TField::SameValue(QVariant(), QVariant()));
    EXPECT_FALSE(TField::SameValue(QVariant(), 0));
    EXPECT_FALSE(TField::SameValue(QString(), QVariant()));
    // Numbers match across types by value: 5 and 5.0, the BCD values 250 with two decimals and 25
    // with one, and even the text 5 and the number 5. Two texts are compared with regard to case.
    EXPECT_TRUE(TField::SameValue(5, 5.0));
    EXPECT_TRUE(TField::SameValue(QVariant::fromValue(TBcd(250, 2)), QVariant::fromValue(TBcd(25, 1))));
    EXPECT_TRUE(TField::SameValue(QVariant::fromValue(TBcd(250, 2)), 2.5));
    EXPECT_TRUE(TField::SameValue(QStringLiteral("5"), 5));
    EXPECT_FALSE(TField::SameValue(QStringLiteral("a"), QStringLiteral("A")));
    // These two neighbours become the same double, so the check would fail if large integers were
    // compared as floating point.
    EXPECT_FALSE(TField::SameValue(
        qlonglong(std::numeric_limits<qint64>::max()), qlonglong(std::numeric_limits<qint64>::max() - 1)));
}

// ---------------------------------------------------------------- loading

TEST(DataSetLoading, LoadRecordsConvertsAndStopsAtABadRow)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("I"), ftInteger);
    ds.AddField(QStringLiteral("D"), ftDate);
    ds.Open();
    // The third row has a text that is no integer, so loading stops there and reports failure. The
    // two rows before it stay, with the text 2 turned into a number, and the fourth row is not
    // loaded.
    EXPECT_FALSE(
        ds.LoadRecords({{1, 45000.5}, {QStringLiteral("2"), 45001.0}, {QStringLiteral("x"), 0.0}, {4, 0.0}}));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 1) << "the cursor goes to the first record";
    // A date field drops the time when loading too: 45000.5 is kept as 45000.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("D")).AsFloat(), 45000.0);
    // The row needs a value for both fields, so one value is refused; a null has to be passed as
    // an empty QVariant, as the next line does.
    EXPECT_FALSE(ds.AppendRecordValues({1}));
    EXPECT_TRUE(ds.AppendRecordValues({5, QVariant()}));
    EXPECT_EQ(Column(ds, QStringLiteral("I")), QList<QVariant>({1, 2, 5}));

    TDataSet closed;
    closed.AddField(QStringLiteral("I"), ftInteger);
    EXPECT_FALSE(closed.AppendRecordValues({1}));

    TDataSet small;
    small.AddField(QStringLiteral("S"), ftSmallint);
    small.Open();
    EXPECT_FALSE(small.AppendRecordValues({40000})) << "loading checks the range too";
    EXPECT_TRUE(small.IsEmpty());
}

// The query path: rows built in place, each value brought to its field's
// stored form once, nothing lost when the source fails half way.
TEST(DataSetLoading, LoadRecordsFromBuildsRowsInPlace)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("I"), ftInteger);
    ds.AddField(QStringLiteral("D"), ftDate);
    ds.AddField(QStringLiteral("S"), ftString, 10);
    ds.Open();
    int observed = 0;
    // Counts deDataSetChange events. The comparison adds 1 for that event and 0 for others, so a
    // scroll does not disturb the count.
    struct Counter : TDataSetObserver {
        int* n;
        explicit Counter(int* AN)
            : n(AN)
        {
        }
        void DataSetEvent(TDataSet&, TDataSetEvent AEvent) override { *n += AEvent == deDataSetChange; }
        void DataSetDestroyed(TDataSet&) override { }
    } counter(&observed);
    ds.AddObserver(&counter);
    const QList<QList<QVariant>> source = {{1, 45000.5, QStringLiteral("a")},
        {QStringLiteral("2"), 45001.0, QString()}, {QStringLiteral("x"), 0.0, {}}};
    int next = 0;
    // The callback fills one row and returns true, or returns false when there are no more rows.
    // The result is still false here because the third row fails to convert.
    EXPECT_FALSE(ds.LoadRecordsFrom([&](QVariant* AValues) {
        if (next == source.size())
            return false;
        for (int i = 0; i < 3; ++i) {
            // The slots have to arrive empty, so that one the callback leaves alone means null and
            // not the value of the row before.
            EXPECT_FALSE(AValues[i].isValid());
            AValues[i] = source[next][i];
        }
        ++next;
        return true;
    })) << "\"x\" is no integer";
    EXPECT_EQ(Column(ds, QStringLiteral("I")), QList<QVariant>({1, 2}));
    EXPECT_EQ(Column(ds, QStringLiteral("D")), QList<QVariant>({45000.0, 45001.0}));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("a"));
    ASSERT_TRUE(ds.SetRecNo(2));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("S")).AsString(), QString());
    // Observers hear one change for the whole load, not one for each row, even when the load stops
    // at a bad row.
    EXPECT_EQ(observed, 1);

    // A source that throws: the rows before it stay and are seen.
    next = 0;
    EXPECT_THROW(ds.LoadRecordsFrom([&](QVariant* AValues) {
        if (next++ == 1)
            throw std::runtime_error("fetch failed");
        AValues[0] = 7;
        return true;
    }),
        std::runtime_error);
    // Loading adds to the rows already there: two from the first load plus the one delivered
    // before the exception.
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(Column(ds, QStringLiteral("I")).last(), QVariant(7));
    // The counter is declared after the dataset and so is destroyed first. Left registered, it
    // would be called through a dangling pointer when the dataset goes.
    ds.RemoveObserver(&counter);
}

// Rows loaded with their texts as bytes are kept packed until read: every
// way of reading, ordering, finding and changing them gives what the same
// rows loaded as values give, with the same types.
TEST(DataSetLoading, RowsLoadedWithTextBytesReadAsRowsLoadedAsValues)
{
    // Both datasets get the same fields in the same order, because the code below addresses them
    // by slot: S is slot 6 and N is slot 8.
    const auto define = [](TDataSet& ADs) {
        ADs.AddField(QStringLiteral("I"), ftInteger);
        ADs.AddField(QStringLiteral("L"), ftLargeint);
        ADs.AddField(QStringLiteral("F"), ftFloat);
        ADs.AddField(QStringLiteral("B"), ftBCD, 2);
        ADs.AddField(QStringLiteral("T"), ftDateTime);
        ADs.AddField(QStringLiteral("O"), ftBoolean);
        ADs.AddField(QStringLiteral("S"), ftString, 20);
        ADs.AddField(QStringLiteral("Y"), ftBlob);
        ADs.AddField(QStringLiteral("N"), ftInteger); // given as a text
        ADs.AddField(QStringLiteral("V"), ftVariant); // a list: kept as values
        ADs.Open();
    };
    // The first four bytes are one character that takes two UTF-16 units, which tests the decoding
    // where one character is not one unit.
    const QString beyondBmp = QString::fromUtf8("\xF0\xA0\x80\x80\xE7\xBA\xB8");
    // The text column and N come as bytes; nulls as nothing.
    struct Source {
        // Holds one value for each field in slot order; slots 6 and 8 stay empty here and are
        // filled from Text and Number.
        QList<QVariant> Values;
        // An empty optional means null and an empty array means an empty text, two cases the
        // loaded field must keep apart.
        std::optional<QByteArray> Text;
        // A null array means that N has no value, which is why the loaders test isNull and not
        // isEmpty.
        QByteArray Number;
    };
    const std::vector<Source> source = {
        {{1, qlonglong(1) << 40, 2.5, QVariant::fromValue(TBcd(250, 2)), 45000.25, true, {},
             QByteArray("\x01\x00x", 3), {}, {}},
            QByteArray("苹果"), "12"},
        {{2, {}, {}, {}, {}, false, {}, {}, {}, {}}, beyondBmp.toUtf8(), "-3"},
        {{3, 7, -0.125, QVariant::fromValue(TBcd(-5, 2)), {}, {}, {}, {}, {},
             QStringList {QStringLiteral("a")}},
            QByteArray(""), {}},
        {{4, 8, 1e300, QVariant::fromValue(TBcd(1, 2)), 1.0, true, {}, {}, {}, {}}, std::nullopt, "0"},
        {{5, 9, 0.0, QVariant::fromValue(TBcd(0, 2)), 2.0, false, {}, {}, {}, {}}, QByteArray("apple"), {}},
    };
    // This dataset is the reference: the same source rows loaded as plain values, with the bytes
    // decoded to QString beforehand.
    TDataSet values;
    define(values);
    QList<QList<QVariant>> rows;
    for (const Source& row : source) {
        QList<QVariant> v = row.Values;
        if (row.Text)
            v[6] = QString::fromUtf8(*row.Text);
        if (!row.Number.isNull())
            v[8] = QString::fromUtf8(row.Number);
        rows << v;
    }
    ASSERT_TRUE(values.LoadRecords(rows)) << values.LastError().toStdString();
    // Each check on rows nobody has read yet.
    std::unique_ptr<TDataSet> packedRows;
    // Builds the byte-loaded dataset anew from the same source. The old one is destroyed, so
    // pointers and references into it end with the call.
    const auto load = [&] {
        packedRows = std::make_unique<TDataSet>();
        define(*packedRows);
        size_t next = 0;
        return packedRows->LoadRecordsFrom([&](QVariant* AValues, QByteArrayView* ATexts) {
            if (next == source.size())
                return false;
            const Source& row = source[next++];
            for (int i = 0; i < row.Values.size(); ++i)
                AValues[i] = row.Values[i];
            if (row.Text)
                ATexts[6] = QByteArrayView(*row.Text);
            // N is an integer field fed with text bytes, so 12 and -3 have to come out as integers
            // just as they do from the QString in the reference rows.
            if (!row.Number.isNull())
                ATexts[8] = QByteArrayView(row.Number);
            return true;
        });
    };
    ASSERT_TRUE(load()) << packedRows->LastError().toStdString();
    // Good until the next load(), which replaces the dataset; the code after the ordering loop
    // takes a new reference for that reason.
    TDataSet& packed = *packedRows;
    // Compares the byte-loaded rows with the reference rows. A failed ASSERT in here returns from
    // the lambda alone, so the test goes on with its next check.
    const auto same = [&](const char* AWhen) {
        ASSERT_EQ(packedRows->RecordCount(), values.RecordCount()) << AWhen;
        // Sums read a few slots of rows nobody has read yet.
        const std::vector<int> readSlots = {8, 3, 6, 0};
        QList<QList<QVariant>> read;
        packedRows->ForEachRecord(readSlots, [&](const QVariant* const* AValues) {
            QList<QVariant> row;
            for (size_t j = 0; j < readSlots.size(); ++j)
                row.append(*AValues[j]);
            read.append(row);
        });
        ASSERT_EQ(read.size(), values.RecordCount()) << AWhen;
        for (int r = 0; r < values.RecordCount(); ++r)
            for (size_t j = 0; j < readSlots.size(); ++j)
                EXPECT_EQ(read[r][qsizetype(j)], values.ValueAt(r, values.Fields(readSlots[j])))
                    << AWhen << " row " << r;
        for (int r = 0; r < values.RecordCount(); ++r) {
            for (int f = 0; f < values.FieldCount(); ++f) {
                const QVariant want = values.ValueAt(r, values.Fields(f));
                const QVariant got = packedRows->ValueAt(r, packedRows->Fields(f));
                // The types are compared as well, because QVariant can call an int and a double
                // equal when their numbers match.
                EXPECT_EQ(got.metaType(), want.metaType()) << AWhen << " row " << r << " field " << f;
                EXPECT_TRUE(got == want || (!got.isValid() && !want.isValid()))
                    << AWhen << " row " << r << " field " << f;
                EXPECT_EQ(packedRows->DisplayTextAt(r, packedRows->Fields(f)),
                    values.DisplayTextAt(r, values.Fields(f)))
                    << AWhen << " row " << r << " field " << f;
            }
        }
    };
    same("as loaded");
    EXPECT_EQ(packed.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("苹果"));
    EXPECT_EQ(packed.FieldByName(QStringLiteral("N")).AsInteger(), 12);
    ASSERT_TRUE(packed.SetRecNo(2));
    EXPECT_EQ(packed.FieldByName(QStringLiteral("S")).AsString(), beyondBmp);

    // The orders cover texts, a falling large integer, BCD with a float, a date-time with a
    // Boolean, and the integer that came as text. Several of these columns contain nulls.
    for (const QString& order : {QStringLiteral("S;I"), QStringLiteral("L:D;I"), QStringLiteral("B;F"),
             QStringLiteral("T;O;I"), QStringLiteral("N")}) {
        // same() reads the rows, so a new load before each order makes the sort work on rows that
        // have not been read yet.
        ASSERT_TRUE(load());
        ASSERT_TRUE(values.SetIndexFieldNames(order));
        ASSERT_TRUE(packedRows->SetIndexFieldNames(order));
        same(qPrintable(order));
    }

    // The order is cleared on the reference rows because the new load below comes in source order,
    // and same() compares row by row.
    ASSERT_TRUE(values.SetIndexFieldNames(QString()));
    ASSERT_TRUE(load());
    TDataSet& fresh = *packedRows;
    // The record with L equal to 7 has an empty text, which must come back as a text value and not
    // as null.
    EXPECT_EQ(fresh.Lookup(QStringLiteral("L"), qlonglong(7), QStringLiteral("S")), QVariant(QString("")));
    EXPECT_TRUE(fresh.Locate(QStringLiteral("S"), QStringLiteral("APPLE"), loCaseInsensitive));
    EXPECT_EQ(fresh.FieldByName(QStringLiteral("I")).AsInteger(), 5);
    ASSERT_TRUE(fresh.Edit());
    fresh.FieldByName(QStringLiteral("F")).SetAsFloat(3.5);
    ASSERT_TRUE(fresh.Post());
    // The reference rows get the same edit, so the comparison that follows also covers the rows
    // next to the edited one.
    ASSERT_TRUE(values.Locate(QStringLiteral("I"), 5));
    ASSERT_TRUE(values.Edit());
    values.FieldByName(QStringLiteral("F")).SetAsFloat(3.5);
    ASSERT_TRUE(values.Post());
    same("after an edit");
}

// A query's texts point into its fetch buffer, which the next row's fetch
// overwrites: each row keeps its own texts, whatever sits between them.
TEST(DataSetLoading, TextBytesFromAReusedBufferStayWithTheirRow)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Name"), ftString, 40);
    ds.AddField(QStringLiteral("Qty"), ftInteger);
    ds.AddField(QStringLiteral("Spec"), ftString, 40);
    ds.AddField(QStringLiteral("Remark"), ftString, 40);
    ds.Open();
    struct Source {
        QByteArray Name;
        QVariant Qty;
        QByteArray Spec;
        std::optional<QByteArray> Remark;
    };
    const std::vector<Source> source = {
        {"苹果", 3, "500g", QByteArray("当日到货")},
        {"梨", {}, "", std::nullopt},
        {"香蕉", 12, "一箱二十斤", QByteArray("")},
    };
    // One buffer serves all the rows. It is overwritten with # before a row is written, so a text
    // that still pointed into it would no longer read as its own.
    QByteArray fetchBuffer(64, '\0');
    size_t next = 0;
    ASSERT_TRUE(ds.LoadRecordsFrom([&](QVariant* AValues, QByteArrayView* ATexts) {
        fetchBuffer.fill('#');
        if (next == source.size())
            return false;
        const Source& row = source[next++];
        qsizetype at = 0;
        // Copies a text into the buffer and returns a view of it there. Replacing as many bytes as
        // it writes keeps the buffer's size, so earlier views of the same row stay good. The extra
        // step of 1 leaves a # between texts, which would show if a text were read past its
        // length.
        const auto put = [&](const QByteArray& AText) {
            fetchBuffer.replace(at, AText.size(), AText);
            const QByteArrayView view(fetchBuffer.constData() + at, AText.size());
            at += AText.size() + 1;
            return view;
        };
        ATexts[0] = put(row.Name);
        AValues[1] = row.Qty;
        ATexts[2] = put(row.Spec);
        // Without a remark the slot is left alone and must load as null; an empty array is still
        // passed on and loads as an empty text.
        if (row.Remark)
            ATexts[3] = put(*row.Remark);
        return true;
    })) << ds.LastError().toStdString();
    ASSERT_EQ(ds.RecordCount(), 3);
    const struct {
        QString Name, Qty, Spec, Remark;
    } shown[] = {
        {QStringLiteral("苹果"), QStringLiteral("3"), QStringLiteral("500g"), QStringLiteral("当日到货")},
        {QStringLiteral("梨"), QString(), QString(), QString()},
        {QStringLiteral("香蕉"), QStringLiteral("12"), QStringLiteral("一箱二十斤"), QString()},
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(ds.DisplayTextAt(r, ds.Fields(0)), shown[r].Name) << "row " << r;
        EXPECT_EQ(ds.DisplayTextAt(r, ds.Fields(1)), shown[r].Qty) << "row " << r;
        EXPECT_EQ(ds.DisplayTextAt(r, ds.Fields(2)), shown[r].Spec) << "row " << r;
        EXPECT_EQ(ds.DisplayTextAt(r, ds.Fields(3)), shown[r].Remark) << "row " << r;
    }
    // The display text is empty for null and for an empty text alike, so the nulls of the second
    // row need a check of their own.
    ASSERT_TRUE(ds.SetRecNo(2));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Remark")).IsNull()) << "no text is no value";
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Qty")).IsNull());
}

TEST(DataSetLoading, ProviderRefillsOnEveryOpen)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("I"), ftInteger);
    int runs = 0;
    // Open runs the provider, so the rows tell which run they came from: the first gives 1 and 10,
    // the second 2 and 20. The third run fails.
    ds.SetDataProvider([&](TDataSet& d, QString& error) {
        ++runs;
        if (runs == 3) {
            error = QStringLiteral("连接断开");
            return false;
        }
        return d.LoadRecords({{runs}, {runs * 10}});
    });
    ASSERT_TRUE(ds.Open());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("I")).AsInteger(), 1);
    ds.Close();
    EXPECT_TRUE(ds.Open());
    EXPECT_EQ(Column(ds, QStringLiteral("I")), QList<QVariant>({2, 20}));
    ds.Close();
    // When the provider fails, the dataset stays closed and the provider's message becomes
    // LastError.
    EXPECT_FALSE(ds.Open());
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.LastError(), QStringLiteral("连接断开"));
}

// ---------------------------------------------------------------- cursor

TEST(DataSetCursor, WalksWithBofAndEof)
{
    auto ds = MakeDetails(3);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    QList<int> seen;
    // Eof turns true when Next finds no further record, not on reaching the last one. The loop
    // therefore still sees record 3 before it ends.
    for (ds->First(); !ds->Eof(); ds->Next())
        seen << ds->RecNo();
    EXPECT_EQ(seen, QList<int>({1, 2, 3}));
    EXPECT_EQ(ds->RecNo(), 3) << "Next at the end stays on the last record";
    // Stepping back from the end goes to record 2 and clears Eof.
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 2);
    ds->First();
    ds->Prior();
    EXPECT_TRUE(ds->Bof());
    // MoveBy returns the steps it really made: from record 1 of 3, asking for 10 moves 2.
    EXPECT_EQ(ds->MoveBy(10), 2);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->MoveBy(-10), -2);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->SetRecNo(4));
    EXPECT_TRUE(ds->SetRecNo(2));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 20);

    TDataSet empty;
    empty.AddField(QStringLiteral("I"), ftInteger);
    empty.Open();
    // With no rows both ends are reached at once and the record number is 0, so a loop on Eof does
    // not run.
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(DataSetCursor, ClosedDatasetRefusesNavigationAndEditing)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("I"), ftInteger);
    // Calls on a closed dataset return false, and its record count is 0.
    EXPECT_FALSE(ds.First());
    EXPECT_FALSE(ds.Edit());
    EXPECT_FALSE(ds.Append());
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.State(), dsInactive);
}

TEST(DataSetCursor, LocateFindsByOneOrSeveralFields)
{
    auto ds = MakeDetails(5);
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID"), 30));
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_FALSE(ds->Locate(QStringLiteral("ID"), 31));
    EXPECT_EQ(ds->RecNo(), 3) << "a miss leaves the cursor";
    // Several field names are joined by semicolons and take a list of values in the same order.
    // One record must match them both: 40 with N4 is found, 40 with N5 is not.
    EXPECT_TRUE(ds->Locate(QStringLiteral("ID;Name"), QVariantList {40, QStringLiteral("N4")}));
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_FALSE(ds->Locate(QStringLiteral("ID;Name"), QVariantList {40, QStringLiteral("N5")}));
    EXPECT_FALSE(ds->Locate(QStringLiteral("Name"), QStringLiteral("n2")));
    EXPECT_TRUE(ds->Locate(QStringLiteral("Name"), QStringLiteral("n2"), loCaseInsensitive));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_TRUE(ds->Locate(QStringLiteral("Amount"), 5.5)) << "a float finds the BCD 5.50";
    EXPECT_EQ(ds->RecNo(), 5);
    // Five names start with N. The cursor stands on record 5 and still goes to record 1, so the
    // search starts from the first record and not from the cursor.
    EXPECT_TRUE(ds->Locate(QStringLiteral("Name"), QStringLiteral("N"), loPartialKey));
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_FALSE(ds->Locate(QStringLiteral("Nope"), 1));

    // One result field gives the plain value, several give a list in the order named, and a miss
    // gives an invalid QVariant.
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 20, QStringLiteral("Name")), QVariant(QStringLiteral("N2")));
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 20, QStringLiteral("Name;RowNo")),
        QVariant(QVariantList {QStringLiteral("N2"), 2}));
    EXPECT_FALSE(ds->Lookup(QStringLiteral("ID"), 99, QStringLiteral("Name")).isValid());
    EXPECT_EQ(ds->RecNo(), 1) << "Lookup does not move";
}

// ---------------------------------------------------------------- editing

TEST(DataSetEditing, EditPostAndCancel)
{
    auto ds = MakeDetails(3);
    // The field reference is taken once and follows the dataset: it reads the edit buffer during
    // an edit and the current record otherwise.
    TField& name = ds->FieldByName(QStringLiteral("Name"));
    ds->SetRecNo(2);
    ASSERT_TRUE(ds->Edit());
    EXPECT_EQ(ds->State(), dsEdit);
    name.SetAsString(QStringLiteral("changed"));
    EXPECT_TRUE(ds->Modified());
    EXPECT_TRUE(ds->Cancel());
    EXPECT_EQ(name.AsString(), QStringLiteral("N2"));

    ds->Edit();
    name.SetAsString(QStringLiteral("changed"));
    EXPECT_TRUE(ds->Post());
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Column(*ds, QStringLiteral("Name")),
        QList<QVariant>({QStringLiteral("N1"), QStringLiteral("changed"), QStringLiteral("N3")}));
}

TEST(DataSetEditing, InsertGoesBeforeTheCurrentRecordAppendToTheEnd)
{
    auto ds = MakeDetails(3);
    TField& id = ds->FieldByName(QStringLiteral("ID"));
    ds->SetRecNo(2);
    ASSERT_TRUE(ds->Insert());
    EXPECT_EQ(ds->RecNo(), 2);
    // InsertingIndex counts from 0 and RecNo from 1, so the new record ahead of old record 2 has
    // index 1 and number 2.
    EXPECT_EQ(ds->InsertingIndex(), 1);
    EXPECT_EQ(ds->RecordCount(), 3) << "a pending insert is not counted";
    id.SetAsInteger(15);
    ASSERT_TRUE(ds->Post());
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(id.AsInteger(), 15);

    ds->Append();
    // Four records are stored by now, so index 4 is the place just after the last one.
    EXPECT_EQ(ds->InsertingIndex(), 4);
    id.SetAsInteger(99);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(Column(*ds, QStringLiteral("ID")), QList<QVariant>({10, 15, 20, 30, 99}));

    ds->Append();
    ds->Cancel();
    EXPECT_EQ(ds->RecordCount(), 5);
    EXPECT_EQ(ds->RecNo(), 5) << "a cancelled append goes back to where it was";
}

TEST(DataSetEditing, MovingOnPostsAModifiedRecordAndDropsAnUntouchedOne)
{
    auto ds = MakeDetails(2);
    ds->Append();
    // Nothing was written to the appended record, so moving away drops it and the count stays at
    // 2.
    ds->First();
    EXPECT_EQ(ds->RecordCount(), 2);
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("kept"));
    // This time a field was changed, so moving away posts the record.
    ds->Next();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(Column(*ds, QStringLiteral("Name")).first(), QVariant(QStringLiteral("kept")));
}

TEST(DataSetEditing, RefusedPostKeepsTheEditingState)
{
    auto ds = MakeDetails(1);
    ds->FieldByName(QStringLiteral("Name")).SetRequired(true);
    ds->Append();
    ds->FieldByName(QStringLiteral("Qty")).SetAsFloat(1);
    // Name is required and still null. Post fails, names the field in LastError and leaves the
    // insert open.
    EXPECT_FALSE(ds->Post());
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_TRUE(ds->LastError().contains(QStringLiteral("Name")));
    EXPECT_FALSE(ds->Next()) << "the cursor cannot leave an unsaveable record";
    // The failed insert has to be dropped before the second half can start an edit.
    ds->Cancel();

    // BeforePost stops the post by returning false, and the text it sets becomes LastError.
    ds->BeforePost = [](TDataSet&, QString& error) {
        error = QStringLiteral("不能保存");
        return false;
    };
    ds->Edit();
    ds->FieldByName(QStringLiteral("Qty")).SetAsFloat(9);
    EXPECT_FALSE(ds->Post());
    EXPECT_EQ(ds->LastError(), QStringLiteral("不能保存"));
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(DataSetEditing, EditOnAnEmptyDatasetInserts)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("I"), ftInteger);
    ds.Open();
    // There is no record to edit, so Edit starts an insert instead.
    ASSERT_TRUE(ds.Edit());
    EXPECT_EQ(ds.State(), dsInsert);
}

TEST(DataSetEditing, ReadOnlyDatasetRefusesChanges)
{
    auto ds = MakeDetails(2);
    ds->SetReadOnly(true);
    // The flag stops a change where it starts, so no edit buffer is opened.
    EXPECT_FALSE(ds->Edit());
    EXPECT_FALSE(ds->Append());
    EXPECT_FALSE(ds->Delete());
    EXPECT_EQ(ds->RecordCount(), 2);
}

TEST(DataSetEditing, DeleteLeavesTheCursorOnTheNextRecord)
{
    auto ds = MakeDetails(3);
    TField& id = ds->FieldByName(QStringLiteral("ID"));
    ds->SetRecNo(2);
    ASSERT_TRUE(ds->Delete());
    EXPECT_EQ(id.AsInteger(), 30);
    EXPECT_FALSE(ds->Eof());
    // The cursor is on 30, now the last of two records. Deleting it leaves no next record, so the
    // cursor falls back to 10 and Eof is set.
    ASSERT_TRUE(ds->Delete());
    EXPECT_EQ(id.AsInteger(), 10) << "deleting the last record stands on the new last one";
    EXPECT_TRUE(ds->Eof());
    ASSERT_TRUE(ds->Delete());
    EXPECT_TRUE(ds->IsEmpty());
    // With no record left, Delete returns false.
    EXPECT_FALSE(ds->Delete());

    ds->Append();
    EXPECT_TRUE(ds->Delete()) << "deleting a pending insert discards it";
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST(DataSetEditing, NewRecordEventSetsDefaults)
{
    auto ds = MakeDetails(1);
    // The handler runs inside Append, when the new record already accepts field writes, so
    // defaults can be set as ordinary values.
    ds->OnNewRecord = [](TDataSet& d) { d.FieldByName(QStringLiteral("Qty")).SetAsFloat(1); };
    ds->Append();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Qty")).AsFloat(), 1.0);
}

// ---------------------------------------------------------------- bookmarks

TEST(DataSetBookmarks, SurviveChangesAroundTheRecord)
{
    auto ds = MakeDetails(4);
    ds->SetRecNo(3);
    // The bookmark belongs to the record with ID 30. Deleting and inserting other records leaves
    // it valid; deleting that record ends it.
    const TBookmark mark = ds->GetBookmark();
    ds->First();
    ds->Delete();
    ds->Insert();
    ds->FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    ds->Post();
    ds->Last();
    ASSERT_TRUE(ds->GotoBookmark(mark));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 30);
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    // The record number is noted first to show that a failed GotoBookmark does not move the
    // cursor.
    const int recNo = ds->RecNo();
    EXPECT_FALSE(ds->GotoBookmark(mark));
    EXPECT_EQ(ds->RecNo(), recNo);
    EXPECT_TRUE(TBookmark().IsEmpty());
}

// ---------------------------------------------------------------- filter

TEST(DataSetFilter, PredicateHidesRecordsAndFollowsChanges)
{
    auto ds = MakeDetails(6);
    TField& qty = ds->FieldByName(QStringLiteral("Qty"));
    int calls = 0;
    // While the predicate runs, the dataset is in the dsFilter state and its fields read the
    // record being tested, not the one under the cursor.
    ds->SetFilterPredicate([&](TDataSet& d) {
        ++calls;
        EXPECT_EQ(d.State(), dsFilter);
        return int(d.FieldByName(QStringLiteral("Qty")).AsFloat()) % 2 == 0;
    });
    EXPECT_EQ(calls, 0) << "not evaluated while not Filtered";
    // Qty runs from 1 to 6, and the even ones pass, which leaves IDs 20, 40 and 60.
    ds->SetFiltered(true);
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(Column(*ds, QStringLiteral("ID")), QList<QVariant>({20, 40, 60}));
    EXPECT_EQ(ds->RecNo(), 1);

    // An edit the filter rejects takes the record out of view.
    ds->Edit();
    qty.SetAsFloat(3);
    // Posting tests the record again. With Qty 3 it leaves the view, and the cursor takes the next
    // visible record, ID 40.
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 40);

    // An appended record the filter accepts shows; one it rejects does not.
    ds->Append();
    qty.SetAsFloat(8);
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 3);
    ds->Append();
    qty.SetAsFloat(9);
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 3);

    // Rejected records were hidden and not lost: the six original rows and the two appended ones
    // show again.
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 8);
}

// ---------------------------------------------------------------- clones

TEST(DataSetClones, ShareRowsAndKeepTheirOwnCursor)
{
    auto ds = MakeDetails(3);
    ds->SetRecNo(2);
    auto clone = ds->Clone();
    ASSERT_TRUE(clone->Active());
    // A clone starts on the first record and does not take over the cursor of its source.
    EXPECT_EQ(clone->RecNo(), 1);
    EXPECT_EQ(ds->RecNo(), 2);

    clone->Last();
    clone->Edit();
    clone->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("from clone"));
    clone->Post();
    clone->Append();
    clone->FieldByName(QStringLiteral("ID")).SetAsInteger(40);
    clone->Post();
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(ds->RecNo(), 2) << "the original's cursor stays on its record";
    EXPECT_EQ(Column(*ds, QStringLiteral("Name")).at(2), QVariant(QStringLiteral("from clone")));

    // The clone stands on the record with ID 40. Deleting the first row changes its position but
    // not the record it stands on.
    ds->First();
    ds->Delete();
    EXPECT_EQ(clone->RecordCount(), 3);
    EXPECT_EQ(clone->FieldByName(QStringLiteral("ID")).AsInteger(), 40);

    ds->Close();
    EXPECT_TRUE(clone->Active());
    EXPECT_EQ(clone->RecordCount(), 3) << "a clone keeps the rows alive";
}

TEST(DataSetClones, CarryTheFilterAndTheFieldLook)
{
    auto ds = MakeDetails(4);
    ds->FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("名称"));
    ds->SetFilterPredicate([](TDataSet& d) { return d.FieldByName(QStringLiteral("Qty")).AsFloat() > 2; });
    ds->SetFiltered(true);
    auto clone = ds->Clone();
    // Qty runs from 1 to 4 and values above 2 pass, so two rows show: the clone took over both the
    // predicate and the Filtered setting.
    EXPECT_EQ(clone->RecordCount(), 2);
    EXPECT_EQ(clone->FieldByName(QStringLiteral("Name")).DisplayLabel(), QStringLiteral("名称"));

    TDataSet closed;
    closed.AddField(QStringLiteral("I"), ftInteger);
    // Cloning a closed dataset still gives a dataset, itself closed, and not a null pointer.
    EXPECT_FALSE(closed.Clone()->Active());
}

// ---------------------------------------------------------------- calculated fields

TEST(DataSetCalcFields, ComputedForEveryRecordReadAndNeverStored)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Qty"), ftFloat);
    ds.AddField(QStringLiteral("Price"), ftFloat);
    TField* total = ds.AddCalcField(QStringLiteral("Total"), ftFloat);
    // The handler runs in the dsCalcFields state, in which the calculated field accepts writes.
    // Outside it the write to Total further down is refused.
    ds.OnCalcFields = [](TDataSet& d) {
        EXPECT_EQ(d.State(), dsCalcFields);
        d.FieldByName(QStringLiteral("Total"))
            .SetAsFloat(d.FieldByName(QStringLiteral("Qty")).AsFloat()
                * d.FieldByName(QStringLiteral("Price")).AsFloat());
    };
    ds.Open();
    // The rows list the two stored fields; Total is calculated and has no value to load.
    ds.LoadRecords({{2.0, 3.0}, {4.0, 0.5}});
    EXPECT_EQ(total->AsFloat(), 6.0);
    ds.Next();
    EXPECT_EQ(total->AsFloat(), 2.0);
    // Total is worked out for record 0 as 2 times 3. The check after it shows that this did not
    // overwrite the current record's own total of 2.
    EXPECT_EQ(ds.ValueAt(0, total), QVariant(6.0)) << "another record without moving";
    EXPECT_EQ(total->AsFloat(), 2.0);

    ds.Edit();
    // The new quantity is not posted yet, but Total already gives 10 times 0.5.
    ds.FieldByName(QStringLiteral("Qty")).SetAsFloat(10);
    EXPECT_EQ(total->AsFloat(), 5.0) << "follows the edit buffer";
    EXPECT_FALSE(total->SetAsFloat(1)) << "only OnCalcFields writes it";

    auto clone = ds.Clone();
    EXPECT_EQ(clone->FieldByName(QStringLiteral("Total")).AsFloat(), 6.0);

    // A filter may read calculated fields.
    ds.Cancel();
    // The totals are 6 and 2, so the predicate keeps the first record. It works only if Total is
    // computed for the record under test.
    ds.SetFilterPredicate([](TDataSet& d) { return d.FieldByName(QStringLiteral("Total")).AsFloat() > 3; });
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(total->AsFloat(), 6.0);
}

TEST(DataSetCalcFields, InternalFieldIsKeptWithEachRecordUntilClose)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("ID"), ftInteger);
    // Unlike a field from AddCalcField, this one is kept with the record and written in edit or
    // insert state.
    TField* mark = ds.AddInternalCalcField(QStringLiteral("Mark"), ftBoolean);
    ds.OnCalcFields = [](TDataSet& d) {
        // OnCalcFields does not own this field, so a write from there must fail.
        EXPECT_FALSE(d.FieldByName(QStringLiteral("Mark")).SetAsBoolean(true)) << "not computed";
    };
    ds.Open();
    // The rows give ID alone, and Mark starts out null in them.
    ds.LoadRecords({{1}, {2}, {3}});
    EXPECT_TRUE(mark->IsNull());
    EXPECT_FALSE(mark->SetAsBoolean(true)) << "browse state";

    ds.Next();
    ASSERT_TRUE(ds.Edit());
    ASSERT_TRUE(mark->SetAsBoolean(true));
    ASSERT_TRUE(ds.Post());
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    mark->SetAsBoolean(true);
    ds.Post();
    ds.First();
    // Refresh must keep the marks on records 2 and 4; closing the dataset is what drops them.
    ds.Refresh();
    QList<int> marked;
    // The marks live in the shared rows, so a clone reads them as well.
    auto clone = ds.Clone();
    for (clone->First(); !clone->Eof(); clone->Next())
        if (clone->FieldByName(QStringLiteral("Mark")).AsBoolean())
            marked << clone->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(marked, QList<int>({2, 4}));
    EXPECT_EQ(ds.ValueAt(1, mark), QVariant(true));
    ds.SetFilterPredicate([](TDataSet& d) { return d.FieldByName(QStringLiteral("Mark")).AsBoolean(); });
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 2);

    ds.SetFiltered(false);
    ds.Close();
    ds.Open();
    ds.LoadRecords({{2}});
    EXPECT_TRUE(mark->IsNull()) << "new rows start unmarked";
}

TEST(DataSetCalcFields, LookupFieldReadsFromAnotherDataset)
{
    TDataSet goods;
    goods.AddField(QStringLiteral("GoodsID"), ftInteger);
    goods.AddField(QStringLiteral("GoodsName"), ftString);
    goods.Open();
    goods.LoadRecords({{1, QStringLiteral("苹果")}, {2, QStringLiteral("香蕉")}});

    TDataSet lines;
    lines.AddField(QStringLiteral("GoodsID"), ftInteger);
    // For the current line, its GoodsID is looked up in goods and the GoodsName found there is the
    // field's value.
    TField* name = lines.AddLookupField(QStringLiteral("GoodsName"), ftString, 20, &goods,
        QStringLiteral("GoodsID"), QStringLiteral("GoodsID"), QStringLiteral("GoodsName"));
    lines.Open();
    // Goods 2 exists and gives its name. Goods 3 does not, so the field reads null.
    lines.LoadRecords({{2}, {3}});
    EXPECT_EQ(name->AsString(), QStringLiteral("香蕉"));
    lines.Next();
    EXPECT_TRUE(name->IsNull());
    // Looking a name up must not move the cursor of the other dataset.
    EXPECT_EQ(goods.RecNo(), 1);
}

// ---------------------------------------------------------------- events and observers

namespace datasettest_detail {

// Keeps the events in the order they arrive, so a test can compare the exact sequence, and notes
// when the dataset goes away.
struct RecordingObserver : TDataSetObserver {
    QList<TDataSetEvent> Events;
    bool Destroyed = false;
    void DataSetEvent(TDataSet&, TDataSetEvent AEvent) override { Events << AEvent; }
    void DataSetDestroyed(TDataSet&) override { Destroyed = true; }
};

} // namespace datasettest_detail

TEST(DataSetEvents, ScrollAndPostEventsFire)
{
    auto ds = MakeDetails(3);
    int scrolls = 0;
    int posts = 0;
    ds->AfterScroll = [&](TDataSet&) { ++scrolls; };
    ds->AfterPost = [&](TDataSet&) { ++posts; };
    ds->Next();
    ds->Next();
    ds->Next(); // at the end: no move
    EXPECT_EQ(scrolls, 2);
    ds->Edit();
    ds->FieldByName(QStringLiteral("Qty")).SetAsFloat(1);
    ds->Post();
    EXPECT_EQ(posts, 1);

    // Returning false from BeforeScroll stops the move, so First fails and the cursor stays on
    // record 3.
    ds->BeforeScroll = [](TDataSet&, QString& error) {
        error = QStringLiteral("stay");
        return false;
    };
    EXPECT_FALSE(ds->First());
    EXPECT_EQ(ds->RecNo(), 3);
}

TEST(DataSetEvents, DisabledControlsHearOnceWhenEnabled)
{
    auto ds = MakeDetails(3);
    datasettest_detail::RecordingObserver observer;
    ds->AddObserver(&observer);
    ds->DisableControls();
    // DisableControls nests: two calls need two EnableControls before observers hear anything.
    ds->DisableControls();
    ds->Next();
    ds->Next();
    EXPECT_TRUE(observer.Events.isEmpty());
    ds->EnableControls();
    EXPECT_TRUE(observer.Events.isEmpty()) << "still disabled once";
    ds->EnableControls();
    // The two moves made meanwhile arrive as a single scroll event.
    EXPECT_EQ(observer.Events, QList<TDataSetEvent>({deDataSetScroll}));

    observer.Events.clear();
    ds->DisableControls();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Qty")).SetAsFloat(1);
    ds->Post();
    ds->EnableControls();
    // When a record was changed in the meantime, one deLayoutChange arrives in place of the
    // separate events.
    EXPECT_EQ(observer.Events, QList<TDataSetEvent>({deLayoutChange}));

    observer.Events.clear();
    auto clone = ds->Clone();
    clone->Edit();
    clone->FieldByName(QStringLiteral("Qty")).SetAsFloat(2);
    clone->Post();
    EXPECT_TRUE(observer.Events.contains(deDataSetChange)) << "a clone's change reaches the original's grid";

    // The clone still holds the rows, but the observer was registered with the original and is
    // told when that one is destroyed.
    ds.reset();
    EXPECT_TRUE(observer.Destroyed);
}
