#include "utils/text/xStringFiles.h"

#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace xstringfiles_detail {

QString Slashed(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The part after the last "/" or ":" of a slashed path.
QString NamePart(const QString& slashed)
{
    // With neither separator both searches give -1, so the whole text is the name; "C:a.txt" gives
    // "a.txt".
    const qsizetype cut = qMax(slashed.lastIndexOf(QLatin1Char('/')), slashed.lastIndexOf(QLatin1Char(':')));
    return slashed.mid(cut + 1);
}

// Removes head at most once and whatever the case of its ASCII letters; a text shorter than head
// comes back unchanged.
QString DeleteLeadingNoCase(const QString& s, QLatin1String head)
{
    return prim::SameTextAscii(s.left(head.size()), head) ? s.mid(head.size()) : s;
}

bool WriteFile(const QString& filePath, const QByteArray& bytes)
{
    const QString path = Slashed(filePath);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A bare file name is refused here, before anything on disk is touched.
    if (slash < 0)
        return false;
    // For "/a.txt" the part left of the slash is empty, so the root has to be named explicitly.
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!QDir().mkpath(folder))
        return false;
    return TAtomicFile::WriteBytes(path, bytes);
}

// Whole milliseconds of a day count; far-off or broken values are held to a
// range the arithmetic below cannot overflow.
qint64 ToMs(double days)
{
    if (!std::isfinite(days))
        return 0;
    const double limit = 1e9;
    return std::llround(qBound(-limit, days, limit) * dtv::MSecsPerDay);
}

// Division rounding toward minus infinity, where C++ rounds toward zero: -1 / 1000 is 0 in C++ but
// -1 here. Times before day 0 are negative and need this to fall into the right unit.
qint64 FloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Digits only; anything else reads as 0.
int DigitsToInt(const QString& s)
{
    if (s.isEmpty())
        return 0;
    int v = 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace xstringfiles_detail

// --- paths ---

QString TxStringFiles::Path_AddLastChar(const QString& S)
{
    const QString p = xstringfiles_detail::Slashed(S);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// A lone "/" becomes "".
QString TxStringFiles::Path_DeleteLastChar(const QString& S)
{
    const QString p = xstringfiles_detail::Slashed(S);
    return p.endsWith(QLatin1Char('/')) ? p.chopped(1) : p;
}

QString TxStringFiles::Path_AddFirstChar(const QString& S)
{
    const QString p = xstringfiles_detail::Slashed(S);
    return p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p;
}

QString TxStringFiles::Path_DeleteFirstChar(const QString& S)
{
    const QString p = xstringfiles_detail::Slashed(S);
    return p.startsWith(QLatin1Char('/')) ? p.mid(1) : p;
}

QString TxStringFiles::Path_LinkTwoPath(const QString& S1, const QString& S2)
{
    // The inner call gives S1 one closing "/" and S2 loses one leading "/", so "a\" and "\b" give
    // "a/b/". An empty S2 adds nothing, because the outer call finds the "/" already there.
    return Path_AddLastChar(Path_AddLastChar(S1) + Path_DeleteFirstChar(S2));
}

QString TxStringFiles::ExtractFileName_NoExt(const QString& AFilePath)
{
    const QString name = xstringfiles_detail::NamePart(xstringfiles_detail::Slashed(AFilePath));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString TxStringFiles::ExtractFilePath_NoExt(const QString& AFilePath)
{
    const QString p = xstringfiles_detail::Slashed(AFilePath);
    const qsizetype cut = qMax(p.lastIndexOf(QLatin1Char('/')), p.lastIndexOf(QLatin1Char(':')));
    const qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension when it stands after the last separator. In
    // "/a.b/c" the dot is at 2 and the cut at 4, so the path stays whole.
    return dot > cut ? p.left(dot) : p;
}

QString TxStringFiles::ExtractLastName(const QString& APath)
{
    // Dropping the final separator first is what makes "C:\a\b\" give "b" and not an empty name.
    return xstringfiles_detail::NamePart(Path_DeleteLastChar(APath));
}

// --- web addresses ---

QString TxStringFiles::URL_DeleteHttp(const QString& AUrl)
{
    return prim::Trim(xstringfiles_detail::DeleteLeadingNoCase(prim::Trim(AUrl), QLatin1String("http://")));
}

QString TxStringFiles::URL_DeleteHttps(const QString& AUrl)
{
    return prim::Trim(xstringfiles_detail::DeleteLeadingNoCase(prim::Trim(AUrl), QLatin1String("https://")));
}

QString TxStringFiles::URL_DeleteHttpWWW(const QString& AUrl)
{
    return prim::Trim(xstringfiles_detail::DeleteLeadingNoCase(URL_DeleteHttp(AUrl), QLatin1String("www.")));
}

QString TxStringFiles::URL_GetDomain(const QString& AUrl)
{
    // This address has no host; without the test the text itself would be returned as a domain.
    if (prim::SameTextAscii(prim::Trim(AUrl), QLatin1String("about:blank")))
        return QString();
    const QString rest = URL_DeleteHttps(URL_DeleteHttp(AUrl));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return prim::Trim(slash < 0 ? rest : rest.left(slash));
}

QString TxStringFiles::URL_GetDomainNoWWW(const QString& AUrl)
{
    return URL_DeleteHttpWWW(URL_GetDomain(AUrl));
}

QString TxStringFiles::URL_GetRootDomainNoWWW(const QString& AUrl)
{
    const QString domain = URL_GetDomainNoWWW(AUrl);
    const QStringList labels = domain.split(QLatin1Char('.'));
    const qsizetype n = labels.size();
    // A single label such as "localhost" has no root to cut out; an empty domain also lands here,
    // since splitting it gives one empty label.
    if (n < 2)
        return prim::Trim(domain);
    const QString lastTwo = labels.at(n - 2) + QLatin1Char('.') + labels.at(n - 1);
    // "shop.example.com.cn" ends in "com.cn", so a third label is taken and the result is
    // "example.com.cn". The count test comes first because plain "com.cn" has no label at n - 3.
    const bool threeLabels = n >= 3
        && (prim::SameTextAscii(lastTwo, QLatin1String("com.cn"))
            || prim::SameTextAscii(lastTwo, QLatin1String("net.cn")));
    return prim::Trim(threeLabels ? labels.at(n - 3) + QLatin1Char('.') + lastTwo : lastTwo);
}

QString TxStringFiles::URL_GetRootDomainNoSuffix(const QString& AUrl)
{
    const QString root = URL_GetRootDomainNoWWW(AUrl);
    // The root starts with the wanted label, so the first dot is the right cut even for two-part
    // suffixes: "example.com.cn" gives "example".
    const qsizetype dot = root.indexOf(QLatin1Char('.'));
    return prim::Trim(dot < 0 ? root : root.left(dot));
}

QString TxStringFiles::URL_ExtractFileName(const QString& AUrl)
{
    QString s = prim::Trim(AUrl);
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s.mid(s.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TxStringFiles::URL_ExtractFileName_NoExt(const QString& AUrl)
{
    const QString name = URL_ExtractFileName(AUrl);
    // Cuts at the last dot, unlike ExtractFileName_NoExt: "a.tar.gz" gives "a.tar".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString TxStringFiles::URL_Encode(const QString& AUrl)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = prim::ToAnsi(AUrl);
    QString r;
    bool secondByte = false;
    auto escape = [&r](quint8 b) {
        r += QLatin1Char('%');
        r += QLatin1Char(kHex[b >> 4]);
        r += QLatin1Char(kHex[b & 0x0F]);
    };
    for (const char ch : bytes) {
        const auto b = static_cast<quint8>(ch);
        // The second byte of a pair may have the value of a plain letter. Bytes 81 41 must become
        // "%81%41"; without this flag the 41 would be written as "A".
        if (secondByte) {
            escape(b);
            // "%" is among the characters kept, so existing escapes pass through unchanged. The
            // zero test is needed because strchr also finds the terminating null of its list.
            secondByte = false;
        } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || (b != 0 && std::strchr("%&*+-./:@", b) != nullptr)) {
            r += QLatin1Char(ch);
        } else {
            escape(b);
            secondByte = b >= 0x80;
        }
    }
    return r;
}

QString TxStringFiles::URL_GBToString(const QString& AUrl)
{
    const auto hex = prim::HexDigitValue;
    QString r;
    for (qsizetype i = 0; i < AUrl.size(); ++i) {
        // Both digits must lie inside the text, so a final "%4" is copied as it stands.
        if (AUrl.at(i) == QLatin1Char('%') && i + 2 < AUrl.size() && hex(AUrl.at(i + 1)) >= 0
            && hex(AUrl.at(i + 2)) >= 0) {
            r += QChar(char16_t(hex(AUrl.at(i + 1)) * 16 + hex(AUrl.at(i + 2))));
            // Together with the loop's own step this passes the three characters of the escape.
            i += 2;
        } else {
            r += AUrl.at(i);
        }
    }
    return r;
}

// --- whole files ---

QString TxStringFiles::LoadStringFromFile(const QString& AFilePath)
{
    if (AFilePath.isEmpty())
        return QString();
    QFile f(xstringfiles_detail::Slashed(AFilePath));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    // readAll has no failure result of its own and may return part of the data, so the error state
    // is checked before the bytes are used.
    if (f.error() != QFileDevice::NoError)
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() returns a lazy object, and the conversion to QString does the work. Keep the
    // QString type here: with auto, hasError() would be asked before anything was decoded.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? prim::FromAnsi(bytes) : text;
}

bool TxStringFiles::SaveStringToFile(const QString& S, const QString& AFilePath)
{
    return xstringfiles_detail::WriteFile(AFilePath, S.toUtf8());
}

bool TxStringFiles::AnsiSaveStringToFile(const QByteArray& S, const QString& AFilePath)
{
    return xstringfiles_detail::WriteFile(AFilePath, S);
}

// --- Access connection texts ---

QString TxStringFiles::GetConnectionString_Access(const QString& AMdbFilePath, const QString& APwd)
{
    if (AMdbFilePath.isEmpty())
        return QString();
    QString path = AMdbFilePath;
    // One stray leading backslash is dropped, as in "\C:\d\a.mdb", while the double one that opens
    // a network path is kept.
    if (path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1String("\\\\")))
        path.remove(0, 1);
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";Jet OLEDB:Database "
                          "Password=\"%2\";Persist Security Info=False")
        .arg(path, APwd);
}

QString TxStringFiles::GetConnectionString_Access2007(const QString& AAccdbFilePath, const QString& APwd)
{
    if (AAccdbFilePath.isEmpty())
        return QString();
    QString path = AAccdbFilePath;
    if (path.startsWith(QLatin1Char('\\')) && !path.startsWith(QLatin1String("\\\\")))
        path.remove(0, 1);
    // Both values go into a single arg call, so a "%1" or "%2" inside the path or password is not
    // replaced in turn. The same holds for the text above.
    return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%1;Jet OLEDB:Database Password=%2;")
        .arg(path, APwd);
}

// --- dates, times and counters ---

QString TxStringFiles::ElapsedDateTimeToString_Y001(TDateTime AOldDateTime)
{
    // ToMs reads a non-finite value as 0, which would otherwise show up as a real distance from
    // day 0.
    if (!std::isfinite(AOldDateTime))
        return QString();
    const TDateTime now = dtv::Now();
    const qint64 ms = std::abs(xstringfiles_detail::ToMs(now) - xstringfiles_detail::ToMs(AOldDateTime));
    // The limits compare whole units, so each step runs almost one unit further: 60.9 seconds
    // still gives 0 minutes, 61 minutes gives 1 hour, and 3 hours 59 minutes gives 3 hours.
    if (ms / 1000 <= 60)
        return QStringLiteral("0分钟之前");
    if (ms / 60000 <= 60)
        return QStringLiteral("%1分钟之前").arg(ms / 60000);
    if (ms / 3600000 <= 3)
        return QStringLiteral("%1小时之前").arg(ms / 3600000);
    // Counts calendar dates, not spans of 24 hours: at 02:00, a time of 21:00 the evening before
    // is 5 hours back but already counts as yesterday.
    const qint64 daysBack = dtv::ToQDate(AOldDateTime).daysTo(dtv::ToQDate(now));
    const QString time = dtv::FormatDateTime(QStringLiteral("hh:nn:ss"), AOldDateTime);
    if (daysBack == 0)
        return QStringLiteral("今天 ") + time;
    if (daysBack == 1)
        return QStringLiteral("昨天 ") + time;
    if (daysBack == 2)
        return QStringLiteral("前天 ") + time;
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), AOldDateTime);
}

QString TxStringFiles::FormatDateTimeLength(
    TDateTime dtNow, TDateTime dtThen, const QString& AFormat, TMinUnitAdjust AMinUnitAdjust)
{
    // Units from days down to seconds.
    static const qint64 kUnitMs[4] = {86400000, 3600000, 60000, 1000};

    QString prefix = AFormat;
    QString words[4];
    bool present[4] = {false, false, false, false};
    // Read from the right, so that the text behind a token is exactly its unit word. For
    // "用时DD天HH小时", HH takes "小时" and is cut off, then DD takes "天", and "用时" is left as the
    // prefix.
    for (qsizetype i = prefix.size() - 2; i >= 0; --i) {
        const QStringView token = QStringView(prefix).mid(i, 2);
        int unit = -1;
        if (token == u"DD")
            unit = 0;
        else if (token == u"HH")
            unit = 1;
        else if (token == u"NN" || token == u"MM")
            unit = 2;
        else if (token == u"SS")
            unit = 3;
        if (unit < 0)
            continue;
        words[unit] = prefix.mid(i + 2);
        present[unit] = true;
        prefix.truncate(i);
        // The loop's step then moves to size - 2, the last place where a two-letter token fits in
        // the shortened text.
        i = prefix.size() - 1;
    }
    int smallest = -1;
    for (int u = 0; u < 4; ++u) {
        if (present[u])
            smallest = u;
    }
    if (smallest < 0)
        return prefix; // no unit to count in

    // Whole milliseconds, so 90 minutes is exactly 1 hour and 30 minutes.
    qint64 a = xstringfiles_detail::ToMs(qMax(dtNow, dtThen));
    // Taking the larger time as a and the smaller as b keeps the span from being negative,
    // whichever order the caller used. Below, b stays fixed while a shrinks.
    const qint64 b = xstringfiles_detail::ToMs(qMin(dtNow, dtThen));
    QString body;
    for (int u = 0; u <= smallest; ++u) {
        if (!present[u])
            continue;
        const qint64 unitMs = kUnitMs[u];
        const qint64 span = a - b;
        qint64 count = span / unitMs;
        if (u < smallest) {
            // Takes the counted part out of the span for the next smaller unit. A unit missing
            // from the format is skipped without this, so its time goes to the smaller ones: 1 day
            // 2 hours with HH alone gives 26.
            a -= count * unitMs;
        } else {
            const qint64 rest = span % unitMs;
            switch (AMinUnitAdjust) {
            case muTrunc:
                break;
            case muRound:
                // Exact halves go to the even count: 90 seconds are 2 minutes, and 150 seconds are
                // 2 as well.
                if (2 * rest > unitMs || (2 * rest == unitMs && count % 2 != 0))
                    ++count;
                break;
            case muInc:
                if (rest > 0)
                    ++count;
                break;
            case muAlignTwoDateTime:
                // Counts unit boundaries crossed, not time passed: from 10:00:59 to 10:01:01 is 1
                // minute. Larger units already taken from a are multiples of this one, so its
                // position within the unit is unchanged.
                count = xstringfiles_detail::FloorDiv(a, unitMs) - xstringfiles_detail::FloorDiv(b, unitMs);
                break;
            }
        }
        // Leading zero units are left out, but a zero after a larger unit is written, as in 1 day
        // 0 hours 5 minutes.
        if (count > 0 || !body.isEmpty())
            body += QString::number(count) + words[u];
    }
    if (body.isEmpty())
        body = QLatin1Char('0') + words[smallest];
    return prefix + body;
}

QString TxStringFiles::FormatDateTimeLength(
    TDateTime dt, const QString& AFormat, TMinUnitAdjust AMinUnitAdjust)
{
    // A length is measured from day 0, so for muAlignTwoDateTime the lower end sits on a boundary
    // and the result equals muTrunc.
    return FormatDateTimeLength(std::fabs(dt), 0, AFormat, AMinUnitAdjust);
}

QString TxStringFiles::MakeIDByDateTime(TDateTime dt)
{
    QElapsedTimer clock;
    // msecsSinceReference needs a started timer; it gives the clock reading at that start.
    clock.start();
    const qint64 tick = clock.msecsSinceReference();
    // The sum has six digits at any tick: 1234567 leaves 34567 and gives 834567.
    return dtv::FormatDateTime(QStringLiteral("yyyymmdd-hhnnss-"), dt)
        + QString::number(tick % 100000 + 800000);
}

bool TxStringFiles::GetBirthByIdentityCardNo(const QString& AIdentityCardNo, TDateTime& ABirthDate)
{
    const QString no = prim::Trim(AIdentityCardNo);
    int year = 0, month = 0, day = 0;
    if (no.size() == 18) {
        year = xstringfiles_detail::DigitsToInt(no.mid(6, 4));
        month = xstringfiles_detail::DigitsToInt(no.mid(10, 2));
        day = xstringfiles_detail::DigitsToInt(no.mid(12, 2));
    } else if (no.size() == 15) {
        const int yy = xstringfiles_detail::DigitsToInt(no.mid(6, 2));
        // Two-digit years up to 20 belong to this century: "05" is 2005, "85" is 1985. The results
        // span 1921 to 2020, so the lower limit at the end can reject only 18-character numbers.
        year = yy <= 20 ? 2000 + yy : 1900 + yy;
        month = xstringfiles_detail::DigitsToInt(no.mid(8, 2));
        day = xstringfiles_detail::DigitsToInt(no.mid(10, 2));
    } else {
        return false;
    }
    // Encoding into a local variable keeps the caller's value untouched when the date is refused.
    TDateTime birth = 0;
    if (!dtv::TryEncodeDate(year, month, day, birth))
        return false;
    ABirthDate = birth;
    return year >= 1921 && year <= dtv::ToQDate(dtv::Today()).year();
}

QString TxStringFiles::GetStepText(int AStepIndex, int AStepCount)
{
    // Widened before subtracting, so a very negative index cannot overflow int. For step 1 of 4
    // this gives 2 boxes after the mark.
    const qint64 after = qint64(AStepCount) - AStepIndex - 1;
    return QString(qMax(0, AStepIndex), QChar(u'□')) + QChar(u'■')
        + QString(static_cast<qsizetype>(qMax<qint64>(0, after)), QChar(u'□'));
}
