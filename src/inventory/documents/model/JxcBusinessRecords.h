#pragma once
// The related-records window of one subject (a customer or supplier, a
// goods, an order): the page last used for each set of pages, kept until
// the program ends, and the subject texts of its captions.

#include <QString>
#include <QStringList>

#include <vector>

class TJxcFriend;
class TJxcProduction;
class TJxcPurchase;
class TJxcSales;
class TJxcSalesDetail;

// Keyed by the pages' list class names in page order joined by "-",
// letter case ignored; never stored on disk.
class TJxcBusinessRecordsPageMemory {
public:
    static QString KeyOf(const QStringList& AFrameClassNames) { return AFrameClassNames.join(u'-'); }
    // 0 for a page set not seen yet.
    int GetActivePageIndex(const QString& AKey) const;
    void SetActivePageIndex(const QString& AKey, int AIndex);
    // The one of the program run.
    static TJxcBusinessRecordsPageMemory& Instance();

private:
    struct TState {
        QString FrameClassNames;
        int ActivePageIndex = 0;
    };
    std::vector<TState> FStates;
};

class TJxcBusinessRecordsText {
public:
    TJxcBusinessRecordsText() = delete;
    // "客户：%s" / "供应商：%s"; without a friend empty, or the default
    // kind's word with nothing after it when ADefaultKind is 0 or 1.
    static QString FriendText(const TJxcFriend* AFriend, int ADefaultKind = -1);
    // "销售单：XS-…，商品数量：5，销售金额：￥150.00".
    static QString SalesText(const TJxcSales& ASales);
    // "采购单：CG-…，商品数量：5，采购金额：￥150.00".
    static QString PurchaseText(const TJxcPurchase& APurchase);
    // "销售单：XS-…，商品名称：…" of a line of that order.
    static QString SalesLineText(const TJxcSales& ASales, const TJxcSalesDetail& ALine);
    // "生产单：SC-…，产品名称：…，生产数量：10".
    static QString ProductionText(const TJxcProduction& AProduction);
};
