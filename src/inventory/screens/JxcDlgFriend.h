#pragma once
// The customer / supplier dialog: adds or modifies one friend. The kind
// decides every caption and message word. Before saving it warns when the
// phone numbers typed are already held by another friend of the same kind,
// and it writes a business-log record when the logged texts changed.

#include "address/AddressRecord.h"
#include "inventory/model/JxcFriend.h"
#include "ui/BaseDlgOKCancel.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TFrameGroupComboBox;

class TJxcDlgFriend : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgFriend(QWidget* AOwner = nullptr);
    explicit TJxcDlgFriend(TBySender ASender);

    QLineEdit* EditFriendName = nullptr;
    QLineEdit* EditAddress = nullptr;
    QLineEdit* EditPostCode = nullptr;
    QLineEdit* EditContactName = nullptr;
    QLineEdit* EditPhoneNumbers = nullptr;
    QLineEdit* EditFriendIDString = nullptr;
    QTabWidget* PageControl = nullptr;
    QPlainTextEdit* MemoRemark = nullptr;
    QLineEdit* EditQQNumber = nullptr;
    QLineEdit* EditAliwangwang = nullptr;
    QLineEdit* EditWeChatNumber = nullptr;
    QLineEdit* EditEmail = nullptr;
    QLineEdit* EditWebsite = nullptr;
    QLineEdit* EditCreationDateTime = nullptr;
    QLineEdit* EditCreatorEmployeeName = nullptr;
    QLineEdit* EditUpdateDateTime = nullptr;
    QLineEdit* EditFriendIDString2 = nullptr;
    QLabel* lblGroupName = nullptr;
    TFrameGroupComboBox* frmGroup = nullptr;
    QPushButton* btnPasteAddress = nullptr;
    QPushButton* btnCopyAddress = nullptr;

    bool Init_ForAdd(int AFriendKind, int AGroupID, const QString& APhoneNumber);
    bool Init_ForModify(int AFriendID, bool AForRemark);

    int FriendKind() const { return FFriendKind; }
    void SetFriendKind(int AFriendKind);
    TGroupKind GroupKind() const;
    bool IsAdding() const { return FFriendID == 0; }
    bool IsModifying() const { return FFriendID > 0; }
    // The stored key after a successful save.
    int SavedFriendID() const { return FRecord.FriendID; }

    // The edits as an address: the friend name is the company, the contact
    // the name. Writing fills the five edits.
    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);
    // "粘贴": an address recognised in pasted text fills the edits.
    void btnPasteAddressClick();
    // "复制": the address to the clipboard.
    void btnCopyAddressClick();

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void Build();
    void DataSetToControl();
    void ControlToDataSet();
    void ShowFriendIDString();

    int FFriendID = 0;
    int FFriendKind = fkJxcCustomer;
    TJxcFriend FRecord;
};

class TJxcDlgFriend_UI {
public:
    TJxcDlgFriend_UI() = delete;
    // The new friend's key (attached to JxcFriendList()), 0 on Cancel.
    static int Show_ForAdd(QObject* ASender, int AFriendKind, int AGroupID = 0);
    static int Show_ForAdd(QObject* ASender, int AFriendKind, const QString& APhoneNumber, int AGroupID);
    // False at once when the friend is not cached; true after OK (the
    // cached friend reread).
    static bool Show_ForModify(QWidget* AOwner, int AFriendID, bool AIsForRemark = false);
};
