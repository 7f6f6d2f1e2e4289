// The paper express leaf (bill kind 1001): printing N copies of the waybill.
#pragma once

#include "bill/printing/FrameBillWithAddress.h"

class TFrameBillForExpress : public TFrameBillWithAddress {
    Q_OBJECT
public:
    using TFrameBillWithAddress::TFrameBillWithAddress;

    // "<template name> - <receiver>".
    QString GetPrinterTitle() const;
    // Printer and copies dialog, then the copies.
    bool PrintDocument_Manual();
    Q_INVOKABLE bool PrintDocument_Silent() { return PrintDocument(1); }
    virtual bool PrintDocument(int ACopiesCount);
};
