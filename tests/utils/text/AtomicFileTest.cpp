#include "utils/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace atomicfiletest_detail {

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace atomicfiletest_detail

TEST(AtomicFile, ReplacesTheFileOnlyWhenEverythingWasWritten)
{
    using atomicfiletest_detail::Contents;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("单据.txt"));

    ASSERT_TRUE(TAtomicFile::WriteBytes(path, "old"));
    EXPECT_EQ(Contents(path), "old");

    // A fill that gives up half way leaves the old file and no temporary file.
    const TAtomicFile::Result r = TAtomicFile::Write(path, [](QFileDevice& f) {
        f.write("new, half");
        return false;
    });
    EXPECT_EQ(r, TAtomicFile::Result::Cancelled);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("单据.txt")});

    EXPECT_EQ(TAtomicFile::Write(path, [](QFileDevice& f) { return f.write("new") == 3; }),
        TAtomicFile::Result::Written);
    EXPECT_EQ(Contents(path), "new");

    // No folder to write in: nothing is made, the caller hears of it.
    const QString nowhere = dir.filePath(QStringLiteral("missing/x.txt"));
    EXPECT_EQ(TAtomicFile::Write(nowhere, [](QFileDevice&) { return true; }), TAtomicFile::Result::NotOpened);
    EXPECT_FALSE(TAtomicFile::WriteBytes(QString(), "x"));
}
