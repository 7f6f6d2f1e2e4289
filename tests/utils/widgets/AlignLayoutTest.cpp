/*
 * Checks how children docked with TControlHelper::SetAlign are laid out by the parent's
 * TAlignLayout. Tests dock plain frames through Docked and compare exact rectangles, so every
 * expected number follows from the parent size and the frames docked before it. After a child is
 * hidden or moved, the tests call AlignNow before reading geometry.
 */
#include "utils/widgets/ControlHelper.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace alignlayouttest {

// The size is set before docking because part of it survives: a top or bottom child keeps its
// height, a left or right child its width, and the parent supplies the rest.
QFrame* Docked(QWidget* parent, TAlign align, int width, int height)
{
    auto* w = new QFrame(parent);
    w->resize(width, height);
    TControlHelper::SetAlign(w, align);
    return w;
}

TEST(AlignLayoutTest, EdgesThenClient)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* top1 = Docked(&parent, alTop, 10, 30);
    auto* bottom = Docked(&parent, alBottom, 10, 20);
    auto* top2 = Docked(&parent, alTop, 10, 40);
    auto* left = Docked(&parent, alLeft, 50, 10);
    auto* right = Docked(&parent, alRight, 60, 10);
    auto* client = Docked(&parent, alClient, 10, 10);
    auto* loose = new QFrame(&parent);
    loose->setGeometry(5, 6, 7, 8);

    // The tops stack to 30 + 40 = 70 and the bottom takes 20, so 300 - 70 - 20 = 210 remains for
    // the sides. The client gets a width of 400 - 50 - 60 = 290.
    EXPECT_EQ(top1->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(top2->geometry(), QRect(0, 30, 400, 40));
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 400, 20));
    EXPECT_EQ(left->geometry(), QRect(0, 70, 50, 210));
    EXPECT_EQ(right->geometry(), QRect(340, 70, 60, 210));
    EXPECT_EQ(client->geometry(), QRect(50, 70, 290, 210));
    EXPECT_EQ(loose->geometry(), QRect(5, 6, 7, 8));

    parent.show();
    parent.resize(500, 400); // docked children follow the parent
    EXPECT_EQ(bottom->geometry(), QRect(0, 380, 500, 20));
    EXPECT_EQ(client->geometry(), QRect(50, 70, 390, 310));

    top1->hide(); // a hidden child takes no space
    TAlignLayout::Of(&parent)->AlignNow();
    EXPECT_EQ(top2->y(), 0);
    // Only top2 is left above, so the height is 400 - 40 - 20 = 340.
    EXPECT_EQ(client->geometry(), QRect(50, 40, 390, 340));

    TControlHelper::SetAlign(client, alNone); // undocked where it stands
    EXPECT_EQ(TControlHelper::GetAlign(client), alNone);
    parent.resize(300, 300);
    EXPECT_EQ(client->geometry(), QRect(50, 40, 390, 340));
}

TEST(AlignLayoutTest, TopOrderFollowsTopAndMargins)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* a = Docked(&parent, alTop, 10, 20);
    auto* b = Docked(&parent, alTop, 10, 20);
    // The stacking order comes from the current y, not from creation order: b at 0 now precedes a
    // at 1000.
    a->move(0, 1000); // moved below the other before the next pass
    TAlignLayout::Of(&parent)->AlignNow();
    EXPECT_EQ(b->y(), 0);
    EXPECT_EQ(a->y(), 20);

    TControlHelper::SetMargins(b, QMargins(1, 2, 3, 4));
    TControlHelper::SetAlignWithMargins(b, true);
    // Margins left 1 and right 3 leave a width of 200 - 4 = 196. The next child starts at 2 + 20 +
    // 4 = 26, so the margins count as used space.
    EXPECT_EQ(b->geometry(), QRect(1, 2, 196, 20));
    EXPECT_EQ(a->y(), 26);
}

TEST(AlignLayoutTest, OtherLayoutsAreLeftAlone)
{
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    auto* w = new QFrame(&parent);
    layout->addWidget(w);
    // The align value is stored and can be read back, but the existing box layout stays in place.
    TControlHelper::SetAlign(w, alClient);
    EXPECT_EQ(TControlHelper::GetAlign(w), alClient);
    EXPECT_EQ(parent.layout(), layout);
    EXPECT_EQ(TAlignLayout::Of(&parent), nullptr);
}

} // namespace alignlayouttest
