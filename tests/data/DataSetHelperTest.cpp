/*
 * Pins down the static helpers that work on a dataset: state tests, guarded edits, reads with
 * defaults, field-name lists, walks over all records, confirmed deletes, reopening and row-number
 * moves. The cases use small in-memory tables and watch them through events: Before handlers
 * refuse an operation, After handlers count or log it. Messages to the user are caught by a
 * ScriptedUi, created before the call that may show them. Common rules run through the cases: an
 * unknown field gives a default or a plain failure, and a walk asked to keep its place returns to
 * the same record.
 */
#include "data/DataSetHelper.h"

#include "DataSetFixture.h"
#include "support/ScriptedUi.h"
#include "utils/text/StringList.h"

#include <gtest/gtest.h>

#include <limits>

using dataset_fixture::Column;
using dataset_fixture::MakeDetails;

namespace datasethelpertest_detail {

// Records the keys of the records posted, in order.
struct PostLog {
    QList<int> Keys;
    explicit PostLog(TDataSet& ADataSet)
    {
        // The handler keeps a pointer to this object, so the log must not be copied or moved and
        // must exist as long as the dataset may post. It also takes the place of an AfterPost
        // handler set earlier.
        ADataSet.AfterPost = [this](TDataSet& d) { Keys << d.FieldByName(QStringLiteral("ID")).AsInteger(); };
    }
};

// Returns the dataset closed, so a case can test that state or open it for an empty table.
std::unique_ptr<TDataSet> MakeEmpty()
{
    auto ds = std::make_unique<TDataSet>(QStringLiteral("empty"));
    ds->AddField(QStringLiteral("ID"), ftInteger);
    ds->AddField(QStringLiteral("Name"), ftString);
    return ds;
}

} // namespace datasethelpertest_detail

// ---------------------------------------------------------------- state tests

TEST(DataSetHelperState, TestsFollowStateAndCount)
{
    auto closed = datasethelpertest_detail::MakeEmpty();
    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    auto inserting = datasethelpertest_detail::MakeEmpty();
    inserting->Open();
    // The new record is not posted, so it is the only thing this dataset has to show.
    inserting->Append();
    auto editing = MakeDetails(2);
    editing->Edit();

    struct Row {
        const char* Name;
        TDataSet* DataSet;
        bool ActiveAndNotEmpty, HasRecordOrInserting, EditingOrInserting, Inserting;
        // A pending insert adds one to the records held: 0 + 1 gives 1. An edit changes an
        // existing record and adds nothing, so that row stays at 2.
        int CountWithInserting;
    } rows[] = {
        {"closed", closed.get(), false, false, false, false, 0},
        {"open empty", empty.get(), false, false, false, false, 0},
        {"inserting into empty", inserting.get(), false, true, true, true, 1},
        {"editing", editing.get(), true, true, true, false, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(TDataSetHelper::IsActiveAndNotEmpty(*r.DataSet), r.ActiveAndNotEmpty);
        EXPECT_EQ(TDataSetHelper::HasRecordOrInserting(*r.DataSet), r.HasRecordOrInserting);
        EXPECT_EQ(TDataSetHelper::IsEditingOrInserting(*r.DataSet), r.EditingOrInserting);
        EXPECT_EQ(TDataSetHelper::IsInserting(*r.DataSet), r.Inserting);
        EXPECT_EQ(TDataSetHelper::GetRecordCountWithInserting(*r.DataSet), r.CountWithInserting);
    }
    // Field names are found regardless of case: the field was added as "Qty".
    EXPECT_TRUE(TDataSetHelper::IsExistField(*editing, QStringLiteral("qty")));
    EXPECT_FALSE(TDataSetHelper::IsExistField(*editing, QStringLiteral("Price")));
}

// ---------------------------------------------------------------- safe editing

TEST(DataSetHelperEditing, TryEditReportsFailure)
{
    auto closed = datasethelpertest_detail::MakeEmpty();
    // A closed dataset cannot be edited; the helper answers false instead of letting an error out.
    EXPECT_FALSE(TDataSetHelper::TryEdit(*closed));
    auto ds = MakeDetails(1);
    // Returning false from the handler vetoes the edit. Setting the handler to nullptr below
    // removes the veto, and the same call then succeeds.
    ds->BeforeEdit = [](TDataSet&, QString& error) {
        error = QStringLiteral("locked");
        return false;
    };
    EXPECT_FALSE(TDataSetHelper::TryEdit(*ds));
    ds->BeforeEdit = nullptr;
    EXPECT_TRUE(TDataSetHelper::TryEdit(*ds));
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(DataSetHelperEditing, TryPostShowsARefusalWhenAsked)
{
    ScriptedUi ui;
    auto ds = MakeDetails(1);
    EXPECT_TRUE(TDataSetHelper::TryPost(*ds, true)) << "nothing to post";
    ds->BeforePost = [](TDataSet&, QString& error) {
        error = QStringLiteral("数量不能为负");
        return false;
    };
    // The dataset has to be editing here; while browsing TryPost succeeds without trying a post,
    // as the call above shows.
    ds->Edit();
    // The second argument decides whether a refusal is shown. With false the caller learns of it
    // only from the result.
    EXPECT_FALSE(TDataSetHelper::TryPost(*ds, false));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_FALSE(TDataSetHelper::TryPost(*ds, true));
    ASSERT_EQ(ui.Messages.size(), 1);
    // The text given by BeforePost is set between a heading line and a closing line break.
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("出现错误提示，内容如下：\r\n数量不能为负\r\n"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("错误提示"));
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconStop | MsgFlags::OK);
    // A refused post keeps the edit open, so the entered values are not lost and can be corrected.
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(DataSetHelperEditing, AppendCancelAndDelete)
{
    auto ds = MakeDetails(2);
    EXPECT_FALSE(TDataSetHelper::TryCancel(*ds)) << "nothing to cancel";
    EXPECT_TRUE(TDataSetHelper::TryAppend(*ds));
    EXPECT_FALSE(TDataSetHelper::TryAppend(*ds)) << "already inserting";
    // Cancelling drops the pending record, so the two loaded records remain.
    EXPECT_TRUE(TDataSetHelper::TryCancel(*ds));
    EXPECT_EQ(ds->RecordCount(), 2);

    EXPECT_TRUE(TClientDataSetHelper::TryDelete(*ds));
    EXPECT_EQ(ds->RecordCount(), 1);
    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    EXPECT_FALSE(TClientDataSetHelper::TryDelete(*empty));
    empty->Append();
    EXPECT_TRUE(TClientDataSetHelper::TryDelete(*empty)) << "discards the insert";
    EXPECT_EQ(empty->State(), dsBrowse);
}

TEST(DataSetHelperEditing, DeleteAllRecords)
{
    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    // A pending insert in an otherwise empty table: nothing can be deleted, but the insert has to
    // be discarded for the call to end in browse state.
    empty->Append();
    EXPECT_TRUE(TDataSetHelper::DeleteAllRecords(*empty));
    EXPECT_EQ(empty->State(), dsBrowse);

    auto ds = MakeDetails(4);
    // Starts in the middle to show that records before the cursor go as well.
    ds->SetRecNo(3);
    EXPECT_TRUE(TDataSetHelper::DeleteAllRecords(*ds));
    EXPECT_TRUE(ds->IsEmpty());

    auto guarded = MakeDetails(3);
    // Refuses only ID 20. The record with ID 10 is deleted, the refusal then ends the walk, and 20
    // and 30 remain. A loop running until the table is empty would never finish here.
    guarded->BeforeDelete
        = [](TDataSet& d, QString&) { return d.FieldByName(QStringLiteral("ID")).AsInteger() != 20; };
    EXPECT_FALSE(TDataSetHelper::DeleteAllRecords(*guarded)) << "a refused delete ends it instead of looping";
    EXPECT_EQ(guarded->RecordCount(), 2);
}

// ---------------------------------------------------------------- values with defaults

TEST(DataSetHelperValues, DefaultsUnlessARecordHoldsAValue)
{
    auto closed = datasethelpertest_detail::MakeEmpty();
    EXPECT_EQ(TDataSetHelper::GetFieldAsIntegerDef(*closed, QStringLiteral("ID"), -1), -1);

    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    EXPECT_EQ(TDataSetHelper::GetFieldAsIntegerDef(*empty, QStringLiteral("ID"), -1), -1);
    empty->Append();
    // The value is set but not posted; the read below has to take it from the pending record
    // although the table itself is still empty.
    empty->FieldByName(QStringLiteral("ID")).SetAsInteger(5);
    EXPECT_EQ(TDataSetHelper::GetFieldAsIntegerDef(*empty, QStringLiteral("ID"), -1), 5)
        << "reads the record being inserted";
    EXPECT_EQ(TDataSetHelper::GetFieldAsStringDef(*empty, QStringLiteral("Name"), QStringLiteral("无")),
        QStringLiteral("无"))
        << "a null field gives the default, not an empty text";

    auto ds = MakeDetails(2);
    // Moves to the second record, whose values are Name N2, Qty 2 and Amount 2.50.
    ds->Next();
    EXPECT_EQ(TDataSetHelper::GetFieldAsIntegerDef(*ds, QStringLiteral("Nope"), -1), -1);
    EXPECT_EQ(TDataSetHelper::GetFieldAsFloatDef(*ds, QStringLiteral("Amount"), -1), 2.5);
    EXPECT_EQ(
        TDataSetHelper::GetFieldAsStringDef(*ds, QStringLiteral("Name"), QString()), QStringLiteral("N2"));
    // Qty is a float field, and its plain number 2 comes back as the date-time value, so the
    // default of -1 is not used.
    EXPECT_EQ(TDataSetHelper::GetFieldAsDateTimeDef(*ds, QStringLiteral("Qty"), -1), 2.0);

    ds->Edit();
    TDataSetHelper::SetFieldAsString(*ds, QStringLiteral("Name"), QStringLiteral("新"));
    // Writing to a field that does not exist is ignored: no exception, and the edit stays open.
    TDataSetHelper::SetFieldAsString(*ds, QStringLiteral("Nope"), QStringLiteral("x"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("新"));
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(DataSetHelperValues, SetNullFieldsToDefaultFillsZeroValuesByType)
{
    TDataSet ds;
    // The order matters: the position in this list is the field's index and also the position in
    // the expected values below. The last four types get no default.
    const TFieldType types[] = {ftString, ftWideMemo, ftInteger, ftLargeint, ftSmallint, ftBoolean, ftFloat,
        ftCurrency, ftBCD, ftDateTime, ftDate, ftFixedChar, ftAutoInc, ftBlob, ftGuid};
    for (int i = 0; i < int(std::size(types)); ++i)
        ds.AddField(QStringLiteral("F%1").arg(i), types[i], types[i] == ftBCD ? 2 : 0);
    // Added after the typed fields so that it does not shift their indexes. It holds a value
    // already and must keep it.
    ds.AddField(QStringLiteral("Set"), ftInteger);
    ds.Open();
    ds.Append();
    ds.FieldByName(QStringLiteral("Set")).SetAsInteger(9);
    TDataSetHelper::SetNullFieldsToDefault(ds);
    // The defaults go into the pending record without posting it.
    EXPECT_EQ(ds.State(), dsInsert);

    // An invalid QVariant means the field has to stay null. The others are the zero of their own
    // type, so ftLargeint expects a qlonglong and not an int, and the BCD zero carries scale 2.
    const QVariant expected[] = {QString(), QString(), 0, qlonglong(0), 0, false, 0.0, 0.0,
        QVariant::fromValue(TBcd(0, 2)), 0.0, 0.0, QVariant(), QVariant(), QVariant(), QVariant()};
    for (int i = 0; i < int(std::size(types)); ++i) {
        SCOPED_TRACE(i);
        const TField* f = ds.Fields(i);
        EXPECT_EQ(f->IsNull(), !expected[i].isValid());
        if (expected[i].isValid()) {
            // Checks the stored type besides the value, so a zero of another type does not pass.
            EXPECT_EQ(f->AsVariant().metaType(), expected[i].metaType());
            EXPECT_TRUE(TField::SameValue(f->AsVariant(), expected[i]));
        }
    }
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Set")).AsInteger(), 9) << "values are untouched";
}

// ---------------------------------------------------------------- field-name lists

TEST(DataSetHelperFieldNames, ExistAndMissingLists)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("a"), ftInteger);
    ds.AddField(QStringLiteral("b"), ftInteger);
    const struct {
        const char* Text;
        // Strict reading: the pieces are compared as they stand, apart from case. In "a, b" the
        // second piece is " b" with its blank, and "a," ends in an empty piece, so both give
        // false. A wholly empty text gives true.
        bool Exist;
        // Lenient reading: pieces are trimmed and empty ones skipped, so "a, b" and "a," miss
        // nothing. The names found missing are joined with a full-width comma, whatever separator
        // the input used.
        const char* Missing;
    } cases[] = {
        {"", true, ""},
        {"a,b", true, ""},
        {"A|b", true, ""},
        {"a，b;a", true, ""},
        {"a, b", false, ""},
        {"a,", false, ""},
        {"a,x, y ,b,z", false, "x，y，z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TDataSetHelper::IsExistFields(ds, QString::fromUtf8(c.Text)), c.Exist);
        EXPECT_EQ(TDataSetHelper::GetMissingFieldNames(ds, QString::fromUtf8(c.Text)),
            QString::fromUtf8(c.Missing));
    }
}

TEST(DataSetHelperFieldNames, VisibleNamesRangesAndFirstExisting)
{
    TDataSet ds;
    for (const char* n : {"A", "B", "C", "D", "E"})
        ds.AddField(QString::fromLatin1(n), ftInteger);
    // Hiding B takes it out of the list of visible names, but it still counts in the ranges below,
    // where "B ... D" gives B, C and D.
    ds.FieldByName(QStringLiteral("B")).SetVisible(false);
    EXPECT_EQ(TDataSetHelper::GetVisibleFieldNameList(ds)->ToStringList(),
        QStringList({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));

    const struct {
        const char* Text;
        // Says whether the two end names are added along with the fields between them. "B...D"
        // gives C alone without the ends, and "B...C" then gives nothing.
        bool Ends;
        // Empty for input that is no usable range: ends in reverse field order, an unknown or
        // empty end, or two dots instead of three. When both ends are the same field it is added
        // once.
        const char* Added;
    } ranges[] = {
        {"B...D", false, "C"},
        {"B ... D", true, "B,C,D"},
        {"D...B", true, ""},
        {"B...X", true, ""},
        {"B...B", true, "B"},
        {"B...B", false, ""},
        {"B...C", false, ""},
        {"B..D", true, ""},
        {"...D", true, ""},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.Text);
        TStringList list;
        TFDDataSetHelper::AddFieldNames_ByRange(ds, QString::fromLatin1(r.Text), r.Ends, list);
        EXPECT_EQ(list.ToStringList().join(QLatin1Char(',')), QString::fromLatin1(r.Added));
    }

    // Names are tried in the order of the text, not of the fields. X does not exist, c matches C
    // after trimming and without regard to case, and A is no longer reached although it is the
    // earlier field.
    EXPECT_EQ(TFDQueryHelper::FindFirstExistingField(ds, QStringLiteral("X / c ,A")), ds.Fields(2));
    EXPECT_EQ(TFDQueryHelper::FindFirstExistingField(ds, QStringLiteral("X\\Y")), nullptr);
}

// ---------------------------------------------------------------- walks

TEST(DataSetHelperWalks, MaxIntegerPlusOneKeepsTheCursor)
{
    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    // An empty table starts numbering at 1, while an unknown field gives 0.
    EXPECT_EQ(TDataSetHelper::GetMaxIntegerPlusOne(*empty, QStringLiteral("ID")), 1);
    EXPECT_EQ(TDataSetHelper::GetMaxIntegerPlusOne(*empty, QStringLiteral("Nope")), 0);
    // The search for the maximum starts from 0, so with only -5 and -2 the next number is 1 and
    // not -1.
    ASSERT_TRUE(empty->LoadRecords({{-5, QVariant()}, {-2, QVariant()}}));
    EXPECT_EQ(TDataSetHelper::GetMaxIntegerPlusOne(*empty, QStringLiteral("ID")), 1);

    auto ds = MakeDetails(4);
    ds->SetRecNo(2);
    // The IDs are 10 to 40, so the next one is 41. The whole table is searched although the cursor
    // stands on record 2, and the cursor is still there afterwards.
    EXPECT_EQ(TDataSetHelper::GetMaxIntegerPlusOne(*ds, QStringLiteral("ID")), 41);
    EXPECT_EQ(ds->RecNo(), 2);

    // Adding one to the largest int would overflow, so the result is 0.
    ASSERT_TRUE(empty->LoadRecords({{std::numeric_limits<int>::max(), QVariant()}}));
    EXPECT_EQ(TDataSetHelper::GetMaxIntegerPlusOne(*empty, QStringLiteral("ID")), 0) << "no next number";
}

TEST(DataSetHelperWalks, CalcProductTruncatesIntoIntegerTargets)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("Qty"), ftFloat);
    ds.AddField(QStringLiteral("Price"), ftFloat);
    ds.AddField(QStringLiteral("IntTotal"), ftInteger);
    ds.AddField(QStringLiteral("BigTotal"), ftLargeint);
    ds.AddField(QStringLiteral("Total"), ftFloat);
    ds.AddField(QStringLiteral("Money"), ftBCD, 2);
    ds.Open();
    // The record stays in insert state through the whole test, because the products are written
    // into its fields.
    ds.Append();
    TField& qty = ds.FieldByName(QStringLiteral("Qty"));
    ds.FieldByName(QStringLiteral("Price")).SetAsFloat(3);

    const struct {
        double Qty;
        const char* Target;
        // What the target field holds afterwards. 2.5 * 3 = 7.5 is cut to 7 in an integer target,
        // and -7.5 becomes -7, towards zero, where rounding down would give -8.
        double Stored;
    } cases[] = {
        {2.5, "IntTotal", 7},
        {-2.5, "IntTotal", -7},
        {2.5, "BigTotal", 7},
        {2.5, "Total", 7.5},
        {2.5, "Money", 7.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target);
        qty.SetAsFloat(c.Qty);
        const QString target = QString::fromLatin1(c.Target);
        // The returned product is never cut: it is 7.5 even when the integer target stores 7.
        EXPECT_DOUBLE_EQ(
            TDataSetHelper::CalcProduct(ds, target, QStringLiteral("Qty"), QStringLiteral("Price")),
            c.Qty * 3);
        EXPECT_DOUBLE_EQ(ds.FieldByName(target).AsFloat(), c.Stored);
    }
    qty.SetAsFloat(2);
    TDataSetHelper::SetFieldAsProduct(
        ds, QStringLiteral("Total"), QStringLiteral("Qty"), QStringLiteral("Price"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Total")).AsFloat(), 6.0);
    // With an empty target name the product is only returned, not stored.
    EXPECT_EQ(
        TDataSetHelper::CalcProduct(ds, QString(), QStringLiteral("Qty"), QStringLiteral("Price")), 6.0);
    // A missing factor gives 0 and leaves the target alone, so Total keeps the 6 written above.
    EXPECT_EQ(TDataSetHelper::CalcProduct(
                  ds, QStringLiteral("Total"), QStringLiteral("Qty"), QStringLiteral("Nope")),
        0.0);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Total")).AsFloat(), 6.0) << "nothing written";
}

TEST(DataSetHelperWalks, SumsKeepTheCursor)
{
    auto ds = MakeDetails(4);
    ds->SetRecNo(3);
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet&) { ++scrolls; };
    // The amounts are 1.50, 2.50, 3.50 and 4.50, which add up to 12. The cursor stands on record
    // 3, so a sum starting there would miss the first two.
    EXPECT_DOUBLE_EQ(TFDQueryHelper::SumField_ByClone(*ds, QStringLiteral("Amount")), 12.0);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(scrolls, 0) << "the clone walks, not the dataset";
    EXPECT_EQ(TFDQueryHelper::SumField_ByClone(*ds, QStringLiteral("Nope")), 0.0);

    // 1 + 2 + 3 + 4 = 10. For this variant the test requires the cursor to return to its record
    // but does not count scroll events.
    EXPECT_DOUBLE_EQ(TFDMemTableHelper::SumField(*ds, QStringLiteral("Qty")), 10.0);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_EQ(TFDMemTableHelper::SumField(*ds, QStringLiteral("Nope")), 0.0);

    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    EXPECT_EQ(TFDQueryHelper::SumField_ByClone(*empty, QStringLiteral("ID")), 0.0);
    EXPECT_EQ(TFDMemTableHelper::SumField(*empty, QStringLiteral("ID")), 0.0);
}

TEST(DataSetHelperWalks, DeleteRecordsByFloatValue)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("V"), ftFloat);
    ds.Open();
    // The matching values stand first, side by side and last. After a delete the next record moves
    // into the current place, so a walk that also stepped on would jump over the second of two
    // neighbours.
    ds.LoadRecords({{2.0}, {1.0}, {2.0}, {2.0}, {3.0}, {2.0}});
    EXPECT_EQ(TFDMemTableHelper::DeleteRecords_ByFloatValue(ds, QStringLiteral("V"), 2.0), 4);
    EXPECT_EQ(Column(ds, QStringLiteral("V")), QList<QVariant>({1.0, 3.0}));
    EXPECT_EQ(TFDMemTableHelper::DeleteRecords_ByFloatValue(ds, QStringLiteral("V"), 2.0000001), 0);
    EXPECT_EQ(TFDMemTableHelper::DeleteRecords_ByFloatValue(ds, QStringLiteral("Nope"), 1.0), 0);
}

TEST(DataSetHelperWalks, SetAllRecordsWithAndWithoutKeepingPosition)
{
    auto ds = MakeDetails(3);
    ds->SetRecNo(2);
    // The integer IDs are stored in the float field as 10.0, 20.0 and 30.0. The last argument asks
    // for the cursor to be kept.
    EXPECT_TRUE(
        TFDQueryHelper::CopyFieldToField_AllRecords(*ds, QStringLiteral("ID"), QStringLiteral("Qty"), true));
    EXPECT_EQ(Column(*ds, QStringLiteral("Qty")), QList<QVariant>({10.0, 20.0, 30.0}));
    EXPECT_EQ(ds->RecNo(), 2);

    // Without keeping the position the cursor stays where the walk ended, behind the last record.
    EXPECT_TRUE(TFDMemTableHelper::SetFieldAsString_AllRecords(
        *ds, QStringLiteral("Name"), QStringLiteral("x"), false));
    EXPECT_EQ(Column(*ds, QStringLiteral("Name")),
        QList<QVariant>({QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")}));
    EXPECT_TRUE(ds->Eof());

    EXPECT_TRUE(
        TFDAdaptedDataSetHelper::SetFieldAsFloat_AllRecords(*ds, QStringLiteral("Amount"), true, 1.255));
    // Amount has two places, so 1.255 is rounded half away from zero to 1.26, held as 126.
    EXPECT_EQ(Column(*ds, QStringLiteral("Amount")).first().value<TBcd>(), TBcd(126, 2));
    EXPECT_FALSE(TFDAdaptedDataSetHelper::SetFieldAsFloat_AllRecords(*ds, QStringLiteral("Nope"), true, 1));

    // A refused post stops the walk instead of retrying it for ever.
    ds->BeforePost
        = [](TDataSet& d, QString&) { return d.FieldByName(QStringLiteral("ID")).AsInteger() != 20; };
    // ID 10 is written, ID 20 is refused and its edit dropped, and ID 30 is no longer reached,
    // hence y, x, x. The call reports the incomplete walk with false.
    EXPECT_FALSE(TFDMemTableHelper::SetFieldAsString_AllRecords(
        *ds, QStringLiteral("Name"), QStringLiteral("y"), true));
    EXPECT_EQ(Column(*ds, QStringLiteral("Name")),
        QList<QVariant>({QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("x")}));
    EXPECT_EQ(ds->State(), dsBrowse);
}

TEST(DataSetHelperWalks, DisplayWidthsFitLabelsAndValues)
{
    auto ds = MakeDetails(3);
    // Six wide characters. The expected width of 14 comes out when each counts as two columns and
    // two are added: 6 * 2 + 2.
    ds->FieldByName(QStringLiteral("ID")).SetDisplayLabel(QStringLiteral("编号编号编号"));
    // Set far too narrow, so the width has to grow to fit the text entered below.
    ds->FieldByName(QStringLiteral("Name")).SetDisplayWidth(1);
    ds->SetRecNo(2);
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("很长的名字abc"));
    ds->Post();
    EXPECT_TRUE(TDataSetHelper::AutoFitDisplayWidths(*ds));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).DisplayWidth(), 14);
    // Comes from a value and not the label: five wide characters and three narrow ones take 5 * 2
    // + 3 = 13 columns, and two are added.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Name")).DisplayWidth(), 15);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Qty")).DisplayWidth(), 10) << "never narrower";
    EXPECT_EQ(ds->RecNo(), 2);

    // Sets the given width whatever the field had, so here fields do get narrower.
    EXPECT_TRUE(TDataSetHelper::SetAllDisplayWidths(*ds, 7));
    for (int i = 0; i < ds->FieldCount(); ++i)
        EXPECT_EQ(ds->Fields(i)->DisplayWidth(), 7);
}

// ---------------------------------------------------------------- delete with confirmation

TEST(DataSetHelperConfirm, AsksWithTheRecordsText)
{
    ScriptedUi ui;
    auto ds = MakeDetails(2);
    // Queued before the call, because the question is answered from this queue. The No has to
    // leave both records in place.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(TFDDataSetHelper::DeleteWithConfirm(*ds, QStringLiteral("Name")));
    EXPECT_EQ(ds->RecordCount(), 2);
    ASSERT_EQ(ui.Messages.size(), 1);
    // The name comes from the current record, the first one.
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("真的要删除记录<N1>吗？"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("删除确认"));
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo);

    // A field that does not exist does not stop the delete; the question falls back to a general
    // wording without a name. No further answer is queued here, and the record is deleted.
    EXPECT_TRUE(TFDDataSetHelper::DeleteWithConfirm(*ds, QStringLiteral("Nope")));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("真的要删除选中的记录吗？"));
    EXPECT_EQ(ds->RecordCount(), 1);

    auto empty = datasethelpertest_detail::MakeEmpty();
    empty->Open();
    EXPECT_FALSE(TFDDataSetHelper::ConfirmDelete(*empty, QStringLiteral("Name")));
    EXPECT_EQ(ui.Messages.size(), 2) << "no question without a record";
}

// ---------------------------------------------------------------- filter and reopening

TEST(DataSetHelperReopen, RefilterAndReopen)
{
    auto ds = MakeDetails(4);
    double limit = 2;
    // The predicate refers to limit itself and not to a copy, so a later assignment changes the
    // condition, but the records are not tested again until Refilter.
    ds->SetFilterPredicate(
        [&](TDataSet& d) { return d.FieldByName(QStringLiteral("Qty")).AsFloat() > limit; });
    // Also switches the filter on. Of the quantities 1 to 4, those above 2 are 3 and 4.
    TDataSetHelper::Refilter(*ds);
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->RecordCount(), 2);
    limit = 0;
    EXPECT_EQ(ds->RecordCount(), 2) << "a changed condition needs a refilter";
    // With the limit at 0 all four quantities pass.
    TFDQueryHelper::Refilter(*ds);
    EXPECT_EQ(ds->RecordCount(), 4);

    int opens = 0;
    TDataSet query;
    query.AddField(QStringLiteral("N"), ftInteger);
    // The provider runs when the dataset opens and adds one record holding the number of opens so
    // far. Reading N therefore tells whether a reopen really fetched the data again: 1 after Open,
    // then 2, then 3.
    query.SetDataProvider([&](TDataSet& d, QString&) { return d.AppendRecordValues({++opens}); });
    query.Open();
    EXPECT_TRUE(TFDDataSetHelper::Reopen(query));
    EXPECT_EQ(query.FieldByName(QStringLiteral("N")).AsInteger(), 2);
    EXPECT_TRUE(TFDQueryHelper::ReopenAndWait(query));
    EXPECT_EQ(query.FieldByName(QStringLiteral("N")).AsInteger(), 3);
    TFDQueryHelper::CloseAndWait(query);
    EXPECT_FALSE(query.Active());
}

// ---------------------------------------------------------------- row numbers

TEST(DataSetHelperRowNo, MovingUpWritesOnlyTheTwoSwappedRecords)
{
    auto ds = MakeDetails(5);
    datasethelpertest_detail::PostLog log(*ds);
    ds->SetRecNo(3);
    // The current record is ID 30 with number 3; it trades numbers with ID 20, which had 2.
    TFDDataSetHelper::MoveRecordUp_ByRowNo(*ds, QStringLiteral("ID"), QStringLiteral("RowNo"));
    EXPECT_EQ(log.Keys, QList<int>({30, 20})) << "in their new order";
    // Column reads in table order, which the move leaves alone: IDs 10 to 50 stay in place and
    // only their numbers change.
    EXPECT_EQ(Column(*ds, QStringLiteral("RowNo")), QList<QVariant>({1, 3, 2, 4, 5}));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 30) << "the moved record stays current";
}

TEST(DataSetHelperRowNo, MovesReorderTheNumbers)
{
    const struct {
        const char* Name;
        // The moves are static functions with one signature, taking the dataset, the key field and
        // the number field, so a single loop can run all of them.
        void (*Move)(TDataSet&, const QString&, const QString&);
        int RecNo;
        // For "top" from record 4, ID 40 gets number 1 and IDs 10, 20 and 30 shift to 2, 3 and 4.
        // For "bottom" from record 2, ID 20 gets 5 and the records after it move up by one. A move
        // past either end changes nothing.
        QList<QVariant> RowNos; // by ID order 10..50
    } cases[] = {
        {"down", TFDDataSetHelper::MoveRecordDown_ByRowNo, 2, {1, 3, 2, 4, 5}},
        {"top", TFDQueryHelper::MoveRecordToTop_ByRowNo, 4, {2, 3, 4, 1, 5}},
        {"bottom", TFDQueryHelper::MoveRecordToBottom_ByRowNo, 2, {1, 5, 2, 3, 4}},
        {"up on the first", TFDDataSetHelper::MoveRecordUp_ByRowNo, 1, {1, 2, 3, 4, 5}},
        {"top on the first", TFDQueryHelper::MoveRecordToTop_ByRowNo, 1, {1, 2, 3, 4, 5}},
        {"down on the last", TFDDataSetHelper::MoveRecordDown_ByRowNo, 5, {1, 2, 3, 4, 5}},
        {"bottom on the last", TFDQueryHelper::MoveRecordToBottom_ByRowNo, 5, {1, 2, 3, 4, 5}},
        {"memory table up", TFDMemTableHelper::MoveRecordUp_ByRowNo, 3, {1, 3, 2, 4, 5}},
        {"memory table down", TFDMemTableHelper::MoveRecordDown_ByRowNo, 3, {1, 2, 4, 3, 5}},
        {"memory table up on the first", TFDMemTableHelper::MoveRecordUp_ByRowNo, 1, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh table per case, because each move renumbers it.
        auto ds = MakeDetails(5);
        ds->SetRecNo(c.RecNo);
        // Remembered because the record that was moved has to be the current one again afterwards.
        const int key = ds->FieldByName(QStringLiteral("ID")).AsInteger();
        c.Move(*ds, QStringLiteral("ID"), QStringLiteral("RowNo"));
        EXPECT_EQ(Column(*ds, QStringLiteral("RowNo")), c.RowNos);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), key);
    }
}

TEST(DataSetHelperRowNo, MemoryTableWritesEveryRecordAndResetWritesOnlyChanges)
{
    auto ds = MakeDetails(4);
    datasethelpertest_detail::PostLog log(*ds);
    ds->SetRecNo(2);
    TFDMemTableHelper::MoveRecordUp_ByRowNo(*ds, QStringLiteral("ID"), QStringLiteral("RowNo"));
    // IDs 30 and 40 are posted too although their numbers stay the same. The order is the new one,
    // with the moved record ahead of the one it passed.
    EXPECT_EQ(log.Keys, QList<int>({20, 10, 30, 40}));

    // Numbers 2 1 3 4 in table order become 1 2 3 4: two records change.
    log.Keys.clear();
    TFDMemTableHelper::ResetRowNos(*ds, QStringLiteral("ID"), QStringLiteral("RowNo"));
    // ID 10 goes from 2 back to 1 and ID 20 from 1 to 2. IDs 30 and 40 already have the right
    // number and are not posted.
    EXPECT_EQ(log.Keys, QList<int>({10, 20}));
    EXPECT_EQ(Column(*ds, QStringLiteral("RowNo")), QList<QVariant>({1, 2, 3, 4}));
}

TEST(DataSetHelperRowNo, NothingHappensWithoutBothFields)
{
    auto ds = MakeDetails(3);
    // The log shows that nothing was posted at all, which is stricter than finding the numbers
    // unchanged.
    datasethelpertest_detail::PostLog log(*ds);
    ds->SetRecNo(2);
    // The three calls cover an empty key name, an empty number name and a number name that is not
    // a field.
    TFDDataSetHelper::MoveRecordUp_ByRowNo(*ds, QString(), QStringLiteral("RowNo"));
    TFDQueryHelper::MoveRecordToBottom_ByRowNo(*ds, QStringLiteral("ID"), QString());
    TFDMemTableHelper::MoveRecordDown_ByRowNo(*ds, QStringLiteral("ID"), QStringLiteral("Nope"));
    EXPECT_TRUE(log.Keys.isEmpty());
}

TEST(DataSetHelperRowNo, ARefusedPostIsShownAndTheRestStillGo)
{
    ScriptedUi ui;
    auto ds = MakeDetails(4);
    ds->SetRecNo(4);
    // The text is filled in for every post, but it matters only where the handler returns false,
    // which is for ID 10.
    ds->BeforePost = [](TDataSet& d, QString& error) {
        error = QStringLiteral("锁定");
        return d.FieldByName(QStringLiteral("ID")).AsInteger() != 10;
    };
    TFDQueryHelper::MoveRecordToTop_ByRowNo(*ds, QStringLiteral("ID"), QStringLiteral("RowNo"));
    // The move wants 2, 3, 4, 1. ID 10 is refused and keeps its 1, while the others take their new
    // numbers, so 1 stands twice.
    EXPECT_EQ(Column(*ds, QStringLiteral("RowNo")), QList<QVariant>({1, 3, 4, 1}));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("锁定")));
    // The refused edit was cancelled after its message, which lets the walk go on to the remaining
    // records and end in browse state.
    EXPECT_EQ(ds->State(), dsBrowse);
}
