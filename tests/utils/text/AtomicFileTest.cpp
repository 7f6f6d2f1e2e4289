#include "utils/text/AtomicFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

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

// A copy, and a write, that cannot be finished (a full disk, no folder) keep
// the file that was there and say why in a shop's words; a whole copy takes
// the source's bytes.
TEST(AtomicFile, AFailedCopyOrWriteKeepsTheOldFileAndSaysWhyInChinese)
{
    using atomicfiletest_detail::Contents;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("新图片.jpg"));
    const QByteArray big(64 * 1024, 'n');
    ASSERT_TRUE(TAtomicFile::WriteBytes(source, big));
    const QString target = dir.filePath(QStringLiteral("图片.jpg"));

    struct Case {
        const char* What;
        bool Copy;
        bool Full;
        QString Path;
        QString Reason;
    };
    const Case cases[] {
        {"a copy on a full disk", true, true, target, QStringLiteral("磁盘空间不足")},
        {"a write on a full disk", false, true, target, QStringLiteral("磁盘空间不足")},
        {"a copy into no folder", true, false, dir.filePath(QStringLiteral("无/图片.jpg")),
            QStringLiteral("保存的文件夹不存在")},
        {"a write into no folder", false, false, dir.filePath(QStringLiteral("无/图片.jpg")),
            QStringLiteral("保存的文件夹不存在")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(TAtomicFile::WriteBytes(target, "old"));
        QString reason;
        bool done = true;
        {
            std::unique_ptr<filesizelimit::FileSizeLimit> full;
            if (c.Full)
                full = std::make_unique<filesizelimit::FileSizeLimit>(4096);
            done = c.Copy ? TAtomicFile::CopyFile(source, c.Path, &reason)
                          : TAtomicFile::WriteBytes(c.Path, big, false, &reason);
        }
        EXPECT_FALSE(done);
        EXPECT_TRUE(reason.startsWith(c.Reason)) << reason.toStdString();
        EXPECT_EQ(Contents(target), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        const QString told = TAtomicFile::NotSavedText(QStringLiteral("图片"), c.Path, reason);
        EXPECT_EQ(told.endsWith(QStringLiteral("原来的文件保持不变。")), c.Path == target)
            << told.toStdString();
    }

    QString reason;
    EXPECT_TRUE(TAtomicFile::CopyFile(source, target, &reason)) << reason.toStdString();
    EXPECT_EQ(Contents(target), big);
    EXPECT_FALSE(TAtomicFile::CopyFile(target, target, &reason));
    EXPECT_EQ(Contents(target), big);
}
