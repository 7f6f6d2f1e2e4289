#pragma once
// "导入商品资料": the user opens a sheet filled from our template, sees it,
// and imports it. The import runs in a frame laid over the window that
// shows the row being read; one report closes the run.

#include "ui/BaseFormSizable.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;
class TTextRowsModel;

enum TImportKind { ikJxcGoods };

class TFrameImportingExcel_Base : public QWidget {
    Q_OBJECT
public:
    explicit TFrameImportingExcel_Base(QWidget* AParent = nullptr);
    // The sheet: the title row, then one row per record (not owned).
    const QList<QStringList>* FDataSet = nullptr;
    int FSuccessCount = 0;
    int FRepeatCount = 0;
    int FFailedCount = 0;
    QLabel* lblStatus = nullptr;

    // True when an import ran (the caller's list then reloads).
    virtual bool Sub_ImportAllRecords() { return false; }
    // Shows the text and lets it paint (the import runs on this thread).
    void DisplayStatus(const QString& AText);
    void DisplayStatus_CurrentRecordNo(int ARecordNo, int ACount);
    void DisplayStatus_Finished();
    void MsgBox_Finished(const QString& AReport);
    // Every name of AColumnNames ("a | b, c") a title of the sheet; else
    // the missing ones are named in an error box and false.
    bool Check_RequiredColumns(const QString& AColumnNames);
};

class TFrameImportingExcel_JxcGoods : public TFrameImportingExcel_Base {
    Q_OBJECT
public:
    using TFrameImportingExcel_Base::TFrameImportingExcel_Base;
    bool Sub_ImportAllRecords() override;
};

class TFormImportExcel : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormImportExcel(QWidget* AOwner = nullptr);
    ~TFormImportExcel() override;

    TImportKind FKind = ikJxcGoods;
    bool FIsImported = false;
    QToolButton* btnOpenExcel = nullptr;
    QToolButton* btnImport = nullptr;
    QToolButton* btnDownloadTemplate = nullptr;
    // Shows the sheet read (its first row as titles) without a copy of it.
    QTableView* grdExcel = nullptr;

    void Init(TImportKind AKind);
    // Reads the sheet ("Sheet1", else the first) and shows it; false with
    // the reason shown when it cannot be read or has no rows.
    bool OpenExcelFile(const QString& AFilePath);
    bool IsSheetOpen() const { return FRows.size() > 1; }
    // Runs the importer; the window closes with OK when it ran.
    void ImportNow();
    // Writes the template to AFilePath and offers to open it.
    [[nodiscard]] bool DownloadTemplateTo(const QString& AFilePath);

private:
    void btnOpenExcelClick();
    void btnDownloadTemplateClick();
    QList<QStringList> FRows;
    TTextRowsModel* FRowsModel = nullptr;
};

class TFormImportExcel_UI {
public:
    TFormImportExcel_UI() = delete;
    static bool Show(QWidget* AOwner, TImportKind AKind);
    // True when an import ran, so the caller reloads its goods.
    static bool Show_ForJxcGoods(QWidget* AOwner);
};

class TJxcImportGoodsSetup {
public:
    TJxcImportGoodsSetup() = delete;
    // The goods list's "导入商品资料" and the main menu's "从Excel文件中导入商品信息".
    static void Register();
};
