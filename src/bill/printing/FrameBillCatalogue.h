#pragma once
// Installs the template catalogue's services (background picture fetch,
// archive download, the template chooser, the paper-size dialog of kinds
// with a picture) for the waybill frames, and lets the main window's status
// bar say when the maker's service cannot be reached; the program does so
// once at start-up.

class TFrameBillCatalogue {
public:
    TFrameBillCatalogue() = delete;
    static void Install();
};
