/*
 * Holds the print settings of the order reports and moves them between memory and one INI text in
 * the row ID=1 of t_Sys. Templates are registered in the template list first; FromText then fills
 * those already there, and ToText writes the general part and the same templates into a new text.
 * TFrxConfig_Template::AccessIni serves both directions, and on reading also takes over older
 * layouts. Papers, bands and company records are looked up by the ids a template stores, with
 * fallbacks for ids that match nothing. Saving runs through one transaction that can also carry
 * the company heading and the five logos.
 */
#include "inventory/stock_reports/model/FrxConfig.h"

#include "app/Sys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/stock_reports/model/FrxReport.h"
#include "utils/system/CustomIniFileHelper.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace frxconfig {

namespace ih = TCustomIniFileHelper;

// Characters the column line splits at or drops, and the escape itself.
bool NeedsEscape(const QString& ATitle)
{
    // SetLineText drops empty pieces and trims the rest, so an empty title or one with outer
    // blanks would not survive unescaped. A plain '%' needs escaping too, because UnescapeTitle
    // takes any '%' as the start of an escape.
    return ATitle.isEmpty() || ATitle.contains(',') || ATitle.contains('|') || ATitle.contains('?')
        || ATitle.contains('%') || ATitle != ATitle.trimmed();
}

// An empty title still has to fill its place among the five pieces of the line, so it is written
// as "%00", which UnescapeTitle turns back into nothing.
QString EscapeTitle(const QString& ATitle)
{
    if (ATitle.isEmpty())
        return QStringLiteral("%00");
    // The last argument names characters to encode in any case. "A,B" becomes "A%2CB" and "50%"
    // becomes "50%25", so no separator is left inside the title.
    return QString::fromUtf8(QUrl::toPercentEncoding(ATitle, QByteArray(), QByteArray(",|?% ")));
}

// Undoes EscapeTitle. Text without '%' was written plain and is returned unchanged; removing the
// NUL is what makes "%00" an empty title again.
QString UnescapeTitle(const QString& AText)
{
    if (!AText.contains('%'))
        return AText;
    QString s = QUrl::fromPercentEncoding(AText.toUtf8());
    s.remove(QChar(0));
    return s;
}

// Per kind: the section suffix, the default report name, the order word.
struct TKindWords {
    const char* Section;
    const char* SuffixName;
    const char* OrderWord;
};

// The kind's number is the row index, so the rows must keep the order of TJxcReportOrderKind, and
// a new kind needs both a row and a higher bound. Other numbers give empty words rather than null
// pointers. The Section word is part of the stored section names: changing it cuts a template off
// from its saved settings.
TKindWords WordsOf(TJxcReportOrderKind AKind)
{
    static const TKindWords words[] = {{"Sales", "销售单", "销售"}, {"Purchase", "采购单", "采购"},
        {"Quotation", "报价单", "报价"}, {"Return", "退货单", "退货"}, {"StockOut", "出库单", "出库"}};
    const int i = int(AKind);
    return i >= 0 && i < 5 ? words[i] : TKindWords {"", "", ""};
}

QString KindSuffix(TJxcReportOrderKind AKind)
{
    return QString::fromUtf8(WordsOf(AKind).Section);
}

QString DefaultSuffixName(TJxcReportOrderKind AKind)
{
    return QString::fromUtf8(WordsOf(AKind).SuffixName);
}

} // namespace frxconfig

namespace fc = frxconfig;

QString TFrxCompanyRecord::FooterRemark(int AIndex1To5) const
{
    switch (AIndex1To5) {
    case 1:
        return FooterRemark1;
    case 2:
        return FooterRemark2;
    case 3:
        return FooterRemark3;
    case 4:
        return FooterRemark4;
    case 5:
        return FooterRemark5;
    default:
        return QString();
    }
}

void TFrxCompanyRecord::SetFooterRemark(int AIndex1To5, const QString& AText)
{
    // Remark numbers start at 1 and the array at 0, so remark 5 is slot 4. A number outside 1 to 5
    // changes nothing.
    QString* f[] = {&FooterRemark1, &FooterRemark2, &FooterRemark3, &FooterRemark4, &FooterRemark5};
    if (AIndex1To5 >= 1 && AIndex1To5 <= 5)
        *f[AIndex1To5 - 1] = AText;
}

// Compares the confirmed record with the one that was shown, not with this one. One differing
// field among the nine is enough to take over the whole confirmed record; with no difference this
// record keeps what it holds, even where that differs from what was shown.
void TFrxCompanyRecord::ApplyChanged(const TFrxCompanyRecord& AShown, const TFrxCompanyRecord& AConfirmed)
{
    for (QString TFrxCompanyRecord::*f :
        {&TFrxCompanyRecord::CompanyName, &TFrxCompanyRecord::CompanyAddr, &TFrxCompanyRecord::CompanyTel,
            &TFrxCompanyRecord::ReportSuffixName, &TFrxCompanyRecord::FooterRemark1,
            &TFrxCompanyRecord::FooterRemark2, &TFrxCompanyRecord::FooterRemark3,
            &TFrxCompanyRecord::FooterRemark4, &TFrxCompanyRecord::FooterRemark5})
        if (AConfirmed.*f != AShown.*f) {
            *this = AConfirmed;
            return;
        }
}

// ---- grid columns ----

QString TFrxGridColumn::LineText() const
{
    // Joined, not arg(): an escaped title holds "%2C".
    return QStringList {FieldName, Visible ? QStringLiteral("1") : QStringLiteral("0"),
        fc::NeedsEscape(Title) ? fc::EscapeTitle(Title) : Title, QString::number(Width, 'f', 2),
        QString::number(HAlign)}
        .join(',');
}

// Reads the line LineText writes: field name, visible, title, width, alignment, for example
// "Qty,1,数量,2.50,1". '|' counts as a comma and '?' is dropped. The column stays as it was unless
// exactly five pieces remain.
void TFrxGridColumn::SetLineText(const QString& AText)
{
    QString s = AText;
    s.replace('|', ',');
    QStringList items;
    for (QString i : s.split(',')) {
        i.remove('?');
        i = i.trimmed();
        // Empty pieces are not counted, so "Qty,1,,2.50,1" has four pieces and is refused. This is
        // why LineText writes an empty title as "%00".
        if (!i.isEmpty())
            items << i;
    }
    if (items.size() != 5)
        return;
    FieldName = items[0];
    const QString v = items[1];
    // LineText writes 1 or 0, but "T" and "True" in any case are read as visible too. Any other
    // word, a small "t" included, hides the column.
    Visible = v == QStringLiteral("T") || v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
        || v == QStringLiteral("1");
    // Unescaping has to wait until the line is split, or a comma inside the title would act as a
    // separator.
    Title = fc::UnescapeTitle(items[2]);
    bool ok = false;
    Width = items[3].toDouble(&ok);
    if (!ok)
        Width = 0;
    HAlign = items[4].toInt(&ok);
    if (!ok)
        HAlign = 0;
}

// Case is ignored and the first match wins. The pointer aims at the list's own element, so writing
// through it changes the list, as ApplyChanged does.
TFrxGridColumn* TFrxGridColumnList::Find_ByFieldName(const QString& AFieldName)
{
    for (TFrxGridColumn& c : *this)
        if (c.FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Merges one edited column field by field, unlike TFrxCompanyRecord::ApplyChanged. If only the
// title was edited, a width that this list holds differently from AShown stays as it is here.
void TFrxGridColumnList::ApplyChanged(const TFrxGridColumn& AShown, const TFrxGridColumn& AConfirmed)
{
    const bool visible = AConfirmed.Visible != AShown.Visible;
    const bool title = AConfirmed.Title != AShown.Title;
    const bool width = AConfirmed.Width != AShown.Width;
    const bool align = AConfirmed.HAlign != AShown.HAlign;
    if (!visible && !title && !width && !align)
        return;
    TFrxGridColumn* c = Find_ByFieldName(AConfirmed.FieldName);
    // An edited column the list does not have yet is added whole, since there are no other values
    // to keep.
    if (!c) {
        push_back(AConfirmed);
        return;
    }
    if (visible)
        c->Visible = AConfirmed.Visible;
    if (title)
        c->Title = AConfirmed.Title;
    if (width)
        c->Width = AConfirmed.Width;
    if (align)
        c->HAlign = AConfirmed.HAlign;
}

// ---- papers ----

QString TStandardPaper::PaperNameWithSize() const
{
    // Format 'g' drops trailing zeros, so the sizes read "241*279.4" and "210*297", width first. A
    // paper without a name shows the size alone.
    const QString size
        = QStringLiteral("%1*%2").arg(QString::number(Width, 'g', 6), QString::number(Height, 'g', 6));
    return PaperName.isEmpty() ? size : QStringLiteral("%1(%2)").arg(PaperName, size);
}

// Clears first, so a second call does not double the papers. The sizes are millimetres. The ids
// are stored in the templates' settings as PaperID, so a changed id would send saved templates to
// their custom size.
void TStandardPaperList::Init_List()
{
    FItems.clear();
    AddOne(1001, QStringLiteral("A4纸"), 210, 297);
    AddOne(3001, QStringLiteral("一等分"), 241, 279.4);
    AddOne(3002, QStringLiteral("二等分"), 241, 139.7);
    AddOne(3003, QStringLiteral("三等分"), 241, 93.13);
    AddOne7(50, 80);
    AddOne7(80, 50);
    AddOne7(80, 60);
    AddOne7(80, 100);
    AddOne7(100, 80);
    AddOne7(100, 100);
    AddOne7(100, 150);
}

// The returned pointer aims at an item inside FItems; do not keep it across another add, which may
// move the items.
TStandardPaper* TStandardPaperList::AddOne(
    int APaperID, const QString& APaperName, double AWidth, double AHeight)
{
    FItems.append(TStandardPaper {APaperID, APaperName, AWidth, AHeight});
    return &FItems.last();
}

// Builds the id from a 7 and the whole-number parts of both sides: 50 by 80 gives 75080, 100 by
// 150 gives 7100150.
TStandardPaper* TStandardPaperList::AddOne7(double AWidth, double AHeight)
{
    bool ok = false;
    const int id = QStringLiteral("7%1%2").arg(int(AWidth)).arg(int(AHeight)).toInt(&ok);
    // Digits that do not fit an int fail the conversion; no paper is added then and the caller
    // gets null.
    if (!ok || id <= 0)
        return nullptr;
    return AddOne(id, QStringLiteral("不干胶"), AWidth, AHeight);
}

// Id 0 is answered with null before the search, so a template with PaperID 0 gets its custom size
// in PaperSizeMM.
const TStandardPaper* TStandardPaperList::Find_ByPaperID(int APaperID) const
{
    if (APaperID == 0)
        return nullptr;
    for (const TStandardPaper& p : FItems)
        if (p.PaperID == APaperID)
            return &p;
    return nullptr;
}

QString TStandardPaperList::GetPaperNameWithSize_ByPaperID(int APaperID) const
{
    const TStandardPaper* p = Find_ByPaperID(APaperID);
    return p ? p->PaperNameWithSize() : QString();
}

// ---- bands ----

const TBand* TBandList::Find_ByBandID(int ABandID) const
{
    for (const TBand& b : *this)
        if (b.BandID == ABandID)
            return &b;
    return nullptr;
}

QString TBandList::GetBandName(int ABandID) const
{
    const TBand* b = Find_ByBandID(ABandID);
    return b ? b->BandName : QString();
}

QString TBandList::GetBandTitle(int ABandID) const
{
    const TBand* b = Find_ByBandID(ABandID);
    return b ? b->BandTitle : QString();
}

// Unlike GetBandName, an unknown id falls back to the first band in the list, and the name is
// empty only if that band's name is empty or there are no bands.
QString TBandList::GetBandName_Def(int ABandID) const
{
    if (const TBand* b = Find_ByBandID(ABandID))
        return b->BandName;
    return isEmpty() ? QString() : first().BandName;
}

// ---- general ----

void TFrxConfig_General::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    // Each of these four kinds starts with template 1 when nothing is stored.
    const QString s = QStringLiteral("General");
    fc::ih::ReadOrWriteInteger(
        AIni, AOperation, s, QStringLiteral("QuotationTemplateID"), QuotationTemplateID, 1);
    fc::ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("SalesTemplateID"), SalesTemplateID, 1);
    fc::ih::ReadOrWriteInteger(
        AIni, AOperation, s, QStringLiteral("PurchaseTemplateID"), PurchaseTemplateID, 1);
    fc::ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("ReturnTemplateID"), ReturnTemplateID, 1);
}

// ---- template ----

const std::vector<TFrxConfig_Template::TVisibleFlag>& TFrxConfig_Template::VisibleFlags()
{
    using T = TFrxConfig_Template;
    // Each row ties a stored key to its member and its default; AccessIni walks the table for
    // reading and writing, so a new flag needs its member and one row here. The names are the keys
    // in saved texts and must not be changed. IsVisible_SumQty is the one flag that is off by
    // default.
    static const std::vector<TVisibleFlag> flags = {
        {"IsVisible_GridHeader", &T::IsVisible_GridHeader, true},
        {"IsVisible_lblFriendName", &T::IsVisible_lblFriendName, true},
        {"IsVisible_lblFriendAddr", &T::IsVisible_lblFriendAddr, true},
        {"IsVisible_lblFriendTel", &T::IsVisible_lblFriendTel, true},
        {"IsVisible_mvFriendName", &T::IsVisible_mvFriendName, true},
        {"IsVisible_mvFriendAddr", &T::IsVisible_mvFriendAddr, true},
        {"IsVisible_mvFriendTel", &T::IsVisible_mvFriendTel, true},
        {"IsVisible_lblCreationDateTime", &T::IsVisible_lblCreationDateTime, true},
        {"IsVisible_lblOrderIDString", &T::IsVisible_lblOrderIDString, true},
        {"IsVisible_lblLogisticsName", &T::IsVisible_lblLogisticsName, true},
        {"IsVisible_mvCreationDateTime", &T::IsVisible_mvCreationDateTime, true},
        {"IsVisible_mvOrderIDString", &T::IsVisible_mvOrderIDString, true},
        {"IsVisible_mvLogisticsName", &T::IsVisible_mvLogisticsName, true},
        {"IsVisible_GridSummary", &T::IsVisible_GridSummary, true},
        {"IsVisible_SumQty", &T::IsVisible_SumQty, false},
    };
    return flags;
}

// The reference aims into FTitleBands: finish using it before adding another band. The same holds
// for AddFriendBand.
TBand& TFrxConfig_Template::AddTitleBand(
    int ABandID, const QString& ABandEngName, const QString& ABandChsName)
{
    FTitleBands.append(TBand {ABandID, ABandEngName, ABandChsName});
    return FTitleBands.last();
}

TBand& TFrxConfig_Template::AddFriendBand(
    int ABandID, const QString& ABandEngName, const QString& ABandChsName)
{
    FFriendBands.append(TBand {ABandID, ABandEngName, ABandChsName});
    return FFriendBands.last();
}

// The height left between the top and bottom margins, in centimetres, with a negative margin
// counted as 0. With paper 3002 and the default margins of 10 and 0 it is 139.7 - 10 = 129.7 mm,
// that is 12.97 cm. Margins larger than the paper give 0.
double TFrxConfig_Template::MostRowHeightCM(const TStandardPaperList& APapers) const
{
    double width = 0, height = 0;
    PaperSizeMM(APapers, width, height);
    const double room = height - std::max(0.0, ReportMargin_TopMM) - std::max(0.0, ReportMargin_BottomMM);
    // Millimetres to centimetres kept to the tenth of a millimetre typed.
    return std::max(0.0, std::round(room * 100) / 1000);
}

// Uses the side margins as PrintedSideMarginsMM leaves them, not as typed, so the limit agrees
// with the strip that those margins leave. A 241 mm paper with 30 mm on both sides keeps its
// margins and gives 181 mm, that is 18.1 cm.
double TFrxConfig_Template::MostColumnWidthCM(const TStandardPaperList& APapers) const
{
    double width = 0, height = 0;
    PaperSizeMM(APapers, width, height);
    double left = ReportMargin_LeftMM, right = ReportMargin_RightMM;
    PrintedSideMarginsMM(width, left, right);
    const double room = width - left - right;
    return std::max(0.0, std::round(room * 100) / 1000);
}

// Shrinks the side margins in place when they leave too little of the paper's width. On an 80 mm
// paper with margins of 30 and 30, only 20 mm would remain; the least is 60, so the margins share
// the other 20 and become 10 and 10.
void TFrxConfig_Template::PrintedSideMarginsMM(double APaperWidthMM, double& ALeftMM, double& ARightMM)
{
    // The narrowest strip the margins leave: the sticker receipt's columns
    // print readable on it. A narrower paper keeps this much of a margin.
    constexpr double LeastStripMM = 60;
    constexpr double LeastMarginMM = 2;
    ALeftMM = std::max(0.0, ALeftMM);
    ARightMM = std::max(0.0, ARightMM);
    const double room = APaperWidthMM - ALeftMM - ARightMM;
    // The strip must be at least half the paper, and 60 mm where the paper allows it with 2 mm on
    // both sides. A 241 mm paper needs 120.5, an 80 mm paper 60 and a 50 mm paper 46.
    const double least
        = std::max(APaperWidthMM / 2, std::min(LeastStripMM, APaperWidthMM - 2 * LeastMarginMM));
    if (room >= least)
        return;
    // The margins shrink in proportion, so 40 and 20 on an 80 mm paper become about 13.3 and 6.7.
    // The right one takes the remainder, which keeps their sum at exactly the width to give. The
    // test of sides avoids dividing by zero.
    const double sides = ALeftMM + ARightMM;
    const double give = std::max(0.0, APaperWidthMM - least);
    ALeftMM = sides > 0 ? ALeftMM * give / sides : give / 2;
    ARightMM = give - ALeftMM;
}

// The record as stored, without the fallback to the system's company data that
// ShownActiveCompanyRecord applies.
const TFrxCompanyRecord& TFrxConfig_Template::ActiveCompanyRecord() const
{
    return CompanyRecords[size_t(CompanyID_LimitedIn01234())];
}

// CompanyID itself stays as it was read; it has to pass through here before it indexes the five
// records.
int TFrxConfig_Template::CompanyID_LimitedIn01234() const
{
    return TFrxCompanyProcedure::LimitedCompanyID(CompanyID);
}

// TitleBandID is 0 when nothing is stored. An id that matches no added band counts as 1, without a
// check that band 1 exists; the stored id is not changed. ActiveFriendBandID works alike.
int TFrxConfig_Template::ActiveTitleBandID() const
{
    return FTitleBands.Find_ByBandID(TitleBandID) ? TitleBandID : 1;
}

int TFrxConfig_Template::ActiveFriendBandID() const
{
    return FFriendBands.Find_ByBandID(FriendBandID) ? FriendBandID : 1;
}

// Works on a copy, so the system's company data can be shown without getting into the stored
// records.
std::array<TFrxCompanyRecord, 5> TFrxConfig_Template::ShownCompanyRecords() const
{
    std::array<TFrxCompanyRecord, 5> shown = CompanyRecords;
    TFrxCompanyRecord& r0 = shown[0];
    // The fallback applies only while company 0 is chosen and its name, address and telephone are
    // all empty. One filled field keeps the other two blank, so that two sources are not mixed in
    // one heading.
    if (CompanyID == 0 && r0.CompanyName.isEmpty() && r0.CompanyAddr.isEmpty() && r0.CompanyTel.isEmpty()
        && Sys()) {
        r0.CompanyName = Sys()->CompanyName;
        r0.CompanyAddr = Sys()->CompanyAddr;
        r0.CompanyTel = Sys()->CompanyTel;
    }
    return shown;
}

TFrxCompanyRecord TFrxConfig_Template::ShownActiveCompanyRecord() const
{
    return ShownCompanyRecords()[size_t(CompanyID_LimitedIn01234())];
}

// Joins the two without a blank between them, so "ABC" and "销售单" print as "ABC销售单".
QString TFrxConfig_Template::ComanyNameAndReportSuffixName() const
{
    const TFrxCompanyRecord r = ShownActiveCompanyRecord();
    return r.CompanyName + r.ReportSuffixName;
}

// Template 1 for sales gets "Template_1_Sales". The kind is part of the name because the same
// template id can occur under several kinds.
QString TFrxConfig_Template::SectionName() const
{
    return QStringLiteral("Template_%1_%2").arg(TemplateID).arg(fc::KindSuffix(OrderKind));
}

// A paper found in the list wins over the custom size; an unknown id leaves the custom size in
// force. The final step replaces any side that is not positive, so callers get a size above 0 in
// millimetres.
void TFrxConfig_Template::PaperSizeMM(
    const TStandardPaperList& APapers, double& AWidth, double& AHeight) const
{
    AWidth = PaperCustomWidth;
    AHeight = PaperCustomHeight;
    if (const TStandardPaper* paper = APapers.Find_ByPaperID(PaperID)) {
        AWidth = paper->Width;
        AHeight = paper->Height;
    }
    AWidth = AWidth > 0 ? AWidth : 241;
    AHeight = AHeight > 0 ? AHeight : 279.4;
}

// One routine reads and writes, so each key and its default stand in one place. Only the grid
// columns and the older layouts need separate branches. The older layouts must be read last,
// because they replace values set further up.
void TFrxConfig_Template::AccessIni(TCustomIniFile& AIni, TReadOrWrite AOperation)
{
    QString s = SectionName();
    if (AOperation == rwWrite) {
        // Clearing the section removes GridColumn_ keys with higher numbers than this template now
        // has; reading would otherwise take them as further columns.
        AIni.EraseSection(s);
    } else if (AOperation == rwRead && (OrderKind == rkReturn || OrderKind == rkSalesStockOut)
        && !AIni.SectionExists(s) && AIni.SectionExists(QString())) {
        // Older texts kept both in one section without a name.
        s = QString();
    }
    fc::ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("CompanyID"), CompanyID, 0);
    for (int n = 0; n < 5; ++n) {
        TFrxCompanyRecord& r = CompanyRecords[size_t(n)];
        // Keys of the five companies differ by their number: "0_CompanyName" to "4_CompanyName".
        const QString p = QStringLiteral("%1_").arg(n);
        fc::ih::ReadOrWriteString(
            AIni, AOperation, s, p + QStringLiteral("CompanyName"), r.CompanyName, QString());
        fc::ih::ReadOrWriteString(
            AIni, AOperation, s, p + QStringLiteral("CompanyAddr"), r.CompanyAddr, QString());
        fc::ih::ReadOrWriteString(
            AIni, AOperation, s, p + QStringLiteral("CompanyTel"), r.CompanyTel, QString());
        fc::ih::ReadOrWriteString(AIni, AOperation, s, p + QStringLiteral("ReportSuffixName"),
            r.ReportSuffixName, fc::DefaultSuffixName(OrderKind));
        for (int k = 1; k <= 5; ++k) {
            // FooterRemark returns a copy, so the value goes through v and is put back afterwards.
            // Only the first two remarks of company 0 have a sample text as default.
            QString v = r.FooterRemark(k);
            QString def;
            if (n == 0 && k == 1)
                def = QStringLiteral("注1：本公司专业生产****，欢迎咨询采购。");
            else if (n == 0 && k == 2)
                def = QStringLiteral("注2：农业银行账号：95599*********123");
            fc::ih::ReadOrWriteString(
                AIni, AOperation, s, p + QStringLiteral("FooterRemark%1").arg(k), v, def);
            r.SetFooterRemark(k, v);
        }
    }
    fc::ih::ReadOrWriteInteger_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("TitleBandID"), TitleBandID, 0);
    fc::ih::ReadOrWriteInteger_DeleteDefault(
        AIni, AOperation, s, QStringLiteral("FriendBandID"), FriendBandID, 0);
    // Paper 3002 is the 241 by 139.7 sheet from Init_List, while the custom size below defaults to
    // the full 241 by 279.4 sheet.
    fc::ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("PaperID"), PaperID, 3002);
    fc::ih::ReadOrWriteFloat(AIni, AOperation, s, QStringLiteral("PaperCustomWidth"), PaperCustomWidth, 241);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("PaperCustomHeight"), PaperCustomHeight, 279.4);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("ReportMargin_TopMM"), ReportMargin_TopMM, 10);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("ReportMargin_BottomMM"), ReportMargin_BottomMM, 0);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("ReportMargin_LeftMM"), ReportMargin_LeftMM, 30);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("ReportMargin_RightMM"), ReportMargin_RightMM, 30);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("GridHeaderHeightCM"), GridHeaderHeightCM, 0.6);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("GridMasterHeightCM"), GridMasterHeightCM, 0.6);
    fc::ih::ReadOrWriteFloat(
        AIni, AOperation, s, QStringLiteral("GridFooterHeightCM"), GridFooterHeightCM, 0.6);
    fc::ih::ReadOrWriteInteger(AIni, AOperation, s, QStringLiteral("SpaceRowCount"), SpaceRowCount, 5);
    fc::ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("IsHidePriceWhenZeros"), IsHidePriceWhenZeros, false);
    fc::ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("IsHideMoneyWhenZeros"), IsHideMoneyWhenZeros, false);
    fc::ih::ReadOrWriteBool(
        AIni, AOperation, s, QStringLiteral("IsHideSumMoneyWhenZeros"), IsHideSumMoneyWhenZeros, false);
    for (const TVisibleFlag& f : VisibleFlags())
        fc::ih::ReadOrWriteBool_DeleteDefault(
            AIni, AOperation, s, QString::fromLatin1(f.Name), this->*f.Field, f.Default);
    if (AOperation == rwRead) {
        // Cleared first, so that reading a second time replaces the columns instead of adding to
        // them.
        FColumns.clear();
        for (int i = 0;; ++i) {
            const QString key = QStringLiteral("GridColumn_%1").arg(i);
            // The first missing number ends the list: with GridColumn_0, 1 and 3 present, two
            // columns are read. The writer numbers them from 0 without gaps.
            if (!AIni.ValueExists(s, key))
                break;
            TFrxGridColumn c;
            c.SetLineText(AIni.ReadString(s, key, QString()));
            FColumns.push_back(c);
        }
        // Only template 1 takes over settings from the older layouts; both readers return without
        // a change when their keys are not all there.
        if (TemplateID == 1) {
            TryReadFrom585(AIni);
            TryReadFrom587(AIni, s);
        }
    } else if (AOperation == rwWrite) {
        for (size_t i = 0; i < FColumns.size(); ++i)
            AIni.WriteString(s, QStringLiteral("GridColumn_%1").arg(i), FColumns[i].LineText());
    }
}

// Recognises an older layout by its sections and by the paper size keys in "General". The general
// part writes no such keys, so a text made by ToText does not match and its margins are not
// overwritten.
void TFrxConfig_Template::TryReadFrom585(TCustomIniFile& AIni)
{
    const QString g = QStringLiteral("General");
    if (!AIni.SectionExists(g) || !AIni.SectionExists(QStringLiteral("Sales"))
        || !AIni.SectionExists(QStringLiteral("Purchase"))
        || !AIni.ValueExists(g, QStringLiteral("ReportPaper_Width"))
        || !AIni.ValueExists(g, QStringLiteral("ReportPaper_Height")))
        return;
    // The margins are common to all order kinds in that layout, so they are taken before the kind
    // is looked at.
    ReportMargin_TopMM = AIni.ReadFloat(g, QStringLiteral("ReportMargin_TopMM"), 10);
    ReportMargin_BottomMM = AIni.ReadFloat(g, QStringLiteral("ReportMargin_BottomMM"), 0);
    ReportMargin_LeftMM = AIni.ReadFloat(g, QStringLiteral("ReportMargin_LeftMM"), 30);
    ReportMargin_RightMM = AIni.ReadFloat(g, QStringLiteral("ReportMargin_RightMM"), 30);
    // Quotations share the footer remarks of "Sales". Returns and stock-outs have no source
    // section here and keep the remarks they already have.
    QString from;
    if (OrderKind == rkSales || OrderKind == rkQuotation)
        from = QStringLiteral("Sales");
    else if (OrderKind == rkPurchase)
        from = QStringLiteral("Purchase");
    if (from.isEmpty())
        return;
    // A remark missing in the older section becomes empty, which also removes the sample text
    // AccessIni may have filled in.
    for (int k = 1; k <= 5; ++k)
        CompanyRecords[0].SetFooterRemark(
            k, AIni.ReadString(from, QStringLiteral("FooterRemark%1").arg(k), QString()));
}

// This layout has a single company, with keys that carry no number in front. AccessIni writes only
// numbered ones, so its own sections do not match. The values go to company 0 and replace what was
// read for it, and a missing suffix or remark becomes empty.
void TFrxConfig_Template::TryReadFrom587(TCustomIniFile& AIni, const QString& ASection)
{
    if (!AIni.ValueExists(ASection, QStringLiteral("CompanyName"))
        || !AIni.ValueExists(ASection, QStringLiteral("CompanyAddr"))
        || !AIni.ValueExists(ASection, QStringLiteral("CompanyTel")))
        return;
    TFrxCompanyRecord& r = CompanyRecords[0];
    r.CompanyName = AIni.ReadString(ASection, QStringLiteral("CompanyName"), QString());
    r.CompanyAddr = AIni.ReadString(ASection, QStringLiteral("CompanyAddr"), QString());
    r.CompanyTel = AIni.ReadString(ASection, QStringLiteral("CompanyTel"), QString());
    r.ReportSuffixName = AIni.ReadString(ASection, QStringLiteral("ReportSuffixName"), QString());
    for (int k = 1; k <= 5; ++k)
        r.SetFooterRemark(k, AIni.ReadString(ASection, QStringLiteral("FooterRemark%1").arg(k), QString()));
}

// ---- lists and the whole ----

TFrxConfig_Template* TFrxConfig_TemplateList::AddOne(
    TfrxReport* AReport, const QString& ATemplateName, bool AIsSmallLabel, TJxcReportOrderKind AOrderKind)
{
    // The report's Tag serves as the template id and must be positive. Without a report or such a
    // tag nothing is added and the caller gets null.
    if (!AReport)
        return nullptr;
    const int tag = AReport->Tag;
    if (tag <= 0)
        return nullptr;
    auto t = std::make_unique<TFrxConfig_Template>();
    // The report is only pointed to and has to outlive its use through the template. The list owns
    // the template itself; the returned pointer stays valid while the list grows, because the
    // template lives on the heap.
    t->FReport = AReport;
    t->TemplateID = tag;
    t->TemplateName = ATemplateName;
    t->IsSmallLabel = AIsSmallLabel;
    t->OrderKind = AOrderKind;
    push_back(std::move(t));
    return back().get();
}

// Id and kind must both match, as the id alone can stand for several templates.
TFrxConfig_Template* TFrxConfig_TemplateList::Find_ByTemplateID(
    int ATemplateID, TJxcReportOrderKind AReportKind) const
{
    for (const auto& t : *this)
        if (t->TemplateID == ATemplateID && t->OrderKind == AReportKind)
            return t.get();
    return nullptr;
}

// Starts from an empty INI, so sections of the loaded text that belong to no registered template
// are not carried over.
QString TFrxConfig::ToText()
{
    TMemIniFile ini;
    FGeneral.AccessIni(ini, rwWrite);
    for (const auto& t : FTemplateList)
        t->AccessIni(ini, rwWrite);
    return ini.Text();
}

// Creates no templates: those missing from FTemplateList at this moment are not read, so AddOne
// has to come before loading.
void TFrxConfig::FromText(const QString& AText)
{
    TMemIniFile ini;
    ini.SetText(AText);
    FGeneral.AccessIni(ini, rwRead);
    for (const auto& t : FTemplateList)
        t->AccessIni(ini, rwRead);
}

bool TFrxConfig::LoadFromDB()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    FromText(db.DoSelect_ScalarStr(QStringLiteral("select FrxConfig from t_Sys where ID=1")));
    return true;
}

namespace frxconfig {

// The steps of one settings save: the text, then (when given) the heading
// and the logos; false with the step and the database's reason.
[[nodiscard]] bool StoreSettings(TAnyDB& ADB, const QString& AText, const TFrxCompanyRecord* AHeading,
    const std::array<QByteArray, 5>* ALogos, TAnyDBTransaction::TFailure& AFailure)
{
    // Returns false in every case so a failed step can end with one return. When the database left
    // no message, the failure is reported as a missing settings record.
    const auto refused = [&](const QString& AStep) {
        AFailure.Step = AStep;
        AFailure.Reason = ADB.LastExceptionMessage.isEmpty() ? QStringLiteral("找不到系统设置记录。")
                                                             : ADB.LastExceptionMessage;
        return false;
    };
    // A heading longer than its columns is refused before anything is written.
    if (AHeading) {
        const std::tuple<QString, QString, int> heading[]
            = {{QStringLiteral("公司名称"), AHeading->CompanyName, TFrxCompanyRecord::NameLength},
                {QStringLiteral("公司地址"), AHeading->CompanyAddr, TFrxCompanyRecord::AddrLength},
                {QStringLiteral("公司电话"), AHeading->CompanyTel, TFrxCompanyRecord::TelLength}};
        // The first value that does not fit stops the save. Check receives the reason to fill in,
        // so only the step is named here.
        for (const auto& [caption, value, width] : heading)
            if (!TColumnFit::Check(caption, value, width, AFailure.Reason)) {
                AFailure.Step = QStringLiteral("TFrxConfig.SaveToDB_Company");
                return false;
            }
    }
    // The steps share one ADB, so each of them clears the text and parameters of the statement
    // before it.
    ADB.ClearSqlTextAndParams();
    ADB.AddSqlText(QStringLiteral("update t_Sys set FrxConfig=:FrxConfig where ID=1"));
    ADB.AddWhereParam(QStringLiteral("FrxConfig"), AText);
    if (!ADB.DoExecNonQuery(QString()))
        return refused(QStringLiteral("TFrxConfig.SaveToDB"));
    if (AHeading) {
        ADB.ClearSqlTextAndParams();
        ADB.AddSqlText(
            QStringLiteral("update t_Sys set CompanyName=:N, CompanyAddr=:A, CompanyTel=:T where ID=1"));
        ADB.AddWhereParam(QStringLiteral("N"), AHeading->CompanyName);
        ADB.AddWhereParam(QStringLiteral("A"), AHeading->CompanyAddr);
        ADB.AddWhereParam(QStringLiteral("T"), AHeading->CompanyTel);
        if (!ADB.DoExecNonQuery(QString()))
            return refused(QStringLiteral("TFrxConfig.SaveToDB_Company"));
    }
    // Without ALogos the loop does not start. Otherwise all five columns are written, so an empty
    // array replaces the stored logo too. The column name cannot be a parameter and is put into
    // the text; only the picture's bytes are bound.
    for (int i = 0; ALogos && i < 5; ++i) {
        ADB.ClearSqlTextAndParams();
        ADB.AddSqlText(QStringLiteral("update t_Sys set %1=:FrxLogo where ID=1")
                           .arg(TFrxLogoProcedure::MakeLogoFieldName(i)));
        ADB.AddWhereParam(QStringLiteral("FrxLogo"), (*ALogos)[size_t(i)]);
        if (!ADB.DoExecNonQuery(QString()))
            return refused(QStringLiteral("TFrxLogoProcedure.SaveLogoToDB"));
    }
    return true;
}

// Runs StoreSettings as the body of one transaction, so that text, heading and logos belong to a
// single save. AError may be null; it is set only on failure and gets the reason without the step.
[[nodiscard]] bool RunSettingsSave(const QString& AText, const TFrxCompanyRecord* AHeading,
    const std::array<QByteArray, 5>* ALogos, QString* AError)
{
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            return StoreSettings(db, AText, AHeading, ALogos, AFailure);
        },
        &failure);
    if (!ok && AError)
        *AError = failure.Reason;
    return ok;
}

} // namespace frxconfig

// Both null pointers make StoreSettings skip the heading and the logos, which stay as they are in
// the database.
bool TFrxConfig::SaveToDB(QString* AError)
{
    return fc::RunSettingsSave(ToText(), nullptr, nullptr, AError);
}

// The heading goes to the company columns of t_Sys, apart from the company records inside the
// settings text. Its lengths are checked before the first update.
bool TFrxConfig::SaveToDB_WithCompany(
    const TFrxCompanyRecord& AHeading, const std::array<QByteArray, 5>& ALogos, QString* AError)
{
    return fc::RunSettingsSave(ToText(), &AHeading, &ALogos, AError);
}

// ---- logos ----

QString TFrxLogoProcedure::MakeLogoFieldName(int ACompanyID)
{
    // The first column has no number and the others count from 2: company 0 uses FrxLogo, company
    // 1 FrxLogo2 and company 4 FrxLogo5. The id is limited first because the name goes straight
    // into SQL text.
    const int n = TFrxCompanyProcedure::LimitedCompanyID(ACompanyID);
    return n == 0 ? QStringLiteral("FrxLogo") : QStringLiteral("FrxLogo%1").arg(n + 1);
}

// True means that the row and its column were found, even if the logo is empty. On false ABytes
// keeps what the caller had in it.
bool TFrxLogoProcedure::LoadLogoFromDB(int ACompanyID, QByteArray& ABytes)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    const QString field = MakeLogoFieldName(ACompanyID);
    bool found = false;
    db.DoSelect_EachRow(
        QStringLiteral("select %1 from t_Sys where ID=1").arg(field), [&](const TDataSet& ARow) {
            if (const TField* f = ARow.FindField(field)) {
                ABytes = f->AsVariant().toByteArray();
                found = true;
            }
        });
    return found;
}

// ---- words ----

QString TFrxChsUtils::OrderWord(TJxcReportOrderKind AOrderKind)
{
    return QString::fromUtf8(fc::WordsOf(AOrderKind).OrderWord);
}

// Replaces every "Order" with that spelling: for sales "OrderDate" becomes "销售Date". A kind
// outside the table has an empty word, so "Order" is then simply removed.
QString TFrxChsUtils::ReplaceOrderToChs_S(const QString& AText, TJxcReportOrderKind AOrderKind)
{
    QString s = AText;
    return s.replace(QStringLiteral("Order"), OrderWord(AOrderKind));
}

// Only purchases name the partner as a supplier; all other kinds, returns included, use the
// customer wording.
QString TFrxChsUtils::ReplaceFriendToChs_S(const QString& AText, TJxcReportOrderKind AOrderKind)
{
    return AOrderKind == rkPurchase ? TJxcFriendUtils::ReplaceFriendToSuppler(AText)
                                    : TJxcFriendUtils::ReplaceFriendToCustomer(AText);
}
