// The editable detail grid of the document dialogs: which dataset it binds,
// moving lines by their row numbers, the delayed sums, its "more" menu and
// the remembered column widths.

#include "ui/FrameEditGrid.h"

#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "support/ScriptedUi.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/GridLayout.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace editgridtest_forms {

// A document dialog: master and detail lines, each with its data source and translator.
class TDlgSalesTest : public QDialog {
    Q_OBJECT
public:
    // The detail's name is a parameter because the grid finds its data set by name: any test that
    // passes another name gets a grid with nothing bound.
    explicit TDlgSalesTest(const QString& ADetailName = QStringLiteral("QueryDetail"))
    {
        Master.SetName(QStringLiteral("QueryMaster"));
        Master.AddField(QStringLiteral("SalesID"), ftInteger);
        Detail.SetName(ADetailName);
        Detail.AddField(QStringLiteral("DetailID"), ftInteger);
        Detail.AddField(QStringLiteral("RowNo"), ftInteger);
        Detail.AddField(QStringLiteral("GoodsName"), ftString, 20);
        Detail.AddField(QStringLiteral("Qty"), ftInteger);
        // Sources and translators are named after their data sets and belong to the dialog. They
        // are in place before the grid is created, since the grid is already bound when the
        // constructor returns.
        for (TDataSet* ds : {&Master, &Detail}) {
            auto* source = new TDataSetModel(ds, this);
            source->setObjectName(QStringLiteral("DataSource_") + ds->Name());
            auto* translator = new TDataSetTranslator(this);
            translator->setObjectName(QStringLiteral("Translator_") + ds->Name());
            translator->SetDataSet(ds);
        }
        auto* layout = new QVBoxLayout(this);
        Grid = new TFrameEditGrid(this);
        layout->addWidget(Grid);
    }

    void FillLines(int ACount)
    {
        Detail.Close();
        Detail.Open();
        for (int i = 1; i <= ACount; ++i)
            Detail.AppendRecordValues({i * 10, i, QStringLiteral("商品%1").arg(i), i});
        Detail.First();
    }

    QList<int> KeysInRowOrder()
    {
        QList<QPair<int, int>> rows;
        // Walks a clone so that the cursor of Detail stays where it is; the tests go on to check
        // and move the current line after calling this.
        auto clone = Detail.Clone();
        for (clone->First(); !clone->Eof(); clone->Next())
            rows << qMakePair(clone->FieldByName(QStringLiteral("RowNo")).AsInteger(),
                clone->FieldByName(QStringLiteral("DetailID")).AsInteger());
        // Pairs sort by row number first. The loop below then requires the numbers to run 1, 2, 3
        // and so on, so a gap or a duplicate fails here even when the order of the keys looks
        // right.
        std::sort(rows.begin(), rows.end());
        QList<int> keys;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).first, i + 1);
            keys << rows.at(i).second;
        }
        return keys;
    }

    TDataSet Master;
    TDataSet Detail;
    TFrameEditGrid* Grid = nullptr;
};

// A document dialog's header field beside an ordinary push button, which Qt
// makes the dialog's default button while it has the focus.
class TDlgHeaderTest : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    TDlgHeaderTest()
    {
        edtHeader = new QLineEdit(this);
        edtHeader->setGeometry(20, 20, 200, 24);
        btnSelect = new QPushButton(QStringLiteral("+ 选择"), this);
        btnSelect->setGeometry(230, 20, 80, 24);
        connect(btnSelect, &QPushButton::clicked, this, [this] { ++Selects; });
    }
    QLineEdit* edtHeader = nullptr;
    QPushButton* btnSelect = nullptr;
    int Selects = 0;
    int Saves = 0;

protected:
    // Counts the attempts and reports success, so an unwanted save shows both in Saves and in the
    // dialog closing.
    bool CheckAndSave() override
    {
        ++Saves;
        return true;
    }
};

} // namespace editgridtest_forms

using namespace editgridtest_forms;

namespace editgridtest_detail {

class EditGridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The options file is placed by the program's path, so pointing that into a temporary
        // directory gives each test its own empty settings. TearDown() clears the name again for
        // tests that follow.
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
    }
    void TearDown() override { TApplicationHelper::SetExeName(QString()); }
    QString Stored(const QString& AKey) const
    {
        // Opens the file anew on each call, so it sees what has been written out. The default text
        // tells a missing key from an empty value.
        TMemIniFile ini(m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        return ini.ReadString(
            TOptionsUtils_EditGridColumnWidths::SectionName, AKey, QStringLiteral("<none>"));
    }
    QTemporaryDir m_dir;
    ScriptedUi ui;
};

} // namespace editgridtest_detail

using namespace editgridtest_detail;

TEST_F(EditGridFixture, BindsTheDetailDataSetByName)
{
    TDlgSalesTest dlg;
    EXPECT_EQ(dlg.Grid->FDataSetDetail, &dlg.Detail);
    EXPECT_TRUE(dlg.Grid->IsBound());
    // The dialog's part of the key is its class name without the namespace and the leading T.
    // Stored widths are found under this key, so a renamed class would lose them.
    EXPECT_EQ(dlg.Grid->GridKey(), QStringLiteral("DlgSalesTest.FrameEditGrid.Grid1"));

    TDlgSalesTest unnamed(QStringLiteral("QueryLines"));
    EXPECT_EQ(unnamed.Grid->FDataSetDetail, nullptr);
    EXPECT_FALSE(unnamed.Grid->IsBound());
}

TEST_F(EditGridFixture, MovingLinesRenumbersThemAndKeepsTheMovedLineCurrent)
{
    TDlgSalesTest dlg;
    TFrameEditGrid* g = dlg.Grid;
    dlg.FillLines(5);
    // The key and row number fields are not set yet, so the move only gives a hint.
    g->MoveCurrentRecordUp();
    EXPECT_EQ(ui.Hints.value(0), QStringLiteral("未设置KeyFieldName、RowNoFieldName"));

    g->Init_MoveRecordParams(true, QStringLiteral("DetailID"), QStringLiteral("RowNo"));
    dlg.Detail.First();
    g->MoveCurrentRecordUp();
    EXPECT_EQ(ui.Hints.value(1), QStringLiteral("当前记录是第一条记录，不能再上移了！"));
    EXPECT_EQ(dlg.KeysInRowOrder(), (QList<int> {10, 20, 30, 40, 50}));

    ASSERT_TRUE(dlg.Detail.Locate(QStringLiteral("DetailID"), 30));
    g->MoveCurrentRecordToFirst();
    // Key 30 takes row 1, keys 10 and 20 move down by one, and 40 and 50 keep rows 4 and 5.
    EXPECT_EQ(dlg.KeysInRowOrder(), (QList<int> {30, 10, 20, 40, 50}));
    EXPECT_EQ(dlg.Detail.FieldByName(QStringLiteral("DetailID")).AsInteger(), 30);

    // No Locate() is needed here: the moved line is still the current one, so this swaps 30 with
    // 10.
    g->MoveCurrentRecordDown();
    EXPECT_EQ(dlg.KeysInRowOrder(), (QList<int> {10, 30, 20, 40, 50}));
    g->MoveCurrentRecordToLast();
    EXPECT_EQ(dlg.KeysInRowOrder(), (QList<int> {10, 20, 40, 50, 30}));
    ASSERT_TRUE(dlg.Detail.Locate(QStringLiteral("DetailID"), 30)); // the last line now
    g->MoveCurrentRecordDown();
    EXPECT_EQ(dlg.KeysInRowOrder(), (QList<int> {10, 20, 40, 50, 30}));
    EXPECT_EQ(ui.Hints.last(), QStringLiteral("当前记录是最后一条记录，不能再下移了！"));
}

TEST_F(EditGridFixture, TenQuickEditsCauseOneSum)
{
    TDlgSalesTest dlg;
    TFrameEditGrid* g = dlg.Grid;
    int sums = 0;
    g->FProcedure_UpdateSumValuesToMaster = [&sums] { ++sums; };
    dlg.FillLines(3);
    QCoreApplication::processEvents();
    QElapsedTimer wait;
    wait.start();
    // Filling the lines may start a delayed sum of its own. Let it run out and reset the counter,
    // so that only the edits below are counted.
    while (wait.elapsed() < 120)
        QCoreApplication::processEvents();
    sums = 0;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(dlg.Detail.Edit());
        dlg.Detail.FieldByName(QStringLiteral("Qty")).SetAsInteger(i);
        ASSERT_TRUE(dlg.Detail.Post());
        // Running the event loop after each post gives a due sum its chance to fire. The count
        // must still be 0 after the tenth edit.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sums, 0);
    wait.restart();
    // Long enough for the delay after the last edit to end, and for any second sum to show itself.
    while (wait.elapsed() < 300)
        QCoreApplication::processEvents();
    EXPECT_EQ(sums, 1);
}

TEST_F(EditGridFixture, MoreMenuAndEditableColumnsAndStoredWidths)
{
    {
        TDlgSalesTest dlg;
        dlg.show(); // the stored widths are read at the first show
        TFrameEditGrid* g = dlg.Grid;
        g->Sub_PopupMenu_EditGrid_More(nullptr);
        EXPECT_TRUE(g->mniCurrentRecord_MoveUp->isVisible());
        // The move entries are shown but disabled here, as no data set is open and no move fields
        // are set. Passing false to Init_MoveRecordParams() below hides them altogether.
        EXPECT_FALSE(g->mniCurrentRecord_MoveUp->isEnabled());
        EXPECT_FALSE(g->mniBase_ImportOldSalesDetails->isVisible());
        g->Init_MoveRecordParams(false, QStringLiteral("DetailID"), QStringLiteral("RowNo"));
        g->Sub_PopupMenu_EditGrid_More(nullptr);
        EXPECT_FALSE(g->mniCurrentRecord_MoveUp->isVisible());

        TColumnEh* qty = g->Grid1->FieldColumn(QStringLiteral("Qty"));
        EXPECT_FALSE(qty->TextEditing);
        // The column is found although the name differs in case and has spaces around it.
        g->SetColumn_TextEditing(QStringLiteral(" qty "));
        EXPECT_TRUE(qty->TextEditing);
        EXPECT_EQ(qty->Color, QColor(Qt::white));

        g->ResetGridWidths();
        EXPECT_EQ(ui.Hints.last(), QStringLiteral("表格宽度是原始宽度，不需要复位！"));
        // Only widths that differ from the original ones are stored, so make one differ. The
        // dialog is destroyed at the end of this block, and the file is read after that.
        qty->SetWidth(qty->Width() + 30);
    }
    EXPECT_TRUE(
        Stored(QStringLiteral("DlgSalesTest.FrameEditGrid.Grid1")).startsWith(QStringLiteral("Qty=")));
    {
        TDlgSalesTest dlg;
        dlg.show(); // the stored widths are read at the first show
        TColumnEh* qty = dlg.Grid->Grid1->FieldColumn(QStringLiteral("Qty"));
        const int stored = qty->Width();
        const qsizetype hints = ui.Hints.size();
        dlg.Grid->ResetGridWidths();
        EXPECT_EQ(ui.Hints.size(), hints);
        // The second dialog starts with the stored width, and the reset takes exactly the 30 added
        // before off again. As there was something to reset, no hint appears.
        EXPECT_EQ(qty->Width(), stored - 30);
    }
    // Back at the original widths, the entry is gone from the file and not kept with default
    // values.
    EXPECT_EQ(Stored(QStringLiteral("DlgSalesTest.FrameEditGrid.Grid1")), QStringLiteral("<none>"));
}

// Enter in a header field never saves, also after a push button had the
// focus (a click on it, or Tab onto it and its own Enter); OK then saves.
TEST_F(EditGridFixture, EnterInAHeaderFieldAfterAButtonHadTheFocusKeepsTheDialogOpen)
{
    TDlgHeaderTest dlg;
    TJxcMasterDetailEditorUtils::Init_Dialog(&dlg);
    dlg.show();
    // A failed ASSERT leaves only this lambda, not the test. Both the main Return key and the
    // keypad's Enter are tried, since they are different key codes.
    auto enterInHeader = [&dlg] {
        QTest::mouseClick(dlg.edtHeader, Qt::LeftButton);
        ASSERT_EQ(dlg.focusWidget(), dlg.edtHeader);
        QTest::keyClick(dlg.edtHeader, Qt::Key_Return);
        QTest::keyClick(dlg.edtHeader, Qt::Key_Enter, Qt::KeypadModifier);
    };

    enterInHeader();
    EXPECT_EQ(dlg.Selects, 0) << "Enter pressed a button";
    EXPECT_TRUE(dlg.isVisible());

    QTest::mouseClick(dlg.btnSelect, Qt::LeftButton);
    EXPECT_EQ(dlg.focusWidget(), dlg.btnSelect);
    enterInHeader();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Saves, 0);

    // Tab goes through the fields first, then on to the button.
    for (int i = 0; i < 10 && dlg.focusWidget() != dlg.btnSelect; ++i)
        QTest::keyClick(dlg.focusWidget(), Qt::Key_Tab);
    // The loop above gives up after 10 tabs, so make sure that the button was really reached.
    ASSERT_EQ(dlg.focusWidget(), dlg.btnSelect);
    QTest::keyClick(dlg.btnSelect, Qt::Key_Return); // the button's own key presses it
    // One from the mouse click and one from the button's own Return. The Enter keys pressed in the
    // header field have added none.
    EXPECT_EQ(dlg.Selects, 2);
    enterInHeader();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Saves, 0);

    // Shows that saving itself still works: OK saves once and closes the dialog, so the zero
    // counts above are due to Enter being kept away from it.
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.Saves, 1);
    EXPECT_FALSE(dlg.isVisible());
}

#include "EditGridTest.moc"
