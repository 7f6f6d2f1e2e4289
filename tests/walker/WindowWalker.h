#pragma once
// Tries every command a window offers, the way a curious user would: each
// button, each link in a text, the button in a list's cell, each item of
// the menus its buttons and lists pop up, and in each
// window a command opens the same again, down to a given depth. Every
// window opened is closed once by Esc and, opened again, once by the close
// button of its title bar (the close event the window manager sends); a
// window with a 取消 button, opened once more, by Tab to 取消 and Enter,
// which must press 取消 and nothing else.
//
// Nothing here waits for a clock. A window is met through its show event
// and walked from inside its own event loop (a modal window's exec()), so
// a command that blocks in a dialog is walked where it blocks. Whether a
// window closed is read once the key or close event was handled: still
// visible then, it did not close.
//
// What the walk finds (a window that stays open, an engine error shown to
// the user, a box without a word of Chinese) is collected with the path of
// commands that led there, so one run names every fault.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QAction;
class QMenu;
class QWidget;
class ScriptedUi;

// One command of a window: what the user sees and how it is given.
struct TWalkCommand {
    QString Key; // the same for the same command each time the window opens
    QString Label; // as the user reads it
    std::function<void()> Trigger;
};

// What the walks of one process met: a window whose commands ran, or that
// was closed both ways, on one path is, met again on another, only opened
// and closed by Esc. Windows are known by class and title (numbers aside).
// A window met first below the walk's depth is not walked there: met again
// higher up, its commands run.
struct TWalkMemory {
    QSet<QString> Walked;
    QSet<QString> ClosedBothWays;
    QSet<QString> CancelledByEnter; // closed by Enter on its 取消 reached with Tab
    QSet<QString> Typed; // the first keys were typed at its opening
    QSet<QString> CancelTried; // keys typed and cancelled, then Enter at once
    QSet<QString> EnteredAtOnce; // Enter pressed at once at an opening
    QSet<QString> OpenedClasses; // each window's class, as shown
    QSet<QString> DeepWalked; // below the depth, its lists' and trees' commands ran
    // What each kind of window proposed at its first opening, field by field,
    // and what its fields held when keys typed there were cancelled.
    QHash<QString, QList<std::pair<QString, QString>>> Proposed;
    QHash<QString, QList<std::pair<QString, QString>>> Cancelled;
};

// Where the walk is in the cancel of a window (see CancelsTypedKeys).
enum class TCancelStep {
    Before, // the window is open, nothing typed yet
    Cancelled, // keys typed, then cancelled; the window is closed
    EnteredAtOnce, // opened again, Enter pressed at once; closed
};

// A command the walk gave: the window it was given in (its title; a part of
// the main window by its name) and its label.
struct TWalkRan {
    QString Window;
    QString Command;
};

class TWindowWalker : public QObject {
public:
    explicit TWindowWalker(ScriptedUi& AUi, QObject* AParent = nullptr);
    ~TWindowWalker() override;
    TWindowWalker(const TWindowWalker&) = delete;
    TWindowWalker& operator=(const TWindowWalker&) = delete;

    // Windows down to this level have their commands run; a window opened
    // from one at this level is only closed (twice).
    int Depth = 2;
    // Below Depth, down to this level, a window's lists' menus, double
    // clicks, tool buttons' drop-downs and tree nodes run (not its buttons):
    // the windows they open are met once each, wherever they lie.
    int ListDepth = 4;
    // Shared by the walks of a process; each walker has its own otherwise.
    TWalkMemory* Memory = &m_memory;
    // Why a command is not run, by its label; "" runs it.
    std::function<QString(const QString& ALabel)> NotRun;
    // Heard after each command of level 1 ran and every window it opened
    // was closed (and after each item of a menu it popped).
    std::function<void(const QString& APath)> AfterTopCommand;
    // Heard after every command, at any level (to find which one writes).
    std::function<void(const QString& APath)> AfterEachCommand;
    // Each kind of window opened twice more, a digit and Enter typed at one
    // opening, a scan and Enter at the other (then its 确定 pressed, see
    // keychecks::TypeAtOpening); and once more, a field or none, Enter
    // pressed at once and nothing after it (AroundFirstKeys hears its keys
    // as "\n", the line break it types in a text box).
    bool TypesFirstKeys = false;
    // Heard before the first keys are typed at a window's opening (with the
    // window's path, AKeys empty) and once the window they were typed into
    // is closed (the path with the keys, AKeys as typed): what changed in
    // between is what the keys did. The same around the keys of the check
    // at a window's first opening (the path with " ‹试按键›" after them), so
    // what the commands before stored is never taken for the keys' work.
    std::function<void(const QString& APath, const QString& AKeys)> AroundFirstKeys;
    // Each kind of window with a 取消, opened three times more: a scan typed
    // at its opening, then Esc; a digit typed, then Tab to 取消 and Enter;
    // then Enter pressed at once, where a field that proposes the cancelled
    // keys (as 取消 found it, or as a number made of them) instead of what it
    // proposed at the window's first opening is a fault. AroundCancel is heard before each (AKeys
    // empty) and after it, with the window's title and the keys typed and
    // cancelled (at the Enter, those of both cancels before it): what
    // changed in between is what the cancel stored.
    bool CancelsTypedKeys = false;
    std::function<void(
        const QString& APath, const QString& AWindow, const QStringList& AKeys, TCancelStep AStep)>
        AroundCancel;
    // The keys each cancel types.
    static const QString CancelledScan;
    static const QString CancelledDigit;

    // Runs a command and walks what it opens: a window at level ALevel, or
    // a menu whose items are commands of the same level.
    void Visit(const QString& APath, int ALevel, const std::function<void()>& ATrigger);
    // Runs every command of a part of a window that stays open (a module
    // page, the status bar): each opens windows of level 1. AHost gives the
    // part afresh (a command may rebuild it), ABack brings it back to the
    // front after each command.
    void VisitStaying(const QString& APath, const std::function<QWidget*()>& AHost,
        const std::function<void()>& ABack = {});

    // The commands of a window or of a part of one, in their order on screen.
    static QList<TWalkCommand> CommandsOf(QWidget* AHost);
    // The leaf items of a menu (its submenus' items too), each as a command.
    static QList<TWalkCommand> ItemsOf(QMenu* AMenu, const QString& AKeyPrefix);

    // "path: what is wrong", one line each.
    QStringList Faults;
    // Commands not run, with the reason.
    QStringList NotRunSeen;
    // Every window opened, by its path (for the log and the checks of a test).
    QStringList Opened;
    // Every command given, in order (a button pressed after the first keys too).
    QList<TWalkRan> Ran;
    // The commands running now: each one's window is still open.
    QList<TWalkRan> RunningNow;
    // Where in Ran each command running now is.
    QList<qsizetype> RunningFrom;
    // Where in Ran the command AfterEachCommand and AfterTopCommand hear of
    // began: the commands after it ran inside its windows.
    qsizetype EndedFrom = 0;

    // From now on a crash of the process names the command that ran.
    static void NoteCrashes();

    // Whether a text shown to the user is not one the program means to
    // show: an engine's or the runtime's words, or no Chinese at all.
    static QString WhyNotMeant(const QString& AText);
    // How a window is known again: its class and its title, numbers aside
    // (an order's number, a list's count).
    static QString Identity(const QWidget* AWindow);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    struct TFrame;
    void Run(TFrame& AFrame, const std::function<void()>& ATrigger);
    void Settle(const TFrame* AFrame = nullptr);
    void PostWalk(quint64 ASerial, QPointer<QWidget> AWindow, int AIndex);
    // Runs the window's commands not run yet; false when one closed it.
    bool RunCommands(
        QPointer<QWidget>& AWindow, const QString& APath, int ALevel, QSet<QString>& ADone, bool& ARan);
    // Whether the window's commands run: at a level the walk reaches, the
    // first time a window of its kind is met there.
    bool FirstWalk(QWidget* AWindow, int ALevel);
    void PostStray(QPointer<QWidget> AWindow, int AShowLevel, int ATries = 0);
    void TakeMenu(TFrame& AFrame, QMenu* AMenu);
    void StrayWindow(QWidget* AWindow);
    // false: the window is still open afterwards (a fault, and it is hidden)
    bool CloseByEscape(QWidget* AWindow, const QString& APath);
    // Tab to the window's 取消, then Enter: a fault when another button (or
    // the dialog's acceptance) is pressed. A 取消 that Tab does not reach is
    // not tried; the window is closed by Esc then.
    bool CloseByEnterOnCancel(QWidget* AWindow, const QString& APath);
    bool CloseByTitleBar(QWidget* AWindow, const QString& APath);
    // AByEsc: Esc was pressed (a window it leaves open may have no way out by keys).
    bool EndClose(QPointer<QWidget> AWindow, const QString& APath, const QString& AHow, qsizetype AAsked,
        bool AByEsc = false);
    // Types AKeys at the window's opening as a user does, then closes it;
    // the walk's owner compares what was stored before and after, once
    // the command that opened the window returned (the step returned): a
    // caller stores what its window chose after exec().
    [[nodiscard]] std::function<void()> TypeFirstKeys(
        QWidget* AWindow, const QString& APath, const QString& AKeys);
    // Types AKeys at the window's opening, then cancels it (by Esc, or by
    // Tab to 取消 and Enter).
    // Both give the comparison to run once the command that opened the
    // window returned.
    std::function<void()> CancelTypedKeys(
        QWidget* AWindow, const QString& APath, const QString& AKeys, bool AByTab);
    // Enter at the window's opening (after cancelled keys, or as the first
    // key); what it pressed is a command given, and a window that opens
    // after it closed is closed by Esc, its stores that command's.
    std::function<void()> EnterAtOnce(QWidget* AWindow, const QString& APath, bool AAfterCancel);
    // A declared opening field not shown is a fault.
    void CheckOpeningShown(QWidget* AWindow, const QString& APath);
    void CheckShown(const QString& APath, qsizetype AMessagesBefore, qsizetype AHintsBefore);
    void Fault(const QString& APath, const QString& AWhat);

    ScriptedUi& m_ui;
    QList<TFrame*> m_frames;
    TWalkMemory m_memory;
    QList<QPointer<QWidget>> m_present; // open before the walk began
    QList<QPointer<QWidget>> m_walking; // windows whose walk runs now
    QString m_current; // the path of the command running now
    QString m_inWindow; // the title of the window whose commands run now
    QString m_inPath; // and its path
    bool m_typing = false; // the first keys are being typed
};
