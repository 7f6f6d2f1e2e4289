#include "utils/system/TextFileLog.h"
#include "utils/system/ApplicationHelper.h"

#include "utils/text/DateTimeValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace textfilelogtest_detail {

// What the application's class would plug in.
class TTestLogLines : public TBasicTextFileLogLines {
public:
    using TBasicTextFileLogLines::GetElapsedSecondsText;

protected:
    QString GetComputerName() override { return u"PC-01"_qs; }
    QString GetProgramVersion() override { return u"8.0.3"_qs; }
    QString GetEmployeeName() override { return u"张三"_qs; }
};

const QString Prefix = u"[PC-01  V8.0.3  2024-01-05 13:07:09:045  0.000] [张三]"_qs;
const QString Dashes = QString(100, QLatin1Char('-'));

std::atomic<qint64> g_tick {5000};

class TextFileLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.path() + u"/ParcelPrinter"_qs);
        dtv::SetNowOverride(dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(13, 7, 9, 45));
        g_tick = 5000;
        zBasicTextFileLog::SetTickSource([] { return g_tick.load(); });
        zBasicTextFileLog::ResetLogState();
        zBasicTextFileLog::RegisterLogLinesClass<TTestLogLines>();
    }

    void TearDown() override
    {
        zBasicTextFileLog::SetLogLinesClass(nullptr);
        zBasicTextFileLog::SetTickSource(nullptr);
        TApplicationHelper::SetExeName(QString());
        zBasicTextFileLog::ResetLogState();
        dtv::SetNowOverride(std::nullopt);
    }

    QString MainFile() const { return dir.filePath(u"Log/2024-01-05.log"_qs); }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(TextFileLog, WritersDoNothingWithoutARegisteredClass)
{
    zBasicTextFileLog::SetLogLinesClass(nullptr);
    EXPECT_FALSE(zBasicTextFileLog::HasLogLinesClass());
    EXPECT_EQ(zBasicTextFileLog::NewLogLines(), nullptr);
    zBasicTextFileLog::WriteLog_Auto(u"hello"_qs);
    zBasicTextFileLog::WriteLog_Body(u"hello"_qs);
    TBasicTextFileLogUtils::WriteToFile_Auto(u"hello"_qs, 3);
    TBasicTextFileLogUtils::WriteToFile_Body(u"hello"_qs, 3);
    TBasicTextFileLogUtils::WriteToFile_Head(u"hello"_qs, 3);
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(u"h"_qs, u"b"_qs, 3);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Log"_qs)));
}

TEST_F(TextFileLog, AutoLineIsClassifiedByItsText)
{
    const struct {
        QString text;
        QString file;
    } cases[] = {
        {QString(), u"\r\n"_qs},
        {u" "_qs, u"\r\n"_qs},
        {u"保存单据 123"_qs, Prefix + u" 保存单据 123\r\n"_qs},
        // Only trailing breaks: a head line, the breaks become empty lines.
        {u"done\r\n"_qs, Prefix + u" done\r\n\r\n"_qs},
        {u"done \r\n\t"_qs, Prefix + u" done \r\n\t\r\n"_qs},
        {u"first\r\nsecond"_qs, u"first\r\nsecond\r\n"_qs},
        {u"--- done ---"_qs, Dashes + u"\r\n"_qs},
        {u"=x"_qs, QString(100, QLatin1Char('=')) + u"\r\n"_qs},
        // Bare line feeds still reach the file as CR LF.
        {u"a\nb"_qs, Prefix + u" a\r\nb\r\n"_qs},
        {u"a\r\nb\nc\r"_qs, u"a\r\nb\r\nc\r\n\r\n"_qs},
    };
    for (const auto& c : cases) {
        QFile::remove(MainFile());
        zBasicTextFileLog::ResetLogState();
        zBasicTextFileLog::WriteLog_Auto(c.text);
        EXPECT_EQ(QString::fromUtf8(Read(MainFile())), c.file) << c.text.toStdString();
    }
}

TEST_F(TextFileLog, RepeatedSeparatorIsWrittenOnce)
{
    zBasicTextFileLog::WriteLog_Auto(u"-"_qs);
    zBasicTextFileLog::WriteLog_Auto(u"-"_qs);
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())), Dashes + u"\r\n"_qs);

    // Any separator counts, and a suppressed one touches nothing.
    TTestLogLines lines;
    lines.SetNewAutoLine(u"="_qs);
    EXPECT_TRUE(lines.GetStringsText().isEmpty());
    EXPECT_FALSE(lines.WriteToFile(0));
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())), Dashes + u"\r\n"_qs);

    // A longer text starting with '-' always adds one; after a body line a
    // single "=" is written again.
    zBasicTextFileLog::WriteLog_Auto(u"-- end --"_qs);
    zBasicTextFileLog::WriteLog_Body(u"body"_qs);
    zBasicTextFileLog::WriteLog_Auto(u"="_qs);
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())),
        Dashes + u"\r\n"_qs + Dashes + u"\r\nbody\r\n"_qs + QString(100, QLatin1Char('=')) + u"\r\n"_qs);
}

TEST_F(TextFileLog, ElapsedSecondsFollowTheTickSource)
{
    const struct {
        qint64 tick;
        bool separatorBefore;
        const char* text;
    } steps[] = {
        {5000, false, "0.000"}, {6500, false, "1.500"}, {126500, false, "0.000"}, // a gap of 120 s
        {246499, false, "119.999"}, {246600, true, "0.000"}, {246700, false, "0.100"},
        {246000, false, "0.000"}, // a clock stepped back is a fresh start
    };
    for (const auto& s : steps) {
        g_tick = s.tick;
        if (s.separatorBefore)
            zBasicTextFileLog::WriteLog_Auto(u"-"_qs);
        EXPECT_EQ(TTestLogLines::GetElapsedSecondsText(), QString::fromLatin1(s.text)) << s.tick;
    }

    // A tick of 0 is a tick like any other.
    zBasicTextFileLog::ResetLogState();
    g_tick = 0;
    EXPECT_EQ(TTestLogLines::GetElapsedSecondsText(), u"0.000"_qs);
    g_tick = 1500;
    EXPECT_EQ(TTestLogLines::GetElapsedSecondsText(), u"1.500"_qs);
}

TEST_F(TextFileLog, HeadLinesCarryTheElapsedTime)
{
    zBasicTextFileLog::WriteLog_Auto(u"one"_qs);
    g_tick = 6500;
    TBasicTextFileLogUtils::WriteToFile_Head(u"two"_qs, 0);
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())),
        Prefix + u" one\r\n"_qs + u"[PC-01  V8.0.3  2024-01-05 13:07:09:045  1.500] [张三] two\r\n"_qs);
}

TEST_F(TextFileLog, HeadAndBodyStandBetweenEmptyLines)
{
    zBasicTextFileLog::WriteLog_Body(u"before"_qs);
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(u"Order.Request"_qs, u"{\"a\":1}\r\n{\"b\":2}"_qs, 0);
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())),
        u"before\r\n\r\n"_qs + Prefix + u" Order.Request\r\n{\"a\":1}\r\n{\"b\":2}\r\n\r\n"_qs);
}

TEST_F(TextFileLog, FileNamesFollowDateAndSuffix)
{
    const struct {
        int suffix;
        const char* name;
    } cases[] = {
        {0, "2024-01-05.log"},
        {1, "2024-01-05_CainiaoWebSocket.log"},
        {12, "2024-01-05_12.log"},
        {7, "2024-01-05_7.log"},
        {-3, "2024-01-05_-3.log"},
    };
    TTestLogLines lines;
    for (const auto& c : cases) {
        EXPECT_EQ(lines.GetLogFileName(c.suffix), dir.path() + u"/Log/"_qs + QString::fromLatin1(c.name));
        TBasicTextFileLogUtils::WriteToFile_Body(u"x"_qs, c.suffix);
        EXPECT_EQ(Read(dir.filePath(u"Log/"_qs + QString::fromLatin1(c.name))), "x\r\n") << c.name;
    }

    // A write just after midnight goes to the new day's file.
    dtv::SetNowOverride(dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(23, 59, 59, 999));
    zBasicTextFileLog::WriteLog_Body(u"late"_qs);
    dtv::SetNowOverride(dtv::EncodeDate(2024, 1, 6) + dtv::EncodeTime(0, 0, 0, 1));
    zBasicTextFileLog::WriteLog_Body(u"early"_qs);
    EXPECT_EQ(Read(MainFile()), "x\r\nlate\r\n");
    EXPECT_EQ(Read(dir.filePath(u"Log/2024-01-06.log"_qs)), "early\r\n");
}

TEST_F(TextFileLog, MissingFoldersAreCreatedAndFilesOnlyAppended)
{
    const QString program = dir.filePath(u"a/b"_qs);
    TApplicationHelper::SetExeName(program + u"/ParcelPrinter"_qs);
    const QString file = program + u"/Log/2024-01-05.log"_qs;
    zBasicTextFileLog::WriteLog_Body(u"第一行"_qs);
    zBasicTextFileLog::WriteLog_Body(u"second"_qs);
    // UTF-8, never the GBK code page; nothing before the first line.
    EXPECT_EQ(Read(file), QByteArray("\xE7\xAC\xAC\xE4\xB8\x80\xE8\xA1\x8C\r\nsecond\r\n"));
}

TEST_F(TextFileLog, AppendRefusesWhatItCannotWrite)
{
    QFile blocker(dir.filePath(u"plainfile"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"adir"_qs));

    const QString names[] = {
        QString(),
        u"nofolder.log"_qs,
        dir.filePath(u"plainfile/sub/x.log"_qs), // folder cannot be made
        dir.filePath(u"adir"_qs), // a folder, not a file
        dir.path() + u"/"_qs,
    };
    for (const QString& name : names)
        EXPECT_FALSE(TBasicTextFileLogUtils::AppendLineToFile(name, u"x"_qs)) << name.toStdString();

    // The writers swallow the failure.
    TApplicationHelper::SetExeName(dir.filePath(u"plainfile"_qs) + u"/ParcelPrinter"_qs);
    zBasicTextFileLog::WriteLog_Auto(u"lost"_qs);
    TTestLogLines lines;
    lines.SetNewBodyLine(u"lost"_qs);
    EXPECT_FALSE(lines.WriteToFile(0));

    // Backslashes are accepted as folder separators.
    EXPECT_TRUE(TBasicTextFileLogUtils::AppendLineToFile(dir.path() + u"\\win\\x.log"_qs, u"y"_qs));
    EXPECT_EQ(Read(dir.filePath(u"win/x.log"_qs)), "y\r\n");
}

TEST_F(TextFileLog, StringsTextReplacesAndListsThePendingLines)
{
    TTestLogLines lines;
    lines.SetNewBodyLine(u"old"_qs);
    lines.SetStringsText(u"a\r\nb\nc"_qs);
    EXPECT_EQ(lines.GetStringsText(), u"a\r\nb\r\nc\r\n"_qs);
    lines.SetNewAutoLine(u"d"_qs);
    EXPECT_EQ(lines.GetStringsText(), u"a\r\nb\r\nc\r\n"_qs + Prefix + u" d\r\n"_qs);
    EXPECT_TRUE(lines.WriteToFile(0));
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())), u"a\r\nb\r\nc\r\n"_qs + Prefix + u" d\r\n"_qs);
}

TEST_F(TextFileLog, DefaultHeadPrefixNamesComputerVersionAndTime)
{
    zBasicTextFileLog::RegisterLogLinesClass<TBasicTextFileLogLines>();
    const QString oldVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(u"8.0.3"_qs);
    zBasicTextFileLog::WriteLog_Auto(u"start"_qs);
    QCoreApplication::setApplicationVersion(oldVersion);
    EXPECT_EQ(QString::fromUtf8(Read(MainFile())),
        u"["_qs + QSysInfo::machineHostName().trimmed()
            + u"  V8.0.3  2024-01-05 13:07:09:045  0.000] [] start\r\n"_qs);
}

TEST_F(TextFileLog, SecretsNeverReachTheFile)
{
    zBasicTextFileLog::WriteLog_Auto(u"login user=bob&password=hunter2"_qs);
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
        u"Auth.Request"_qs, u"Authorization: Bearer abc.def\r\n{\"appSecret\":\"s3cr3t\"}"_qs, 0);
    const QString text = QString::fromUtf8(Read(MainFile()));
    for (const char* secret : {"hunter2", "abc.def", "s3cr3t"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
    EXPECT_TRUE(text.contains(u"user=bob&password=***"_qs));
    EXPECT_TRUE(text.contains(u"Authorization: ***"_qs));
}

TEST_F(TextFileLog, MaskedLinesHoldNoPieceOfTheSecret)
{
    zBasicTextFileLog::WriteLog_Auto(u"connect fbPassword=Zq9 Xw7,Vu5;"_qs);
    zBasicTextFileLog::WriteLog_Body(
        u"url=http://admin:Hk3Lm8@127.0.0.1/x <password>Rt4 Yp2</password> 密码=Qs6 Wd1"_qs);
    const QString text = QString::fromUtf8(Read(MainFile()));
    for (const char* piece : {"Zq9", "Xw7", "Vu5", "Hk3", "Lm8", "Rt4", "Yp2", "Qs6", "Wd1"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(piece))) << piece << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(u"admin:***@127.0.0.1"_qs)) << text.toStdString();
}

TEST_F(TextFileLog, ParallelWritersKeepTheirLinesWhole)
{
    const int perThread = 200;
    const QString line(300, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i)
                zBasicTextFileLog::WriteLog_Body(line);
        });
    for (auto& th : threads)
        th.join();
    const QList<QByteArray> lines = Read(MainFile()).split('\n');
    ASSERT_EQ(lines.size(), 4 * perThread + 1);
    for (int i = 0; i < 4 * perThread; ++i)
        ASSERT_EQ(lines[i], line.toLatin1() + "\r") << i;
}

TEST(TextFileLogMask, HidesSecretValuesOnly)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        // name=value pairs and form fields
        {u"user=bob&password=abc123&x=1"_qs, u"user=bob&password=***&x=1"_qs},
        {u"GET /api?appKey=K1&sign=AB+c/d==&t=1"_qs, u"GET /api?appKey=***&sign=***&t=1"_qs},
        {u"PWD = x1 ; Secret_Id=\"a b\"; api_token='t'"_qs,
            u"PWD = *** ; Secret_Id=\"***\"; api_token='***'"_qs},
        {u"data[password]=p&name=张三"_qs, u"data[password]=***&name=张三"_qs},
        // JSON pairs, also when the JSON travels inside a JSON string
        {u"{\"userName\":\"bob\",\"Password\" : \"p\\\"w\",\"token\": 12345,\"data\":{\"signType\":\"MD5\"}}"_qs,
            u"{\"userName\":\"bob\",\"Password\" : \"***\",\"token\": ***,\"data\":{\"signType\":\"***\"}}"_qs},
        {u"{\"accessToken\":null,\"keys\":[1,2]}"_qs, u"{\"accessToken\":null,\"keys\":[1,2]}"_qs},
        {u"{\"param\":\"{\\\"secretKey\\\":\\\"s\\\\\\\"x\\\",\\\"id\\\":1,\\\"pwd\\\":7}\"}"_qs,
            u"{\"param\":\"{\\\"secretKey\\\":\\\"***\\\",\\\"id\\\":1,\\\"pwd\\\":***}\"}"_qs},
        // header lines
        {u"Content-Type: text/plain\r\nAuthorization: Basic dXNlcjpwdw==\r\nX-Api-Key: k-1\r\nAccept: */*"_qs,
            u"Content-Type: text/plain\r\nAuthorization: ***\r\nX-Api-Key: ***\r\nAccept: */*"_qs},
        {u"[PC-01] Order.Request authorization:Bearer t.t.t"_qs,
            u"[PC-01] Order.Request authorization:***"_qs},
        // multipart form fields
        {u"--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nhunter2\r\n"
         u"--b\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nbob\r\n--b--"_qs,
            u"--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n***\r\n"
            u"--b\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nbob\r\n--b--"_qs},
        // a value runs to the end of the line or to the next key, blanks included
        {u"fbPassword=ab cd ef"_qs, u"fbPassword=***"_qs},
        {u"user=a password=ab cd ef host=x \r\nnext"_qs, u"user=a password=*** host=x \r\nnext"_qs},
        {u"passwd=p1;Server=db"_qs, u"passwd=***;Server=db"_qs},
        {u"密码=123 456"_qs, u"密码=***"_qs},
        {u"登录密码=a b&x=1"_qs, u"登录密码=***&x=1"_qs},
        {u"<a href=\"/x?token=t1\">go</a>"_qs, u"<a href=\"/x?token=***\">go</a>"_qs},
        // addresses with a password, XML elements, JSON with blanks
        {u"connect http://bob:s3cr@t@10.0.0.1:3050/db ok"_qs,
            u"connect http://bob:***@10.0.0.1:3050/db ok"_qs},
        {u"ftp://u:p@host/a?email=a@b.c"_qs, u"ftp://u:***@host/a?email=a@b.c"_qs},
        {u"<login><user>bob</user><password>p w</password><Api_Key a=\"1\">k</Api_Key></login>"_qs,
            u"<login><user>bob</user><password>***</password><Api_Key a=\"1\">***</Api_Key></login>"_qs},
        {u"{\"password\": \"x y\", \"passwd\": \"z\"}"_qs,
            u"{\"password\": \"***\", \"passwd\": \"***\"}"_qs},
        // full-width colons, logins, script pairs, pairing codes, cookies
        {u"连接失败，密码：abc 123，请重试"_qs, u"连接失败，密码：***，请重试"_qs},
        {u"user：bob pwd：p@ss\r\nnext"_qs, u"user：bob pwd：***\r\nnext"_qs},
        {u"登录 用户名: bob 密码: x1 主机: h"_qs, u"登录 用户名: bob 密码: *** 主机: h"_qs},
        {u"open SYSDBA/masterkey@192.168.1.5:/data/pp.fdb"_qs,
            u"open SYSDBA/***@192.168.1.5:/data/pp.fdb"_qs},
        {u"{'user': 'bob', 'password': 'x'}"_qs, u"{'user': 'bob', 'password': '***'}"_qs},
        {u"pair from 192.168.1.5 PairingCode=12345678"_qs, u"pair from 192.168.1.5 PairingCode=***"_qs},
        {u"POST /x HTTP/1.1\r\nCookie: sid=abc; theme=1\r\nHost: h"_qs,
            u"POST /x HTTP/1.1\r\nCookie: ***\r\nHost: h"_qs},
        {u"[PC] reply Set-Cookie: sid=abc; Path=/; HttpOnly"_qs, u"[PC] reply Set-Cookie: ***"_qs},
        // courier keys by their own names; a flag named after a password is no secret
        {u"全一客户密钥=UT-9f3a 账号=UT-CO"_qs, u"全一客户密钥=*** 账号=UT-CO"_qs},
        {u"{\"platformFlag\":\"F00D1\",\"customerCode\":\"0755\"}"_qs,
            u"{\"platformFlag\":\"***\",\"customerCode\":\"0755\"}"_qs},
        {u"GET /token?accessCode=ac-77&t=1"_qs, u"GET /token?accessCode=***&t=1"_qs},
        {u"{\"IsCustomPassword\": true,\"IsKeyOld\":false,\"fbPassword\":\"p\",\"pwdLen\": 8}"_qs,
            u"{\"IsCustomPassword\": true,\"IsKeyOld\":false,\"fbPassword\":\"***\",\"pwdLen\": ***}"_qs},
        // nothing secret
        {u"保存到 /home/shop/files/a.txt，用户 bob@example.com"_qs,
            u"保存到 /home/shop/files/a.txt，用户 bob@example.com"_qs},
        {u"快递单号：SF123，收件人：张三"_qs, u"快递单号：SF123，收件人：张三"_qs},
        {u"name=张三&phone=13800138000&express=ZTO"_qs, u"name=张三&phone=13800138000&express=ZTO"_qs},
        {u"Insert Into t_User(UserName,Pwd) Values(:UserName,:Pwd)"_qs,
            u"Insert Into t_User(UserName,Pwd) Values(:UserName,:Pwd)"_qs},
        {u"the key is missing; token expired"_qs, u"the key is missing; token expired"_qs},
        {u"password="_qs, u"password="_qs},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const QString masked = TBasicTextFileLogUtils::MaskSecrets(c.in);
        EXPECT_EQ(masked, c.out) << c.in.toStdString();
        EXPECT_EQ(TBasicTextFileLogUtils::MaskSecrets(masked), masked) << c.in.toStdString();
    }
}

} // namespace textfilelogtest_detail
