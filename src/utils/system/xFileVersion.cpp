// Version information of program files: the version resource of Windows
// program files (PE images), read as a file format with every offset checked,
// and the running program's own name and version.
#include "utils/system/xFile.h"

#include "utils/system/xPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace xfileversion_detail {

// Bounds-checked little-endian reads over untrusted bytes.
struct Bytes {
    const uchar* data = nullptr;
    qint64 size = 0;

    // The count is compared with the room left behind offset instead of adding the two, so a huge
    // value from the file cannot overflow the sum. A count of 0 at offset == size passes.
    bool Has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
    }
    // U16 and U32 check nothing themselves; the caller must have cleared the range with Has first.
    // The bytes 0x34 0x12 read as 0x1234 on any host.
    quint16 U16(qint64 offset) const { return static_cast<quint16>(data[offset] | (data[offset + 1] << 8)); }
    quint32 U32(qint64 offset) const
    {
        return static_cast<quint32>(U16(offset)) | (static_cast<quint32>(U16(offset + 2)) << 16);
    }
};

// In an entry's first field this bit marks a named entry instead of a numeric id; in its second
// field it marks a link to another directory instead of to a data entry.
constexpr quint32 SubdirectoryBit = 0x80000000u;
constexpr quint32 RtVersion = 16;
constexpr quint32 FixedInfoSignature = 0xFEEF04BDu;

// Offset reads the section headers unchecked, so sectionCount * 40 bytes from sections must lie
// inside file before it is called; VersionResource makes sure of that.
struct PeImage {
    Bytes file;
    qint64 sections = 0;
    int sectionCount = 0;

    // File offset of a relative virtual address that lies in a section's raw data.
    bool Offset(quint32 rva, qint64& offset) const
    {
        for (int i = 0; i < sectionCount; ++i) {
            const qint64 s = sections + i * 40;
            const quint32 virtualSize = file.U32(s + 8);
            const quint32 va = file.U32(s + 12);
            const quint32 rawSize = file.U32(s + 16);
            const quint32 rawPointer = file.U32(s + 20);
            // A section can be larger in memory than on disk, so the larger size decides which
            // section owns the address. With va 0x3000, rawPointer 0x1200 and rva 0x3010, delta is
            // 0x10 and the file offset 0x1210.
            const quint32 span = qMax(virtualSize, rawSize);
            // The order matters: rva >= va keeps the unsigned subtraction from wrapping, and
            // comparing the difference avoids va + span, which could wrap.
            if (rva >= va && rva - va < span) {
                const quint32 delta = rva - va;
                // This part of the section exists only in memory, so no file bytes belong to it.
                if (delta >= rawSize)
                    return false;
                offset = static_cast<qint64>(rawPointer) + delta;
                // Proves only that the offset lies in the file; callers still check the length
                // they are about to read.
                return file.Has(offset, 0);
            }
        }
        return false;
    }
};

// The OffsetToData of the entry with `id`, or of the first entry when id < 0.
bool FindEntry(const PeImage& pe, quint32 dirRva, qint64 id, quint32& target)
{
    qint64 dir = 0;
    if (!pe.Offset(dirRva, dir) || !pe.file.Has(dir, 16))
        return false;
    // Named entries are stored before numeric ones and are counted apart; the sum lets the loop
    // scan both as one array of 8-byte entries.
    const int count = pe.file.U16(dir + 12) + pe.file.U16(dir + 14);
    if (!pe.file.Has(dir + 16, static_cast<qint64>(count) * 8))
        return false;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = dir + 16 + static_cast<qint64>(i) * 8;
        const quint32 name = pe.file.U32(entry);
        // A named entry is skipped when an id is wanted, because its first field is an offset to
        // the name and not a number to compare.
        if (id < 0 || (!(name & SubdirectoryBit) && name == static_cast<quint32>(id))) {
            target = pe.file.U32(entry + 4);
            return true;
        }
    }
    return false;
}

// The raw VS_VERSIONINFO of a PE image; empty when there is none.
QByteArray VersionResource(const Bytes& file)
{
    if (!file.Has(0, 64) || file.data[0] != 'M' || file.data[1] != 'Z')
        return {};
    const qint64 pe = file.U32(0x3C);
    // The 24 bytes are the signature and the file header behind it; they cover the reads at pe + 6
    // and pe + 20.
    if (!file.Has(pe, 24) || std::memcmp(file.data + pe, "PE\0\0", 4) != 0)
        return {};
    const int sectionCount = file.U16(pe + 6);
    const int optionalSize = file.U16(pe + 20);
    const qint64 optional = pe + 24;
    if (optionalSize < 2 || !file.Has(optional, optionalSize))
        return {};
    qint64 countAt = 0;
    // The magic number tells the two header layouts apart; the directory count lies 16 bytes
    // further on in PE32+.
    switch (file.U16(optional)) {
    case 0x10b:
        countAt = 92;
        break; // PE32
    case 0x20b:
        countAt = 108;
        break; // PE32+
    default:
        return {};
    }
    const qint64 directories = countAt + 4;
    // The resource directory has index 2, so three must be present: the optional header needs 96 +
    // 24 = 120 bytes for PE32 and 112 + 24 = 136 for PE32+. The size test comes first because it
    // also covers the read of the count.
    if (directories + 3 * 8 > optionalSize || file.U32(optional + countAt) < 3)
        return {};
    const quint32 resourceRva = file.U32(optional + directories + 2 * 8);
    // The section table follows the optional header directly, whatever size that header declares.
    PeImage image {file, optional + optionalSize, sectionCount};
    if (resourceRva == 0 || !file.Has(image.sections, static_cast<qint64>(sectionCount) * 40))
        return {};

    // type -> name -> language -> data entry; offsets count from the resource root.
    quint32 next = 0;
    // Only the type is matched by id; the first name and the first language are taken as they
    // come. Two directories and then a data entry are demanded, so the walk is three steps deep at
    // most, even if links in the tree point back.
    if (!FindEntry(image, resourceRva, RtVersion, next) || !(next & SubdirectoryBit))
        return {};
    if (!FindEntry(image, resourceRva + (next & ~SubdirectoryBit), -1, next) || !(next & SubdirectoryBit))
        return {};
    if (!FindEntry(image, resourceRva + (next & ~SubdirectoryBit), -1, next) || (next & SubdirectoryBit))
        return {};
    qint64 dataEntry = 0;
    if (!image.Offset(resourceRva + next, dataEntry) || !file.Has(dataEntry, 16))
        return {};
    qint64 data = 0;
    const quint32 dataSize = file.U32(dataEntry + 4);
    // Unlike the links between directories, the address in the data entry is relative to the image
    // and not to the resource root, so resourceRva is not added.
    if (!image.Offset(file.U32(dataEntry), data) || !file.Has(data, dataSize))
        return {};
    // This constructor copies the bytes, so the result stays valid after ReadPeVersion's file
    // mapping is gone.
    return QByteArray(reinterpret_cast<const char*>(file.data + data), dataSize);
}

qint64 Align4(qint64 v)
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (v + 3) & ~qint64(3);
}

// One node of the version information: length, value length, type, key,
// value, children; every node starts on a 4-byte boundary.
struct Node {
    // Positions count from the start of the resource. end leaves out the padding after the node;
    // value and children are clamped to end, so an empty part starts there.
    qint64 end = 0;
    QString key;
    qint64 value = 0;
    qint64 valueBytes = 0;
    qint64 children = 0;
};

// limit is the end of the enclosing node and never exceeds the resource size, so once a node fits
// in it, the reads inside the node need no further check.
bool ReadNode(const Bytes& res, qint64 at, qint64 limit, Node& node)
{
    if (at + 6 > limit || !res.Has(at, 6))
        return false;
    const qint64 length = res.U16(at);
    // A length under 6 would not even cover the header. Refusing it also puts node.end beyond at,
    // without which ForEachChild could loop forever.
    if (length < 6 || at + length > limit)
        return false;
    node.end = at + length;
    node.key.clear();
    qint64 p = at + 6;
    // The key is 16-bit text that must reach its NUL inside the node. For VS_VERSION_INFO, 15
    // units from offset 6, the NUL sits at 36, and the value starts at 38 rounded up to 40.
    for (;; p += 2) {
        if (p + 2 > node.end)
            return false;
        const quint16 unit = res.U16(p);
        if (unit == 0)
            break;
        node.key += QChar(unit);
    }
    node.value = qMin(Align4(p + 2), node.end);
    const qint64 valueLength = res.U16(at + 2);
    const bool isText = res.U16(at + 4) == 1;
    // Text nodes give the value length in 16-bit units, binary ones in bytes. A length that runs
    // past the node is cut at its end.
    node.valueBytes = qMin(isText ? valueLength * 2 : valueLength, node.end - node.value);
    node.children = qMin(Align4(node.value + node.valueBytes), node.end);
    return true;
}

// Stops at the first child that cannot be read, which includes reaching the parent's end. One Node
// is refilled for every child, so visit must not keep a reference to it.
template <typename Visit> void ForEachChild(const Bytes& res, const Node& parent, Visit visit)
{
    qint64 at = parent.children;
    Node child;
    while (ReadNode(res, at, parent.end, child)) {
        visit(child);
        at = Align4(child.end);
    }
}

// A text value runs to its NUL or the node's end, whatever its length field says.
QString TextValue(const Bytes& res, const Node& node)
{
    QString text;
    for (qint64 p = node.value; p + 2 <= node.end; p += 2) {
        const quint16 unit = res.U16(p);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

struct VersionData {
    bool hasFixed = false;
    // Each number packs two 16-bit parts, the higher one first; both count only while hasFixed is
    // set.
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    QHash<QString, QString> strings; // of the table "040904E4"
};

// True says only that the root node was recognised; the fixed block and the strings may both be
// missing from out.
bool ParseVersion(const QByteArray& resource, VersionData& out)
{
    const Bytes res {reinterpret_cast<const uchar*>(resource.constData()), resource.size()};
    Node root;
    if (!ReadNode(res, 0, res.size, root) || root.key != QLatin1String("VS_VERSION_INFO"))
        return false;
    // The fixed block takes 52 bytes and opens with its signature; both are tested before the
    // version numbers in it are used.
    if (root.valueBytes >= 52 && res.U32(root.value) == FixedInfoSignature) {
        out.hasFixed = true;
        out.fileVersionMS = res.U32(root.value + 8);
        out.fileVersionLS = res.U32(root.value + 12);
    }
    ForEachChild(res, root, [&](const Node& info) {
        if (info.key != QLatin1String("StringFileInfo"))
            return;
        ForEachChild(res, info, [&](const Node& table) {
            if (table.key.compare(QLatin1String("040904E4"), Qt::CaseInsensitive) != 0)
                return;
            ForEachChild(res, table, [&](const Node& entry) {
                // When a name occurs twice, its first value is kept.
                if (!out.strings.contains(entry.key))
                    out.strings.insert(entry.key, TextValue(res, entry));
            });
        });
    });
    return true;
}

bool ReadPeVersion(const QString& local, VersionData& out)
{
    QFile f(local);
    if (!QFileInfo(local).isFile() || !f.open(QIODevice::ReadOnly) || f.size() < 64)
        return false;
    QByteArray copy;
    Bytes file;
    // Mapping avoids reading a whole program for one small resource; a file that cannot be mapped
    // is read into copy, which must live as long as file points into it.
    if (uchar* mapped = f.map(0, f.size())) {
        file = {mapped, f.size()};
    } else {
        copy = f.readAll();
        file = {reinterpret_cast<const uchar*>(copy.constData()), copy.size()};
    }
    const QByteArray resource = VersionResource(file);
    return !resource.isEmpty() && ParseVersion(resource, out);
}

bool IsRunningProgram(const QString& local)
{
    if (!QCoreApplication::instance())
        return false;
    // Canonical paths resolve links and relative parts, so different spellings of the same file
    // match. They are empty for a file that does not exist, and two empty paths must not count as
    // equal.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !own.isEmpty() && QFileInfo(local).canonicalFilePath() == own;
}

// "8.1.12" -> 8.1.12.0; "" when a part is not a number of 0..65535 or there are more than four.
QString FourPartVersion(const QString& version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    if (version.trimmed().isEmpty() || parts.size() > 4)
        return QString();
    QStringList numbers;
    for (const QString& part : parts) {
        bool ok = false;
        // An empty part, as in "8..1", fails here too. Writing the number back drops leading
        // zeros, so "08" becomes "8".
        const uint v = part.toUInt(&ok);
        if (!ok || v > 0xFFFF)
            return QString();
        numbers << QString::number(v);
    }
    while (numbers.size() < 4)
        numbers << QStringLiteral("0");
    return numbers.join(QLatin1Char('.'));
}

} // namespace xfileversion_detail

// A version resource takes precedence over the application object, also for the running program.
// On false, AInfo is left unchanged.
bool TxFile::GetExeVersionInfo(const QString& AFilePath, TFileVersionInfo& AInfo)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return false;
    xfileversion_detail::VersionData data;
    if (xfileversion_detail::ReadPeVersion(local, data)) {
        // A name missing from the table leaves its field as the caller passed it.
        const auto fill = [&data](const char* name, QString& field) {
            const auto it = data.strings.constFind(QLatin1String(name));
            if (it != data.strings.constEnd())
                field = it.value();
        };
        fill("ProductName", AInfo.ProductName);
        fill("ProductVersion", AInfo.ProductVersion);
        fill("FileDescription", AInfo.FileDescription);
        fill("LegalCopyright", AInfo.LegalCopyright);
        fill("FileVersion", AInfo.FileVersion);
        fill("CompanyName", AInfo.CompanyName);
        fill("LegalTradeMarks", AInfo.LegalTradeMarks);
        fill("InternalName", AInfo.InternalName);
        fill("OriginalFileName", AInfo.OriginalFileName);
        return true;
    }
    // The running program carries its name and version in the application object.
    if (!xfileversion_detail::IsRunningProgram(local) || QCoreApplication::applicationVersion().isEmpty())
        return false;
    AInfo.ProductName = QCoreApplication::applicationName();
    AInfo.ProductVersion = QCoreApplication::applicationVersion();
    AInfo.FileVersion = QCoreApplication::applicationVersion();
    AInfo.CompanyName = QCoreApplication::organizationName();
    AInfo.InternalName = QCoreApplication::applicationName();
    AInfo.OriginalFileName = QFileInfo(local).fileName();
    return true;
}

// Takes the version as free text from the string table; GetExeVersionInfo_BuildVersion2 builds it
// from the numbers of the fixed block, so the two can differ.
QString TxFile::GetExeVersionInfo_BuildVersion(const QString& AFilePath)
{
    TFileVersionInfo info;
    return GetExeVersionInfo(AFilePath, info) ? info.FileVersion : QString();
}

QString TxFile::GetExeVersionInfo_ProductVersion(const QString& AFilePath)
{
    TFileVersionInfo info;
    return GetExeVersionInfo(AFilePath, info) ? info.ProductVersion : QString();
}

QString TxFile::GetExeVersionInfo_BuildVersion2(const QString& AFilePath)
{
    const QString local = TxPath::ToLocalPath(AFilePath);
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return QString();
    xfileversion_detail::VersionData data;
    if (xfileversion_detail::ReadPeVersion(local, data)) {
        // A resource without the fixed block ends the search: the application version is not
        // tried, even for the running program.
        if (!data.hasFixed)
            return QString();
        return QStringLiteral("%1.%2.%3.%4")
            .arg(data.fileVersionMS >> 16)
            .arg(data.fileVersionMS & 0xFFFF)
            .arg(data.fileVersionLS >> 16)
            .arg(data.fileVersionLS & 0xFFFF);
    }
    if (!xfileversion_detail::IsRunningProgram(local))
        return QString();
    return xfileversion_detail::FourPartVersion(QCoreApplication::applicationVersion());
}
