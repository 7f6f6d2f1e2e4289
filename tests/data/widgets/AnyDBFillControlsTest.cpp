/*
 * Fills a combo box from queries on the table t_X and checks its texts, the IDs behind them, the
 * selection and the returned count, then opens an empty record for entry on the same table. SetUp
 * adds the rows to the database held by the base class, and a test puts items into the box first
 * where it matters whether they are kept or replaced. The number a fill returns is the box's item
 * count afterwards, old items included, not the rows read.
 */
#include "data/AnyDBFixture.h"

#include "data/DataSet.h"
#include "data/widgets/AnyDBFillControls.h"
#include "utils/widgets/ComboBoxHelper.h"

#include <QComboBox>

namespace anydbfillcontrolstest_detail {

QStringList Items(const QComboBox& ABox)
{
    QStringList r;
    for (int i = 0; i < ABox.count(); ++i)
        r << ABox.itemText(i);
    return r;
}

} // namespace anydbfillcontrolstest_detail

class FillControlsFromQueries : public anydb_fixture::AnyDBTestBase {
protected:
    void SetUp() override
    {
        AnyDBTestBase::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the inserts would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // The IDs go in as 7, 3, 9, so a list in ID order proves the sort. " Alpha" and "Alpha"
        // differ by one leading space: the plain fills keep both, the no-repeat fill takes them as
        // one.
        Insert(7, QStringLiteral("Beta"), 2);
        Insert(3, QStringLiteral("Alpha"), 1);
        Insert(9, QStringLiteral(" Alpha"), 2);
    }

    QComboBox box;
};

TEST_F(FillControlsFromQueries, IdTextSelectsTheFirstItemWithTheFirstId)
{
    using namespace anydbfillcontrolstest_detail;
    box.addItems({QStringLiteral("old")});
    const int n = TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(
        db, QStringLiteral("select ID, A from t_X where B = 2 order by ID"), box, true);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Items(box), QStringList({"Beta", " Alpha"}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 7);
    box.setCurrentIndex(1);
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 9);
}

TEST_F(FillControlsFromQueries, IdTextOverNoRowsEmptiesTheBoxAndSelectsNothing)
{
    box.addItems({QStringLiteral("old")});
    box.setCurrentIndex(0);
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(
                  db, QStringLiteral("select ID, A from t_X where ID < 0"), box, true),
        0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST_F(FillControlsFromQueries, IdTextIdShowsThePrefixAndTheId)
{
    using namespace anydbfillcontrolstest_detail;
    const int n = TAnyDBFillControls::DoSelect_FillComboBox_ID_TextID(
        db, QStringLiteral("select ID, A from t_X order by ID"), box, QStringLiteral("No.%1 "), true);
    EXPECT_EQ(n, 3);
    // The prefix goes in as it stands: its %1 is no placeholder, so ID 3 gives "Alpha (No.%1 3)".
    EXPECT_EQ(Items(box), QStringList({"Alpha (No.%1 3)", "Beta (No.%1 7)", " Alpha (No.%1 9)"}));
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(box), 3);
}

TEST_F(FillControlsFromQueries, FirstColumnFillsAppendOrReplaceAndUseThePendingWhere)
{
    using namespace anydbfillcontrolstest_detail;
    box.addItems({QStringLiteral("old")});
    db.AddWhereParam(QStringLiteral("B"), 1);
    // The pending condition B = 1 lets one row through, and false keeps "old", so the result is 2
    // items.
    EXPECT_EQ(
        TAnyDBFillControls::DoSelect_FillComboBox(db, QStringLiteral("select A from t_X"), box, false), 2);
    EXPECT_EQ(Items(box), QStringList({"old", "Alpha"}));
    EXPECT_TRUE(db.SqlText().isEmpty()); // the building state is cleared

    // An empty text runs the statement built.
    db.AddSqlText(QStringLiteral("select A from t_X order by ID"));
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox(db, QString(), box, true), 3);
    EXPECT_EQ(Items(box), QStringList({"Alpha", "Beta", " Alpha"}));
}

TEST_F(FillControlsFromQueries, NoRepeatTrimsAndSkipsTextsAlreadyThere)
{
    using namespace anydbfillcontrolstest_detail;
    box.addItems({QStringLiteral("beta")});
    // The rows come as Alpha, Beta, " Alpha". Alpha is added, Beta is dropped because "beta"
    // matches it without regard to case, and " Alpha" once trimmed equals the Alpha just added.
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_NoRepeat(
                  db, QStringLiteral("select A from t_X order by ID"), box),
        2);
    EXPECT_EQ(Items(box), QStringList({"beta", "Alpha"}));
}

TEST_F(FillControlsFromQueries, AFailedOrTooNarrowQueryAddsNothing)
{
    using namespace anydbfillcontrolstest_detail;
    box.addItems({QStringLiteral("kept"), QStringLiteral("too")});
    box.setCurrentIndex(1);
    const QString bad = QStringLiteral("select A from t_Missing");
    // The 2 is the untouched box's own count, so the result does not tell a failure from a
    // success; LastExceptionMessage does.
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox(db, bad, box, false), 2);
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_NoRepeat(db, bad, box), 2);
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(db, bad, box, false), 2);
    // One column where the ID and the text are needed.
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(
                  db, QStringLiteral("select ID from t_X"), box, false),
        2);
    EXPECT_EQ(Items(box), QStringList({"kept", "too"}));
    EXPECT_EQ(box.currentIndex(), 1);

    // When replacing, the same failing query gives 0, as the old items no longer count.
    EXPECT_EQ(TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(db, bad, box, true), 0);
}

TEST_F(FillControlsFromQueries, EmptyRecordForEntryHoldsEmptyValues)
{
    TDataSet ds;
    ASSERT_TRUE(TAnyDBFillControls::OpenDataSet_NoRecord_ThenAppend(db, &ds, QStringLiteral("t_X")))
        << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(ds.State(), dsInsert);
    ASSERT_NE(ds.FindField(QStringLiteral("B")), nullptr);
    // IsNull is tested apart from the value, because a null that merely reads as 0 or as empty
    // text would pass the value checks.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("B")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("B")).AsInteger(), 0);
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Name")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QString());
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Price")).IsNull());

    TDataSet missing;
    EXPECT_FALSE(
        TAnyDBFillControls::OpenDataSet_NoRecord_ThenAppend(db, &missing, QStringLiteral("t_Missing")));
    EXPECT_FALSE(missing.Active());
}
