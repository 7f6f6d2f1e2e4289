/*
 * Checks that searching, comparing, cutting and converting byte arrays give exact results, also
 * for positions and lengths outside the array. The search, range and cutting tests put their
 * inputs and expected results in tables and loop over them, while single calls cover the remaining
 * forms. A failed search is expected to give -1, false or an empty array. The tests share no
 * state: each one builds its arrays from literals, so they can run in any order.
 */
#include "utils/system/xBytes.h"

#include <gtest/gtest.h>

TEST(ByteArray, PosFindsFromAStartAndNeverReadsOutside)
{
    // Byte values are given as numbers because a QByteArray made from a plain string literal ends
    // at the first zero byte.
    const auto ByteArrayOf
        = [](std::initializer_list<quint8> values) { return TxBytes::ArrayBytes_To_Bytes(values); };
    const QByteArray main = ByteArrayOf({1, 2, 3, 2, 3});
    const QByteArray sub = ByteArrayOf({2, 3});
    // The sub array {2, 3} occurs in {1, 2, 3, 2, 3} at 1 and 3. Start 0 therefore gives 1, start
    // 2 skips the first match and gives 3, and start 4 leaves a single byte, too few for a match.
    // A negative start and an empty sub array both count as not found.
    struct Case {
        QByteArray main, sub;
        int start, expected;
    } cases[] = {
        {main, sub, 0, 1},
        {main, sub, 2, 3},
        {main, sub, 4, -1},
        {main, sub, 5, -1}, // beyond the last byte
        {main, sub, -1, -1},
        {main, QByteArray(), 0, -1},
        {QByteArray(), sub, 0, -1},
        {sub, main, 0, -1}, // longer than the main array
        {main, ByteArrayOf({3, 2, 3}), 0, 2},
        {main, "PK", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxBytes::Pos(c.main, c.sub, c.start), c.expected) << c.start;

    EXPECT_TRUE(TxBytes::FindSub(main, sub));
    EXPECT_TRUE(TxBytes::IsExistSub(main, ByteArrayOf({3})));
    EXPECT_FALSE(TxBytes::FindSub(main, ByteArrayOf({3, 3})));
    // The result is the match position plus the length of the sub array, here 1 + 2 = 3. A missing
    // sub array still gives -1, not -1 plus its length.
    EXPECT_EQ(TxBytes::GetPositionAfter(main, sub), 3);
    EXPECT_EQ(TxBytes::GetPositionAfter(main, ByteArrayOf({9})), -1);

    // Only the given position is tried, with no search onwards: bytes 3 and 4 are 2 and 3, but
    // byte 2 is a 3, although a match starts right after it.
    EXPECT_TRUE(TxBytes::IsMatchAt(main, sub, 3));
    EXPECT_FALSE(TxBytes::IsMatchAt(main, sub, 2));
    EXPECT_FALSE(TxBytes::IsMatchAt(main, sub, 4)); // would run past the end
    EXPECT_FALSE(TxBytes::IsMatchAt(main, sub, -1));
    EXPECT_FALSE(TxBytes::IsMatchAt(main, QByteArray(), 0));
}

TEST(ByteArray, Comparisons)
{
    // The escape \x04 ends before the r because r is not a hex digit; a text starting with a to f
    // would be swallowed by it. The array has 8 bytes, with "rest" at 4 to 7.
    const QByteArray head("PK\x03\x04rest");
    EXPECT_TRUE(TxBytes::SameBytes(QByteArray(), QByteArray()));
    EXPECT_TRUE(TxBytes::SameBytes("ab", "ab"));
    EXPECT_FALSE(TxBytes::SameBytes("ab", "abc"));
    EXPECT_TRUE(TxBytes::MatchLeft(head, "PK\x03\x04"));
    // An empty prefix matches, unlike the empty sub array in Pos and IsMatchAt, which is not
    // found.
    EXPECT_TRUE(TxBytes::MatchLeft(head, QByteArray()));
    EXPECT_FALSE(TxBytes::MatchLeft("PK", head));
    EXPECT_TRUE(TxBytes::MatchRight(head, "rest"));
    EXPECT_FALSE(TxBytes::MatchRight(head, "res"));

    EXPECT_TRUE(TxBytes::MatchString(head, 4, u"rest"_qs));
    EXPECT_FALSE(TxBytes::MatchString(head, 5, u"rest"_qs)); // does not fit
    EXPECT_FALSE(TxBytes::MatchString(head, -1, u"P"_qs));
    EXPECT_FALSE(TxBytes::MatchString(head, 0, QString()));
    // U+04D6 has the low byte D6, so a comparison that first cut the character down to a byte
    // would report a match here.
    EXPECT_FALSE(
        TxBytes::MatchString(QByteArray("\xD6", 1), 0, u"\u04D6"_qs)); // no code above a byte matches
    // One byte stands for one character of the same code. In UTF-8 this character would take two
    // bytes and could not match.
    EXPECT_TRUE(TxBytes::MatchString(QByteArray("\xE9", 1), 0, u"\u00E9"_qs));
    // Without a position the whole array has to equal the text, so the prefix "ab" fails. Two
    // empty values are equal here, while the form with a position rejects an empty text.
    EXPECT_TRUE(TxBytes::MatchString("abc", u"abc"_qs));
    EXPECT_FALSE(TxBytes::MatchString("abc", u"ab"_qs));
    EXPECT_TRUE(TxBytes::MatchString(QByteArray(), QString()));
    EXPECT_TRUE(TxBytes::MatchStringLeft(head, u"PK"_qs));
    EXPECT_TRUE(TxBytes::MatchStringRight(head, u"est"_qs));
    EXPECT_FALSE(TxBytes::MatchStringRight("ab", u"xab"_qs));
}

TEST(ByteArray, PositionsBetweenHeaderAndFooter)
{
    const auto ByteArrayOf
        = [](std::initializer_list<quint8> values) { return TxBytes::ArrayBytes_To_Bytes(values); };
    const QByteArray header = ByteArrayOf({1});
    const QByteArray footer = ByteArrayOf({9});
    // p1 is where the header starts, p2 and p3 are the first and last content byte, and p4 is the
    // position of the one-byte footer. Since p3 is inclusive, empty content shows as p3 = p2 - 1,
    // as in {0, 1, 9} with 2 and 1. When no header is followed by a footer, all four are -1.
    struct Case {
        QByteArray main;
        int p1, p2, p3, p4;
    } cases[] = {
        {ByteArrayOf({0, 1, 5, 9}), 1, 2, 2, 3},
        {ByteArrayOf({0, 1, 9}), 1, 2, 1, 2}, // empty content
        {ByteArrayOf({0, 9, 1}), -1, -1, -1, -1},
        {ByteArrayOf({1, 5}), -1, -1, -1, -1},
        {QByteArray(), -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        const TPositions4OfBetween p = TxBytes::PosBetween(c.main, header, footer);
        EXPECT_EQ(p.Pos1, c.p1);
        EXPECT_EQ(p.Pos2, c.p2);
        EXPECT_EQ(p.Pos3, c.p3);
        EXPECT_EQ(p.Pos4, c.p4);
    }
    // A footer that overlaps the header's own bytes does not count.
    EXPECT_EQ(TxBytes::PosBetween("<a>", "<a", "a>").Pos1, -1);

    // Headers stand at 0 and 2 and the footer at 4. The header nearest before the footer is taken,
    // which leaves byte 3 as the only content.
    const TPositions4OfBetween inner
        = TxBytes::PosBetween_Innermost(ByteArrayOf({1, 5, 1, 6, 9}), header, footer);
    EXPECT_EQ(inner.Pos1, 2);
    EXPECT_EQ(inner.Pos2, 3);
    EXPECT_EQ(inner.Pos3, 3);
    EXPECT_EQ(inner.Pos4, 4);
    // A header after the footer does not move the start.
    const TPositions4OfBetween first = TxBytes::PosBetween_Innermost("[a][b]", "[", "]");
    EXPECT_EQ(first.Pos1, 0);
    EXPECT_EQ(first.Pos4, 2);
    // The two-byte header fits only at 0, since the second "<" is followed by x.
    EXPECT_EQ(TxBytes::PosBetween_Innermost("<<x>", "<<", ">").Pos1, 0);

    // This form hands back just the content, both ends inclusive: c is at 3 and d at 4. A failed
    // search overwrites the variables with -1, so the earlier 3 and 4 do not survive.
    int from = 0, to = 0;
    EXPECT_TRUE(TxBytes::PosBetween("ab[cd]", "[", "]", from, to));
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 4);
    EXPECT_FALSE(TxBytes::PosBetween("ab[cd", "[", "]", from, to));
    EXPECT_EQ(from, -1);
    EXPECT_EQ(to, -1);

    const QByteArray main = ByteArrayOf({0, 1, 5, 9});
    // The first flag keeps the header in the result and the second keeps the footer.
    EXPECT_EQ(TxBytes::BetweenOf(main, header, footer, true, true), ByteArrayOf({1, 5, 9}));
    EXPECT_EQ(TxBytes::BetweenOf(main, header, footer, false, false), ByteArrayOf({5}));
    EXPECT_EQ(TxBytes::BetweenOf(main, header, footer, false, true), ByteArrayOf({5, 9}));
    // Empty content must not drop a requested header, although its last position lies before its
    // first.
    EXPECT_EQ(TxBytes::BetweenOf("x[]y", "[", "]", true, false), "[");
    // With the markers swapped, 9 is found at 3 and no 1 follows it, so nothing is cut out.
    EXPECT_EQ(TxBytes::BetweenOf(main, footer, header, true, true), QByteArray());
}

TEST(ByteArray, CuttingIsClampedToTheArray)
{
    // Each character equals its own index, so an expected text shows directly which positions were
    // kept.
    const QByteArray a("012345");
    // A negative start moves to 0 without shortening the count: Copy from -2 with 3 bytes gives
    // "012", not "0". CopyTo takes an inclusive last position, so 1 to 3 yields three bytes. The
    // row with the largest int needs the end clamped to the array, because adding 1 to it would
    // overflow.
    struct Case {
        QByteArray actual, expected;
    } cases[] = {
        {TxBytes::Copy(a, 2, 3), "234"},
        {TxBytes::Copy(a, -2, 3), "012"},
        {TxBytes::Copy(a, 4, 99), "45"},
        {TxBytes::Copy(a, 6, 1), ""},
        {TxBytes::Copy(a, 1, 0), ""},
        {TxBytes::CopyLeft(a, 2), "01"},
        {TxBytes::CopyLeft(a, -1), ""},
        {TxBytes::CopyRight(a, 2), "45"},
        {TxBytes::CopyRight(a, 99), "012345"},
        {TxBytes::CopyTo(a, 1, 3), "123"},
        {TxBytes::CopyTo(a, 3, 1), ""},
        {TxBytes::CopyTo(a, 4, 2147483647), "45"},
        {TxBytes::CopyToEnd(a, 4), "45"},
        {TxBytes::CopyToEnd(a, -3), "012345"},
        {TxBytes::CopyToEnd(a, 9), ""},
        {TxBytes::DeleteLeft(a, 2), "2345"},
        {TxBytes::DeleteLeft(a, 0), "012345"},
        {TxBytes::DeleteLeft(a, 6), ""},
        {TxBytes::DeleteRight(a, 2), "0123"},
        {TxBytes::DeleteRight(a, -1), "012345"},
        {TxBytes::DeleteRight(a, 7), ""},
    };
    // The calls already ran while the table was being built; the loop only compares, and prints
    // the index because the rows carry no names.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(ByteArray, ConversionsAndSamples)
{
    const auto ByteArrayOf
        = [](std::initializer_list<quint8> values) { return TxBytes::ArrayBytes_To_Bytes(values); };
    // Each UTF-16 unit becomes two bytes, low byte first: A gives 41 00 and U+4E2D gives 2D 4E.
    // The explicit length 4 keeps the zero byte in the expected array.
    EXPECT_EQ(TxBytes::WideStringToBytes(u"A中"_qs), QByteArray("A\0\x2D\x4E", 4));
    EXPECT_EQ(TxBytes::FromWideString(u"A"_qs), QByteArray("A\0", 2));
    EXPECT_EQ(TxBytes::ToString_UTF8Encoding(u"中文"_qs.toUtf8()), u"中文"_qs);
    EXPECT_EQ(TxBytes::AnsiStringToBytes("PK"), "PK");
    EXPECT_EQ(TxBytes::BytesToAnsiString(QByteArray()), QByteArray());

    // Bytes are written as two uppercase digits, with the separator between them but not after the
    // last.
    EXPECT_EQ(TxBytes::ToHexString(ByteArrayOf({0, 255}), u"-"_qs), u"00-FF"_qs);
    EXPECT_EQ(TxBytes::ToHexString(ByteArrayOf({0x0A, 0xB1, 0x2C}), QString()), u"0AB12C"_qs);
    EXPECT_EQ(TxBytes::ToHexString(QByteArray(), u"-"_qs), QString());

    // A plain array is accepted too, without a separate length argument.
    const quint8 open[] = {7, 8};
    EXPECT_EQ(TxBytes::ArrayBytes_To_Bytes(open), QByteArray("\x07\x08"));

    // These samples hold the byte values 0 to 9, not digit characters; the Chars variant below
    // returns the characters.
    EXPECT_EQ(TxBytes::GetDemo_Ascii_0123456789(), ByteArrayOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(TxBytes::GetDemo_Ascii_123456789(), ByteArrayOf({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const QByteArray fifty = TxBytes::GetDemo_Ascii_123_50();
    // Stops the test on a wrong size, because front() and back() may not be called on an empty
    // array.
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(fifty.front(), 1);
    EXPECT_EQ(fifty.back(), 50);
    EXPECT_EQ(TxBytes::GetDemo_Chars_0123456789(), "0123456789");
    EXPECT_EQ(TxBytes::GetDemo_Chars_ABC_XYZ(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}
