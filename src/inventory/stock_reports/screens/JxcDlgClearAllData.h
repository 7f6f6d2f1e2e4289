#pragma once
// The guarded clearing of the inventory books: a 30-second countdown during
// whose last nine seconds OK may be pressed, a second question, then the
// clearing (TJxcClearAllData, one transaction) with its progress lines.

#include "ui/BaseDlgOKCancel.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

class TJxcDlgClearAllData : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgClearAllData(QWidget* AOwner = nullptr);

    QLabel* lblCounter = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* TimerCount = nullptr;
    int FCount = 30;

    // One countdown tick (the timer's, or a test's).
    void TimerCountTimer();
    // A progress line padded to 30 ANSI columns (a Chinese character counts
    // two), so that the results stand in one column.
    static QString PadAnsi(const QString& AText, int AWidth);

protected:
    bool CheckAndSave() override;
};

class TJxcDlgClearAllData_UI {
public:
    // Asks first; true when the clearing ran and committed.
    static bool Show(QWidget* AOwner);
};

class TJxcClearDataSetup {
public:
    // The main menu's "清空进销存数据".
    static void Register();
};
