#pragma once
// Web addresses built out of parts: query parameters with the right
// separator, version and cache-breaking parameters, path parts joined by
// exactly one slash, and search-engine addresses. Nothing here sends a request.
//
// The URL encoding of parameter values is one fixed rule: ASCII letters,
// digits and ! $ ' ( ) * - . @ _ stay; a blank becomes "+"; every other
// character is written as the bytes of its UTF-8 form, each as "%XX" with
// upper-case hex digits ("~" -> "%7E", "中" -> "%E4%B8%AD").
//
// This is not TxString::URL_Encode, which escapes GBK bytes for the older
// peers that expect them.

#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QtGlobal>

class TxUrlEncoding {
public:
    TxUrlEncoding() = delete;

    // The URL encoding; with AConvertPlusTo20 every "+" of the result then
    // becomes "%20" (a real plus sign is already "%2B" by then).
    static QString EncodeUTF8(const QString& S, bool AConvertPlusTo20);
    static QString ReplacePlusTo20(const QString& S);
    // "+" -> blank, "%XX" -> that byte (runs of bytes read as UTF-8), "%%" ->
    // "%", anything else copied. A "%" without two hex digits after it makes
    // the text undecodable: the result is empty and *AOk false.
    static QString DecodeUTF8(const QString& S, bool* AOk = nullptr);
};

class TxUrl {
public:
    TxUrl() = delete;

    // --- parameters, "Add" family ---
    // The address comes back unchanged when "AName=" already occurs anywhere
    // in it, ignoring case (so "id" is taken as present in "?userid=3").
    // Otherwise "?AName=value" is appended when it holds no "?", else "&AName=value".
    static QString AddValue(const QString& AUrl, const QString& AName, const QString& S, bool ANeedEncode);
    static QString AddValue(const QString& AUrl, const QString& AName, int N);
    // F in the general format with up to 15 significant digits.
    static QString AddValue(const QString& AUrl, const QString& AName, double F);
    static QString AddVer(const QString& AUrl, double AVersion); // "ver"
    // "version": two decimals when the version is a whole number of
    // hundredths (8 -> "8.00", 8.5 -> "8.50"), else the general format (8.035).
    static QString AddVersion(const QString& AUrl, double AVersion);
    // "rand": a random number from 0 to 9999999 against cached answers.
    static QString AddRand(const QString& AUrl);
    static void AppendValue(QString& AUrl, const QString& AName, int N);
    static void AppendValue(QString& AUrl, const QString& AName, double F);
    static void AppendValue(QString& AUrl, const QString& AName, const QString& S, bool ANeedEncode);
    static void AppendVersion(QString& AUrl, double AVersion);
    static void AppendRand(QString& AUrl);

    // --- parameters, "AddParam_" family ---
    // Unchanged when AName or the value text is empty. An empty address gives
    // "AName=value" alone; an address that already holds "=" or "?" gets
    // "&AName=value", any other "?AName=value". Repeats are not looked for.
    static QString AddParam_RawString(const QString& AUrl, const QString& AName, const QString& ARawString);
    static QString AddParam_Int(const QString& AUrl, const QString& AName, int AValue);
    static QString AddParam_Int(const QString& AUrl, const QString& AName, qint64 AValue);
    // "yyyy-mm-dd hh:nn:ss", URL-encoded ("2024-01-05+08%3A30%3A00").
    static QString AddParam_DateTime(const QString& AUrl, const QString& AName, TDateTime AValue);
    // URL-encoded with blanks as "%20".
    static QString AddParam_Chinese(const QString& AUrl, const QString& AName, const QString& AChinese);

    // --- paths ---
    // One "/" between the parts: one trailing "/" of S1 and one leading "/"
    // of S2 are dropped ("a//" + "b" stays "a//b"). Plain concatenation when
    // either is empty.
    static QString CatUrl(const QString& S1, const QString& S2);
    static QString CatUrl(const QString& S1, const QString& S2, const QString& S3);
    static QString CatUrl(const QString& S1, const QString& S2, const QString& S3, const QString& S4);
    // Joins a query text to an address with one "?" or "&": "x.aspx?" +
    // "&a=1" -> "x.aspx?a=1", "x.aspx?k=1" + "a=2" -> "x.aspx?k=1&a=2".
    static QString CatUrlParams(const QString& AUrl, const QString& AParams);
    // ASlash added unless already there (ignoring case).
    static QString TryAddFirstSlash(const QString& AUrl, const QString& ASlash);
    static QString TryAddLastSlash(const QString& AUrl, const QString& ASlash);
    // When AUrl starts (ends) with ASlash, ignoring case, its first (last)
    // character goes, whatever ASlash's length. An empty ASlash changes nothing.
    static QString TryDeleteFirstSlash(const QString& AUrl, const QString& ASlash);
    static QString TryDeleteLastSlash(const QString& AUrl, const QString& ASlash);
    // Up to two trailing "\" removed, then blanks and control characters trimmed.
    static QString DeleteLastChar(const QString& S);

    // --- encoding: all three are TxUrlEncoding::EncodeUTF8(S, false) ---
    static QString EncodeUrl(const QString& S);
    static QString EncodeChinese(const QString& S);
    static QString EncodeValue(const QString& AValue);

    // --- search pages for the words AKey ---
    static QString MakeSearchUrl_Baidu(const QString& AKey); // every UTF-8 byte as %XX
    static QString MakeSearchUrl_360so(const QString& AKey); // the key as given
    static QString MakeSearchUrl_Sogou(const QString& AKey);
    static QString MakeSearchUrl_Google(const QString& AKey);
};
