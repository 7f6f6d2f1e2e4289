#include "inventory/documents/screens/JxcFormPurchase.h"

#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QApplication>

PP_REGISTER_CLASS(TJxcFormPurchase);

TJxcFormPurchase::TJxcFormPurchase(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormPurchase"));
    setWindowTitle(QStringLiteral("采购单"));
    frmPurchase = new TJxcFramePurchaseGrid(this);
    TControlHelper::SetAlign(frmPurchase, alClient);
}

TJxcFormPurchase::~TJxcFormPurchase() = default;

void TJxcFormPurchase::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormPurchase::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmPurchase->LoadRecords_RecentCount(RecentCount);
}

void TJxcPurchaseScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormPurchase>(TTabModuleID::tmJxcPurchase);

    TJxcPurchaseGridHooks& h = JxcPurchaseGridHooks();
    h.ShowForAdd = &TJxcDlgPurchase_UI::Show_ForAdd;
    h.ShowForCopy = &TJxcDlgPurchase_UI::Show_ForAdd_CopyFromPurchase;
    h.ShowForModify = [](QWidget* AOwner, int APurchaseID) {
        return TJxcDlgPurchase_UI::Show_ForModify(AOwner, APurchaseID, 0);
    };
    h.PaySingle = &TJxcDlgPurchasePay_UI::Show_ForAdd_Manual;
    h.StockInSingle = &TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd;
    h.InvoiceSingle = &TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd;
    h.PayBatch = &TJxcDlgPurchasePayment_Batch_UI::Show;
    h.StockInBatch = &TJxcDlgPurchaseStockIn_Batch_UI::Show;
    h.InvoiceBatch = &TJxcDlgPurchaseInvoice_Batch_UI::Show;

    TJxcFrameDetailEditor::PurchaseOrderPicker()
        = [](QWidget* AOwner) { return TJxcDlgSelectPurchase_UI::Show(AOwner, 0); };
    JxcFriendGridHooks().AddPurchase = &TJxcDlgPurchase_UI::Show_ForAdd;
    JxcGoodsGridHooks().SinglePurchase = [](QWidget* AOwner, int AGoodsID) {
        return TJxcDlgPurchaseOne_UI::Show_ByGoodsID(AOwner, AGoodsID) > 0;
    };
    JxcGoodsGridHooks().BatchStockIn = &TJxcDlgPurchaseStockIn_Batch_UI::Show;

    // The menus' and home page's batch commands, over the active window.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchPay"),
        [] { TJxcDlgPurchasePayment_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchStockIn"),
        [] { TJxcDlgPurchaseStockIn_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchInvoice"),
        [] { TJxcDlgPurchaseInvoice_Batch_UI::Show(QApplication::activeWindow()); });
}
