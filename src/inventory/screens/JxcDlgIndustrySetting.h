#pragma once
// The inventory settings dialog "进销存设置": the shop's trade (an industry
// preset), which of the seven goods fields it uses, the remembered and agency
// price switches, and the editors of the four named sales lists kept in
// t_Large_Text. Settings are stored in the per-database settings row; open
// screens keep their columns until the program starts again.

#include "ui/BaseDlgOKCancel.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Edits one named user list of t_Large_Text, one entry per line.
class TDlgLargeTextConfig : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgLargeTextConfig(QWidget* AOwner = nullptr);

    QPlainTextEdit* Memo1 = nullptr;

    // Loads the named row (an empty memo when there is none).
    void Init_(const QString& ALargeName, const QString& AChsName);
    QString LargeName() const { return FLargeName; }

protected:
    bool CheckAndSave() override;

private:
    QString FLargeName;
};

class TDlgLargeTextConfig_UI {
public:
    TDlgLargeTextConfig_UI() = delete;
    // True when the user pressed OK and the text was stored.
    static bool Show(QWidget* AOwner, const QString& ALargeName, const QString& AChsName);
    static bool Show_For_JxcSales_TransactionMode(QWidget* AOwner);
    static bool Show_For_JxcSales_LogisticsName(QWidget* AOwner);
    static bool Show_For_JxcSales_SalesKind(QWidget* AOwner);
    static bool Show_For_JxcSales_SalesMan(QWidget* AOwner);
};

class TJxcDlgIndustrySetting : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgIndustrySetting(QWidget* AOwner = nullptr);

    QTabWidget* PageControl = nullptr;
    QListWidget* lvIndustry = nullptr; // one item per preset, the key in Qt::UserRole
    // GoodsSpec1..5, GoodsNo, BarCode in this order.
    QList<QCheckBox*> chkFields;
    QRadioButton* rbAllowInputGoodsSpecs = nullptr;
    QRadioButton* rbNotAllowInputGoodsSpecs = nullptr;
    QCheckBox* chkUseSalesHistoryPrice = nullptr;
    QCheckBox* chkUsePurchaseHistoryPrice = nullptr;
    QCheckBox* chkUseAgencyPrice = nullptr;
    QCheckBox* chkIsHideNewGoodsButton = nullptr;
    QPushButton* btnTransactionMode = nullptr;
    QPushButton* btnSalesMan = nullptr;
    QPushButton* btnLogisticsName = nullptr;
    QPushButton* btnSalesKind = nullptr;

    // The saved settings into the controls.
    void Init_();
    // The ticked fields joined by "," in the fixed order.
    QString SelectedGoodsFieldsText() const;
    // The pause before a preset's fields are ticked while the dialog is
    // shown (a visible blink); tests set 0.
    static int BlinkMilliseconds;

protected:
    bool CheckAndSave() override;
    // The first activation only: a dialog opened over this one must not
    // hand the activation back and forth with it.
    void FormActivate() override;

private:
    void Build();
    void IndustryChanged();
    void ShowFields(const QString& AFieldsText);

    int FSavedIndustryID = 0;
    QString FSavedGoodsFields;
    bool FLoading = false;
};

class TJxcDlgIndustrySetting_UI {
public:
    TJxcDlgIndustrySetting_UI() = delete;
    // True when the settings were stored.
    static bool Show(QWidget* AOwner);
};
