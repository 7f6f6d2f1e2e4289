/*
 * Tests packing and unpacking through TxVclZip on real files in a temporary folder. Archives come
 * either from ZipFiles and ZipSingleFile, or from WriteRawZip, which talks to QuaZip directly to
 * make names that TxVclZip itself would not be asked to write. The results are judged by the files
 * on disk, the returned path or flag, and the error text. Failure cases also check that nothing
 * was left behind or overwritten.
 */
#include "utils/system/xVclZip.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ziptest_detail {

// A file that is missing or cannot be opened gives the same empty result as an empty file; use
// QFile::exists where the difference matters.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders and replaces an existing file. It returns void because the ASSERT
// macros need that; a failed one leaves this helper but does not end the calling test.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct RawEntry {
    QString name;
    QByteArray data;
};

// An archive written entry by entry, names stored as given (GBK without the
// UTF-8 mark unless utf8), as other zip programs make them.
void WriteRawZip(const QString& path, const QList<RawEntry>& entries, bool utf8 = false)
{
    // The name encoding is set before the first entry is opened, because a name is encoded at the
    // moment its entry is written.
    QuaZip zip(path);
    if (!utf8)
        zip.setFileNameCodec("GBK");
    zip.setUtf8Enabled(utf8);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const RawEntry& e : entries) {
        QuaZipFile f(&zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name)));
        f.write(e.data);
        // An entry has to be closed before the next one is opened, since the archive is written as
        // one stream.
        f.close();
    }
    // Closing writes the directory of entries at the end; without it the file is not a readable
    // zip.
    zip.close();
}

} // namespace ziptest_detail

class ZipTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so its own folder, which is deleted with its
    // contents when the test ends.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Three source files, one with a Chinese name and binary content.
    void MakeSources(TStringList& files)
    {
        // 70000 bytes is more than 64 KiB, and the pattern runs through all values from 0 to 250,
        // so zero bytes and bytes above 127 are both covered.
        QByteArray binary;
        for (int i = 0; i < 70000; ++i)
            binary.append(char(i * 7 % 251));
        ziptest_detail::WriteAll(Path(u"src/a.txt"_qs), "alpha");
        ziptest_detail::WriteAll(Path(u"src/运单.dat"_qs), binary);
        ziptest_detail::WriteAll(Path(u"src/empty.txt"_qs), QByteArray());
        // The order counts: tests refer to these entries by index, and a.txt must be the first
        // file in the archive.
        files.Clear();
        files.Add(Path(u"src/a.txt"_qs));
        files.Add(Path(u"src/运单.dat"_qs));
        files.Add(Path(u"src/empty.txt"_qs));
    }
};

TEST_F(ZipTest, PacksAndUnpacksWithAndWithoutPassword)
{
    TStringList files;
    MakeSources(files);
    // An empty password packs without encryption; the last one checks that text outside ASCII
    // gives the same key on both sides.
    for (const QString& password : {QString(), u"secret"_qs, u"密码123"_qs}) {
        const QString zip = Path(u"out.zip"_qs);
        const QString out = Path(u"unpacked"_qs);
        // Each round packs over the same archive, but the unpacked files are removed first, so
        // results of an earlier round cannot satisfy the comparison.
        QDir(out).removeRecursively();
        ASSERT_TRUE(TxVclZip::ZipFiles(files, zip, password));
        QString error;
        ASSERT_TRUE(TxVclZip::UnZipAllFilesToDir(zip, out, password, error)) << error.toStdString();
        EXPECT_EQ(error, QString());
        for (const QString& name : {u"a.txt"_qs, u"运单.dat"_qs, u"empty.txt"_qs}) {
            // Files listed by full path are stored under their bare names, so src/a.txt comes out
            // directly in the target folder.
            EXPECT_EQ(ziptest_detail::ReadAll(out + u"/"_qs + name),
                ziptest_detail::ReadAll(Path(u"src/"_qs) + name))
                << name.toStdString();
        }
    }
}

TEST_F(ZipTest, WrongPasswordUnpacksNothing)
{
    TStringList files;
    MakeSources(files);
    files.Delete(2); // an empty file is stored unencrypted: nothing to protect
    const QString zip = Path(u"locked.zip"_qs);
    ASSERT_TRUE(TxVclZip::ZipFiles(files, zip, u"right"_qs));
    // Giving no password for a locked archive must fail just like giving a wrong one.
    for (const QString& wrong : {u"wrong"_qs, QString()}) {
        const QString out = Path(u"out"_qs);
        QString error;
        EXPECT_FALSE(TxVclZip::UnZipAllFilesToDir(zip, out, wrong, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(zip, out, wrong, error), QString());
        EXPECT_FALSE(error.isEmpty());
        // A failed attempt must leave no half-written file. The list is also empty if the folder
        // was never created.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << wrong.toStdString();
    }
}

TEST_F(ZipTest, MissingSourceWritesNoArchive)
{
    TStringList files;
    MakeSources(files);
    // Replaces the second of three files, so the failure comes between two good ones and must
    // still leave no archive.
    files.SetStrings(1, Path(u"src/missing.dat"_qs));
    const QString zip = Path(u"out.zip"_qs);
    QString error;
    EXPECT_FALSE(TxVclZip::ZipFiles(files, zip, QString(), error));
    EXPECT_TRUE(error.contains(u"missing.dat"_qs));
    EXPECT_FALSE(QFile::exists(zip));

    // An archive already there is left as it was.
    ziptest_detail::WriteAll(zip, "previous");
    EXPECT_FALSE(TxVclZip::ZipFiles(files, zip, QString()));
    EXPECT_EQ(ziptest_detail::ReadAll(zip), QByteArray("previous"));

    // An empty list is a failure too, and does not produce an archive without entries.
    EXPECT_FALSE(TxVclZip::ZipFiles(TStringList(), Path(u"none.zip"_qs), QString()));
    EXPECT_FALSE(QFile::exists(Path(u"none.zip"_qs)));
    EXPECT_FALSE(TxVclZip::ZipSingleFile(Path(u"src/missing.dat"_qs), Path(u"none.zip"_qs), QString()));
    EXPECT_FALSE(QFile::exists(Path(u"none.zip"_qs)));
}

TEST_F(ZipTest, EmptyArchive)
{
    const QString zip = Path(u"empty.zip"_qs);
    // A zip without entries consists only of its end record: the 4 signature bytes and 18 zero
    // bytes, 22 in all.
    ziptest_detail::WriteAll(zip, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    QString error;
    EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(zip, Path(u"out"_qs), QString(), error), QString());
    EXPECT_EQ(error, u"zip内文件个数为0"_qs);
    EXPECT_FALSE(TxVclZip::UnZipAllFilesToDir(zip, Path(u"out"_qs), QString()));

    EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(Path(u"nothing.zip"_qs), Path(u"out"_qs), QString(), error),
        QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ZipTest, EntriesLeavingTheTargetFolderAreRefused)
{
    // The names climb out directly, climb out after going down (one level down, two up), use
    // backslashes, or are absolute in Unix or Windows style.
    const QString evilNames[]
        = {u"../evil"_qs, u"sub/../../evil"_qs, u"..\\evil"_qs, Path(u"abs_evil"_qs), u"C:\\evil"_qs};
    for (const QString& evil : evilNames) {
        const QString zip = Path(u"evil.zip"_qs);
        // The target lies two levels deep, so a "../evil" that got through would land in box,
        // still inside the temporary folder, where the checks below look for it.
        const QString out = Path(u"box/out"_qs);
        // The good entry comes first, so names have to be checked before anything is written;
        // checking while unpacking would already have left good.txt behind.
        ziptest_detail::WriteRawZip(zip, {{u"good.txt"_qs, "fine"}, {evil, "bad"}});
        QString error;
        EXPECT_FALSE(TxVclZip::UnZipAllFilesToDir(zip, out, QString(), error)) << evil.toStdString();
        EXPECT_TRUE(error.contains(evil)) << error.toStdString();
        // Asking for the first file alone is refused as well, although that entry is harmless.
        EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(zip, out, QString(), error), QString());
        // Refused whole: not even the harmless entry is written.
        EXPECT_FALSE(QFile::exists(out + u"/good.txt"_qs));
        EXPECT_FALSE(QFile::exists(Path(u"box/evil"_qs)));
        EXPECT_FALSE(QFile::exists(Path(u"evil"_qs)));
        EXPECT_FALSE(QFile::exists(Path(u"abs_evil"_qs)));
    }
}

TEST_F(ZipTest, ReadsNamesOfOtherZipPrograms)
{
    // GBK names without the UTF-8 mark, "\" as separator, a folder entry first.
    const QString zip = Path(u"windows.zip"_qs);
    ziptest_detail::WriteRawZip(zip, {{u"单据/"_qs, QByteArray()}, {u"单据\\发货单.txt"_qs, "ok"}});
    QString error;
    const QString out = Path(u"out"_qs);
    ASSERT_TRUE(TxVclZip::UnZipAllFilesToDir(zip, out, QString(), error)) << error.toStdString();
    // The backslash in the entry name has become a folder level, and the GBK bytes have been read
    // back as the right Chinese text.
    EXPECT_EQ(ziptest_detail::ReadAll(out + u"/单据/发货单.txt"_qs), QByteArray("ok"));

    const QString utf8Zip = Path(u"utf8.zip"_qs);
    ziptest_detail::WriteRawZip(utf8Zip, {{u"收件人.txt"_qs, "x"}}, true);
    // The target folder may be given with backslashes; the returned path has forward slashes
    // throughout.
    QString outDir = out;
    outDir.replace(u'/', u'\\');
    EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(utf8Zip, outDir, QString()), out + u"/收件人.txt"_qs);
}

TEST_F(ZipTest, FirstFileToDirAndToFile)
{
    TStringList files;
    MakeSources(files);
    // The archive gets a folder of its own, so that a file unpacked beside it can be told from the
    // sources.
    const QString zip = Path(u"pack/out.zip"_qs);
    QDir().mkpath(Path(u"pack"_qs));
    ASSERT_TRUE(TxVclZip::ZipFiles(files, zip, u"pw"_qs));

    QString error;
    EXPECT_EQ(
        TxVclZip::UnZipFirstFile_ToDir(zip, Path(u"first"_qs), u"pw"_qs, error), Path(u"first/a.txt"_qs));
    EXPECT_EQ(error, QString());

    const QString target = Path(u"moved/first.txt"_qs);
    QDir().mkpath(Path(u"moved"_qs));
    ASSERT_TRUE(TxVclZip::UnZipFirstFile_ToFile(zip, target, u"pw"_qs, error)) << error.toStdString();
    EXPECT_EQ(ziptest_detail::ReadAll(target), QByteArray("alpha"));
    // The file is first unpacked next to the archive under its entry name and then moved to the
    // target, so after a success no a.txt remains there.
    EXPECT_FALSE(QFile::exists(Path(u"pack/a.txt"_qs)));

    // The target exists now: the move fails and the unpacked file stays beside the archive.
    EXPECT_FALSE(TxVclZip::UnZipFirstFile_ToFile(zip, target, u"pw"_qs, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(Path(u"pack/a.txt"_qs)));
}

TEST_F(ZipTest, FoldersArePackedWithTheirContents)
{
    ziptest_detail::WriteAll(Path(u"data/Log/1.log"_qs), "one");
    ziptest_detail::WriteAll(Path(u"data/top.txt"_qs), "top");
    ziptest_detail::WriteAll(Path(u"single.txt"_qs), "single");
    TStringList files;
    // A folder is stored under its own name with everything below it, so data/Log/1.log keeps its
    // levels, while a single file goes to the top of the archive.
    files.Add(Path(u"data"_qs));
    files.Add(Path(u"single.txt"_qs));
    const QString zip = Path(u"folder.zip"_qs);
    ASSERT_TRUE(TxVclZip::ZipFiles(files, zip, QString()));
    ASSERT_TRUE(TxVclZip::UnZipAllFilesToDir(zip, Path(u"out"_qs), QString()));
    EXPECT_EQ(ziptest_detail::ReadAll(Path(u"out/data/Log/1.log"_qs)), QByteArray("one"));
    EXPECT_EQ(ziptest_detail::ReadAll(Path(u"out/data/top.txt"_qs)), QByteArray("top"));
    EXPECT_EQ(ziptest_detail::ReadAll(Path(u"out/single.txt"_qs)), QByteArray("single"));

    // The single-file form also drops the source path and returns to the same name when unpacked.
    ASSERT_TRUE(TxVclZip::ZipSingleFile(Path(u"single.txt"_qs), Path(u"one.zip"_qs), u"x"_qs));
    EXPECT_EQ(TxVclZip::UnZipFirstFile_ToDir(Path(u"one.zip"_qs), Path(u"one"_qs), u"x"_qs),
        Path(u"one/single.txt"_qs));
}
