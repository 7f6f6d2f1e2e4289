/*
 * Reads a field through its text and falls back to a default when the text doesn't convert, and
 * wraps the flag, null, Tag and column title operations of TField; it keeps no state of its own.
 */
#include "data/FieldHelper.h"

#include "data/DataSet.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QLocale>

namespace TFieldHelper {

int GetAsIntegerDef(const TField& AField, int ADefault)
{
    return prim::StrToIntDef(AField.AsString(), ADefault);
}

double GetAsFloatDef(const TField& AField, double ADefault)
{
    const QString text = AField.AsString();
    double v = 0;
    if (prim::TryStrToFloat(text, v))
        return v;
    // The user's own decimal separator is read as well.
    const QString point = QLocale().decimalPoint();
    // With a decimal comma, "3,5" is retried as "3.5". A text that already holds a dot isn't
    // retried, so "1.234,5" is never rewritten to "1.234.5".
    if (point != QStringLiteral(".") && !text.contains(QLatin1Char('.'))) {
        QString dotted = text;
        dotted.replace(point, QStringLiteral("."));
        if (prim::TryStrToFloat(dotted, v))
            return v;
    }
    return ADefault;
}

QString GetAsTrimmedString(const TField& AField)
{
    return prim::Trim(AField.AsString());
}

QString AsStringValue(const TField& AField)
{
    return AField.AsString();
}

bool GetAsBool(const TField& AField)
{
    return AField.AsInteger() == 1;
}

bool SetAsBool(TField& AField, bool AValue)
{
    return AField.SetAsInteger(AValue ? 1 : 0);
}

bool IsNotNull(const TField& AField)
{
    return !AField.IsNull();
}

TObject* GetTagObject(const TField& AField)
{
    return reinterpret_cast<TObject*>(AField.Tag());
}

void SetTagObject(TField& AField, TObject* AObject)
{
    // Only the address is stored, as an integer: the field doesn't own the object, and any other
    // value put in the Tag replaces it.
    AField.SetTag(reinterpret_cast<qintptr>(AObject));
}

QString GetExcelColumnTitle(const TField& AField)
{
    return TxString::FieldNoToExcelTitle(AField.FieldNo());
}

} // namespace TFieldHelper
