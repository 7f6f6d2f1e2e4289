#pragma once
// The windows that bring customers in from elsewhere. While an import runs
// its frame covers the window and shows one status line.

#include "ui/BaseFormSingle_WithTopToolBar.h"

#include <QWidget>

class QLabel;
class QPushButton;
struct TImportResult;

class TBaseFrameImportFromFdb : public QWidget {
    Q_OBJECT
public:
    explicit TBaseFrameImportFromFdb(QWidget* AParent = nullptr);
    QLabel* lblStatus = nullptr;
    // Shows the text and lets it paint (the import runs on this thread).
    void DisplayStatus(const QString& ATitle);
};

class TFrameMovingReceiverToCustomer : public TBaseFrameImportFromFdb {
    Q_OBJECT
public:
    using TBaseFrameImportFromFdb::TBaseFrameImportFromFdb;
    // Runs the conversion and shows its summary; true when it was committed.
    bool Sub_Import();
};

class TFormMoveReceiverToCustomer : public TBaseFormSingle {
    Q_OBJECT
public:
    explicit TFormMoveReceiverToCustomer(QWidget* AOwner = nullptr);
    QLabel* lblCount = nullptr;
    QPushButton* btnStart = nullptr;
    void btnStartClick();

private:
    QWidget* FIntro = nullptr;
};

class TFormMoveReceiverToCustomer_UI {
public:
    static bool Show(QWidget* AOwner);
};

// Merging another data file of this program (several single-user
// installations becoming one LAN installation).
class TFrameImportingFromSingleVersion : public TBaseFrameImportFromFdb {
    Q_OBJECT
public:
    using TBaseFrameImportFromFdb::TBaseFrameImportFromFdb;
    // Runs the merge and shows its summary or the error; true when it ran.
    bool Sub_Import(const QString& ASourcePath, const QString& ACurrentPath);
};

// Importing a data file of the sibling inventory product.
class TFrameImportingQc : public TBaseFrameImportFromFdb {
    Q_OBJECT
public:
    using TBaseFrameImportFromFdb::TBaseFrameImportFromFdb;
    bool Sub_Import(const QString& ASourcePath);
};

// Importing the customers and goods of the old sales module; its tables
// may be in the current data file itself.
class TFrameImportingSales : public TBaseFrameImportFromFdb {
    Q_OBJECT
public:
    using TBaseFrameImportFromFdb::TBaseFrameImportFromFdb;
    bool Sub_Import(const QString& ASourcePath, const QString& ACurrentPath);
};

// A window that asks for a data file and imports it at once.
class TFormImportFromFdbFile : public TBaseFormSingle {
    Q_OBJECT
public:
    TFormImportFromFdbFile(QWidget* AOwner, const QString& ACaption, const QString& AIntro,
        const QString& ADialogPath, const QString& ADialogTitle);
    QPushButton* btnOpen = nullptr;
    void btnOpenClick();
    // The chosen file imported; closes with OK when it ran.
    void ImportFile(const QString& APath);

protected:
    virtual bool RunFrame(const QString& APath) = 0;

private:
    QWidget* FIntro = nullptr;
    QString FDialogPath;
    QString FDialogTitle;
};

class TFormImportSingleVersion : public TFormImportFromFdbFile {
    Q_OBJECT
public:
    explicit TFormImportSingleVersion(QWidget* AOwner = nullptr);

protected:
    bool RunFrame(const QString& APath) override;
};

class TFormImportFromQc : public TFormImportFromFdbFile {
    Q_OBJECT
public:
    explicit TFormImportFromQc(QWidget* AOwner = nullptr);

protected:
    bool RunFrame(const QString& APath) override;
};

class TFormImportSales : public TFormImportFromFdbFile {
    Q_OBJECT
public:
    explicit TFormImportSales(QWidget* AOwner = nullptr);

protected:
    bool RunFrame(const QString& APath) override;
};

class TFormImportFromSales_UI {
public:
    static bool Show(QWidget* AOwner);
};

class TFormImportFormSingleVersion_UI {
public:
    static bool Show(QWidget* AOwner);
};

class TFormImportFromQc_UI {
public:
    static bool Show(QWidget* AOwner);
};

class TJxcImportDataSetup {
public:
    // The main menu's "将快递收件人 导入为 客户资料" and
    // "导入免费版单机版（收件人地址、客户、供应商、商品）" and the sibling
    // product's "导入Qc进销存数据（收件人地址、客户、供应商、商品）", and
    // "导入销售模块数据（收件人地址、客户、商品）".
    static void Register();
};
