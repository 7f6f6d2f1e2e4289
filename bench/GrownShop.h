#pragma once
// The rows of a shop that has worked for years, above the sample rows a new
// database file starts with: 100,000 goods (a real catalogue), 20,000 customers, 20,000
// address-book entries and 200,000 print records. Each fill writes in the
// transaction it is given; the smoke run writes a hundredth of each.

#include "BenchSmoke.h"
#include "data/Bcd.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QString>

#include <iterator>

namespace grownshop {

constexpr int Goods = 100000;
constexpr int Customers = 20000;
constexpr int BookEntries = 20000;
constexpr int PrintRecords = 200000;
// Above the keys of the sample rows.
constexpr int FirstKey = 1000001;

// One of AList's items for the number AI, the items mixed up by a prime.
template <size_t N> QString Pick(const char* const (&AList)[N], int AI, int APrime)
{
    return QString::fromUtf8(AList[size_t(AI) * size_t(APrime) % N]);
}

// A shop's catalogue: every column a user fills is filled, each goods has a
// name of its own (brand, kind and model), specifications, unit, package,
// prices with cents, a bar code, agency prices, a picture and a remark.
inline void AddGoods(fb::Transaction& AT)
{
    static const char* const brands[] = {"得力", "晨光", "齐心", "真彩", "广博", "三木", "金得利", "白雪",
        "东亚", "远华", "史泰博", "英雄", "斑马", "百乐", "国誉", "施德楼", "辉柏嘉", "马培德", "艾利",
        "科密", "惠普", "爱普生", "兄弟", "佳能", "联想", "罗技", "雷柏", "双飞燕", "公牛", "欧普", "雷士",
        "飞利浦", "美的", "苏泊尔", "九阳", "象印", "膳魔师", "乐扣", "茶花", "洁柔"};
    static const char* const kinds[] = {"订书机", "中性笔", "笔记本", "文件夹", "档案盒", "计算器", "打印纸",
        "硒鼓", "墨盒", "数据线", "鼠标", "键盘", "插线板", "LED灯泡", "台灯", "电水壶", "保温杯", "收纳箱",
        "抽纸", "垃圾袋", "螺丝刀套装", "卷尺", "胶带", "剪刀", "美工刀", "便利贴", "白板笔", "荧光笔",
        "签字笔", "橡皮擦", "自动铅笔", "铅笔芯", "修正带", "固体胶", "回形针", "长尾夹", "印台", "名片盒",
        "桌面收纳", "书立", "复写纸", "信封", "快递袋", "气泡膜", "打包带", "封箱器", "标签纸", "碳带",
        "条码枪", "电池"};
    static const char* const sizes[] = {"A4", "A5", "B5", "16K", "小号", "中号", "大号", "加大号", "0.5mm",
        "0.7mm", "1.0mm", "12cm×8cm", "30×20×15cm", "500ml", "1.5L", "2m", "3m", "5m", "10只装", "20张"};
    static const char* const colours[]
        = {"黑色", "白色", "红色", "蓝色", "绿色", "灰色", "粉色", "透明", "银色", "金色", "混色", "原木色"};
    static const char* const materials[]
        = {"塑料", "金属", "不锈钢", "ABS", "PP", "纸质", "皮质", "玻璃", "陶瓷", "硅胶"};
    static const char* const grades[]
        = {"标准款", "加厚款", "经济型", "商务型", "升级版", "学生用", "办公用", "家用"};
    static const char* const origins[]
        = {"浙江义乌", "广东深圳", "江苏苏州", "上海", "福建厦门", "山东青岛", "河北保定", "天津"};
    static const char* const units[]
        = {"个", "支", "本", "盒", "包", "只", "把", "台", "卷", "套", "瓶", "张"};
    static const char* const packages[] = {"箱", "件", "盒", "包"};
    static const int included[] = {10, 12, 20, 24, 36, 48, 50, 100};
    static const char* const remarks[]
        = {"畅销款，注意补货", "供应商每周二送货", "易碎品，发货请加气泡膜", "新品上架，首批试销",
            "节前促销，满百减十", "客户反馈质量好，回头客多", "与老款外观相同，注意区分型号",
            "仓库B区第三排货架", "批发价另议，量大从优", "需避光干燥保存，保质期三年"};
    fb::Statement s(AT,
        QStringLiteral(
            "insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, "
            "GoodsSpec2, GoodsSpec3, GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, "
            "AgencyPrices, PackageIncluded, PackageUnit, StockQty, Remark, LowerLimit, "
            "PictureFileName, Weight) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)"));
    for (int i = 1; i <= benchsmoke::Rows(Goods); ++i) {
        const int id = FirstKey - 1 + i;
        // Prices in cents: cost 1.00 to 300.99, sold for a third more.
        const qint64 costCents = 100 + qint64(i) * 7919 % 30000;
        const qint64 salesCents = costCents * 4 / 3;
        s.setInt(0, id);
        s.setInt(1, 1 + i % 40);
        s.setString(2, QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')));
        s.setString(
            3, QStringLiteral("69%1").arg(qint64(i) * 104729 % 100000000000LL, 11, 10, QLatin1Char('0')));
        s.setString(4,
            Pick(brands, i, 7) + Pick(kinds, i, 13) + QLatin1Char(' ') + QChar(u'A' + i % 26)
                + QStringLiteral("%1型").arg(i, 6, 10, QLatin1Char('0')));
        s.setString(5, Pick(sizes, i, 11));
        s.setString(6, Pick(colours, i, 5));
        s.setString(7, Pick(materials, i, 3));
        s.setString(8, Pick(grades, i, 17));
        s.setString(9, Pick(origins, i, 19));
        s.setString(10, Pick(units, i, 23));
        s.setBcd(11, TBcd(costCents * 1000, 5));
        s.setBcd(12, TBcd(salesCents * 1000, 5));
        // Group 1 buys at a rate, group 2 at a price of its own.
        s.setString(13,
            QStringLiteral("1=%0.9") + QString::number(i % 10)
                + QStringLiteral("\r\n2=%1.%2\r\n")
                      .arg(salesCents * 9 / 1000)
                      .arg(salesCents * 9 / 10 % 100, 2, 10, QLatin1Char('0')));
        s.setInt(14, included[size_t(i) * 29 % std::size(included)]);
        s.setString(15, Pick(packages, i, 31));
        s.setBcd(16, TBcd(qint64(i * 37 % 2000) * 100000, 5));
        s.setString(17, Pick(remarks, i, 37) + QStringLiteral("；批次%1").arg(i % 365 + 1));
        s.setInt(18, 5 + i % 50);
        s.setString(19, QStringLiteral("%1.jpg").arg(id, 5, 10, QLatin1Char('0')));
        s.setBcd(20, TBcd(qint64(50 + i % 5000) * 1000, 5));
        s.execute();
    }
}

// Customers, address book and print records.
inline void AddTheRest(fb::Transaction& AT)
{
    fb::Statement friends(AT,
        QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, FriendName, ContactName, Address, "
                       "PhoneNumbers) values (?, 0, ?, ?, ?, ?)"));
    fb::Statement book(AT,
        QStringLiteral("insert into t_Express_Address (AddressID, Name, DetailedAddress, CompanyName, "
                       "PhoneMobileNo, IsSender, PrintedCount) values (?, ?, ?, ?, ?, 0, 1)"));
    for (int i = 1; i <= benchsmoke::Rows(Customers); ++i) {
        const QString address = QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i);
        const QString phone = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        friends.setInt(0, FirstKey - 1 + i);
        friends.setString(1, QStringLiteral("客户%1商行").arg(i));
        friends.setString(2, QStringLiteral("张%1").arg(i % 300));
        friends.setString(3, address);
        friends.setString(4, phone);
        friends.execute();
        if (i > benchsmoke::Rows(BookEntries))
            continue;
        book.setInt(0, FirstKey - 1 + i);
        book.setString(1, QStringLiteral("李%1").arg(i % 700));
        book.setString(2, address);
        book.setString(3, QStringLiteral("公司%1").arg(i % 50));
        book.setString(4, phone);
        book.execute();
    }
    fb::Statement tracks(AT,
        QStringLiteral("insert into t_Express_Track (TrackID, TemplateID, ExpressNo, SenderName, "
                       "SenderDetailedAddress, ReceiverName, ReceiverDetailedAddress, "
                       "ReceiverPhoneMobileNo) values (?, 1, ?, '王五', '浙江省杭州市西湖区文三路1号', ?, "
                       "?, ?)"));
    for (int i = 1; i <= benchsmoke::Rows(PrintRecords); ++i) {
        tracks.setInt(0, FirstKey - 1 + i);
        tracks.setString(1, QStringLiteral("YT%1").arg(i, 12, 10, QLatin1Char('0')));
        tracks.setString(2, QStringLiteral("李%1").arg(i % 700));
        tracks.setString(3, QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i % 20000));
        tracks.setString(4, QStringLiteral("139%1").arg(i % 20000, 8, 10, QLatin1Char('0')));
        tracks.execute();
    }
}

} // namespace grownshop
