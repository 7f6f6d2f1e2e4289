#include "inventory/model/InventoryModelSetup.h"

#include "app/AppSingletons.h"
#include "inventory/model/Group.h"

void TInventoryModelSetup::Register()
{
    TAppSingletons::RegisterCreator(
        TGlobalSingleton::GroupList, [](TVarMan& m) { m.AddObject(new TGroupList(true), GroupListSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::GroupNoticeList,
        [](TVarMan& m) { m.AddObject(new TGroupNoticeList, GroupNoticeListSlot()); });
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::GroupList, [] {
        if (TGroupList* list = GroupList())
            list->LoadRecords_All();
    });
}
