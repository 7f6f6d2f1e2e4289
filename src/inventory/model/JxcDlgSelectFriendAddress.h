#pragma once
// Picking the address of a customer or supplier for a waybill: the cached
// friends of one kind in a searchable list, with add, modify and delete at
// hand. The waybill frames reach it through TFriendAddressPicker, which
// Install() fills at start-up.

#include "address/AddressRecord.h"
#include "ui/BaseDlgOKCancel.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TJxcFriend;

class TJxcDlgSelectFriendAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectFriendAddress(QWidget* AOwner = nullptr);

    QLineEdit* EditKey = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnCancelFind = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;

    bool Init_ByAddressRecord(int AFriendKind, const TAddressRecord& AOldAddress);
    bool Init_ByFriendID(int AFriendKind, int AOldFriendID);

    TJxcFriend* GetSelectedFriend() const;
    int GetSelectedFriendID() const;
    // All empty when none is selected.
    TAddressRecord GetSelectedAddressRecord() const;

    // The friend as an address: company = name, name = contact.
    static TAddressRecord AddressRecordOf(const TJxcFriend& AFriend);

    void BuildList(const QString& AKey);
    void btnFindClick();
    void btnCancelFindClick();
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();

protected:
    bool CheckAndSave() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void SetKind(int AFriendKind);
    void AddRow(const TJxcFriend& AFriend);
    void RefreshRow(int ARow);
    void RefreshCaption();
    void SelectRow(int ARow);
    int FFriendKind = 0;
};

class TJxcDlgSelectFriendAddress_UI {
public:
    TJxcDlgSelectFriendAddress_UI() = delete;
    // True on OK, with the chosen friend's address in ANewAddress.
    static bool Show_ForAddressRecord(
        QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress);
    // Installs the picker the waybill frames call.
    static void Install();
};
