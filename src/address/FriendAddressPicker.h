#pragma once
// The customer and supplier address picker. Customers and suppliers belong
// to the inventory module, which sits above the waybill frames; it installs
// its picker here at start-up, and the frames call it through this slot.
// Without an installed picker nothing is shown and nothing is picked.

#include "address/AddressRecord.h"

#include <functional>

class QWidget;

class TFriendAddressPicker {
public:
    TFriendAddressPicker() = delete;
    // The inventory's friend kinds by value (fkJxcCustomer 0, fkJxcSupplier 1).
    static constexpr int KindCustomer = 0;
    static constexpr int KindSupplier = 1;
    // (owner, friend kind, the current address, out: the chosen address)
    // -> whether one was chosen.
    using TShow = std::function<bool(QWidget*, int, const TAddressRecord&, TAddressRecord&)>;
    static TShow& Slot();
    static bool Show_ForAddressRecord(
        QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress);
};
