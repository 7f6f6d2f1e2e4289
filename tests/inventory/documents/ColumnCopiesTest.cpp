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
//
// The first link of each chain is checked too: every field the longest
// shop types into (tests/support/LongestShop.h) allows no more than the
// column that keeps it holds.

#include "PurchaseFixture.h"

#include "address/ExpressAddress.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/FDConnectionHelper.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/stock_reports/screens/DlgFrx.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "utils/system/zRtti.h"
#include "utils/text/xAddress.h"
#include "utils/widgets/MemoHelper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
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

template <class T> std::vector<T> operator+(std::vector<T> A, const std::vector<T>& B)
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

// The most a field lets a user type (a line edit without a limit gives
// 32767, a memo without one 0).
inline int LimitOf(const QLineEdit* AEdit)
{
    return AEdit->maxLength();
}
inline int LimitOf(const QComboBox* ACombo)
{
    return ACombo->isEditable() ? ACombo->lineEdit()->maxLength() : 0;
}
inline int LimitOf(const QPlainTextEdit* AMemo)
{
    return TCustomMemoHelper::MaxLength(*AMemo);
}
// A grid cell's editor takes what its field holds.
inline int LimitOf(const TDBGridEh* AGrid, const char* AField)
{
    const TField* f = AGrid->DataSet() ? AGrid->DataSet()->FindField(QLatin1String(AField)) : nullptr;
    return f ? f->Size() : 0;
}

// A field a user types into, the most it takes, and the column that keeps
// what was typed.
struct TLimit {
    const char* Field;
    int Limit;
    TColumn To;
};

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

// Each field of the longest shop's dialogs against the column its text is
// stored in: a field that takes more than its column holds would lose the
// rest or fail the save. The waybill's and the address book's parties have
// no edit limit; their texts are checked against the model's lengths before
// a print or a save, so those lengths are the limits here.
TEST_F(PurchaseDb, EveryFieldOfTheLongestShopTakesNoMoreThanItsColumnHolds)
{
    using d_copies::LimitOf;
    using d_copies::TLimit;
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达"));
    AddOrder(1, customer);
    AddPurchase(1, supplier, 9, 9);
    // The header texts every order dialog shares; its line's remark is
    // typed into the grid.
    const auto order = [](auto& D, const char* ATable, const char* ALines) {
        return std::vector<TLimit> {
            {"cboTransactionMode", LimitOf(D.cboTransactionMode), {ATable, "TransactionMode"}},
            {"cboLogisticsName", LimitOf(D.cboLogisticsName), {ATable, "LogisticsName"}},
            {"cboRemarkForPrint", LimitOf(D.cboRemarkForPrint), {ATable, "RemarkForPrint"}},
            {"MemoRemarkForSelf", LimitOf(D.MemoRemarkForSelf), {ATable, "RemarkForSelf"}},
            {"line's Remark", LimitOf(D.frmDetail->Grid1, "Remark"), {ALines, "Remark"}}};
    };
    // A quotation or a return takes its party as typed; a sales or purchase
    // order shows its customer's or supplier's, read-only (the copies above).
    const auto party = [](auto& D, const char* ATable) {
        EXPECT_FALSE(D.EditFriendName->isReadOnly());
        return std::vector<TLimit> {{"EditFriendName", LimitOf(D.EditFriendName), {ATable, "FriendName"}},
            {"EditContactName", LimitOf(D.EditContactName), {ATable, "ContactName"}},
            {"EditAddress", LimitOf(D.EditAddress), {ATable, "Address"}},
            {"EditPhoneNumbers", LimitOf(D.EditPhoneNumbers), {ATable, "PhoneNumbers"}}};
    };
    const auto money = [](auto& D, const char* ATable) {
        std::vector<TLimit> r {{"MemoRemark", LimitOf(D.MemoRemark), {ATable, "Remark"}}};
        if (D.cboAccountName && D.cboAccountName->isVisibleTo(&D))
            r.push_back({"cboAccountName", LimitOf(D.cboAccountName), {ATable, "AccountName"}});
        return r;
    };
    const struct {
        const char* Dialog;
        std::function<std::vector<TLimit>()> Fields;
    } dialogs[] = {
        {"customer",
            [] {
                TJxcDlgFriend d;
                EXPECT_TRUE(d.Init_ForAdd(fkJxcCustomer, 0, QString()));
                const char* t = "t_Jxc_Friend";
                return std::vector<TLimit> {{"EditFriendName", LimitOf(d.EditFriendName), {t, "FriendName"}},
                    {"EditAddress", LimitOf(d.EditAddress), {t, "Address"}},
                    {"EditPostCode", LimitOf(d.EditPostCode), {t, "PostCode"}},
                    {"EditContactName", LimitOf(d.EditContactName), {t, "ContactName"}},
                    {"EditPhoneNumbers", LimitOf(d.EditPhoneNumbers), {t, "PhoneNumbers"}},
                    {"EditQQNumber", LimitOf(d.EditQQNumber), {t, "QQNumber"}},
                    {"EditAliwangwang", LimitOf(d.EditAliwangwang), {t, "Aliwangwang"}},
                    {"EditWeChatNumber", LimitOf(d.EditWeChatNumber), {t, "WeChatNumber"}},
                    {"EditEmail", LimitOf(d.EditEmail), {t, "Email"}},
                    {"EditWebsite", LimitOf(d.EditWebsite), {t, "Website"}},
                    {"MemoRemark", LimitOf(d.MemoRemark), {t, "Remark"}}};
            }},
        {"goods",
            [] {
                TJxcDlgGoods d;
                d.Init_ForAdd(0);
                const char* t = "t_Jxc_Goods";
                return std::vector<TLimit> {{"EditGoodsName", LimitOf(d.EditGoodsName), {t, "GoodsName"}},
                    {"EditGoodsSpec1", LimitOf(d.EditGoodsSpec1), {t, "GoodsSpec1"}},
                    {"EditGoodsSpec2", LimitOf(d.EditGoodsSpec2), {t, "GoodsSpec2"}},
                    {"EditGoodsSpec3", LimitOf(d.EditGoodsSpec3), {t, "GoodsSpec3"}},
                    {"EditGoodsSpec4", LimitOf(d.EditGoodsSpec4), {t, "GoodsSpec4"}},
                    {"EditGoodsSpec5", LimitOf(d.EditGoodsSpec5), {t, "GoodsSpec5"}},
                    {"EditGoodsNo", LimitOf(d.EditGoodsNo), {t, "GoodsNo"}},
                    {"EditBarCode", LimitOf(d.EditBarCode), {t, "BarCode"}},
                    {"cboGoodsUnit", LimitOf(d.cboGoodsUnit), {t, "GoodsUnit"}},
                    {"MemoRemark", LimitOf(d.MemoRemark), {t, "Remark"}}};
            }},
        {"sales order",
            [&] {
                TJxcDlgSales d;
                EXPECT_TRUE(d.Init_ForAdd(customer));
                const char* t = "t_Jxc_Sales";
                return order(d, t, "t_Jxc_Sales_Detail")
                    + std::vector<TLimit> {{"cboSalesMan", LimitOf(d.cboSalesMan), {t, "SalesMan"}},
                        {"EditLogisticsWayBillNo", LimitOf(d.EditLogisticsWayBillNo),
                            {t, "LogisticsWayBillNo"}},
                        {"EditLogisticsRemark", LimitOf(d.EditLogisticsRemark), {t, "LogisticsRemark"}}};
            }},
        {"purchase order",
            [&] {
                TJxcDlgPurchase d;
                EXPECT_TRUE(d.Init_ForAdd(supplier));
                return order(d, "t_Jxc_Purchase", "t_Jxc_Purchase_Detail");
            }},
        {"quotation",
            [&] {
                TJxcDlgQuotation d;
                EXPECT_TRUE(d.Init_ForAdd(customer));
                return party(d, "t_Jxc_Quotation") + order(d, "t_Jxc_Quotation", "t_Jxc_Quotation_Detail");
            }},
        {"return",
            [&] {
                TJxcDlgReturn d;
                EXPECT_TRUE(d.Init_ForAdd(customer));
                return party(d, "t_Jxc_Return") + order(d, "t_Jxc_Return", "t_Jxc_Return_Detail")
                    + std::vector<TLimit> {{"cboBusinessEmpName", LimitOf(d.cboBusinessEmpName),
                        {"t_Jxc_Return", "BusinessEmpName"}}};
            }},
        {"collection",
            [&] {
                TJxcDlgSalesMoney_Single d(nullptr, TJxcSalesMoneyTrack::Collection);
                EXPECT_TRUE(d.Init_ForAdd(1));
                return money(d, "t_Jxc_Account_Change");
            }},
        {"sales invoice",
            [&] {
                TJxcDlgSalesMoney_Single d(nullptr, TJxcSalesMoneyTrack::Invoice);
                EXPECT_TRUE(d.Init_ForAdd(1));
                return money(d, "t_Jxc_Sales_Invoice");
            }},
        {"payment",
            [&] {
                TJxcDlgPurchaseMoney_Single d(TJxcDlgPurchaseMoney_Single::kPayment);
                EXPECT_TRUE(d.Init_ForAdd(1));
                return money(d, "t_Jxc_Account_Change");
            }},
        {"purchase invoice",
            [&] {
                TJxcDlgPurchaseMoney_Single d(TJxcDlgPurchaseMoney_Single::kInvoice);
                EXPECT_TRUE(d.Init_ForAdd(1));
                return money(d, "t_Jxc_Purchase_Invoice");
            }},
        {"other income",
            [] {
                TJxcDlgAccountChange d;
                EXPECT_TRUE(d.Init_ForAdd(acOtherIncome, 0));
                const char* t = "t_Jxc_Account_Change";
                return std::vector<TLimit> {{"cboReason", LimitOf(d.cboReason), {t, "Reason"}},
                    {"cboAccountName", LimitOf(d.cboAccountName), {t, "AccountName"}},
                    {"DBMemo1", LimitOf(d.DBMemo1), {t, "Remark"}}};
            }},
        {"stock-out",
            [] {
                TJxcDlgSalesStockOut d;
                EXPECT_TRUE(d.Init_ForAdd(1));
                return std::vector<TLimit> {{"MemoRemarkForSelf", LimitOf(d.MemoRemarkForSelf),
                    {"t_Jxc_Stock_Out", "RemarkForSelf"}}};
            }},
        {"stock-in",
            [] {
                TJxcDlgPurchaseStockIn_Single d;
                EXPECT_TRUE(d.Init_ForAdd(1));
                return std::vector<TLimit> {
                    {"MemoRemarkForSelf", LimitOf(d.MemoRemarkForSelf), {"t_Jxc_Stock_In", "RemarkForSelf"}}};
            }},
        {"production",
            [] {
                TJxcDlgProduction d;
                EXPECT_TRUE(d.Init_ForAdd());
                const char* t = "t_Jxc_Production";
                return std::vector<TLimit> {
                    {"cboForeignOrderNo", LimitOf(d.cboForeignOrderNo), {t, "ForeignOrderNo"}},
                    {"MemoRemark", LimitOf(d.MemoRemark), {t, "Remark"}},
                    {"material's Remark", LimitOf(d.frmDetail->Grid1, "Remark"),
                        {"t_Jxc_Production_Detail", "Remark"}}};
            }},
        {"company heading",
            [] {
                TDlgFrxCompany d;
                std::vector<TLimit> limits;
                for (TFrameFrxCompany* f : d.frames)
                    limits.insert(limits.end(),
                        {{"edtCompanyName", LimitOf(f->edtCompanyName), {"t_Sys", "CompanyName"}},
                            {"edtCompanyAddr", LimitOf(f->edtCompanyAddr), {"t_Sys", "CompanyAddr"}},
                            {"edtCompanyTel", LimitOf(f->edtCompanyTel), {"t_Sys", "CompanyTel"}}});
                return limits;
            }},
        {"waybill parties",
            [] {
                using T = TExpressTrack;
                const char* t = "t_Express_Track";
                return std::vector<TLimit> {{"ReceiverName", T::NameLength, {t, "ReceiverName"}},
                    {"ReceiverCompanyName", T::NameLength, {t, "ReceiverCompanyName"}},
                    {"ReceiverDetailedAddress", T::AddressLength, {t, "ReceiverDetailedAddress"}},
                    {"ReceiverPhoneMobileNo", T::PhoneLength, {t, "ReceiverPhoneMobileNo"}},
                    {"ReceiverPostCode", T::PostCodeLength, {t, "ReceiverPostCode"}},
                    {"SenderName", T::NameLength, {t, "SenderName"}},
                    {"SenderCompanyName", T::NameLength, {t, "SenderCompanyName"}},
                    {"SenderDetailedAddress", T::AddressLength, {t, "SenderDetailedAddress"}},
                    {"SenderPhoneMobileNo", T::PhoneLength, {t, "SenderPhoneMobileNo"}},
                    {"SenderPostCode", T::PostCodeLength, {t, "SenderPostCode"}},
                    {"GoodsContent", T::GoodsContentLength, {t, "GoodsContent"}},
                    {"GoodsQty", T::GoodsQtyLength, {t, "GoodsQty"}},
                    {"Remark", T::RemarkLength, {t, "Remark"}}};
            }},
        {"address book",
            [] {
                using A = TExpressAddress;
                const char* t = "t_Express_Address";
                return std::vector<TLimit> {{"Name", A::NameLength, {t, "Name"}},
                    {"CompanyName", A::NameLength, {t, "CompanyName"}},
                    {"DetailedAddress", A::DetailedAddressLength, {t, "DetailedAddress"}},
                    {"PhoneMobileNo", A::PhoneLength, {t, "PhoneMobileNo"}},
                    {"PostCode", A::PostCodeLength, {t, "PostCode"}},
                    {"Remark", A::RemarkLength, {t, "Remark"}}};
            }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.Dialog);
        for (const TLimit& f : dialog.Fields()) {
            const int width = TFDConnectionHelper::GetFieldSize(
                connection, QLatin1String(f.To.Table), QLatin1String(f.To.Column));
            ASSERT_GT(width, 0) << f.To.Table << "." << f.To.Column;
            EXPECT_GT(f.Limit, 0) << f.Field << ": a field without a limit";
            EXPECT_LE(f.Limit, width) << f.Field << " takes " << f.Limit << " characters, " << f.To.Table
                                      << "." << f.To.Column << " holds " << width;
        }
    }
}
