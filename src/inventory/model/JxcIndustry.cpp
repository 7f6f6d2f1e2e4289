#include "inventory/model/JxcIndustry.h"

#include "app/Sys.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/EntityLoader.h"

namespace jxcindustry_detail {

const QString LargeTable = QStringLiteral("t_Large_Text");

const TSettingField_JxcIndustry* Setting()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
}

} // namespace jxcindustry_detail

using namespace jxcindustry_detail;

// --- presets ---

TJxcIndustryList::TJxcIndustryList()
{
    Init_List();
}

TJxcIndustry* TJxcIndustryList::Find_ByIndustryID(int AIndustryID) const
{
    for (const auto& i : FItems)
        if (i->IndustryID == AIndustryID)
            return i.get();
    return nullptr;
}

TJxcIndustry* TJxcIndustryList::AddOne(
    int AIndustryID, const QString& AIndustryName, const QString& ASpecFields)
{
    auto item = std::make_shared<TJxcIndustry>(TJxcIndustry {AIndustryID, AIndustryName, ASpecFields});
    FItems.append(item);
    return item.get();
}

void TJxcIndustryList::Init_List()
{
    FItems.clear();
    const QString spec1 = QStringLiteral("GoodsSpec1");
    AddOne(1, QStringLiteral("通用行业"), spec1);
    AddOne(1001, QStringLiteral("五金行业"), spec1);
    AddOne(1002, QStringLiteral("电动工具行业"), spec1);
    AddOne(1003, QStringLiteral("酒店用品行业"), spec1);
    AddOne(1004, QStringLiteral("健身器材行业"), spec1);
    AddOne(1005, QStringLiteral("电子电料行业"), spec1);
    AddOne(1006, QStringLiteral("装修建材行业"), spec1);
    AddOne(1007, QStringLiteral("服装鞋帽行业"), QStringLiteral("GoodsSpec1,GoodsSpec4,GoodsSpec5"));
    AddOne(1009, QStringLiteral("化妆品行业"), QStringLiteral("GoodsSpec1,GoodsSpec3"));
    AddOne(1010, QStringLiteral("小商品行业"), spec1);
    AddOne(1011, QStringLiteral("副食品行业"), spec1);
}

TJxcIndustryList& JxcIndustryList()
{
    static TJxcIndustryList list;
    return list;
}

// --- goods fields ---

QStringList TJxcIndustryProcedure::GoodsFieldNames()
{
    return {QStringLiteral("GoodsSpec1"), QStringLiteral("GoodsSpec2"), QStringLiteral("GoodsSpec3"),
        QStringLiteral("GoodsSpec4"), QStringLiteral("GoodsSpec5"), QStringLiteral("GoodsNo"),
        QStringLiteral("BarCode")};
}

bool TJxcIndustryProcedure::IsGoodsFieldSelected(const QString& AFieldName)
{
    const TSettingField_JxcIndustry* s = Setting();
    if (s)
        return s->IsInGoodsFields(AFieldName);
    return AFieldName.compare(QStringLiteral("GoodsSpec1"), Qt::CaseInsensitive) == 0;
}

// --- large texts ---

bool TLargeText::Load_ByName(const QString& ALargeName)
{
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    return TEntityLoader::LoadSingleRecord_ByNo(
        db, *this, QStringLiteral("select * from t_Large_Text"), QStringLiteral("LargeName"), ALargeName);
}

bool TLargeText::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(*this), QStringLiteral("all"));
    return TAnyDBKeys::DoInsert_ReturnNewNextID(db, LargeTable, QStringLiteral("LargeID"), QString(), 1) > 0;
}

bool TLargeText::DB_Update()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(*this), QStringLiteral("all"));
    return db.DoUpdate(LargeTable, QStringLiteral("LargeID"), LargeID) && !db.LastExecutionFailed();
}

bool TLargeText::SaveToDB()
{
    return LargeID != 0 ? DB_Update() : DB_Insert();
}

const QString TLargeTextDB::Name_TransactionMode = QStringLiteral("JxcSales_TransactionMode");
const QString TLargeTextDB::Name_LogisticsName = QStringLiteral("JxcSales_LogisticsName");
const QString TLargeTextDB::Name_SalesKind = QStringLiteral("JxcSales_SalesKind");
const QString TLargeTextDB::Name_SalesMan = QStringLiteral("JxcSales_SalesMan");

QString TLargeTextDB::GetLargeText_ByName(const QString& ALargeName)
{
    TLargeText t;
    return t.Load_ByName(ALargeName) ? t.LargeText : QString();
}

QString TLargeTextDB::GetLargeText_JxcSales_TransactionMode()
{
    return GetLargeText_ByName(Name_TransactionMode).trimmed();
}

QString TLargeTextDB::GetLargeText_JxcSales_LogisticsName()
{
    return GetLargeText_ByName(Name_LogisticsName).trimmed();
}

QString TLargeTextDB::GetLargeText_JxcSales_SalesKind()
{
    return GetLargeText_ByName(Name_SalesKind).trimmed();
}

QString TLargeTextDB::GetLargeText_JxcSales_SalesMan()
{
    return GetLargeText_ByName(Name_SalesMan).trimmed();
}

bool TLargeTextDB::SaveToDB(const QString& ALargeName, const QString& ALargeText)
{
    TLargeText t;
    if (!t.Load_ByName(ALargeName)) {
        t = TLargeText();
        t.LargeName = ALargeName;
    }
    t.LargeText = ALargeText;
    return t.SaveToDB();
}
