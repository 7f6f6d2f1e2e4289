#pragma once
// Base classes of the table-row classes. A row class is a Q_GADGET struct
// named TEntity_<Table> deriving from TMyEntityInfo; its Q_PROPERTY list, in
// declaration order, is the table's columns, each a public field of the same
// name (int, double, bool, QString, TDateTime through TVarDateTime):
//
//     struct TEntity_Jxc_Sales : TMyEntityInfo {
//         Q_GADGET
//         PP_GADGET_META
//         Q_PROPERTY(int SalesID MEMBER SalesID)
//         Q_PROPERTY(QString FriendName MEMBER FriendName)
//         Q_PROPERTY(TVarDateTime SalesDate MEMBER SalesDate)
//     public:
//         int SalesID = 0;
//         QString FriendName;
//         TDateTime SalesDate = 0;
//     };
//
// Business classes derive from a row class (single inheritance, the row
// class first) and may add members of their own; mapping always uses the
// entity class (xReflection.h), so those never become columns.

#include "data/xReflection.h"
#include "utils/system/zRtti.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

class TDataSet;

struct TKestBaseEntityInfo {
    Q_GADGET
public:
    TKestBaseEntityInfo() = default;
    TKestBaseEntityInfo(const TKestBaseEntityInfo&) = default;
    TKestBaseEntityInfo& operator=(const TKestBaseEntityInfo&) = default;
    virtual ~TKestBaseEntityInfo() = default;

    // The object's most derived class (PP_GADGET_META in each class).
    virtual const QMetaObject* GadgetMetaObject() const { return &staticMetaObject; }

    // The entity class of this object; null when there is none.
    const QMetaObject* GetEntityInfoClass() const;

    // Reads the dataset's current record into the entity class's members
    // (TxReflection::DataSetToT2). The names filled, joined by ",".
    QString ReadFromDataSet(const TDataSet& ADataSet, QStringList* AErrors = nullptr);
    // Every member of the entity class gets its empty value (0, "", false,
    // date 0). False when there is no entity class.
    bool ClearEntityInfo();
    // Copies, from AOtherInfo, every member of this entity class chosen by
    // the expression that AOtherInfo's entity class also has. The names copied.
    QString CopyFromOtherInfo(
        const TKestBaseEntityInfo& AOtherInfo, const QString& AMemberExpression = QString());
    // The reverse: fills the chosen members of AOtherInfo's entity class that
    // this entity class also has.
    QString CopyToOtherInfo(
        TKestBaseEntityInfo& AOtherInfo, const QString& AMemberExpression = QString()) const;
};

struct TMyEntityInfo : TKestBaseEntityInfo {
    Q_GADGET
    PP_GADGET_META
};
