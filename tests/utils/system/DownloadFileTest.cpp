/*
 * Runs TxFile::DownloadFile against a local server and checks what is left on disk afterwards. The
 * fixture starts a server with a large body, a redirect to it and a 404, and each test downloads
 * into a fresh temporary folder. The last argument of the call decides the fate of an existing
 * target: with false it survives a failed download, with true it is deleted before anything is
 * requested.
 */
#include "utils/system/xFile.h"

#include "support/FakeHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace downloadfiletest_detail {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace downloadfiletest_detail

class DownloadFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // folder and the server.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.start());
        // A body large enough to arrive in many pieces.
        for (int i = 0; i < 200000; ++i)
            big += char('a' + i % 26);
        FakeHttpResponse r = FakeHttpResponse::bytes(200, big, "application/octet-stream");
        // Chunked sending gives no total length up front, so the client has to find the end of the
        // body from the chunks.
        r.chunked = true;
        server.on("GET", "/big.bin", r);
        server.on(
            "GET", "/old.bin", FakeHttpResponse::text(302, QString()).withHeader("Location", "/big.bin"));
        server.on("GET", "/missing.bin", FakeHttpResponse::text(404, u"not here"_qs));
    }
    QTemporaryDir dir;
    FakeHttpServer server;
    QByteArray big;
};

TEST_F(DownloadFile, WritesTheBodyAndCreatesFolders)
{
    // None of a, b or c exists yet, and the file name is not ASCII.
    const QString target = dir.filePath(u"a/b/c/下载.bin"_qs);
    ASSERT_TRUE(TxFile::DownloadFile(server.url(u"/big.bin"_qs), target, false));
    EXPECT_EQ(downloadfiletest_detail::ReadAll(target), big);

    // Redirects are followed.
    const QString other = dir.filePath(u"other.bin"_qs);
    ASSERT_TRUE(TxFile::DownloadFile(server.url(u"/old.bin"_qs), other, false));
    EXPECT_EQ(downloadfiletest_detail::ReadAll(other), big);
}

TEST_F(DownloadFile, FailureLeavesNoPartialFileAndKeepsTheOldOne)
{
    const QString fresh = dir.filePath(u"fresh.bin"_qs);
    EXPECT_FALSE(TxFile::DownloadFile(server.url(u"/missing.bin"_qs), fresh, false));
    EXPECT_FALSE(QFile::exists(fresh));

    const QString old = dir.filePath(u"old.txt"_qs);
    ASSERT_TRUE(downloadfiletest_detail::WriteAll(old, "old content"));
    EXPECT_FALSE(TxFile::DownloadFile(server.url(u"/missing.bin"_qs), old, false));
    EXPECT_EQ(downloadfiletest_detail::ReadAll(old), "old content");

    FakeHttpResponse drop;
    // The connection ends with no status line at all, unlike the 404 above, which is a complete
    // answer.
    drop.closeWithoutAnswer = true;
    server.on("GET", "/drop", drop);
    EXPECT_FALSE(TxFile::DownloadFile(server.url(u"/drop"_qs), old, false));
    EXPECT_EQ(downloadfiletest_detail::ReadAll(old), "old content");
    // Only old.txt may remain after three failed downloads. Hidden files are listed too, so a
    // temporary with a dot name would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
}

TEST_F(DownloadFile, DeletesTheOldFileFirstWhenAsked)
{
    const QString target = dir.filePath(u"t.bin"_qs);
    ASSERT_TRUE(downloadfiletest_detail::WriteAll(target, "old"));
    ASSERT_TRUE(TxFile::DownloadFile(server.url(u"/big.bin"_qs), target, true));
    EXPECT_EQ(downloadfiletest_detail::ReadAll(target), big);

    // The old file is gone even when the download then fails.
    EXPECT_FALSE(TxFile::DownloadFile(server.url(u"/missing.bin"_qs), target, true));
    EXPECT_FALSE(QFile::exists(target));

    // Something at that path that cannot be deleted: false, nothing fetched.
    const QString blocked = dir.filePath(u"blocked"_qs);
    // The inner folder makes "blocked" a folder that is not empty, which a plain file delete
    // cannot remove.
    ASSERT_TRUE(QDir().mkpath(blocked + u"/inner"_qs));
    // Sets the count back, since the earlier downloads in this test were recorded; zero then
    // proves that no request went out.
    server.clearRequests();
    EXPECT_FALSE(TxFile::DownloadFile(server.url(u"/big.bin"_qs), blocked, true));
    EXPECT_EQ(server.requestCount(), 0);
}
