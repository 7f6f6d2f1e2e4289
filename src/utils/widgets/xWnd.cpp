/*
 * Offers window operations by native handle on the program's own Qt widgets. A method that gets a
 * handle turns it into a QWidget through FindWidget, and an unknown handle ends there with an
 * empty result. Searches start from lists of native children, top-level windows or visible
 * dialogs, built afresh on each call, and compare class names, captions or label texts. Keys and
 * clicks are passed on to VirtualKeys. No state is kept between calls.
 */
#include "utils/widgets/xWnd.h"

#include "utils/system/VirtualKeys.h"
#include "utils/text/IntegerList.h"
#include "utils/text/TextPrimitives.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace xwnd_detail {

// False without an application object or with one that is not a QApplication; widget lookups such
// as widgetAt need the latter.
bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The class name comes from the meta object, so it includes a namespace, and a subclass without
// Q_OBJECT goes by the name of its base. Only the exact class matches, not its descendants.
bool SameClass(const QWidget* w, const QString& className)
{
    return prim::SameTextAscii(QString::fromLatin1(w->metaObject()->className()), className);
}

// Direct children that are windows of their own (a native handle, not a
// separate top-level window), in creation order.
QList<QWidget*> NativeChildren(const QWidget* parent)
{
    QList<QWidget*> result;
    for (QObject* object : parent->children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        // internalWinId() only reads the handle, whereas winId() would create one and turn the
        // children into native windows just by listing them. A native widget behind a non-native
        // child is not listed.
        if (!child->isWindow() && child->internalWinId() != 0)
            result.append(child);
    }
    return result;
}

QList<QWidget*> NativeTopLevels()
{
    QList<QWidget*> result;
    if (!HaveWidgets())
        return result;
    // Hidden windows are included as long as they have a handle. Qt promises no order for this
    // list, so when several windows match, which one a search meets first is not fixed.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* w : all) {
        if (w->internalWinId() != 0)
            result.append(w);
    }
    return result;
}

QList<QWidget*> NativeDialogs()
{
    QList<QWidget*> result;
    const QList<QWidget*> all = NativeTopLevels();
    for (QWidget* w : all) {
        // inherits() also accepts classes derived from QDialog, unlike SameClass.
        if (w->inherits("QDialog") && w->isVisible())
            result.append(w);
    }
    return result;
}

bool IsAtOrBelow(const QWidget* w, const QWidget* ancestor)
{
    // parentWidget() crosses window borders: a dialog opened with a parent counts as lying below
    // that parent, which the dialog searches rely on.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

HWND FindByPath(const QWidget* parent, const QString& path)
{
    // Splits off the first class name: "A\B" gives head "A" and rest "B", while "B" alone has no
    // slash and is the last step.
    const qsizetype slash = path.indexOf(QLatin1Char('\\'));
    const QString head = slash < 0 ? path : path.left(slash);
    const QString rest = slash < 0 ? QString() : path.mid(slash + 1);
    const QList<QWidget*> children = NativeChildren(parent);
    for (QWidget* child : children) {
        if (!SameClass(child, head))
            continue;
        if (slash < 0)
            return child->internalWinId();
        // A matching child without the rest of the path does not end the search; the next child of
        // the same class gets its turn.
        const HWND found = FindByPath(child, rest);
        if (found != 0)
            return found;
    }
    return 0;
}

// Names the property that holds a control's text: "text" as in QLabel or QLineEdit, "plainText" as
// in QTextEdit. Null tells the caller to use the window title.
const char* TextProperty(const QWidget* w)
{
    const QMetaObject* meta = w->metaObject();
    if (meta->indexOfProperty("text") >= 0)
        return "text";
    if (meta->indexOfProperty("plainText") >= 0)
        return "plainText";
    return nullptr;
}

bool HasLabel(const QWidget* w, const std::function<bool(const QString&)>& matches)
{
    // findChildren searches at all depths, so labels nested in inner panels count too.
    const QList<QLabel*> labels = w->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (matches(label->text()))
            return true;
    }
    return false;
}

int CloseEach(const QList<QWidget*>& dialogs)
{
    QList<QPointer<QWidget>> pending;
    // Closing a dialog or running its events may destroy another one in the list; a QPointer then
    // reads null, where a plain pointer would dangle.
    for (QWidget* w : dialogs)
        pending.append(w);
    for (const QPointer<QWidget>& w : pending) {
        if (w)
            w->close();
        QCoreApplication::processEvents();
    }
    return int(pending.size());
}

void SetStaysOnTop(QWidget* w, bool on)
{
    QWidget* window = w->window();
    // Leaves early when nothing changes, which spares the window the hiding and showing below.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing window flags hides the window; show it again as it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show();
}

bool SendKeyTo(HWND wnd, quint32 vCtrl, quint32 key)
{
    QWidget* w = TxWnd::FindWidget(wnd);
    if (!w)
        return false;
    // The window is activated before typing, but the key goes to the given control itself,
    // whichever control has the focus.
    QWidget* root = w->window();
    if (!root->isActiveWindow())
        root->activateWindow();
    VirtualKeys::TypeKey(w, vCtrl, key);
    return true;
}

} // namespace xwnd_detail

QWidget* TxWnd::FindWidget(HWND AWnd)
{
    // The gate for handles in this class: callers need to test only the returned pointer, as 0, a
    // foreign handle and a missing QApplication all give null.
    if (AWnd == 0 || !xwnd_detail::HaveWidgets())
        return nullptr;
    return QWidget::find(WId(AWnd));
}

HWND TxWnd::HandleOf(QWidget* AWidget)
{
    return AWidget ? HWND(AWidget->winId()) : 0;
}

bool TxWnd::IsWindow(HWND AWnd)
{
    return FindWidget(AWnd) != nullptr;
}

HWND TxWnd::FindWindow_32770(const QString& ACaption)
{
    const QList<QWidget*> dialogs = xwnd_detail::NativeDialogs();
    for (QWidget* w : dialogs) {
        // Captions are compared exactly, including case, while class names ignore ASCII case.
        if (w->windowTitle() == ACaption)
            return w->internalWinId();
    }
    return 0;
}

HWND TxWnd::FindWindow_32770(const QString& ACaption, const QString& AText)
{
    // The caption alone picks the dialog, and the text is then checked on that one. With no such
    // dialog the inner call gives 0, which FindWidget turns into null.
    QWidget* w = FindWidget(FindWindow_32770(ACaption));
    if (!w)
        return 0;
    const bool has = xwnd_detail::HasLabel(w, [&](const QString& text) { return text == AText; });
    return has ? w->internalWinId() : 0;
}

HWND TxWnd::FindWindow_TaskBar()
{
    return 0;
}

HWND TxWnd::FindChildWindowByClassPath(HWND AWndParent, const QString& AClassPath)
{
    const QWidget* parent = FindWidget(AWndParent);
    if (!parent || AClassPath.isEmpty())
        return 0;
    return xwnd_detail::FindByPath(parent, AClassPath);
}

HWND TxWnd::FindChildWindowByClassPath2(
    const QString& ARootClassName, const QString& ARootCaption, const QString& AClassPath)
{
    const QList<QWidget*> windows = xwnd_detail::NativeTopLevels();
    for (QWidget* w : windows) {
        // The first window with this class and caption decides: its answer is returned even when
        // it is 0.
        if (xwnd_detail::SameClass(w, ARootClassName) && w->windowTitle() == ARootCaption)
            return FindChildWindowByClassPath(w->internalWinId(), AClassPath);
    }
    return 0;
}

bool TxWnd::IsExistWindow_ByClassNamePath(HWND AParentWnd, const QString& AClassPath)
{
    return FindChildWindowByClassPath(AParentWnd, AClassPath) != 0;
}

bool TxWnd::IsExistChildWindow(HWND AParentWindow, const QString& AClassName, const QString& ACaption)
{
    const QWidget* parent = FindWidget(AParentWindow);
    if (!parent)
        return false;
    const QList<QWidget*> children = xwnd_detail::NativeChildren(parent);
    for (QWidget* child : children) {
        // GetWindowCaption returns trimmed text, so an ACaption with blanks at its ends finds
        // nothing.
        if (xwnd_detail::SameClass(child, AClassName) && GetWindowCaption(child->internalWinId()) == ACaption)
            return true;
    }
    return false;
}

void TxWnd::GetChildWindowList_ByClassName(HWND AParentWnd, const QString& AClassName, TIntegerList& AWndList)
{
    const QWidget* parent = FindWidget(AParentWnd);
    if (!parent)
        return;
    const QList<QWidget*> children = xwnd_detail::NativeChildren(parent);
    for (QWidget* child : children) {
        // Keeps the low 32 bits of the handle. Values from 0x80000000 up become negative items:
        // 0x80000001 is stored as -2147483647, and a cast to quint32 gives the handle back.
        if (xwnd_detail::SameClass(child, AClassName))
            AWndList.Add(int(quint32(child->internalWinId())));
    }
}

HWND TxWnd::Get32770Handle(HWND AWinControlHandle)
{
    const QWidget* target = FindWidget(AWinControlHandle);
    if (!target)
        return 0;
    const QList<QWidget*> dialogs = xwnd_detail::NativeDialogs();
    for (QWidget* w : dialogs) {
        // Looks downwards: it finds dialogs whose parent chain leads to the control, not the
        // dialog in which the control sits.
        if (xwnd_detail::IsAtOrBelow(w, target))
            return w->internalWinId();
    }
    return 0;
}

bool TxWnd::IsExist32770(HWND AWinControlHandle)
{
    return Get32770Handle(AWinControlHandle) != 0;
}

int TxWnd::CloseAllChildWnd_32270(HWND AParentWnd)
{
    const QWidget* parent = FindWidget(AParentWnd);
    if (!parent)
        return 0;
    // The matches are gathered before the first close, because closing runs events that may open
    // or remove dialogs.
    QList<QWidget*> matching;
    const QList<QWidget*> dialogs = xwnd_detail::NativeDialogs();
    for (QWidget* w : dialogs) {
        if (xwnd_detail::IsAtOrBelow(w, parent))
            matching.append(w);
    }
    return xwnd_detail::CloseEach(matching);
}

int TxWnd::Close32270Window_CannotOpenClipboard(HWND AParentWnd)
{
    const QWidget* parent = FindWidget(AParentWnd);
    if (!parent)
        return 0;
    const QString prefix = QStringLiteral("Cannot open clipboard");
    QList<QWidget*> matching;
    const QList<QWidget*> dialogs = xwnd_detail::NativeDialogs();
    for (QWidget* w : dialogs) {
        if (!xwnd_detail::IsAtOrBelow(w, parent))
            continue;
        // Positions count from 1, so 1 means that the trimmed text begins with the prefix; a label
        // that has it further on does not match.
        const bool has = xwnd_detail::HasLabel(
            w, [&](const QString& text) { return prim::PosNoCase(prefix, prim::Trim(text)) == 1; });
        if (has)
            matching.append(w);
    }
    return xwnd_detail::CloseEach(matching);
}

HWND TxWnd::GetCurrentPointWindow()
{
    if (!xwnd_detail::HaveWidgets())
        return 0;
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    // The widget under the cursor often has no handle of its own; the nearest ancestor with one
    // stands in for it.
    while (w && w->internalWinId() == 0)
        w = w->parentWidget();
    return w ? w->internalWinId() : 0;
}

HWND TxWnd::GetRootWindow(HWND AWnd)
{
    QWidget* w = FindWidget(AWnd);
    if (!w)
        return AWnd;
    // Goes on past window borders, unlike window(): for a dialog with a parent this ends at the
    // outermost widget above that parent.
    while (w->parentWidget())
        w = w->parentWidget();
    return w->winId();
}

QString TxWnd::GetWindowCaption(HWND Wnd)
{
    const QWidget* w = FindWidget(Wnd);
    if (!w)
        return QString();
    const char* property = xwnd_detail::TextProperty(w);
    const QString text = property ? w->property(property).toString() : w->windowTitle();
    // The classic read had room for 3999 characters.
    return prim::Trim(text.left(3999));
}

void TxWnd::SetWindowCaption(HWND Wnd, const QString& ACaption)
{
    QWidget* w = FindWidget(Wnd);
    if (!w)
        return;
    // Chooses the property the same way as GetWindowCaption, so what is set here is what is read
    // there.
    if (const char* property = xwnd_detail::TextProperty(w))
        w->setProperty(property, ACaption);
    else
        w->setWindowTitle(ACaption);
}

QString TxWnd::GetWindowClassName(HWND Wnd)
{
    const QWidget* w = FindWidget(Wnd);
    if (!w)
        return QString();
    return prim::Trim(QString::fromLatin1(w->metaObject()->className()).left(127));
}

quint32 TxWnd::GetWindowLong_Style(HWND)
{
    return 0;
}

quint32 TxWnd::GetWindowLong_StyleEx(HWND)
{
    return 0;
}

QRect TxWnd::GetWindowRect_InScreen(HWND Wnd)
{
    const QWidget* w = FindWidget(Wnd);
    if (!w)
        return QRect();
    // Top-level geometry is already in screen coordinates; a child's is relative to its parent, so
    // its own origin is mapped instead.
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QRect TxWnd::GetNormalWindowRect(HWND Wnd)
{
    const QWidget* w = FindWidget(Wnd);
    if (!w)
        return QRect();
    if (w->isWindow()) {
        // normalGeometry() excludes the window frame, as does the fallback geometry(), so for a
        // framed window this differs from GetWindowRect_InScreen.
        const QRect normal = w->normalGeometry();
        return normal.isValid() ? normal : w->geometry();
    }
    // Never null here: in Qt a widget without a parent is a window and was handled above.
    const QWidget* parent = w->parentWidget();
    return QRect(parent->mapToGlobal(w->geometry().topLeft()), w->size());
}

QPoint TxWnd::CenterPointOf(const QRect& ARect)
{
    // The right edge is x() + width(), not QRect::right(), which is one less. Sums are 64-bit so
    // that large coordinates cannot overflow. With x = -4 and width 1 the edges are -4 and -3, and
    // -7 / 2 gives -3. An empty QRect() gives (0, 0), which is thus the centre reported for an
    // unknown handle.
    const qint64 left = ARect.x();
    const qint64 top = ARect.y();
    const qint64 right = left + ARect.width();
    const qint64 bottom = top + ARect.height();
    return QPoint(int((left + right) / 2), int((top + bottom) / 2));
}

QPoint TxWnd::GetNormalWindowCenterPoint(HWND Wnd)
{
    return CenterPointOf(GetNormalWindowRect(Wnd));
}

bool TxWnd::IsChildWindow(HWND WndParent, HWND WndChild)
{
    const QWidget* child = FindWidget(WndChild);
    const QWidget* parent = FindWidget(WndParent);
    return child && parent && xwnd_detail::IsAtOrBelow(child, parent);
}

bool TxWnd::IsParentWindow(HWND WndParent, HWND WndChild)
{
    return IsChildWindow(WndParent, WndChild);
}

bool TxWnd::IsParentOfAWindow(HWND WndParent, HWND WndChild)
{
    return IsChildWindow(WndParent, WndChild);
}

bool TxWnd::IsForegroundWindow(HWND AWnd)
{
    const QWidget* w = FindWidget(AWnd);
    // The active window is a top-level one, so the handle of a control inside it gives false.
    return w && w == QApplication::activeWindow();
}

bool TxWnd::IsTopMost(HWND Wnd)
{
    const QWidget* w = FindWidget(Wnd);
    return w && w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool TxWnd::AttachThreadInput_ByWnd(HWND, bool)
{
    return false;
}

HWND TxWnd::GetFocus_IncludeOtherThread()
{
    if (!xwnd_detail::HaveWidgets())
        return 0;
    const QWidget* w = QApplication::focusWidget();
    // Unlike GetCurrentPointWindow, no ancestor stands in for a focused control without a handle.
    return w ? w->internalWinId() : 0;
}

bool TxWnd::SetFocus_IncludeOtherThread(HWND AWnd)
{
    QWidget* w = FindWidget(AWnd);
    if (!w)
        return false;
    // Activation comes first because Qt gives keyboard focus only within the active window. The
    // result says that the widget was found, not that it has the focus by now.
    w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TxWnd::SendKey(HWND AWndEditBox, quint32 vCtrl, quint32 AKey)
{
    return xwnd_detail::SendKeyTo(AWndEditBox, vCtrl, AKey);
}

bool TxWnd::SendKey_Alt_S(HWND Wnd)
{
    // Virtual-key codes: 18 is Alt, 17 in the methods below is Ctrl, and letters have their
    // upper-case ASCII codes, as 83 for S.
    return SendKey(Wnd, 18, 83);
}

bool TxWnd::SendKey_CTRL_A(HWND Wnd)
{
    return SendKey(Wnd, 17, 65);
}

bool TxWnd::SendKey_CTRL_V(HWND Wnd)
{
    return SendKey(Wnd, 17, 86);
}

bool TxWnd::SendKey_ENTER(HWND Wnd)
{
    return SendKey(Wnd, 0, 13);
}

bool TxWnd::SendKey_CTRL_END(HWND Wnd)
{
    // 35 is the End key; 36, used for Home below, is its neighbour.
    return SendKey(Wnd, 17, 35);
}

bool TxWnd::SendKey_CTRL_ENTER(HWND Wnd)
{
    return SendKey(Wnd, 17, 13);
}

bool TxWnd::SendKey_CTRL_Home(HWND Wnd)
{
    return SendKey(Wnd, 17, 36);
}

bool TxWnd::SendMessage_LeftMouseDownUp(HWND Wnd, int DX, int DY)
{
    QWidget* w = FindWidget(Wnd);
    if (!w)
        return false;
    // The point is in the widget's own coordinates, with no mapping from the screen.
    VirtualKeys::ClickLeft(w, QPoint(DX, DY));
    return true;
}

bool TxWnd::OpenIcon(HWND Wnd, bool IsMaximized)
{
    QWidget* w = FindWidget(Wnd);
    if (!w)
        return false;
    QWidget* window = w->window();
    // A window that is not minimised keeps its state unless IsMaximized is set, which maximises it
    // in either case.
    if (window->isMinimized())
        window->showNormal();
    if (IsMaximized)
        window->showMaximized();
    return true;
}

void TxWnd::SetWindowTopZ(HWND Wnd, bool AIsTop)
{
    QWidget* w = FindWidget(Wnd);
    if (!w)
        return;
    if (AIsTop) {
        w->window()->raise();
        w->window()->activateWindow();
    } else {
        // Not the reverse of the branch above: the window is not lowered, it only loses the
        // stay-on-top flag, which the other branch never sets.
        xwnd_detail::SetStaysOnTop(w, false);
    }
}

void TxWnd::SetWindowTopMost(HWND Wnd, bool AIsTopMost)
{
    QWidget* w = FindWidget(Wnd);
    if (w)
        xwnd_detail::SetStaysOnTop(w, AIsTopMost);
}

void TxWnd::SetWindowTopMostThenCancel(HWND Wnd)
{
    QWidget* w = FindWidget(Wnd);
    if (!w)
        return;
    // The stay-on-top flag is not involved, so the window is not hidden and shown again, and a
    // flag set earlier remains.
    w->window()->raise();
    w->window()->activateWindow();
}

bool TxWnd::KillProcess_ByWnd(HWND)
{
    return false;
}
