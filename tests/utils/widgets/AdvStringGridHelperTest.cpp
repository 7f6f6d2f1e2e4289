#include "utils/widgets/AdvStringGridHelper.h"

#include <gtest/gtest.h>

namespace advstringgridhelpertest_detail {

class NamedField : public TGridColumnField {
public:
    explicit NamedField(const QString& AName)
        : m_name(AName)
    {
    }
    QString FieldName() const override { return m_name; }

private:
    QString m_name;
};

class Record : public TObject { };

// Every cell "c,r", so a test can see which ones changed.
void FillCoordinates(TAdvStringGrid& AGrid)
{
    for (int r = 0; r < AGrid.RowCount(); ++r)
        for (int c = 0; c < AGrid.ColCount(); ++c)
            AGrid.SetCellEx(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
}

} // namespace advstringgridhelpertest_detail

TEST(AdvStringGridHelper, DataRowsLieBetweenTitleRowsAndFooter)
{
    namespace G = TAdvStringGridHelper;
    struct Case {
        int fixedRows, rowCount;
        bool footer;
        int lastDataRow, dataRowCount;
        QStringList firstColumnAfterClear;
    } cases[] = {
        {1, 5, false, 4, 4, {"0,0", "0,1"}}, {1, 5, true, 3, 3, {"0,0", "0,1", "0,4"}}, // the footer stays
        {2, 6, false, 5, 4, {"0,0", "0,1", "0,2"}}, {0, 3, false, 2, 3, {"0,0"}},
        {1, 1, false, 0, 0, {"0,0"}}, // titles only: nothing to remove
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.fixedRows << " fixed, " << c.rowCount << " rows, footer " << c.footer);
        TAdvStringGrid grid;
        grid.SetRowCount(c.rowCount);
        grid.SetFixedRows(c.fixedRows);
        grid.SetFloatingFooterVisible(c.footer);
        advstringgridhelpertest_detail::FillCoordinates(grid);
        EXPECT_EQ(G::GetLastRow(grid), c.rowCount - 1);
        EXPECT_EQ(G::GetFirstDataRow(grid), c.fixedRows);
        EXPECT_EQ(G::GetLastDataRow(grid), c.lastDataRow);
        EXPECT_EQ(G::GetDataRowCount(grid), c.dataRowCount);

        G::ClearRows_KeepOne(grid);
        QStringList firstColumn;
        for (int r = 0; r < grid.RowCount(); ++r)
            firstColumn << grid.GetCellEx(0, r);
        EXPECT_EQ(firstColumn, c.firstColumnAfterClear);
    }
}

TEST(AdvStringGridHelper, RowNumbersOnlyInGridsWithHeaderColumns)
{
    namespace G = TAdvStringGridHelper;
    TAdvStringGrid grid; // 5 x 5, one title row, one header column
    G::FillRowNumbers(grid, 0);
    QStringList numbers;
    for (int r = 0; r < grid.RowCount(); ++r)
        numbers << grid.GetCellEx(0, r);
    EXPECT_EQ(numbers, QStringList({"", "1", "2", "3", "4"}));

    TAdvStringGrid plain;
    plain.SetFixedCols(0);
    G::FillRowNumbers(plain, 0);
    for (int r = 0; r < plain.RowCount(); ++r)
        EXPECT_TRUE(plain.GetCellEx(0, r).isEmpty()) << r;
}

TEST(AdvStringGridHelper, ObjectsOfRowsAndColumnsOutsideTheGridAreNone)
{
    namespace G = TAdvStringGridHelper;
    using namespace advstringgridhelpertest_detail;
    TAdvStringGrid grid;
    Record rec;
    NamedField field(QStringLiteral("Qty"));

    G::SetRowObject(grid, 2, &rec);
    G::SetObject(grid, 3, 0, &field);
    EXPECT_EQ(G::GetRowObject(grid, 2), &rec);
    EXPECT_EQ(G::GetObject(grid, 0, 2), &rec);
    EXPECT_EQ(G::GetColObject(grid, 3), &field);
    EXPECT_EQ(G::GetRowObject(grid, 3), nullptr);

    for (int row : {-1, 5}) {
        G::SetRowObject(grid, row, &rec);
        EXPECT_EQ(G::GetRowObject(grid, row), nullptr) << row;
    }
    EXPECT_EQ(G::GetColObject(grid, 5), nullptr);
    EXPECT_EQ(G::GetObject(grid, -1, 0), nullptr);
    EXPECT_EQ(grid.RowCount(), 5);

    EXPECT_TRUE(G::IsValidCell(grid, 4, 4));
    EXPECT_FALSE(G::IsValidCell(grid, 5, 0));
    EXPECT_FALSE(G::IsValidCell(grid, 0, -1));
}

TEST(AdvStringGridHelper, ColumnsMatchListsByNumberOrTitle)
{
    namespace G = TAdvStringGridHelper;
    TAdvStringGrid grid;
    grid.SetColCount(13);
    grid.SetCellEx(1, 0, QStringLiteral("显示"));
    grid.SetCellEx(2, 0, QStringLiteral("自定义标题"));
    grid.SetCellEx(3, 0, QStringLiteral("Name"));
    struct Case {
        int col;
        const char* list;
        bool expected;
    } cases[] = {
        {2, "1/2", true},
        {12, "1,2", false}, // whole numbers only
        {1, "1,2", true},
        {0, "0,3", true},
        {3, "0,3", true},
        {2, "显示|自定义标题|对齐", true},
        {1, "显示|自定义标题|对齐", true},
        {3, "显示|自定义标题|对齐", false},
        {3, "name", true}, // ASCII case ignored
        {2, "自定义", false},
        {4, "", false}, // an untitled column is in no list
        {4, "a,,b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::IsColInList(grid, c.col, QString::fromUtf8(c.list)), c.expected)
            << c.col << " in " << c.list;
}

TEST(AdvStringGridHelper, ColumnFieldsMatchCommaSeparatedNames)
{
    namespace G = TAdvStringGridHelper;
    using namespace advstringgridhelpertest_detail;
    TAdvStringGrid grid;
    NamedField goods(QStringLiteral("GoodsName"));
    Record notAField;
    G::SetObject(grid, 1, 0, &goods);
    G::SetObject(grid, 2, 0, &notAField);
    EXPECT_TRUE(G::IsColFieldInList(grid, 1, QStringLiteral("ID,goodsname,Qty")));
    EXPECT_TRUE(G::IsColFieldInList(grid, 1, QStringLiteral("GoodsName")));
    EXPECT_FALSE(G::IsColFieldInList(grid, 1, QStringLiteral("ID,GoodsNameX")));
    EXPECT_FALSE(G::IsColFieldInList(grid, 2, QStringLiteral("GoodsName")));
    EXPECT_FALSE(G::IsColFieldInList(grid, 3, QStringLiteral("GoodsName"))); // no object
}

TEST(AdvStringGridHelper, CellNumbersAndTheLastRow)
{
    namespace G = TAdvStringGridHelper;
    TAdvStringGrid grid;
    grid.SetCellEx(1, 1, QStringLiteral("12.5"));
    grid.SetCellEx(1, 2, QStringLiteral(" -3 "));
    grid.SetCellEx(1, 3, QStringLiteral("12元"));
    EXPECT_EQ(G::GetCellFloat(grid, 1, 1), 12.5);
    EXPECT_EQ(G::GetCellFloat(grid, 1, 2), -3);
    EXPECT_EQ(G::GetCellFloat(grid, 1, 3), 0);
    EXPECT_EQ(G::GetCellFloat(grid, 1, 4), 0);
    EXPECT_EQ(G::GetCellFloat(grid, 9, 9), 0);

    G::GoLastRow(grid);
    EXPECT_EQ(grid.Row(), 4);
    grid.AddRow();
    G::GoLastRow(grid);
    EXPECT_EQ(grid.Row(), 5);
}

TEST(AdvStringGridHelper, NoFlashRowWritesItsColumnsAndNothingElse)
{
    namespace G = TAdvStringGridHelper;
    using namespace advstringgridhelpertest_detail;
    TAdvStringGrid grid;
    FillCoordinates(grid);
    {
        TNoFlashRow row(&grid, 2);
        row.SetNewText(QStringLiteral("a"));
        row.SetNewText(QStringLiteral("b"));
        row.SetNewText(QStringLiteral("c"));
        EXPECT_EQ(grid.GetCellEx(0, 2), QStringLiteral("0,2")); // nothing before UpdateToRow
        row.UpdateToRow();
    }
    {
        TNoFlashRow dropped(&grid, 3);
        dropped.SetNewText(QStringLiteral("x"));
    }
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) {
            const QString expected
                = r == 2 && c < 3 ? QString(QChar(u'a' + c)) : QStringLiteral("%1,%2").arg(c).arg(r);
            EXPECT_EQ(grid.GetCellEx(c, r), expected) << c << "," << r;
        }
}
