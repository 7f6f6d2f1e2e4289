#pragma once
// Address panels: one side's five edits with their buttons
// (TFrameAddressRecord1), a sender and a receiver panel side by side with a
// swap button (TFrameAddressRecord2), and the dialog "填写面单"
// (TDlgInputAddress) that carries the goods texts through unchanged.

#include "address/AddressRecord.h"
#include "ui/BaseDlgOKCancel.h"
#include "utils/text/BLL_Type.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrameAddressRecord1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAddressRecord1(QWidget* AParent = nullptr);

    QLabel* lblName = nullptr;
    QLabel* lblDetailedAddress = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditDetailedAddress = nullptr;
    QLineEdit* EditCompanyName = nullptr;
    QLineEdit* EditPhoneMobileNo = nullptr;
    QLineEdit* EditPostCode = nullptr;
    QPushButton* btnSelectAddress = nullptr;
    QPushButton* btnClearAddress = nullptr;
    QPushButton* btnPasteAddress = nullptr;
    QPushButton* btnCopyAddress = nullptr;
    QPushButton* btnInputDemo = nullptr;

    TSenderOrReceiver SenderOrReceiver() const { return FSenderOrReceiver; }
    void SetSenderOrReceiver(TSenderOrReceiver AValue);
    bool IsSender() const { return FSenderOrReceiver == TSenderOrReceiver::srSender; }
    void SetIsSender(bool AValue);
    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);

    bool Sub_SelectAddress();
    bool Sub_PasteAddress();
    void Sub_ClearAddress();
    void Sub_CopyAddress();
    void Sub_InputDemo();

signals:
    // The user typed in one of the boxes or took an address from the book
    // or a paste with 确定 (not a change the program made, nor a button's
    // one-click fill or clearing).
    void ChangedByUser();

private:
    void FocusNameAtEnd();
    TSenderOrReceiver FSenderOrReceiver = TSenderOrReceiver::srReceiver;
};

class TFrameAddressRecord2 : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAddressRecord2(QWidget* AParent = nullptr);

    QWidget* pnlSender = nullptr;
    QWidget* pnlMiddle = nullptr;
    QWidget* pnlReceiver = nullptr;
    QWidget* pnlSwapAddress = nullptr;
    QPushButton* btnSwapAddress = nullptr;
    TFrameAddressRecord1* frmSender = nullptr;
    TFrameAddressRecord1* frmReceiver = nullptr;

    TAddressRecord SenderAddress() const;
    void SetSenderAddress(const TAddressRecord& AValue);
    TAddressRecord ReceiverAddress() const;
    void SetReceiverAddress(const TAddressRecord& AValue);
    bool AllowSwapAddress() const;
    void SetAllowSwapAddress(bool AValue);
    void SwapAddress();

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
};

struct T_ExpressAddressAndGoodsInfo {
    TAddressRecord SenderAddress;
    TAddressRecord ReceiverAddress;
    QString GoodsContent;
    QString GoodsPackageCount;
    QString Remark1;
};

class TDlgInputAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgInputAddress(QWidget* AOwner = nullptr);

    QWidget* pnlSenderReceiver = nullptr;
    QWidget* pnlEditOther = nullptr;
    QLineEdit* EditGoodsContent = nullptr;
    QLineEdit* EditGoodsPackageCount = nullptr;
    QLineEdit* EditRemark1 = nullptr;
    TFrameAddressRecord2* frmSenderReceiver = nullptr;

    T_ExpressAddressAndGoodsInfo ExpressAddressAndGoodsInfo() const;
    void SetExpressAddressAndGoodsInfo(const T_ExpressAddressAndGoodsInfo& AValue);

protected:
    void FormActivate() override;
};

class TDlgInputAddress_UI {
public:
    static bool Show(QWidget* AOwner, T_ExpressAddressAndGoodsInfo& AInfo);
};
