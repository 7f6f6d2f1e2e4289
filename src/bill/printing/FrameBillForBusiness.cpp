#include "bill/printing/FrameBillForBusiness.h"

#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/model/BillPrintJob.h"
#include "bill/screens/BillPanel.h"
#include "utils/system/UiServices.h"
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

TBillPageSetup::TFaults TFrameBillForBusiness::PageFaults()
{
    TBill* bill = CurrentBill();
    TBillTemplate* t = nullptr;
    FindAndReload(TemplateID(), t);
    if (!bill || !t)
        return {};
    return TBillPageSetup::Make(*t, *bill).PageFaults(BillPanel1->Sheet());
}

QStringList TFrameBillForBusiness::UnprintableBarcodes()
{
    return BillPanel1->Sheet().UnprintableBarcodes();
}

bool TFrameBillForBusiness::AskPrintUnreadable(const QStringList& ANames, const QStringList& ABarcodes,
    const QList<QStringList>& ADrawnOver, const QStringList& ASmallFont)
{
    if (ANames.isEmpty() && ABarcodes.isEmpty() && ADrawnOver.isEmpty() && ASmallFont.isEmpty())
        return true;
    const QString quoted = QStringLiteral("”、“");
    QStringList says;
    if (!ANames.isEmpty())
        says << QStringLiteral("“%1”的内容太长，纸边或格子放不下，只能印成很小的字（小于6磅），可能看不清。"
                               "\n\n请缩短内容或调大模板中的方框。")
                    .arg(ANames.join(quoted));
    if (!ASmallFont.isEmpty())
        says << QStringLiteral("“%1”的字号小于6磅，印出来可能看不清。\n\n请在模板设计中调大字号。")
                    .arg(ASmallFont.join(quoted));
    if (!ABarcodes.isEmpty())
        says << QStringLiteral("“%1”的内容不能印成条码（条码只能是英文字母、数字和符号），"
                               "打印出来没有这个条码。\n\n请改正内容。")
                    .arg(ABarcodes.join(quoted));
    if (!ADrawnOver.isEmpty()) {
        QStringList pairs;
        for (const QStringList& pair : ADrawnOver)
            pairs << QStringLiteral("“%1”").arg(pair.join(QStringLiteral("”和“")));
        says << QStringLiteral("%1的文字会印在一起，互相压住，可能看不清。"
                               "\n\n请缩短内容，或在模板设计中把这些方框挪开。")
                    .arg(pairs.join(QStringLiteral("、")));
    }
    says << QStringLiteral("仍然打印吗？");
    return Ui().MessageBox(says.join(QStringLiteral("\n\n")), QString(),
               MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes;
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
    // A text the paper's edge keeps from growing prints whole but too small
    // to read, texts drawn over each other cover each other, a barcode of
    // letters no bars carry prints not at all: the user says
    // whether it goes out so (a batch asks once for all its rows before its
    // first one).
    if (!FUnreadableAnswered) {
        const TBillPageSetup::TFaults faults = PageFaults();
        if (!AskPrintUnreadable(faults.Unreadable, UnprintableBarcodes(), faults.DrawnOver, faults.SmallFont))
            return false;
    }
    TBillPrintJob job(BillPanel1->Sheet(), *t, *bill);
    job.Sender = SenderAddressRecord();
    job.Receiver = ReceiverAddressRecord();
    job.HotData = &HotDataList();
    job.KeepsExpressTrack = KeepsExpressTrack();
    job.JobTitle = GetPrinterTitle();
    job.BatchRowFields = BatchRowFields();
    job.PrintCopy = &TBillPrinter::PrintJobCopy;
    job.AfterCopy = [this](int ATrackID) { AfterCopyPrinted(ATrackID); };
    SetUpPrintJob(job);
    const bool ok = job.Run(ACopiesCount);
    BillPanel1->update();
    if (ok) {
        KeepShownValues();
        return true;
    }
    TxWin::MsgBox(
        QStringLiteral("打印失败，原因如下：\n\n%1").arg(job.LastError), QStringLiteral("错误提示"), 16);
    return false;
}
