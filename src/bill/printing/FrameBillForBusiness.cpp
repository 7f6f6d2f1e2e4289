#include "bill/printing/FrameBillForBusiness.h"

#include "address/ExpressAddress.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/BillPrinter.h"
#include "bill/screens/BillPanel.h"
#include "utils/system/xWin.h"
#include "utils/text/xStr.h"

#include <exception>

bool TFrameBillForBusiness::PrintDocument(int)
{
    return false;
}

bool TFrameBillForBusiness::PrintDocument_Manual()
{
    SetActiveBlock(nullptr);
    int copies = 1;
    if (!ShowDialog_SelectSlipPrinter(copies))
        return false;
    return PrintDocument(copies);
}

bool TFrameBillForBusiness::Try_IncreaseGoodsPackageNo_AfterCopy()
{
    if (!Try_IncreaseGoodsPackageNo())
        return false;
    BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
    return true;
}

bool TFrameBillForBusiness::PrintPaperCopies(int ACopiesCount)
{
    TBill* bill = CurrentBill();
    const TBillTemplate* t = CurrentTemplate();
    if (!bill || !t)
        return false;
    // The PDF printer needs its folder before anything is saved.
    TBillPrinter::SetPrinterName(bill->LastPrinterName);
    if (TBillPrinter::IsPdfPrinter() && !TPdfPrinterOutput::EnsureFolder(window()))
        return false;
    if (!ConfirmBeforePrint())
        return false;
    Sub_SaveTemplate_BeforePrint();
    if (bill->IsEnabledModule_Address() && ExpressAddressList()) {
        ExpressAddressList()->SaveAddressRecord(SenderAddressRecord(), true);
        ExpressAddressList()->SaveAddressRecord(ReceiverAddressRecord(), false);
    }
    SaveHotData();
    Sub_SetPrinterParams();
    QString error;
    try {
        for (int i = 0; i < ACopiesCount; ++i) {
            const QString fileTitle = TPdfPrinterOutput::FileTitle(t->TemplateName, _ReceiverName());
            if (!TBillPrinter::PrintSheet(BillPanel1->Sheet(), GetPrinterTitle(), fileTitle)) {
                error = TBillPrinter::LastError();
                if (error.isEmpty())
                    error = QStringLiteral("打印机拒绝了打印任务。");
                break;
            }
            AfterCopyPrinted();
            Try_IncreaseGoodsPackageNo_AfterCopy();
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty())
        return true;
    TxWin::MsgBox(QStringLiteral("打印失败，原因如下：\n\n%1").arg(error), QStringLiteral("错误提示"), 16);
    return false;
}
