#pragma once
// What the inventory data model adds to the program's start: its places in
// the object registry (the group list and the group notice list) and its
// caches loaded after the login (the groups). main() calls Register before
// the main window creates the singletons.

#include <QString>

class TBaseFrameDataGrid;

class TInventoryModelSetup {
public:
    TInventoryModelSetup() = delete;
    static void Register();
    // What the list frames show of their current row (installed by Register).
    static QString FrameText(const TBaseFrameDataGrid* AFrame, const QString& AWhat);
};
