/*
 * Gives dialogs a fixed life cycle on top of Qt's events, along with the work area, sender lookup
 * and bevel they rely on. A show that the program asked for finishes the creation once, then runs
 * FormShow; done and closeEvent both lead to RunFormClose, which lets FormClose run once per show.
 * When FIsRememberWect is on, FormShow and FormClose pass the dialog to the geometry memory in
 * m_wect, and moves and resizes are noted in between. The flag therefore has to be set before the
 * first show.
 */
#include "ui/BaseBasicForm.h"

#include "ui/OptionsUtils.h"
#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/ControlHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

#include <cmath>
#include <utility>

namespace basebasicform_detail {

// An optional tells "no override" apart from an override that is an empty rectangle, which Get
// would return as it is.
std::optional<QRect>& WorkAreaOverride()
{
    static std::optional<QRect> value;
    return value;
}

// Nearest integer, ties to even (the default rounding mode).
int RoundEven(double AValue)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(AValue));
}

// The search starts at AObject itself, so a widget is its own answer; null comes back for null or
// when no widget is found up the parent chain.
QWidget* NearestWidget(QObject* AObject)
{
    for (QObject* o = AObject; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o);
    return nullptr;
}

// Example: a work area of 1920 x 1040 at 0,0 and a form of 800 x 601 give left 1120 / 2 = 560 and
// top 439 * 2 / 5 = 175.6, so 176.
QPoint DialogPosition(const QRect& AWorkArea, const QSize& AFormSize, bool AClamp)
{
    int left = (AWorkArea.width() - AFormSize.width()) / 2;
    int top = RoundEven(double(AWorkArea.height() - AFormSize.height()) * 2.0 / 5.0);
    if (AClamp) {
        // A form 2000 wide in an area 1920 wide would start at -40; clamping keeps its left edge
        // and caption in view and lets the overflow go to the right and the bottom.
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    return QPoint(AWorkArea.left() + left, AWorkArea.top() + top);
}

// Only sizes come in, so the result is relative to the area's corner, which the caller has to add.
// An area of 1000 x 700 and a form of 805 x 500 give left 97.5, rounded to 98, and top 80.
QPoint SizablePosition(const QSize& AArea, const QSize& AFormSize)
{
    return QPoint(RoundEven(0.5 * double(AArea.width() - AFormSize.width())),
        RoundEven(0.4 * double(AArea.height() - AFormSize.height())));
}

} // namespace basebasicform_detail

// ---------------------------------------------------------------------------

QRect TScreenWorkArea::Get(const QWidget* AWidget)
{
    if (const auto& o = basebasicform_detail::WorkAreaOverride())
        return *o;
    QScreen* screen = AWidget ? AWidget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void TScreenWorkArea::SetOverride(const QRect& AWorkArea)
{
    basebasicform_detail::WorkAreaOverride() = AWorkArea;
}

void TScreenWorkArea::ClearOverride()
{
    basebasicform_detail::WorkAreaOverride().reset();
}

// ---------------------------------------------------------------------------

QObject* TPrivateOwnerUtils::GetOwner(QObject* ASender)
{
    if (!ASender)
        return nullptr;
    if (qobject_cast<QAbstractButton*>(ASender) || qobject_cast<QAction*>(ASender))
        return TComponentHelper::GetOwner(ASender);
    return ASender;
}

QString TPrivateOwnerUtils::GetSenderCaption(const QObject* ASender)
{
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(ASender))
        caption = button->text();
    else if (const auto* action = qobject_cast<const QAction*>(ASender))
        caption = action->text();
    else
        return QString();
    // The order of the two signs is not checked: "a>b<c" gives "a>b".
    if (caption.contains(QLatin1Char('<')) && caption.contains(QLatin1Char('>')))
        caption = caption.left(caption.indexOf(QLatin1Char('<')));
    return caption;
}

// ---------------------------------------------------------------------------

TBevel::TBevel(QWidget* AParent, TBevelShape AShape)
    : QFrame(AParent)
    , FShape(AShape)
{
}

void TBevel::SetShape(TBevelShape AShape)
{
    FShape = AShape;
    update();
}

void TBevel::paintEvent(QPaintEvent* /*AEvent*/)
{
    if (FShape == bsSpacer)
        return;
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Last pixel column and row. The etched look comes from a dark line with a light one a pixel
    // further in or out, so a line shape needs two pixels of thickness.
    const int r = width() - 1;
    const int b = height() - 1;
    switch (FShape) {
    case bsTopLine:
        p.setPen(dark);
        p.drawLine(0, 0, r, 0);
        p.setPen(light);
        p.drawLine(0, 1, r, 1);
        break;
    case bsBottomLine:
        p.setPen(dark);
        p.drawLine(0, b - 1, r, b - 1);
        p.setPen(light);
        p.drawLine(0, b, r, b);
        break;
    case bsLeftLine:
        p.setPen(dark);
        p.drawLine(0, 0, 0, b);
        p.setPen(light);
        p.drawLine(1, 0, 1, b);
        break;
    case bsRightLine:
        p.setPen(dark);
        p.drawLine(r - 1, 0, r - 1, b);
        p.setPen(light);
        p.drawLine(r, 0, r, b);
        break;
    // drawRect covers one pixel more than the width it is given. At width 100 r is 99, so the dark
    // box spans columns 0 to 98 and the light one 1 to 99, which keeps both inside the widget.
    case bsBox:
    case bsFrame:
        p.setPen(dark);
        p.drawRect(0, 0, r - 1, b - 1);
        p.setPen(light);
        p.drawRect(1, 1, r - 1, b - 1);
        break;
    // Already handled by the return at the top; listed so that the switch names every shape.
    case bsSpacer:
        break;
    }
}

// ---------------------------------------------------------------------------

struct TBaseBasicForm::TWectMemoryHolder {
    // Wrapped in a struct the header only declares, so the header does not have to include
    // OptionsUtils.h.
    TDialogWectMemory Memory;
};

TBaseBasicForm::TBaseBasicForm(QWidget* AOwner)
    : QDialog(AOwner)
    , m_wect(new TWectMemoryHolder)
{
}

// The caption is copied now and so outlasts the sender, whereas FSender turns null when the sender
// is deleted.
TBaseBasicForm::TBaseBasicForm(TBySender ASender)
    : QDialog(basebasicform_detail::NearestWidget(TPrivateOwnerUtils::GetOwner(ASender.Sender)))
    , FSender(ASender.Sender)
    , FSenderCaption(TPrivateOwnerUtils::GetSenderCaption(ASender.Sender))
    , m_wect(new TWectMemoryHolder)
{
}

TBaseBasicForm::~TBaseBasicForm()
{
    delete m_wect;
}

QWidget* TBaseBasicForm::GetOwnerHandleOrFocus() const
{
    if (QWidget* owner = parentWidget())
        return owner;
    return QApplication::focusWidget();
}

QString TBaseBasicForm::OriginalWectString() const
{
    return m_wect->Memory.FOriginalWectString;
}

void TBaseBasicForm::FormCreate_Finish()
{
    // The search is recursive, so bevels inside nested panels are found too.
    const QList<TBevel*> bevels = findChildren<TBevel*>();
    for (TBevel* bevel : bevels) {
        // The width is the one the bevel has at this moment, so the controls must be sized before
        // this runs: 50 is left alone, 51 is converted.
        const TAlign align = TControlHelper::GetAlign(bevel);
        if (bevel->width() <= 50 || (align != alTop && align != alBottom)
            || bevel->Shape() != TBevel::bsSpacer)
            continue;
        bevel->SetShape(TBevel::bsTopLine);
        bevel->resize(bevel->width(), 2);
        if (TControlHelper::GetAlignWithMargins(bevel)
            && TControlHelper::GetMargins(bevel) == QMargins(3, 3, 3, 3))
            TControlHelper::SetAlignWithMargins(bevel, false);
        // The bevel's height has just changed, so its docked neighbours have to be laid out again.
        if (QWidget* parent = bevel->parentWidget())
            if (TAlignLayout* layout = TAlignLayout::Of(parent))
                layout->AlignNow();
    }
}

void TBaseBasicForm::FormShow()
{
    if (FIsRememberWect)
        m_wect->Memory.FormShow(this);
}

void TBaseBasicForm::FormClose()
{
    // The start geometry is empty when FormShow did not record it, for instance when remembering
    // was switched on after the show; nothing is saved then, nor once the dialog is hidden.
    if (FIsRememberWect && !m_wect->Memory.FOriginalWectString.isEmpty() && isVisible())
        m_wect->Memory.FormClose(this);
}

void TBaseBasicForm::FormActivate() { }

void TBaseBasicForm::EnsureCreateFinished()
{
    if (m_createFinished)
        return;
    // Set before the call, so a show triggered from inside FormCreate_Finish cannot start it
    // again. The work waits for the show because a virtual call in the base constructor would not
    // reach a descendant's override.
    m_createFinished = true;
    FormCreate_Finish();
}

void TBaseBasicForm::showEvent(QShowEvent* AEvent)
{
    // Restoring a minimised dialog sends a spontaneous show, which must not load the geometry
    // again. Resetting m_closeDone lets a dialog that is shown a second time run FormClose again.
    if (!AEvent->spontaneous()) {
        m_closeDone = false;
        EnsureCreateFinished();
        FormShow();
    }
    QDialog::showEvent(AEvent);
}

void TBaseBasicForm::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    // The event arrives on losing activation as well as on gaining it; isActiveWindow lets only
    // the gain through.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TBaseBasicForm::moveEvent(QMoveEvent* AEvent)
{
    QDialog::moveEvent(AEvent);
    if (FIsRememberWect)
        TDialogWectStringUtils::NoteNormalFrame(this);
}

void TBaseBasicForm::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    if (FIsRememberWect)
        TDialogWectStringUtils::NoteNormalFrame(this);
}

void TBaseBasicForm::RunFormClose()
{
    // Closing by the caption button gets here twice, because QDialog::closeEvent rejects a visible
    // dialog and that calls done.
    if (m_closeDone)
        return;
    m_closeDone = true;
    FormClose();
}

void TBaseBasicForm::done(int AResult)
{
    // Has to come before QDialog::done, which hides the dialog: FormClose saves only while it is
    // visible.
    if (isVisible())
        RunFormClose();
    QDialog::done(AResult);
}

void TBaseBasicForm::closeEvent(QCloseEvent* AEvent)
{
    // Runs ahead of the base handler for the same reason; the done call that follows from it then
    // finds m_closeDone set.
    if (isVisible())
        RunFormClose();
    QDialog::closeEvent(AEvent);
}
