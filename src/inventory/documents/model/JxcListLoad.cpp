#include "inventory/documents/model/JxcListLoad.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"

QVariant TJxcListLoad::Param(const QString& AName) const
{
    for (const auto& p : Params)
        if (p.first.compare(AName, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

QString TJxcListLoad::Text() const
{
    QStringList lines {Select, From};
    lines += Where;
    lines.removeAll(QString());
    return lines.join(QStringLiteral("\r\n"));
}

bool TJxcListLoad::Open(TAnyDB& ADB, TDataSet& ADataSet) const
{
    ADataSet.Close();
    ADB.ClearSqlTextAndParams();
    for (const QString& line : Text().split(QStringLiteral("\r\n")))
        ADB.AddSqlText(line);
    for (const auto& p : Params)
        ADB.AddWhereParam(p.first, p.second);
    return ADB.OpenDataSet(&ADataSet) && ADataSet.Active();
}

QString TJxcLikeSql::Pattern(const QString& AKey, int AMaxLength)
{
    const QString key = AKey.trimmed().toUpper();
    QString body;
    for (const QChar c : key) {
        const QString part = c == u'%' || c == u'_' || c == u'\\' ? QString(u'\\') + c : QString(c);
        if (AMaxLength > 0 && body.size() + part.size() + 2 > AMaxLength)
            break;
        body += part;
    }
    return u'%' + body + u'%';
}

void TJxcLikeSql::AddGroup(
    TJxcListLoad& ALoad, const QString& APre, const QString& AFieldNames, const QString& AKey, TAnyDB* ADB)
{
    QStringList fields;
    for (const QString& f : AFieldNames.split(u',')) {
        const QString name = f.trimmed();
        if (!name.isEmpty() && !fields.contains(name, Qt::CaseInsensitive))
            fields.append(name);
    }
    if (fields.isEmpty())
        return;
    QStringList conditions;
    for (int i = 0; i < fields.size(); ++i)
        conditions.append(QStringLiteral("(Upper(%1) like :Key%2 escape '\\')").arg(fields.at(i)).arg(i));
    const QString group = u'(' + conditions.join(QStringLiteral(" or ")) + u')';
    ALoad.Where.append(APre.isEmpty() ? group : APre + u' ' + group);
    for (int i = 0; i < fields.size(); ++i) {
        const int length = ADB ? ADB->VarcharFieldList().GetFieldLength(fields.at(i)) : 0;
        ALoad.AddParam(QStringLiteral("Key%1").arg(i), Pattern(AKey, length));
    }
}
