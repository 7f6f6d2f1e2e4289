#include "inventory/model/InventoryModelSetup.h"

#include "address/DlgPasteAddress.h"
#include "app/AppSingletons.h"
#include "app/forms/DmMainMenu.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDlgGoods.h"
#include "inventory/model/JxcDlgIndustrySetting.h"
#include "inventory/model/JxcDlgSelectFriendAddress.h"
#include "inventory/model/JxcFrameGoodsGrid.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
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
    // The waybill frames pick receivers among the customers and suppliers.
    TJxcDlgSelectFriendAddress_UI::Install();
    // The paste dialog turns a pasted address into a customer or supplier.
    TDlgPasteAddress_UI::SetFriendHooks({&TJxcFriendUtils::DB_InsertFriend_AddressRecord, [](int AFriendID) {
                                             if (TJxcFriendList* list = JxcFriendList())
                                                 list->AttachNewFriend(AFriendID);
                                         }});
    // The inventory settings, from the main menu and the inventory home page.
    TDmMainMenu::RegisterItemFunction(QStringLiteral("menuJxcSetting"),
        [](QWidget* AMainWindow) { return TJxcDlgIndustrySetting_UI::Show(AMainWindow); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_JxcIndustrySetting"),
        [] { TJxcDlgIndustrySetting_UI::Show(QApplication::activeWindow()); });
    // The goods grid opens the goods dialog for add, copy and modify.
    TJxcGoodsGridHooks& grid = JxcGoodsGridHooks();
    grid.ShowForAdd = &TJxcDlgGoods_UI::Show_ForAdd;
    grid.ShowForCopy = &TJxcDlgGoods_UI::Show_ForCopy;
    grid.ShowForModify = &TJxcDlgGoods_UI::Show_ForModify;
}
