#include "bill/printing/model/ExpressTrack.h"

#include "app/App.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/model/EwbPictureUtils.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/EntityLoader.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xWin.h"
#include "utils/system/zRtti.h"
#include "utils/text/IntegerList.h"
#include "utils/text/xString.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>

namespace expresstrack_detail {

const QString kTable = QStringLiteral("t_Express_Track");
const QString kKey = QStringLiteral("TrackID");
constexpr int EwbBillID = 1002;

QString Cut(const QString& S, int ACount)
{
    return TxString::CopyLeft(S, ACount);
}

TDateTime CurrentDateTime()
{
    const TApp* app = App();
    return app ? app->CurrentDateTime() : dtv::Now();
}

// Cainiao template IDs: the whole part of ID / 10000 in 8100..8199,
// 8800..8899 or 9100..9199.
bool IsCainiaoTemplateID(int ATemplateID)
{
    const int head = ATemplateID / 10000;
    return (head >= 8100 && head <= 8199) || (head >= 8800 && head <= 8899) || (head >= 9100 && head <= 9199);
}

// "<name>“<value>”有N个字符，打印记录只能保存M个字符" when it does not fit,
// then what to do: check it and print again, or type it again.
bool CheckFits(const QString& ACaption, const QString& AValue, int AWidth, QString& AErrorText,
    const QString& AThen = QStringLiteral("请核对后再打印。"))
{
    if (AValue.size() <= AWidth)
        return true;
    AErrorText = QStringLiteral("%1“%2”有%3个字符，打印记录只能保存%4个字符，%5")
                     .arg(ACaption, AValue)
                     .arg(AValue.size())
                     .arg(AWidth)
                     .arg(AThen);
    return false;
}

// The item of EwbContent that says a label was handed out.
const QString kHandedOutItem = QStringLiteral("EwbHandedOut");

} // namespace expresstrack_detail

namespace etd = expresstrack_detail;

// --- TExpressTrack: properties ---

TAddressRecord TExpressTrack::SenderAddressRecord() const
{
    TAddressRecord r;
    r.SetName(SenderName);
    r.SetCompanyName(SenderCompanyName);
    r.SetDetailedAddress(SenderDetailedAddress);
    r.SetPhoneMobileNo(SenderPhoneMobileNo);
    r.SetPostCode(SenderPostCode);
    return r;
}

void TExpressTrack::SetSenderAddressRecord(const TAddressRecord& ARecord)
{
    SenderName = ARecord.Name();
    SenderCompanyName = ARecord.CompanyName();
    SenderDetailedAddress = ARecord.DetailedAddress();
    SenderPhoneMobileNo = ARecord.PhoneMobileNo();
    SenderPostCode = ARecord.PostCode();
}

TAddressRecord TExpressTrack::ReceiverAddressRecord() const
{
    TAddressRecord r;
    r.SetName(ReceiverName);
    r.SetCompanyName(ReceiverCompanyName);
    r.SetDetailedAddress(ReceiverDetailedAddress);
    r.SetPhoneMobileNo(ReceiverPhoneMobileNo);
    r.SetPostCode(ReceiverPostCode);
    return r;
}

void TExpressTrack::SetReceiverAddressRecord(const TAddressRecord& ARecord)
{
    ReceiverName = ARecord.Name();
    ReceiverCompanyName = ARecord.CompanyName();
    ReceiverDetailedAddress = ARecord.DetailedAddress();
    ReceiverPhoneMobileNo = ARecord.PhoneMobileNo();
    ReceiverPostCode = ARecord.PostCode();
}

TAddressRecordWithOrder TExpressTrack::ReceiverAddressRecordWithOrder() const
{
    TAddressRecordWithOrder r;
    r.AddressRecord = ReceiverAddressRecord();
    r.EBuyerID = EBuyerID;
    r.EOrderID = EOrderID;
    r.EGoodsContent = GoodsContent;
    return r;
}

void TExpressTrack::SetReceiverAddressRecordWithOrder(const TAddressRecordWithOrder& ARecord)
{
    SetReceiverAddressRecord(ARecord.AddressRecord);
    EBuyerID = ARecord.EBuyerID.trimmed();
    EOrderID = ARecord.EOrderID.trimmed();
    GoodsContent = ARecord.EGoodsContent.trimmed();
}

TEwbContentRecord TExpressTrack::EwbContentRecord() const
{
    TEwbContentRecord r;
    r.FromLastValuesText(EwbContent);
    return r;
}

bool TExpressTrack::IsCainiaoTemplateID(int ATemplateID)
{
    return etd::IsCainiaoTemplateID(ATemplateID);
}

bool TExpressTrack::IsEwb() const
{
    if (etd::IsCainiaoTemplateID(TemplateID))
        return true;
    const TBillTemplateList* templates = BillTemplateList();
    return templates && templates->GetBillID_ByTemplateID(TemplateID) == etd::EwbBillID;
}

QString TExpressTrack::ExpressNoAndEwbNo() const
{
    const QString s = TxString::CatNoEmptyStr(ExpressNo, EwbNo, QStringLiteral(","));
    return TxString::CatNoEmptyStr(s, ChildEwbNo, QStringLiteral("\\"));
}

QString TExpressTrack::WebIDString() const
{
    return WebID == 1 ? QStringLiteral("淘宝") : QString();
}

// --- TExpressTrack: writes ---

void TExpressTrack::Sub_CutToFieldLengths()
{
    ExpressNo = etd::Cut(ExpressNo, ExpressNoLength);
    SenderName = etd::Cut(SenderName, NameLength);
    SenderCompanyName = etd::Cut(SenderCompanyName, NameLength);
    SenderPhoneMobileNo = etd::Cut(SenderPhoneMobileNo, PhoneLength);
    ReceiverName = etd::Cut(ReceiverName, NameLength);
    ReceiverCompanyName = etd::Cut(ReceiverCompanyName, NameLength);
    ReceiverPhoneMobileNo = etd::Cut(ReceiverPhoneMobileNo, PhoneLength);
    GoodsContent = etd::Cut(GoodsContent, GoodsContentLength);
    SenderDetailedAddress = etd::Cut(SenderDetailedAddress, AddressLength);
    ReceiverDetailedAddress = etd::Cut(ReceiverDetailedAddress, AddressLength);
    SenderPostCode = etd::Cut(SenderPostCode, PostCodeLength);
    ReceiverPostCode = etd::Cut(ReceiverPostCode, PostCodeLength);
    GoodsQty = etd::Cut(GoodsQty, GoodsQtyLength);
    Remark = etd::Cut(Remark, RemarkLength);
    // The buyer and order texts come from shop pages.
    EBuyerID = etd::Cut(EBuyerID, 30);
    EOrderID = etd::Cut(EOrderID, 30);
}

bool TExpressTrack::Check_ExpressNoFits(const QString& AExpressNo, QString& AErrorText)
{
    AErrorText.clear();
    // A number typed into a record, not one being printed.
    return etd::CheckFits(QStringLiteral("快递单号"), AExpressNo, ExpressNoLength, AErrorText,
        QStringLiteral("请核对后重新输入。"));
}

bool TExpressTrack::Check_NumbersFit(QString& AErrorText) const
{
    AErrorText.clear();
    return etd::CheckFits(QStringLiteral("快递单号"), ExpressNo, ExpressNoLength, AErrorText)
        && etd::CheckFits(QStringLiteral("电子面单号"), EwbNo, EwbNoLength, AErrorText)
        && etd::CheckFits(QStringLiteral("子单号"), ChildEwbNo, EwbNoLength, AErrorText)
        && etd::CheckFits(QStringLiteral("订单号"), VROrderNo, VROrderNoLength, AErrorText)
        && etd::CheckFits(QStringLiteral("面单平台"), OpenPlatform, OpenPlatformLength, AErrorText);
}

bool TExpressTrack::DB_Insert()
{
    TrackID = 0;
    LastErrorText.clear();
    if (!Check_NumbersFit(LastErrorText))
        return false;
    Sub_CutToFieldLengths();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_ExpressTrack&>(*this)), QStringLiteral("all"));
    TrackID = qMax(0, TAnyDBKeys::DoInsert_ReturnNewNextID(db, etd::kTable, etd::kKey, QString(), 1));
    if (TrackID <= 0)
        LastErrorText = db.LastExceptionMessage.isEmpty() ? QStringLiteral("数据库没有保存这条记录。")
                                                          : db.LastExceptionMessage;
    return TrackID > 0;
}

bool TExpressTrack::DB_Update_CopiesCount()
{
    return UpdateColumn(QStringLiteral("CopiesCount"));
}

bool TExpressTrack::DB_Update_Label()
{
    return UpdateColumn(QStringLiteral("TemplateID,InnerValuesText"));
}

bool TExpressTrack::DB_Update_EwbContent()
{
    return UpdateColumn(QStringLiteral("EwbContent"));
}

bool TExpressTrack::IsHandedOut() const
{
    return !TEwbContentRecord::ItemOf(EwbContent, etd::kHandedOutItem).isEmpty();
}

void TExpressTrack::SetHandedOut(bool AHandedOut)
{
    // When, for whoever looks at the record.
    EwbContent = TEwbContentRecord::WithItem(EwbContent, etd::kHandedOutItem,
        AHandedOut ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), etd::CurrentDateTime())
                   : QString());
}

bool TExpressTrack::IsPossiblyPrinted() const
{
    return CopiesCount == EwbState::Obtained && IsHandedOut();
}

bool TExpressTrack::UpdateColumn(const QString& AColumn)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(static_cast<TEntity_ExpressTrack&>(*this)), AColumn);
    const bool ok = db.DoUpdate(etd::kTable, etd::kKey, TrackID);
    LastErrorText = ok ? QString() : db.LastExceptionMessage;
    return ok;
}

bool TExpressTrack::DB_Delete()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(etd::kTable, etd::kKey, TrackID);
}

bool TExpressTrack::DB_Update_ExpressNo()
{
    LastErrorText.clear();
    // A number that does not fit is refused rather than stored cut.
    if (!Check_ExpressNoFits(ExpressNo, LastErrorText))
        return false;
    Sub_CutToFieldLengths();
    return UpdateColumn(QStringLiteral("ExpressNo"));
}

bool TExpressTrack::DB_Update_GoodsContent()
{
    Sub_CutToFieldLengths();
    return UpdateColumn(QStringLiteral("GoodsContent"));
}

bool TExpressTrack::DB_Update_MyRemark()
{
    MyRemark = etd::Cut(MyRemark, RemarkLength);
    return UpdateColumn(QStringLiteral("MyRemark"));
}

bool TExpressTrack::LoadFromDB(int ATrackID)
{
    return TEntityLoader::LoadSingleRecord_ByID(
        AnyDB(), *this, QStringLiteral("select * from t_Express_Track"), etd::kKey, ATrackID);
}

QString TExpressTrack::MakeJpgFileName() const
{
    return TEwbPictureUtils::MakeJpgFileName(TrackID, EwbNo, ChildEwbNo, PrintedDateTime);
}

QString TExpressTrack::MakeJpgFilePath() const
{
    return TEwbPictureUtils::MakeJpgFilePath(TrackID, EwbNo, ChildEwbNo, PrintedDateTime);
}

QString TExpressTrack::MakeJpgUrl() const
{
    return TEwbPictureUtils::MakeJpgUrl(MakeJpgFileName());
}

// --- the paper print's record ---

int TExpressTrack::SaveFromBill(const TExpressTrackBillValues& AValues, bool AReport)
{
    TExpressTrack track;
    try {
        track.TemplateID = AValues.TemplateID;
        track.CopiesCount = 1;
        track.PrintedDateTime
            = AValues.PrintedDateTime != 0 ? AValues.PrintedDateTime : etd::CurrentDateTime();
        track.SetSenderAddressRecord(AValues.Sender);
        track.SetReceiverAddressRecord(AValues.Receiver);
        track.WebID = 0;
        track.EBuyerID = AValues.EBuyerID;
        track.EOrderID = AValues.EOrderID;
        track.GoodsContent = AValues.GoodsContent;
        track.GoodsQty = AValues.GoodsQty;
        track.Remark = AValues.Remark;
        track.CODMoney = 0;
        track.InnerValuesText = AValues.InnerValuesText;
        if (track.DB_Insert())
            return track.TrackID;
    } catch (const std::exception& e) {
        track.LastErrorText = QString::fromUtf8(e.what());
    }
    const QString text = QStringLiteral("快递单已经打印，但打印记录没有保存，原因如下：\n\n%1\n\n收件人：%2")
                             .arg(track.LastErrorText, AValues.Receiver.Name());
    zBasicTextFileLog::WriteLog_Auto(
        QStringLiteral("TExpressTrack.SaveFromBill 时出错：") + track.LastErrorText);
    if (AReport)
        TxWin::MsgBox(text, QStringLiteral("打印记录保存失败"), 48);
    return 0;
}

// --- TExpressTrackList ---

void TExpressTrackList::Remove(const TExpressTrack* AItem)
{
    const auto it
        = std::find_if(FItems.begin(), FItems.end(), [AItem](const auto& p) { return p.get() == AItem; });
    if (it != FItems.end())
        FItems.erase(it);
}

bool TExpressTrackList::LoadFromStatement()
{
    TAnyDB& db = AnyDB();
    const auto ds = db.DoSelect_DataSet();
    if (!ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto row = std::make_unique<TExpressTrack>();
        row->ReadFromDataSet(*ds);
        FItems.push_back(std::move(row));
    }
    return true;
}

bool TExpressTrackList::LoadFromDB_Key(const QString& AKey)
{
    Clear();
    const QString key = AKey.trimmed();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("Select * from t_Express_Track"));
    if (!key.isEmpty()) {
        db.AddSQLText_Where_Likes(
            QStringLiteral("SenderName,SenderDetailedAddress,SenderCompanyName,SenderPhoneMobileNo"), key);
        db.AddSQLText_Or_Likes(
            QStringLiteral("ReceiverName,ReceiverDetailedAddress,ReceiverCompanyName,ReceiverPhoneMobileNo"),
            key);
        db.AddSQLText_Or_Likes(QStringLiteral("EOrderID,EBuyerID,GoodsContent,Remark"), key);
        db.AddSQLText_Or_Likes(QStringLiteral("ExpressNo,EwbNo"), key);
    }
    db.AddSqlText(QStringLiteral("order by TrackID"));
    LoadFromStatement();
    return true;
}

bool TExpressTrackList::LoadFromDB_Today()
{
    const TDateTime today = std::floor(etd::CurrentDateTime());
    return LoadFromDB_DateRange(today, today + 1);
}

bool TExpressTrackList::LoadFromDB_DateRange(TDateTime S_DateTime, TDateTime E_DateTime)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Express_Track"));
    db.AddSqlText(QStringLiteral("where PrintedDateTime>=:S_DateTime and PrintedDateTime<:E_DateTime"));
    db.AddSqlText(QStringLiteral("order by TrackID"));
    db.AddWhereParam(QStringLiteral("S_DateTime"), QVariant::fromValue(TVarDateTime(S_DateTime)));
    db.AddWhereParam(QStringLiteral("E_DateTime"), QVariant::fromValue(TVarDateTime(E_DateTime)));
    return LoadFromStatement() && Count() > 0;
}

bool TExpressTrackList::LoadRecords_Ewb_ByDateRange(TDateTime SS, TDateTime EE)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Express_Track"));
    db.AddSqlText(QStringLiteral(
        "where EwbNo<>:Empty and not (EwbNo is null) and (PrintedDateTime>=:SS and PrintedDateTime<:EE)"));
    db.AddSqlText(QStringLiteral("order by TrackID desc "));
    db.AddWhereParam(QStringLiteral("Empty"), QString());
    db.AddWhereParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    db.AddWhereParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    LoadFromStatement();
    return true;
}

bool TExpressTrackList::LoadRecords_Ewb_Recent(int ARecentCount)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select first %1 * from t_Express_Track").arg(qMax(0, ARecentCount)));
    db.AddSqlText(QStringLiteral("where EwbNo<>:Empty and not (EwbNo is null)"));
    db.AddSqlText(QStringLiteral("order by TrackID desc "));
    db.AddWhereParam(QStringLiteral("Empty"), QString());
    LoadFromStatement();
    std::reverse(FItems.begin(), FItems.end());
    return true;
}

bool TExpressTrackList::LoadRecords_ChildEwbs(const QString& AMasterEwbNo)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected() || AMasterEwbNo.isEmpty())
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Express_Track"));
    db.AddSqlText(QStringLiteral("where EwbNo=:MasterEwbNo"));
    db.AddSqlText(QStringLiteral("order by TrackID"));
    db.AddWhereParam(QStringLiteral("MasterEwbNo"), AMasterEwbNo);
    LoadFromStatement();
    std::erase_if(FItems, [](const std::unique_ptr<TExpressTrack>& t) { return t->ChildEwbNo.isEmpty(); });
    return true;
}

bool TExpressTrackList::LoadRecords_Ewb_Obtained(int ATemplateID)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected() || ATemplateID <= 0)
        return false;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select * from t_Express_Track"));
    db.AddSqlText(QStringLiteral("where TemplateID=:TemplateID and CopiesCount=:Obtained"));
    db.AddSqlText(QStringLiteral("and EwbNo<>:Empty and not (EwbNo is null)"));
    db.AddSqlText(QStringLiteral("order by TrackID"));
    db.AddWhereParam(QStringLiteral("TemplateID"), ATemplateID);
    db.AddWhereParam(QStringLiteral("Obtained"), EwbState::Obtained);
    db.AddWhereParam(QStringLiteral("Empty"), QString());
    return LoadFromStatement();
}

TExpressTrack* TExpressTrackList::Find_ByTrackID(int ATrackID) const
{
    for (const auto& t : FItems)
        if (t->TrackID == ATrackID)
            return t.get();
    return nullptr;
}

void TExpressTrackList::GetDistinctTemplateList(TIntegerList& AIntegerList) const
{
    AIntegerList.Clear();
    for (const auto& t : FItems)
        AIntegerList.AddNoRepeat(t->TemplateID);
}
