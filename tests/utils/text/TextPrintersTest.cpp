#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace textprinterstest_detail {

// Named, so a failure's message holds the texts only through the printer.
const QString Printed = u"件号：1/"_qs;
const QString Sent = u"件号：1/1"_qs;
const QByteArray Section("[Export]");
const QByteArray Other("[Express]");
const QStringList Names {u"张三"_qs};
const QStringList OtherNames {u"李四"_qs};

} // namespace textprinterstest_detail

// A failed comparison shows both texts as the user reads them.
TEST(TextPrinters, AFailedComparisonNamesItsTexts)
{
    using namespace textprinterstest_detail;
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Printed, Sent), "Which is: \"件号：1/1\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Section, Other), "Which is: \"[Express]\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Names, OtherNames), "Which is: { \"李四\" }");
    // A line break or a quote inside the text is seen as such.
    EXPECT_EQ(::testing::PrintToString(u"a\r\n\"b\""_qs), R"("a\x0D\x0A\"b\"")");
}
