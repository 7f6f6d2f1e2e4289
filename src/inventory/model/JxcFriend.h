#pragma once
// Customers and suppliers ("friends"): one table, t_Jxc_Friend, told apart
// by FriendKind. Documents and money records point to a friend by FriendID
// and keep a short reference text (key "/" name, 50 characters) so their
// lists still read well after the friend was renamed or deleted.
//
// The process holds every friend of both kinds in one cache,
// JxcFriendList(), loaded after the login; a full reload frees the friend
// objects, so screens keep keys, not friends, across user actions. The
// cache keeps list order (key order after a load, additions appended) and
// an index by key beside it, so lookups stay quick with 100,000 friends.

#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QWidget;
class TDataSet;
class TIntegerList;

class TJxcFriend : public TEntity_Jxc_Friend {
    Q_GADGET
    PP_GADGET_META
public:
    TJxcFriendKind FriendKindT() const { return TJxcFriendKind(FriendKind); }
    bool IsCustomer() const { return FriendKind == fkJxcCustomer; }
    bool IsSupplier() const { return FriendKind == fkJxcSupplier; }
    void SetIsCustomer(bool AValue) { FriendKind = AValue ? fkJxcCustomer : fkJxcSupplier; }
    void SetIsSupplier(bool AValue) { FriendKind = AValue ? fkJxcSupplier : fkJxcCustomer; }

    // "KH-NNNNNN" / "GYS-NNNNNN"; empty for key 0.
    QString FriendIDString() const;
    // "<number>,<name>"; empty for key 0.
    QString FriendIDAndName() const;
    // Name "，" contact, the separator left out when either is empty.
    QString FriendNameAndContactName() const;
    // Name, address, contact and phones joined by "，", empty parts left out.
    QString ToFriendText_Default() const;
    // Key "/" name (no "/" for an empty name), cut to 50 characters.
    QString ToFriendReferenceString_50() const;

    // True for an empty key; else the key (letter case ignored) in name,
    // address, contact, phones or remark.
    bool IsMatchByKey(const QString& AKey) const;

    // All fields with a new key (1 + the largest FriendID of t_Jxc_Friend,
    // at least 1), computed in the insert; false (key 0) when not stored.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Delete();
    bool DB_Reload();
    bool LoadFromDB_ByFriendID(int AFriendID);
    [[nodiscard]] bool DB_Update_UpdateDateTime();
    [[nodiscard]] bool DB_UpdateGroupID();
    [[nodiscard]] bool DB_UpdatePhoneNumbers();
};

class TJxcFriendList {
public:
    explicit TJxcFriendList(bool AOwnsObjects = true);
    ~TJxcFriendList();
    TJxcFriendList(const TJxcFriendList&) = delete;
    TJxcFriendList& operator=(const TJxcFriendList&) = delete;

    int Count() const { return int(FItems.size()); }
    TJxcFriend* Items(int AIndex) const { return AIndex >= 0 && AIndex < Count() ? FItems[AIndex] : nullptr; }
    void Add(TJxcFriend* AFriend);
    void Remove(TJxcFriend* AFriend);
    void Clear();
    void Exchange(int A, int B) { FItems.swapItemsAt(A, B); }

    // When connected: clears and reads "select * from t_Jxc_Friend order by
    // FriendID"; otherwise (or when the query fails) the list is unchanged.
    bool LoadFromDB_All();
    // The program's cache is read on first use, not at the start: set by
    // its creator; the first EnsureLoaded (the global accessor) reads it.
    void SetLoadOnFirstUse(bool AOnFirstUse) { FLoadOnFirstUse = AOnFirstUse; }
    void EnsureLoaded();
    // Rereads a cached friend, or appends the friend when its row exists.
    void AttachNewFriend(int AFriendID);
    bool ReloadOne(int AFriendID);
    bool Remove_ByFriendID(int AFriendID);

    TJxcFriend* Find_ByFriendID(int AFriendID) const;
    TJxcFriend* Find_ByFriendName(const QString& AFriendName, int AFriendKind) const;
    TJxcFriend* Find_ByFriendName_Address_ConatctName_Phones(const QString& AFriendName,
        const QString& AAddress, int AFriendKind, const QString& APhoneNumbers,
        const QString& AContactName) const;
    bool IsExistFriend_ByFriendNameAddrContactTel(const QString& AFriendName, const QString& AAddress,
        int AFriendKind, const QString& APhoneNumbers, const QString& AContactName) const
    {
        return Find_ByFriendName_Address_ConatctName_Phones(
                   AFriendName, AAddress, AFriendKind, APhoneNumbers, AContactName)
            != nullptr;
    }
    // Address, contact and phones equal (trimmed, letter case ignored).
    TJxcFriend* Find_ByAddress(const QString& AAddress, const QString& AContactName,
        const QString& APhoneMobileNo, int AFriendKind) const;
    // The first friend of the kind whose phones hold one of the text's
    // parts of 7 characters or more.
    TJxcFriend* Find_ByPhoneNumber(const QString& APhoneNumber, int AFriendKind) const;
    TJxcFriend* Find_ByPickedCode(const QString& APickedCode) const;

    QString GetFriendName_ByFriendID(int AFriendID) const;
    QString GetFriendNameAndContactNamec_ByFriendID(int AFriendID) const;
    QString GetFriendText_ByFriendID(int AFriendID) const;
    QString GetFriendReference50_ByFriendID(int AFriendID) const;
    int GetGroupID_ByFriendID(int AFriendID) const;
    bool IsExistFriend(int AFriendID) const { return Find_ByFriendID(AFriendID) != nullptr; }
    // The number text, or the key in plain decimal when not cached.
    QString GetFriendIDString_ByFriendID(int AFriendID) const;
    QString GetFriendName_ByPickedCode(const QString& APickedCode) const;

    // New non-owning lists in list order.
    std::unique_ptr<TJxcFriendList> PickList_ByFriendKind(int AFriendKind) const;
    std::unique_ptr<TJxcFriendList> PickList_Customer() const { return PickList_ByFriendKind(fkJxcCustomer); }
    std::unique_ptr<TJxcFriendList> PickList_Supplier() const { return PickList_ByFriendKind(fkJxcSupplier); }
    // Removes repeated keys from AIDs itself, then the cached friends in key order.
    std::unique_ptr<TJxcFriendList> PickList_ByFriendIDList(TIntegerList& AIDs) const;
    // Clear AList (non-owning) and fill it.
    void PickList_Var_ByFriendKind(TJxcFriendList& AList, int AFriendKind) const;
    void PickList_Var_ByGroupID(TJxcFriendList& AList, int AFriendKind, int AGroupID) const;
    void PickList_Var_ByKey(TJxcFriendList& AList, int AFriendKind, const QString& AKey) const;

    // Stable sorts (equal items keep their order).
    void Sort_ByFriendID();
    void Sort_ByFriendName();
    void Sort_ByCreationDatetime();
    void Sort_ByUpdateDateTime();
    void Sort_ByCreationDatetime_DESC();
    void Sort_ByUpdateDateTime_DESC();

private:
    bool FLoadOnFirstUse = false;
    void Reindex();
    bool FOwnsObjects;
    QList<TJxcFriend*> FItems;
    // First position of each key; rebuilt after loads, removals and sorts.
    QHash<int, int> FIndex;
};

// A friend's phone parts: the text with "，", "、", blanks and full-width
// blanks as ",", split, trimmed, "?" dropped, empty parts dropped.
QStringList JxcFriendPhoneParts(const QString& APhoneNumbers);

// TJxcFriendUtils (JxcIDStrings.h) holds the kind words, reference texts,
// the guarded delete and the "Friend" placeholder replacement.

class TJxcFriendDB {
public:
    TJxcFriendDB() = delete;
    // 1 + the largest FriendID of every table that holds one, at least 1;
    // 0 when a query failed.
    static int GetNextFriendID();
    [[nodiscard]] static bool DB_Delete_ByFriendID(int AFriendID);
    // Inserts ARecord (AAdding; its key is taken inside the insert and
    // cleared again on failure) or updates the stored row, as one
    // transaction; AError: the reason it was rolled back.
    [[nodiscard]] static bool Store(TJxcFriend& ARecord, bool AAdding, QString* AError = nullptr);
};

class TJxcFriendDataSet {
public:
    TJxcFriendDataSet() = delete;
    // "Calc_FriendIDString" := the number text, "*" appended while inserting.
    static void Calc_FriendIDString(TDataSet& ADataSet);
    static QString MakeFriendIDString(const TDataSet& ADataSet);
    static void Calc_FriendNameContactName(TDataSet& ADataSet);
    static QString GetFriendName(const TDataSet& ADataSet);
};

class TJxcFriendLogText {
public:
    TJxcFriendLogText() = delete;
    // Number, name, contact, phones, address, post code joined by "，".
    static QString GetFriendLogText_FromEntity(const TJxcFriend& AFriend);
    static QString GetFriendLogText_FromDataSet(const TDataSet& ADataSet);
    static QString GetFriendLogText_FromDB(int AFriendID);
};

// Phone numbers of a friend being saved that another friend of the same
// kind already holds.
struct TRepeatedPhoneNumber {
    QString PhoneNumber;
    QList<const TJxcFriend*> FriendList;
};

class TRepeatedPhoneNumberList {
public:
    // Parts longer than 6 characters; the first other friend per part.
    void GetRepeatedPhoneNumberList(
        const QString& ACurrentPhoneNumbers, int AFriendKind, int ACurrentFriendID);
    int Count() const { return int(FItems.size()); }
    const TRepeatedPhoneNumber& Items(int AIndex) const { return FItems[AIndex]; }
    // The warning's body ("Friend" placeholders left for the caller).
    QString ToText() const;

private:
    QList<TRepeatedPhoneNumber> FItems;
    int FCurrentFriendKind = 0;
    int FCurrentFriendID = 0;
};

// The process-wide cache (null outside the program's run).
TJxcFriendList* JxcFriendList();
TJxcFriendList*& JxcFriendListSlot();

class QComboBox;

// Combo boxes of friends: text the name, item data the key.
class TJxcFriendComboBox {
public:
    TJxcFriendComboBox() = delete;
    // Reloads JxcFriendList() from the table, then one item per friend of
    // the kind in cache order.
    static void FillCbo(QComboBox* ACombo, int AFriendKind, bool AClearOld);
    // "[全部]" (key 0) first.
    static void FillCboWithAll(QComboBox* ACombo, int AFriendKind);
    // "无" (key 0) first.
    static void FillCboWithNull(QComboBox* ACombo, int AFriendKind);
};

// The summary lines of a cached friend that the friend memo shows; empty
// for a key that is not cached.
class TJxcFriendMemoText {
public:
    TJxcFriendMemoText() = delete;
    static QStringList Lines_ByFriendID(int AFriendID);
};
