/*
 * Tests the lookup of browser views by window handle and the per-program browser version numbers
 * kept in the registry. Fake views and documents take the place of a real browser, so TxIE is
 * exercised through its interfaces alone. The version tests write through TxWebBrowserVersion,
 * read the stored numbers back, and use a ScriptedUi to catch the message boxes.
 */
#include "PlatformTestEnv.h"
#include "support/ScriptedUi.h"

#include "utils/system/Registry.h"
#include "utils/system/xIE.h"
#include "utils/system/xWebBrowserVersion.h"

#include <gtest/gtest.h>

namespace webbrowsertest_detail {

class FakeDocument : public IWebDocument {
public:
    QString Url() const override { return QStringLiteral("https://example.test/a"); }
    QString BodyInnerText() const override { return QStringLiteral("订单 123"); }
};

// Owns its document, so tests can compare addresses. Setting loaded to false imitates a view that
// has no page yet: Document() then gives null.
class FakeView : public IWebBrowserView {
public:
    QString LocationURL() const override { return QStringLiteral("https://example.test/a"); }
    IWebDocument* Document() override { return loaded ? &document : nullptr; }

    FakeDocument document;
    bool loaded = true;
};

class BrowserVersionTest : public platformtest_env::PlatformFixture {
protected:
    // Gives -1 both when the key is missing and when the value is, so a test can expect absence
    // with a single comparison.
    static int Stored(HKEY root, const QString& name)
    {
        TRegistry reg(root);
        int value = -1;
        if (!reg.OpenKeyReadOnly(TxWebBrowserVersion::EmulationKey()) || !reg.TryReadInteger(name, value))
            return -1;
        return value;
    }
};

TEST(TxIETest, OnlyRegisteredBrowserWindowsAnswer)
{
    FakeView view;
    // Serves only as a lookup key; no window is created for it.
    const HWND wnd = 0x7FFF0001u;
    EXPECT_EQ(TxIE::GetPageUrl_ByWnd(wnd), QString());
    EXPECT_EQ(TxIE::GetWebBrowser_ByWnd(wnd), nullptr);

    TxIE::RegisterBrowser(wnd, &view);
    EXPECT_EQ(TxIE::GetWebBrowser_ByWnd(wnd), &view);
    EXPECT_EQ(TxIE::GetPageUrl_ByWnd(wnd), QStringLiteral("https://example.test/a"));
    EXPECT_EQ(TxIE::GetHtmlDocument_ByWnd(wnd), &view.document);
    EXPECT_EQ(TxIE::GetInnerText(&view), QStringLiteral("订单 123"));
    EXPECT_EQ(TxIE::GetInnerText(TxIE::GetHtmlDocument_ByWnd(wnd)), QStringLiteral("订单 123"));
    EXPECT_EQ(TxIE::GetPageUrl_ByWnd(wnd + 1), QString());

    // The view stays registered but has no document, so callers get null or empty text instead of
    // a crash.
    view.loaded = false;
    EXPECT_EQ(TxIE::GetHtmlDocument_ByWnd(wnd), nullptr);
    EXPECT_EQ(TxIE::GetInnerText(&view), QString());
    // The casts choose between the two overloads; a bare nullptr would be ambiguous.
    EXPECT_EQ(TxIE::GetInnerText(static_cast<IWebBrowserView*>(nullptr)), QString());
    EXPECT_EQ(TxIE::GetInnerText(static_cast<IWebDocument*>(nullptr)), QString());

    // Registration keeps a pointer to this local view, so it must be removed before the view goes
    // out of scope.
    TxIE::UnregisterBrowser(&view);
    EXPECT_EQ(TxIE::GetWebBrowser_ByWnd(wnd), nullptr);
}

TEST_F(BrowserVersionTest, ValuesGoToBothHivesAndClearingLeavesTheUsersOne)
{
    ScriptedUi ui;
    const QString exe = QStringLiteral("ParcelPrinter");
    EXPECT_FALSE(TxWebBrowserVersion::ClearWebBrowserVersion(exe)); // no machine-wide key yet
    // The setter returns false here although both hives receive the number, so the test relies on
    // reading the values back.
    EXPECT_FALSE(TxWebBrowserVersion::SetWebBrowserVersion_11(exe));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, exe), 11000);
    EXPECT_EQ(Stored(HKEY_LOCAL_MACHINE, exe), 11000);

    struct Case {
        bool (*set)(const QString&);
        int value;
    };
    // Each setter overwrites the number before it. The last row therefore leaves 11001, which the
    // check after clearing expects in the user's hive.
    const Case cases[] = {
        {&TxWebBrowserVersion::SetWebBrowserVersion_7, 7000},
        {&TxWebBrowserVersion::SetWebBrowserVersion_8, 8000},
        {&TxWebBrowserVersion::SetWebBrowserVersion_10, 10000},
        {&TxWebBrowserVersion::SetWebBrowserVersion_11_001, 11001},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.set(exe));
        EXPECT_EQ(TxWebBrowserVersion::GetWebBrowserVersion(exe), c.value);
    }

    EXPECT_TRUE(TxWebBrowserVersion::ClearWebBrowserVersion(exe));
    EXPECT_EQ(Stored(HKEY_LOCAL_MACHINE, exe), -1);
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, exe), 11001);
    EXPECT_TRUE(TxWebBrowserVersion::ClearWebBrowserVersion(exe)); // a missing value is no error
}

TEST_F(BrowserVersionTest, APathInsteadOfAFileNameIsReportedOnceAndStillWritten)
{
    // Must exist before the setter runs, so that the message box is answered and recorded here.
    ScriptedUi ui;
    const QString path = QStringLiteral("/opt/pp/ParcelPrinter");
    EXPECT_FALSE(TxWebBrowserVersion::SetWebBrowserVersion_11(path));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("参数错误，只传入exe文件名，不要传入路径！"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("SetWebBrowserVersion"));
    EXPECT_EQ(ui.Messages[0].Flags, 16);
    // The message does not stop the write: the number is stored with the whole path as value name.
    EXPECT_EQ(Stored(HKEY_CURRENT_USER, path), 11000);

    // A path with backslashes is reported as well, which makes the second message.
    EXPECT_FALSE(TxWebBrowserVersion::SetWebBrowserVersion_11(QStringLiteral("C:\\pp\\x.exe")));
    EXPECT_EQ(ui.Messages.size(), 2);
    EXPECT_FALSE(TxWebBrowserVersion::SetWebBrowserVersion_10(path)); // no check for the older modes
    EXPECT_EQ(ui.Messages.size(), 2);
}

} // namespace webbrowsertest_detail
