#include "data/TableEntities.h"

#include "utils/text/TextPrimitives.h"

const QList<TTableEntityClass>& TableEntityClasses()
{
    static const QList<TTableEntityClass> list {
        {QStringLiteral("t_Employee"), &TEntity_Employee::staticMetaObject},
        {QStringLiteral("t_Log"), &TEntity_Log::staticMetaObject},
        {QStringLiteral("t_Sys"), &TEntity_Sys::staticMetaObject},
        {QStringLiteral("t_Bill_Company"), &TEntity_BillCompany::staticMetaObject},
        {QStringLiteral("t_Bill_Template"), &TEntity_BillTemplate::staticMetaObject},
        {QStringLiteral("t_Express_Address"), &TEntity_ExpressAddress::staticMetaObject},
        {QStringLiteral("t_Bill_Account"), &TEntity_BillAccount::staticMetaObject},
        {QStringLiteral("t_Bill_Track"), &TEntity_BillTrack::staticMetaObject},
        {QStringLiteral("t_Express_Track"), &TEntity_ExpressTrack::staticMetaObject},
        {QStringLiteral("t_Hot_Context"), &TEntity_BillHotContext::staticMetaObject},
        {QStringLiteral("t_Hot_Data"), &TEntity_BillHotData::staticMetaObject},
        {QStringLiteral("t_Cainiao_Template"), &TEntity_CainiaoTemplate::staticMetaObject},
        {QStringLiteral("t_Group"), &TEntity_Group::staticMetaObject},
        {QStringLiteral("t_Large_Text"), &TEntity_LargeText::staticMetaObject},
        {QStringLiteral("t_Jxc_Account_Change"), &TEntity_Jxc_AccountChange::staticMetaObject},
        {QStringLiteral("t_Jxc_Friend"), &TEntity_Jxc_Friend::staticMetaObject},
        {QStringLiteral("t_Jxc_Goods"), &TEntity_Jxc_Goods::staticMetaObject},
        {QStringLiteral("t_Jxc_Production"), &TEntity_Jxc_Production::staticMetaObject},
        {QStringLiteral("t_Jxc_Production_Detail"), &TEntity_Jxc_ProductionDetail::staticMetaObject},
        {QStringLiteral("t_Jxc_Purchase"), &TEntity_Jxc_Purchase::staticMetaObject},
        {QStringLiteral("t_Jxc_Purchase_Detail"), &TEntity_Jxc_PurchaseDetail::staticMetaObject},
        {QStringLiteral("t_Jxc_Purchase_Invoice"), &TEntity_Jxc_PurchaseInvoice::staticMetaObject},
        {QStringLiteral("t_Jxc_Quotation"), &TEntity_Jxc_Quotation::staticMetaObject},
        {QStringLiteral("t_Jxc_Quotation_Detail"), &TEntity_Jxc_QuotationDetail::staticMetaObject},
        {QStringLiteral("t_Jxc_Return_Detail"), &TEntity_Jxc_ReturnDetail::staticMetaObject},
        {QStringLiteral("t_Jxc_Sales"), &TEntity_Jxc_Sales::staticMetaObject},
        {QStringLiteral("t_Jxc_Sales_Detail"), &TEntity_Jxc_SalesDetail::staticMetaObject},
        {QStringLiteral("t_Jxc_Sales_Invoice"), &TEntity_Jxc_SalesInvoice::staticMetaObject},
        {QStringLiteral("t_Jxc_Stock_Change"), &TEntity_Jxc_StockChange::staticMetaObject},
        {QStringLiteral("t_Jxc_Stock_In"), &TEntity_Jxc_StockIn::staticMetaObject},
        {QStringLiteral("t_Jxc_Stock_Out"), &TEntity_Jxc_StockOut::staticMetaObject},
        {QStringLiteral("t_Jxc_Friend_Talk"), &TEntity_Jxc_FriendTalk::staticMetaObject},
        {QStringLiteral("t_Jxc_Return"), &TEntity_Jxc_Return::staticMetaObject},
        {QStringLiteral("t_RedPacket_Friend"), &TEntity_RedPacketFriend::staticMetaObject},
    };
    return list;
}

const QMetaObject* TableEntityClass(const QString& ATableName)
{
    for (const TTableEntityClass& entry : TableEntityClasses()) {
        if (prim::SameTextAscii(entry.TableName, ATableName))
            return entry.EntityClass;
    }
    return nullptr;
}

// The meta-objects are compiled here, so a program links them only
// when it uses a row class.
#include "moc_TableEntities.cpp"
