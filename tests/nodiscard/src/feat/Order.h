#pragma once
// A dialog's commands: wrappers of a write by name, results dropped as a
// statement, through a local, or by a signal.
// clang-format off

class TOrderStore {
public:
    [[nodiscard]] static bool SaveOrder(int AID);
    [[nodiscard]] static bool StoreGroup(int AID, int AGroupID);
};

class TOrderDlg {
public:
    explicit TOrderDlg(int AID);
    // if (!W()) return false; ... return true; W a write by its name.
    bool Sub_Save(); // fault
    [[nodiscard]] bool Sub_Save(); // mended
    // ok = W(); if (!ok) return false;
    bool CheckAndSave(); // fault
    [[nodiscard]] bool CheckAndSave(); // mended
    // if (W() == false) return false;
    bool Sub_ChangeGroupID(int AGroupID); // fault
    [[nodiscard]] bool Sub_ChangeGroupID(int AGroupID); // mended
    // Refused when a check fails: no wrapper, its result may go.
    bool Sub_Check();
    void Print();
    void Move(int AGroupID);
    void Tally();
    void Wire();
    void Done();
    void clicked();

private:
    int FID = 0;
};
