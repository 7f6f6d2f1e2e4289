/*
 * Measures a text in UTF-16 units against its column width; AErrorText is written only when the
 * text is refused.
 */
#include "data/ColumnFit.h"

namespace TColumnFit {

bool Check(const QString& ACaption, const QString& AValue, int AWidth, QString& AErrorText)
{
    if (AValue.size() <= AWidth)
        return true;
    AErrorText = QStringLiteral("%1太长：最多可保存%2个字符，现有%3个字符，请删减。")
                     .arg(ACaption)
                     .arg(AWidth)
                     .arg(AValue.size());
    return false;
}

} // namespace TColumnFit
