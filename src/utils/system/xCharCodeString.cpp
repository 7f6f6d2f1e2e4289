/*
 * Converts texts to and from character codes through TxString, and builds a Word array declaration
 * itself.
 */
#include "utils/system/xCharCodeString.h"

#include "utils/text/xString.h"

#include <QStringList>

QString TxCharCodeString::StringToCharCode(const QString& S)
{
    return TxString::StringToCharCodeText(S);
}

QString TxCharCodeString::CharCodeToString(const QString& ACode)
{
    return TxString::CharCodeTextToString(ACode);
}

QString TxCharCodeString::StringToWordArrayDelcare(const QString& S)
{
    QStringList codes;
    for (const QChar c : S)
        codes.append(QString::number(c.unicode()));
    // Both values go in with one arg call. The upper bound is the last index, so two characters
    // give 0..1.
    return QStringLiteral("CS_1 : array [0..%1 ] of Word = ( %2 );")
        .arg(QString::number(S.size() - 1), codes.join(QLatin1String(", ")));
}
