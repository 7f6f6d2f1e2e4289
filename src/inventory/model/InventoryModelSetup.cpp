#include "inventory/model/InventoryModelSetup.h"

#include "app/AppSingletons.h"
#include "app/forms/DmMainMenu.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDlgIndustrySetting.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "ui/BaseFrameDataGrid.h"
#include "ui/DmBusinessModules.h"

#include <QApplication>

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
    // Rows dropped on a group tree land only in a group that is cached.
    TBaseFrameDataGrid::SetGroupExistsTest([](int AGroupID) {
        const TGroupList* list = GroupList();
        return AGroupID > 0 && list && list->IsExist_ByGroupID(AGroupID);
    });
    TAppSingletons::RegisterCreator(TGlobalSingleton::JxcFriendList,
        [](TVarMan& m) { m.AddObject(new TJxcFriendList(true), JxcFriendListSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::JxcGoodsList,
        [](TVarMan& m) { m.AddObject(new TJxcGoodsList(true), JxcGoodsListSlot()); });
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::JxcFriendList, [] {
        if (TJxcFriendList* list = JxcFriendList())
            list->LoadFromDB_All();
    });
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::JxcGoodsList, [] {
        if (TJxcGoodsList* list = JxcGoodsList())
            list->LoadFromDB_All();
    });
    // The inventory settings, from the main menu and the inventory home page.
    TDmMainMenu::RegisterItemFunction(QStringLiteral("menuJxcSetting"),
        [](QWidget* AMainWindow) { return TJxcDlgIndustrySetting_UI::Show(AMainWindow); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_JxcIndustrySetting"),
        [] { TJxcDlgIndustrySetting_UI::Show(QApplication::activeWindow()); });
}
