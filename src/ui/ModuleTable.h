#pragma once
// The module table: which modules exist, their tab captions and window
// classes, which tabs each edition starts with and which tabs stay open.
//
// A module's window is made by the creator registered for its ID
// (TModuleFormRegistry), filled by the library that builds the module.
// Without one, a window class registered by name (PP_REGISTER_CLASS) is
// used; without that either, the module opens TFormModuleNotInstalled, a
// plain page saying the module is not installed.

#include "ui/BaseChildForm.h"
#include "utils/text/BLL_Type.h"
#include "utils/widgets/FrameFactory.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QLabel;

// The module identifier; the ordinal is stored (options "Main.LastModuleID").
enum class TTabModuleID : quint8 {
    tmNone = 0,
    tmHome = 1,
    tmExpress = 2,
    tmEwb = 3,
    tmExpressImport = 4,
    tmGeneralBill = 5,
    tmAds_MultipleWeChat = 6,
    tmAds_ChatHelper = 7,
    tmJxcHome = 8,
    tmJxcCustomer = 9,
    tmJxcSupplier = 10,
    tmJxcSales = 11,
    tmJxcPurchase = 12,
    tmJxcReturn = 13,
    tmJxcProduction = 14,
    tmJxcGoods = 15,
    tmJxcAccountChange = 16,
    tmVrel = 17,
    tmMoreApps = 18,
    tmEnd = 19,
};

// The module of a stored ordinal; tmNone for anything outside 0 .. 19.
TTabModuleID TabModuleIDOf(int AOrdinal);

// One module definition.
struct TTabModuleDefine {
    TTabModuleID ModuleID = TTabModuleID::tmNone;
    QString TabCaption;
    // The window class's name; empty: selecting the tab opens nothing.
    QString ChildFormClass;

    bool HasChildForm() const { return !ChildFormClass.isEmpty(); }
};

// The module table (owns its definitions).
class TTabModuleDefineList {
public:
    TTabModuleDefineList() = default;
    TTabModuleDefineList(const TTabModuleDefineList&) = delete;
    TTabModuleDefineList& operator=(const TTabModuleDefineList&) = delete;

    // Clears, then adds the fifteen module definitions (IDs 1-5 and 7-16).
    void Init_Defines();
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    TTabModuleDefine* Items(int AIndex) const;
    TTabModuleDefine* Add(TTabModuleID AModuleID, const QString& ATabCaption, const QString& AChildFormClass);
    // The first definition with that ID; null when none.
    TTabModuleDefine* Find_ByModuleID(TTabModuleID AModuleID) const;

private:
    std::vector<std::unique_ptr<TTabModuleDefine>> FItems;
};

class TTabModuleUtils {
public:
    TTabModuleUtils() = delete;

    // The IDs BuildTabs adds for the edition, in order (IDs without a
    // definition among them add no tab).
    static QList<TTabModuleID> StartTabIDs(TSoftwareType AEdition);
    // Modules whose tab a double-click does not close.
    static bool IsFixedModule(TSoftwareType AEdition, TTabModuleID AModuleID);
    // A design size for a screen of APixelsPerInch: unchanged below 120,
    // else round(AValue * (APixelsPerInch - 8) / 96), ties to even.
    static int ScaleTabSize(int AValue, int APixelsPerInch);
};

// Where module windows come from. Libraries that build a module register its
// window class here at start-up; a later registration for an ID replaces the
// earlier one.
class TModuleFormRegistry {
public:
    TModuleFormRegistry() = delete;

    static void Register(TTabModuleID AModuleID, const TFormClass& AFormClass);
    template <class T> static void Register(TTabModuleID AModuleID)
    {
        Register(AModuleID, TFormClass::Of<T>());
    }
    static void Unregister(TTabModuleID AModuleID);
    // The registered class; else the widget class registered under the
    // definition's class name; else an invalid class.
    static TFormClass Find(const TTabModuleDefine& ADefine);
    static bool IsRegistered(TTabModuleID AModuleID);
};

// The window of a module whose subsystem is not installed: one centred line.
class TFormModuleNotInstalled : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TFormModuleNotInstalled(QWidget* AOwner = nullptr);

    // "「<caption>」模块尚未安装。"
    static QString MessageFor(const QString& ATabCaption);
    void SetModuleCaption(const QString& ATabCaption);

    QLabel* lblMessage = nullptr;
};
