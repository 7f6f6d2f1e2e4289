/*
 * Declares static functions for taking texts apart and building them, together with the flag and
 * character-set types they take, so no object is needed and no call depends on an earlier one.
 * Texts come in by const reference and results go out as new values; the functions with a plain
 * QString& write back through it. When a marker is missing, plain cutters such as AfterString
 * return an empty text, while the forms ending in ReturnS and those that delete return S.
 */
#pragma once
// Cutting, matching, replacing, trimming and joining texts: the first base of
// TxString (call them as TxString::Name). Positions are 1-based UTF-16 units,
// 0 means "not found"; "ignoring case" folds ASCII letters only, except in
// ReplaceString, ReplaceStringReturnString, xReplaceString and
// ReplaceString_Repeat, which upper-case by Unicode, one character for one.
// The Ansi operations count GBK bytes. Nothing here throws.

#include <QChar>
#include <QString>

#include <bitset>
#include <initializer_list>

class TxStringCut {
public:
    // Deleted because the class serves as a scope for static functions; a derived class can still
    // pass their names on.
    TxStringCut() = delete;

    // Flag of the forms whose boolean means "ignore case" where the older
    // form with the same parameter types takes "case sensitive".
    enum class IgnoreCase : bool { No = false, Yes = true };

    // A set of 8-bit character codes; codes above U+00FF are never members.
    class TSysCharSet {
    public:
        // Starts empty, so Contains is false for any character until codes are added.
        TSysCharSet() = default;
        TSysCharSet(std::initializer_list<char16_t> AChars);
        TSysCharSet& AddRange(char16_t AFirst, char16_t ALast);
        bool Contains(QChar ch) const;

    private:
        // Bit n stands for character code n. The index has to stay below 256, which the writers
        // and Contains check first.
        std::bitset<256> FCodes;
    };

    // --- copying by position ---
    static QString CopyLeft(const QString& S, int ACount);
    static QString CopyLeftAndTrim(const QString& S, int ACount);
    // ACount GBK bytes; a character cut in half becomes a blank.
    static QString AnsiCopyLeft(const QString& S, int ACount);
    // S is input and output at once: the left part is returned and S keeps the remainder.
    static QString CopyLeftAndDelete(QString& S, int ACount);
    // ARightLen is the number of characters to leave out at the end, not the number to return.
    static QString CopyLeft_NoRight(const QString& S, int ARightLen);
    static QString CopyRight(const QString& S, int ACount);
    static QString CopyRightAndDelete(QString& S, int ACount);
    static QString CopyTo(const QString& S, int AStart, int AEnd);
    static QString CopyToEnd(const QString& S, int AStart);
    // From GBK byte AStart; a character cut in half becomes a blank.
    static QString AnsiCopyToEnd(const QString& S, int AStart);
    // May return one character less than Count: a cut between the halves of a surrogate pair drops
    // the first half.
    static QString Copy_NoHalfChs(const QString& S, int Index, int Count);
    static QString DeleteLeft(const QString& S, int ACount);
    static QString DeleteRight(const QString& S, int ACount);
    // An AStart or ACount of zero or less deletes nothing.
    static QString DeleteMiddle(const QString& S, int AStart, int ACount);
    // Splits behind position APos and returns true in every case, unlike the overload with a
    // delimiter.
    static bool BreakToTwoString(const QString& S, int APos, QString& AHeader, QString& AFooter);

    // --- cutting at a marker (ASCII case ignored unless noted) ---
    static QString AfterString(const QString& S, const QString& ASubString);
    static QString AfterStringReturnS(const QString& S, const QString& ASubString);
    static QString AfterStringSingleLine(const QString& S, const QString& ASubString);
    // An empty ASubString counts as not found, because PosReverse returns 0 for it.
    static QString AfterStringLast(const QString& S, const QString& ASubString);
    static QString BeforeString(const QString& S, const QString& ASubString);
    static QString BeforeStringReturnS(const QString& S, const QString& ASubString);
    static QString BeforeStringLast(const QString& S, const QString& ASubString);
    static QString BeforeStringLastReturnS(const QString& S, const QString& ASubString);
    static QString BeforeStringInclude(const QString& S, const QString& ASubString);
    static QString BeforeComment(const QString& S, const QString& AComment);
    static QString DeleteComment(const QString& S, const QString& AComment);
    // Returns false and leaves S1 and S2 as they were when ADelimiter is missing; otherwise splits
    // at its first occurrence and drops it.
    static bool BreakToTwoString(const QString& S, const QString& ADelimiter, QString& S1, QString& S2);
    // An empty AHeader means from the start of S, an empty AFooter means to its end.
    static QString BetweenString(const QString& S, const QString& AHeader, const QString& AFooter,
        bool AReturnHeader, bool AReturnFooter);
    // ADefault is returned when nothing is found and also when the text is not a 32-bit decimal
    // number. Blanks in front of the number are allowed, blanks behind it are not.
    static int BetweenString_AsInteger(const QString& S, const QString& AHeader, const QString& AFooter,
        bool AReturnHeader, bool AReturnFooter, int ADefault);
    static QString BetweenStringAfter(
        const QString& S, const QString& AAfterString, const QString& AHeader, const QString& AFooter);
    // When ADeletePartSelf is false, the kept APart has the caller's letter case rather than that
    // of S.
    static QString DeleteAfter(const QString& S, const QString& APart, bool ADeletePartSelf);
    static QString DeleteLeftChars(const QString& S, const QString& ALeft);
    static QString DeleteRightChars(const QString& S, const QString& AChars);
    static QString DeleteCommentString(const QString& AMain, const QString& ABegin, const QString& AEnd);
    // Field Index (from 0) of S split at sTab, compared exactly; "" when absent.
    static QString GetTabString(const QString& S, int Index, const QString& sTab);
    // Index 0 is the last field, 1 the one before it; a negative Index gives an empty text.
    static QString GetTabStringReverse(const QString& S, int Index, const QString& sTab);

    // --- matching and searching ---
    static bool MatchLeft(const QString& S, const QString& ASubString);
    static bool MatchLeftAt(const QString& S, int ALeftIndex, const QString& ASubString);
    static bool MatchLeftFrom(const QString& S, int ALeftIndex, const QString& ASubString);
    // An empty ASubString matches, and one longer than S does not.
    static bool MatchRight(const QString& S, const QString& ASubString);
    // ASub comes first here but second in FindSub and IsExistString. Both are texts, so a call
    // with the two swapped still compiles.
    static bool FindString(const QString& ASub, const QString& S, bool ACaseSensitive);
    static bool FindString(const QString& ASub, const QString& S, IgnoreCase AIgnoreCase);
    static bool FindSub(const QString& S, const QString& ASub, bool ACaseSensitive);
    static bool InString(const QString& ASubString, const QString& S);
    static bool IsExistString(const QString& S, const QString& ASub, bool AIgnoreCase);
    static int PosNoCase(const QString& ASubStr, const QString& S);
    // The result counts from the start of S, not from AFrom, so a caller can pass the last hit
    // plus 1 to find the next one.
    static int PosFrom(const QString& ASubString, const QString& S, int AFrom);
    static int PosReverse(const QString& ASubString, const QString& S, bool ACaseSensitive);
    static int PosByCharSet(const QString& S, const TSysCharSet& ASysCharSet);
    // Looks for A to Z only; other capitals are passed over.
    static int PosByFirstUpperChar(const QString& S);
    // 1-based GBK byte position, compared byte for byte.
    static int xPos(const QString& ASubStr, const QString& S);
    // Tells whether ASubString is a whole entry of the list S, ignoring case. An empty entry or an
    // empty list gives false.
    static bool FindPart1(const QString& ASubString, const QString& S, const QString& ADelimitStr);
    static bool FindPart1(int N, const QString& S, const QString& ADelimitStr);
    static bool FindPartID(int AID, const QString& S, const QString& ADelimitStr);
    static bool FindPartByComma(const QString& ASubString, const QString& S);
    static bool FindPartBySemicolon(const QString& ASubString, const QString& S);
    static bool FindPartByCommaSemicolon(const QString& ASubString, const QString& S);
    // The brackets do the delimiting: 5 between "[" and "]" is found in "[15][5]" as "[5]", not
    // inside "[15]".
    static bool FindPart2(
        const QString& ASubString, const QString& S, const QString& ABracket1, const QString& ABracket2);
    static int GetCountOfChar(const QString& S, QChar C);
    static int GetCountOfChars(const QString& S, const QString& ASubString);

    // --- deleting ---
    static QString DeleteChars(const QString& S, const QString& DelChars, bool SingleChar);
    static QString DeleteMiddleSpace(const QString& S);
    static QString DeleteMidSpace(const QString& S);
    // Removes CR and LF one by one wherever they stand and puts no blank between the joined lines.
    static QString DeleteCRLF(const QString& S);
    static QString DeleteLastChar_IfIsNumber(const QString& S);

    // --- replacing (ByBeginEnd matches ASCII-folded; the rest upper-case by Unicode) ---
    static bool ReplaceString(QString& S, const QString& Token, const QString& NewToken, bool bCaseSensitive);
    static QString ReplaceStringReturnString(
        const QString& S, const QString& Token, const QString& NewToken, bool bCaseSensitive);
    static QString xReplaceString(const QString& S, const QString& AOld, const QString& ANew);
    static QString ReplaceString(
        const QString& S, const QString& AOld, const QString& ANew, IgnoreCase AIgnoreCase);
    // Text formed by one replacement is replaced in the next pass. The number of passes is limited
    // when ANew is not shorter than AOld, so occurrences may then remain.
    static QString ReplaceString_Repeat(
        const QString& S, const QString& AOld, const QString& ANew, bool AIgnoreCase);
    static QString ReplaceString_ByBeginEnd(const QString& S, const QString& ABegin, const QString& AEnd,
        const QString& NewToken, bool bCaseSensitive);

    // --- trimming ---
    static QString TrimChs(const QString& S);
    static QString TrimChs_002(const QString& S);
    // Leaves blank-like characters such as U+3000 at the right end, which TrimChs removes.
    static QString TrimChs_001(const QString& S);
    static QString TrimCRLF_Left(const QString& S);
    static QString TrimCRLF_Right(const QString& S);
    static QString TrimCRLF(const QString& S);

    // --- joining and building ---
    static QString CatStr(const QString& AMain, const QString& ASub, const QString& AWith);
    static QString CatNoEmptyStr(const QString& AMain, const QString& ASub, const QString& AWith);
    // No line break is added when either side is empty, so lines can be gathered in a loop that
    // starts from an empty text.
    static QString CatLine(const QString& AMain, const QString& ALine);
    static QString CatWords(const QString& AWords1, const QString& AWords2);
    static QString GetAbstract_MoreAtFoot(const QString& S, int ACount, const QString& AMoreString);
    static QString GetAbstract_MoreAtCenter(
        const QString& S, int ALeftCount, int ARightCount, const QString& AMoreString);
    static QString LeftString___(const QString& S, int LeftIndex, bool AddDot, bool FillSapce);
    static QString StringOfString(const QString& ASubString, int ACount);
    static QString GetNullString(int ALength);
    static QString GetSpaceString(int ALength);
    static QString SpaceString(int ALength);
    // Groups are counted from the left, and no delimiter follows the last one. An AUnitLength of
    // zero or less returns S unchanged.
    static QString StringToReadable(const QString& S, int AUnitLength, QChar ADelimiterChar);
    static QString BreakWordByUnderline(const QString& S);
    static QString ReverseString(const QString& AText);
    static QString SwapChar(const QString& S, int I, int J);
    static QString UpperFirstChar(const QString& S);
    static QString LowerFirstChar(const QString& S);
    static QString UpperFirstChar_LowerOthers(const QString& S);
    static QChar ToUpperChar(QChar ch);
    static QChar ToLowerChar(QChar ch);
};
