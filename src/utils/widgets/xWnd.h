#pragma once
// TxWnd: windows by handle. A handle (HWND) is the native window id of one of
// the program's own widgets (QWidget::winId()); 0 is no window. Windows of
// other programs cannot be reached on this desktop: handles that are not the
// program's own give "no window" results (0, false, ""), and the operations
// that only ever looked for other programs' windows find nothing.
//
// The "window class" of a widget is its class name ("QDialog", "QLabel", or
// the form's own class); dialogs ("#32770") are the visible QDialog windows
// (a closed dialog is only hidden, it is not looked at any more). Child
// windows are the child widgets that have a native handle of their own.
// Rectangles are QRects whose outer right/bottom edges are x() + width() and
// y() + height(), as TxMath has them.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include "utils/system/WindowHandle.h"

class QWidget;
class TIntegerList;

class TxWnd {
public:
    TxWnd() = delete;

    // --- from and to widgets ---
    // The program's widget with that handle, or null.
    static QWidget* FindWidget(HWND AWnd);
    // The widget's native handle (created when it has none yet); 0 for null.
    static HWND HandleOf(QWidget* AWidget);
    static bool IsWindow(HWND AWnd);

    // --- finding windows ---
    static HWND FindWindow_32770(const QString& ACaption);
    // Only when the dialog has a QLabel child whose text is exactly AText.
    static HWND FindWindow_32770(const QString& ACaption, const QString& AText);
    static HWND FindWindow_TaskBar();
    // Class names joined by "\", outermost first; depth-first, the earlier
    // child of a class is searched fully before the next one.
    static HWND FindChildWindowByClassPath(HWND AWndParent, const QString& AClassPath);
    // Below the top-level window of that class and caption.
    static HWND FindChildWindowByClassPath2(
        const QString& ARootClassName, const QString& ARootCaption, const QString& AClassPath);
    static bool IsExistWindow_ByClassNamePath(HWND AParentWnd, const QString& AClassPath);
    static bool IsExistChildWindow(HWND AParentWindow, const QString& AClassName, const QString& ACaption);
    // Appends the direct children of that class (the list is not cleared).
    // Handles are kept in the list's 32-bit items.
    static void GetChildWindowList_ByClassName(
        HWND AParentWnd, const QString& AClassName, TIntegerList& AWndList);
    // The first dialog that is AWinControlHandle or has it among its parents.
    static HWND Get32770Handle(HWND AWinControlHandle);
    static bool IsExist32770(HWND AWinControlHandle);
    // Closes every dialog that is AParentWnd or lies below it, processing
    // pending events after each; the number closed.
    static int CloseAllChildWnd_32270(HWND AParentWnd);
    // The same for dialogs with a label whose trimmed text begins with
    // "Cannot open clipboard" (ignoring case); the number closed.
    static int Close32270Window_CannotOpenClipboard(HWND AParentWnd);
    // The program's native window under the cursor; 0 when none.
    static HWND GetCurrentPointWindow();
    // The outermost parent; AWnd itself when it has none or is no window.
    static HWND GetRootWindow(HWND AWnd);

    // --- window properties ---
    // The text of a text control, otherwise the window title; trimmed; "" for no window.
    static QString GetWindowCaption(HWND Wnd);
    static void SetWindowCaption(HWND Wnd, const QString& ACaption);
    static QString GetWindowClassName(HWND Wnd);
    // There are no window style bits here: 0.
    static quint32 GetWindowLong_Style(HWND Wnd);
    static quint32 GetWindowLong_StyleEx(HWND Wnd);
    // On the screen, frame included for top-level windows; empty for no window.
    static QRect GetWindowRect_InScreen(HWND Wnd);
    // The restored (not maximised) rectangle on the screen.
    static QRect GetNormalWindowRect(HWND Wnd);
    // ((Left + Right) / 2, (Top + Bottom) / 2), truncating toward zero.
    static QPoint GetNormalWindowCenterPoint(HWND Wnd);
    static QPoint CenterPointOf(const QRect& ARect);
    // WndChild is WndParent or lies below it.
    static bool IsChildWindow(HWND WndParent, HWND WndChild);
    static bool IsParentWindow(HWND WndParent, HWND WndChild);
    static bool IsParentOfAWindow(HWND WndParent, HWND WndChild);
    static bool IsForegroundWindow(HWND AWnd);
    // The window stays on top of others.
    static bool IsTopMost(HWND Wnd);

    // --- focus, keys and clicks ---
    // No thread input to attach here: false.
    static bool AttachThreadInput_ByWnd(HWND AChatWnd, bool IsAttach);
    // The focused control when it has a native handle, else 0.
    static HWND GetFocus_IncludeOtherThread();
    // Activates the window of AWnd and focuses it; false when it is not the program's.
    static bool SetFocus_IncludeOtherThread(HWND AWnd);
    // Activates the root window, then types the key (classic virtual-key codes)
    // into the control, wrapped in the modifier unless vCtrl is 0. False when
    // the window is not the program's.
    static bool SendKey(HWND AWndEditBox, quint32 vCtrl, quint32 AKey);
    static bool SendKey_Alt_S(HWND Wnd);
    static bool SendKey_CTRL_A(HWND Wnd);
    static bool SendKey_CTRL_V(HWND Wnd);
    static bool SendKey_ENTER(HWND Wnd);
    static bool SendKey_CTRL_END(HWND Wnd);
    static bool SendKey_CTRL_ENTER(HWND Wnd);
    static bool SendKey_CTRL_Home(HWND Wnd);
    // A left button press and release at the point inside the window.
    static bool SendMessage_LeftMouseDownUp(HWND Wnd, int DX, int DY);
    // Restores a minimised window, maximised when asked; false for no window.
    static bool OpenIcon(HWND Wnd, bool IsMaximized);

    // --- Z order and processes ---
    // Raised to the top, or no longer kept on top of others.
    static void SetWindowTopZ(HWND Wnd, bool AIsTop);
    static void SetWindowTopMost(HWND Wnd, bool AIsTopMost);
    // Raises it above the other windows once.
    static void SetWindowTopMostThenCancel(HWND Wnd);
    // No program is ended by its window: false.
    static bool KillProcess_ByWnd(HWND Wnd);
};
