#pragma once
// The Cainiao account: associating it with the program (in the embedded
// browser, or by pasting the temporary code the grant page shows), renewing
// the pass, and the set-up wizard that checks the account.

#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;

class TDlgAssoVrelWinXP : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgAssoVrelWinXP(QWidget* AOwner = nullptr, bool ARenew = false);
    QLabel* lblEntrance = nullptr;
    QLineEdit* EditUrl = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnCopy = nullptr;
    QLineEdit* EditCode = nullptr;
    QPushButton* btnPaste = nullptr;
    QLabel* lblCountDown = nullptr;
    QTimer* TimerCountDown = nullptr;
    void Paste(const QString& AText);

protected:
    bool CheckAndSave() override;

private:
    void Tick();
    int FSeconds = 3;
};

class TDlgAssoVrelWinXP_UI {
public:
    TDlgAssoVrelWinXP_UI() = delete;
    static bool Show_ForFirstAsso(QWidget* AOwner);
    static bool Show_ForRenew(QWidget* AOwner);
};

class TDlgAssoVrelWin10 : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TDlgAssoVrelWin10(QWidget* AOwner = nullptr);
    ~TDlgAssoVrelWin10() override;
    QWidget* WebBrowser1 = nullptr; // null in a build without the browser
    QPlainTextEdit* MemoLog = nullptr;
    // A page finished loading: the callback address carries the code.
    void DocumentComplete(const QString& AUrl);

protected:
    void FormActivate() override;
};

class TDlgAssoVrelWin10_UI {
public:
    TDlgAssoVrelWin10_UI() = delete;
    static bool Show(QWidget* AOwner);
};

class TDlgRegisterCainiaoSteps : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TDlgRegisterCainiaoSteps(QWidget* AOwner = nullptr);
    QPlainTextEdit* MemoAccount = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsSteps = nullptr;
    QWidget* tsRenew = nullptr;
    QWidget* tsLinks = nullptr;
    QTimer* TimerDetect = nullptr;
    // "检测菜鸟账号".
    void DetectAccount();
    void Renew();

protected:
    void FormActivate() override;

private:
    void AddLine(const QString& ALine);
    void Wait(int AMs);
};

class TDlgRegisterCainiaoSteps_UI {
public:
    TDlgRegisterCainiaoSteps_UI() = delete;
    static bool Show(QWidget* AOwner);
    // Tests leave out the pauses between the account lines.
    static int& PauseMs();
};
