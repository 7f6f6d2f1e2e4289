#pragma once
// Single keys of the options file read and written directly on disk (each
// call opens the file, does one thing and closes it, so a write is stored
// when the call returns), and the memory of dialog geometry and window state
// built on them:
//   [Dialog.Wect]        <dialog key>=Left=120,Top=80   (only what differs from the design)
//   [Dialog.WindowState] <dialog key>=Max | Normal
// The dialog key is the class name without its leading "T" (DlgInputMoney).

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;
class QObject;
class TCustomIniFile;

class TOptionsUtils {
public:
    TOptionsUtils() = delete;

    // The options file (program folder + "Options_ParcelPrinter.ini").
    static QString GetIniFileName();
    // A new ini object on the options file; every change is stored at once.
    static std::unique_ptr<TCustomIniFile> CreateIniFileInstance();

    static bool EraseSection(const QString& ASectionName);
    static bool EraseKey(const QString& ASectionName, const QString& AKeyName);
    static int ReadInteger(const QString& ASection, const QString& AIdent, int ADefault);
    static bool ReadBool(const QString& ASection, const QString& AIdent, bool ADefault);
    static QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault);
    static bool WriteInteger(const QString& ASection, const QString& AIdent, int AValue);
    static bool WriteBool(const QString& ASection, const QString& AIdent, bool AValue);
    static bool WriteString(const QString& ASection, const QString& AIdent, const QString& AValue);
};

class TOptionsUtils_DialogWect {
public:
    TOptionsUtils_DialogWect() = delete;
    static inline const QString SectionName = QStringLiteral("Dialog.Wect");

    // Empty when nothing is stored.
    static QString ReadWectString(const QString& ADialogClassName);
    // An empty text deletes the key.
    static void SaveWectString(
        const QString& ADialogClassName, const QString& AWectString); // unchecked: a window's place
};

class TOptionsUtils_DialogWindowState {
public:
    TOptionsUtils_DialogWindowState() = delete;
    static inline const QString SectionName = QStringLiteral("Dialog.WindowState");

    static QString ReadWindowStateString(const QString& ADialogClassName);
    // An empty text deletes the key.
    static void SaveWindowStateString(
        const QString& ADialogClassName, const QString& AStateString); // unchecked: a window's place
};

// Geometry texts: "Left=%d,Top=%d,Width=%d,Height=%d", or only some of the
// pairs (in that order). Names compare ignoring case; a value that is no
// integer counts as 0.
class TDialogWectStringUtils {
public:
    TDialogWectStringUtils() = delete;

    // The key a dialog is remembered under: the dynamic property
    // "WectKeyName" when the form sets one, else its class name without the
    // leading "T" or "t".
    static QString GetDialogKeyName(const QObject* AForm);

    // The full text of the form's current position and size.
    static QString GetWectString(const QWidget* AForm);
    // The full text of the rectangle the window has when shown normally
    // (differs from the current one while maximised or minimised).
    static QString GetNormalWectString(const QWidget* AHandle);
    // Only the pairs that differ from AOriginalWectString; empty when none does.
    static QString GetWectString_IngoreNoChanged(const QWidget* AForm, const QString& AOriginalWectString);
    static QString GetNormalWectString_IngoreNoChanged(
        const QWidget* AHandle, const QString& AOriginalWectString);
    // Applies the pairs present in the text when the result fits the screen's
    // work area and the form's minimum size; otherwise the form is left as is.
    static void ResizeForm(QWidget* AForm, const QString& AWectString);
    // Notes how far the window's frame lies from its client area while it is
    // shown normally: a window manager frames a maximised window otherwise,
    // and the normal place is the normal frame's.
    static void NoteNormalFrame(QWidget* AForm);
};

class TDialogWindowStateUtils {
public:
    TDialogWindowStateUtils() = delete;

    // "Normal", "Max", or empty while minimised.
    static QString GetWindowStateString(const QWidget* AForm);
    // "Max" maximises, "Normal" restores (trimmed, any case); anything else
    // changes nothing.
    static void SetWindowState(QWidget* AForm, const QString& AStateString);
};

// What a remembering dialog keeps between its show and its close.
class TDialogWectMemory {
public:
    QString FOriginalWectString;
    QString FOriginalWindowStateString;
    QString FLastWectString;
    QString FLastWindowStateString;

    // On show: records the design geometry and state, then applies what was
    // remembered (the state only when the form can be maximised). An empty
    // AKeyName uses GetDialogKeyName.
    void FormShow(QWidget* AForm, const QString& AKeyName = QString());
    // On close: stores what differs from the design, removes what no longer does.
    void FormClose(QWidget* AForm, const QString& AKeyName = QString());

private:
    // Waits for the window to be on the screen.
    QPointer<QObject> m_onScreen;
};

// The main window's position in [MainFormPosition].
class TOptionsUtils_MainFormPosition {
public:
    TOptionsUtils_MainFormPosition() = delete;
    static inline const QString SectionName = QStringLiteral("MainFormPosition");

    // Applies the saved rectangle when it is sensible (inside the work
    // area, not below the window's minimum nor 800 x 500); maximises when
    // "IsMaximized" says so.
    static void RestorePosition(QWidget* AForm);
    // "IsMaximized" always; the bounds only while the window is in the normal state.
    static void SavePositon(QWidget* AForm); // unchecked: a window's place
};
