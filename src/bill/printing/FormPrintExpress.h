// The "快递单" module: one paper express waybill (bill kind 1001) with its
// toolbar over the waybill frame.
#pragma once

#include "ui/BaseChildForm.h"

class QToolButton;
class TFrameBillForExpress;

class TFormPrintExpress : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TFormPrintExpress(QWidget* AOwner = nullptr);

    int BillID() const;
    void SetBillID(int ABillID);

    TFrameBillForExpress* frmExpress = nullptr;
    QWidget* pnlToolbar = nullptr;
    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnSelectSender = nullptr;
    QToolButton* btnSelectReceiver = nullptr;
    QToolButton* btnPasteReceiver = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnDesign = nullptr;

    // Registers the form for the module tab.
    static void RegisterModule();

protected:
    void FormActivate() override;
    void changeEvent(QEvent* AEvent) override;
    void FormClose() override;

private:
    void SaveFrame();
};
