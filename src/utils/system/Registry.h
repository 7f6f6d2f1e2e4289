#pragma once
// The registry: a small key store of our own in the user's configuration
// folder ("registry.json"). Roots keep their classic names and handle values;
// key paths use "\" and, like value names, match ignoring case. Values are
// texts or 32-bit integers. Every change is on disk at once: the file is
// rewritten through a temporary file renamed over it, under a lock file so
// that two processes never lose each other's changes. Nothing throws.
//
// Only the store lives here; entries that have a meaning on this desktop
// (autostart, file types) are mirrored by TxReg.

#include <QString>
#include <QStringList>
#include <QtGlobal>

using HKEY = quint32;

constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

class TRegistry {
public:
    explicit TRegistry(HKEY ARootKey = HKEY_CURRENT_USER);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    // Closes the open key.
    void SetRootKey(HKEY ARootKey);

    // Opens AKey below the root (leading and trailing "\" ignored); with
    // ACanCreate a missing key is created. False for an unknown root, an empty
    // path, a missing key, or a store that cannot be written.
    bool OpenKey(const QString& AKey, bool ACanCreate);
    bool OpenKeyReadOnly(const QString& AKey);
    void CloseKey();
    bool HasOpenKey() const { return !FCurrentPath.isEmpty(); }
    QString CurrentPath() const { return FCurrentPath; }

    // A key exists when it was created or when a key below it exists.
    bool KeyExists(const QString& AKey) const;
    // Removes the key with everything below it; true when nothing of it is left.
    bool DeleteKey(const QString& AKey);

    // Values of the open key; "" names the key's default value.
    bool ValueExists(const QString& AName) const;
    // False when missing or of the other type; AValue is then left alone.
    bool TryReadString(const QString& AName, QString& AValue) const;
    bool TryReadInteger(const QString& AName, int& AValue) const;
    // "" / 0 when missing or of the other type.
    QString ReadString(const QString& AName) const;
    int ReadInteger(const QString& AName) const;
    // False without an open key or when the store cannot be written.
    bool WriteString(const QString& AName, const QString& AValue);
    bool WriteInteger(const QString& AName, int AValue);
    // True when the value is gone afterwards (a missing one included).
    bool DeleteValue(const QString& AName);
    // Names of the values of the open key, in the order they were first written.
    QStringList GetValueNames() const;

    // The known roots and their names; "" / 0 for anything else.
    static QString RootName(HKEY ARootKey);
    static HKEY RootByName(const QString& AName);

    // The folder holding the store. Tests point it at a temporary folder;
    // "" returns to the program's configuration folder.
    static void SetStoreFolder(const QString& AFolder);
    [[nodiscard]] static QString StoreFolder();
    [[nodiscard]] static QString StoreFilePath();

private:
    HKEY FRootKey;
    QString FCurrentPath;
};
