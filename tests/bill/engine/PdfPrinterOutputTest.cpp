#include "bill/model/PdfPrinterOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Names made from what the user typed stay one file name in the folder.
TEST(PdfPrinterOutput, FileTitlesDropWhatAFileNameCannotHold)
{
    const struct {
        QString Template, Receiver, Title;
    } cases[] = {
        {u"通用快递单 230×127"_qs, u"张三"_qs, u"通用快递单 230×127 - 张三"_qs},
        {u"通用快递单 230×127"_qs, u"  "_qs, u"通用快递单 230×127"_qs},
        {u"a/b\\c"_qs, u"../../etc/passwd"_qs, u"abc - etcpasswd"_qs},
        {u"模板:*?\"<>|"_qs, u"李\t四\n"_qs, u"模板 - 李四"_qs},
        {u"..."_qs, QString(), u"打印"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPdfPrinterOutput::FileTitle(c.Template, c.Receiver), c.Title) << c.Receiver.toStdString();
    EXPECT_LE(TPdfPrinterOutput::FileTitle(QString(200, u'长'), u"张三"_qs).size(), 80);
}

TEST(PdfPrinterOutput, ANewFileNeverReplacesAnExistingOne)
{
    QTemporaryDir dir;
    const QDateTime at(QDate(2026, 12, 14), QTime(15, 30, 12));
    const QString first = TPdfPrinterOutput::NewFilePath(dir.path(), u"通用快递单 - 张三"_qs, at);
    EXPECT_EQ(first, QDir(dir.path()).filePath(u"通用快递单 - 张三 - 20261214-153012.pdf"_qs));
    QStringList made;
    for (int i = 0; i < 3; ++i) {
        const QString path = TPdfPrinterOutput::NewFilePath(dir.path(), u"通用快递单 - 张三"_qs, at);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::NewOnly));
        made << QFileInfo(path).fileName();
    }
    EXPECT_EQ(made,
        (QStringList {u"通用快递单 - 张三 - 20261214-153012.pdf"_qs,
            u"通用快递单 - 张三 - 20261214-153012 (2).pdf"_qs,
            u"通用快递单 - 张三 - 20261214-153012 (3).pdf"_qs}));
    // A title from elsewhere cannot leave the folder either.
    EXPECT_EQ(QFileInfo(TPdfPrinterOutput::NewFilePath(dir.path(), u"../x"_qs, at)).absolutePath(),
        QFileInfo(dir.path()).absoluteFilePath());
}

// A job is written under a temporary name: the final name appears only
// complete, a failed job leaves nothing, and a job still being written
// keeps its name from the next one.
TEST(PdfPrinterOutput, AJobAppearsUnderItsNameOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QDateTime at(QDate(2026, 12, 14), QTime(15, 30, 12));
    const QString done = TPdfPrinterOutput::NewFilePath(dir.path(), u"单"_qs, at);
    const QString part = TPdfPrinterOutput::PartPath(done);
    QFile f(part);
    ASSERT_TRUE(f.open(QIODevice::NewOnly));
    f.write("%PDF-1.4");
    f.close();
    EXPECT_FALSE(QFileInfo::exists(done));
    const QString next = TPdfPrinterOutput::NewFilePath(dir.path(), u"单"_qs, at);
    EXPECT_NE(next, done);

    EXPECT_EQ(TPdfPrinterOutput::FinishPart(part, true), done);
    EXPECT_EQ(QFileInfo(done).size(), 8);
    EXPECT_FALSE(QFileInfo::exists(part));

    const QString failed = TPdfPrinterOutput::PartPath(next);
    QFile g(failed);
    ASSERT_TRUE(g.open(QIODevice::NewOnly));
    g.close();
    EXPECT_EQ(TPdfPrinterOutput::FinishPart(failed, false), QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QFileInfo(done).fileName()});
}
