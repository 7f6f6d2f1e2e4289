/*
 * Checks the widget helpers against real Qt widgets, built anew in each test. A test sets up a
 * small parent tree, calls static helpers on it and reads the effect back from the widgets, so the
 * expected numbers follow from the geometry, texts or palettes set a few lines earlier. Child
 * widgets belong to a parent on the stack and go with it. Results that are lists are compared
 * through object names, which makes order part of the check. The .moc include at the end is needed
 * because a Q_OBJECT class is defined in this source file.
 */
#include "utils/widgets/ControlHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <limits>

namespace controlhelpertest {

// A control that declares its caption as a property, and counts writes.
class TCaptionBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    using QWidget::QWidget;
    QString Caption() const { return m_caption; }
    // Counts a write even when the text is the same, so a test can tell a skipped write from a
    // repeated one.
    void SetCaption(const QString& s)
    {
        m_caption = s;
        ++Writes;
    }
    int Writes = 0;

private:
    QString m_caption;
};

// Turns a list into object names, keeping its order. A widget without a name adds an empty string,
// so an unexpected child still makes the comparison fail.
QStringList Names(const QList<QWidget*>& list)
{
    QStringList out;
    for (const QWidget* w : list)
        out << w->objectName();
    return out;
}

// Hands back the same pointer with its own type, so that a widget can be created, named and stored
// in one expression.
template <class T> T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

TEST(ControlHelperTest, EdgesAndArea)
{
    QWidget parent;
    auto* w = new QWidget(&parent);
    w->setGeometry(10, 20, 30, 40);
    // The right edge is x plus width, 10 + 30 = 40, one more than QRect::right() would give. The
    // bottom is 20 + 40 = 60 in the same way.
    EXPECT_EQ(TControlHelper::GetRight(w), 40);
    EXPECT_EQ(TControlHelper::GetBottom(w), 60);
    // Setting the right edge moves the control and does not stretch it: 100 less the width 30
    // gives x = 70.
    TControlHelper::SetRight(w, 100);
    EXPECT_EQ(w->x(), 70);
    // 100000 * 100000 does not fit in a 32-bit int, so the area has to be multiplied in 64 bits.
    w->resize(100000, 100000);
    EXPECT_EQ(TControlHelper::GetArea(w), 10000000000LL);
}

TEST(ControlHelperTest, PlacementByFractions)
{
    QWidget parent;
    // The odd width leaves 601 - 200 = 401 free pixels, whose half is 200.5. Rounding halves up
    // would give 201 here.
    parent.resize(601, 500);
    auto* w = new QWidget(&parent);
    w->resize(200, 100);

    TControlHelper::MoveToCenter(w);
    EXPECT_EQ(w->x(), 200); // 200.5 rounds to the even 200
    EXPECT_EQ(w->y(), 200);
    TControlHelper::MoveToUpperCenter(w);
    EXPECT_EQ(w->y(), 160); // 40 % of the free 400
    TControlHelper::MoveToCenter_ByTopRate(w, 0.0);
    EXPECT_EQ(w->y(), 0);
    // Now 403 pixels are free and half of them is 201.5. Cutting off the fraction would give 201,
    // so together with the 200.5 above this pins down rounding to even.
    parent.resize(603, 500);
    TControlHelper::MoveToLeftRate(w, 0.5);
    EXPECT_EQ(w->x(), 202); // 201.5 rounds to the even 202
    TControlHelper::MoveToTopRate(w, 1.0);
    EXPECT_EQ(w->y(), 400);
    // The rates multiply the free space: 403 * 2 = 806 across and 400 * -1 = -400 down, both
    // outside the parent.
    TControlHelper::MoveToPosition_ByRate(w, 2.0, -1.0); // no range checks
    EXPECT_EQ(w->x(), 806);
    EXPECT_EQ(w->y(), -400);
    // The product is far beyond int, and converting such a double to int is undefined in C++. The
    // value must therefore be limited before the cast.
    TControlHelper::MoveToPosition_ByRate(w, 1e300, 0); // held within int
    EXPECT_EQ(w->x(), std::numeric_limits<int>::max());

    // A form is placed in the screen's work area.
    QWidget form;
    form.resize(200, 100);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    TControlHelper::MoveToCenter(&form);
    // The expected position uses only the size of the work area, not its x() and y().
    // std::nearbyint rounds halves to even in the default rounding mode, as the cases above
    // require.
    EXPECT_EQ(form.x(), int(std::nearbyint((work.width() - 200) / 2.0)));
    EXPECT_EQ(form.y(), int(std::nearbyint((work.height() - 100) / 2.0)));
}

TEST(ControlHelperTest, Captions)
{
    QWidget form;
    auto* label = new QLabel(&form);
    auto* button = new QPushButton(&form);
    auto* box = new QGroupBox(&form);
    auto* own = new TCaptionBox(&form);
    auto* edit = new QLineEdit(QStringLiteral("keep"), &form);
    auto* panel = new QFrame(&form);

    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from the different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(&form), static_cast<QWidget*>(label),
             static_cast<QWidget*>(button), static_cast<QWidget*>(box), static_cast<QWidget*>(own),
             static_cast<QWidget*>(edit), static_cast<QWidget*>(panel)})
        TControlHelper::SetCaption(w, QStringLiteral("新标题"));

    EXPECT_EQ(form.windowTitle(), QStringLiteral("新标题"));
    EXPECT_EQ(label->text(), QStringLiteral("新标题"));
    EXPECT_EQ(button->text(), QStringLiteral("新标题"));
    EXPECT_EQ(box->title(), QStringLiteral("新标题"));
    EXPECT_EQ(own->Caption(), QStringLiteral("新标题"));
    EXPECT_EQ(edit->text(), QStringLiteral("keep")); // an edit has a text, no caption
    // A frame inside a form has no caption to show, and the call must not fall back on its window
    // title.
    EXPECT_EQ(panel->windowTitle(), QString());

    // The loop above has already written once, so the count starts again here. The same text must
    // then cause no write and a different one exactly one.
    own->Writes = 0;
    TControlHelper::SetCaptionIfChanged(own, QStringLiteral("新标题"));
    EXPECT_EQ(own->Writes, 0);
    TControlHelper::SetCaptionIfChanged(own, QStringLiteral("其他"));
    EXPECT_EQ(own->Writes, 1);
    TControlHelper::SetCaptionIfChanged(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("keep"));
}

// Reads the same texts through four kinds of control. White space around the number is ignored,
// but the rest must be a whole int: "12.5" gives 0, not 12, and 99999999999 gives 0 instead of a
// wrapped value. A caller therefore cannot tell a bad text from a real 0.
TEST(ControlHelperTest, GetInt)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{" 12 ", 12}, {"\t-7\r\n", -7}, {"12.5", 0}, {"", 0}, {"abc", 0}, {"99999999999", 0}};
    QLineEdit edit;
    QLabel label;
    QComboBox combo;
    // setEditText has no effect on a combo box without a line edit, so this must come before the
    // loop.
    combo.setEditable(true);
    QPlainTextEdit memo;
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        edit.setText(text);
        label.setText(text);
        combo.setEditText(text);
        memo.setPlainText(text);
        EXPECT_EQ(TControlHelper::GetInt(&edit), c.expected) << c.text;
        EXPECT_EQ(TControlHelper::GetInt(&label), c.expected) << c.text;
        EXPECT_EQ(TControlHelper::GetInt(&combo), c.expected) << c.text;
        EXPECT_EQ(TControlHelper::GetInt(&memo), c.expected) << c.text;
    }
    QSpinBox spin;
    // 42 lies within the default range of a spin box, 0 to 99, so it is stored unchanged.
    spin.setValue(42);
    EXPECT_EQ(TControlHelper::GetInt(&spin), 42);
}

TEST(ControlHelperTest, TrySetFocusOnlyWhenReachable)
{
    QWidget form;
    auto* panel = new QFrame(&form);
    auto* edit = new QLineEdit(panel);
    auto* other = new QLineEdit(&form);
    other->move(0, 50);

    // The edit is not hidden itself; the form above it is what makes the parent check fail.
    TWinControlHelper::TrySetFocus(edit); // form not shown yet
    EXPECT_FALSE(TControlHelper::IsAllParentsVisible(edit));
    form.show();
    form.activateWindow();
    other->setFocus();
    panel->hide();
    EXPECT_FALSE(TControlHelper::IsAllParentsVisible(edit));
    TWinControlHelper::TrySetFocus(edit);
    // focusWidget() of the form names the child that has the focus or will get it when the window
    // becomes active, so the check does not depend on the platform really activating the window.
    EXPECT_EQ(form.focusWidget(), other);

    panel->show();
    // The panel is visible again, so from here only its disabled state can keep the focus away
    // from the edit.
    panel->setEnabled(false);
    EXPECT_FALSE(TControlHelper::IsAllParentsEnabled(edit));
    TWinControlHelper::TrySetFocus(edit);
    EXPECT_EQ(form.focusWidget(), other);

    panel->setEnabled(true);
    EXPECT_TRUE(TControlHelper::IsAllParentsVisible(edit));
    EXPECT_TRUE(TControlHelper::IsAllParentsEnabled(edit));
    TWinControlHelper::TrySetFocus(edit);
    EXPECT_EQ(form.focusWidget(), edit);

    // This widget is not shown, yet the result is true: the check looks at the parents and not at
    // the control itself.
    QWidget loose;
    EXPECT_TRUE(TControlHelper::IsAllParentsVisible(&loose)); // no parent
}

TEST(ControlHelperTest, SetEnabledAllAndColours)
{
    QWidget form;
    // The children created below inherit this palette through their parents, which makes yellow
    // the parent's background in the checks.
    QPalette yellow = form.palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    form.setPalette(yellow);
    auto* panel = new QFrame(&form);
    auto* box = new QGroupBox(panel);
    // The line edit sits one level deeper, in the group box, so the calls on the panel must reach
    // nested children too.
    QList<QWidget*> inputs = {new QLineEdit(box), new QComboBox(panel), new QPlainTextEdit(panel),
        new QDateEdit(panel), new QListWidget(panel)};
    auto* button = new QPushButton(panel);
    // Gives one input a text colour of its own, to show at the end that changing the background
    // leaves the other palette roles alone.
    QPalette red = inputs.first()->palette();
    red.setColor(QPalette::Text, Qt::red);
    inputs.first()->setPalette(red);

    TWinControlHelper::SetEnabledAll(panel, false, false);
    for (QWidget* w : inputs) {
        EXPECT_FALSE(w->isEnabled());
        // The Active group is named because the palette of a disabled widget otherwise answers
        // with its Disabled colours.
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    }
    EXPECT_FALSE(button->isEnabled());

    TWinControlHelper::SetEnabledAll(panel, true, false);
    for (QWidget* w : inputs) {
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    }
    // The button is enabled and disabled along with the rest, but only input controls are given a
    // white background.
    EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));

    TWinControlHelper::SetEnabledAll(panel, false, true); // back to the parent's background
    for (QWidget* w : inputs)
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(inputs.first()->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
}

TEST(ControlHelperTest, ChildControlsInOrder)
{
    QWidget form;
    auto* panel = Named(new QFrame(&form), "pnl");
    auto* box = Named(new QGroupBox(panel), "grp");
    Named(new QLineEdit(box), "edt");
    Named(new QSpinBox(box), "spn"); // its own line edit is no control of ours
    Named(new QPushButton(panel), "btn");
    Named(new QDialog(panel), "dlg"); // a window of its own

    TChildrenControlList all;
    // Children come depth first, so "edt" and "spn" inside the group box precede "btn". The panel
    // itself is not listed, and a null class means no filter.
    all.GetAllChildControls(panel, nullptr);
    EXPECT_EQ(Names(all), QStringList({"grp", "edt", "spn", "btn"}));
    TChildrenControlList direct;
    direct.GetChildControls(panel, nullptr);
    EXPECT_EQ(Names(direct), QStringList({"grp", "btn"}));
    // Looking up by meta-object accepts derived classes, so the push button counts as a
    // QAbstractButton. Looking up by name compares the control's own class name only, ignoring
    // case.
    EXPECT_TRUE(direct.IsExistControlByClass(&QAbstractButton::staticMetaObject));
    EXPECT_FALSE(direct.IsExistControlByClassName(QStringLiteral("QAbstractButton")));
    EXPECT_TRUE(direct.IsExistControlByClassName(QStringLiteral("qpushbutton")));

    TChildrenControlList edits;
    // The filter decides what is listed, not where the search goes: the frame and the group box do
    // not match, yet the edit inside them is found.
    TWinControlHelper::GetAllChildControls(&form, edits, &QLineEdit::staticMetaObject);
    EXPECT_EQ(Names(edits), QStringList({"edt"}));
    EXPECT_EQ(
        TWinControlHelper::FindFirstChildControl(&form, &QAbstractSpinBox::staticMetaObject)->objectName(),
        QStringLiteral("spn"));
    EXPECT_EQ(TWinControlHelper::FindFirstChildControl(&form, &QLabel::staticMetaObject), nullptr);

    TWinControlHelper::SetChildrenVisible(panel, false);
    // isHidden() tells about the widget's own state. The form is not shown, so isVisible() would
    // be false for all of them and prove nothing.
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(box->findChild<QLineEdit*>(QStringLiteral("edt"))->isHidden()); // direct children only
}

TEST(ControlHelperTest, SortByTabOrderAndTop)
{
    QWidget form;
    auto* label = Named(new QLabel(&form), "lbl");
    auto* a = Named(new QLineEdit(&form), "tab0");
    auto* b = Named(new QLineEdit(&form), "tab1");
    auto* c = Named(new QLineEdit(&form), "tab2");
    // The label was created first but takes no focus, so it has no place in the count: the three
    // edits are 0, 1 and 2, and the label gets -1.
    EXPECT_EQ(TChildrenControlList::GetTabOrder(c), 2);
    EXPECT_EQ(TChildrenControlList::GetTabOrder(label), -1);

    TChildrenControlList list;
    list << label << c << a;
    list.Sort_ByTabOrder();
    // With its -1 the label sorts ahead of every control in the tab order.
    EXPECT_EQ(Names(list), QStringList({"lbl", "tab0", "tab2"}));

    TChildrenControlList moved;
    moved << label << b << c;
    // Puts b behind c, so the chain becomes tab0, tab2, tab1.
    QWidget::setTabOrder(c, b); // the focus chain decides, not creation
    EXPECT_EQ(TChildrenControlList::GetTabOrder(c), 1);
    moved.Sort_ByTabOrder();
    EXPECT_EQ(Names(moved), QStringList({"lbl", "tab2", "tab1"}));

    label->move(0, 30);
    a->move(0, 10);
    c->move(0, 20);
    // Only y counts now, 10, 20 and 30, which sends the label from the first place to the last.
    list.Sort_ByPositionTop();
    EXPECT_EQ(Names(list), QStringList({"tab0", "tab2", "lbl"}));
}

TEST(ControlHelperTest, ChildrenBoundsRect)
{
    QWidget panel;
    (new QWidget(&panel))->setGeometry(10, 20, 30, 40);
    auto* hidden = new QWidget(&panel);
    hidden->setGeometry(500, 500, 10, 10);
    hidden->hide();
    // The rectangle includes the panel's origin, so one child at 10,20 gives 40 by 60 from 0,0 and
    // not its own 30 by 40. The hidden child adds nothing.
    EXPECT_EQ(TWinControlHelper::GetChildrenBoundsRect(&panel), QRect(0, 0, 40, 60));

    auto* inner = new QWidget(&panel);
    inner->setGeometry(-5, 0, 10, 10);
    (new QWidget(inner))->setGeometry(0, 70, 5, 5); // at its own position, not the panel's
    // The left edge moves to -5, so the width is 40 + 5 = 45. The grandchild lies outside its 10
    // by 10 parent and still pushes the bottom to 70 + 5 = 75.
    EXPECT_EQ(TWinControlHelper::GetChildrenBoundsRect(&panel), QRect(-5, 0, 45, 75));
}

TEST(ControlHelperTest, ClickAllCheckBoxesKeepsMarks)
{
    QWidget panel;
    auto* a = new QCheckBox(&panel);
    auto* b = new QCheckBox(new QGroupBox(&panel));
    b->setChecked(true);
    QList<bool> seen;
    QObject::connect(a, &QCheckBox::clicked, [&](bool on) { seen << on; });
    QObject::connect(b, &QCheckBox::clicked, [&](bool on) { seen << on; });
    TWinControlHelper::ClickAllCheckBoxes(&panel);
    // The handlers see the marks as they were, false and then true. An ordinary click would toggle
    // each box first and report the opposite. The second box is nested in a group box, so the
    // search goes below direct children.
    EXPECT_EQ(seen, QList<bool>({false, true}));
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
}

TEST(ControlHelperTest, MoveCaret)
{
    QLineEdit edit(QStringLiteral("abcdef"));
    // After selectAll the caret is already at the end, so the missing selection is what shows that
    // the call did something.
    edit.selectAll();
    EXPECT_TRUE(TWinControlHelper::MoveCaretToEnd(&edit));
    EXPECT_EQ(edit.cursorPosition(), 6);
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_TRUE(TWinControlHelper::MoveCaretToStart(&edit));
    EXPECT_EQ(edit.cursorPosition(), 0);

    QPlainTextEdit memo(QStringLiteral("line1\nline2"));
    EXPECT_TRUE(TWinControlHelper::MoveCaretToEnd(&memo));
    // Five characters, one line break and five more make position 11.
    EXPECT_EQ(memo.textCursor().position(), 11);

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("xyz"));
    EXPECT_TRUE(TWinControlHelper::MoveCaretToEnd(&combo));
    EXPECT_EQ(combo.lineEdit()->cursorPosition(), 3);

    QPushButton button(QStringLiteral("ok"));
    // A control without a caret is reported by false, and nothing else happens.
    EXPECT_FALSE(TWinControlHelper::MoveCaretToEnd(&button));
    EXPECT_FALSE(TWinControlHelper::MoveCaretToStart(&button));
}

TEST(ControlHelperTest, SpeedButtonsOnAPanel)
{
    QWidget form;
    form.resize(400, 300);
    auto* panel = new QFrame(&form);
    // A new QFrame has no frame, so one is set first to give SetNoBevel something to remove.
    panel->setFrameShape(QFrame::Box);
    TCustomPanelHelper::SetNoBevel(panel);
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    panel->resize(400, 40);

    auto* left = new QToolButton(panel);
    QPixmap glyph(16, 16);
    glyph.fill(Qt::red);
    left->setIcon(QIcon(glyph));
    left->setIconSize(QSize(16, 16));
    left->setText(QStringLiteral("保存"));
    TControlHelper::SetAlign(left, alLeft);
    TControlHelper::SetAlignWithMargins(left, true);
    auto* right = new QToolButton(panel);
    TControlHelper::SetAlign(right, alRight);
    TControlHelper::SetAlignWithMargins(right, true);
    auto* plain = new QToolButton(panel);
    plain->resize(33, 20);

    // The left button's width is the 16 pixel icon, a gap of 4, the caption and 6 more. The
    // margins are 2 above, 3 below and 5 on the side the button is aligned to, with 0 on the other
    // side.
    TCustomPanelHelper::AutoSizeSpeedButtons(panel, 2, 3, 5, 4, 6);
    // The caption is measured in the form's font, so the expected width does not depend on any
    // fixed font size.
    const int captionWidth = QFontMetrics(form.font()).horizontalAdvance(QStringLiteral("保存"));
    EXPECT_EQ(left->width(), 16 + 4 + captionWidth + 6);
    EXPECT_EQ(right->width(), 0 + 4); // no glyph, no caption: the glyph gap still counts
    EXPECT_EQ(plain->width(), 33); // no AlignWithMargins: skipped
    EXPECT_EQ(TControlHelper::GetMargins(left), QMargins(5, 2, 0, 3));
    EXPECT_EQ(TControlHelper::GetMargins(right), QMargins(0, 2, 5, 3));
    EXPECT_EQ(left->cursor().shape(), Qt::PointingHandCursor);
    // The alignment has already been applied when the call returns: the height is the panel's 40
    // less both margins, 35.
    EXPECT_EQ(left->geometry(), QRect(5, 2, left->width(), 40 - 2 - 3));
    EXPECT_EQ(TControlHelper::GetRight(right), 400 - 5);

    // Starts from the form and reaches buttons inside the panel, including the one without
    // AlignWithMargins that the sizing above skipped.
    TCustomPanelHelper::SetSpeedButtonsTopHeight(&form, 7, 21);
    EXPECT_EQ(plain->y(), 7);
    EXPECT_EQ(plain->height(), 21);

    QFrame orphanPanel; // on no form: nothing
    auto* loose = new QToolButton(&orphanPanel);
    // The button carries the mark that got the others sized, yet it keeps its 50 pixels because
    // the panel is on no form.
    TControlHelper::SetAlignWithMargins(loose, true);
    loose->resize(50, 20);
    orphanPanel.setWindowFlag(Qt::Popup);
    TCustomPanelHelper::AutoSizeSpeedButtons(&orphanPanel, 2, 3, 5, 4, 6);
    EXPECT_EQ(loose->width(), 50);
}

} // namespace controlhelpertest

#include "ControlHelperTest.moc"
