// The walk's comparison of the shop: a design compared block by block by
// name (a block moved is named also when the same step adds another, an
// added block is asked apart), rows added and removed asked apart, and a
// settings key written the first time asked apart from one changed.

#include "WalkShop.h"

#include <QSet>

#include <gtest/gtest.h>

namespace shopstatetest_detail {

TShopState WithTemplate(const QString& ADesign)
{
    TShopState s;
    const QChar separator(0x1f);
    s.Tables.insert(QStringLiteral("T_BILL_TEMPLATE"),
        {QStringLiteral("TEMPLATEID=7") + separator + QStringLiteral("BLOCKSCONFIG=") + ADesign});
    return s;
}

const QString Name = QStringLiteral("[Kind=Text][Name=收件人姓名][LeftMM=10][TopMM=20]");
const QString Phone = QStringLiteral("[Kind=Text][Name=收件人电话][LeftMM=10][TopMM=30]");
const QString Added = QStringLiteral("[Kind=Check][Name=][LeftMM=50][TopMM=50]");

} // namespace shopstatetest_detail

using namespace shopstatetest_detail;

TEST(ShopState, ADesignIsComparedBlockByBlockByName)
{
    const TShopState before = WithTemplate(Name + QStringLiteral("\r\n") + Phone);
    // Adding a block is meant, and a block's font (修改字体's 确定).
    const QSet<QString> meant = {QStringLiteral("T_BILL_TEMPLATE.BLOCKSCONFIG+"),
        QStringLiteral("T_BILL_TEMPLATE.BLOCKSCONFIG[FontName]"),
        QStringLiteral("T_BILL_TEMPLATE.BLOCKSCONFIG[FontBold]")};
    const auto allowed
        = [&](const QString& AWhere) { return meant.contains(AWhere) ? QStringLiteral("meant") : QString(); };
    const QString moved = QStringLiteral("[Kind=Text][Name=收件人电话][LeftMM=15][TopMM=30]");
    const struct {
        QString After;
        const char* Found; // "" none
    } cases[] = {
        // A block added where adding is meant.
        {Name + QStringLiteral("\r\n") + Phone + QStringLiteral("\r\n") + Added, ""},
        // The same step moves another: named.
        {Name + QStringLiteral("\r\n") + moved + QStringLiteral("\r\n") + Added, "块「收件人电话」改了"},
        // A block removed where only adding is meant: named.
        {Name, "删掉了块「收件人电话」"},
        // The blocks in another order: the same design.
        {Phone + QStringLiteral("\r\n") + Name, ""},
        // Another font, its place written again in pixels too: meant.
        {Name + QStringLiteral("\r\n") + Phone.chopped(1)
                + QStringLiteral("][Left=38][Top=113][FontName=黑体][FontBold=1]"),
            ""},
        // Another font, and moved: the move named.
        {Name + QStringLiteral("\r\n") + moved.chopped(1) + QStringLiteral("][FontName=黑体]"),
            "块「收件人电话」改了 LeftMM「10」→「15」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.After.toStdString());
        const QStringList found = WithTemplate(c.After).DifferencesFrom(before, allowed);
        if (QString::fromUtf8(c.Found).isEmpty())
            EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        else
            EXPECT_TRUE(found.size() == 1 && found[0].contains(QString::fromUtf8(c.Found)))
                << found.join(u'\n').toStdString();
    }
}

TEST(ShopState, RowsAddedAndRemovedAndKeysWrittenFirstAreAskedApart)
{
    TShopState before;
    before.Tables.insert(QStringLiteral("T_JXC_SALES"), {QStringLiteral("SALESID=1")});
    before.Files.insert(QStringLiteral("Options.ini"), "[Bill_1]\r\nLastTemplateID=5\r\n");
    TShopState added = before;
    added.Tables[QStringLiteral("T_JXC_SALES")] << QStringLiteral("SALESID=2");
    TShopState removed = before;
    removed.Tables[QStringLiteral("T_JXC_SALES")].clear();
    TShopState firstKey = before;
    firstKey.Files[QStringLiteral("Options.ini")] += "BestTemplateIDs=5\r\n";
    TShopState changedKey = before;
    changedKey.Files[QStringLiteral("Options.ini")] = "[Bill_1]\r\nLastTemplateID=6\r\n";

    const auto only = [](const char* AWhere) {
        return [AWhere](const QString& AAsked) {
            return AAsked == QString::fromUtf8(AWhere) ? QStringLiteral("meant") : QString();
        };
    };
    EXPECT_TRUE(added.DifferencesFrom(before, only("T_JXC_SALES+")).isEmpty());
    EXPECT_EQ(added.DifferencesFrom(before, only("T_JXC_SALES-")).size(), 1);
    EXPECT_TRUE(removed.DifferencesFrom(before, only("T_JXC_SALES-")).isEmpty());
    EXPECT_EQ(removed.DifferencesFrom(before, only("T_JXC_SALES+")).size(), 1);
    EXPECT_TRUE(firstKey.DifferencesFrom(before, only("Options.ini[Bill_1]BestTemplateIDs+")).isEmpty());
    EXPECT_EQ(changedKey.DifferencesFrom(before, only("Options.ini[Bill_1]LastTemplateID+")).size(), 1);
    EXPECT_TRUE(changedKey.DifferencesFrom(before, only("Options.ini[Bill_1]LastTemplateID")).isEmpty());
}
