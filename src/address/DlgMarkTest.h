#pragma once
// The dialog "大头笔(集包专用) 测试": reads the destination mark of an address
// from each courier's service and shows what came back, sets the origin
// city, and (opened from a waybill frame) adds the mark field to the frame's
// template.

#include "ui/KestDlgNoButton.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDlgMarkTest : public TKestDlgNoButton {
    Q_OBJECT
public:
    // AAddMarkField: the waybill frame's "add the mark field" (empty when
    // the dialog is opened without a frame); true when the field was added.
    explicit TDlgMarkTest(QWidget* AOwner = nullptr, std::function<bool(QWidget*)> AAddMarkField = {});

    QLineEdit* EditSender = nullptr;
    QLineEdit* EditReceiver = nullptr;
    QLineEdit* EditMark = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnZto = nullptr;
    QPushButton* btnGuoTong = nullptr;
    QPushButton* btnXinFeng = nullptr;
    QPushButton* btnSetting = nullptr;
    QPushButton* btnSenderSetting = nullptr;
    QPushButton* btnAddMarkField = nullptr;
    QPushButton* btnClose = nullptr;

    void ReadMark(int ACompanyID);
    void SetSenderAddress();
    void AddMarkField();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ShowSender();
    std::function<bool(QWidget*)> FAddMarkField;
};

class TDlgMarkTest_UI {
public:
    TDlgMarkTest_UI() = delete;
    // AReceiverText empty: the sample address.
    static void Show(
        QWidget* AOwner, const QString& AReceiverText, std::function<bool(QWidget*)> AAddMarkField);
};
