#pragma once
// Everything a lower layer shows to the user or asks of the desktop goes
// through this one interface: the widgets library installs the Qt
// implementation as the default, tests install a scripted fake that answers
// and records what was shown. Below the widgets library (a program or test
// that does not link it) no box is shown: boxes answer 0, dialogs "".

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Message-box flags and results follow the classic values the whole system
// passes around: icons 16 stop, 32 question, 48 warning, 64 information;
// buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No; results 1 OK,
// 2 Cancel, 6 Yes, 7 No, 0 when no box could be shown.
namespace MsgFlags {
constexpr int OK = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int IconStop = 16;
constexpr int IconQuestion = 32;
constexpr int IconWarning = 48;
constexpr int IconInformation = 64;
constexpr int ResultOK = 1;
constexpr int ResultCancel = 2;
constexpr int ResultYes = 6;
constexpr int ResultNo = 7;
// The second button (否 of 是/否, 取消 of 确定/取消) is the one Enter
// presses: a question that guards a store a stray key or a scan's Enter
// could reach stores nothing unless 是 is chosen.
constexpr int DefaultNo = 0x100;
// The caption of a box its design leaves untitled: an empty caption gets
// the program's title (the desktop would show Qt's name), this one none.
inline QString UntitledCaption()
{
    return QStringLiteral(" ");
}
} // namespace MsgFlags

class IUiServices {
public:
    virtual ~IUiServices() = default;
    // An empty caption means the application's title; the box sits over the active window.
    virtual int MessageBox(const QString& text, const QString& caption, int flags) = 0;
    // A box over `owner` (null: no owner window) with the caption exactly as
    // given, an empty one included.
    virtual int MessageBoxFor(QWidget* owner, const QString& text, const QString& caption, int flags) = 0;
    // A short notice that goes away by itself after `msecs`.
    virtual void ShowHint(const QString& text, int iconFlag, int msecs) = 0;
    // The same notice as a hint panel (300 x 70 unless given) centred over
    // `control`; without a control as ShowHint.
    virtual void ShowHintOver(
        QWidget* control, const QString& text, int iconFlag, int msecs, int width = 300, int height = 70)
        = 0;
    // The chosen path, or "" when the user cancels. `filter` is "name|mask|name|mask".
    // `fileName` is the name proposed in `initialDir`.
    virtual QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& fileName = QString())
        = 0;
    virtual QString SaveFileDialog(
        const QString& title, const QString& filter, const QString& initialDir, const QString& defaultName)
        = 0;
    // As SaveFileDialog; `chosenFilter` gets the entry of `filter` (from 0)
    // the user left chosen, -1 when the dialog cannot tell.
    virtual QString SaveFileDialogWithFilter(const QString& title, const QString& filter,
        const QString& initialDir, const QString& defaultName, int& chosenFilter)
    {
        chosenFilter = -1;
        return SaveFileDialog(title, filter, initialDir, defaultName);
    }
    virtual QString SelectFolderDialog(const QString& title, const QString& initialDir) = 0;
    // The entered text, or nullopt-like false when cancelled.
    virtual bool InputBox(const QString& caption, const QString& prompt, QString& value) = 0;
    // Opens a file, folder or URL with the desktop's default handler.
    virtual bool OpenWithShell(const QString& pathOrUrl) = 0;
    // Shows the file or folder selected in the desktop's file manager.
    virtual bool ShowInFileManager(const QString& path) = 0;
    // Hands a document to the desktop's print command.
    virtual bool PrintWithShell(const QString& path) = 0;
    // Opens a settings page of the desktop ("printers"); false when it has none.
    virtual bool OpenSystemSettings(const QString& page) = 0;
    // The folder behind a classic shell folder id (16 desktop, 5 documents,
    // 7 start-up, ...), without a final "/"; "" when the desktop has none.
    virtual QString SpecialFolderPath(int folderId) = 0;
};

// The desktop's own services that need no window: shell, file manager,
// printing, settings pages and folders; it shows no boxes or dialogs. The
// Qt implementation (utils/widgets/QtUiServices.cpp) adds those.
class TDesktopUiServices : public IUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    int MessageBoxFor(QWidget* owner, const QString& text, const QString& caption, int flags) override;
    void ShowHint(const QString& text, int iconFlag, int msecs) override;
    void ShowHintOver(
        QWidget* control, const QString& text, int iconFlag, int msecs, int width, int height) override;
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& fileName) override;
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialDir,
        const QString& defaultName) override;
    QString SelectFolderDialog(const QString& title, const QString& initialDir) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    bool OpenWithShell(const QString& pathOrUrl) override;
    bool ShowInFileManager(const QString& path) override;
    bool PrintWithShell(const QString& path) override;
    bool OpenSystemSettings(const QString& page) override;
    QString SpecialFolderPath(int folderId) override;
};

// The installed services; the default until something else is set.
IUiServices& Ui();

// The program's title, for message boxes without a caption. Kept here, not
// as Qt's application display name: Qt appends that to every window title.
QString UiApplicationTitle();
void SetUiApplicationTitle(const QString& title);

// What the desktop may be asked to open for a path or address: http, https
// and mailto addresses and local files. Empty for anything else (other
// schemes can start programs or reach other machines).
QUrl ShellOpenUrl(const QString& pathOrUrl);
// Installs `services` (not owned) and returns the previous one; nullptr restores the default.
IUiServices* SetUiServices(IUiServices* services);
// The default services (not owned); nullptr: the desktop services without boxes.
void SetDefaultUiServices(IUiServices* services);

// Lower layers are handed widgets and window handles but cannot look into
// them: these lookups answer for them once the widgets library is linked,
// and give no window, no icon and change nothing without it.
struct TUiWidgetLookups {
    QWidget* (*WindowOfHandle)(quintptr handle) = nullptr;
    QWidget* (*FocusedWindow)() = nullptr;
    QIcon (*FileIcon)(const QString& localPath) = nullptr;
    // Sets a control's caption (label, button, box title, window title) and repaints it.
    void (*ShowCaption)(QWidget* control, const QString& text) = nullptr;
    // Long work's progress (percent 0 to 100), shown in a window of its own
    // once the work has run a second; a percent below 0 ends the work.
    void (*WorkProgress)(const QString& text, int percent) = nullptr;
};
const TUiWidgetLookups& UiWidgetLookups();
void SetUiWidgetLookups(const TUiWidgetLookups& lookups);

// The program's window with that native handle; null for 0 or none.
QWidget* UiWindowOfHandle(quintptr handle);
// The window that holds the keyboard focus; null when none has it.
QWidget* UiFocusedWindow();
// The desktop's icon for a file; null when there is none.
QIcon UiFileIcon(const QString& localPath);
// Progress text shown on a control a caller handed down; nothing for null.
void UiShowCaption(QWidget* control, const QString& text);

// Long work on this thread (a large sheet being read) that reports how far
// it is: the lookups hear each new percent and the end (with the object).
// Work inside work reports into the same window, which the outer ends.
class TUiWorkProgress {
public:
    explicit TUiWorkProgress(const QString& AText);
    ~TUiWorkProgress();
    TUiWorkProgress(const TUiWorkProgress&) = delete;
    TUiWorkProgress& operator=(const TUiWorkProgress&) = delete;
    // ADone of ATotal (a total of 0 or less: nothing to say yet).
    void Set(qint64 ADone, qint64 ATotal);

private:
    QString m_text;
    int m_percent = -1;
    bool m_outer = false;
};

// "name|mask|name|mask" as Qt's file dialogs take it: "name (mask mask);;...".
// The masks always come from the mask part (";" separated), so a name that
// carries its own "(...)" cannot hide them.
QString ToQtFileDialogFilter(const QString& filter);
// Qt's name filters ("name (*.jpg *.png)") with each mask also in lower and
// upper case ("*.jpg *.JPG *.png *.PNG"): the desktop's own file dialog
// matches masks with letter case, and a camera's "IMG_1.JPG" or a file from
// Windows named "DATA.FDB" would not be listed under "*.jpg" / "*.fdb".
QStringList NameFiltersInBothCases(const QStringList& nameFilters);
