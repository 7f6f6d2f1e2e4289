#pragma once
// The invisible host of a direct courier's label: a sizable form holding one
// electronic-waybill frame (bill kind 1002), never shown. Each label gets a
// fresh form: the template, the contents and the courier's values are
// written, the record is stored, one copy is printed without a dialog.

#include "ui/BaseFormSizable.h"

#include "ewb/model/EwbDirectActions.h"

class TFrameBillForEwb;
class TFrameBillWithAddress;

class TFormEwbBillPrint : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TFormEwbBillPrint(QWidget* AOwner = nullptr);

    TFrameBillForEwb* frmEwbBill = nullptr;

    // Fills the frame from a job: template, contents, values, repaint.
    // False when the template cannot be shown.
    bool Fill(const TEwbLabelJob& AJob);
    // Writes one courier value through the frame's property.
    static void WriteValue(TFrameBillWithAddress& AFrame, const TEwbLabelValue& AValue);

    // The host the model prints its labels with (TEwbLabelPrinter).
    static TEwbLabelOutcome PrintLabel(
        const TEwbLabelJob& AJob, const TEwbLabelPrinter::TRecordWriter& AWriter);
};

class TDirectCourierSetup {
public:
    TDirectCourierSetup() = delete;
    // The couriers' actions and the label host.
    static void Install();
};
