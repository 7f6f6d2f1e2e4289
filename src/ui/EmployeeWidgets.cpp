#include "ui/EmployeeWidgets.h"

#include "app/Employee.h"
#include "data/widgets/DBGridEhHelper.h"
#include "utils/widgets/ComboBoxHelper.h"

#include <QComboBox>

void TEmployeePermissionUI::TryHideColumn_ForGoods(TDBGridEh* AGrid)
{
    if (AGrid && !AllowShowCost())
        TDBGridEhHelper::SetColumnsVisible(AGrid, QStringLiteral("CostPrice,Calc_StockMoney"), false);
}

void TEmployeePermissionUI::TryHideColumn_ForSales(TDBGridEh* AGrid)
{
    if (AGrid && !AllowShowCost())
        TDBGridEhHelper::SetColumnsVisible(
            AGrid, QStringLiteral("GoodsCostMoney,OtherCostMoney,Profit"), false);
}

void TEmployeeComboBox::FillCbo(QComboBox* ACombo)
{
    if (!ACombo)
        return;
    ACombo->clear();
    TEmployeeList list;
    list.LoadRecords_All();
    for (int i = 0; i < list.Count(); ++i)
        TCustomComboBoxHelper::AddItemWithID(*ACombo, list.Items(i)->EmployeeName, list.Items(i)->EmployeeID);
    TCustomComboBoxHelper::SetItemIndex_Safe(*ACombo, ACombo->count() > 0 ? 0 : -1);
}

void TEmployeeComboBox::FillCbo_1(QComboBox* ACombo)
{
    if (!ACombo)
        return;
    ACombo->clear();
    TCustomComboBoxHelper::AddItemWithID(*ACombo, TEmployeeDB::GetEmployeeName_ByEmployeeID(1), 1);
    ACombo->setCurrentIndex(0);
}
