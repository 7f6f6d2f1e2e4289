#pragma once
// Puts the electronic-waybill side into the running program: the Cainiao
// places of the application context and their start-up loading, the access
// tokens from the per-database settings, the cloud-template answers of bill
// kind 1002, the Cainiao rows of the favourites and template-choice dialogs
// and the test-gateway warning at start. main() calls Register() before the
// main window starts.

#include <QList>

struct TCloudPrintTemplateRow;
struct TFavouriteCloudTemplate;

class TEwbSetup {
public:
    TEwbSetup() = delete;
    static void Register();
    // The hooks alone (no places), for callers that fill the places themselves.
    static void InstallHooks();
    // The entries the waybill-printing screens leave for this library: the
    // give-back from the express-record screen, the batch of the free-format window.
    static void InstallScreenHooks();
    // The Cainiao templates as rows of the favourites dialog, in list order.
    static QList<TFavouriteCloudTemplate> FavouriteCloudTemplates();
    // The same as rows of "更多模板..." of bill kind 1002.
    static QList<TCloudPrintTemplateRow> SelectCloudTemplates();
};
