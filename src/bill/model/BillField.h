#pragma once
// Bill fields: one named printable value of a bill (receiver's name, a
// payment tick, a goods row's quantity), the definition texts that create a
// bill kind's fields, and the values text that carries all values as one
// text ("name=value" items, each followed by "\r\n###@###\r\n").

#include "utils/text/DateTimeValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TBillFieldType {
    ftBillUnknow,
    ftBillString,
    ftBillBoolean,
    ftBillMoney,
    ftBillNumber,
    ftBillDateTime,
    ftBarCode,
    ftGoodsPrice,
    ftGoodsQty,
    ftGoodsMoney,
    ftSumGoodsQty,
    ftSumGoodsMoney
};
enum TBillFieldDefinition { fdRes, fdUserCustom };
enum TActionWhenStart { acEmpty, acLoad };
enum TActionwhenChange { acHold, acReload };

// Block kinds (stored by ordinal); the block classes are in Block.h.
enum TBlockKindType {
    bkUnknown,
    bkCheck,
    bkDateTime,
    bkMoney,
    bkNumber,
    bkText,
    bkBarCode,
    bkLine,
    bkRectangle,
    bkImage
};

class TBillField {
public:
    virtual ~TBillField() = default;

    int FFieldID = 0;
    TBillFieldType FieldType = ftBillUnknow;
    TBillFieldDefinition FieldLevel = fdRes;
    QString FieldName;
    QString GroupName;
    QString FDataString;
    TActionWhenStart ActionWhenStart = acEmpty;
    TActionwhenChange ActionWhenChange = acHold;

    QString AsString() const { return FDataString; }
    void SetAsString(const QString& V) { FDataString = V; }
    bool AsBoolean() const;
    void SetAsBoolean(bool V) { FDataString = V ? QStringLiteral("1") : QStringLiteral("0"); }
    double AsFloat() const;
    void SetAsFloat(double V);
    // The day number when positive; otherwise now (an empty date prints today).
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime V) { SetAsFloat(V); }
    // The config-line escaping of the value (no Base64 despite the name).
    QString DataStringAsBase64() const;
    void SetDataStringAsBase64(const QString& V);
    QString FieldName_NoRowNo() const { return FieldName; }
    bool IsResField() const { return FieldLevel == fdRes; }
    bool IsCustomField() const { return FieldLevel == fdUserCustom; }

    virtual void InitField_ByDefinition(const QStringList& ADefinitionValues);
};

class TBillField_String : public TBillField {
public:
    bool IsCombo = false;
    void InitField_ByDefinition(const QStringList& ADefinitionValues) override;
};
class TBillField_Boolean : public TBillField {
public:
    QString MutexName;
    void InitField_ByDefinition(const QStringList& ADefinitionValues) override;
};
class TBillField_Money : public TBillField { };
class TBillField_Number : public TBillField { };
class TBillField_DateTime : public TBillField { };
class TBillField_Barcode : public TBillField { };
class TBillField_GoodsPrice : public TBillField_Money { };
class TBillField_GoodsMoney : public TBillField_Money { };
class TBillField_SumGoodsMoney : public TBillField_Money { };
class TBillField_GoodsQty : public TBillField_Number { };
class TBillField_SumGoodsQty : public TBillField_Number { };

class TBillFieldFactory {
public:
    TBillFieldFactory() = delete;
    static std::unique_ptr<TBillField> CreateField_ByFieldType(TBillFieldType AFieldType);
    static std::unique_ptr<TBillField> CreateField_ByFieldTypeString(const QString& ATypeString);
    static std::unique_ptr<TBillField> CreateField_ByBlockKindType(TBlockKindType AKindType);
};

// A non-owning list of fields.
using TBillFieldRefList = std::vector<TBillField*>;

// The owning, ordered list of a bill's fields: definition order, then the
// custom fields in the order they were made.
class TBillFieldList {
public:
    static const QString ValuesSeparator; // "\r\n###@###\r\n"

    int Count() const { return int(FItems.size()); }
    TBillField* operator[](int i) const { return FItems[size_t(i)].get(); }
    TBillField* Add(std::unique_ptr<TBillField> AField);
    void Clear() { FItems.clear(); }
    bool Remove(TBillField* AField);
    int IndexOf(const TBillField* AField) const;

    // Appends the fields a definition text defines (only the part between
    // ";Fields{" and ";Fields}" when both are there).
    void CreateFields_ByIniText(const QString& AIniText);
    TBillField* Find_ByFieldName(const QString& AFieldName) const;
    QString Values(const QString& AFieldName) const;
    void SetValues(const QString& AFieldName, const QString& AValue);
    QString ValuesText() const;
    // The same with the named fields as AKeptText has them: what a template
    // remembers when some fields hold values that are not its own.
    QString ValuesText_Keeping(const QString& AKeptText, const QStringList& AKeptNames) const;
    // Each named field's own value (empty for one left empty, whose time a
    // date field takes when asked), by its name in small letters.
    QHash<QString, QString> OwnValues() const;
    // OwnValues as SetFieldValues_WhenSwitch leaves them: a value the fields
    // hold from the template left counts as none (it was not given by the
    // template switched to, so it is stored for it when not empty).
    QHash<QString, QString> OwnValues_AfterSwitch() const;
    // The named fields whose own value is still the one in ABefore.
    QStringList UnchangedSince(const QHash<QString, QString>& ABefore) const;
    void SetValuesText(const QString& AText);
    void SetFieldValues_WhenStart(const QString& AText);
    void SetFieldValues_WhenSwitch(const QString& AText);
    TBillField* FindGoodsQty_ByRowNo(int ARowNo) const;
    TBillField* FindGoodsPrice_ByRowNo(int ARowNo) const;
    TBillField* FindSumGoodsQty() const;
    TBillField* FindSumGoodsMoney() const;
    bool PickList_ByFieldType(TBillFieldType AType, TBillFieldRefList& ANewList) const;
    TBillFieldRefList PickList_ByFieldType_ReturnList(TBillFieldType AType) const;
    int DeleteFields_FieldNameIsEmpty();
    int GetNextFieldID() const;

    // One values-text item for each named field (used by the panel for the
    // fields that blocks show).
    static QString ValuesTextOf(const TBillFieldRefList& AFields);
    // The value of the named item of a values text (name without case); "" when absent.
    static QString ValueOfItem(const QString& AValuesText, const QString& AFieldName);
    // The text between ";Fields{" and ";Fields}", or the whole text.
    static QString FieldsPartOf(const QString& AText);

private:
    std::vector<std::unique_ptr<TBillField>> FItems;
};
