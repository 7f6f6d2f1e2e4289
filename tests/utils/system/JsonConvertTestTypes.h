#pragma once
// Records and objects the JSON conversion tests write and read.

#include "utils/system/zRtti.h"
#include "utils/text/DateTimeValue.h"

#include <QChar>
#include <QObject>
#include <QString>

struct JctInner {
    Q_GADGET
    Q_PROPERTY(int X MEMBER X)
public:
    int X = 1;
    friend bool operator==(const JctInner&, const JctInner&) = default;
};

struct JctAddress {
    Q_GADGET
    Q_PROPERTY(QString City MEMBER City)
    Q_PROPERTY(int Zip MEMBER Zip)
    Q_PROPERTY(JctInner Inner MEMBER Inner)
public:
    QString City;
    int Zip = 0;
    JctInner Inner;
    friend bool operator==(const JctAddress&, const JctAddress&) = default;
};

struct JctBase {
    Q_GADGET
    Q_PROPERTY(int BaseId MEMBER BaseId)
public:
    int BaseId = 0;
};

struct JctRecord : JctBase {
    Q_GADGET
public:
    enum Kind { kNone, kSales, kPurchase };
    Q_ENUM(Kind)

private:
    Q_PROPERTY(int Id MEMBER Id)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(double Amount MEMBER Amount)
    Q_PROPERTY(double Days MEMBER Days)
    Q_PROPERTY(TVarDateTime When MEMBER When)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(Kind Sort MEMBER Sort)
    Q_PROPERTY(QChar Mark MEMBER Mark)
    Q_PROPERTY(short Small MEMBER Small)
    Q_PROPERTY(JctAddress Address MEMBER Address)

public:
    int Id = 0;
    QString Name;
    bool Active = false;
    double Amount = 0;
    TDateTime Days = 0; // a date-time not declared as one is a number
    TDateTime When = 0;
    qint64 Big = 0;
    Kind Sort = kNone;
    QChar Mark;
    short Small = 0;
    JctAddress Address;
};

// The local-network rendezvous request, whose text is signed.
struct JctRendezvous {
    Q_GADGET
    Q_PROPERTY(int UserID MEMBER UserID)
    Q_PROPERTY(QString ComputerName MEMBER ComputerName)
    Q_PROPERTY(QString IpAddress MEMBER IpAddress)
    Q_PROPERTY(QString fdbFilePath MEMBER fdbFilePath)
    Q_PROPERTY(bool IsCustomPassword MEMBER IsCustomPassword)
    Q_PROPERTY(int BusinessPort MEMBER BusinessPort)
public:
    int UserID = 0;
    QString ComputerName;
    QString IpAddress;
    QString fdbFilePath;
    bool IsCustomPassword = false;
    int BusinessPort = 0;
};

class JctNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(JctNode* Next MEMBER Next)
    Q_PROPERTY(JctAddress Address MEMBER Address)
    Q_PROPERTY(int Count READ GetCount)
public:
    using QObject::QObject;
    int GetCount() const { return 3; }

    QString Name;
    JctNode* Next = nullptr;
    JctAddress Address;
};
