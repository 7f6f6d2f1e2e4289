#include "inventory/documents/screens/JxcFormReturnAccountChange.h"

#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

PP_REGISTER_CLASS(TJxcFormReturn);
PP_REGISTER_CLASS(TJxcFormAccountChange);

TJxcFormReturn::TJxcFormReturn(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormReturn"));
    setWindowTitle(QStringLiteral("退货单"));
    frmReturn = new TJxcFrameReturnGrid(this);
    TControlHelper::SetAlign(frmReturn, alClient);
}

void TJxcFormReturn::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormReturn::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmReturn->LoadRecords_All();
}

TJxcFormAccountChange::TJxcFormAccountChange(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormAccountChange"));
    setWindowTitle(QStringLiteral("收入支出"));
    frmAccountChange = new TJxcFrameAccountChangeGrid0(this);
    TControlHelper::SetAlign(frmAccountChange, alClient);
    // The all-kinds list adds other income and expense itself.
    frmAccountChange->btnAddOtherIn->setVisible(true);
    frmAccountChange->btnAddOtherOut->setVisible(true);
}

void TJxcFormAccountChange::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormAccountChange::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmAccountChange->LoadRecords_All();
}

void TJxcReturnMoneyScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormReturn>(TTabModuleID::tmJxcReturn);
    TModuleFormRegistry::Register<TJxcFormAccountChange>(TTabModuleID::tmJxcAccountChange);
    // The income and expense window is this tab until a window of its own is built.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"), [] {
        if (TFrameTabs* tabs = FrameTabs())
            tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcAccountChange);
    });
    TJxcDlgBusinessRecords_UI::Install();
}
