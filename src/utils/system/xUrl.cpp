/*
 * Builds addresses by plain string work, without parsing them into parts. The "Add" family turns
 * its value into text and passes through AddValueText, which refuses a name already present; the
 * "AddParam_" family passes through AddParamText, which looks only at empty parts and the
 * separator. The Append forms assign the matching Add result back to their argument. TxUrlEncoding
 * does the escaping for both families, and names are inserted unescaped. Apart from the random
 * number in AddRand, results depend on the arguments alone.
 */
#include "utils/system/xUrl.h"

#include "utils/system/xEncode.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"

#include <QRandomGenerator>

#include <cmath>

namespace xurl_detail {

// "+" and "%" must stay out of this set: "+" stands for a blank in the encoded text and "%" starts
// an escape, so a real one has to be escaped to survive decoding.
bool KeptUnencoded(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u'!':
    case u'$':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'-':
    case u'.':
    case u'@':
    case u'_':
        return true;
    default:
        return false;
    }
}

// Rule of the AddValue family: a name already present (in any case) wins.
QString AddValueText(const QString& AUrl, const QString& AName, const QString& AValueText)
{
    if (prim::PosNoCase(AName + QLatin1Char('='), AUrl) > 0)
        return AUrl;
    const QChar sep = AUrl.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    // The name and the value go in as they are; escaping is the caller's step, done before this
    // one.
    return AUrl + sep + AName + QLatin1Char('=') + AValueText;
}

// Rule of the AddParam_ family.
QString AddParamText(const QString& AUrl, const QString& AName, const QString& AValueText)
{
    if (AName.isEmpty() || AValueText.isEmpty())
        return AUrl;
    const QString pair = AName + QLatin1Char('=') + AValueText;
    if (AUrl.isEmpty())
        return pair;
    // "=" counts as well as "?" because an empty address yields a bare pair: "" with a=1 gives
    // "a=1", and adding b=2 must then give "a=1&b=2", not "a=1?b=2".
    if (AUrl.contains(QLatin1Char('=')) || AUrl.contains(QLatin1Char('?')))
        return AUrl + QLatin1Char('&') + pair;
    return AUrl + QLatin1Char('?') + pair;
}

QString GeneralFloat(double F)
{
    return TxStr::AnsiFormat_ToWideString("%g", {F});
}

// True when AVersion times 100 is a whole number in exact arithmetic: the
// product and its rounding error (exact through fma) must both be whole.
bool IsWholeHundredths(double AVersion)
{
    const double p = AVersion * 100.0;
    // fma rounds only once, so this is exactly what the product lost. For 8.5 the product is 850
    // with error 0, so AddVersion writes "8.50". The double nearest 8.1 lies slightly below it:
    // the product rounds to 810 but the error is a tiny fraction, so the test fails and the
    // general format is used.
    const double err = std::fma(AVersion, 100.0, -p);
    return std::isfinite(p) && std::trunc(p) == p && std::trunc(err) == err;
}

// An empty ASub matches any text. TryAddFirstSlash then returns the address unchanged, and
// TryDeleteFirstSlash has to test for an empty slash itself.
bool StartsWithNoCase(const QString& S, const QString& ASub)
{
    return S.size() >= ASub.size() && prim::SameTextAscii(S.left(ASub.size()), ASub);
}

bool EndsWithNoCase(const QString& S, const QString& ASub)
{
    return S.size() >= ASub.size() && prim::SameTextAscii(S.right(ASub.size()), ASub);
}

} // namespace xurl_detail

// ---------------------------------------------------------------- encoding

QString TxUrlEncoding::EncodeUTF8(const QString& S, bool AConvertPlusTo20)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString r;
    // Three places fit an escaped ASCII character; others need more ("中" takes nine) and the
    // string grows by itself.
    r.reserve(S.size() * 3);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t c = S.at(i).unicode();
        if (xurl_detail::KeptUnencoded(c)) {
            r += QChar(c);
        } else if (c == u' ') {
            r += QLatin1Char('+');
        } else {
            // A surrogate pair is one character: encode both halves together.
            qsizetype n = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < S.size() && S.at(i + 1).isLowSurrogate())
                n = 2;
            const QByteArray bytes = S.mid(i, n).toUtf8();
            for (const char b : bytes) {
                // The byte must be unsigned before the shift: where char is signed, 0xE4 would be
                // negative and index outside the table. Here it gives 14 and 4, so "E4".
                const auto u = static_cast<quint8>(b);
                r += QLatin1Char('%');
                r += QLatin1Char(kHex[u >> 4]);
                r += QLatin1Char(kHex[u & 0x0F]);
            }
            // The loop adds one itself, so only the second half of a pair is skipped here.
            i += n - 1;
        }
    }
    return AConvertPlusTo20 ? ReplacePlusTo20(r) : r;
}

QString TxUrlEncoding::ReplacePlusTo20(const QString& S)
{
    QString r = S;
    return r.replace(QLatin1Char('+'), QLatin1String("%20"));
}

QString TxUrlEncoding::DecodeUTF8(const QString& S, bool* AOk)
{
    // Bytes are gathered first and read as UTF-8 once at the end, because one character can span
    // several escapes: "%E4%B8%AD" is three bytes but one character.
    QByteArray bytes;
    bytes.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == QLatin1Char('+')) {
            bytes += ' ';
        } else if (c != QLatin1Char('%')) {
            bytes += QString(c).toUtf8();
        } else if (i + 1 < S.size() && S.at(i + 1) == QLatin1Char('%')) {
            // Tested before the hex digits, and the second "%" is consumed with the first. "%%41"
            // therefore gives the text "%41", not "%A".
            bytes += '%';
            ++i;
        } else if (i + 2 < S.size() && prim::HexDigitValue(S.at(i + 1)) >= 0
            && prim::HexDigitValue(S.at(i + 2)) >= 0) {
            bytes += char(prim::HexDigitValue(S.at(i + 1)) * 16 + prim::HexDigitValue(S.at(i + 2)));
            i += 2;
        } else {
            // What was decoded so far is dropped. An empty S also gives an empty result, so only
            // AOk tells the two apart.
            if (AOk)
                *AOk = false;
            return QString();
        }
    }
    if (AOk)
        *AOk = true;
    return QString::fromUtf8(bytes);
}

// ---------------------------------------------------------------- Add family

QString TxUrl::AddValue(const QString& AUrl, const QString& AName, const QString& S, bool ANeedEncode)
{
    // Pass false for a value that is already encoded: a second pass would turn "%20" into "%2520".
    return xurl_detail::AddValueText(AUrl, AName, ANeedEncode ? EncodeUrl(S) : S);
}

QString TxUrl::AddValue(const QString& AUrl, const QString& AName, int N)
{
    return xurl_detail::AddValueText(AUrl, AName, QString::number(N));
}

QString TxUrl::AddValue(const QString& AUrl, const QString& AName, double F)
{
    return xurl_detail::AddValueText(AUrl, AName, xurl_detail::GeneralFloat(F));
}

QString TxUrl::AddVer(const QString& AUrl, double AVersion)
{
    return AddValue(AUrl, QStringLiteral("ver"), AVersion);
}

QString TxUrl::AddVersion(const QString& AUrl, double AVersion)
{
    const QString text = xurl_detail::IsWholeHundredths(AVersion)
        ? TxStr::AnsiFormat_ToWideString("%.2f", {AVersion})
        : xurl_detail::GeneralFloat(AVersion);
    return xurl_detail::AddValueText(AUrl, QStringLiteral("version"), text);
}

QString TxUrl::AddRand(const QString& AUrl)
{
    const int n = int(QRandomGenerator::global()->bounded(10000000));
    // An address that already holds "rand=" keeps its old number, so calling this again does not
    // refresh it.
    return AddValue(AUrl, QStringLiteral("rand"), n);
}

// The Append forms follow the same rule as Add: a name already present leaves AUrl as it was, so
// they cannot be used to update a value.
void TxUrl::AppendValue(QString& AUrl, const QString& AName, int N)
{
    AUrl = AddValue(AUrl, AName, N);
}

void TxUrl::AppendValue(QString& AUrl, const QString& AName, double F)
{
    AUrl = AddValue(AUrl, AName, F);
}

void TxUrl::AppendValue(QString& AUrl, const QString& AName, const QString& S, bool ANeedEncode)
{
    AUrl = AddValue(AUrl, AName, S, ANeedEncode);
}

void TxUrl::AppendVersion(QString& AUrl, double AVersion)
{
    AUrl = AddVersion(AUrl, AVersion);
}

void TxUrl::AppendRand(QString& AUrl)
{
    AUrl = AddRand(AUrl);
}

// ---------------------------------------------------------------- AddParam_ family

QString TxUrl::AddParam_RawString(const QString& AUrl, const QString& AName, const QString& ARawString)
{
    return xurl_detail::AddParamText(AUrl, AName, ARawString);
}

QString TxUrl::AddParam_Int(const QString& AUrl, const QString& AName, int AValue)
{
    // The text of a number is never empty, so 0 is written as "0" and only an empty name leaves
    // the address unchanged.
    return xurl_detail::AddParamText(AUrl, AName, QString::number(AValue));
}

QString TxUrl::AddParam_Int(const QString& AUrl, const QString& AName, qint64 AValue)
{
    return xurl_detail::AddParamText(AUrl, AName, QString::number(AValue));
}

QString TxUrl::AddParam_DateTime(const QString& AUrl, const QString& AName, TDateTime AValue)
{
    // In this format "mm" is the month and "nn" the minutes. The blank and the colons make the
    // encoding below necessary.
    const QString text = dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), AValue);
    return xurl_detail::AddParamText(AUrl, AName, EncodeUrl(text));
}

QString TxUrl::AddParam_Chinese(const QString& AUrl, const QString& AName, const QString& AChinese)
{
    return xurl_detail::AddParamText(AUrl, AName, TxUrlEncoding::EncodeUTF8(AChinese, true));
}

// ---------------------------------------------------------------- paths

QString TxUrl::CatUrl(const QString& S1, const QString& S2)
{
    // Without this test an empty part would still bring in a slash: "a" with "" stays "a" instead
    // of becoming "a/".
    if (S1.isEmpty() || S2.isEmpty())
        return S1 + S2;
    const QString a = S1.endsWith(QLatin1Char('/')) ? S1.chopped(1) : S1;
    const QString b = S2.startsWith(QLatin1Char('/')) ? S2.mid(1) : S2;
    return a + QLatin1Char('/') + b;
}

QString TxUrl::CatUrl(const QString& S1, const QString& S2, const QString& S3)
{
    // Joining from the left lets an empty middle part drop out: "a", "", "b" gives "a/b".
    return CatUrl(CatUrl(S1, S2), S3);
}

QString TxUrl::CatUrl(const QString& S1, const QString& S2, const QString& S3, const QString& S4)
{
    return CatUrl(CatUrl(CatUrl(S1, S2), S3), S4);
}

QString TxUrl::CatUrlParams(const QString& AUrl, const QString& AParams)
{
    if (AUrl.isEmpty() || AParams.isEmpty())
        return AUrl + AParams;
    QString url = AUrl;
    if (url.endsWith(QLatin1Char('?')))
        url.chop(1);
    if (url.endsWith(QLatin1Char('&')))
        url.chop(1);
    QString params = AParams;
    if (params.startsWith(QLatin1Char('?')))
        params.remove(0, 1);
    if (params.startsWith(QLatin1Char('&')))
        params.remove(0, 1);
    // Chosen after the trimming, since a trailing "?" is gone by then: "x.aspx?" has become
    // "x.aspx" and gets its "?" back, while "x.aspx?k=1&" still holds one and gets "&".
    const QChar sep = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return url + sep + params;
}

QString TxUrl::TryAddFirstSlash(const QString& AUrl, const QString& ASlash)
{
    return xurl_detail::StartsWithNoCase(AUrl, ASlash) ? AUrl : ASlash + AUrl;
}

QString TxUrl::TryAddLastSlash(const QString& AUrl, const QString& ASlash)
{
    return xurl_detail::EndsWithNoCase(AUrl, ASlash) ? AUrl : AUrl + ASlash;
}

QString TxUrl::TryDeleteFirstSlash(const QString& AUrl, const QString& ASlash)
{
    if (ASlash.isEmpty() || !xurl_detail::StartsWithNoCase(AUrl, ASlash))
        return AUrl;
    return AUrl.mid(1);
}

QString TxUrl::TryDeleteLastSlash(const QString& AUrl, const QString& ASlash)
{
    if (ASlash.isEmpty() || !xurl_detail::EndsWithNoCase(AUrl, ASlash))
        return AUrl;
    return AUrl.chopped(1);
}

QString TxUrl::DeleteLastChar(const QString& S)
{
    QString r = S;
    // At most two go, so three trailing backslashes leave one. Text that ends in anything else
    // loses no character here, despite the method's name.
    for (int i = 0; i < 2; ++i) {
        if (r.endsWith(QLatin1Char('\\')))
            r.chop(1);
    }
    // Trimming comes last, so a backslash followed by a blank is kept: only the blank goes.
    return prim::Trim(r);
}

// ---------------------------------------------------------------- encoding

QString TxUrl::EncodeUrl(const QString& S)
{
    return TxUrlEncoding::EncodeUTF8(S, false);
}

QString TxUrl::EncodeChinese(const QString& S)
{
    return TxUrlEncoding::EncodeUTF8(S, false);
}

QString TxUrl::EncodeValue(const QString& AValue)
{
    return TxUrlEncoding::EncodeUTF8(AValue, false);
}

// ---------------------------------------------------------------- search pages

QString TxUrl::MakeSearchUrl_Baidu(const QString& AKey)
{
    return QStringLiteral("http://www.baidu.com/s?wd=") + TxEncode::ChsToUTF8_Baidu(AKey);
}

QString TxUrl::MakeSearchUrl_360so(const QString& AKey)
{
    return QStringLiteral("http://www.so.com/s?q=") + AKey;
}

QString TxUrl::MakeSearchUrl_Sogou(const QString& AKey)
{
    return QStringLiteral("http://www.sogou.com/web?query=") + AKey;
}

QString TxUrl::MakeSearchUrl_Google(const QString& AKey)
{
    // Everything after "#" is the fragment, which a browser keeps to itself instead of sending it
    // in the request; the key and "safe" are both part of it.
    return QStringLiteral("http://www.google.com.hk/#q=") + AKey + QStringLiteral("&safe=strict");
}
