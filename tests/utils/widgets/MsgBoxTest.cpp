/*
 * Checks the message box helpers by what they hand to the UI layer, without opening a window. The
 * scripted UI records the text, caption, flags and owner of each box and returns queued answers,
 * so a test queues its answers first, calls the helper and then reads the records. The forms
 * without a window handle and those with one treat line breaks and empty captions differently, and
 * the tests pin down both.
 */
#include "support/ScriptedUi.h"
#include "utils/system/ExceptionHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/widgets/xWnd.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

class TxWinMsgBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title belongs to the whole application, so it is kept here and put back in TearDown.
        // Helpers that replace an empty caption show the one set below.
        m_oldTitle = UiApplicationTitle();
        SetUiApplicationTitle(u"快递打印"_qs);
    }
    void TearDown() override { SetUiApplicationTitle(m_oldTitle); }

    ScriptedUi ui;

private:
    QString m_oldTitle;
};

TEST_F(TxWinMsgBoxes, FocusFormShowsTheTextAsItIsAndTheTitleForAnEmptyCaption)
{
    // This form does not translate "#13#10" in the text. No answer is queued, so the scripted UI
    // replies with OK.
    EXPECT_EQ(TxWin::MsgBox(u"a#13#10b"_qs, QString(), 0), MsgFlags::ResultOK);
    TxWin::MsgBox(u"x"_qs, u"标题"_qs, MsgFlags::IconInformation);
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, u"a#13#10b"_qs);
    EXPECT_EQ(ui.Messages[0].Caption, u"快递打印"_qs);
    EXPECT_EQ(ui.Messages[1].Caption, u"标题"_qs);
    EXPECT_EQ(ui.Messages[1].Flags, MsgFlags::IconInformation);
}

TEST_F(TxWinMsgBoxes, HandleFormsBreakLinesKeepAnEmptyCaptionAndUseTheOwner)
{
    QWidget owner;
    const HWND handle = TxWnd::HandleOf(&owner);
    // Only one answer is queued; it goes to the first box.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_EQ(
        TxWin::MsgBox(handle, u"a#13#10b#13#10#13#10c"_qs, QString(), MsgFlags::YesNo), MsgFlags::ResultNo);
    TxWin::MsgBox2(handle, u"a#13#10b"_qs, u"c"_qs, MsgFlags::IconWarning);
    ASSERT_EQ(ui.Messages.size(), 2);
    // With a handle each "#13#10" becomes a real line break, so two in a row leave a blank line.
    EXPECT_EQ(ui.Messages[0].Text, u"a\r\nb\r\n\r\nc"_qs);
    EXPECT_EQ(ui.Messages[0].Caption, QString());
    // The handle is resolved back to the widget it was made from.
    EXPECT_EQ(ui.Messages[0].Owner, &owner);
    EXPECT_EQ(ui.Messages[1].Text, u"a\r\nb"_qs);
    EXPECT_EQ(ui.Messages[1].Flags, MsgFlags::IconWarning);
}

TEST_F(TxWinMsgBoxes, ShortFormsPassTheirFlagsAndCaptions)
{
    ui.MessageAnswers.enqueue(7);
    // The box's answer is passed through unchanged. With a false condition no box is shown and the
    // result is 0.
    EXPECT_EQ(TxWin::MsgBoxIf2(true, 0, u"shown"_qs, u"c"_qs, MsgFlags::IconStop), 7);
    EXPECT_EQ(TxWin::MsgBoxIf2(false, 0, u"hidden"_qs, u"c"_qs, MsgFlags::IconStop), 0);
    TxWin::MsgBoxWarning(u"w"_qs, QString());
    TxWin::MsgBoxStop(u"s"_qs, u"停"_qs);
    TxWin::MsgBoxInt(-42, MsgFlags::OKCancel);

    // Four and not five: the hidden box leaves no record, so the warning box is at index 1.
    ASSERT_EQ(ui.Messages.size(), 4);
    EXPECT_EQ(ui.Messages[0].Text, u"shown"_qs);
    EXPECT_EQ(ui.Messages[1].Flags, MsgFlags::IconWarning);
    EXPECT_EQ(ui.Messages[1].Caption, u"快递打印"_qs);
    EXPECT_EQ(ui.Messages[2].Flags, MsgFlags::IconStop);
    EXPECT_EQ(ui.Messages[2].Caption, u"停"_qs);
    EXPECT_EQ(ui.Messages[3].Text, u"-42"_qs);
    EXPECT_EQ(ui.Messages[3].Caption, u"快递打印"_qs);
    EXPECT_EQ(ui.Messages[3].Flags, MsgFlags::OKCancel);
}

TEST_F(TxWinMsgBoxes, AlreadyRunningNoticeHasSixLines)
{
    TxWin::MsgBox_IsRunning(0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text,
        u"只能打开一个软件，之前打开的软件正在运行，请先关闭之前打开的软件！！\r\n\r\n您可以如下尝试：\r\n"
        "1、正常关闭软件\r\n2、用任务管理器强行结束进程\r\n3、直接重新启动计算机\r\n"_qs);
    EXPECT_EQ(ui.Messages[0].Caption, QString());
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconWarning);
}

TEST_F(TxWinMsgBoxes, ExceptionBoxAddsOnlyTheSectionsGiven)
{
    struct Case {
        QString except;
        QString advice;
        QString expected;
    };
    // A section appears only when its text is given; otherwise its heading is left out too. Two
    // blank lines set it off from what comes before.
    const Case cases[] = {
        {QString(), QString(), u"a\r\n"_qs},
        {u"除零"_qs, QString(), u"a\r\n\r\n\r\n异常内容如下：\r\n除零\r\n"_qs},
        {QString(), u"重试"_qs, u"a\r\n\r\n\r\n建议处理方法：\r\n重试\r\n"_qs},
        {u"除零"_qs, u"重试"_qs,
            u"a\r\n\r\n\r\n异常内容如下：\r\n除零\r\n\r\n\r\n建议处理方法：\r\n重试\r\n"_qs},
    };
    for (const Case& c : cases) {
        // Each case reads the first record, so the one from the previous pass must be gone.
        ui.Messages.clear();
        TxWin::MsgExceptBox(u"a"_qs, QString(), c.except, c.advice, MsgFlags::IconStop);
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Text, c.expected) << c.except.toStdString() << "/" << c.advice.toStdString();
        EXPECT_EQ(ui.Messages[0].Caption, QString()) << "no title for an empty caption";
    }
    ui.Messages.clear();
    // This overload takes no advice, so the flags follow the exception text directly.
    TxWin::MsgExceptBox(u"a"_qs, u"c"_qs, u"e"_qs, MsgFlags::OK);
    EXPECT_EQ(ui.LastMessage(), u"a\r\n\r\n\r\n异常内容如下：\r\ne\r\n"_qs);
}

TEST_F(TxWinMsgBoxes, ErrorBoxForAnException)
{
    QWidget owner;
    const std::runtime_error error("磁盘已满");
    EXPECT_TRUE(TExceptionHelper::ShowErrorBox(error, TxWnd::HandleOf(&owner)));
    // The given heading replaces the standard one and is followed by a blank line. A handle of 0
    // means no owner.
    EXPECT_TRUE(TExceptionHelper::ShowErrorBox(error, 0, u"保存失败"_qs));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, u"出现错误提示，内容如下：\r\n磁盘已满\r\n"_qs);
    EXPECT_EQ(ui.Messages[0].Caption, u"错误提示"_qs);
    EXPECT_EQ(ui.Messages[0].Flags, MsgFlags::IconStop);
    EXPECT_EQ(ui.Messages[0].Owner, &owner);
    EXPECT_EQ(ui.Messages[1].Text, u"保存失败\r\n\r\n磁盘已满\r\n"_qs);
    EXPECT_EQ(ui.Messages[1].Owner, nullptr);
}
