// A text typed into one record is copied into others: a customer's name,
// contact, address, phones and post code into each order, into the waybills
// and print records made from it and into the address book; a goods' texts
// into every line; names and record texts into the business log. Every
// copy's column must hold the widest text its source can give it (a source
// column is as wide as the dialog that edits it allows), in the structure
// of a new shop database: a narrower one refuses the save or the print.
//
// Left out on purpose: the "FriendRef" columns of money and stock records,
// a reference "key/name" the rule cuts to 50 characters (the key links the
// record; the lists read the name from the customer).

#include "SalesFixture.h"

#include "data/FDConnectionHelper.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "utils/system/zRtti.h"
#include "utils/text/xAddress.h"

#include <gtest/gtest.h>

#include <vector>

namespace columncopiestest_detail {

struct TColumn {
    const char* Table;
    const char* Column;
};

struct TCopy {
    TColumn From;
    std::vector<TColumn> To;
    const char* Where;
};

std::vector<TColumn> Orders(const char* AColumn)
{
    return {{"t_Jxc_Sales", AColumn}, {"t_Jxc_Purchase", AColumn}, {"t_Jxc_Quotation", AColumn},
        {"t_Jxc_Return", AColumn}};
}

std::vector<TColumn> Lines(const char* AColumn)
{
    return {{"t_Jxc_Sales_Detail", AColumn}, {"t_Jxc_Purchase_Detail", AColumn},
        {"t_Jxc_Quotation_Detail", AColumn}, {"t_Jxc_Return_Detail", AColumn}, {"t_Jxc_Production", AColumn},
        {"t_Jxc_Production_Detail", AColumn}, {"t_Jxc_Stock_Change", AColumn}};
}

std::vector<TColumn> operator+(std::vector<TColumn> A, const std::vector<TColumn>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Where each text goes, from the code that copies it.
const std::vector<TCopy>& Copies()
{
    static const std::vector<TCopy> copies = {
        // The order's party (TJxcSalesEdit::ApplyFriend and the purchase,
        // quotation and return twins), the waybill an order prints
        // (TJxcWaybillPresets), its print record and the address book the
        // print keeps the receiver in, the electronic waybill's request row.
        {{"t_Jxc_Friend", "FriendName"},
            Orders("FriendName")
                + std::vector<TColumn> {{"t_Jxc_Friend_Talk", "FriendName"}, {"t_Log", "ObjectName"},
                    {"t_Express_Track", "ReceiverCompanyName"}, {"t_Express_Address", "CompanyName"}},
            "order's party, talk record, log entry, waybill's company"},
        {{"t_Jxc_Friend", "ContactName"},
            Orders("ContactName")
                + std::vector<TColumn> {{"t_Express_Track", "ReceiverName"}, {"t_Express_Address", "Name"},
                    {"t_Ewb_Asked", "ReceiverName"}},
            "order's contact, waybill's receiver"},
        {{"t_Jxc_Friend", "Address"},
            Orders("Address")
                + std::vector<TColumn> {{"t_Express_Track", "ReceiverDetailedAddress"},
                    {"t_Express_Address", "DetailedAddress"}, {"t_Ewb_Asked", "ReceiverDetailedAddress"}},
            "order's address, waybill's address"},
        {{"t_Jxc_Friend", "PhoneNumbers"},
            Orders("PhoneNumbers")
                + std::vector<TColumn> {{"t_Express_Track", "ReceiverPhoneMobileNo"},
                    {"t_Express_Address", "PhoneMobileNo"}, {"t_Ewb_Asked", "ReceiverPhoneMobileNo"}},
            "order's phones, waybill's phones"},
        {{"t_Jxc_Friend", "PostCode"},
            Orders("PostCode")
                + std::vector<TColumn> {{"t_Express_Track", "ReceiverPostCode"},
                    {"t_Express_Address", "PostCode"}},
            "order's post code, waybill's post code"},
        // An address of the book on a waybill (both parties), into a new
        // customer (the paste dialog's "add") and into an order's party
        // (TJxcSalesDataSet::SetAddressRecord).
        {{"t_Express_Address", "Name"},
            {{"t_Express_Track", "SenderName"}, {"t_Express_Track", "ReceiverName"},
                {"t_Jxc_Friend", "ContactName"}, {"t_Jxc_Sales", "ContactName"}},
            "waybill parties, customer from an address"},
        {{"t_Express_Address", "CompanyName"},
            {{"t_Express_Track", "SenderCompanyName"}, {"t_Express_Track", "ReceiverCompanyName"},
                {"t_Jxc_Friend", "FriendName"}, {"t_Jxc_Sales", "FriendName"}},
            "waybill parties, customer from an address"},
        {{"t_Express_Address", "DetailedAddress"},
            {{"t_Express_Track", "SenderDetailedAddress"}, {"t_Express_Track", "ReceiverDetailedAddress"},
                {"t_Jxc_Friend", "Address"}, {"t_Jxc_Sales", "Address"}},
            "waybill parties, customer from an address"},
        {{"t_Express_Address", "PhoneMobileNo"},
            {{"t_Express_Track", "SenderPhoneMobileNo"}, {"t_Express_Track", "ReceiverPhoneMobileNo"},
                {"t_Jxc_Friend", "PhoneNumbers"}, {"t_Jxc_Sales", "PhoneNumbers"}},
            "waybill parties, customer from an address"},
        {{"t_Express_Address", "PostCode"},
            {{"t_Express_Track", "SenderPostCode"}, {"t_Express_Track", "ReceiverPostCode"},
                {"t_Jxc_Friend", "PostCode"}, {"t_Jxc_Sales", "PostCode"}},
            "waybill parties, customer from an address"},
        // A line takes the goods' texts when it is entered; the log names
        // the goods saved.
        {{"t_Jxc_Goods", "GoodsName"}, Lines("GoodsName") + std::vector<TColumn> {{"t_Log", "ObjectName"}},
            "order lines, production, stock changes, log entry"},
        {{"t_Jxc_Goods", "GoodsNo"}, Lines("GoodsNo"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "BarCode"}, Lines("BarCode"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsSpec1"}, Lines("GoodsSpec1"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsSpec2"}, Lines("GoodsSpec2"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsSpec3"}, Lines("GoodsSpec3"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsSpec4"}, Lines("GoodsSpec4"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsSpec5"}, Lines("GoodsSpec5"), "order lines, production, stock changes"},
        {{"t_Jxc_Goods", "GoodsUnit"}, Lines("GoodsUnit"), "order lines, production, stock changes"},
        // A shipped line's remark goes with its stock change.
        {{"t_Jxc_Sales_Detail", "Remark"}, {{"t_Jxc_Stock_Change", "Remark"}}, "stock-out of a line"},
        {{"t_Jxc_Purchase_Detail", "Remark"}, {{"t_Jxc_Stock_Change", "Remark"}}, "stock-in of a line"},
        // A waybill's goods text is remembered for the next one.
        {{"t_Express_Track", "GoodsContent"}, {{"t_Hot_Data", "InnerValue"}}, "remembered goods text"},
        // Who did it, on every record and in the log.
        {{"t_Employee", "EmployeeName"},
            {{"t_Log", "CreationEmployeeName"}, {"t_Jxc_Sales", "CreatorEmployeeName"},
                {"t_Jxc_Account_Change", "CreatorEmployeeName"}, {"t_Jxc_Stock_Out", "CreatorEmployeeName"}},
            "creator stamps, log entry"},
    };
    return copies;
}

// Every text member of AEntity whose column ATable has, filled to its width.
template <class T> void FillToColumns(TAnyDBConnection& AConnection, T& AEntity, const QString& ATable)
{
    const TRttiInstance entity(AEntity);
    const QMetaObject* meta = entity.MetaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.metaType() != QMetaType::fromType<QString>())
            continue;
        const int width = TFDConnectionHelper::GetFieldSize(AConnection, ATable, QLatin1String(p.name()));
        if (width > 0)
            entity.Write(p, QString(width, QChar(u'长')));
    }
}

} // namespace columncopiestest_detail

namespace d_copies = columncopiestest_detail;

TEST_F(SalesDb, EveryCopiedTextFitsEveryColumnItReaches)
{
    const auto width = [&](const d_copies::TColumn& C) {
        return TFDConnectionHelper::GetFieldSize(connection, QLatin1String(C.Table), QLatin1String(C.Column));
    };
    for (const d_copies::TCopy& copy : d_copies::Copies()) {
        const int from = width(copy.From);
        ASSERT_GT(from, 0) << copy.From.Table << "." << copy.From.Column;
        for (const d_copies::TColumn& to : copy.To)
            EXPECT_GE(width(to), from) << copy.From.Table << "." << copy.From.Column << " -> " << to.Table
                                       << "." << to.Column << " (" << copy.Where << ")";
    }
}

// Texts the program makes of the longest records: the business log's
// record texts and names, the computer's name, and the goods text an order
// gives its waybill.
TEST_F(SalesDb, TheLongestTextsMadeOfRecordsFitTheirColumns)
{
    const auto width = [&](const char* ATable, const char* AColumn) {
        return TFDConnectionHelper::GetFieldSize(connection, QLatin1String(ATable), QLatin1String(AColumn));
    };
    const int friendID = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    TJxcFriend party;
    d_copies::FillToColumns(connection, party, QStringLiteral("t_Jxc_Friend"));
    party.FriendID = friendID;
    TJxcGoods goods;
    d_copies::FillToColumns(connection, goods, QStringLiteral("t_Jxc_Goods"));
    goods.GoodsID = 2147483647;
    goods.PackageIncluded = 999999999;
    goods.SalesPrice = goods.CostPrice = goods.StockQty = -9999999999.99999;
    TJxcSales sales;
    d_copies::FillToColumns(connection, sales, QStringLiteral("t_Jxc_Sales"));
    sales.SalesID = 2147483647;
    sales.FriendID = friendID;
    sales.CreationDateTime = dtv::EncodeDate(2026, 12, 31);
    sales.GoodsQty = sales.GoodsMoney = -9999999999999.99999;
    TJxcPurchase purchase;
    d_copies::FillToColumns(connection, purchase, QStringLiteral("t_Jxc_Purchase"));
    purchase.PurchaseID = 2147483647;
    purchase.FriendID = friendID;
    purchase.CreationDateTime = sales.CreationDateTime;
    purchase.GoodsQty = purchase.GoodsMoney = sales.GoodsQty;
    TJxcSalesDetailList lines;
    TJxcSalesDetail* line = lines.Add();
    d_copies::FillToColumns(connection, *line, QStringLiteral("t_Jxc_Sales_Detail"));
    line->Qty = -9999999999999.99999;

    const struct {
        const char* What;
        QString Text;
        const char* Table;
        const char* Column;
    } texts[] = {
        {"customer's log text", TJxcFriendLogText::GetFriendLogText_FromEntity(party), "t_Log", "NewText"},
        {"goods' log text", TJxcGoodsLogText::GetGoodsLogText_FromEntity(goods), "t_Log", "NewText"},
        {"sales order's log text", TJxcSalesLogText::GetSalesLogText_BySales(sales), "t_Log", "NewText"},
        {"purchase order's log text", TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase(purchase), "t_Log",
            "OldText"},
        {"sales order's number", sales.SalesIDString(), "t_Log", "ObjectIDString"},
        {"purchase order's number", purchase.PurchaseIDString(), "t_Log", "ObjectIDString"},
        {"goods' number", goods.GoodsIDString(), "t_Log", "ObjectIDString"},
        {"customer's number", party.FriendIDString(), "t_Log", "ObjectIDString"},
        // Each number in brackets, "+" as "00": the longest phone text
        // makes the longest codes of "+".
        {"customer's phone codes",
            TxPhoneCode::NumbersToCodes(QString(
                TFDConnectionHelper::GetFieldSize(connection, u"t_Jxc_Friend"_qs, u"PhoneNumbers"_qs), u'+')),
            "t_Jxc_Friend", "PhoneCodes"},
        // A computer's name has at most 64 characters (HOST_NAME_MAX).
        {"computer's name", QString(64, u'x'), "t_Log", "PcName"},
        {"a line's goods text on a waybill", lines.MakeGoodsText_ForPrintExpress_001(), "t_Express_Track",
            "GoodsContent"},
        {"a line's goods text remembered", lines.MakeGoodsText_ForPrintExpress_001(), "t_Hot_Data",
            "InnerValue"},
    };
    for (const auto& t : texts)
        EXPECT_LE(t.Text.size(), width(t.Table, t.Column)) << t.What << " -> " << t.Table << "." << t.Column;
}
