/*
 * Checks that a Qt table model laid over a dataset shows its rows, columns and cursor and can
 * write edits back. The tests build a small dataset with MakeDetails, put a TDataSetModel on it,
 * then change one side and read the other: dataset calls must show in the model and the bound
 * view, while setData and setCurrentIndex must edit or move the dataset. Model rows count from 0
 * and record numbers from 1, so model row 4 is RecNo 5.
 */
#include "data/DataSetModel.h"

#include "DataSetFixture.h"

#include <QTableView>

#include <gtest/gtest.h>

using dataset_fixture::MakeDetails;

TEST(DataSetModel, ShowsVisibleFieldsWithLabelsFormatsAndAlignment)
{
    auto ds = MakeDetails(3);
    // Hiding RowNo shifts the later columns left: Name becomes column 1 and Qty column 2, which
    // the indexes below rely on.
    ds->FieldByName(QStringLiteral("RowNo")).SetVisible(false);
    ds->FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("名称"));
    ds->FieldByName(QStringLiteral("Qty")).SetDisplayFormat(QStringLiteral("0.00"));
    TDataSetModel model(ds.get());
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_EQ(model.FieldOfColumn(2), ds->FindField(QStringLiteral("Qty")));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("2.00"));
    EXPECT_EQ(model.data(model.index(2, 3)).toString(), QStringLiteral("3.5"));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    ds->FieldByName(QStringLiteral("RowNo")).SetVisible(true);
    EXPECT_EQ(model.columnCount(), 5);
    ds->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DataSetModel, FollowsRowChangesAndTheInsertedRecord)
{
    auto ds = MakeDetails(3);
    TDataSetModel model(ds.get());
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("改"));
    EXPECT_GT(changed, 0);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("改")) << "the edit buffer shows";
    ds->Post();

    ds->SetRecNo(2);
    ds->Insert();
    // The model gives the pending insert a row of its own before it is posted. It sits at index 1,
    // so the record with ID 20 moves from row 1 to row 2.
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QString());
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("20")) << "rows after it shift down";
    ds->Cancel();
    EXPECT_EQ(model.rowCount(), 3);

    ds->Delete();
    EXPECT_EQ(model.rowCount(), 2);
    auto clone = ds->Clone();
    clone->Append();
    clone->FieldByName(QStringLiteral("ID")).SetAsInteger(99);
    clone->Post();
    EXPECT_EQ(model.rowCount(), 3) << "a change through a clone reaches the grid";
}

TEST(DataSetModel, ViewSelectionAndCursorMoveTogether)
{
    auto ds = MakeDetails(5);
    TDataSetModel model(ds.get());
    QTableView view;
    view.setModel(&model);
    model.BindSelection(view.selectionModel());
    EXPECT_EQ(view.currentIndex().row(), 0);

    QList<int> rows;
    QObject::connect(&model, &TDataSetModel::currentRowChanged, [&](int row) { rows << row; });
    ds->Next();
    ds->Next();
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(rows, QList<int>({1, 2}));

    view.setCurrentIndex(model.index(4, 1));
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 50);

    // A record that cannot be posted keeps the cursor, and the view goes back to it.
    ds->BeforePost = [](TDataSet&, QString&) { return false; };
    ds->Edit();
    ds->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
    view.setCurrentIndex(model.index(0, 1));
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(view.currentIndex().row(), 4);
    // The refused record still holds the cursor, so without this Cancel the First below could not
    // move.
    ds->Cancel();

    ds->DisableControls();
    ds->First();
    EXPECT_EQ(view.currentIndex().row(), 4) << "not while controls are disabled";
    ds->EnableControls();
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST(DataSetModel, EditsThroughTheViewWhenEditable)
{
    auto ds = MakeDetails(2);
    TDataSetModel model(ds.get());
    EXPECT_FALSE(model.setData(model.index(1, 2), QStringLiteral("x")));
    model.SetEditable(true);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    // Writing to row 1 first moves the cursor to record 2 and starts an edit; the value stays in
    // the edit buffer.
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("新名")));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_FALSE(model.setData(model.index(1, 3), QStringLiteral("abc"))) << "not a number";
    // Leaving the record posts it, so the new name outlasts the edit state.
    ds->First();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("新名"));
}

TEST(DataSetModel, ForgetsADestroyedDataSet)
{
    auto ds = MakeDetails(2);
    TDataSetModel model(ds.get());
    // The model outlives the dataset here, so it has to drop its pointer or rowCount would read
    // freed memory.
    ds.reset();
    EXPECT_EQ(model.DataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}
