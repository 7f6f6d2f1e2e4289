#include "bill/printing/FrameBillForBusiness.h"

#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/screens/BillPanel.h"
#include "utils/system/xWin.h"
#include "utils/text/xStr.h"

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

bool TFrameBillForBusiness::PrintPaperCopies(int ACopiesCount)
{
    TBill* bill = CurrentBill();
    TBillTemplate* t = nullptr;
    FindAndReload(TemplateID(), t);
    if (!bill || !t)
        return false;
    // The PDF printer needs its folder before anything is saved.
    TBillPrinter::SetPrinterName(bill->LastPrinterName);
    if (TBillPrinter::IsPdfPrinter() && !TPdfPrinterOutput::EnsureFolder(window()))
        return false;
    if (!ConfirmBeforePrint())
        return false;
    TBillPrintJob job(BillPanel1->Sheet(), *t, *bill);
    job.Sender = SenderAddressRecord();
    job.Receiver = ReceiverAddressRecord();
    job.ReceiverRemark = PastedRemarkFor(job.Receiver);
    job.HotData = &HotDataList();
    job.KeepsExpressTrack = KeepsExpressTrack();
    job.JobTitle = GetPrinterTitle();
    job.BatchRowFields = BatchRowFields();
    job.PrintCopy = &TBillPrinter::PrintJobCopy;
    job.AfterCopy = [this](int ATrackID) { AfterCopyPrinted(ATrackID); };
    SetUpPrintJob(job);
    const bool ok = job.Run(ACopiesCount);
    BillPanel1->update();
    if (ok)
        return true;
    TxWin::MsgBox(
        QStringLiteral("打印失败，原因如下：\n\n%1").arg(job.LastError), QStringLiteral("错误提示"), 16);
    return false;
}
