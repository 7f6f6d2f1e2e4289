#include "address/ExpressAddress.h"

#include "app/AppSingletons.h"
#include "app/Procedure.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/ColumnFit.h"
#include "data/DataSet.h"
#include "utils/system/FreedMemory.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace expressaddress_detail {

const QString TableName = QStringLiteral("t_Express_Address");

// UTF-16 compared in code-point order, as the server orders UTF-8 names: a
// surrogate (a character beyond U+FFFF) sorts after U+E000 to U+FFFF.
bool CodePointLess(const QString& A, const QString& B)
{
    const auto fix = [](char16_t c) {
        return c >= 0xE000 ? char16_t(c - 0x800) : c >= 0xD800 ? char16_t(c + 0x2000) : c;
    };
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = fix(A.at(i).unicode());
        const char16_t b = fix(B.at(i).unicode());
        if (a != b)
            return a < b;
    }
    return A.size() < B.size();
}

// The first four code units as CodePointLess orders them, 16 bits each, a
// missing one as 0: A's prefix below B's means A before B (a shorter name
// that B begins with is below it); equal prefixes say nothing and the names
// themselves decide. Four units hold most names whole.
quint64 CodePointPrefix(const QString& A)
{
    quint64 key = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        quint64 unit = 0;
        if (i < A.size()) {
            const char16_t c = A.at(i).unicode();
            unit = quint64(c >= 0xE000 ? char16_t(c - 0x800) : c >= 0xD800 ? char16_t(c + 0x2000) : c);
        }
        key = key << 16 | unit;
    }
    return key;
}

// Builds the parameters shared by insert and update, each text cut to its
// column length.
void AddParams(TAnyDB& ADB, const TExpressAddress& AEntry)
{
    const TAddressRecord r = AEntry.AddressRecord();
    TDataParameters& p = ADB.DataParameters();
    p.AddParam_String(QStringLiteral("Name"), r.Name(), TExpressAddress::NameLength);
    p.AddParam_String(QStringLiteral("CompanyName"), r.CompanyName(), TExpressAddress::NameLength);
    p.AddParam_String(
        QStringLiteral("DetailedAddress"), r.DetailedAddress(), TExpressAddress::DetailedAddressLength);
    p.AddParam_String(QStringLiteral("PhoneMobileNo"), r.PhoneMobileNo(), TExpressAddress::PhoneLength);
    p.AddParam_String(QStringLiteral("PostCode"), r.PostCode(), TExpressAddress::PostCodeLength);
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

// The hash of the loose name, the side and the loose address, each unit as
// IsLooselySame compares it (skipped or folded), made without copying: two
// records loosely the same on one side hash alike.
size_t LooseHash(const QString& AName, const QString& ADetailedAddress, bool AIsSender)
{
    // FNV-1a over the kept code units.
    quint64 h = 14695981039346656037ULL;
    const auto add = [&h](char16_t AUnit) { h = (h ^ AUnit) * 1099511628211ULL; };
    const auto addText = [&add](const QString& AText) {
        for (const QChar c : AText) {
            const char16_t u = c.unicode();
            if (u <= 0x20 || u == u',' || u == u'，' || u == u':' || u == u'：')
                continue;
            add(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
        }
    };
    addText(AName);
    add(AIsSender ? u'S' : u'R');
    addText(ADetailedAddress);
    return size_t(h ^ (h >> 32));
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

bool TExpressAddress::CheckFits(const TAddressRecord& ARecord, const QString& APartyWord, QString& AErrorText)
{
    AErrorText.clear();
    // The caption is made only for a value too long: an import checks
    // every row, and nearly all fit.
    const auto fits = [&](const QString& AValue, int AWidth, const QString& AField) {
        return AValue.size() <= AWidth || TColumnFit::Check(APartyWord + AField, AValue, AWidth, AErrorText);
    };
    return fits(ARecord.Name(), NameLength, QStringLiteral("姓名"))
        && fits(ARecord.DetailedAddress(), DetailedAddressLength, QStringLiteral("详细地址"))
        && fits(ARecord.CompanyName(), NameLength, QStringLiteral("单位名称"))
        && fits(ARecord.PhoneMobileNo(), PhoneLength, QStringLiteral("电话手机"))
        && fits(ARecord.PostCode(), PostCodeLength, QStringLiteral("邮政编码"));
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

bool TExpressAddress::DB_Insert_AssignedAddressID()
{
    if (AddressID <= 0)
        return false;
    // By position to one kept statement: an import stores its rows one
    // after another, and naming each value again costs as much as the row.
    // The values AddParams gives, in its order.
    static const QStringList columns {QStringLiteral("Name"), QStringLiteral("CompanyName"),
        QStringLiteral("DetailedAddress"), QStringLiteral("PhoneMobileNo"), QStringLiteral("PostCode"),
        QStringLiteral("IsSender"), QStringLiteral("GroupName"), QStringLiteral("Remark"),
        QStringLiteral("LastPrintedDateTime"), QStringLiteral("PrintedCount"), QStringLiteral("AddressID")};
    using L = TAnyFieldParamList;
    const TAddressRecord r = AddressRecord();
    const QVariantList values {L::LimitedString(r.Name(), NameLength),
        L::LimitedString(r.CompanyName(), NameLength),
        L::LimitedString(r.DetailedAddress(), DetailedAddressLength),
        L::LimitedString(r.PhoneMobileNo(), PhoneLength), L::LimitedString(r.PostCode(), PostCodeLength),
        int(IsSender ? 1 : 0), L::LimitedString(GroupName, 20), L::LimitedString(Remark, 500),
        QVariant::fromValue(TVarDateTime(LastPrintedDateTime)), int(PrintedCount), int(AddressID)};
    TAnyDB& db = AnyDB();
    return db.DoInsertValues(expressaddress_detail::TableName, columns, values) && !db.LastExecutionFailed();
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
    FLoadOnFirstUse = false;
    // The entries read before are let go on the reading thread, beside the
    // fetch (20,000 of them cost a later opening as much as making them).
    std::vector<std::unique_ptr<TExpressAddress>> previous;
    previous.swap(FItems);
    // A large book read again gives back what it held (trimming the heap
    // would cost a later opening of a small book more than the reading).
    constexpr size_t LargeBook = 100000;
    const bool giveBack = previous.size() >= LargeBook;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    // Row by row into the entries, each value read once from the fetched
    // row (no dataset of the whole book, no variant per value), the entries
    // made on a thread beside the fetch; the server returns them unsorted,
    // and the entries, not the rows, are put in the order of the names.
    // The first four code units of each name, in that order, decide most
    // comparisons without reading the names themselves. A name of at most
    // four units (none of them U+0000) is its prefix whole: two such names
    // with one prefix are equal without a look.
    std::vector<std::unique_ptr<TExpressAddress>> read;
    std::vector<std::pair<quint64, size_t>> order;
    std::vector<char> whole;
    const bool ok = db.DoSelect_EachRecordBeside(
        QStringLiteral(
            "select AddressID, Name, CompanyName, PhoneMobileNo, DetailedAddress, PostCode, "
            "Remark, IsSender, GroupName, PrintedCount, LastPrintedDateTime from t_Express_Address"),
        [&read, &order, &whole, &previous, giveBack](const TAnyDBRecord& ARow) {
            if (!previous.empty()) {
                previous.clear();
                // The new entries are made on this thread, from memory of its
                // own: the old ones' is given back, or a book of a million
                // entries would be held twice.
                if (giveBack)
                    GiveBackFreedMemory();
            }
            // A decoded text keeps room for a unit per UTF-8 byte, three
            // times a Chinese text's need: a large book holds its texts in
            // their length (a small one is not worth the copies).
            const bool large = read.size() >= LargeBook;
            const auto text = [&ARow, large](int AColumn) {
                QString t = ARow.Text(AColumn);
                if (large && t.capacity() > t.size())
                    t.squeeze();
                return t;
            };
            auto e = std::make_unique<TExpressAddress>();
            e->AddressID = ARow.Int(0);
            e->Name = text(1);
            e->CompanyName = text(2);
            e->PhoneMobileNo = text(3);
            e->DetailedAddress = text(4);
            e->PostCode = text(5);
            e->Remark = text(6);
            e->IsSender = ARow.Int(7) != 0;
            e->GroupName = text(8);
            e->PrintedCount = ARow.Int(9);
            e->LastPrintedDateTime = ARow.DateTime(10);
            order.emplace_back(expressaddress_detail::CodePointPrefix(e->Name), read.size());
            whole.push_back(e->Name.size() <= 4 && !e->Name.contains(QChar(0)));
            read.push_back(std::move(e));
        });
    if (!ok)
        return false;
    // The order the server's "order by Name" gave: by code point (a name
    // beyond U+FFFF after every other), ties in the order read.
    std::stable_sort(order.begin(), order.end(), [&read, &whole](const auto& A, const auto& B) {
        if (A.first != B.first)
            return A.first < B.first;
        if (whole[A.second] && whole[B.second])
            return false;
        return expressaddress_detail::CodePointLess(read[A.second]->Name, read[B.second]->Name);
    });
    FItems.reserve(read.size());
    for (const auto& o : order)
        FItems.push_back(std::move(read[o.second]));
    if (giveBack) {
        // What the reading held beside the entries goes back too.
        std::vector<std::unique_ptr<TExpressAddress>>().swap(read);
        std::vector<std::pair<quint64, size_t>>().swap(order);
        GiveBackFreedMemory();
    }
    return true;
}

void TExpressAddressList::EnsureLoaded()
{
    if (FLoadOnFirstUse)
        Reload();
}

bool TExpressAddressList::Reload()
{
    if (!FLoadOnFirstUse)
        return LoadFromDB_All();
    TAppSingletons::NoticeLoad(QStringLiteral("正在读取地址簿，请稍候……"));
    const bool ok = LoadFromDB_All();
    TAppSingletons::NoticeLoad(QString());
    return ok;
}

bool TExpressAddressList::SaveAddressRecord(const TAddressRecord& ARecord, bool AIsSender)
{
    if (!ARecord.IsValid_Name_Address())
        return false;
    if (TExpressAddress* found = FindByRecord(ARecord, AIsSender)) {
        // Only the print time moves: the remark, the group and the count are
        // the shop's own, kept as typed in the book or taken over by an import.
        const TDateTime oldTime = found->LastPrintedDateTime;
        found->LastPrintedDateTime = expressaddress_detail::NowLocal();
        if (found->DB_Update())
            return true;
        // No row updated and no error: another workstation deleted the
        // entry meanwhile. The print makes it again, as for a new address.
        const int oldID = found->AddressID;
        if (!AnyDB().LastExecutionFailed()) {
            found->AddressID = 0;
            if (found->DB_Insert())
                return true;
        }
        found->AddressID = oldID;
        found->LastPrintedDateTime = oldTime;
        return false;
    }
    auto e = std::make_unique<TExpressAddress>();
    e->SetAddressRecord(ARecord);
    e->IsSender = AIsSender;
    e->LastPrintedDateTime = expressaddress_detail::NowLocal();
    if (!e->DB_Insert())
        return false;
    // The cached copy holds what the row holds.
    e->Name = e->Name.left(TExpressAddress::NameLength);
    e->CompanyName = e->CompanyName.left(TExpressAddress::NameLength);
    e->DetailedAddress = e->DetailedAddress.left(TExpressAddress::DetailedAddressLength);
    e->PhoneMobileNo = e->PhoneMobileNo.left(TExpressAddress::PhoneLength);
    e->PostCode = e->PostCode.left(TExpressAddress::PostCodeLength);
    FItems.push_back(std::move(e));
    return true;
}

TExpressAddressList::TCacheMark TExpressAddressList::MarkCache(
    const TAddressRecord& ARecord, bool AIsSender) const
{
    TCacheMark mark;
    mark.Record = ARecord;
    mark.IsSender = AIsSender;
    if (const TExpressAddress* found = FindByRecord(ARecord, AIsSender))
        mark.Before = *found;
    return mark;
}

void TExpressAddressList::RestoreCache(const TCacheMark& AMark)
{
    if (AMark.Before) {
        if (TExpressAddress* e = Find_ByAddressID(AMark.Before->AddressID))
            *e = *AMark.Before;
        return;
    }
    // The entry the save appended is not in the table.
    if (TExpressAddress* added = FindByRecord(AMark.Record, AMark.IsSender))
        Delete_ByObject(added);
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

bool TExpressAddressList::DB_Delete_Remove(const std::vector<TExpressAddress*>& AEntries, QString& AError)
{
    AError.clear();
    TAnyDB& db = AnyDB();
    TAnyDBTransaction::TFailure failure;
    const bool deleted = TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            for (TExpressAddress* e : AEntries)
                if (!e->DB_Delete()) {
                    AFailure.Reason = db.LastExceptionMessage;
                    return false;
                }
            return true;
        },
        &failure);
    if (!deleted) {
        AError = failure.Reason;
        return false;
    }
    for (TExpressAddress* e : AEntries)
        Delete_ByObject(e);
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

TExpressAddressMatcher::TExpressAddressMatcher(const TExpressAddressList& ABook, int AMore)
{
    Grow(size_t(ABook.Count()) + size_t(std::max(0, AMore)));
    for (int i = 0; i < ABook.Count(); ++i)
        Add(ABook.Items(i));
}

void TExpressAddressMatcher::Add(TExpressAddress* AEntry)
{
    Add(expressaddress_detail::LooseHash(AEntry->Name, AEntry->DetailedAddress, AEntry->IsSender), AEntry);
}

TExpressAddress* TExpressAddressMatcher::Removed()
{
    // Only its address is used: a slot whose entry was removed.
    static TExpressAddress removed;
    return &removed;
}

void TExpressAddressMatcher::Grow(size_t AEntries)
{
    std::vector<TSlot> old;
    old.swap(FSlots);
    size_t size = 1024;
    while (size * 3 < AEntries * 4)
        size *= 2;
    FSlots.assign(size, TSlot());
    FUsed = 0;
    for (const TSlot& s : old) {
        if (!s.Entry || s.Entry == Removed())
            continue;
        // The place comes from the whole hash: made again from the entry.
        const size_t hash
            = expressaddress_detail::LooseHash(s.Entry->Name, s.Entry->DetailedAddress, s.Entry->IsSender);
        size_t at = hash & (size - 1);
        while (FSlots[at].Entry)
            at = (at + 1) & (size - 1);
        FSlots[at] = s;
        ++FUsed;
    }
}

void TExpressAddressMatcher::Add(size_t AHash, TExpressAddress* AEntry)
{
    // At most three quarters taken, so a probe soon meets an empty slot.
    if ((FUsed + 1) * 4 > FSlots.size() * 3) {
        size_t live = 0;
        for (const TSlot& s : FSlots)
            live += s.Entry && s.Entry != Removed() ? 1 : 0;
        Grow((live + 1) * 2);
    }
    const size_t mask = FSlots.size() - 1;
    size_t at = AHash & mask;
    while (FSlots[at].Entry && FSlots[at].Entry != Removed())
        at = (at + 1) & mask;
    if (!FSlots[at].Entry)
        ++FUsed;
    FSlots[at] = {AEntry, quint32(quint64(AHash) >> 32), FAdded++};
}

void TExpressAddressMatcher::Remove(size_t AHash, TExpressAddress* AEntry)
{
    if (FSlots.empty())
        return;
    const size_t mask = FSlots.size() - 1;
    for (size_t at = AHash & mask; FSlots[at].Entry; at = (at + 1) & mask)
        if (FSlots[at].Entry == AEntry) {
            FSlots[at].Entry = Removed();
            return;
        }
}

size_t TExpressAddressMatcher::HashOf(const TAddressRecord& ARecord, bool AIsSender)
{
    return expressaddress_detail::LooseHash(ARecord.Name(), ARecord.DetailedAddress(), AIsSender);
}

TExpressAddress* TExpressAddressMatcher::Find(const TAddressRecord& ARecord, bool AIsSender) const
{
    return Find(HashOf(ARecord, AIsSender), ARecord, AIsSender);
}

TExpressAddress* TExpressAddressMatcher::Find(
    size_t AHash, const TAddressRecord& ARecord, bool AIsSender) const
{
    using namespace expressaddress_detail;
    if (FSlots.empty())
        return nullptr;
    // Of the entries the same by FindByRecord's rule, the first added: the
    // first of the book's order, the one FindByRecord gives.
    const TSlot* found = nullptr;
    const quint32 check = quint32(quint64(AHash) >> 32);
    const size_t mask = FSlots.size() - 1;
    for (size_t at = AHash & mask; FSlots[at].Entry; at = (at + 1) & mask) {
        const TSlot& s = FSlots[at];
        if (s.Check != check || s.Entry == Removed() || (found && found->Order < s.Order))
            continue;
        const TExpressAddress* e = s.Entry;
        if (e->IsSender == AIsSender && IsLooselySame(e->Name, ARecord.Name())
            && IsLooselySame(e->DetailedAddress, ARecord.DetailedAddress())
            && zAddressRecord::IsSameAddressRecord(e->AddressRecord(), ARecord, true))
            found = &s;
    }
    return found ? found->Entry : nullptr;
}

TExpressAddressList*& ExpressAddressListSlot()
{
    static TExpressAddressList* slot = nullptr;
    return slot;
}

TExpressAddressList* ExpressAddressList()
{
    TExpressAddressList* list = ExpressAddressListSlot();
    if (list)
        list->EnsureLoaded();
    return list;
}
