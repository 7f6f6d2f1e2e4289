#include "app/CourierRequestMask.h"

#include "utils/system/TextFileLog.h"

#include <QRegularExpression>

QString TCourierRequestMask::Masked(const QString& AText)
{
    static const QRegularExpression customerID(
        QStringLiteral("(<customerId>)(?:(?!</customerId>).)+(</customerId>)"),
        QRegularExpression::DotMatchesEverythingOption);
    QString s = TBasicTextFileLogUtils::MaskSecrets(AText);
    s.replace(customerID, QStringLiteral("\\1") + UnitopCustomerIDName() + QStringLiteral("\\2"));
    return s;
}
