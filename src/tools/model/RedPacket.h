#pragma once
// The gift-money ledger ("红包礼金管理"): the persons ("亲朋好友", grouped)
// and one record per gift received ("收红包") or given ("发红包"). Every
// write is one transaction here; the lists' loads are built here so what a
// load selects is tested without a window.

#include "data/TableEntities.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataSet;

class TRedPacketFriend : public TEntity_RedPacketFriend {
    Q_GADGET
    PP_GADGET_META
public:
    // False for a key < 1 or no row (values kept).
    bool Load_ByID(int AFriendID);
};

// The persons cached for names and the person pickers; filled while the
// ledger window is open (RedPacketFriendList()).
class TRedPacketFriendList {
public:
    // Empties the list and reads every row in database order.
    bool LoadRecords_All();
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const TRedPacketFriend* Items(int AIndex) const { return m_items.at(size_t(AIndex)).get(); }
    const TRedPacketFriend* Find_ByFriendID(int AFriendID) const;
    QString GetFriendName_ByFriendID(int AFriendID) const;

private:
    std::vector<std::unique_ptr<TRedPacketFriend>> m_items;
};

TRedPacketFriendList* RedPacketFriendList();
TRedPacketFriendList*& RedPacketFriendListSlot();

// One gift received or given.
struct TRedPacketInOut {
    int InOutID = 0;
    int FriendID = 0;
    bool IsIn = true;
    QString Reason;
    int Money = 0;
    TDateTime OccurrenceDateTime = 0;
    QString Remark;

    bool Load_ByID(int AInOutID);
};

// What the in/out and person dialogs propose next time (this run only).
struct TRedPacketMemory {
    static int LastFriendGroupID;
    static QString LastReason;
    static TDateTime LastDate;
};

class TRedPacketStore {
public:
    TRedPacketStore() = delete;
    // A new person (FriendID <= 0) gets 1 + the largest FriendID of the
    // persons and the records; a stored one is updated. One transaction;
    // the key, or 0 with AError. A person without a name is refused
    // before anything is written.
    [[nodiscard]] static int SaveFriend(TRedPacketFriend& AFriend, QString& AError);
    // The day is stored without its time. New records get 1 + the largest
    // InOutID. The key, or 0 with AError. A record of 0 yuan is refused
    // before anything is written.
    [[nodiscard]] static int SaveInOut(TRedPacketInOut& ARecord, QString& AError);
    // The person only; their records stay and then show no name.
    [[nodiscard]] static bool DeleteFriend(int AFriendID, QString& AError);
    [[nodiscard]] static bool DeleteInOut(int AInOutID, QString& AError);
    // The records that name the person (-1 when the count failed).
    static int InOutCount_ByFriendID(int AFriendID);
    // The question before a person is deleted: with records, their number
    // is named so the user knows what loses its name.
    static QString DeleteFriendQuestion(const QString& AName, int ARecordCount);
    // The occasions used before for gifts received or given, sorted.
    static QStringList Reasons(bool AIsIn);
};

class TRedPacketLoads {
public:
    TRedPacketLoads() = delete;
    static TJxcListLoad Friends_All();
    static TJxcListLoad Friends_ByGroupID(int AGroupID);
    // Name, address, phone or remark holding the key, case ignored; an
    // empty key loads all.
    static TJxcListLoad Friends_ByKey(const QString& AKey);
    // Records ordered by day, then key.
    static TJxcListLoad InOut_All();
    static TJxcListLoad InOut_ByDateRange(TDateTime SS, TDateTime EE);
    static TJxcListLoad InOut_ByFriendID(int AFriendID);
    // Occasion or remark holding the key, or a person whose name holds it
    // (case ignored); an empty key loads all.
    static TJxcListLoad InOut_ByKey(const QString& AKey);
    static TJxcListLoad InOut_ByReason(const QString& AReason, bool AIsIn);
};

class TRedPacketDataSet {
public:
    TRedPacketDataSet() = delete;
    // The calculated fields of a record row: Calc_FriendName from the
    // cache, and the occasion and amount in the received or the given
    // columns (Calc_InReason/Calc_InMoney or Calc_OutReason/Calc_OutMoney).
    static void Calc_InOut(TDataSet& ADataSet);
    // Calc_GroupName of a person row.
    static void Calc_Friend(TDataSet& ADataSet);
};

// Captions of the add/modify dialogs: "增加亲友/修改" reads "增加亲友" when
// adding and "修改" when modifying; "*" stands for the verb.
class TAddModifyCaption {
public:
    TAddModifyCaption() = delete;
    static QString Caption(const QString& ADesign, bool AModifying);
};
