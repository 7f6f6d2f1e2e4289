#pragma once
// The application context: the process-wide objects, created in a fixed
// order into the object registry (VarMan.h) and freed in reverse.
//
// The 29 places below keep their order. Each place gets its object from a
// creation function registered by the library that owns the class; the
// application core registers its own (Software, Copyright, ManualConfig,
// DmDB, AnyDB, LangDataSetMan, App, Sys, Options, EmployeeList) by itself,
// higher libraries and main() register theirs with RegisterCreator before
// CreateGlobalSingletons runs. A place without a creator is skipped.
//
// CreateGlobalSingletons also runs the steps that belong between places:
// after Software, TSoftware::Init_ByCompiler; after ManualConfig, reading
// "ManualConfig.ini"; after AnyDB, binding it to DmDB's connection and
// loading the varchar lengths of "VarCharFieldsLength"; after
// LangDataSetMan, loading the resource "Lang_DataSet".
// FreeGlobalSingletons closes AnyDB's connection (committing an open
// transaction), then frees the registry, which frees every object from the
// last place to the first; every slot reads null afterwards.

#include "app/VarMan.h"

#include <QString>

#include <functional>
#include <memory>

class TAnyDBConnection;
class TAnyDB_Firedac_Firebird;

enum class TGlobalSingleton : int {
    Software = 1,
    Copyright,
    ManualConfig,
    DmMain,
    DmHomeButtons,
    DmDB,
    DmBusinessModules,
    AnyDB,
    LangDataSetMan,
    App,
    Sys,
    Options,
    TestOutput,
    BillNames,
    BillCompanyList,
    BillTemplateList,
    BillAccountList,
    ExpressAddressList,
    GroupList,
    GroupNoticeList,
    JxcGoodsList,
    JxcFriendList,
    EmployeeList,
    RedPacketFriendList,
    CainiaoResPartnerList,
    CainiaoIsvCustomAreaTemplateList,
    CainiaoTemplateList,
    CainiaoSubscription,
    DirectEwbCompanyList,
};

// Creates the place's object and registers it: AVarMan.AddObject(new TX, XSlot()).
using TSingletonCreator = std::function<void(TVarMan& AVarMan)>;

class TAppSingletons {
public:
    TAppSingletons() = delete;
    static constexpr int PlaceCount = 29;

    // The place's global name ("Software", ... "DirectEwbCompanyList"); "" outside 1..29.
    static QString PlaceName(TGlobalSingleton APlace);
    // Sets (or with an empty function removes) the creator of a place.
    static void RegisterCreator(TGlobalSingleton APlace, TSingletonCreator ACreator);
    static bool HasCreator(TGlobalSingleton APlace);
    // Back to the application core's own creators only.
    static void ResetCreators();

    // Creates VarMan and the objects in order; false (nothing done) when
    // they exist already.
    static bool CreateGlobalSingletons();
    // Runs once per creation; nothing when nothing was created.
    static void FreeGlobalSingletons();
    static bool IsCreated() { return VarMan() != nullptr; }

    // The caches loaded after the login, each by the library that owns its
    // place: groups, bill companies, bill templates, the express address
    // book, the Cainiao templates, customers and suppliers, goods, in this
    // order. A place without a loader is skipped.
    using TCacheLoader = std::function<void()>;
    static void RegisterCacheLoader(TGlobalSingleton APlace, TCacheLoader ALoader);
    static void LoadCaches();
    // A cache too large to hold up the start loads on first use instead; the
    // screen waiting for it shows AText ("" when done) through the notice
    // the main window installs.
    using TLoadNotice = std::function<void(const QString& AText)>;
    static void SetLoadNotice(TLoadNotice ANotice);
    static void NoticeLoad(const QString& AText);
};

// The data module that holds the program's database connection and its transaction.
class TDmDB {
public:
    TDmDB();
    ~TDmDB();
    TDmDB(const TDmDB&) = delete;
    TDmDB& operator=(const TDmDB&) = delete;

    TAnyDBConnection* Connection() const { return FConnection.get(); }

private:
    std::unique_ptr<TAnyDBConnection> FConnection;
};

TDmDB* DmDB();
TDmDB*& DmDBSlot();

// The program's own database object while the singletons exist (AnyDB()
// returns it then); null otherwise.
TAnyDB_Firedac_Firebird* AppAnyDB();
TAnyDB_Firedac_Firebird*& AppAnyDBSlot();
