#include "bill/model/BillEngineStartup.h"

#include "address/Mark.h"
#include "app/AppSingletons.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/TemplateDownload.h"

void TBillEngineStartup::RegisterSingletons()
{
    TAppSingletons::RegisterCreator(
        TGlobalSingleton::BillNames, [](TVarMan& m) { m.AddObject(new TBillNames, BillNamesSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::BillCompanyList,
        [](TVarMan& m) { m.AddObject(new TBillCompanyList, BillCompanyListSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::BillTemplateList,
        [](TVarMan& m) { m.AddObject(new TBillTemplateList, BillTemplateListSlot()); });
    // Loaded after the login in the registry's cache order.
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::BillCompanyList, [] {
        if (TBillCompanyList* companies = BillCompanyList())
            companies->LoadFromDB_All();
    });
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::BillTemplateList, [] {
        if (TBillTemplateList* templates = BillTemplateList())
            templates->LoadFromDB_All();
    });
    // Destination marks go by the courier company of a template.
    TMarkFactory::SetTemplateCompanyLookup([](int ATemplateID) {
        const TBillTemplateList* templates = BillTemplateList();
        return templates ? templates->GetCompanyID_ByTemplateID(ATemplateID) : 0;
    });
}

void TBillEngineStartup::LoadBillNames()
{
    if (TBillNames* names = BillNames()) {
        names->Clear();
        names->LoadBillNamesFromRes();
        names->LoadOptionsFromIni_AllBills();
    }
}

void TBillEngineStartup::LoadCaches()
{
    if (TBillCompanyList* companies = BillCompanyList())
        companies->LoadFromDB_All();
    if (TBillTemplateList* templates = BillTemplateList())
        templates->LoadFromDB_All();
}

void TBillEngineStartup::SaveBillOptions()
{
    if (const TBillNames* names = BillNames())
        names->SaveOptionsToIni_AllBills();
}
