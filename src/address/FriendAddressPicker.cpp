/*
 * Keeps one picker function for the whole program and hands each request on to it.
 */
#include "address/FriendAddressPicker.h"

TFriendAddressPicker::TShow& TFriendAddressPicker::Slot()
{
    static TShow show;
    return show;
}

bool TFriendAddressPicker::Show_ForAddressRecord(
    QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress)
{
    // The old address goes before the new one here, the reverse of this method's parameters.
    return Slot() && Slot()(AOwner, AFriendKind, AOldAddress, ANewAddress);
}
