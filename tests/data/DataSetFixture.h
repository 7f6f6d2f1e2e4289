#pragma once
// Small datasets the dataset tests build on.

#include "data/DataSet.h"

#include <QList>
#include <QVariant>

#include <memory>

namespace dataset_fixture {

// Detail rows: ID (key), RowNo, Name, Qty (float), Amount (BCD, 2 places).
// Row i (1-based) holds ID 10*i, RowNo i, Name "N<i>", Qty i, Amount i.50.
inline std::unique_ptr<TDataSet> MakeDetails(int ACount)
{
    auto ds = std::make_unique<TDataSet>(QStringLiteral("details"));
    ds->AddField(QStringLiteral("ID"), ftInteger);
    ds->AddField(QStringLiteral("RowNo"), ftInteger);
    ds->AddField(QStringLiteral("Name"), ftString, 20);
    ds->AddField(QStringLiteral("Qty"), ftFloat);
    ds->AddField(QStringLiteral("Amount"), ftBCD, 2);
    ds->Open();
    QList<QList<QVariant>> rows;
    for (int i = 1; i <= ACount; ++i)
        rows.append({10 * i, i, QStringLiteral("N%1").arg(i), double(i), QStringLiteral("%1.50").arg(i)});
    ds->LoadRecords(rows);
    ds->First();
    return ds;
}

// The values of one field over all records, read through a clone so the
// cursor stays.
inline QList<QVariant> Column(const TDataSet& ADataSet, const QString& AFieldName)
{
    QList<QVariant> r;
    auto clone = ADataSet.Clone();
    TField& f = clone->FieldByName(AFieldName);
    for (clone->First(); !clone->Eof(); clone->Next())
        r << f.AsVariant();
    return r;
}

} // namespace dataset_fixture
