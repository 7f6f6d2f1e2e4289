/*
 * Keeps three process-wide lists: item functions keyed by name, close steps and test checks. Each
 * list sits behind an accessor in the detail namespace, and the public functions reach it only
 * through that accessor. Registering changes a list; the readers look up a function, hand out the
 * steps for the caller to run, or run the checks themselves.
 */
#include "ui/ShellRegistry.h"

#include <QMap>

namespace shellregistry_detail {

// Created on the first call, so a registration made during static initialization of another source
// file finds a live map.
QMap<QString, TShellRegistry::TItemFunction>& ItemFunctions()
{
    static QMap<QString, TShellRegistry::TItemFunction> functions;
    return functions;
}

std::vector<std::function<void()>>& DestroySteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::vector<TShellRegistry::TTestEnvironmentCheck>& TestEnvironmentChecks()
{
    static std::vector<TShellRegistry::TTestEnvironmentCheck> checks;
    return checks;
}

} // namespace shellregistry_detail

namespace TShellRegistry {

void RegisterItemFunction(const QString& AItemName, TItemFunction AFunction)
{
    // A second registration under the same name replaces the first.
    if (AFunction)
        shellregistry_detail::ItemFunctions().insert(AItemName, std::move(AFunction));
    else
        shellregistry_detail::ItemFunctions().remove(AItemName);
}

TItemFunction ItemFunction(const QString& AItemName)
{
    return shellregistry_detail::ItemFunctions().value(AItemName);
}

bool IsItemFunctionRegistered(const QString& AItemName)
{
    return shellregistry_detail::ItemFunctions().contains(AItemName);
}

void RegisterDestroyStep(std::function<void()> AStep)
{
    // Empty steps are dropped, because calling an empty std::function throws.
    if (AStep)
        shellregistry_detail::DestroySteps().push_back(std::move(AStep));
}

const std::vector<std::function<void()>>& DestroySteps()
{
    return shellregistry_detail::DestroySteps();
}

void RegisterTestEnvironmentCheck(TTestEnvironmentCheck ACheck)
{
    auto& checks = shellregistry_detail::TestEnvironmentChecks();
    if (!ACheck) {
        checks.clear();
        return;
    }
    checks.push_back(std::move(ACheck));
}

QStringList TestEnvironmentLines()
{
    QStringList lines;
    for (const TTestEnvironmentCheck& check : shellregistry_detail::TestEnvironmentChecks())
        lines << check();
    return lines;
}

} // namespace TShellRegistry
