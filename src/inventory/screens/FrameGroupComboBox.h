#pragma once
// The group combo of an edit dialog (customers, suppliers, goods, gift
// money, articles): the groups of one kind, each first-level group followed
// by its second-level groups indented, and a flat button "新建分组" that
// creates a group on the spot (a second-level one while Ctrl is held).

#include "utils/text/BLL_Type.h"
#include "utils/widgets/Frame.h"

class QAction;
class QComboBox;
class QLabel;
class QToolButton;

class TFrameGroupComboBox : public TFrame {
    Q_OBJECT
public:
    explicit TFrameGroupComboBox(QWidget* AParent = nullptr);

    static constexpr int FrameHeight = 22;
    static constexpr int ButtonWidth = 64;
    static constexpr int Gap = 4;

    QComboBox* cbo = nullptr;
    QToolButton* btnNewGroup = nullptr;
    QAction* actNewGroup1 = nullptr; // "新建一级分组"
    QAction* actNewGroup2 = nullptr; // "新建二级分组"

    // Empties the list, reloads GroupList() and lists the kind's groups in
    // the saved order; the first item is selected.
    void FillCbo();

    TGroupKind GroupKind() const { return FGroupKind; }
    // Refills the list.
    void SetGroupKind(TGroupKind AKind);
    // The key of the selected item, 0 when none.
    int CurrentGroupID() const;
    // Selects the item with that key; no such item leaves the selection.
    void SetCurrentGroupID(int AGroupID);
    // The group of a stored record being modified: its item selected, or,
    // for a record without a listed group (0, or a group deleted since),
    // a first item "（无分组）" holding that key, so that saving the record
    // keeps the group it had rather than the first group of the list.
    void ShowStoredGroupID(int AGroupID);
    int ComboWidth() const;
    // The frame becomes as wide as the combo, the button and their gaps.
    void SetComboWidth(int AWidth);

    void NewGroup1();
    void NewGroup2();

private:
    void NewGroupClick();
    void AfterNewGroup(int AGroupID);

    TGroupKind FGroupKind = gkJxcGoods;
};

class TFrameGroupComboBoxFactory {
public:
    TFrameGroupComboBoxFactory() = delete;
    // On AParentControl at AEdit's left, as wide as AEdit, 22 high,
    // vertically centred on ALabel.
    static TFrameGroupComboBox* CreateAt(QWidget* AParentControl, QLabel* ALabel, QWidget* AEdit);
    static TFrameGroupComboBox* CreateAt(QLabel* ALabel, QWidget* AEdit);
    // Then the frame's whole width is ATotalWidth.
    static TFrameGroupComboBox* CreateAt(QLabel* ALabel, QWidget* AEdit, int ATotalWidth);
};
