/*
 * Reads typed quantities, prices and amounts for grid cells and entry fields. The cell setters
 * only hang a reader on a column, which runs later when text is typed there; the field readers
 * work at once on the widget's text. Both hand the parsing to TPackageQtyUtils or TJxcDecimal. A
 * cell passes a refusal back as error text, while a field reports it through TTypedEdit::Refuse
 * and answers false, so callers must test the result before using the value.
 */
#include "inventory/screens/JxcTypedNumbers.h"

#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "utils/widgets/TypedEdit.h"

#include <QLineEdit>

// A field name without a column in the grid is passed over quietly. The typed value travels as the
// Qty of the read result, and AValue is set only after a successful read.
void TJxcTypedNumbers::SetQtyCell(TDBGridEh* AGrid, const QString& AFieldName)
{
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(AGrid, AFieldName))
        c->OnReadTyped
            = [](const QString& AText, const QString& ACaption, QVariant& AValue, QString& AError) {
                  TTypedQty read;
                  if (!TPackageQtyUtils::ReadTypedQty(AText, read, AError, ACaption))
                      return false;
                  AValue = read.Qty;
                  return true;
              };
}

namespace jxctypednumbers_detail {

// APrecision is captured by value because the reader outlives this call.
void SetDecimalCell(TDBGridEh* AGrid, const QString& AFieldName, int APrecision)
{
    if (TColumnEh* c = TDBGridEhHelper::FindColumnByFieldName(AGrid, AFieldName))
        c->OnReadTyped
            = [APrecision](const QString& AText, const QString& ACaption, QVariant& AValue, QString& AError) {
                  double v = 0;
                  if (!TJxcDecimal::ReadTyped(AText, ACaption, v, AError, APrecision))
                      return false;
                  AValue = v;
                  return true;
              };
}

} // namespace jxctypednumbers_detail

void TJxcTypedNumbers::SetPriceCell(TDBGridEh* AGrid, const QString& AFieldName)
{
    jxctypednumbers_detail::SetDecimalCell(AGrid, AFieldName, TJxcDecimal::PricePrecision);
}

bool TJxcTypedNumbers::ReadMoney(
    QWidget* AField, const QString& AFieldName, double& AValue, int APrecision, int AScale)
{
    QString error;
    if (TJxcDecimal::ReadTyped(TTypedEdit::TextOf(AField), AFieldName, AValue, error, APrecision, AScale))
        return true;
    TTypedEdit::Refuse(AField, error);
    return false;
}

bool TJxcTypedNumbers::ReadCents(QWidget* AField, const QString& AFieldName, double& AValue)
{
    QString error;
    const QString text = TTypedEdit::TextOf(AField);
    if (!TJxcDecimal::ReadTypedCents(text, AFieldName, AValue, error)) {
        TTypedEdit::Refuse(AField, error);
        return false;
    }
    // Where the cents changed what was typed, the field shows the amount
    // taken; otherwise it keeps the text as typed.
    double typed = 0;
    // The text is read a second time without the cent rule. "12.50" reads as the 12.5 taken and
    // stays as typed; only a differing number is replaced, and a read-only field or a widget other
    // than a line edit is left alone.
    auto* edit = qobject_cast<QLineEdit*>(AField);
    if (edit && !edit->isReadOnly() && TJxcDecimal::ReadTyped(text, AFieldName, typed, error)
        && typed != AValue)
        edit->setText(TJxcDecimal::Text2(AValue));
    return true;
}

bool TJxcTypedNumbers::ReadPrice(QWidget* AField, const QString& AFieldName, double& AValue)
{
    return ReadMoney(AField, AFieldName, AValue, TJxcDecimal::PricePrecision);
}

bool TJxcTypedNumbers::ReadQty(QWidget* AField, const QString& AFieldName, TTypedQty& AValue)
{
    QString error;
    if (TPackageQtyUtils::ReadTypedQty(TTypedEdit::TextOf(AField), AValue, error, AFieldName))
        return true;
    TTypedEdit::Refuse(AField, error);
    return false;
}

bool TJxcTypedNumbers::ConfirmQty(QWidget* AField, const QList<TJxcTypedQtyEntry>& AEntries)
{
    return TTypedEdit::Confirm(AField, TJxcScanLikeQty::Question(AEntries));
}
