/*
 * Runs the left side of the order windows: the tree's menu items and choice popups are turned into
 * loads of the list on the right. Choices and the "全部" items load through Load, which clears
 * FLastSelect first; the choice is therefore written afterwards and DisplayChoiceNodes puts it on
 * the tree node. Date items load through LoadDateItem and clear the choices only when a range was
 * given. A descendant fills PopupMenu_LeftTree, then calls FinishLayout; the first activation
 * builds the tree and triggers the "today" item. TJxcChoiceMenu is the popup behind a choice node
 * and reports the picked entry through OnEntry.
 */
#include "inventory/documents/screens/JxcFormSalesParts.h"

#include "app/Employee.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/model/JxcFriend.h"
#include "ui/BaseFrameDataGrid.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QWidget>

// --- TJxcFormOrderTree ---

TJxcFormOrderTree::TJxcFormOrderTree(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    FSplitter = new QSplitter(this);
    FSplitter->setChildrenCollapsible(false);
    layoutLeft = new QFrame(FSplitter);
    layoutLeft->setObjectName(QStringLiteral("layoutLeft"));
    layoutLeft->setMinimumWidth(100);
    layoutRight = new QFrame(FSplitter);
    layoutRight->setObjectName(QStringLiteral("layoutRight"));
    layoutRight->setMinimumWidth(100);
    FSplitter->addWidget(layoutLeft);
    FSplitter->addWidget(layoutRight);
    // The list side takes the extra width when the window grows; the tree side keeps the default
    // factor 0 and so its width.
    FSplitter->setStretchFactor(1, 1);
    TControlHelper::SetAlign(FSplitter, alClient);
    btnRefreshGroup = new QPushButton(QStringLiteral("刷新分组"), layoutLeft);
    btnRefreshGroup->setObjectName(QStringLiteral("btnRefreshGroup"));
    btnRefreshGroup->setFixedHeight(28);
    TControlHelper::SetAlign(btnRefreshGroup, alTop);
    PopupMenu_LeftTree = new QMenu(this);
    PopupMenu_LeftTree->setObjectName(QStringLiteral("PopupMenu_LeftTree"));
    // The tree comes back on the node that was selected, its labels kept.
    connect(btnRefreshGroup, &QPushButton::clicked, this, [this] {
        // The selection is read before the rebuild and set again last. The choice labels come from
        // FLastSelect, so they can be written onto the rebuilt nodes without reading the old ones.
        QAction* selected = frmTree->SelectedMenuItem();
        frmTree->RebuildTree();
        DisplayChoiceNodes();
        frmTree->SetSelectedMenuItem(selected);
    });
}

// frmTree and FMaster are set here, and Load, ResetSelectNodes and the refresh button use them
// without a null test. Call it once the menu and the list exist and before anything can load.
void TJxcFormOrderTree::FinishLayout(TBaseFrameDataGrid* AMaster, QAction* ATodayItem)
{
    FTodayItem = ATodayItem;
    FMaster = AMaster;
    frmTree = TFrameGeneralMenuTreeFactory::CreateAt(layoutLeft, PopupMenu_LeftTree);
    TControlHelper::SetAlign(AMaster, alClient);
    AMaster->SetFMaster(nullptr);
    AMaster->SetBasicToolbar_AsMaster();
    TLayoutUtils::SetFormStyle_Jxc(this);
    // QSplitter scales these to the width it really has, so they work as a proportion of about 18%
    // to 82%.
    FSplitter->setSizes({180, 800});
}

QAction* TJxcFormOrderTree::AddItem(QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QLatin1String(AName));
    a->setVisible(AVisible);
    return a;
}

// With the prefix "menuSalesDateTime" and the word "销售" the group is "全部销售单" and its first item is
// "menuSalesDateTime_Today" with the caption "今天销售". The pointers in ADateItems are filled by
// position, so they must stand in the order of the table below.
QAction* TJxcFormOrderTree::AddDateGroup(const char* APrefix, const QString& AWord,
    const std::function<bool()>& ALoadAll, std::initializer_list<QAction**> ADateItems)
{
    QMenu* menu = PopupMenu_LeftTree->addMenu(QStringLiteral("全部%1单").arg(AWord));
    QAction* group = menu->menuAction();
    group->setObjectName(QStringLiteral("menuAllDays"));
    connect(group, &QAction::triggered, this, [this, ALoadAll] { Load(ALoadAll); });
    const struct {
        const char* Ending;
        QString Caption;
        bool Visible;
    } items[] = {
        {"_Today", QStringLiteral("今天") + AWord, true},
        {"_Yesterday", QStringLiteral("昨天") + AWord, true},
        {"_10Days", QStringLiteral("最近10天"), true},
        {"_30Days", QStringLiteral("最近30天"), true},
        {"_ThisMonth", QStringLiteral("本月") + AWord, false},
        {"_PreMonth", QStringLiteral("上月") + AWord, false},
        {"_OtherDays", QStringLiteral("其它时段"), true},
        {"_AllDays", QStringLiteral("全部"), true},
    };
    // Walks ADateItems beside the table: a shorter list just leaves the last items without a
    // pointer, but they are still created and connected.
    auto target = ADateItems.begin();
    for (const auto& it : items) {
        const QByteArray name = QByteArray(APrefix) + it.Ending;
        QAction* a = AddItem(menu, name.constData(), it.Caption, it.Visible);
        connect(a, &QAction::triggered, this, [this, a] { DateItemClick(a); });
        if (target != ADateItems.end())
            **target++ = a;
    }
    return group;
}

// The right is checked at each click and not while the menu is built, so the items are shown to
// users without it as well.
void TJxcFormOrderTree::AddStatGroup(std::initializer_list<TStatItem> AItems)
{
    QMenu* menu = PopupMenu_LeftTree->addMenu(QStringLiteral("统计"));
    for (const TStatItem& it : AItems) {
        *it.Item = AddItem(menu, it.Name, QString::fromUtf8(it.Caption));
        // Copied out because AItems lives only as long as the call, while the lambda runs at a
        // later click.
        void (*opener)() = it.Opener;
        connect(*it.Item, &QAction::triggered, this, [this, opener] {
            if (TEmployeePermissionUI::Check_AllowShowStat(this))
                opener();
        });
    }
}

// When no range comes back, the list was not reloaded, so the choice labels stay and still
// describe what it shows.
void TJxcFormOrderTree::DateItemClick(QAction* AItem)
{
    if (LoadDateItem(AItem))
        ResetSelectNodes();
}

bool TJxcFormOrderTree::LoadDateItem(QAction* AItem)
{
    // Get_SS_EE takes SS first but LoadDateRange takes EE first. Both are TDateTime, so the
    // compiler would not notice a swap.
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!frmTree->Get_SS_EE(AItem, SS, EE))
        return false;
    LoadDateRange(EE, SS);
    return true;
}

// item->text() stays the plain menu caption, as only the node's text is written. That is why an
// emptied FLastSelect brings the plain captions back. Without a friend list the friend's name is
// empty.
void TJxcFormOrderTree::DisplayChoiceNodes()
{
    const TJxcFriendList* friends = JxcFriendList();
    const QString friendName = friends ? friends->GetFriendName_ByFriendID(FLastSelect.FriendID) : QString();
    for (TJxcChoiceKind kind : ChoiceKinds()) {
        QAction* item = NodeItemOf(kind);
        TTreeViewHelper::SetNodeTextByMenuItem(
            frmTree->tvMenu, item, FLastSelect.NodeText(kind, item->text(), friendName));
    }
}

// The result of ALoad is not looked at: the old choices are gone even when the load fails. A
// caller that wants its choice shown must set it after this returns.
void TJxcFormOrderTree::Load(const std::function<bool()>& ALoad)
{
    ResetSelectNodes();
    FMaster->CloseDataSetAndDelay100ms();
    ALoad();
}

// NodeItemOf(AKind) must already return the created menu item, since its signal is connected here.
void TJxcFormOrderTree::WireTextChoice(
    TJxcChoiceKind AKind, TJxcChoiceMenu* AMenu, QStringList (*AValues)(TJxcChoiceKind), bool ANoChoiceIsAll)
{
    AMenu->OnEntry = [this, AKind](const TJxcChoiceEntry& AEntry) { ChooseText(AKind, AEntry.Caption); };
    connect(AMenu->All, &QAction::triggered, this, [this, AKind] {
        Load([this] { return LoadList_All(); });
        FLastSelect.SetText(AKind, TLastSelect::SELECT_ALL);
        DisplayChoiceNodes();
    });
    if (AMenu->Cancel)
        connect(AMenu->Cancel, &QAction::triggered, this, [this, AKind] {
            FLastSelect.SetText(AKind, TLastSelect::SELECT_NONE);
            DisplayChoiceNodes();
        });
    // AValues is called at each click, so the entries follow the data of that moment.
    connect(NodeItemOf(AKind), &QAction::triggered, this, [this, AKind, AMenu, AValues, ANoChoiceIsAll] {
        AMenu->PopupAtCursor(
            TJxcFormSalesChoices::TextPopup(AValues(AKind), FLastSelect, AKind, ANoChoiceIsAll));
    });
}

// The kind is kept in one field that Sub_OtherFriend reads later, so a window can have one friend
// choice; a second call would change the kind for the first too.
void TJxcFormOrderTree::WireFriendChoice(TJxcChoiceMenu* AMenu, int AFriendKind,
    TJxcChoicePopup (*APopup)(int ACurrentRowFriendID, const TLastSelect& ALast))
{
    FFriendKind = AFriendKind;
    AMenu->OnEntry = [this](const TJxcChoiceEntry& AEntry) { ChooseFriend(AEntry.FriendID); };
    if (AMenu->Other)
        connect(AMenu->Other, &QAction::triggered, this, &TJxcFormOrderTree::Sub_OtherFriend);
    connect(NodeItemOf(ckFriend), &QAction::triggered, this,
        [this, AMenu, APopup] { AMenu->PopupAtCursor(APopup(CurrentRowFriendID(), FLastSelect)); });
}

// The value is set after Load, which would otherwise wipe it. Since Load forgets the other choices
// as well, picking a text after a friend leaves just the text on the tree.
void TJxcFormOrderTree::ChooseText(TJxcChoiceKind AKind, const QString& AValue)
{
    Load([this, AKind, AValue] { return LoadList_ByText(AKind, AValue); });
    FLastSelect.SetText(AKind, AValue);
    DisplayChoiceNodes();
}

void TJxcFormOrderTree::ChooseFriend(int AFriendID)
{
    Load([this, AFriendID] { return LoadList_ByFriendID(AFriendID); });
    FLastSelect.FriendID = AFriendID;
    DisplayChoiceNodes();
}

bool TJxcFormOrderTree::Sub_OtherFriend()
{
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, FFriendKind, CurrentRowFriendID());
    if (id <= 0)
        return false;
    ChooseFriend(id);
    return true;
}

void TJxcFormOrderTree::ResetSelectNodes()
{
    FLastSelect.Reset();
    DisplayChoiceNodes();
}

void TJxcFormOrderTree::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    // Embedded as a tab the window is never activated on its own: its first
    // showing counts as the first activation.
    FormActivate();
}

// FormShow calls this at every showing, and IsFirstActive lets the tree be built and today's
// orders be loaded once. The flag drops before the trigger, so an activation arriving during the
// load does not start it again. The tree has to exist first, because the item's click asks it for
// the range and relabels its nodes.
void TJxcFormOrderTree::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmTree->BuildTree();
    frmTree->SetSelectedMenuItem(FTodayItem);
    FTodayItem->trigger();
}

// --- TJxcChoiceMenu ---

TJxcChoiceMenu::TJxcChoiceMenu(QWidget* AOwner, const QString& AMenuName, const QString& ATemplateName,
    const QString& AAllName, const QString& ACancelName, const QString& AOtherName,
    const QString& AOtherCaption)
    : QObject(AOwner)
{
    Menu = new QMenu(AOwner);
    Menu->setObjectName(AMenuName);
    // The entries and "全部" share this exclusive group, so checking one unchecks the others. "取消"
    // and the other-friend item are plain commands outside it.
    FRadio = new QActionGroup(Menu);
    FRadio->setExclusive(true);
    Template = Menu->addAction(QString());
    Template->setObjectName(ATemplateName);
    Template->setVisible(false);
    Menu->addSeparator();
    auto add = [this](const QString& AName, const QString& ACaption) {
        QAction* a = Menu->addAction(ACaption);
        a->setObjectName(AName);
        return a;
    };
    if (!AAllName.isEmpty()) {
        All = add(AAllName, QStringLiteral("全部"));
        All->setCheckable(true);
        FRadio->addAction(All);
    }
    if (!ACancelName.isEmpty())
        Cancel = add(ACancelName, QStringLiteral("取消"));
    if (!AOtherName.isEmpty())
        Other = add(AOtherName, AOtherCaption);
}

// Everything above the template counts as an entry and is removed by the next Fill, so fixed items
// must be added below it.
QList<QAction*> TJxcChoiceMenu::EntryItems() const
{
    QList<QAction*> items;
    for (QAction* a : Menu->actions()) {
        if (a == Template)
            break;
        items << a;
    }
    return items;
}

// Old entries go through deleteLater, so an action whose signal is still being delivered is not
// destroyed under it.
void TJxcChoiceMenu::Fill(const TJxcChoicePopup& APopup)
{
    for (QAction* a : EntryItems()) {
        Menu->removeAction(a);
        a->deleteLater();
    }
    // Qt takes a single "&" as a shortcut mark, so "A&B" is written "A&&B" on the menu. The lambda
    // keeps its own copy of the entry, and OnEntry receives the caption "A&B" unchanged.
    for (const TJxcChoiceEntry& e : APopup.Entries) {
        // A caption shows as typed, "&" included.
        auto* a = new QAction(QString(e.Caption).replace(QLatin1Char('&'), QStringLiteral("&&")), Menu);
        a->setCheckable(true);
        a->setChecked(e.Checked);
        a->setData(e.FriendID);
        FRadio->addAction(a);
        Menu->insertAction(Template, a);
        connect(a, &QAction::triggered, this, [this, e] {
            if (OnEntry)
                OnEntry(e);
        });
    }
    // Done after the entries: in the exclusive group a checked "全部" takes the mark from an entry
    // checked above.
    if (All)
        All->setChecked(APopup.AllChecked);
    if (Cancel)
        Cancel->setVisible(APopup.CancelVisible);
}

// popup() returns at once; the choice arrives later through the actions' signals.
void TJxcChoiceMenu::PopupAtCursor(const TJxcChoicePopup& APopup)
{
    Fill(APopup);
    Menu->popup(QCursor::pos());
}
