/*
 * Gives forms short calls on a grid: find columns by field name, change their look, order and
 * width, turn layouts into texts and back, set footer sums, filter, and export. Nearly all of the
 * column calls go through FindColumnByFieldName or ForAll, so an unknown name or a null grid is
 * passed over silently. Layout texts list names or name=width items parted by commas, with widths
 * divided by a scale when read and multiplied by it when applied. An export runs from a record
 * check through the save dialog and the choice of format to the table writers, which need an open
 * dataset.
 */
#include "data/widgets/DBGridEhHelper.h"
#include "utils/system/OpenDialogHelper.h"

#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/FilterExpression.h"
#include "data/widgets/DBGridEhExport.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/system/zVclHelper.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"
#include "utils/widgets/ControlHelper.h"

#include <QFileInfo>
#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace dbgridehhelper_detail {

// Columns whose width belongs in a layout text: a field name, an existing
// field, a visible field.
bool CountsForLayout(const TColumnEh* c)
{
    // Looks at the field's visibility and not the column's, so a column hidden through
    // SetColumnVisible still appears in the layout texts.
    if (c->FieldName().isEmpty())
        return false;
    const TField* f = c->Field();
    return f && f->Visible();
}

int ScaledDown(int AWidth, double AScale)
{
    // With the default rounding mode halves go to the even number: 101 at scale 2 is 50.5 and
    // gives 50. AScale must not be 0; the public callers turn 0 into 1 first.
    return int(std::nearbyint(AWidth / AScale));
}

struct NameWidth {
    QString Name;
    int Width = 0;
};

// "Name=80,Qty=60" as items; the width is 0 when it is no number.
QList<NameWidth> SplitWidths(const QString& AText)
{
    // "Name=80,Qty" gives Name 80 and Qty 0. An empty text still gives one item, with an empty
    // name and width 0, which the width setters drop because they need more than 2.
    QList<NameWidth> out;
    for (const QString& item : AText.split(QLatin1Char(','))) {
        const int eq = item.indexOf(QLatin1Char('='));
        NameWidth nw;
        nw.Name = eq < 0 ? item : item.left(eq);
        nw.Width = eq < 0 ? 0 : prim::StrToIntDef(item.mid(eq + 1).trimmed(), 0);
        out << nw;
    }
    return out;
}

// The value of a name in a split list: the last item of that name wins, as
// a name=value list read by name does for its first; names compare trimmed,
// any case.
int WidthOf(const QList<NameWidth>& AList, const QString& AName)
{
    // The scan stops at the first match, so "A=50,A=70" gives 50 for A. A missing name gives 0,
    // the same as an item without a number.
    for (const NameWidth& nw : AList)
        if (TxString::SameTextTrim(nw.Name, AName))
            return nw.Width;
    return 0;
}

// The flag adds the slash to the separators. Only SetColumnsVisible asks for it; the font colour
// and editable calls do not.
QStringList SplitNames(const QString& AText, bool AWithSlash)
{
    TStringList list;
    if (AWithSlash)
        TStringListHelper::SetTextStr_ByBarSlashOrComma(list, AText);
    else
        TStringListHelper::SetTextStr_ByBarOrComma(list, AText);
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Strings(i);
    return out;
}

void ApplyWidth(TDBGridEh* AGrid, const QString& AName, int AWidth, double AScale)
{
    // ScaledDown's counterpart: a stored 80 at scale 1.5 becomes 120 on screen, and 120 is stored
    // as 80 again. A name without a column is ignored.
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(AGrid, AName))
        c->SetWidth(int(std::nearbyint(AWidth * AScale)));
}

const QColor kReadOnlyByName(0xFF, 0xFF, 0xE1); // $E1FFFF: blue E1, green FF, red FF

void ShowHint(TDBGridEh* AGrid, const QString& AText)
{
    TClassHelperProcedure::ShowHintText(AGrid, AText, MsgFlags::IconStop);
}

[[nodiscard]] bool WriteTable(
    int AFormat, const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    // The numbers are the 1-based positions in kExtensions. 1 has no case of its own and reaches
    // the workbook through the default.
    switch (AFormat) {
    case 2:
        return TDBGridEhExport::WriteText(ATable, AFileName, AError);
    case 3:
        return TDBGridEhExport::WriteCsv(ATable, AFileName, AError);
    case 4:
        return TDBGridEhExport::WriteHtml(ATable, AFileName, AError);
    case 5:
        return TDBGridEhExport::WriteRtf(ATable, AFileName, AError);
    default:
        return TDBGridEhExport::WriteXlsx(ATable, AFileName, AError);
    }
}

// Runs the action on every column, hidden ones included, inside one Begin/End pair. The action
// must not add or remove columns, since the loop goes by index.
template <typename F> void ForAll(TDBGridEh* AGrid, F AAction)
{
    if (!AGrid)
        return;
    AGrid->BeginColumnsUpdate();
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        AAction(*AGrid->Column(i));
    AGrid->EndColumnsUpdate();
}

// The order is shared by three places: the entries of ExportFilter, the cases of WriteTable and
// this array, where format n is entry n - 1. A new format must take the same position in each, and
// the bounds of 5 in ExportFormatOfFileName and ExportToFile must grow with it.
const char* const kExtensions[] = {"xlsx", "txt", "csv", "htm", "rtf"};

} // namespace dbgridehhelper_detail

namespace TDBGridEhHelper {

using namespace dbgridehhelper_detail;

TDataSet* GetDataSet(const TDBGridEh* AGrid)
{
    return AGrid ? AGrid->DataSet() : nullptr;
}

QString GetFilterText(const TDBGridEh* AGrid)
{
    return GetDataSet(AGrid) ? AGrid->FilterText() : QString();
}

// True means the caller must stop; the user has then already been told why.
bool IsDataSetNotReady(TDBGridEh* AGrid)
{
    TDataSet* ds = GetDataSet(AGrid);
    if (!ds) {
        ShowHint(AGrid, QStringLiteral("未指定Grid.DataSource或者Grid.DataSource.DataSet！"));
        return true;
    }
    if (!ds->Active()) {
        ShowHint(AGrid, QStringLiteral("未打开数据集DataSet！"));
        return true;
    }
    return false;
}

bool IsEmptyWithHint(TDBGridEh* AGrid)
{
    TDataSet* ds = GetDataSet(AGrid);
    // RecNo counts from 1. A missing or closed dataset, or a cursor outside 1 to RecordCount, gets
    // the same hint as an empty one.
    if (ds && ds->Active() && ds->RecordCount() > 0 && ds->RecNo() >= 1 && ds->RecNo() <= ds->RecordCount())
        return false;
    ShowHint(AGrid, QStringLiteral("一条记录也没有！"));
    return true;
}

bool IsMouseInDataArea(const TDBGridEh* AGrid)
{
    if (!AGrid)
        return false;
    // The viewport's geometry is in the grid's own coordinates, like the cursor position, and
    // leaves out the headers, so a mouse over a title is not in the data area.
    return AGrid->viewport()->geometry().contains(TControlHelper::GetCursorPosInClient(AGrid));
}

QString FieldNameAtClientX(const TDBGridEh* AGrid, int AClientX)
{
    if (!AGrid)
        return QString();
    // The header counts from the viewport's left edge, so the space to its left is taken off
    // first: with the viewport at x = 12, client x 100 is looked up at 88. Right of the last
    // column the section is -1 and the name comes back empty.
    const int section = AGrid->horizontalHeader()->logicalIndexAt(AClientX - AGrid->viewport()->x());
    const TColumnEh* c = section >= 0 ? AGrid->ColumnOfSection(section) : nullptr;
    return c ? c->FieldName() : QString();
}

bool IsMouseOnField(const TDBGridEh* AGrid, const QString& AFieldName)
{
    if (!AGrid)
        return false;
    const QString name = FieldNameAtClientX(AGrid, TControlHelper::GetCursorPosInClient(AGrid).x());
    // A column without a field name never matches, even when AFieldName is empty too.
    return !name.isEmpty() && name.compare(AFieldName, Qt::CaseInsensitive) == 0;
}

bool IsColumnVisible(const TDBGridEh* AGrid, const QString& AFieldName)
{
    const TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName);
    return c && c->Visible();
}

TColumnEh* GetSortMarkedColumn(const TDBGridEh* AGrid)
{
    // Returns the leftmost marked column by index; with several sort markers the others are not
    // reported.
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i)
        if (AGrid->Column(i)->Title.SortMarker != smNoneEh)
            return AGrid->Column(i);
    return nullptr;
}

QPoint GetCurrentCellPopupPoint(const TDBGridEh* AGrid)
{
    if (!AGrid)
        return QPoint();
    const QRect r = AGrid->visualRect(AGrid->currentIndex());
    // QRect's bottom is the last row of pixels inside the cell, so one more puts the popup
    // directly below: a cell at top 20 with height 18 has bottom 37 and gives 38. visualRect is in
    // viewport coordinates, hence the mapping through the viewport and not the grid.
    return AGrid->viewport()->mapToGlobal(QPoint(r.left(), r.bottom() + 1));
}

// Names are compared trimmed and in any case, and the first match is returned, so of two columns
// on one field only the first can be reached by name.
TColumnEh* FindColumnByFieldName(const TDBGridEh* AGrid, const QString& AFieldName)
{
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i)
        if (TxString::SameTextTrim(AGrid->Column(i)->FieldName(), AFieldName))
            return AGrid->Column(i);
    return nullptr;
}

void ShowColumnAtEnd(TDBGridEh* AGrid, const QString& AFieldName)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName)) {
        AGrid->BeginColumnsUpdate();
        c->SetVisible(true);
        c->SetIndex(AGrid->ColumnCount() - 1);
        AGrid->EndColumnsUpdate();
    }
}

void SetColumnVisible(TDBGridEh* AGrid, const QString& AFieldName, bool AVisible)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName))
        c->SetVisible(AVisible);
}

void SetColumnsVisible(TDBGridEh* AGrid, const QString& AFieldNames, bool AVisible)
{
    for (const QString& name : SplitNames(AFieldNames, true))
        SetColumnVisible(AGrid, name, AVisible);
}

void SetColumnsFontColor(TDBGridEh* AGrid, const QString& AFieldNames, const QColor& AColor)
{
    for (const QString& name : SplitNames(AFieldNames, false))
        if (TColumnEh* c = FindColumnByFieldName(AGrid, name)) {
            // The look is held in plain fields, so Changed() must follow the assignment for the
            // grid to learn of it.
            c->FontColor = AColor;
            c->Changed();
        }
}

void SetColumnsEditable(TDBGridEh* AGrid, const QString& AFieldNames, bool AEditable)
{
    for (const QString& name : SplitNames(AFieldNames, false))
        if (TColumnEh* c = FindColumnByFieldName(AGrid, name)) {
            c->TextEditing = AEditable;
            // The colour shows the state, so any colour the column had before is overwritten both
            // ways. SetAllColumnsEditable uses clInfoBkEh for its read-only colour instead.
            c->Color = AEditable ? QColor(Qt::white) : kReadOnlyByName;
            c->Changed();
        }
}

void SetColumnTitleCaption(TDBGridEh* AGrid, const QString& AFieldName, const QString& ACaption)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName)) {
        c->Title.Caption = ACaption;
        c->Changed();
    }
}

void SetColumnTitleFontColor(TDBGridEh* AGrid, const QString& AFieldName, const QColor& AColor)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName)) {
        c->Title.FontColor = AColor;
        c->Changed();
    }
}

void SetColumnTitleButton(TDBGridEh* AGrid, const QString& AFieldName, bool AValue)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName))
        c->Title.TitleButton = AValue;
}

void SetColumnHideDuplicates(TDBGridEh* AGrid, const QString& AFieldName, bool AValue)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName)) {
        c->HideDuplicates = AValue;
        c->Changed();
    }
}

void SetColumnImageList(TDBGridEh* AGrid, const QString& AFieldName, TImageList* AImageList)
{
    if (TColumnEh* c = FindColumnByFieldName(AGrid, AFieldName))
        c->ImageList = AImageList;
}

void SetColumnOrder(TDBGridEh* AGrid, const QString& AFieldNames)
{
    if (!AGrid || AFieldNames.trimmed().isEmpty())
        return;
    const QStringList items = AFieldNames.split(QLatin1Char(','));
    AGrid->BeginColumnsUpdate();
    // Runs from left to right, so that each column placed stays put while later ones move in
    // behind it. A name without a column still uses up its position: in "A,X,B" without X, B is
    // sent to index 2. Columns not named are not moved directly.
    for (int i = 0; i < items.size(); ++i)
        if (TColumnEh* c = FindColumnByFieldName(AGrid, items.at(i)))
            c->SetIndex(i);
    AGrid->EndColumnsUpdate();
}

void HideAllColumns(TDBGridEh* AGrid)
{
    ForAll(AGrid, [](TColumnEh& c) { c.SetVisible(false); });
}

void SetAllWordWrap(TDBGridEh* AGrid, bool AValue)
{
    ForAll(AGrid, [AValue](TColumnEh& c) { c.WordWrap = AValue; });
}

void SetAllEndEllipsis(TDBGridEh* AGrid)
{
    ForAll(AGrid, [](TColumnEh& c) { c.EndEllipsis = true; });
}

// Only the vertical part of ALayout is kept; a horizontal flag passed along has no effect.
void SetAllLayout(TDBGridEh* AGrid, Qt::Alignment ALayout)
{
    ForAll(AGrid, [ALayout](TColumnEh& c) { c.Layout = ALayout & Qt::AlignVertical_Mask; });
}

void SetAllLayoutCenter(TDBGridEh* AGrid)
{
    SetAllLayout(AGrid, Qt::AlignVCenter);
}

void CenterAllTitles(TDBGridEh* AGrid)
{
    ForAll(AGrid, [](TColumnEh& c) { c.Title.Alignment = Qt::AlignHCenter; });
}

void ResetColumnFontColors(TDBGridEh* AGrid)
{
    ForAll(AGrid, [](TColumnEh& c) { c.FontColor = clWindowTextEh(); });
}

void ResetTitleFontColors(TDBGridEh* AGrid)
{
    ForAll(AGrid, [](TColumnEh& c) { c.Title.FontColor = clWindowTextEh(); });
}

void SetAllColumnsEditable(TDBGridEh* AGrid, bool AEditable)
{
    ForAll(AGrid, [AEditable](TColumnEh& c) {
        c.TextEditing = AEditable;
        c.Color = AEditable ? QColor(Qt::white) : clInfoBkEh();
    });
}

void HideIndicator(TDBGridEh* AGrid)
{
    if (AGrid)
        AGrid->SetIndicatorOptions(0);
}

void SetAlwaysShowSelection(TDBGridEh* AGrid, bool AValue)
{
    if (AGrid)
        AGrid->SetAlwaysShowSelection(AValue);
}

void SetRowSelect(TDBGridEh* AGrid, bool AValue)
{
    if (AGrid)
        AGrid->SetRowSelect(AValue);
}

bool ApplyFieldsDisplay(TDBGridEh* AGrid)
{
    if (!GetDataSet(AGrid))
        return true;
    ForAll(AGrid, [](TColumnEh& c) {
        const TField* f = c.Field();
        // A column without a field keeps its settings, and one whose field is invisible is hidden
        // with its title left as it was.
        if (!f)
            return;
        c.SetVisible(f->Visible());
        if (!f->Visible())
            return;
        c.Title.Alignment = f->Alignment() & Qt::AlignHorizontal_Mask;
        // Overrides the alignment just taken from the field: numeric columns and those up to 20
        // characters wide get centred titles, so a text field of width 20 is centred and one of 21
        // follows the field.
        if (TField::IsNumericType(f->DataType()) || f->DisplayWidth() <= 20)
            c.Title.Alignment = Qt::AlignHCenter;
    });
    return true;
}

void RebuildColumns(TDBGridEh* AGrid)
{
    if (!GetDataSet(AGrid))
        return;
    // The columns must be rebuilt before the loop, which then hides those whose field is missing
    // or invisible.
    AGrid->RebuildColumnsFromFields();
    AGrid->BeginColumnsUpdate();
    for (int i = AGrid->ColumnCount() - 1; i >= 0; --i) {
        TColumnEh* c = AGrid->Column(i);
        const TField* f = c->Field();
        c->SetVisible(f && f->Visible());
    }
    AGrid->EndColumnsUpdate();
}

QString GetVisibleFieldNames(const TDBGridEh* AGrid)
{
    QStringList names;
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i)
        if (CountsForLayout(AGrid->Column(i)))
            names << AGrid->Column(i)->FieldName();
    return names.join(QLatin1Char(','));
}

QString GetChangedVisibleFieldNames(const TDBGridEh* AGrid, const QString& AOldText)
{
    const QString now = GetVisibleFieldNames(AGrid);
    // An empty result means unchanged, but also that no column counts any more; the caller cannot
    // tell the two apart. The comparison is exact, so a new order counts as a change.
    return now == AOldText ? QString() : now;
}

QString GetColumnWidthsText(const TDBGridEh* AGrid)
{
    return GetColumnWidthsText(AGrid, 1);
}

QString GetColumnWidthsText(const TDBGridEh* AGrid, double AScale)
{
    if (AScale == 0)
        AScale = 1;
    QStringList names;
    QList<int> widths;
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i) {
        const TColumnEh* c = AGrid->Column(i);
        if (!CountsForLayout(c))
            continue;
        const int w = ScaledDown(c->Width(), AScale);
        // A field shown twice gets one item, at the first column's place but with the last
        // column's width: A 50, B 60, A 70 gives "A=70,B=60".
        const int at = names.indexOf(c->FieldName());
        if (at >= 0) {
            widths[at] = w;
        } else {
            names << c->FieldName();
            widths << w;
        }
    }
    QStringList items;
    for (int i = 0; i < names.size(); ++i)
        items << names.at(i) + QLatin1Char('=') + QString::number(widths.at(i));
    return items.join(QLatin1Char(','));
}

QString GetChangedColumnWidthsText(const TDBGridEh* AGrid, const QString& AOldText, double AScale)
{
    if (AScale == 0)
        AScale = 1;
    const QList<NameWidth> old = SplitWidths(AOldText);
    QStringList items;
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i) {
        const TColumnEh* c = AGrid->Column(i);
        if (!CountsForLayout(c))
            continue;
        const int w = ScaledDown(c->Width(), AScale);
        // Only differing widths are listed: old "A=80,B=60" against 80 and 75 gives "B=75". A
        // column absent from the old text counts as 0 there, so it is listed with any other width.
        if (w != WidthOf(old, c->FieldName()))
            items << c->FieldName() + QLatin1Char('=') + QString::number(w);
    }
    return items.join(QLatin1Char(','));
}

void SetColumnWidthsText(TDBGridEh* AGrid, const QString& AText, double AScale)
{
    if (!AGrid || AText.isEmpty())
        return;
    if (AScale == 0)
        AScale = 1;
    AGrid->BeginColumnsUpdate();
    // Widths of 2 or less are skipped. That also covers items without a number, so a damaged text
    // cannot collapse a column.
    for (const NameWidth& nw : SplitWidths(AText))
        if (nw.Width > 2)
            ApplyWidth(AGrid, nw.Name, nw.Width, AScale);
    AGrid->EndColumnsUpdate();
}

void SetColumnWidthsText_Checked(
    TDBGridEh* AGrid, const QString& AText, const QString& ARefText, double AScale)
{
    if (!AGrid)
        return;
    const QList<NameWidth> ref = SplitWidths(ARefText);
    AGrid->BeginColumnsUpdate();
    for (const NameWidth& nw : SplitWidths(AText)) {
        if (nw.Width <= 2)
            continue;
        const int b = WidthOf(ref, nw.Name);
        // Drops widths that have grown out of proportion to the reference. Against 60, 480 is
        // skipped because 480 / 60 is 8, while 479 is applied. A name without a reference has b =
        // 0, so only the 500 limit applies, and the b >= 1 test keeps the division away from zero.
        // Both widths are compared unscaled.
        if (nw.Width - b > 500 || (b >= 1 && double(nw.Width) / b >= 8))
            continue;
        ApplyWidth(AGrid, nw.Name, nw.Width, AScale);
    }
    AGrid->EndColumnsUpdate();
}

TColumnFooterEh* SetFooterSum(TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat)
{
    if (!AGrid)
        return nullptr;
    // The footer row and its colour are set before the column is looked up, so they stay even when
    // the field has no column and the result is null.
    AGrid->SetFooterRowCount(1);
    AGrid->SetFooterColor(clInfoBkEh());
    TColumnEh* c = AGrid->FieldColumn(AFieldName);
    if (!c)
        return nullptr;
    c->Footer.ValueType = fvtSum;
    c->Footer.DisplayFormat = ADisplayFormat;
    AGrid->SetSumListActive(true);
    // Points into the column itself, so it is valid only as long as that column exists.
    return &c->Footer;
}

TColumnFooterEh* SetFooterSum_Money(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat)
{
    return SetFooterSum(
        AGrid, AFieldName, ADisplayFormat.isEmpty() ? QStringLiteral("0.00") : ADisplayFormat);
}

TColumnFooterEh* SetFooterSum_Number(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat)
{
    return SetFooterSum(
        AGrid, AFieldName, ADisplayFormat.isEmpty() ? QStringLiteral("0.######") : ADisplayFormat);
}

TColumnFooterEh* SetFooterSumOfField_Number(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ASumFieldName, const QString& ADisplayFormat)
{
    if (!AGrid)
        return nullptr;
    AGrid->SetFooterRowCount(1);
    AGrid->SetFooterColor(clInfoBkEh());
    TColumnEh* c = AGrid->FieldColumn(AFieldName);
    if (c) {
        c->Footer.ValueType = fvtSum;
        // The total comes from ASumFieldName but stands under AFieldName's column, for example to
        // show another field's sum there.
        c->Footer.FieldName = ASumFieldName;
        c->Footer.DisplayFormat = ADisplayFormat.isEmpty() ? QStringLiteral("0.######") : ADisplayFormat;
    }
    AGrid->SetSumListActive(true);
    return c ? &c->Footer : nullptr;
}

bool SetFilterText(TDBGridEh* AGrid, const QString& AText)
{
    TDataSet* ds = GetDataSet(AGrid);
    if (!ds)
        return false;
    // Filtering is switched off before the predicate is taken away, and below it is switched on
    // only after the new one is set, so the dataset never filters without a predicate.
    if (AText.trimmed().isEmpty()) {
        ds->SetFiltered(false);
        ds->SetFilterPredicate(nullptr);
        AGrid->SetFilterTextValue(QString());
    } else {
        TDataSetFilterPredicate predicate;
        QString error;
        // Parsing comes before any change, so a faulty expression shows its message and leaves the
        // old filter and its text in force.
        if (!TFilterExpression::Parse(AText, *ds, predicate, error)) {
            Ui().MessageBoxFor(AGrid->window(), error, QStringLiteral("错误"), MsgFlags::IconStop);
            return false;
        }
        ds->SetFilterPredicate(predicate);
        ds->SetFiltered(true);
        AGrid->SetFilterTextValue(AText);
    }
    // The filter changes which records count, so the footer values must be worked out again after
    // either branch.
    AGrid->RecalcFooters();
    return true;
}

QString ExportFilter()
{
    return QStringLiteral("Excel 文件 (*.xlsx)|*.xlsx|纯文本文件(*.txt)|*.txt|纯文本表格文件 (*.csv)|*.CSV|"
                          "HTML网页格式文件(*.htm)|*.htm|Word格式文件(*.rtf)|*.rtf");
}

int ExportFormatOfFileName(const QString& AFileName)
{
    // Only the part after the last dot counts: "a.csv.xlsx" is 1, while "a.html" matches nothing
    // and gives 0.
    const QString suffix = QFileInfo(AFileName.trimmed()).suffix();
    for (int i = 0; i < 5; ++i)
        if (suffix.compare(QLatin1String(kExtensions[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

void ExportWithTimeStampName(TDBGridEh* AGrid, const QString& ATitle, QString& AFilePath)
{
    if (IsEmptyWithHint(AGrid)) {
        AFilePath.clear();
        return;
    }
    const QString title = ATitle.isEmpty() ? QStringLiteral("导出记录") : ATitle;
    // Both values go into one arg call, which fills them in a single pass, so a "%2" inside the
    // title stays as it is. In the format nn stands for minutes, as mm is the month.
    const QString name = QStringLiteral("%1_%2.xlsx")
                             .arg(title, dtv::FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), dtv::Now()));
    ExportToFile(AGrid, name, AFilePath);
}

void ExportToFile(TDBGridEh* AGrid, const QString& AFileName, QString& AFilePath)
{
    // Cleared first, so an early return leaves it empty and the caller can tell that no file name
    // was settled.
    AFilePath.clear();
    QWidget* owner = AGrid ? AGrid->window() : nullptr;
    TDataSet* ds = GetDataSet(AGrid);
    if (!ds || !ds->Active() || ds->RecordCount() <= 0) {
        Ui().MessageBoxFor(
            owner, QStringLiteral("一条记录也没有，导出失败！"), QStringLiteral("失败"), MsgFlags::IconStop);
        return;
    }
    // With both slashes made alike one search finds the folder: "D:\out\a.xlsx" gives "D:/out" and
    // "a.xlsx". Without a slash cut is -1, the folder is empty and mid(0) keeps the whole name.
    const QString slashed = QString(AFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int cut = slashed.lastIndexOf(QLatin1Char('/'));
    const QString dir = cut < 0 ? QString() : slashed.left(cut);
    int chosen = -1;
    const QString typed
        = Ui().SaveFileDialogWithFilter(QString(), ExportFilter(), dir, slashed.mid(cut + 1), chosen)
              .trimmed();
    if (typed.isEmpty())
        return;
    QString name = typed;
    // The entry left chosen in the dialog decides; a name ending otherwise
    // gets its extension appended ("a.csv" as Excel is "a.csv.xlsx"). Only
    // when the dialog cannot tell does one of our typed extensions decide.
    int format = chosen >= 0 && chosen < 5 ? chosen + 1 : 0;
    // An older Excel name asks for the workbook (the workbook saves' rule).
    if ((format == 1 || format == 0) && !QFileInfo(name).suffix().isEmpty())
        name = TOpenDialogHelper::WorkbookPath(name);
    // Runs after the workbook renaming, so it judges the name as it will be used. An unknown
    // extension gives 0, which becomes 1, the workbook.
    if (format == 0)
        format = std::max(1, ExportFormatOfFileName(name));
    const QString ext = QLatin1String(kExtensions[format - 1]);
    // The test ignores case, so "LIST.CSV" stays as typed, while "list" as csv becomes "list.csv".
    if (!name.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive))
        name += QLatin1Char('.') + ext;
    // Takes both names because the one to be written may differ from the one typed in the dialog.
    // An empty answer ends the export before any grid data is read.
    name = TOpenDialogHelper::ConfirmedSavePath(typed, name);
    if (name.isEmpty())
        return;
    // Set before writing, so a filled path says which file was meant and not that the write
    // succeeded.
    AFilePath = name;
    QString error;
    if (!WriteTable(format, TDBGridEhExport::TableOf(AGrid), name, error)) {
        Ui().MessageBoxFor(owner, error, QStringLiteral("错误"), MsgFlags::IconStop);
        return;
    }
    const int answer = Ui().MessageBoxFor(owner,
        QStringLiteral("导出成功！目标文件：%1\r\n\r\n立即打开查看吗？").arg(name),
        QStringLiteral("导出成功！"), MsgFlags::IconInformation | MsgFlags::YesNo);
    if (answer == MsgFlags::ResultYes)
        TxWin::Shell_OpenFile(name, 1);
}

} // namespace TDBGridEhHelper

namespace TColumnEhHelper {

void ClearSortMarker(TColumnEh* AColumn)
{
    if (AColumn) {
        AColumn->Title.SortMarker = smNoneEh;
        AColumn->Changed();
    }
}

TFbQuery* GetFDQuery(const TColumnEh* AColumn)
{
    TDataSet* ds = AColumn && AColumn->Grid() ? AColumn->Grid()->DataSet() : nullptr;
    // Null for a dataset of another kind as well as for a missing column, grid or dataset, since
    // dynamic_cast passes null through.
    return dynamic_cast<TFbQuery*>(ds);
}

void CopyButtonSettings(TColumnEh* AColumn, const TColumnEh* ASource)
{
    if (!AColumn || !ASource)
        return;
    AColumn->ButtonStyle = ASource->ButtonStyle;
    AColumn->EditButtonStyle = ASource->EditButtonStyle;
    AColumn->EditButtonVisible = ASource->EditButtonVisible;
    // The click handler comes along with the looks, so a click on either column's button runs the
    // same code.
    AColumn->OnEditButtonClick = ASource->OnEditButtonClick;
    AColumn->EditButtons = ASource->EditButtons;
    AColumn->PickList = ASource->PickList;
    AColumn->Changed();
}

} // namespace TColumnEhHelper
