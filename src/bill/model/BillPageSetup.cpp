#include "bill/model/BillPageSetup.h"

#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/DrawParams.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

TBillPageSetup TBillPageSetup::Make(const TBillTemplate& ATemplate, const TBill& ABill)
{
    return Make(
        ATemplate, ABill, ATemplate.Offset_Hor, ATemplate.Offset_Ver, ATemplate.PaperEnterIsHorizontal());
}

TBillPageSetup TBillPageSetup::Make(const TBillTemplate& ATemplate, const TBill& ABill, double AOffsetHor,
    double AOffsetVer, bool APaperEnterIsHorizontal)
{
    TBillPageSetup s;
    s.Portrait = ABill.AllowSelectOrientation ? APaperEnterIsHorizontal : true;
    s.MarginTopMM = AOffsetVer;
    s.MarginLeftMM = AOffsetHor;
    s.PaperWidthMM = ATemplate.RealPaperWidth();
    s.PaperHeightMM = ATemplate.RealPaperHeight();
    if (!ATemplate.IsCustomizePaperSize()) {
        // Positive offsets widen the paper so the moved print still fits.
        if (AOffsetHor > 0) {
            s.PaperWidthMM += AOffsetHor;
            s.ExpandPaperWidthMM = AOffsetHor;
        }
        if (AOffsetVer > 0) {
            s.PaperHeightMM += AOffsetVer;
            s.ExpandPaperHeightMM = AOffsetVer;
        }
    }
    return s;
}

bool TBillPageSetup::CheckPaper(const QString& ATemplateName, QString& AError) const
{
    // The template's own paper, without the widening of positive offsets.
    const double width = PaperWidthMM - ExpandPaperWidthMM;
    const double height = PaperHeightMM - ExpandPaperHeightMM;
    if (width > 0 && height > 0)
        return true;
    AError = QStringLiteral("模板“%1”的纸张大小不正确（宽%2毫米，高%3毫米），不能打印。\r\n\r\n"
                            "请先在“纸张大小”中设置纸张的宽度和高度。")
                 .arg(ATemplateName, QString::number(width), QString::number(height));
    return false;
}

void TBillPageSetup::ApplyToSheet(TBillSheet& ASheet) const
{
    ASheet.MarginTopMM = MarginTopMM;
    ASheet.MarginLeftMM = MarginLeftMM;
    ASheet.ExpandPaperWidthMM = ExpandPaperWidthMM;
    ASheet.ExpandPaperHeightMM = ExpandPaperHeightMM;
}

QImage TBillPageSetup::RenderPage(TBillSheet& ASheet, int ADpi) const
{
    // The printer's paper is cut to whole tenths of a millimetre.
    auto px = [ADpi](double AMM) {
        return std::max(1, int(std::lround(TPrinterHelper::TenthsOfMM(AMM) / 10.0 / 25.4 * ADpi)));
    };
    QImage page(px(PaperWidthMM), px(PaperHeightMM), QImage::Format_RGB32);
    page.fill(Qt::white);
    const int dpm = int(std::lround(ADpi / 0.0254));
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);

    const TBillPageSetup kept {true, 0, 0, ASheet.MarginLeftMM, ASheet.MarginTopMM, ASheet.ExpandPaperWidthMM,
        ASheet.ExpandPaperHeightMM};
    ApplyToSheet(ASheet);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ASheet.DrawAllBlocksToPage(painter, ADpi, ADpi, Portrait);
    painter.end();
    kept.ApplyToSheet(ASheet);
    return page;
}

TBillPageSetup::TFaults TBillPageSetup::PageFaults(TBillSheet& ASheet) const
{
    // A low resolution serves: the sizes are worked out in screen pixels.
    constexpr int dpi = 96;
    RenderPage(ASheet, dpi);
    TFaults faults;
    std::vector<const TTextBlock*> texts;
    for (TBlock* b : ASheet.Blocks.CopyListRef())
        if (const auto* t = dynamic_cast<const TTextBlock*>(b); t && t->Visible) {
            texts.push_back(t);
            if (t->IsUnreadableOnPaper())
                faults.Unreadable << t->BlockName;
            else if (t->IsSmallFontOnPaper())
                faults.SmallFont << t->BlockName;
        }
    // Lines of neighbouring blocks may touch by a hair: over each other is
    // half a point across and a quarter of the lower line's height.
    const auto over = [](const QRectF& A, const QRectF& B) {
        const QRectF both = A.intersected(B);
        return both.width() > 0.5 * dpi / 72 && both.height() > 0.25 * std::min(A.height(), B.height());
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QList<QRectF>& a = texts[i]->DrawnOnPaper;
            const QList<QRectF>& b = texts[j]->DrawnOnPaper;
            if (std::any_of(a.begin(), a.end(), [&](const QRectF& A) {
                    return std::any_of(b.begin(), b.end(), [&](const QRectF& B) { return over(A, B); });
                }))
                faults.DrawnOver << QStringList {texts[i]->BlockName, texts[j]->BlockName};
        }
    return faults;
}
