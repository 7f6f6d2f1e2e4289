/*
 * Prints orders: it builds two report designs in code, fills a one-row master table and a detail
 * table from an order, and fits the design of the active template to its paper, columns and texts.
 * The constructor builds the designs, binds the templates and saves both design bodies. An
 * OpenDataSet call then loads an order and sets its kind, and BuildReport restores the saved
 * bodies and applies the template step by step before preparing the pages. Bands and memos are
 * found by name throughout, so a renamed one must change at every lookup.
 */
#include "inventory/stock_reports/model/OrderReport.h"

#include "app/Sys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcStock.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/xMoneyString.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace orderreport {

// The goods name is narrowed no further than this; a strip narrower still
// has all columns share its width.
constexpr double MinColumnCM = 0.5;
// The caption column of the sticker receipt's customer rows.
constexpr double LabelCaptionCM = 1.6;

// Gives the expression a memo's text uses for a field: ADDRESS becomes [dsMain."ADDRESS"]. The set
// name has to match the Name given to the table in the constructor.
QString Ds(const char* AField, const char* ASet = "dsMain")
{
    return QStringLiteral("[%1.\"%2\"]").arg(QLatin1String(ASet), QLatin1String(AField));
}

// Lengths are in centimetres and APt in points. The parent keeps the memo among its objects; the
// returned pointer only serves to set further properties.
TfrxMemoView* Memo(TfrxComponent* AParent, const QString& AName, double L, double T, double W, double H,
    const QString& AText = QString(), double APt = 10)
{
    TfrxMemoView* m = AParent->Add<TfrxMemoView>(AName);
    m->LeftCM = L;
    m->TopCM = T;
    m->WidthCM = W;
    m->HeightCM = H;
    m->Text = AText;
    m->FontSizePt = APt;
    return m;
}

TfrxBand* Band(
    TfrxReportPage* APage, const QString& AName, TfrxBandKind AKind, double AHeight, bool AVisible = true)
{
    TfrxBand* b = APage->Add<TfrxBand>(AName);
    b->Kind = AKind;
    b->HeightCM = AHeight;
    b->Visible = AVisible;
    return b;
}

// Master rows' amounts at 5 places, as stored.
QVariant Amount(const TField* AField)
{
    // A column the data set lacks counts as 0 just like a null, so the totals can be summed
    // without a further test. Detail rows use this as well as the master row.
    if (!AField || AField->IsNull())
        return 0.0;
    return TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(AField->AsVariant()));
}

QString Str(const TDataSet& ADs, const char* AField)
{
    // The order kinds have different columns; one that is absent reads as an empty string, which
    // lets a single loader serve them all.
    const TField* f = ADs.FindField(QLatin1String(AField));
    return f ? f->AsString() : QString();
}

const char* const FriendPairs[]
    = {"FriendName", "FriendAddr", "FriendTel", "CreationDateTime", "OrderIDString", "LogisticsName"};

// Commas join the memos of one printed line and slashes separate the lines: for bandFriend001 the
// text starts with
// lbl_bandFriend001_FriendName,mv_bandFriend001_FriendName/lbl_bandFriend001_FriendAddr.
// AlignLabelValuePairs takes this form apart again.
QString PairsOf(const QString& ABand)
{
    QStringList pairs;
    for (const char* p : FriendPairs)
        pairs << QStringLiteral("lbl_%1_%2,mv_%1_%2").arg(ABand, QLatin1String(p));
    return pairs.join('/');
}

// The printable width is 241 - 5 - 20 = 216 mm, the 21.6 cm for which both designs are laid out.
// BuildReport later replaces paper and margins with the template's.
TfrxReportPage* NewPage(TfrxReport& R)
{
    TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
    p->PaperWidthMM = 241;
    p->PaperHeightMM = 293;
    p->LeftMarginMM = 5;
    p->RightMarginMM = 20;
    p->TopMarginMM = 10;
    p->BottomMarginMM = 10;
    return p;
}

// Column header, data rows, and the empty rows up to "RowCount"; the label
// receipt has no barcode column and calls the goods number "编码".
void AddGrid(TfrxReportPage* p, bool ALabel)
{
    // 9 pt keeps "序号" on one line in its 0.8 cm.
    const double pt = 9;
    TfrxBand* header = Band(p, QStringLiteral("bandGridHeader"), TfrxBandKind::Header, 0.6);
    TfrxBand* master = Band(p, QStringLiteral("bandGridMaster"), TfrxBandKind::MasterData, 0.6);
    master->DataSetName = QStringLiteral("dsDetail");
    // The footer takes its row count from the RowCount variable, which BuildReport sets from the
    // template's SpaceRowCount; its child band holds the cells of the empty rows.
    TfrxBand* footer = Band(p, QStringLiteral("bandGridFooter"), TfrxBandKind::Footer, 0.2, false);
    footer->FillRowsVariable = QStringLiteral("RowCount");
    TfrxBand* space = Band(p, QStringLiteral("bandGridFooterSpace"), TfrxBandKind::Child, 0.6, false);
    footer->Child = space;
    for (const TOrderReport::TColumnDef& c : TOrderReport::GridColumns()) {
        const QString name = QLatin1String(c.Name);
        if (ALabel && name == QLatin1String("Barcode"))
            continue;
        const QString caption = ALabel && name == QLatin1String("GoodsNo") ? QStringLiteral("编码")
                                                                           : QString::fromUtf8(c.Caption);
        // Each column gets three memos that share the column's name as suffix: Header_, Master_
        // and ChildSpace_. Later steps look them up as a set, so their widths and visibility have
        // to be changed together or the grid lines no longer meet.
        TfrxMemoView* h = Memo(header, QStringLiteral("Header_") + name, 0, 0, c.Width, 0.6, caption, pt);
        h->TagText = caption;
        h->Bold = true;
        h->HAlign = TfrxHAlign::Center;
        TfrxMemoView* d = Memo(master, QStringLiteral("Master_") + name, 0, 0, c.Width, 0.6, QString(), pt);
        d->DataSet = QStringLiteral("dsDetail");
        d->DataField = QLatin1String(c.Field);
        // Read as the usual number pattern, 0.00### shows at least two and at most five decimals,
        // so a price of 3.5 prints as 3.50 and 1.23456 keeps its digits; the amount has two.
        if (name == QLatin1String("Price") || name == QLatin1String("Money")) {
            d->DisplayFormat
                = name == QLatin1String("Price") ? QStringLiteral("0.00###") : QStringLiteral("%.2f");
            d->HAlign = TfrxHAlign::Right;
        }
        TfrxMemoView* sp = Memo(space, QStringLiteral("ChildSpace_") + name, 0, 0, c.Width, 0.6);
        // The remark sits at the right edge while the other columns line up from the left.
        // ApplyGridColumns turns it to the left once it has given the remark the whole remaining
        // width.
        const TfrxAlign align = name == QLatin1String("Remark") ? TfrxAlign::ToRight : TfrxAlign::ToLeft;
        for (TfrxMemoView* x : {h, d, sp}) {
            x->Frame = true;
            x->Visible = c.Visible;
            x->Align = align;
        }
    }
}

// The summary row and the print remark and footer terms below it; the
// label receipt shows no quantity, unit or price total.
void AddClosing(TfrxReport& R, TfrxReportPage* p, double AWidth, bool ALabel)
{
    const double pt = ALabel ? 9 : 10;
    Band(p, QStringLiteral("ReportSummary1"), TfrxBandKind::ReportSummary, 0);
    TfrxBand* b = Band(p, QStringLiteral("bandSummary"), TfrxBandKind::Child, 0.6);
    // The order of the names is the order of the cells from left to right. The width of 1.0 is
    // provisional; ApplySummaryBand derives the real widths from the grid header.
    for (const char* n : {"BigMoney", "Qty", "GoodsUnit", "Price", "Money", "Remark"}) {
        TfrxMemoView* m
            = Memo(b, QStringLiteral("mv_Summary_") + QLatin1String(n), 0, 0, 1.0, 0.6, QString(), pt);
        m->Frame = true;
        m->Align = TfrxAlign::ToLeft;
        const QString s = QLatin1String(n);
        m->Visible = !ALabel
            || (s != QLatin1String("Qty") && s != QLatin1String("GoodsUnit") && s != QLatin1String("Price"));
    }
    TfrxMemoView* m = TfrxReportHelper::FindMemo(R, QStringLiteral("mv_Summary_Money"));
    m->Text = Ds("GOODSMONEY");
    m->DisplayFormat = QStringLiteral("%2.2f");
    m->HAlign = TfrxHAlign::Right;
    TfrxReportHelper::FindMemo(R, QStringLiteral("mv_Summary_Qty"))->HAlign = TfrxHAlign::Center;
    // The remark bands are created empty. ApplyFooterRemarks fills them and hides unused ones, and
    // the second LinkChildBands call in BuildReport chains them below the summary.
    b = Band(p, QStringLiteral("bandRemark0"), TfrxBandKind::Child, 0.6);
    Memo(b, QStringLiteral("mvFooterRemark0"), 0, 0, AWidth, 0.6, QString(), pt)->Frame = true;
    for (int i = 1; i <= 5; ++i) {
        b = Band(p, QStringLiteral("bandRemark%1").arg(i), TfrxBandKind::Child, 0.5);
        Memo(b, QStringLiteral("mvFooterRemark%1").arg(i), 0, 0, AWidth, 0.5, QString(), pt - 1);
    }
}

} // namespace orderreport

namespace orp = orderreport;

// Name is the suffix of the column's memos and also what a template column's FieldName is matched
// with; Field is the column of dsDetail it prints. The vector is built on the first call and
// shared afterwards, so references into it stay valid.
const std::vector<TOrderReport::TColumnDef>& TOrderReport::GridColumns()
{
    static const std::vector<TColumnDef> cols = {
        {"ID", "序号", 0.8, "RowNo", true},
        {"GoodsNo", "货号", 1.2, "GOODSNO", false},
        {"Barcode", "条码", 1.2, "BARCODE", false},
        {"GoodsName", "名 称", 4.0, "GOODSNAME", true},
        {"GoodsSpec1", "规 格", 2.0, "GOODSSPEC1", true},
        {"GoodsSpec2", "型 号", 1.0, "GOODSSPEC2", false},
        {"GoodsSpec3", "品 牌", 1.0, "GOODSSPEC3", false},
        {"GoodsSpec4", "尺 码", 1.0, "GOODSSPEC4", false},
        {"GoodsSpec5", "颜 色", 1.0, "GOODSSPEC5", false},
        {"QtyStr", "数 量", 1.0, "QTYSTR", true},
        {"GoodsUnit", "单位", 1.0, "GOODSUNIT", true},
        {"Price", "单价", 1.5, "PRICE", true},
        {"Money", "金 额", 1.5, "MONEY", true},
        {"Remark", "备注", 0.7, "REMARK", true},
    };
    return cols;
}

TOrderReport::TOrderReport()
{
    // The names dsMain and dsDetail are what the memo expressions and the master band refer to,
    // and a field has to be listed here before a loader's value can be printed under it.
    TableOrder.Name = QStringLiteral("dsMain");
    TableOrder.Fields
        = {QStringLiteral("OrderIDString"), QStringLiteral("FRIENDNAME"), QStringLiteral("CONTACTNAME"),
            QStringLiteral("ADDRESS"), QStringLiteral("PHONENUMBERS"), QStringLiteral("GOODSQTY"),
            QStringLiteral("GOODSMONEY"), QStringLiteral("TRANSACTIONMODE"), QStringLiteral("LOGISTICSNAME"),
            QStringLiteral("LOGISTICSWAYBILLNO"), QStringLiteral("BusinessDateTime"),
            QStringLiteral("BusinessEmpName"), QStringLiteral("REMARKFORPRINT")};
    TableOrderDetail.Name = QStringLiteral("dsDetail");
    TableOrderDetail.Fields = {QStringLiteral("DetailID"), QStringLiteral("ROWNO"), QStringLiteral("GOODSNO"),
        QStringLiteral("BARCODE"), QStringLiteral("GOODSNAME"), QStringLiteral("GOODSSPEC1"),
        QStringLiteral("GOODSSPEC2"), QStringLiteral("GOODSSPEC3"), QStringLiteral("GOODSSPEC4"),
        QStringLiteral("GOODSSPEC5"), QStringLiteral("GOODSUNIT"), QStringLiteral("QTYSTR"),
        QStringLiteral("Qty"), QStringLiteral("PRICE"), QStringLiteral("MONEY"), QStringLiteral("REMARK")};
    FStandardPaperList.Init_List();
    BuildDesign001();
    BuildDesign002();
    BindTemplates();
    // The bodies are saved while the designs are still untouched. BuildReport loads them back at
    // each run, so this has to follow both BuildDesign calls, and a change to a design belongs
    // before it.
    frxReport001.SaveTo(m_body001);
    frxReport002.SaveTo(m_body002);
}

TOrderReport::~TOrderReport() = default;

void TOrderReport::BindTemplates()
{
    TFrxConfig_TemplateList& list = FConfig.FTemplateList;
    auto titles = [](TFrxConfig_Template* t) {
        t->AddTitleBand(1, QStringLiteral("bandTitle001"), QStringLiteral("标题子模板001"));
        t->AddTitleBand(2, QStringLiteral("bandTitle002"), QStringLiteral("标题子模板002"));
    };
    // ACount says how many of the customer blocks a template offers. Design 001 contains three in
    // any case; quotations and sales offer all of them, purchases, returns and stock-outs the
    // first two.
    auto friends = [](TFrxConfig_Template* t, const QString& AWord, int ACount) {
        for (int i = 1; i <= ACount; ++i)
            t->AddFriendBand(
                i, QStringLiteral("bandFriend00%1").arg(i), QStringLiteral("%1子模板00%2").arg(AWord).arg(i));
    };
    const QString customer = QStringLiteral("客户");
    // A template keeps a pointer to a report member of this object, and several templates share
    // design 001. What sets them apart is therefore applied during BuildReport and not stored in
    // the design.
    TFrxConfig_Template* t = list.AddOne(&frxReport001, QStringLiteral("报价单001"), false, rkQuotation);
    titles(t);
    friends(t, customer, 3);
    t = list.AddOne(&frxReport001, QStringLiteral("销售单001"), false, rkSales);
    titles(t);
    friends(t, customer, 3);
    // No title or customer bands are added for the label receipt, as its design has one of each;
    // BuildReport switches bands only for a template with more than one to choose from.
    list.AddOne(&frxReport002, QStringLiteral("销售单002(不干胶小票)"), true, rkSales);
    t = list.AddOne(&frxReport001, QStringLiteral("采购单001"), false, rkPurchase);
    titles(t);
    friends(t, QStringLiteral("供应商"), 2);
    t = list.AddOne(&frxReport001, QStringLiteral("退货单001"), false, rkReturn);
    titles(t);
    friends(t, customer, 2);
    t = list.AddOne(&frxReport001, QStringLiteral("出库单001"), false, rkSalesStockOut);
    titles(t);
    friends(t, customer, 2);
}

void TOrderReport::BuildDesign001()
{
    TfrxReport& R = frxReport001;
    R.Name = QStringLiteral("frxReport001");
    R.Tag = 1;
    TfrxReportPage* p = orp::NewPage(R);
    // An empty report title that serves as the head of the chain: the title and customer bands are
    // child bands, and LinkChildBands hangs them below it.
    orp::Band(p, QStringLiteral("ReportTitle1"), TfrxBandKind::ReportTitle, 0);

    TfrxBand* b = orp::Band(p, QStringLiteral("bandTitle001"), TfrxBandKind::Child, 2.0);
    TfrxPictureView* logo = b->Add<TfrxPictureView>(QStringLiteral("pic_bandTitle001_Logo"));
    logo->WidthCM = 2.5;
    logo->HeightCM = 1.8;
    TfrxMemoView* m = orp::Memo(
        b, QStringLiteral("mv_Title001_Title"), 2.6, 0, 16.4, 1.0, QStringLiteral("XX销售单"), 18);
    m->Bold = true;
    m->HAlign = TfrxHAlign::Center;
    m->WordWrap = false;
    orp::Memo(
        b, QStringLiteral("mv_Title001_CompanyAddr"), 2.6, 1.0, 16.4, 0.5, QStringLiteral("[CompanyAddr]"), 9)
        ->HAlign
        = TfrxHAlign::Center;
    orp::Memo(
        b, QStringLiteral("mv_Title001_CompanyTel"), 2.6, 1.5, 16.4, 0.5, QStringLiteral("[CompanyTel]"), 9)
        ->HAlign
        = TfrxHAlign::Center;
    orp::Memo(b, QStringLiteral("mv_Title001_Right"), 19.1, 0, 2.5, 1.8);

    // The smaller alternative to bandTitle001. It starts hidden, and BuildReport shows whichever
    // of the two the template has chosen.
    b = orp::Band(p, QStringLiteral("bandTitle002"), TfrxBandKind::Child, 1.0, false);
    logo = b->Add<TfrxPictureView>(QStringLiteral("pic_bandTitle002_Logo"));
    logo->WidthCM = 1.5;
    logo->HeightCM = 1.0;
    m = orp::Memo(b, QStringLiteral("mv_Title002_Title"), 1.6, 0, 18.4, 1.0, QStringLiteral("XX销售单"), 16);
    m->Bold = true;
    m->HAlign = TfrxHAlign::Center;
    m->WordWrap = false;

    struct TPair {
        const char* Name;
        const char* Caption;
        QString Value;
    };
    // The words Friend and Order in the captions are markers. BuildReport replaces them to suit
    // the order kind, for instance with the supplier's word on a purchase, so they must stay in
    // the text. The blocks below pick their entries by index, so the order of this list matters.
    const QList<TPair> pairs = {
        {"FriendName", "Friend名称：", orp::Ds("FRIENDNAME")},
        {"FriendAddr", "Friend地址：", orp::Ds("ADDRESS")},
        {"FriendTel", "Friend电话：", orp::Ds("PHONENUMBERS")},
        {"CreationDateTime", "Order时间：", orp::Ds("BusinessDateTime")},
        {"OrderIDString", "Order单号：", orp::Ds("OrderIDString")},
        {"LogisticsName", "物流公司：", orp::Ds("LOGISTICSNAME")},
        {"ContactName", "联 系 人：", orp::Ds("CONTACTNAME")},
        {"LogisticsWaybillNo", "运单号码：", orp::Ds("LOGISTICSWAYBILLNO")},
    };
    // Adds a caption and its value side by side, named after the band and the field; the value
    // starts where the caption ends. pair(b, pairs[4], 9.2, 0, 2.0, 4.4) puts the number's caption
    // at 9.2 and its value from 11.2 to 15.6.
    auto pair = [](TfrxBand* AB, const TPair& APair, double L, double T, double LW, double VW) {
        orp::Memo(AB, QStringLiteral("lbl_%1_%2").arg(AB->Name, QLatin1String(APair.Name)), L, T, LW, 0.5,
            QString::fromUtf8(APair.Caption));
        TfrxMemoView* v = orp::Memo(AB, QStringLiteral("mv_%1_%2").arg(AB->Name, QLatin1String(APair.Name)),
            L + LW, T, VW, 0.5, APair.Value);
        if (QLatin1String(APair.Name) == QLatin1String("CreationDateTime"))
            v->DisplayFormat = QStringLiteral("yyyy-mm-dd ");
    };
    // Left: name, address, telephone; right: date, number, logistics. The
    // left captions are wide enough for the supplier's six characters
    // ("供应商名称：" at 10 pt), which would otherwise wrap into the next line.
    const double friendCaption = 2.5;
    for (int band = 1; band <= 3; ++band) {
        // Blocks 1 and 3 have rows of 0.5 cm in two columns, block 2 has a single row with name,
        // number and date. Block 3 grows to 2.0 below to take a fourth row with contact and
        // waybill number. Only block 1 starts visible.
        b = orp::Band(p, QStringLiteral("bandFriend00%1").arg(band), TfrxBandKind::Child,
            band == 2 ? 0.5 : 1.5, band == 1);
        if (band == 2) {
            pair(b, pairs[0], 0, 0, friendCaption, 9.0 - friendCaption);
            pair(b, pairs[4], 9.2, 0, 2.0, 4.4);
            pair(b, pairs[3], 15.8, 0, 2.0, 3.8);
            continue;
        }
        for (int i = 0; i < 3; ++i)
            pair(b, pairs[i], 0, 0.5 * i, friendCaption, 11.5 - friendCaption);
        // The right column ends at 11.8 + 2.0 + 7.8 = 21.6 cm, the printable width of the page as
        // built.
        for (int i = 3; i < 6; ++i)
            pair(b, pairs[i], 11.8, 0.5 * (i - 3), 2.0, 7.8);
        if (band == 3) {
            b->HeightCM = 2.0;
            pair(b, pairs[6], 0, 1.5, friendCaption, 11.5 - friendCaption);
            pair(b, pairs[7], 11.8, 1.5, 2.0, 7.8);
        }
    }

    orp::AddGrid(p, false);
    orp::AddClosing(R, p, 21.6, false);
    for (const char* v : {"RowCount", "CompanyName", "CompanyAddr", "CompanyTel", "ReportSuffixName"})
        R.SetVariable(QLatin1String(v), QString());
}

void TOrderReport::BuildDesign002()
{
    TfrxReport& R = frxReport002;
    R.Name = QStringLiteral("frxReport002");
    R.Tag = 2;
    TfrxReportPage* p = orp::NewPage(R);
    const double w = 21.6;
    // Here the title band is itself the report title, where design 001 has an empty ReportTitle1
    // with the titles as its children.
    TfrxBand* b = orp::Band(p, QStringLiteral("bandTitle001"), TfrxBandKind::ReportTitle, 0.8);
    TfrxMemoView* m
        = orp::Memo(b, QStringLiteral("mv_Title001_Title"), 0, 0, w, 0.8, QStringLiteral("XX销售单"), 12);
    m->Frame = true;
    m->Bold = true;
    m->HAlign = TfrxHAlign::Center;
    m->WordWrap = false;
    b->Add<TfrxMemoView>(QStringLiteral("x"))->Visible = false;

    b = orp::Band(p, QStringLiteral("bandFriend001"), TfrxBandKind::Child, 3.0);
    // The three arrays run in parallel, and index 3 is the date that gets the date format. The six
    // rows of 0.5 cm fill the band's 3.0 cm and share one left edge, which is what allows
    // AlignLabelValuePairs to close the gaps of hidden rows.
    const char* names[]
        = {"FriendName", "FriendAddr", "FriendTel", "CreationDateTime", "OrderIDString", "LogisticsName"};
    const char* captions[] = {"客户名称", "客户地址", "客户电话", "销售时间", "销售单号", "物流公司"};
    const char* fields[]
        = {"FRIENDNAME", "ADDRESS", "PHONENUMBERS", "BusinessDateTime", "OrderIDString", "LOGISTICSNAME"};
    for (int i = 0; i < 6; ++i) {
        m = orp::Memo(b, QStringLiteral("lbl_bandFriend001_") + QLatin1String(names[i]), 0, 0.5 * i,
            orp::LabelCaptionCM, 0.5, QString::fromUtf8(captions[i]), 9);
        m->Frame = true;
        m->Align = TfrxAlign::None;
        m = orp::Memo(b, QStringLiteral("mv_bandFriend001_") + QLatin1String(names[i]), orp::LabelCaptionCM,
            0.5 * i, w - orp::LabelCaptionCM, 0.5, orp::Ds(fields[i]), 9);
        m->Frame = true;
        if (i == 3)
            m->DisplayFormat = QStringLiteral("yyyy-mm-dd ");
    }
    orp::AddGrid(p, true);
    orp::AddClosing(R, p, w, true);
    R.SetVariable(QStringLiteral("RowCount"), QString());
}

// ---- loading ----

bool TOrderReport::Init_ByDataSet(
    TJxcReportOrderKind AOrderKind, const TDataSet* AMaster, const TDataSet& ADetail)
{
    // The kind is set and both tables are emptied before the master is checked, so a false result
    // leaves no rows of the order loaded before.
    FReportKind = AOrderKind;
    TableOrder.Rows.clear();
    TableOrderDetail.Rows.clear();
    if (!AMaster || AMaster->IsEmpty())
        return false;
    const TDataSet& M = *AMaster;
    const int r = TableOrder.AppendRow();
    auto set = [&](const char* AField, const QVariant& AValue) {
        TableOrder.SetValue(r, QLatin1String(AField), AValue);
    };
    set("OrderIDString", QStringLiteral("None"));
    set("FRIENDNAME", orp::Str(M, "FriendName"));
    set("ADDRESS", orp::Str(M, "Address"));
    set("PHONENUMBERS", orp::Str(M, "PhoneNumbers"));
    set("CONTACTNAME", orp::Str(M, "ContactName"));
    set("GOODSQTY", orp::Amount(M.FindField(QStringLiteral("GoodsQty"))));
    set("GOODSMONEY", orp::Amount(M.FindField(QStringLiteral("GoodsMoney"))));
    set("TRANSACTIONMODE", orp::Str(M, "TransactionMode"));
    set("LOGISTICSNAME", orp::Str(M, "LogisticsName"));
    set("REMARKFORPRINT", orp::Str(M, "RemarkForPrint"));
    set("LOGISTICSWAYBILLNO", orp::Str(M, "LogisticsWaybillNo"));
    const TField* created = M.FindField(QStringLiteral("CreationDateTime"));
    // 0 stands for no date: BusinessDateTime then becomes an empty value instead of a date at the
    // start of the calendar, while the order number is still made with 0.
    const TDateTime dt = created && !created->IsNull() ? created->AsDateTime() : 0;
    set("BusinessDateTime", dt > 0 ? QVariant(dtv::ToQDateTime(dt)) : QVariant());
    set("BusinessEmpName", AOrderKind == rkSales ? orp::Str(M, "SalesMan") : QString());
    // A missing key column gives 0 instead of failing.
    auto id = [&](const char* AKey) {
        const TField* f = M.FindField(QLatin1String(AKey));
        return f ? f->AsInteger() : 0;
    };
    QString idText;
    switch (AOrderKind) {
    case rkSales:
        idText = TJxcSalesUtils::MakeSalesIDString(id("SalesID"), dt);
        break;
    case rkPurchase:
        idText = TJxcPurchaseUtils::MakePurchaseIDString(id("PurchaseID"), dt);
        break;
    case rkQuotation:
        idText = TJxcQuotationProcedure::MakeQuotationIDString(id("QuotationID"), dt);
        break;
    case rkReturn:
        idText = TJxcReturnUtils::MakeReturnIDString(id("ReturnID"), dt);
        break;
    // A stock-out has no number of its own in the sales row, so OrderIDString keeps the text None
    // here and OpenDataSet_ByStockOutID fills in the real one.
    case rkSalesStockOut:
        break;
    }
    if (!idText.isEmpty())
        set("OrderIDString", idText);

    // First and Next move the cursor of the caller's data set, which the const parameter hides. On
    // return it stands at the end, not at the row it was on.
    TDataSet& D = const_cast<TDataSet&>(ADetail);
    int rowNo = 0;
    for (bool ok = D.First(); ok && !D.Eof(); D.Next()) {
        const int d = TableOrderDetail.AppendRow();
        auto put = [&](const char* AField, const QVariant& AValue) {
            TableOrderDetail.SetValue(d, QLatin1String(AField), AValue);
        };
        const TField* detailID = D.FindField(QStringLiteral("DetailID"));
        put("DetailID", detailID ? detailID->AsInteger() : 0);
        // Rows are numbered from 1 in reading order; a number stored in the detail row is not used
        // for printing.
        put("ROWNO", ++rowNo);
        for (const char* f : {"GOODSNO", "BARCODE", "GOODSNAME", "GOODSSPEC1", "GOODSSPEC2", "GOODSSPEC3",
                 "GOODSSPEC4", "GOODSSPEC5", "GOODSUNIT", "QTYSTR", "REMARK"})
            put(f, orp::Str(D, f));
        for (const char* f : {"Qty", "PRICE", "MONEY"})
            put(f, orp::Amount(D.FindField(QLatin1String(f))));
    }
    return true;
}

namespace orderreport {

// Loads master and detail by the same key and hands both to Init_ByDataSet. The detail table's
// name is derived by adding _Detail, so t_Jxc_Sales leads to t_Jxc_Sales_Detail. Table and key
// names become part of the SQL text and must be fixed names, as the callers below pass them; only
// the ID travels as a parameter.
bool OpenBy(
    TOrderReport& AReport, TJxcReportOrderKind AKind, const QString& ATable, const QString& AKey, int AID)
{
    AReport.SetOrderKind(AKind);
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> master
        = db.DoSelect_DataSet(QStringLiteral("select * from %1 where %2=:%2").arg(ATable, AKey), AKey, AID);
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> detail = db.DoSelect_DataSet(
        QStringLiteral("select * from %1_Detail where %2=:%2 order by RowNo").arg(ATable, AKey), AKey, AID);
    return AReport.Init_ByDataSet(AKind, master.get(), *detail);
}

} // namespace orderreport

bool TOrderReport::OpenDataSet_BySalesID(int ASalesID)
{
    return orp::OpenBy(*this, rkSales, QStringLiteral("t_Jxc_Sales"), QStringLiteral("SalesID"), ASalesID);
}

bool TOrderReport::OpenDataSet_ByPurchaseID(int APurchaseID)
{
    return orp::OpenBy(
        *this, rkPurchase, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"), APurchaseID);
}

bool TOrderReport::OpenDataSet_ByQuotationID(int AQuotationID)
{
    return orp::OpenBy(
        *this, rkQuotation, QStringLiteral("t_Jxc_Quotation"), QStringLiteral("QuotationID"), AQuotationID);
}

bool TOrderReport::OpenDataSet_ByReturnID(int AReturnID)
{
    return orp::OpenBy(
        *this, rkReturn, QStringLiteral("t_Jxc_Return"), QStringLiteral("ReturnID"), AReturnID);
}

// A stock-out prints as the sales order reduced to what was moved out. The sale is loaded first,
// its quantities are blanked, the moves of the stock-out put theirs in, and lines left at 0 are
// dropped before the header is overwritten with the stock-out's own number, date and totals.
bool TOrderReport::OpenDataSet_ByStockOutID(int AOutID)
{
    const int salesID = TJxcStockOutDB::GetSalesID_ByStockOutID(AOutID);
    if (salesID <= 0 || !OpenDataSet_BySalesID(salesID))
        return false;
    // Has to follow the sales load, which sets the kind to rkSales; the kind decides which
    // template is used.
    FReportKind = rkSalesStockOut;
    for (QVariantList& row : TableOrderDetail.Rows) {
        row[TableOrderDetail.FieldIndex(QStringLiteral("QTYSTR"))] = QString();
        row[TableOrderDetail.FieldIndex(QStringLiteral("Qty"))] = 0.0;
    }
    TJxcStockChangeList moves;
    moves.LoadRecords_ByStockOutID(AOutID);
    const int fDetail = TableOrderDetail.FieldIndex(QStringLiteral("DetailID"));
    const int fQty = TableOrderDetail.FieldIndex(QStringLiteral("Qty"));
    for (int i = 0; i < moves.Count(); ++i) {
        const TJxcStockChange* c = moves.Items(i);
        // A move finds its line through SalesDetailID. Price and goods texts stay those of the
        // sale, and the amount is worked out again: 3 moved out at 2.5 gives 7.5 whatever quantity
        // was ordered.
        for (QVariantList& row : TableOrderDetail.Rows) {
            if (row[fDetail].toInt() != c->SalesDetailID)
                continue;
            const double qty = TJxcDecimal::Round(c->OutQty);
            row[fQty] = qty;
            row[TableOrderDetail.FieldIndex(QStringLiteral("QTYSTR"))] = QString::number(qty, 'g', 15);
            const double price = row[TableOrderDetail.FieldIndex(QStringLiteral("PRICE"))].toDouble();
            row[TableOrderDetail.FieldIndex(QStringLiteral("MONEY"))] = TJxcDecimal::Mul(qty, price);
            break;
        }
    }
    // The totals are added as integers at 5 places, so binary rounding cannot creep in: 0.1 and
    // 0.2 add up as 10000 + 20000 = 30000, which is exactly 0.3.
    qint64 sumQty = 0;
    qint64 sumMoney = 0;
    QList<QVariantList> kept;
    for (QVariantList& row : TableOrderDetail.Rows) {
        if (TJxcDecimal::ToScaled(row[fQty].toDouble()) == 0)
            continue;
        // Kept lines are numbered anew without gaps: if only the third line of a sale was moved
        // out, it prints as number 1.
        row[TableOrderDetail.FieldIndex(QStringLiteral("ROWNO"))] = int(kept.size()) + 1;
        sumQty += TJxcDecimal::ToScaled(row[fQty].toDouble());
        sumMoney
            += TJxcDecimal::ToScaled(row[TableOrderDetail.FieldIndex(QStringLiteral("MONEY"))].toDouble());
        kept << row;
    }
    TableOrderDetail.Rows = kept;
    TJxcStockOut out;
    if (!out.LoadFromDB_ByOutID(AOutID))
        return false;
    // Row 0 exists at this point because the sales load succeeded. Its totals now cover the kept
    // lines only and no longer those of the whole sale.
    TableOrder.SetValue(0, QStringLiteral("OrderIDString"), out.OutIDString());
    TableOrder.SetValue(0, QStringLiteral("GOODSQTY"), TJxcDecimal::FromScaled(sumQty));
    TableOrder.SetValue(0, QStringLiteral("GOODSMONEY"), TJxcDecimal::FromScaled(sumMoney));
    TableOrder.SetValue(0, QStringLiteral("BusinessDateTime"),
        out.BusinessDateTime > 0 ? QVariant(dtv::ToQDateTime(out.BusinessDateTime)) : QVariant());
    return true;
}

// ---- templates ----

TFrxConfig_Template* TOrderReport::GetActiveTemplateConfig() const
{
    // A stock-out has no template setting here and keeps 0, which like an unset choice of the
    // other kinds becomes template 1.
    int id = 0;
    switch (FReportKind) {
    case rkSales:
        id = FConfig.FGeneral.SalesTemplateID;
        break;
    case rkPurchase:
        id = FConfig.FGeneral.PurchaseTemplateID;
        break;
    case rkQuotation:
        id = FConfig.FGeneral.QuotationTemplateID;
        break;
    case rkReturn:
        id = FConfig.FGeneral.ReturnTemplateID;
        break;
    case rkSalesStockOut:
        break;
    }
    if (id == 0)
        id = 1;
    // A stored choice may name a template this kind does not have; template 1 of the same kind
    // then takes its place. The result can still be null, which the callers test.
    if (TFrxConfig_Template* t = FConfig.FTemplateList.Find_ByTemplateID(id, FReportKind))
        return t;
    return FConfig.FTemplateList.Find_ByTemplateID(1, FReportKind);
}

TfrxReport* TOrderReport::GetActiveReport() const
{
    const TFrxConfig_Template* t = GetActiveTemplateConfig();
    return t ? t->FReport : nullptr;
}

// Gives centimetres from the page's millimetres: (241 - 5 - 20) / 10 = 21.6 for the page as built.
// It reads the live page, so during a build paper and margins must be set before anything asks for
// this width. Without a report or page the result is 0.
double TOrderReport::GetGridBandWidth() const
{
    const TfrxReport* R = GetActiveReport();
    const TfrxReportPage* p = R ? TfrxReportHelper::GetFirstReportPage(*R) : nullptr;
    return p ? (p->PaperWidthMM - p->LeftMarginMM - p->RightMarginMM) / 10 : 0;
}

// Adds up the header cells now visible, apart from the remark, as integers at 5 places. The
// default columns give 0.8 + 4.0 + 2.0 + 1.0 + 1.0 + 1.5 + 1.5 = 11.8. It sees the template's
// widths only after ApplyGridColumns has written them.
double TOrderReport::GetSumColumnWidth_IngoreRemark() const
{
    const TfrxReport* R = GetActiveReport();
    const TfrxBand* h = R ? TfrxReportHelper::FindBand(*R, QStringLiteral("bandGridHeader")) : nullptr;
    if (!h)
        return 0;
    qint64 sum = 0;
    for (const TfrxMemoView* m : TfrxComponentHelper::CollectMemos(*h))
        if (m->Visible && m->Name.startsWith(QStringLiteral("Header_"), Qt::CaseInsensitive)
            && m->Name.compare(QStringLiteral("Header_Remark"), Qt::CaseInsensitive) != 0)
            sum += TJxcDecimal::ToScaled(m->WidthCM);
    return TJxcDecimal::FromScaled(sum);
}

// Blank parts are left out, so no separator stands alone, and the local time to the second ends
// the name. An order without a contact gives number, customer and a time such as 20240305-141502.
QString TOrderReport::MakeJpgFileName() const
{
    QStringList parts;
    for (const char* f : {"OrderIDString", "FRIENDNAME", "CONTACTNAME"}) {
        const QString v = TableOrder.Value(0, QLatin1String(f)).toString().trimmed();
        if (!v.isEmpty())
            parts << v;
    }
    parts << QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    return parts.join(QStringLiteral("，")) + QStringLiteral(".jpg");
}

QString TOrderReport::DocumentNoText() const
{
    return TableOrder.Value(0, QStringLiteral("OrderIDString")).toString().trimmed();
}

// ---- the build ----

void TOrderReport::ApplyGridColumns(TfrxReport& R, const TFrxConfig_Template& T)
{
    using H = TfrxReportHelper;
    // The template's titles, widths and visibility go in first, since the fitting further down
    // measures the memos and not the template.
    for (const TFrxGridColumn& c : T.FColumns) {
        TfrxMemoView* h = H::FindMemo(R, QStringLiteral("Header_") + c.FieldName);
        TfrxMemoView* m = H::FindMemo(R, QStringLiteral("Master_") + c.FieldName);
        TfrxMemoView* s = H::FindMemo(R, QStringLiteral("ChildSpace_") + c.FieldName);
        // Design 002 has no barcode memos, so a barcode column in the template is passed over
        // there.
        if (!h || !m || !s)
            continue;
        h->Text = c.Title;
        for (TfrxMemoView* x : {h, m, s}) {
            x->WidthCM = c.Width;
            x->Visible = c.Visible;
        }
        // In the template 1 means right and 2 centre; any other value means left.
        m->HAlign = c.HAlign == 1 ? TfrxHAlign::Right : c.HAlign == 2 ? TfrxHAlign::Center : TfrxHAlign::Left;
    }
    TfrxMemoView* money = H::FindMemo(R, QStringLiteral("mv_Summary_Money"));
    if (money && !T.FColumns.empty()) {
        // The total follows the alignment of the amount column it stands under.
        for (const TFrxGridColumn& c : T.FColumns)
            if (c.FieldName.compare(QStringLiteral("Money"), Qt::CaseInsensitive) == 0)
                money->HAlign = c.HAlign == 1 ? TfrxHAlign::Right
                    : c.HAlign == 2           ? TfrxHAlign::Center
                                              : TfrxHAlign::Left;
    }
    QList<TfrxMemoView*> remark;
    QList<TfrxMemoView*> name;
    for (const char* p : {"Header_", "Master_", "ChildSpace_"}) {
        remark << H::FindMemo(R, QLatin1String(p) + QStringLiteral("Remark"));
        name << H::FindMemo(R, QLatin1String(p) + QStringLiteral("GoodsName"));
    }
    // The fitting changes all three rows of the grid at once, so it is given up when one of the
    // remark or name memos is missing.
    if (remark.contains(nullptr) || name.contains(nullptr))
        return;
    const double W = GetGridBandWidth();
    const double S = GetSumColumnWidth_IngoreRemark();
    if (W <= 0 || S <= 0)
        return;
    // The remark takes whatever the other columns leave. With the default widths on a 21.6 cm band
    // that is 21.6 - 11.8 = 9.8 cm.
    if (W - S >= 0) {
        for (TfrxMemoView* x : remark) {
            x->WidthCM = TJxcDecimal::Sub(W, S);
            x->Align = TfrxAlign::ToLeft;
        }
        return;
    }
    for (TfrxMemoView* x : remark)
        x->Visible = false;
    // The name gives up the excess while it keeps a readable width. On
    // label paper it cannot: the visible columns then share the grid's width
    // in proportion, or the price and amount would run off the paper.
    const double narrowed = TJxcDecimal::Sub(name[0]->WidthCM, TJxcDecimal::Sub(S, W));
    if (name[0]->Visible && narrowed >= orp::MinColumnCM) {
        for (TfrxMemoView* x : name)
            x->WidthCM = narrowed;
        return;
    }
    const TfrxBand* header = H::FindBand(R, QStringLiteral("bandGridHeader"));
    if (!header)
        return;
    // The sum is taken once before the loop, because the loop changes the very widths it was added
    // up from.
    const qint64 sum = TJxcDecimal::ToScaled(S);
    const qint64 room = TJxcDecimal::ToScaled(W);
    for (const TfrxMemoView* h : TfrxComponentHelper::CollectMemos(*header)) {
        if (!h->Visible || !h->Name.startsWith(QStringLiteral("Header_"), Qt::CaseInsensitive))
            continue;
        const QString field = h->Name.mid(7);
        // Multiplying before dividing keeps the precision, and the division rounds down, so the
        // scaled columns together never exceed the room. For 4.0 cm with 7.0 of 11.8 available:
        // 400000 * 700000 / 1180000 = 237288, that is 2.37288 cm.
        const qint64 w = TJxcDecimal::ToScaled(h->WidthCM) * room / sum;
        for (const char* p : {"Header_", "Master_", "ChildSpace_"})
            if (TfrxMemoView* x = H::FindMemo(R, QLatin1String(p) + field))
                x->WidthCM = TJxcDecimal::FromScaled(w);
    }
}

void TOrderReport::ApplySummaryBand(TfrxReport& R, const TFrxConfig_Template& T)
{
    using H = TfrxReportHelper;
    TfrxMemoView* qty = H::FindMemo(R, QStringLiteral("mv_Summary_Qty"));
    TfrxMemoView* unit = H::FindMemo(R, QStringLiteral("mv_Summary_GoodsUnit"));
    TfrxMemoView* price = H::FindMemo(R, QStringLiteral("mv_Summary_Price"));
    TfrxMemoView* big = H::FindMemo(R, QStringLiteral("mv_Summary_BigMoney"));
    TfrxMemoView* money = H::FindMemo(R, QStringLiteral("mv_Summary_Money"));
    TfrxMemoView* rest = H::FindMemo(R, QStringLiteral("mv_Summary_Remark"));
    // Adds the visible widths of the named header cells. This makes the summary follow the grid,
    // and it is why ApplyGridColumns has to run first.
    auto sumOf = [&R](const QStringList& ANames) {
        qint64 s = 0;
        for (const QString& n : ANames)
            s += TJxcDecimal::ToScaled(H::GetMemoVisibleWidthCM(R, QStringLiteral("Header_") + n));
        return TJxcDecimal::FromScaled(s);
    };
    QStringList left = {QStringLiteral("ID"), QStringLiteral("GoodsNo"), QStringLiteral("Barcode"),
        QStringLiteral("GoodsName")};
    for (int i = 1; i <= 5; ++i)
        left << QStringLiteral("GoodsSpec%1").arg(i);
    const QStringList mid = {QStringLiteral("QtyStr"), QStringLiteral("GoodsUnit"), QStringLiteral("Price")};
    // With the quantity total shown, quantity, unit and price each get a cell under their column
    // and the amount in words spans the columns to their left. Otherwise that cell takes their
    // width too. With the default columns it is 6.8 cm wide in the first case and 6.8 + 3.5 = 10.3
    // in the second.
    const bool perColumn = H::GetMemoVisible(R, QStringLiteral("Header_QtyStr")) && T.IsVisible_SumQty;
    if (perColumn) {
        TfrxMemoView* cells[] = {qty, unit, price};
        for (int i = 0; i < 3; ++i)
            if (cells[i]) {
                cells[i]->WidthCM = H::GetMemoVisibleWidthCM(R, QStringLiteral("Header_") + mid[i]);
                cells[i]->Visible = H::GetMemoVisible(R, QStringLiteral("Header_") + mid[i]);
            }
        if (big)
            big->WidthCM = sumOf(left);
    } else {
        for (TfrxMemoView* x : {qty, unit, price})
            if (x)
                x->Visible = false;
        if (big)
            big->WidthCM = sumOf(left + mid);
    }
    const double goodsQty = TableOrder.Value(0, QStringLiteral("GOODSQTY")).toDouble();
    const double goodsMoney = TableOrder.Value(0, QStringLiteral("GOODSMONEY")).toDouble();
    // The g format with 15 digits drops trailing zeros, so 12.50000 prints as 12.5.
    if (qty)
        qty->Text = QString::number(TJxcDecimal::Round(goodsQty), 'g', 15);
    if (big)
        big->Text = QStringLiteral("合计金额：")
            + TxMoneyString::MoneyToBigChs(TJxcDecimal::RoundCents(goodsMoney));
    if (money) {
        money->WidthCM = H::GetMemoWidthCM(R, QStringLiteral("Header_Money"));
        money->Visible = H::GetMemoVisible(R, QStringLiteral("Header_Money"));
    }
    if (rest) {
        // The last cell fills the row up to the grid's width: 21.6 - (6.8 + 3.5 + 1.5) = 9.8 with
        // the defaults, just the width of the remark column above. It is held at 0 when the others
        // already use up the band.
        double used = 0;
        for (TfrxMemoView* x : {big, qty, unit, price, money})
            if (x && x->Visible)
                used = TJxcDecimal::Add(used, x->WidthCM);
        rest->WidthCM = std::max(0.0, TJxcDecimal::Sub(GetGridBandWidth(), used));
    }
}

void TOrderReport::ApplyFooterRemarks(TfrxReport& R, const TFrxConfig_Template& T)
{
    using H = TfrxReportHelper;
    // The user's and the shop's texts go in as variables, printed as they
    // are: a "[...]" in a memo's own text would be read as a field.
    const auto literal = [&R](int ANo, const QString& AText) {
        const QString variable = QStringLiteral("FooterRemarkText%1").arg(ANo);
        R.SetVariable(variable, AText);
        H::SetMemoText(R, QStringLiteral("mvFooterRemark%1").arg(ANo),
            AText.isEmpty() ? QString() : QStringLiteral("[%1]").arg(variable));
    };
    const QString remark = TableOrder.Value(0, QStringLiteral("REMARKFORPRINT")).toString();
    // Without a print remark the band is set to height 0, so the footer terms move up directly
    // under the summary.
    if (!remark.isEmpty())
        literal(0, QStringLiteral("备注：") + remark);
    else
        H::SetObjectHeightCM(R, QStringLiteral("bandRemark0"), true, 0);
    const TFrxCompanyRecord& c = T.ActiveCompanyRecord();
    for (int i = 1; i <= 5; ++i)
        literal(i, c.FooterRemark(i));
    for (int n = 5; n >= 1; --n) {
        TfrxBand* b = H::FindBand(R, QStringLiteral("bandRemark%1").arg(n));
        TfrxMemoView* m = H::FindMemo(R, QStringLiteral("mvFooterRemark%1").arg(n));
        if (!b || !m)
            break;
        // The memo's text can stand for the shop's text here, since literal leaves it empty when
        // there is none and otherwise puts the variable in.
        b->Visible = !m->Text.isEmpty();
        if (b->Visible)
            break;
    }
}

void TOrderReport::AlignLabelValuePairs(TfrxReport& R, const QString& APairs)
{
    using H = TfrxReportHelper;
    // Takes apart the format made by PairsOf, ignoring blanks and empty entries.
    QList<QStringList> pairs;
    for (const QString& p : APairs.split('/')) {
        QStringList names;
        for (const QString& n : p.split(','))
            if (!n.trimmed().isEmpty())
                names << n.trimmed();
        if (!names.isEmpty())
            pairs << names;
    }
    // Counts the different left edges of the captions. Only a block with a single column can be
    // closed up line by line; the blocks of design 001 start at more than one left edge and are
    // left as they are, the label receipt's rows all start at 0.
    QList<double> lefts;
    for (const QStringList& p : pairs)
        if (const TfrxComponent* c = H::FindObjectByName(R, p[0]); c && !lefts.contains(c->LeftCM))
            lefts << c->LeftCM;
    if (lefts.size() != 1)
        return;
    const TfrxComponent* prev = nullptr;
    // A hidden line is passed over without becoming prev, so the next shown line moves up under
    // the last shown one: with the telephone at 1.0 hidden, the date moves from 1.5 to 1.0. The
    // first shown line keeps its place.
    for (const QStringList& p : pairs) {
        if (H::IsAllHiddenOrZeroHeight(R, p.join(',')))
            continue;
        if (prev) {
            for (const QString& n : p)
                if (TfrxComponent* c = H::FindObjectByName(R, n))
                    c->TopCM = prev->TopCM + prev->HeightCM;
        }
        prev = H::FindObjectByName(R, p[0]);
        // When the caption object does not exist, the line is measured by its value instead.
        if (!prev)
            prev = H::FindObjectByName(R, p.value(1));
    }
}

void TOrderReport::FitHeadingToWidth(TfrxReport& R, double AWidthCM)
{
    if (AWidthCM <= 0)
        return;
    for (const char* name :
        {"bandTitle001", "bandTitle002", "bandFriend001", "bandFriend002", "bandFriend003"}) {
        TfrxComponent* band = TfrxReportHelper::FindObjectByName(R, QLatin1String(name));
        if (!band)
            continue;
        // The right edge of the band's widest reach decides whether anything has to be done; the
        // small tolerance in the test below keeps rounding noise from triggering a rescale.
        double right = 0;
        for (const auto& o : band->Objects())
            right = std::max(right, o->LeftCM + o->WidthCM);
        if (right <= AWidthCM + 1e-9)
            continue;
        // Captions and logos keep their width (they would cut their text);
        // the values and the gaps between the columns give up the rest.
        std::vector<std::pair<double, double>> fixed;
        for (const auto& o : band->Objects())
            if (dynamic_cast<const TfrxPictureView*>(o.get())
                || o->Name.startsWith(QStringLiteral("lbl_"), Qt::CaseInsensitive))
                fixed.emplace_back(o->LeftCM, o->LeftCM + o->WidthCM);
        std::sort(fixed.begin(), fixed.end());
        // Overlapping or touching fixed stretches are joined so that no width is counted twice.
        // This relies on the sort by left edge just before.
        std::vector<std::pair<double, double>> merged;
        for (const auto& f : fixed) {
            if (!merged.empty() && f.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, f.second);
            else
                merged.push_back(f);
        }
        // Tells how much fixed width lies left of X. For a stretch from 2 to 4, X = 1 gives 0, X =
        // 3 gives 1 and X = 9 gives 2.
        const auto fixedUpTo = [&merged](double X) {
            double sum = 0;
            for (const auto& [a, b] : merged)
                sum += std::clamp(X, a, b) - a;
            return sum;
        };
        const double fixedAll = fixedUpTo(right);
        // When captions and logos alone fill the width, nothing is left to shrink and the band
        // keeps its layout.
        if (fixedAll >= AWidthCM)
            continue;
        // The flexible rest is scaled by k. Fitting bandFriend001 into 15 cm, the captions at 0 to
        // 2.5 and 11.8 to 13.8 are fixed, 4.5 in all, so k = (15 - 4.5) / (21.6 - 4.5) = 0.614.
        // The second caption moves from 11.8 to 2.5 + 9.3 * 0.614 = 8.21 and keeps its 2.0 cm, and
        // the right edge lands on 15.
        const double k = (AWidthCM - fixedAll) / (right - fixedAll);
        const auto map = [&](double X) {
            const double f = fixedUpTo(X);
            return f + (X - f) * k;
        };
        // Both edges go through the same map, so objects that touched still touch. The width is
        // set first because it needs the old left edge.
        for (const auto& o : band->Objects()) {
            const double l = map(o->LeftCM);
            o->WidthCM = map(o->LeftCM + o->WidthCM) - l;
            o->LeftCM = l;
        }
    }
}

TfrxPreparedReport TOrderReport::BuildReport()
{
    using H = TfrxReportHelper;
    TFrxConfig_Template* T = GetActiveTemplateConfig();
    TfrxReport* RP = T ? T->FReport : nullptr;
    // Without a template for the kind, or without its report, the result is an empty prepared
    // report.
    if (!RP)
        return {};
    TfrxReport& R = *RP;
    // Undoes what the last build did to widths, texts and visibility. The steps below start from
    // the design each time and would otherwise pile up, for example by narrowing a heading that
    // was narrowed already.
    frxReport001.LoadFrom(m_body001);
    frxReport002.LoadFrom(m_body002);
    R.DataSets = {&TableOrder, &TableOrderDetail};
    R.SetVariable(QStringLiteral("RowCount"), QString::number(T->SpaceRowCount));
    const TFrxCompanyRecord company = T->ShownActiveCompanyRecord();
    R.SetVariable(QStringLiteral("CompanyName"), company.CompanyName);
    R.SetVariable(QStringLiteral("CompanyAddr"), company.CompanyAddr);
    R.SetVariable(QStringLiteral("CompanyTel"), company.CompanyTel);
    R.SetVariable(QStringLiteral("ReportSuffixName"), company.ReportSuffixName);
    // All alternatives are hidden first and the chosen one is shown after that, so one title band
    // prints whatever the design had visible. The customer blocks below work the same way.
    if (T->FTitleBands.size() > 1) {
        H::SetObjectVisible(R, QStringLiteral("bandTitle001"), false);
        H::SetObjectVisible(R, QStringLiteral("bandTitle002"), false);
        H::SetObjectVisible(R, T->ActiveTitleBandName(), true);
    }
    if (T->FFriendBands.size() > 1) {
        for (int i = 1; i <= 3; ++i)
            H::SetObjectVisible(R, QStringLiteral("bandFriend00%1").arg(i), false);
        H::SetObjectVisible(R, T->ActiveFriendBandName(), true);
    }
    if (FReportKind == rkPurchase || FReportKind == rkQuotation || FReportKind == rkReturn)
        H::SetMemoText(frxReport001, QStringLiteral("mv_bandFriend003_LogisticsWaybillNo"), QString());
    // Logos.
    for (int i = 1; i <= 2; ++i) {
        const QString band = QStringLiteral("bandTitle00%1").arg(i);
        const TfrxComponent* b = H::FindObjectByName(R, band);
        auto* pic
            = dynamic_cast<TfrxPictureView*>(H::FindObjectByName(R, QStringLiteral("pic_%1_Logo").arg(band)));
        // The logo is read from the database only for the title band that will print.
        if (!b || !b->Visible || !pic || !pic->Visible)
            continue;
        QByteArray bytes;
        TFrxLogoProcedure::LoadLogoFromDB(T->CompanyID_LimitedIn01234(), bytes);
        // Fewer than 10 bytes count as no logo. The picture is then set to a null image, which
        // also happens when the bytes cannot be decoded.
        pic->Picture = bytes.size() < 10 ? QImage() : QImage::fromData(bytes);
    }
    // The shop's texts go in as variables, printed as typed: a "[...]" in a
    // memo's own text would be read as a field.
    R.SetVariable(QStringLiteral("TitleText"), T->ComanyNameAndReportSuffixName());
    H::SetMemoText(R, QStringLiteral("mv_Title001_Title"), QStringLiteral("[TitleText]"));
    H::SetMemoText(R, QStringLiteral("mv_Title002_Title"), QStringLiteral("[TitleText]"));
    H::SetMemoText(R, QStringLiteral("mv_Title001_CompanyAddr"), QStringLiteral("[CompanyAddr]"));
    H::SetMemoText(R, QStringLiteral("mv_Title001_CompanyTel"), QStringLiteral("[CompanyTel]"));
    for (int i = 1; i <= 3; ++i) {
        const QString band = QStringLiteral("bandFriend00%1").arg(i);
        const TfrxComponent* b = H::FindObjectByName(R, band);
        // Only the visible block needs its captions put into the words of the order kind, as the
        // others do not print.
        if (!b || !b->Visible)
            continue;
        for (const char* n : {"FriendName", "FriendAddr", "FriendTel"})
            if (TfrxMemoView* m = H::FindMemo(R, QStringLiteral("lbl_%1_%2").arg(band, QLatin1String(n))))
                m->Text = TFrxChsUtils::ReplaceFriendToChs_S(m->Text, FReportKind);
        for (const char* n : {"OrderIDString", "CreationDateTime"})
            if (TfrxMemoView* m = H::FindMemo(R, QStringLiteral("lbl_%1_%2").arg(band, QLatin1String(n))))
                m->Text = TFrxChsUtils::ReplaceOrderToChs_S(m->Text, FReportKind);
    }
    // Paper and margins.
    double pw = 0, ph = 0;
    // Paper comes before margins, because the side margins are checked against the paper width
    // just below, and before the columns, because the grid width is worked out from this page.
    T->PaperSizeMM(FStandardPaperList, pw, ph);
    H::SetPaperWidthMM(R, pw);
    H::SetPaperHeightMM(R, ph);
    if (TfrxReportPage* p = H::GetFirstReportPage(R)) {
        p->LeftMarginMM = T->ReportMargin_LeftMM;
        p->RightMarginMM = T->ReportMargin_RightMM;
        TFrxConfig_Template::PrintedSideMarginsMM(p->PaperWidthMM, p->LeftMarginMM, p->RightMarginMM);
        // Negative top and bottom margins are taken as 0.
        p->TopMarginMM = std::max(0.0, T->ReportMargin_TopMM);
        p->BottomMarginMM = std::max(0.0, T->ReportMargin_BottomMM);
        // The label design has boxes across the whole strip, so title, remarks and values are set
        // directly to the printable width instead of being scaled.
        if (&R == &frxReport002) {
            const double w = (p->PaperWidthMM - p->LeftMarginMM - p->RightMarginMM) / 10;
            for (const char* n : {"mv_Title001_Title", "mvFooterRemark0", "mvFooterRemark1",
                     "mvFooterRemark2", "mvFooterRemark3", "mvFooterRemark4", "mvFooterRemark5"})
                H::SetMemoWidthCM(R, QLatin1String(n), w);
            // The captions give way too on the narrowest strip, so a value never
            // starts past the paper's edge.
            const double caption = std::min(orp::LabelCaptionCM, w - orp::MinColumnCM);
            for (const char* n : orp::FriendPairs) {
                H::SetMemoWidthCM(R, QStringLiteral("lbl_bandFriend001_") + QLatin1String(n), caption);
                if (TfrxMemoView* v
                    = H::FindMemo(R, QStringLiteral("mv_bandFriend001_") + QLatin1String(n))) {
                    v->LeftCM = caption;
                    v->WidthCM = TJxcDecimal::Sub(w, caption);
                }
            }
        } else {
            const double w = (p->PaperWidthMM - p->LeftMarginMM - p->RightMarginMM) / 10;
            for (int i = 0; i <= 5; ++i)
                H::SetMemoWidthCM(R, QStringLiteral("mvFooterRemark%1").arg(i), w);
            // Comes after the margins are final, since the title and customer bands are laid out
            // for 21.6 cm and must shrink to the real width.
            FitHeadingToWidth(R, w);
        }
    }
    H::SetObjectHeightCM(R, QStringLiteral("bandGridHeader"), true, T->GridHeaderHeightCM);
    H::SetObjectHeightCM(R, QStringLiteral("bandGridMaster"), true, T->GridMasterHeightCM);
    H::SetObjectHeightCM(R, QStringLiteral("bandSummary"), true, T->GridFooterHeightCM);
    // The order matters: the columns need the page width set above, and the summary copies the
    // header widths that the column step settles.
    ApplyGridColumns(R, *T);
    ApplySummaryBand(R, *T);
    ApplyFooterRemarks(R, *T);
    H::SetObjectVisible(R, QStringLiteral("bandGridHeader"), T->IsVisible_GridHeader);
    for (int i = 1; i <= 3; ++i) {
        const QString band = QStringLiteral("bandFriend00%1").arg(i);
        const TfrxComponent* b = H::FindObjectByName(R, band);
        if (!b || !b->Visible)
            continue;
        // The flags are named after the memos: a flag IsVisible_lblFriendTel gives lbl and
        // FriendTel, which in block 1 is lbl_bandFriend001_FriendTel. Flags whose rest starts with
        // neither lbl nor mv, such as the one for the grid header, belong to other objects and are
        // skipped.
        for (const TFrxConfig_Template::TVisibleFlag& f : TFrxConfig_Template::VisibleFlags()) {
            const QString rest = QString::fromLatin1(f.Name).mid(10); // after "IsVisible_"
            const bool isLabel = rest.startsWith(QStringLiteral("lbl"));
            if (!isLabel && !rest.startsWith(QStringLiteral("mv")))
                continue;
            const QString field = rest.mid(isLabel ? 3 : 2);
            H::SetObjectVisible(
                R, QStringLiteral("%1_%2_%3").arg(isLabel ? "lbl" : "mv", band, field), T->*f.Field);
        }
    }
    H::SetObjectVisible(R, QStringLiteral("bandSummary"), T->IsVisible_GridSummary);
    // Can only run once the flags have hidden their memos, since hidden lines are what it closes
    // up.
    for (int i = 1; i <= 3; ++i)
        AlignLabelValuePairs(R, orp::PairsOf(QStringLiteral("bandFriend00%1").arg(i)));
    // Follows the closing up, so the band's height is fitted to the lines that remain in their
    // final places.
    for (int i = 1; i <= 3; ++i)
        if (TfrxComponent* b = H::FindObjectByName(R, QStringLiteral("bandFriend00%1").arg(i));
            b && b->Visible)
            TfrxComponentHelper::FitHeightToContent(*b);
    // The lists give the order in which the bands follow each other. They also contain empty
    // entries and names found in neither design, such as bandTitle003, and one name in different
    // letter case, so a replacement for LinkChildBands would have to cope with these.
    H::LinkChildBands(R,
        QStringLiteral("ReportTitle1,bandTitle001,bandTitle002,bandTitle003,bandTitle004,bandTitle005,,,,,,,"
                       "bandFriend001,bandFriend002,bandFriend003,bandFriend004,bandFriend005,,,,,,,,"));
    H::LinkChildBands(R,
        QStringLiteral(
            "ReportSummary1,bandSummary,bandRemark0,bandRemark1,bandRemark2,bandRemark3,bandRemark4,"
            "bandremark5"));
    // Must come after ApplySummaryBand, which writes the real amount in words; run earlier, the
    // replaced text would be overwritten and the amount printed after all.
    if (FPriceMode == pmNormal) {
        H::SetMemoDataField(R, QStringLiteral("Master_Price"), QStringLiteral("Price"));
        H::SetMemoDataField(R, QStringLiteral("Master_Money"), QStringLiteral("Money"));
    } else {
        const QString cell = FPriceMode == pmZeroPrice ? QStringLiteral("0.00") : QString();
        // The data fields are taken off so that the fixed text prints instead of the row's value.
        // The zero mode shows 0.00 and the zero amount in words; the remaining mode leaves the
        // cells blank and keeps the caption of the total.
        H::SetMemoDataField(R, QStringLiteral("Master_Price"), QString());
        H::SetMemoDataField(R, QStringLiteral("Master_Money"), QString());
        for (const char* n : {"Master_Price", "Master_Money", "mv_Summary_Money"})
            H::SetMemoText(R, QLatin1String(n), cell);
        H::SetMemoText(R, QStringLiteral("mv_Summary_BigMoney"),
            FPriceMode == pmZeroPrice ? QStringLiteral("合计金额：零元整") : QStringLiteral("合计金额："));
    }
    return R.Prepare();
}
