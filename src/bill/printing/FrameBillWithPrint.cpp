#include "bill/printing/FrameBillWithPrint.h"

#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/engine/BillTemplate.h"
#include "bill/engine/DlgSelectSlipPrinter.h"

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
