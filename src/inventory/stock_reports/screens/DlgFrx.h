#pragma once
// The small setting dialogs of the order print form: printer, page margins,
// row heights, grid columns, company heading with logos and footer terms,
// custom paper and shown fields. Each edits one template in memory and says
// whether the user confirmed; the form then saves and builds again. The
// company dialog stores on OK, through the form, with its logos and heading.

#include "inventory/stock_reports/model/FrxConfig.h"
#include "ui/BaseDlgOKCancel.h"

#include <QByteArray>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TfrxReport;

class TKestDlgSelectPrinter : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TKestDlgSelectPrinter(QWidget* AOwner = nullptr);
    QComboBox* cboPrinter = nullptr;
    // "属性(&P)...": the chosen printer becomes current and its settings open.
    QPushButton* btnProperty = nullptr;
    QString PrinterName() const;
    void SetPrinterName(const QString& AName);
};

class TKestDlgSelectPrinter_UI {
public:
    static bool Show(QWidget* AOwner, QString& APrinterName);
};

class TDlgFrxPageMargins : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxPageMargins(QWidget* AOwner = nullptr);
    QLineEdit* edtTop = nullptr;
    QLineEdit* edtBottom = nullptr;
    QLineEdit* edtLeft = nullptr;
    QLineEdit* edtRight = nullptr;
    // The paper the margins lie on (0: not known).
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;
    // "popMarginTop" focuses the top edit; the last of top/bottom/left/right found wins.
    void FocusByItemName(const QString& AItemName);

protected:
    // Each margin as typed: letters are named, never taken as 0; a margin
    // with the one opposite beyond the paper is refused naming its bound.
    bool CheckAndSave() override;
};

class TDlgFrxPageMargins_UI {
public:
    static bool Show(QWidget* AOwner, double& ATop, const QString& AItemName, double& ARight, double& ALeft,
        double& ABottom, double APaperWidthMM, double APaperHeightMM);
};

class TDlgFrxGridHeight : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxGridHeight(QWidget* AOwner = nullptr);
    // More empty rows would only print blank pages.
    static constexpr int MaxSpaceRowCount = 200;
    QComboBox* cboHeader = nullptr;
    QComboBox* cboMaster = nullptr;
    QComboBox* cboFooter = nullptr;
    QLineEdit* edtSpaceRowCount = nullptr;
    double MostCM = 0; // 0: no bound known

protected:
    bool CheckAndSave() override;
};

class TDlgFrxGridHeight_UI {
public:
    // AMostCM: the tallest row the paper holds between its margins.
    static bool Show(QWidget* AOwner, double& AHeader, int& ASpaceRowCount, double& AFooter, double& AMaster,
        double AMostCM);
};

class TDlgFrxGridWidth : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxGridWidth(QWidget* AOwner = nullptr);
    QTableWidget* grid = nullptr;
    // False when the design has no column header.
    bool Fill(const TfrxReport& AReport);
    void WriteTo(TFrxConfig_Template& ATemplate) const;
    double MostCM = 0; // the widest a column can print (0: no bound)

protected:
    // Each width cell as typed; one that does not read is named and opened.
    bool CheckAndSave() override;

private:
    QStringList m_fieldNames;
    TFrxGridColumnList m_shown; // each row as Fill showed it
    TFrxGridColumn RowColumn(int ARow) const;
};

class TDlgFrxGridWidth_UI {
public:
    static bool Show(
        QWidget* AOwner, const TfrxReport& AReport, TFrxConfig_Template& ATemplate, double AMostCM = 0);
};

class TFrameFrxCompany : public QWidget {
    Q_OBJECT
public:
    explicit TFrameFrxCompany(QWidget* AParent = nullptr);
    void Init(int ACompanyID, TJxcReportOrderKind AOrderKind);
    TFrxCompanyRecord CompanyRecord() const;
    void SetCompanyRecord(const TFrxCompanyRecord& ARecord);
    // The logo as chosen; refused files leave it as it was.
    bool LoadLogoFile(const QString& AFileName);
    QByteArray Logo;

    QLineEdit* edtCompanyName = nullptr;
    QLineEdit* edtCompanyAddr = nullptr;
    QLineEdit* edtCompanyTel = nullptr;
    QComboBox* cboReportSuffixName = nullptr;
    QLineEdit* edtFooter[5] = {};
    QLabel* imgLogo = nullptr;

private:
    void ShowLogo();
};

class TDlgFrxCompany : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxCompany(QWidget* AOwner = nullptr);
    QTabWidget* tabs = nullptr;
    TFrameFrxCompany* frames[5] = {};
    void Fill(const TFrxConfig_Template& ATemplate);

    // Stores the template as the dialog changed it, with the five logos;
    // false with the database's reason.
    using TStore = std::function<bool(const std::array<QByteArray, 5>& ALogos, QString& AError)>;

protected:
    // A refused store is told; the dialog stays open with what was typed
    // and the template keeps what it held.
    bool CheckAndSave() override;

public:
    TFrxConfig_Template* m_template = nullptr;
    TStore m_store;

private:
    std::array<TFrxCompanyRecord, 5> m_shown;
};

class TDlgFrxCompany_UI {
public:
    // AAtFooter: opened for the footer clauses, the caret in the shown
    // company's first clause rather than in its name.
    static bool Show(QWidget* AOwner, TFrxConfig_Template& ATemplate, const TDlgFrxCompany::TStore& AStore,
        bool AAtFooter = false);
};

class TDlgFrxPaperCustomSize : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxPaperCustomSize(QWidget* AOwner = nullptr);
    QLineEdit* edtWidth = nullptr;
    QLineEdit* edtHeight = nullptr;

protected:
    bool CheckAndSave() override;
};

class TDlgFrxPaperCustomSize_UI {
public:
    static bool Show(QWidget* AOwner, TFrxConfig_Template& ATemplate);
};

class TDlgFrxComponentVisible : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgFrxComponentVisible(QWidget* AOwner = nullptr);
    QList<QCheckBox*> boxes; // in the order of TFrxConfig_Template::VisibleFlags
    void Fill(const TFrxConfig_Template& ATemplate);
    void WriteTo(TFrxConfig_Template& ATemplate) const;
};

class TDlgFrxComponentVisible_UI {
public:
    static bool Show(QWidget* AOwner, TFrxConfig_Template& ATemplate);
};
