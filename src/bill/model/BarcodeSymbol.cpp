#include "bill/model/BarcodeSymbol.h"

#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>

namespace barcodesymbol_detail {

// Bar and space widths of the Code 128 values 0..106 (106 is the stop).
const char* const kCode128Widths[107] = {"212222", "222122", "222221", "121223", "121322", "131222", "122213",
    "122312", "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",
    "123221", "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321", "112313",
    "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321",
    "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", "331121",
    "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124", "121421",
    "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212",
    "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311",
    "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kCodeC = 99, kCodeB = 100, kFnc1 = 102, kStartB = 104, kStartC = 105, kStop = 106;

int DigitRun(const QString& s, int from)
{
    int n = 0;
    while (from + n < s.size() && s.at(from + n).isDigit() && s.at(from + n).unicode() < 128)
        ++n;
    return n;
}

// Code set C pays off for a run of 4 digits, or for an even run that ends the code.
bool UseC(const QString& s, int from)
{
    const int run = DigitRun(s, from);
    return run >= 4 || (run >= 2 && from + run == s.size() && run % 2 == 0);
}

QVector<bool> ZintModules(int ASymbology, const QString& ACode)
{
    QVector<bool> r;
    zint_symbol* s = ZBarcode_Create();
    if (!s)
        return r;
    s->symbology = ASymbology;
    s->input_mode = UNICODE_MODE;
    const QByteArray data = ACode.toUtf8();
    if (!data.isEmpty()
        && ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
            < ZINT_ERROR) {
        for (int x = 0; x < s->width; ++x)
            r.append(((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0);
    }
    ZBarcode_Delete(s);
    return r;
}

} // namespace barcodesymbol_detail

using namespace barcodesymbol_detail;

QVector<int> TBarcodeSymbol::Ean128Values(const QString& ACode)
{
    QVector<int> v;
    if (ACode.isEmpty())
        return v;
    for (QChar c : ACode)
        if (c.unicode() < 32 || c.unicode() > 126)
            return {};
    bool setC = UseC(ACode, 0);
    v << (setC ? kStartC : kStartB) << kFnc1;
    int i = 0;
    while (i < ACode.size()) {
        if (setC) {
            if (DigitRun(ACode, i) >= 2) {
                v << ACode.mid(i, 2).toInt();
                i += 2;
                continue;
            }
            v << kCodeB;
            setC = false;
        }
        if (UseC(ACode, i)) {
            // An odd run goes one digit in set B first, so set C takes pairs.
            if (DigitRun(ACode, i) % 2 == 1) {
                v << ACode.at(i).unicode() - 32;
                ++i;
            }
            v << kCodeC;
            setC = true;
            continue;
        }
        v << ACode.at(i).unicode() - 32;
        ++i;
    }
    int sum = v[0];
    for (int k = 1; k < v.size(); ++k)
        sum += k * v[k];
    v << sum % 103 << kStop;
    return v;
}

QVector<bool> TBarcodeSymbol::Code128ModulesOf(const QVector<int>& AValues)
{
    QVector<bool> m;
    for (int value : AValues) {
        bool bar = true;
        for (const char* w = kCode128Widths[value]; *w; ++w) {
            for (int k = 0; k < *w - '0'; ++k)
                m.append(bar);
            bar = !bar;
        }
    }
    return m;
}

TBarcodeSymbol::TBarcodeSymbol(TBarcodeKind AKind, const QString& ACode)
    : FKind(AKind)
    , FCode(ACode)
{
    switch (AKind) {
    case bcEan128:
        FModules = Code128ModulesOf(Ean128Values(ACode));
        break;
    case bcCode128:
        FModules = ZintModules(BARCODE_CODE128, ACode);
        break;
    case bcCode39:
        FModules = ZintModules(BARCODE_CODE39, ACode);
        break;
    }
}

double TBarcodeSymbol::DrawnWidth(QPainter& APainter) const
{
    double w = FModules.size() * Module;
    if (ShowText) {
        APainter.save();
        APainter.setFont(TextFont);
        w = qMax(w, APainter.fontMetrics().horizontalAdvance(FCode) * 1.0);
        APainter.restore();
    }
    return w;
}

void TBarcodeSymbol::Draw(QPainter& APainter, double AX, double AY) const
{
    const double barsWidth = FModules.size() * Module;
    const double height = HeightModules * Module;
    APainter.save();
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(Color);
    int i = 0;
    while (i < FModules.size()) {
        if (!FModules[i]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < FModules.size() && FModules[j])
            ++j;
        APainter.drawRect(QRectF(AX + i * Module, AY, (j - i) * Module, height));
        i = j;
    }
    if (ShowText && !FCode.isEmpty()) {
        APainter.setFont(TextFont);
        APainter.setPen(Color);
        const QFontMetricsF fm(APainter.fontMetrics());
        const double tw = fm.horizontalAdvance(FCode);
        const double x = AX + (barsWidth - tw) / 2;
        APainter.drawText(QPointF(x, AY + height + fm.ascent()), FCode);
    }
    APainter.restore();
}
