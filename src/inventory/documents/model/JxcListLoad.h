#pragma once
// One load of an inventory list: the select line, the from line, the
// condition lines and their parameters, written as the list will run them.
// The lists build every load here, so what a load selects is tested without
// a window.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TAnyDB;
class TDataSet;

struct TJxcListLoad {
    QString Select;
    QString From;
    QStringList Where; // condition lines, "order by" included when given
    QList<QPair<QString, QVariant>> Params;

    void AddParam(const QString& AName, const QVariant& AValue) { Params.append({AName, AValue}); }
    QVariant Param(const QString& AName) const;
    // Every line joined by "\r\n".
    QString Text() const;
    // Runs the load into ADataSet on ADB; false when the query failed.
    bool Open(TAnyDB& ADB, TDataSet& ADataSet) const;
};

// Searches by a typed key: each field's text holds the key anywhere, letter
// case ignored. "%", "_" and "\" the user typed are matched as themselves.
class TJxcLikeSql {
public:
    TJxcLikeSql() = delete;
    // "((Upper(F0) like :Key0 escape '\') or ...)" over the comma-separated
    // fields (empty names dropped), with APre (" or", " and", "where")
    // before it; the parameters go into ALoad. Nothing for no field.
    static void AddGroup(TJxcListLoad& ALoad, const QString& APre, const QString& AFieldNames,
        const QString& AKey, TAnyDB* ADB = nullptr);
    // "%" + the key upper-cased with its wildcards escaped + "%", cut so it
    // fits a column of AMaxLength characters (0: no limit).
    static QString Pattern(const QString& AKey, int AMaxLength = 0);
};
