#include "utils/text/TextPrimitives.h"

#include <gtest/gtest.h>

TEST(TextPrimitives, CopyPosAndTrimFollowTheBaseRules)
{
    EXPECT_EQ(prim::Copy(u"abc"_qs, 0, 2), u"ab"_qs);
    EXPECT_EQ(prim::Copy(u"abc"_qs, 2, 99), u"bc"_qs);
    EXPECT_EQ(prim::Copy(u"abc"_qs, 4, 1), QString());
    EXPECT_EQ(prim::Copy(u"abc"_qs, 1, 0), QString());
    EXPECT_EQ(prim::Pos(u""_qs, u"abc"_qs), 0);
    EXPECT_EQ(prim::Pos(u"c"_qs, u"abc"_qs), 3);
    EXPECT_EQ(prim::PosNoCase(u"B"_qs, u"abc"_qs), 2);
    // Full-width letters are not folded.
    EXPECT_EQ(prim::PosNoCase(u"Ａ"_qs, u"ａ"_qs), 0);
    EXPECT_EQ(prim::Trim(u"\u3000 a\t\r\n"_qs), u"\u3000 a"_qs);
    EXPECT_TRUE(prim::SameTextAscii(u"ABc"_qs, u"abC"_qs));
    EXPECT_FALSE(prim::SameTextAscii(u"Ä"_qs, u"ä"_qs));
}

TEST(TextPrimitives, AnsiWidthsUseGbk)
{
    EXPECT_EQ(prim::AnsiLength(u"中文a"_qs), 5);
    EXPECT_EQ(prim::FromAnsi(prim::ToAnsi(u"中文"_qs).left(3)), u"中 "_qs);
    EXPECT_EQ(prim::FromAnsi(prim::ToAnsi(u"收件人：张三"_qs)), u"收件人：张三"_qs);
}
