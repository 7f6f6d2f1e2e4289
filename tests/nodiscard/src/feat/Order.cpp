// clang-format off
#include "feat/Order.h"

namespace {

bool IsOpen(int AID)
{
    return AID > 0;
}

} // namespace

// A constructor's body, where most signals are wired.
TOrderDlg::TOrderDlg(int AID)
    : FID(AID)
{
    connect(this, &TOrderDlg::clicked, this, &TOrderDlg::Sub_Save); // fault
    connect(this, &TOrderDlg::clicked, this, &TOrderDlg::Print); // mended
    connect(this, &TOrderDlg::clicked, this, [this] { return CheckAndSave(); }); // fault
    connect(this, &TOrderDlg::clicked, this, [this] { Tally(); }); // mended
    // A handler that writes nothing may return what it likes.
    connect(this, &TOrderDlg::clicked, this, &TOrderDlg::Sub_Check);
}

bool TOrderDlg::Sub_Save()
{
    if (!TOrderStore::SaveOrder(FID))
        return false;
    FID = 0;
    return true;
}

bool TOrderDlg::CheckAndSave()
{
    const bool saved = TOrderStore::SaveOrder(FID);
    if (!saved)
        return false;
    return true;
}

bool TOrderDlg::Sub_ChangeGroupID(int AGroupID)
{
    if (TOrderStore::StoreGroup(FID, AGroupID) == false)
        return false;
    return true;
}

bool TOrderDlg::Sub_Check()
{
    if (!IsOpen(FID))
        return false;
    if (IsOpen(FID - 1) == false)
        return false;
    return true;
}

void TOrderDlg::Print()
{
    // The wrapper's result dropped as a statement: printed after a refusal.
    Sub_Save(); // fault
    if (!Sub_Save()) // mended
        return; // mended
    Sub_Check();
    Done();
}

void TOrderDlg::Move(int AGroupID)
{
    // The file's own writer, called by its class's name.
    TOrderDlg::Sub_ChangeGroupID(AGroupID); // fault
    (void)TOrderDlg::Sub_ChangeGroupID(AGroupID); // a refusal is told inside // mended
}

void TOrderDlg::Tally()
{
    bool ok = true;
    ok &= TOrderStore::SaveOrder(1);
    ok &= TOrderStore::SaveOrder(2);
    if (!ok) // mended
        Done(); // mended
    bool stored = false;
    stored = TOrderStore::StoreGroup(1, 2);
    if (stored == false) // mended
        Done(); // mended
    // Read where it is set.
    const bool saved = TOrderStore::SaveOrder(3);
    if (!saved)
        Done();
}

void TOrderDlg::Wire()
{
    const auto save = [this] { return Sub_Save(); };
    connect(this, &TOrderDlg::clicked, this, save); // fault
    connect(this, &TOrderDlg::clicked, this, [save, this] { if (!save()) Done(); }); // mended
    // A lambda that writes nothing, given by name.
    const auto check = [this] { return Sub_Check(); };
    connect(this, &TOrderDlg::clicked, this, check);
}
