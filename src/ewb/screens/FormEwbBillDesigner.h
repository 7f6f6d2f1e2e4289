#pragma once
// "模板设计": a direct-courier template of the system's own engine, changed
// while it shows the current contents; the layout is kept when the window closes.

#include "address/EwbRecords.h"
#include "bill/printing/BillPrintFormParts.h"
#include "ui/BaseFormSizable.h"

class QMenu;
class TFrameBillForEwb;
class TFrameGeneralMenuTree;

class TFormEwbBillDesigner : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TFormEwbBillDesigner(QWidget* AOwner = nullptr);
    int FTemplateID = 0;
    TFrameBillForEwb* frmBill = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    TBillPrintFormParts Parts;
    QMenu* PopupMenu_Left = nullptr;
    bool Init_(int ATemplateID, const TEwbContentRecord& AContentRecord);

protected:
    void FormShow() override;
    void done(int AResult) override;
};

class TFormEwbBillDesignerUI {
public:
    TFormEwbBillDesignerUI() = delete;
    static bool Show(QWidget* AOwner, int ATemplateID, const TEwbContentRecord& AContentRecord);
};
