// Customers and suppliers made from an address (the paste dialog's "add").

#include "address/AddressRecord.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"

int TJxcFriendUtils::DB_InsertFriend_AddressRecord(int AFriendKind, const TAddressRecord& AAddressRecord)
{
    if (AFriendKind != fkJxcCustomer && AFriendKind != fkJxcSupplier)
        return 0;
    TJxcFriend f;
    f.FriendKind = AFriendKind;
    // A pasted text may be longer than its column; the row is stored cut
    // rather than refused.
    f.FriendName = AAddressRecord.CompanyName().left(50);
    f.ContactName = AAddressRecord.Name().left(50);
    f.Address = AAddressRecord.DetailedAddress().left(100);
    f.PhoneNumbers = AAddressRecord.PhoneMobileNo().left(100);
    f.PostCode = AAddressRecord.PostCode().left(20);
    return f.DB_Insert() ? f.FriendID : 0;
}
