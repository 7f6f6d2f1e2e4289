#pragma once
// The export of one document to an Excel file: notes on the templates, a
// button that opens the template folder, and "确定，继续导出", which asks for
// the file and fills it from the template (TJxcOrderToExcelRun). The dialog
// closes only when the export was done.
//
// TJxcOrderToExcelSetup::Register() installs the openers into the sales,
// purchase, quotation and return dialogs' "更多功能..." menus.

#include "inventory/documents/model/JxcOrderToExcel.h"
#include "ui/BaseDlgOKCancel.h"

class QLabel;
class QPushButton;
class TDataSet;

class TJxcDlgOrderToExcel : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgOrderToExcel(QWidget* AOwner = nullptr);
    ~TJxcDlgOrderToExcel() override;

    QLabel* lblNote = nullptr;
    QPushButton* btnOpenTemplateDir = nullptr; // "打开Excel模板目录"
    QPushButton* btnOpenTemplateDir2 = nullptr;

    // The caller's data sets, not owned: the master on the document's row.
    bool Init(TJxcOrderToExcel_WorkScene AWorkScene, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
    bool Sub_Export();
    bool Check_TemplateFile();
    QString ExportedFilePath() const { return m_exported; }

protected:
    bool CheckAndSave() override;

private:
    void OpenTemplateFolder();

    TJxcOrderToExcel_WorkScene FWorkScene = TJxcOrderToExcel_WorkScene::wsSales;
    TDataSet* FDataSetMaster = nullptr;
    TDataSet* FDataSetDetail = nullptr;
    QString m_exported;
};

class TJxcDlgOrderToExcel_UI {
public:
    TJxcDlgOrderToExcel_UI() = delete;
    // True when the export was done.
    static bool Show_ByDataSet(QWidget* AOwner, TJxcOrderToExcel_WorkScene AScene, TDataSet* AMasterDataSet,
        TDataSet* ADetailDataSet);
    static bool Show_BySalesDataSet(QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
    static bool Show_ByPurchaseDataSet(QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
    static bool Show_ByQuotationDataSet(QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
    static bool Show_ByReturnDataSet(QWidget* AOwner, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
};

class TJxcOrderToExcelSetup {
public:
    TJxcOrderToExcelSetup() = delete;
    static void Register();
};
