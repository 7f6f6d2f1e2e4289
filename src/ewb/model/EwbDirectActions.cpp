/*
 * Gets waybill numbers from couriers asked directly, prints their labels and gives numbers back. A
 * master print checks, commits a request row, posts, stores the numbers of the answer, and then
 * draws. The drawing host calls a writer that adds the sheet's values and picture to the stored
 * record. Courier classes fill in the steps of this sequence and pass results on through their
 * HTTP client and FOutput. Child actions work from the master's record, and cancel actions mark
 * the record before they post. The host has to be installed and the actions registered before use.
 */
#include "ewb/model/EwbDirectActions.h"

#include "app/App.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/EwbPictureUtils.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ewb/model/EwbAsked.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace ewbdirectactions_detail {

// A local static is built at the first call, so Install does not depend on the order in which
// other static objects are set up. It holds an empty function until then, which Print reports as
// NoHost.
TEwbLabelPrinter::THost& Host()
{
    static TEwbLabelPrinter::THost host;
    return host;
}

// Record times come from the application's clock; dtv::Now() steps in when there is no TApp
// object, so a record can still be dated.
TDateTime NowDateTime()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

// The field itself says where the value goes, so the name stays empty. ValueOf compares names just
// for TEwbLabelField::Named.
TEwbLabelValue V(TEwbLabelField AField, const QString& AValue)
{
    return {AField, AValue, QString()};
}

// For label fields that are known by their text alone. The spelling of AFieldName is the key, and
// two spellings are two fields.
TEwbLabelValue Named(const QString& AFieldName, const QString& AValue)
{
    return {TEwbLabelField::Named, AValue, AFieldName};
}

// The client's new-number request for the asked row of AOrderNo; its
// failure lines on failure.
template <class TClient> bool Posted(TClient& AClient, const QString& AOrderNo, QStringList& AErrorLines)
{
    // The order number must be set before the post: it is the one the request row was written
    // with, which ties the answer to that row. AErrorLines is replaced on failure and left
    // untouched on success.
    AClient.AskedOrderNo = AOrderNo;
    if (AClient.Post_ForGetEwbNo())
        return true;
    AErrorLines = AClient.FErrorList;
    return false;
}

// %1 is the courier's name, %2 the label being worked on and %3 the total. They are filled by
// chained arg() calls, each of which replaces the lowest marker left, so the order of the calls
// matters.
const QString kWaitingText = QStringLiteral("正在打印%1电子面单...（第%2/%3张）");

// The caller's box: the failure lines joined by line breaks.
int Box(QWidget* ACaller, const QStringList& ALines, const QString& ACaption, int AFlags)
{
    return TProcedure::MsgBox(ACaller, ALines.join(QLatin1Char('\n')), ACaption, AFlags);
}

// The label's picture in the record's place, sent to the LAN master; its
// path, or "" when it could not be saved.
[[nodiscard]] QString SaveJpg(const TExpressTrack& ATrack, TBillSheet& ASheet)
{
    // The upload comes after a successful save because it reads the file at that path. Its outcome
    // does not change the result: the path is returned once the picture is on disk.
    const QString path = ATrack.MakeJpgFilePath();
    if (path.isEmpty() || !ASheet.SavePreviewJpgToFile(path))
        return QString();
    TEwbPictureUtils::Try_UploadJpgToMaster(path);
    return path;
}

// The label's record with the sheet's values, written by AWrite in one
// transaction, then its picture: the TrackID, or 0 (logged) when not stored.
[[nodiscard]] int StoreLabelTrack(
    TExpressTrack& ATrack, TBillSheet& ASheet, QString& AJpgFilePath, const std::function<bool()>& AWrite)
{
    // Cleared first, so that a failed store cannot leave the path of an earlier picture with the
    // caller.
    AJpgFilePath.clear();
    // The values must be in the track before AWrite runs, since AWrite stores the track. They are
    // also what later marks the record as drawn, see IsLabelless.
    ATrack.InnerValuesText = ASheet.BlocksValues();
    bool stored = false;
    // An exception becomes an ordinary failure with its text in LastErrorText. When AWrite just
    // returns false, LastErrorText keeps what the track already holds, and that text goes to the
    // log.
    try {
        stored = TAnyDBTransaction::Run(AnyDB(), AWrite);
    } catch (const std::exception& e) {
        ATrack.LastErrorText = QString::fromUtf8(e.what());
    }
    if (!stored) {
        zBasicTextFileLog::WriteLog_Auto(
            QStringLiteral("电子面单%1的打印记录没有保存：%2").arg(ATrack.RealEwbNo(), ATrack.LastErrorText));
        return 0;
    }
    // The picture is made after the transaction has ended. If it cannot be saved, the record still
    // stands, the TrackID is returned and the path is "".
    AJpgFilePath = SaveJpg(ATrack, ASheet);
    return ATrack.TrackID;
}

// Several labels of one print are numbered 1/3, 2/3, 3/3 (one label keeps
// the contents' own package text).
QList<TEwbLabelValue> PageOfSeveral(const TPrintCopies& ACopies)
{
    // With Count 3 and PageNo 2 the value is "2/3". With one label the list is empty, so adding it
    // to a courier's values leaves no package number there and PackageNo() falls back to the
    // contents' "1/" text.
    if (ACopies.Count <= 1)
        return {};
    return {
        V(TEwbLabelField::GoodsPackageNo, QStringLiteral("%1/%2").arg(ACopies.PageNo).arg(ACopies.Count))};
}

// The package text the contents write on a label ("1/" and the parcel count).
QString ContentPackageNo(const TEwbContentRecord& AContent)
{
    return QStringLiteral("1/%1").arg(AContent.ParcelCount());
}

// Sure takes 20 characters of a phone. A longer text goes as the whole
// numbers found in it that fit (mobiles first), so the courier never gets
// a number cut short; a text without numbers is cut as before.
QString SurePhone(const TAddressRecord& AAddress)
{
    // Two numbers of 11 digits need 11 + 1 + 11 = 23 characters, so just the first is sent. One of
    // 11 and one of 8 digits need exactly 20, and both go.
    constexpr int Width = 20;
    const QString whole = AAddress.PhoneMobileNo();
    if (whole.size() <= Width)
        return whole;
    TEwbAddressRecord found;
    found.FromAddressRecord(AAddress);
    // The parser has put the whole text into PhoneNumber unchanged, so there is no separate number
    // to choose and the text is cut at 20 characters.
    if (found.MobileNumber.isEmpty() && found.PhoneNumber == whole) // no number found in it
        return whole.left(Width);
    QString phones;
    // A number that does not fit is passed over, but the loop goes on, so a shorter one behind it
    // may still be added: of lengths 11, 11 and 8, the first and the third are sent.
    for (const QString& number : (found.MobileNumber + QLatin1Char(' ') + found.PhoneNumber)
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = phones.isEmpty() ? number : phones + QLatin1Char(' ') + number;
        if (longer.size() <= Width)
            phones = longer;
    }
    // Empty here means that each number found is longer than the width by itself; then the plain
    // cut applies.
    return phones.isEmpty() ? whole.left(Width) : phones;
}

QString CompanyNameOf(int ATemplateID)
{
    // The name is used in the waiting text, so a missing company list gives an empty name instead
    // of stopping the print.
    const TBillCompanyList* companies = BillCompanyList();
    return companies ? companies->GetCompanyName_ByTemplateID(ATemplateID) : QString();
}

} // namespace ewbdirectactions_detail

namespace eda = ewbdirectactions_detail;

namespace ewbdirectactions_detail {

// The courier's platform is not set up: said in the shop's words, before
// anything is asked of it. True when the action must stop.
bool RefuseWithoutPlatform(
    QWidget* ACaller, TDirectCourier ACourier, const QString& ACaption = QStringLiteral("电子面单没有打印"))
{
    // Note the direction of the result: an empty text means that nothing is missing, and false
    // lets the action go on.
    const QString text = TDirectCourierSettings::Current().MissingText(ACourier);
    if (text.isEmpty())
        return false;
    TProcedure::MsgBox(ACaller, text, ACaption, 16);
    return true;
}

} // namespace ewbdirectactions_detail

// ---------------------------------------------------------------- label printer

QString TEwbLabelJob::ValueOf(TEwbLabelField AField, const QString& AFieldName) const
{
    // The search runs to the end, so the last match wins. PrintLabelOfRecord relies on this order:
    // it appends its package number behind the courier's values, and "1/1" followed by "2/3" reads
    // as "2/3".
    QString value;
    for (const TEwbLabelValue& v : Values)
        if (v.Field == AField && (AField != TEwbLabelField::Named || v.FieldName == AFieldName))
            value = v.Value;
    return value;
}

// Built once and returned by reference. The child mark and the two service summaries are also
// written by the Ky actions through Named, so their spelling here and there has to stay the same.
const QStringList& TEwbLabelJob::CourierFieldNames()
{
    static const QStringList names {QStringLiteral("电子面单单号"), QStringLiteral("主单号"),
        QStringLiteral("电子面单子单标记"), QStringLiteral("电子面单始发网点名称"),
        QStringLiteral("电子面单始发网点代码"), QStringLiteral("电子面单分拨名称"),
        QStringLiteral("电子面单分拨代码"), QStringLiteral("电子面单目的网点名称"),
        QStringLiteral("电子面单目的网点代码"), QStringLiteral("电子面单目的网点区号"),
        QStringLiteral("电子面单航班信息"), QStringLiteral("电子面单大头笔"),
        QStringLiteral("电子面单服务摘要1"), QStringLiteral("电子面单服务摘要2")};
    return names;
}

// A later call replaces the earlier host, and an empty function brings back the NoHost result.
void TEwbLabelPrinter::Install(THost AHost)
{
    eda::Host() = std::move(AHost);
}

// The host draws the sheet and hands it to AWriter, which stores it and returns the record's key,
// or 0 when nothing was stored. Without a host AWriter is not called, so the record of an obtained
// number stays as it was.
TEwbLabelOutcome TEwbLabelPrinter::Print(const TEwbLabelJob& AJob, const TRecordWriter& AWriter)
{
    const THost& host = eda::Host();
    return host ? host(AJob, AWriter) : TEwbLabelOutcome::NoHost;
}

// ---------------------------------------------------------------- utils

int TEwbMasterActionUtils::UpdateTrackAndJpg(TExpressTrack& ATrack, TBillSheet& ASheet, QString& AJpgFilePath)
{
    // The lambda captures ATrack by reference because StoreLabelTrack puts the sheet's values into
    // it before the write. The result is the TrackID, or 0 when the record was not stored.
    return eda::StoreLabelTrack(ATrack, ASheet, AJpgFilePath, [&ATrack] { return ATrack.DB_Update_Label(); });
}

// Builds the record in memory only; the callers add state, time and package number and then store
// it. EwbNo is the master's number, by which LoadRecords_ChildEwbs finds the children, while
// ChildEwbNo holds the child's own. The master's order number is not passed on.
TExpressTrack TEwbMasterActionUtils::ChildTrack(const TExpressTrack& AMaster, int ATemplateID,
    const QString& AChildNo, const QString& ARequestText, const QString& AResponseText,
    const QString& AOpenPlatform)
{
    TExpressTrack t;
    t.TemplateID = ATemplateID;
    t.SetSenderAddressRecord(AMaster.SenderAddressRecord());
    t.SetReceiverAddressRecord(AMaster.ReceiverAddressRecord());
    t.WebID = 0;
    t.GoodsContent = AMaster.GoodsContent;
    t.GoodsQty = AMaster.GoodsQty;
    t.Remark = AMaster.Remark;
    t.CODMoney = 0;
    t.VROrderNo.clear();
    t.EwbNo = AMaster.EwbNo;
    t.ChildEwbNo = AChildNo;
    t.OpenPlatform = AOpenPlatform;
    t.EwbContent = AMaster.EwbContent;
    // The master's note of its own hand-out is not the child's.
    t.SetHandedOut(false);
    t.EwbRequestJson = ARequestText;
    t.EwbResponseJson = AResponseText;
    return t;
}

namespace ewbdirectactions_detail {

// The item a record's contents keep its label's package number in.
const QString kPackageItem = QStringLiteral("EwbPackageNo");

} // namespace ewbdirectactions_detail

// The package number is kept as an item inside the contents text, so it stays with the record.
// Callers treat an empty result as "none was kept" and work the number out again.
QString TEwbMasterActionUtils::StoredPackageNo(const TExpressTrack& ATrack)
{
    return TEwbContentRecord::ItemOf(ATrack.EwbContent, eda::kPackageItem);
}

// The changed text is returned and AEwbContent is left alone, so callers must assign the result.
// It uses the same item key as StoredPackageNo.
QString TEwbMasterActionUtils::WithPackageNo(const QString& AEwbContent, const QString& APackageNo)
{
    return TEwbContentRecord::WithItem(AEwbContent, eda::kPackageItem, APackageNo);
}

QList<TExpressTrack> TEwbMasterActionUtils::RecordObtainedChildren(const TExpressTrack& AMaster,
    int ATemplateID, const QStringList& ANumbers, const QString& ARequestText, const QString& AResponseText,
    const QString& AOpenPlatform, int AAskedID, const QStringList& APackageNos)
{
    QList<TExpressTrack> stored;
    // The index runs over both lists, so a blank number that is skipped does not shift the package
    // numbers of those behind it. value(i) gives an empty text when APackageNos is shorter than
    // ANumbers.
    for (qsizetype i = 0; i < ANumbers.size(); ++i) {
        TExpressTrack t = ChildTrack(
            AMaster, ATemplateID, ANumbers[i].trimmed(), ARequestText, AResponseText, AOpenPlatform);
        if (t.ChildEwbNo.isEmpty())
            continue;
        t.EwbContent = WithPackageNo(t.EwbContent, APackageNos.value(i));
        // The master's field values: a child drawn later starts from them.
        t.InnerValuesText = AMaster.InnerValuesText;
        // Obtained means issued but not drawn yet. The PrintObtainedChildren methods pick exactly
        // the children in this state.
        t.CopiesCount = EwbState::Obtained;
        t.PrintedDateTime = eda::NowDateTime();
        stored << t;
    }
    // The pointers are taken after the list is complete, because adding records can move the
    // elements and leave earlier pointers dangling. RecordAnswer works on the elements themselves,
    // so the returned list holds the stored records.
    QList<TExpressTrack*> pointers;
    for (TExpressTrack& t : stored)
        pointers << &t;
    QString error;
    // With no usable number RecordAnswer is not called, and the request row is left for the caller
    // to settle.
    if (!pointers.isEmpty() && !TEwbAsked::RecordAnswer(AAskedID, pointers, error)) {
        QStringList numbers;
        for (const TExpressTrack& t : stored)
            numbers << t.ChildEwbNo;
        zBasicTextFileLog::WriteLog_Auto(
            QStringLiteral("子单%1的打印记录没有保存：%2").arg(numbers.join(QLatin1Char(',')), error));
        // One failure counts for the whole batch: an empty list tells the caller that none of
        // these numbers has a record, so none of them gets a label.
        stored.clear();
    }
    return stored;
}

// Takes the contents from the action's input and the numbers from FOutput, so FOutput.EwbNo has to
// be set before the call. The empty ChildEwbNo marks a master. InnerValuesText is not filled here,
// which makes the record label-less until a label is drawn.
TExpressTrack TEwbMasterActionUtils::MasterTrack(const TEwbMasterAction& AAction,
    const QString& AResponseText, const QString& ARequestText, const QString& AOpenPlatform)
{
    const TEwbContentRecord& c = AAction.FInputContentRecord;
    TExpressTrack track;
    track.TemplateID = AAction.FTemplateID;
    track.SetSenderAddressRecord(c.SenderAddress);
    track.SetReceiverAddressRecord(c.ReceiverAddress);
    track.WebID = 0;
    track.EBuyerID.clear();
    track.EOrderID.clear();
    track.GoodsContent = c.GoodsName;
    track.GoodsQty = c.GoodsQty;
    track.Remark = c.Remark;
    track.CODMoney = 0;
    track.VROrderNo = AAction.FOutput.VROrderNo;
    track.EwbNo = AAction.FOutput.EwbNo;
    track.ChildEwbNo.clear();
    track.OpenPlatform = AOpenPlatform;
    track.EwbContent = c.ToLastValuesText();
    track.EwbRequestJson = ARequestText;
    track.EwbResponseJson = AResponseText;
    return track;
}

bool TEwbMasterActionUtils::SaveObtainedTrack(TEwbMasterAction& AAction, const QString& AResponseText,
    const QString& ARequestText, const QString& AOpenPlatform, int AAskedID, const QStringList& AChildNos,
    const QString& APackageNo)
{
    TExpressTrack master = MasterTrack(AAction, AResponseText, ARequestText, AOpenPlatform);
    master.EwbContent = WithPackageNo(master.EwbContent, APackageNo);
    master.CopiesCount = EwbState::Obtained;
    master.PrintedDateTime = eda::NowDateTime();
    // The master goes in first, because its key is read from tracks.front() after the store.
    std::vector<TExpressTrack> tracks {master};
    // Children issued with their master follow it: 2/N, 3/N.
    const qsizetype total = AChildNos.size() + 1;
    // The place comes from the position in the answer. With three children total is 4; if the
    // second number is blank it gets no record, and the others keep 2/4 and 4/4.
    for (qsizetype i = 0; i < AChildNos.size(); ++i) {
        // The request and the answer are the master's: its record keeps them.
        TExpressTrack child = ChildTrack(
            master, AAction.FTemplateID, AChildNos[i].trimmed(), QString(), QString(), AOpenPlatform);
        child.EwbContent = WithPackageNo(child.EwbContent, QStringLiteral("%1/%2").arg(i + 2).arg(total));
        child.CopiesCount = EwbState::Obtained;
        child.PrintedDateTime = master.PrintedDateTime;
        if (!child.ChildEwbNo.isEmpty())
            tracks.push_back(child);
    }
    // Taken only now, since push_back may move the elements of the vector.
    QList<TExpressTrack*> pointers;
    for (TExpressTrack& t : tracks)
        pointers << &t;
    QString error;
    // RecordAnswer fills the key of the new record through the pointer. On failure TrackID becomes
    // 0, so no key of an earlier run stays in FOutput.
    AAction.FOutput.TrackID = TEwbAsked::RecordAnswer(AAskedID, pointers, error) ? tracks.front().TrackID : 0;
    if (AAction.FOutput.TrackID <= 0) {
        master.LastErrorText = error;
        zBasicTextFileLog::WriteLog_Auto(
            QStringLiteral("电子面单%1的打印记录没有保存：%2").arg(master.EwbNo, error));
    }
    return AAction.FOutput.TrackID > 0;
}

// For a request that brought back a number already on record: the row is linked to that record
// instead of a second record being written. Without a row (an ID of 0 or less) there is nothing to
// close, and that counts as success.
bool TEwbMasterActionUtils::CloseAskedWithRecord(int AAskedID, int ATrackID)
{
    if (AAskedID <= 0)
        return true;
    TAnyDB& db = AnyDB();
    try {
        // The database object is shared, so statement text and parameters of earlier work are
        // cleared before the two new ones are added. An exception is returned as false, and the
        // callers tell the user that the request row was not saved.
        return TAnyDBTransaction::Run(db, [&] {
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("AskedState"), EwbAskedState::Recorded);
            db.AddInParam(QStringLiteral("TrackID"), ATrackID);
            return db.DoUpdate(QStringLiteral("t_Ewb_Asked"), QStringLiteral("AskedID"), AAskedID);
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool TEwbMasterActionUtils::MarkPrinted(int ATrackID)
{
    if (ATrackID <= 0)
        return false;
    // This track carries just the key and the new state, so it must go through the update of the
    // copies count; its other fields are blank and must not reach the stored record. An exception
    // from the transaction passes on to the caller.
    TExpressTrack track;
    track.TrackID = ATrackID;
    track.CopiesCount = EwbState::Printed;
    return TAnyDBTransaction::Run(AnyDB(), [&track] { return track.DB_Update_CopiesCount(); });
}

// ABillFound and the returned name answer two questions: whether the waybill form exists, and
// whether a printer is set for the template. PrinterReady asks for both, while the Ky child
// actions look at ABillFound alone.
QString TEwbMasterActionUtils::PrepareEwbPrinter(int ATemplateID, bool& ABillFound)
{
    TBillNames* names = BillNames();
    TBill* bill = names ? names->Find_EwbBill_1002() : nullptr;
    ABillFound = bill != nullptr;
    if (!bill)
        return QString();
    const TOptions* options = Options();
    const QString printer
        = options ? options->EwbPrinters.GetPrinterName_ByTemplateID(ATemplateID) : QString();
    // The bill is shared by the templates, so its printer is set anew for each print. An empty
    // name is stored too, which keeps the printer of another template from staying in place.
    bill->LastPrinterName = printer;
    bill->SaveToIni();
    return printer;
}

// Lists just the extras that apply, three spaces apart, and gives "" when there are none. The
// amounts are tested as numbers, with 0 when the text gives none, but printed as they were typed.
QString TEwbMasterActionUtils::MakeServiceText1(const TEwbContentRecord& R)
{
    QStringList items;
    if (!R.MonthlyAccountNo.isEmpty())
        items << QStringLiteral("月结卡号：%1").arg(R.MonthlyAccountNo);
    if (R.GetInsureanceAmountAsFloat(0) > 0)
        items << QStringLiteral("声明价值：￥%1").arg(R.InsureanceAmount);
    if (R.GetCodMoneyAsFloat(0) > 0)
        items << QStringLiteral("代收货款：￥%1").arg(R.CodMoney);
    if (R.NeedReturnBill)
        items << QStringLiteral("签回单：1份");
    return items.join(QStringLiteral("   ")).trimmed();
}

// Builds four lines: goods and charges, payment and extras, size, remark. Charges that are not
// known here get six blanks behind their caption. Unlike in MakeServiceText1, the monthly account
// is listed even when it is empty.
QString TEwbMasterActionUtils::MakeServiceText2(const TEwbContentRecord& R)
{
    const QString blank(6, QLatin1Char(' '));
    const QString line1 = QStringList {QStringLiteral("托寄物：%1").arg(R.GoodsName),
        QStringLiteral("件数：%1").arg(R.GoodsQty), QStringLiteral("实重：%1").arg(R.GoodsWeight),
        QStringLiteral("计重：%1").arg(R.GoodsWeight), QStringLiteral("运费：%1").arg(blank),
        QStringLiteral("合计费用：%1").arg(blank)}
                              .join(QStringLiteral("  "));
    // The shop's words, as the label's upper part prints them: a courier's
    // code ("10") means nothing on paper.
    const QString payment = R.PaymentText.trimmed().isEmpty() ? R.PaymentValue : R.PaymentText;
    QStringList items {
        QStringLiteral("付款方式：%1").arg(payment), QStringLiteral("月结卡号：%1").arg(R.MonthlyAccountNo)};
    if (R.GetInsureanceAmountAsFloat(0) > 0)
        items << QStringLiteral("声明价值：￥%1").arg(R.InsureanceAmount);
    if (R.GetCodMoneyAsFloat(0) > 0)
        items << QStringLiteral("代收货款：￥%1").arg(R.CodMoney);
    if (R.NeedReturnBill)
        items << QStringLiteral("签回单：1份");
    return QStringList {line1, items.join(QStringLiteral("  ")), QStringLiteral("尺寸："),
        QStringLiteral("备注：") + R.Remark}
        .join(QStringLiteral("\r\n"))
        .trimmed();
}

// ---------------------------------------------------------------- master sequence

bool TEwbDirectMasterAction::Virtual_Execute_Print()
{
    // The steps up to PrepareRequest can each end the print before the courier is asked for a
    // waybill number, so a refusal there uses up no number.
    if (EarlierRecordUnreadable())
        return false;
    // A retry may have its label stored already and then needs no request, so missing platform
    // settings do not stop it here.
    if (!IsRetryOfObtainedNumber() && eda::RefuseWithoutPlatform(FCaller, Courier()))
        return false;
    if (!PrinterReady())
        return false;
    // Stands after the printer check, which a retry needs as well, and before the checks on the
    // new contents, since Reprint works from the stored record.
    if (IsRetryOfObtainedNumber())
        return Reprint();
    // A number is paid for: none is asked for a parcel its record would keep cut.
    if (QString cut; !TEwbUtils::ContentFits(FInputContentRecord, cut)) {
        ShowRequestFailure({cut});
        return false;
    }
    // A courier's own question before ordering; Ky uses it for the delivery area. It runs before
    // the request row is written, so a No leaves no open row behind.
    if (!BeforeRequest())
        return false;
    if (!PrepareRequest())
        return false;
    // This gives the request a fresh order number. The reuse below replaces it, so UseOrderNo has
    // to come after this call.
    FillRequest();
    // This parcel's earlier request whose result never arrived: sent again
    // with its order number, the courier gives the same number, not a second.
    int asked = 0;
    // An open row for the same template and receiver stands for a request whose result is unknown.
    // Its ID is taken over in asked, so no second row is begun for it.
    if (CanAskAgainWithOrderNo()) {
        const TEwbAskedRow open
            = TEwbAsked::OpenRowForReceiver(FTemplateID, FInputContentRecord.ReceiverAddress);
        if (open.AskedID > 0 && !open.VROrderNo.isEmpty()) {
            UseOrderNo(open.VROrderNo);
            TEwbAsked::MarkAgain(open.VROrderNo);
            asked = open.AskedID;
        }
    }
    // Written and committed before the request: a crash after the answer
    // leaves this row, found again at the next start.
    if (asked <= 0)
        asked = TEwbAsked::Begin(FTemplateID, OpenPlatform(), AskedOrderNo(), FInputContentRecord);
    if (asked <= 0) {
        ShowRequestFailure({QStringLiteral("申请记录无法保存到数据库，没有申请电子面单号。")});
        return false;
    }
    QStringList errors;
    // PostRequest has put the number into FOutput when it succeeds; on failure errors holds the
    // lines to show.
    if (!PostRequest(errors)) {
        // A number the courier issued with a label it cannot be printed from
        // is paid for all the same: recorded as obtained, and said.
        FOutput.EwbNo = IssuedNumberOfRefusedAnswer();
        // Three cases: a number was issued after all and is recorded; the answer proves that none
        // was given and the row is closed; or the outcome is unknown and the row stays open, where
        // the next print for this receiver finds it.
        if (!FOutput.EwbNo.isEmpty()) {
            FOutput.PrintedDateTime = eda::NowDateTime();
            const bool stored = TEwbMasterActionUtils::SaveObtainedTrack(
                *this, ResponseText(), RequestText(), OpenPlatform(), asked, {}, PackageNo());
            const QString kept = TEwbUtils::CanGiveBack(FTemplateID)
                ? QStringLiteral(
                    "已经取得电子面单号%1，单号已保存在打印记录中（未打印），可在打印记录中回收。")
                : QStringLiteral("已经取得电子面单号%1，单号已保存在打印记录中（未打印）。");
            errors << QString()
                   << (stored ? kept
                              : QStringLiteral("已经取得电子面单号%1，但打印记录没有保存，请记下这个单号。"))
                          .arg(FOutput.EwbNo);
        } else if (TEwbAsked::FailedWithoutNumber(errors, ResponseText())) {
            (void)TEwbAsked::SetNoNumber(asked); // an open row is shown to be checked: no number is lost
        }
        ShowRequestFailure(errors);
        return false;
    }
    TEwbAsked::CutPoint(QStringLiteral("answered"));
    // Set before the save and before LabelValues, both of which work from FOutput and the client's
    // answer.
    FOutput.PrintedDateTime = eda::NowDateTime();
    // Every number of the answer is recorded before anything is drawn.
    if (!TEwbMasterActionUtils::SaveObtainedTrack(
            *this, ResponseText(), RequestText(), OpenPlatform(), asked, IssuedChildNumbers(), PackageNo())) {
        ShowNotRecorded(QStringLiteral("数据库没有保存这条记录。"));
        return false;
    }
    TEwbAsked::CutPoint(QStringLiteral("recorded"));
    // The label values are read from the answer held by the HTTP client, so the job can be built
    // only after a successful post. The true makes the writer store the drawn values in the record
    // just made.
    TEwbLabelJob job;
    job.TemplateID = FTemplateID;
    job.Content = FInputContentRecord;
    job.Values = LabelValues();
    job.Caller = FCaller;
    return PrintLabel(job, true);
}

bool TEwbDirectMasterAction::PrintLabel(const TEwbLabelJob& AJob, bool AStoreLabel)
{
    // This writer runs while the host has the sheet. A reprint of stored values (AStoreLabel
    // false) changes nothing and returns the key as it is. Otherwise the record is loaded again,
    // so that the update starts from what the database holds.
    const TEwbLabelOutcome outcome = TEwbLabelPrinter::Print(AJob, [this, AStoreLabel](TBillSheet& ASheet) {
        if (!AStoreLabel)
            return FOutput.TrackID;
        TExpressTrack track;
        if (!track.LoadFromDB(FOutput.TrackID)) {
            ShowRecordUnread();
            return 0;
        }
        QString jpg;
        const int id = TEwbMasterActionUtils::UpdateTrackAndJpg(track, ASheet, jpg);
        // The path is taken over even when the store failed; it is "" then, which removes an older
        // path from FOutput.
        FOutput.JpgFilePath = jpg;
        if (id <= 0)
            ShowNotRecorded(track.LastErrorText);
        TEwbAsked::CutPoint(QStringLiteral("drawn"));
        return id;
    });
    switch (outcome) {
    case TEwbLabelOutcome::Printed:
        return true;
    case TEwbLabelOutcome::NotPrinted:
        // The number is kept (its record waits as "obtained"): the caller
        // prints it again with this output instead of asking for another.
        ShowNotPrinted();
        return false;
    // The writer returned 0 and has already told the user why, so there is no second box here.
    case TEwbLabelOutcome::NotRecorded:
        // SaveExpressTrackAndJpg named the number and why.
        return false;
    case TEwbLabelOutcome::NoHost:
        break;
    }
    // Reached without a drawing host. The number has been obtained by now, so the box names it for
    // the user to find again.
    TProcedure::MsgBox(FCaller,
        QStringLiteral("已经取得电子面单号%1，但无法打开电子面单模板%2。")
            .arg(FOutput.EwbNo, CurrentFullTemplateName()),
        QStringLiteral("电子面单没有打印"), 16);
    return false;
}

// Besides checking, this writes the template's printer into the waybill bill and saves it, so it
// has to run before the label is drawn.
bool TEwbDirectMasterAction::PrinterReady() const
{
    bool billFound = false;
    const QString printer = TEwbMasterActionUtils::PrepareEwbPrinter(FTemplateID, billFound);
    return billFound && !printer.isEmpty();
}

// The caller must have loaded FInputContentRecord and the courier's answer first, because
// LabelValues reads both. FOutput.EwbNo is taken from that answer; both callers have made sure
// that it equals the number of the record.
bool TEwbDirectMasterAction::PrintLabelOfRecord(const TExpressTrack& ATrack)
{
    FOutput.VROrderNo = ATrack.VROrderNo;
    FOutput.TrackID = ATrack.TrackID;
    FOutput.PrintedDateTime = eda::NowDateTime();
    TEwbLabelJob job;
    job.TemplateID = FTemplateID;
    job.Content = FInputContentRecord;
    job.Values = LabelValues();
    // From the records: the parcel's place in its shipment as it was when
    // the number came (a record that kept none: what its contents say, as
    // the contents write it); in a print run the run's own page.
    if (FFromRecords) {
        // Appended behind LabelValues on purpose: ValueOf takes the last value, so the stored
        // "2/3" replaces the "1/1" that a single print would give.
        const QString package = TEwbMasterActionUtils::StoredPackageNo(ATrack);
        job.Values << eda::V(TEwbLabelField::GoodsPackageNo,
            package.isEmpty() ? eda::ContentPackageNo(FInputContentRecord) : package);
    }
    job.Caller = FCaller;
    return PrintLabel(job, true);
}

// The job here is just a holder that lets ValueOf search the courier's values. Yunda and Anneng
// give no package number for a single label, so a contents record with 4 parcels yields "1/4" for
// them.
QString TEwbDirectMasterAction::PackageNo() const
{
    TEwbLabelJob job;
    job.Values = LabelValues();
    const QString package = job.ValueOf(TEwbLabelField::GoodsPackageNo);
    // Without a value of the courier the contents write it.
    return package.isEmpty() ? eda::ContentPackageNo(FInputContentRecord) : package;
}

// Asks the courier once more under the order number of the record, to get label data that was not
// kept. True means that the label of the original number was printed.
bool TEwbDirectMasterAction::AskAgainAndPrint(const TExpressTrack& ATrack)
{
    if (!PrinterReady() || ATrack.VROrderNo.isEmpty() || !CanAskAgainWithOrderNo())
        return false;
    // The request is built from the stored contents, so it describes the parcel the number was
    // given for. The empty FOutput keeps numbers and paths of earlier work out of the comparison
    // below.
    FInputContentRecord = ATrack.EwbContentRecord();
    FOutput = TEwbMasterAction_OutputRecord();
    if (!PrepareRequest())
        return false;
    FillRequest();
    // FillRequest has just made a new order number; sending that one would be a new order. It must
    // be replaced before the row is begun, because AskedOrderNo() goes into the row.
    UseOrderNo(ATrack.VROrderNo);
    const int asked = TEwbAsked::Begin(FTemplateID, OpenPlatform(), AskedOrderNo(), FInputContentRecord);
    if (asked <= 0) {
        ShowRequestFailure({QStringLiteral("申请记录无法保存到数据库，没有重新申请。")});
        return false;
    }
    QStringList errors;
    if (!PostRequest(errors)) {
        const QString issued = IssuedNumberOfRefusedAnswer();
        // The answer was refused but names the number already on record, so the row is closed with
        // the existing record. If it names another number, the row stays open.
        if (issued == ATrack.EwbNo) {
            if (!TEwbMasterActionUtils::CloseAskedWithRecord(asked, ATrack.TrackID))
                errors << QStringLiteral("申请记录无法保存到数据库。");
        } else if (issued.isEmpty() && TEwbAsked::FailedWithoutNumber(errors, ResponseText()))
            (void)TEwbAsked::SetNoNumber(asked); // an open row is shown to be checked: no number is lost
        ShowRequestFailure(errors);
        return false;
    }
    // Compared before anything is drawn, so the label data of one number is not put on the record
    // of another.
    if (FOutput.EwbNo != ATrack.EwbNo) {
        // Another number came back: it is the shop's too, recorded at once.
        FOutput.PrintedDateTime = eda::NowDateTime();
        const bool stored = TEwbMasterActionUtils::SaveObtainedTrack(
            *this, ResponseText(), RequestText(), OpenPlatform(), asked, {}, PackageNo());
        TProcedure::MsgBox(FCaller,
            QStringLiteral("快递公司没有返回原来的单号%1，而是分配了新单号%2%3。\n\n两个单号都没有打印，"
                           "请在未打印的电子面单号中处理（打印其中一个，回收另一个）。")
                .arg(ATrack.EwbNo, FOutput.EwbNo,
                    stored ? QStringLiteral("（已保存）") : QStringLiteral("（没有保存，请记下这个单号）")),
            QStringLiteral("重新申请面单数据"), 48);
        return false;
    }
    // Left open, the request would be recorded a second time at the next start.
    if (!TEwbMasterActionUtils::CloseAskedWithRecord(asked, ATrack.TrackID)) {
        ShowRequestFailure({QStringLiteral("申请记录无法保存到数据库，面单没有打印。")});
        return false;
    }
    return PrintLabelOfRecord(ATrack);
}

// Tries the stored answer first, as that needs no contact with the courier, and the repeated
// request second. The call resets FOutput and loads the answer into the client; the methods that
// print afterwards therefore set both up again.
TEwbReuseWay TEwbDirectMasterAction::LabellessReuseWay(const TExpressTrack& ATrack)
{
    FOutput = TEwbMasterAction_OutputRecord();
    if (ReadStoredAnswer(ATrack.EwbResponseJson) && FOutput.EwbNo == ATrack.EwbNo)
        return TEwbReuseWay::Reuse;
    if (CanAskAgainWithOrderNo() && !ATrack.VROrderNo.isEmpty())
        return TEwbReuseWay::AskAgain;
    return TEwbReuseWay::NoReuse;
}

// Prints without asking the courier. The stored answer is parsed into the client, where
// LabelValues finds the routing, and it is used only if it carries the number of the record.
bool TEwbDirectMasterAction::PrintFromStoredAnswer(const TExpressTrack& ATrack)
{
    if (!PrinterReady())
        return false;
    FInputContentRecord = ATrack.EwbContentRecord();
    FOutput = TEwbMasterAction_OutputRecord();
    if (!ReadStoredAnswer(ATrack.EwbResponseJson) || FOutput.EwbNo != ATrack.EwbNo)
        return false;
    return PrintLabelOfRecord(ATrack);
}

bool TEwbDirectMasterAction::Reprint()
{
    TExpressTrack track;
    if (!track.LoadFromDB(FOutput.TrackID)) {
        ShowRecordUnread();
        return false;
    }
    // Its label was never drawn: only the courier's own routing may draw it.
    if (TEwbLabellessRecord::IsLabelless(track)) {
        // LabellessReuseWay empties FOutput, including the TrackID used for loading above. From
        // here on the key comes from track, and PrintLabelOfRecord puts it back.
        switch (LabellessReuseWay(track)) {
        case TEwbReuseWay::Reuse:
            return PrintFromStoredAnswer(track);
        case TEwbReuseWay::AskAgain:
            return AskAgainAndPrint(track);
        case TEwbReuseWay::NoReuse:
            break;
        }
        return TEwbLabellessRecord::PrintOrRefuse(FCaller, FHintContainer, track);
    }
    FOutput.VROrderNo = track.VROrderNo;
    FOutput.JpgFilePath = track.MakeJpgFilePath();
    FOutput.PrintedDateTime = eda::NowDateTime();
    TEwbLabelJob job;
    job.TemplateID = FTemplateID;
    job.Content = track.EwbContentRecord();
    // The sheet is rebuilt from the values saved when the label was first drawn, routing included.
    // Writing the contents again could change what the courier's number was issued for.
    job.WriteContent = false;
    job.RestoreValuesText = track.InnerValuesText;
    job.Caller = FCaller;
    // With false the writer leaves the record alone, since its stored values are the source of
    // this label.
    return PrintLabel(job, false);
}

// ---------------------------------------------------------------- Yunda

void TEwbMasterAction_Yunda::FillRequest()
{
    // The city field takes province, city and district run together without separators, while the
    // address is the detailed text of the original record.
    const auto party = [](const TAddressRecord& A, TYundaParty& P) {
        TEwbAddressRecord e;
        e.FromAddressRecord(A);
        P.name = e.Name;
        P.company = e.CompanyName;
        P.city = e.Province + e.City + e.District;
        P.address = A.DetailedAddress();
        P.postcode = e.PostCode;
        P.mobile = e.MobileNumber;
        P.phone = e.PhoneNumber;
        P.branch.clear();
    };
    TYundaOrder& o = FHttpClient.FRequest;
    // The same number goes into both order fields and into FOutput. UseOrderNo has to overwrite
    // these three places together, or the record and the request would name different orders.
    FOutput.VROrderNo = TCourierUtils::GenerateTradeOrderID32();
    o.order_serial_no = FOutput.VROrderNo;
    o.khddh = FOutput.VROrderNo;
    party(FInputContentRecord.SenderAddress, o.sender);
    party(FInputContentRecord.ReceiverAddress, o.receiver);
    // Cut to 100 characters. An empty name is replaced by a general word, and a quantity that
    // gives no number counts as 1.
    o.item.name = FInputContentRecord.GoodsName.left(100);
    if (o.item.name.isEmpty())
        o.item.name = QStringLiteral("物品");
    o.item.number = FInputContentRecord.GetGoodsQtyAsInteger(1);
}

bool TEwbMasterAction_Yunda::PostRequest(QStringList& AErrorLines)
{
    if (!eda::Posted(FHttpClient, AskedOrderNo(), AErrorLines))
        return false;
    // first() needs a non-empty list, so it is reached only after the client has reported success.
    FOutput.EwbNo = FHttpClient.FResponses.first().mail_no.trimmed();
    return true;
}

// Brings client and FOutput into the state a fresh answer would leave, so LabelValues works for
// both. A blank text is turned away before parsing, and an answer without a number counts as
// unusable.
bool TEwbMasterAction_Yunda::ReadStoredAnswer(const QString& AResponseText)
{
    if (AResponseText.trimmed().isEmpty() || !FHttpClient.ReadStoredAnswer(AResponseText))
        return false;
    FOutput.EwbNo = FHttpClient.FResponses.first().mail_no.trimmed();
    return !FOutput.EwbNo.isEmpty();
}

void TEwbMasterAction_Yunda::UseOrderNo(const QString& AOrderNo)
{
    FOutput.VROrderNo = AOrderNo;
    FHttpClient.FRequest.order_serial_no = AOrderNo;
    FHttpClient.FRequest.khddh = AOrderNo;
}

// Lets the master sequence record a number although the post as a whole failed. It counts as
// issued only when the first response item has status "1"; otherwise the result is empty.
QString TEwbMasterAction_Yunda::IssuedNumberOfRefusedAnswer() const
{
    if (FHttpClient.FResponses.isEmpty())
        return QString();
    const TYundaResponseItem& first = FHttpClient.FResponses.first();
    return first.status.trimmed() == QLatin1String("1") ? first.mail_no.trimmed() : QString();
}

QList<TEwbLabelValue> TEwbMasterAction_Yunda::LabelValues() const
{
    using eda::V;
    // The destination name is the position text and its number with a space between, and the
    // number alone goes into the code field. The routing comes from FPdfInfo, so the answer must
    // have been read before.
    const TYundaPdfInfo& p = FHttpClient.FPdfInfo;
    return QList<TEwbLabelValue> {V(TEwbLabelField::EwbNo, FOutput.EwbNo),
               V(TEwbLabelField::EwbDestSiteName, p.position + QLatin1Char(' ') + p.position_no),
               V(TEwbLabelField::EwbDestSiteCode, p.position_no),
               V(TEwbLabelField::EwbAllocateName, p.package_wdjc),
               V(TEwbLabelField::EwbAllocateCode, p.package_wd),
               V(TEwbLabelField::EwbPrintMarker, p.bigpen_code)}
    + eda::PageOfSeveral(FPrintCopies);
}

// ---------------------------------------------------------------- Anneng

void TEwbMasterAction_Anneng::FillRequest()
{
    TAnnengNewParams& p = FHttpClient.FRequest_Params;
    const TEwbContentRecord& c = FInputContentRecord;
    // One generated number serves as orderNo and logisticNo, and FOutput keeps it for the record.
    FOutput.VROrderNo = TCourierUtils::GenerateTradeOrderID32();
    p.orderNo = FOutput.VROrderNo;
    p.logisticNo = FOutput.VROrderNo;
    p.ewbNo = QStringLiteral("/");
    p.paySideId = 105;
    p.payModeId = 102;
    p.packageDesc = QStringLiteral("淘宝包装");
    TEwbAddressRecord s;
    s.FromAddressRecord(c.SenderAddress);
    p.sendLinkMan = s.Name;
    p.sendAddress = c.SenderAddress.DetailedAddress();
    p.sendCompanyName = s.CompanyName;
    // The SMS field gets just the mobile number split out of the address, whereas the phone field
    // gets the whole phone text. The receiver's fields below follow the same rule.
    p.sendPhoneSms = s.MobileNumber;
    p.sendphone = c.SenderAddress.PhoneMobileNo();
    p.sendPostcode = s.PostCode;
    TEwbAddressRecord r;
    r.FromAddressRecord(c.ReceiverAddress);
    p.dispatchLinkMan = r.Name;
    p.dispatchAddress = c.ReceiverAddress.DetailedAddress();
    p.dispatchCompanyName = r.CompanyName;
    p.dispatchPhoneSms = r.MobileNumber;
    p.dispatchPhone = c.ReceiverAddress.PhoneMobileNo();
    p.dispatchPostcode = r.PostCode;
    p.customerCode = TDirectCourierAccount::Current().AnnengCustomerCode;
    p.orderId = 0;
    p.goodsOrder = 1;
    p.goodsType = 1;
    p.goodsName = c.GoodsName.isEmpty() ? QStringLiteral("未知货物") : c.GoodsName;
    p.piece = c.GetGoodsQtyAsInteger(1);
    p.remark.clear();
}

bool TEwbMasterAction_Anneng::PostRequest(QStringList& AErrorLines)
{
    if (!eda::Posted(FHttpClient, AskedOrderNo(), AErrorLines))
        return false;
    // Read after the client's success and trimmed, as the number is later compared with the one on
    // record.
    FOutput.EwbNo = FHttpClient.FResponse_ResultInfo.ewbNo.trimmed();
    return true;
}

// Same contract as for Yunda: true only when the stored text can be read and holds a number, which
// is then in FOutput.
bool TEwbMasterAction_Anneng::ReadStoredAnswer(const QString& AResponseText)
{
    if (AResponseText.trimmed().isEmpty() || !FHttpClient.ReadStoredAnswer(AResponseText))
        return false;
    FOutput.EwbNo = FHttpClient.FResponse_ResultInfo.ewbNo.trimmed();
    return !FOutput.EwbNo.isEmpty();
}

QList<TEwbLabelValue> TEwbMasterAction_Anneng::LabelValues() const
{
    using eda::V;
    // The site and allocation IDs of the answer are printed as the codes, next to their names.
    const TAnnengResultInfo& i = FHttpClient.FResponse_ResultInfo;
    return QList<TEwbLabelValue> {V(TEwbLabelField::EwbNo, FOutput.EwbNo),
               V(TEwbLabelField::EwbDestSiteName, i.destSiteName),
               V(TEwbLabelField::EwbDestSiteCode, i.destSiteId),
               V(TEwbLabelField::EwbAllocateName, i.destAllocateName),
               V(TEwbLabelField::EwbAllocateCode, i.destAllocateId),
               V(TEwbLabelField::EwbPrintMarker, i.paintMarker)}
    + eda::PageOfSeveral(FPrintCopies);
}

// ---------------------------------------------------------------- Ky

bool TEwbMasterAction_Ky::BeforeRequest()
{
    // The area is queried only when the account asks for it; otherwise the short circuit lets the
    // print go on without a call.
    return !TDirectCourierAccount::Current().KyCheckAreaStatus || CheckAreaStatus();
}

bool TEwbMasterAction_Ky::CheckAreaStatus()
{
    TEwbAddressRecord r;
    r.FromAddressRecord(FInputContentRecord.ReceiverAddress);
    FAreatHttpClient.companyNo = TDirectCourierAccount::Current().KyClientID;
    FAreatHttpClient.provinceName = r.Province;
    FAreatHttpClient.cityName = r.City;
    FAreatHttpClient.countyName = r.District;
    FAreatHttpClient.address = r.TownAndStreet;
    // A query that fails stops the print, since nothing is known about the destination then. No
    // waybill number has been asked for at this point.
    if (!FAreatHttpClient.Post_ForGetAreaStatus()) {
        QStringList lines {QStringLiteral("目的地派送区域查询失败！"), QString(),
            QStringLiteral("快递公司：%1").arg(CurrentCompanyName()),
            QStringLiteral("模板名称：%1").arg(CurrentFullTemplateName_NoSpace()), QString()};
        lines << FAreatHttpClient.FErrorList;
        eda::Box(FCaller, lines, QStringLiteral("目的地派送区域查询失败"), 16);
        return false;
    }
    // Just the code 10 passes without a question. The text is parsed with a flag, because toInt()
    // gives 0 for text that is not a number.
    const QString type = FAreatHttpClient.ServiceType.trimmed();
    bool isNumber = false;
    const int value = type.toInt(&isNumber);
    if (isNumber && value == 10)
        return true;
    QString reminder;
    // Text that is no number is handled as 0 and so ends in the default case together with unknown
    // codes: "abc" and "50" both give the general warning.
    switch (isNumber ? value : 0) {
    case 20:
        reminder = QStringLiteral("跨越提醒：非优势地区！");
        break;
    case 30:
        reminder = QStringLiteral("跨越提醒：劣势区域！");
        break;
    case 40:
        reminder = QStringLiteral("跨越提醒：此地址不规范或者不完整，无法确定是否超区！");
        break;
    default:
        reminder = QStringLiteral("跨越提醒：此目的地址异常！");
    }
    const QStringList lines {QStringLiteral("目的地址：") + r.Province + QLatin1Char(' ') + r.City
            + QLatin1Char(' ') + r.TownAndStreet,
        QString(), reminder, QStringLiteral("提醒代码：%1").arg(type), QString(),
        QStringLiteral("是否继续打印？"), QString()};
    // 52 is 4 + 48, the two-choice box that PrintOrRefuse uses as well, and 6 is its Yes. Any
    // other answer stops the print before a number is requested.
    return eda::Box(FCaller, lines, QStringLiteral("目的地址异常"), 52) == 6;
}

void TEwbMasterAction_Ky::FillRequest()
{
    // Takes all parts from the split address; the address line holds just town and street because
    // province, city and district travel in their own fields.
    const auto party = [](const TAddressRecord& A, TKyAddress& P) {
        TEwbAddressRecord e;
        e.FromAddressRecord(A);
        P.person = e.Name;
        P.companyName = e.CompanyName;
        P.mobile = e.MobileNumber;
        P.phone = e.PhoneNumber;
        P.provinceName = e.Province;
        P.cityName = e.City;
        P.countyName = e.District;
        P.address = e.TownAndStreet;
    };
    const TEwbContentRecord& c = FInputContentRecord;
    FHttpClient.customerCode = TDirectCourierAccount::Current().KyClientID;
    FHttpClient.platformFlag = TDirectCourierSettings::Current().KyPlatformFlag;
    TKyOrderInfo& o = FHttpClient.FOrder;
    // The sender goes into preWaybillDelivery and the receiver into preWaybillPickup. Take care
    // not to follow the everyday sense of these names when changing this.
    party(c.SenderAddress, o.preWaybillDelivery);
    party(c.ReceiverAddress, o.preWaybillPickup);
    o.goodsType = c.GoodsName.isEmpty() ? QStringLiteral("物品") : c.GoodsName;
    o.goodsSpec = c.GoodsSpec;
    // The count is kept at 1 or more: a typed 0 is a valid number, so the fallback alone would let
    // it through.
    o.count = qMax(1, c.GetGoodsQtyAsInteger(1));
    o.actualWeight = c.GetGoodsWeightAsFloat(1);
    FOutput.VROrderNo = TCourierUtils::GenerateTradeOrderID32();
    o.orderId = FOutput.VROrderNo;
    o.serviceMode = c.GetServiceValueAsInteger(10);
    o.payMode = c.GetPaymentValueAsInteger(10);
    o.paymentCustomer = c.MonthlyAccountNo;
    o.insuranceValue = c.GetInsureanceAmountAsFloat(0);
    o.collectionAmount = c.GetCodMoneyAsFloat(0);
    // Flag and count must agree: 10 with one receipt when the signed bill is wanted, 20 with none
    // otherwise.
    o.receiptFlag = c.NeedReturnBill ? 10 : 20;
    o.receiptCount = c.NeedReturnBill ? 1 : 0;
    o.waybillRemark = c.Remark;
    o.dismantling = 20;
    o.waybillNumber.clear();
    o.deliveryTime.clear();
}

bool TEwbMasterAction_Ky::PostRequest(QStringList& AErrorLines)
{
    if (!eda::Posted(FHttpClient, AskedOrderNo(), AErrorLines))
        return false;
    // FData holds at least one entry after a successful post, which first() requires.
    FOutput.EwbNo = FHttpClient.FData.first().waybillNumber.trimmed();
    return true;
}

bool TEwbMasterAction_Ky::ReadStoredAnswer(const QString& AResponseText)
{
    if (AResponseText.trimmed().isEmpty() || !FHttpClient.ReadStoredAnswer(AResponseText))
        return false;
    FOutput.EwbNo = FHttpClient.FData.first().waybillNumber.trimmed();
    return !FOutput.EwbNo.isEmpty();
}

QList<TEwbLabelValue> TEwbMasterAction_Ky::LabelValues() const
{
    using eda::Named;
    using eda::V;
    const TEwbContentRecord& c = FInputContentRecord;
    // value(0) gives an empty entry when there is no data, where first() would not be allowed. The
    // copy keeps d valid for the whole list below.
    const TKyWaybillData d = FHttpClient.FData.value(0);
    // On a master label its own number is also the master number. The child mark is written as an
    // empty text and not left out, because the same field carries a mark on child labels. The
    // three-part code fills both the site code and the flight field.
    return {V(TEwbLabelField::EwbNo, FOutput.EwbNo), V(TEwbLabelField::MasterNo, FOutput.EwbNo),
        Named(QStringLiteral("电子面单子单标记"), QString()),
        Named(QStringLiteral("电子面单服务摘要1"), TEwbMasterActionUtils::MakeServiceText1(c)),
        Named(QStringLiteral("电子面单服务摘要2"), TEwbMasterActionUtils::MakeServiceText2(c)),
        V(TEwbLabelField::ServiceName, c.ServiceText), V(TEwbLabelField::PaymentName, c.PaymentText),
        V(TEwbLabelField::GoodsPackageNo,
            QStringLiteral("%1/%2").arg(FPrintCopies.PageNo).arg(FPrintCopies.Count)),
        V(TEwbLabelField::EwbDestSiteName, d.network), V(TEwbLabelField::EwbDestSiteCode, d.threeCode),
        V(TEwbLabelField::EwbDestAreaCode, d.areaCode), V(TEwbLabelField::EwbFlightInfo, d.threeCode)};
}

// ---------------------------------------------------------------- Sure

bool TEwbMasterAction_Sure::PrepareRequest()
{
    // The token is fetched before FillRequest and before the request row is written, so without a
    // token the print ends and leaves no open row.
    FHttpClient.token = TSureConst::Token();
    return !FHttpClient.token.isEmpty();
}

void TEwbMasterAction_Sure::FillRequest()
{
    const TDirectCourierSettings& s = TDirectCourierSettings::Current();
    const TSettingField_Ewb& account = TDirectCourierAccount::Current();
    const TEwbContentRecord& c = FInputContentRecord;
    FHttpClient.appkey = s.SureAppKey;
    TSureParams& p = FHttpClient.params;
    p.expressCompany = QStringLiteral("SUR");
    p.waybillNum.clear();
    p.sonBillNum.clear();
    p.clientId = s.SureClientId;
    p.secretKey = s.SureSecretKey;
    p.serverIp = QStringLiteral("127.0.0.1");
    p.clineType = QStringLiteral("P");
    p.name = s.SureClientName;
    p.clineOrderNum.clear();
    p.branchNum = account.SureSiteNo;
    p.clineNum = account.SureCustomerNo;
    p.courierNum = account.SurePickerName;
    p.sender = c.SenderAddress.Name();
    // The checker shows the user the result of this same function, so what was agreed to there is
    // what is sent here.
    p.senderPhone = eda::SurePhone(c.SenderAddress);
    p.senderCompany = c.SenderAddress.CompanyName();
    p.senderAddr = c.SenderAddress.DetailedAddress();
    TEwbAddressRecord r;
    r.FromAddressRecord(c.ReceiverAddress);
    p.receiver = c.ReceiverAddress.Name();
    p.receiverPhone = eda::SurePhone(c.ReceiverAddress);
    p.receiverCompany = c.ReceiverAddress.CompanyName();
    p.receiverProv = r.GetProvinceOrAbsent();
    p.receiverCity = r.GetCityOrAbsent();
    p.receiverAddr = c.ReceiverAddress.DetailedAddress();
    p.judgeDestination = QStringLiteral("N");
    // The kind of goods depends on the real weight, the weight sent has a floor of 1. So 0.3 goes
    // as documents with weight 1, 0.5 as samples with weight 1, and 2.5 as samples with 2.5.
    const double weight = c.GetGoodsWeightAsFloat(0);
    p.goodsCateogory = weight < 0.5 ? QStringLiteral("文件") : QStringLiteral("货样");
    p.goodsName = c.GoodsName.isEmpty() ? QStringLiteral("未知") : c.GoodsName;
    p.weight = weight < 1 ? 1 : weight;
    // In master and child mode the order covers all the labels of the print, and the children's
    // numbers come back in the same answer. In the other modes each order is for one parcel.
    p.casesNum = FPrintCopies.Mode == mmMasteChild ? FPrintCopies.Count : 1;
    p.cod = c.GetCodMoneyAsFloat(0);
    p.serviceMode = QStringLiteral("派送");
    p.shipmentType = QStringLiteral("汽运");
    p.paymentMethod = c.PaymentValue;
    const double freight = c.GetFreightAsFloat(0);
    p.money = freight < 1 ? 1 : freight;
    // The flag and the return number are set from one test, so a "Y" comes with a number and an
    // "N" with an empty field. A return number of blanks counts as none.
    const bool withReturn = !c.ReturnNo.trimmed().isEmpty();
    p.signLabel = withReturn ? QStringLiteral("Y") : QStringLiteral("N");
    p.backOfOddNum = withReturn ? c.ReturnNo.trimmed() : QString();
    const double insured = c.GetInsureanceAmountAsFloat(0);
    p.supportValue = insured > 0 ? QStringLiteral("Y") : QStringLiteral("N");
    p.supportMoney = insured > 0 ? insured : 0;
    p.fetchDate.clear();
    p.remark = c.Remark;
    p.type = QStringLiteral("3");
    // The order number field of the request is left empty above, so the number for the request row
    // is made here. It has to exist before the master sequence calls AskedOrderNo().
    FAskedOrderNo = TEwbAsked::NewOrderNo();
}

bool TEwbMasterAction_Sure::PostRequest(QStringList& AErrorLines)
{
    // TakeAnswer runs only after a good post. An answer without a waybill number turns the result
    // into a failure, with a line added to say so.
    return eda::Posted(FHttpClient, AskedOrderNo(), AErrorLines) && TakeAnswer(AErrorLines);
}

bool TEwbMasterAction_Sure::ReadStoredAnswer(const QString& AResponseText)
{
    // The error lines are dropped: for a stored answer the caller just needs to know whether it
    // can be used.
    QStringList lines;
    return !AResponseText.trimmed().isEmpty() && FHttpClient.ReadStoredAnswer(AResponseText)
        && TakeAnswer(lines);
}

bool TEwbMasterAction_Sure::TakeAnswer(QStringList& AErrorLines)
{
    // Shared by the fresh and the stored answer, so both fill FOutput alike. The list must not be
    // empty. Number and sites come from the first entry, while child numbers are gathered from
    // every entry, the first included.
    const TSureData& first = FHttpClient.data.first();
    FOutput.EwbNo = first.waybillNum.trimmed();
    QStringList children;
    for (const TSureData& d : FHttpClient.data)
        if (!d.sonOfOddNum.trimmed().isEmpty())
            children << d.sonOfOddNum.trimmed();
    // Joined with commas. IssuedChildNumbers and the child action split the text at the same sign,
    // so it must not be changed in one place alone.
    FOutput.SureChildEwbNos = children.join(QLatin1Char(','));
    FOutput.SureAllocateName = first.disCenterName;
    FOutput.SureDestSiteName = first.destination;
    if (FOutput.EwbNo.isEmpty()) {
        AErrorLines << QStringLiteral("返回的运单号码为空");
        return false;
    }
    return true;
}

QStringList TEwbMasterAction_Sure::IssuedChildNumbers() const
{
    // Skipping empty parts matters for an answer without children: splitting "" would otherwise
    // give one blank number.
    return FOutput.SureChildEwbNos.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QList<TEwbLabelValue> TEwbMasterAction_Sure::LabelValues() const
{
    using eda::V;
    // The sites are read from FOutput, not from the client, where TakeAnswer has put them for a
    // fresh as well as a stored answer.
    return {V(TEwbLabelField::GoodsWeight, FInputContentRecord.GetGoodsWeightAsFloatString_2f(0)),
        V(TEwbLabelField::GoodsPackageNo,
            QStringLiteral("%1/%2").arg(FPrintCopies.PageNo).arg(FPrintCopies.Count)),
        V(TEwbLabelField::EwbNo, FOutput.EwbNo), V(TEwbLabelField::MasterNo, FOutput.EwbNo),
        V(TEwbLabelField::EwbDestSiteName, FOutput.SureDestSiteName),
        V(TEwbLabelField::EwbAllocateName, FOutput.SureAllocateName)};
}

// ---------------------------------------------------------------- Unitop

void TEwbMasterAction_Unitop::FillRequest()
{
    // Province and city go through the OrAbsent getters, while the other parts are sent as found,
    // even when empty.
    const auto party = [](const TAddressRecord& A, TUnitopParty& P) {
        TEwbAddressRecord e;
        e.FromAddressRecord(A);
        P.name = e.Name;
        P.prov = e.GetProvinceOrAbsent();
        P.city = e.GetCityOrAbsent();
        P.area = e.District;
        P.address = e.TownAndStreet;
        P.phone = e.PhoneNumber;
        P.mobile = e.MobileNumber;
        P.postCode = e.PostCode;
    };
    const TSettingField_Ewb& account = TDirectCourierAccount::Current();
    const TEwbContentRecord& c = FInputContentRecord;
    TUnitopOrder& o = FHttpClient.FRequest;
    o.logisticProviderID = QStringLiteral("UAPEX");
    o.ecCompanyId = account.UnitopCompanyID;
    o.customerId = account.UnitopCustomerID;
    o.type = 1;
    o.flag = 0;
    party(c.SenderAddress, o.sender);
    party(c.ReceiverAddress, o.receiver);
    o.txLogisticID = TUnitopRequestUtils::MakeLogisiticOrderNo();
    o.tradeNo.clear();
    o.mailNo.clear();
    o.goodsValue = c.GetFreightAsFloat(0);
    // The piece count falls back to 1 when the quantity gives no number, and the item's number
    // below repeats it, so the two stay equal.
    o.piece = c.GetGoodsQtyAsInteger(1);
    o.itemName = c.GoodsName.isEmpty() ? QStringLiteral("未填写") : c.GoodsName;
    o.number = o.piece;
    o.itemValue = 0;
    o.getbarcode = QStringLiteral("Y");
    o.getcitycode = QStringLiteral("Y");
    o.getsubcode = QStringLiteral("N");
    o.getbackcode = QStringLiteral("N");
    o.Custcode = account.UnitopCustomerCode;
    o.remark = c.Remark;
}

bool TEwbMasterAction_Unitop::PostRequest(QStringList& AErrorLines)
{
    if (!eda::Posted(FHttpClient, AskedOrderNo(), AErrorLines))
        return false;
    // Copies number and city codes into FOutput, which is what LabelValues and the record read.
    TakeAnswer();
    return true;
}

bool TEwbMasterAction_Unitop::ReadStoredAnswer(const QString& AResponseText)
{
    if (AResponseText.trimmed().isEmpty() || !FHttpClient.ReadStoredAnswer(AResponseText))
        return false;
    // After the copy the number decides: an answer that can be parsed but has no waybill number is
    // of no use for a label.
    TakeAnswer();
    return !FOutput.EwbNo.isEmpty();
}

void TEwbMasterAction_Unitop::TakeAnswer()
{
    FOutput.EwbNo = FHttpClient.FResponse.mailNo.trimmed();
    FOutput.UnitopOriginSiteName = FHttpClient.FResponse.mcitycode;
    FOutput.UnitopDestSiteName = FHttpClient.FResponse.dcitycode;
}

QList<TEwbLabelValue> TEwbMasterAction_Unitop::LabelValues() const
{
    using eda::V;
    return {V(TEwbLabelField::GoodsWeight, FInputContentRecord.GetGoodsWeightAsFloatString_2f(0)),
        V(TEwbLabelField::GoodsPackageNo,
            QStringLiteral("%1/%2").arg(FPrintCopies.PageNo).arg(FPrintCopies.Count)),
        V(TEwbLabelField::EwbNo, FOutput.EwbNo), V(TEwbLabelField::MasterNo, FOutput.EwbNo),
        V(TEwbLabelField::EwbOriginSiteName, FOutput.UnitopOriginSiteName),
        V(TEwbLabelField::EwbDestSiteName, FOutput.UnitopDestSiteName),
        V(TEwbLabelField::SenderCode, TDirectCourierAccount::Current().UnitopCustomerCode),
        V(TEwbLabelField::Freight, FInputContentRecord.Freight)};
}

// ---------------------------------------------------------------- children

int& TEwbDirectChildAction::PauseMs()
{
    // Returned by reference, so a caller can change the pause between labels for all child actions
    // at once. 0 or a negative value switches it off.
    static int ms = 500;
    return ms;
}

void TEwbDirectChildAction::ReportNotPrinted(const QStringList& ANumbers) const
{
    // An empty list shows no box, so the print loops can call this at their end without a check.
    if (ANumbers.isEmpty())
        return;
    TProcedure::MsgBox(FCaller,
        QStringLiteral("这些子单已经取得，但没有打印出来：%1\n\n请在电子面单记录中重新打印。")
            .arg(ANumbers.join(QLatin1Char(','))),
        QStringLiteral("子单没有打印"), 48);
}

void TEwbDirectChildAction::Pause() const
{
    // Blocks the calling thread for the whole time. The test above zero also keeps a negative
    // value from becoming a huge unsigned one in the cast.
    if (PauseMs() > 0)
        QThread::msleep(ulong(PauseMs()));
}

QList<TExpressTrack> TEwbDirectChildAction::RecordObtainedChildren(const QStringList& ANumbers,
    const QString& ARequestText, const QString& AResponseText, const QString& AOpenPlatform, int AAskedID,
    const QStringList& APackageNos) const
{
    // Adds the master and the template of this action. FMasterTrack is dereferenced, so it has to
    // be set before a child action runs.
    return TEwbMasterActionUtils::RecordObtainedChildren(*FInput.FMasterTrack, FInput.FTemplateID, ANumbers,
        ARequestText, AResponseText, AOpenPlatform, AAskedID, APackageNos);
}

void TEwbDirectChildAction::ReportNoRouting(const QStringList& ANumbers) const
{
    // These children are kept apart from those that failed to print: trying again would not help,
    // because their record lacks the routing.
    if (ANumbers.isEmpty())
        return;
    TProcedure::MsgBox(FCaller,
        QStringLiteral("这些子单的打印记录中没有快递公司返回的分拣信息（目的网点、区号等），不能打印：%1\n\n"
                       "用其他面单的分拣信息打印，包裹会被分错。%2")
            .arg(ANumbers.join(QLatin1Char(',')), TEwbUtils::GiveBackAdvice(FInput.FTemplateID)),
        QStringLiteral("子单没有打印"), 48);
}

bool TEwbDirectChildAction::PrintRecordedChild(
    const TExpressTrack& AChild, const QString& APackageText, const QList<TEwbLabelValue>& AValues)
{
    // A child handed out when a crash came may be on its parcel already.
    switch (TEwbPossiblyPrinted::AskBeforeReprint(FCaller, AChild)) {
    // Three answers, two results: a child the user says is on its parcel counts as printed without
    // a new label, and a stop makes the caller list it as not printed.
    case TPossiblyPrintedAnswer::GoOn:
        break;
    case TPossiblyPrintedAnswer::Recorded:
        return true;
    case TPossiblyPrintedAnswer::Stop:
        return false;
    }
    const TExpressTrack& master = *FInput.FMasterTrack;
    TEwbLabelJob job;
    job.TemplateID = FInput.FTemplateID;
    job.Content = master.EwbContentRecord();
    // The sheet starts from the master's drawn values and AValues are laid over them. A field that
    // AValues leaves out therefore shows what the master label shows, which KyChildValues and the
    // Sure children build on.
    job.RestoreValuesText = master.InnerValuesText;
    job.Values = AValues;
    job.Values << eda::V(TEwbLabelField::GoodsPackageNo, APackageText);
    job.Caller = FCaller;
    // A copy, because storing the label changes the track and AChild is the caller's constant
    // record.
    TExpressTrack child = AChild;
    child.TemplateID = FInput.FTemplateID;
    const TEwbLabelOutcome outcome = TEwbLabelPrinter::Print(job, [&](TBillSheet& ASheet) {
        QString jpg;
        const int trackID = TEwbMasterActionUtils::UpdateTrackAndJpg(child, ASheet, jpg);
        // FOutput moves on only after a stored label, so it keeps pointing at the last child whose
        // record was written.
        if (trackID > 0) {
            FOutput.TrackID = trackID;
            FOutput.JpgFilePath = jpg;
        }
        return trackID;
    });
    FOutput.PrintedDateTime = eda::NowDateTime();
    return outcome == TEwbLabelOutcome::Printed;
}

namespace ewbdirectactions_detail {

// A Ky child label: its own number and routing from the child answer, the
// master's number and the contents' texts (the summaries as on the master).
// Its three-letter code where the answer gives one, else the master's stays.
QList<TEwbLabelValue> KyChildValues(const QString& ANumber, const TEwbContentRecord& AContent,
    const QString& AMasterNo, const TKyChildData& AData)
{
    // An empty code must not be added to the list: it would overwrite the master's code that was
    // restored into the sheet.
    QList<TEwbLabelValue> codes;
    if (!AData.threeCode.trimmed().isEmpty())
        codes = {V(TEwbLabelField::EwbDestSiteCode, AData.threeCode),
            V(TEwbLabelField::EwbFlightInfo, AData.threeCode)};
    return codes
        + QList<TEwbLabelValue> {V(TEwbLabelField::EwbNo, ANumber),
            Named(QStringLiteral("电子面单子单标记"), QStringLiteral("子件")),
            Named(QStringLiteral("电子面单服务摘要1"), TEwbMasterActionUtils::MakeServiceText1(AContent)),
            Named(QStringLiteral("电子面单服务摘要2"), TEwbMasterActionUtils::MakeServiceText2(AContent)),
            V(TEwbLabelField::ServiceName, AContent.ServiceText),
            V(TEwbLabelField::PaymentName, AContent.PaymentText),
            V(TEwbLabelField::MasterNo, QStringLiteral("母单号") + AMasterNo),
            V(TEwbLabelField::EwbDestSiteName, AData.network),
            V(TEwbLabelField::EwbDestAreaCode, AData.areaCode)};
}

} // namespace ewbdirectactions_detail

// Prints children that are on record but not drawn yet; an empty AOnlyNumber means all of them.
// Nothing is asked of the courier. True means that at least one label was printed, so the boxes
// about the others may still appear.
bool TEwbChildAction_Ky::PrintObtainedChildren(const QString& AOnlyNumber)
{
    const TExpressTrack& master = *FInput.FMasterTrack;
    TExpressTrackList children;
    if (master.EwbNo.isEmpty() || !children.LoadRecords_ChildEwbs(master.EwbNo))
        return false;
    bool billFound = false;
    TEwbMasterActionUtils::PrepareEwbPrinter(FInput.FTemplateID, billFound);
    if (!billFound)
        return false;
    const QString company = eda::CompanyNameOf(FInput.FTemplateID);
    const TEwbContentRecord content = master.EwbContentRecord();
    QStringList notPrinted;
    QStringList noRouting;
    int printed = 0;
    for (int i = 0; i < children.Count(); ++i) {
        const TExpressTrack& child = *children.Items(i);
        // Children already printed or given back are in another state and are passed over, as are
        // the numbers that were not asked for.
        if (child.CopiesCount != EwbState::Obtained
            || (!AOnlyNumber.isEmpty() && child.ChildEwbNo != AOnlyNumber))
            continue;
        // Its routing is the one of the answer it came with, nothing else.
        TKyHttpClient_NewChild answer;
        // The pointer aims into answer.FData, so answer has to live as long as data is used; both
        // belong to one round of the loop. One stored answer may cover several children, hence the
        // search by number.
        const TKyChildData* data = nullptr;
        if (answer.ReadStoredAnswer(child.EwbResponseJson))
            for (const TKyChildData& d : answer.FData)
                if (d.childYdNo.trimmed() == child.ChildEwbNo)
                    data = &d;
        if (!data) {
            noRouting << child.ChildEwbNo;
            continue;
        }
        // The count follows the position among all the children, skipped ones included: if just
        // the third of three is left, the panel says 3/3.
        SetWaitingPanelText(eda::kWaitingText.arg(company).arg(i + 1).arg(children.Count()));
        if (PrintRecordedChild(child, TEwbMasterActionUtils::StoredPackageNo(child),
                eda::KyChildValues(child.ChildEwbNo, content, master.EwbNo, *data)))
            ++printed;
        else
            notPrinted << child.ChildEwbNo;
        Pause();
    }
    // Closed before the boxes, so that the panel does not stay up while the user reads them.
    CloseWaitingPanel();
    ReportNoRouting(noRouting);
    ReportNotPrinted(notPrinted);
    return printed > 0;
}

bool TEwbChildAction_Ky::Virtual_Execute()
{
    if (eda::RefuseWithoutPlatform(FCaller, TDirectCourier::Ky))
        return false;
    if (!CheckMasterNotCancelled())
        return false;
    bool billFound = false;
    TEwbMasterActionUtils::PrepareEwbPrinter(FInput.FTemplateID, billFound);
    if (!billFound)
        return false;
    // For 3 children printed with their master, first is 2 and total 4, which gives 2/4 to 4/4.
    // For 3 children added later they are 1 and 3, which gives 1/3 to 3/3.
    const int count = FInput.ChildEwbCount;
    const bool afterMaster = FInput.ChildMode == TChildMode::cmMasterChild;
    const int first = afterMaster ? 2 : 1;
    const int total = afterMaster ? count + 1 : count;
    const QString company = eda::CompanyNameOf(FInput.FTemplateID);
    SetWaitingPanelText(eda::kWaitingText.arg(company).arg(first).arg(total));

    FHttpClient.mailNo = FInput.FMasterTrack->EwbNo;
    FHttpClient.parcelquantity = QString::number(count);
    const QString caption = QStringLiteral("调用跨越子单接口时出错");
    // The row is written under the same order number that the client carries, and with the
    // master's number, so an answer that gets lost can still be matched to its parcel. No row
    // means no request.
    FHttpClient.AskedOrderNo = TEwbAsked::NewOrderNo();
    const int asked = TEwbAsked::Begin(FInput.FTemplateID, QStringLiteral("vr\\ky"), FHttpClient.AskedOrderNo,
        FInput.FMasterTrack->EwbContentRecord(), FInput.FMasterTrack->EwbNo);
    if (asked <= 0) {
        CloseWaitingPanel();
        eda::Box(FCaller, {QStringLiteral("申请记录无法保存到数据库，没有申请子单号。")}, caption, 16);
        return false;
    }
    if (!FHttpClient.Post_ForGetChildEwbNos()) {
        CloseWaitingPanel();
        // The row is closed only when errors and answer together show that no number was given.
        if (TEwbAsked::FailedWithoutNumber(FHttpClient.FErrorList, FHttpClient.FResponseText))
            (void)TEwbAsked::SetNoNumber(asked); // an open row is shown to be checked: no number is lost
        eda::Box(FCaller, FHttpClient.FErrorList, caption, 16);
        return false;
    }
    TEwbAsked::CutPoint(QStringLiteral("answered"));
    QStringList issued;
    QStringList packages;
    // issued and packages grow together, so equal positions belong together. The place uses i, not
    // the length of the list: with first 2 and total 4, a blank second entry leaves 2/4 and 4/4.
    for (int i = 0; i < FHttpClient.FData.size(); ++i)
        if (const QString number = FHttpClient.FData[i].childYdNo.trimmed(); !number.isEmpty()) {
            issued << number;
            packages << QStringLiteral("%1/%2").arg(first + i).arg(total);
        }
    if (issued.isEmpty())
        (void)TEwbAsked::SetNoNumber(asked); // an open row is shown to be checked: no number is lost
    // Every number returned is the shop's: all recorded, in one transaction,
    // before any label is drawn.
    const QList<TExpressTrack> recorded = RecordObtainedChildren(issued, FHttpClient.MaskedRequestText(),
        FHttpClient.FResponseText, QStringLiteral("vr\\ky"), asked, packages);
    TEwbAsked::CutPoint(QStringLiteral("recorded"));
    // Compared after the numbers have been stored, so a wrong count stops the printing but loses
    // none of the numbers that were recorded.
    if (FHttpClient.FData.size() != count) {
        CloseWaitingPanel();
        // Nothing is printed; the numbers wait under the master, to print or give back.
        QStringList kept;
        for (const TExpressTrack& t : recorded)
            kept << t.ChildEwbNo;
        QString text = QStringLiteral("申请数量和返回数量不一致。\n\n申请%1个子单，返回%2个子单")
                           .arg(count)
                           .arg(FHttpClient.FData.size());
        if (!kept.isEmpty())
            text += QStringLiteral("\n\n返回的子单号已保存在打印记录中（未打印）：%1")
                        .arg(kept.join(QLatin1Char(',')));
        TProcedure::MsgBox(FCaller, text, caption, 16);
        FOutput.ChildEwbNos = kept.join(QLatin1Char(','));
        return false;
    }
    QStringList notPrinted;
    QStringList unrecorded;
    // Copied now, because later database calls in the print loop could replace the message before
    // it is shown at the end.
    const QString refusal = AnyDB().LastExceptionMessage;
    const TEwbContentRecord content = FInput.FMasterTrack->EwbContentRecord();
    for (int i = 0; i < FHttpClient.FData.size(); ++i) {
        const TKyChildData& d = FHttpClient.FData[i];
        const QString number = d.childYdNo.trimmed();
        // Records are matched by number and not by position, since blank numbers have no record
        // and would shift the places.
        const auto record = std::find_if(recorded.cbegin(), recorded.cend(),
            [&number](const TExpressTrack& t) { return t.ChildEwbNo == number; });
        if (number.isEmpty())
            continue;
        // A number without a record gets no label: it would be lost.
        if (record == recorded.cend()) {
            unrecorded << number;
            continue;
        }
        const int no = first + i;
        SetWaitingPanelText(eda::kWaitingText.arg(company).arg(no).arg(total));
        if (!PrintRecordedChild(*record, QStringLiteral("%1/%2").arg(no).arg(total),
                eda::KyChildValues(number, content, FInput.FMasterTrack->EwbNo, d)))
            notPrinted << number;
        Pause();
    }
    FOutput.ChildEwbNos = issued.join(QLatin1Char(','));
    CloseWaitingPanel();
    if (!unrecorded.isEmpty())
        eda::Box(FCaller,
            {QStringLiteral("子单号%1已经取得，但打印记录没有保存，没有打印，原因如下：")
                    .arg(unrecorded.join(QLatin1Char(','))),
                refusal, QString(), QStringLiteral("请记下这些单号；下次启动程序时会从日志中找回。")},
            caption, 48);
    ReportNotPrinted(notPrinted);
    // Labels that were not printed do not make this false: their numbers are on record and can be
    // printed from there. A number without a record does.
    return unrecorded.isEmpty();
}

bool TEwbChildAction_Sure::Virtual_Execute()
{
    // This action sends no request of its own; the numbers were issued with the master. That is
    // why children cannot be added to a master later, as the refusal below says.
    if (!CheckMasterNotCancelled())
        return false;
    if (FInput.ChildMode == TChildMode::cmAppendChild) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral("速尔的子单只能和母单一起打印，不能给已打印的母单增加子单！"),
            QStringLiteral("增加子单"), 16);
        return false;
    }
    TBillNames* names = BillNames();
    if (!names || !names->Find_EwbBill_1002())
        return false;
    if (FInput.FMasterTrack->EwbNo.isEmpty())
        return false;
    // The children came with the master's answer and were recorded with it;
    // any of this answer not recorded yet is recorded now, before drawing.
    TExpressTrackList stored;
    // Read first to see which numbers already have a record, so that no child is recorded twice.
    stored.LoadRecords_ChildEwbs(FInput.FMasterTrack->EwbNo);
    QStringList unrecorded;
    for (const QString& n :
        FInput.FMasterRecord.SureChildEwbNos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Both sides are compared without outer blanks, as the records were stored with trimmed
        // numbers.
        bool found = false;
        for (int i = 0; i < stored.Count() && !found; ++i)
            found = stored.Items(i)->ChildEwbNo == n.trimmed();
        if (!found)
            unrecorded << n.trimmed();
    }
    // With nothing missing the list is empty and no database write takes place. The request and
    // answer texts stay empty, since the master's record holds them.
    RecordObtainedChildren(unrecorded, QString(), QString(), QStringLiteral("vr\\sure"));
    // The result is not used: it speaks of labels drawn in this call, while the check below is
    // about the numbers the courier gave.
    PrintObtainedChildren(QString());
    // Sure numbers the parcels in the master's answer: a parcel it gave no
    // number has no label, and the shop must not be told all went well.
    TExpressTrackList numbered;
    // Loaded again, because the list above does not contain the children recorded just now. If 3
    // children were requested and 2 are found, the box speaks of 1 parcel without a label and the
    // result is false.
    numbered.LoadRecords_ChildEwbs(FInput.FMasterTrack->EwbNo);
    if (numbered.Count() < FInput.ChildEwbCount) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral("速尔只返回了%1个子单号，少于申请的%2个子单，还有%3件货物没有电子面单。"
                           "\n\n母单%4和返回的子单已经打印。请联系速尔网点核对这票货物的件数。")
                .arg(numbered.Count())
                .arg(FInput.ChildEwbCount)
                .arg(FInput.ChildEwbCount - numbered.Count())
                .arg(FInput.FMasterTrack->EwbNo),
            QStringLiteral("子单数量不足"), 48);
        return false;
    }
    return true;
}

bool TEwbChildAction_Sure::PrintObtainedChildren(const QString& AOnlyNumber)
{
    const TExpressTrack& master = *FInput.FMasterTrack;
    TExpressTrackList children;
    if (master.EwbNo.isEmpty() || !children.LoadRecords_ChildEwbs(master.EwbNo))
        return false;
    const QString company = eda::CompanyNameOf(FInput.FTemplateID);
    // The master counts as the first parcel, so with 3 children on record total is 4 and the child
    // at index 0 is number 2.
    const int total = children.Count() + 1;
    const QString siteNo = TDirectCourierAccount::Current().SureSiteNo;
    // The sites of the master's answer: handed in, else read from its record.
    QString destSite = FInput.FMasterRecord.SureDestSiteName;
    QString allocate = FInput.FMasterRecord.SureAllocateName;
    // One of the two sites is enough to count as routed. If neither was handed in, the master's
    // stored answer is read.
    bool routed = !destSite.isEmpty() || !allocate.isEmpty();
    if (!routed) {
        // Used as a reader only: a fresh master action parses the answer and leaves the sites in
        // its own FOutput. If that fails, routed stays false.
        TEwbMasterAction_Sure answer;
        routed = answer.ReadStoredAnswer(master.EwbResponseJson);
        destSite = answer.FOutput.SureDestSiteName;
        allocate = answer.FOutput.SureAllocateName;
    }
    QStringList numbers;
    QStringList notPrinted;
    QStringList noRouting;
    int printed = 0;
    for (int i = 0; i < children.Count(); ++i) {
        const TExpressTrack& child = *children.Items(i);
        // Collected before the filter, so ChildEwbNos lists the children of the master and not
        // just those printed now.
        numbers << child.ChildEwbNo;
        // Printed before, or given back: never drawn again here.
        if (child.CopiesCount != EwbState::Obtained
            || (!AOnlyNumber.isEmpty() && child.ChildEwbNo != AOnlyNumber))
            continue;
        // Never drawn on what another label left: without the answer only
        // the master's own drawn values may carry its sites.
        if (!routed && master.InnerValuesText.trimmed().isEmpty()) {
            noRouting << child.ChildEwbNo;
            continue;
        }
        SetWaitingPanelText(eda::kWaitingText.arg(company).arg(i + 2).arg(total));
        // The weight as the master label shows it.
        QList<TEwbLabelValue> values {eda::V(TEwbLabelField::EwbNo, child.ChildEwbNo),
            eda::V(TEwbLabelField::MasterNo, master.EwbNo), eda::V(TEwbLabelField::EwbOriginSiteName, siteNo),
            eda::V(TEwbLabelField::GoodsWeight, master.EwbContentRecord().GetGoodsWeightAsFloatString_2f(0))};
        // Without known sites the two values are left out. Added as empty texts they would wipe
        // the sites restored from the master's drawn values.
        if (routed)
            values << eda::V(TEwbLabelField::EwbDestSiteName, destSite)
                   << eda::V(TEwbLabelField::EwbAllocateName, allocate);
        // The stored place comes first, as it was fixed when the number came; the position in the
        // list is the substitute for records that kept none.
        QString package = TEwbMasterActionUtils::StoredPackageNo(child);
        if (package.isEmpty())
            package = QStringLiteral("%1/%2").arg(i + 2).arg(total);
        if (PrintRecordedChild(child, package, values))
            ++printed;
        else
            notPrinted << child.ChildEwbNo;
        Pause();
    }
    CloseWaitingPanel();
    FOutput.ChildEwbNos = numbers.join(QLatin1Char(','));
    ReportNoRouting(noRouting);
    ReportNotPrinted(notPrinted);
    return printed > 0;
}

// ---------------------------------------------------------------- cancel

namespace ewbdirectactions_detail {

QString CancelledText(const QString& ACourier, const QString& AEwbNo)
{
    return QStringList {QStringLiteral("您已经主动回收了%1电子面单，单号%2。").arg(ACourier, AEwbNo),
        QString(), QStringLiteral("注意事项："), QString(),
        QStringLiteral("1、主动回收后，快递公司会在15天内将此单号真正回收"), QString(),
        QStringLiteral("2、不主动回收，快递公司会在30天后将此单号自动回收")}
        .join(QLatin1Char('\n'));
}

} // namespace ewbdirectactions_detail

bool TEwbCancelAction_Yunda::Virtual_Execute()
{
    const QString caption = QStringLiteral("回收韵达电子面单失败");
    // The courier is asked by order number and waybill number together, so a record without an
    // order number cannot be given back this way.
    if (VROrderNo.isEmpty()) {
        TProcedure::MsgBox(FCaller,
            QStringLiteral(
                "只有V6.5.7及之后打印的韵达电子面单才支持回收。\n此版本之前打印的电子面单记录无法回收。\n\n"
                "请尽快升级到最新版，升级之后打印的记录可以回收。"),
            caption, 16);
        return false;
    }
    if (eda::RefuseWithoutPlatform(FCaller, TDirectCourier::Yunda, caption))
        return false;
    FHttpClient.order_serial_no = VROrderNo;
    FHttpClient.mailno = EwbNo;
    // The record is marked before the request and unmarked if the courier refuses. If the program
    // stops in between, the record says cancelled, which keeps a number that may be gone from
    // being printed.
    if (!MarkRecordCancelled(caption))
        return false;
    if (!FHttpClient.Post_ForCancelOrder()) {
        eda::Box(FCaller, FHttpClient.FErrorList, caption, 16);
        UnmarkRecordCancelled();
        return false;
    }
    TProcedure::MsgBox(
        FCaller, eda::CancelledText(QStringLiteral("韵达"), EwbNo), QStringLiteral("提示"), 64);
    return true;
}

// Same order as for Yunda: mark, ask, and unmark on failure. The waybill number alone identifies
// the order here, so no order number is needed.
bool TEwbCancelAction_Anneng::Virtual_Execute()
{
    const QString caption = QStringLiteral("回收安能电子面单失败");
    if (eda::RefuseWithoutPlatform(FCaller, TDirectCourier::Anneng, caption))
        return false;
    FHttpClient.ewbNo = EwbNo;
    if (!MarkRecordCancelled(caption))
        return false;
    if (!FHttpClient.Post_ForCancelOrder()) {
        eda::Box(FCaller, FHttpClient.FErrorList, caption, 16);
        UnmarkRecordCancelled();
        return false;
    }
    TProcedure::MsgBox(FCaller, QStringLiteral("安能电子面单回收成功"), QStringLiteral("提示"), 64);
    return true;
}

// Registered although nothing can be cancelled, so that the user gets an explanation. It returns
// false and leaves the record unmarked.
bool TEwbCancelAction_Ky::Virtual_Execute()
{
    const TBillTemplateList* templates = BillTemplateList();
    const QString name = templates ? templates->GetFullTemplateName_ByTemplateID(FTemplateID) : QString();
    TProcedure::MsgBox(
        FCaller, QStringLiteral("%1 没有单号回收功能！").arg(name), QStringLiteral("提示"), 16);
    return false;
}

// ---------------------------------------------------------------- checkers

TEwbCheckerFocus::TFocus& TEwbCheckerFocus::Hook()
{
    // Built at the first call and shared by the checkers. It is empty until a screen sets it.
    static TFocus hook;
    return hook;
}

void TEwbCheckerFocus::FocusField(QWidget* ACaller, const QString& AFieldName)
{
    // Without a widget or a hook the call does nothing; the checker has shown its message by then
    // and still refuses.
    if (ACaller && Hook())
        Hook()(ACaller, AFieldName);
}

bool TEwbContentChecker_003_Ky::DoCheck_IsValid()
{
    // A given account passes whatever the payment is. Without one, just the payment codes 10 and
    // 30 are refused; a code that is no number reads as 0 and passes.
    if (!FContentRecord.MonthlyAccountNo.trimmed().isEmpty())
        return true;
    QString text;
    switch (FContentRecord.GetPaymentValueAsInteger(0)) {
    case 10:
        text = QStringLiteral("付款方式为寄方付时，请填写月结账号！");
        break;
    case 30:
        text = QStringLiteral("付款方式为第三方付时，请填写月结账号！");
        break;
    default:
        return true;
    }
    TProcedure::MsgBox(FCaller, text, QStringLiteral("月结账号为空"), 16);
    TEwbCheckerFocus::FocusField(FCaller, QStringLiteral("EditMonthlyAccountNo"));
    return false;
}

bool TEwbContentChecker_Sure::DoCheck_IsValid()
{
    // Sure's phone takes 20 characters: the numbers that do not fit are
    // named before anything is asked for, never dropped unseen.
    for (const auto& [party, address] : {std::pair {QStringLiteral("发件人"), &FContentRecord.SenderAddress},
             std::pair {QStringLiteral("收件人"), &FContentRecord.ReceiverAddress}}) {
        // Compares the whole phone text with what SurePhone would send. Sender and receiver are
        // asked about one after the other, and a single No ends the check.
        const QString whole = address->PhoneMobileNo();
        const QString sent = eda::SurePhone(*address);
        if (sent == whole)
            continue;
        const QString text = QStringLiteral(
            "速尔的电话一栏最多20个字符：%1电话“%2”只能发送“%3”，其余的号码不会交给快递公司。"
            "\n\n仍然下单吗？")
                                 .arg(party, whole.simplified(), sent);
        // No is the default button, so dropping a number takes a deliberate Yes.
        if (TProcedure::MsgBox(FCaller, text, QStringLiteral("电话太长"),
                MsgFlags::YesNo | MsgFlags::IconQuestion | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes)
            return false;
    }
    // Cents, so 5000.01 is above the limit however the text was typed.
    const qint64 codCents = qRound64(FContentRecord.GetCodMoneyAsFloat(0) * 100);
    if (codCents > 500000) {
        TProcedure::MsgBox(FCaller, QStringLiteral("代收货款金额不能超过5000元，请修改代收货款金额!"),
            QStringLiteral("带收货款金额过大"), 16);
        TEwbCheckerFocus::FocusField(FCaller, QStringLiteral("EditCodMoney"));
        return false;
    }
    // The freight is checked for this one payment text; any other payment passes without it.
    if (FContentRecord.PaymentValue != QStringLiteral("到付"))
        return true;
    if (FContentRecord.GetFreightAsFloat(0) > 0)
        return true;
    TProcedure::MsgBox(FCaller, QStringLiteral("付款方式为【到付】时，到付运费必须大于0，请修改!"),
        QStringLiteral("到付运费必须大于0"), 16);
    TEwbCheckerFocus::FocusField(FCaller, QStringLiteral("EditFreight"));
    return false;
}

// ---------------------------------------------------------------- label-less records

bool TEwbLabellessRecord::IsLabelless(const TExpressTrack& ATrack)
{
    // A master record gets its inner values when its label is drawn, so empty values mean that
    // this never succeeded. Children are excluded because they are drawn from their master's
    // values, and Cainiao templates are excluded by their ID.
    return !TEwbUtils::IsCainiaoTemplateID(ATrack.TemplateID) && ATrack.ChildEwbNo.isEmpty()
        && ATrack.InnerValuesText.trimmed().isEmpty();
}

QString TEwbLabellessRecord::RefusalText(const TExpressTrack& ATrack, bool ACanAskAgain, bool ACanGiveBack)
{
    QStringList lines {
        QStringLiteral("电子面单%1（收件人：%2）没有保存面单数据（大头笔、目的网点、分拨等分拣信息），"
                       "不能打印：用其他面单留下的分拣信息打印，包裹会被分错。")
            .arg(ATrack.EwbNo, ATrack.ReceiverName),
        QString()};
    const QString askAgain
        = QStringLiteral("用同一个订单号%1重新向快递公司申请面单数据（还是这个单号，不会多买）")
              .arg(ATrack.VROrderNo);
    // The meaning of Yes and No changes with what is on offer, and PrintOrRefuse reads the answer
    // by the same rule. The two have to be changed together, or the button would do something
    // other than the text says.
    if (ACanGiveBack && ACanAskAgain)
        lines << QStringLiteral("【是】回收这个单号") << QStringLiteral("【否】") + askAgain
              << QStringLiteral("【取消】暂不处理");
    else if (ACanGiveBack)
        lines << QStringLiteral("【是】回收这个单号") << QStringLiteral("【否】暂不处理");
    else if (ACanAskAgain)
        lines << QStringLiteral("【是】") + askAgain << QStringLiteral("【否】暂不处理");
    else
        lines << TEwbUtils::GiveBackAdvice(ATrack.TemplateID);
    return lines.join(QLatin1Char('\n'));
}

bool TEwbLabellessRecord::PrintOrRefuse(QWidget* ACaller, QWidget* AHintContainer, TExpressTrack& ATrack)
{
    // The cast gives null both for a missing action and for one that is not a direct courier's;
    // such a record gets NoReuse. Any other way therefore proves that direct is set, which the
    // code below relies on.
    std::unique_ptr<TEwbMasterAction> action = TEwbMasterActionFactory::CreateNewAction(ATrack.TemplateID);
    auto* direct = dynamic_cast<TEwbDirectMasterAction*>(action.get());
    const TEwbReuseWay way = direct ? direct->LabellessReuseWay(ATrack) : TEwbReuseWay::NoReuse;
    if (direct)
        direct->FFromRecords = true;
    if (way == TEwbReuseWay::Reuse) {
        direct->FCaller = ACaller;
        direct->FHintContainer = AHintContainer;
        const bool printed = direct->PrintFromStoredAnswer(ATrack);
        // Brings the caller's copy of the record in line with the printed label, so a list on
        // screen need not load it again.
        if (printed)
            ATrack.CopiesCount = EwbState::Printed;
        return printed;
    }
    const bool canAskAgain = way == TEwbReuseWay::AskAgain;
    const bool canGiveBack = TEwbUtils::CanGiveBack(ATrack.TemplateID);
    // 3 offers Yes, No and Cancel for two ways out, 4 offers Yes and No for one, and 0 just shows
    // the text. 48 is added for the icon.
    const int buttons = canAskAgain && canGiveBack ? 3 : (canAskAgain || canGiveBack ? 4 : 0);
    const int answer = TProcedure::MsgBox(
        ACaller, RefusalText(ATrack, canAskAgain, canGiveBack), QStringLiteral("不能打印"), buttons + 48);
    // Yes asks again where it is the only offer.
    const bool giveBack = canGiveBack && answer == 6;
    // With both ways on offer No (7) means ask again; if it is the only one, Yes (6) does. Cancel
    // matches neither, and the method ends with nothing done.
    const bool askAgain = canAskAgain && (canGiveBack ? answer == 7 : answer == 6);
    if (giveBack) {
        std::unique_ptr<TEwbCancelAction> cancel
            = TEwbCancelActionFactory::CreateCancelAction(ATrack.TemplateID);
        if (!cancel)
            return false;
        cancel->FCaller = ACaller;
        cancel->FHintContainer = AHintContainer;
        cancel->VROrderNo = ATrack.VROrderNo;
        cancel->EwbNo = ATrack.EwbNo;
        cancel->TrackID = ATrack.TrackID;
        // Giving a number back is not a print, so the result stays false even when it succeeds;
        // the caller sees the outcome in CopiesCount.
        if (cancel->Virtual_Execute())
            ATrack.CopiesCount = EwbState::Cancelled;
        return false;
    }
    if (!askAgain)
        return false;
    direct->FCaller = ACaller;
    direct->FHintContainer = AHintContainer;
    if (!direct->AskAgainAndPrint(ATrack))
        return false;
    ATrack.CopiesCount = EwbState::Printed;
    return true;
}

// ---------------------------------------------------------------- registration

void TEwbDirectCouriers::RegisterActions()
{
    using F = TEwbActionFactories;
    // Each function makes a new action, so numbers and answers held in one are not shared with the
    // next print. This has to run before the factories are asked for one of these couriers. A
    // courier without a line for some kind of action gets none from here, as Unitop with its
    // master alone.
    F::RegisterMaster(EwbCompany::Yunda, [] { return std::make_unique<TEwbMasterAction_Yunda>(); });
    F::RegisterMaster(EwbCompany::Anneng, [] { return std::make_unique<TEwbMasterAction_Anneng>(); });
    F::RegisterMaster(EwbCompany::Ky, [] { return std::make_unique<TEwbMasterAction_Ky>(); });
    F::RegisterMaster(EwbCompany::Sure, [] { return std::make_unique<TEwbMasterAction_Sure>(); });
    F::RegisterMaster(EwbCompany::Unitop, [] { return std::make_unique<TEwbMasterAction_Unitop>(); });
    F::RegisterChild(EwbCompany::Ky, [] { return std::make_unique<TEwbChildAction_Ky>(); });
    F::RegisterChild(EwbCompany::Sure, [] { return std::make_unique<TEwbChildAction_Sure>(); });
    F::RegisterCancel(EwbCompany::Yunda, [] { return std::make_unique<TEwbCancelAction_Yunda>(); });
    F::RegisterCancel(EwbCompany::Anneng, [] { return std::make_unique<TEwbCancelAction_Anneng>(); });
    F::RegisterCancel(EwbCompany::Ky, [] { return std::make_unique<TEwbCancelAction_Ky>(); });
    F::RegisterChecker(EwbCompany::Ky, [] { return std::make_unique<TEwbContentChecker_003_Ky>(); });
    F::RegisterChecker(EwbCompany::Sure, [] { return std::make_unique<TEwbContentChecker_Sure>(); });
}
