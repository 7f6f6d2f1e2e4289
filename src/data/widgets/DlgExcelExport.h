#pragma once
// The export dialog of the list screens: choose Excel (.xlsx) or csv, pick a
// file (a name stamped with the date and time is proposed), run the screen's
// export routine with progress texts, offer to open the result. The last
// format and folder are kept in the ini section "Export".

#include "data/SimpleMaker.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class TDataSet;
class TDlgExcelExport;

// The calling screen's export routine: writes AOutputFilePath, may report
// progress through the dialog, and sets AIsOK when the file was written.
using TExportCallBackEvent
    = std::function<void(const QString& AOutputFilePath, TDlgExcelExport* ADlgExpert, bool& AIsOK)>;

class TDlgExcelExport : public QDialog {
    Q_OBJECT
public:
    explicit TDlgExcelExport(QWidget* AParent = nullptr);
    ~TDlgExcelExport() override;

    QString FIniFilePath;
    QString LastDir;
    QString FModuleName;
    TExportCallBackEvent FEvent_Export;

    void Init(const QString& ATitle, const QString& AModuleName, TExportCallBackEvent AExportProc,
        const QString& AIniFilePath);

    TExportFileFormat GetExportFileFormat() const;
    void SetExportFileFormat(TExportFileFormat AValue);

    void LoadFromIni();
    void SaveToIni(); // unchecked: the last choices: lost, nothing typed is

    // The chosen path, "" when the save dialog was cancelled.
    QString SelectOutputFile(const QString& AHead);
    // The name SelectOutputFile proposes: head, time stamp, extension.
    QString ProposedFileName(const QString& AHead) const;
    void MsgBox_ExportOKandOpen(const QString& AFilePath);

    void DisplayProgress_Begin();
    void DisplayProgress_CurrentAndCount(int ACurrent, int ACount);
    void DisplayProgress_End();
    void DisplayProgress_Finished();
    void DisplayProgress_Percent(double APercent);
    void DisplayProgress_Text(const QString& S, unsigned ADelayTickCount);
    void HideProgressPanel();

    // The text and the pause (ms) DisplayProgress_CurrentAndCount uses.
    static QString ProgressText(int ACurrent, int ACount);
    static unsigned ProgressDelay(int ACount);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* rbXLS = nullptr;
    QRadioButton* rbCSV = nullptr;
    QLabel* pnlExporting = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void done(int r) override; // refused while an export shows progress

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void btnOKClick();
    bool Exporting() const;
};

class TExcelExport_UI {
public:
    TExcelExport_UI() = delete;
    // Runs the dialog modally; true when it closed after a successful export.
    static bool Show_DlgExport(const QString& ATitle, const QString& AModuleName,
        TExportCallBackEvent AEventProc_Export, const QString& AOptionIniFilePath);
    // An export routine writing ALayout's columns of ADataSet (both must
    // outlive the dialog) in the format chosen in the dialog.
    static TExportCallBackEvent DataSetExportProc(TDataSet& ADataSet, const TExportLayout& ALayout);
};
