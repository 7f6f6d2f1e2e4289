#pragma once
// The dialogs of the electronic-waybill frame: printer and copies before a
// print (TDlgSelectEwbPrinter), the numbers and pictures after it
// (TDlgEwbSuccess), the sender-address correction the Cainiao account asks
// for, and the broken-up addresses of the current content.

#include "ewb/model/EwbActions.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"
#include "utils/widgets/TypedEdit.h"

#include <QTemporaryFile>

#include <memory>

class QCheckBox;
class QFrame;
class TFrameAdjustTextOffset;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTextBrowser;

class TDlgSelectEwbPrinter : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgSelectEwbPrinter(QWidget* AOwner = nullptr);

    QComboBox* cboPrinter = nullptr;
    QPushButton* btnProperty = nullptr;
    QGroupBox* grpOffset = nullptr;
    QFrame* pnlAdjustOffset = nullptr;
    TFrameAdjustTextOffset* frmOffset = nullptr;
    QLineEdit* EditHorOffset = nullptr;
    QLineEdit* EditVerOffset = nullptr;
    QGroupBox* grpBasicCopies = nullptr;
    TTypedSpinBox* EditBasicCopies = nullptr;
    QRadioButton* rbMasterAll = nullptr;
    QRadioButton* rbMasterChild = nullptr;
    QLabel* lblCopiesNotice_MutipleEwbNos = nullptr;
    QGroupBox* grpNeedLogo = nullptr;
    QCheckBox* cbxNeedLogo = nullptr;

    void Init_ForManual(int ATemplateID, int ACopies, TMutiplePackageMode AMode);
    // Height for the groups shown, at least 360: no empty band, no group
    // squeezed when the copies offer their choices.
    void FitHeight();
    int Copies() const;
    TMutiplePackageMode PackageMode() const;

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void CopiesChanged();
    int FTemplateID = 0;
};

class TDlgSelectEwbPrinter_UI {
public:
    TDlgSelectEwbPrinter_UI() = delete;
    // Printer, copies and package mode; false on Cancel or without a printer.
    static bool Show_ForManual(QWidget* AOwner, int ATemplateID, TMutiplePackageMode& AMode, int& ACopies);
    // Tests answer instead of the dialog (null: the dialog).
    using TRunner = std::function<bool(int ATemplateID, TMutiplePackageMode& AMode, int& ACopies)>;
    static TRunner& Runner();
};

class TDlgEwbSuccess : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgEwbSuccess(QWidget* AOwner = nullptr);

    QLabel* lblText = nullptr;
    // The program's browser view; a plain page view when no browser is installed.
    QWidget* WebBrowser1 = nullptr;
    QPushButton* btnSaveJpg = nullptr;
    // The page as text (what the user reads).
    QString PageText() const;

    bool Init_(int ATemplateID, const TAddressRecord& AReceiverAddress,
        const TEwbMasterAction_OutputRecords& ARecords);
    QStringList CopyText(int AIndex) const { return AIndex == 1 ? FText1 : FText2; }
    // A copy link of the page: its text to the clipboard, then closed as confirmed.
    void OpenLink(const QUrl& AUrl);

private:
    void SaveJpg(); // unchecked: told inside
    int FTemplateID = 0;
    TEwbMasterAction_OutputRecords FEwbRecords;
    QStringList FText1;
    QStringList FText2;
    QString FHtml;
    std::unique_ptr<QTemporaryFile> m_pageFile;
};

class TDlgEwbSuccess_UI {
public:
    TDlgEwbSuccess_UI() = delete;
    static bool Show(QWidget* AOwner, int ATemplateID, const TEwbMasterAction_OutputRecords& ARecords,
        const TAddressRecord& AReceiverAddress);
};

class TDlgCorrectCainiaoSenderAddress : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgCorrectCainiaoSenderAddress(QWidget* AOwner = nullptr);
    QLineEdit* EditOldAddress = nullptr;
    QComboBox* cboNewAddress = nullptr;
    QLabel* lblCountHint = nullptr;
    void Init_(int ATemplateID, const QString& AOldAddress);
};

class TDlgCorrectCainiaoSenderAddress_UI {
public:
    TDlgCorrectCainiaoSenderAddress_UI() = delete;
    static bool Show(QWidget* AOwner, int ATemplateID, QString& ANewAddress, const QString& AOldAddress);
};

// "电子面单内容": read-only, the toolbar's "关闭返回" closes it.
class TDlgEwbBrokenContent : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TDlgEwbBrokenContent(QWidget* AOwner = nullptr);
    void Init_ByEwbAddress(const TEwbContentRecord& ARecord);

    QPlainTextEdit* Memo1 = nullptr;
};

class TDlgEwbBrokenContent_UI {
public:
    TDlgEwbBrokenContent_UI() = delete;
    static bool Show(QWidget* AOwner, const TEwbContentRecord& ARecord);
};
