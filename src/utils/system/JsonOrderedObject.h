#pragma once
// A JSON object that keeps its pairs in the order they were added, repeats
// included, and writes itself compactly in that order. QJsonObject sorts its
// keys, so text that is signed or sent to a peer that cares about member
// order is built with this class; parsed answers are read with QJsonObject.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

class TJsonOrderedObject {
public:
    // Appends a pair; an earlier pair of the same name stays (and is the one
    // Value() and ToJsonObject() see). An object or array QJsonValue is
    // written with the keys QJsonObject gives it.
    TJsonOrderedObject& Add(const QString& AName, const QJsonValue& AValue);
    // Appends a nested object that keeps its own order.
    TJsonOrderedObject& Add(const QString& AName, const TJsonOrderedObject& AObject);
    // Appends an array of objects that each keep their own order.
    TJsonOrderedObject& Add(const QString& AName, const std::vector<TJsonOrderedObject>& AItems);

    // An object given as JSON text, written back exactly as given (member
    // order, number forms); nullopt unless the text is one JSON object.
    static std::optional<TJsonOrderedObject> FromObjectText(const QString& AText);

    // Defined below Pair: Clang wants it complete where the size is asked.
    int Count() const;
    bool IsEmpty() const;
    QString Name(int AIndex) const; // "" outside the list
    // The pair's value; a nested ordered object as a QJsonObject; Undefined
    // outside the list.
    QJsonValue Value(int AIndex) const;
    // The first pair of that name (exact case); Undefined when none.
    QJsonValue Value(const QString& AName) const;
    // The nested ordered object of pair AIndex, or nullptr.
    const TJsonOrderedObject* ChildObject(int AIndex) const;
    int IndexOf(const QString& AName) const; // first pair of that name, -1 when none

    // For reading: member order is lost, and of repeated names the first wins.
    QJsonObject ToJsonObject() const;
    // Compact text. Quotes, backslashes and characters below 32 are escaped;
    // with AAsciiOnly also everything above 127, as \uXXXX (upper-case hex),
    // so the text is pure ASCII. Numbers that are not finite are written as null.
    QString ToJsonText(bool AAsciiOnly = false) const;

    // One JSON string literal, quotes included, escaped as above.
    static QString QuoteString(const QString& S, bool AAsciiOnly = false);

private:
    struct Pair;
    void WriteTo(QString& out, bool AAsciiOnly) const;

    std::vector<Pair> FPairs;
    QString m_verbatim; // set by FromObjectText: written instead of the pairs
};

struct TJsonOrderedObject::Pair {
    QString Name;
    QJsonValue Value; // used when Child is empty
    std::optional<TJsonOrderedObject> Child; // a nested ordered object
    std::optional<std::vector<TJsonOrderedObject>> Items; // an array of ordered objects
};

inline int TJsonOrderedObject::Count() const
{
    return int(FPairs.size());
}

inline bool TJsonOrderedObject::IsEmpty() const
{
    return FPairs.empty();
}
