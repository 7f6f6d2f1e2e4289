/*
 * Shows one or two menus as a clickable navigation tree and turns a menu item's name into a
 * period. The constructor sets up the tree and hooks its mouse and key events; the tree stays
 * empty until BuildTree runs, so the menus must be assigned before that call. A mouse press is
 * only remembered, and the matching release decides whether it was a click and runs the item. An
 * item may destroy the frame while it runs, so both the mouse and the key path hold a guarded
 * pointer across that call.
 */
#include "utils/widgets/FrameGeneralMenuTree.h"

#include "utils/system/xClass.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/text/xString.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameFactory.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"
#include "utils/widgets/TreeViewHelper.h"
#include "utils/widgets/xMenuTree.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPalette>
#include <QThread>
#include <QTreeWidget>

#include <cstdlib>

PP_REGISTER_CLASS(TFrameGeneralMenuTree);

namespace framegeneralmenutree_detail {

// Lies so far outside the tree that a release without a press fails the slop test: at X = 10 the
// distance is 10009, well over 5.
constexpr int kNoPress = -9999;
// A release nearer than this to the press, on both axes, is a click.
constexpr int kClickSlop = 5;

// Each ending has its only underscore at the front, so none is the tail of another and the order
// cannot change a match. A new ending that is the tail of a longer one must come after it.
struct PeriodEnding {
    const char* Ending;
    TDateTimeRangeType Kind;
};

// Tested in this order; the first match decides.
constexpr PeriodEnding kPeriodEndings[] = {
    {"_Today", rtToday},
    {"_Yesterday", rtYesterday},
    {"_10Days", rtRecent10Days},
    {"_30Days", rtRecent30Days},
    {"_ThisMonth", rtThisMonth},
    {"_PreMonth", rtPreMonth},
    {"_ThisYear", rtThisYear},
    {"_PreYear", rtPreYear},
    {"_OtherDays", rtCustom},
    {"_AllDays", rtAllDays},
};

} // namespace framegeneralmenutree_detail

TFrameGeneralMenuTree::TFrameGeneralMenuTree(QWidget* AParent)
    : TFrame(AParent)
    , tvMenu(new QTreeWidget(this))
    , FPointWhenMouseDown(framegeneralmenutree_detail::kNoPress, framegeneralmenutree_detail::kNoPress)
{
    resize(241, 391);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->setColumnCount(1);
    tvMenu->setHeaderHidden(true);
    tvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    // Reports mouse moves with no button held, which hot-tracking needs.
    tvMenu->setMouseTracking(true);
    tvMenu->setAttribute(Qt::WA_Hover);
    tvMenu->setRootIsDecorated(false);
    tvMenu->setIndentation(19);
    tvMenu->setExpandsOnDoubleClick(false);
    // The selected node stays marked while another control has the focus.
    QPalette palette = tvMenu->palette();
    palette.setColor(
        QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
        palette.color(QPalette::Active, QPalette::HighlightedText));
    tvMenu->setPalette(palette);
    TControlHelper::SetAlign(tvMenu, alClient);

    TTreeViewEvents* events = TTreeViewEvents::Of(tvMenu);
    events->OnMouseDown = [this](QTreeWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                              int x, int y) { tvMenuMouseDown(sender, button, shift, x, y); };
    events->OnMouseUp = [this](QTreeWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y) { tvMenuMouseUp(sender, button, shift, x, y); };
    // The guard is a local made before the item runs. It is tested first, so the flag and the tree
    // are not touched once the frame is gone.
    events->OnKeyRun = [this](QTreeWidget* sender, QTreeWidgetItem* node) {
        QPointer<TFrameGeneralMenuTree> self(this);
        TTreeViewHelper::DoKeyRun_RunMenuItem(sender, node);
        if (self && FAutoClearSelectionAfterMenuClick)
            tvMenu->clearSelection();
    };
}

void TFrameGeneralMenuTree::BuildTree()
{
    TControlHelper::SetAlign(tvMenu, alClient);
    tvMenu->clear();
    // A menu destroyed since it was assigned reads as null through its QPointer and is skipped.
    if (FMenu)
        TxMenuTree::BuildTree(FMenu.data(), tvMenu);
    if (FMenu2)
        TxMenuTree::BuildTree(FMenu2.data(), tvMenu);
    TTreeViewHelper::InsertEmptyNodes(tvMenu, false);
    // Set here and not in the constructor, so collapsing is refused from the first build on.
    TTreeViewEvents::Of(tvMenu)->OnCollapsing = TTreeViewHelper::DoCollapsing_Refuse;
}

void TFrameGeneralMenuTree::RebuildTree()
{
    tvMenu->clear();
    // Handlers run here find the tree already empty. The sleep that follows blocks the GUI thread.
    QCoreApplication::processEvents();
    QThread::msleep(100);
    BuildTree();
}

void TFrameGeneralMenuTree::AttachSubMenuItems(QTreeWidgetItem* AParentNode, QMenu* AMenu)
{
    TxMenuTree::AttachSubMenuItems(AParentNode, AMenu);
}

void TFrameGeneralMenuTree::AttachSubMenuItems(QTreeWidgetItem* AParentNode, QAction* AMenuItem)
{
    TxMenuTree::AttachSubMenuItems(AParentNode, AMenuItem);
}

void TFrameGeneralMenuTree::DisplayNodeTextByMenuItem(QAction* AMenuItem)
{
    if (AMenuItem)
        TTreeViewHelper::SetNodeTextByMenuItem(tvMenu, AMenuItem, AMenuItem->text());
}

void TFrameGeneralMenuTree::DoAction_BySelecedNode()
{
    if (QAction* item = SelectedMenuItem())
        item->trigger();
}

QAction* TFrameGeneralMenuTree::SelectedMenuItem() const
{
    return TTreeViewHelper::GetSelectedMenuItem(tvMenu);
}

void TFrameGeneralMenuTree::SetSelectedMenuItem(QAction* AMenuItem)
{
    TTreeViewHelper::SelectNodeByMenuItem(tvMenu, AMenuItem);
}

void TFrameGeneralMenuTree::SelectFirstLeafNode()
{
    TTreeViewHelper::SelectFirstLeaf(tvMenu);
}

// Walks the table for the first ending that fits. "mnuPrint_10Days" fails "_Today" and
// "_Yesterday", matches the third entry and gets the bounds of rtRecent10Days. A null item gives
// false and leaves SS and EE alone.
bool TFrameGeneralMenuTree::Get_SS_EE(const QAction* AMenuItem, TDateTime& SS, TDateTime& EE)
{
    if (!AMenuItem)
        return false;
    const QString name = AMenuItem->objectName();
    for (const auto& period : framegeneralmenutree_detail::kPeriodEndings) {
        if (!TxString::MatchRight(name, QLatin1String(period.Ending)))
            continue;
        if (period.Kind != rtCustom)
            return TxDateTimeRangeType::GetDateTimeRangeVar(period.Kind, SS, EE);
        TxDateTimeRangeType::GetDateTimeRangeVar(rtThisYear, SS, EE);
        // The dialog takes and returns an exclusive end but displays the last day included: an EE
        // of 1 January 2025 is shown as 31 December 2024. The chosen EE therefore needs no further
        // day added.
        const TKestDlgSelectDateTimeRange_ResultRecord chosen
            = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(this, SS, EE);
        if (!chosen.IsOK)
            return false;
        SS = chosen.SS;
        EE = chosen.EE;
        return true;
    }
    return false;
}

bool TFrameGeneralMenuTree::Get_SS_EE(const QObject* AMenuItemSender, TDateTime& SS, TDateTime& EE)
{
    // The cast gives null for a null sender or one that is no QAction, and the overload above
    // answers that with false.
    return Get_SS_EE(qobject_cast<const QAction*>(AMenuItemSender), SS, EE);
}

void TFrameGeneralMenuTree::tvMenuMouseDown(
    QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    FPointWhenMouseDown = QPoint(X, Y);
}

void TFrameGeneralMenuTree::tvMenuMouseUp(
    QTreeWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    using framegeneralmenutree_detail::kClickSlop;
    const QPoint press = FPointWhenMouseDown;
    // Cleared before any return, so one press can answer for one release only, whichever button is
    // let go.
    FPointWhenMouseDown
        = QPoint(framegeneralmenutree_detail::kNoPress, framegeneralmenutree_detail::kNoPress);
    if (Button != Qt::LeftButton)
        return;
    // With a press at (40, 100), a release at (44, 104) is a click; one at (45, 100) is 5 pixels
    // off and runs nothing.
    if (std::abs(X - press.x()) >= kClickSlop || std::abs(Y - press.y()) >= kClickSlop)
        return;
    // The item may rebuild or close the screen: the frame is asked again after it runs.
    QPointer<TFrameGeneralMenuTree> self(this);
    TTreeViewHelper::DoMouseUp_RunMenuItem(Sender, Button, Shift, X, Y);
    if (self && FAutoClearSelectionAfterMenuClick)
        tvMenu->clearSelection();
}

TFrameGeneralMenuTree* TFrameGeneralMenuTreeFactory::CreateAt(QWidget* AParentControl)
{
    return TFrameFactory::CreateAndShow<TFrameGeneralMenuTree>(AParentControl, alClient);
}

TFrameGeneralMenuTree* TFrameGeneralMenuTreeFactory::CreateAt(QWidget* AParentControl, QMenu* AMenu)
{
    TFrameGeneralMenuTree* frame = CreateAt(AParentControl);
    // The menu is assigned after construction, so the caller still has to call BuildTree.
    if (frame)
        frame->FMenu = AMenu;
    return frame;
}
