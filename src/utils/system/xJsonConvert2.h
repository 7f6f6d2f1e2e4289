#pragma once
// Objects and records to JSON and back, member by member through the
// meta-object system. An "object" is a QObject, or a Q_GADGET passed as the
// top-level object; a "record" is a Q_GADGET value. Members are the
// Q_PROPERTY entries as TRttiMan lists them (zRtti.h): the class's own
// first, then its ancestors' (QObject's objectName is not one). A date-time
// member is declared as TVarDateTime.
//
// Writing: a property that points to a QObject (or a gadget) is a child
// object, nested the same way when AIncludChildren and left out otherwise (a
// null pointer, or an object already being written further up, is left out
// too); a gadget-valued property is a record, always nested through
// ToJsonObject_ForRecord, whose own record members are left out. Every
// other property goes through TJSONObjectHelper::AddRttiField (so 64-bit
// integers are not written). The result keeps member order.
//
// Reading (DeJson): each writable property takes the top-level pair of
// exactly its name (case included), through SetFieldValueFromJson; the
// others keep their values and extra pairs are ignored.

#include "utils/system/JsonObjectHelper.h"
#include "utils/system/JsonOrderedObject.h"
#include "utils/system/zRtti.h"

#include <QJsonValue>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>

#include <type_traits>

// A Q_GADGET value (a gadget hierarchy answering GadgetMetaObject() is seen
// as its most derived class, as TRttiInstance sees it).
template <class T>
concept TxJsonGadget = (!std::is_base_of_v<QObject, T>)&&requires
{
    T::staticMetaObject;
};

class TxJsonConvert2 {
public:
    TxJsonConvert2() = delete;

    static TJsonOrderedObject ToJsonObject_ForObject(const QObject* ASource, bool AIncludChildren);
    static TJsonOrderedObject ToJsonObject_ForObject(
        const void* ASource, const QMetaObject* ASourceType, bool AIncludChildren);
    template <TxJsonGadget T>
    static TJsonOrderedObject ToJsonObject_ForObject(const T& ASource, bool AIncludChildren)
    {
        return ToJsonObject_ForObject(&ASource, TRttiInstance(ASource).MetaObject(), AIncludChildren);
    }

    static TJsonOrderedObject ToJsonObject_ForRecord(
        const void* PSource, const QMetaObject* ARecordTypeInfo, bool AIncludChildren);
    template <TxJsonGadget T>
    static TJsonOrderedObject ToJsonObject_ForRecord(const T& ASource, bool AIncludChildren)
    {
        return ToJsonObject_ForRecord(&ASource, TRttiInstance(ASource).MetaObject(), AIncludChildren);
    }

    // Compact, with every character below 32 or above 127 as \uXXXX: pure ASCII.
    static QString ToJsonText(const QObject* AObject, bool AIncludChildren);
    template <TxJsonGadget T> static QString ToJsonText(const T& AObject, bool AIncludChildren)
    {
        return ToJsonObject_ForObject(AObject, AIncludChildren).ToJsonText(true);
    }

    // False when the text is no JSON object (TJsonObjectFactory); else true.
    static bool DeJson(const QString& AJsonString, QObject* ADestObject);
    static bool DeJson(const QString& AJsonString, void* ADest, const QMetaObject* ADestType);
    template <TxJsonGadget T> static bool DeJson(const QString& AJsonString, T& ADest)
    {
        return DeJson(AJsonString, &ADest, TRttiInstance(ADest).MetaObject());
    }

    // Sets one property from the value's text (a string's content, a
    // number's digits, "true"/"false"; "" for null, objects and arrays):
    //   int, smaller integers  the text as a whole number, 0 when it is none
    //                          or does not fit the property's type
    //   qint64, quint64        the same in 64 bits
    //   bool                   TxString::StrToBoolean(text, false)
    //   other enumerations     the ordinal, 0 when the text is no number
    //   TVarDateTime           TJSONObjectHelper::DateTimeOfValue(value, 0)
    //   double, float          the text as a number, 0 when it is none
    //   QString                the text
    // False for an Undefined value, any other property type, or a property
    // that cannot be written.
    static bool SetFieldValueFromJson(
        const QMetaProperty& AField, QObject* AInstance, const QJsonValue& AValue);
    static bool SetFieldValueFromJson(const QMetaProperty& AField, void* AGadget, const QJsonValue& AValue);
};
