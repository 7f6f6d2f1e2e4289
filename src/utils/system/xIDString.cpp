/*
 * Builds document numbers by joining a prefix, an optional date and a zero-padded number with
 * hyphens.
 */
#include "utils/system/xIDString.h"

namespace xidstring_detail {

QString Prefix(const QString& pre)
{
    return pre.endsWith(QLatin1Char('-')) ? pre.chopped(1) : pre;
}

QString PaddedNumber(int id, int length)
{
    const QString digits = QString::number(id);
    // Padding a negative number would put zeros before its minus sign.
    return id < 0 ? digits : digits.rightJustified(qMax(0, length), QLatin1Char('0'));
}

} // namespace xidstring_detail

QString TxIDString::MakeIDString(const QString& APre, int AID, TDateTime ADateTime, int AIDLength)
{
    // All parts go into one arg call, so a "%2" inside the prefix is not taken for a place marker.
    return QStringLiteral("%1-%2-%3")
        .arg(xidstring_detail::Prefix(APre), dtv::FormatDateTime(QStringLiteral("yyyymmdd"), ADateTime),
            xidstring_detail::PaddedNumber(AID, AIDLength));
}

QString TxIDString::MakeIDString(const QString& APre, int AID, int AIDLength)
{
    return QStringLiteral("%1-%2").arg(
        xidstring_detail::Prefix(APre), xidstring_detail::PaddedNumber(AID, AIDLength));
}
