#pragma once
// Start-up steps on the open database that the main window runs before the
// schema upgrade.

class TStartupUtils {
public:
    TStartupUtils() = delete;

    // Makes sure the settings row (t_Sys, ID 1) exists: inserts a row with
    // ID 1 and nothing else when there is none. False only when that insert
    // was refused (the reason in AnyDB().LastExceptionMessage): every
    // setting saved after it would find no row. A database without the
    // table is left to the schema upgrade.
    [[nodiscard]] static bool TryAppendRecord_Sys_1();
};
