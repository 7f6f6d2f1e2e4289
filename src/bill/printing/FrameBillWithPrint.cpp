#include "bill/printing/FrameBillWithPrint.h"

#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"

bool TFrameBillWithPrint::ShowDialog_SelectSlipPrinter(int& ACopiesCount)
{
    ACopiesCount = 1;
    return TDlgSelectSlipPrinter_UI::Show(window(), TemplateID(), ACopiesCount, &BillPanel1->Sheet());
}

QString TFrameBillWithPrint::GetPrinterTitle() const
{
    const TBill* bill = CurrentBill();
    const TBillTemplate* t = CurrentTemplate();
    if (!bill || !t)
        return QString();
    if (bill->BillID == 1001 || bill->BillID == 1002)
        return QStringLiteral("%1 - %2").arg(t->TemplateName, _ReceiverName());
    return t->TemplateName;
}
