#pragma once
// The loads of the customer and supplier list: each filters on the list's
// kind, so a customer list never shows a supplier.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

class TAnyDB;

struct TJxcFriendLoad : TJxcListLoad {
    // The in-memory order after loading ("FriendName"; empty: as loaded).
    QString IndexFieldNames;
    bool KeepIndex = false; // the index in force stays
    int FilterGroupID = 0; // remembered as the list's filter
    QString RedColumn;
};

class TJxcFriendListLoads {
public:
    TJxcFriendListLoads() = delete;
    static TJxcFriendLoad All(int AFriendKind);
    static TJxcFriendLoad All_OrderByCreationDateTime(int AFriendKind);
    static TJxcFriendLoad All_OrderByUpdateDateTime(int AFriendKind);
    // Created strictly after SS and before EE.
    static TJxcFriendLoad ByCreationDateTime(int AFriendKind, TDateTime SS, TDateTime EE);
    // The group and its direct sub-groups.
    static TJxcFriendLoad ByGroupID(int AFriendKind, int AGroupID);
    // "KH-12" / "GYS-12" or 6 digits or more also find that friend; an
    // empty key loads all.
    static TJxcFriendLoad ByKey(int AFriendKind, const QString& AKey, TAnyDB* ADB = nullptr);
};

class TJxcFriendGroupMove {
public:
    TJxcFriendGroupMove() = delete;
    // The friend's new group in one transaction, then its cache entry
    // reread; false with AError.
    [[nodiscard]] static bool Store(int AFriendID, int ANewGroupID, QString& AError);
};
