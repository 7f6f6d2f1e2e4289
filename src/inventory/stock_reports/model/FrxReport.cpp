#include "inventory/stock_reports/model/FrxReport.h"

#include "inventory/model/JxcDecimal.h"
#include "utils/text/AtomicFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace frxreport {

// Drawing and measuring work in units of 1/1000 cm, fonts in pixels of that
// unit, so no device resolution rounds a font size.
constexpr double UnitsPerCM = 1000;
constexpr double CMPerPoint = 2.54 / 72;
constexpr double PaddingCM = 0.05;

QFont FontOf(const QString& AName, double APt, bool ABold)
{
    QFont f(AName);
    f.setPixelSize(std::max(1, int(std::lround(APt * CMPerPoint * UnitsPerCM))));
    f.setBold(ABold);
    return f;
}

int TextFlags(TfrxHAlign AAlign, bool AWrap)
{
    int flags = Qt::AlignVCenter;
    flags |= AAlign == TfrxHAlign::Right ? Qt::AlignRight
        : AAlign == TfrxHAlign::Center   ? Qt::AlignHCenter
                                         : Qt::AlignLeft;
    if (AWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The smallest a text is drawn: narrower or smaller than this no one reads
// it, and it wraps onto more lines instead (its row grows).
constexpr double MinFontPt = 6;
constexpr double MinSqueeze = 0.7;

// This Qt's line breaker finds a break after the point of a number with one
// whole digit ("0.|00", "2.|675"), which would print an amount over two
// lines: a point or comma between digits is no place to break.
bool InsideNumber(const QString& AText, qsizetype AAt)
{
    return AAt >= 2 && AAt < AText.size() && AText.at(AAt).isDigit()
        && (AText.at(AAt - 1) == QLatin1Char('.') || AText.at(AAt - 1) == QLatin1Char(','))
        && AText.at(AAt - 2).isDigit();
}

// True when the text has no place a line may break (an amount, a number):
// wrapping would split its digits over lines. A blank always breaks: a
// phone list is numbers separated by blanks, and the line breaker of this
// Qt finds no break between groups of digits.
bool IsOneWord(const QString& AText)
{
    for (const QChar c : AText)
        if (c.isSpace())
            return false;
    QTextBoundaryFinder f(QTextBoundaryFinder::Line, AText);
    for (qsizetype at = f.toNextBoundary(); at > 0 && at < AText.size(); at = f.toNextBoundary())
        if ((f.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) && !InsideNumber(AText, at))
            return false;
    return true;
}

// How a wrapping memo breaks its text: where a line may break, and inside
// a run too long for the box (a code, "#13#61#91"), which would otherwise
// run over the memo beside it.
QTextOption WrapOption(TfrxHAlign AAlign)
{
    QTextOption o(Qt::Alignment(TextFlags(AAlign, false)));
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The height the text needs laid out in AWidthCM (padding included), as
// QPainter lays out the text it draws with WrapOption.
double NeededHeightCM(const TfrxMemoView& AMemo, const QString& AText, double AWidthCM)
{
    if (AText.isEmpty())
        return 0;
    const QFont font = FontOf(AMemo.FontName, AMemo.FontSizePt, AMemo.Bold);
    const double w = std::max(1.0, AWidthCM * UnitsPerCM);
    QString text = AText;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(WrapOption(AMemo.HAlign));
    const double leading = QFontMetricsF(font).leading();
    double h = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(w);
        h += leading + line.height();
    }
    layout.endLayout();
    return std::max(0.0, h) / UnitsPerCM + 2 * PaddingCM;
}

// How a memo's text is drawn: its font, how much narrower than its own
// width, and whether it breaks into lines.
struct TTextFit {
    double FontSizePt = 10;
    double Squeeze = 1;
    bool Wrap = true;
    double HeightCM = 0; // what the text asks for (0: the box's own height)
};

// A memo kept to one line, or a number (which wrapping would split), is
// made smaller to fit its box, down to the smallest readable size, then
// narrowed, down to the narrowest readable. Past either the text wraps onto
// more lines: printed whole and readable, its row grows.
TTextFit FitText(const TfrxMemoView& AMemo, const QString& AText, double AFontPt)
{
    TTextFit r;
    r.FontSizePt = AFontPt;
    r.Wrap = AMemo.WordWrap;
    if (AText.isEmpty())
        return r;
    TfrxMemoView sized;
    sized.FontName = AMemo.FontName;
    sized.Bold = AMemo.Bold;
    sized.HAlign = AMemo.HAlign;
    sized.FontSizePt = AFontPt;
    const double room = AMemo.WidthCM - 2 * PaddingCM;
    if (!AMemo.WordWrap || (IsOneWord(AText) && !AText.contains(QLatin1Char('\n')))) {
        QSizeF one = TfrxReport::TextSizeCM(sized, AText);
        double fit = room / (one.width() - 2 * PaddingCM);
        if (!AMemo.WordWrap)
            fit = std::min(fit, AMemo.HeightCM / one.height());
        // A little under the exact fit: font sizes round to whole units.
        if (fit < 1) {
            const double smallest = std::min(AMemo.FontSizePt, MinFontPt);
            sized.FontSizePt = std::max(smallest, sized.FontSizePt * std::max(0.05, fit) * 0.98);
            one = TfrxReport::TextSizeCM(sized, AText);
        }
        r.FontSizePt = sized.FontSizePt;
        const double need = one.width() - 2 * PaddingCM;
        // Slightly under the exact fit, so rounding never breaks the line;
        // never under the narrowest readable.
        constexpr double underFit = 0.995;
        if (need * MinSqueeze <= room * underFit || room <= 0) {
            if (need > room && room > 0)
                r.Squeeze = room / need * underFit;
            r.Wrap = false;
            r.HeightCM = one.height() + (AMemo.WordWrap ? 2 * PaddingCM : 0);
            return r;
        }
    }
    r.Wrap = true;
    r.HeightCM = NeededHeightCM(sized, AText, std::max(0.0, room));
    return r;
}

// One object of a band as printed: where it goes down to and how its text
// is drawn.
struct TPlaced {
    const TfrxComponent* Object = nullptr;
    double TopCM = 0;
    double HeightCM = 0;
    TTextFit Fit;
};

struct TBandLayout {
    QList<TPlaced> Objects;
    double HeightCM = 0;
};

// A band laid out for its texts. A text is printed whole and readable (see
// FitText); a memo whose text needs more lines than its box grows, the
// memos beside it in its row grow with it, and everything below moves down
// by as much.
TBandLayout LayOut(const TfrxBand& ABand, const QHash<const TfrxMemoView*, QString>& ATexts)
{
    constexpr double eps = 1e-6;
    TBandLayout r;
    QList<double> need; // the height each object's text asks for
    for (const auto& o : ABand.Objects()) {
        if (!o->Visible || o->HeightCM <= 0 || o->WidthCM <= 0)
            continue;
        TPlaced at {o.get(), o->TopCM, o->HeightCM, {}};
        if (const auto* m = dynamic_cast<const TfrxMemoView*>(o.get())) {
            at.Fit = FitText(*m, ATexts.value(m), m->FontSizePt);
        }
        r.Objects << at;
        need << at.Fit.HeightCM;
    }
    // A row is the objects sharing top and bottom edge; it is as tall as
    // its tallest text.
    const qsizetype n = r.Objects.size();
    QList<double> grown(n);
    for (qsizetype i = 0; i < n; ++i) {
        const TfrxComponent* o = r.Objects[i].Object;
        double h = o->HeightCM;
        for (qsizetype j = 0; j < n; ++j) {
            const TfrxComponent* p = r.Objects[j].Object;
            if (std::abs(p->TopCM - o->TopCM) < eps && std::abs(p->HeightCM - o->HeightCM) < eps)
                h = std::max(h, need[j]);
        }
        grown[i] = h;
    }
    // Top to bottom: an object moves down by the most any object above it
    // grew and moved.
    QList<qsizetype> order(n);
    for (qsizetype i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&](qsizetype A, qsizetype B) { return r.Objects[A].Object->TopCM < r.Objects[B].Object->TopCM; });
    QList<double> shift(n, 0);
    double growth = 0;
    for (qsizetype a = 0; a < n; ++a) {
        const qsizetype i = order[a];
        const TfrxComponent* o = r.Objects[i].Object;
        for (qsizetype b = 0; b < a; ++b) {
            const qsizetype j = order[b];
            const TfrxComponent* p = r.Objects[j].Object;
            if (p->TopCM + p->HeightCM <= o->TopCM + eps)
                shift[i] = std::max(shift[i], shift[j] + grown[j] - p->HeightCM);
        }
        r.Objects[i].TopCM = o->TopCM + shift[i];
        r.Objects[i].HeightCM = grown[i];
        growth = std::max(growth, shift[i] + grown[i] - o->HeightCM);
    }
    r.HeightCM = ABand.HeightCM + growth;
    return r;
}

// A band's printed items, tops from the band's own top.
struct TBandPiece {
    QList<TfrxPreparedItem> Items;
    double HeightCM = 0;
};

// A memo drawing its text as the item does.
void SetFontLike(TfrxMemoView& AMemo, const TfrxPreparedItem& AItem)
{
    AMemo.FontName = AItem.FontName;
    AMemo.FontSizePt = AItem.FontSizePt;
    AMemo.Bold = AItem.Bold;
    AMemo.HAlign = AItem.HAlign;
}

// How many characters of a wrapped text fill the lines that fit in
// AHeightCM (padding included), as drawn in its item's width.
qsizetype TextThatFits(const TfrxPreparedItem& AItem, double AHeightCM)
{
    const QFont font = FontOf(AItem.FontName, AItem.FontSizePt, AItem.Bold);
    QString text = AItem.Text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(WrapOption(AItem.HAlign));
    const double leading = QFontMetricsF(font).leading();
    const double room = (AHeightCM - 2 * PaddingCM) * UnitsPerCM;
    const double w = std::max(1.0, (AItem.RectCM.width() - 2 * PaddingCM) * UnitsPerCM);
    double h = -leading;
    qsizetype fits = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(w);
        h += leading + line.height();
        if (h > room)
            break;
        fits = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return fits;
}

// The height a one-line text is drawn at.
double OneLineHeightCM(const TfrxPreparedItem& AItem)
{
    TfrxMemoView m;
    SetFontLike(m, AItem);
    return TfrxReport::TextSizeCM(m, AItem.Text).height();
}

// A band taller than the room left on a page is cut there: what lies above
// the cut prints on this page, the rest goes on at the next page's top. A
// wrapped text breaks between its lines, its rows' frames on both pages; a
// one-line text or a picture the cut would halve goes over whole, the cut
// moving up to its top. False when nothing can print in ARoomCM.
bool CutBand(const TBandPiece& ABand, double ARoomCM, TBandPiece& AHere, TBandPiece& ARest)
{
    constexpr double eps = 1e-6;
    const auto crosses = [&](const TfrxPreparedItem& AIt, double ACut) {
        return AIt.RectCM.top() < ACut - eps && AIt.RectCM.bottom() > ACut + eps;
    };
    // Whether something of the item can stay above the cut.
    const auto keepsSome = [&](const TfrxPreparedItem& AIt, double ACut) {
        const double room = ACut - AIt.RectCM.top();
        if (AIt.IsPicture)
            return false;
        if (AIt.Text.isEmpty())
            return true;
        if (!AIt.WordWrap || AIt.Squeeze < 1)
            return OneLineHeightCM(AIt) <= room + eps;
        return TextThatFits(AIt, room) > 0;
    };
    double cut = ARoomCM;
    for (bool moved = true; moved && cut > eps;) {
        moved = false;
        for (const TfrxPreparedItem& it : ABand.Items)
            if (crosses(it, cut) && !keepsSome(it, cut) && it.RectCM.top() > eps) {
                cut = it.RectCM.top();
                moved = true;
            }
    }
    if (cut <= eps)
        return false;
    AHere = {{}, cut};
    ARest = {{}, 0};
    QList<qsizetype> split; // the rest's items that go on from above the cut
    double extra = 0;
    for (const TfrxPreparedItem& it : ABand.Items) {
        // A picture taller than the page stays whole where it starts.
        if (!crosses(it, cut) || it.IsPicture) {
            if (it.RectCM.bottom() <= cut + eps || it.RectCM.top() < cut - eps) {
                AHere.Items << it;
            } else {
                TfrxPreparedItem later = it;
                later.RectCM.translate(0, -cut);
                ARest.Items << later;
            }
            continue;
        }
        TfrxPreparedItem here = it;
        here.RectCM.setBottom(cut);
        TfrxPreparedItem later = it;
        later.RectCM.setTop(0);
        later.RectCM.setBottom(it.RectCM.bottom() - cut);
        later.Text.clear();
        if (it.WordWrap && it.Squeeze >= 1 && !it.Text.isEmpty()) {
            const qsizetype n = TextThatFits(it, here.RectCM.height());
            here.Text = it.Text.left(n);
            if (here.Text.endsWith(QLatin1Char('\n')))
                here.Text.chop(1);
            later.Text = it.Text.mid(n);
            TfrxMemoView m;
            SetFontLike(m, it);
            extra = std::max(extra,
                NeededHeightCM(m, later.Text, it.RectCM.width() - 2 * PaddingCM) - later.RectCM.height());
        }
        AHere.Items << here;
        split << ARest.Items.size();
        ARest.Items << later;
    }
    // The lines carried over need more room than the rest of their row had:
    // the row grows, and what is below it moves down.
    for (qsizetype i = 0; i < ARest.Items.size(); ++i) {
        if (split.contains(i))
            ARest.Items[i].RectCM.setBottom(ARest.Items[i].RectCM.bottom() + extra);
        else
            ARest.Items[i].RectCM.translate(0, extra);
    }
    ARest.HeightCM = ABand.HeightCM - cut + extra;
    return true;
}

QString FormatValue(const QVariant& AValue, const QString& AFormat)
{
    if (!AValue.isValid() || AValue.isNull())
        return QString();
    const QString fmt = AFormat.trimmed();
    if (AValue.typeId() == QMetaType::QDateTime || AValue.typeId() == QMetaType::QDate) {
        const QDateTime dt = AValue.toDateTime();
        if (!dt.isValid())
            return QString();
        QString q = fmt.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : fmt;
        q.replace(QStringLiteral("mm"), QStringLiteral("MM"))
            .replace(QStringLiteral("nn"), QStringLiteral("mm"));
        return dt.toString(q);
    }
    if (fmt.isEmpty())
        return AValue.toString();
    bool ok = false;
    const double v = AValue.toDouble(&ok);
    if (!ok)
        return AValue.toString();
    if (fmt == QStringLiteral("%2.2f") || fmt == QStringLiteral("%.2f") || fmt == QStringLiteral("0.00"))
        return TJxcDecimal::Text2(v);
    if (fmt == QStringLiteral("0.00###")) {
        QString s = QString::number(TJxcDecimal::Round(v), 'f', TJxcDecimal::Scale);
        while (s.endsWith('0') && s.indexOf('.') < s.size() - 3)
            s.chop(1);
        return s;
    }
    if (fmt == QStringLiteral("%g"))
        return QString::number(TJxcDecimal::Round(v), 'g', 15);
    return AValue.toString();
}

void ApplyAlign(TfrxComponent& ABand, double ABandWidthCM)
{
    double right = 0;
    for (const auto& o : ABand.Objects()) {
        if (o->Align == TfrxAlign::ToLeft) {
            // A hidden one keeps its place in the order without taking room.
            o->LeftCM = right;
            if (o->Visible)
                right = o->LeftCM + o->WidthCM;
        } else if (o->Align == TfrxAlign::ToRight) {
            o->LeftCM = ABandWidthCM - o->WidthCM;
        }
    }
}

} // namespace frxreport

namespace fr = frxreport;

void TfrxComponent::CloneChildrenInto(TfrxComponent& ATarget) const
{
    ATarget.Name = Name;
    ATarget.LeftCM = LeftCM;
    ATarget.TopCM = TopCM;
    ATarget.WidthCM = WidthCM;
    ATarget.HeightCM = HeightCM;
    ATarget.Visible = Visible;
    ATarget.Align = Align;
    ATarget.TagText = TagText;
    for (const auto& o : m_objects) {
        std::unique_ptr<TfrxComponent> c = o->Clone();
        c->Parent = &ATarget;
        ATarget.m_objects.push_back(std::move(c));
    }
}

std::unique_ptr<TfrxComponent> TfrxMemoView::Clone() const
{
    auto c = std::make_unique<TfrxMemoView>();
    CloneChildrenInto(*c);
    c->Text = Text;
    c->DataSet = DataSet;
    c->DataField = DataField;
    c->DisplayFormat = DisplayFormat;
    c->HAlign = HAlign;
    c->Frame = Frame;
    c->Bold = Bold;
    c->WordWrap = WordWrap;
    c->FontSizePt = FontSizePt;
    c->FontName = FontName;
    return c;
}

std::unique_ptr<TfrxComponent> TfrxPictureView::Clone() const
{
    auto c = std::make_unique<TfrxPictureView>();
    CloneChildrenInto(*c);
    c->Picture = Picture;
    return c;
}

std::unique_ptr<TfrxComponent> TfrxBand::Clone() const
{
    auto c = std::make_unique<TfrxBand>();
    CloneChildrenInto(*c);
    c->Kind = Kind;
    c->DataSetName = DataSetName;
    c->FillRowsVariable = FillRowsVariable;
    return c;
}

std::unique_ptr<TfrxComponent> TfrxReportPage::Clone() const
{
    auto c = std::make_unique<TfrxReportPage>();
    CloneChildrenInto(*c);
    c->PaperWidthMM = PaperWidthMM;
    c->PaperHeightMM = PaperHeightMM;
    c->LeftMarginMM = LeftMarginMM;
    c->RightMarginMM = RightMarginMM;
    c->TopMarginMM = TopMarginMM;
    c->BottomMarginMM = BottomMarginMM;
    return c;
}

// ---- data ----

int TfrxDataSet::FieldIndex(const QString& AField) const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].compare(AField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TfrxDataSet::Value(int ARow, const QString& AField) const
{
    const int f = FieldIndex(AField);
    if (f < 0 || ARow < 0 || ARow >= Rows.size() || f >= Rows[ARow].size())
        return QVariant();
    return Rows[ARow][f];
}

void TfrxDataSet::SetValue(int ARow, const QString& AField, const QVariant& AValue)
{
    const int f = FieldIndex(AField);
    if (f < 0 || ARow < 0 || ARow >= Rows.size())
        return;
    Rows[ARow][f] = AValue;
}

int TfrxDataSet::AppendRow()
{
    QVariantList row;
    for (int i = 0; i < Fields.size(); ++i)
        row << QVariant();
    Rows << row;
    return int(Rows.size()) - 1;
}

// ---- prepared pages ----

void TfrxPreparedReport::DrawPage(QPainter& APainter, int APage, double ADotsPerCM) const
{
    if (APage < 0 || APage >= Pages.size())
        return;
    APainter.save();
    APainter.scale(ADotsPerCM / fr::UnitsPerCM, ADotsPerCM / fr::UnitsPerCM);
    QPen pen(Qt::black);
    pen.setWidthF(0.02 * fr::UnitsPerCM);
    for (const TfrxPreparedItem& it : Pages[APage].Items) {
        const QRectF r(it.RectCM.x() * fr::UnitsPerCM, it.RectCM.y() * fr::UnitsPerCM,
            it.RectCM.width() * fr::UnitsPerCM, it.RectCM.height() * fr::UnitsPerCM);
        if (it.IsPicture) {
            if (it.Picture.isNull() || r.isEmpty())
                continue;
            QSizeF s = it.Picture.size();
            s.scale(r.size(), Qt::KeepAspectRatio);
            APainter.drawImage(QRectF(r.topLeft(), s), it.Picture);
            continue;
        }
        if (it.Frame) {
            APainter.setPen(pen);
            APainter.setBrush(Qt::NoBrush);
            APainter.drawRect(r);
        }
        if (it.Text.isEmpty())
            continue;
        APainter.setPen(Qt::black);
        const QFont font = fr::FontOf(it.FontName, it.FontSizePt, it.Bold);
        APainter.setFont(font);
        const double pad = fr::PaddingCM * fr::UnitsPerCM;
        const QRectF inner = r.adjusted(pad, 0, -pad, 0);
        if (it.Squeeze < 1) {
            // Narrowed to keep to one line (see FitText).
            APainter.save();
            APainter.translate(inner.left(), 0);
            APainter.scale(it.Squeeze, 1);
            APainter.drawText(QRectF(0, inner.top(), inner.width() / it.Squeeze, inner.height()),
                fr::TextFlags(it.HAlign, false), it.Text);
            APainter.restore();
            continue;
        }
        if (it.WordWrap)
            APainter.drawText(inner, it.Text, fr::WrapOption(it.HAlign));
        else
            APainter.drawText(inner, fr::TextFlags(it.HAlign, false), it.Text);
    }
    APainter.restore();
}

QImage TfrxPreparedReport::ToImage(double ADpi) const
{
    const double dpcm = ADpi / 2.54;
    int width = 1;
    int height = 0;
    QList<int> heights;
    for (const TfrxPreparedPage& pg : Pages) {
        width = std::max(width, int(std::lround(pg.WidthMM / 10 * dpcm)));
        heights << int(std::lround(pg.HeightMM / 10 * dpcm));
        height += heights.last();
    }
    QImage img(width, std::max(1, height), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpcm * 100)));
    img.setDotsPerMeterY(int(std::lround(dpcm * 100)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    int top = 0;
    for (int i = 0; i < Pages.size(); ++i) {
        p.save();
        p.translate(0, top);
        DrawPage(p, i, dpcm);
        p.restore();
        top += heights[i];
    }
    return img;
}

QByteArray TfrxPreparedReport::ToJpg() const
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    ToImage().save(&buf, "JPG", 90);
    return bytes;
}

bool TfrxPreparedReport::SaveAsJpg(const QString& AFileName, QString* AError) const
{
    const QFileInfo fi(AFileName);
    if (!QDir().mkpath(fi.absolutePath())) {
        if (AError)
            *AError = QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(fi.absolutePath()));
        return false;
    }
    const QByteArray jpg = ToJpg();
    if (jpg.isEmpty()) {
        if (AError)
            *AError = QStringLiteral("单据没有内容，无法生成图片。");
        return false;
    }
    return TAtomicFile::WriteBytes(AFileName, jpg, false, AError);
}

QStringList TfrxPreparedReport::Texts() const
{
    QStringList r;
    for (const TfrxPreparedPage& pg : Pages)
        for (const TfrxPreparedItem& it : pg.Items)
            if (!it.IsPicture && !it.Text.isEmpty())
                r << it.Text;
    return r;
}

// ---- report ----

TfrxReport::TfrxReport() = default;
TfrxReport::~TfrxReport() = default;

TfrxReportPage* TfrxReport::AddPage(const QString& AName)
{
    auto p = std::make_unique<TfrxReportPage>();
    p->Name = AName;
    m_pages.push_back(std::move(p));
    return m_pages.back().get();
}

namespace frxreport {

void CopyPages(const std::vector<std::unique_ptr<TfrxReportPage>>& AFrom,
    std::vector<std::unique_ptr<TfrxReportPage>>& ATo)
{
    ATo.clear();
    for (const auto& p : AFrom) {
        std::unique_ptr<TfrxComponent> c = p->Clone();
        auto* page = static_cast<TfrxReportPage*>(c.release());
        // Child links by name, into the copy.
        for (const auto& o : p->Objects()) {
            const auto* b = dynamic_cast<const TfrxBand*>(o.get());
            if (!b || !b->Child)
                continue;
            TfrxBand* from = nullptr;
            TfrxBand* to = nullptr;
            for (const auto& n : page->Objects()) {
                auto* nb = dynamic_cast<TfrxBand*>(n.get());
                if (nb && nb->Name == b->Name)
                    from = nb;
                if (nb && nb->Name == b->Child->Name)
                    to = nb;
            }
            if (from)
                from->Child = to;
        }
        ATo.emplace_back(page);
    }
}

} // namespace frxreport

void TfrxReport::SaveTo(std::vector<std::unique_ptr<TfrxReportPage>>& ABody) const
{
    fr::CopyPages(m_pages, ABody);
}

void TfrxReport::LoadFrom(const std::vector<std::unique_ptr<TfrxReportPage>>& ABody)
{
    fr::CopyPages(ABody, m_pages);
}

void TfrxReport::SetVariable(const QString& AName, const QString& AValue)
{
    Variables.insert(AName.toLower(), AValue);
}

QString TfrxReport::Variable(const QString& AName) const
{
    return Variables.value(AName.toLower());
}

TfrxDataSet* TfrxReport::FindDataSet(const QString& AName) const
{
    for (TfrxDataSet* d : DataSets)
        if (d && d->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

QString TfrxReport::MemoText(const TfrxMemoView& AMemo, int ARow) const
{
    if (!AMemo.DataField.isEmpty()) {
        const TfrxDataSet* ds = FindDataSet(AMemo.DataSet);
        return ds ? fr::FormatValue(ds->Value(ARow, AMemo.DataField), AMemo.DisplayFormat) : QString();
    }
    static const QRegularExpression expr(QStringLiteral(R"(\[([^\[\]]*)\])"));
    QString out;
    qsizetype last = 0;
    auto it = expr.globalMatch(AMemo.Text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += AMemo.Text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString e = m.captured(1).trimmed();
        const qsizetype dot = e.indexOf('.');
        if (dot > 0 && e.endsWith('"')) {
            const TfrxDataSet* ds = FindDataSet(e.left(dot));
            const QString field = e.mid(dot + 1).remove('"');
            // The master row is row 0; the detail rows follow the band.
            const int row = ds && ds->Rows.size() == 1 && ARow < 0 ? 0 : ARow;
            out += ds ? fr::FormatValue(ds->Value(std::max(row, 0), field), AMemo.DisplayFormat) : QString();
        } else {
            out += Variable(e);
        }
    }
    out += AMemo.Text.mid(last);
    return out;
}

TfrxPreparedReport TfrxReport::Prepare()
{
    TfrxPreparedReport result;
    for (const auto& page : m_pages) {
        const double bandWidth = (page->PaperWidthMM - page->LeftMarginMM - page->RightMarginMM) / 10;
        const double left = page->LeftMarginMM / 10;
        const double top = page->TopMarginMM / 10;
        const double bottom = (page->PaperHeightMM - page->BottomMarginMM) / 10;
        for (const auto& o : page->Objects())
            fr::ApplyAlign(*o, bandWidth);

        TfrxPreparedPage* cur = nullptr;
        double y = top;
        auto newPage = [&] {
            result.Pages.append(TfrxPreparedPage {page->PaperWidthMM, page->PaperHeightMM, {}});
            cur = &result.Pages.last();
            y = top;
        };
        newPage();
        auto printBand = [&](const TfrxBand& b, int row) {
            QHash<const TfrxMemoView*, QString> texts;
            for (const auto& o : b.Objects())
                if (const auto* m = dynamic_cast<const TfrxMemoView*>(o.get()); m && m->Visible)
                    texts.insert(m, MemoText(*m, row));
            // A band that fits on a page starts on a new one where it would
            // not fit on this; a band taller than a whole page keeps its
            // texts' sizes and starts where it is, going on onto the next
            // pages (see CutBand).
            const fr::TBandLayout lay = fr::LayOut(b, texts);
            if (y + lay.HeightCM > bottom + 1e-9 && y > top + 1e-9 && lay.HeightCM <= bottom - top + 1e-9)
                newPage();
            fr::TBandPiece piece {{}, lay.HeightCM};
            for (const fr::TPlaced& at : lay.Objects) {
                const TfrxComponent* o = at.Object;
                TfrxPreparedItem it;
                it.RectCM = QRectF(left + o->LeftCM, at.TopCM, o->WidthCM, at.HeightCM);
                if (const auto* m = dynamic_cast<const TfrxMemoView*>(o)) {
                    it.Text = texts.value(m);
                    it.FontName = m->FontName;
                    it.FontSizePt = at.Fit.FontSizePt;
                    it.Squeeze = at.Fit.Squeeze;
                    it.Bold = m->Bold;
                    it.Frame = m->Frame;
                    it.WordWrap = at.Fit.Wrap;
                    it.HAlign = m->HAlign;
                } else if (const auto* p = dynamic_cast<const TfrxPictureView*>(o)) {
                    it.IsPicture = true;
                    it.Picture = p->Picture;
                } else {
                    continue;
                }
                piece.Items << it;
            }
            const auto place = [&](const fr::TBandPiece& APiece) {
                for (TfrxPreparedItem it : APiece.Items) {
                    it.RectCM.translate(0, y);
                    cur->Items << it;
                }
                y += APiece.HeightCM;
            };
            fr::TBandPiece here;
            fr::TBandPiece rest;
            // Cut where the page ends, going on at the next page's top; a
            // band nothing of which fits in what is left starts there. (A
            // line taller than a whole page would be carried on forever.)
            for (int pages = 0; pages < 1000 && y + piece.HeightCM > bottom + 1e-9; ++pages) {
                if (fr::CutBand(piece, bottom - y, here, rest)) {
                    place(here);
                    piece = rest;
                } else if (y <= top + 1e-9) {
                    break;
                }
                newPage();
            }
            place(piece);
        };
        auto printChain = [&](const TfrxBand& b, int row) {
            if (!b.Visible)
                return;
            printBand(b, row);
            int guard = 0;
            for (const TfrxBand* c = b.Child; c && guard < 100; c = c->Child, ++guard)
                if (c->Visible)
                    printBand(*c, row);
        };
        int dataRows = 0;
        for (const auto& o : page->Objects()) {
            const auto* b = dynamic_cast<const TfrxBand*>(o.get());
            if (!b)
                continue;
            switch (b->Kind) {
            case TfrxBandKind::Child:
                break;
            case TfrxBandKind::MasterData: {
                const TfrxDataSet* ds = FindDataSet(b->DataSetName);
                dataRows = ds ? int(ds->Rows.size()) : 0;
                for (int r = 0; r < dataRows; ++r)
                    printChain(*b, r);
                break;
            }
            case TfrxBandKind::Footer:
                if (!b->FillRowsVariable.isEmpty() && b->Child) {
                    const int want = Variable(b->FillRowsVariable).toInt();
                    for (int i = dataRows; i < want; ++i)
                        printBand(*b->Child, -1);
                }
                if (b->Visible)
                    printBand(*b, -1);
                break;
            default:
                printChain(*b, -1);
                break;
            }
        }
    }
    return result;
}

QSizeF TfrxReport::TextSizeCM(const TfrxMemoView& AMemo, const QString& AText)
{
    const QFontMetricsF fm(fr::FontOf(AMemo.FontName, AMemo.FontSizePt, AMemo.Bold));
    const QRectF r = fm.boundingRect(QRectF(0, 0, 1e9, 1e9), fr::TextFlags(AMemo.HAlign, false), AText);
    return QSizeF(r.width() / fr::UnitsPerCM + 2 * fr::PaddingCM, r.height() / fr::UnitsPerCM);
}

// ---- zoom ----

namespace frxreport {
constexpr int ZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
}

int TfrxPreviewHelper::ZoomIn(double AZoomPercent)
{
    const int z = int(std::lround(AZoomPercent));
    for (int s : fr::ZoomSteps)
        if (s > z)
            return s;
    return z;
}

int TfrxPreviewHelper::ZoomOut(double AZoomPercent)
{
    const int z = int(std::lround(AZoomPercent));
    int r = z;
    for (int s : fr::ZoomSteps)
        if (s < z)
            r = s;
    return r;
}

// ---- helpers by name ----

void TfrxComponentHelper::ForEach(
    const TfrxComponent& AComponent, const std::function<void(TfrxComponent&)>& AFn)
{
    for (const auto& o : AComponent.Objects()) {
        AFn(*o);
        ForEach(*o, AFn);
    }
}

QStringList TfrxReportHelper::SplitNames(const QString& ANames)
{
    QStringList r;
    QString s = ANames;
    s.replace('|', ',');
    for (QString n : s.split(',')) {
        n.remove('?');
        n = n.trimmed();
        if (!n.isEmpty())
            r << n;
    }
    return r;
}

TfrxComponent* TfrxReportHelper::FindObjectByName(const TfrxReport& AReport, const QString& AName)
{
    if (AName.isEmpty())
        return nullptr;
    for (const auto& p : AReport.Pages()) {
        if (p->Name.compare(AName, Qt::CaseInsensitive) == 0)
            return p.get();
        TfrxComponent* found = nullptr;
        TfrxComponentHelper::ForEach(*p, [&](TfrxComponent& c) {
            if (!found && c.Name.compare(AName, Qt::CaseInsensitive) == 0)
                found = &c;
        });
        if (found)
            return found;
    }
    return nullptr;
}

TfrxMemoView* TfrxReportHelper::FindMemo(const TfrxReport& AReport, const QString& AName)
{
    return dynamic_cast<TfrxMemoView*>(FindObjectByName(AReport, AName));
}

TfrxBand* TfrxReportHelper::FindBand(const TfrxReport& AReport, const QString& AName)
{
    return dynamic_cast<TfrxBand*>(FindObjectByName(AReport, AName));
}

bool TfrxReportHelper::GetMemoVisible(const TfrxReport& AReport, const QString& AName)
{
    const TfrxMemoView* m = FindMemo(AReport, AName);
    return m && m->Visible;
}

double TfrxReportHelper::GetMemoWidthCM(const TfrxReport& AReport, const QString& AName)
{
    const TfrxMemoView* m = FindMemo(AReport, AName);
    return m ? m->WidthCM : 0;
}

double TfrxReportHelper::GetMemoVisibleWidthCM(const TfrxReport& AReport, const QString& AName)
{
    const TfrxMemoView* m = FindMemo(AReport, AName);
    return m && m->Visible ? m->WidthCM : 0;
}

void TfrxReportHelper::SetMemoVisible(TfrxReport& AReport, const QString& AName, bool AVisible)
{
    if (TfrxMemoView* m = FindMemo(AReport, AName))
        m->Visible = AVisible;
}

void TfrxReportHelper::SetMemoWidthCM(TfrxReport& AReport, const QString& AName, double AWidthCM)
{
    if (TfrxMemoView* m = FindMemo(AReport, AName))
        m->WidthCM = AWidthCM;
}

bool TfrxReportHelper::SetMemoText(TfrxReport& AReport, const QString& AName, const QString& AText)
{
    TfrxMemoView* m = FindMemo(AReport, AName);
    if (m)
        m->Text = AText;
    return m != nullptr;
}

bool TfrxReportHelper::SetMemoDataField(TfrxReport& AReport, const QString& AName, const QString& AField)
{
    TfrxMemoView* m = FindMemo(AReport, AName);
    if (m)
        m->DataField = AField;
    return m != nullptr;
}

void TfrxReportHelper::SetObjectVisible(TfrxReport& AReport, const QString& AName, bool AVisible)
{
    if (TfrxComponent* c = FindObjectByName(AReport, AName); c && c->Visible != AVisible)
        c->Visible = AVisible;
}

bool TfrxReportHelper::SetObjectHeightCM(
    TfrxReport& AReport, const QString& AName, bool AWithMemos, double AHeightCM)
{
    TfrxComponent* c = FindObjectByName(AReport, AName);
    if (!c)
        return false;
    c->HeightCM = AHeightCM;
    if (AWithMemos)
        TfrxComponentHelper::SetMemoHeightsCM(*c, AHeightCM);
    return true;
}

void TfrxReportHelper::SetObjectsTop(TfrxReport& AReport, const QString& ANames, double ATopCM)
{
    for (const QString& n : SplitNames(ANames))
        if (TfrxComponent* c = FindObjectByName(AReport, n))
            c->TopCM = ATopCM;
}

bool TfrxReportHelper::IsAllHiddenOrZeroHeight(const TfrxReport& AReport, const QString& ANames)
{
    for (const QString& n : SplitNames(ANames)) {
        const TfrxComponent* c = FindObjectByName(AReport, n);
        if (c && !TfrxComponentHelper::IsHiddenOrZeroHeight(*c))
            return false;
    }
    return true;
}

TfrxReportPage* TfrxReportHelper::GetFirstReportPage(const TfrxReport& AReport)
{
    return AReport.Pages().empty() ? nullptr : AReport.Pages().front().get();
}

void TfrxReportHelper::SetPaperWidthMM(TfrxReport& AReport, double AMM)
{
    for (const auto& p : AReport.Pages())
        p->PaperWidthMM = AMM;
}

void TfrxReportHelper::SetPaperHeightMM(TfrxReport& AReport, double AMM)
{
    for (const auto& p : AReport.Pages())
        p->PaperHeightMM = AMM;
}

void TfrxReportHelper::ClearBandChildren(TfrxReport& AReport, const QString& ANames)
{
    for (const QString& n : SplitNames(ANames))
        if (TfrxBand* b = FindBand(AReport, n))
            b->Child = nullptr;
}

void TfrxReportHelper::LinkChildBands(TfrxReport& AReport, const QString& ANames)
{
    ClearBandChildren(AReport, ANames);
    TfrxBand* last = nullptr;
    for (const QString& n : SplitNames(ANames)) {
        TfrxBand* b = FindBand(AReport, n);
        if (!b)
            continue;
        if (!last) {
            last = b;
            continue;
        }
        if (b->Kind == TfrxBandKind::Child && !TfrxComponentHelper::IsHiddenOrZeroHeight(*b)) {
            last->Child = b;
            last = b;
        }
    }
}

QList<TfrxMemoView*> TfrxComponentHelper::CollectMemos(const TfrxComponent& AComponent)
{
    QList<TfrxMemoView*> r;
    ForEach(AComponent, [&r](TfrxComponent& c) {
        if (auto* m = dynamic_cast<TfrxMemoView*>(&c))
            r << m;
    });
    // Exchange sort by left edge, as the settings list them.
    for (int i = 0; i < r.size(); ++i)
        for (int j = i + 1; j < r.size(); ++j)
            if (r[j]->LeftCM < r[i]->LeftCM)
                std::swap(r[i], r[j]);
    return r;
}

bool TfrxComponentHelper::IsHiddenOrZeroHeight(const TfrxComponent& AComponent)
{
    return !AComponent.Visible || AComponent.HeightCM == 0;
}

double TfrxComponentHelper::GetContentHeightCM(const TfrxComponent& AComponent)
{
    double h = 0;
    ForEach(AComponent, [&h](TfrxComponent& c) {
        if (dynamic_cast<TfrxMemoView*>(&c) && c.Visible && c.HeightCM > 0)
            h = std::max(h, c.TopCM + c.HeightCM);
    });
    return h;
}

void TfrxComponentHelper::FitHeightToContent(TfrxComponent& AComponent)
{
    AComponent.HeightCM = GetContentHeightCM(AComponent);
}

void TfrxComponentHelper::SetMemoHeightsCM(TfrxComponent& AComponent, double AHeightCM)
{
    ForEach(AComponent, [AHeightCM](TfrxComponent& c) {
        if (dynamic_cast<TfrxMemoView*>(&c))
            c.HeightCM = AHeightCM;
    });
}
