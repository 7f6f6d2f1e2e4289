/*
 * Checks the texts of the debug helpers by catching what they send to the display and what they
 * write to a memo or message box. The fixture swaps the display sink, the tick counter and the
 * clock for fixed ones, since these and the stored tick are shared by the whole process. Most
 * display calls both return their text and send it, so tests can check either side. Swapped parts
 * must be removed again before the objects they refer to are gone.
 */
#include "support/ScriptedUi.h"

#include "utils/system/xDebug.h"
#include "utils/system/xWin.h"
#include "utils/text/StringList.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace debugtest_detail {

// Captures what the debug display is sent; fixes now and the tick counter.
class DebugFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxDebug::SetDisplaySink([this](const QString& text) { sent << text; });
        // The counter is read through the fixture on each call, so a test lets time pass simply by
        // changing the field.
        TxWin::SetTickCountSource([this] { return tick; });
        dtv::SetNowOverride(dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(9, 8, 7, 0));
    }
    void TearDown() override
    {
        // The sink and tick source hold a pointer to this fixture; left in place, a later call
        // would use a destroyed object.
        TxDebug::SetDisplaySink({});
        TxDebug::Memo_SetMemo(nullptr);
        TxWin::SetTickCountSource({});
        dtv::SetNowOverride(std::nullopt);
    }

    QStringList sent;
    // Not zero, because a stored tick of 0 counts as nothing stored.
    quint32 tick = 5000;
};

// The step 17 is 11 in hex, so the bytes read 00, 11, 22 and so on, and a misplaced byte is easy
// to spot in a dump.
QByteArray Bytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i * 17));
    return bytes;
}

TEST_F(DebugFixture, DisplayTexts)
{
    struct Case {
        QString got;
        QString expected;
    };
    // An "=" is put between heading and value unless the heading already ends in a colon, wide or
    // normal, an "=" or a space. An empty heading still gets it, while the form without a heading
    // shows the bare value. Right and Bottom are start plus size, 1 + 10 = 11, one more than
    // QRect::right() returns. List entries are evaluated in order, so the sink receives them in
    // table order.
    const Case cases[] = {
        {TxDebug::DisplayDebugInt(QStringLiteral("n:"), 5), QStringLiteral("n:5")},
        {TxDebug::DisplayDebugInt(QStringLiteral("n"), 5), QStringLiteral("n=5")},
        {TxDebug::DisplayDebugInt(QStringLiteral("数量："), -3), QStringLiteral("数量：-3")},
        {TxDebug::DisplayDebugInt(QStringLiteral("n="), 5), QStringLiteral("n=5")},
        {TxDebug::DisplayDebugInt(QStringLiteral("n "), 5), QStringLiteral("n 5")},
        {TxDebug::DisplayDebugInt(QString(), 5), QStringLiteral("=5")},
        {TxDebug::DisplayDebugInt(7), QStringLiteral("7")},
        {TxDebug::DisplayDebugIntAsHex(255), QStringLiteral("000000FF")},
        {TxDebug::DisplayDebugIntAsHex(QStringLiteral("h="), -1), QStringLiteral("h=FFFFFFFF")},
        {TxDebug::DisplayDebugBoolean(true), QStringLiteral("True")},
        {TxDebug::DisplayDebugBoolean(QStringLiteral("ok "), false), QStringLiteral("ok False")},
        {TxDebug::DisplayDebugPoint(QPoint(3, -4)), QStringLiteral("X=3, Y=-4")},
        {TxDebug::DisplayDebugRect(QRect(1, 2, 10, 20)),
            QStringLiteral("Left=1, Top=2, Right=11, Bottom=22")},
        {TxDebug::DisplayDebugDateTime(QStringLiteral("t"), dtv::Now()),
            QStringLiteral("t=2024-03-05 09:08:07")},
        {TxDebug::DisplayDebugString(QStringLiteral("plain")), QStringLiteral("plain")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
    // One line per call is expected; the check also protects first() and last() from an empty
    // list.
    ASSERT_EQ(sent.size(), int(std::size(cases)));
    EXPECT_EQ(sent.first(), QStringLiteral("n:5"));
    EXPECT_EQ(sent.last(), QStringLiteral("plain"));

    // A default-constructed QLocale copies the current default, which is needed to restore it,
    // because the default applies to the whole process.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TxDebug::DisplayDebugFloat(QStringLiteral("x="), 1.5), QStringLiteral("x=1,5"));
    QLocale::setDefault(QLocale::c());
    // The sum is slightly above 0.3 in binary, so the text must be rounded to fewer digits than a
    // double can show.
    EXPECT_EQ(TxDebug::DisplayDebugFloat(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(TxDebug::DisplayDebugFloat(1e20), QStringLiteral("1E20"));
    QLocale::setDefault(savedLocale);

    sent.clear();
    // A range is sent as two lines followed by an empty one that sets it apart.
    TxDebug::DisplayDebugDateTimeRange(
        QStringLiteral("R"), dtv::EncodeDate(2024, 1, 1), dtv::EncodeDate(2024, 2, 1));
    EXPECT_EQ(sent,
        (QStringList {QStringLiteral("R S_DateTime=2024-01-01 00:00:00"),
            QStringLiteral("R E_DateTime=2024-02-01 00:00:00"), QString()}));
    sent.clear();
    TxDebug::DisplayDebugStringHex(QStringLiteral("x"));
    TxDebug::OutputToNotepad(QStringLiteral("x"));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(DebugFixture, TickTextsCountFromTheStoredTick)
{
    // The first call of the process may find a tick stored by an earlier test;
    // start from a known state by storing one and measuring from it.
    TxDebug::TickCount_Begin();
    // From the stored 5000 the counter goes to 5250, hence 250 used. Displaying stores the new
    // tick as well, so the next call, through the other function, measures only 10.
    tick += 250;
    EXPECT_EQ(TxDebug::TickCount_Display(QStringLiteral("Load")), QStringLiteral("Load=5250，Used=250"));
    tick += 10;
    EXPECT_EQ(TxDebug::DisplayDebugTickCount(QStringLiteral("T")), QStringLiteral("T=5260 USE=10"));
    EXPECT_EQ(sent.size(), 2);
}

TEST(TxDebugTicks, ATickOfZeroMeansNoneStoredYet)
{
    // Works without the fixture because the counter has to start at 0. The source refers to this
    // local variable and must be removed before the test returns.
    quint32 tick = 0;
    TxWin::SetTickCountSource([&tick] { return tick; });
    TxDebug::TickCount_Begin(); // stores 0: nothing stored
    tick = 40;
    // With nothing stored, a word takes the place of the elapsed time. The call stores 40, so the
    // next one reports 5.
    EXPECT_EQ(TxDebug::TickCount_Display(QStringLiteral("H")), QStringLiteral("H=40，Used=准备"));
    tick = 45;
    EXPECT_EQ(TxDebug::TickCount_Display(QStringLiteral("H")), QStringLiteral("H=45，Used=5"));
    tick = 0;
    TxDebug::TickCount_Begin();
    tick = 9;
    // Here the USE part is left out entirely when nothing is stored. The heading looks like a
    // QString::arg placeholder and must come through unchanged.
    EXPECT_EQ(TxDebug::DisplayDebugTickCount(QStringLiteral("%1")), QStringLiteral("%1=9"));
    TxWin::SetTickCountSource({});
}

TEST_F(DebugFixture, HexDumpsGroupFiveAndBreakAfterTen)
{
    // Bytes are followed by one space and the fifth by two more. After the tenth comes a line
    // break if more bytes follow, but with exactly ten the text ends in the wider gap.
    EXPECT_EQ(TxDebug::HexText(Bytes(12)), QStringLiteral("00 11 22 33 44   55 66 77 88 99 \r\nAA BB "));
    EXPECT_EQ(TxDebug::HexText(Bytes(10)), QStringLiteral("00 11 22 33 44   55 66 77 88 99   "));
    EXPECT_EQ(TxDebug::HexText(QByteArray()), QString());
}

TEST_F(DebugFixture, MemoLinesOnlyWhileAMemoIsRegistered)
{
    TxDebug::Memo_DisplayStr(QStringLiteral("lost")); // no memo: nothing happens
    auto memo = std::make_unique<QPlainTextEdit>();
    // The helper gets a plain pointer while the test keeps ownership, which allows it to delete
    // the memo below.
    TxDebug::Memo_SetMemo(memo.get());
    TxDebug::Memo_DisplayStr(QStringLiteral("a"));
    TxDebug::Memo_DisplayStr(QString());
    TxDebug::Memo_DisplayStr(QStringLiteral("k"), QStringLiteral("v"));
    TxDebug::Memo_DisplayBoolean(QStringLiteral("b"), true);
    TxDebug::Memo_DisplayInt(QStringLiteral("i"), -2);
    TxDebug::Memo_DisplayIntAsHex(QStringLiteral("x"), 26);
    TxDebug::Memo_DisplayByteAsHex(QStringLiteral("y"), 10);
    TxDebug::Memo_DisplayByteAsBin(QStringLiteral("z"), 5);
    TxDebug::Memo_DisplayStrNoHead(QStringLiteral("raw"));
    const QByteArray bytes = Bytes(11);
    TxDebug::Memo_DisplayHex(bytes.constData(), bytes.size());
    const QString head = QStringLiteral("[2024-03-05 09:08:07]");
    // An empty text gives a line without the time stamp. The hex dump has no stamp either, and its
    // lines end without the wide gap that HexText leaves after ten bytes.
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')),
        (QStringList {head + QStringLiteral("a"), QString(), head + QStringLiteral("k：v"),
            head + QStringLiteral("b：True"), head + QStringLiteral("i：-2"),
            head + QStringLiteral("x：0000001A"), head + QStringLiteral("y：0A"),
            head + QStringLiteral("z：B0000_0101"), QStringLiteral("raw"),
            QStringLiteral("00 11 22 33 44   55 66 77 88 99 "), QStringLiteral("AA ")}));

    // The memo is gone: later lines go nowhere instead of into freed memory.
    memo.reset();
    // Memo_SetMemo was not called in between, so the helper has to notice the deletion on its own.
    TxDebug::Memo_DisplayStr(QStringLiteral("after"));
}

TEST_F(DebugFixture, OneMessageBoxPerLine)
{
    // Collects the message boxes in Messages, in the order they were raised.
    ScriptedUi ui;
    TStringList lines;
    lines.Add(QStringLiteral("first"));
    lines.Add(QStringLiteral("second"));
    TxDebug::ShowMessage_StringList(lines);
    ASSERT_EQ(ui.Messages.size(), 2);
    // Each box starts with its number and the total, followed by the line itself.
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("第1/2\r\nfirst"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("第2/2\r\nsecond"));
    TxDebug::ShowLargeMessage(QStringLiteral("big"), QStringLiteral("t"));
    // The count is still 2, so ShowLargeMessage raised no recorded box.
    EXPECT_EQ(ui.Messages.size(), 2);
}

} // namespace debugtest_detail
