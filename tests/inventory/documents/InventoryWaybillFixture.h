#pragma once
// A sales order to print parcels from: customer "华强五金", contact
// "联系人：张三", lines A 2 U and B 1.5 U.

#include "PurchaseFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/model/JxcSalesEdit.h"
#include "inventory/model/JxcKeys.h"

class WaybillOrderDb : public PurchaseDb {
protected:
    int SaveOrder(int APackageCount = 0)
    {
        const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
        TJxcSales s;
        TJxcSalesEdit::NewOrder(s, a);
        s.ContactName = "联系人：张三";
        s.PhoneNumbers = "电话:13800000000";
        s.Address = "东门路1号 10:30后送";
        s.LogisticsPackageCount = APackageCount;
        AddLine(s, "A", 2, 5)->GoodsUnit = "U";
        AddLine(s, "B", 1.5, 4)->GoodsUnit = "U";
        int modifying = 0;
        QString error;
        EXPECT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
        return modifying;
    }
    // Every column of every row, as text: a table before and after.
    QStringList Snapshot(const QString& ATable)
    {
        TDataSet rows;
        QString error;
        EXPECT_TRUE(TFbQuery::OpenSelect(
            rows, connection, QStringLiteral("select * from %1 order by 1").arg(ATable), {}, error))
            << error.toStdString();
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next())
            for (int i = 0; i < rows.FieldCount(); ++i)
                out << rows.Fields(i)->AsString();
        return out;
    }
};
