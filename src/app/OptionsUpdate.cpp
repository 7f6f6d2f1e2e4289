#include "app/OptionsUpdate.h"

#include "app/Options.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <algorithm>

namespace optionsupdate_detail {

namespace ih = TCustomIniFileHelper;

const QString kColumnWidthsEnding = QStringLiteral(".Grid1.ColumnWidths");

struct OldDialog {
    const char* oldPrefix; // "SalesDialog" + Left/Top/Width/Height in [JxcGeneral]
    const char* newKey; // key in [Dialog.Wect]
};
const OldDialog kOldDialogs[] = {
    {"SalesDialog", "JxcDlgSales"},
    {"PurchaseDialog", "JxcDlgPurchase"},
    {"QuotationDialog", "JxcDlgQuotation"},
    {"ProductionDialog", "JxcDlgProduction"},
};
const char* const kBoundNames[] = {"Left", "Top", "Width", "Height"};

struct OldDetailGrid {
    const char* statesSection; // in the per-database states text
    const char* detailEditorKey; // in [Jxc.DetailEditor]
    const char* newKey; // in [EditGrid.ColumnWidths]
};
const OldDetailGrid kOldDetailGrids[] = {
    {"WdGrid_TJxcDlgSales.frmDetail.Grid1", "TJxcDlgSales.frmDetail.Grid1",
        "JxcDlgSales.JxcFrameDetailEditorForSales.FrameEditGrid_ForJxcGoods.Grid1"},
    {"WdGrid_TJxcDlgPurchase.frmDetail.Grid1", "TJxcDlgPurchase.frmDetail.Grid1",
        "JxcDlgPurchase.JxcFrameDetailEditorForPurchase.FrameEditGrid_ForJxcGoods.Grid1"},
    {"WdGrid_TJxcDlgQuotation.frmDetail.Grid1", "TJxcDlgQuotation.frmDetail.Grid1",
        "JxcDlgQuotation.JxcFrameDetailEditorForQuotation.FrameEditGrid_ForJxcGoods.Grid1"},
};

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

// Copies the name=value lines of ASource into ATarget unless ATarget exists.
void CopySection(TCustomIniFile& AIni, const QString& ASource, const QString& ATarget)
{
    if (AIni.SectionExists(ATarget) || !AIni.SectionExists(ASource))
        return;
    TStringList lines;
    AIni.ReadSectionValues(ASource, lines);
    ih::WriteSectionValues(AIni, ATarget, lines, 0);
}

QStringList ColumnWidthSections(const TCustomIniFile& AIni)
{
    TStringList sections;
    AIni.ReadSections(sections);
    QStringList result;
    for (int i = 0; i < sections.Count(); ++i) {
        const QString name = sections[i];
        if (name.endsWith(kColumnWidthsEnding, Qt::CaseInsensitive))
            result.append(name);
    }
    return result;
}

void MoveColumnWidths(TCustomIniFile& AIni)
{
    const QString target = QStringLiteral("DBGrid.ColumnWidths");
    if (AIni.SectionExists(target))
        return;
    static const int endingLength = int(QStringLiteral(".ColumnWidths").size());
    for (const QString& section : ColumnWidthSections(AIni)) {
        QString text = prim::Trim(ih::GetSectionValuesText(AIni, section));
        text.replace(QStringLiteral("\r\n"), QStringLiteral(","));
        text.replace(QLatin1Char('\r'), QLatin1Char(','));
        text.replace(QLatin1Char('\n'), QLatin1Char(','));
        if (text.isEmpty())
            continue;
        AIni.WriteString(target, section.left(section.size() - endingLength), text);
    }
}

void MoveDialogBounds(TCustomIniFile& AIni)
{
    const QString target = QStringLiteral("Dialog.Wect");
    if (AIni.SectionExists(target))
        return;
    const QString source = QStringLiteral("JxcGeneral");
    for (const OldDialog& dialog : kOldDialogs) {
        int bounds[4];
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            bounds[i] = AIni.ReadInteger(source, S(dialog.oldPrefix) + S(kBoundNames[i]), 0);
            any = any || bounds[i] != 0;
        }
        if (!any)
            continue;
        AIni.WriteString(target, S(dialog.newKey),
            QStringLiteral("Left=%1,Top=%2,Width=%3,Height=%4")
                .arg(bounds[0])
                .arg(bounds[1])
                .arg(bounds[2])
                .arg(bounds[3]));
    }
}

QString DetailGridWidths(const TMemIniFile& AStates, const QString& ASection)
{
    // A damaged Count must not run away: there are at most as many columns as keys.
    TStringList keys;
    AStates.ReadSection(ASection, keys);
    const int count = std::min(AStates.ReadInteger(ASection, QStringLiteral("Count"), 0), keys.Count());
    QStringList pairs;
    for (int i = 0; i < count; ++i) {
        const QString fieldName
            = ih::ReadString_ByIndexName(AStates, ASection, i, QStringLiteral("FieldName"), QString());
        const int width = ih::ReadInteger_ByIndexName(AStates, ASection, i, QStringLiteral("Width"), 0);
        if (!fieldName.isEmpty() && width > 0)
            pairs.append(fieldName + QLatin1Char('=') + QString::number(width));
    }
    return pairs.join(QLatin1Char(','));
}

void MoveDetailGridWidths(TCustomIniFile& AIni, const QString& AStatesText)
{
    const QString target = QStringLiteral("EditGrid.ColumnWidths");
    if (AIni.SectionExists(target))
        return;
    TMemIniFile states;
    states.SetText(AStatesText);
    for (const OldDetailGrid& grid : kOldDetailGrids) {
        const QString section = S(grid.statesSection);
        if (!states.SectionExists(section))
            continue;
        const QString widths = DetailGridWidths(states, section);
        if (!widths.isEmpty())
            AIni.WriteString(target, S(grid.newKey), widths);
    }
    const QString detailEditor = QStringLiteral("Jxc.DetailEditor");
    if (!AIni.SectionExists(detailEditor))
        return;
    for (const OldDetailGrid& grid : kOldDetailGrids) {
        const QString widths = AIni.ReadString(detailEditor, S(grid.detailEditorKey), QString());
        if (!widths.isEmpty())
            AIni.WriteString(target, S(grid.newKey), widths);
    }
}

void RemoveOldPlaces(TCustomIniFile& AIni)
{
    AIni.EraseSection(QStringLiteral("JxcDBGridColumnOrders"));
    for (const QString& section : ColumnWidthSections(AIni))
        AIni.EraseSection(section);
    for (const OldDialog& dialog : kOldDialogs) {
        for (const char* bound : kBoundNames)
            AIni.DeleteKey(QStringLiteral("JxcGeneral"), S(dialog.oldPrefix) + S(bound));
    }
    AIni.EraseSection(QStringLiteral("Jxc.DetailEditor"));
    AIni.EraseSection(QStringLiteral("JxcPageControlDetails"));
}

} // namespace optionsupdate_detail

void TOptionsUpdate_All::Update_All()
{
    const TSys* sys = Sys();
    Update_All(sys ? sys->StatesText : QString());
}

void TOptionsUpdate_All::Update_All(const QString& AStatesText)
{
    // Marker and moves are stored together: the file is either upgraded or left as it was.
    TMemIniFile ini(TOptions::GetIniFileFullPath());
    if (ini.LoadFailed())
        return;
    if (Update_All(ini, AStatesText))
        (void)ini.UpdateFile(); // not written: the file stays as it was and is upgraded at the next start
}

bool TOptionsUpdate_All::Update_All(TCustomIniFile& AIni, const QString& AStatesText)
{
    if (AIni.ValueExists(MarkerSection, MarkerKey))
        return false;
    AIni.WriteBool(MarkerSection, MarkerKey, true);
    TOptionsUpdate_752::UpdateOldVersionTo752(AIni, AStatesText);
    return true;
}

void TOptionsUpdate_752::UpdateOldVersionTo752(TCustomIniFile& AIni, const QString& AStatesText)
{
    UpdateOldVersionTo752(AIni, AStatesText, TCopyright::VersionAsFloat());
}

void TOptionsUpdate_752::UpdateOldVersionTo752(
    TCustomIniFile& AIni, const QString& AStatesText, double AVersion)
{
    namespace d = optionsupdate_detail;
    d::CopySection(AIni, QStringLiteral("JxcDBGridColumnOrders"), QStringLiteral("DBGrid.ColumnOrders"));
    d::MoveColumnWidths(AIni);
    d::MoveDialogBounds(AIni);
    d::MoveDetailGridWidths(AIni, AStatesText);
    d::CopySection(
        AIni, QStringLiteral("JxcPageControlDetails"), QStringLiteral("PageControls.ActivePageIndex"));
    if (AVersion > 7.8)
        d::RemoveOldPlaces(AIni);
}
