/*
 * Pins down the exact text that TxUrlEncoding and TxUrl produce when they escape, decode, extend
 * and join addresses. Tables of input and expected output drive the longer tests. Two families of
 * parameter functions behave differently: AddValue leaves an address alone when it finds the name
 * there, while the AddParam functions append without looking. Functions named Append change their
 * argument in place, and their Add counterparts return the result.
 */
#include "utils/system/xUrl.h"

#include "utils/text/DateTimeValue.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(UrlEncoding, EncodeKeepsOnlyTheSafeSet)
{
    // A blank becomes "+", and other characters outside the kept set become one %XX for each UTF-8
    // byte, in capitals: "中" is three bytes, so it gives %E4%B8%AD.
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {u"aZ09!$'()*-.@_"_qs, u"aZ09!$'()*-.@_"_qs},
        {u"a b&c"_qs, u"a+b%26c"_qs},
        {u"~/?=%+"_qs, u"%7E%2F%3F%3D%25%2B"_qs},
        {u"中"_qs, u"%E4%B8%AD"_qs},
        {u"\t\r\n"_qs, u"%09%0D%0A"_qs},
        {u"😀"_qs, u"%F0%9F%98%80"_qs}, // a surrogate pair is one character
        {QString(), QString()},
    };
    // The three TxUrl functions must agree with EncodeUTF8 called with false, so one table serves
    // all four.
    for (const auto& c : cases) {
        EXPECT_EQ(TxUrlEncoding::EncodeUTF8(c.in, false), c.out) << c.in.toStdString();
        EXPECT_EQ(TxUrl::EncodeUrl(c.in), c.out);
        EXPECT_EQ(TxUrl::EncodeChinese(c.in), c.out);
        EXPECT_EQ(TxUrl::EncodeValue(c.in), c.out);
    }
    // Only blanks become "%20": a real plus sign is "%2B" by then.
    EXPECT_EQ(TxUrlEncoding::EncodeUTF8(u"a b+c"_qs, true), u"a%20b%2Bc"_qs);
    // This works on text already encoded, where "+" stands for a blank. Each one is replaced, so
    // the two at the end give two "%20".
    EXPECT_EQ(TxUrlEncoding::ReplacePlusTo20(u"a+b++"_qs), u"a%20b%20%20"_qs);
}

TEST(UrlEncoding, Decode)
{
    // In "%%41" the doubled percent sign gives one literal "%", and the "41" after it stays plain
    // text. Small hex letters are accepted, and characters that were not escaped pass through.
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {u"a+b%E4%B8%AD"_qs, u"a b中"_qs},
        {u"%%41"_qs, u"%41"_qs},
        {u"%e4%b8%ad"_qs, u"中"_qs},
        {u"中~"_qs, u"中~"_qs},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        // The flag starts at the opposite of what is expected, here and in the loop below, which
        // proves that the call sets it.
        bool ok = false;
        EXPECT_EQ(TxUrlEncoding::DecodeUTF8(c.in, &ok), c.out) << c.in.toStdString();
        EXPECT_TRUE(ok) << c.in.toStdString();
    }
    // A percent sign at the end, a single hex digit and a non-hex digit each spoil the whole text:
    // "abc%" gives an empty string, not "abc".
    for (const QString& bad : {u"abc%"_qs, u"%4"_qs, u"%G1x"_qs}) {
        bool ok = true;
        EXPECT_EQ(TxUrlEncoding::DecodeUTF8(bad, &ok), QString()) << bad.toStdString();
        EXPECT_FALSE(ok) << bad.toStdString();
    }
    // Round trip of text full of marks and Chinese.
    const QString text = u"单号 12+3&x=/?中文~"_qs;
    EXPECT_EQ(TxUrlEncoding::DecodeUTF8(TxUrlEncoding::EncodeUTF8(text, false)), text);
}

TEST(Url, AddValueKeepsAnExistingName)
{
    // The separator is "?" while the address has none, and "&" after that, even for an empty
    // address. The name is looked up without regard to case, so "ID=3" counts as id and its 3 wins
    // over the new 5.
    struct Case {
        QString url;
        QString name;
        int n;
        QString out;
    } cases[] = {
        {u"http://h/p"_qs, u"id"_qs, 5, u"http://h/p?id=5"_qs},
        {u"http://h/p?a=1"_qs, u"id"_qs, 5, u"http://h/p?a=1&id=5"_qs},
        {u"http://h/p?userid=3"_qs, u"id"_qs, 5, u"http://h/p?userid=3"_qs}, // id= inside userid=
        {u"http://h/p?ID=3"_qs, u"id"_qs, 5, u"http://h/p?ID=3"_qs},
        {QString(), u"n"_qs, -7, u"?n=-7"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxUrl::AddValue(c.url, c.name, c.n), c.out) << c.url.toStdString();
        QString url = c.url;
        TxUrl::AppendValue(url, c.name, c.n);
        EXPECT_EQ(url, c.out);
    }
    // The last argument decides whether the value is encoded. With false it goes in raw, and its
    // "&" would start a new parameter, so the caller must pass text that is already fit for an
    // address.
    EXPECT_EQ(TxUrl::AddValue(u"p"_qs, u"k"_qs, u"a b&c"_qs, true), u"p?k=a+b%26c"_qs);
    EXPECT_EQ(TxUrl::AddValue(u"p"_qs, u"k"_qs, u"a b&c"_qs, false), u"p?k=a b&c"_qs);
    QString url = u"p?x=1"_qs;
    TxUrl::AppendValue(url, u"k"_qs, u"中"_qs, true);
    EXPECT_EQ(url, u"p?x=1&k=%E4%B8%AD"_qs);
}

TEST(Url, NumbersAndVersions)
{
    EXPECT_EQ(TxUrl::AddValue(u"p"_qs, u"f"_qs, 2.5), u"p?f=2.5"_qs);
    EXPECT_EQ(TxUrl::AddValue(u"p"_qs, u"f"_qs, 1.0 / 3.0), u"p?f=0.333333333333333"_qs);
    // AddVer writes the plain number under "ver"; AddVersion below uses "version" and its own
    // number format.
    EXPECT_EQ(TxUrl::AddVer(u"p"_qs, 8.1), u"p?ver=8.1"_qs);
    // Two decimals are written when a hundred times the number is whole: 8.5 gives 850 and so
    // "8.50". For 8.035 that is 803.5, so the plain digits are used and nothing is rounded away.
    struct Case {
        double version;
        QString text;
    } cases[] = {
        {8, u"8.00"_qs},
        {8.5, u"8.50"_qs},
        {8.25, u"8.25"_qs},
        {8.1, u"8.1"_qs}, // 8.1 times 100 is not exactly 810
        {8.035, u"8.035"_qs},
        {0, u"0.00"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxUrl::AddVersion(u"u"_qs, c.version), u"u?version="_qs + c.text) << c.version;
        QString url = u"u?a=1"_qs;
        TxUrl::AppendVersion(url, c.version);
        EXPECT_EQ(url, u"u?a=1&version="_qs + c.text);
    }
}

TEST(Url, RandomParameter)
{
    const QRegularExpression shape(u"^http://h/p\\?rand=(\\d{1,7})$"_qs);
    // The number is random, so many draws are checked against the anchored pattern, which allows
    // one to seven digits and nothing after them.
    for (int i = 0; i < 50; ++i) {
        const QString url = TxUrl::AddRand(u"http://h/p"_qs);
        const auto m = shape.match(url);
        ASSERT_TRUE(m.hasMatch()) << url.toStdString();
        EXPECT_LE(m.captured(1).toInt(), 9999999);
    }
    QString url = u"p?a=1"_qs;
    TxUrl::AppendRand(url);
    EXPECT_TRUE(url.startsWith(u"p?a=1&rand="_qs));
    // A present rand stays, so an address is never stamped twice.
    EXPECT_EQ(TxUrl::AddRand(u"p?rand=1"_qs), u"p?rand=1"_qs);
}

TEST(Url, AddParamFamily)
{
    // The separator is "&" if the address holds a "?" or "=", otherwise "?", and none at all for
    // an empty address. An empty value adds no parameter.
    struct Case {
        QString url;
        QString value;
        QString out;
    } cases[] = {
        {u"page.aspx"_qs, u"v"_qs, u"page.aspx?n=v"_qs}, {u"page.aspx?"_qs, u"v"_qs, u"page.aspx?&n=v"_qs},
        {u"a=1"_qs, u"v"_qs, u"a=1&n=v"_qs}, {QString(), u"v"_qs, u"n=v"_qs},
        {u"page.aspx"_qs, QString(), u"page.aspx"_qs},
        {u"p?n=1"_qs, u"2"_qs, u"p?n=1&n=2"_qs}, // repeats are not looked for
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxUrl::AddParam_RawString(c.url, u"n"_qs, c.value), c.out) << c.url.toStdString();
    EXPECT_EQ(TxUrl::AddParam_RawString(u"p"_qs, QString(), u"v"_qs), u"p"_qs);
    EXPECT_EQ(TxUrl::AddParam_Int(u"p"_qs, u"id"_qs, -3), u"p?id=-3"_qs);
    // 9000000000 does not fit in 32 bits, so the number has to travel as a 64-bit value.
    EXPECT_EQ(TxUrl::AddParam_Int(u"p"_qs, u"id"_qs, qint64(9000000000LL)), u"p?id=9000000000"_qs);
    const TDateTime dt = dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(8, 30, 0, 0);
    // The date form encodes its blank as "+", but the Chinese form below writes "%20". A real plus
    // sign becomes "%2B" there, so the two cannot be confused.
    EXPECT_EQ(TxUrl::AddParam_DateTime(u"p"_qs, u"t"_qs, dt), u"p?t=2024-01-05+08%3A30%3A00"_qs);
    EXPECT_EQ(TxUrl::AddParam_Chinese(u"p"_qs, u"q"_qs, u"中 a+"_qs), u"p?q=%E4%B8%AD%20a%2B"_qs);
    EXPECT_EQ(TxUrl::AddParam_Chinese(u"p"_qs, u"q"_qs, QString()), u"p"_qs);
}

TEST(Url, JoiningParts)
{
    // At most one slash is taken from each side of the joint before one is put in: "a//" and "b"
    // keep a double slash. An empty part brings no slash of its own.
    struct Case {
        QString a;
        QString b;
        QString out;
    } cats[] = {
        {u"a/"_qs, u"/b"_qs, u"a/b"_qs},
        {u"a"_qs, u"b"_qs, u"a/b"_qs},
        {u"a//"_qs, u"b"_qs, u"a//b"_qs},
        {QString(), u"/b"_qs, u"/b"_qs},
        {u"a/"_qs, QString(), u"a/"_qs},
    };
    for (const auto& c : cats)
        EXPECT_EQ(TxUrl::CatUrl(c.a, c.b), c.out) << c.a.toStdString() << " + " << c.b.toStdString();
    EXPECT_EQ(TxUrl::CatUrl(u"http://h/"_qs, u"/Jxc/"_qs, u"/Down"_qs), u"http://h/Jxc/Down"_qs);
    EXPECT_EQ(TxUrl::CatUrl(u"h"_qs, u"a"_qs, QString(), u"b"_qs), u"h/a/b"_qs);

    // A leading "?" or "&" of the second part is dropped and the joint is chosen from the first
    // part. With an empty first part the second comes back untouched, its "?" included.
    Case params[] = {
        {u"x.aspx?"_qs, u"&a=1"_qs, u"x.aspx?a=1"_qs},
        {u"x.aspx?k=1"_qs, u"a=2"_qs, u"x.aspx?k=1&a=2"_qs},
        {u"x.aspx?k=1&"_qs, u"?a=2"_qs, u"x.aspx?k=1&a=2"_qs},
        {u"x.aspx"_qs, u"a=2"_qs, u"x.aspx?a=2"_qs},
        {QString(), u"?a=2"_qs, u"?a=2"_qs},
        {QString(), QString(), QString()},
    };
    for (const auto& c : params)
        EXPECT_EQ(TxUrl::CatUrlParams(c.a, c.b), c.out) << c.a.toStdString() << " + " << c.b.toStdString();
}

TEST(Url, Slashes)
{
    EXPECT_EQ(TxUrl::TryAddFirstSlash(u"a"_qs, u"/"_qs), u"/a"_qs);
    EXPECT_EQ(TxUrl::TryAddFirstSlash(u"/a"_qs, u"/"_qs), u"/a"_qs);
    EXPECT_EQ(TxUrl::TryAddFirstSlash(u"HTTP://x"_qs, u"http://"_qs), u"HTTP://x"_qs);
    EXPECT_EQ(TxUrl::TryAddLastSlash(u"a"_qs, u"/"_qs), u"a/"_qs);
    EXPECT_EQ(TxUrl::TryAddLastSlash(u"a/"_qs, u"/"_qs), u"a/"_qs);
    EXPECT_EQ(TxUrl::TryAddLastSlash(QString(), u"/"_qs), u"/"_qs);

    EXPECT_EQ(TxUrl::TryDeleteLastSlash(u"http:/x/"_qs, u"/"_qs), u"http:/x"_qs);
    EXPECT_EQ(TxUrl::TryDeleteLastSlash(u"x"_qs, u"/"_qs), u"x"_qs);
    EXPECT_EQ(TxUrl::TryDeleteFirstSlash(u"/a/"_qs, u"/"_qs), u"a/"_qs);
    // One character goes whatever the length of the mark.
    EXPECT_EQ(TxUrl::TryDeleteFirstSlash(u"ABcd"_qs, u"ab"_qs), u"Bcd"_qs);
    EXPECT_EQ(TxUrl::TryDeleteLastSlash(u"a.HTML"_qs, u".html"_qs), u"a.HTM"_qs);
    // An empty mark must not count as found, or the text would lose a character.
    EXPECT_EQ(TxUrl::TryDeleteFirstSlash(u"abc"_qs, QString()), u"abc"_qs);
    EXPECT_EQ(TxUrl::TryDeleteLastSlash(u"abc"_qs, QString()), u"abc"_qs);

    // The literal is a blank, an "a" and three backslashes: the blank and two backslashes go, one
    // backslash stays.
    EXPECT_EQ(TxUrl::DeleteLastChar(u" a\\\\\\"_qs), u"a\\"_qs);
    EXPECT_EQ(TxUrl::DeleteLastChar(u"a\\ "_qs), u"a\\"_qs); // the blank hides the backslash
    EXPECT_EQ(TxUrl::DeleteLastChar(u"\tb\r\n"_qs), u"b"_qs);
}

TEST(Url, SearchPages)
{
    // The Baidu address escapes even plain letters, so "a" becomes %61. The other three put the
    // keyword in as it is.
    EXPECT_EQ(TxUrl::MakeSearchUrl_Baidu(u"a中"_qs), u"http://www.baidu.com/s?wd=%61%E4%B8%AD"_qs);
    EXPECT_EQ(TxUrl::MakeSearchUrl_360so(u"中"_qs), u"http://www.so.com/s?q=中"_qs);
    EXPECT_EQ(TxUrl::MakeSearchUrl_Sogou(u"中"_qs), u"http://www.sogou.com/web?query=中"_qs);
    EXPECT_EQ(TxUrl::MakeSearchUrl_Google(u"中"_qs), u"http://www.google.com.hk/#q=中&safe=strict"_qs);
}
