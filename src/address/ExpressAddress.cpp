#include "address/ExpressAddress.h"

#include "app/Procedure.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/xCompare.h"

#include <QDateTime>

#include <algorithm>

namespace expressaddress_detail {

const QString TableName = QStringLiteral("t_Express_Address");

// Builds the parameters shared by insert and update, each text cut to its
// column length.
void AddParams(TAnyDB& ADB, const TExpressAddress& AEntry)
{
    const TAddressRecord r = AEntry.AddressRecord();
    TDataParameters& p = ADB.DataParameters();
    p.AddParam_String(QStringLiteral("Name"), r.Name(), 50);
    p.AddParam_String(QStringLiteral("CompanyName"), r.CompanyName(), 50);
    p.AddParam_String(QStringLiteral("DetailedAddress"), r.DetailedAddress(), 100);
    p.AddParam_String(QStringLiteral("PhoneMobileNo"), r.PhoneMobileNo(), 50);
    p.AddParam_String(QStringLiteral("PostCode"), r.PostCode(), 10);
    p.AddParam_Int32(QStringLiteral("IsSender"), AEntry.IsSender ? 1 : 0);
    p.AddParam_String(QStringLiteral("GroupName"), AEntry.GroupName, 20);
    p.AddParam_String(QStringLiteral("Remark"), AEntry.Remark, 500);
    p.AddParam_DateTime(QStringLiteral("LastPrintedDateTime"), AEntry.LastPrintedDateTime);
    p.AddParam_Int32(QStringLiteral("PrintedCount"), AEntry.PrintedCount);
}

// A looser form of the address-text equality, without copying: blanks,
// control characters, commas and colons of both widths are skipped
// anywhere, ASCII letters fold. Texts equal by the exact rule are equal
// here, so it only sorts out entries quickly before the exact test.
bool IsLooselySame(const QString& A, const QString& B)
{
    const auto skip = [](QChar c) {
        const char16_t u = c.unicode();
        return u <= 0x20 || u == u',' || u == u'，' || u == u':' || u == u'：';
    };
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    };
    qsizetype i = 0, j = 0;
    const qsizetype n = A.size(), m = B.size();
    while (true) {
        while (i < n && skip(A.at(i)))
            ++i;
        while (j < m && skip(B.at(j)))
            ++j;
        if (i == n || j == m)
            return i == n && j == m;
        if (fold(A.at(i)) != fold(B.at(j)))
            return false;
        ++i;
        ++j;
    }
}

TDateTime NowLocal()
{
    return dtv::Now();
}

} // namespace expressaddress_detail

TAddressRecord TExpressAddress::AddressRecord() const
{
    TAddressRecord r;
    r.SetName(Name);
    r.SetCompanyName(CompanyName);
    r.SetDetailedAddress(DetailedAddress);
    r.SetPhoneMobileNo(PhoneMobileNo);
    r.SetPostCode(PostCode);
    return r;
}

void TExpressAddress::SetAddressRecord(const TAddressRecord& AValue)
{
    Name = AValue.Name();
    CompanyName = AValue.CompanyName();
    DetailedAddress = AValue.DetailedAddress();
    PhoneMobileNo = AValue.PhoneMobileNo();
    PostCode = AValue.PostCode();
}

TAddressRecordWithRemark TExpressAddress::AddressRecordWithRemark() const
{
    return {AddressRecord(), Remark};
}

void TExpressAddress::SetAddressRecordWithRemark(const TAddressRecordWithRemark& AValue)
{
    SetAddressRecord(AValue.FAddressRecord);
    Remark = AValue.Remark;
}

bool TExpressAddress::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    expressaddress_detail::AddParams(db, *this);
    AddressID = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, expressaddress_detail::TableName, QStringLiteral("AddressID"), QString(), 1);
    return AddressID > 0;
}

bool TExpressAddress::DB_Update()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    expressaddress_detail::AddParams(db, *this);
    db.AddWhereParam(QStringLiteral("AddressID"), AddressID);
    return db.DoUpdate_ReturnAffectedRows(expressaddress_detail::TableName) > 0;
}

bool TExpressAddress::DB_Delete()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddWhereParam(QStringLiteral("AddressID"), AddressID);
    return db.DoDelete(expressaddress_detail::TableName);
}

bool TExpressAddress::IsMatchByKey(const QString& AKey) const
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return true;
    for (const QString* s : {&Name, &CompanyName, &PhoneMobileNo, &DetailedAddress, &PostCode})
        if (s->contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

TExpressAddress* TExpressAddressList::Add(TExpressAddress* AEntry)
{
    FItems.emplace_back(AEntry);
    return AEntry;
}

bool TExpressAddressList::LoadFromDB_All()
{
    FItems.clear();
    std::unique_ptr<TDataSet> ds
        = AnyDB().DoSelect_DataSet(QStringLiteral("Select * From t_Express_Address Order By Name ASC"));
    if (!ds)
        return false;
    const auto field = [&ds](const char* AName) { return ds->FindField(QLatin1String(AName)); };
    TField* fID = field("AddressID");
    TField* fName = field("Name");
    TField* fCompany = field("CompanyName");
    TField* fPhone = field("PhoneMobileNo");
    TField* fAddress = field("DetailedAddress");
    TField* fPost = field("PostCode");
    TField* fRemark = field("Remark");
    TField* fIsSender = field("IsSender");
    TField* fGroup = field("GroupName");
    TField* fCount = field("PrintedCount");
    TField* fTime = field("LastPrintedDateTime");
    FItems.reserve(size_t(std::max(0, ds->RecordCount())));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto* e = new TExpressAddress;
        e->AddressID = fID ? fID->AsInteger() : 0;
        e->Name = fName ? fName->AsString() : QString();
        e->CompanyName = fCompany ? fCompany->AsString() : QString();
        e->PhoneMobileNo = fPhone ? fPhone->AsString() : QString();
        e->DetailedAddress = fAddress ? fAddress->AsString() : QString();
        e->PostCode = fPost ? fPost->AsString() : QString();
        e->Remark = fRemark ? fRemark->AsString() : QString();
        e->IsSender = fIsSender && fIsSender->AsInteger() != 0;
        e->GroupName = fGroup ? fGroup->AsString() : QString();
        e->PrintedCount = fCount ? fCount->AsInteger() : 0;
        e->LastPrintedDateTime = fTime ? fTime->AsDateTime() : 0;
        FItems.emplace_back(e);
    }
    return true;
}

bool TExpressAddressList::SaveAddressRecord(const TAddressRecord& ARecord, bool AIsSender)
{
    if (!ARecord.IsValid_Name_Address())
        return false;
    if (TExpressAddress* found = FindByRecord(ARecord, AIsSender)) {
        // Each print counts, so the book can show how often an entry is used.
        const TDateTime oldTime = found->LastPrintedDateTime;
        const int oldCount = found->PrintedCount;
        found->LastPrintedDateTime = expressaddress_detail::NowLocal();
        found->PrintedCount = std::max(0, oldCount) + 1;
        if (found->DB_Update())
            return true;
        found->LastPrintedDateTime = oldTime;
        found->PrintedCount = oldCount;
        return false;
    }
    auto e = std::make_unique<TExpressAddress>();
    e->SetAddressRecord(ARecord);
    e->IsSender = AIsSender;
    e->PrintedCount = 1;
    e->LastPrintedDateTime = expressaddress_detail::NowLocal();
    if (!e->DB_Insert())
        return false;
    // The cached copy holds what the row holds.
    e->Name = e->Name.left(50);
    e->CompanyName = e->CompanyName.left(50);
    e->DetailedAddress = e->DetailedAddress.left(100);
    e->PhoneMobileNo = e->PhoneMobileNo.left(50);
    e->PostCode = e->PostCode.left(10);
    FItems.push_back(std::move(e));
    return true;
}

TExpressAddress* TExpressAddressList::FindByRecord(const TAddressRecord& ARecord, bool AIsSender) const
{
    for (const auto& e : FItems) {
        if (e->IsSender != AIsSender)
            continue;
        if (!expressaddress_detail::IsLooselySame(e->Name, ARecord.Name())
            || !expressaddress_detail::IsLooselySame(e->DetailedAddress, ARecord.DetailedAddress()))
            continue;
        if (zAddressRecord::IsSameAddressRecord(e->AddressRecord(), ARecord, true))
            return e.get();
    }
    return nullptr;
}

TExpressAddress* TExpressAddressList::Find_ByAddressID(int AAddressID) const
{
    for (const auto& e : FItems)
        if (e->AddressID == AAddressID)
            return e.get();
    return nullptr;
}

bool TExpressAddressList::DB_Delete_Remove(TExpressAddress* AEntry)
{
    if (!AEntry || !AEntry->DB_Delete())
        return false;
    Delete_ByObject(AEntry);
    return true;
}

void TExpressAddressList::Delete_ByObject(TExpressAddress* AEntry)
{
    auto it
        = std::find_if(FItems.begin(), FItems.end(), [AEntry](const auto& p) { return p.get() == AEntry; });
    if (it != FItems.end())
        FItems.erase(it);
}

void TExpressAddressList::Sort_ByName()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const auto& A, const auto& B) { return TxCompareASC::CompareStr(A->Name, B->Name) < 0; });
}

void TExpressAddressList::Sort_ByLastPrintedDateTime()
{
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const auto& A, const auto& B) { return A->LastPrintedDateTime < B->LastPrintedDateTime; });
}

void TExpressAddressList::FillGroupNameList(bool AIsSender, TStrings& ATarget) const
{
    ATarget.Clear();
    ATarget.Add(QString());
    QStringList seen;
    for (const auto& e : FItems) {
        if (e->IsSender != AIsSender || e->GroupName.isEmpty())
            continue;
        if (seen.contains(e->GroupName, Qt::CaseInsensitive))
            continue;
        seen << e->GroupName;
        ATarget.Add(e->GroupName);
    }
}

TExpressAddressList*& ExpressAddressListSlot()
{
    static TExpressAddressList* slot = nullptr;
    return slot;
}

TExpressAddressList* ExpressAddressList()
{
    return ExpressAddressListSlot();
}
