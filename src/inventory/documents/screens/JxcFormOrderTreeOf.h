#pragma once
// The sales and purchase windows over their order list TFrame: what both
// build alike (the list, the "其它" group's transaction mode, logistics
// and friend choices, the loads behind them) once. Where the windows
// differ, TJxcFormOrderKind says so.

#include "inventory/documents/screens/JxcFormSalesParts.h"

#include <QMenu>

struct TJxcFormOrderKind {
    const char* ObjectName; // "JxcFormSales"
    const char* Title; // "销售单"
    const char* ModeCaption; // "交易方式" / "收款方式"
    const char* FriendCaption; // "客户" / "供应商"
    // The logistics popup's "取消" item (sales).
    const char* LogisticsCancelName;
    int FriendKind;
    QStringList (*Values)(TJxcChoiceKind AKind);
    TJxcChoicePopup (*FriendPopup)(int ACurrentRowFriendID, const TLastSelect& ALast);
    // "全部" is checked while no value is chosen (purchase).
    bool NoChoiceIsAll;
};

template <class TFrame> class TJxcFormOrderTreeOf : public TJxcFormOrderTree {
public:
    TFrame* frmMaster = nullptr;
    QAction* menuAllDays = nullptr; // "全部<word>单"
    QAction* menuSelectTransactionMode = nullptr;
    QAction* menuSelectLogisticsName = nullptr; // "物流公司"
    QAction* menuSelectFriend = nullptr;
    TJxcChoiceMenu* PopupMenuLogisticsName = nullptr;
    TJxcChoiceMenu* PopupMenuFriend = nullptr;

protected:
    TJxcFormOrderTreeOf(const TJxcFormOrderKind& AKind, QWidget* AOwner)
        : TJxcFormOrderTree(AOwner)
        , FKind(AKind)
    {
        setObjectName(QLatin1String(AKind.ObjectName));
        setWindowTitle(QString::fromUtf8(AKind.Title));
        frmMaster = new TFrame(layoutRight);
    }

    // The group "全部<AWord>单" of the date items and the group "状态" of
    // the state items; the latter returned for the window's own items.
    QMenu* AddDatesAndStates(const char* ADatePrefix, const QString& AWord,
        std::initializer_list<QAction**> ADateItems, std::initializer_list<TStateItem<TFrame>> AStateItems)
    {
        menuAllDays = AddDateGroup(
            ADatePrefix, AWord, [this] { return frmMaster->LoadRecords_All(); }, ADateItems);
        QMenu* states = PopupMenu_LeftTree->addMenu(QStringLiteral("状态"));
        AddStateItems<TFrame>(states, frmMaster, AStateItems);
        return states;
    }

    // The group "其它" with its mode, logistics and friend items and their
    // popups (the mode's popup AModeMenu is the window's own); the window
    // adds its own items after them.
    QMenu* AddOtherGroup(TJxcChoiceMenu* AModeMenu)
    {
        QMenu* other = PopupMenu_LeftTree->addMenu(QStringLiteral("其它"));
        const QString friendCaption = QString::fromUtf8(FKind.FriendCaption);
        menuSelectTransactionMode
            = AddItem(other, "menuSelectTransactionMode", QString::fromUtf8(FKind.ModeCaption));
        menuSelectLogisticsName = AddItem(other, "menuSelectLogisticsName", QStringLiteral("物流公司"));
        menuSelectFriend = AddItem(other, "menuSelectFriend", friendCaption);
        PopupMenuLogisticsName = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuLogisticsName"),
            QStringLiteral("popLogisticsName"), QStringLiteral("popLogisticsNameAll"),
            QLatin1String(FKind.LogisticsCancelName));
        PopupMenuFriend = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuFriend"),
            QStringLiteral("popFriend"), QString(), QString(), QStringLiteral("popOtherFriend"),
            QStringLiteral("其它%1...").arg(friendCaption));
        WireTextChoice(ckTransactionMode, AModeMenu, FKind.Values, FKind.NoChoiceIsAll);
        WireTextChoice(ckLogisticsName, PopupMenuLogisticsName, FKind.Values, FKind.NoChoiceIsAll);
        WireFriendChoice(PopupMenuFriend, FKind.FriendKind, FKind.FriendPopup);
        return other;
    }

    void LoadDateRange(TDateTime EE, TDateTime SS) override
    {
        frmMaster->CloseDataSetAndDelay100ms();
        frmMaster->LoadRecords_ByDateRange(EE, SS);
    }
    QAction* NodeItemOf(TJxcChoiceKind AKind) const override
    {
        switch (AKind) {
        case ckTransactionMode:
            return menuSelectTransactionMode;
        case ckLogisticsName:
            return menuSelectLogisticsName;
        case ckFriend:
            return menuSelectFriend;
        case ckSalesKind:
        case ckSalesMan:
            break;
        }
        return nullptr;
    }
    bool LoadList_All() override { return frmMaster->LoadRecords_All(); }
    bool LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue) override
    {
        if (AKind == ckTransactionMode)
            return frmMaster->LoadRecords_ByTransactionMode(AValue);
        if (AKind == ckLogisticsName)
            return frmMaster->LoadRecords_ByLogisticsName(AValue);
        return false;
    }
    bool LoadList_ByFriendID(int AFriendID) override { return frmMaster->LoadRecords_ByFriendID(AFriendID); }
    int CurrentRowFriendID() const override { return frmMaster->CurrentFriendID(); }

private:
    const TJxcFormOrderKind& FKind;
};
