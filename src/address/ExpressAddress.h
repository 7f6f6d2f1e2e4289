#pragma once
// The express address book: every sender and receiver printed, typed in or
// imported, one table t_Express_Address held whole in memory by the global
// list ExpressAddressList(). Senders and receivers share the table and are
// told apart by IsSender; every match and listing works on one side only.

#include "address/AddressRecord.h"
#include "data/TableEntities.h"
#include "utils/text/KestObject.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class TStrings;

class TExpressAddress : public TEntity_ExpressAddress {
public:
    TExpressAddress() { IsSender = true; }

    // The one "never printed" time of an entry (1900-01-01 00:00): added by
    // hand or imported without a time of its own.
    static constexpr double NeverPrinted = 2.0;

    // The five address values through the record's setters (one leading
    // "：" or ":" dropped, trimmed); writing copies them unchanged.
    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);
    TAddressRecordWithRemark AddressRecordWithRemark() const;
    void SetAddressRecordWithRemark(const TAddressRecordWithRemark& AValue);

    // Inserts the entry with a new key (computed and retried inside the
    // write transaction); true when AddressID > 0 afterwards.
    [[nodiscard]] bool DB_Insert();
    // Inserts the entry with the key it holds: an import counts keys up
    // inside its own transaction instead of asking for each row.
    [[nodiscard]] bool DB_Insert_AssignedAddressID();
    [[nodiscard]] bool DB_Update();
    [[nodiscard]] bool DB_Delete();

    // Widths of the text columns.
    static constexpr int NameLength = 50; // also the company
    static constexpr int DetailedAddressLength = 100;
    static constexpr int PhoneLength = 100; // a customer's phone numbers fit
    static constexpr int PostCodeLength = 20;
    static constexpr int RemarkLength = 500;
    // True when each of the five address values fits its column; otherwise
    // false and the first too long, named in the shop's words after
    // APartyWord ("收件人", "发件人"), e.g. "收件人详细地址太长：最多可保存100个
    // 字符，现有129个字符，请删减。". Nothing is ever stored cut.
    static bool CheckFits(const TAddressRecord& ARecord, const QString& APartyWord, QString& AErrorText);

    // Search test of the list dialog: the trimmed key in name, company,
    // numbers, address or post code, ignoring case; an empty key matches.
    bool IsMatchByKey(const QString& AKey) const;
};

class TExpressAddressList : public TObject {
public:
    TExpressAddressList() = default;
    ~TExpressAddressList() override = default;

    int Count() const { return int(FItems.size()); }
    TExpressAddress* Items(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }
    // Takes ownership; the entry goes to the end.
    TExpressAddress* Add(TExpressAddress* AEntry);
    // Room for ACount entries: an import adds a row's entry at a time.
    void Reserve(int ACount) { FItems.reserve(size_t(std::max(0, ACount))); }
    void Clear() { FItems.clear(); }

    // Empties the list and loads the whole table, by name. False when the
    // query failed (the list stays empty).
    bool LoadFromDB_All();
    // A book of 20,000 entries is not read at the start: marked so, the
    // first EnsureLoaded (the global accessor) reads it.
    void SetLoadOnFirstUse(bool AOnFirstUse) { FLoadOnFirstUse = AOnFirstUse; }
    void EnsureLoaded();
    // LoadFromDB_All, read once: a book still waiting for its first use is
    // read as that use (with its notice), not read first and then again.
    bool Reload();
    // Remembers a printed sender or receiver: the equal entry of that side
    // gets the print time (its remark, group and count stay), or a new
    // entry is inserted and appended. False without name or address, or when
    // the database write failed (a failed insert is neither kept nor cached).
    [[nodiscard]] bool SaveAddressRecord(const TAddressRecord& ARecord, bool AIsSender);
    // What SaveAddressRecord changes in the cache for one record, taken
    // before the transaction that saves it: RestoreCache puts it back when
    // that transaction was rolled back, so the cache holds what is stored
    // (a retry then stores the entry again).
    struct TCacheMark {
        TAddressRecord Record;
        bool IsSender = false;
        std::optional<TExpressAddress> Before; // none: the book had no such entry
    };
    TCacheMark MarkCache(const TAddressRecord& ARecord, bool AIsSender) const;
    void RestoreCache(const TCacheMark& AMark);

    TExpressAddress* FindByRecord(const TAddressRecord& ARecord, bool AIsSender) const;
    TExpressAddress* FindSenderByRecord(const TAddressRecord& ARecord) const
    {
        return FindByRecord(ARecord, true);
    }
    TExpressAddress* FindReceiverByRecord(const TAddressRecord& ARecord) const
    {
        return FindByRecord(ARecord, false);
    }
    bool IsExistSender(const TAddressRecord& ARecord) const { return FindSenderByRecord(ARecord) != nullptr; }
    bool IsExistReceiver(const TAddressRecord& ARecord) const
    {
        return FindReceiverByRecord(ARecord) != nullptr;
    }
    TExpressAddress* Find_ByAddressID(int AAddressID) const;

    // Deletes the entries' rows in one transaction; the entries leave the
    // list only when all were deleted (a failed delete keeps them all, and
    // AError says why). True when deleted.
    [[nodiscard]] bool DB_Delete_Remove(const std::vector<TExpressAddress*>& AEntries, QString& AError);
    // Removes (and frees) the entry; the table is not touched.
    void Delete_ByObject(TExpressAddress* AEntry);

    // Ascending; ties keep their order.
    void Sort_ByName();
    void Sort_ByLastPrintedDateTime();

    // One empty line, then each side's non-empty group name once.
    void FillGroupNameList(bool AIsSender, TStrings& ATarget) const;

private:
    std::vector<std::unique_ptr<TExpressAddress>> FItems;
    bool FLoadOnFirstUse = false;
};

// Entries of a book by their loose name and address, for matching many
// records against one book: each look-up is one hash probe and the exact
// test of FindByRecord, not a pass over the whole book.
class TExpressAddressMatcher {
public:
    TExpressAddressMatcher() = default;
    // With room for AMore entries added later (an import's rows) without
    // growing on the way.
    explicit TExpressAddressMatcher(const TExpressAddressList& ABook, int AMore = 0);
    void Add(TExpressAddress* AEntry);
    // The entry FindByRecord finds, or nullptr.
    TExpressAddress* Find(const TAddressRecord& ARecord, bool AIsSender) const;

    // The same with the record's hash made once (HashOf), for a caller that
    // looks a record up and then adds its entry.
    static size_t HashOf(const TAddressRecord& ARecord, bool AIsSender);
    TExpressAddress* Find(size_t AHash, const TAddressRecord& ARecord, bool AIsSender) const;
    void Add(size_t AHash, TExpressAddress* AEntry);
    void Remove(size_t AHash, TExpressAddress* AEntry);

private:
    // Only the hash of the loose name and address is kept (a million
    // imported entries would hold their texts once more); a hit's texts are
    // compared again. Open addressing in one array: an import adds an entry
    // for every row, and a node of its own each cost more than the look-up.
    struct TSlot {
        TExpressAddress* Entry = nullptr; // null: never used
        quint32 Check = 0; // the hash's high half
        quint32 Order = 0; // when added: of equal texts, the first added is the book's first
    };
    static TExpressAddress* Removed();
    // Room for at least AEntries entries, those held placed again.
    void Grow(size_t AEntries);
    std::vector<TSlot> FSlots;
    size_t FUsed = 0; // slots taken, removed ones included
    quint32 FAdded = 0;
};

TExpressAddressList* ExpressAddressList();
TExpressAddressList*& ExpressAddressListSlot();
