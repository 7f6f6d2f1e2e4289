#pragma once
// One stored block of a template as one line of "[name=value]" items. Values
// escape CR, LF, "[", "]" and "=" as "#13", "#10", "#91", "#93", "#61"; a "#"
// that would read as the start of such a code ("5#101室") is written "#=",
// any other "#" stays as it is, as stored templates and downloaded
// catalogues have it.

#include "utils/text/DateTimeValue.h"
#include "utils/text/KestTypes.h"

#include <QString>
#include <QVector>

class QWidget;

class TConfigLine {
public:
    TConfigLine() = default;
    explicit TConfigLine(const QString& ALine) { SetLineString(ALine); }

    QString LineString() const;
    void SetLineString(const QString& AText);
    void Clear() { FValueList.clear(); }
    int Count() const { return FValueList.size(); }
    bool Exists(const QString& AName) const { return IndexOf(AName) >= 0; }

    QString ReadString(const QString& AName, const QString& ADefault) const;
    int ReadInteger(const QString& AName, int ADefault) const;
    double ReadFloat(const QString& AName, double ADefault) const;
    TDateTime ReadDateTime(const QString& AName, TDateTime ADefault) const;
    bool ReadBool(const QString& AName, bool ADefault) const;

    void WriteString(const QString& AName, const QString& AValue);
    void WriteInteger(const QString& AName, int AValue);
    void WriteFloat(const QString& AName, double AValue);
    void WriteDateTimeAsFloat(const QString& AName, TDateTime AValue);
    void WriteBool(const QString& AName, bool AValue);

    // Write only when the value differs from the no-store value, so stored
    // lines carry no defaults; an equal value leaves the entry as it was.
    void WriteString_NoStore(const QString& AName, const QString& AValue, const QString& ANoStoreValue);
    void WriteInteger_NoStore(const QString& AName, int AValue, int ANoStoreValue);
    void WriteFloat_NoStore(const QString& AName, double AValue, double ANoStoreValue);
    void WriteDateTimeAsFloat_NoStore(const QString& AName, TDateTime AValue, TDateTime ANoStoreValue);
    void WriteBool_NoStore(const QString& AName, bool AValue, bool ANoStoreValue);

    // The value escaping, also used for field values (see TBillField).
    static QString EscapeValue(const QString& S);
    static QString UnescapeValue(const QString& S);
    // Float text of the stored lines: shortest form with at most 15
    // significant digits, "." as the point (12.5, 3); "" never.
    static QString FloatToText(double AValue);
    static bool TryTextToFloat(const QString& AText, double& AValue);

private:
    struct TEntry {
        QString Name;
        QString Value;
    };
    int IndexOf(const QString& AName) const;
    QVector<TEntry> FValueList;
};

// The class-level operations of the bill controls: the section
// "BillControls" of the options file (fonts; the lock flag lives with
// TOptions_BillControls), the hint balloon, the escape helpers (same scheme
// as the config line) and the designer's nudging help.
class TBillControlsProcedure {
public:
    TBillControlsProcedure() = delete;
    static QString ReplaceText_CRLF_to_1310(const QString& S) { return TConfigLine::EscapeValue(S); }
    static QString ReplaceText_1310_to_CRLF(const QString& S) { return TConfigLine::UnescapeValue(S); }
    // rwRead reads the key into AFontText ("" when absent), rwWrite writes it.
    // A write that could not be stored gives false and, in ANotSaved, what to tell the user.
    static bool AccessIni_DefaultFont(
        TReadOrWrite AOperation, QString& AFontText, QString* ANotSaved = nullptr);
    static void AccessIni_BatchFont(TReadOrWrite AOperation, QString& AFontText);
    // A hint 300 x 70 over the control for 1500 ms.
    static void ShowHintText(QWidget* AControl, const QString& AText, int AIconFlag);
    // The help box "微调说明" of the designer.
    static void ShowResizeHelp(QWidget* AOwner);
    // The keyword breaker's five parts of an address; an empty address leaves the outputs as they are.
    static bool BreakDetailedAddress(const QString& AAddress, QString& ACountry, QString& AStreet,
        QString& ATown, QString& ACity, QString& AProvince);
};

void LoadIsLockedFromIni();
void SaveIsLockedToIni(); // unchecked: a lock the user sets again with a click
