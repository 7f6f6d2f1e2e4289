#include "app/CourierRequestMask.h"

#include "utils/system/TextFileLog.h"

#include <QRegularExpression>
#include <QUrl>

QString TCourierRequestMask::Masked(const QString& AText)
{
    static const QRegularExpression customerID(
        QStringLiteral("(<customerId>)(?:(?!</customerId>).)+(</customerId>)"),
        QRegularExpression::DotMatchesEverythingOption);
    // The same element inside a percent-encoded order form, as older clients kept it.
    static const QRegularExpression encodedCustomerID(
        QStringLiteral("(%3CcustomerId%3E)(?:(?!%3C%2FcustomerId%3E).)+(%3C%2FcustomerId%3E)"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    // Yunda's form field: the digest of the order, the partner ID and the password.
    static const QRegularExpression validation(
        QStringLiteral("((?:^|[&?\\s])validation=)(?!Validation(?:[&\\s]|$))[^&\\s]+"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = TBasicTextFileLogUtils::MaskSecrets(AText);
    s.replace(customerID, QStringLiteral("\\1") + UnitopCustomerIDName() + QStringLiteral("\\2"));
    s.replace(encodedCustomerID,
        QStringLiteral("\\1") + QString::fromLatin1(QUrl::toPercentEncoding(UnitopCustomerIDName()))
            + QStringLiteral("\\2"));
    s.replace(validation, QStringLiteral("\\1") + ValidationName());
    return s;
}
