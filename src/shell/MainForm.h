#pragma once
// The program's one main window. Creating it runs the whole start-up in
// its fixed order (TMainFormStartup holds the steps); a refused start (too
// little disk space, no database client library, no connection, no login)
// leaves the window unshown, and RunMainForm then ends the program without
// running the event loop. Closing it records the run and closes the
// database; destroying it writes the options file and frees the
// process-wide objects, after a refused start as well.
//
// Layout from the top: the menu bar, the banner area (65 px), the module
// tab strip, the module windows, the status bar (24 px).

#include "utils/text/DateTimeValue.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QCloseEvent;
class QEvent;
class QResizeEvent;
class QShowEvent;
class QStackedWidget;
class QTimer;
class TDmMainMenu;
class TFrameStatusBar;
class TFrameTabs;
class TModuleStackHost;
class TMainFormMaintenance;
class TRightTimer;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up; see IsRefused.
    explicit TMainForm(QWidget* AParent = nullptr);
    ~TMainForm() override;

    static constexpr int DesignClientWidth = 1150;
    static constexpr int DesignClientHeight = 597;
    static constexpr int MinWidth = 800;
    static constexpr int MinHeight = 500;
    static constexpr int TopWebHeight = 65;
    static constexpr int StatusBarHeight = 24;

    // The top banner (TFrameTopWeb).
    QWidget* frmTopWeb = nullptr;
    TFrameTabs* frmTabs = nullptr;
    // The module windows, one page each, under the tab strip.
    QStackedWidget* stkModules = nullptr;
    TFrameStatusBar* frmStatusBar = nullptr;
    TDmMainMenu* dmMainMenu = nullptr;
    // Fires once at every whole hour for the timed backup.
    TRightTimer* TimerBackup = nullptr;
    // The update folder's clean-up, the LAN master's server and report,
    // the backups and their menu items.
    TMainFormMaintenance* Maintenance = nullptr;

    // The start was refused: the window must not be shown.
    bool IsRefused() const { return FRefused; }
    // From the end of the start-up until the first activation.
    bool IsFirstActive() const { return FIsFirstActive; }
    // The close steps ran.
    bool IsClosed() const { return FClosed; }

    // The first activation opens the start module (later calls do nothing).
    void FormActivate();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // The start-up in order; false = refuse.
    [[nodiscard]] bool FormCreate();
    void CreateParts();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void TimerBackupRightTimer(TDateTime ARightDateTime);
    void FitNormalFrameOnce();

    std::unique_ptr<TModuleStackHost> FModuleHost;
    bool FRefused = false;
    bool FIsFirstActive = false;
    bool FShown = false;
    bool FClosed = false;
    bool FFittedInFrame = false;
    // The normal size a window maximised before it was fitted gets back.
    QSize FAwaitedNormalSize;
};

// Creates the main window; unless its start was refused, shows it and runs
// the event loop until it closes. The loop's exit code, 1 for a refused
// start, 0 for a start ended by SIGTERM or SIGINT (which also close the
// running window, see TerminationSignals.h).
//
// Test hook: with the environment variable PP_EXIT_AFTER_SHOWN_MS set to a
// number of milliseconds, the window closes itself (through the ordinary
// close) that long after it was shown, so a script or test can start the
// real program and see it end cleanly. With PP_SHOWN_MARK_FILE set to a
// path, that file is written (the process id) once the first window (the
// login dialog or the main window) is shown on the screen.
int RunMainForm();
