#pragma once
// The update's windows: the package download ("下载升级包") and the
// replacer's window ("软件升级，请稍候..."), which the program shows when it
// was started as "_TempUpdate/_Main MasterExeName=<program>".

#include "app/FlashUpdate.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TDlgDownloadUpdateZipFile : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDownloadUpdateZipFile(QWidget* AOwner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Both trimmed; true when both are set and the local file is gone.
    bool Init(const QString& ARemoteZipUrl, const QString& ALocalZipPath);

protected:
    void reject() override;

private:
    void Timer1Timer();
    QString FRemoteURL;
    QString FLocalFilePath;
    bool FDownloading = false;
};

class TDlgDownloadUpdateZipFile_UI {
public:
    TDlgDownloadUpdateZipFile_UI() = delete;
    static bool Show(const QString& ARemoteZipUrl, const QString& ALocalZipPath);
};

class TDlgReplaceMaster : public QDialog {
    Q_OBJECT
public:
    // AUpdateDir: the replacer's own folder.
    TDlgReplaceMaster(const QString& AUpdateDir, const QString& AMasterExeName, QWidget* AOwner = nullptr);
    ~TDlgReplaceMaster() override;

    QLabel* lblNow = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* TimerReplace = nullptr;
    int FTimerTickCount = 0;

    TReplaceMasterSteps& Steps() { return *FSteps; }
    [[nodiscard]] bool DoUpdate_01_CheckFiles();
    [[nodiscard]] bool DoUpdate_04_ReplaceFiles();
    void DisplayHint(const QString& AHint, int AWaitTickCount);

    // What starts the updated program (tests record instead).
    static void SetProgramStarter(std::function<bool(const QString& AProgram)> AStarter);

private:
    void TimerReplaceTimer(); // unchecked: a refusal the function tells the user itself
    std::unique_ptr<TReplaceMasterSteps> FSteps;
};

// The replacer's part of TxFlashUpdateForMain: runs the replacer window for
// this process (its folder is the program's folder); the exit code, 0.
int Show_DlgReplaceMaste(const QString& AMasterExeName);

// Wires the update road to the download window and to ending the program.
void InstallUpdateWindows();
