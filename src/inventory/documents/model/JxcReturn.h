#pragma once
// Return orders ("退货单"): goods a customer sent back, with the customer's
// snapshot. A record only: saving or deleting one moves no stock, writes
// no money row and changes no sales order.

#include "data/TableEntities.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

class TDataSet;
class TAddressRecord;

class TJxcReturn : public TEntity_Jxc_Return {
    Q_GADGET
    PP_GADGET_META
public:
    // "TH-yyyymmdd-NNNNNN" dated by the return's creation.
    QString ReturnIDString() const;
    // False when not connected or no row has the key.
    bool LoadFromDB_ByReturnID(int AReturnID);
    bool DB_Reload() { return LoadFromDB_ByReturnID(ReturnID); }
    // A new key (the next-key rule below) taken inside the insert.
    [[nodiscard]] bool DB_Insert();
    // The master row only.
    [[nodiscard]] bool DB_Delete();
    // Name, address, company and phones; the post code of the cached customer.
    void GetAddressRecord(TAddressRecord& ARecord) const;
};

class TJxcReturnDB {
public:
    TJxcReturnDB() = delete;
    // 1 + the largest ReturnID of the returns and of their lines, at least 1;
    // 0 when the query failed.
    static int GetNextReturnID();
    // The distinct customers (never 0) of the returns of the last 30 days,
    // newest return first, at most ARecentCount.
    static QList<int> GetRecentReturnFriendIDs(int ARecentCount);
    // The number of the stored return, dated 0 when it is gone.
    static QString GetReturnIDString(int AReturnID);
    static int GetReturnRecordCount();
};

class TJxcReturnDataSet {
public:
    TJxcReturnDataSet() = delete;
    static QString MakeReturnIDString(const TDataSet& ADataSet);
    static void Calc_ReturnIDString(TDataSet& ADataSet);
    // The row's FriendName, Address, ContactName and PhoneNumbers joined by ",".
    static QString GetReturnCustomerInfo(const TDataSet& ADataSet);
};
