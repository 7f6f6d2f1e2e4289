// Customers and suppliers made from an address (the paste dialog's "add").

#include "address/AddressRecord.h"
#include "data/ColumnFit.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"

int TJxcFriendUtils::DB_InsertFriend_AddressRecord(int AFriendKind, const TAddressRecord& AAddressRecord)
{
    if (AFriendKind != fkJxcCustomer && AFriendKind != fkJxcSupplier)
        return 0;
    TJxcFriend f;
    f.FriendKind = AFriendKind;
    // The paste dialog refuses what does not fit (FriendAddressFits); the
    // cuts only guard other callers' rows.
    f.FriendName = AAddressRecord.CompanyName().left(50);
    f.ContactName = AAddressRecord.Name().left(50);
    f.Address = AAddressRecord.DetailedAddress().left(100);
    f.PhoneNumbers = AAddressRecord.PhoneMobileNo().left(100);
    f.PostCode = AAddressRecord.PostCode().left(20);
    return f.DB_Insert() ? f.FriendID : 0;
}

bool TJxcFriendUtils::FriendAddressFits(const TAddressRecord& AAddressRecord, QString& AErrorText)
{
    // The widths the insert above stores, under the paste dialog's captions.
    AErrorText.clear();
    return TColumnFit::Check(QStringLiteral("姓名"), AAddressRecord.Name(), 50, AErrorText)
        && TColumnFit::Check(QStringLiteral("详细地址"), AAddressRecord.DetailedAddress(), 100, AErrorText)
        && TColumnFit::Check(QStringLiteral("单位名称"), AAddressRecord.CompanyName(), 50, AErrorText)
        && TColumnFit::Check(QStringLiteral("手机电话"), AAddressRecord.PhoneMobileNo(), 100, AErrorText)
        && TColumnFit::Check(QStringLiteral("邮编"), AAddressRecord.PostCode(), 20, AErrorText);
}
