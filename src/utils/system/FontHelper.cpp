#include "utils/system/FontHelper.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>

namespace TFontHelper {

QString ToText(const QFont& AFont)
{
    // A font given in pixels has no point size of its own: use the one it resolves to.
    const int size = AFont.pointSize() > 0 ? AFont.pointSize() : QFontInfo(AFont).pointSize();
    QStringList styles;
    if (AFont.bold())
        styles << QStringLiteral("Bold");
    if (AFont.italic())
        styles << QStringLiteral("Italic");
    if (AFont.underline())
        styles << QStringLiteral("Underline");
    if (AFont.strikeOut())
        styles << QStringLiteral("Strikeout");
    const QString style = styles.isEmpty() ? QStringLiteral("NoStyle") : styles.join(QLatin1Char('|'));
    return AFont.family() + QLatin1Char(',') + QString::number(size) + QLatin1Char(',') + style;
}

void FromText(QFont& AFont, const QString& AText)
{
    TStringList parts;
    TStringsHelper::SetTextStr_ByLineBreak(parts, AText, QStringLiteral(","));
    if (parts.Count() < 3)
        return;
    AFont.setFamily(parts.Strings(0));
    // A point size must be above 0; a stored 0 (or anything unreadable) means the default.
    const int size = prim::StrToIntDef(parts.Strings(1), 0);
    AFont.setPointSize(size > 0 ? size : 12);
    const QString style = parts.Strings(2);
    AFont.setBold(TxString::FindString(QStringLiteral("Bold"), style, false));
    AFont.setItalic(TxString::FindString(QStringLiteral("Italic"), style, false));
    AFont.setUnderline(TxString::FindString(QStringLiteral("Underline"), style, false));
    AFont.setStrikeOut(TxString::FindString(QStringLiteral("Strikeout"), style, false));
}

void SetBold(QFont& AFont, bool AOn)
{
    AFont.setBold(AOn);
}

} // namespace TFontHelper
