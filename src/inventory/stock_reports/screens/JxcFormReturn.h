#pragma once
// The "退货单" module window: the return list filtered from the left tree by
// period or by customer (the recent return customers in a popup, or any
// customer from the picker).

#include "ui/BaseChildForm.h"

#include <QList>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class TFrameGeneralMenuTree;
class TJxcFrameReturnGrid;

// The module windows' frame: a left panel ("layoutLeft": the tree above the
// "刷新分组" button) and the rest, filling the window.
class TJxcModuleFormLayout {
public:
    TJxcModuleFormLayout() = delete;
    // ATree moved into a new left panel of ASplitter; the panel's button.
    static QPushButton* AddLeftPanel(QSplitter* ASplitter, QWidget* ATree);
    // The right side takes the width; the splitter fills the window.
    static void Finish(QSplitter* ASplitter);
};

class TJxcFormReturn : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TJxcFormReturn(QWidget* AOwner = nullptr);
    ~TJxcFormReturn() override;

    TFrameGeneralMenuTree* frmTree = nullptr;
    QPushButton* btnRefreshGroup = nullptr; // "刷新分组"
    TJxcFrameReturnGrid* frmMaster = nullptr;

    QMenu* PopupMenu_LeftTree = nullptr;
    QAction* menuAllDays = nullptr; // "全部退货单"
    QAction* menuCreationDateTime_Today = nullptr;
    QAction* menuCreationDateTime_Yesterday = nullptr;
    QAction* menuCreationDateTime_10Days = nullptr;
    QAction* menuCreationDateTime_30Days = nullptr;
    QAction* menuCreationDateTime_PreMonth = nullptr; // hidden
    QAction* menuCreationDateTime_ThisMonth = nullptr; // hidden
    QAction* menuCreationDateTime_OtherDays = nullptr;
    QAction* menuCreationDateTime_AllDays = nullptr;
    QAction* menuSelectFriend = nullptr; // "客户"

    QMenu* PopupMenuFriend = nullptr;
    QAction* popFriend = nullptr; // hidden; its tag data: the last chosen customer
    QAction* popOtherFriend = nullptr; // "其它客户..."
    QAction* ActionEvent_AfterMainScroll = nullptr;
    QAction* ActionEvent_AfterDetailModify = nullptr;

    void BuildTree();
    void menuAllDaysClick();
    void menuCreationDateTime_TodayClick(QAction* AItem);
    // Fills the customer popup (without showing it): the items before popFriend.
    void BuildFriendPopup();
    void menuSelectFriendClick();
    void popFriendClick(QAction* AItem);
    void popOtherFriendClick();
    void btnRefreshGroupClick();
    // The customers listed in the popup, in order.
    QList<int> PopupFriendIDs() const;
    int LastFriendID() const;

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void ShowFriend(int AFriendID);
};
