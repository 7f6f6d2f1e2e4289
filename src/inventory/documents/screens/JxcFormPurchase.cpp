#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"

#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

PP_REGISTER_CLASS(TJxcFormPurchase);

TJxcFormPurchase::TJxcFormPurchase(QWidget* AOwner)
    : TJxcFormOrderTree(AOwner)
{
    setObjectName(QStringLiteral("JxcFormPurchase"));
    setWindowTitle(QStringLiteral("采购单"));
    frmMaster = new TJxcFramePurchaseGrid(layoutRight);
    BuildMenus();
    FinishLayout(frmMaster, menuCreationDateTime_Today);
}

TJxcFormPurchase::~TJxcFormPurchase() = default;

void TJxcFormPurchase::BuildMenus()
{
    menuAllDays = AddDateGroup("menuCreationDateTime", QStringLiteral("采购"),
        [this] { return frmMaster->LoadRecords_All(); },
        {&menuCreationDateTime_Today, &menuCreationDateTime_Yesterday, &menuCreationDateTime_10Days,
            &menuCreationDateTime_30Days, &menuCreationDateTime_ThisMonth, &menuCreationDateTime_PreMonth,
            &menuCreationDateTime_OtherDays, &menuCreationDateTime_AllDays});

    QMenu* states = PopupMenu_LeftTree->addMenu(QStringLiteral("状态"));
    using F = TJxcFramePurchaseGrid;
    AddStateItems<F>(states, frmMaster,
        {
            {&menuPaymentState0, "menuPaymentState0", "未付款", &F::LoadRecords_ByPaymentState, false},
            {&menuStockInState0, "menuStockInState0", "未入库", &F::LoadRecords_ByStockInState, false},
            {&menuInvoiceState0, "menuInvoiceState0", "未收票", &F::LoadRecords_ByInvoiceState, false},
            {&menuPaymentState1, "menuPaymentState1", "√已付款", &F::LoadRecords_ByPaymentState, true},
            {&menuStockInState1, "menuStockInState1", "√已入库", &F::LoadRecords_ByStockInState, true},
            {&menuInvoiceState1, "menuInvoiceState1", "√已收票", &F::LoadRecords_ByInvoiceState, true},
        });

    QMenu* other = PopupMenu_LeftTree->addMenu(QStringLiteral("其它"));
    menuSelectTransactionMode = AddItem(other, "menuSelectTransactionMode", QStringLiteral("收款方式"));
    menuSelectLogisticsName = AddItem(other, "menuSelectLogisticsName", QStringLiteral("物流公司"));
    menuSelectFriend = AddItem(other, "menuSelectFriend", QStringLiteral("供应商"));

    PopupMenuTransactionMode = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuTransactionMode"),
        QStringLiteral("popTransactionMode"), QStringLiteral("popPaymentMethodAll"), QString());
    PopupMenuLogisticsName = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuLogisticsName"),
        QStringLiteral("popLogisticsName"), QStringLiteral("popLogisticsNameAll"), QString());
    PopupMenuFriend = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuFriend"), QStringLiteral("popFriend"),
        QString(), QString(), QStringLiteral("popOtherFriend"), QStringLiteral("其它供应商..."));
    WireTextChoice(ckTransactionMode, PopupMenuTransactionMode, &TJxcFormSalesChoices::PurchaseValues);
    WireTextChoice(ckLogisticsName, PopupMenuLogisticsName, &TJxcFormSalesChoices::PurchaseValues);
    WireFriendChoice(PopupMenuFriend, fkJxcSupplier, &TJxcFormSalesChoices::PurchaseFriendPopup);

    using B = TBusinessModules;
    AddStatGroup({
        {&menuStat_PurchaseSummaryByYear, "menuStat_PurchaseSummaryByYear", "采购统计(按年)",
            &B::Show_Stat_PurchaseSummaryByYear},
        {&menuStat_PurchaseSummaryByMonth, "menuStat_PurchaseSummaryByMonth", "采购统计(按月)",
            &B::Show_Stat_PurchaseSummaryByMonth},
        {&menuStat_PurchaseSummaryByDay, "menuStat_PurchaseSummaryByDay", "采购统计(按日)",
            &B::Show_Stat_PurchaseSummaryByDay},
        {&menuStat_PurchaseSummaryByFriend, "menuStat_PurchaseSummaryByFriend", "采购统计(按供应商)",
            &B::Show_Stat_PurchaseSummaryByFriend},
    });
}

QAction* TJxcFormPurchase::NodeItemOf(TJxcChoiceKind AKind) const
{
    switch (AKind) {
    case ckTransactionMode:
        return menuSelectTransactionMode;
    case ckLogisticsName:
        return menuSelectLogisticsName;
    case ckFriend:
        return menuSelectFriend;
    case ckSalesKind:
    case ckSalesMan:
        break;
    }
    return nullptr;
}

QList<TJxcChoiceKind> TJxcFormPurchase::ChoiceKinds() const
{
    return {ckTransactionMode, ckLogisticsName, ckFriend};
}

void TJxcFormPurchase::LoadDateRange(TDateTime EE, TDateTime SS)
{
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByDateRange(EE, SS);
}

// The list reads the range from the item itself.
bool TJxcFormPurchase::LoadDateItem(QAction* AItem)
{
    return frmMaster->LoadRecords_ByDateRangeMenuItem(AItem);
}

bool TJxcFormPurchase::LoadList_All()
{
    return frmMaster->LoadRecords_All();
}

bool TJxcFormPurchase::LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue)
{
    switch (AKind) {
    case ckTransactionMode:
        return frmMaster->LoadRecords_ByTransactionMode(AValue);
    case ckLogisticsName:
        return frmMaster->LoadRecords_ByLogisticsName(AValue);
    case ckFriend:
    case ckSalesKind:
    case ckSalesMan:
        break;
    }
    return false;
}

bool TJxcFormPurchase::LoadList_ByFriendID(int AFriendID)
{
    return frmMaster->LoadRecords_ByFriendID(AFriendID);
}

int TJxcFormPurchase::CurrentRowFriendID() const
{
    return frmMaster->CurrentFriendID();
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
    h.ShowForModifyAtLine = [](QWidget* AOwner, int APurchaseID, int ADetailID) {
        return TJxcDlgPurchase_UI::Show_ForModify(AOwner, APurchaseID, ADetailID);
    };
    h.ShowOneForLine = &TJxcDlgPurchaseOne_UI::Show_ByPurchaseDetailID;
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
    TJxcAccountChangeHooks& money = JxcAccountChangeHooks();
    money.PayBatch = &TJxcDlgPurchasePayment_Batch_UI::Show;
    money.ModifyPayment = &TJxcDlgPurchasePay_UI::Show_ForModify;
    money.ShowPurchase = h.ShowForModify;

    // The menus' and home page's batch commands, over the active window.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchPay"),
        [] { TJxcDlgPurchasePayment_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchStockIn"),
        [] { TJxcDlgPurchaseStockIn_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchInvoice"),
        [] { TJxcDlgPurchaseInvoice_Batch_UI::Show(QApplication::activeWindow()); });
}
