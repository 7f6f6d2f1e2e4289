#include "bill/printing/model/ClientDataSetFile.h"

#include "data/DataSet.h"
#include "utils/text/AtomicFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>

namespace clientdatasetfile_detail {

constexpr quint32 Magic = 0x50504453; // "PPDS"
constexpr quint32 Version = 1;
constexpr qint32 MaxFieldCount = 10000;
constexpr qint32 MaxFieldSize = 1 << 20;

enum Tag : quint8 { tNull, tText, tInt, tInt64, tDouble, tBcd, tBool, tBytes };

void WriteValue(QDataStream& AOut, const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull()) {
        AOut << quint8(tNull);
        return;
    }
    switch (AValue.typeId()) {
    case QMetaType::Int:
        AOut << quint8(tInt) << qint32(AValue.toInt());
        return;
    case QMetaType::LongLong:
        AOut << quint8(tInt64) << qint64(AValue.toLongLong());
        return;
    case QMetaType::Double:
        AOut << quint8(tDouble) << AValue.toDouble();
        return;
    case QMetaType::Bool:
        AOut << quint8(tBool) << AValue.toBool();
        return;
    case QMetaType::QByteArray:
        AOut << quint8(tBytes) << AValue.toByteArray();
        return;
    default:
        break;
    }
    if (AValue.metaType() == QMetaType::fromType<TBcd>()) {
        // Exact decimals travel as their text.
        AOut << quint8(tBcd) << AValue.value<TBcd>().ToString();
        return;
    }
    AOut << quint8(tText) << AValue.toString();
}

bool ReadValue(QDataStream& AIn, QVariant& AValue)
{
    quint8 tag = tNull;
    AIn >> tag;
    switch (tag) {
    case tNull:
        AValue = QVariant();
        break;
    case tText:
    case tBcd: {
        QString s;
        AIn >> s;
        AValue = s;
        break;
    }
    case tInt: {
        qint32 v = 0;
        AIn >> v;
        AValue = int(v);
        break;
    }
    case tInt64: {
        qint64 v = 0;
        AIn >> v;
        AValue = qlonglong(v);
        break;
    }
    case tDouble: {
        double v = 0;
        AIn >> v;
        AValue = v;
        break;
    }
    case tBool: {
        bool v = false;
        AIn >> v;
        AValue = v;
        break;
    }
    case tBytes: {
        QByteArray v;
        AIn >> v;
        AValue = v;
        break;
    }
    default:
        return false;
    }
    return AIn.status() == QDataStream::Ok;
}

struct StoredField {
    QString Name;
    qint32 Type = 0;
    qint32 Size = 0;
};

} // namespace clientdatasetfile_detail

[[nodiscard]] bool SaveClientDataSetToFile(TDataSet& ADataSet, const QString& AFileName)
{
    using namespace clientdatasetfile_detail;
    if (AFileName.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    ADataSet.CheckBrowseMode();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << Magic << Version << qint32(ADataSet.DataFieldCount());
        for (int i = 0; i < ADataSet.DataFieldCount(); ++i) {
            const TField* f = ADataSet.DataField(i);
            out << f->FieldName() << qint32(f->DataType()) << qint32(f->Size());
        }
        // A clone without the filter sees every row.
        std::unique_ptr<TDataSet> all = ADataSet.Clone();
        if (all->Active())
            all->SetFiltered(false);
        const int rows = all->Active() ? all->RecordCount() : 0;
        out << qint32(rows);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < all->DataFieldCount(); ++i)
                WriteValue(out, all->ValueAt(r, all->DataField(i)));
        if (out.status() != QDataStream::Ok)
            return false;
    }
    return TAtomicFile::WriteBytes(AFileName, bytes);
}

bool LoadClientDataSetFromFile(TDataSet& ADataSet, const QString& AFileName)
{
    using namespace clientdatasetfile_detail;
    QFile file(AFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read once; every count is checked against what is
    // left of it before anything is allocated for it, so a damaged or made
    // up file is refused at once, whatever its header claims.
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    const auto left = [&in, &bytes] { return qint64(bytes.size()) - in.device()->pos(); };
    quint32 magic = 0, version = 0;
    qint32 fieldCount = 0;
    in >> magic >> version >> fieldCount;
    // A field takes at least its name's length, its type and its size.
    constexpr qint64 MinFieldBytes = 12;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version || fieldCount < 0
        || fieldCount > MaxFieldCount || qint64(fieldCount) * MinFieldBytes > left())
        return false;
    QList<StoredField> fields;
    fields.reserve(fieldCount);
    for (int i = 0; i < fieldCount; ++i) {
        StoredField f;
        in >> f.Name >> f.Type >> f.Size;
        if (in.status() != QDataStream::Ok || f.Type <= ftUnknown || f.Type > ftSingle || f.Size < 0
            || f.Size > MaxFieldSize)
            return false;
        fields << f;
    }
    qint32 rowCount = 0;
    in >> rowCount;
    // A value takes at least its tag.
    if (in.status() != QDataStream::Ok || rowCount < 0 || qint64(rowCount) * fieldCount > left()
        || (fieldCount == 0 && rowCount > 0))
        return false;
    QList<QList<QVariant>> rows;
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QList<QVariant> row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            QVariant v;
            if (!ReadValue(in, v))
                return false;
            row << v;
        }
        rows << row;
    }

    ADataSet.Close();
    if (ADataSet.FieldCount() == 0)
        for (const StoredField& f : fields)
            ADataSet.AddField(f.Name, TFieldType(f.Type), f.Size);
    // Where each data field of the dataset finds its stored column (the
    // first of a name).
    QHash<QString, int> columnByName;
    for (int c = fields.size() - 1; c >= 0; --c)
        columnByName.insert(fields[c].Name.toCaseFolded(), c);
    QList<int> columnOf;
    for (int i = 0; i < ADataSet.DataFieldCount(); ++i)
        columnOf << columnByName.value(ADataSet.DataField(i)->FieldName().toCaseFolded(), -1);
    if (!ADataSet.Open())
        return false;
    QList<QList<QVariant>> mapped;
    mapped.reserve(rows.size());
    for (const QList<QVariant>& row : std::as_const(rows)) {
        QList<QVariant> values;
        for (int column : std::as_const(columnOf))
            values << (column >= 0 ? row[column] : QVariant());
        mapped << values;
    }
    return ADataSet.LoadRecords(mapped);
}
