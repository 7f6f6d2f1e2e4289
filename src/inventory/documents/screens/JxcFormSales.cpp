#include "inventory/documents/screens/JxcFormSales.h"

#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFormReturnAccountChange.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QToolButton>

PP_REGISTER_CLASS(TJxcFormSales);

TJxcFormSales::TJxcFormSales(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormSales"));
    setWindowTitle(QStringLiteral("销售单"));
    frmSales = new TJxcFrameSalesGrid(this);
    TControlHelper::SetAlign(frmSales, alClient);
    btnComboSearch = TJxcListFrameParts::AddToolButton(
        frmSales->pnlBasicToolBar, frmSales->btnBaseSearch, "btnComboSearch", QStringLiteral("组合查询"));
    connect(btnComboSearch, &QToolButton::clicked, this, &TJxcFormSales::Sub_ComboSearch);
}

bool TJxcFormSales::Sub_ComboSearch()
{
    TSalesComboSelectArgs args;
    if (!TJxcDlgSalesComboSearchArgs_UI::Show(this, args))
        return false;
    frmSales->CloseDataSetAndDelay100ms();
    return frmSales->LoadRecords_ByComboArgs(args);
}

TJxcFormSales::~TJxcFormSales() = default;

void TJxcFormSales::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormSales::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmSales->LoadRecords_RecentCount(RecentCount);
}

void TJxcSalesScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormSales>(TTabModuleID::tmJxcSales);
    TJxcDlgSales_UI::InstallListHooks();
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcSalesStateScreensSetup::Register();
    TJxcReturnMoneyScreensSetup::Register();
}
