#include "address/AddressLines.h"

#include "utils/system/xRes.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"

namespace addresslines_detail {

bool StartsWithNoCase(const QString& s, const QString& head)
{
    return head.size() <= s.size() && prim::SameTextAscii(s.left(head.size()), head);
}

bool EndsWithNoCase(const QString& s, const QString& tail)
{
    return tail.size() <= s.size() && prim::SameTextAscii(s.right(tail.size()), tail);
}

bool HasAsciiLetter(const QString& s)
{
    for (QChar c : s) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    }
    return false;
}

QStringList LoadCountryList()
{
    TStringList lines;
    QStringList names;
    if (!TxRes::SaveToStrings(QStringLiteral("Country"), QStringLiteral("RES"), lines))
        return names;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString name = prim::Trim(lines.Strings(i));
        // A blank line would end every address.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace addresslines_detail

QString TAddressStringList::GetLine(int N) const
{
    const int index = IndexOfPosition(N);
    if (!ValidIndex(index))
        return QString();
    return prim::Trim(Strings(index));
}

QString TAddressStringList::PickLine(int N)
{
    const int index = IndexOfPosition(N);
    if (!ValidIndex(index))
        return QString();
    const QString line = prim::Trim(Strings(index));
    SetStrings(index, QString());
    return line;
}

bool TAddressStringList::IsLikePersonName(int N) const
{
    const qsizetype n = GetLine(N).size();
    return n >= 2 && n <= 4;
}

bool TAddressStringList::IsLikePhoneMobileNo(int N) const
{
    return TxAddress::IsLikeMobilePhoneNo(GetLine(N));
}

bool TAddressStringList::IsLikePostCode(int N) const
{
    return TxAddress::IsLikePostCode(GetLine(N));
}

QString TAddressStringList::PickLine_Name(int N)
{
    return IsLikePersonName(N) ? PickLine(N) : QString();
}

QString TAddressStringList::PickLine_PhoneMobileNo(int N)
{
    return IsLikePhoneMobileNo(N) ? PickLine(N) : QString();
}

QString TAddressStringList::PickLine_PostCode(int N)
{
    return IsLikePostCode(N) ? PickLine(N) : QString();
}

bool TAddressStringList::ExistHead(const QString& AHead) const
{
    for (int i = 0; i < Count(); ++i) {
        if (addresslines_detail::StartsWithNoCase(Strings(i), AHead))
            return true;
    }
    return false;
}

QString TAddressStringList::PickValueByHead(const QString& AHead)
{
    const QString heads[] = {AHead + QChar(0xFF1A), AHead + QLatin1Char(':'), AHead};
    for (int i = 0; i < Count(); ++i) {
        const QString line = prim::Trim(Strings(i));
        for (const QString& head : heads) {
            if (addresslines_detail::StartsWithNoCase(line, head)) {
                SetStrings(i, QString());
                return line.mid(head.size());
            }
        }
    }
    return QString();
}

QString TAddressStringList::PickValueByHeads(std::initializer_list<QString> AHeads)
{
    for (const QString& head : AHeads) {
        const QString value = PickValueByHead(head);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

void TAddressStringList::TrimLinesAndDeleteQuestionMarks()
{
    for (int i = 0; i < Count(); ++i)
        SetStrings(i, prim::Trim(Strings(i)).remove(QLatin1Char('?')));
}

void TAddressStringList::DeleteEmptyLines()
{
    // One pass: deleting line by line is quadratic on a long paste.
    QStringList kept = ToStringList();
    kept.removeAll(QString());
    if (kept.size() == Count())
        return;
    Clear();
    AddStrings(kept);
}

QString TAddressStringList::JoinLines(const QString& ASeparator) const
{
    return ToStringList().join(ASeparator);
}

void TAddressStringList::SplitText(const QString& S, const QString& ASeparator)
{
    Clear();
    AddStrings(S.split(ASeparator));
}

bool TAddressTextProcedure::InsertBefore_CRLF(QString& S, const QString& ASub)
{
    if (!ContainsText(S, ASub))
        return false;
    // Head words are Chinese: folding copies are only needed for ASCII letters.
    const bool fold = addresslines_detail::HasAsciiLetter(ASub);
    const QString foldedSub = fold ? prim::LowerAscii(ASub) : ASub;
    const QString foldedS = fold ? prim::LowerAscii(S) : S;
    QString result;
    result.reserve(S.size() + 8);
    qsizetype from = 0;
    for (qsizetype at = foldedS.indexOf(foldedSub); at >= 0; at = foldedS.indexOf(foldedSub, from)) {
        result += QStringView(S).mid(from, at - from);
        result += QStringLiteral("\r\n");
        result += QStringView(S).mid(at, ASub.size());
        from = at + ASub.size();
    }
    result += QStringView(S).mid(from);
    S = result;
    return true;
}

bool TAddressTextProcedure::IsHeadWordAt(const QString& S, qsizetype AAt, qsizetype ALength)
{
    const qsizetype end = AAt + ALength;
    // A word standing alone between separators ("，电话，") labels what follows.
    const bool aloneBefore = AAt <= 0 || !S.at(AAt - 1).isLetter();
    if (aloneBefore && (end >= S.size() || !S.at(end).isLetter()))
        return true;
    qsizetype next = end;
    while (next < S.size() && S.at(next) == u' ')
        ++next;
    if (next >= S.size())
        return false;
    const QChar c = S.at(next);
    return c == u'：' || c == u':' || c.isDigit() || c == u'+' || c == u'(' || c == u'（';
}

bool TAddressTextProcedure::InsertBeforeHeadWord_CRLF(QString& S, const QString& ASub)
{
    if (ASub.isEmpty())
        return false;
    bool found = false;
    for (qsizetype at = S.indexOf(ASub); at >= 0; at = S.indexOf(ASub, at + ASub.size())) {
        if (!IsHeadWordAt(S, at, ASub.size()))
            continue;
        S.insert(at, QStringLiteral("\r\n"));
        at += 2;
        found = true;
    }
    return found;
}

void TAddressTextProcedure::RemoveHeadWord(QString& S, const QString& ASub)
{
    if (ASub.isEmpty())
        return;
    for (qsizetype at = S.indexOf(ASub); at >= 0; at = S.indexOf(ASub, at)) {
        if (IsHeadWordAt(S, at, ASub.size()))
            S.remove(at, ASub.size());
        else
            at += ASub.size();
    }
}

bool TAddressTextProcedure::ContainsText(const QString& S, const QString& ASub)
{
    if (ASub.isEmpty())
        return false;
    if (!addresslines_detail::HasAsciiLetter(ASub))
        return S.contains(ASub);
    return prim::PosNoCase(ASub, S) > 0;
}

const QStringList& TxCountry::CountryList()
{
    static const QStringList list = addresslines_detail::LoadCountryList();
    return list;
}

bool TxCountry::GetCountry(const QString& S, QString& ACountry, QString& ARemainAddress)
{
    const QString text = prim::Trim(S);
    for (const QString& name : CountryList()) {
        if (addresslines_detail::EndsWithNoCase(text, name)) {
            ACountry = text.right(name.size());
            ARemainAddress = text.left(text.size() - name.size());
            return true;
        }
    }
    return false;
}
