#pragma once
// Entity mapping: which class of an object is its entity class, which of its
// members a member expression chooses, reading a dataset row into an object
// and copying values between objects, all by member name.
//
// Table-row classes are Q_GADGET structs whose Q_PROPERTY list, in
// declaration order, is the table's column list (see KestBaseEntityInfo.h).

#include "utils/system/zRtti.h"

#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QStringList>

class TDataSet;

// A text choosing members by name, ASCII case ignored:
//   ""                     every member
//   "all" or "all,-A,-B"   every member except A and B
//   "A,B"                  only A and B
// Separators are ",", blanks, "，" and "　"; "－" counts as "-". The names
// FTableName, FKeyIDName, FKeyIDValue, TableName, KeyIDName and KeyIDValue
// are never chosen.
class TMemberExpression {
public:
    TMemberExpression() = default;
    explicit TMemberExpression(const QString& AExpression);

    bool Chooses(const QString& AMemberName) const;
    static bool IsNeverChosen(const QString& AMemberName);

private:
    enum class Mode { Every, Exclude, Include };
    Mode m_mode = Mode::Every;
    QSet<QString> m_names; // folded to lower-case ASCII
};

class TxReflection {
public:
    TxReflection() = delete;

    // True for class names beginning, in any case, with "TEntity_",
    // "TEntityInfo_", "T_Entity_" or "T_EntityInfo_".
    static bool IsEntityClassName(const QString& AClassName);
    // The first class from AClass up its ancestors that is an entity class; null when none.
    static const QMetaObject* GetEntityInfoClass(const QMetaObject* AClass);
    static const QMetaObject* GetEntityInfoClass(const TRttiInstance& AObject);

    // Reads the dataset's current record into the members of AClass (a class
    // of ADest) that have a column of the same name (case ignored). Nulls
    // become 0, false, date 0 or empty text. A value that does not fit its
    // member leaves the member as it was and adds an error text to AErrors
    // (first line "读取DataSet记录时异常"); without AErrors the user is shown
    // each in a stop box. The names filled, joined by ",".
    static QString DataSetToT2(const TDataSet& ADataSet, const TRttiInstance& ADest,
        const QMetaObject* AClass, QStringList* AErrors = nullptr);
    // A stop box titled with the error text's first line, the rest its text.
    static void ShowReadError(const QString& AErrorText);
    static QString DataSetToEntity(
        const TDataSet& ADataSet, const TRttiInstance& AEntity, QStringList* AErrors = nullptr);
    static QString DataSetToObject(
        const TDataSet& ADataSet, const TRttiInstance& AObject, QStringList* AErrors = nullptr);

    // Copies every member of the source's class (except the never-chosen
    // names) into the destination member of the same name, converted to its
    // type. The names copied, joined by ",".
    static QString EntityToEntity(const TRttiInstance& ASrc, const TRttiInstance& ADest);
    static QString EntityToObject(const TRttiInstance& AEntity, const TRttiInstance& AObject);
    static QString ObjectToEntity(const TRttiInstance& AObject, const TRttiInstance& AEntity);
    static QString ObjectToObject(const TRttiInstance& ASrc, const TRttiInstance& ADest);

    // Walks ADestClass when AWalkDest, else ASrcClass: each member chosen by
    // AExpression that the other class also has is copied from ASrc to ADest.
    // The names copied, in the walked class's order.
    static QString CopyMembers(const TRttiInstance& ASrc, const QMetaObject* ASrcClass,
        const TRttiInstance& ADest, const QMetaObject* ADestClass, bool AWalkDest,
        const TMemberExpression& AExpression);
};
