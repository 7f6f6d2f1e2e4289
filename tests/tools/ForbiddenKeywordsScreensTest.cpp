// The forbidden-word checker window against a stand-in of the maker's service.

#include "../inventory/model/InventoryFixture.h"

#include "app/Software.h"
#include "support/FakeHttpServer.h"
#include "support/TypedKeys.h"
#include "tools/model/ForbiddenKeywords.h"
#include "tools/screens/FormForbiddenKeywords.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

class ForbiddenKeywordsScreens : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        // Started before baseUrl() is read, so that the address belongs to a listening server.
        ASSERT_TRUE(server.start());
        copyright.ClientRootUrl = server.baseUrl();
        previousCopyright = std::exchange(CopyrightSlot(), &copyright);
    }
    void TearDown() override
    {
        // Restored here because the slot points at a member that goes away with the fixture.
        CopyrightSlot() = previousCopyright;
        InventoryDb::TearDown();
    }
    // Sets the reply for the word list. A later call replaces the earlier reply, which lets one
    // test go from a good download to an empty one.
    void Answer(int AStatus, const QString& ABody)
    {
        server.on("GET", "/Qa/ForbiddenKeywords", FakeHttpResponse::text(AStatus, ABody));
    }
    static QColor ColourAt(QTextEdit* AEdit, int APosition)
    {
        QTextCursor c(AEdit->document());
        // A text cursor reports the format of the character before it, so it has to stand one
        // further on: for the character at 6 it is placed at 7.
        c.setPosition(APosition + 1);
        return c.charFormat().foreground().color();
    }

    FakeHttpServer server;
    TCopyright copyright;
    TCopyright* previousCopyright = nullptr;
};

TEST_F(ForbiddenKeywordsScreens, AnUntouchedDownloadIsFetchedAgainAnEditedListIsKept)
{
    // The reply separates words with CR LF, while the edit gives its lines back with a plain line
    // feed.
    Answer(200, QStringLiteral("最\r\n第一"));
    {
        TFormForbiddenKeywords form;
        form.FirstActivate();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("最\n第一"));
        EXPECT_TRUE(ui.Messages.isEmpty());
        // True means the window may close, not that something was written: the empty Load() below
        // shows that the untouched download was not stored.
        EXPECT_TRUE(form.StoreOnClose());
    }
    EXPECT_TRUE(TForbiddenKeywords::Load().isEmpty());
    {
        TFormForbiddenKeywords form;
        form.FirstActivate();
        form.Memo1->appendPlainText(QStringLiteral("顶级"));
        EXPECT_TRUE(form.StoreOnClose());
    }
    // With the server gone, the third window can only get its three lines from the database.
    server.stop();
    TFormForbiddenKeywords again;
    again.FirstActivate();
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("最\n第一\n顶级"));
}

TEST_F(ForbiddenKeywordsScreens, CheckColoursEveryHitRed)
{
    server.stop();
    TFormForbiddenKeywords form;
    form.FirstActivate();
    // Offline with nothing stored: no message, an empty list.
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    // Nothing to check against: no "0 found" that reads as a clean text.
    form.btnCheck->click();
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().Text.startsWith(QStringLiteral("违禁词列表为空")));

    // One line holds three words, split once by an ASCII comma and once by a full-width one, so a
    // count of 3 needs both separators to work. The test sets no text to check: the hits are in
    // what RichEdit1 already shows.
    form.Memo1->setPlainText(QStringLiteral("最,国家级，世界级"));
    form.btnCheck->click();
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(
        ui.Messages.last().Text, QStringLiteral("共找到 3 个违禁词！\r\n\r\n违禁词已经用红色字体标注！"));
    const QString text = form.RichEdit1->toPlainText();
    const int at = int(text.indexOf(QStringLiteral("世界级")));
    EXPECT_EQ(ColourAt(form.RichEdit1, at), QColor(255, 0, 0));
    // Two characters before the word lies outside the hit, so the red must not have spread over
    // the whole text.
    EXPECT_NE(ColourAt(form.RichEdit1, at - 2), QColor(255, 0, 0));
    form.btnClear->click();
    EXPECT_NE(ColourAt(form.RichEdit1, at), QColor(255, 0, 0));
}

TEST_F(ForbiddenKeywordsScreens, DownloadButtonSaysHowItWent)
{
    server.on("GET", "/Qa/ForbiddenKeywords", FakeHttpResponse::text(200, QStringLiteral("最")));
    TFormForbiddenKeywords form;
    form.btnDownload->click();
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("下载成功！"));
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("最"));
    // A reply with status 200 but no content counts as a failed download, with a message different
    // from that of a lost connection.
    Answer(200, QString());
    form.btnDownload->click();
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("下载失败！内容为空！"));
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("下载失败"));
    server.stop();
    form.btnDownload->click();
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("下载失败！网络无法连接！"));
    // The word from the first download is still there, so neither failure emptied the list.
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("最"));
}

// "粘贴内容" with an empty clipboard (an X11 clipboard nobody owns) once
// crashed the program: the text stays as it was; with text, it replaces it.
TEST_F(ForbiddenKeywordsScreens, PasteButtonWithAnEmptyClipboardLeavesTheTextAsItWas)
{
    TFormForbiddenKeywords form;
    form.RichEdit1->setPlainText(QStringLiteral("纯棉T恤"));
    // A QMimeData without any format stands for the empty clipboard. The clipboard takes ownership
    // of it.
    QApplication::clipboard()->setMimeData(new QMimeData);
    form.btnPaste->click();
    EXPECT_EQ(form.RichEdit1->toPlainText(), QStringLiteral("纯棉T恤"));
    QApplication::clipboard()->setText(QStringLiteral("最好的羊毛衫"));
    form.btnPaste->click();
    EXPECT_EQ(form.RichEdit1->toPlainText(), QStringLiteral("最好的羊毛衫"));
    QApplication::clipboard()->clear();
}

// Words typed into the list, one a line, are what the closed window stored.
TEST_F(ForbiddenKeywordsScreens, TypedWordsAreStoredWhenTheWindowCloses)
{
    using namespace typedkeys;
    Answer(200, QStringLiteral("最\r\n第一"));
    {
        TFormForbiddenKeywords form;
        form.show();
        form.FirstActivate();
        // Ctrl+End moves the caret behind the downloaded words, so the typed ones become new lines
        // after them.
        Key(form.Memo1, Qt::Key_End, QString(), Qt::ControlModifier);
        Enter(form.Memo1);
        Type(form.Memo1, QStringLiteral("顶级"));
        Enter(form.Memo1);
        // The blank belongs to the word: only the line break separates entries here, and the
        // stored text keeps 国家 级 on one line.
        Type(form.Memo1, QStringLiteral("国家 级"));
        form.close();
    }
    // Read straight from the table, so the result does not depend on how the window loads its
    // list.
    EXPECT_EQ(
        Text("select ForbiddenKeywords from t_Sys where ID=1"), QStringLiteral("最\n第一\n顶级\n国家 级"));
}
