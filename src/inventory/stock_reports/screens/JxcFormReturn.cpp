/*
 * Runs the returns window: a tree action chooses a period or a customer, and frmMaster closes its
 * records and loads the matching ones. The customer path goes from menuSelectFriendClick through
 * BuildFriendPopup to popFriendClick or popOtherFriendClick, and both end in ShowFriend. The
 * hidden popFriend action is shared state: its tag holds the last chosen customer, and its
 * position separates the rebuilt customer entries above it from the fixed ones below.
 * TJxcModuleFormLayout arranges the two sides: AddLeftPanel first, then the right widget, then
 * Finish.
 */
#include "inventory/stock_reports/screens/JxcFormReturn.h"

#include "inventory/documents/model/JxcReturn.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcFriend.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/MenuItemHelper.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

PP_REGISTER_CLASS(TJxcFormReturn);

namespace jxcformreturn_detail {

// Gives null for an ID of 0 or less, a missing friend list, an unknown ID and a friend who is not
// a customer, so callers need a single null check.
const TJxcFriend* Customer(int AFriendID)
{
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    return f && f->FriendKind == fkJxcCustomer ? f : nullptr;
}

// How many recent return customers the popup offers.
constexpr int RecentFriendCount = 10;

} // namespace jxcformreturn_detail

namespace formreturn_d = jxcformreturn_detail;

// Reparents ATree into the new panel, so the tree may be created without a parent. Call it before
// adding the right side, because Finish expects the panel at index 0.
QPushButton* TJxcModuleFormLayout::AddLeftPanel(QSplitter* ASplitter, QWidget* ATree)
{
    auto* left = new QWidget(ASplitter);
    left->setObjectName(QStringLiteral("layoutLeft"));
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    ATree->setParent(left);
    layout->addWidget(ATree, 1);
    auto* button = new QPushButton(QStringLiteral("刷新分组"), left);
    button->setObjectName(QStringLiteral("btnRefreshGroup"));
    // In a QDialog push buttons are auto-default and react to Enter; this turns that off.
    button->setAutoDefault(false);
    layout->addWidget(button);
    ASplitter->addWidget(left);
    return button;
}

// Call once both sides are in the splitter: the stretch factor and the sizes go by position, and a
// stretch factor for an index that does not exist yet has no effect.
void TJxcModuleFormLayout::Finish(QSplitter* ASplitter)
{
    ASplitter->setStretchFactor(1, 1);
    ASplitter->setSizes({180, 1000});
    TControlHelper::SetAlign(ASplitter, alClient);
}

TJxcFormReturn::TJxcFormReturn(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormReturn"));
    setWindowTitle(QStringLiteral("退货单"));

    PopupMenu_LeftTree = new QMenu(this);
    PopupMenu_LeftTree->setObjectName(QStringLiteral("PopupMenu_LeftTree"));
    QMenu* days = PopupMenu_LeftTree->addMenu(QStringLiteral("全部退货单"));
    // This is the submenu's own entry, not an item inside it, and its trigger loads all returns.
    menuAllDays = days->menuAction();
    menuAllDays->setObjectName(QStringLiteral("menuAllDays"));
    connect(menuAllDays, &QAction::triggered, this, &TJxcFormReturn::menuAllDaysClick);
    // All period items share one handler, whatever its name says; each passes its own action, from
    // which the period is worked out.
    const auto item = [this, days](const char* AName, const QString& ACaption) {
        QAction* a = TJxcListFrameParts::AddMenuItem(days, AName, ACaption);
        connect(a, &QAction::triggered, this, [this, a] { menuCreationDateTime_TodayClick(a); });
        return a;
    };
    menuCreationDateTime_Today = item("menuCreationDateTime_Today", QStringLiteral("今天退货"));
    menuCreationDateTime_Yesterday = item("menuCreationDateTime_Yesterday", QStringLiteral("昨天退货"));
    menuCreationDateTime_10Days = item("menuCreationDateTime_10Days", QStringLiteral("最近10天"));
    menuCreationDateTime_30Days = item("menuCreationDateTime_30Days", QStringLiteral("最近30天"));
    menuCreationDateTime_PreMonth = item("menuCreationDateTime_PreMonth", QStringLiteral("上月退货"));
    menuCreationDateTime_PreMonth->setVisible(false);
    menuCreationDateTime_ThisMonth = item("menuCreationDateTime_ThisMonth", QStringLiteral("本月退货"));
    menuCreationDateTime_ThisMonth->setVisible(false);
    menuCreationDateTime_OtherDays = item("menuCreationDateTime_OtherDays", QStringLiteral("其它时段"));
    menuCreationDateTime_AllDays = item("menuCreationDateTime_AllDays", QStringLiteral("全部"));
    QMenu* other = PopupMenu_LeftTree->addMenu(QStringLiteral("其它"));
    other->menuAction()->setObjectName(QStringLiteral("menuOther"));
    menuSelectFriend = TJxcListFrameParts::AddMenuItem(other, "menuSelectFriend", QStringLiteral("客户"));
    connect(menuSelectFriend, &QAction::triggered, this, &TJxcFormReturn::menuSelectFriendClick);

    PopupMenuFriend = new QMenu(this);
    PopupMenuFriend->setObjectName(QStringLiteral("PopupMenuFriend"));
    // Created first, so customers inserted before it land above both the separator and 其它客户....
    popFriend = TJxcListFrameParts::AddMenuItem(PopupMenuFriend, "popFriend", QStringLiteral("popFriend"));
    popFriend->setVisible(false);
    PopupMenuFriend->addSeparator();
    popOtherFriend
        = TJxcListFrameParts::AddMenuItem(PopupMenuFriend, "popOtherFriend", QStringLiteral("其它客户..."));
    connect(popOtherFriend, &QAction::triggered, this, &TJxcFormReturn::popOtherFriendClick);

    auto* splitter = new QSplitter(this);
    frmTree = new TFrameGeneralMenuTree;
    frmTree->setObjectName(QStringLiteral("frmTree"));
    frmTree->FMenu = PopupMenu_LeftTree;
    btnRefreshGroup = TJxcModuleFormLayout::AddLeftPanel(splitter, frmTree);
    connect(btnRefreshGroup, &QPushButton::clicked, this, &TJxcFormReturn::btnRefreshGroupClick);
    frmMaster = new TJxcFrameReturnGrid(splitter);
    frmMaster->setObjectName(QStringLiteral("frmMaster"));
    frmMaster->SetBasicToolbar_AsMaster();
    splitter->addWidget(frmMaster);
    TJxcModuleFormLayout::Finish(splitter);

    ActionEvent_AfterMainScroll = new QAction(this);
    ActionEvent_AfterMainScroll->setObjectName(QStringLiteral("ActionEvent_AfterMainScroll"));
    // Nothing follows the current return; let the grid's own events run.
    connect(
        ActionEvent_AfterMainScroll, &QAction::triggered, this, [] { QCoreApplication::processEvents(); });
    frmMaster->FAfterScrollTimer->FAction = ActionEvent_AfterMainScroll;
    ActionEvent_AfterDetailModify = new QAction(this);
    ActionEvent_AfterDetailModify->setObjectName(QStringLiteral("ActionEvent_AfterDetailModify"));
    connect(ActionEvent_AfterDetailModify, &QAction::triggered, this,
        [this] { frmMaster->RefreshAllRecords_Silent(); });
}

TJxcFormReturn::~TJxcFormReturn() = default;

void TJxcFormReturn::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

// Only the first activation goes past the flag, which is cleared before the load so that a nested
// activation returns early. Triggering the action is what loads today's returns.
void TJxcFormReturn::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    BuildTree();
    frmTree->SetSelectedMenuItem(menuCreationDateTime_Today);
    menuCreationDateTime_Today->trigger();
}

void TJxcFormReturn::BuildTree()
{
    frmTree->BuildTree();
}

void TJxcFormReturn::btnRefreshGroupClick()
{
    frmTree->RebuildTree();
}

void TJxcFormReturn::menuAllDaysClick()
{
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_All();
}

// Get_SS_EE fills both ends of the period by reference. When it returns false the method leaves
// before closing anything, so the list keeps its present records.
void TJxcFormReturn::menuCreationDateTime_TodayClick(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!frmTree->Get_SS_EE(AItem, SS, EE))
        return;
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByDateRange(SS, EE);
}

// Replaces the customer entries and leaves popFriend and what follows it alone. With recent IDs 7
// and 3 and a current return of customer 9, the popup lists 7, 3, 9; an ID that Customer does not
// resolve is skipped.
void TJxcFormReturn::BuildFriendPopup()
{
    // The loop walks a copy of the action list, since it removes entries from the menu as it goes.
    const QList<QAction*> items = PopupMenuFriend->actions();
    for (QAction* a : items) {
        if (a == popFriend)
            break;
        PopupMenuFriend->removeAction(a);
        // removeAction does not delete the action. Deferring the deletion keeps the object alive
        // in case its own signal is still being delivered.
        a->deleteLater();
    }
    QList<int> ids = TJxcReturnDB::GetRecentReturnFriendIDs(formreturn_d::RecentFriendCount);
    const int current = frmMaster->CurrentFriendID();
    if (current > 0 && !ids.contains(current))
        ids << current;
    // Only the entry whose ID equals this tag is checked; if the last chosen customer is not
    // listed, no entry is.
    const qintptr last = TMenuItemHelper::GetTag(popFriend);
    for (int id : std::as_const(ids)) {
        const TJxcFriend* f = formreturn_d::Customer(id);
        if (!f)
            continue;
        auto* a = new QAction(f->FriendName, PopupMenuFriend);
        a->setCheckable(true);
        a->setChecked(id == last);
        TMenuItemHelper::SetTag(a, id);
        connect(a, &QAction::triggered, this, [this, a] { popFriendClick(a); });
        // Inserting each entry just before popFriend keeps the order of ids.
        PopupMenuFriend->insertAction(popFriend, a);
    }
}

// Reads the IDs back from the entries' tags, so it reflects the latest BuildFriendPopup. Before
// the first one popFriend is the first action and the result is empty.
QList<int> TJxcFormReturn::PopupFriendIDs() const
{
    QList<int> ids;
    for (QAction* a : PopupMenuFriend->actions()) {
        if (a == popFriend)
            break;
        ids << int(TMenuItemHelper::GetTag(a));
    }
    return ids;
}

// The cast loses nothing for a choice stored by ShowFriend, which writes an int.
int TJxcFormReturn::LastFriendID() const
{
    return int(TMenuItemHelper::GetTag(popFriend));
}

// The entries are rebuilt at each click, so they follow the current return and the last choice.
// popup returns at once; the choice arrives later through the entry's signal.
void TJxcFormReturn::menuSelectFriendClick()
{
    BuildFriendPopup();
    PopupMenuFriend->popup(QCursor::pos());
}

void TJxcFormReturn::popFriendClick(QAction* AItem)
{
    ShowFriend(int(TMenuItemHelper::GetTag(AItem)));
}

// The picker receives the current return's customer. A result of 0 or less changes neither the
// list nor the remembered choice.
void TJxcFormReturn::popOtherFriendClick()
{
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcCustomer, frmMaster->CurrentFriendID());
    if (id > 0)
        ShowFriend(id);
}

// Common end of the popup and the picker. The tag is what the next BuildFriendPopup uses for its
// check mark. The current tree node takes the name as its text, for example (North Shop); without
// a node or a known customer the text stays, but the records are loaded all the same.
void TJxcFormReturn::ShowFriend(int AFriendID)
{
    TMenuItemHelper::SetTag(popFriend, AFriendID);
    if (QTreeWidgetItem* node = frmTree->tvMenu->currentItem())
        if (const TJxcFriend* f = formreturn_d::Customer(AFriendID))
            node->setText(0, QStringLiteral("(%1)").arg(f->FriendName));
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByFriendID(AFriendID);
}
