#pragma once
// Small row classes for the mapping and parameter tests: a sales row, a
// business class on top of it with members of its own, a group row with the
// names that are never columns, and a row-like gadget without an entity class.

#include "data/KestBaseEntityInfo.h"

#include <QList>
#include <QString>

struct TEntity_SampleSales : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString GroupName MEMBER GroupName)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(TVarDateTime SalesDate MEMBER SalesDate)
    Q_PROPERTY(double Qty MEMBER Qty)
    Q_PROPERTY(double Money MEMBER Money)
    Q_PROPERTY(bool IsPaid MEMBER IsPaid)
public:
    int SalesID = 0;
    int GroupID = 0;
    QString GroupName;
    QString FriendName;
    TDateTime SalesDate = 0;
    double Qty = 0;
    double Money = 0;
    bool IsPaid = false;
};

// A business class: its own members are never columns.
struct TJxcSales : TEntity_SampleSales {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int DetailCount MEMBER DetailCount)
public:
    int DetailCount = 0;
    QList<int> DetailIDs;
};

struct T_EntityInfo_Group : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int GroupID MEMBER GroupID)
    Q_PROPERTY(QString GroupName MEMBER GroupName)
    Q_PROPERTY(QString TableName MEMBER TableName)
    Q_PROPERTY(int KeyIDValue MEMBER KeyIDValue)
public:
    int GroupID = 0;
    QString GroupName;
    QString TableName = u"t_Group"_qs;
    int KeyIDValue = 0;
};

// Same members as a sales row, but no entity class anywhere in its chain.
struct TSalesDraft : TMyEntityInfo {
    Q_GADGET
    PP_GADGET_META
    Q_PROPERTY(int SalesID MEMBER SalesID)
    Q_PROPERTY(QString FriendName MEMBER FriendName)
    Q_PROPERTY(int Qty MEMBER Qty)
public:
    int SalesID = 0;
    QString FriendName;
    int Qty = 0;
};
