#pragma once
// Enumerations, small records and display texts of the business layer.
// Every enumeration is stored by ordinal (database columns, ini values), so
// members keep their order and explicit values; misspelt member and field
// names are the stored names and stay as they are.

#include "KestDateTimeTypes.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

// Product line of a build or an update source.
enum TSoftwareType : int {
    stQa = 0, // this waybill-printing program
    stSlipPrinter = 1, // the general slip-printing program
    stJxc = 2, // the inventory program
};

enum TAppDeployment : int {
    adSingle = 0, // stand-alone copy
    adMaker = 1, // maker copy
    adLanMaster = 2, // host of a local-network installation
    adLanClient = 3, // client of one
};

// Which party of a waybill an address belongs to.
enum TSenderOrReceiver : int {
    srSender = 0,
    srReceiver = 1,
};

// Which records a row of the group table groups.
enum TGroupKind : int {
    gkJxcGoods = 0,
    gkJxcCustomer = 1,
    gkJxcSupplier = 2,
    gkRedPacketFriend = 3,
    gkArticleKnowledge = 4,
    gkArticleNote = 5,
    gkArticleTodo = 6,
};

enum TJxcFriendKind : int {
    fkJxcCustomer = 0,
    fkJxcSupplier = 1,
};

// The same with an unknown kind first, so that customer is 1 and supplier 2.
enum TJxcFriendKind3 : int {
    fkJxcUnknow = 0,
    fkJxcCustomer1 = 1,
    fkJxcSupplier2 = 2,
};

enum TJxcSalesOrPurchase : int {
    spSales = 0,
    spPurchase = 1,
};

// Document kind of a printed order.
enum TJxcReportOrderKind : int {
    rkSales = 0,
    rkPurchase = 1,
    rkQuotation = 2,
    rkReturn = 3,
    rkSalesStockOut = 4,
};

enum TSimpleArticleKind : int {
    akKnowledge = 0,
    akNote = 1,
    akTodo = 2,
};

enum TSimpleArticleTodoState : int {
    tdNone = 0,
    tdDoing = 1,
    tdFininshed = 2,
};

// How an agency price of a goods item is given.
enum TAgencyPriceDiscountType : int {
    dtDefault = 0,
    dtDiscountRate = 1,
    dtRealPrice = 2,
};

// Kind of a row of the stock ledger.
enum TStockChangeAction : int {
    saNone = 0,
    saPurchaseIn = 1,
    saSalesOut = 2,
    saCorrectStockQty = 3,
    saProductionMaterialOut = 4,
    saProductionProductIn = 5,
};

// Progress of one quantity or amount of an order against its target.
enum TNumberState : int {
    nsNone = 0, // nothing yet
    nsSome = 1, // part
    nsAll = 2, // all
    nsMore = 3, // more than the target
    nsZero = 4, // nothing required
};

enum TJxcProductionState : int {
    psPreparing = 0,
    psProducing = 1,
    psFinish = 2,
};

// What a goods picker lists.
enum TJxcSelectGoodsKind : int {
    gkGoods = 0,
    gkSalesDetail = 1,
    gkPurchaseDetail = 2,
};

// What a goods picker returns.
struct TJxcSelectGoodsRecord {
    TJxcSelectGoodsKind Kind = gkGoods;
    qint32 GoodsID = 0;
    qint32 DetailID = 0;
    double Price = 0;
};

// The filter of a sales list.
struct TSalesComboSelectArgs {
    TDateTimeRangeType DateRangeType = rtToday;
    TDateTime S_Custom = 0;
    TDateTime E_Custom = 0;
    bool Collection0Checked = false;
    bool Collection1Checked = false;
    bool StockOut0Checked = false;
    bool StockOut1Checked = false;
    bool Invoice0Checked = false;
    bool Invoice1Checked = false;
    bool Invoice3Checked = false;
    bool Invoice4Checked = false;
    QString TranscationMode;
    QString LogisticsName;
    qint32 FriendID = 0;
    QString SalesKind;
    QString SalesMan;
};

// Display texts indexed by the enumeration's ordinal. Compile-time views, so
// they are ready before any other static initialiser runs. The two leading
// blanks line the texts up with those that start with the check mark U+221A.
using TNumberStateTexts = std::array<QStringView, 5>;

inline constexpr std::array<QStringView, 3> SimpleArticleKindTexts = {u"知识库", u"笔记", u"待办事宜"};
inline constexpr std::array<QStringView, 3> SimpleArticleTodoStateTexts
    = {u"未处理", u"正在处理", u"\u221A已完成"};
inline constexpr TNumberStateTexts CollectionStateTexts
    = {u"  未收款", u"  部分收款", u"\u221A已收款", u"\u221A超量收款", u"  无需收款"};
inline constexpr TNumberStateTexts PaymentStateTexts
    = {u"  未付款", u"  部分付款", u"\u221A已付款", u"\u221A超量付款", u"  无需付款"};
inline constexpr TNumberStateTexts InvoiceIssuedStateTexts
    = {u"  未开票", u"  部分开票", u"\u221A已开票", u"\u221A超量开票", u"  无需开票"};
// Its last text is the one of issued invoices ("无需开票").
inline constexpr TNumberStateTexts InvoiceReceivedStateTexts
    = {u"  未收票", u"  部分收票", u"\u221A已收票", u"\u221A超量收票", u"  无需开票"};
inline constexpr TNumberStateTexts StockOutStateTexts
    = {u"  未出库", u"  部分出库", u"\u221A已出库", u"\u221A超量出库", u"  无需出库"};
inline constexpr TNumberStateTexts StockInStateTexts
    = {u"  未入库", u"  部分入库", u"\u221A已入库", u"\u221A超量入库", u"  无需入库"};
inline constexpr std::array<QStringView, 3> ProductionStateTexts
    = {u"  未生产", u"  正在生产...", u"\u221A完成生产"};
