#pragma once
// Grid column layouts remembered per grid in the options file, only where
// they differ from the grid's design:
//   [DBGrid.ColumnOrders]   <list grid key>=Name,Qty,Price   (visible columns in display order)
//   [DBGrid.ColumnWidths]   <list grid key>=Qty=80,Price=60  (changed columns only)
//   [EditGrid.ColumnWidths] <edit grid key>=Qty=80
// Stored widths are 96-DPI pixels: the screen scale s (logical DPI / 96)
// divides them on saving and multiplies them on applying.
// Also the sort state of the statistics grids and the row colouring by
// groups of equal values.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;
class TColumnEh;
class TDBGridEh;
class TDataSet;

class TOptionsUtils_DBGridColumnOrders {
public:
    TOptionsUtils_DBGridColumnOrders() = delete;
    static inline const QString SectionName = QStringLiteral("DBGrid.ColumnOrders");
    static QString ReadOrders(const QString& AGridName);
    // An empty text erases the key.
    static void SaveOrders(
        const QString& AGridName, const QString& AOrdersText); // unchecked: a window's place
};

class TOptionsUtils_DBGridColumnWidths {
public:
    TOptionsUtils_DBGridColumnWidths() = delete;
    static inline const QString SectionName = QStringLiteral("DBGrid.ColumnWidths");
    static QString ReadWidths(const QString& AGridFullName);
    static void SaveWidths(
        const QString& AGridFullName, const QString& AWidthsText); // unchecked: a window's place
};

class TOptionsUtils_EditGridColumnWidths {
public:
    TOptionsUtils_EditGridColumnWidths() = delete;
    static inline const QString SectionName = QStringLiteral("EditGrid.ColumnWidths");
    static QString ReadWidths(const QString& AGridName);
    static void SaveWidths(
        const QString& AGridName, const QString& AWidthsText); // unchecked: a window's place
};

class TGridLayoutUtils {
public:
    TGridLayoutUtils() = delete;

    // "Form.Grid" for a grid a form owns, "Form.Frame.Grid" for one a frame
    // owns (the form part empty when no form holds the frame), the grid's
    // name alone without an owner; class names without their leading "T".
    static QString GetListGridKey(const QWidget* AGrid);
    // The grid's name after the class names (without "T") of its owners up
    // to and including the first form, outermost first, joined by ".".
    static QString GetEditGridKey(const QWidget* AGrid);
    // Logical pixels per inch / 96 of the grid's screen (1 without one).
    static double ScreenScale(const QWidget* AControl);

    static QString CaptureOrders(const TDBGridEh* AGrid);
    // Widths of the visible columns divided by AScale and rounded.
    static QString CaptureWidths(const TDBGridEh* AGrid, double AScale);
    // The i-th name of the text goes to display position i (names without a
    // column still take their position number); "" does nothing.
    static void ApplyOrders(TDBGridEh* AGrid, const QString& AOrdersText);
    // Each stored width a > 2 whose column exists and that is plausible
    // against the designed width b (a - b <= 500; a / b < 8 when b >= 1)
    // becomes round(AScale * a).
    static void ApplyWidths_Checked(
        TDBGridEh* AGrid, const QString& AStoredText, const QString& ADesignedText, double AScale);
    // Every width above 2 whose column exists becomes round(AScale * value).
    static void ApplyWidths(TDBGridEh* AGrid, const QString& AWidthsText, double AScale);
    // The current orders, or "" when they equal the designed ones.
    static QString OrdersDifference(const TDBGridEh* AGrid, const QString& ADesignedText);
    // The visible columns whose width / AScale differs from the designed
    // width (0 when the field has no designed entry), in column order.
    static QString WidthsDifference(const TDBGridEh* AGrid, const QString& ADesignedText, double AScale);
    // Trimmed texts, compared ignoring case.
    static bool SameLayoutText(const QString& A, const QString& B);
};

// The last sorted column of a grid that is no list frame (statistics screens).
class TDBGridSortRecord {
public:
    TColumnEh* FLastColumn = nullptr;
    int FLastMarker = 0; // 0 none, 1 descending, 2 ascending

    void ClearData();
    void ClearDataAndMarker();
    void ClearDataAndMarker_First();
    // Calculated columns have no data field to sort on: "".
    static QString GetDataFieldName_ByCalcFieldName(const QString& ACalcFieldName);
    void Sort_ByColumn(TColumnEh* ANextColumn);
    void Sort_ByColumn_ByDataFieldName(
        TColumnEh* ANextColumn, const QString& ADataFieldName, TDataSet* ADataSet);

    // Orders the dataset: 1 "Name:D", 2 "Name", 0 none; then its first record.
    static void ApplySort(TDataSet* ADataSet, const QString& AFieldName, int AMarker);
};

// Rows grouped by the value of one field: equal values share a background,
// and the background alternates from one value to the next in order of
// first appearance.
class TDBGridRowAlternation {
public:
    TDBGridRowAlternation();

    QStringList FDataList;
    QString FSensitiveFieldName; // "" switches the colouring off
    QColor BgColor1;
    QColor BgColor2;
    bool IsCached = false;

    void ClearCache();
    void ReadFromDataSet(TDataSet* ADataSet);
    // Index of the current record's value in the list, modulo 2; 0 for an
    // empty dataset, a missing field, an empty or unlisted value.
    int GetCurrentRecordMod(TDataSet* ADataSet);
    // The same for the record at a 0-based row (no cursor move).
    int GetRecordMod(TDataSet* ADataSet, int ARow);
    // The background of a row; invalid when colouring is off.
    QColor RowColor(TDataSet* ADataSet, int ARow);

private:
    QHash<QString, int> m_indexOf; // case-folded value -> place in FDataList
};
