#pragma once
// The package number ("件号") printed on each copy of a multi-package
// waybill: 1/3 on the first copy, 2/3 on the next, and so on.

#include <QString>

struct TGoodsRecord_Simple {
    QString GoodsContent;
    QString GoodsPackageCount;

    void Clear()
    {
        GoodsContent.clear();
        GoodsPackageCount.clear();
    }
    bool IsAllEmpty() const { return GoodsContent.isEmpty() && GoodsPackageCount.isEmpty(); }
};

class TGoodsPackageNo {
public:
    TGoodsPackageNo() = delete;
    // The number after ACurrentText: "1/3" gives "2/3", "3-1" and "3－1"
    // give "3-2", "第09件" gives "第10件"; a text without digits stays.
    static QString GetNextText(const QString& ACurrentText);
};
