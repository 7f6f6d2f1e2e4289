#pragma once
// The floor of the address readers: one pass of Qt's regular expressions
// over a text for its numbers (mobiles, landlines, postcodes) and the text
// cut at its separators, and an address cut after its province, city and
// district words by QString::indexOf. The least any reader of a pasted
// address does, with none of our code.

#include <QRegularExpression>
#include <QStringList>

namespace addressfloor {

struct TRead {
    QStringList Numbers;
    QStringList Pieces;
};

inline TRead Read(const QString& AText)
{
    static const QRegularExpression numbers(
        QStringLiteral("1[3-9]\\d{9}|0\\d{2,3}-\\d{7,8}|(?<!\\d)\\d{6}(?!\\d)"));
    static const QRegularExpression separators(QStringLiteral("[\\s，,：:；;]+"));
    TRead r;
    for (auto it = numbers.globalMatch(AText); it.hasNext();)
        r.Numbers << it.next().captured(0);
    r.Pieces = AText.split(separators, Qt::SkipEmptyParts);
    return r;
}

struct TPlaces {
    QString Province;
    QString City;
    QString District;
    QString Street;
};

inline TPlaces CutPlaces(const QString& AText)
{
    TPlaces p;
    QString rest = AText.simplified();
    const auto cut = [&rest](QString& APart, const QString& AEnds) {
        qsizetype end = -1;
        for (const QChar c : AEnds) {
            const qsizetype at = rest.indexOf(c);
            if (at >= 0 && (end < 0 || at < end))
                end = at;
        }
        if (end >= 0) {
            APart = rest.left(end + 1);
            rest = rest.mid(end + 1).trimmed();
        }
    };
    cut(p.Province, QStringLiteral("省"));
    cut(p.City, QStringLiteral("市州盟"));
    cut(p.District, QStringLiteral("区县旗"));
    p.Street = rest;
    return p;
}

} // namespace addressfloor
