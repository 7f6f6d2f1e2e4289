// The developer listings of a standard-templates answer: the lines from which
// the carried template list is written by hand.

#include "ewb/model/CainiaoTemplates.h"

#include <gtest/gtest.h>

namespace cainiaolistingstest {

// Sets the three fields these tests depend on and leaves the rest of the record at its defaults.
// Type and address are plain ASCII literals, so QLatin1String is enough for them; the name holds
// Chinese text and has to come in as a QString.
T_Response_StandardTemplateDO Tpl(const char* AType, const QString& AName, const char* AUrl)
{
    T_Response_StandardTemplateDO t;
    t.standardWaybillType = QLatin1String(AType);
    t.standardTemplateName = AName;
    t.standardTemplateUrl = QLatin1String(AUrl);
    return t;
}

} // namespace cainiaolistingstest

using cainiaolistingstest::Tpl;

// YTO answers before STO, a code no partner has between them, and a second
// STO entry in lower case: the listings follow the partner list's order.
struct CainiaoListings : ::testing::Test {
    void SetUp() override
    {
        // Each line holds code, name and company ID. The answer below lists its couriers in
        // another order, and ZTO has no templates in it, so an order taken from the answer or a
        // skipped courier would show in the expected lists.
        partners.LoadFromText(QStringLiteral("STO 申通快递 10004\nYTO 圆通快递 10003\nZTO 中通快递 10005"));
        answer.data = {
            {QStringLiteral("YTO"),
                {Tpl("6", QStringLiteral("圆通一联"), "http://t/yto6/2"),
                    Tpl("2", QStringLiteral("圆通三联"), "http://t/yto2/1")}},
            {QStringLiteral("NEWCP"), {Tpl("6", QStringLiteral("新快递一联"), "http://t/new6/1")}},
            {QStringLiteral("STO"), {Tpl("6", QStringLiteral("申通一联"), "http://t/sto6/1")}},
            {QStringLiteral("sto"), {Tpl("6", QStringLiteral("申通二联"), "http://t/sto6b/1")}},
        };
        // The YTO one-part label is stored in an older version, the STO one as it is.
        auto yto = std::make_unique<TCainiaoTemplate>();
        yto->TemplateID = 88010301;
        yto->TemplateName = QStringLiteral("圆通一联单");
        yto->StandardTemplateUrl = QStringLiteral("http://t/yto6/1");
        stored.Add(std::move(yto));
        auto sto = std::make_unique<TCainiaoTemplate>();
        sto->TemplateID = 88010401;
        sto->TemplateName = QStringLiteral("申通一联单");
        sto->StandardTemplateUrl = QStringLiteral("http://t/sto6/1");
        stored.Add(std::move(sto));
    }
    TCainiaoResPartnerList partners;
    T_Response_CloudPrintStandardTemplates answer;
    TCainiaoTemplateList stored;
    const QDate day {2026, 3, 9};
};

namespace cainiaolistingstest {

// Fills with spaces on the right up to AWidth; a text already that long comes back uncut, because
// qMax turns a negative count into 0. The width counts QString units, not columns on screen: the
// four characters of 申通一联 padded to 15 get 11 spaces.
QString Pad(const QString& AText, int AWidth)
{
    return AText + QString(qMax(0, AWidth - int(AText.size())), QLatin1Char(' '));
}

} // namespace cainiaolistingstest

using cainiaolistingstest::Pad;

TEST_F(CainiaoListings, ConfigLinesRunTheirIDsInPartnerOrderThenUnknownCouriers)
{
    // Each matching template takes the next ID from base, and a courier without a match uses none
    // up: for type 6 STO gets 88010301 and 88010302, YTO 88010303, and the unknown NEWCP goes on
    // with 88010304. Three empty lines stand after the partners even when nothing matched, as type
    // 9 shows. The entry sent as sto is printed with the partner's own code STO.
    struct Case {
        int base, type;
        QStringList expected;
    } cases[] = {
        {88010301, 6,
            {QStringLiteral("88010301 %1 %2 http://t/sto6/1")
                    .arg(Pad(QStringLiteral("申通一联"), 15), Pad("STO", 20)),
                QStringLiteral("88010302 %1 %2 http://t/sto6b/1")
                    .arg(Pad(QStringLiteral("申通二联"), 15), Pad("STO", 20)),
                QStringLiteral("88010303 %1 %2 http://t/yto6/2")
                    .arg(Pad(QStringLiteral("圆通一联"), 15), Pad("YTO", 20)),
                QString(), QString(), QString(),
                QStringLiteral("88010304 %1 %2 http://t/new6/1")
                    .arg(Pad(QStringLiteral("新快递一联"), 15), Pad("NEWCP", 20))}},
        {88010202, 2,
            {QStringLiteral("88010202 %1 %2 http://t/yto2/1")
                    .arg(Pad(QStringLiteral("圆通三联"), 15), Pad("YTO", 20)),
                QString(), QString(), QString()}},
        {1, 9, {QString(), QString(), QString()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCainiaoTemplateListings::ConfigLines(answer, partners, c.base, c.type), c.expected)
            << c.type;
}

TEST_F(CainiaoListings, NewLinesAreCarriedLinesOfWhatIsNotStored)
{
    auto line = [](int ACompany, const char* ACode, const QString& AName, const char* AUrl) {
        return QStringLiteral("8%1-00  %2  %3  2026-03-09   SIZE  CUSTOM  %4")
            .arg(ACompany)
            .arg(Pad(QLatin1String(ACode), 20), Pad(AName, 20), QLatin1String(AUrl));
    };
    // Stored means the same full address here: sto6/1 is left out, while yto6/2 counts as new
    // although yto6/1 is stored. Each partner's block ends with an empty line, also the empty
    // block of ZTO, hence two at the end.
    EXPECT_EQ(TCainiaoTemplateListings::NewLines(answer, partners, &stored, day),
        (QStringList {line(10004, "STO", QStringLiteral("申通二联"), "http://t/sto6b/1"), QString(),
            line(10003, "YTO", QStringLiteral("圆通一联"), "http://t/yto6/2"),
            line(10003, "YTO", QStringLiteral("圆通三联"), "http://t/yto2/1"), QString(), QString()}));
    // Nothing stored: every template of a partner is new; unknown couriers never show.
    const QStringList all = TCainiaoTemplateListings::NewLines(answer, partners, nullptr, day);
    // Two STO lines, two YTO lines and one empty line for each of the three partners make 7.
    EXPECT_EQ(all.size(), 7);
    EXPECT_EQ(all.first(), line(10004, "STO", QStringLiteral("申通一联"), "http://t/sto6/1"));
}

TEST_F(CainiaoListings, NewTemplatesListAllThenStoredThenNewThenUnknownCodes)
{
    auto line = [](const QString& AID, const char* ACode, const QString& AName, const QString& AStored,
                    const char* AUrl) {
        return QStringLiteral("%1  %2  %3  %4  2026-03-09   SIZE  CUSTOM  %5")
            .arg(Pad(AID, 10), Pad(QLatin1String(ACode), 20), Pad(AName, 50), Pad(AStored, 60),
                QLatin1String(AUrl));
    };
    const QString dashes(31, QLatin1Char('-'));
    const QString sto1 = line(QStringLiteral("88010401"), "STO", QStringLiteral("申通一联"),
        QStringLiteral("申通一联单"), "http://t/sto6/1");
    // A template that is not stored has no ID yet, so the line shows 8, the company ID 10004 and
    // xx in place of the last two digits.
    const QString sto2 = line(QStringLiteral("810004xx"), "STO", QStringLiteral("申通二联"),
        QStringLiteral("[新]"), "http://t/sto6b/1");
    // Found by the major version of its address: stored as 88010301.
    const QString yto1 = line(QStringLiteral("88010301"), "YTO", QStringLiteral("圆通一联"),
        QStringLiteral("圆通一联单"), "http://t/yto6/2");
    const QString yto3 = line(QStringLiteral("810003xx"), "YTO", QStringLiteral("圆通三联"),
        QStringLiteral("[新]"), "http://t/yto2/1");
    // The first three sections close each partner's block with an empty line, ZTO's included. yto1
    // stands among the stored ones and not among the new ones, unlike in NewLines, because this
    // listing matches by major version; its line shows the stored ID and name beside the newer
    // address of the answer.
    const QStringList expected {dashes, QStringLiteral("全部模板如下："), sto1, sto2, QString(), yto1, yto3,
        QString(), QString(), dashes, QStringLiteral("分类显示，只显示旧的"), sto1, QString(), yto1,
        QString(), QString(), dashes, QStringLiteral("分类显示，只显示新的"), sto2, QString(), yto3,
        QString(), QString(), dashes, QStringLiteral("以下为新cpCode的的模板"),
        QStringLiteral("%1  %2  http://t/new6/1")
            .arg(Pad("NEWCP", 20), Pad(QStringLiteral("新快递一联"), 40))};
    EXPECT_EQ(TCainiaoTemplateListings::NewTemplatesLines(answer, partners, &stored, day), expected);
}
