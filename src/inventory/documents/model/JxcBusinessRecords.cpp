/*
 * Looks up and stores the last page by key in a small list, and formats subject captions from the
 * entities handed in. Set overwrites the entry that Get would find, so a key is held once whatever
 * its letter case. The text functions read their arguments and keep no state.
 */
#include "inventory/documents/model/JxcBusinessRecords.h"

#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "utils/text/BLL_Type.h"

int TJxcBusinessRecordsPageMemory::GetActivePageIndex(const QString& AKey) const
{
    // A linear search is enough here, as one entry exists per set of pages.
    for (const TState& s : FStates)
        if (s.FrameClassNames.compare(AKey, Qt::CaseInsensitive) == 0)
            return s.ActivePageIndex;
    return 0;
}

void TJxcBusinessRecordsPageMemory::SetActivePageIndex(const QString& AKey, int AIndex)
{
    for (TState& s : FStates) {
        if (s.FrameClassNames.compare(AKey, Qt::CaseInsensitive) == 0) {
            s.ActivePageIndex = AIndex;
            return;
        }
    }
    FStates.push_back({AKey, AIndex});
}

TJxcBusinessRecordsPageMemory& TJxcBusinessRecordsPageMemory::Instance()
{
    static TJxcBusinessRecordsPageMemory memory;
    return memory;
}

// A given friend's own kind decides the word; ADefaultKind counts only when AFriend is null, and
// then the name stays empty. A kind that is neither customer nor supplier gives an empty text.
QString TJxcBusinessRecordsText::FriendText(const TJxcFriend* AFriend, int ADefaultKind)
{
    const int kind = AFriend ? AFriend->FriendKind : ADefaultKind;
    const QString name = AFriend ? AFriend->FriendName : QString();
    if (kind == fkJxcCustomer)
        return QStringLiteral("客户：") + name;
    if (kind == fkJxcSupplier)
        return QStringLiteral("供应商：") + name;
    return QString();
}

// The 'g' format with 15 digits drops trailing zeros, so a quantity of 5 reads "5" and 2.50 reads
// "2.5", while the amount goes through Text2.
QString TJxcBusinessRecordsText::SalesText(const TJxcSales& ASales)
{
    return QStringLiteral("销售单：%1，商品数量：%2，销售金额：￥%3")
        .arg(ASales.SalesIDString(), QString::number(TJxcDecimal::Round(ASales.GoodsQty), 'g', 15),
            TJxcDecimal::Text2(ASales.GoodsMoney));
}

QString TJxcBusinessRecordsText::PurchaseText(const TJxcPurchase& APurchase)
{
    return QStringLiteral("采购单：%1，商品数量：%2，采购金额：￥%3")
        .arg(APurchase.PurchaseIDString(), QString::number(TJxcDecimal::Round(APurchase.GoodsQty), 'g', 15),
            TJxcDecimal::Text2(APurchase.GoodsMoney));
}

// Both values go in with one arg call, so a "%1" inside a goods name is not taken for a
// placeholder.
QString TJxcBusinessRecordsText::SalesLineText(const TJxcSales& ASales, const TJxcSalesDetail& ALine)
{
    return QStringLiteral("销售单：%1，商品名称：%2").arg(ASales.SalesIDString(), ALine.GoodsName);
}

QString TJxcBusinessRecordsText::ProductionText(const TJxcProduction& AProduction)
{
    return QStringLiteral("生产单：%1，产品名称：%2，生产数量：%3")
        .arg(AProduction.GetProductionIDString(), AProduction.GoodsName)
        .arg(AProduction.ProductionQty);
}
