// The bank forms (bill kinds 2001-2004, 2021, 2022) and the enterprise bills
// (3001, 3003): modal windows around one printable leaf, with the account
// buttons of the kind, and the bill-record screen behind "打印记录".
#pragma once

#include "bill/printing/BillPrintFormParts.h"
#include "ui/BaseFormSizable.h"

class QAction;
class QMenu;
class QToolButton;
class TFrameBillForBusiness;
class TFrameBillWithAccount;
class TFrameGeneralMenuTree;

// What both forms share: the layout, the left tree with the records folder,
// and the template kept saved when the user leaves.
class TFormPrintAccountBillBase : public TBaseFormSizable {
    Q_OBJECT
public:
    TFormPrintAccountBillBase(QWidget* AOwner, TFrameBillForBusiness* AFrame);

    TBillPrintFormParts Parts;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    QMenu* PopupMenu_Left = nullptr;
    QAction* mnuTrackFolder = nullptr;
    QAction* mnuTrack = nullptr;
    QFrame* StatusBar1 = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnAccount1 = nullptr;
    QToolButton* btnAccount2 = nullptr;
    QToolButton* btnDesign = nullptr;
    QToolButton* btnInputAccount = nullptr;
    QToolButton* btnClose = nullptr;

    TFrameBillWithAccount* Frame() const { return FFrame; }
    // "岚杉打印 - %s": the kind's name without "银行", ending in "打印".
    static QString MakeCaption(const QString& ABillName);

protected:
    // Sets kind and its last (or first) template, the account buttons and
    // the captions; false for an unknown kind.
    bool InitFrame(int ABillID);
    void FormCreate_Finish() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void changeEvent(QEvent* AEvent) override;
    void SaveWhenLeaving(); // unchecked: told inside

    TFrameBillWithAccount* FFrame = nullptr;
};

class TFormPrintBank : public TFormPrintAccountBillBase {
    Q_OBJECT
public:
    explicit TFormPrintBank(QWidget* AOwner = nullptr);
    bool Init_ByBillID(int ABillID);

    class TFrameBillForBank* frmBank = nullptr;
    QToolButton* btnPrintQuicklyThenClose = nullptr;
};

class TFormPrintEnterpriseBill : public TFormPrintAccountBillBase {
    Q_OBJECT
public:
    explicit TFormPrintEnterpriseBill(QWidget* AOwner = nullptr);
    bool Init_ByBillID(int ABillID);

    class TFrameBillForEnterprise* frmBill = nullptr;
    QToolButton* btnSelectSender = nullptr;
    QToolButton* btnSelectReceiver = nullptr;
    QToolButton* btnInputAddress = nullptr;
    QToolButton* btnPasteReceiver = nullptr;
    QToolButton* btnPrintQuickly = nullptr;
};

class TFormPrintBank_UI {
public:
    TFormPrintBank_UI() = delete;
    // False when the kind has no template and none could be downloaded.
    static bool Show_ByBillID(QWidget* AOwner, int ABillID);
};

class TFormPrintEnterpriseBill_UI {
public:
    TFormPrintEnterpriseBill_UI() = delete;
    static bool Show_ByBillID(QWidget* AOwner, int ABillID);
};
