#pragma once
// What the sales and purchase windows share: the left tree beside the list,
// and the choice popups of the left menu.

#include "inventory/documents/model/JxcFormSalesChoices.h"
#include "ui/BaseChildForm.h"
#include "utils/text/DateTimeValue.h"

#include <QAction>
#include <QList>
#include <QObject>

#include <functional>

class QActionGroup;
class QFrame;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;
class TBaseFrameDataGrid;
class TFrameGeneralMenuTree;
class TJxcChoiceMenu;

// The base of the sales and purchase windows: a left panel "layoutLeft"
// with the button "刷新分组" above the tree of PopupMenu_LeftTree, a
// splitter (each side at least 100 wide) and "layoutRight" with the order
// list. The first activation builds the tree and runs the "today" item.
// The tree's nodes of the choice lists say the choice the list shows.
class TJxcFormOrderTree : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    QFrame* layoutLeft = nullptr;
    QPushButton* btnRefreshGroup = nullptr; // "刷新分组"
    QFrame* layoutRight = nullptr;
    TFrameGeneralMenuTree* frmTree = nullptr;
    QMenu* PopupMenu_LeftTree = nullptr;

    const TLastSelect& LastSelect() const { return FLastSelect; }
    // The friend picker preset to the current row's friend; the list then
    // shows the chosen friend's orders. False when cancelled.
    bool Sub_OtherFriend();
    // The tree's nodes of the choice lists back to their menu captions,
    // every choice forgotten.
    void ResetSelectNodes();

protected:
    explicit TJxcFormOrderTree(QWidget* AOwner);
    // After the descendant built PopupMenu_LeftTree and its list in layoutRight.
    void FinishLayout(TBaseFrameDataGrid* AMaster, QAction* ATodayItem);

    // A menu item named like its component.
    static QAction* AddItem(QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible = true);
    // The group "全部<word>单" ("menuAllDays", loading by ALoadAll) with
    // its eight date items "<prefix>_Today" ... "<prefix>_AllDays" into
    // ADateItems, captions with the word ("今天销售"); this and last month
    // hidden.
    QAction* AddDateGroup(const char* APrefix, const QString& AWord, const std::function<bool()>& ALoadAll,
        std::initializer_list<QAction**> ADateItems);
    // State items, each loading its state.
    template <class TList> struct TStateItem {
        QAction** Item;
        const char* Name;
        const char* Caption;
        bool (TList::*LoadState)(bool);
        bool Value;
    };
    template <class TList>
    void AddStateItems(QMenu* AMenu, TList* AList, std::initializer_list<TStateItem<TList>> AItems)
    {
        for (const TStateItem<TList>& it : AItems) {
            *it.Item = AddItem(AMenu, it.Name, QString::fromUtf8(it.Caption));
            const auto load = it.LoadState;
            const bool value = it.Value;
            connect(*it.Item, &QAction::triggered, this,
                [this, AList, load, value] { Load([AList, load, value] { return (AList->*load)(value); }); });
        }
    }
    struct TStatItem {
        QAction** Item;
        const char* Name;
        const char* Caption;
        void (*Opener)();
    };
    // The group "统计": each item opens its statistics window after the
    // statistics right is checked.
    void AddStatGroup(std::initializer_list<TStatItem> AItems);

    // The list loaded by the date range of a date item (the date dialog
    // for "其它时段"; nothing when it is cancelled), the choices forgotten.
    virtual void LoadDateRange(TDateTime EE, TDateTime SS) = 0;
    // The list loaded by a date item; false when no range was given. By
    // default the tree's range of the item through LoadDateRange.
    virtual bool LoadDateItem(QAction* AItem);
    virtual QAction* NodeItemOf(TJxcChoiceKind AKind) const = 0;
    virtual QList<TJxcChoiceKind> ChoiceKinds() const = 0;
    void DisplayChoiceNodes();

    // The list's loads behind the choices, given by the descendant.
    virtual bool LoadList_All() = 0;
    virtual bool LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue) = 0;
    virtual bool LoadList_ByFriendID(int AFriendID) = 0;
    virtual int CurrentRowFriendID() const = 0;
    // A text choice's popup: an entry loads the list by it, "全部" loads
    // the whole list, "取消" (where the popup has it) only gives the node
    // its caption back; the node pops it up with AValues' entries, "全部"
    // checked before any choice where ANoChoiceIsAll.
    void WireTextChoice(TJxcChoiceKind AKind, TJxcChoiceMenu* AMenu, QStringList (*AValues)(TJxcChoiceKind),
        bool ANoChoiceIsAll = false);
    // The friend popup: an entry loads that friend's orders, its "其它..."
    // runs Sub_OtherFriend over friends of AFriendKind; the node pops it up
    // with APopup's entries.
    void WireFriendChoice(TJxcChoiceMenu* AMenu, int AFriendKind,
        TJxcChoicePopup (*APopup)(int ACurrentRowFriendID, const TLastSelect& ALast));
    void ChooseText(TJxcChoiceKind AKind, const QString& AValue);
    void ChooseFriend(int AFriendID);
    // The choices forgotten, the list's data set closed, then ALoad.
    void Load(const std::function<bool()>& ALoad);

    void FormShow() override;
    void FormActivate() override;

    TLastSelect FLastSelect;

private:
    void DateItemClick(QAction* AItem);
    QSplitter* FSplitter = nullptr;
    QAction* FTodayItem = nullptr;
    TBaseFrameDataGrid* FMaster = nullptr;
    int FFriendKind = 0;
};

// One choice popup of the left menu: at each showing the entries of the
// last showing go and the new ones are inserted, as radio items, before the
// hidden template item; below the template come a separator and the
// popup's own items ("全部", "取消", "其它客户...").
class TJxcChoiceMenu : public QObject {
    Q_OBJECT
public:
    // AAllName / ACancelName / AOtherName empty: the popup has no such item.
    TJxcChoiceMenu(QWidget* AOwner, const QString& AMenuName, const QString& ATemplateName,
        const QString& AAllName, const QString& ACancelName, const QString& AOtherName = QString(),
        const QString& AOtherCaption = QString());

    QMenu* Menu = nullptr;
    QAction* Template = nullptr; // hidden
    QAction* All = nullptr; // "全部"
    QAction* Cancel = nullptr; // "取消"
    QAction* Other = nullptr; // "其它客户..." / "其它供应商..."

    // A chosen entry (its caption and, for friends, its key).
    std::function<void(const TJxcChoiceEntry& AEntry)> OnEntry;

    void Fill(const TJxcChoicePopup& APopup);
    // The entries of the last showing, in menu order.
    QList<QAction*> EntryItems() const;
    // Fills with APopup and pops the menu up at the cursor.
    void PopupAtCursor(const TJxcChoicePopup& APopup);

private:
    QActionGroup* FRadio = nullptr;
};
