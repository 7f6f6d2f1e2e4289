/*
 * Converts a grid's column order and widths to option texts and back, and holds the sort state of
 * one grid and the value list behind its row colours. The two Difference calls compare the live
 * grid with the designed text and return an empty text when nothing changed; passed to a Save
 * call, that empty text removes the stored key. The sort record steps one column through its sort
 * states and hands the resulting order to the dataset. The row colouring reads the dataset once
 * and then answers from its list until ClearCache is called.
 */
#include "ui/GridLayout.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "ui/OptionsUtils.h"
#include "utils/widgets/ComponentHelper.h"

#include <QHeaderView>
#include <QWidget>

#include <cmath>

namespace gridlayout_detail {

QString ReadKey(const QString& ASection, const QString& AKey)
{
    // The empty default makes an erased key read the same as one that was never saved.
    return TOptionsUtils::ReadString(ASection, AKey, QString());
}

void SaveKey(
    const QString& ASection, const QString& AKey, const QString& AText) // unchecked: a window's place
{
    if (AText.isEmpty())
        TOptionsUtils::EraseKey(ASection, AKey);
    else
        TOptionsUtils::WriteString(ASection, AKey, AText);
}

// The designed widths as name -> width (0 for a value that is no number).
int DesignedWidthOf(const QString& ADesignedText, const QString& AName)
{
    // The first entry with the name wins, and entries without "=" are skipped. For
    // "Qty=80,Price=60" and "price", the second entry splits at position 5 and gives 60. A name
    // that is absent also gives 0, so callers can't tell it from a designed width of 0.
    for (const QString& item : ADesignedText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (item.left(eq).trimmed().compare(AName.trimmed(), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int w = item.mid(eq + 1).trimmed().toInt(&ok);
            return ok ? w : 0;
        }
    }
    return 0;
}

bool CountsForLayout(const TColumnEh* c)
{
    if (c->FieldName().isEmpty())
        return false;
    // The visibility tested is that of the field; the column's own visibility plays no part.
    const TField* f = c->Field();
    return f && f->Visible();
}

} // namespace gridlayout_detail

// --- options ---

QString TOptionsUtils_DBGridColumnOrders::ReadOrders(const QString& AGridName)
{
    return gridlayout_detail::ReadKey(SectionName, AGridName);
}

void TOptionsUtils_DBGridColumnOrders::SaveOrders(const QString& AGridName, const QString& AOrdersText)
{
    gridlayout_detail::SaveKey(SectionName, AGridName, AOrdersText);
}

QString TOptionsUtils_DBGridColumnWidths::ReadWidths(const QString& AGridFullName)
{
    return gridlayout_detail::ReadKey(SectionName, AGridFullName);
}

void TOptionsUtils_DBGridColumnWidths::SaveWidths(const QString& AGridFullName, const QString& AWidthsText)
{
    gridlayout_detail::SaveKey(SectionName, AGridFullName, AWidthsText);
}

QString TOptionsUtils_EditGridColumnWidths::ReadWidths(const QString& AGridName)
{
    return gridlayout_detail::ReadKey(SectionName, AGridName);
}

void TOptionsUtils_EditGridColumnWidths::SaveWidths(const QString& AGridName, const QString& AWidthsText)
{
    gridlayout_detail::SaveKey(SectionName, AGridName, AWidthsText);
}

// --- keys, capture and apply ---

QString TGridLayoutUtils::GetListGridKey(const QWidget* AGrid)
{
    if (!AGrid)
        return QString();
    const QObject* owner = TComponentHelper::GetOwner(AGrid);
    if (!owner || (!TComponentHelper::IsForm(owner) && !TComponentHelper::IsFrame(owner)))
        return AGrid->objectName();
    if (TComponentHelper::IsForm(owner))
        return QStringLiteral("%1.%2").arg(TComponentHelper::ClassNameNoT(owner), AGrid->objectName());
    QString formName;
    // Frames between the owner and the form are left out of this key, whereas GetEditGridKey lists
    // each of them. Without a form the key starts with a dot, as in ".Frame.Grid".
    for (const QObject* o = TComponentHelper::GetOwner(owner); o; o = TComponentHelper::GetOwner(o))
        if (TComponentHelper::IsForm(o)) {
            formName = TComponentHelper::ClassNameNoT(o);
            break;
        }
    return QStringLiteral("%1.%2.%3")
        .arg(formName, TComponentHelper::ClassNameNoT(owner), AGrid->objectName());
}

QString TGridLayoutUtils::GetEditGridKey(const QWidget* AGrid)
{
    if (!AGrid)
        return QString();
    QStringList parts {AGrid->objectName()};
    for (const QObject* o = TComponentHelper::GetOwner(AGrid); o; o = TComponentHelper::GetOwner(o)) {
        // An owner that is neither form nor frame ends the climb and adds nothing to the key.
        if (!TComponentHelper::IsForm(o) && !TComponentHelper::IsFrame(o))
            break;
        parts.prepend(TComponentHelper::ClassNameNoT(o));
        if (TComponentHelper::IsForm(o))
            break;
    }
    return parts.join(QLatin1Char('.'));
}

double TGridLayoutUtils::ScreenScale(const QWidget* AControl)
{
    const int dpi = AControl ? AControl->logicalDpiX() : 96;
    // The result stays above zero because widths are divided by it: 144 DPI gives 1.5, and a
    // missing control gives 1.
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

QString TGridLayoutUtils::CaptureOrders(const TDBGridEh* AGrid)
{
    return TDBGridEhHelper::GetVisibleFieldNames(AGrid);
}

QString TGridLayoutUtils::CaptureWidths(const TDBGridEh* AGrid, double AScale)
{
    return TDBGridEhHelper::GetColumnWidthsText(AGrid, AScale);
}

void TGridLayoutUtils::ApplyOrders(TDBGridEh* AGrid, const QString& AOrdersText)
{
    TDBGridEhHelper::SetColumnOrder(AGrid, AOrdersText.trimmed());
}

void TGridLayoutUtils::ApplyWidths_Checked(
    TDBGridEh* AGrid, const QString& AStoredText, const QString& ADesignedText, double AScale)
{
    TDBGridEhHelper::SetColumnWidthsText_Checked(AGrid, AStoredText, ADesignedText, AScale);
}

void TGridLayoutUtils::ApplyWidths(TDBGridEh* AGrid, const QString& AWidthsText, double AScale)
{
    TDBGridEhHelper::SetColumnWidthsText(AGrid, AWidthsText, AScale);
}

QString TGridLayoutUtils::OrdersDifference(const TDBGridEh* AGrid, const QString& ADesignedText)
{
    const QString now = CaptureOrders(AGrid);
    // An exact comparison, so a difference in case alone counts as a change here, unlike in
    // SameLayoutText.
    return now == ADesignedText ? QString() : now;
}

QString TGridLayoutUtils::WidthsDifference(
    const TDBGridEh* AGrid, const QString& ADesignedText, double AScale)
{
    if (AScale <= 0)
        AScale = 1;
    QStringList items;
    for (int i = 0; AGrid && i < AGrid->ColumnCount(); ++i) {
        const TColumnEh* c = AGrid->Column(i);
        if (!gridlayout_detail::CountsForLayout(c))
            continue;
        // Back to 96-DPI pixels before comparing: a width of 120 at scale 1.5 is 80 and matches a
        // designed 80, so the column is left out of the result.
        const int w = int(std::nearbyint(c->Width() / AScale));
        if (w != gridlayout_detail::DesignedWidthOf(ADesignedText, c->FieldName()))
            items << c->FieldName() + QLatin1Char('=') + QString::number(w);
    }
    return items.join(QLatin1Char(','));
}

bool TGridLayoutUtils::SameLayoutText(const QString& A, const QString& B)
{
    return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// --- TDBGridSortRecord ---

void TDBGridSortRecord::ClearData()
{
    // Forgets the column without touching it, so this also works when the column no longer exists.
    // ClearDataAndMarker does use the column and needs it alive.
    FLastColumn = nullptr;
    FLastMarker = 0;
}

void TDBGridSortRecord::ApplySort(TDataSet* ADataSet, const QString& AFieldName, int AMarker)
{
    if (!ADataSet)
        return;
    if (AMarker == 1)
        ADataSet->SetIndexFieldNames(AFieldName + QStringLiteral(":D"));
    else if (AMarker == 2)
        ADataSet->SetIndexFieldNames(AFieldName);
    else
        ADataSet->SetIndexFieldNames(QString());
    // The order is set on a closed dataset too; only the move to the first record needs an open
    // one.
    if (ADataSet->Active())
        ADataSet->First();
}

void TDBGridSortRecord::ClearDataAndMarker()
{
    if (FLastColumn) {
        TColumnEhHelper::ClearSortMarker(FLastColumn);
        if (TDataSet* ds = TColumnEhHelper::GetFDQuery(FLastColumn))
            ds->SetIndexFieldNames(QString());
    }
    ClearData();
}

void TDBGridSortRecord::ClearDataAndMarker_First()
{
    // The dataset must be fetched first, since ClearDataAndMarker sets FLastColumn to null.
    TDataSet* ds = FLastColumn ? TColumnEhHelper::GetFDQuery(FLastColumn) : nullptr;
    ClearDataAndMarker();
    if (ds && ds->Active())
        ds->First();
}

QString TDBGridSortRecord::GetDataFieldName_ByCalcFieldName(const QString&)
{
    return QString();
}

void TDBGridSortRecord::Sort_ByColumn(TColumnEh* ANextColumn)
{
    if (!ANextColumn) {
        ClearDataAndMarker_First();
        return;
    }
    TDataSet* ds = TColumnEhHelper::GetFDQuery(ANextColumn);
    if (!ds)
        return;
    QString name = ANextColumn->FieldName();
    if (const TField* f = ANextColumn->Field(); f && (f->Calculated() || f->Lookup()))
        name = GetDataFieldName_ByCalcFieldName(name);
    // Calculated and lookup columns arrive here with an empty name, so choosing one drops the
    // current sort instead of starting a new one.
    if (name.trimmed().isEmpty()) {
        ClearDataAndMarker_First();
        return;
    }
    Sort_ByColumn_ByDataFieldName(ANextColumn, name, ds);
}

void TDBGridSortRecord::Sort_ByColumn_ByDataFieldName(
    TColumnEh* ANextColumn, const QString& ADataFieldName, TDataSet* ADataSet)
{
    int marker = 1;
    if (ANextColumn == FLastColumn) {
        // Repeated calls on one column step through 1, 2, 0 and back to 1, for example (2 + 1) % 3
        // = 0. Another column starts at 1, after the old column's marker has been cleared.
        marker = (FLastMarker + 1) % 3;
    } else if (FLastColumn) {
        TColumnEhHelper::ClearSortMarker(FLastColumn);
    }
    // The column is remembered even when the marker falls to 0, so the next call on it continues
    // with 1. ANextColumn must not be null here; Sort_ByColumn checks that beforehand.
    FLastColumn = ANextColumn;
    FLastMarker = marker;
    ANextColumn->Title.SortMarker = marker == 1 ? smDownEh : (marker == 2 ? smUpEh : smNoneEh);
    ANextColumn->Changed();
    ApplySort(ADataSet, ADataFieldName, marker);
}

// --- TDBGridRowAlternation ---

TDBGridRowAlternation::TDBGridRowAlternation()
    : BgColor1(Qt::white)
    , BgColor2(QColor(0xF9, 0xF9, 0xF9))
{
}

// Needed after the records or FSensitiveFieldName change, because GetRecordMod fills the list only
// while IsCached is false.
void TDBGridRowAlternation::ClearCache()
{
    IsCached = false;
    FDataList.clear();
    m_indexOf.clear();
}

void TDBGridRowAlternation::ReadFromDataSet(TDataSet* ADataSet)
{
    FDataList.clear();
    m_indexOf.clear();
    IsCached = true;
    const TField* f = ADataSet ? ADataSet->FindField(FSensitiveFieldName.trimmed()) : nullptr;
    if (!f || !ADataSet->Active())
        return;
    const int n = ADataSet->RecordCount();
    for (int i = 0; i < n; ++i) {
        const QString v = ADataSet->DisplayTextAt(i, f);
        if (v.isEmpty())
            continue;
        // The values "A", "B", "a", "C" give A = 0, B = 1 and C = 2, with "a" folded onto A, so
        // their rows get 0, 1, 0, 0. FDataList keeps the spelling met first.
        const QString folded = v.toCaseFolded();
        if (m_indexOf.contains(folded))
            continue;
        m_indexOf.insert(folded, int(FDataList.size()));
        FDataList << v;
    }
}

int TDBGridRowAlternation::GetRecordMod(TDataSet* ADataSet, int ARow)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return 0;
    const TField* f = ADataSet->FindField(FSensitiveFieldName.trimmed());
    if (!f)
        return 0;
    if (!IsCached)
        ReadFromDataSet(ADataSet);
    const QString v = ADataSet->DisplayTextAt(ARow, f);
    if (v.isEmpty())
        return 0;
    const auto it = m_indexOf.constFind(v.toCaseFolded());
    return it == m_indexOf.constEnd() ? 0 : it.value() % 2;
}

int TDBGridRowAlternation::GetCurrentRecordMod(TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty() || ADataSet->RecNo() < 1)
        return 0;
    // RecNo counts from 1 and rows from 0, hence the subtraction; a RecNo below 1 has already
    // returned 0.
    return GetRecordMod(ADataSet, ADataSet->RecNo() - 1);
}

QColor TDBGridRowAlternation::RowColor(TDataSet* ADataSet, int ARow)
{
    // A name that matches no field doesn't switch the colouring off: GetRecordMod returns 0 for it
    // and the row gets BgColor1.
    if (FSensitiveFieldName.trimmed().isEmpty() || !ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return QColor();
    return GetRecordMod(ADataSet, ARow) == 0 ? BgColor1 : BgColor2;
}
