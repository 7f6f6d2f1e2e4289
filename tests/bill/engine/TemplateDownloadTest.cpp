/*
 * Exercises the download of waybill templates and their paper pictures end to end against a local
 * fake HTTP server. The fixture points the program's global slots (service address, program
 * folder, template and company caches, and on request the database) at its own members, and puts
 * the earlier values back afterwards. A test then registers a canned response, calls the
 * downloader and checks what reached the importer, the disk, the caches, the message boxes or the
 * status hook. Two tests without the fixture check URL building and unpacking directly. Importer
 * and status hooks are global too, so tests that replace them restore them.
 */
#include "bill/model/TemplateDownload.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/screens/BillScreensStartup.h"

#include "app/CommonProcedure.h"
#include "app/Software.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/ApplicationHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <gtest/gtest.h>
#include <zlib.h>

namespace templatedownloadtest_detail {

// A zip with one entry, encrypted when a password is given.
QByteArray MakeZip(
    const QString& ADir, const QString& AEntryName, const QByteArray& AData, const QString& APassword)
{
    // The archive stays in ADir as made.zip after the call, and several tests unpack it from there
    // rather than from the returned bytes.
    const QString path = ADir + QStringLiteral("/made.zip");
    QFile::remove(path);
    {
        // The inner scope ends the zip writer before the file is read back, because the archive's
        // central directory is only written on close.
        QuaZip zip(path);
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        QuaZipFile f(&zip);
        // Held in a named variable so that the pointer handed to open() stays valid during the
        // call. An empty password becomes nullptr, which gives a plain entry.
        const QByteArray pw = APassword.toLatin1();
        // The checksum is computed up front because classic zip encryption places part of it in
        // the header that precedes the data. A reader uses that part to notice a wrong password.
        EXPECT_TRUE(
            f.open(QIODevice::WriteOnly, QuaZipNewInfo(AEntryName), pw.isEmpty() ? nullptr : pw.constData(),
                quint32(crc32(0, reinterpret_cast<const Bytef*>(AData.constData()), uInt(AData.size())))));
        f.write(AData);
        f.close();
        zip.close();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Lists plain files only, sorted by name, so results compare directly with a QStringList. A folder
// that does not exist also gives an empty list, so an "is empty" check holds whether or not the
// folder was ever created.
QStringList FilesIn(const QString& ADir)
{
    return QDir(ADir).entryList(QDir::Files, QDir::Name);
}

// The program folder, the maker's service and the database of one test.
class TemplateDownloadTest : public ::testing::Test {
protected:
    // The server starts first because its base URL goes into the service root. Each global is
    // swapped for a fixture member and its old value kept for TearDown. Moving the executable name
    // into programDir makes the temp folder, the jpg folder and the ini file resolve inside this
    // test's own directory.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        // Downloads go through the program's download dialog.
        TBillScreensStartup::Install();
        copyright.ClientRootUrl = server.baseUrl() + QStringLiteral("/svc/");
        previousCopyright = std::exchange(CopyrightSlot(), &copyright);
        previousExe = TApplicationHelper::GetExeName();
        TApplicationHelper::SetExeName(programDir.filePath(QStringLiteral("ParcelPrinter")));
        previousCache = std::exchange(BillTemplateListSlot(), &templates);
        previousCompanies = std::exchange(BillCompanyListSlot(), &companies);
    }
    // Undoes SetUp in reverse order. The slots hold addresses of fixture members, so they must be
    // reset before the fixture is destroyed. The database is put back only if OpenDb got as far as
    // replacing it.
    void TearDown() override
    {
        BillCompanyListSlot() = previousCompanies;
        BillTemplateListSlot() = previousCache;
        TApplicationHelper::SetExeName(previousExe);
        CopyrightSlot() = previousCopyright;
        if (dbOpen)
            SetAnyDB(previousDb);
    }
    // Called only by tests that need real tables. dbOpen is set last, after the swap, so TearDown
    // never restores a previousDb that was not captured.
    void OpenDb()
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        dbOpen = true;
    }
    QString TempDir() const { return programDir.filePath(QStringLiteral("temp")); }

    ScriptedUi ui;
    FakeHttpServer server;
    TCopyright copyright;
    TCopyright* previousCopyright = nullptr;
    QTemporaryDir programDir;
    QTemporaryDir scratch;
    QString previousExe;
    TBillTemplateList templates;
    TBillTemplateList* previousCache = nullptr;
    TBillCompanyList companies;
    TBillCompanyList* previousCompanies = nullptr;
    // Declaration order matters here: members are destroyed in reverse, so db goes before the
    // connection bound to it, and both go before the temporary database they use.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    bool dbOpen = false;
};

} // namespace templatedownloadtest_detail

using namespace templatedownloadtest_detail;

// The first item of a URL is joined with a question mark and later ones with an ampersand. A name
// already present is left alone, value included: TemplateID=3 stays 3 although 7 is passed.
TEST(TemplateDownloadRules, QueryItemsJoinOnceWithQuestionMarkOrAmpersand)
{
    const struct {
        const char* url;
        const char* name;
        const char* expected;
    } cases[] = {
        {"http://h/Qa/DownloadJpg_700", "TemplateID", "http://h/Qa/DownloadJpg_700?TemplateID=7"},
        {"http://h/a?x=1", "TemplateID", "http://h/a?x=1&TemplateID=7"},
        {"http://h/a?TemplateID=3", "TemplateID", "http://h/a?TemplateID=3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TBillTemplateDownload::AddQueryItem(
                      QString::fromUtf8(c.url), QString::fromUtf8(c.name), QStringLiteral("7")),
            QString::fromUtf8(c.expected));
    const QString r = TBillTemplateDownload::AddRandom(QStringLiteral("http://h/a"));
    ASSERT_TRUE(r.startsWith(QStringLiteral("http://h/a?rand=")));
    EXPECT_LT(r.mid(16).toInt(), 10000000);
}

TEST(TemplateDownloadRules,
    UnpackingTakesTheFirstEntryToItsFixedNameAndRefusesWrongPasswordsAndOversizedEntries)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.fdb"));
    const QByteArray data(5000, 'x');
    QString error;

    // The entry is 5000 bytes. The limit of 1 << 20 (1048576) leaves ample room, while 4999
    // further down is one byte too small.
    MakeZip(dir.path(), QStringLiteral("templates_down.fdb"), data, QStringLiteral("pw"));
    ASSERT_TRUE(TBillTemplateDownload::UnzipFirstEntry(
        dir.filePath(QStringLiteral("made.zip")), QStringLiteral("pw"), out, 1 << 20, error))
        << error.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), data);
    f.close();
    // Removed so that the existence check after the two refused calls shows that neither of them
    // left an output file behind.
    QFile::remove(out);

    EXPECT_FALSE(TBillTemplateDownload::UnzipFirstEntry(
        dir.filePath(QStringLiteral("made.zip")), QStringLiteral("wrong"), out, 1 << 20, error));
    EXPECT_FALSE(TBillTemplateDownload::UnzipFirstEntry(
        dir.filePath(QStringLiteral("made.zip")), QStringLiteral("pw"), out, 4999, error));
    // The error string is shared by all calls, so this text belongs to the latest one, the size
    // refusal, and not to the wrong password before it.
    EXPECT_EQ(error, QStringLiteral("压缩文件内的文件过大"));
    EXPECT_FALSE(QFile::exists(out));
    // Whatever the entry's stored name, it lands at the fixed name only.
    for (const QString& name : {QStringLiteral("../evil.fdb"), QStringLiteral("a/../../evil.fdb"),
             QStringLiteral("/etc/evil.fdb"), QStringLiteral("C:/evil.fdb"), QStringLiteral("模板.fdb")}) {
        MakeZip(dir.path(), name, data, QStringLiteral("pw"));
        ASSERT_TRUE(TBillTemplateDownload::UnzipFirstEntry(
            dir.filePath(QStringLiteral("made.zip")), QStringLiteral("pw"), out, 1 << 20, error))
            << name.toStdString() << ": " << error.toStdString();
        QFile unpacked(out);
        ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
        EXPECT_EQ(unpacked.readAll(), data) << name.toStdString();
        unpacked.close();
        QFile::remove(out);
        // With the output deleted, only the archive itself may remain, so an entry that was also
        // written under its stored name in this folder would show up.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("made.zip")})
            << name.toStdString();
    }
    // Both "../evil.fdb" and "a/../../evil.fdb" would resolve to this path, one level above the
    // folder.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).absoluteFilePath(QStringLiteral("../evil.fdb"))));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).absoluteFilePath(QStringLiteral("../../evil.fdb"))));
}

TEST_F(TemplateDownloadTest, CatalogueArchiveIsCheckedUnpackedImportedAndTheCachesReload)
{
    OpenDb();
    // Starts the database without ordinary templates, so the single cached one expected below can
    // only come from the importer.
    ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID > 0"));
    // Any bytes will do, since the replaced importer only reads them and never opens them as a
    // database.
    const QByteArray fdb("downloaded database file");
    // As the service sends it: the archive alone, no header of ours; its
    // entry under a name of the service's own.
    const QByteArray zip = MakeZip(
        scratch.path(), QStringLiteral("Templates_700.fdb"), fdb, TBillTemplateDownload::ArchivePassword());
    server.on("GET", QStringLiteral("/svc/Qa/DownloadTemplatesZip_700"),
        FakeHttpResponse::bytes(200, zip, "application/zip"));

    // The content is copied during the import because the unpacked file is temporary: the temp
    // folder is expected to be empty once the call returns.
    QByteArray seen;
    auto previous = TBillTemplateDownload::SetImporter([&](QWidget*, const QString& APath) {
        QFile f(APath);
        if (f.open(QIODevice::ReadOnly))
            seen = f.readAll();
        // Stands in for the real import by inserting one template of kind 1001 into the test
        // database. The cache count checked below shows that the lists were reloaded afterwards.
        TBillTemplate t;
        t.BillID = 1001;
        t.TemplateName = QStringLiteral("中通快递单");
        return t.DB_Insert();
    });
    EXPECT_TRUE(TBillTemplateDownload::Check_HasTemplateByBillID(nullptr, 1001));
    TBillTemplateDownload::SetImporter(previous);

    EXPECT_EQ(seen, fdb);
    ASSERT_EQ(templates.Count(), 1);
    EXPECT_EQ(templates.Items(0)->TemplateName, QStringLiteral("中通快递单"));
    EXPECT_TRUE(FilesIn(TempDir()).isEmpty()) << FilesIn(TempDir()).join(',').toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty());
    ASSERT_EQ(server.requestCount(), 1);
    // The request carries a random query item, which makes each download URL differ.
    EXPECT_FALSE(server.lastRequest().queryValue(QStringLiteral("rand")).isEmpty());

    // Cached templates of the kind: nothing is downloaded again.
    EXPECT_TRUE(TBillTemplateDownload::Check_HasTemplateByBillID(nullptr, 1001));
    EXPECT_EQ(server.requestCount(), 1);
}

// Covers three failures in a row: a wrong password, bytes that are no zip, and an HTTP 500. The
// importer must stay untouched in all of them, so no database is opened, and each failure must
// produce exactly one message, in that order.
TEST_F(TemplateDownloadTest, ArchiveThatDoesNotUnpackUnderThePasswordIsNeverImported)
{
    bool imported = false;
    auto previous
        = TBillTemplateDownload::SetImporter([&](QWidget*, const QString&) { return imported = true; });
    // Another password's archive, and one that is no zip: code 001.
    const QByteArray other = MakeZip(
        scratch.path(), QStringLiteral("templates_down.fdb"), QByteArray(5000, 'd'), QStringLiteral("other"));
    server.on("GET", QStringLiteral("/svc/Qa/DownloadTemplatesZip_700"),
        FakeHttpResponse::bytes(200, other, "application/zip"));
    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));
    const QByteArray broken("PK not really a zip");
    server.on("GET", QStringLiteral("/svc/Qa/DownloadTemplatesZip_700"),
        FakeHttpResponse::bytes(200, broken, "application/zip"));
    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));

    // The service is down: the download dialog tells why.
    server.on("GET", QStringLiteral("/svc/Qa/DownloadTemplatesZip_700"), FakeHttpResponse::text(500, "busy"));
    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));
    TBillTemplateDownload::SetImporter(previous);

    EXPECT_FALSE(imported);
    ASSERT_EQ(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("下载模板失败，代码001解压缩过程出现问题"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("下载模板失败，代码001解压缩过程出现问题"));
    EXPECT_TRUE(ui.Messages[2].Text.startsWith(
        QStringLiteral("下载失败003，电脑未连接网络或者服务器繁忙，请稍后再试！\r\n")))
        << ui.Messages[2].Text.toStdString();
    EXPECT_TRUE(FilesIn(TempDir()).isEmpty());
}

TEST_F(TemplateDownloadTest, PictureReplacesTheOldOneOnlyWithTheTemplatesCheckCode)
{
    // Both pictures are 22 bytes long and begin with the same four JPEG bytes, so neither length
    // nor file header tells them apart. Only the check code does.
    const QByteArray good("\xFF\xD8\xFF\xE0 published picture");
    const QByteArray bad("\xFF\xD8\xFF\xE0 tampered picture!");
    const QString goodPath = scratch.filePath(QStringLiteral("good.jpg"));
    {
        QFile f(goodPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
    }
    auto t = std::make_unique<TBillTemplate>();
    t->TemplateID = 7;
    t->BillID = 1001;
    t->TemplateName = QStringLiteral("中通快递单");
    // The expected code is calculated from the good file with the program's own function, so the
    // test does not depend on its format.
    t->JpgCrcCode = TCommonProcedure::GetJpgFileCrcCode(goodPath);
    // The list takes ownership with the move, so a raw pointer is kept for the calls below.
    TBillTemplate* tmpl = t.get();
    templates.Add(std::move(t));

    const QString jpgDir = programDir.filePath(QStringLiteral("jpg"));
    QDir().mkpath(jpgDir);
    {
        QFile old(tmpl->JpgFilePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }

    server.on(
        "GET", QStringLiteral("/svc/Qa/DownloadJpg_700"), FakeHttpResponse::bytes(200, bad, "image/jpeg"));
    EXPECT_FALSE(TBillTemplateDownload::DownloadJpg_CopyToJpgDir(nullptr, tmpl));
    // One file in the folder means the rejected download left no partial or renamed copy beside
    // the old picture.
    EXPECT_EQ(FilesIn(jpgDir), QStringList {QFileInfo(tmpl->JpgFilePath()).fileName()});
    QFile kept(tmpl->JpgFilePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old picture"));
    // Closed before the next download replaces the file, and because the same QFile object is
    // opened again to read the new content.
    kept.close();
    EXPECT_EQ(server.lastRequest().queryValue(QStringLiteral("TemplateID")), QStringLiteral("7"));

    server.on(
        "GET", QStringLiteral("/svc/Qa/DownloadJpg_700"), FakeHttpResponse::bytes(200, good, "image/jpeg"));
    EXPECT_TRUE(TBillTemplateDownload::DownloadJpg_CopyToJpgDir(nullptr, tmpl));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), good);
    // Where the waybill frame looks for the paper picture.
    EXPECT_EQ(FilesIn(jpgDir), QStringList {QStringLiteral("0007.jpg")});
    EXPECT_EQ(tmpl->JpgFilePath(), TCommonProcedure::MakeJpgFilePath(7));
    EXPECT_TRUE(FilesIn(TempDir()).isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());

    // A template not in the cache is not fetched.
    TBillTemplate stranger;
    stranger.TemplateID = 99;
    const int before = server.requestCount();
    EXPECT_FALSE(TBillTemplateDownload::DownloadJpg_CopyToJpgDir(nullptr, &stranger));
    EXPECT_EQ(server.requestCount(), before);
}

// A disk that fills while a file is written leaves the file it replaces as
// it was: the downloaded picture (and the user is told why), the unpacked
// template archive and the label preview.
TEST_F(TemplateDownloadTest, AFullDiskLeavesEveryOldFileInPlace)
{
    // A missing file reads as "(none)", so a deleted old file fails the comparison with a clear
    // value.
    const auto read = [](const QString& APath) {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const auto write = [](const QString& APath, const QByteArray& ABytes) {
        QDir().mkpath(QFileInfo(APath).absolutePath());
        QFile f(APath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };

    // The picture a template is printed on.
    const QByteArray published = QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(8000, 'j');
    const QString source = scratch.filePath(QStringLiteral("published.jpg"));
    write(source, published);
    auto t = std::make_unique<TBillTemplate>();
    t->TemplateID = 8;
    t->BillID = 1001;
    t->TemplateName = QStringLiteral("圆通快递单");
    t->JpgCrcCode = TCommonProcedure::GetJpgFileCrcCode(source);
    TBillTemplate* tmpl = t.get();
    templates.Add(std::move(t));
    write(tmpl->JpgFilePath(), "old picture");
    server.on("GET", QStringLiteral("/svc/Qa/DownloadJpg_700"),
        FakeHttpResponse::bytes(200, published, "image/jpeg"));
    {
        filesizelimit::FileSizeLimit full(4000);
        EXPECT_FALSE(TBillTemplateDownload::DownloadJpg_CopyToJpgDir(nullptr, tmpl));
    }
    EXPECT_EQ(read(tmpl->JpgFilePath()), QByteArray("old picture"));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("下载失败005"))) << ui.LastMessage().toStdString();

    // The template archive's database.
    const QString out = scratch.filePath(QStringLiteral("templates_down.fdb"));
    write(out, "old templates");
    MakeZip(
        scratch.path(), QStringLiteral("templates_down.fdb"), QByteArray(9000, 'x'), QStringLiteral("pw"));
    QString error;
    {
        // The permitted entry size of 1 << 20 is far above the 9000 bytes unpacked, so the failure
        // comes from the write and not from the size check.
        filesizelimit::FileSizeLimit full(4000);
        EXPECT_FALSE(TBillTemplateDownload::UnzipFirstEntry(
            scratch.filePath(QStringLiteral("made.zip")), QStringLiteral("pw"), out, 1 << 20, error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(out), QByteArray("old templates"));

    // A label's preview picture.
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(150);
    const QString preview = scratch.filePath(QStringLiteral("label.jpg"));
    write(preview, "old label");
    {
        filesizelimit::FileSizeLimit full(1000);
        EXPECT_FALSE(sheet.SavePreviewJpgToFile(preview));
    }
    EXPECT_EQ(read(preview), QByteArray("old label"));
    // The same call succeeds once the limit is gone, which shows that the earlier failure was due
    // to the full disk and not to the sheet.
    EXPECT_TRUE(sheet.SavePreviewJpgToFile(preview));
    EXPECT_FALSE(QImage(preview).isNull());
}

// The second lookup sees the ini file written in between, so the setting is read afresh and not
// kept from the first call. The inner scope closes the file, flushing it before that lookup.
TEST_F(TemplateDownloadTest, ArchivePasswordIsASettingWithTheBuiltInDefault)
{
    EXPECT_EQ(TBillTemplateDownload::ArchivePassword(), QStringLiteral("574qmk316"));
    {
        QFile ini(programDir.filePath(QStringLiteral("ManualConfig.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Templates]\r\nZipPassword=k3y-2026\r\n");
    }
    EXPECT_EQ(TBillTemplateDownload::ArchivePassword(), QStringLiteral("k3y-2026"));
}

// An unreachable server is reported through the status hook, once for the whole outage: three
// failed calls of two kinds add one line. A server that answers with an error is different,
// because that ends the outage line and shows a message box.
TEST_F(TemplateDownloadTest, UnreachableServiceIsSaidOnceBesideTheWorkAndNeverInABox)
{
    QStringList said;
    auto previous = TBillTemplateDownload::SetStatusHook([&said](const QString& AText) { said << AText; });
    auto t = std::make_unique<TBillTemplate>();
    t->TemplateID = 7;
    t->JpgCrcCode = QStringLiteral("1-2");
    TBillTemplate* tmpl = t.get();
    // The template must be in the cache, otherwise the picture download would be refused before it
    // tried the server.
    templates.Add(std::move(t));
    server.stop(); // nothing listens at the service's address

    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));
    EXPECT_FALSE(TBillTemplateDownload::DownloadJpg_CopyToJpgDir(nullptr, tmpl));
    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(said, QStringList {QStringLiteral("无法连接模板服务器，稍后自动重试")});
    EXPECT_TRUE(FilesIn(TempDir()).isEmpty());

    // The service answers again: the line is taken back.
    ASSERT_TRUE(server.start());
    // The address is read again because a restarted server need not come back on the same port.
    copyright.ClientRootUrl = server.baseUrl() + QStringLiteral("/svc/");
    server.on("GET", QStringLiteral("/svc/Qa/DownloadTemplatesZip_700"), FakeHttpResponse::text(500, "busy"));
    EXPECT_FALSE(TBillTemplateDownload::DownloadZipAndImport(nullptr));
    EXPECT_EQ(said, QStringList({QStringLiteral("无法连接模板服务器，稍后自动重试"), QString()}));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_FALSE(ui.Messages[0].Text.contains(QStringLiteral("not found")));
    // The hook captures the local list by reference, so it must be gone before the test returns.
    TBillTemplateDownload::SetStatusHook(previous);
}
