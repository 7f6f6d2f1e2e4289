#pragma once
// Installs the template catalogue's services (picture and archive download,
// the template chooser, the paper-size dialog of kinds with a picture) for
// the waybill frames; the program does so once at start-up.

class TFrameBillCatalogue {
public:
    TFrameBillCatalogue() = delete;
    static void Install();
};
