#pragma once
// Path, URL and whole-file texts, Access connection texts, and date and time
// texts (elapsed time in Chinese, durations, clock IDs, birth dates from
// identity card numbers, step bars).
//
// Paths use "/" inside the program; "\" in input is taken as a separator
// too, and the paths these operations return use "/".

#include "utils/text/DateTimeValue.h"
#include "utils/text/xStringBytes.h"

#include <QByteArray>
#include <QString>

// How FormatDateTimeLength counts its smallest unit (stored by ordinal).
enum TMinUnitAdjust { muTrunc, muRound, muInc, muAlignTwoDateTime };

class TxStringFiles : public TxStringBytes {
public:
    // --- paths ---
    static QString Path_AddLastChar(const QString& S); // "" -> "/"
    static QString Path_DeleteLastChar(const QString& S); // one final separator
    static QString Path_AddFirstChar(const QString& S);
    static QString Path_DeleteFirstChar(const QString& S); // one leading separator
    // The two joined by exactly one "/", always ending with "/".
    static QString Path_LinkTwoPath(const QString& S1, const QString& S2);
    // The file name cut before its FIRST ".": "a.b.txt" -> "a".
    static QString ExtractFileName_NoExt(const QString& AFilePath);
    // The path without the extension of its last part.
    static QString ExtractFilePath_NoExt(const QString& AFilePath);
    // The file name, or the last folder's name when the path ends in a separator.
    static QString ExtractLastName(const QString& APath);

    // --- web addresses ---
    static QString URL_DeleteHttp(const QString& AUrl);
    static QString URL_DeleteHttps(const QString& AUrl);
    static QString URL_DeleteHttpWWW(const QString& AUrl);
    // The host part; both "http://" and "https://" are removed.
    static QString URL_GetDomain(const QString& AUrl);
    static QString URL_GetDomainNoWWW(const QString& AUrl);
    // The last two labels, three for ".com.cn" and ".net.cn".
    static QString URL_GetRootDomainNoWWW(const QString& AUrl);
    static QString URL_GetRootDomainNoSuffix(const QString& AUrl);
    static QString URL_ExtractFileName(const QString& AUrl);
    static QString URL_ExtractFileName_NoExt(const QString& AUrl);
    // GBK bytes with the second byte of a double-byte character always
    // escaped: "a b?" -> "a%20b%3F".
    static QString URL_Encode(const QString& AUrl);
    // "%XX" becomes the character U+00XX; a "%" without two hex digits stays.
    static QString URL_GBToString(const QString& AUrl);

    // --- whole files ---
    // UTF-8 (a leading byte-order mark skipped); a file that is not valid
    // UTF-8 was made on Windows and is read as GBK. "" when missing or unreadable.
    static QString LoadStringFromFile(const QString& AFilePath);
    // Writes S as UTF-8 without byte-order mark, creating missing folders;
    // false without a folder part or when writing fails. LoadStringFromFile
    // reads the file back unchanged.
    [[nodiscard]] static bool SaveStringToFile(const QString& S, const QString& AFilePath);
    static bool AnsiSaveStringToFile(const QByteArray& S, const QString& AFilePath);

    // --- Access connection texts (the result holds the password: never log it) ---
    static QString GetConnectionString_Access(const QString& AMdbFilePath, const QString& APwd);
    static QString GetConnectionString_Access2007(const QString& AAccdbFilePath, const QString& APwd);

    // --- dates, times and counters ---
    // "0分钟之前", "5分钟之前", "2小时之前", "今天 hh:nn:ss", "昨天 ...", "前天 ..." or the full date-time.
    static QString ElapsedDateTimeToString_Y001(TDateTime AOldDateTime);
    // The span between the two times written with the tokens DD, HH, NN (or MM)
    // and SS of AFormat, each followed by its unit word: "用时DD天HH小时".
    static QString FormatDateTimeLength(
        TDateTime dtNow, TDateTime dtThen, const QString& AFormat, TMinUnitAdjust AMinUnitAdjust);
    static QString FormatDateTimeLength(TDateTime dt, const QString& AFormat, TMinUnitAdjust AMinUnitAdjust);
    // "yyyymmdd-hhnnss-" and a number from 800000 to 899999 taken from the tick count.
    static QString MakeIDByDateTime(TDateTime dt);
    // The birth date of an 18- or 15-character mainland identity card number;
    // true when the year lies from 1921 to the current year. ABirthDate is
    // set whenever the date is valid, and left alone otherwise.
    static bool GetBirthByIdentityCardNo(const QString& AIdentityCardNo, TDateTime& ABirthDate);
    // "□■□□" for step 1 of 4 (steps count from 0).
    static QString GetStepText(int AStepIndex, int AStepCount);
};
