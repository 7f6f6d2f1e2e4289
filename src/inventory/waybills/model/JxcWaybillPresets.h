#pragma once
// What a parcel printed from a sales or purchase order is preset with: the
// receiver from the order row, the goods text and the package count from its
// lines, and the field values of a goods material label. Reading only:
// nothing here writes to the orders.

#include "address/AddressRecord.h"

#include <QString>
#include <QStringList>

class TDataSet;
class TJxcSalesDetailList;

// Where the goods text goes: paper waybills and shipping labels list the
// lines one under another, electronic waybills in one line.
enum class TJxcWaybillTarget { Express, Ewb, ShippingLabel };

struct TJxcWaybillPreset {
    TAddressRecord Receiver;
    QString GoodsText;
    QString PackageCount;
};

class TJxcWaybillPresets {
public:
    TJxcWaybillPresets() = delete;

    // A short head such as "联系人：" or "电话:" in front of a value goes:
    // up to six characters without digits before the first colon (so a
    // delivery time like "10:30" in an address stays).
    static QString DropLabel(const QString& AText);

    // Sales order rows carry SalesID: they get the goods items of the menu.
    static bool IsSalesRows(const TDataSet& AMaster);
    // SalesID of the current row; 0 without a row or the column.
    static int CurrentSalesID(const TDataSet& AMaster);

    // The receiver of the current order row: contact, address, phones,
    // company and post code, heads dropped. A row that does not carry the
    // address (an order dialog's) is read from the saved order by its key.
    // False (and empty) without a row.
    static bool ReceiverOf(const TDataSet& AMaster, TAddressRecord& AReceiver);

    // The order's goods lines: every row of ADetail from the first when
    // given (its cursor kept), else the saved lines of the current sales
    // order by row number. False when they cannot be read.
    static bool LoadLines(const TDataSet& AMaster, TDataSet* ADetail, TJxcSalesDetailList& ALines);

    // "name*qty unit" per line (spec 1 after the name when the shop shows
    // it), joined with line breaks, or with "," for electronic waybills.
    static QString GoodsText(const TJxcSalesDetailList& ALines, TJxcWaybillTarget ATarget);
    // The order's own package count when above 0, else the exact sum of the
    // lines' quantities ("3.5").
    static QString PackageCount(int ALogisticsPackageCount, const TJxcSalesDetailList& ALines);

    // The whole preset of the current row for a target: the receiver always;
    // the goods text when AWithGoods, the package count when AWithCount.
    // False without a row or when the lines cannot be read.
    static bool Make(const TDataSet& AMaster, TDataSet* ADetail, TJxcWaybillTarget ATarget, bool AWithGoods,
        bool AWithCount, TJxcWaybillPreset& APreset);

    // "商品名称=…", "商品规格=…", "商品型号=…", "商品品牌=…", "商品数量=…", "商品单位=…"
    // of the current goods line; empty without a row.
    static QStringList MaterialLabelValues(const TDataSet& ALine);
};
