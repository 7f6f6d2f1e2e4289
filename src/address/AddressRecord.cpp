#include "address/AddressRecord.h"

#include "utils/text/TextPrimitives.h"

namespace addressrecord_detail {

QString Normalized(QString s)
{
    if (s.startsWith(u'：'))
        s.remove(0, 1);
    if (s.startsWith(u':'))
        s.remove(0, 1);
    return prim::Trim(s);
}

} // namespace addressrecord_detail

void TAddressRecord::SetName(const QString& AValue)
{
    FName = addressrecord_detail::Normalized(AValue);
}

void TAddressRecord::SetCompanyName(const QString& AValue)
{
    FCompanyName = addressrecord_detail::Normalized(AValue);
}

void TAddressRecord::SetPhoneMobileNo(const QString& AValue)
{
    FPhoneMobileNo = addressrecord_detail::Normalized(AValue);
}

void TAddressRecord::SetDetailedAddress(const QString& AValue)
{
    FDetailedAddress = addressrecord_detail::Normalized(AValue);
}

void TAddressRecord::SetPostCode(const QString& AValue)
{
    FPostCode = addressrecord_detail::Normalized(AValue);
}

void TAddressRecord::Clear()
{
    SetName(QString());
    SetCompanyName(QString());
    SetPhoneMobileNo(QString());
    SetDetailedAddress(QString());
    SetPostCode(QString());
}

void TAddressRecord::TrimAll()
{
    FName = prim::Trim(FName);
    FCompanyName = prim::Trim(FCompanyName);
    FPhoneMobileNo = prim::Trim(FPhoneMobileNo);
    FDetailedAddress = prim::Trim(FDetailedAddress);
    FPostCode = prim::Trim(FPostCode);
}

bool TAddressRecord::HasData() const
{
    return !IsAllEmpty();
}

bool TAddressRecord::IsAllEmpty() const
{
    return FName.isEmpty() && FCompanyName.isEmpty() && FPhoneMobileNo.isEmpty() && FDetailedAddress.isEmpty()
        && FPostCode.isEmpty();
}
