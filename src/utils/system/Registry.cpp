#include "utils/system/Registry.h"
#include "utils/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

#include <functional>
#include <mutex>

namespace registry_detail {

struct Value {
    QString name;
    bool isInteger = false;
    QString text;
    int number = 0;
};

struct Key {
    QString path;
    QList<Value> values;
};

struct Root {
    QString name;
    QList<Key> keys;
};

struct Store {
    QList<Root> roots;
};

struct RootEntry {
    HKEY key;
    const char* name;
};

constexpr RootEntry kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

std::mutex& FolderMutex()
{
    static std::mutex m;
    return m;
}

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

// One writer at a time inside the process; the lock file covers other processes.
std::mutex& WriteMutex()
{
    static std::mutex m;
    return m;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "\Software\\X\" -> "Software\X": empty segments are dropped.
QString NormalizePath(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

bool IsAtOrBelow(const QString& keyPath, const QString& path)
{
    if (SameName(keyPath, path))
        return true;
    return keyPath.size() > path.size() && keyPath.at(path.size()) == QLatin1Char('\\')
        && SameName(keyPath.left(path.size()), path);
}

Store Parse(const QByteArray& bytes, bool& ok)
{
    Store store;
    ok = true;
    if (bytes.trimmed().isEmpty())
        return store;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        ok = false;
        return store;
    }
    const QJsonObject rootsObject = doc.object();
    for (auto it = rootsObject.begin(); it != rootsObject.end(); ++it) {
        Root root;
        root.name = it.key();
        const QJsonArray keys = it.value().toArray();
        for (const QJsonValue& keyValue : keys) {
            const QJsonObject keyObject = keyValue.toObject();
            Key key;
            key.path = NormalizePath(keyObject.value(QLatin1String("key")).toString());
            if (key.path.isEmpty())
                continue;
            const QJsonArray values = keyObject.value(QLatin1String("values")).toArray();
            for (const QJsonValue& v : values) {
                const QJsonObject valueObject = v.toObject();
                Value value;
                value.name = valueObject.value(QLatin1String("name")).toString();
                value.isInteger
                    = valueObject.value(QLatin1String("type")).toString() == QLatin1String("dword");
                if (value.isInteger)
                    value.number = valueObject.value(QLatin1String("data")).toInt();
                else
                    value.text = valueObject.value(QLatin1String("data")).toString();
                key.values.append(value);
            }
            root.keys.append(key);
        }
        store.roots.append(root);
    }
    return store;
}

QByteArray Serialize(const Store& store)
{
    QJsonObject rootsObject;
    for (const Root& root : store.roots) {
        QJsonArray keys;
        for (const Key& key : root.keys) {
            QJsonArray values;
            for (const Value& value : key.values) {
                QJsonObject valueObject;
                valueObject.insert(QLatin1String("name"), value.name);
                valueObject.insert(
                    QLatin1String("type"), value.isInteger ? QLatin1String("dword") : QLatin1String("sz"));
                if (value.isInteger)
                    valueObject.insert(QLatin1String("data"), value.number);
                else
                    valueObject.insert(QLatin1String("data"), value.text);
                values.append(valueObject);
            }
            QJsonObject keyObject;
            keyObject.insert(QLatin1String("key"), key.path);
            keyObject.insert(QLatin1String("values"), values);
            keys.append(keyObject);
        }
        rootsObject.insert(root.name, keys);
    }
    return QJsonDocument(rootsObject).toJson(QJsonDocument::Indented);
}

Store Load(bool* corrupt = nullptr)
{
    QFile file(TRegistry::StoreFilePath());
    bool ok = true;
    Store store;
    if (file.open(QIODevice::ReadOnly))
        store = Parse(file.readAll(), ok);
    if (corrupt)
        *corrupt = !ok;
    return store;
}

Root* FindRoot(Store& store, const QString& name, bool create)
{
    for (Root& root : store.roots) {
        if (root.name == name)
            return &root;
    }
    if (!create)
        return nullptr;
    store.roots.append(Root {name, {}});
    return &store.roots.last();
}

Key* FindKey(Root* root, const QString& path)
{
    if (!root)
        return nullptr;
    for (Key& key : root->keys) {
        if (SameName(key.path, path))
            return &key;
    }
    return nullptr;
}

const Value* FindValue(const Key* key, const QString& name)
{
    if (!key)
        return nullptr;
    for (const Value& value : key->values) {
        if (SameName(value.name, name))
            return &value;
    }
    return nullptr;
}

// Loads the store, lets `change` edit it and writes it back when it says it
// changed something. False when the store could not be locked or written.
bool Modify(const std::function<bool(Store&)>& change)
{
    const QString filePath = TRegistry::StoreFilePath();
    if (filePath.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(WriteMutex());
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QLockFile lock(filePath + QLatin1String(".lock"));
    if (!lock.tryLock(5000))
        return false;
    bool corrupt = false;
    Store store = Load(&corrupt);
    if (corrupt) {
        // Keep the unreadable file for inspection instead of writing over it.
        const QString aside = filePath + QLatin1String(".corrupt");
        QFile::remove(aside);
        if (!QFile::rename(filePath, aside))
            return false;
    }
    if (!change(store))
        return true;
    return TAtomicFile::WriteBytes(filePath, Serialize(store));
}

} // namespace registry_detail

TRegistry::TRegistry(HKEY ARootKey)
    : FRootKey(ARootKey)
{
}

void TRegistry::SetRootKey(HKEY ARootKey)
{
    CloseKey();
    FRootKey = ARootKey;
}

bool TRegistry::OpenKey(const QString& AKey, bool ACanCreate)
{
    using namespace registry_detail;
    CloseKey();
    const QString rootName = RootName(FRootKey);
    const QString path = NormalizePath(AKey);
    if (rootName.isEmpty() || path.isEmpty())
        return false;
    if (KeyExists(path)) {
        FCurrentPath = path;
        return true;
    }
    if (!ACanCreate)
        return false;
    const bool stored = Modify([&](Store& store) {
        Root* root = FindRoot(store, rootName, true);
        if (FindKey(root, path))
            return false;
        root->keys.append(Key {path, {}});
        return true;
    });
    if (!stored)
        return false;
    FCurrentPath = path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& AKey)
{
    return OpenKey(AKey, false);
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
}

bool TRegistry::KeyExists(const QString& AKey) const
{
    using namespace registry_detail;
    const QString rootName = RootName(FRootKey);
    const QString path = NormalizePath(AKey);
    if (rootName.isEmpty() || path.isEmpty())
        return false;
    Store store = Load();
    const Root* root = FindRoot(store, rootName, false);
    if (!root)
        return false;
    for (const Key& key : root->keys) {
        if (IsAtOrBelow(key.path, path))
            return true;
    }
    return false;
}

bool TRegistry::DeleteKey(const QString& AKey)
{
    using namespace registry_detail;
    const QString rootName = RootName(FRootKey);
    const QString path = NormalizePath(AKey);
    if (rootName.isEmpty() || path.isEmpty())
        return false;
    if (!FCurrentPath.isEmpty() && IsAtOrBelow(FCurrentPath, path))
        CloseKey();
    return Modify([&](Store& store) {
        Root* root = FindRoot(store, rootName, false);
        if (!root)
            return false;
        const qsizetype removed
            = root->keys.removeIf([&](const Key& key) { return IsAtOrBelow(key.path, path); });
        return removed > 0;
    });
}

bool TRegistry::ValueExists(const QString& AName) const
{
    using namespace registry_detail;
    if (FCurrentPath.isEmpty())
        return false;
    Store store = Load();
    return FindValue(FindKey(FindRoot(store, RootName(FRootKey), false), FCurrentPath), AName) != nullptr;
}

bool TRegistry::TryReadString(const QString& AName, QString& AValue) const
{
    using namespace registry_detail;
    if (FCurrentPath.isEmpty())
        return false;
    Store store = Load();
    const Value* value = FindValue(FindKey(FindRoot(store, RootName(FRootKey), false), FCurrentPath), AName);
    if (!value || value->isInteger)
        return false;
    AValue = value->text;
    return true;
}

bool TRegistry::TryReadInteger(const QString& AName, int& AValue) const
{
    using namespace registry_detail;
    if (FCurrentPath.isEmpty())
        return false;
    Store store = Load();
    const Value* value = FindValue(FindKey(FindRoot(store, RootName(FRootKey), false), FCurrentPath), AName);
    if (!value || !value->isInteger)
        return false;
    AValue = value->number;
    return true;
}

QString TRegistry::ReadString(const QString& AName) const
{
    QString value;
    TryReadString(AName, value);
    return value;
}

int TRegistry::ReadInteger(const QString& AName) const
{
    int value = 0;
    TryReadInteger(AName, value);
    return value;
}

namespace registry_detail {

bool WriteValue(HKEY rootKey, const QString& path, const Value& newValue)
{
    const QString rootName = TRegistry::RootName(rootKey);
    if (path.isEmpty() || rootName.isEmpty())
        return false;
    return Modify([&](Store& store) {
        Root* root = FindRoot(store, rootName, true);
        Key* key = FindKey(root, path);
        if (!key) {
            root->keys.append(Key {path, {}});
            key = &root->keys.last();
        }
        for (Value& value : key->values) {
            if (SameName(value.name, newValue.name)) {
                const QString keptName = value.name;
                value = newValue;
                value.name = keptName;
                return true;
            }
        }
        key->values.append(newValue);
        return true;
    });
}

} // namespace registry_detail

bool TRegistry::WriteString(const QString& AName, const QString& AValue)
{
    registry_detail::Value value;
    value.name = AName;
    value.text = AValue;
    return registry_detail::WriteValue(FRootKey, FCurrentPath, value);
}

bool TRegistry::WriteInteger(const QString& AName, int AValue)
{
    registry_detail::Value value;
    value.name = AName;
    value.isInteger = true;
    value.number = AValue;
    return registry_detail::WriteValue(FRootKey, FCurrentPath, value);
}

bool TRegistry::DeleteValue(const QString& AName)
{
    using namespace registry_detail;
    if (FCurrentPath.isEmpty())
        return false;
    const QString rootName = RootName(FRootKey);
    return Modify([&](Store& store) {
        Key* key = FindKey(FindRoot(store, rootName, false), FCurrentPath);
        if (!key)
            return false;
        return key->values.removeIf([&](const Value& value) { return SameName(value.name, AName); }) > 0;
    });
}

QStringList TRegistry::GetValueNames() const
{
    using namespace registry_detail;
    QStringList names;
    if (FCurrentPath.isEmpty())
        return names;
    Store store = Load();
    const Key* key = FindKey(FindRoot(store, RootName(FRootKey), false), FCurrentPath);
    if (key) {
        for (const Value& value : key->values)
            names << value.name;
    }
    return names;
}

QString TRegistry::RootName(HKEY ARootKey)
{
    for (const auto& entry : registry_detail::kRoots) {
        if (entry.key == ARootKey)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

HKEY TRegistry::RootByName(const QString& AName)
{
    for (const auto& entry : registry_detail::kRoots) {
        if (AName == QLatin1String(entry.name))
            return entry.key;
    }
    return 0;
}

void TRegistry::SetStoreFolder(const QString& AFolder)
{
    std::lock_guard<std::mutex> guard(registry_detail::FolderMutex());
    registry_detail::FolderOverride() = AFolder;
}

QString TRegistry::StoreFolder()
{
    {
        std::lock_guard<std::mutex> guard(registry_detail::FolderMutex());
        if (!registry_detail::FolderOverride().isEmpty())
            return registry_detail::FolderOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString TRegistry::StoreFilePath()
{
    const QString folder = StoreFolder();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("registry.json"));
}
