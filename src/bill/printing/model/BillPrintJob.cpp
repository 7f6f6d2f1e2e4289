/*
 * Carries out a print: checks, one transaction for all that is remembered, then the copies. Run
 * first has the texts and the paper checked, then stores template, address book, extra data and
 * remembered values through SaveBeforePrint, and prints only after that has succeeded. Each copy
 * is then printed, recorded in a transaction of its own and followed by the next package number.
 * The template and the lists are caches of the database, so each failed save has to put them back
 * to what is stored. StoredLength and the check methods find values too long for their columns
 * before any of this begins.
 */
#include "bill/printing/model/BillPrintJob.h"

#include "address/ExpressAddress.h"
#include "bill/model/BillField.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/model/BillAccount.h"
#include "bill/printing/model/BillPartyFields.h"
#include "bill/printing/model/GoodsPackageNo.h"
#include "bill/printing/model/HotData.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xWin.h"
#include "utils/text/DateTimeValue.h"

#include <exception>

TBillPrintJob::TBillPrintJob(TBillSheet& ASheet, TBillTemplate& ATemplate, const TBill& ABill)
    : FSheet(ASheet)
    , FTemplate(ATemplate)
    , FBill(ABill)
{
}

// Read anew for each copy, so a record holds what the sheet shows at that moment, the current
// package number included. The two IDs count even when hidden; goods, quantity and remark count
// only when visible.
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

// Belongs inside a transaction. It stops at the first failed write with ATemplate already partly
// changed, so the callers keep a copy and put it back.
bool TBillPrintJob::WriteTemplate(
    TBillTemplate& ATemplate, const TBillSheet& ASheet, const QStringList& ABatchRowFields)
{
    ATemplate.LastInnerValues = ASheet.Fields.ValuesText_Keeping(ATemplate.LastInnerValues, ABatchRowFields);
    if (!ATemplate.DB_Update_LastInnerValues())
        return false;
    if (ASheet.PaperWidthMM() != ATemplate.PaperWidthMM
        || ASheet.PaperHeightMM() != ATemplate.PaperHeightMM) {
        ATemplate.PaperWidthMM = ASheet.PaperWidthMM();
        ATemplate.PaperHeightMM = ASheet.PaperHeightMM();
        if (!ATemplate.DB_Update_PaperWidthMM_PaperHeightMM())
            return false;
    }
    // The design as printed is kept only when the user changed it: an
    // untouched one keeps its text and check code.
    if (ASheet.IsDesignChanged()) {
        ATemplate.BlocksConfig = ASheet.BlocksConfig();
        if (!ATemplate.DB_Update_BlockConfigs())
            return false;
    }
    ATemplate.LastPrintedDateTime = dtv::Now();
    // Counted once per save, not per copy: a run of three copies adds 1.
    ATemplate.TotalPrintedCount += 1;
    return ATemplate.DB_Update_PrintedDateTimeAndCount();
}

bool TBillPrintJob::WriteHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID)
{
    const TBillFieldList& fields = ASheet.Fields;
    for (int i = 0; i < fields.Count(); ++i) {
        // Only string fields marked as combo have remembered values; other fields are passed over.
        // The first value that cannot be stored ends the loop, and the caller's transaction fails
        // with it.
        auto* f = dynamic_cast<TBillField_String*>(fields[i]);
        if (!f || !f->IsCombo)
            continue;
        const QString value = f->AsString().trimmed();
        if (!AList.Try_AddNewData_SaveToDB(ABillID, f->FieldName, value))
            return false;
    }
    return true;
}

bool TBillPrintJob::SaveTemplateAsPrinted(TBillTemplate& ATemplate, TBillSheet& ASheet)
{
    // The cached template holds what is stored when the run is rolled back.
    const TBillTemplate kept = ATemplate;
    if (!TAnyDBTransaction::Run(AnyDB(), [&] { return WriteTemplate(ATemplate, ASheet); })) {
        ATemplate = kept;
        return false;
    }
    // Only after the transaction has succeeded: otherwise the design stays marked as changed and
    // the next attempt writes it again.
    ASheet.MarkDesignSaved();
    return true;
}

bool TBillPrintJob::SaveHotData(TBillHotDataList& AList, const TBillSheet& ASheet, int ABillID)
{
    if (TAnyDBTransaction::Run(AnyDB(), [&] { return WriteHotData(AList, ASheet, ABillID); }))
        return true;
    // The list may have taken in values before the failure; reading them again drops what was
    // rolled back.
    AList.LoadFromDB_ByBillID(ABillID);
    return false;
}

// Runs inside the transaction of Run, so a false from any step undoes the steps before it.
bool TBillPrintJob::SaveBeforePrint()
{
    if (!WriteTemplate(FTemplate, FSheet, BatchRowFields))
        return false;
    if (FBill.IsEnabledModule_Address() && ExpressAddressList()) {
        TExpressAddressList& book = *ExpressAddressList();
        // A party without a valid name and address is skipped and does not stop the print; a
        // failed save does.
        if (Sender.IsValid_Name_Address() && !book.SaveAddressRecord(Sender, true))
            return false;
        if (Receiver.IsValid_Name_Address() && !book.SaveAddressRecord(Receiver, false))
            return false;
    }
    if (SaveExtraBeforePrint && !SaveExtraBeforePrint())
        return false;
    // Without a list of remembered values there is nothing to store, which counts as success.
    return !HotData || WriteHotData(*HotData, FSheet, FBill.BillID);
}

int TBillPrintJob::SaveRecordToDB(const TExpressTrackBillValues& AValues)
{
    // A failure is reported by the job, which also sees a refused commit.
    return TExpressTrack::SaveFromBill(AValues, false);
}

int TBillPrintJob::SaveCopyRecord()
{
    // The copy's writes are stored together or not at all. The copy is
    // printed either way: a record that was not kept is said, never hidden.
    int trackID = 0;
    TAnyDBTransaction::TFailure failure;
    if (TAnyDBTransaction::Run(
            AnyDB(),
            [&](TAnyDBTransaction::TFailure& AFailure) {
                // Only a key above 0 means the record was stored; anything else fails the
                // transaction.
                if ((trackID = SaveRecord(CopyValues())) > 0)
                    return true;
                AFailure.Reason = AnyDB().LastExceptionMessage;
                return false;
            },
            &failure))
        return trackID;
    zBasicTextFileLog::WriteLog_Auto(
        QStringLiteral("TBillPrintJob.SaveCopyRecord 时出错：") + failure.Reason);
    TxWin::MsgBox(QStringLiteral("%1已经打印，但打印记录没有保存，原因如下：\n\n%2\n\n收件人：%3")
                      .arg(FBill.BillName, failure.Reason, Receiver.Name()),
        QStringLiteral("打印记录保存失败"), 48);
    // trackID can already hold a key when the commit is refused, so 0 is returned here instead of
    // the variable.
    return 0;
}

void TBillPrintJob::NextPackageNo()
{
    const QString name = QStringLiteral("件号");
    if (!FSheet.IsExistBlock_ByFieldName(name))
        return;
    // Called after the copy's record is written, so the record keeps the number that was printed.
    // It also runs after the last copy: two copies leave the sheet on the third number.
    FSheet.Fields.SetValues(name, TGoodsPackageNo::GetNextText(FSheet.Fields.Values(name)));
    FSheet.RepaintAllBlocks_WhenInnerChanged();
}

// A value may go to several columns, so the narrowest one counts; 0 means that no column keeps the
// field.
int TBillPrintJob::StoredLength(const TBill& ABill, const TBillField& AField, bool AKeepsExpressTrack)
{
    const QString& name = AField.FieldName;
    int width = 0;
    // Widths of 0 are ignored. Taking 0, 500, 50 and 200 in turn leaves 50.
    const auto take = [&width](int AWidth) {
        if (AWidth > 0 && (width == 0 || AWidth < width))
            width = AWidth;
    };
    if (const auto* s = dynamic_cast<const TBillField_String*>(&AField); s && s->IsCombo)
        take(TBillHotDataList::InnerValueLength);
    if (ABill.IsEnabledModule_Address())
        take(TBillPartyFields::StoredLength(name));
    if (AKeepsExpressTrack) {
        const struct {
            const char16_t* Name;
            int Width;
        } track[] = {{u"货物内容", TExpressTrack::GoodsContentLength},
            {u"件数", TExpressTrack::GoodsQtyLength}, {u"固定备注1", TExpressTrack::RemarkLength},
            {u"订单编号", TExpressTrack::EOrderIDLength}, {u"买家ID", TExpressTrack::EOrderIDLength}};
        for (const auto& t : track)
            if (name == QString::fromUtf16(t.Name))
                take(t.Width);
    }
    if (ABill.IsEnabledModule_Account())
        for (const TBillAccountButtonConfig& c : ABill.BillAccountButtonConfigs) {
            // A button without a nickname or a party is left out, so its fields set no limit.
            if (c.NickName.isEmpty() || c.PartyName.isEmpty())
                continue;
            const auto names = TAccountRecord::FieldNamesOf(c);
            // The test for an empty name keeps a field without a name from matching a value the
            // bill does not have.
            for (int i = 0; i < TAccountRecord::FieldCount; ++i)
                if (!names[size_t(i)].isEmpty() && names[size_t(i)] == name)
                    take(TAccountRecord::FieldLength(i));
        }
    return width;
}

bool TBillPrintJob::CheckTextsFit(QString& AErrorText) const
{
    if (!CheckRecordTextsFit(AErrorText))
        return false;
    // Each shown value a column keeps, named as the form names it.
    for (int i = 0; i < FSheet.Fields.Count(); ++i) {
        const TBillField* f = FSheet.Fields[i];
        // A hidden field gets width 0 and is not checked here. The text is measured trimmed, as
        // WriteHotData stores it.
        const int width = FSheet.IsVisibleField(f) ? StoredLength(FBill, *f, KeepsExpressTrack) : 0;
        if (width > 0 && !TColumnFit::Check(f->FieldName, f->AsString().trimmed(), width, AErrorText))
            return false;
    }
    return true;
}

// Checks the composed values, which the check by field cannot do: address parts may each fit while
// the joined address is too long.
bool TBillPrintJob::CheckRecordTextsFit(QString& AErrorText) const
{
    AErrorText.clear();
    const bool toBook = FBill.IsEnabledModule_Address() && ExpressAddressList();
    if (!toBook && !SaveRecord)
        return true;
    const TExpressTrackBillValues v = CopyValues();
    if (!TExpressAddress::CheckFits(v.Sender, QStringLiteral("发件人"), AErrorText)
        || !TExpressAddress::CheckFits(v.Receiver, QStringLiteral("收件人"), AErrorText))
        return false;
    // With the address book alone, the two parties are all that is stored.
    if (!SaveRecord)
        return true;
    return TColumnFit::Check(
               QStringLiteral("货物内容"), v.GoodsContent, TExpressTrack::GoodsContentLength, AErrorText)
        && TColumnFit::Check(QStringLiteral("件数"), v.GoodsQty, TExpressTrack::GoodsQtyLength, AErrorText)
        && TColumnFit::Check(QStringLiteral("备注"), v.Remark, TExpressTrack::RemarkLength, AErrorText);
}

// True means that all copies were printed; a copy whose record could not be stored does not change
// that. With ACopies at 0 the data is still saved and the result is true. When a later copy fails,
// the earlier ones stay printed and recorded, and TrackIDs holds their keys.
bool TBillPrintJob::Run(int ACopies)
{
    LastError.clear();
    TrackIDs.clear();
    // The waybill would print what the book and the record then keep cut.
    if (!CheckTextsFit(LastError))
        return false;
    // A page the printer cannot take is refused before anything is stored.
    if (!TBillPageSetup::Make(FTemplate, FBill).CheckPaper(FTemplate.TemplateName, LastError))
        return false;
    // The template, the book, the accounts and the remembered values are
    // stored before the first copy; when they cannot be, nothing is printed
    // and the caches are put back to what is stored, for the retry.
    const TBillTemplate keptTemplate = FTemplate;
    // The marks must be taken before the transaction, while the cache still agrees with the
    // database. Without the address module the vector stays empty and nothing is restored later.
    std::vector<TExpressAddressList::TCacheMark> keptBook;
    if (FBill.IsEnabledModule_Address() && ExpressAddressList())
        keptBook = {
            ExpressAddressList()->MarkCache(Sender, true), ExpressAddressList()->MarkCache(Receiver, false)};
    TAnyDBTransaction::TFailure failure;
    bool saved = false;
    // An exception leaves saved at false, so it takes the same way back as a refused save.
    try {
        saved = TAnyDBTransaction::Run(
            AnyDB(),
            [this](TAnyDBTransaction::TFailure& AFailure) {
                if (SaveBeforePrint())
                    return true;
                AFailure.Reason = AnyDB().LastExceptionMessage;
                return false;
            },
            &failure);
        if (!saved)
            LastError = QStringLiteral("保存失败，没有打印！\r\n\r\n") + failure.Reason;
    } catch (const std::exception& e) {
        LastError = QString::fromUtf8(e.what());
    }
    if (!saved) {
        FTemplate = keptTemplate;
        // Undone in reverse order, so where both marks cover the same entry the one taken first
        // has the last word.
        for (auto it = keptBook.rbegin(); it != keptBook.rend(); ++it)
            ExpressAddressList()->RestoreCache(*it);
        if (AfterRollback)
            AfterRollback();
        if (HotData)
            HotData->LoadFromDB_ByBillID(FBill.BillID);
        return false;
    }
    FSheet.MarkDesignSaved();
    // Made again after saving, because WriteTemplate may have taken over a new paper size from the
    // sheet.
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
            // A missing PrintCopy counts as a refusal and gets the general message, as does a
            // failure without a text of its own.
            if (!PrintCopy || !PrintCopy(FSheet, page, JobTitle, fileTitle, error)) {
                LastError = error.isEmpty() ? QStringLiteral("打印机拒绝了打印任务。") : error;
                return false;
            }
            const int trackID = SaveRecord ? SaveCopyRecord() : 0;
            // A failed record adds 0, which keeps the list in step with the copies: 11, 0, 12
            // means that the second copy has no record.
            if (SaveRecord)
                TrackIDs << trackID;
            if (AfterCopy)
                AfterCopy(trackID);
            NextPackageNo();
        }
    } catch (const std::exception& e) {
        // Ends the remaining copies. What was printed and stored before stays as it is.
        LastError = QString::fromUtf8(e.what());
    }
    return LastError.isEmpty();
}
