#include "inventory/documents/screens/JxcFormSales.h"

#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

PP_REGISTER_CLASS(TJxcFormSales);

TJxcFormSales::TJxcFormSales(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormSales"));
    setWindowTitle(QStringLiteral("销售单"));
    frmSales = new TJxcFrameSalesGrid(this);
    TControlHelper::SetAlign(frmSales, alClient);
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
}
