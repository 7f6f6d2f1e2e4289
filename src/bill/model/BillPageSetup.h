#pragma once
// The printed page of a bill: paper size and direction, margins and the
// widening that positive offsets need. Worked out once from the template and
// the bill kind and given to the printer before a print, or to the print
// preview, which draws the same page into a picture.

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;
class TBill;
class TBillSheet;
class TBillTemplate;

struct TBillPageSetup {
    bool Portrait = true;
    // Across and along the feed, widened by positive offsets on plain paper.
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;
    double MarginLeftMM = 0;
    double MarginTopMM = 0;
    double ExpandPaperWidthMM = 0;
    double ExpandPaperHeightMM = 0;

    // With the template's stored offsets and paper direction.
    static TBillPageSetup Make(const TBillTemplate& ATemplate, const TBill& ABill);
    // With offsets and a direction not stored yet (the print dialog's).
    static TBillPageSetup Make(const TBillTemplate& ATemplate, const TBill& ABill, double AOffsetHor,
        double AOffsetVer, bool APaperEnterIsHorizontal);

    // True when the printer can take the page: both sides above 0 (a
    // template stored by an older program may hold 0, and the printer
    // would keep the page of its last job). Otherwise false, and AError
    // says so, naming the template.
    bool CheckPaper(const QString& ATemplateName, QString& AError) const;
    void ApplyToSheet(TBillSheet& ASheet) const;
    // Direction, one copy, the paper size in the direction's order.
    void ApplyToPrinter(QPrinter& APrinter) const;
    // The page as drawn on: the printer turns a landscape page, so it is
    // always the width across and the height along.
    QSizeF PageSizeMM() const { return QSizeF(PaperWidthMM, PaperHeightMM); }
    // The sheet's blocks drawn on a white page of ADpi, through the printer's
    // drawing road; the sheet's own page values are left as they were.
    QImage RenderPage(TBillSheet& ASheet, int ADpi) const;
    // What the page would print that cannot be read, drawn once through
    // the printer's road to find it: the names of the sheet's texts that
    // neither grow on this page (its edge stops them) nor stay readable
    // there (whole, they print under 6 pt), and the texts drawn over each
    // other, a pair of names each.
    struct TFaults {
        QStringList Unreadable;
        QList<QStringList> DrawnOver;
        // Texts printed in a font of their own under 6 pt.
        QStringList SmallFont;
    };
    TFaults PageFaults(TBillSheet& ASheet) const;
    QStringList UnreadableTexts(TBillSheet& ASheet) const { return PageFaults(ASheet).Unreadable; }
};
