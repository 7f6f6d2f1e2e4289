#pragma once
// The choice lists of the sales and purchase windows' left menus: what
// each popup lists, which entry is marked, and what the tree's nodes say.
// Choices do not combine: the list shows one filter at a time, so one
// choice made forgets the others (TLastSelect::Reset).

#include <QList>
#include <QString>
#include <QStringList>

enum TJxcChoiceKind : int {
    ckTransactionMode,
    ckLogisticsName,
    ckFriend,
    ckSalesKind,
    ckSalesMan,
};

// The last choice in each popup.
struct TLastSelect {
    static const QString SELECT_ALL; // "全部" picked
    static const QString SELECT_NONE; // no filter of that kind

    QString TranscationMode;
    QString LogisticsName;
    int FriendID = 0;
    QString SalesKind;
    QString SalesMan;

    TLastSelect() { Reset(); }
    void Reset();
    // The text choice of a kind (SELECT_NONE for ckFriend).
    QString TextOf(TJxcChoiceKind AKind) const;
    void SetText(TJxcChoiceKind AKind, const QString& AValue);
    bool IsActive(TJxcChoiceKind AKind) const;
    // The node of the kind: its menu caption while no choice of the kind is
    // active, else "(value)", "(全部)" or "(customer name)".
    QString NodeText(TJxcChoiceKind AKind, const QString& AMenuCaption, const QString& AFriendName) const;
};

struct TJxcChoiceEntry {
    QString Caption;
    int FriendID = 0;
    bool Checked = false;
};

// One showing of a popup.
struct TJxcChoicePopup {
    QList<TJxcChoiceEntry> Entries;
    bool AllChecked = false;
    bool CancelVisible = false;
};

class TJxcFormSalesChoices {
public:
    TJxcFormSalesChoices() = delete;
    static constexpr int RecentFriendCount = 10;

    // The non-blank lines of a large text, in their stored order.
    static QStringList LargeTextLines(const QString& AText);
    // A sales popup's values: the named large text when it has a line,
    // else the distinct values of the sales table, sorted.
    static QStringList SalesValues(TJxcChoiceKind AKind);
    // The purchase table's distinct transaction modes or logistics names, sorted.
    static QStringList PurchaseValues(TJxcChoiceKind AKind);
    // The values not blank, marked by the kind's choice (ignoring case).
    // "全部" is checked after it was chosen and, where ANoChoiceIsAll (the
    // purchase window keeps no value chosen as "全部"), while none is.
    static TJxcChoicePopup TextPopup(const QStringList& AValues, const TLastSelect& ALast,
        TJxcChoiceKind AKind, bool ANoChoiceIsAll = false);

    // The recent friends of the last 30 days (at most RecentFriendCount)
    // and the current row's friend, each once, named from the friend
    // cache; friends no longer cached are left out.
    static TJxcChoicePopup SalesFriendPopup(int ACurrentRowFriendID, const TLastSelect& ALast);
    static TJxcChoicePopup PurchaseFriendPopup(int ACurrentRowFriendID, const TLastSelect& ALast);
    static TJxcChoicePopup FriendPopup(
        QList<int> ARecentIDs, int ACurrentRowFriendID, const TLastSelect& ALast);
};
