#include "bill/printing/model/BillPrintJob.h"

#include "address/ExpressAddress.h"
#include "bill/model/BillField.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/model/GoodsPackageNo.h"
#include "bill/printing/model/HotData.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "utils/text/DateTimeValue.h"

#include <exception>

TBillPrintJob::TBillPrintJob(TBillSheet& ASheet, TBillTemplate& ATemplate, const TBill& ABill)
    : FSheet(ASheet)
    , FTemplate(ATemplate)
    , FBill(ABill)
{
}

TExpressTrackBillValues TBillPrintJob::CopyValues() const
{
    TExpressTrackBillValues v;
    v.TemplateID = FTemplate.TemplateID;
    v.Sender = Sender;
    v.Receiver = Receiver;
    v.EBuyerID = FSheet.Fields.Values(QStringLiteral("买家ID"));
    v.EOrderID = FSheet.Fields.Values(QStringLiteral("订单编号"));
    v.GoodsContent = FSheet.GetVisibleFieldValueAsString(QStringLiteral("货物内容"));
    v.GoodsQty = FSheet.GetVisibleFieldValueAsString(QStringLiteral("件数"));
    v.Remark = FSheet.GetVisibleFieldValueAsString(QStringLiteral("固定备注1"));
    v.InnerValuesText = FSheet.BlocksValues();
    return v;
}

void TBillPrintJob::WriteTemplate(
    TBillTemplate& ATemplate, const TBillSheet& ASheet, const QStringList& ABatchRowFields)
{
    ATemplate.LastInnerValues = ASheet.Fields.ValuesText_Keeping(ATemplate.LastInnerValues, ABatchRowFields);
    ATemplate.DB_Update_LastInnerValues();
    if (ASheet.PaperWidthMM() != ATemplate.PaperWidthMM
        || ASheet.PaperHeightMM() != ATemplate.PaperHeightMM) {
        ATemplate.PaperWidthMM = ASheet.PaperWidthMM();
        ATemplate.PaperHeightMM = ASheet.PaperHeightMM();
        ATemplate.DB_Update_PaperWidthMM_PaperHeightMM();
    }
    ATemplate.BlocksConfig = ASheet.BlocksConfig();
    ATemplate.DB_Update_BlockConfigs();
    ATemplate.LastPrintedDateTime = dtv::Now();
    ATemplate.TotalPrintedCount += 1;
    ATemplate.DB_Update_PrintedDateTimeAndCount();
}

void TBillPrintJob::WriteHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID)
{
    const TBillFieldList& fields = ASheet.Fields;
    for (int i = 0; i < fields.Count(); ++i) {
        auto* f = dynamic_cast<TBillField_String*>(fields[i]);
        if (!f || !f->IsCombo)
            continue;
        const QString value = f->AsString().trimmed();
        if (!value.isEmpty())
            AList.Try_AddNewData_SaveToDB(ABillID, f->FieldName, value);
    }
}

bool TBillPrintJob::SaveTemplateAsPrinted(TBillTemplate& ATemplate, TBillSheet& ASheet)
{
    if (!TAnyDBTransaction::Run(AnyDB(), [&] {
            WriteTemplate(ATemplate, ASheet);
            return true;
        }))
        return false;
    ASheet.MarkDesignSaved();
    return true;
}

bool TBillPrintJob::SaveHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID)
{
    return TAnyDBTransaction::Run(AnyDB(), [&] {
        WriteHotData(AList, ASheet, ABillID);
        return true;
    });
}

void TBillPrintJob::SaveBeforePrint()
{
    WriteTemplate(FTemplate, FSheet, BatchRowFields);
    if (FBill.IsEnabledModule_Address() && ExpressAddressList()) {
        ExpressAddressList()->SaveAddressRecord(Sender, true);
        ExpressAddressList()->SaveAddressRecord(Receiver, false, ReceiverRemark);
    }
    if (SaveExtraBeforePrint)
        SaveExtraBeforePrint();
    if (HotData)
        WriteHotData(*HotData, FSheet, FBill.BillID);
}

int TBillPrintJob::SaveRecordToDB(const TExpressTrackBillValues& AValues, bool AReport)
{
    return TExpressTrack::SaveFromBill(AValues, AReport);
}

int TBillPrintJob::SaveCopyRecord()
{
    // The copy's writes are stored together or not at all.
    int trackID = 0;
    if (!TAnyDBTransaction::Run(AnyDB(), [&] { return (trackID = SaveRecord(CopyValues())) > 0; }))
        trackID = 0;
    return trackID;
}

void TBillPrintJob::NextPackageNo()
{
    const QString name = QStringLiteral("件号");
    if (!FSheet.IsExistBlock_ByFieldName(name))
        return;
    FSheet.Fields.SetValues(name, TGoodsPackageNo::GetNextText(FSheet.Fields.Values(name)));
    FSheet.RepaintAllBlocks_WhenInnerChanged();
}

bool TBillPrintJob::CheckTextsFit(QString& AErrorText) const
{
    AErrorText.clear();
    const bool toBook = FBill.IsEnabledModule_Address() && ExpressAddressList();
    if (!toBook && !SaveRecord)
        return true;
    const TExpressTrackBillValues v = CopyValues();
    if (!TExpressAddress::CheckFits(v.Sender, QStringLiteral("发件人"), AErrorText)
        || !TExpressAddress::CheckFits(v.Receiver, QStringLiteral("收件人"), AErrorText))
        return false;
    if (!SaveRecord)
        return true;
    return TColumnFit::Check(
               QStringLiteral("货物内容"), v.GoodsContent, TExpressTrack::GoodsContentLength, AErrorText)
        && TColumnFit::Check(QStringLiteral("件数"), v.GoodsQty, TExpressTrack::GoodsQtyLength, AErrorText)
        && TColumnFit::Check(QStringLiteral("备注"), v.Remark, TExpressTrack::RemarkLength, AErrorText);
}

bool TBillPrintJob::Run(int ACopies)
{
    LastError.clear();
    TrackIDs.clear();
    // The waybill would print what the book and the record then keep cut.
    if (!CheckTextsFit(LastError))
        return false;
    TAnyDBTransaction::TFailure failure;
    try {
        if (!TAnyDBTransaction::Run(
                AnyDB(),
                [this](TAnyDBTransaction::TFailure&) {
                    SaveBeforePrint();
                    return true;
                },
                &failure)) {
            LastError = failure.Reason;
            return false;
        }
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
        return false;
    }
    FSheet.MarkDesignSaved();
    const TBillPageSetup page = TBillPageSetup::Make(FTemplate, FBill);
    page.ApplyToSheet(FSheet);
    try {
        for (int i = 0; i < ACopies; ++i) {
            const QString fileTitle = TPdfPrinterOutput::FileTitle(FTemplate.TemplateName, Receiver.Name());
            QString error;
            if (BeforeCopy && !BeforeCopy(error)) {
                LastError = error;
                return false;
            }
            if (!PrintCopy || !PrintCopy(FSheet, page, JobTitle, fileTitle, error)) {
                LastError = error.isEmpty() ? QStringLiteral("打印机拒绝了打印任务。") : error;
                return false;
            }
            const int trackID = SaveRecord ? SaveCopyRecord() : 0;
            if (SaveRecord)
                TrackIDs << trackID;
            if (AfterCopy)
                AfterCopy(trackID);
            NextPackageNo();
        }
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
    }
    return LastError.isEmpty();
}
