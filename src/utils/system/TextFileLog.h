#pragma once
// The daily text log of the whole program: one file a day under "Log/" in the
// program folder, side files of the same day told apart by a suffix. A write
// never fails loudly: it appends its lines or drops them.
//
// Every write creates a short-lived lines object of the registered log class,
// adds one to four lines, appends them to the file in one go and frees the
// object. Until the application registers its class every writer does nothing.
//
// Files are UTF-8 with CR LF line ends, only ever appended to. Every text is
// passed through MaskSecrets before it reaches the disk.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBasicTextFileLogLines {
public:
    TBasicTextFileLogLines() = default;
    virtual ~TBasicTextFileLogLines() = default;
    TBasicTextFileLogLines(const TBasicTextFileLogLines&) = delete;
    TBasicTextFileLogLines& operator=(const TBasicTextFileLogLines&) = delete;

    // Classifies the text: empty or " " adds an empty line; "-" or "=" adds a
    // separator of 100 such characters unless the last line written was one;
    // any longer text starting with '-' or '=' always adds a separator; a text
    // with no CR LF before its trailing breaks adds a head line; else a body.
    void SetNewAutoLine(const QString& AText);
    // The text unchanged (it may hold line breaks).
    void SetNewBodyLine(const QString& AText);
    // The head prefix, one blank, then the text.
    void SetNewHeadLine(const QString& AText);

    // The pending lines, each followed by CR LF.
    QString GetStringsText() const;
    // Replaces the pending lines by the lines of the text.
    void SetStringsText(const QString& AText);

    // Slot 0: full path of the file to append to. Default: program folder,
    // "Log/", today "yyyy-mm-dd", then ".log" for suffix 0, "_CainiaoWebSocket.log"
    // for suffix 1 and "_<suffix>.log" for any other.
    virtual QString GetLogFileName(int ASuffixID);
    // Slot 1: the text in front of every head line. Default:
    // "[computer  Vversion  yyyy-mm-dd hh:nn:ss:zzz  elapsed] [employee]".
    virtual QString GetHeadPrefix();
    // Slot 2: creates missing folders and the file, appends the text and CR LF
    // in one write. False for a name without folder or any failure.
    virtual bool AppendTextToFile(const QString& AFileName, const QString& AText);
    // Slot 3: false at once when nothing is pending; otherwise appends the
    // pending lines, joined by CR LF, to the file of the suffix.
    virtual bool WriteToFile(int ASuffixID);

protected:
    // Seconds since the previous call of any lines object, "%0.3f"; "0.000"
    // for the first call, after a separator line or after a gap of 120 s.
    static QString GetElapsedSecondsText();

    // What the default head prefix is filled with; the application overrides
    // them (or the whole prefix) in its own class.
    virtual QString GetComputerName();
    virtual QString GetProgramVersion();
    virtual QString GetEmployeeName();

    // "[%1  V%2  %3  %4] [%5]" with the current time and the elapsed text.
    QString FormatHeadPrefix(
        const QString& AComputerName, const QString& AVersion, const QString& AEmployeeName);

private:
    QStringList FStrings;
};

// The log's process-wide state and its unit-level writers.
namespace zBasicTextFileLog {

using TLogLinesFactory = std::function<std::unique_ptr<TBasicTextFileLogLines>()>;

// Registers the class every writer creates; an empty factory unregisters.
void SetLogLinesClass(TLogLinesFactory AFactory);
template <class T> void RegisterLogLinesClass()
{
    SetLogLinesClass([] { return std::unique_ptr<TBasicTextFileLogLines>(new T()); });
}
bool HasLogLinesClass();
// A new lines object of the registered class; null when none is registered.
std::unique_ptr<TBasicTextFileLogLines> NewLogLines();

// One auto line / one body line to today's main file.
void WriteLog_Auto(const QString& AText);
void WriteLog_Body(const QString& AText);

// Monotonic milliseconds for the elapsed text; an empty function returns to
// the system's steady clock. Tests step it by hand.
void SetTickSource(std::function<qint64()> ASource);
// Forgets the previous elapsed tick and the last-separator flag.
void ResetLogState();

} // namespace zBasicTextFileLog

class TBasicTextFileLogUtils {
public:
    TBasicTextFileLogUtils() = delete;

    static void WriteToFile_Auto(const QString& AText, int ASuffixID);
    static void WriteToFile_Body(const QString& AText, int ASuffixID);
    static void WriteToFile_Head(const QString& AText, int ASuffixID);
    // An empty line, the head line, the body, another empty line.
    static void WriteToFile_HeadAndBody(const QString& AHeadLine, const QString& ABody, int ASuffixID);

    // Replaces the values of secrets by "***": name=value pairs and form
    // fields (an unquoted value runs to the end of the line or to the next
    // "name="), JSON "name":"value" pairs (also inside escaped JSON text),
    // multipart form fields, header lines "Name: value" and XML elements
    // <name>value</name>, wherever the name holds password, passwd, pwd,
    // key, secret, token, sign, authorization, 密码 or 口令 (any case); and
    // the password of an address "scheme://user:password@host".
    static QString MaskSecrets(const QString& AText);

    // Creates the file's missing folders, then appends the text and CR LF in
    // one write; every line break becomes CR LF and a backslash in the name
    // counts as "/". False for a name without folder or any failure. The text
    // is not masked here.
    static bool AppendLineToFile(const QString& AFileName, const QString& AText);
};
