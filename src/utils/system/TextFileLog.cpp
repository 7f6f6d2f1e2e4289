#include "utils/system/TextFileLog.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/TextPrimitives.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSysInfo>

#include <optional>
#include <utility>

namespace textfilelog_detail {

constexpr int SeparatorLength = 100;
constexpr qint64 ElapsedResetMs = 120000;
constexpr QLatin1String CrLf("\r\n");
constexpr QLatin1String Mask("***");

// Written by the application at start-up and by every writer afterwards; the
// HTTP client logs from its worker thread too, hence the lock.
struct LogState {
    QMutex mutex;
    zBasicTextFileLog::TLogLinesFactory factory;
    std::function<qint64()> tickSource;
    std::optional<qint64> lastElapsedTick;
    bool lastLineIsSeparator = false;
};

LogState& State()
{
    static LogState state;
    return state;
}

qint64 SteadyTick()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

qint64 CurrentTick()
{
    std::function<qint64()> source;
    {
        QMutexLocker lock(&State().mutex);
        source = State().tickSource;
    }
    return source ? source() : SteadyTick();
}

void ResetElapsed()
{
    QMutexLocker lock(&State().mutex);
    State().lastElapsedTick.reset();
}

void SetLastLineIsSeparator(bool value)
{
    QMutexLocker lock(&State().mutex);
    State().lastLineIsSeparator = value;
}

// Checks and sets the flag in one step; true when the last line was a separator.
bool ExchangeLastLineIsSeparator(bool value)
{
    QMutexLocker lock(&State().mutex);
    return std::exchange(State().lastLineIsSeparator, value);
}

QString NowText(const QString& format)
{
    return dtv::FormatDateTime(format, dtv::Now());
}

// Every CR LF, lone CR and lone LF becomes CR LF.
QString WithCrLf(const QString& text)
{
    QString s = text;
    s.replace(CrLf, QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QStringLiteral("\n"), CrLf);
    return s;
}

// Replaces the value of every match, the first capture that took part, by the mask.
QString MaskCaptures(const QString& text, const QRegularExpression& re)
{
    QString out;
    qsizetype copied = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        int group = 1;
        while (group <= m.lastCapturedIndex() && m.capturedStart(group) < 0)
            ++group;
        if (group > m.lastCapturedIndex())
            continue;
        const qsizetype start = m.capturedStart(group);
        const qsizetype length = m.capturedLength(group);
        if (length == 0 || m.capturedView(group) == Mask)
            continue;
        out += QStringView(text).mid(copied, start - copied);
        out += Mask;
        copied = start + length;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

// `before` and `after` surround the secret word inside the name.
QRegularExpression SecretRe(
    const QString& before, const QString& after, QRegularExpression::PatternOptions extra = {})
{
    const QString word = QStringLiteral(
        "(?:password|passwd|pwd|key|secret|token|sign|digest|auth|authorization|cookie|pairing|"
        "accesscode|platformflag|密码|口令|配对码|密钥)");
    return QRegularExpression(before + word + after, QRegularExpression::CaseInsensitiveOption | extra);
}

// Each pattern captures the value to hide. Every thread keeps its own copies.
const QList<QRegularExpression>& SecretPatterns()
{
    static thread_local const QList<QRegularExpression> patterns = {
        // A form-data part named after a secret: its headers, a blank line, the value line.
        SecretRe(QStringLiteral(R"re((?<![A-Za-z0-9_])name="[^"\r\n]*)re"),
            QStringLiteral(R"re([^"\r\n]*"[^\r\n]*\r?\n(?:[^\r\n]+\r?\n)*\r?\n([^\r\n]*))re")),
        // Header lines "X-Api-Key: value".
        SecretRe(QStringLiteral(R"re(^[ \t]*[A-Za-z0-9_\-]*)re"),
            QStringLiteral(R"re([A-Za-z0-9_\-]*[ \t]*:[ \t]*([^\r\n]*[^\s]))re"),
            QRegularExpression::MultilineOption),
        // "Authorization:" wherever it stands, e.g. after a log prefix.
        QRegularExpression(
            QStringLiteral(R"re((?<![A-Za-z0-9_"\\\-])authorization[ \t]*:[ \t]*([^\r\n]*[^\s]))re"),
            QRegularExpression::CaseInsensitiveOption),
        // Cookies, wherever the header stands; the whole value.
        QRegularExpression(
            QStringLiteral(R"re((?<![A-Za-z0-9_"\\\-])(?:set-)?cookie[ \t]*:[ \t]*([^\r\n]*[^\s]))re"),
            QRegularExpression::CaseInsensitiveOption),
        // "密码：value", "pwd: value" inside a sentence: the value runs to the
        // line end, a comma or semicolon, or the next "name：".
        SecretRe(QStringLiteral(R"re((?<![\p{Han}A-Za-z0-9_.\-])[\p{Han}A-Za-z0-9_.\-]*)re"),
            QStringLiteral(
                R"re([\p{Han}A-Za-z0-9_.\-]*[ \t]*[:：][ \t]*([^\s，,；;。/](?:(?![ \t]*[，,；;。]|[ \t]+[\p{Han}A-Za-z0-9_.\-]+[ \t]*[:：=])[^\r\n])*))re")),
        // The password of a database login "user/password@host".
        QRegularExpression(
            QStringLiteral(R"re((?<![^\s"'=(])[A-Za-z_][A-Za-z0-9_$]*/([^\s/@'"]+)@(?=[A-Za-z0-9\[]))re")),
        // Script-style pairs 'name': 'value'.
        SecretRe(QStringLiteral(R"re('[^'\\\r\n]*)re"),
            QStringLiteral(R"re([^'\\\r\n]*'\s*:\s*'((?:[^'\\]|\\.)*)')re")),
        // JSON carried inside a JSON string: \"name\":\"value\"; the value ends
        // at the first \" that is not an escaped quote of the inner text.
        SecretRe(QStringLiteral(R"re(\\"[^"\\\r\n]*)re"),
            QStringLiteral(
                R"re([^"\\\r\n]*\\"\s*:\s*\\"((?:\\\\\\\\|\\\\\\"|\\\\[^\\"]|\\[^\\"]|[^\\\r\n])*)\\")re")),
        SecretRe(QStringLiteral(R"re(\\"[^"\\\r\n]*)re"),
            QStringLiteral(
                R"re([^"\\\r\n]*\\"\s*:\s*(?![\\"{\[\s]|(?:null|true|false)\b)([^,}\]\s\\"]+))re")),
        // JSON "name":"value" and "name":123.
        SecretRe(QStringLiteral(R"re("[^"\\\r\n]*)re"),
            QStringLiteral(R"re([^"\\\r\n]*"\s*:\s*"((?:[^"\\]|\\.)*)")re")),
        SecretRe(QStringLiteral(R"re("[^"\\\r\n]*)re"),
            QStringLiteral(R"re([^"\\\r\n]*"\s*:\s*(?!["{\[\s]|(?:null|true|false)\b)([^,}\]\s"]+))re")),
        // name=value, name="value", name='value'. An unquoted value runs to
        // the end of the line or to the next "name=" after a blank, ",", ";"
        // or "&" (a password may hold blanks), or to the quote or tag that
        // closes the text it stands in.
        SecretRe(QStringLiteral(R"re((?<![\p{Han}A-Za-z0-9_.\-\[\]])[\p{Han}A-Za-z0-9_.\-\[\]]*)re"),
            QStringLiteral(
                R"re([\p{Han}A-Za-z0-9_.\-\[\]]*[ \t]*=[ \t]*(?:"([^"\r\n]*)"|'([^'\r\n]*)'|)re"
                R"re(([^\s&;,"'](?:(?![\s,;&]+[\p{Han}A-Za-z0-9_.\-\[\]]+[ \t]*=|[\s,;&]*(?:[\r\n]|$)|\\?"(?:[\s,;&}\]>/]|$)|</)[^\r\n])*)))re")),
        // XML elements named after a secret: <password>value</password>.
        SecretRe(QStringLiteral(R"re(<[A-Za-z0-9_:.\-]*)re"),
            QStringLiteral(R"re([A-Za-z0-9_:.\-]*(?:\s[^<>]*)?>([^<]+)<)re")),
        // The password of an address "scheme://user:password@host".
        QRegularExpression(QStringLiteral(R"re(\b[A-Za-z][A-Za-z0-9+.\-]*://[^\s/?#@:]*:([^\s/?#]+)@)re")),
    };
    return patterns;
}

} // namespace textfilelog_detail

// ---------------------------------------------------------------------------
// TBasicTextFileLogLines

void TBasicTextFileLogLines::SetNewAutoLine(const QString& AText)
{
    using namespace textfilelog_detail;
    if (AText.isEmpty() || AText == QLatin1String(" ")) {
        FStrings.append(QString());
        SetLastLineIsSeparator(false);
        return;
    }
    if (AText == QLatin1String("-") || AText == QLatin1String("=")) {
        if (!ExchangeLastLineIsSeparator(true))
            FStrings.append(QString(SeparatorLength, AText.at(0)));
        ResetElapsed();
        return;
    }
    const QChar first = AText.at(0);
    if (first == QLatin1Char('-') || first == QLatin1Char('=')) {
        // A longer text of this kind is a separator even right after another one.
        FStrings.append(QString(SeparatorLength, first));
        SetLastLineIsSeparator(true);
        ResetElapsed();
        return;
    }
    SetLastLineIsSeparator(false);
    if (!AText.contains(CrLf) || !prim::TrimRight(AText).contains(CrLf))
        SetNewHeadLine(AText); // trailing breaks reach the file as empty lines
    else
        SetNewBodyLine(AText);
}

void TBasicTextFileLogLines::SetNewBodyLine(const QString& AText)
{
    textfilelog_detail::SetLastLineIsSeparator(false);
    FStrings.append(AText);
}

void TBasicTextFileLogLines::SetNewHeadLine(const QString& AText)
{
    textfilelog_detail::SetLastLineIsSeparator(false);
    FStrings.append(GetHeadPrefix() + QLatin1Char(' ') + AText);
}

QString TBasicTextFileLogLines::GetStringsText() const
{
    QString s;
    for (const QString& line : FStrings)
        s += line + textfilelog_detail::CrLf;
    return s;
}

void TBasicTextFileLogLines::SetStringsText(const QString& AText)
{
    FStrings = prim::SplitLines(AText);
}

QString TBasicTextFileLogLines::GetLogFileName(int ASuffixID)
{
    using namespace textfilelog_detail;
    const QString folder = TApplicationHelper::GetExePath();
    if (folder.isEmpty())
        return QString(); // nowhere to write; the append refuses an empty name
    const QString date = NowText(QStringLiteral("yyyy-mm-dd"));
    QString name;
    if (ASuffixID == 0)
        name = date + QStringLiteral(".log");
    else if (ASuffixID == 1)
        name = date + QStringLiteral("_CainiaoWebSocket.log");
    else
        name = date + QLatin1Char('_') + QString::number(ASuffixID) + QStringLiteral(".log");
    return folder + QStringLiteral("Log/") + name;
}

QString TBasicTextFileLogLines::GetHeadPrefix()
{
    return FormatHeadPrefix(GetComputerName(), GetProgramVersion(), GetEmployeeName());
}

QString TBasicTextFileLogLines::FormatHeadPrefix(
    const QString& AComputerName, const QString& AVersion, const QString& AEmployeeName)
{
    const QString time = textfilelog_detail::NowText(QStringLiteral("yyyy-mm-dd hh:nn:ss:zzz"));
    return QStringLiteral("[%1  V%2  %3  %4] [%5]")
        .arg(AComputerName, AVersion, time, GetElapsedSecondsText(), AEmployeeName);
}

QString TBasicTextFileLogLines::GetComputerName()
{
    return prim::Trim(QSysInfo::machineHostName());
}

QString TBasicTextFileLogLines::GetProgramVersion()
{
    return QCoreApplication::applicationVersion();
}

QString TBasicTextFileLogLines::GetEmployeeName()
{
    return QString();
}

bool TBasicTextFileLogLines::AppendTextToFile(const QString& AFileName, const QString& AText)
{
    return TBasicTextFileLogUtils::AppendLineToFile(AFileName, AText);
}

bool TBasicTextFileLogLines::WriteToFile(int ASuffixID)
{
    if (FStrings.isEmpty())
        return false;
    const QString fileName = GetLogFileName(ASuffixID);
    const QString text = FStrings.join(textfilelog_detail::CrLf);
    return AppendTextToFile(fileName, TBasicTextFileLogUtils::MaskSecrets(text));
}

QString TBasicTextFileLogLines::GetElapsedSecondsText()
{
    using namespace textfilelog_detail;
    const qint64 now = CurrentTick();
    std::optional<qint64> previous;
    {
        QMutexLocker lock(&State().mutex);
        previous = std::exchange(State().lastElapsedTick, now);
    }
    if (!previous)
        return QStringLiteral("0.000");
    const qint64 ms = now - *previous;
    if (ms < 0 || ms >= ElapsedResetMs)
        return QStringLiteral("0.000");
    return QStringLiteral("%1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// zBasicTextFileLog

namespace zBasicTextFileLog {

void SetLogLinesClass(TLogLinesFactory AFactory)
{
    auto& state = textfilelog_detail::State();
    QMutexLocker lock(&state.mutex);
    state.factory = std::move(AFactory);
}

bool HasLogLinesClass()
{
    auto& state = textfilelog_detail::State();
    QMutexLocker lock(&state.mutex);
    return static_cast<bool>(state.factory);
}

std::unique_ptr<TBasicTextFileLogLines> NewLogLines()
{
    TLogLinesFactory factory;
    {
        auto& state = textfilelog_detail::State();
        QMutexLocker lock(&state.mutex);
        factory = state.factory;
    }
    return factory ? factory() : nullptr;
}

void WriteLog_Auto(const QString& AText)
{
    TBasicTextFileLogUtils::WriteToFile_Auto(AText, 0);
}

void WriteLog_Body(const QString& AText)
{
    TBasicTextFileLogUtils::WriteToFile_Body(AText, 0);
}

void SetTickSource(std::function<qint64()> ASource)
{
    auto& state = textfilelog_detail::State();
    QMutexLocker lock(&state.mutex);
    state.tickSource = std::move(ASource);
}

void ResetLogState()
{
    auto& state = textfilelog_detail::State();
    QMutexLocker lock(&state.mutex);
    state.lastElapsedTick.reset();
    state.lastLineIsSeparator = false;
}

} // namespace zBasicTextFileLog

// ---------------------------------------------------------------------------
// TBasicTextFileLogUtils

namespace textfilelog_detail {

// Creates a lines object of the registered class, lets `add` fill it and
// writes it; nothing at all without a registered class.
template <class AddLines> void WriteWith(int suffixID, AddLines add)
{
    const std::unique_ptr<TBasicTextFileLogLines> lines = zBasicTextFileLog::NewLogLines();
    if (!lines)
        return;
    add(*lines);
    lines->WriteToFile(suffixID);
}

} // namespace textfilelog_detail

void TBasicTextFileLogUtils::WriteToFile_Auto(const QString& AText, int ASuffixID)
{
    textfilelog_detail::WriteWith(ASuffixID, [&](TBasicTextFileLogLines& l) { l.SetNewAutoLine(AText); });
}

void TBasicTextFileLogUtils::WriteToFile_Body(const QString& AText, int ASuffixID)
{
    textfilelog_detail::WriteWith(ASuffixID, [&](TBasicTextFileLogLines& l) { l.SetNewBodyLine(AText); });
}

void TBasicTextFileLogUtils::WriteToFile_Head(const QString& AText, int ASuffixID)
{
    textfilelog_detail::WriteWith(ASuffixID, [&](TBasicTextFileLogLines& l) { l.SetNewHeadLine(AText); });
}

void TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
    const QString& AHeadLine, const QString& ABody, int ASuffixID)
{
    textfilelog_detail::WriteWith(ASuffixID, [&](TBasicTextFileLogLines& l) {
        l.SetNewAutoLine(QString());
        l.SetNewHeadLine(AHeadLine);
        l.SetNewBodyLine(ABody);
        l.SetNewAutoLine(QString());
    });
}

QString TBasicTextFileLogUtils::MaskSecrets(const QString& AText)
{
    QString s = AText;
    for (const QRegularExpression& re : textfilelog_detail::SecretPatterns())
        s = textfilelog_detail::MaskCaptures(s, re);
    return s;
}

bool TBasicTextFileLogUtils::AppendLineToFile(const QString& AFileName, const QString& AText)
{
    QString fileName = AFileName;
    fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (fileName.isEmpty() || slash < 0 || slash == fileName.size() - 1)
        return false;
    const QString folder = slash == 0 ? QStringLiteral("/") : fileName.left(slash);
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        return false;

    // Unbuffered append: the whole entry goes to the file in one write, after
    // whatever another writer appended meanwhile.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = textfilelog_detail::WithCrLf(AText + textfilelog_detail::CrLf).toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
