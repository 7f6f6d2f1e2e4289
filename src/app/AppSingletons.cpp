#include "app/AppSingletons.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/LangDataSet.h"
#include "app/ManualConfig.h"
#include "app/Options.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"

#include <array>

namespace appsingletons_detail {

using TCreatorTable = std::array<TSingletonCreator, TAppSingletons::PlaceCount + 1>;

const char* const kPlaceNames[TAppSingletons::PlaceCount] = {
    "Software",
    "Copyright",
    "ManualConfig",
    "DmMain",
    "DmHomeButtons",
    "DmDB",
    "DmBusinessModules",
    "AnyDB",
    "LangDataSetMan",
    "App",
    "Sys",
    "Options",
    "TestOutput",
    "BillNames",
    "BillCompanyList",
    "BillTemplateList",
    "BillAccountList",
    "ExpressAddressList",
    "GroupList",
    "GroupNoticeList",
    "JxcGoodsList",
    "JxcFriendList",
    "EmployeeList",
    "RedPacketFriendList",
    "CainiaoResPartnerList",
    "CainiaoIsvCustomAreaTemplateList",
    "CainiaoTemplateList",
    "CainiaoSubscription",
    "DirectEwbCompanyList",
};

int Index(TGlobalSingleton APlace)
{
    const int i = int(APlace);
    return i >= 1 && i <= TAppSingletons::PlaceCount ? i : 0;
}

// The program's database object: AnyDB() answers with it while it exists.
void FreeAppAnyDB(TAnyDB_Firedac_Firebird* ADB)
{
    if (&AnyDB() == ADB)
        SetAnyDB(nullptr);
    delete ADB;
}

void SetOwnCreators(TCreatorTable& ATable)
{
    for (auto& c : ATable)
        c = nullptr;
    auto set = [&ATable](TGlobalSingleton APlace, TSingletonCreator ACreator) {
        ATable[size_t(Index(APlace))] = std::move(ACreator);
    };
    set(TGlobalSingleton::Software, [](TVarMan& m) { m.AddObject(new TSoftware, SoftwareSlot()); });
    set(TGlobalSingleton::Copyright, [](TVarMan& m) { m.AddObject(new TCopyright, CopyrightSlot()); });
    set(TGlobalSingleton::ManualConfig,
        [](TVarMan& m) { m.AddObject(new TManualConfig, ManualConfigSlot()); });
    set(TGlobalSingleton::DmDB, [](TVarMan& m) { m.AddObject(new TDmDB, DmDBSlot()); });
    set(TGlobalSingleton::AnyDB, [](TVarMan& m) {
        auto* db = m.AddObject(new TAnyDB_Firedac_Firebird, AppAnyDBSlot(), &FreeAppAnyDB);
        SetAnyDB(db);
    });
    set(TGlobalSingleton::LangDataSetMan,
        [](TVarMan& m) { m.AddObject(new TLangDataSetMan_ForRes, LangDataSetManSlot()); });
    set(TGlobalSingleton::App, [](TVarMan& m) { m.AddObject(new TApp, AppSlot()); });
    set(TGlobalSingleton::Sys, [](TVarMan& m) { m.AddObject(new TSys, SysSlot()); });
    set(TGlobalSingleton::Options, [](TVarMan& m) { m.AddObject(new TOptions, OptionsSlot()); });
    set(TGlobalSingleton::EmployeeList,
        [](TVarMan& m) { m.AddObject(new TEmployeeList, EmployeeListSlot()); });
}

TCreatorTable& Creators()
{
    static TCreatorTable table = [] {
        TCreatorTable t;
        SetOwnCreators(t);
        return t;
    }();
    return table;
}

// The steps that run right after a place's object was created.
void AfterPlace(TGlobalSingleton APlace)
{
    switch (APlace) {
    case TGlobalSingleton::Software:
        if (TSoftware* s = Software())
            s->Init_ByCompiler();
        break;
    case TGlobalSingleton::ManualConfig:
        if (TManualConfig* c = ManualConfig())
            c->ReadFromIni();
        break;
    case TGlobalSingleton::AnyDB:
        if (TAnyDB_Firedac_Firebird* db = AppAnyDB()) {
            if (TDmDB* dm = DmDB())
                db->BindConnection(dm->Connection());
            db->VarcharFieldList().Clear();
            db->VarcharFieldList().LoadFromRES();
        }
        break;
    case TGlobalSingleton::LangDataSetMan:
        if (TLangDataSetMan_ForRes* lang = LangDataSetMan())
            lang->LoadFromRes(QStringLiteral("Lang_DataSet"), QStringLiteral("RES"));
        break;
    default:
        break;
    }
}

} // namespace appsingletons_detail

QString TAppSingletons::PlaceName(TGlobalSingleton APlace)
{
    const int i = appsingletons_detail::Index(APlace);
    return i ? QString::fromLatin1(appsingletons_detail::kPlaceNames[i - 1]) : QString();
}

void TAppSingletons::RegisterCreator(TGlobalSingleton APlace, TSingletonCreator ACreator)
{
    const int i = appsingletons_detail::Index(APlace);
    if (i)
        appsingletons_detail::Creators()[size_t(i)] = std::move(ACreator);
}

bool TAppSingletons::HasCreator(TGlobalSingleton APlace)
{
    const int i = appsingletons_detail::Index(APlace);
    return i && bool(appsingletons_detail::Creators()[size_t(i)]);
}

void TAppSingletons::ResetCreators()
{
    appsingletons_detail::SetOwnCreators(appsingletons_detail::Creators());
}

namespace appsingletons_detail {

std::array<TAppSingletons::TCacheLoader, TAppSingletons::PlaceCount + 1>& CacheLoaders()
{
    static std::array<TAppSingletons::TCacheLoader, TAppSingletons::PlaceCount + 1> loaders;
    return loaders;
}

} // namespace appsingletons_detail

void TAppSingletons::RegisterCacheLoader(TGlobalSingleton APlace, TCacheLoader ALoader)
{
    const int i = appsingletons_detail::Index(APlace);
    if (i)
        appsingletons_detail::CacheLoaders()[size_t(i)] = std::move(ALoader);
}

void TAppSingletons::LoadCaches()
{
    static constexpr TGlobalSingleton order[]
        = {TGlobalSingleton::GroupList, TGlobalSingleton::BillCompanyList, TGlobalSingleton::BillTemplateList,
            TGlobalSingleton::ExpressAddressList, TGlobalSingleton::CainiaoTemplateList,
            TGlobalSingleton::JxcFriendList, TGlobalSingleton::JxcGoodsList};
    for (const TGlobalSingleton place : order) {
        // A copy: a loader may register others while it runs.
        const TCacheLoader load
            = appsingletons_detail::CacheLoaders()[size_t(appsingletons_detail::Index(place))];
        if (load)
            load();
    }
}

namespace appsingletons_detail {

TAppSingletons::TLoadNotice& LoadNotice()
{
    static TAppSingletons::TLoadNotice notice;
    return notice;
}

} // namespace appsingletons_detail

void TAppSingletons::SetLoadNotice(TLoadNotice ANotice)
{
    appsingletons_detail::LoadNotice() = std::move(ANotice);
}

void TAppSingletons::NoticeLoad(const QString& AText)
{
    if (const TLoadNotice notice = appsingletons_detail::LoadNotice())
        notice(AText);
}

bool TAppSingletons::CreateGlobalSingletons()
{
    if (VarMan())
        return false;
    VarManSlot() = new TVarMan;
    TVarMan::CreateGlobalVariants();
    for (int i = 1; i <= PlaceCount; ++i) {
        const auto place = TGlobalSingleton(i);
        // A copy: a creator may register others while it runs.
        const TSingletonCreator create = appsingletons_detail::Creators()[size_t(i)];
        if (!create)
            continue;
        create(*VarMan());
        appsingletons_detail::AfterPlace(place);
    }
    return true;
}

void TAppSingletons::FreeGlobalSingletons()
{
    TVarMan* registry = VarMan();
    if (!registry)
        return;
    if (TAnyDB_Firedac_Firebird* db = AppAnyDB())
        db->CloseConnection();
    VarManSlot() = nullptr;
    delete registry;
}

// --- TDmDB ---

TDmDB::TDmDB()
    : FConnection(std::make_unique<TAnyDBConnection>())
{
}

TDmDB::~TDmDB() = default;

TDmDB*& DmDBSlot()
{
    static TDmDB* p = nullptr;
    return p;
}

TDmDB* DmDB()
{
    return DmDBSlot();
}

TAnyDB_Firedac_Firebird*& AppAnyDBSlot()
{
    static TAnyDB_Firedac_Firebird* p = nullptr;
    return p;
}

TAnyDB_Firedac_Firebird* AppAnyDB()
{
    return AppAnyDBSlot();
}
