// The business frame: the one print operation every printable leaf
// overrides, the printer dialog before it and the silent print that quick
// and batch printing call by name; the paper print road the leaves share.
#pragma once

#include "bill/printing/FrameBillWithFinnal.h"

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

protected:
    // The paper road: without bill kind or template false; the check before
    // printing; save the template, the address book (when the kind uses it)
    // and the remembered values; set up the printer; then per copy the job
    // title, one job with all blocks, the leaf's after-copy step and the next
    // package number. An error shows "打印失败，原因如下：" and gives false;
    // copies already printed stay printed. Zero copies print nothing: true.
    bool PrintPaperCopies(int ACopiesCount);
    // Before anything is saved; false cancels the print.
    virtual bool ConfirmBeforePrint() { return true; }
    // After each printed copy, before the package number moves on.
    virtual void AfterCopyPrinted() { }
    // The per-copy package-number step: "件号" takes its next text; false
    // when no block of "件号" is on the panel.
    virtual bool Try_IncreaseGoodsPackageNo_AfterCopy();
};
