#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// A failed comparison shows both texts as the user reads them.
TEST(TextPrinters, AFailedComparisonNamesItsTexts)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(u"件号：1/"_qs, u"件号：1/1"_qs), "\"件号：1/1\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("[Export]"), QByteArray("[Express]")), "\"[Express]\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList {u"张三"_qs}, QStringList {u"李四"_qs}), "\"李四\"");
    // A line break or a quote inside the text is seen as such.
    EXPECT_EQ(::testing::PrintToString(u"a\r\n\"b\""_qs), R"("a\x0D\x0A\"b\"")");
}
