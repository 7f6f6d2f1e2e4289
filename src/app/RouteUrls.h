#pragma once
// Named routes of the maker's web service opened in the browser, and a small
// owning list of integer keys with texts.

#include <QString>

#include <memory>
#include <vector>

class TWebUrlUtils {
public:
    TWebUrlUtils() = delete;

    // The client service root and "Qa/Route" with one "/" between, plus
    // "RouteName" and "version" (the program version as a number, 8.03).
    static QString MakeUrl_ByRouteName(const QString& ARouteName);
    // Opens that address in the default browser.
    static bool OpenBrowser_ByRouteName(const QString& ARouteName);
};

class TIntegerWithString {
public:
    TIntegerWithString(int AKey, const QString& AValue)
        : FKey(AKey)
        , FValue(AValue)
    {
    }
    int FKey = 0;
    QString FValue;
};

class TIntegerWithStringList {
public:
    // Appends a new item (keys may repeat; lookups give the first).
    TIntegerWithString* Add(int AKey, const QString& AValue);
    int Count() const { return int(m_items.size()); }
    TIntegerWithString* Items(int AIndex) const;
    void Clear() { m_items.clear(); }

    // The first item with the key, or null.
    TIntegerWithString* Find_ByKey(int AKey) const;
    // Its value; "" when no item has the key.
    QString GetValue_ByKey(int AKey) const;

private:
    std::vector<std::unique_ptr<TIntegerWithString>> m_items;
};
