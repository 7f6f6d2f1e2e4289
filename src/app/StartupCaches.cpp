/*
 * Keeps one loader function per startup cache and runs those registered in the order of the
 * TStartupCache values, not of registration.
 */
#include "app/StartupCaches.h"

#include <array>

namespace startupcaches_detail {

std::array<std::function<void()>, size_t(TStartupCache::Count)>& Loaders()
{
    static std::array<std::function<void()>, size_t(TStartupCache::Count)> loaders;
    return loaders;
}

} // namespace startupcaches_detail

void TStartupCaches::RegisterLoader(TStartupCache ACache, std::function<void()> ALoader)
{
    // Count is the array's size, not a slot, so it is refused like other out-of-range values;
    // registering a cache again replaces its loader.
    if (ACache >= TStartupCache::GroupList && ACache < TStartupCache::Count)
        startupcaches_detail::Loaders()[size_t(ACache)] = std::move(ALoader);
}

bool TStartupCaches::HasLoader(TStartupCache ACache)
{
    return ACache >= TStartupCache::GroupList && ACache < TStartupCache::Count
        && bool(startupcaches_detail::Loaders()[size_t(ACache)]);
}

void TStartupCaches::LoadAll()
{
    for (const auto& loader : startupcaches_detail::Loaders())
        if (loader)
            loader();
}
