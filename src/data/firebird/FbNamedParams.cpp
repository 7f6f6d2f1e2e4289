/*
 * Rewrites :name parameters to the ? marks the engine accepts and lists the names in order.
 * TranslateNamedParams walks the text once, and the Skip helpers let it copy comments, quoted
 * strings and q-literals unchanged, so a colon inside them is not taken for a parameter. The
 * helpers return the index past what they matched; the comment and q-literal ones return the start
 * index itself for no match.
 */
#include "data/firebird/FbNamedParams.h"

namespace fbnamedparams_detail {

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past a quoted run starting at i (doubled quotes stay inside).
qsizetype SkipQuoted(const QString& s, qsizetype i)
{
    // In 'it''s' the quotes at 3 and 4 count as a pair and the result is 7. Without a closing
    // quote the rest of the text belongs to the run.
    const QChar q = s.at(i);
    for (++i; i < s.size(); ++i) {
        if (s.at(i) == q) {
            if (i + 1 < s.size() && s.at(i + 1) == q)
                ++i;
            else
                return i + 1;
        }
    }
    return s.size();
}

// Index just past a q'{...}' literal starting at i, or i when none starts there.
qsizetype SkipQLiteral(const QString& s, qsizetype i)
{
    if (i + 2 >= s.size() || (s.at(i) != QLatin1Char('q') && s.at(i) != QLatin1Char('Q'))
        || s.at(i + 1) != QLatin1Char('\''))
        return i;
    const QChar open = s.at(i + 2);
    QChar close = open;
    if (open == QLatin1Char('('))
        close = QLatin1Char(')');
    else if (open == QLatin1Char('['))
        close = QLatin1Char(']');
    else if (open == QLatin1Char('{'))
        close = QLatin1Char('}');
    else if (open == QLatin1Char('<'))
        close = QLatin1Char('>');
    // The closing character counts only with a quote right after it, so q'{it's}' runs to its end
    // and gives 9. An opening character other than the four brackets closes itself.
    for (qsizetype j = i + 3; j + 1 < s.size(); ++j)
        if (s.at(j) == close && s.at(j + 1) == QLatin1Char('\''))
            return j + 2;
    return s.size();
}

// Index just past a comment starting at i, or i when none starts there.
qsizetype SkipComment(const QString& s, qsizetype i)
{
    if (i + 1 >= s.size())
        return i;
    if (s.at(i) == QLatin1Char('-') && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
        return nl < 0 ? s.size() : nl + 1;
    }
    if (s.at(i) == QLatin1Char('/') && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

// The first words of the statement outside comments, upper-cased.
QStringList LeadingWords(const QString& s, int count)
{
    QStringList words;
    qsizetype i = 0;
    while (i < s.size() && words.size() < count) {
        const qsizetype past = SkipComment(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (!IsNameStart(c))
            break;
        const qsizetype start = i;
        while (i < s.size() && IsNamePart(s.at(i)))
            ++i;
        words.append(s.mid(start, i - start).toUpper());
    }
    return words;
}

} // namespace fbnamedparams_detail

namespace fb {

// Names are appended, one per occurrence, and the list is not cleared first. "a = :x or b = :x"
// becomes "a = ? or b = ?" with x listed twice, so the caller can bind by position.
QString TranslateNamedParams(const QString& sql, QStringList& names)
{
    namespace d = fbnamedparams_detail;
    const QStringList lead = d::LeadingWords(sql, 2);
    static const QStringList definitions = {QStringLiteral("CREATE"), QStringLiteral("ALTER"),
        QStringLiteral("RECREATE"), QStringLiteral("DECLARE"), QStringLiteral("DROP")};
    // Definitions can carry procedure or trigger bodies where :name is a local variable, so they
    // pass through unchanged with no names added.
    if (!lead.isEmpty() && definitions.contains(lead.first()))
        return sql;
    const bool block
        = lead.size() == 2 && lead.at(0) == QLatin1String("EXECUTE") && lead.at(1) == QLatin1String("BLOCK");

    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        const qsizetype past = d::SkipComment(sql, i);
        if (past != i) {
            out += QStringView(sql).mid(i, past - i);
            i = past;
            continue;
        }
        // Has to come before the name test: q is also a name start, and taken as a word it would
        // leave the literal to SkipQuoted, which stops at an inner apostrophe.
        const qsizetype qEnd = d::SkipQLiteral(sql, i);
        if (qEnd != i) {
            out += QStringView(sql).mid(i, qEnd - i);
            i = qEnd;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = d::SkipQuoted(sql, i);
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        // Words are consumed whole, so a q ending a name doesn't start a literal, and AS is
        // matched as a word rather than inside one such as BASE.
        if (d::IsNameStart(c)) {
            const qsizetype start = i;
            while (i < n && d::IsNamePart(sql.at(i)))
                ++i;
            const QStringView word = QStringView(sql).mid(start, i - start);
            out += word;
            if (block && word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) {
                out += QStringView(sql).mid(i); // the body keeps its variables
                return out;
            }
            continue;
        }
        if (c == QLatin1Char(':')) {
            // A double colon is copied as a pair; otherwise its second half could pass for the
            // start of a parameter.
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                out += QLatin1String("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && d::IsNameStart(sql.at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && d::IsNamePart(sql.at(j)))
                    ++j;
                names.append(sql.mid(i + 1, j - i - 1));
                out += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        // A colon followed by a digit, a space or the end of the text also lands here and is
        // copied as it is.
        out += c;
        ++i;
    }
    return out;
}

} // namespace fb
