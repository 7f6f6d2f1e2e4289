#pragma once
// The dialog "大头笔(集包专用) 测试": reads one destination mark on demand from
// each courier's service for a receiver address, and shows what was sent and
// what came back, so the user can check the origin city and the address
// before relying on the mark in print.

#include "address/ChinaAddress.h"
#include "ui/KestDlgNoButton.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Adds the field "大头笔(集包专用)" to the waybill frame's template; true when
// added. The frame lives above this library, so it hands the step in.
using TTryAddMarkField = std::function<bool(QWidget* AWindow)>;

class TDlgMarkTest : public TKestDlgNoButton {
    Q_OBJECT
public:
    explicit TDlgMarkTest(QWidget* AOwner = nullptr);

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

    // An empty text keeps the sample address.
    void Init_(const QString& AReceiverText, TTryAddMarkField ATryAddMarkField);

    // One lookup for the company (10004, 10021, 10028).
    void ReadMark(int ACompanyID);
    void ShowSender();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    // The saved origin city; false while none is saved. The waybill's own
    // sender is no origin: the test shows what printing will send.
    static bool SavedSender(TDetailedAddressRecord& ASender);
    bool CheckSenderSaved();
    void SetSenderClick();
    void AddMarkFieldClick();
    TTryAddMarkField FTryAddMarkField;
};

class TDlgMarkTest_UI {
public:
    TDlgMarkTest_UI() = delete;
    // AWaybillFrame (may be null) owns the dialog; ATryAddMarkField is its
    // step for "添加大头笔打印字段" (none without a frame).
    static void Show(QWidget* AWaybillFrame, const QString& AReceiverText,
        TTryAddMarkField ATryAddMarkField = TTryAddMarkField());
};
