#pragma once
// What the subsystems hand the program's main window, which stands above
// them all: the functions of its menu items, steps at its close and checks
// at its start. The subsystems register here; the main window reads.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace TShellRegistry {

// What a menu item of another subsystem runs, with the main window (null
// without one); true when it reports success (goods imported, data
// cleared), which some items act on.
using TItemFunction = std::function<bool(QWidget* AMainWindow)>;
// An empty function removes the registration.
void RegisterItemFunction(const QString& AItemName, TItemFunction AFunction);
// The registered function, empty when there is none.
TItemFunction ItemFunction(const QString& AItemName);
bool IsItemFunctionRegistered(const QString& AItemName);

// Run when the main window closes, after the module windows and before the
// options are written (windows of their own that outlive the modules).
void RegisterDestroyStep(std::function<void()> AStep);
const std::vector<std::function<void()>>& DestroySteps();

// Lines that say a build meant for tests is running; an empty function
// removes all registrations.
using TTestEnvironmentCheck = std::function<QStringList()>;
void RegisterTestEnvironmentCheck(TTestEnvironmentCheck ACheck);
QStringList TestEnvironmentLines();

} // namespace TShellRegistry
