/*
 * Checks the helpers that place popup menus and that add, insert, detach, tick and tag menu items,
 * and the one that runs an action's handler. Most tests fill a small menu with one-letter
 * captions, change it through a helper and compare the list of captions, in which a separator
 * shows as "-". Items may sit in the root menu or in the sub-menu of a parent item, so both levels
 * are exercised. Ownership matters too: new items belong to the menu, and detached ones must stay
 * alive.
 */
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/PopupMenuHelper.h"

#include "utils/text/KestObject.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace menuhelpertest_detail {

// Separators as "-"; a separator never carries that text itself (a menu
// style that draws sections would show it).
QStringList Captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        EXPECT_TRUE(!a->isSeparator() || a->text().isEmpty());
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

// A menu with top-level items "a", "b", "c", ...
void Fill(QMenu& menu, int count)
{
    // Captions count up from "a", so tests can name an item by its letter: a count of 4 gives "a"
    // to "d".
    for (int i = 0; i < count; ++i)
        menu.addAction(QString(QChar(u'a' + i)));
}

TEST(PopupMenuHelper, UnderAControlTheMenuMovesToTheRightCornerNearTheScreenEdge)
{
    struct Case {
        int left; // the button's bottom-left corner in screen coordinates
        bool atRight;
    };
    // The menu moves to the right corner when fewer than 150 pixels remain between the button's
    // left edge and the screen width of 1920. At 1770 exactly 150 remain and it stays; at 1771
    // only 149 remain and it moves.
    const Case cases[] = {{1800, true}, {1000, false}, {1770, false}, {1771, true}};
    for (const Case& c : cases) {
        QWidget window;
        // Without a frame the window's position is also that of its contents, so the button's
        // place on the screen can be computed.
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.resize(200, 100);
        auto* button = new QPushButton(&window);
        button->setGeometry(20, 10, 100, 30);
        window.show();
        // The button starts 20 pixels inside the window, so the window goes that much further
        // left.
        window.move(c.left - 20, 300);
        // The move has to take effect before the position is mapped to the screen.
        QApplication::processEvents();
        const QPoint bottomLeft = button->mapToGlobal(QPoint(0, 30));
        // A window system may place the window elsewhere. The expected points would then mean
        // nothing, so the test stops here.
        ASSERT_EQ(bottomLeft.x(), c.left) << "window placement";
        const QPoint p = TPopupMenuHelper::GetPopupPointUnderControl(button, 1920);
        // The right corner is the bottom-left one plus the button's width of 100.
        EXPECT_EQ(p, c.atRight ? bottomLeft + QPoint(100, 0) : bottomLeft) << c.left;
    }
}

TEST(PopupMenuHelper, PopupUnderSenderIgnoresSendersThatAreNoControls)
{
    QMenu menu;
    Fill(menu, 2);
    // A QAction is a QObject but no widget, so there is no control to open the menu under.
    QAction sender;
    TPopupMenuHelper::PopupUnderSender(&menu, &sender);
    TPopupMenuHelper::PopupUnderSender(&menu, nullptr);
    EXPECT_FALSE(menu.isVisible());

    QPushButton button;
    button.show();
    // The call returns while the menu is still open, which is why it can be checked here and has
    // to be closed afterwards.
    TPopupMenuHelper::PopupUnderSender(&menu, &button);
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST(PopupMenuHelper, ItemsAndSeparatorsGoUnderTheRootOrAParentItem)
{
    QMenu menu;
    Fill(menu, 2);
    QAction* b = menu.actions().at(1);
    QAction* added = TPopupMenuHelper::AddItem(&menu, nullptr, QStringLiteral("c"));
    QAction* separator = TPopupMenuHelper::AddSeparator(&menu, nullptr);
    QAction* inserted = TPopupMenuHelper::InsertItemBefore(&menu, nullptr, b);
    QAction* insertedSeparator = TPopupMenuHelper::InsertSeparatorBefore(&menu, nullptr, b);
    // The item inserted before "b" has no caption yet and shows as "". The separator inserted next
    // also goes directly before "b", and so lands after that item.
    EXPECT_EQ(Captions(&menu), (QStringList {"a", "", "-", "b", "c", "-"}));
    EXPECT_EQ(added->parent(), &menu);
    EXPECT_EQ(inserted->parent(), &menu);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_TRUE(TMenuItemHelper::IsSeparator(insertedSeparator));

    // "b" has no sub-menu so far. Adding the first item below it creates one.
    QAction* child = TPopupMenuHelper::AddItem(&menu, b, QStringLiteral("b1"));
    TPopupMenuHelper::AddSeparator(&menu, b);
    ASSERT_NE(b->menu(), nullptr);
    EXPECT_EQ(Captions(b->menu()), (QStringList {"b1", "-"}));
    // The parent menu is the one that holds the item directly, while the top menu is found by
    // climbing to the root. For "b1" these are the sub-menu of "b" and the menu itself.
    EXPECT_EQ(TMenuItemHelper::GetParentMenu(child), b->menu());
    EXPECT_EQ(TMenuItemHelper::GetTopMenu(child), &menu);
    // The index counts separators as well: "a", "", "-" and then "b" at 3.
    EXPECT_EQ(TMenuItemHelper::GetMenuIndex(b), 3);

    TPopupMenuHelper::SetAllItemsEnabled(&menu, false);
    for (const QAction* a : menu.actions())
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(child->isEnabled()) << "only top-level items";
}

TEST(MenuItemHelper, DeletingAfterOrBeforeDetachesButKeepsTheItems)
{
    struct Case {
        bool after;
        int pivot;
        QStringList left;
    };
    // The pivot itself stays. After index 1 "c" and "d" go, before index 2 "a" and "b" go, and a
    // pivot at the matching end removes nothing.
    const Case cases[] = {
        {true, 1, {"a", "b"}},
        {true, 3, {"a", "b", "c", "d"}},
        {false, 2, {"c", "d"}},
        {false, 0, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        QMenu menu;
        Fill(menu, 4);
        // A QPointer turns null when its object is deleted, so it can tell a detached item from a
        // freed one.
        QList<QPointer<QAction>> all;
        for (QAction* a : menu.actions())
            all << a;
        QAction* pivot = menu.actions().at(c.pivot);
        if (c.after)
            TPopupMenuHelper::DeleteItemsAfter(&menu, pivot);
        else
            TPopupMenuHelper::DeleteItemsBefore(&menu, pivot);
        EXPECT_EQ(Captions(&menu), c.left) << c.after << c.pivot;
        for (const auto& a : std::as_const(all))
            EXPECT_FALSE(a.isNull()) << "detached, not freed";
    }

    // Under a parent item, through the item's own operations.
    QMenu menu;
    Fill(menu, 1);
    QAction* parent = menu.actions().first();
    for (const char* caption : {"x", "y", "z"})
        TMenuItemHelper::AddNew(parent)->setText(QString::fromLatin1(caption));
    TMenuItemHelper::DeleteItemsBefore(parent, TMenuItemHelper::GetItems(parent).at(1));
    EXPECT_EQ(Captions(parent->menu()), (QStringList {"y", "z"}));
    // The root menu is passed, but the pivot "y" sits in the sub-menu. The items are removed from
    // the pivot's own menu, so "z" goes and the root keeps its item.
    TPopupMenuHelper::DeleteItemsAfter(&menu, TMenuItemHelper::GetItems(parent).at(0));
    EXPECT_EQ(Captions(parent->menu()), QStringList {"y"});
}

TEST(PopupMenuHelper, AnItemInNoMenuDeletesNothing)
{
    QMenu menu;
    Fill(menu, 3);
    QAction stray(QStringLiteral("stray"));
    // A pivot that is in no menu, or is null, marks no place to cut, so the menu must stay whole.
    TPopupMenuHelper::DeleteItemsAfter(&menu, &stray);
    TPopupMenuHelper::DeleteItemsBefore(&menu, &stray);
    TPopupMenuHelper::DeleteItemsAfter(&menu, nullptr);
    EXPECT_EQ(Captions(&menu), (QStringList {"a", "b", "c"}));
}

TEST(MenuItemHelper, NewSubItemsAreAddedOrInsertedAndOwnedByTheMenu)
{
    QMenu menu;
    Fill(menu, 1);
    QAction* parent = menu.actions().first();
    // An item without sub-items has no last one, so the result is null.
    EXPECT_EQ(TMenuItemHelper::GetLastItem(parent), nullptr);
    QAction* first = TMenuItemHelper::AddNew(parent);
    first->setText(QStringLiteral("1"));
    TMenuItemHelper::InsertNew(parent, 0)->setText(QStringLiteral("0"));
    // An index beyond the end appends. The captions grow from "1" to "0 1", "0 1 9" and, with the
    // insertion before the first item made, "0 0.5 1 9".
    TMenuItemHelper::InsertNew(parent, 99)->setText(QStringLiteral("9"));
    TMenuItemHelper::InsertNewBefore(parent, first)->setText(QStringLiteral("0.5"));
    EXPECT_EQ(Captions(parent->menu()), (QStringList {"0", "0.5", "1", "9"}));
    // The owner is the top menu, not the sub-menu in which the item is shown.
    EXPECT_EQ(first->parent(), &menu);
    EXPECT_EQ(TMenuItemHelper::GetLastItem(parent)->text(), QStringLiteral("9"));
    EXPECT_EQ(TMenuItemHelper::GetLastItem(&menu), parent);
}

TEST(MenuItemHelper, CheckChildByCaptionChecksEveryMatchAndReturnsTheLast)
{
    QMenu menu;
    for (const char* caption : {"日", "月", "日", "年"})
        menu.addAction(QString::fromUtf8(caption));
    // Everything is ticked beforehand, so the check below also proves that items which do not
    // match lose their tick.
    TMenuItemHelper::SetChildrenChecked(&menu, true);
    QAction* got = TMenuItemHelper::CheckChild_ByCaption(&menu, QStringLiteral("日"));
    EXPECT_EQ(got, menu.actions().at(2));
    QList<bool> marks;
    for (const QAction* a : menu.actions())
        marks << a->isChecked();
    EXPECT_EQ(marks, (QList<bool> {true, false, true, false}));
    // Without a match the result is null, but the ticks are cleared all the same.
    EXPECT_EQ(TMenuItemHelper::CheckChild_ByCaption(&menu, QStringLiteral("周")), nullptr);
    for (const QAction* a : menu.actions())
        EXPECT_FALSE(a->isChecked());
}

TEST(MenuItemHelper, TagCarriesANumberOrAnObject)
{
    QAction item;
    // An item never given a tag or picture reports 0 and -1.
    EXPECT_EQ(TMenuItemHelper::GetTag(&item), 0);
    EXPECT_EQ(TMenuItemHelper::GetImageIndex(&item), -1);
    TMenuItemHelper::SetTag(&item, 12);
    EXPECT_EQ(TMenuItemHelper::GetTag(&item), 12);
    TObject object;
    TMenuItemHelper::SetTagObject(&item, &object);
    EXPECT_EQ(TMenuItemHelper::GetTagObject(&item), &object);
    TMenuItemHelper::SetImageIndex(&item, 3);
    EXPECT_EQ(TMenuItemHelper::GetImageIndex(&item), 3);
}

TEST(ActionHelper, ExecuteEventRunsTheHandlerWhateverTheEnabledState)
{
    QAction action;
    // With nothing connected to the action there is nothing to run, and the result says so.
    EXPECT_FALSE(TActionHelper::ExecuteEvent(&action, nullptr)) << "no handler";
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&runs] { ++runs; });
    // QAction::trigger() does nothing on a disabled action and flips the mark of a checkable one.
    // Setting both states shows that the handler runs without either effect.
    action.setEnabled(false);
    action.setCheckable(true);
    EXPECT_TRUE(TActionHelper::ExecuteEvent(&action, &action));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action.isChecked()) << "the check mark stays";
    EXPECT_FALSE(TActionHelper::ExecuteEvent(nullptr, nullptr));
}

} // namespace menuhelpertest_detail
