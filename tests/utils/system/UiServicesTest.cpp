/*
 * Checks that a ScriptedUi is what Ui() returns from its construction until its scope ends, and
 * which texts ShellOpenUrl turns into an address. Calls go in through Ui(), while answers are
 * queued and messages read back on the fake itself.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

TEST(UiServices, ScriptedFakeIsInstalledForItsLifetimeAndAnswersFromItsQueue)
{
    IUiServices* before = &Ui();
    {
        ScriptedUi ui;
        EXPECT_EQ(&Ui(), &ui);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        EXPECT_EQ(
            Ui().MessageBox(QStringLiteral("删除吗？"), QString(), MsgFlags::YesNo | MsgFlags::IconQuestion),
            MsgFlags::ResultNo);
        // The one queued answer is used up by now, so this question falls back to ResultYes.
        EXPECT_EQ(Ui().MessageBox(QStringLiteral("好"), QString(), MsgFlags::YesNo), MsgFlags::ResultYes);
        ASSERT_EQ(ui.Messages.size(), 2);
        EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("删除吗？"));
        QString v;
        EXPECT_FALSE(Ui().InputBox(QString(), QString(), v));
    }
    EXPECT_EQ(&Ui(), before);
}

// Only web and mail addresses and local files reach the desktop's opener.
TEST(UiServicesShellOpen, AllowsWebMailAndLocalFilesOnly)
{
    const struct {
        const char* in;
        const char* out; // "" when refused
    } cases[] = {
        {"https://www.parcelprinter.example/help?x=1", "https://www.parcelprinter.example/help?x=1"},
        {" http://127.0.0.1:8080/ ", "http://127.0.0.1:8080/"},
        {"www.parcelprinter.example", "http://www.parcelprinter.example"},
        {"mailto:shop@example.com", "mailto:shop@example.com"},
        {"/tmp/单据 1.pdf", "file:///tmp/单据 1.pdf"},
        {"file:///home/shop/a.xlsx", "file:///home/shop/a.xlsx"},
        {"file://server/share/a.xlsx", ""},
        {"javascript:alert(1)", ""},
        {"smb://server/share", ""},
        {"ftp://example.com/a", ""},
        {"x-scheme-handler:run", ""},
        {"mailto:", ""},
        {"", ""},
    };
    // A refused text must give an empty URL. toString() yields the readable form, so the blank and
    // the Chinese in the file name are compared unescaped.
    for (const auto& c : cases)
        EXPECT_EQ(ShellOpenUrl(QString::fromUtf8(c.in)).toString(), QString::fromUtf8(c.out)) << c.in;
}
