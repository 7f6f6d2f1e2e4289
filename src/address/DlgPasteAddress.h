#pragma once
// The paste dialog: a text copied from anywhere is run through the address
// extracters while the user edits it; the recognised name, company,
// numbers, address and post code are shown for correction.

#include "address/AddressRecord.h"
#include "ui/BaseDlgOKCancel.h"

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

    // 1 sender, 2 receiver, 3 customer, 4 supplier.
    int Mode() const { return FMode; }
    void Init_IsSender(bool AIsSender);
    // 0 customer, 1 supplier; false for any other kind.
    bool Init_FriendKind(int AFriendKind);
    void Init_(int AMode);

    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);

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

class TDlgPasteAddress_UI {
public:
    static bool Show(QWidget* AOwner, bool AIsSender, TAddressRecord& AAddressRecord);
    static bool ShowForFriend(int AFriendKind, TAddressRecord& AAddressRecord);
};
