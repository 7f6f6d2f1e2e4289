#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Helpers for the cases; "now" is fixed per test and the clock runs again afterwards.
class StringFiles : public ::testing::Test {
protected:
    struct TextCase {
        QString input;
        QString expected;
    };

    static TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        return dtv::ComposeDateTime(dtv::EncodeDate(y, mo, d), dtv::EncodeTime(h, mi, s, 0));
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
};

TEST_F(StringFiles, PathsJoinWithOneSlashAndAcceptBackslashes)
{
    EXPECT_EQ(TxString::Path_AddLastChar(QString()), u"/"_qs);
    EXPECT_EQ(TxString::Path_AddLastChar(u"C:\\a"_qs), u"C:/a/"_qs);
    EXPECT_EQ(TxString::Path_AddLastChar(u"a\\"_qs), u"a/"_qs);
    EXPECT_EQ(TxString::Path_DeleteLastChar(u"a//"_qs), u"a/"_qs);
    EXPECT_EQ(TxString::Path_DeleteLastChar(u"a\\"_qs), u"a"_qs);
    EXPECT_EQ(TxString::Path_AddFirstChar(u"a"_qs), u"/a"_qs);
    EXPECT_EQ(TxString::Path_AddFirstChar(u"\\a"_qs), u"/a"_qs);
    EXPECT_EQ(TxString::Path_DeleteFirstChar(u"\\\\a"_qs), u"/a"_qs);
    EXPECT_EQ(TxString::Path_LinkTwoPath(u"C:\\a"_qs, u"\\b"_qs), u"C:/a/b/"_qs);
    EXPECT_EQ(TxString::Path_LinkTwoPath(u"/data/"_qs, u"Log"_qs), u"/data/Log/"_qs);

    const TextCase names[] = {
        {u"C:\\x\\a.b.txt"_qs, u"a"_qs}, // cut at the first dot
        {u"/x.y/abc"_qs, u"abc"_qs},
        {u"C:a.txt"_qs, u"a"_qs},
        {u"a"_qs, u"a"_qs},
    };
    for (const auto& c : names)
        EXPECT_EQ(TxString::ExtractFileName_NoExt(c.input), c.expected) << c.input.toStdString();

    const TextCase paths[] = {
        {u"C:\\x.y\\a.txt"_qs, u"C:/x.y/a"_qs},
        {u"C:\\x.y\\a"_qs, u"C:/x.y/a"_qs}, // the dot of a folder is no extension
        {u"/x/a.b.txt"_qs, u"/x/a.b"_qs},
    };
    for (const auto& c : paths)
        EXPECT_EQ(TxString::ExtractFilePath_NoExt(c.input), c.expected) << c.input.toStdString();

    EXPECT_EQ(TxString::ExtractLastName(u"C:\\x\\folder\\"_qs), u"folder"_qs);
    EXPECT_EQ(TxString::ExtractLastName(u"/x/a.txt"_qs), u"a.txt"_qs);
}

TEST_F(StringFiles, WebAddressParts)
{
    EXPECT_EQ(TxString::URL_DeleteHttp(u" HTTP://www.Abc.com/ "_qs), u"www.Abc.com/"_qs);
    EXPECT_EQ(TxString::URL_DeleteHttps(u"HTTPS://a.com"_qs), u"a.com"_qs);
    EXPECT_EQ(TxString::URL_DeleteHttpWWW(u"HTTP://WWW.abc.com/x"_qs), u"abc.com/x"_qs);

    const TextCase domains[] = {
        {u"about:BLANK"_qs, QString()},
        {u"http://www.a.com/x/y"_qs, u"www.a.com"_qs},
        {u"https://shop.a.com.cn/p?q=1"_qs, u"shop.a.com.cn"_qs}, // https is removed too
        {u"a.com"_qs, u"a.com"_qs},
    };
    for (const auto& c : domains)
        EXPECT_EQ(TxString::URL_GetDomain(c.input), c.expected) << c.input.toStdString();
    EXPECT_EQ(TxString::URL_GetDomainNoWWW(u"https://www.a.com/"_qs), u"a.com"_qs);

    const TextCase roots[] = {
        {u"http://www.shop.taobao.com.cn/x"_qs, u"taobao.com.cn"_qs},
        {u"http://a.b.NET.CN"_qs, u"b.NET.CN"_qs},
        {u"http://a.b.c.org.cn/"_qs, u"org.cn"_qs},
        {u"https://www.sf-express.com/cn"_qs, u"sf-express.com"_qs},
        {u"localhost"_qs, u"localhost"_qs},
    };
    for (const auto& c : roots)
        EXPECT_EQ(TxString::URL_GetRootDomainNoWWW(c.input), c.expected) << c.input.toStdString();
    EXPECT_EQ(TxString::URL_GetRootDomainNoSuffix(u"http://www.shop.taobao.com.cn/x"_qs), u"taobao"_qs);

    EXPECT_EQ(TxString::URL_ExtractFileName(u" http://a.com/d/f.jpg/ "_qs), u"f.jpg"_qs);
    EXPECT_EQ(TxString::URL_ExtractFileName_NoExt(u"http://a.com/d/f.jpg/"_qs), u"f"_qs);
    EXPECT_EQ(TxString::URL_ExtractFileName(u"f"_qs), u"f"_qs);
    EXPECT_EQ(TxString::URL_ExtractFileName(u"  "_qs), QString());
}

TEST_F(StringFiles, UrlEncodingKeepsDoubleByteCharactersTogether)
{
    const TextCase cases[] = {
        {u"a b?"_qs, u"a%20b%3F"_qs},
        {u"x=1&y=%*+-./:@"_qs, u"x%3D1&y%3D%*+-./:@"_qs},
        {u"中"_qs, u"%D6%D0"_qs},
        {u"丄"_qs, u"%81%41"_qs}, // its second byte is "A", still escaped
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::URL_Encode(c.input), c.expected) << c.input.toStdString();

    EXPECT_EQ(TxString::URL_GBToString(u"%41%e4x"_qs), u"A\u00e4x"_qs);
    EXPECT_EQ(TxString::URL_GBToString(u"%zz%4"_qs), u"%zz%4"_qs);
    EXPECT_EQ(TxString::URL_GBToString(u"%D6%D0"_qs), u"\u00d6\u00d0"_qs); // no multi-byte decoding
}

TEST_F(StringFiles, TextFilesSaveAndLoadAsInverses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = u"收件人：张三\r\nline 2\n"_qs;
    const QString path = dir.path() + u"/sub\\deeper\\f.txt"_qs;

    ASSERT_TRUE(TxString::SaveStringToFile(text, path));
    const QString onDisk = dir.path() + u"/sub/deeper/f.txt"_qs;
    EXPECT_EQ(ReadAll(onDisk), text.toUtf8()); // UTF-8, no byte-order mark
    EXPECT_EQ(TxString::LoadStringFromFile(path), text);

    ASSERT_TRUE(TxString::SaveStringToFile(u"short"_qs, onDisk));
    EXPECT_EQ(TxString::LoadStringFromFile(onDisk), u"short"_qs); // replaced, not overwritten in place

    // Files made on Windows: GBK without a mark, or UTF-8 with one.
    ASSERT_TRUE(TxString::AnsiSaveStringToFile(prim::ToAnsi(u"中文"_qs), dir.filePath(u"gbk.txt"_qs)));
    EXPECT_EQ(TxString::LoadStringFromFile(dir.filePath(u"gbk.txt"_qs)), u"中文"_qs);
    ASSERT_TRUE(TxString::AnsiSaveStringToFile(
        QByteArray("\xEF\xBB\xBF") + u"中文"_qs.toUtf8(), dir.filePath(u"bom.txt"_qs)));
    EXPECT_EQ(TxString::LoadStringFromFile(dir.filePath(u"bom.txt"_qs)), u"中文"_qs);

    EXPECT_EQ(TxString::LoadStringFromFile(dir.filePath(u"missing.txt"_qs)), QString());
    EXPECT_EQ(TxString::LoadStringFromFile(dir.path()), QString()); // a folder
    EXPECT_EQ(TxString::LoadStringFromFile(QString()), QString());
}

TEST_F(StringFiles, SavingNeedsAFolderPart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_FALSE(TxString::SaveStringToFile(u"x"_qs, u"bare.txt"_qs));
    EXPECT_FALSE(TxString::AnsiSaveStringToFile("x", u"bare2.txt"_qs));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QDir::setCurrent(before);

    // A folder cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken"_qs));
    EXPECT_FALSE(TxString::SaveStringToFile(u"x"_qs, dir.filePath(u"taken"_qs)));
}

TEST_F(StringFiles, AccessConnectionTexts)
{
    EXPECT_EQ(TxString::GetConnectionString_Access(QString(), u"pw"_qs), QString());
    EXPECT_EQ(TxString::GetConnectionString_Access(u"\\C:\\d\\a.mdb"_qs, u"pw"_qs),
        u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"C:\\d\\a.mdb\";"
        u"Jet OLEDB:Database Password=\"pw\";Persist Security Info=False"_qs);
    // A network path keeps both of its backslashes.
    EXPECT_TRUE(TxString::GetConnectionString_Access(u"\\\\srv\\a.mdb"_qs, QString())
                    .contains(u"Data Source=\"\\\\srv\\a.mdb\""_qs));
    EXPECT_EQ(TxString::GetConnectionString_Access2007(u"\\D:\\b.accdb"_qs, u"pw"_qs),
        u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=D:\\b.accdb;Jet OLEDB:Database Password=pw;"_qs);
    EXPECT_EQ(TxString::GetConnectionString_Access2007(QString(), u"pw"_qs), QString());
}

TEST_F(StringFiles, ElapsedTimeInChineseWords)
{
    const TDateTime now = At(2024, 3, 5, 12, 0, 0);
    dtv::SetNowOverride(now);
    const double sec = 1.0 / dtv::SecsPerDay;
    struct Case {
        TDateTime old;
        QString expected;
    } cases[] = {
        {now - 30 * sec, u"0分钟之前"_qs},
        {now - 60 * sec, u"0分钟之前"_qs},
        {now - 5 * 60 * sec, u"5分钟之前"_qs},
        {now + 5 * 60 * sec, u"5分钟之前"_qs}, // either direction
        {now - 60 * 60 * sec, u"60分钟之前"_qs},
        {now - 90 * 60 * sec, u"1小时之前"_qs},
        {now - 3 * 3600 * sec - 59 * 60 * sec, u"3小时之前"_qs},
        {At(2024, 3, 5, 7, 30, 0), u"今天 07:30:00"_qs},
        {At(2024, 3, 4, 23, 0, 5), u"昨天 23:00:05"_qs},
        {At(2024, 3, 3, 1, 2, 3), u"前天 01:02:03"_qs},
        {At(2024, 2, 5, 12, 0, 0), u"2024-02-05 12:00:00"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::ElapsedDateTimeToString_Y001(c.old), c.expected) << c.expected.toStdString();
}

TEST_F(StringFiles, DurationsInTheCallersWords)
{
    const double minute = 1.0 / dtv::MinsPerDay;
    const double second = 1.0 / dtv::SecsPerDay;
    const TDateTime base = At(2024, 3, 5, 9, 59, 50);
    struct Case {
        TDateTime now, then;
        QString format;
        TMinUnitAdjust adjust;
        QString expected;
    } cases[] = {
        {base + 2, base, u"DD天"_qs, muInc, u"2天"_qs},
        {base + 90 * minute, base, u"HH时NN分"_qs, muTrunc, u"1时30分"_qs},
        {base, base + 90 * minute, u"HH时MM分"_qs, muTrunc, u"1时30分"_qs}, // order and MM do not matter
        {base + 30 * second, base, u"HH时NN分"_qs, muTrunc, u"0分"_qs},
        {base + 1 + 3.0 / 24, base, u"用时DD天HH小时"_qs, muTrunc, u"用时1天3小时"_qs},
        {base + 1 + 5 * minute, base, u"DD天HH时NN分"_qs, muTrunc, u"1天0时5分"_qs}, // inner zero stays
        {base + 3 * minute + 20 * second, base, u"DD天HH时NN分SS秒"_qs, muTrunc, u"3分20秒"_qs},
        {base + 90 * second, base, u"NN分"_qs, muRound, u"2分"_qs}, // 1.5 to even
        {base + 150 * second, base, u"NN分"_qs, muRound, u"2分"_qs}, // 2.5 to even
        {base + 151 * second, base, u"NN分"_qs, muRound, u"3分"_qs},
        {base + 61 * second, base, u"NN分"_qs, muInc, u"2分"_qs},
        {base + 60 * second, base, u"NN分"_qs, muInc, u"1分"_qs},
        {base + 40 * second, base, u"NN分"_qs, muTrunc, u"0分"_qs},
        {base + 40 * second, base, u"NN分"_qs, muAlignTwoDateTime, u"1分"_qs}, // 09:59 -> 10:00
        {base + 5 * second, base, u"NN分"_qs, muAlignTwoDateTime, u"0分"_qs},
        {base + 1, base, u"dd天"_qs, muTrunc, u"dd天"_qs}, // tokens are upper case only
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::FormatDateTimeLength(c.now, c.then, c.format, c.adjust), c.expected)
            << c.format.toStdString() << " -> " << c.expected.toStdString();

    EXPECT_EQ(TxString::FormatDateTimeLength(-1.5, u"DD天HH时"_qs, muTrunc), u"1天12时"_qs);
    EXPECT_EQ(TxString::FormatDateTimeLength(std::nan(""), u"HH时"_qs, muTrunc), u"0时"_qs);
}

TEST_F(StringFiles, ClockIdentifiers)
{
    const QString id = TxString::MakeIDByDateTime(At(2024, 3, 5, 13, 45, 7));
    EXPECT_TRUE(QRegularExpression(u"^20240305-134507-8\\d{5}$"_qs).match(id).hasMatch()) << id.toStdString();
}

TEST_F(StringFiles, BirthDatesFromIdentityCardNumbers)
{
    dtv::SetNowOverride(At(2024, 6, 1, 10, 0, 0));
    const TDateTime unset = -7;
    struct Case {
        QString no;
        bool ok;
        TDateTime birth;
    } cases[] = {
        {u"110105198503120019"_qs, true, At(1985, 3, 12)},
        {u" 11010519850312001X "_qs, true, At(1985, 3, 12)},
        {u"110105202101010019"_qs, true, At(2021, 1, 1)}, // recent years count
        {u"110105202406010019"_qs, true, At(2024, 6, 1)},
        {u"110105202501010019"_qs, false, At(2025, 1, 1)}, // a future year: date given, not accepted
        {u"110105192012310019"_qs, false, At(1920, 12, 31)},
        {u"110105198502300019"_qs, false, unset}, // 30 February
        {u"1101051985+3120019"_qs, false, unset},
        {u"110105850312001"_qs, true, At(1985, 3, 12)},
        {u"110105150312001"_qs, true, At(2015, 3, 12)},
        {u"11010519850312001"_qs, false, unset},
        {QString(), false, unset},
    };
    for (const auto& c : cases) {
        TDateTime birth = unset;
        EXPECT_EQ(TxString::GetBirthByIdentityCardNo(c.no, birth), c.ok) << c.no.toStdString();
        EXPECT_EQ(birth, c.birth) << c.no.toStdString();
    }
}

TEST_F(StringFiles, StepBars)
{
    EXPECT_EQ(TxString::GetStepText(1, 4), u"□■□□"_qs);
    EXPECT_EQ(TxString::GetStepText(0, 1), u"■"_qs);
    EXPECT_EQ(TxString::GetStepText(3, 4), u"□□□■"_qs);
    EXPECT_EQ(TxString::GetStepText(5, 3), u"□□□□□■"_qs);
}
