#pragma once
// The employee lists and rights shown in widgets: the employee combo; the
// cost columns a grid hides (TEmployeePermissionUI::TryHideColumn_*).

class QComboBox;

class TEmployeeComboBox {
public:
    TEmployeeComboBox() = delete;

    // All employees read afresh from the database (name as text, ID as the
    // item's ID), the first selected.
    static void FillCbo(QComboBox* ACombo);
    // Only employee 1, selected.
    static void FillCbo_1(QComboBox* ACombo);
};
