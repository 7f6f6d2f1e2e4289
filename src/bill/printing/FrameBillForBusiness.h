// The business frame: the one print operation every printable leaf
// overrides, the printer dialog before it and the silent print that quick
// and batch printing call by name; the paper print road the leaves share.
#pragma once

#include "bill/model/BillPageSetup.h"
#include "bill/printing/FrameBillWithFinnal.h"

class TBillPrintJob;

class TFrameBillForBusiness : public TFrameBillWithFinnal {
    Q_OBJECT
public:
    using TFrameBillWithFinnal::TFrameBillWithFinnal;

    // Prints N copies, each its own job; false here, the leaves print.
    virtual bool PrintDocument(int ACopiesCount);
    // The printer and copies dialog first; false when cancelled.
    bool PrintDocument_Manual();
    // One copy without a dialog (quick print, batches, courier actions).
    Q_INVOKABLE bool PrintDocument_Silent() { return PrintDocument(1); }
    // What the page, as the frame holds it now, would print unreadable: the
    // fields whose text the paper's edge keeps under 6 pt, and the fields
    // whose texts are drawn over each other (TBillPageSetup::PageFaults).
    TBillPageSetup::TFaults PageFaults();
    // The barcodes whose value no bars can carry: they would not print.
    QStringList UnprintableBarcodes();
    // Names those fields, barcodes, texts drawn over each other (pairs
    // of names) and texts in a font under 6 pt, and asks whether to print all the same; true without a
    // question when there are none.
    static bool AskPrintUnreadable(const QStringList& ANames, const QStringList& ABarcodes = {},
        const QList<QStringList>& ADrawnOver = {}, const QStringList& ASmallFont = {});
    // A batch asked once for all its rows: its prints ask no more.
    void SetUnreadableAnswered(bool AValue) { FUnreadableAnswered = AValue; }

protected:
    // The paper road: without bill kind or template false; the PDF folder and
    // the check before printing; then the print job (TBillPrintJob) with what
    // the frame shows: the template, the address book (when the kind uses
    // it) and the remembered values saved, the page set up, and per copy the
    // job, its record (SetUpPrintJob), AfterCopyPrinted and the next package
    // number. A refused job shows "打印失败，原因如下：" and gives false;
    // copies already printed stay printed. Zero copies print nothing: true.
    bool PrintPaperCopies(int ACopiesCount);
    // Before anything is saved; false cancels the print.
    virtual bool ConfirmBeforePrint() { return true; }
    // The leaf's part of the job (the express leaf keeps print records).
    virtual void SetUpPrintJob(TBillPrintJob&) { }
    // After each printed copy and its record (0: none), before the package
    // number moves on.
    virtual void AfterCopyPrinted(int) { }

private:
    bool FUnreadableAnswered = false;
};
