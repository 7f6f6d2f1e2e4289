/*
 * Ends forms with a modal result, sizes and places windows with their frame counted in, and
 * arranges tab pages and status bar panels. A window's x() and y() give the corner of its frame
 * but width() and height() the client area, so FrameMargins supplies the difference and the
 * placing functions finish with MoveFrameTo. A result is kept in one of two stores, QDialog's own
 * or a dynamic property on other forms; EndForm writes it and GetModalResult reads it back.
 */
#include "utils/widgets/FormHelper.h"

#include "utils/widgets/ChildrenControlList.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace formhelper_detail {

// The modal run in FrameFactory.cpp resets this property under the same literal name, so the two
// spellings must stay equal.
const char* const kModalResultProperty = "ModalResult";

int ClampToInt(double v)
{
    // Tested first because std::clamp would hand a NaN through to the conversion.
    if (std::isnan(v))
        return 0;
    // Limited while still a double, since converting a double outside the int range is undefined:
    // 3e9 becomes 2147483647.
    return int(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

void EndForm(QWidget* form, int result, bool hideAlways)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        // done() also ends a running exec(); a dialog shown without one keeps showing on Cancel.
        if (hideAlways || (dialog->isModal() && dialog->isVisible()))
            dialog->done(result);
        else
            dialog->setResult(result);
        return;
    }
    // Recorded before the hide: hiding sends a Hide event that can end a waiting modal loop, and
    // the result must be readable by then.
    form->setProperty(kModalResultProperty, result);
    if (hideAlways || form->isModal())
        form->hide();
}

} // namespace formhelper_detail

namespace TFormHelper {

bool CloseAsOK(QWidget* AForm)
{
    if (!AForm)
        return false;
    formhelper_detail::EndForm(AForm, mrOk, true);
    // Covers a dialog whose own done() leaves it visible; on a form already hidden this changes
    // nothing.
    AForm->hide();
    return true;
}

bool CloseAsCancel(QWidget* AForm)
{
    if (!AForm)
        return false;
    formhelper_detail::EndForm(AForm, mrCancel, false);
    return true;
}

int GetModalResult(const QWidget* AForm)
{
    if (const auto* dialog = qobject_cast<const QDialog*>(AForm))
        return dialog->result();
    // A property never set is an invalid QVariant, whose toInt() is 0, the same as mrNone.
    return AForm ? AForm->property(formhelper_detail::kModalResultProperty).toInt() : mrNone;
}

TWect GetWect(const QWidget* AForm)
{
    TWect w;
    if (AForm) {
        w.Left = AForm->x();
        w.Top = AForm->y();
        w.Width = AForm->width();
        w.Height = AForm->height();
    }
    return w;
}

void SetWect(QWidget* AForm, const TWect& AWect)
{
    if (!AForm)
        return;
    AForm->resize(AWect.Width, AWect.Height);
    MoveFrameTo(AForm, QPoint(AWect.Left, AWect.Top));
}

QMargins FrameMargins(const QWidget* AForm)
{
    auto marginsOf = [](const QWidget* AWindow) {
        const QRect frame = AWindow->frameGeometry();
        const QRect client = AWindow->geometry();
        // QRect's right() and bottom() are inclusive on both rectangles, so the difference is
        // exact: frame right 807 and client right 799 give a margin of 8.
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    if (!AForm)
        return QMargins();
    const QMargins own = marginsOf(AForm);
    // Zero margins can mean "no frame" or "not framed yet". They count as the answer only once the
    // window is on screen; before that another window is asked.
    if (!own.isNull() || (AForm->windowHandle() && AForm->windowHandle()->isVisible()))
        return own;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == AForm || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
            || w->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        if (const QMargins m = marginsOf(w); !m.isNull())
            return m;
    }
    return QMargins();
}

void PlaceOverOwner(QWidget* AForm, const QWidget* AOwner, const QRect& AWorkArea)
{
    if (!AForm)
        return;
    const QSize frame = AForm->size().grownBy(FrameMargins(AForm));
    const QWidget* owner = AOwner ? AOwner->window() : nullptr;
    // An owner that is not on screen counts as no owner, and the work area is used for centring
    // instead.
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : AWorkArea;
    QRect r(QPoint(0, 0), frame);
    r.moveCenter(over.center());
    if (!AWorkArea.isEmpty()) {
        // With a work area from 0 to 1919 and a frame 816 wide, the left edge may be at most 1919
        // + 1 - 816 = 1104. The outer max is applied last, so a frame larger than the area keeps
        // its top left corner inside and overhangs at the right or bottom.
        r.moveLeft(std::max(AWorkArea.left(), std::min(r.left(), AWorkArea.right() + 1 - r.width())));
        r.moveTop(std::max(AWorkArea.top(), std::min(r.top(), AWorkArea.bottom() + 1 - r.height())));
    }
    MoveFrameTo(AForm, r.topLeft());
}

void FitFrameInside(QWidget* AForm, const QRect& AWorkArea)
{
    // A maximized, minimized or full-screen window has its geometry from that state, so it is left
    // alone.
    if (!AForm || AWorkArea.isEmpty()
        || (AForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QMargins m = FrameMargins(AForm);
    // As much room as there is from where it stands; moved only when the
    // minimum size needs more.
    const int left = std::max(AForm->x(), AWorkArea.left());
    const int top = std::max(AForm->y(), AWorkArea.top());
    QSize size = AForm->size();
    // With an area from 0 to 1919, the window at 100 and side margins of 8, the client may be 1919
    // + 1 - 100 - 8 - 8 = 1804 wide. A larger minimum width wins over this limit, and the frame is
    // then moved left below to make room.
    size.setWidth(std::max(
        AForm->minimumWidth(), std::min(size.width(), AWorkArea.right() + 1 - left - m.left() - m.right())));
    size.setHeight(std::max(AForm->minimumHeight(),
        std::min(size.height(), AWorkArea.bottom() + 1 - top - m.top() - m.bottom())));
    QRect r(AForm->pos(), size.grownBy(m));
    r.moveLeft(std::max(AWorkArea.left(), std::min(r.left(), AWorkArea.right() + 1 - r.width())));
    r.moveTop(std::max(AWorkArea.top(), std::min(r.top(), AWorkArea.bottom() + 1 - r.height())));
    // Resize and move are each skipped when nothing changes, so a window that already fits gets
    // neither.
    if (size != AForm->size())
        AForm->resize(size);
    if (r.topLeft() != AForm->pos())
        MoveFrameTo(AForm, r.topLeft());
}

void MoveFrameTo(QWidget* AForm, const QPoint& APos)
{
    if (!AForm)
        return;
    AForm->move(APos);
    if (!AForm->isWindow())
        return;
    // Created but not yet on screen (a show event runs here): the window
    // system has the point as the client's corner unless told it is the
    // frame's. Once shown, move() already counts the known frame.
    if (QWindow* window = AForm->windowHandle(); window && !window->isVisible())
        window->setFramePosition(APos);
}

void SetPosition_TopRight(QWidget* AForm, int ATop, int ARightMargin)
{
    if (!AForm)
        return;
    const QScreen* screen = AForm->screen() ? AForm->screen() : QGuiApplication::primaryScreen();
    const int workWidth = screen ? screen->availableGeometry().width() : 0;
    MoveFrameTo(AForm, QPoint(AForm->x(), ATop));
    // A work area 1920 wide, a form 400 wide and a margin of 10 give Left 1510. The sum is done in
    // double so that an extreme margin is clamped instead of overflowing int.
    AForm->move(formhelper_detail::ClampToInt(double(workWidth) - AForm->width() - ARightMargin), AForm->y());
}

void SetRedraw(QWidget* AForm, bool AOn)
{
    TWinControlHelper::SetRedraw(AForm, AOn);
}

void ScaleForDpi(QWidget* AForm, int APixelsPerInch)
{
    if (!AForm)
        return;
    if (APixelsPerInch != 96 && APixelsPerInch > 0) {
        const TWect old = GetWect(AForm);
        const double width = double(APixelsPerInch) * old.Width / 96.0;
        const double height = double(APixelsPerInch) * old.Height / 96.0;
        // Half of the growth goes to each side. At 120 a form 400 wide becomes 500, dx is 50 and
        // Left 200 becomes 150; a Left of 30 would become -20 and is held at 0.
        const double dx = std::nearbyint((width - old.Width) / 2);
        const double dy = std::nearbyint((height - old.Height) / 2);
        TWect scaled;
        scaled.Left = formhelper_detail::ClampToInt(std::max(0.0, double(old.Left) - dx));
        scaled.Top = formhelper_detail::ClampToInt(std::max(0.0, double(old.Top) - dy));
        scaled.Width = formhelper_detail::ClampToInt(std::nearbyint(width));
        scaled.Height = formhelper_detail::ClampToInt(std::nearbyint(height));
        SetWect(AForm, scaled);
    }
    // Looked up by its exact signature first, because invokeMethod logs a warning for a method
    // that does not exist. The call is direct and comes after the resize, so the form scales its
    // contents with its new size already set.
    if (AForm->metaObject()->indexOfMethod("ScaleControlsForDpi(int)") >= 0)
        QMetaObject::invokeMethod(
            AForm, "ScaleControlsForDpi", Qt::DirectConnection, Q_ARG(int, APixelsPerInch));
}

void SetDBMemoMaxLengths(QWidget* AForm, const std::function<int(const QPlainTextEdit&)>& AFieldSizeOf)
{
    if (!AForm || !AFieldSizeOf)
        return;
    TChildrenControlList memos;
    memos.GetAllChildControls(AForm, &QPlainTextEdit::staticMetaObject);
    for (QWidget* w : std::as_const(memos)) {
        // The cast relies on the class filter given to GetAllChildControls above; widening that
        // filter would make it invalid.
        auto* memo = static_cast<QPlainTextEdit*>(w);
        TDBMemoHelper::SetMaxLength_ByField(*memo, AFieldSizeOf(*memo));
    }
}

} // namespace TFormHelper

namespace TPageControlHelper {

void HideAllPages(QTabWidget* APageControl)
{
    if (!APageControl)
        return;
    for (int i = 0; i < APageControl->count(); ++i) {
        // Hiding the current tab makes the tab widget switch to one still visible and show its
        // page. That page lies further on in the loop, as the earlier tabs are hidden already, so
        // it is hidden in its turn.
        APageControl->setTabVisible(i, false);
        APageControl->widget(i)->setVisible(false);
    }
}

void ActivateFirstVisiblePage(QTabWidget* APageControl)
{
    if (!APageControl)
        return;
    for (int i = 0; i < APageControl->count(); ++i) {
        if (APageControl->isTabVisible(i)) {
            APageControl->setCurrentIndex(i);
            return;
        }
    }
}

bool MovePagesToPanel(QTabWidget* APageControl, QWidget* APanel)
{
    if (!APageControl || !APanel)
        return false;
    bool result = true;
    for (int i = 0; i < APageControl->count(); ++i) {
        TChildrenControlList controls;
        controls.GetChildControls(APageControl->widget(i), nullptr);
        if (controls.size() != 1) {
            // The loop goes on after a page that does not fit, so a false result can come with
            // other pages already moved. A second call also gives false, since a page that gave
            // its control away no longer holds exactly one.
            result = false;
            continue;
        }
        controls.first()->setParent(APanel);
        // Hidden explicitly, as a child without its own hide() would appear as soon as the panel
        // is shown.
        controls.first()->hide();
    }
    if (result)
        APageControl->hide();
    return result;
}

} // namespace TPageControlHelper

namespace TStatusBarHelper {

void FitPanelWidth(QStatusBar* AStatusBar, int AIndex)
{
    if (!AStatusBar)
        return;
    TChildrenControlList panels;
    panels.GetChildControls(AStatusBar, nullptr);
    if (AIndex < 0 || AIndex >= panels.size())
        return;
    qint64 others = 0;
    for (int i = 0; i < panels.size(); ++i) {
        if (i != AIndex)
            others += panels.at(i)->width();
    }
    // A bar 800 wide with other panels of 200 and 150 leaves 450; if the others take more than
    // 800, the panel gets 0. The sum is 64-bit, and the result is capped at the largest size Qt
    // allows a widget.
    const qint64 width = std::max<qint64>(0, qint64(AStatusBar->width()) - others);
    panels.at(AIndex)->setFixedWidth(int(std::min<qint64>(width, QWIDGETSIZE_MAX)));
}

} // namespace TStatusBarHelper

namespace TScreenHelper {

double GetDpiRate(const QScreen* AScreen)
{
    const QScreen* screen = AScreen ? AScreen : QGuiApplication::primaryScreen();
    // 120 dots per inch give 1.25; with no screen at all the rate is a neutral 1.0.
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

} // namespace TScreenHelper
