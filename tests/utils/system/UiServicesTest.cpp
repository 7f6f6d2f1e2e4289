#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

TEST(UiServices, ScriptedFakeIsInstalledForItsLifetimeAndAnswersFromItsQueue)
{
    IUiServices* before = &Ui();
    {
        ScriptedUi ui;
        EXPECT_EQ(&Ui(), &ui);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        EXPECT_EQ(Ui().MessageBox(QStringLiteral("删除吗？"), QString(), MsgFlags::YesNo | MsgFlags::IconQuestion),
                  MsgFlags::ResultNo);
        EXPECT_EQ(Ui().MessageBox(QStringLiteral("好"), QString(), MsgFlags::YesNo), MsgFlags::ResultYes);
        ASSERT_EQ(ui.Messages.size(), 2);
        EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("删除吗？"));
        QString v;
        EXPECT_FALSE(Ui().InputBox(QString(), QString(), v));
    }
    EXPECT_EQ(&Ui(), before);
}
