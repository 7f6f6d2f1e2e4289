#pragma once
// The caches the main window loads after the login, in their fixed order.
// Each subsystem registers the loader of its cache; a cache whose subsystem
// is not part of the build has none and is skipped.

#include <functional>

enum class TStartupCache : int {
    GroupList = 0,
    BillCompanyList,
    BillTemplateList,
    ExpressAddressList,
    CainiaoTemplateList,
    JxcFriendList,
    JxcGoodsList,
    Count
};

class TStartupCaches {
public:
    TStartupCaches() = delete;
    // An empty function removes the loader.
    static void RegisterLoader(TStartupCache ACache, std::function<void()> ALoader);
    static bool HasLoader(TStartupCache ACache);
    // Runs every registered loader in the order above.
    static void LoadAll();
};
