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
    // "(<TAnyDB::LikeCondition(F0, Key0)> or ...)" over the comma-separated
    // fields (empty names dropped), with APre (" or", " and", "where")
    // before it; the parameters go into ALoad. Nothing for no field.
    static void AddGroup(TJxcListLoad& ALoad, const QString& APre, const QString& AFieldNames,
        const QString& AKey, TAnyDB* ADB = nullptr);
    // "%" + the key upper-cased with its wildcards escaped + "%", cut so it
    // fits a column of AMaxLength characters (0: no limit).
    static QString Pattern(const QString& AKey, int AMaxLength = 0);
};

// Deleting one order of a list (sales, purchases): refused while records
// of the order exist elsewhere, else its lines, the order and the log row
// "删除<module>" in one transaction; the text log after the commit.
struct TJxcOrderDeleteSpec {
    QString ModuleChsName; // "销售单"
    QString OrderTable; // "t_Jxc_Sales"
    QString KeyField; // "SalesID"
    // The related tables and their count lines ("销售出库记录：%d条").
    QList<QPair<QString, QString>> Related;
};

class TJxcOrderDelete {
public:
    TJxcOrderDelete() = delete;
    static QString RelatedRecordsText(const TJxcOrderDeleteSpec& ASpec, int AKey);
    // "不能删除<module> %s \r\n\r\n因为该<module>已经发生过业务，..." and the lines.
    static QString RefusalText(
        const TJxcOrderDeleteSpec& ASpec, const QString& AIDString, const QString& ARelated);
    // AIDString and ALogText describe the loaded order (false, "该<module>
    // 已不存在。" when it was not found); ADeleteLines removes its lines.
    [[nodiscard]] static bool Delete(const TJxcOrderDeleteSpec& ASpec, int AKey, bool AFound,
        const QString& AIDString, const QString& ALogText, bool (*ADeleteLines)(int), QString& AError);
};
