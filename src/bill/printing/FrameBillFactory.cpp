#include "bill/printing/FrameBillFactory.h"

#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/BillPanel.h"
#include "utils/widgets/ControlHelper.h"

#include "bill/printing/FrameBillForBank.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/printing/FrameBillForExpress.h"

TFrameBillForBusiness* TFrameBillFactory::CreateFrame_ByBillID(QWidget* AOwner, int ABillID)
{
    switch (ABillID) {
    case 1001:
        return new TFrameBillForExpress(AOwner);
    case 2001:
    case 2002:
    case 2003:
    case 2004:
    case 2021:
    case 2022:
        return new TFrameBillForBank(AOwner);
    case 3001:
    case 3003:
        return new TFrameBillForEnterprise(AOwner);
    default:
        return nullptr;
    }
}

TFrameBillForBusiness* TFrameBillFactory::CreateFrame_ForStoredPrint(
    QWidget* AOwner, int ATemplateID, const QString& AValuesText)
{
    const TBillTemplateList* list = BillTemplateList();
    const TBillTemplate* t = list ? list->Find_ByTemplateID(ATemplateID) : nullptr;
    if (!t)
        return nullptr;
    TFrameBillForBusiness* f = CreateFrame_ByBillID(AOwner, t->BillID);
    if (!f)
        return nullptr;
    TControlHelper::SetAlign(f, alClient);
    f->show();
    f->SetBillID(t->BillID);
    f->SetTemplateID(t->TemplateID);
    f->BillPanel1->Sheet().SetBlocksValues(AValuesText);
    f->BillPanel1->Sheet().RepaintAllBlocks_Force();
    return f;
}
