#include "inventory/model/JxcDataSet.h"

#include "address/AddressRecord.h"
#include "app/Sys.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/xMoneyString.h"
#include "utils/text/xString.h"

#include <cmath>

namespace jxcdataset_detail {

TField* BothFields(TDataSet& ADataSet, const QString& ASource, const QString& ATarget, TField*& ATargetField)
{
    TField* source = ADataSet.FindField(ASource);
    ATargetField = ADataSet.FindField(ATarget);
    return source && ATargetField ? source : nullptr;
}

QString FieldText(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// "%g": up to 15 significant digits, no trailing zeros.
QString FormatG(double AValue)
{
    return QString::number(AValue, 'g', 15);
}

} // namespace jxcdataset_detail

using jxcdataset_detail::FieldText;

void TJxcDataSet::Calc_BigMoney(TDataSet& ADataSet)
{
    TField* target = nullptr;
    if (TField* source = jxcdataset_detail::BothFields(
            ADataSet, QStringLiteral("GoodsMoney"), QStringLiteral("Calc_BigMoney"), target))
        // To the cent on the stored decimal first, as the figure beside it
        // is: the nearest double of 2.675 lies below the half.
        target->SetAsString(TxMoneyString::MoneyToBigChs(
            double(TJxcDecimal::CentsOfScaled(TJxcDecimal::ScaledOfField(source))) / 100.0));
}

QString TJxcDataSet::DayWord(double ADateTime, double ANow)
{
    const double days = std::trunc(ANow) - std::trunc(ADateTime);
    if (days == 0)
        return QStringLiteral(" (今天)");
    if (days == 1)
        return QStringLiteral(" (昨天)");
    if (days == 2)
        return QStringLiteral(" (前天)");
    return QString();
}

void TJxcDataSet::Sub_CalcDateTimeField(TDataSet& ADataSet, const QString& ASourceField,
    const QString& ATargetField, const QString& AFormat, bool AWithDayWord)
{
    TField* target = nullptr;
    TField* source = jxcdataset_detail::BothFields(ADataSet, ASourceField, ATargetField, target);
    if (!source)
        return;
    const TDateTime value = source->AsDateTime();
    QString text = dtv::FormatDateTime(AFormat, value);
    if (AWithDayWord)
        text += DayWord(value, dtv::Now());
    target->SetAsString(text);
}

void TJxcDataSet::Calc_CreationDateTime(TDataSet& ADataSet)
{
    Sub_CalcDateTimeField(ADataSet, QStringLiteral("CreationDateTime"),
        QStringLiteral("Calc_CreationDateTime"), QStringLiteral("yyyy-mm-dd"), true);
}

void TJxcDataSet::Calc_CreationDateTime_YYYYMMDD(TDataSet& ADataSet)
{
    Sub_CalcDateTimeField(ADataSet, QStringLiteral("CreationDateTime"),
        QStringLiteral("Calc_CreationDateTime"), QStringLiteral("yyyy-mm-dd"), false);
}

void TJxcDataSet::Calc_CreationDateTime_YYYYMMDD_HHNN(TDataSet& ADataSet)
{
    Sub_CalcDateTimeField(ADataSet, QStringLiteral("CreationDateTime"),
        QStringLiteral("Calc_CreationDateTime"), QStringLiteral("yyyy-mm-dd hh:nn"), false);
}

void TJxcDataSet::Calc_CreationDateTime_YYYYMMDD_HHNN_DayWord(TDataSet& ADataSet)
{
    Sub_CalcDateTimeField(ADataSet, QStringLiteral("CreationDateTime"),
        QStringLiteral("Calc_CreationDateTime"), QStringLiteral("yyyy-mm-dd hh:nn"), true);
}

void TJxcDataSet::Calc_BusinessDateTime(TDataSet& ADataSet)
{
    Sub_CalcDateTimeField(ADataSet, QStringLiteral("BusinessDateTime"),
        QStringLiteral("Calc_BusinessDateTime"), QStringLiteral("yyyy-mm-dd"), true);
}

void TJxcDataSet::Calc_GoodsNameAndSpecs(TDataSet& ADataSet)
{
    // The goods columns are required here: a grid without them is a fault
    // of that grid, reported by FieldByName.
    ADataSet.FieldByName(QStringLiteral("Calc_GoodsNameAndSpecs"))
        .SetAsString(GetGoodsNameAndSpecs(ADataSet));
}

void TJxcDataSet::Calc_FriendName(TDataSet& ADataSet)
{
    TField* target = nullptr;
    TField* source = jxcdataset_detail::BothFields(
        ADataSet, QStringLiteral("FriendID"), QStringLiteral("Calc_FriendName"), target);
    if (!source || source->IsNull())
        return;
    const int id = source->AsInteger();
    if (id <= 0)
        return;
    if (const TJxcFriend* friend_ = JxcFriendList()->Find_ByFriendID(id))
        target->SetAsString(friend_->FriendName);
}

QString TJxcDataSet::GetGoodsNameAndSpecs_ComparedGlobalGoodsList(const TDataSet& ADataSet)
{
    const QString own = GetGoodsNameAndSpecs(ADataSet);
    if (own.isEmpty() && !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return own;
    const TField* idField = ADataSet.FindField(QStringLiteral("GoodsID"));
    if (!idField || idField->IsNull())
        return own;
    const TJxcGoods* goods = JxcGoodsList()->Find_ByGoodsID(idField->AsInteger());
    if (!goods)
        return own;
    const QString catalogue = goods->GoodsNameAndSpecs();
    if (catalogue.isEmpty() || catalogue.compare(own, Qt::CaseInsensitive) == 0)
        return own;
    return QStringLiteral("%1     （商品库名称：%2）").arg(own, catalogue);
}

bool TJxcDataSet::GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord)
{
    AAddressRecord.Clear();
    if (!TDataSetHelper::HasRecordOrInserting(ADataSet))
        return false;
    AAddressRecord.SetName(FieldText(ADataSet, "ContactName"));
    AAddressRecord.SetDetailedAddress(FieldText(ADataSet, "Address"));
    AAddressRecord.SetPhoneMobileNo(FieldText(ADataSet, "PhoneNumbers"));
    AAddressRecord.SetCompanyName(FieldText(ADataSet, "FriendName"));
    AAddressRecord.SetPostCode(FieldText(ADataSet, "PostCode"));
    return true;
}

QString TJxcDataSet::GetGoodsName(const TDataSet& ADataSet)
{
    return TDataSetHelper::GetFieldAsStringDef(ADataSet, QStringLiteral("GoodsName"), QString());
}

QString TJxcDataSet::GetGoodsNameAndSpecs(const TDataSet& ADataSet)
{
    if (!TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    return TJxcUtils::MakeGoodsNameAndSpecs(FieldText(ADataSet, "GoodsName"),
        FieldText(ADataSet, "GoodsSpec1"), FieldText(ADataSet, "GoodsSpec2"),
        FieldText(ADataSet, "GoodsSpec3"), FieldText(ADataSet, "GoodsSpec4"),
        FieldText(ADataSet, "GoodsSpec5"));
}

QString TJxcDataSet::GetGoodsNameAndSpec1(const TDataSet& ADataSet)
{
    if (!TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    const QString name = FieldText(ADataSet, "GoodsName");
    if (!TJxcUtils::IsShowGoodsSpec(1))
        return name;
    return TxString::CatNoEmptyStr(name, FieldText(ADataSet, "GoodsSpec1"), QStringLiteral("，"));
}

QString TJxcDataSet::MakeDetailGoodsText_500(const TDataSet& ADataSetDetail, const QString& AQtyFieldName)
{
    const QString qtyField = AQtyFieldName.isEmpty() ? QStringLiteral("Qty") : AQtyFieldName;
    std::unique_ptr<TDataSet> clone = ADataSetDetail.Clone();
    TStringList entries;
    if (clone && clone->Active()) {
        const TField* name = clone->FindField(QStringLiteral("GoodsName"));
        const TField* spec1 = clone->FindField(QStringLiteral("GoodsSpec1"));
        const TField* qty = clone->FindField(qtyField);
        for (clone->First(); !clone->Eof(); clone->Next()) {
            const QString goodsName = name && !name->IsNull() ? name->AsString() : QString();
            if (TxString::FindString(QStringLiteral("运费"), goodsName, false)
                || TxString::FindString(QStringLiteral("快递费"), goodsName, false)
                || TxString::FindString(QStringLiteral("退货"), goodsName, false))
                continue;
            const QString spec = spec1 && !spec1->IsNull() ? spec1->AsString() : QString();
            entries.Add(QStringLiteral("%1*%2").arg(TJxcUtils::MakeGoodsNameSpec1(goodsName, spec),
                jxcdataset_detail::FormatG(qty ? qty->AsFloat() : 0)));
        }
    }
    // Cut inside an entry when needed: 497 characters and "...". (The
    // shared 500-character join stops at an entry boundary instead.)
    TStringListHelper::TrimLines(entries);
    TStringsHelper::DeleteEmptyLines(entries);
    QString text = TStringsHelper::ToString_WithSeparator(entries, QStringLiteral("，"));
    if (text.size() > 500)
        text = text.left(497) + QStringLiteral("...");
    return text;
}

// --- TJxcUtils ---

bool TJxcUtils::IsShowGoodsSpec(int N)
{
    const TSys* sys = Sys();
    const TSettingField_JxcIndustry* industry = sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
    TSettingField_JxcIndustry defaults;
    const TSettingField_JxcIndustry& s = industry ? *industry : defaults;
    switch (N) {
    case 1:
        return s.IsShowGoodsSpec1();
    case 2:
        return s.IsShowGoodsSpec2();
    case 3:
        return s.IsShowGoodsSpec3();
    case 4:
        return s.IsShowGoodsSpec4();
    case 5:
        return s.IsShowGoodsSpec5();
    default:
        return false;
    }
}

QString TJxcUtils::MakeGoodsNameSpec1(const QString& AGoodsName, const QString& AGoodsSpec1)
{
    return IsShowGoodsSpec(1) ? AGoodsName + AGoodsSpec1 : AGoodsName;
}

QString TJxcUtils::MakeGoodsNameAndSpecs(const QString& AGoodsName, const QString& AGoodsSpec1,
    const QString& AGoodsSpec2, const QString& AGoodsSpec3, const QString& AGoodsSpec4,
    const QString& AGoodsSpec5)
{
    QString result = AGoodsName.trimmed();
    const QString specs[5] = {AGoodsSpec1, AGoodsSpec2, AGoodsSpec3, AGoodsSpec4, AGoodsSpec5};
    for (int i = 0; i < 5; ++i) {
        const QString spec = specs[i].trimmed();
        if (!spec.isEmpty() && IsShowGoodsSpec(i + 1))
            result = TxString::CatNoEmptyStr(result, spec, QStringLiteral(" "));
    }
    return result;
}
