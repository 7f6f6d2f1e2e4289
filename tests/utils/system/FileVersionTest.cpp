/*
 * Builds small Windows program images byte by byte and checks what the version functions of TxFile
 * read from them. Little-endian writers fill the headers, Node nests the version tree, VersionInfo
 * completes it, Pe wraps it into an image and the fixture saves it in a temporary folder. The
 * tests cover both header layouts, absent fields, cut or damaged images, and the running program,
 * whose version comes from QCoreApplication instead of a resource.
 */
#include "utils/system/xFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fileversiontest_detail {

// Overwrites two bytes in place, low byte first, so the array must already reach past at + 1.
void PutU16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Low half first: 0xFEEF04BD is stored as BD 04 EF FE.
void PutU32(QByteArray& b, qsizetype at, quint32 v)
{
    PutU16(b, at, static_cast<quint16>(v & 0xFFFF));
    PutU16(b, at + 2, static_cast<quint16>(v >> 16));
}

// Two bytes per UTF-16 unit, low byte first, then a two-byte terminator, so "8.1" takes 8 bytes.
QByteArray Utf16z(const QString& s)
{
    QByteArray b;
    for (const QChar c : s) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b + QByteArray(2, '\0');
}

void Pad4(QByteArray& b)
{
    while (b.size() % 4)
        b.append('\0');
}

// One node of the version information: length, value length, type, key, value, children.
QByteArray Node(const QString& key, const QByteArray& value, quint16 valueLength, quint16 type,
    const QList<QByteArray>& children = {})
{
    // Room for the three 16-bit header fields; the length can be filled in only after the value
    // and children are appended.
    QByteArray b(6, '\0');
    b += Utf16z(key);
    Pad4(b);
    b += value;
    for (const QByteArray& child : children) {
        // Padding goes in front of a child, not behind it, so the length written below leaves out
        // any padding after the last child.
        Pad4(b);
        b += child;
    }
    PutU16(b, 0, static_cast<quint16>(b.size()));
    PutU16(b, 2, valueLength);
    PutU16(b, 4, type);
    return b;
}

QByteArray Text(const QString& name, const QString& value)
{
    // Text values give their length in characters with the terminator, 4 for "8.1", while binary
    // values such as the 52-byte fixed part give bytes.
    return Node(name, Utf16z(value), static_cast<quint16>(value.size() + 1), 1);
}

// The two numbers hold four 16-bit parts, high half first: 0x00010002 and 0x00030004 mean 1.2.3.4.
// They are stored twice, as file version and as product version.
QByteArray VersionInfo(quint32 ms, quint32 ls, const QString& table, const QList<QByteArray>& strings)
{
    QByteArray fixed(52, '\0');
    PutU32(fixed, 0, 0xFEEF04BD);
    PutU32(fixed, 4, 0x10000);
    PutU32(fixed, 8, ms);
    PutU32(fixed, 12, ls);
    PutU32(fixed, 16, ms);
    PutU32(fixed, 20, ls);
    const QByteArray stringTable = Node(table, {}, 0, 1, strings);
    const QByteArray stringInfo = Node(u"StringFileInfo"_qs, {}, 0, 1, {stringTable});
    // The four bytes are the words 0x0409 and 0x04E4. They stay the same whatever name the string
    // table is given.
    const QByteArray varInfo
        = Node(u"VarFileInfo"_qs, {}, 0, 1, {Node(u"Translation"_qs, "\x09\x04\xE4\x04", 4, 0)});
    return Node(u"VS_VERSION_INFO"_qs, fixed, 52, 0, {stringInfo, varInfo});
}

// A program image with one resource section holding the version information.
QByteArray Pe(const QByteArray& versionInfo, bool pe32Plus)
{
    QByteArray file(0x200, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    // The field at 0x3C points to the signature at 0x40. The file header follows at 0x44 and the
    // optional header at 0x58.
    PutU32(file, 0x3C, 0x40);
    file.replace(0x40, 4, QByteArray("PE\0\0", 4));
    PutU16(file, 0x44, pe32Plus ? 0x8664 : 0x14C);
    PutU16(file, 0x46, 1); // sections
    const int optionalSize = pe32Plus ? 240 : 224;
    PutU16(file, 0x54, static_cast<quint16>(optionalSize));
    const int optional = 0x58;
    PutU16(file, optional, pe32Plus ? 0x20B : 0x10B);
    // PE32+ has wider fields, so its directory count sits 16 bytes later. The resource entry is
    // the third of 8 bytes each: for PE32 it lands at 0x58 + 92 + 4 + 16 = 0xC8.
    const int countAt = pe32Plus ? 108 : 92;
    PutU32(file, optional + countAt, 16);
    const int resourceDir = optional + countAt + 4 + 2 * 8;

    // Three directories with one entry each, 0x18 bytes long, stand at 0, 0x18 and 0x30; the data
    // entry is at 0x48 and the version data at 0x58.
    QByteArray rsrc(0x58, '\0');
    PutU16(rsrc, 0x0E, 1);
    PutU32(rsrc, 0x10, 16); // RT_VERSION
    // The high bit says that the offset leads to another directory. The language entry lacks it
    // and so leads to the data entry.
    PutU32(rsrc, 0x14, 0x80000000u | 0x18);
    PutU16(rsrc, 0x18 + 0x0E, 1);
    PutU32(rsrc, 0x18 + 0x10, 1);
    PutU32(rsrc, 0x18 + 0x14, 0x80000000u | 0x30);
    PutU16(rsrc, 0x30 + 0x0E, 1);
    PutU32(rsrc, 0x30 + 0x10, 0x409);
    PutU32(rsrc, 0x30 + 0x14, 0x48);
    // Unlike the directory offsets, which count from the section start, this is an address in the
    // loaded image.
    PutU32(rsrc, 0x48, 0x1000 + 0x58);
    PutU32(rsrc, 0x4C, static_cast<quint32>(versionInfo.size()));
    rsrc += versionInfo;

    PutU32(file, resourceDir, 0x1000);
    PutU32(file, resourceDir + 4, static_cast<quint32>(rsrc.size()));
    const int section = optional + optionalSize;
    file.replace(section, 5, ".rsrc");
    // Rounds up to a multiple of 0x200: 0x258 bytes become 0x400.
    const quint32 raw = static_cast<quint32>((rsrc.size() + 0x1FF) & ~0x1FF);
    PutU32(file, section + 8, static_cast<quint32>(rsrc.size()));
    PutU32(file, section + 12, 0x1000);
    PutU32(file, section + 16, raw);
    // Address 0x1000 maps to file offset 0x200, so the version data at address 0x1058 is found at
    // 0x258 in the file.
    PutU32(file, section + 20, 0x200);
    rsrc.resize(raw, '\0');
    return file + rsrc;
}

// One string for each field the first test compares, each with its own value so that mixed-up
// fields show. The company name goes beyond ASCII.
QList<QByteArray> AllStrings()
{
    return {Text(u"CompanyName"_qs, u"示例公司"_qs), Text(u"FileDescription"_qs, u"Printer"_qs),
        Text(u"FileVersion"_qs, u"1.2.3.4"_qs), Text(u"InternalName"_qs, u"pp"_qs),
        Text(u"LegalCopyright"_qs, u"(c)"_qs), Text(u"LegalTradeMarks"_qs, u"tm"_qs),
        Text(u"OriginalFileName"_qs, u"pp.exe"_qs), Text(u"ProductName"_qs, u"ParcelPrinter"_qs),
        Text(u"ProductVersion"_qs, u"8.1"_qs)};
}

class FileVersion : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString Save(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp.path() + QLatin1Char('/') + name;
        QFile f(path);
        // Opening for writing truncates, so a name can be reused. ASSERT_TRUE cannot stand in a
        // function that returns a value, hence EXPECT_TRUE.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }
    QTemporaryDir tmp;
};

} // namespace fileversiontest_detail

using fileversiontest_detail::AllStrings;
using fileversiontest_detail::FileVersion;
using fileversiontest_detail::Pe;
using fileversiontest_detail::PutU32;
using fileversiontest_detail::Text;
using fileversiontest_detail::VersionInfo;

TEST_F(FileVersion, ReadsTheVersionResourceOfProgramFiles)
{
    for (const bool plus : {false, true}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        const QString exe = Save(
            u"app.exe"_qs, Pe(VersionInfo(0x00010002, 0x00030004, u"040904E4"_qs, AllStrings()), plus));
        TFileVersionInfo info;
        ASSERT_TRUE(TxFile::GetExeVersionInfo(exe, info));
        EXPECT_EQ(info.ProductName, u"ParcelPrinter"_qs);
        EXPECT_EQ(info.ProductVersion, u"8.1"_qs);
        EXPECT_EQ(info.FileDescription, u"Printer"_qs);
        EXPECT_EQ(info.LegalCopyright, u"(c)"_qs);
        EXPECT_EQ(info.FileVersion, u"1.2.3.4"_qs);
        EXPECT_EQ(info.CompanyName, u"示例公司"_qs);
        EXPECT_EQ(info.LegalTradeMarks, u"tm"_qs);
        EXPECT_EQ(info.InternalName, u"pp"_qs);
        EXPECT_EQ(info.OriginalFileName, u"pp.exe"_qs);
        EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion(exe), u"1.2.3.4"_qs);
        EXPECT_EQ(TxFile::GetExeVersionInfo_ProductVersion(exe), u"8.1"_qs);
        EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(exe), u"1.2.3.4"_qs);
    }
    // Without strings the result can come only from the fixed numbers. The halves 0xFFFF, 0,
    // 0x000A and 0xFFFF also show that parts are unsigned.
    const QString wide
        = Save(u"wide.exe"_qs, Pe(VersionInfo(0xFFFF0000, 0x000AFFFF, u"040904e4"_qs, {}), false));
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(wide), u"65535.0.10.65535"_qs);
}

TEST_F(FileVersion, FieldsNotFoundKeepTheirValues)
{
    // Only the table "040904E4" is read.
    const QString exe = Save(u"cn.exe"_qs,
        Pe(VersionInfo(0x00020000, 0, u"080404B0"_qs, {Text(u"ProductName"_qs, u"其他"_qs)}), false));
    TFileVersionInfo info;
    info.ProductName = u"keep"_qs;
    // Finding the resource is enough for success, even when its string table is not the one read.
    EXPECT_TRUE(TxFile::GetExeVersionInfo(exe, info));
    EXPECT_EQ(info.ProductName, u"keep"_qs);
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion(exe), QString());
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(exe), u"2.0.0.0"_qs);

    const QString partial = Save(u"partial.exe"_qs,
        Pe(VersionInfo(0, 0, u"040904E4"_qs, {Text(u"ProductVersion"_qs, u"9.9"_qs)}), false));
    // The same info goes through a second file: the field present there is replaced, the absent
    // one still holds "keep".
    info.ProductVersion = u"old"_qs;
    EXPECT_TRUE(TxFile::GetExeVersionInfo(partial, info));
    EXPECT_EQ(info.ProductVersion, u"9.9"_qs);
    EXPECT_EQ(info.ProductName, u"keep"_qs);
}

TEST_F(FileVersion, FilesWithoutVersionResourceAndDamagedImages)
{
    TFileVersionInfo info;
    // Every failing call below gets this same object, so one changed field would show at the next
    // check.
    info.FileVersion = u"untouched"_qs;
    const QString text
        = Save(u"plain.txt"_qs, "not a program at all, but long enough to be read as one maybe......");
    EXPECT_FALSE(TxFile::GetExeVersionInfo(text, info));
    EXPECT_FALSE(TxFile::GetExeVersionInfo(tmp.path() + u"/missing.exe"_qs, info));
    EXPECT_FALSE(TxFile::GetExeVersionInfo(tmp.path(), info));
    EXPECT_EQ(info.FileVersion, u"untouched"_qs);
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(text), QString());

    // Every cut of a good image and a few broken offsets are read safely.
    const QByteArray version = VersionInfo(0x00010002, 0x00030004, u"040904E4"_qs, AllStrings());
    const QByteArray good = Pe(version, false);
    const qsizetype dataEnd = 0x200 + 0x58 + version.size(); // the rest is section padding
    // Cuts stop at dataEnd because a cut inside the padding would still hold the whole resource.
    for (qsizetype n = 0; n < dataEnd; n += 7) {
        const QString cut = Save(u"cut.exe"_qs, good.left(n));
        EXPECT_FALSE(TxFile::GetExeVersionInfo(cut, info)) << n;
        EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(cut), QString()) << n;
    }
    EXPECT_EQ(info.FileVersion, u"untouched"_qs);

    QByteArray farHeader = good;
    PutU32(farHeader, 0x3C, 0x7FFFFFF0);
    EXPECT_FALSE(TxFile::GetExeVersionInfo(Save(u"far.exe"_qs, farHeader), info));
    QByteArray hugeData = good;
    // Added to an offset in 32 bits this size would wrap: 0x258 + 0xFFFFFFF0 gives 0x248, which
    // looks like a valid end.
    PutU32(hugeData, 0x200 + 0x4C, 0xFFFFFFF0); // the version data's size
    EXPECT_FALSE(TxFile::GetExeVersionInfo(Save(u"huge.exe"_qs, hugeData), info));
    QByteArray loop = good;
    // Offset 0 with the directory bit: following it finds the root again at the next level instead
    // of a data entry.
    PutU32(loop, 0x200 + 0x14, 0x80000000u); // the type entry points back at the root
    EXPECT_FALSE(TxFile::GetExeVersionInfo(Save(u"loop.exe"_qs, loop), info));
    EXPECT_EQ(info.FileVersion, u"untouched"_qs);
}

TEST_F(FileVersion, TheRunningProgramReportsTheApplicationVersion)
{
    const QString self = QCoreApplication::applicationFilePath();
    // The application version is global to the process, so it is put back at the end for the other
    // tests.
    const QString before = QCoreApplication::applicationVersion();
    TFileVersionInfo info;

    QCoreApplication::setApplicationVersion(QString());
    EXPECT_FALSE(TxFile::GetExeVersionInfo(self, info));
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(self), QString());

    QCoreApplication::setApplicationVersion(u"8.1.12"_qs);
    EXPECT_TRUE(TxFile::GetExeVersionInfo(self, info));
    EXPECT_EQ(info.FileVersion, u"8.1.12"_qs);
    EXPECT_EQ(info.ProductVersion, u"8.1.12"_qs);
    // A missing fourth part counts as 0. Text that is not made of numbers, as below, gives an
    // empty result here but is handed back unchanged by BuildVersion.
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(self), u"8.1.12.0"_qs);
    QCoreApplication::setApplicationVersion(u"8.1-beta"_qs);
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion2(self), QString());
    EXPECT_EQ(TxFile::GetExeVersionInfo_BuildVersion(self), u"8.1-beta"_qs);

    // Another copy of the program is not the running one.
    const QString copy = tmp.path() + u"/copy"_qs;
    ASSERT_TRUE(QFile::copy(self, copy));
    // The application version is still set and the bytes are the same, so only the path tells the
    // copy from the running program.
    EXPECT_FALSE(TxFile::GetExeVersionInfo(copy, info));
    QCoreApplication::setApplicationVersion(before);
}
