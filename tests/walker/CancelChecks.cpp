#include "CancelChecks.h"

#include "WalkShop.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace cancelchecks_detail {

// What a window's close stores, by where ("path[section]key" of a file,
// "TABLE.FIELD" of a table; "*" any text) and the window (its title).
struct TCloseStores {
    const char16_t* Where;
    const char16_t* Window;
    const char16_t* Why;
};
constexpr TCloseStores CloseStores[] = {
    {u"Options_ParcelPrinter.ini[PageControls.ActivePageIndex]*", u"*",
        u"a window keeps the page it showed last when it closes"},
    {u"Log/*", u"*", u"the program's day log names what ran"},
    {u"Options_ParcelPrinter.ini[Bill_*]LastTemplateKey", u"选择模板*",
        u"选择模板 keeps the search text last typed in it, however it closes"},
};

// Whether AText is APattern, "*" in it standing for any text.
bool Matches(const QString& APattern, const QString& AText)
{
    const QStringList parts = APattern.split(QLatin1Char('*'));
    if (parts.size() == 1)
        return AText == APattern;
    if (!AText.startsWith(parts.first()) || !AText.endsWith(parts.last())
        || AText.size() < parts.first().size() + parts.last().size())
        return false;
    qsizetype at = parts.first().size();
    const qsizetype end = AText.size() - parts.last().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        at = AText.indexOf(parts[i], at);
        if (at < 0 || at + parts[i].size() > end)
            return false;
        at += parts[i].size();
    }
    return true;
}

} // namespace cancelchecks_detail

using namespace cancelchecks_detail;

QString cancelchecks::WhyCloseStores(const QString& AWhere, const QString& AWindow)
{
    for (const TCloseStores& row : CloseStores)
        if (Matches(QString::fromUtf16(row.Where), AWhere)
            && Matches(QString::fromUtf16(row.Window), AWindow))
            return QString::fromUtf16(row.Why);
    return QString();
}

bool cancelchecks::HoldsKeys(const QString& AWhere, const QString& AValue, const QString& AKeys)
{
    // A scan cut to a short box keeps its first digits.
    if (AKeys.size() > 4)
        return !ScanRuns(AValue, AKeys).isEmpty();
    // Key, state and count columns hold small numbers of their own.
    static const QRegularExpression code(
        QStringLiteral("(ID|STATE|ACTION|KIND|TYPE|ROWNO|TIMES|COUNT|Index)$"),
        QRegularExpression::CaseInsensitiveOption);
    if (code.match(AWhere).hasMatch())
        return false;
    const QRegularExpression alone(
        QStringLiteral("(^|[^0-9.])%1([^0-9.]|$)").arg(QRegularExpression::escape(AKeys)));
    return alone.match(AValue.trimmed()).hasMatch();
}

QStringList cancelchecks::ScanRuns(const QString& AValue, const QString& AScan)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QStringList out;
    for (auto m = digits.globalMatch(AValue); m.hasNext();) {
        const QRegularExpressionMatch one = m.next();
        const qsizetype at = one.capturedStart();
        // The digits after a number's point are its fraction, not a number.
        if (at >= 2 && AValue[at - 1] == QLatin1Char('.') && AValue[at - 2].isDigit())
            continue;
        const QString run = one.captured();
        if ((run.size() >= 4 && AScan.startsWith(run)) || run.contains(AScan))
            out << run;
    }
    return out;
}

QStringList cancelchecks::Stored(const QString& APath, const QString& AWindow, const QStringList& AKeys,
    TCancelStep AStep, const TShopState& ANow, const TShopState& ABefore)
{
    QStringList out;
    if (AStep == TCancelStep::Cancelled)
        for (const QString& d : ANow.DifferencesFrom(
                 ABefore, [&](const QString& AWhere) { return WhyCloseStores(AWhere, AWindow); }))
            out << APath + QStringLiteral("：取消了却") + d;
    // A value stored before at the same place (in another row: a copy of a
    // template, an order) is not the keys' work.
    QSet<std::pair<QString, QString>> had;
    bool hadRead = false;
    const auto storedBefore = [&](const QString& AWhere, const QString& AValue) {
        if (!std::exchange(hadRead, true))
            for (const TChangedValue& one : ABefore.ChangedValues(TShopState()))
                had.insert({one.Where, one.Value});
        return had.contains({AWhere, AValue});
    };
    // The logs repeat what was stored.
    for (const auto& [where, before, value] : ANow.ChangedValues(ABefore)) {
        if (where.startsWith(QLatin1String("T_LOG")) || where.startsWith(QLatin1String("Log/")))
            continue;
        if (std::none_of(AKeys.begin(), AKeys.end(),
                [&](const QString& AOne) { return HoldsKeys(where, value, AOne); })
            || storedBefore(where, value) || !WhyCloseStores(where, AWindow).isEmpty())
            continue;
        out << APath
                + (AStep == TCancelStep::Cancelled ? QStringLiteral("：存下了取消前打的字 %1「%2」")
                                                   : QStringLiteral("：存下了取消掉的字 %1「%2」"))
                      .arg(where, value.simplified().left(60));
    }
    return out;
}
