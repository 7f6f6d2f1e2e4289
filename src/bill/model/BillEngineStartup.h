#pragma once
// What the bill template engine does at the main window's start and close:
// its places in the object registry (bill kinds, companies, templates), the
// bill kinds with their per-bill options, and the two caches.

class TBillEngineStartup {
public:
    TBillEngineStartup() = delete;
    // Creators of the places BillNames, BillCompanyList and BillTemplateList;
    // before the registry creates its objects.
    static void RegisterSingletons();
    // The kinds from the resource, then their options from the options file.
    static void LoadBillNames();
    // After login: bill companies, then bill templates.
    static void LoadCaches();
    // On close: every kind's options.
    static void SaveBillOptions(); // unchecked: a bill's last print choices, chosen again
};
