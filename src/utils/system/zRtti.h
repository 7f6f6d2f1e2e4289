#pragma once
// Members of objects reached by name through Qt's meta-object system: the
// Q_PROPERTY list of a Q_GADGET value or a QObject. Values travel as
// QVariant; writing converts a value towards the member's declared type
// name ("Integer", "Double", "Boolean", "String", "TDateTime", ...).
//
// A date-time member is declared with the property type TVarDateTime over a
// TDateTime field, so that its kind survives (TDateTime itself is a double):
//     Q_PROPERTY(TVarDateTime SalesDate MEMBER SalesDate)
//     TDateTime SalesDate = 0;

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <type_traits>

// A date-time as a variant carries it: days since 1899-12-30, kept apart
// from plain doubles so that binding and conversion know the kind.
struct TVarDateTime {
    TDateTime Value = 0;

    TVarDateTime() = default;
    explicit TVarDateTime(TDateTime value)
        : Value(value)
    {
    }
    // The field behind a Q_PROPERTY(TVarDateTime ... MEMBER ...) is a TDateTime.
    TVarDateTime& operator=(TDateTime value)
    {
        Value = value;
        return *this;
    }
    operator TDateTime() const { return Value; }

    friend bool operator==(const TVarDateTime& a, const TVarDateTime& b) { return a.Value == b.Value; }
};

Q_DECLARE_METATYPE(TVarDateTime)

namespace zrtti_detail {

// True when T carries a Q_GADGET of its own (not only a base's).
template <class T> constexpr bool DeclaresGadget()
{
    if constexpr (requires { &T::qt_check_for_QGADGET_macro; })
        return std::is_same_v<decltype(&T::qt_check_for_QGADGET_macro), void (T::*)()>;
    else
        return false;
}

// True when T answers its own meta-object through GadgetMetaObject().
template <class T> constexpr bool DeclaresGadgetMetaObject()
{
    if constexpr (requires { &T::GadgetMetaObject; })
        return std::is_same_v<decltype(&T::GadgetMetaObject), const QMetaObject* (T::*)() const>;
    else
        return false;
}

template <class T>
concept QObjectClass = std::is_base_of_v<QObject, T>;

template <class T>
concept GadgetClass = !std::is_base_of_v<QObject, T> && requires
{
    T::staticMetaObject;
};

} // namespace zrtti_detail

// An object whose members are read and written by name: a QObject, or a
// Q_GADGET value with its class. A gadget hierarchy that answers its class
// through a virtual GadgetMetaObject() (PP_GADGET_META) is seen as its
// most derived class even through a base reference; such hierarchies use
// single inheritance so every class starts at the object's address.
class TRttiInstance {
public:
    TRttiInstance() = default;
    explicit TRttiInstance(QObject* AObject);
    explicit TRttiInstance(const QObject* AObject);
    TRttiInstance(void* AGadget, const QMetaObject* AClass)
        : m_gadget(AGadget)
        , m_class(AClass)
    {
    }

    template <zrtti_detail::GadgetClass T>
    TRttiInstance(T& AGadget)
        : m_gadget(&AGadget)
        , m_class(ClassOf(AGadget))
    {
    }
    template <zrtti_detail::GadgetClass T>
    TRttiInstance(const T& AGadget)
        : m_gadget(const_cast<T*>(&AGadget))
        , m_class(ClassOf(AGadget))
        , m_readOnly(true)
    {
    }
    template <zrtti_detail::QObjectClass T>
    TRttiInstance(T& AObject)
        : TRttiInstance(static_cast<QObject*>(&AObject))
    {
    }
    template <zrtti_detail::QObjectClass T>
    TRttiInstance(const T& AObject)
        : TRttiInstance(static_cast<const QObject*>(&AObject))
    {
    }

    bool IsValid() const { return m_class && (m_object || m_gadget); }
    const QMetaObject* MetaObject() const { return m_class; }
    bool IsReadOnly() const { return m_readOnly; }

    // The member's value; an invalid variant for a member of another class.
    QVariant Read(const QMetaProperty& AMember) const;
    // Qt's conversion towards the member's type; false when the member is
    // read-only, belongs to another class, or the value does not convert.
    bool Write(const QMetaProperty& AMember, const QVariant& AValue) const;

private:
    template <class T> static const QMetaObject* ClassOf(const T& AGadget)
    {
        if constexpr (requires { AGadget.GadgetMetaObject(); }) {
            static_assert(!zrtti_detail::DeclaresGadget<T>() || zrtti_detail::DeclaresGadgetMetaObject<T>(),
                "a gadget class in a GadgetMetaObject hierarchy needs PP_GADGET_META after Q_GADGET");
            return AGadget.GadgetMetaObject();
        } else {
            return &T::staticMetaObject;
        }
    }
    bool Owns(const QMetaProperty& AMember) const;

    QObject* m_object = nullptr;
    void* m_gadget = nullptr;
    const QMetaObject* m_class = nullptr;
    bool m_readOnly = false;
};

// Placed right after Q_GADGET in every class of a gadget hierarchy whose
// root declares `virtual const QMetaObject* GadgetMetaObject() const`.
#define PP_GADGET_META                                                                                       \
public:                                                                                                      \
    const QMetaObject* GadgetMetaObject() const override                                                     \
    {                                                                                                        \
        return &staticMetaObject;                                                                            \
    }

// The members of one class opened by name.
class TRttiMan {
public:
    TRttiMan() = default;

    // Members become every property of the class: its own first, then those
    // of each ancestor, each in declaration order (a name shadowed by a
    // derived class appears once).
    void OpenClass(const QMetaObject* AClass);
    void OpenObject(const TRttiInstance& AObject) { OpenClass(AObject.MetaObject()); }

    const QMetaObject* OpenedClass() const { return m_class; }
    const QList<QMetaProperty>& Members() const { return m_members; }

    // The first member named so, ignoring ASCII case; an invalid property when none.
    QMetaProperty FindMember(const QString& AMemberName) const;
    // TxRtti::SetMemberVariant on the member of that name; false when there is none.
    bool SetSingleMemberValueByName(
        const TRttiInstance& AObject, const QString& AMemberName, const QVariant& AMemberValue) const;

private:
    const QMetaObject* m_class = nullptr;
    QList<QMetaProperty> m_members;
};

class TxRtti {
public:
    TxRtti() = delete;

    // The declared type name of a member: "Integer", "Int64", "Cardinal",
    // "Double", "Single", "Boolean", "String", "TDateTime", else Qt's type name.
    static QString MemberTypeName(const QMetaProperty& AMember);

    static QVariant GetMemberValue(const QMetaProperty& AMember, const TRttiInstance& AInstance);
    // The value converted by the member's declared type name.
    static QVariant GetMemberVariant(const QMetaProperty& AMember, const TRttiInstance& AInstance);
    // Writes with Qt's conversion only.
    static bool SetMemberValue(
        const QMetaProperty& AMember, const TRttiInstance& AInstance, const QVariant& AValue);
    // Converts by the member's declared type name (a null becomes 0, false,
    // date 0 or empty text), then writes. False, with the member unchanged,
    // when the value cannot become that type.
    static bool SetMemberVariant(
        const QMetaProperty& AMember, const TRttiInstance& AInstance, const QVariant& AVariant);

    // Conversion towards a declared type name (ASCII case ignored):
    //   "TDateTime"  a TVarDateTime (numbers are days; QDateTime, QDate and
    //                date texts are read; null gives 0)
    //   "Boolean"    a bool (numbers: not 0; "True"/"False" texts; null false)
    //   "Integer"    an int (fractions round half to even; out of range fails; null 0)
    //   "Double", "Float"  a double (null 0)
    //   "String"     a QString (null empty)
    //   any other    the value unchanged
    // False when the value cannot become that type.
    static bool TryVariantToTypeName(const QVariant& AVar, const QString& ATypeName, QVariant& AOut);
    // The same; a value that cannot be converted comes back unchanged.
    static QVariant ValueToVariant_ByTypeName(const QVariant& V, const QString& ATypeName);
    static QVariant VariantToMemberType(const QVariant& AVar, const QMetaProperty& AMember);

    static bool IsNull(const QVariant& V);
};
