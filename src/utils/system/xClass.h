#pragma once
// Classes created by name: forms, frames and other QObject classes register
// a factory under their class name at start-up (PP_REGISTER_CLASS in their
// .cpp), so the module shell can create them from a stored or received name
// without a static reference. Names are looked up ignoring ASCII case.
//
// A registering .cpp that nothing else references must still reach the
// executable: keep it in a library whose other code is used, or link it
// directly, or the linker may drop its registration.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class QWidget;

class TxClass {
public:
    TxClass() = delete;

    using TClassFactory = std::function<QObject*()>;

    // Registers AClass under its own class name (without namespace) with the
    // unit it comes from (the registering file's base name). False when the
    // name is taken already: the first registration stays.
    static bool RegisterClass(const QMetaObject& AClass, TClassFactory AFactory, const char* ASourceFile);

    template <class T> static bool RegisterClass(const char* ASourceFile)
    {
        static_assert(std::is_base_of_v<QObject, T>, "only QObject classes are created by name");
        static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "the class needs its own Q_OBJECT");
        return RegisterClass(
            T::staticMetaObject, [] { return static_cast<QObject*>(new T()); }, ASourceFile);
    }

    // A new widget of the class registered under the name, without parent
    // and hidden; null when the name is unknown or the class is no widget.
    static std::unique_ptr<QWidget> CreateAsForm_ByClassName(const QString& AClassName);
    // A new object of the registered class; null when the name is unknown.
    // Errors of the constructor reach the caller.
    static std::unique_ptr<QObject> Create_ByClassName(const QString& AClassName);
    // As Create_ByClassName, but a failing constructor gives null.
    static std::unique_ptr<QObject> CreatePersistentAsPointer_ByClassName(const QString& AClassName);

    // The registered class, or null.
    static const QMetaObject* GetClassPointer(const QString& AClassName);
    static bool IsExistClassName(const QString& AClassName);

    // Every registered class name, sorted ignoring case.
    static QStringList GetClassNames();
    // The same as "unit.class" ("FrameBill.TFrameBill").
    static QStringList GetClassNames_QualifiedName();
    // The first name of GetClassNames that begins with ALeftName ignoring
    // case; empty when none.
    static QString GetClassName_ByLeftPart(const QString& ALeftName);
};

#define PP_CLASS_REGISTRAR_CONCAT2(a, b) a##b
#define PP_CLASS_REGISTRAR_CONCAT(a, b) PP_CLASS_REGISTRAR_CONCAT2(a, b)

// Registers a QObject class with a default constructor under its class name.
// Write it once, at namespace scope, in the class's .cpp.
#define PP_REGISTER_CLASS(Class)                                                                             \
    [[maybe_unused]] static const bool PP_CLASS_REGISTRAR_CONCAT(pp_class_registered_, __COUNTER__)          \
        = TxClass::RegisterClass<Class>(__FILE__)
