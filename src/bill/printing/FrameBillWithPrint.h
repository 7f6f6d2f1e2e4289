// The print layer of the waybill frame: the printer dialog of the current
// template and the title of a print job.
#pragma once

#include "bill/printing/FrameBillWithAccount.h"

class TFrameBillWithPrint : public TFrameBillWithAccount {
    Q_OBJECT
public:
    using TFrameBillWithAccount::TFrameBillWithAccount;

    // Printer, copies, offsets and paper direction of the current template;
    // true when confirmed, with the chosen number of copies.
    bool ShowDialog_SelectSlipPrinter(int& ACopiesCount);
    // The template name; for express and electronic waybills (1001, 1002)
    // "<template name> - <receiver name>"; "" without bill kind or template.
    QString GetPrinterTitle() const;
};
