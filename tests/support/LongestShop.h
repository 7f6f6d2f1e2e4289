#pragma once
// The longest shop: every text a user types is as long as its field allows
// and holds what a stored line, a values text or a query could misread:
// the codes of a template line ("#10", "#13", "#61", "#91", "#93" as a
// building and room number writes them, "5#101室"), brackets, "=", both
// quotes, and line breaks where the field holds lines. Each field starts
// with a mark of its own, so a text that lands in another field shows.

#include "support/TypedKeys.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRectF>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace longestshop {

// The address a reprint must keep: the building and room after "#".
inline QString RoomAddress()
{
    return QStringLiteral("幸福路5#101室");
}

// A text of exactly AWidth characters starting with AMark; with ALines, a
// line break every 16 characters (never first or last, which trimming
// would take).
inline QString Text(const QString& AMark, int AWidth, bool ALines = false)
{
    static const QString body = QStringLiteral("5#101室[甲=乙]\"引'号\"#13#61#91#93");
    QString r = AMark;
    while (r.size() < AWidth) {
        if (ALines && r.size() % 16 == 15 && r.size() + 1 < AWidth)
            r += QLatin1Char('\n');
        else
            r += body.at((r.size() - AMark.size()) % body.size());
    }
    return r.left(AWidth);
}

// Phone numbers filling AWidth characters, one blank between them, as a
// waybill writes the numbers it reads out of a phone text.
inline QString Phones(int AWidth)
{
    static const QString numbers = QStringLiteral("13800001111 0571-88886666 ");
    QString r;
    while (r.size() < AWidth)
        r += numbers;
    r.truncate(AWidth);
    if (r.endsWith(QLatin1Char(' ')) || r.endsWith(QLatin1Char('-')))
        r[r.size() - 1] = QLatin1Char('9');
    return r;
}

// A text as a printed page gives it back: without blanks and line breaks
// (a block wraps a long line where it likes).
inline QString Squeezed(QString AText)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return AText.remove(blanks);
}

// The texts of a page's columns from "pdftotext -bbox": the words that
// start at the same left edge, top to bottom, joined. A cell that wraps
// its text over lines reads whole there, where the page's plain text
// interleaves it with the cells beside it.
// A word of pdftotext's box listing as it was drawn (its entities read).
inline QString WordText(QString AText)
{
    return AText.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

inline QStringList ColumnTexts(const QString& ABBoxHtml)
{
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    struct TWord {
        double X;
        double Y;
        QString Text;
    };
    QList<TWord> words;
    for (auto it = word.globalMatch(ABBoxHtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = WordText(m.captured(3));
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), text});
    }
    std::stable_sort(words.begin(), words.end(), [](const TWord& A, const TWord& B) { return A.Y < B.Y; });
    QList<double> lefts;
    QStringList texts;
    for (const TWord& w : words) {
        qsizetype at = 0;
        while (at < lefts.size() && std::abs(lefts[at] - w.X) > 0.5)
            ++at;
        if (at == lefts.size()) {
            lefts << w.X;
            texts << QString();
        }
        texts[at] += w.Text;
    }
    return texts;
}

// A word of a printed page as "pdftotext -bbox" gives it: its box in points
// from the page's corner, and its text.
struct TPageWord {
    QRectF Box;
    QString Text;
};

// The words of each page of a "pdftotext -bbox" output.
inline QList<QList<TPageWord>> PageWords(const QString& ABBoxHtml)
{
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<QList<TPageWord>> pages;
    for (const QString& page : ABBoxHtml.split(QStringLiteral("<page "))) {
        if (!page.contains(QStringLiteral("<word ")))
            continue;
        QList<TPageWord> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString text = WordText(m.captured(5));
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.append({QRectF(from, to), text});
        }
        pages << words;
    }
    return pages;
}

// True when AText (blanks aside) reads whole on the pages: inside one word,
// or begun at the end of one and carried on by the words after it on its
// line and on the lines right below it (under it, or starting a line), as
// a cell wrapping its text, left-aligned or centred, prints it; a cell
// taller than its page goes on with the first word at its left edge on
// the next page.
inline bool ReadsWhole(const QList<QList<TPageWord>>& APages, const QString& AText)
{
    const QString want = Squeezed(AText);
    // A centred text's next line may start left of the line above it.
    const auto startsLine = [&](const QList<TPageWord>& AWords, const TPageWord& AWord) {
        return std::none_of(AWords.begin(), AWords.end(), [&](const TPageWord& V) {
            const double h = AWord.Box.height();
            return std::abs(V.Box.top() - AWord.Box.top()) < 0.3 * h && V.Box.right() < AWord.Box.left() + 0.5
                && AWord.Box.left() - V.Box.right() < 1.5 * h;
        });
    };
    // The first word at ALeft on a page.
    const auto firstAt = [](const QList<TPageWord>& AWords, const TPageWord& AWord, double ALeft) {
        return std::abs(AWord.Box.left() - ALeft) < 0.5
            && std::none_of(AWords.begin(), AWords.end(), [&](const TPageWord& V) {
                   return std::abs(V.Box.left() - ALeft) < 0.5 && V.Box.top() < AWord.Box.top() - 0.5;
               });
    };
    // From word APrevious of page APage on, ADone characters read; ALine is
    // the line so far.
    const std::function<bool(qsizetype, const TPageWord&, const QRectF&, qsizetype)> goOn
        = [&](qsizetype APage, const TPageWord& APrevious, const QRectF& ALine, qsizetype ADone) {
              const QString rest = want.mid(ADone);
              for (qsizetype page = APage; page < APages.size() && page <= APage + 1; ++page)
                  for (const TPageWord& w : APages[page]) {
                      const double h = w.Box.height();
                      const double down = w.Box.top() - APrevious.Box.top();
                      const bool samePage = page == APage;
                      const bool sameLine = samePage && std::abs(down) < 0.3 * h
                          && w.Box.left() > APrevious.Box.right() - 0.5
                          && w.Box.left() - APrevious.Box.right() < 1.5 * h;
                      const bool nextLine = samePage && down > 0.5 * h && down < 1.7 * h
                          && ((w.Box.left() < ALine.right() && ALine.left() < w.Box.right())
                              || startsLine(APages[page], w));
                      const bool nextPage = !samePage && firstAt(APages[page], w, ALine.left());
                      if (!sameLine && !nextLine && !nextPage)
                          continue;
                      const QString t = Squeezed(w.Text);
                      if (t.isEmpty())
                          continue;
                      if (t.startsWith(rest))
                          return true;
                      if (rest.startsWith(t)
                          && goOn(page, w, sameLine ? ALine.united(w.Box) : w.Box, ADone + t.size()))
                          return true;
                  }
              return false;
          };
    for (qsizetype page = 0; page < APages.size(); ++page)
        for (const TPageWord& w : APages[page]) {
            const QString t = Squeezed(w.Text);
            if (t.contains(want))
                return true;
            for (qsizetype k = 1; k < want.size() && k <= t.size(); ++k)
                if (t.endsWith(want.left(k)) && goOn(page, w, w.Box, k))
                    return true;
        }
    return false;
}

// True when AText reads whole on one page (the pages' ReadsWhole).
inline bool ReadsWhole(const QList<TPageWord>& AWords, const QString& AText)
{
    return ReadsWhole(QList<QList<TPageWord>> {AWords}, AText);
}

// The pairs of words drawn over each other, as "甲 / 乙".
inline QStringList DrawnOver(const QList<TPageWord>& AWords)
{
    QStringList over;
    for (qsizetype i = 0; i < AWords.size(); ++i)
        for (qsizetype j = i + 1; j < AWords.size(); ++j) {
            const QRectF both = AWords[i].Box.intersected(AWords[j].Box);
            // Boxes of neighbouring lines may touch by a hair.
            const double lower = std::min(AWords[i].Box.height(), AWords[j].Box.height());
            if (both.width() > 0.5 && both.height() > 0.25 * lower)
                over << AWords[i].Text + QStringLiteral(" / ") + AWords[j].Text;
        }
    return over;
}

// How a word was printed: its size in points, and how much of its own
// width it was given (1: its own). A word's box is as tall as its font's
// ascent and descent; its own width is what AFamily (the family the form
// prints in, its fallbacks the same as the printer's) gives its text at
// that size.
struct TPrintedSize {
    double Pt = 0;
    double Width = 1;
};
inline TPrintedSize PrintedSize(const TPageWord& AWord, const QString& AFamily)
{
    QFont font(AFamily);
    font.setPixelSize(1000);
    const QFontMetricsF fm(font);
    const double height = (fm.ascent() + fm.descent()) / 1000;
    const double pt = AWord.Box.height() / height;
    const double own = fm.horizontalAdvance(AWord.Text) / 1000 * pt;
    return {pt, own > 0 ? AWord.Box.width() / own : 1};
}

// The words of a page drawn too small or too narrow to read, each with its
// size and how much of its own width it was given: under 6 pt, or narrower
// than 70 % (PrintedSize), the smallest the program draws a text at.
inline QStringList Unreadable(const QList<TPageWord>& AWords, const QString& AFamily)
{
    QStringList r;
    for (const TPageWord& w : AWords) {
        const TPrintedSize size = PrintedSize(w, AFamily);
        if (size.Pt < 6 || size.Width < 0.7)
            r << QStringLiteral("%1 (%2 pt, %3 %)")
                     .arg(w.Text)
                     .arg(size.Pt, 0, 'f', 1)
                     .arg(size.Width * 100, 0, 'f', 0);
    }
    return r;
}

// The pages of tab widgets above AField brought to the front, as a user
// clicks a tab before typing into what is on it.
inline void ShowPageOf(QWidget* AField)
{
    for (QWidget* w = AField; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs)
            tabs->setCurrentWidget(w);
    }
}

// Types AText key by key over what the field held; a line break is Enter.
inline void TypeOver(QWidget* AField, const QString& AText)
{
    ShowPageOf(AField);
    AField->setFocus(Qt::OtherFocusReason);
    typedkeys::Key(AField, Qt::Key_A, QString(), Qt::ControlModifier);
    for (const QChar c : AText) {
        if (c == QLatin1Char('\n'))
            typedkeys::Enter(AField);
        else
            typedkeys::Key(AField, typedkeys::KeyOf(c), QString(c));
    }
}

} // namespace longestshop
