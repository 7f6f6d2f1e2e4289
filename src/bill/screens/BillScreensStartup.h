#pragma once
// What the bill screens add to the engine's start-up: the windows the model
// reaches through its hooks (the download dialog, the import of a downloaded
// template archive).

class TBillScreensStartup {
public:
    TBillScreensStartup() = delete;
    // After TBillEngineStartup::RegisterSingletons.
    static void Install();
};
