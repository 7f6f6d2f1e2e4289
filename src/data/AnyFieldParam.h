#pragma once
// Named parameters of a statement under construction: data parameters (the
// values of an insert or update) and where parameters (conditions), and the
// SQL texts made from them. Values are bound by name when the statement
// runs; only names and checked expressions ever enter the SQL text.
//
// Value kinds in VariantValue: int (32-bit), qlonglong (64-bit), uint
// (32-bit unsigned), double, TVarDateTime (date-time), bool, QString, and an
// invalid QVariant for null.

#include "utils/system/zRtti.h"
#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

enum TAnyParamValueType : int {
    vtVariant, // the value is VariantValue
    vtMemo, // the text MemoValue, bound as a blob
    vtStream, // the bytes StreamValue, bound as a blob
    vtExpress, // no value: ParamName is an SQL expression written in place of a placeholder
};

class TAnyFieldParam {
public:
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& AFieldName) { m_fieldName = AFieldName; }
    // The placeholder name without ":"; for vtExpress the expression.
    QString ParamName() const { return m_paramName; }
    void SetParamName(const QString& AParamName) { m_paramName = AParamName; }
    TAnyParamValueType ParamValueType() const { return m_type; }

    QVariant VariantValue() const { return m_variant; }
    QString MemoValue() const { return m_memo; }
    QByteArray StreamValue() const { return m_stream; }
    // Each setter also makes the parameter of its kind.
    void SetVariantValue(const QVariant& AValue);
    void SetMemoValue(const QString& AValue);
    void SetStreamValue(const QByteArray& AValue);

private:
    friend class TAnyFieldParamList;

    QString m_fieldName;
    QString m_paramName;
    TAnyParamValueType m_type = vtVariant;
    QVariant m_variant = QVariant::fromValue(quint8(0)); // a parameter that was never given a value binds 0
    QString m_memo;
    QByteArray m_stream;
};

// An owning list of parameters in the order of addition, which is the column
// order of the texts made from it. Lookups by parameter name ignore ASCII case.
class TAnyFieldParamList {
public:
    TAnyFieldParamList() = default;
    virtual ~TAnyFieldParamList() = default;
    TAnyFieldParamList(const TAnyFieldParamList&) = delete;
    TAnyFieldParamList& operator=(const TAnyFieldParamList&) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Null for an index outside the list.
    TAnyFieldParam* Items(int AIndex) const;
    void Clear();

    // Appends a parameter with empty names and the value 0.
    TAnyFieldParam* AddOne();
    // Parameter name := AFieldName when AParamName is empty; the parameter of
    // that name is reused in place (or appended) and gets both names and the value.
    TAnyFieldParam* AddParam(
        const QString& AFieldName, const QString& AParamName, const QVariant& AVariantValue);
    // These always append, named after the field.
    TAnyFieldParam* AddParam_Int32(const QString& AFieldName, qint32 AValue);
    TAnyFieldParam* AddParam_Int64(const QString& AFieldName, qint64 AValue);
    TAnyFieldParam* AddParam_DateTime(const QString& AFieldName, TDateTime AValue);
    TAnyFieldParam* AddParam_Double(const QString& AFieldName, double AValue);
    TAnyFieldParam* AddParam_DWORD(const QString& AFieldName, quint32 AValue);
    // AValue cut to its first ALimitedLength characters when ALimitedLength > 0
    // (never inside a surrogate pair).
    TAnyFieldParam* AddParam_String(const QString& AFieldName, const QString& AValue, int ALimitedLength);
    // The value AddParam_String stores: AValue cut so.
    static QString LimitedString(const QString& AValue, int ALimitedLength);
    // ALeft = (ARight) with ARight written into the statement as it is. Only
    // an identifier for ALeft and an arithmetic expression of identifiers,
    // numbers, + - * /, parentheses and blanks for ARight are taken; anything
    // else is refused: null, nothing added, the reason in LastError().
    TAnyFieldParam* AddParam_Express(const QString& ALeft, const QString& ARight);

    // Removes the last parameter of that name; false when there is none.
    bool DeleteParam(const QString& AParamName);
    // The first parameter of that name, or null.
    TAnyFieldParam* FindParam(const QString& AParamName) const;

    // Why the last text or expression was refused; empty after a success.
    QString LastError() const { return m_lastError; }

    // [A-Za-z_][A-Za-z0-9_]*: the only names written into SQL texts.
    static bool IsSqlIdentifier(const QString& AName);
    // The arithmetic expressions AddParam_Express takes.
    static bool IsSqlExpression(const QString& AExpression);

protected:
    // Appends a parameter named after the field holding AValue.
    TAnyFieldParam* AppendNamed(const QString& AFieldName, const QVariant& AValue);
    // "Field=:Param" (or "Field=Expression") for every parameter, joined by
    // ASeparator; false, with LastError set, when a name or expression is refused.
    bool MakeAssignments(const QString& ASeparator, QString& AText);
    // The parameter's part after "=" or in a value list: ":Param" or the expression.
    bool MakeValueText(const TAnyFieldParam& AParam, QString& AText);
    bool CheckTableName(const QString& ATableName);
    void SetLastError(const QString& AError) { m_lastError = AError; }

private:
    TAnyFieldParam* Append();

    std::vector<std::unique_ptr<TAnyFieldParam>> m_items;
    QString m_lastError;
};

class TDataParameters : public TAnyFieldParamList {
public:
    TAnyFieldParam* AddParam_Memo(const QString& AFieldName, const QString& S);
    // The bytes are kept by the parameter, so the caller's buffer may go.
    TAnyFieldParam* AddParam_Stream(const QString& AFieldName, const QByteArray& ABlob);

    // One parameter per member of the entity class of AEntity chosen by the
    // member expression (xReflection.h), named after the member and holding
    // its value; an earlier parameter of that name is replaced. The names
    // taken, joined by ","; empty (nothing added) without an entity class.
    QString AddParams_FromEntify(const TRttiInstance& AEntity, const QString& AMemberExpression);
    // The names AddParams_FromEntify takes, and the values in that order
    // in AValues, without making parameters (a row of a batch of inserts).
    // Empty without an entity class. The names live as long as the program.
    static const QStringList& EntityValues(
        const TRttiInstance& AEntity, const QString& AMemberExpression, QVariantList& AValues);
    // The same over the object's own class.
    QString AddParams_FromObject(const TRttiInstance& AObject, const QString& AMemberExpression);

    // "Insert Into T(A,B) Values(:A,:B)"; an expression parameter puts its
    // expression in the value list. Empty for an empty list or a refused name.
    QString MakeInsertSql(const QString& ATableName);
    // "Update T Set A=:A,B=B+1 " (with the trailing blank); empty likewise.
    QString MakeUpdateClause(const QString& ATableName);

private:
    QString AddParams_FromClass(
        const TRttiInstance& AObject, const QMetaObject* AClass, const QString& AMemberExpression);
};

class TWhereParameters : public TAnyFieldParamList {
public:
    // " where A=:A and B=B+1"; empty for an empty list or a refused name.
    QString MakeWhereClause();
};
