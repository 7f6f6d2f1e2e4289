#include "bill/model/BillField.h"

#include "bill/model/ConfigLine.h"
#include "utils/text/TextPrimitives.h"

#include <QRegularExpression>

namespace billfield_detail {

// "name=value" items of a values text, in order, values unescaped.
struct TItem {
    QString Name;
    QString Value;
};

std::vector<TItem> ParseItems(const QString& AText)
{
    std::vector<TItem> r;
    const QStringList parts = AText.split(TBillFieldList::ValuesSeparator);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& item = parts[i];
        if (item.isEmpty() && i == parts.size() - 1)
            break; // the trailing separator adds no item
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        r.push_back({item.left(eq), TConfigLine::UnescapeValue(item.mid(eq + 1))});
    }
    return r;
}

const TItem* FindItem(const std::vector<TItem>& AItems, const QString& AName)
{
    for (const TItem& it : AItems)
        if (it.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return &it;
    return nullptr;
}

QString ItemOf(const TBillField* f)
{
    if (f->FDataString.isEmpty()) {
        if (f->FieldType != ftBillDateTime)
            return QString();
        return f->FieldName + QLatin1Char('=') + QString::asprintf("%.8f", f->AsDateTime());
    }
    return f->FieldName + QLatin1Char('=') + f->DataStringAsBase64();
}

// The parts of a definition after the first three, as "name=value" pairs.
QString NamedPart(const QStringList& AParts, const QString& AName)
{
    for (int i = 1; i < AParts.size(); ++i) {
        const QString p = AParts[i].trimmed();
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (p.left(eq).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1);
    }
    return QString();
}

bool EndsWithRowNo(const QString& AName, int ARowNo)
{
    return AName.endsWith(QLatin1Char('-') + QString::number(ARowNo), Qt::CaseInsensitive);
}

} // namespace billfield_detail

using namespace billfield_detail;

const QString TBillFieldList::ValuesSeparator = QStringLiteral("\r\n###@###\r\n");

bool TBillField::AsBoolean() const
{
    const QString s = FDataString;
    for (const char* t : {"-1", "1", "T", "True"})
        if (s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

double TBillField::AsFloat() const
{
    double v = 0;
    return prim::TryStrToFloat(FDataString, v) ? v : 0.0;
}

void TBillField::SetAsFloat(double V)
{
    FDataString = TConfigLine::FloatToText(V);
}

TDateTime TBillField::AsDateTime() const
{
    double v = 0;
    if (prim::TryStrToFloat(FDataString, v) && v > 0)
        return v;
    return dtv::Now();
}

QString TBillField::DataStringAsBase64() const
{
    return TConfigLine::EscapeValue(FDataString);
}

void TBillField::SetDataStringAsBase64(const QString& V)
{
    FDataString = TConfigLine::UnescapeValue(V);
}

void TBillField::InitField_ByDefinition(const QStringList& ADefinitionValues)
{
    ActionWhenStart = acEmpty;
    ActionWhenChange = acHold;
    if (ADefinitionValues.size() < 3)
        return;
    const QString start = ADefinitionValues[1].trimmed();
    const QString change = ADefinitionValues[2].trimmed();
    if (start.compare(QLatin1String("acLoad"), Qt::CaseInsensitive) == 0)
        ActionWhenStart = acLoad;
    if (change.compare(QLatin1String("acReload"), Qt::CaseInsensitive) == 0)
        ActionWhenChange = acReload;
}

void TBillField_String::InitField_ByDefinition(const QStringList& ADefinitionValues)
{
    TBillField::InitField_ByDefinition(ADefinitionValues);
    IsCombo = NamedPart(ADefinitionValues, QStringLiteral("IsCombo")).trimmed() == QLatin1String("1");
}

void TBillField_Boolean::InitField_ByDefinition(const QStringList& ADefinitionValues)
{
    TBillField::InitField_ByDefinition(ADefinitionValues);
    MutexName = NamedPart(ADefinitionValues, QStringLiteral("Mutex"));
}

std::unique_ptr<TBillField> TBillFieldFactory::CreateField_ByFieldType(TBillFieldType AFieldType)
{
    std::unique_ptr<TBillField> f;
    switch (AFieldType) {
    case ftBillString:
        f = std::make_unique<TBillField_String>();
        break;
    case ftBillBoolean:
        f = std::make_unique<TBillField_Boolean>();
        break;
    case ftBillMoney:
        f = std::make_unique<TBillField_Money>();
        break;
    case ftBillNumber:
        f = std::make_unique<TBillField_Number>();
        break;
    case ftBillDateTime:
        f = std::make_unique<TBillField_DateTime>();
        break;
    case ftBarCode:
        f = std::make_unique<TBillField_Barcode>();
        break;
    case ftGoodsPrice:
        f = std::make_unique<TBillField_GoodsPrice>();
        break;
    case ftGoodsQty:
        f = std::make_unique<TBillField_GoodsQty>();
        break;
    case ftGoodsMoney:
        f = std::make_unique<TBillField_GoodsMoney>();
        break;
    case ftSumGoodsQty:
        f = std::make_unique<TBillField_SumGoodsQty>();
        break;
    case ftSumGoodsMoney:
        f = std::make_unique<TBillField_SumGoodsMoney>();
        break;
    case ftBillUnknow:
        return nullptr;
    }
    if (f)
        f->FieldType = AFieldType;
    return f;
}

std::unique_ptr<TBillField> TBillFieldFactory::CreateField_ByFieldTypeString(const QString& ATypeString)
{
    static const struct {
        const char* Name;
        TBillFieldType Type;
    } names[]
        = {{"Text", ftBillString}, {"Check", ftBillBoolean}, {"Money", ftBillMoney}, {"Number", ftBillNumber},
            {"Float", ftBillNumber}, {"DateTime", ftBillDateTime}, {"Date", ftBillDateTime},
            {"Barcode", ftBarCode}, {"GoodsPrice", ftGoodsPrice}, {"GoodsQty", ftGoodsQty},
            {"GoodsMoney", ftGoodsMoney}, {"SumGoodsQty", ftSumGoodsQty}, {"SumGoodsMoney", ftSumGoodsMoney}};
    const QString t = ATypeString.trimmed();
    for (const auto& n : names)
        if (t.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0)
            return CreateField_ByFieldType(n.Type);
    return nullptr;
}

std::unique_ptr<TBillField> TBillFieldFactory::CreateField_ByBlockKindType(TBlockKindType AKindType)
{
    switch (AKindType) {
    case bkCheck:
        return CreateField_ByFieldType(ftBillBoolean);
    case bkDateTime:
        return CreateField_ByFieldType(ftBillDateTime);
    case bkMoney:
        return CreateField_ByFieldType(ftBillMoney);
    case bkNumber:
        return CreateField_ByFieldType(ftBillNumber);
    case bkText:
        return CreateField_ByFieldType(ftBillString);
    case bkBarCode:
        return CreateField_ByFieldType(ftBarCode);
    default:
        return nullptr;
    }
}

TBillField* TBillFieldList::Add(std::unique_ptr<TBillField> AField)
{
    FItems.push_back(std::move(AField));
    return FItems.back().get();
}

bool TBillFieldList::Remove(TBillField* AField)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->get() == AField) {
            FItems.erase(it);
            return true;
        }
    return false;
}

int TBillFieldList::IndexOf(const TBillField* AField) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AField)
            return int(i);
    return -1;
}

QString TBillFieldList::FieldsPartOf(const QString& AText)
{
    const int a = AText.indexOf(QLatin1String(";Fields{"), 0, Qt::CaseInsensitive);
    if (a < 0)
        return AText;
    const int from = a + 8;
    const int b = AText.indexOf(QLatin1String(";Fields}"), from, Qt::CaseInsensitive);
    if (b < 0)
        return AText;
    return AText.mid(from, b - from);
}

void TBillFieldList::CreateFields_ByIniText(const QString& AIniText)
{
    // Read as an ini text: sections in order of first appearance, their key lines in order.
    struct TSection {
        QString Name;
        std::vector<std::pair<QString, QString>> Keys;
    };
    std::vector<TSection> sections;
    TSection* current = nullptr;
    const QString text = FieldsPartOf(AIniText);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            for (TSection& s : sections)
                if (s.Name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                sections.push_back({name, {}});
                current = &sections.back();
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !current)
            continue;
        current->Keys.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }

    for (const TSection& s : sections) {
        const int at = s.Name.indexOf(QLatin1Char('@'));
        const QString group = at < 0 ? s.Name : s.Name.left(at);
        int count = 0;
        if (at >= 0 && !prim::TryStrToInt(s.Name.mid(at + 1), count))
            count = 0;
        if (group.compare(QLatin1String("TrackView"), Qt::CaseInsensitive) == 0
            || group.compare(QLatin1String("TrackViewForSelect"), Qt::CaseInsensitive) == 0)
            continue;
        if (count < 0)
            continue;
        const int rows = count == 0 ? 1 : count;
        for (int row = 1; row <= rows; ++row) {
            for (const auto& [key, value] : s.Keys) {
                if (key.isEmpty() || value.isEmpty())
                    continue;
                QString def = value;
                def.replace(QLatin1Char('\t'), QLatin1Char(' '));
                const QStringList parts = def.split(QStringLiteral(" /"));
                auto f = TBillFieldFactory::CreateField_ByFieldTypeString(parts.value(0));
                if (!f)
                    continue;
                if (count == 0) {
                    f->FieldName = key;
                    f->GroupName = group;
                } else {
                    f->FieldName = key + QLatin1Char('-') + QString::number(row);
                    f->GroupName = group + QString::number(row);
                }
                f->InitField_ByDefinition(parts);
                f->FieldLevel = fdRes;
                Add(std::move(f));
            }
        }
    }
}

TBillField* TBillFieldList::Find_ByFieldName(const QString& AFieldName) const
{
    const QString name = AFieldName.trimmed();
    if (name.isEmpty())
        return nullptr;
    for (const auto& f : FItems)
        if (f->FieldName.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

QString TBillFieldList::Values(const QString& AFieldName) const
{
    const TBillField* f = Find_ByFieldName(AFieldName);
    return f ? f->FDataString : QString();
}

void TBillFieldList::SetValues(const QString& AFieldName, const QString& AValue)
{
    if (TBillField* f = Find_ByFieldName(AFieldName))
        f->FDataString = AValue;
}

QString TBillFieldList::ValuesTextOf(const TBillFieldRefList& AFields)
{
    QString r;
    for (const TBillField* f : AFields) {
        if (f->FieldName.isEmpty())
            continue;
        const QString item = ItemOf(f);
        if (!item.isEmpty())
            r += item + ValuesSeparator;
    }
    return r;
}

QString TBillFieldList::ValueOfItem(const QString& AValuesText, const QString& AFieldName)
{
    const auto items = ParseItems(AValuesText);
    const TItem* it = FindItem(items, AFieldName);
    return it ? it->Value : QString();
}

QString TBillFieldList::ValuesText() const
{
    TBillFieldRefList all;
    for (const auto& f : FItems)
        all.push_back(f.get());
    return ValuesTextOf(all);
}

QString TBillFieldList::ValuesText_Keeping(const QString& AKeptText, const QStringList& AKeptNames) const
{
    const auto kept = ParseItems(AKeptText);
    std::vector<std::unique_ptr<TBillField>> keptFields;
    TBillFieldRefList fields;
    for (const auto& f : FItems) {
        if (!AKeptNames.contains(f->FieldName, Qt::CaseInsensitive)) {
            fields.push_back(f.get());
            continue;
        }
        // A kept field the text has no item of gets none: an empty date
        // would be written as the time of writing.
        const TItem* it = FindItem(kept, f->FieldName);
        if (!it)
            continue;
        auto k = std::make_unique<TBillField>();
        k->FieldName = f->FieldName;
        k->FieldType = f->FieldType;
        k->FDataString = it->Value;
        fields.push_back(k.get());
        keptFields.push_back(std::move(k));
    }
    return ValuesTextOf(fields);
}

QHash<QString, QString> TBillFieldList::OwnValues() const
{
    QHash<QString, QString> values;
    for (const auto& f : FItems)
        if (!f->FieldName.isEmpty())
            values.insert(f->FieldName.toLower(), f->FDataString);
    return values;
}

QHash<QString, QString> TBillFieldList::OwnValues_AfterSwitch() const
{
    QHash<QString, QString> values = OwnValues();
    for (const auto& f : FItems)
        if (!f->FieldName.isEmpty() && (f->IsCustomField() || f->ActionWhenChange != acReload))
            values.insert(f->FieldName.toLower(), QString());
    return values;
}

QStringList TBillFieldList::UnchangedSince(const QHash<QString, QString>& ABefore) const
{
    QStringList names;
    for (const auto& f : FItems) {
        const auto it = ABefore.constFind(f->FieldName.toLower());
        if (!f->FieldName.isEmpty() && it != ABefore.constEnd() && *it == f->FDataString)
            names.append(f->FieldName);
    }
    return names;
}

void TBillFieldList::SetValuesText(const QString& AText)
{
    const auto items = ParseItems(AText);
    for (const auto& f : FItems) {
        if (f->FieldName.isEmpty())
            continue;
        const TItem* it = FindItem(items, f->FieldName);
        f->FDataString = it ? it->Value : QString();
    }
}

void TBillFieldList::SetFieldValues_WhenStart(const QString& AText)
{
    const auto items = ParseItems(AText);
    for (const auto& f : FItems) {
        if (f->FieldName.isEmpty() || f->IsCustomField())
            continue;
        if (f->ActionWhenStart == acLoad) {
            const TItem* it = FindItem(items, f->FieldName);
            f->FDataString = it ? it->Value : QString();
        } else {
            f->FDataString.clear();
        }
    }
}

void TBillFieldList::SetFieldValues_WhenSwitch(const QString& AText)
{
    const auto items = ParseItems(AText);
    for (const auto& f : FItems) {
        if (f->FieldName.isEmpty() || f->IsCustomField() || f->ActionWhenChange != acReload)
            continue;
        const TItem* it = FindItem(items, f->FieldName);
        f->FDataString = it ? it->Value : QString();
    }
}

TBillField* TBillFieldList::FindGoodsQty_ByRowNo(int ARowNo) const
{
    if (ARowNo <= 0)
        return nullptr;
    for (const auto& f : FItems)
        if (dynamic_cast<TBillField_GoodsQty*>(f.get()) && EndsWithRowNo(f->FieldName, ARowNo))
            return f.get();
    return nullptr;
}

TBillField* TBillFieldList::FindGoodsPrice_ByRowNo(int ARowNo) const
{
    if (ARowNo <= 0)
        return nullptr;
    for (const auto& f : FItems)
        if (dynamic_cast<TBillField_GoodsPrice*>(f.get()) && EndsWithRowNo(f->FieldName, ARowNo))
            return f.get();
    return nullptr;
}

TBillField* TBillFieldList::FindSumGoodsQty() const
{
    for (const auto& f : FItems)
        if (dynamic_cast<TBillField_SumGoodsQty*>(f.get()))
            return f.get();
    return nullptr;
}

TBillField* TBillFieldList::FindSumGoodsMoney() const
{
    for (const auto& f : FItems)
        if (dynamic_cast<TBillField_SumGoodsMoney*>(f.get()))
            return f.get();
    return nullptr;
}

bool TBillFieldList::PickList_ByFieldType(TBillFieldType AType, TBillFieldRefList& ANewList) const
{
    ANewList.clear();
    for (const auto& f : FItems)
        if (f->FieldType == AType)
            ANewList.push_back(f.get());
    return true;
}

TBillFieldRefList TBillFieldList::PickList_ByFieldType_ReturnList(TBillFieldType AType) const
{
    TBillFieldRefList r;
    PickList_ByFieldType(AType, r);
    return r;
}

int TBillFieldList::DeleteFields_FieldNameIsEmpty()
{
    const size_t before = FItems.size();
    std::erase_if(FItems, [](const auto& f) { return f->FieldName.isEmpty(); });
    return int(before - FItems.size());
}

int TBillFieldList::GetNextFieldID() const
{
    int m = 0;
    for (const auto& f : FItems)
        m = qMax(m, f->FFieldID);
    return m + 1;
}
