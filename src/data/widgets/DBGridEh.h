#pragma once
// TDBGridEh: the data grid every list screen shows, a QTableView over a
// TDataSet (through TDataSetModel) with its own column list. A column names
// its field; it keeps its width, visibility, title, colours, editing flag,
// button settings and a footer cell. The view shows the columns whose field
// exists and is visible, in column order. A footer row under the data shows
// the footer cells; sums are recomputed whenever the rows change.

#include "data/DataSet.h"

#include <QColor>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class TDataSetModel;
class TDBGridEh;
class TImageList;

enum TSortMarkerEh : int { smNoneEh, smDownEh, smUpEh };
enum TFooterValueType : int { fvtNon, fvtSum, fvtCount, fvtStaticText };
enum TColumnButtonStyle : int { cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown };

// The default colours of the grid pack: window text, and the tooltip
// background used for the footer row and read-only columns.
QColor clWindowTextEh();
QColor clInfoBkEh();

struct TColumnTitleEh {
    QString Caption; // empty: the field's display label
    QColor FontColor;
    Qt::Alignment Alignment = Qt::AlignLeft;
    TSortMarkerEh SortMarker = smNoneEh;
    bool TitleButton = false;
};

class TColumnFooterEh {
public:
    TFooterValueType ValueType = fvtNon;
    QString FieldName; // empty: the column's field
    QString DisplayFormat;
    QString Value; // fvtStaticText
    // The computed sum (qint64, TBcd or double); invalid when there is none.
    // Computed when the footer is shown or its text asked for.
    QVariant SumValue;
    // For fvtSum, when set: computes the sum instead of the grid. A
    // calculated column can then be summed from its data fields without
    // computing every calculated field of every row.
    std::function<QVariant(TDataSet&)> SumFunction;
    // What the footer cell shows.
    QString DisplayText() const;

private:
    friend class TColumnEh;
    TDBGridEh* m_grid = nullptr;
};

struct TEditButtonEh {
    TColumnButtonStyle Style = cbsEllipsis;
    bool Visible = true;
    QString Hint;
    std::function<void()> OnClick;
};

class TColumnEh {
public:
    explicit TColumnEh(TDBGridEh* AGrid, const QString& AFieldName = QString());

    TDBGridEh* Grid() const { return m_grid; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& AName);
    // The field of the grid's dataset; nullptr when missing.
    TField* Field() const;

    bool Visible() const { return m_visible; }
    void SetVisible(bool AVisible);
    int Width() const { return m_width; }
    void SetWidth(int AWidth);
    // 0-based place among the grid's columns.
    int Index() const;
    void SetIndex(int AIndex);

    TColumnTitleEh Title;
    QColor Color = Qt::white;
    QColor FontColor;
    bool TextEditing = true;
    bool WordWrap = false;
    bool EndEllipsis = false;
    Qt::Alignment Layout = Qt::AlignVCenter;
    // A value equal to the one in the row above is not drawn.
    bool HideDuplicates = false;
    TImageList* ImageList = nullptr;
    TColumnFooterEh Footer;
    TColumnButtonStyle ButtonStyle = cbsAuto;
    TColumnButtonStyle EditButtonStyle = cbsEllipsis;
    bool EditButtonVisible = false;
    std::function<void()> OnEditButtonClick;
    QList<TEditButtonEh> EditButtons;
    // A column with a pick list edits through a drop-down of those texts
    // only; OnGetPickList, when set, gives them afresh each time the cell
    // is edited. DropDownRows: how many rows the list shows at once.
    QStringList PickList;
    std::function<QStringList()> OnGetPickList;
    int DropDownRows = 7;
    // How a number cell reads what was typed into it (a quantity text, a
    // price within what its column stores), ACaption the column's title:
    // the value to write, or false with the refusal for the user. Unset:
    // TTypedNumber by the field's type.
    std::function<bool(const QString& AText, const QString& ACaption, QVariant& AValue, QString& AError)>
        OnReadTyped;

    // Title, colours or flags changed: repaint.
    void Changed();

private:
    TDBGridEh* m_grid;
    QString m_fieldName;
    bool m_visible = true;
    int m_width = 64;
};

class TDBGridEh : public QTableView {
public:
    explicit TDBGridEh(QWidget* AParent = nullptr);
    ~TDBGridEh() override;

    // The "data source": nullptr when none. Not owned.
    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* ADataSet);
    TDataSetModel* Model() const { return m_model; }

    // --- columns ---
    int ColumnCount() const { return int(m_columns.size()); }
    TColumnEh* Column(int AIndex) const;
    TColumnEh* AddColumn(const QString& AFieldName);
    void ClearColumns();
    void MoveColumn(int AFrom, int ATo);
    int IndexOfColumn(const TColumnEh* AColumn) const;
    // One column per field of the dataset, in field order, width from the
    // field's display width.
    void RebuildColumnsFromFields();
    // The grid's own lookup: exact name, any case; nullptr when none.
    TColumnEh* FieldColumn(const QString& AFieldName) const;
    // The column a view section shows; nullptr for none.
    TColumnEh* ColumnOfSection(int ALogicalIndex) const;
    int SectionOfColumn(const TColumnEh* AColumn) const;
    // Columns shown, in screen order.
    QList<TColumnEh*> ShownColumns() const;

    // Column changes are applied to the view at the last EndUpdate.
    void BeginColumnsUpdate() { ++m_updating; }
    void EndColumnsUpdate();
    void ColumnsChanged();

    // --- footer ---
    int FooterRowCount() const { return m_footerRowCount; }
    void SetFooterRowCount(int ACount);
    QColor FooterColor() const { return m_footerColor; }
    void SetFooterColor(const QColor& AColor);
    bool SumListActive() const { return m_sumListActive; }
    void SetSumListActive(bool AActive);
    // Every sum footer is to be computed again from the records the dataset
    // shows: once, when the footers are next shown or read (a load, an
    // order and a reset in a row sum 100,000 rows once, not three times).
    void RecalcFooters();
    // Computes the footers now when they are out of date.
    void UpdateFooters();

    // --- options ---
    int IndicatorOptions() const { return m_indicatorOptions; }
    void SetIndicatorOptions(int AOptions) { m_indicatorOptions = AOptions; }
    bool AlwaysShowSelection() const { return m_alwaysShowSelection; }
    void SetAlwaysShowSelection(bool AValue);
    bool RowSelect() const { return m_rowSelect; }
    void SetRowSelect(bool AValue);

    // The filter text last set through the helper; the dataset holds only
    // the predicate made from it.
    QString FilterText() const { return m_filterText; }
    void SetFilterTextValue(const QString& AText) { m_filterText = AText; }

    // Asked for every cell drawn: ARow is the 0-based record, ABackground
    // comes in as the column's colour and may be changed (row colours).
    std::function<void(int ARow, const TColumnEh* AColumn, QColor& ABackground)> OnGetCellParams;

    // A number cell's text that could not be read when its editor closed
    // otherwise than by Enter or Tab (which keep it open with the text):
    // nothing is written, the user is told once the editor has closed, and
    // until then the edit counts as refused (a save that closed the editor
    // stops).
    void RefuseTypedEdit(const QString& AMessage);
    bool TypedEditRefused() const { return m_typedEditRefused; }

protected:
    bool event(QEvent* AEvent) override;
    // Tab goes from cell to cell only in a grid that takes typing; a grid
    // that only lists is left by Tab, as a list is, so the buttons below it
    // can be reached by keys.
    bool focusNextPrevChild(bool ANext) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void updateGeometries() override;

private:
    void ApplyLayout();
    void LayoutFooter();

    TDataSet* m_dataSet = nullptr;
    TDataSetModel* m_model = nullptr;
    std::vector<std::unique_ptr<TColumnEh>> m_columns;
    int m_updating = 0;
    bool m_applying = false;
    int m_footerRowCount = 0;
    QColor m_footerColor;
    bool m_sumListActive = false;
    bool m_footersDirty = false;
    int m_indicatorOptions = 1;
    bool m_alwaysShowSelection = false;
    bool m_rowSelect = false;
    QString m_filterText;
    QWidget* m_footer = nullptr;
    bool m_typedEditRefused = false;
};
