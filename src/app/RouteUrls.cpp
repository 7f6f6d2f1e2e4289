/*
 * Builds and opens route addresses from the configured client root, or from the default root while
 * no TCopyright object exists, and keeps an integer-to-text list that is searched linearly.
 */
#include "app/RouteUrls.h"

#include "app/Procedure.h"
#include "app/Software.h"

#include <QUrl>

QString TWebUrlUtils::MakeUrl_ByRouteName(const QString& ARouteName)
{
    const TCopyright* copyright = Copyright();
    QString root = copyright ? copyright->ClientRootUrl : TCopyright::DefaultClientRootUrl();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // Encoding keeps a name such as "A&B" one parameter (A%26B); 15 digits print the version as
    // 8.03, without binary rounding noise.
    return root + QStringLiteral("/Qa/Route?RouteName=")
        + QString::fromLatin1(QUrl::toPercentEncoding(ARouteName)) + QStringLiteral("&version=")
        + QString::number(TCopyright::VersionAsFloat(), 'g', 15);
}

bool TWebUrlUtils::OpenBrowser_ByRouteName(const QString& ARouteName)
{
    return TProcedure::OpenUrl(MakeUrl_ByRouteName(ARouteName));
}

TIntegerWithString* TIntegerWithStringList::Add(int AKey, const QString& AValue)
{
    // Items are held by pointer, so the returned address survives later growth of the vector,
    // until Clear or the list's end.
    m_items.push_back(std::make_unique<TIntegerWithString>(AKey, AValue));
    return m_items.back().get();
}

TIntegerWithString* TIntegerWithStringList::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[size_t(AIndex)].get() : nullptr;
}

TIntegerWithString* TIntegerWithStringList::Find_ByKey(int AKey) const
{
    for (const auto& item : m_items)
        if (item->FKey == AKey)
            return item.get();
    return nullptr;
}

QString TIntegerWithStringList::GetValue_ByKey(int AKey) const
{
    const TIntegerWithString* item = Find_ByKey(AKey);
    return item ? item->FValue : QString();
}
