#pragma once
// Bank-account dialogs of bank and enterprise bills: the account panel of
// one button (TFrameBillAccount), the one- and two-party input dialogs, the
// chooser of remembered accounts of a party and the account editor.

#include "bill/model/BillNames.h"
#include "bill/printing/model/BillAccount.h"
#include "ui/BaseDlgOKCancel.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QComboBox;
class QTreeWidget;
class QToolButton;

class TFrameBillAccount : public QFrame {
    Q_OBJECT
public:
    explicit TFrameBillAccount(QWidget* AParent = nullptr);

    // Captions of the first three boxes and the party's colour; true.
    bool Init_ByConfig(const TBillAccountButtonConfig& AConfig);
    TAccountRecord AccountRecord() const;
    void SetAccountRecord(const TAccountRecord& AValue);
    const TBillAccountButtonConfig& Config() const { return FConfig; }

    void btnSelectClick();
    void btnDemoClick();
    void btnCopyClick();
    void btnClearClick();

    QLineEdit* Edits[TAccountRecord::FieldCount] = {};
    QLabel* Labels[TAccountRecord::FieldCount] = {};
    QPushButton* btnSelect = nullptr;
    QPushButton* btnDemo = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClear = nullptr;

private:
    TBillAccountButtonConfig FConfig;
};

// One account panel (ATwo false, "修改账户") or two side by side ("填写账号").
class TDlgInputBillAccount : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    TDlgInputBillAccount(QWidget* AOwner, bool ATwo);
    bool Init_(int ABillID, const TAccountRecords& AAccountRecords);
    // The kept records with the panels' contents in their places.
    TAccountRecords Result() const;
    void btnSwapClick();

    TFrameBillAccount* frmAccount1 = nullptr;
    TFrameBillAccount* frmAccount2 = nullptr;
    QPushButton* btnSwap = nullptr;

private:
    TAccountRecords FAccountRecords;
};

class TDlgInputBillAccount1_UI {
public:
    TDlgInputBillAccount1_UI() = delete;
    static bool Show(QWidget* AOwner, int ABillID, TAccountRecords& AAccountRecords);
};

class TDlgInputBillAccount2_UI {
public:
    TDlgInputBillAccount2_UI() = delete;
    static bool Show(QWidget* AOwner, int ABillID, TAccountRecords& AAccountRecords);
};

// The remembered accounts of a button's party.
class TDlgSelectBillAccount : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectBillAccount(QWidget* AOwner = nullptr);
    ~TDlgSelectBillAccount() override;
    bool Init_(int ABillID, int AButtonID, const TAccountRecord& AOldAccountRecord);
    // The accounts of the party matching the key (all for an empty key).
    void DisplayAccounts(const QString& AKey = QString());
    TBillAccount* SelectedAccount() const;
    void RefreshCaption();

    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnCopyClick();
    void DeleteChecked(bool AAll);

    QTreeWidget* lvMain = nullptr;
    QComboBox* cboKey = nullptr;
    QRadioButton* rbByName = nullptr;
    QRadioButton* rbByTime = nullptr;
    QPushButton* btnBatch = nullptr;

protected:
    bool CheckAndSave() override;
    // Down in the key box goes to the list; the mouse over the list focuses it.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Sort();
    TAccountPartyType PartyT() const;
    TBillAccountButtonConfig FButtonConfig;
};

class TDlgSelectBillAccount_UI {
public:
    TDlgSelectBillAccount_UI() = delete;
    static bool Show(QWidget* AOwner, int ABillID, TAccountRecord& ANewAccountRecord,
        const TAccountRecord& AOldAccountRecord, int AButtonID);
};

// Adds or changes one remembered account.
class TDlgBillAccount : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgBillAccount(QWidget* AOwner = nullptr);
    void SetPartyT(TAccountPartyType APartyT);
    bool Init_ForAdd(TAccountPartyType APartyT);
    bool Init_ForModify(int AAccountID);
    int NewAccountID = 0;

    QLineEdit* Edits[TAccountRecord::FieldCount] = {};
    QPlainTextEdit* memRemark = nullptr;

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    TAccountRecord EditedRecord() const;
    TAccountPartyType FPartyT = TAccountPartyType::ptZero;
    int FModifyingID = 0;
};

class TDlgBillAccount_UI {
public:
    TDlgBillAccount_UI() = delete;
    // The new account's key; 0 when cancelled.
    static int Show_Add(QWidget* AOwner, TAccountPartyType APartyT);
    static bool Show_Modify(QWidget* AOwner, int AAccountID);
};
