/*
 * Pins down how records are copied between two datasets, first from one current record to another
 * and then over whole tables matched by a key field. The cases build small in-memory tables, run a
 * copy and check the return value, the field values, the dataset state and the list of errors.
 * CopyNewRecords and ReplaceOldRecords take the source first, while ReplaceExistRecords takes the
 * destination first. Progress text travels through shared widget lookups, which a scoped helper
 * replaces and later puts back.
 */
#include "data/xDataSet.h"

#include "DataSetFixture.h"
#include "data/DataSet.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"

#include <QLabel>

#include <gtest/gtest.h>

using dataset_fixture::Column;

namespace datasetcopytest_detail {

// A customer table: CustomerID, Name, Phone, Balance (BCD 2).
std::unique_ptr<TDataSet> MakeCustomers(const QList<QList<QVariant>>& ARows)
{
    auto ds = std::make_unique<TDataSet>(QStringLiteral("t_Customer"));
    ds->AddField(QStringLiteral("CustomerID"), ftInteger);
    ds->AddField(QStringLiteral("Name"), ftString);
    ds->AddField(QStringLiteral("Phone"), ftString);
    ds->AddField(QStringLiteral("Balance"), ftBCD, 2);
    ds->Open();
    ds->LoadRecords(ARows);
    // The single-record copies work on the current record, so both tables start on their first
    // row.
    ds->First();
    return ds;
}

} // namespace datasetcopytest_detail

// ---------------------------------------------------------------- one record

TEST(DataSetRecordCopy, ReplaceFieldsDataCopiesFilteredFieldsAndPostsOnlyChanges)
{
    auto source
        = datasetcopytest_detail::MakeCustomers({{1, QStringLiteral("新名"), QStringLiteral("139"), 5}});
    auto dest
        = datasetcopytest_detail::MakeCustomers({{1, QStringLiteral("旧名"), QStringLiteral("138"), 5}});
    // Counting AfterPost calls shows whether a copy really wrote, which the field values alone
    // could not tell when both sides are equal.
    int posts = 0;
    dest->AfterPost = [&](TDataSet&) { ++posts; };

    QString error;
    // The filter lists field names in brackets and ignores case: [name] lets Name through, and
    // Phone keeps 138 although the source has 139.
    EXPECT_TRUE(TxDataSetRecord::ReplaceFieldsData(*source, *dest, QStringLiteral("[name]"), error));
    EXPECT_EQ(dest->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("新名"));
    EXPECT_EQ(dest->FieldByName(QStringLiteral("Phone")).AsString(), QStringLiteral("138"));
    EXPECT_EQ(posts, 1);

    EXPECT_TRUE(TxDataSetRecord::ReplaceFieldsData(*source, *dest, QStringLiteral("[Remark]")));
    EXPECT_EQ(posts, 1) << "a filter naming no field cancels the edit";
    EXPECT_EQ(dest->State(), dsBrowse);

    // An empty filter lets all fields through. Phone still differs, so this copy posts once more;
    // after it the records are equal and the next copy has nothing to write.
    EXPECT_TRUE(TxDataSetRecord::ReplaceFieldsData(*source, *dest, QString()));
    EXPECT_EQ(dest->FieldByName(QStringLiteral("Phone")).AsString(), QStringLiteral("139"));
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(TxDataSetRecord::ReplaceFieldsData(*source, *dest, QString()));
    EXPECT_EQ(posts, 2) << "equal values are not written again";
}

TEST(DataSetRecordCopy, ReplaceFieldsDataReportsARefusedValue)
{
    TDataSet source;
    // The key is text here but an integer in the destination, so "abc" cannot be converted. The
    // error text has to name the refused value.
    source.AddField(QStringLiteral("CustomerID"), ftString);
    source.Open();
    source.AppendRecordValues({QStringLiteral("abc")});
    auto dest = datasetcopytest_detail::MakeCustomers({{1, QStringLiteral("a"), QString(), 0}});
    QString error;
    EXPECT_FALSE(TxDataSetRecord::ReplaceFieldsData(source, *dest, QString(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("abc")));
}

TEST(DataSetRecordCopy, CopyOneRecordNeedsAnEditingDestination)
{
    auto source
        = datasetcopytest_detail::MakeCustomers({{7, QStringLiteral("张三"), QStringLiteral("139"), 1.5}});
    TDataSet dest;
    // Three kinds of destination field: one that matches the source apart from case, one the
    // source does not have, and a calculated one that shares a name with a source field.
    dest.AddField(QStringLiteral("name"), ftString);
    dest.AddField(QStringLiteral("Other"), ftString);
    TField* calc = dest.AddCalcField(QStringLiteral("Phone"), ftString);
    dest.Open();
    // The dataset is open but only browsing. This copy does not start an edit itself; the caller
    // has to call Edit or Append first and to post afterwards.
    EXPECT_FALSE(TxDataSetRecord::CopyOneRecord_Editing(*source, dest));
    dest.Append();
    EXPECT_TRUE(TxDataSetRecord::CopyOneRecord_Editing(*source, dest));
    EXPECT_EQ(dest.State(), dsInsert) << "no post";
    EXPECT_EQ(dest.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("张三"));
    EXPECT_TRUE(dest.FieldByName(QStringLiteral("Other")).IsNull());
    EXPECT_TRUE(calc->IsNull()) << "calculated fields are never written";
    dest.Cancel();

    // Unlike the copy above, this one appends and posts by itself, so it starts from browse state
    // and the record count goes from 0 to 1.
    EXPECT_TRUE(TxDataSetRecord::CopyOneRecord_AppendNewRecord(*source, dest));
    EXPECT_EQ(dest.RecordCount(), 1);
    dest.BeforePost = [](TDataSet&, QString&) { return false; };
    EXPECT_FALSE(TxDataSetRecord::CopyOneRecord_AppendNewRecord(*source, dest));
    EXPECT_EQ(dest.State(), dsBrowse) << "the refused record is not left pending";
    EXPECT_EQ(dest.RecordCount(), 1);
}

// ---------------------------------------------------------------- datasets

namespace datasetcopytest_detail {

// Below the widgets library the progress text reaches the control through
// the widget lookups; this stand-in writes it into a label.
class LabelCaptions {
public:
    LabelCaptions()
    {
        // Starts from a copy of the current lookups, so that replacing ShowCaption leaves the
        // other entries as they were.
        TUiWidgetLookups lookups = m_previous;
        // The cast is unchecked: while this object lives, the progress control handed to a copy
        // must be a QLabel.
        lookups.ShowCaption = [](QWidget* w, const QString& text) { static_cast<QLabel*>(w)->setText(text); };
        SetUiWidgetLookups(lookups);
    }
    ~LabelCaptions() { SetUiWidgetLookups(m_previous); }

private:
    // Initialised before the constructor body runs, so it holds the lookups as they were before
    // the replacement and the destructor can restore them.
    TUiWidgetLookups m_previous = UiWidgetLookups();
};

} // namespace datasetcopytest_detail

TEST(DataSetCopy, CopyNewRecordsAppendsMissingKeys)
{
    auto source = datasetcopytest_detail::MakeCustomers({{1, QStringLiteral("a"), QString(), 1},
        {2, QStringLiteral("b"), QString(), 2}, {3, QStringLiteral("c"), QString(), 3}});
    auto dest = datasetcopytest_detail::MakeCustomers({{2, QStringLiteral("old b"), QString(), 0}});
    // Needs a name to live until the end of the test; an unnamed temporary would restore the old
    // lookups at once.
    const datasetcopytest_detail::LabelCaptions captions;
    QLabel label;
    TStringList errors;
    // Key 2 is already in the destination and is passed over, so of three source records two are
    // appended and counted.
    EXPECT_EQ(TxDataSet::CopyNewRecords(*source, *dest, QStringLiteral("客户"), QStringLiteral("CustomerID"),
                  QString(), &label, &errors, QString()),
        2);
    // New records go to the end in source order, behind the existing key 2.
    EXPECT_EQ(Column(*dest, QStringLiteral("CustomerID")), QList<QVariant>({2, 1, 3}));
    EXPECT_EQ(Column(*dest, QStringLiteral("Name")).first(), QVariant(QStringLiteral("old b")));
    // With an empty action word the text falls back to 恢复. The counter follows the source records
    // walked, including the one passed over, so it ends at 3/3 although two were appended.
    EXPECT_EQ(label.text(), QStringLiteral("正在恢复客户...  (3/3)"));
    EXPECT_EQ(errors.Count(), 0);

    TxDataSet::CopyNewRecords(*source, *dest, QStringLiteral("客户"), QString(), QString(), &label, nullptr,
        QStringLiteral("导入"));
    EXPECT_EQ(label.text(), QStringLiteral("正在导入客户...  (3/3)"));
    EXPECT_EQ(dest->RecordCount(), 6) << "without a key every record is appended";
}

TEST(DataSetCopy, AnAppendThatChangesNothingIsNotCounted)
{
    // The first source record is all null. Appending it would set no field, so it neither counts
    // nor leaves an empty record behind; the record with key 5 does both.
    auto source = datasetcopytest_detail::MakeCustomers(
        {{QVariant(), QVariant(), QVariant(), QVariant()}, {5, QStringLiteral("e"), QVariant(), QVariant()}});
    auto dest = datasetcopytest_detail::MakeCustomers({});
    EXPECT_EQ(TxDataSet::CopyNewRecords(
                  *source, *dest, QStringLiteral("t"), QString(), QString(), nullptr, nullptr, QString()),
        1);
    EXPECT_EQ(dest->RecordCount(), 1);
}

TEST(DataSetCopy, FailuresAreListedAndTheCopyGoesOn)
{
    TDataSet source;
    source.AddField(QStringLiteral("CustomerID"), ftInteger);
    // Balance is text here and BCD in the destination: "1.5" and "3" convert, "很多" does not. One
    // bad record in the middle shows that the third is still copied, giving a count of 2.
    source.AddField(QStringLiteral("Balance"), ftString);
    source.Open();
    source.LoadRecords({{1, QStringLiteral("1.5")}, {2, QStringLiteral("很多")}, {3, QStringLiteral("3")}});
    auto dest = datasetcopytest_detail::MakeCustomers({});
    TStringList errors;
    EXPECT_EQ(TxDataSet::CopyNewRecords(source, *dest, QStringLiteral("客户"), QStringLiteral("CustomerID"),
                  QString(), nullptr, &errors, QString()),
        2);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Strings(0).startsWith(QStringLiteral("恢复时 客户 出现异常，")));
    // The failed append was cancelled, so no half-filled record is left pending.
    EXPECT_EQ(dest->State(), dsBrowse);

    // The list and the destination are emptied so the second run starts like the first. It uses no
    // key and its own action word, which then heads the error message.
    errors.Clear();
    dest->EmptyDataSet();
    TxDataSet::CopyNewRecords(source, *dest, QStringLiteral("客户"), QString(), QString(), nullptr, &errors,
        QStringLiteral("合并"));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Strings(0).startsWith(QStringLiteral("合并时 客户 出现异常，")));
}

TEST(DataSetCopy, CopyIntoAClonedDestinationEnds)
{
    auto ds = datasetcopytest_detail::MakeCustomers(
        {{1, QStringLiteral("a"), QString(), 1}, {2, QStringLiteral("b"), QString(), 2}});
    // The clone shares its records with the original, so each append also lengthens the table
    // being read. A walk that simply ran to the end of the source would keep meeting its own new
    // records. The copy has to stop after the two it started with, leaving 2 + 2 = 4.
    auto clone = ds->Clone();
    EXPECT_EQ(TxDataSet::CopyNewRecords(
                  *ds, *clone, QStringLiteral("t"), QString(), QString(), nullptr, nullptr, QString()),
        2);
    EXPECT_EQ(ds->RecordCount(), 4);
}

TEST(DataSetCopy, ReplaceOldRecordsNeedsAKey)
{
    auto source = datasetcopytest_detail::MakeCustomers(
        {{1, QStringLiteral("a"), QStringLiteral("1"), 1}, {2, QStringLiteral("b"), QStringLiteral("2"), 2}});
    auto dest = datasetcopytest_detail::MakeCustomers(
        {{2, QStringLiteral("old"), QStringLiteral("old"), 0}, {3, QStringLiteral("c"), QString(), 0}});
    // Without a key no records can be matched, so nothing is replaced and the result is 0.
    EXPECT_EQ(TxDataSet::ReplaceOldRecords(
                  *source, *dest, QStringLiteral("t"), QString(), QString(), nullptr, nullptr, QString()),
        0);
    // Only key 2 is in both tables. Its Name and Balance are taken over, Phone is outside the
    // filter and stays "old", and source key 1 is not appended.
    EXPECT_EQ(TxDataSet::ReplaceOldRecords(*source, *dest, QStringLiteral("t"), QStringLiteral("CustomerID"),
                  QStringLiteral("[Name][Balance]"), nullptr, nullptr, QString()),
        1);
    EXPECT_EQ(
        Column(*dest, QStringLiteral("Name")), QList<QVariant>({QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(Column(*dest, QStringLiteral("Phone")).first(), QVariant(QStringLiteral("old")));
    EXPECT_EQ(dest->RecordCount(), 2);

    // A destination that was never opened gives 0 instead of an exception.
    TDataSet closed;
    EXPECT_EQ(TxDataSet::ReplaceOldRecords(*source, closed, QStringLiteral("t"), QStringLiteral("CustomerID"),
                  QString(), nullptr, nullptr, QString()),
        0);
}

TEST(DataSetCopy, ReplaceExistRecordsWritesIntoTheDestination)
{
    auto dest = datasetcopytest_detail::MakeCustomers({{0, QStringLiteral("zero"), QString(), 0},
        {1, QStringLiteral("old"), QStringLiteral("old"), 0}, {2, QStringLiteral("keep"), QString(), 0}});
    auto source = datasetcopytest_detail::MakeCustomers(
        {{0, QStringLiteral("z"), QString(), 0}, {1, QStringLiteral("new"), QStringLiteral("new"), 9}});
    TStringList errors;
    // The destination comes first in this call. The source record with key 0 is passed over, so
    // "zero" stays although the source holds "z"; key 1 takes the new name, and key 2 has no
    // counterpart.
    EXPECT_TRUE(TxDataSet::ReplaceExistRecords(*dest, *source, QStringLiteral("客户"),
        QStringLiteral("CustomerID"), QStringLiteral("[Name]"), &errors));
    EXPECT_EQ(Column(*dest, QStringLiteral("Name")),
        QList<QVariant>({QStringLiteral("zero"), QStringLiteral("new"), QStringLiteral("keep")}));
    EXPECT_EQ(Column(*dest, QStringLiteral("Phone")).at(1), QVariant(QStringLiteral("old")));
    EXPECT_EQ(Column(*source, QStringLiteral("Name")),
        QList<QVariant>({QStringLiteral("z"), QStringLiteral("new")}))
        << "the source is read only";
    EXPECT_EQ(errors.Count(), 0);

    dest->BeforePost = [](TDataSet&, QString& error) {
        error = QStringLiteral("只读");
        return false;
    };
    // A refused post goes into the error list and does not make the call fail. Key 1 still differs
    // in Phone and Balance, so a post is tried; key 0 is passed over, which leaves exactly one
    // error.
    EXPECT_TRUE(TxDataSet::ReplaceExistRecords(
        *dest, *source, QStringLiteral("客户"), QStringLiteral("CustomerID"), QString(), &errors));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Strings(0), QStringLiteral("恢复 客户 时出现异常，只读"));
    // A key field that does not exist makes the whole call fail, unlike a refused record.
    EXPECT_FALSE(TxDataSet::ReplaceExistRecords(
        *dest, *source, QStringLiteral("客户"), QStringLiteral("Nope"), QString(), &errors));
}
