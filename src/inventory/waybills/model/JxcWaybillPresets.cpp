/*
 * Turns the current order row and its lines into the texts a waybill or label is preset with. Make
 * is the full path: receiver first, then, only if goods or count are wanted, the lines, from which
 * both texts are built. Row data is preferred, and the saved order is loaded from the database
 * when the row lacks the needed columns. The helpers in the detail namespace read fields
 * tolerantly, so an absent column yields an empty text or 0.
 */
#include "inventory/waybills/model/JxcWaybillPresets.h"

#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"

namespace jxcwaybillpresets_detail {

// An absent column and a NULL value both come back as an empty text; use Has where the difference
// matters.
QString Text(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool Has(const TDataSet& ADataSet, const char* AName)
{
    return ADataSet.FindField(QLatin1String(AName)) != nullptr;
}

int Int(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QLatin1String(AName), 0);
}

// The exact decimal at the quantities' 5 places, no trailing zeros, never
// an exponent.
QString NumberText(double AValue)
{
    return TJxcDecimal::TextQty(AValue);
}

// Clearing first keeps parts of an earlier receiver from surviving. Each text loses its head on
// the way in, so callers pass the raw field values.
void SetReceiver(TAddressRecord& AReceiver, const QString& AName, const QString& AAddress,
    const QString& APhones, const QString& ACompany, const QString& APostCode)
{
    AReceiver.Clear();
    AReceiver.SetName(TJxcWaybillPresets::DropLabel(AName));
    AReceiver.SetDetailedAddress(TJxcWaybillPresets::DropLabel(AAddress));
    AReceiver.SetPhoneMobileNo(TJxcWaybillPresets::DropLabel(APhones));
    AReceiver.SetCompanyName(TJxcWaybillPresets::DropLabel(ACompany));
    AReceiver.SetPostCode(TJxcWaybillPresets::DropLabel(APostCode));
}

// The saved order behind a row without address columns.
bool ReceiverOfSavedOrder(const TDataSet& AMaster, TAddressRecord& AReceiver)
{
    // The key column tells the kind of order, and SalesID is tried first: a row carrying both keys
    // is treated as a sales order.
    if (Has(AMaster, "SalesID")) {
        TJxcSales s;
        if (!s.LoadFromDB_BySalesID(Int(AMaster, "SalesID")))
            return false;
        TAddressRecord cached; // the post code comes from the customer
        s.GetAddressRecord(cached);
        SetReceiver(AReceiver, s.ContactName, s.Address, s.PhoneNumbers, s.FriendName, cached.PostCode());
        return true;
    }
    if (Has(AMaster, "PurchaseID")) {
        TJxcPurchase p;
        if (!p.LoadFromDB_ByPurchaseID(Int(AMaster, "PurchaseID")))
            return false;
        // No post code is taken from a purchase order, so it is left empty.
        SetReceiver(AReceiver, p.ContactName, p.Address, p.PhoneNumbers, p.FriendName, QString());
        return true;
    }
    return false;
}

// The column wins whenever it exists, even when it holds 0 or NULL. Without it the saved sales
// order is asked, and a failed load counts as 0, which makes PackageCount fall back to the sum of
// quantities.
int PackageCountOf(const TDataSet& AMaster)
{
    if (Has(AMaster, "LogisticsPackageCount"))
        return Int(AMaster, "LogisticsPackageCount");
    TJxcSales s;
    return s.LoadFromDB_BySalesID(Int(AMaster, "SalesID")) ? s.LogisticsPackageCount : 0;
}

} // namespace jxcwaybillpresets_detail

namespace waybillpresets_d = jxcwaybillpresets_detail;

QString TJxcWaybillPresets::DropLabel(const QString& AText)
{
    const QString text = AText.trimmed();
    qsizetype colon = -1;
    // Index 6 is the last one checked, which allows six characters in front of the colon. The
    // full-width colon (U+FF1A) counts like the ASCII one. Only the first colon matters:
    // "电话:10:30" stops at index 2 and gives "10:30".
    for (qsizetype i = 0; i < text.size() && i <= 6; ++i)
        if (text.at(i) == QChar(0xFF1A) || text.at(i) == QLatin1Char(':')) {
            colon = i;
            break;
        }
    if (colon < 0)
        return text;
    // One digit before the colon marks the text as a value, not a head: in "10:30" the colon is at
    // 2 and the "1" returns the text whole.
    for (qsizetype i = 0; i < colon; ++i)
        if (text.at(i).isDigit())
            return text;
    return text.mid(colon + 1).trimmed();
}

bool TJxcWaybillPresets::IsSalesRows(const TDataSet& AMaster)
{
    return waybillpresets_d::Has(AMaster, "SalesID");
}

int TJxcWaybillPresets::CurrentSalesID(const TDataSet& AMaster)
{
    if (!AMaster.Active() || AMaster.IsEmpty())
        return 0;
    return waybillpresets_d::Int(AMaster, "SalesID");
}

bool TJxcWaybillPresets::ReceiverOf(const TDataSet& AMaster, TAddressRecord& AReceiver)
{
    using namespace waybillpresets_d;
    AReceiver.Clear();
    if (!TDataSetHelper::HasRecordOrInserting(AMaster))
        return false;
    // The saved order is used only when both columns are absent. A row that has either one is
    // taken as it is, and its empty fields stay empty.
    if (!Has(AMaster, "ContactName") && !Has(AMaster, "Address")) {
        // Unreadable, the waybill opens with an empty receiver to fill in.
        ReceiverOfSavedOrder(AMaster, AReceiver);
        return true;
    }
    SetReceiver(AReceiver, Text(AMaster, "ContactName"), Text(AMaster, "Address"),
        Text(AMaster, "PhoneNumbers"), Text(AMaster, "FriendName"), Text(AMaster, "PostCode"));
    return true;
}

bool TJxcWaybillPresets::LoadLines(const TDataSet& AMaster, TDataSet* ADetail, TJxcSalesDetailList& ALines)
{
    ALines.Clear();
    if (ADetail) {
        // An empty data set is an order without lines, not a failure.
        ALines.ReadAllRecords_FromDataSet(*ADetail);
        return true;
    }
    // The saved lines are found by SalesID alone, so a purchase row needs ADetail to supply its
    // lines.
    return ALines.LoadFromDB_BySalesID(CurrentSalesID(AMaster));
}

QString TJxcWaybillPresets::GoodsText(const TJxcSalesDetailList& ALines, TJxcWaybillTarget ATarget)
{
    // Only Ewb gets the one-line form; ShippingLabel shares the text of the paper waybill.
    return ATarget == TJxcWaybillTarget::Ewb ? ALines.MakeGoodsText_ForPrintEwb_001()
                                             : ALines.MakeGoodsText_ForPrintExpress_001();
}

QString TJxcWaybillPresets::PackageCount(int ALogisticsPackageCount, const TJxcSalesDetailList& ALines)
{
    // With a count of 2 the result is "2" whatever the lines say; with 0 and lines of 1.5 and 2 it
    // is "3.5".
    if (ALogisticsPackageCount > 0)
        return QString::number(ALogisticsPackageCount);
    return waybillpresets_d::NumberText(ALines.GetTotal_Qty());
}

bool TJxcWaybillPresets::Make(const TDataSet& AMaster, TDataSet* ADetail, TJxcWaybillTarget ATarget,
    bool AWithGoods, bool AWithCount, TJxcWaybillPreset& APreset)
{
    APreset = TJxcWaybillPreset();
    if (!ReceiverOf(AMaster, APreset.Receiver))
        return false;
    // A receiver-only preset ends here, so it costs no reading of lines and cannot fail because of
    // them.
    if (!AWithGoods && !AWithCount)
        return true;
    TJxcSalesDetailList lines;
    // On this failure APreset already holds the receiver but no goods data, so callers must go by
    // the result.
    if (!LoadLines(AMaster, ADetail, lines))
        return false;
    if (AWithGoods)
        APreset.GoodsText = GoodsText(lines, ATarget);
    if (AWithCount)
        APreset.PackageCount = PackageCount(waybillpresets_d::PackageCountOf(AMaster), lines);
    return true;
}

QStringList TJxcWaybillPresets::MaterialLabelValues(const TDataSet& ALine)
{
    using waybillpresets_d::Text;
    if (!TDataSetHelper::HasRecordOrInserting(ALine))
        return {};
    // The quantity is read as a number and not through Text, so it gets the same formatting as the
    // package count. An absent or NULL quantity is formatted as 0.
    const TField* qty = ALine.FindField(QStringLiteral("Qty"));
    return {QStringLiteral("商品名称=") + Text(ALine, "GoodsName"),
        QStringLiteral("商品规格=") + Text(ALine, "GoodsSpec1"),
        QStringLiteral("商品型号=") + Text(ALine, "GoodsSpec2"),
        QStringLiteral("商品品牌=") + Text(ALine, "GoodsSpec3"),
        QStringLiteral("商品数量=")
            + waybillpresets_d::NumberText(qty && !qty->IsNull() ? qty->AsFloat() : 0),
        QStringLiteral("商品单位=") + Text(ALine, "GoodsUnit")};
}
