#pragma once
// The paste dialog: a text copied from anywhere is run through the address
// extracters while the user edits it; the recognised name, company,
// numbers, address and post code are shown for correction.

#include "address/AddressRecord.h"
#include "ui/BaseDlgOKCancel.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDlgPasteAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgPasteAddress(QWidget* AOwner = nullptr);

    QWidget* pnlMemo = nullptr;
    QPlainTextEdit* MemoText = nullptr;
    QPushButton* btnPaste = nullptr;
    QPushButton* btnClear = nullptr;
    QWidget* pnlNotice = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblPickerName = nullptr;
    QLabel* ImageHeader = nullptr;
    QLineEdit* EditReceiverName = nullptr;
    QLineEdit* EditReceiverDetailedAddress = nullptr;
    QLineEdit* EditReceiverCompanyName = nullptr;
    QLineEdit* EditReceiverPhoneMobileNo = nullptr;
    QLineEdit* EditReceiverPostCode = nullptr;
    // What of the pasted text no field holds: shown, so nothing is lost unseen.
    QLineEdit* EditRemark = nullptr;

    // 1 sender, 2 receiver, 3 customer, 4 supplier.
    int Mode() const { return FMode; }
    void Init_IsSender(bool AIsSender);
    // 0 customer, 1 supplier; false for any other kind.
    bool Init_FriendKind(int AFriendKind);
    void Init_(int AMode);

    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);
    // "其余文字" as the user left it.
    QString Remark() const;

    // Runs the extracters on the memo text (see the header).
    void Recognize();
    void btnPasteClick();
    void btnClearClick();

protected:
    bool CheckAndSave() override;
    void FormShow() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    int FMode = 2;
};

// Customers and suppliers belong to the inventory model, above this
// library; it installs at start-up how a pasted address becomes one.
struct TPasteAddressFriendHooks {
    // Inserts a customer (kind 0) or supplier (kind 1) made from the
    // address; the new FriendID, 0 on failure.
    std::function<int(int AFriendKind, const TAddressRecord& AAddressRecord)> InsertFriend;
    // Adds the new friend to the global customer and supplier cache.
    std::function<void(int AFriendID)> AttachNewFriend;
    // Whether the address fits the customer or supplier columns; otherwise
    // false with the field named in AErrorText.
    std::function<bool(const TAddressRecord& AAddressRecord, QString& AErrorText)> CheckFits;
};

class TDlgPasteAddress_UI {
public:
    static bool Show(QWidget* AOwner, bool AIsSender, TAddressRecord& AAddressRecord);
    // The same, and ARemark: "其余文字", for the caller to keep.
    static bool Show(QWidget* AOwner, bool AIsSender, TAddressRecord& AAddressRecord, QString& ARemark);
    static bool ShowForFriend(int AFriendKind, TAddressRecord& AAddressRecord);
    // A customer or supplier from a pasted address (the name becomes the
    // company when that is empty): the new FriendID, 0 when cancelled, not
    // saved, or no inventory model is installed.
    static int ShowForAddFriend(int AFriendKind);
    static void SetFriendHooks(TPasteAddressFriendHooks AHooks);
    static const TPasteAddressFriendHooks& FriendHooks();
};
