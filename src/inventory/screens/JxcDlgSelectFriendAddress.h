#pragma once
// Picking the address of a customer or supplier for a waybill: a searchable
// list of the cached friends of one kind (rows drawn on demand, so a large
// address book stays quick), with add, modify and delete at hand. And the
// friend memo frame, which shows one friend's summary.

#include "address/AddressRecord.h"
#include "inventory/model/JxcFriend.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/DataFrameBase.h"

#include <QAbstractTableModel>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The friend's address as an address record: contact, company (the friend's
// name), phones, address, post code.
TAddressRecord JxcFriendAddressRecord(const TJxcFriend& AFriend);

// The rows of the select dialog: texts made from the friend list on demand.
class TJxcFriendAddressModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TJxcFriendAddressModel(TJxcFriendList* AList, QObject* AParent);
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    void SetFriendKind(int AFriendKind) { m_kind = AFriendKind; }
    // The list changed: the view shows its rows again.
    void Reset();

private:
    TJxcFriendList* m_list;
    int m_kind = fkJxcCustomer;
};

class TJxcDlgSelectFriendAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectFriendAddress(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectFriendAddress() override;

    QLabel* imgHeader = nullptr;
    QLabel* lblKey = nullptr; // "模糊查找："
    QLineEdit* edtKey = nullptr;
    QPushButton* btnSearch = nullptr; // "查找 "
    QPushButton* btnCancelSearch = nullptr; // "取消查找"
    QTableView* lvFriend = nullptr;
    QPushButton* btnAdd = nullptr; // "增加Friend"
    QPushButton* btnModify = nullptr; // "修 改"
    QPushButton* btnDelete = nullptr; // "删 除"

    bool Init_ByAddressRecord(int AFriendKind, const TAddressRecord& AOldAddress);
    bool Init_ByFriendID(int AFriendKind, int AOldFriendID);

    int FriendKind() const { return FFriendKind; }
    int RowCount() const { return FFriendList->Count(); }
    TJxcFriend* GetSelectedFriend() const;
    int GetSelectedFriendID() const;
    TAddressRecord GetSelectedAddressRecord() const;
    // Rebuilds the rows from the cache with the key.
    void BuildList(const QString& AKey);

    void btnSearchClick();
    void btnCancelSearchClick();
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();

protected:
    bool CheckAndSave() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void SetFriendKind(int AFriendKind);
    void ShowCount();
    void SelectRow(int ARow);

    int FFriendKind = fkJxcCustomer;
    std::unique_ptr<TJxcFriendList> FFriendList;
    TJxcFriendAddressModel* FModel = nullptr;
};

class TJxcDlgSelectFriendAddress_UI {
public:
    TJxcDlgSelectFriendAddress_UI() = delete;
    // On OK the selected friend's address goes to ANewAddress.
    static bool Show_ForAddressRecord(
        QWidget* AOwner, int AFriendKind, TAddressRecord& ANewAddress, const TAddressRecord& AOldAddress);
    // Installs the picker the waybill frames call (TFriendAddressPicker).
    static void Install();
};

// The memo beside the document lists: one friend's summary, with a button
// to modify that friend.
class TJxcFrameFriendMemo : public TBaseFrameDataMemo {
    Q_OBJECT
public:
    explicit TJxcFrameFriendMemo(QWidget* AParent = nullptr);

    QToolButton* btnModifyFriend = nullptr; // "修改Friend"

    int FriendKind() const { return FFriendKind; }
    void SetFriendKind(int AFriendKind);
    int FriendID() const { return FFriendID; }
    // Empties the memo and shows the cached friend (nothing for an
    // uncached key).
    void Display_ByFriendID(int AFriendID);
    void btnModifyFriendClick();

protected:
    void Display_Current() override;

private:
    int FFriendKind = fkJxcCustomer;
    int FFriendID = 0;
};
