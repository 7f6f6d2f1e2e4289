/*
 * Runs the static helpers for edits, memos, check boxes and button groups on real Qt widgets and
 * compares what the widgets hold afterwards. Numbers are tested both ways: trimmed text is parsed
 * to a double, and doubles are written in several formats from tables of expected texts. The later
 * tests lean on QApplication for focus, palette, clipboard, popup menus and drops. The
 * length-limit test creates a ScriptedUi first so that hints land in its lists; its steps share
 * one edit, one clipboard and those lists, so they depend on their order and on clearing the hints
 * in between.
 */
#include "utils/widgets/EditHelper.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "utils/widgets/CheckBoxHelper.h"
#include "utils/widgets/RadioGroupHelper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

TEST(EditHelper, ReadsNumbersFromTheTrimmedText)
{
    struct Case {
        QString text;
        double value;
    };
    // A text that is not wholly a number reads as 0, not as its leading part: "12.5kg" gives 0
    // rather than 12.5, and "12,5" gives 0 because a comma is no decimal separator here. Empty and
    // blank texts give 0 as well, so a caller cannot tell them from a typed 0 by the number alone.
    const Case cases[] = {
        {u" 12.50 "_qs, 12.5},
        {u"\t-3\r\n"_qs, -3},
        {u"1e3"_qs, 1000},
        {QString(), 0},
        {u"   "_qs, 0},
        {u"abc"_qs, 0},
        {u"12,5"_qs, 0},
        {u"12.5kg"_qs, 0},
    };
    for (const Case& c : cases) {
        QLineEdit edit(c.text);
        QPlainTextEdit memo(c.text);
        EXPECT_EQ(TCustomEditHelper::GetFloat(edit), c.value) << c.text.toStdString();
        EXPECT_EQ(TEditHelper::GetFloat(edit), c.value) << c.text.toStdString();
        EXPECT_EQ(TDBEditHelper::GetFloat(edit), c.value) << c.text.toStdString();
        EXPECT_EQ(TCustomEditHelper::GetFloat(memo), c.value) << c.text.toStdString();
    }

    // Tabs count as white space too, so this text is empty for IsEmptyText although the widget
    // holds three characters.
    QLineEdit blank(u" \t "_qs);
    EXPECT_TRUE(TCustomEditHelper::IsEmptyText(blank));
    EXPECT_EQ(TEditHelper::GetTextTrim(blank), QString());
    QPlainTextEdit memo(u" x "_qs);
    EXPECT_FALSE(TCustomEditHelper::IsEmptyText(memo));
}

TEST(EditHelper, ShowsNumbersInTheirFormats)
{
    using Setter = std::function<void(QLineEdit&, double)>;
    struct Case {
        const char* name;
        Setter set;
        double value;
        QString text;
    };
    // The lambda pins the target to a line edit, since SetFloat also accepts a memo.
    const Setter shortest = [](QLineEdit& e, double v) { TCustomEditHelper::SetFloat(e, v); };
    // The shortest form keeps 15 significant digits: 1/3 stops after fifteen 3s, and the 16-digit
    // 1234567890123456 rounds to 1.23456789012346E15, while 123456789012345 still fits. 2fOr5f
    // uses two decimals if they hold the value and five otherwise, so 1.999999 becomes 2.00000.
    // IntOr1fOr2f ignores a tiny remainder, so 3.000001 shows as 3 and -0.000001 as 0 without a
    // minus sign; 5e12 would not fit a 32-bit integer on the way.
    const Case cases[] = {
        {"shortest", shortest, 12.5, u"12.5"_qs},
        {"shortest", shortest, 1.0 / 3, u"0.333333333333333"_qs},
        {"shortest", shortest, 1e20, u"1E20"_qs},
        {"shortest", shortest, 0.00001, u"1E-5"_qs},
        {"shortest", shortest, 0.0001, u"0.0001"_qs},
        {"shortest", shortest, -0.0, u"0"_qs},
        {"shortest", shortest, -2.5e-7, u"-2.5E-7"_qs},
        {"shortest", shortest, 123456789012345.0, u"123456789012345"_qs},
        {"shortest", shortest, 1234567890123456.0, u"1.23456789012346E15"_qs},
        {"1f", TEditHelper::SetFloat_1f, 2.25, u"2.3"_qs},
        {"2f", TEditHelper::SetFloat_2f, 2.125, u"2.13"_qs}, // an exact half goes away from zero
        {"2f", TEditHelper::SetFloat_2f, 7, u"7.00"_qs},
        {"2fOr5f", TEditHelper::SetFloat_2fOr5f, 1.2, u"1.20"_qs},
        {"2fOr5f", TEditHelper::SetFloat_2fOr5f, 1.234, u"1.23400"_qs},
        {"2fOr5f", TEditHelper::SetFloat_2fOr5f, 0.29, u"0.29"_qs}, // 28.999999999999996 hundredths
        {"2fOr5f", TEditHelper::SetFloat_2fOr5f, -0.29, u"-0.29"_qs},
        {"2fOr5f", TEditHelper::SetFloat_2fOr5f, 1.999999, u"2.00000"_qs},
        {"2fOrG", TEditHelper::SetFloat_2fOrG, 1.5, u"1.50"_qs},
        {"2fOrG", TEditHelper::SetFloat_2fOrG, 1.234, u"1.234"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, 3.000001, u"3"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, 2.5, u"2.5"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, 2.25, u"2.25"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, 2.256, u"2.26"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, -4, u"-4"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, -0.000001, u"0"_qs},
        {"IntOr1fOr2f", TEditHelper::SetFloat_IntOr1fOr2f, 5e12, u"5000000000000"_qs},
    };
    for (const Case& c : cases) {
        // The old text shows that a setter replaces the content and does not append to it.
        QLineEdit edit(u"old"_qs);
        c.set(edit, c.value);
        EXPECT_EQ(edit.text(), c.text) << c.name << " " << c.value;
    }
}

TEST(EditHelper, SetsIntegersAndTrimmedTexts)
{
    QLineEdit edit;
    TCustomEditHelper::SetInt(edit, -42);
    EXPECT_EQ(edit.text(), u"-42"_qs);
    // The edit still shows -42 here, so this also checks that zero removes an earlier number.
    TEditHelper::SetInt_ZeroAsEmpty(edit, 0);
    EXPECT_EQ(edit.text(), QString());
    TEditHelper::SetInt_ZeroAsEmpty(edit, 7);
    EXPECT_EQ(edit.text(), u"7"_qs);
    TEditHelper::SetTextTrim(edit, u"  name\t"_qs);
    EXPECT_EQ(edit.text(), u"name"_qs);

    QPlainTextEdit memo;
    TCustomEditHelper::SetInt(memo, 5);
    EXPECT_EQ(memo.toPlainText(), u"5"_qs);
    TCustomEditHelper::SetFloat(memo, 0.5);
    EXPECT_EQ(memo.toPlainText(), u"0.5"_qs);
}

TEST(EditHelper, SetsAChangedNumberOnly)
{
    QLineEdit edit;
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
    TEditHelper::SetFloat_IfChanged(edit, 1.5);
    EXPECT_EQ(edit.text(), u"1.5"_qs);
    EXPECT_EQ(changes, 1);
    // QLineEdit::setText moves the cursor to the end, so a cursor still at 1 after the second call
    // shows that an equal number is not written again and the user's place in the text is kept.
    edit.setCursorPosition(1);
    TEditHelper::SetFloat_IfChanged(edit, 1.5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.cursorPosition(), 1);
    TEditHelper::SetFloat_IfChanged(edit, 2);
    EXPECT_EQ(edit.text(), u"2"_qs);
    EXPECT_EQ(changes, 2);
}

TEST(EditHelper, CopiesValuesBothWays)
{
    QLineEdit edit(u"in the edit"_qs);
    QString text = u"in memory"_qs;
    // The mode names the direction: rwSaveToMemory copies the widget into the variable,
    // rwDisplayToControl the variable into the widget. Both sides hold different values before
    // each call, so a swapped direction would be noticed.
    TEditHelper::ReadOrWrite(edit, rwSaveToMemory, text);
    EXPECT_EQ(text, u"in the edit"_qs);
    text = u"shown"_qs;
    TEditHelper::ReadOrWrite(edit, rwDisplayToControl, text);
    EXPECT_EQ(edit.text(), u"shown"_qs);

    QCheckBox box;
    box.setChecked(true);
    bool value = false;
    TCheckBoxHelper::ReadOrWrite(box, rwSaveToMemory, value);
    EXPECT_TRUE(value);
    value = false;
    TCheckBoxHelper::ReadOrWrite(box, rwDisplayToControl, value);
    EXPECT_FALSE(box.isChecked());
}

TEST(EditHelper, FocusesOnlyAnEditThatCanTakeTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* shown = new QLineEdit(u"shown text"_qs);
    auto* panel = new QWidget;
    auto* hiddenPanelEdit = new QLineEdit(u"in hidden panel"_qs, panel);
    auto* memo = new QPlainTextEdit(u"memo text"_qs);
    layout->addWidget(shown);
    layout->addWidget(panel);
    layout->addWidget(memo);
    // Only the panel is hidden explicitly, so the helper has to take the parents' visibility into
    // account for the edit on it.
    panel->hide();
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    TEditHelper::ClearAndFocus(*hiddenPanelEdit);
    EXPECT_EQ(hiddenPanelEdit->text(), QString());
    // Clearing does not depend on focusing: the edit is emptied even though the focus is refused.
    // focusWidget() answers from the window's own record, so these checks do not need the platform
    // to activate the window.
    EXPECT_NE(window.focusWidget(), hiddenPanelEdit);

    TCustomEditHelper::SelectAllAndFocus(*shown);
    EXPECT_EQ(shown->selectedText(), u"shown text"_qs);
    EXPECT_EQ(window.focusWidget(), shown);

    TCustomEditHelper::SelectAllAndFocus(*memo);
    EXPECT_EQ(memo->textCursor().selectedText(), u"memo text"_qs);
    EXPECT_EQ(window.focusWidget(), memo);

    // A disabled edit is refused as well, so the focus stays on the memo from the step before.
    shown->setEnabled(false);
    TEditHelper::ClearAndFocus(*shown);
    EXPECT_EQ(window.focusWidget(), memo);

    panel->show();
    TEditHelper::ClearAndFocus(*hiddenPanelEdit);
    EXPECT_EQ(window.focusWidget(), hiddenPanelEdit);
}

TEST(EditHelper, AReadOnlyEditTakesItsParentsColour)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(200, 10, 10));
    parent.setPalette(palette);
    auto* edit = new QLineEdit(&parent);

    // The colour crosses palette roles: the parent's background is its Window colour, while a line
    // edit paints its background with Base.
    TDBEditHelper::SetReadOnly_WithColor(*edit, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(200, 10, 10));

    // Going back to writable takes Base from the application's palette for this widget, so the
    // parent's colour does not linger.
    TDBEditHelper::SetReadOnly_WithColor(*edit, false);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));
}

TEST(RadioGroupHelper, ReadsAndSetsTheCheckedItem)
{
    QWidget owner;
    QButtonGroup group;
    // The buttons are added without ids, and QButtonGroup then assigns negative ones. The item
    // index is therefore the position in the order of adding, so 1 means the second button.
    for (const QString& text : {u"顺丰"_qs, u"圆通"_qs, u"中通"_qs})
        group.addButton(new QRadioButton(text, &owner));

    EXPECT_EQ(TRadioGroupHelper::GetItemText(group), QString());
    TRadioGroupHelper::SetItemIndex_Safe(group, 1);
    EXPECT_EQ(TRadioGroupHelper::GetItemText(group), u"圆通"_qs);
    // -1 lies below the range and 3 is the first index past the three buttons. Such an index
    // leaves the checked item as it was.
    for (const int bad : {-1, 3, 100}) {
        TRadioGroupHelper::SetItemIndex_Safe(group, bad);
        EXPECT_EQ(TRadioGroupHelper::GetItemText(group), u"圆通"_qs) << bad;
    }
    TRadioGroupHelper::SetItemIndex_Safe(group, 2);
    EXPECT_EQ(TRadioGroupHelper::GetItemText(group), u"中通"_qs);
}

// As the user does it: typing at the limit, and Ctrl+V of a long text into
// the middle of what is there, over a selection, and into an empty edit.
// What fits is kept at the caret with the text on both sides, and said.
TEST(EditHelper, AnEditKeepsItsLimitAsTheUserTypesAndPastes)
{
    ScriptedUi ui;
    QWidget form;
    auto* edit = new QLineEdit(&form);
    TCustomEditHelper::SetMaxLength(*edit, 10);
    form.show();

    // This text has exactly ten characters, so the limit is reached but not exceeded and no hint
    // is due yet.
    typedkeys::Type(edit, u"广州市天河区体育西路"_qs);
    EXPECT_EQ(edit->text(), u"广州市天河区体育西路"_qs);
    EXPECT_TRUE(ui.Hints.isEmpty());
    edit->setCursorPosition(3);
    typedkeys::Keys(edit, u"8"_qs);
    EXPECT_EQ(edit->text(), u"广州市天河区体育西路"_qs) << "typing at the limit changes nothing";
    EXPECT_EQ(ui.Hints, QStringList {u"最多可输入10个字符或汉字"_qs});

    // The room for a paste is 10 minus what stays. With four characters and no selection, six of
    // the twelve on the clipboard fit; with characters 1 to 3 selected, two are replaced and eight
    // fit; an empty edit takes ten.
    const struct {
        QString before;
        int selectFrom, selectTo;
        QString after;
    } cases[] = {
        {u"甲乙丙丁"_qs, 2, 2, u"甲乙一二三四五六丙丁"_qs},
        {u"甲乙丙丁"_qs, 1, 3, u"甲一二三四五六七八丁"_qs},
        {QString(), 0, 0, u"一二三四五六七八九十"_qs},
    };
    QApplication::clipboard()->setText(u"一二三四五六七八九十百千"_qs);
    for (const auto& c : cases) {
        edit->setText(c.before);
        edit->setSelection(c.selectFrom, c.selectTo - c.selectFrom);
        // A selection of length 0 marks nothing, so the caret is placed explicitly.
        if (c.selectFrom == c.selectTo)
            edit->setCursorPosition(c.selectFrom);
        ui.Hints.clear();
        ui.HintControls.clear();
        typedkeys::Key(edit, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.after) << c.before.toStdString();
        EXPECT_EQ(ui.Hints, QStringList {u"最多可输入10个字符或汉字"_qs}) << c.before.toStdString();
        ASSERT_EQ(ui.HintControls.size(), 1);
        EXPECT_EQ(ui.HintControls[0], edit);
    }

    // The other two roads of a paste: 粘贴 of the edit's right-click menu, and
    // a text dropped onto the edit. Both keep what fits and say so.
    edit->setText(u"甲乙丙丁"_qs);
    edit->setCursorPosition(2);
    ui.Hints.clear();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &menuEvent);
    // The edit builds and opens the menu itself, so the test can reach it only as the active
    // popup.
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    // The action's text may carry its shortcut after a tab, so only the part before the tab is
    // compared, with Qt's own translation of the entry.
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0)
            == QCoreApplication::translate("QLineEdit", "&Paste"))
            paste = action;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    // The menu must be gone before the custom-menu step, which expects no active popup.
    menu->close();
    EXPECT_EQ(edit->text(), u"甲乙一二三四五六丙丁"_qs);
    EXPECT_EQ(ui.Hints, QStringList {u"最多可输入10个字符或汉字"_qs}) << "粘贴 of the menu";
    // An edit with a menu of its own keeps it.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    int ownMenu = 0;
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [&ownMenu] { ++ownMenu; });
    QContextMenuEvent ownMenuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    // With this policy Qt emits customContextMenuRequested instead of opening the standard menu,
    // so the signal must arrive once and no popup may appear.
    QApplication::sendEvent(edit, &ownMenuEvent);
    EXPECT_EQ(ownMenu, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);

    edit->setText(u"甲乙"_qs);
    ui.Hints.clear();
    QMimeData dropped;
    dropped.setText(u"一二三四五六七八九十百千"_qs);
    // Two pixels from the right edge lies beyond the short text, so the drop goes in after it and
    // eight of the twelve characters fit.
    const QPoint at(edit->width() - 2, edit->height() / 2);
    // The enter event has to come first: QApplication passes a drop on to the widget that accepted
    // the preceding enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_EQ(edit->text().size(), 10);
    EXPECT_TRUE(edit->text().startsWith(u"甲乙一二"_qs)) << edit->text().toStdString();
    EXPECT_EQ(ui.Hints, QStringList {u"最多可输入10个字符或汉字"_qs}) << "a dropped text";

    // A paste that fits says nothing; no limit, nothing cut.
    edit->setText(u"甲乙"_qs);
    QApplication::clipboard()->setText(u"丙丁"_qs);
    ui.Hints.clear();
    typedkeys::Key(edit, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit->text(), u"甲乙丙丁"_qs);
    EXPECT_TRUE(ui.Hints.isEmpty());
    // Here 0 means no limit, whereas QLineEdit's own maximum length of 0 would allow no text. The
    // four characters present plus 40 pasted ones give 44.
    TCustomEditHelper::SetMaxLength(*edit, 0);
    QApplication::clipboard()->setText(QString(40, QLatin1Char('x')));
    typedkeys::Key(edit, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), 44);
    // The clipboard is shared by the whole process, so it is not left filled for later tests.
    QApplication::clipboard()->clear();
}
