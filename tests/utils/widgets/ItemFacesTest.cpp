/*
 * Checks the objects that stand behind rows and nodes: faces bound to list items, tree nodes and
 * menu items, a buffer that writes a row's cells together, and a list of faces matched to rows. A
 * bound face and its item point at each other, through FListItem or FNode on one side and the
 * item's data on the other, so the tests watch who is destroyed first. Expected positions come
 * from small widgets built for each case, and hints are read back from ScriptedUi.
 */
#include "utils/widgets/FaceForListItem.h"
#include "utils/widgets/FaceForTreeNode.h"
#include "utils/widgets/NoFlashListItem.h"
#include "utils/widgets/OwnerFaceList.h"

#include "support/ScriptedUi.h"
#include "utils/widgets/ListViewHelper.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace itemfacestest_detail {

// The column count is set before the rows are added because a new row gets its sub-items from the
// columns present at that moment.
std::unique_ptr<QTreeWidget> MakeList(int columns, int rows)
{
    auto lv = std::make_unique<QTreeWidget>();
    lv->setColumnCount(columns);
    for (int i = 0; i < rows; ++i)
        TListViewHelper::AddItem(lv.get())->setText(0, QString::number(i));
    return lv;
}

class NameFace : public TFaceForListItem {
public:
    explicit NameFace(QString name)
        : Name(std::move(name))
    {
    }
    void Display() override { TListItemHelper::SetText_ByCol(FListItem, 0, Name); }
    QString Name;
};

// The cast checks nothing at run time, so Address() is valid only for faces whose data pointer was
// given as a QString*.
class AddressFace : public TOwnerFace {
public:
    QString* Address() const { return static_cast<QString*>(FDataPointer); }
};

TEST(FaceForListItem, InsertToBeforeAppendsForIndexesOutsideTheRows)
{
    struct Case {
        int index;
        int row;
    };
    // With three rows, 0 and 2 are real positions and the new row takes them; 3, 4 and -1 lie
    // outside and end up as row 3, after the last. The list is rebuilt for each case so that the
    // count starts at three.
    const Case cases[] = {{3, 3}, {4, 3}, {-1, 3}, {0, 0}, {2, 2}};
    for (const Case& c : cases) {
        auto lv = MakeList(3, 3);
        NameFace face(QStringLiteral("new"));
        QTreeWidgetItem* item = face.InsertToBefore(lv.get(), c.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(face.FListItem, item);
        EXPECT_EQ(TListItemHelper::GetData(item), &face);
        EXPECT_EQ(lv->indexOfTopLevelItem(item), c.row) << c.index;
        // Column 0 is the caption, so three columns give two sub-items.
        EXPECT_EQ(TListItemHelper::GetSubItemCount(item), 2);
        face.Display();
        EXPECT_EQ(item->text(0), QStringLiteral("new"));
        // The face is declared after the list and dies first; without this the row would hold a
        // pointer to a dead object while the list is torn down.
        TListItemHelper::SetData(item, nullptr);
    }
}

TEST(FaceForListItem, InsertBeforeAnItemOrAddAndSelect)
{
    auto lv = MakeList(1, 2);
    NameFace before(QStringLiteral("b")), added(QStringLiteral("a")), orAdded(QStringLiteral("c"));
    // The positions build on each other: rows 0 and 1 become three when the first face takes row
    // 1, the null item then appends at 3, and -7 appends at 4.
    EXPECT_EQ(lv->indexOfTopLevelItem(before.InsertToBefore(lv.get(), lv->topLevelItem(1))), 1);
    EXPECT_EQ(
        lv->indexOfTopLevelItem(added.InsertToBefore(lv.get(), static_cast<QTreeWidgetItem*>(nullptr))), 3);
    EXPECT_EQ(lv->indexOfTopLevelItem(orAdded.InsertBeforeOrAdd(lv.get(), -7)), 4);
    before.SelectItemAndMakeVisible();
    EXPECT_EQ(TListViewHelper::GetSelectedData(lv.get()), &before);
    // A face without a row must tolerate being selected, and a null list gives a null item back.
    NameFace unbound(QStringLiteral("u"));
    unbound.SelectItemAndMakeVisible();
    EXPECT_EQ(unbound.AddToListView(nullptr), nullptr);
    // All three faces die before the list, so the rows must let go of them here.
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        TListItemHelper::SetData(lv->topLevelItem(i), nullptr);
}

TEST(FaceForListItem, FreeDataFreesTheFaceThroughItsItem)
{
    auto lv = MakeList(1, 0);
    // Allocated with new because FreeData deletes it; a face on the stack must not be passed that
    // way. The row itself stays, with its data cleared.
    auto* face = new NameFace(QStringLiteral("x"));
    QTreeWidgetItem* item = face->AddToListView(lv.get());
    TListItemHelper::FreeData(item);
    EXPECT_EQ(TListItemHelper::GetData(item), nullptr);
}

TEST(FaceForTreeNode, NodesAreAddedLastFirstOrBeforeANodeUnderAnyParent)
{
    QTreeWidget tv;
    QTreeWidgetItem* p1 = TCustomTreeViewHelper::AddChildNode(&tv, nullptr);
    QTreeWidgetItem* p2 = TCustomTreeViewHelper::AddChildNode(&tv, nullptr);
    QTreeWidgetItem* target = TTreeNodeHelper::AddChildNode(p2, QStringLiteral("t"));
    TFaceForTreeNode last, first, before;
    QTreeWidgetItem* added = last.AddToChild(&tv, p1);
    EXPECT_EQ(added, p1->child(0));
    // Goes in front of the earlier node, which moves to index 1 as the next check shows.
    added = first.AddToChildFirst(&tv, p1);
    EXPECT_EQ(added, p1->child(0));
    EXPECT_EQ(TTreeNodeHelper::GetData(p1->child(1)), &last);
    // The parent argument and the target disagree on purpose: target sits under p2, and its parent
    // wins over p1. That is why p1 still has two children below.
    QTreeWidgetItem* moved = before.AddToChild_Before(&tv, p1, target);
    EXPECT_EQ(moved->parent(), p2) << "the node goes to the other parent, before the node";
    EXPECT_EQ(p2->indexOfChild(moved), 0);
    EXPECT_EQ(before.FNode, moved);
    EXPECT_EQ(TTreeNodeHelper::GetData(moved), &before);
    EXPECT_EQ(p1->childCount(), 2);
    TFaceForTreeNode top;
    // A null parent means top level; p1 and p2 hold indexes 0 and 1, so this node gets 2.
    added = top.AddToChild(&tv, nullptr);
    EXPECT_EQ(added, tv.topLevelItem(2));
    // The nodes still point at the faces, which are destroyed before tv, so the nodes are removed
    // while the faces are alive.
    tv.clear();
}

TEST(FaceForTreeMenuItem, ClickRunsTheItemWhenOneIsSet)
{
    TFaceForTreeMenuItem face;
    EXPECT_FALSE(face.DoMenuItemClick());
    auto* item = new QAction();
    int runs = 0;
    QObject::connect(item, &QAction::triggered, [&runs] { ++runs; });
    face.FMenuItem = item;
    EXPECT_TRUE(face.DoMenuItemClick());
    EXPECT_EQ(runs, 1);
    // FMenuItem is not reset by hand, so the face itself has to notice that the action is gone.
    delete item;
    EXPECT_FALSE(face.DoMenuItemClick()) << "a freed item is gone from the face";
}

TEST(NoFlashListItem, AcceptsOneValuePerColumnAndWritesOnlyChanges)
{
    auto lv = MakeList(4, 1);
    QTreeWidgetItem* item = lv->topLevelItem(0);
    {
        // The inner block ends the buffer's life before the item is read, since no explicit update
        // is made here.
        TNoFlashListItem buf(item);
        EXPECT_EQ(buf.ColumnCount, 4);
        buf.AddText(QStringLiteral("cap"));
        buf.SetNewInt(42);
        buf.SetNewTextAndImageIndex({QStringLiteral("img"), 3});
        buf.SetNextText(QStringLiteral("last"));
        // Four columns have been given their values, so a fifth finds no place and the count stays
        // at 4.
        buf.SetNewText(QStringLiteral("dropped"));
        EXPECT_EQ(buf.SettedCount, 4);
        buf.SetLastText(QStringLiteral("LAST"));
        // Sets the row's own image, apart from the image 3 given to column 2; the state index is
        // written with the same value.
        buf.SetImageIndex(2);
        EXPECT_EQ(buf.ImageIndex(), 2);
    } // written when destroyed
    EXPECT_EQ(item->text(0), QStringLiteral("cap"));
    EXPECT_EQ(item->text(1), QStringLiteral("42"));
    EXPECT_EQ(item->text(2), QStringLiteral("img"));
    EXPECT_EQ(item->text(3), QStringLiteral("LAST"));
    EXPECT_EQ(TListItemHelper::GetImageIndex_ByCol(item, 2), 3);
    EXPECT_EQ(TListItemHelper::GetImageIndex(item), 2);
    EXPECT_EQ(TListItemHelper::GetStateIndex(item), 2);

    int changes = 0;
    // Connected after the first write so that only later changes are counted.
    QObject::connect(lv->model(), &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    {
        TNoFlashListItem same(item);
        same.AddText(QStringLiteral("cap"));
        same.SetNewInt(42);
        same.SetNewTextAndImageIndex({QStringLiteral("img"), 3});
        same.AppendText(QStringLiteral("LAST"));
        same.SetImageIndex(2);
        same.UpdateToListItem();
        EXPECT_EQ(changes, 0) << "nothing differs";
        // Makes a second write visible: if the destructor wrote again, column 1 would go back to
        // 42.
        item->setText(1, QStringLiteral("changed later"));
    } // already written: the destructor leaves the item alone
    EXPECT_EQ(item->text(1), QStringLiteral("changed later"));

    // Two of four values are given, so columns 2 and 3 lose "img" and "LAST", and the image 3 of
    // column 2 goes back to -1.
    TNoFlashListItem partial(item);
    partial.AddText(QStringLiteral("cap"));
    partial.AddText(QStringLiteral("one"));
    partial.UpdateToListItem();
    EXPECT_EQ(item->text(1), QStringLiteral("one"));
    EXPECT_EQ(item->text(2), QString()) << "columns not given are cleared";
    EXPECT_EQ(item->text(3), QString());
    EXPECT_EQ(TListItemHelper::GetImageIndex_ByCol(item, 2), -1);
}

TEST(NoFlashListItem, SubItemsAddedAfterwardsCountAsNotGiven)
{
    auto lv = MakeList(2, 1);
    QTreeWidgetItem* item = lv->topLevelItem(0);
    TNoFlashListItem buf(item);
    buf.AddText(QStringLiteral("a"));
    buf.AddText(QStringLiteral("b"));
    // Writing column 2 makes the item wider than the two columns the buffer was given values for;
    // the update must clear that extra cell too.
    item->setText(2, QStringLiteral("old"));
    buf.UpdateToListItem();
    EXPECT_EQ(item->text(1), QStringLiteral("b"));
    EXPECT_EQ(item->text(2), QString());
    // A buffer without an item must accept text and be destroyed without writing.
    TNoFlashListItem none(nullptr);
    none.AddText(QStringLiteral("x"));
}

TEST(OwnerFaceList, FacesByRowFlagsAndCounts)
{
    auto lv = MakeList(1, 3);
    TOwnerFaceList<AddressFace> faces;
    faces.FListView = lv.get();
    QString addresses[3] = {QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州")};
    // The loop variable must be a reference: the faces keep the address, and that of a copy would
    // be dead after each turn.
    for (QString& a : addresses)
        faces.AddOne(&a);
    // AddOne names no row, so faces and rows pair up by position: row 1 belongs to the second
    // face.
    EXPECT_EQ(*faces.GetFace_ByListItem(lv->topLevelItem(1))->Address(), QStringLiteral("上海"));
    EXPECT_EQ(faces.Get_ItemsSafely(-1), nullptr);
    EXPECT_EQ(faces.Get_ItemsSafely(faces.Count()), nullptr);
    EXPECT_EQ(faces.GetFace_ByListItemIndex(2), faces.Items(2));
    EXPECT_FALSE(faces.IsChecked(3));
    EXPECT_FALSE(faces.IsChecked(static_cast<const QTreeWidgetItem*>(nullptr)));

    faces.Items(0)->IsChecked = true;
    EXPECT_TRUE(faces.IsChecked(lv->topLevelItem(0)));
    // From one mark on row 0, reversing gives rows 1 and 2, so the count is 2; reversing again
    // restores the single mark on row 0.
    faces.Chk_Reverse();
    EXPECT_EQ(faces.GetCheckedCount(), 2);
    faces.Chk_Reverse();
    EXPECT_EQ(faces.GetCheckedCount(), 1);
    EXPECT_TRUE(faces.IsChecked(0));
    faces.Chk_CheckAll();
    EXPECT_EQ(faces.GetCheckedCount(), 3);
    faces.Chk_Clear();
    EXPECT_EQ(faces.GetCheckedCount(), 0);
}

TEST(OwnerFaceList, CheckIsNoCheckedGuardsActionsOnCheckedRows)
{
    struct Case {
        bool bound;
        int rows;
        bool checked;
        bool result;
        QString hint;
    };
    // A result of true means the action must stop. Each stopping case fails one condition only:
    // the first has rows and a mark but no view, the second a mark but no rows, the third rows but
    // no mark.
    const Case cases[] = {
        {false, 2, true, true, QStringLiteral("请先绑定ListView！")},
        {true, 0, true, true, QStringLiteral("一条记录也没有！")},
        {true, 2, false, true, QStringLiteral("一个打勾记录也没有，请先打勾！")},
        {true, 2, true, false, QString()},
    };
    for (const Case& c : cases) {
        auto lv = MakeList(1, c.rows);
        TOwnerFaceList<TOwnerFace> faces;
        faces.FListView = c.bound ? lv.get() : nullptr;
        // One face is added whatever the row count, so the mark is read from the faces while
        // emptiness is judged by the view's rows.
        faces.AddOne(nullptr)->IsChecked = c.checked;
        ScriptedUi ui;
        EXPECT_EQ(faces.Check_IsNoChecked(), c.result) << c.hint.toStdString();
        EXPECT_EQ(ui.Hints, c.hint.isEmpty() ? QStringList() : QStringList {c.hint});
    }
}

} // namespace itemfacestest_detail
