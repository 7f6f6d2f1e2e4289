// Addresses and link rules of the home pages and the banner, without a browser.

#include "ui/HomeWebRules.h"
#include "utils/text/DateTimeValue.h"

#include <gtest/gtest.h>

using R = THomeWebRules;

// Checks that a slash is added only when the root address lacks one, and how each page writes the
// version: the home tab uses two decimals, so 8 becomes 8.00, while the batch page keeps 8.5 as it
// is.
TEST(HomeWebRulesTest, HomeAddressesCarryTheVersionAndCounts)
{
    EXPECT_EQ(R::MakeQaHomeUrl(QStringLiteral("http://127.0.0.1:8080/"), 8.03),
        QStringLiteral("http://127.0.0.1:8080/Qa/Home_702?version=8.03"));
    EXPECT_EQ(
        R::MakeQaHomeUrl(QStringLiteral("http://h"), 8), QStringLiteral("http://h/Qa/Home_702?version=8.00"));
    // The counts become N1 to N5 in array order, and a zero is written out instead of left off.
    const int counts[5] = {3, 10, 0, 7, 1};
    EXPECT_EQ(R::MakeJxcHomeUrl(QStringLiteral("http://h/"), 8.03, counts, QStringLiteral("12345")),
        QStringLiteral("http://h/Jxc/Home_700?version=8.03&N1=3&N2=10&N3=0&N4=7&N5=1&Key=12345"));
    EXPECT_EQ(R::MakeExpressImportHomeUrl(QStringLiteral("http://h"), 8.5),
        QStringLiteral("http://h/ExpressP2/Home_700?version=8.5"));
    EXPECT_EQ(R::MakeChatHelperUrl(QStringLiteral("http://h/")),
        QStringLiteral("http://h/Qa/TabSheet_Ads_ChatHelper"));
    // The key is the absolute value of the tick count read as signed 32 bits.
    EXPECT_EQ(R::MakeJxcHomeKey(1234u), QStringLiteral("1234"));
    // Read as signed, 0xFFFFFFFF is -1, so the key is 1.
    EXPECT_EQ(R::MakeJxcHomeKey(0xFFFFFFFFu), QStringLiteral("1"));
    // Read as signed, this is -2147483648. Its absolute value does not fit in 32 signed bits, so
    // it must be taken in a wider type.
    EXPECT_EQ(R::MakeJxcHomeKey(0x80000000u), QStringLiteral("2147483648"));
}

TEST(HomeWebRulesTest, BannerAddressHasItsParametersInOrder)
{
    // A TDateTime counts days, so the added 0.5 is noon. The address must keep the date alone.
    const TDateTime installed = dtv::EncodeDate(2024, 3, 5) + 0.5;
    // The software name is sent as UTF-8 in percent form: three characters of three bytes each
    // give nine escapes.
    EXPECT_EQ(R::MakeTopUrl(QStringLiteral("http://127.0.0.1:9/"), 8.03, QStringLiteral("快递单"), installed,
                  12, 345, 67),
        QStringLiteral("http://127.0.0.1:9/Qa/Top_700?ver=8.03&st=%E5%BF%AB%E9%80%92%E5%8D%95"
                       "&InstallDate=2024-03-05&c1=12&c2=345&c3=67"));
}

TEST(HomeWebRulesTest, HomeTabLinksLoadRunOrOpenOutside)
{
    const QString home = QStringLiteral("http://h/Qa/Home_702?version=8.03");
    // A target equal to the home address, apart from case and outer blanks, loads inside. The
    // action marker wins even on the home address itself. Everything else goes outside, also the
    // home address with a plain "#top".
    struct Case {
        const char* target;
        R::TQaHomeNavigate expected;
        const char* params;
    } cases[] = {
        {"http://h/Qa/Home_702?version=8.03", R::TQaHomeNavigate::Load, ""},
        {"  HTTP://H/qa/home_702?VERSION=8.03 ", R::TQaHomeNavigate::Load, ""},
        {"http://h/Qa/Home_702?version=8.03#ActionName=Button_Ewb&Ver=8.03", R::TQaHomeNavigate::Action,
            "ActionName=Button_Ewb&Ver=8.03"},
        {"http://h/x#actionname=button_jxc ", R::TQaHomeNavigate::Action, "actionname=button_jxc"},
        {"http://other.example/news", R::TQaHomeNavigate::External, ""},
        {"http://h/Qa/Home_702?version=8.03#top", R::TQaHomeNavigate::External, ""},
    };
    for (const Case& c : cases) {
        // Starts with a leftover value, so the cases with empty params prove that the function
        // clears it.
        QString params = QStringLiteral("stale");
        EXPECT_EQ(R::DecideQaHomeNavigate(QString::fromUtf8(c.target), home, params), c.expected) << c.target;
        EXPECT_EQ(params, QString::fromUtf8(c.params)) << c.target;
    }
}

TEST(HomeWebRulesTest, ActionParametersAndMessages)
{
    R::TActionRequest r = R::ParseActionParams(
        QStringLiteral("ActionName= Button_Ewb &Ver=8.03"), QStringLiteral("ActionName"));
    EXPECT_EQ(r.ActionName, QStringLiteral("Button_Ewb"));
    EXPECT_DOUBLE_EQ(r.SupportVersion, 8.03);

    // The keys match in either case and in either order, and a version that is not a number reads
    // as 0.
    r = R::ParseActionParams(QStringLiteral("ver=abc&NAME=Button_Sales"), QStringLiteral("Name"));
    EXPECT_EQ(r.ActionName, QStringLiteral("Button_Sales"));
    EXPECT_EQ(r.SupportVersion, 0);
    EXPECT_TRUE(R::ParseActionParams(QStringLiteral("ActionName=&Ver=1"), QStringLiteral("ActionName"))
                    .ActionName.isEmpty());

    r = R::ParseActionParams(QStringLiteral("ActionName=Nope&Ver=99"), QStringLiteral("ActionName"));
    EXPECT_EQ(R::MissingActionMessage(r, 8.03), QStringLiteral("岚杉软件版本太低，请升级岚杉软件！"));
    r = R::ParseActionParams(QStringLiteral("ActionName=Nope&Ver=1"), QStringLiteral("ActionName"));
    EXPECT_EQ(R::MissingActionMessage(r, 8.03), QStringLiteral("找不到Action：Nope"));
    // Without Ver the needed version is 0, which is not above 8.03, so the answer is "not found"
    // and not "upgrade".
    r = R::ParseActionParams(QStringLiteral("ActionName=Nope"), QStringLiteral("ActionName"));
    EXPECT_EQ(R::MissingActionMessage(r, 8.03), QStringLiteral("找不到Action：Nope"));
}

TEST(HomeWebRulesTest, InventoryBatchAndBannerMarkers)
{
    // The marker matches in either case, and blanks around the parameters are dropped.
    EXPECT_EQ(R::JxcActionParams(QStringLiteral("http://h/Jxc#action? Name=Button_Sales ")),
        QStringLiteral("Name=Button_Sales"));
    EXPECT_EQ(R::JxcActionParams(QStringLiteral("http://h/Jxc#Action?")), QString());
    EXPECT_EQ(R::JxcActionParams(QStringLiteral("http://h/Jxc/page2")), QString());

    EXPECT_EQ(
        R::CmdFormName(QStringLiteral("http://h/p#CMD_TFormExpressP2")), QStringLiteral("TFormExpressP2"));
    EXPECT_EQ(R::CmdFormName(QStringLiteral("http://h/p")), QString());
    // The list of allowed names is a separate step from CmdFormName, which merely cuts the name
    // out of the link.
    EXPECT_TRUE(R::IsAllowedCmdForm(QStringLiteral("TFormExpressP202")));
    // Any other class, even a registered window, is refused.
    EXPECT_FALSE(R::IsAllowedCmdForm(QStringLiteral("TFormEmployee")));
    EXPECT_FALSE(R::IsAllowedCmdForm(QString()));

    EXPECT_TRUE(R::IsUpdateNowLink(QStringLiteral("http://h/Qa/x?a=1#updatenow")));
    // The word counts only as the part after "#", not as a piece of the path.
    EXPECT_FALSE(R::IsUpdateNowLink(QStringLiteral("http://h/UpdateNow/more")));
    EXPECT_EQ(R::UpdateActionOf(QStringLiteral("http://h/Top?updateaction=ASK")), R::TBannerUpdate::Ask);
    EXPECT_EQ(R::UpdateActionOf(QStringLiteral("http://h/Top?UpdateAction=force")), R::TBannerUpdate::Force);
    // An unknown value asks for no update.
    EXPECT_EQ(R::UpdateActionOf(QStringLiteral("http://h/Top?UpdateAction=later")), R::TBannerUpdate::None);
}
