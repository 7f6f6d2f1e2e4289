#pragma once
// The small tools at start-up: the "工具箱" items of the main menu, the
// places of the gift-money person cache and the test output, and the
// developer test frames registered by class name.

class TToolsSetup {
public:
    TToolsSetup() = delete;
    // Called once from main() before the main window exists.
    static void Register();
};
