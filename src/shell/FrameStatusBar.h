#pragma once
// The main window's status bar: free text, the deployment role with the
// master's address, the current user and a clock that follows the minute.

#include "utils/widgets/Frame.h"

#include <QList>
#include <QString>

class QLabel;
class QResizeEvent;
class QStatusBar;
class QTimer;

class TFrameStatusBar : public TFrame {
    Q_OBJECT
public:
    explicit TFrameStatusBar(QWidget* AParent = nullptr);
    ~TFrameStatusBar() override;

    // Working offline is normal: the template download says so once in the
    // main window's first panel, and takes it back when the maker's service
    // answers again.
    static void Install();

    static constexpr int PanelCount = 5;
    static constexpr int ClockIntervalMs = 300;
    static constexpr int DesignHeight = 24;

    // The bar and its panels (labels on the bar, in order): 0 free text
    // (takes the width the others leave), 1 role, 2 user, 3 clock, 4 spare.
    QStatusBar* StatusBar1 = nullptr;
    // Runs Display_CurrentDateTime every 300 ms.
    QTimer* FTimerClock = nullptr;

    QLabel* Panel(int AIndex) const;
    // "" outside the panels.
    QString PanelText(int AIndex) const;

    // Panel 1: "单机版", "主机版，主机IP：<ip>", "分机版，主机IP：<ip>", or
    // empty for the maker (and without the application object).
    void Display_AppDeployment();
    // Panel 2: "当前用户：<name>".
    void Display_CurrentUser();
    // Panel 3: "yyyy-mm-dd hh:nn" and the Chinese weekday.
    void Display_CurrentDateTime();
    // Panel 0.
    void Display_Main(const QString& AText);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QList<QLabel*> FPanels;
};

// The main window's status bar (null outside the program's run); the slot is
// the global itself, for the main window and for tests.
TFrameStatusBar* FrameStatusBar();
TFrameStatusBar*& FrameStatusBarSlot();
