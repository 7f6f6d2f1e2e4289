/*
 * Checks the memo and rich edit helpers on real Qt widgets: appended lines, the length limit on
 * typed and pasted text, the limit taken from a field size, and the colouring of matches. Each
 * test calls a helper and reads the result back from the widget's text, tool tip, cursor or
 * character format. Time stamps depend on the clock, so it is fixed for the length of that test.
 * The paste test goes through the system clipboard and a key event, and reads the notice from the
 * scripted UI.
 */
#include "utils/widgets/MemoHelper.h"
#include "support/ScriptedUi.h"
#include "utils/text/DateTimeValue.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace memohelpertest_detail {

class FixedNow {
public:
    // The override stays in force after this call, so the destructor has to lift it, even when a
    // failed ASSERT leaves the test early. It goes back to no override, not to an earlier one, so
    // objects of this type must not be nested. A copy would lift the override while the first
    // object still counts on it.
    explicit FixedNow(TDateTime now) { dtv::SetNowOverride(now); }
    ~FixedNow() { dtv::SetNowOverride(std::nullopt); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;
};

QColor ColourAt(QTextEdit& edit, int position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().foreground().color();
}

TEST(MemoHelper, AddsLinesWithOrWithoutATimeStamp)
{
    TDateTime now = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 3, 5, 14, 7, 9, 0, now));
    const FixedNow fixed(now);

    QPlainTextEdit memo;
    TCustomMemoHelper::AddLine(memo, u"first"_qs);
    TMemoHelper::AddLine_WithTime(memo, u"saved"_qs);
    TMemoHelper::AddLine_WithTime(memo, QString());
    TCustomMemoHelper::AddLine(memo, u"last"_qs);
    // The stamp stands directly before the text, with no blank between them. An empty text gives
    // an empty line without a stamp.
    EXPECT_EQ(memo.toPlainText(), u"first\n[2024-03-05 14:07:09]saved\n\nlast"_qs);
}

TEST(MemoHelper, LimitsTheLengthOfWhatIsTyped)
{
    QPlainTextEdit memo;
    // 0 means that no limit is set.
    EXPECT_EQ(TCustomMemoHelper::MaxLength(memo), 0);
    TCustomMemoHelper::SetMaxLength(memo, 5);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(memo), 5);

    memo.insertPlainText(u"abcdefgh"_qs);
    EXPECT_EQ(memo.toPlainText(), u"abcde"_qs);

    // Typing in the middle of a full memo changes nothing.
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(2);
    memo.setTextCursor(cursor);
    memo.insertPlainText(u"XY"_qs);
    EXPECT_EQ(memo.toPlainText(), u"abcde"_qs);

    // Room for one more: only the first typed character fits.
    cursor.setPosition(4);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    // Removing positions 4 to 5 drops the "e" and leaves "abcd", one below the limit of 5. Of "12"
    // only the "1" then fits at position 1.
    cursor.removeSelectedText();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);
    memo.insertPlainText(u"12"_qs);
    EXPECT_EQ(memo.toPlainText(), u"a1bcd"_qs);

    TCustomMemoHelper::SetMaxLength(memo, 0);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(memo), 0);
    memo.insertPlainText(u"more"_qs);
    // A limit of 0 lifts the restriction: the 5 characters present plus the 4 of "more" make 9.
    EXPECT_EQ(memo.toPlainText().size(), 9);
}

// A paste through the clipboard and Ctrl+V, into an empty memo, over all of
// its text, and into its middle: what does not fit is cut from the end of
// the paste, and the memo says so.
TEST(MemoHelper, APasteBeyondTheLimitIsCutAndSaidSo)
{
    ScriptedUi ui;
    // Ten characters repeated eight times give 80, well over the limit of 50.
    const QString pasted = QString(u"一二三四五六七八九十"_qs).repeated(8);
    // Selected text is replaced, so it does not count against the limit: in the second case all 50
    // places are free. In the third, the two characters kept leave 50 - 2 = 48 for the paste.
    const struct {
        QString before;
        int selectFrom, selectTo;
        QString after;
    } cases[] = {
        {QString(), 0, 0, pasted.left(50)},
        {u"旧的备注"_qs, 0, 4, pasted.left(50)},
        {u"甲乙"_qs, 1, 1, u"甲"_qs + pasted.left(48) + u"乙"_qs},
    };
    for (const auto& c : cases) {
        QWidget form;
        auto* memo = new QPlainTextEdit(&form);
        TCustomMemoHelper::SetMaxLength(*memo, 50);
        memo->setPlainText(c.before);
        form.show();
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(c.selectFrom);
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        QApplication::clipboard()->setText(pasted);
        // The scripted UI serves all the cases, so the records of the previous pass must go, along
        // with the pointer to a memo that has since been destroyed.
        ui.Hints.clear();
        ui.HintControls.clear();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        // sendEvent returns only after the memo has handled the key, so the text and the hint can
        // be checked at once.
        QApplication::sendEvent(memo, &paste);
        EXPECT_EQ(memo->toPlainText(), c.after) << c.before.toStdString();
        EXPECT_EQ(ui.Hints, QStringList {u"最多可输入50个字符或汉字"_qs}) << c.before.toStdString();
        ASSERT_EQ(ui.HintControls.size(), 1);
        EXPECT_EQ(ui.HintControls[0], memo);
    }
    // The clipboard is shared beyond this test, so the pasted text is not left in it.
    QApplication::clipboard()->clear();
}

TEST(MemoHelper, TakesTheMaximumLengthFromTheBoundField)
{
    QPlainTextEdit memo;
    // The second argument is the field's size. It becomes the limit and, as the memo has no tool
    // tip yet, also the text of one.
    TDBMemoHelper::SetMaxLength_ByField(memo, 200);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(memo), 200);
    EXPECT_EQ(memo.toolTip(), u"最多可输入200个字符或汉字"_qs);

    // A memo with a limit is left alone.
    TDBMemoHelper::SetMaxLength_ByField(memo, 50);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(memo), 200);

    // An existing hint is kept.
    QPlainTextEdit hinted;
    hinted.setToolTip(u"备注"_qs);
    TDBMemoHelper::SetMaxLength_ByField(hinted, 30);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(hinted), 30);
    EXPECT_EQ(hinted.toolTip(), u"备注"_qs);

    // No field (or one without a size): nothing.
    QPlainTextEdit unbound;
    TDBMemoHelper::SetMaxLength_ByField(unbound, 0);
    EXPECT_EQ(TCustomMemoHelper::MaxLength(unbound), 0);
    EXPECT_EQ(unbound.toolTip(), QString());
}

TEST(RichEditHelper, ColoursEveryOccurrence)
{
    QTextEdit edit;
    edit.setPlainText(u"abab\nxAb\nnone"_qs);
    const QColor red(Qt::red);

    // The search text is trimmed first. Blanks alone leave nothing to look for, so nothing is
    // coloured and the count is 0.
    EXPECT_EQ(TRichEditHelper::HighlightText(edit, u"  "_qs, red), 0);
    // Case is ignored: the trimmed "ab" is found at 0, at 2 and, as "Ab", at 6.
    EXPECT_EQ(TRichEditHelper::HighlightText(edit, u" ab "_qs, red), 3);

    for (const int at : {0, 1, 2, 3, 6, 7})
        EXPECT_EQ(ColourAt(edit, at), red) << at;
    // Position 5 is the "x" before the last match and 10 lies inside "none".
    for (const int at : {5, 10})
        EXPECT_NE(ColourAt(edit, at), red) << at;
    // The caret rests after the last match, typing in black.
    EXPECT_EQ(edit.textCursor().position(), 8);
    EXPECT_EQ(edit.textColor(), QColor(Qt::black));

    QTextEdit overlapping;
    overlapping.setPlainText(u"aaaa"_qs);
    // The search goes on behind each match, so "aaaa" holds "aa" at 0 and 2. Moving on by one
    // character would count 3.
    EXPECT_EQ(TRichEditHelper::HighlightText(overlapping, u"aa"_qs, red), 2);
}

} // namespace memohelpertest_detail
