/*
 * Keeps a table of QObject classes and creates objects from it by name. RegisterClass fills a list
 * of entries and an index from the lower-cased name to the list position. Creation and the lookups
 * by full name go through Find, while the name lists are sorted on each call. The table has no
 * lock, so registration must be finished before other threads read it.
 */
#include "utils/system/xClass.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace xclass_detail {

struct TRegisteredClass {
    QString Name;
    QString UnitName;
    const QMetaObject* Class = nullptr;
    TxClass::TClassFactory Factory;
};

// Filled during static initialisation, read afterwards; built on first use
// so registrars in any file may run before this file's statics.
struct TClassRegistry {
    QList<TRegisteredClass> Classes;
    // Holds positions rather than pointers, because the entries may move in memory when Classes
    // grows.
    QHash<QString, qsizetype> IndexByFoldedName;
};

TClassRegistry& Registry()
{
    static TClassRegistry registry;
    return registry;
}

// The pointer leads into Classes and is valid only until the next registration.
const TRegisteredClass* Find(const QString& AClassName)
{
    const TClassRegistry& registry = Registry();
    const auto it = registry.IndexByFoldedName.constFind(prim::LowerAscii(AClassName));
    return it == registry.IndexByFoldedName.constEnd() ? nullptr : &registry.Classes.at(*it);
}

QList<const TRegisteredClass*> SortedClasses()
{
    QList<const TRegisteredClass*> sorted;
    for (const TRegisteredClass& c : Registry().Classes)
        sorted.append(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TRegisteredClass* a, const TRegisteredClass* b) {
        return prim::CompareTextAscii(a->Name, b->Name) < 0;
    });
    return sorted;
}

} // namespace xclass_detail

bool TxClass::RegisterClass(const QMetaObject& AClass, TClassFactory AFactory, const char* ASourceFile)
{
    QString name = QString::fromLatin1(AClass.className());
    // Only the part after the last "::" counts, so "A::TForm" is stored as "TForm" and clashes
    // with a "TForm" of another namespace.
    const qsizetype scope = name.lastIndexOf(u"::");
    if (scope >= 0)
        name = name.mid(scope + 2);
    xclass_detail::TClassRegistry& registry = xclass_detail::Registry();
    const QString key = prim::LowerAscii(name);
    if (name.isEmpty() || !AFactory || registry.IndexByFoldedName.contains(key))
        return false;
    // The size before the append is the position the new entry will get, so the index has to be
    // written first.
    registry.IndexByFoldedName.insert(key, registry.Classes.size());
    // Only the address of the meta object is kept, so it must live as long as the registry; a
    // class's staticMetaObject does.
    registry.Classes.append({name, QFileInfo(QString::fromLocal8Bit(ASourceFile)).completeBaseName(), &AClass,
        std::move(AFactory)});
    return true;
}

std::unique_ptr<QObject> TxClass::Create_ByClassName(const QString& AClassName)
{
    const xclass_detail::TRegisteredClass* c = xclass_detail::Find(AClassName);
    // The factory's raw pointer goes straight into a unique_ptr, which makes the caller the owner.
    return c ? std::unique_ptr<QObject>(c->Factory()) : nullptr;
}

std::unique_ptr<QObject> TxClass::CreatePersistentAsPointer_ByClassName(const QString& AClassName)
{
    // Any exception type is swallowed, so the caller cannot tell a failed constructor from an
    // unknown name.
    try {
        return Create_ByClassName(AClassName);
    } catch (...) {
        return nullptr;
    }
}

const QMetaObject* TxClass::GetClassPointer(const QString& AClassName)
{
    const xclass_detail::TRegisteredClass* c = xclass_detail::Find(AClassName);
    return c ? c->Class : nullptr;
}

bool TxClass::IsExistClassName(const QString& AClassName)
{
    return xclass_detail::Find(AClassName) != nullptr;
}

QStringList TxClass::GetClassNames()
{
    QStringList names;
    for (const xclass_detail::TRegisteredClass* c : xclass_detail::SortedClasses())
        names.append(c->Name);
    return names;
}

QStringList TxClass::GetClassNames_QualifiedName()
{
    QStringList names;
    for (const xclass_detail::TRegisteredClass* c : xclass_detail::SortedClasses())
        names.append(c->UnitName + u'.' + c->Name);
    return names;
}

QString TxClass::GetClassName_ByLeftPart(const QString& ALeftName)
{
    if (ALeftName.isEmpty())
        return QString();
    // Searching the sorted names makes the choice among several matches independent of the
    // registration order.
    for (const QString& name : GetClassNames()) {
        if (TxString::MatchLeft(name, ALeftName))
            return name;
    }
    return QString();
}
