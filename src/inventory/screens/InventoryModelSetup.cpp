#include "inventory/screens/InventoryModelSetup.h"

#include "address/screens/DlgPasteAddress.h"
#include "app/AppSingletons.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcDlgIndustrySetting.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/BaseFrameDataGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ShellRegistry.h"

#include <QApplication>

namespace inventorymodelsetup_detail {

// The row's own column (or its calculated form) when the list has one.
bool RowText(const TBaseFrameDataGrid* AFrame, const QString& AColumn, QString& AText)
{
    for (const QString& name : {AColumn, QStringLiteral("Calc_") + AColumn})
        if (AFrame->FDataSet && AFrame->FDataSet->FindField(name)) {
            AText = AFrame->CurrentTextOf(name);
            return true;
        }
    return false;
}

} // namespace inventorymodelsetup_detail

// Names from the caches and order numbers for the list frames' current row.
QString TInventoryModelSetup::FrameText(const TBaseFrameDataGrid* AFrame, const QString& AWhat)
{
    using inventorymodelsetup_detail::RowText;
    QString text;
    if (AWhat == QLatin1String("FriendName")) {
        const TJxcFriendList* list = JxcFriendList();
        return list ? list->GetFriendName_ByFriendID(AFrame->CurrentFriendID()) : QString();
    }
    if (AWhat == QLatin1String("GoodsName") || AWhat == QLatin1String("GoodsNameAndSpecs")) {
        const int goodsID = AFrame->CurrentIntegerOf(QStringLiteral("GoodsID"));
        if (const TJxcGoodsList* list = JxcGoodsList(); list && list->Find_ByGoodsID(goodsID))
            return AWhat == QLatin1String("GoodsName") ? list->GetGoodsName_ByGoodsID(goodsID)
                                                       : list->GetGoodsNameAndSpecs_ByGoodsID(goodsID);
        RowText(AFrame, AWhat, text);
        return text;
    }
    if (AWhat == QLatin1String("GroupName") || AWhat == QLatin1String("GroupFullName")) {
        const TGroupList* list = GroupList();
        if (!list)
            return QString();
        const int groupID = AFrame->CurrentGroupID();
        return AWhat == QLatin1String("GroupName") ? list->GetGroupName_ByGroupID(groupID)
                                                   : list->GetFullGroupName_ByGroupID(groupID);
    }
    if (RowText(AFrame, AWhat, text))
        return text;
    if (AWhat == QLatin1String("SalesIDString"))
        return AFrame->CurrentSalesID() > 0 ? TJxcSalesDB::GetSalesIDString(AFrame->CurrentSalesID())
                                            : QString();
    if (AWhat == QLatin1String("PurchaseIDString"))
        return AFrame->CurrentPurchaseID() > 0
            ? TJxcPurchaseDB::GetPurchaseIDString(AFrame->CurrentPurchaseID())
            : QString();
    if (AWhat == QLatin1String("ProductionIDString")) {
        const int id = AFrame->CurrentIntegerOf(QStringLiteral("ProductionID"));
        return id > 0 ? TJxcProductionDB::GetProductionIDString(id) : QString();
    }
    return QString();
}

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
    // Every list shows only the goods fields the shop's trade uses.
    TBaseFrameDataGrid::SetColumnsHook(&TJxcIndustryProcedure::SetIndustryFieldsVisible);
    // Customers, suppliers and goods can be 100,000 rows each and only the
    // inventory screens need them: read on first use, not at the start.
    TAppSingletons::RegisterCreator(TGlobalSingleton::JxcFriendList, [](TVarMan& m) {
        auto* list = new TJxcFriendList(true);
        list->SetLoadOnFirstUse(true);
        m.AddObject(list, JxcFriendListSlot());
    });
    TAppSingletons::RegisterCreator(TGlobalSingleton::JxcGoodsList, [](TVarMan& m) {
        auto* list = new TJxcGoodsList(true);
        list->SetLoadOnFirstUse(true);
        m.AddObject(list, JxcGoodsListSlot());
    });
    // The waybill frames pick receivers among the customers and suppliers.
    TJxcDlgSelectFriendAddress_UI::Install();
    // The paste dialog turns a pasted address into a customer or supplier.
    TDlgPasteAddress_UI::SetFriendHooks({&TJxcFriendUtils::DB_InsertFriend_AddressRecord,
        [](int AFriendID) {
            if (TJxcFriendList* list = JxcFriendList())
                list->AttachNewFriend(AFriendID);
        },
        &TJxcFriendUtils::FriendAddressFits});
    // The inventory settings, from the main menu and the inventory home page.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuJxcSetting"),
        [](QWidget* AMainWindow) { return TJxcDlgIndustrySetting_UI::Show(AMainWindow); });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuJxcTransactionMode"), [](QWidget* AMainWindow) {
        return TDlgLargeTextConfig_UI::Show_For_JxcSales_TransactionMode(AMainWindow);
    });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuJxcSalesMan"),
        [](QWidget* AMainWindow) { return TDlgLargeTextConfig_UI::Show_For_JxcSales_SalesMan(AMainWindow); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_JxcIndustrySetting"),
        [] { TJxcDlgIndustrySetting_UI::Show(QApplication::activeWindow()); });
    // The goods grid opens the goods dialog for add, copy and modify.
    TJxcGoodsGridHooks& grid = JxcGoodsGridHooks();
    grid.ShowForAdd = &TJxcDlgGoods_UI::Show_ForAdd;
    grid.ShowForCopy = &TJxcDlgGoods_UI::Show_ForCopy;
    grid.ShowForModify = &TJxcDlgGoods_UI::Show_ForModify;
    // The list frames name the current row's friend, goods, group and order.
    TBaseFrameDataGrid::SetModelTextProvider(&TInventoryModelSetup::FrameText);
}
