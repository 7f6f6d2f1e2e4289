/*
 * Gives all kinds of widgets one set of operations for position, caption, alignment, focus,
 * enabling and caret. The widget's type is found at run time with qobject_cast, and the functions
 * in the detail namespace choose the matching Qt call. Alignment, its margins and their switch are
 * kept as dynamic properties on the control, and the setters then have the parent's TAlignLayout
 * arrange again. Operations on whole groups collect their targets with TChildrenControlList first
 * and then act on that list.
 */
#include "utils/widgets/ControlHelper.h"

#include "utils/text/TextPrimitives.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/xVclComponent.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMetaProperty>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace controlhelper_detail {

// Setters and getters must use the same names: a misspelt dynamic property is no error in Qt, it
// just reads as unset.
const char* const kAlignProperty = "ppAlign";
const char* const kAlignWithMarginsProperty = "ppAlignWithMargins";
const char* const kMarginsProperty = "ppMargins";

// Rounds half to even and keeps the result an int.
int RoundToInt(double v)
{
    // NaN and values beyond int are caught before the cast, whose result would be undefined for
    // them. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

// Can still be null when the application has no screen, so the callers test the result.
const QScreen* ScreenOf(const QWidget* w)
{
    if (w && w->screen())
        return w->screen();
    return QGuiApplication::primaryScreen();
}

// The property a class declares as its caption, whatever its case.
QMetaProperty CaptionProperty(const QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    // The walk includes inherited properties, base classes first. An invalid property is returned
    // when no name matches.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (prim::SameTextAscii(QString::fromLatin1(p.name()), QStringLiteral("caption")))
            return p;
    }
    return QMetaProperty();
}

// Returns false and leaves out unchanged when the widget has no caption of any kind. A declared
// caption property goes before the button text, group box title and window title; WriteCaption
// keeps the same order so that both mean the same text.
bool ReadCaption(const QWidget* w, QString& out)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        out = label->text();
        return true;
    }
    const QMetaProperty p = CaptionProperty(w);
    if (p.isValid() && p.isReadable()) {
        out = p.read(w).toString();
        return true;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        out = button->text();
        return true;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        out = box->title();
        return true;
    }
    if (w->isWindow()) {
        out = w->windowTitle();
        return true;
    }
    return false;
}

void WriteCaption(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        return;
    }
    const QMetaProperty p = CaptionProperty(w);
    // A caption property that cannot be written ends the call here; the button text or title is
    // not changed in its place.
    if (p.isValid()) {
        if (p.isWritable())
            p.write(w, text);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(w))
        box->setTitle(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
}

// Input widgets come before captions, so an edit gives its contents. For a spin box, text()
// includes the prefix and suffix.
QString ControlText(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    QString caption;
    if (ReadCaption(w, caption))
        return caption;
    // A widget without such a property gives an invalid variant and so an empty string.
    return w->property("text").toString();
}

// The parents up to and including the window.
template <class F> bool AllParents(const QWidget* c, F test)
{
    // A null control or a window has no parents to ask and passes. The walk tests the window and
    // then stops, so the widget a dialog belongs to has no say.
    if (!c || c->isWindow())
        return true;
    for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
        if (!test(p))
            return false;
        if (p->isWindow())
            break;
    }
    return true;
}

bool IsInputControl(const QWidget* w)
{
    // Of the spin boxes only the date and time editors count; QSpinBox and QDoubleSpinBox do not,
    // so EnableStep leaves their colors alone. The last two classes are tested by name, which
    // needs no header for them.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QDateTimeEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QListView*>(w)
        || qobject_cast<const QTreeWidget*>(w) || w->inherits("TValueListEditor") || w->inherits("TListView");
}

void SetWhiteBase(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

// Drops the control's own background so it follows its parent and style
// again; other roles set on it stay.
void DropOwnBase(QWidget* w)
{
    const QPalette old = w->palette();
    // A single role is dropped by building a new palette from every explicitly set brush except
    // Base. A role left unset is resolved from the parent and the style again.
    QPalette fresh;
    for (int g = 0; g < int(QPalette::NColorGroups); ++g) {
        const auto group = QPalette::ColorGroup(g);
        for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
            const auto role = QPalette::ColorRole(r);
            if (role != QPalette::Base && old.isBrushSet(group, role))
                fresh.setBrush(group, role, old.brush(group, role));
        }
    }
    w->setPalette(fresh);
}

// Sets the state first, then the background of input controls: white when enabled, its own
// background dropped when disabled with colorWhenDisabled. Disabling without that flag keeps the
// color it had.
void EnableStep(QWidget* w, bool enabled, bool colorWhenDisabled)
{
    w->setEnabled(enabled);
    if (!IsInputControl(w))
        return;
    if (enabled)
        SetWhiteBase(w);
    else if (colorWhenDisabled)
        DropOwnBase(w);
}

// True means the kind of widget is handled, even when there is no caret to move, as in a combo box
// that is not editable. False is left for widgets that have no caret at all.
bool MoveCaret(QWidget* w, bool toEnd)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->lineEdit())
            edit = combo->lineEdit();
        else
            return true;
    } else if (qobject_cast<QSpinBox*>(w) || qobject_cast<QDoubleSpinBox*>(w)) {
        // The spin box's own lineEdit() is protected, so its edit line is looked up as a child.
        edit = w->findChild<QLineEdit*>();
        if (!edit)
            return true;
    }
    if (edit) {
        edit->deselect();
        // Cursor positions lie between characters: in "abc" the end is 3, the text's length.
        edit->setCursorPosition(toEnd ? int(edit->text().size()) : 0);
        return true;
    }
    const auto place = toEnd ? QTextCursor::End : QTextCursor::Start;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->moveCursor(place);
        return true;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->moveCursor(place);
        return true;
    }
    return false;
}

// The icon may be smaller than the size asked for: a 16 pixel pixmap with an icon size of 24
// counts as 16.
int GlyphWidth(const QToolButton* b)
{
    return b->icon().isNull() ? 0 : b->icon().actualSize(b->iconSize()).width();
}

} // namespace controlhelper_detail

namespace TControlHelper {

// The edge just past the control, one more than QRect::right(): x 10 and width 50 give 60, not 59.
// SetRight uses the same measure, so a value read here can be set there.
int GetRight(const QWidget* AControl)
{
    return AControl->x() + AControl->width();
}

int GetBottom(const QWidget* AControl)
{
    return AControl->y() + AControl->height();
}

// Widened before multiplying, so that large sizes do not overflow an int.
qint64 GetArea(const QWidget* AControl)
{
    return qint64(AControl->width()) * qint64(AControl->height());
}

void SetRight(QWidget* AControl, int x)
{
    AControl->move(x - AControl->width(), AControl->y());
}

QPoint GetCursorPosInClient(const QWidget* AControl)
{
    return AControl->mapFromGlobal(QCursor::pos());
}

// The rates divide the free space, not the whole width: 0 is the left or top edge, 1 the right or
// bottom one. In a parent 800 wide, a control 200 wide at 0.5 goes to 0.5 * 600 = 300. A control
// larger than its parent gets a negative position for positive rates.
void MoveToPosition_ByRate(QWidget* AControl, double ALeftRate, double ATopRate)
{
    using controlhelper_detail::RoundToInt;
    int w = 0;
    int h = 0;
    if (const QWidget* parent = AControl->isWindow() ? nullptr : AControl->parentWidget()) {
        w = parent->width();
        h = parent->height();
    } else if (const QScreen* screen = controlhelper_detail::ScreenOf(AControl)) {
        w = screen->availableGeometry().width();
        h = screen->availableGeometry().height();
    }
    AControl->move(RoundToInt(ALeftRate * (double(w) - AControl->width())), AControl->y());
    AControl->move(AControl->x(), RoundToInt(ATopRate * (double(h) - AControl->height())));
}

void MoveToCenter(QWidget* AControl)
{
    MoveToPosition_ByRate(AControl, 0.5, 0.5);
}

void MoveToCenter_ByTopRate(QWidget* AControl, double ATopRate)
{
    MoveToPosition_ByRate(AControl, 0.5, ATopRate);
}

// Leaves 40% of the free height above the control: 600 high with a control of 100 gives a top of
// 200.
void MoveToUpperCenter(QWidget* AControl)
{
    MoveToPosition_ByRate(AControl, 0.5, 0.4);
}

void MoveToLeftRate(QWidget* AControl, double ALeftRate)
{
    int w = 0;
    // Measures differently from MoveToPosition_ByRate: a parent that is a window counts with its
    // frame, and a screen with its full width, including what task bars take. The two can give
    // different places for the same rate.
    if (const QWidget* parent = AControl->isWindow() ? nullptr : AControl->parentWidget())
        w = parent->isWindow() ? parent->frameGeometry().width() : parent->width();
    else if (const QScreen* screen = controlhelper_detail::ScreenOf(AControl))
        w = screen->geometry().width();
    AControl->move(
        controlhelper_detail::RoundToInt(ALeftRate * (double(w) - AControl->width())), AControl->y());
}

void MoveToTopRate(QWidget* AControl, double ATopRate)
{
    int h = 0;
    // Heights are taken as in MoveToLeftRate, so a parent window's title bar is part of the
    // height.
    if (const QWidget* parent = AControl->isWindow() ? nullptr : AControl->parentWidget())
        h = parent->isWindow() ? parent->frameGeometry().height() : parent->height();
    else if (const QScreen* screen = controlhelper_detail::ScreenOf(AControl))
        h = screen->geometry().height();
    AControl->move(
        AControl->x(), controlhelper_detail::RoundToInt(ATopRate * (double(h) - AControl->height())));
}

void SetCaption(QWidget* AControl, const QString& AText)
{
    if (AControl)
        controlhelper_detail::WriteCaption(AControl, AText);
}

// Skips the write when the text is the same, which spares the widget needless updates. A control
// without a readable caption is left alone.
void SetCaptionIfChanged(QWidget* AControl, const QString& AText)
{
    QString current;
    if (AControl && controlhelper_detail::ReadCaption(AControl, current) && current != AText)
        controlhelper_detail::WriteCaption(AControl, AText);
}

// The text is trimmed before reading, so " 12 " gives 12; a null control or a text that is no
// number gives 0.
int GetInt(const QWidget* AControl)
{
    if (!AControl)
        return 0;
    return prim::StrToIntDef(prim::Trim(controlhelper_detail::ControlText(AControl)), 0);
}

bool IsAllParentsVisible(const QWidget* AControl)
{
    // isHidden tells whether this parent was itself hidden, while isVisible would also depend on
    // everything above it.
    return controlhelper_detail::AllParents(AControl, [](const QWidget* p) { return !p->isHidden(); });
}

bool IsAllParentsEnabled(const QWidget* AControl)
{
    return controlhelper_detail::AllParents(AControl, [](const QWidget* p) { return p->isEnabled(); });
}

// repaint() paints at once instead of queueing as update() does, first the control and then its
// children at every depth.
void RefreshAll(QWidget* AControl)
{
    if (!AControl)
        return;
    AControl->repaint();
    TChildrenControlList list;
    list.GetAllChildControls(AControl, nullptr);
    for (QWidget* c : std::as_const(list))
        c->repaint();
}

void SetAlign(QWidget* AControl, TAlign AAlign)
{
    if (!AControl)
        return;
    // Stored before anything else, so GetAlign gives the value back even for a window or a control
    // without a parent. Only the present parent's layout is told here.
    AControl->setProperty(controlhelper_detail::kAlignProperty, int(AAlign));
    QWidget* parent = AControl->isWindow() ? nullptr : AControl->parentWidget();
    if (!parent)
        return;
    // alNone only takes the control out of a layout that is there, while every other value asks
    // for one through Ensure.
    if (AAlign == alNone) {
        if (TAlignLayout* layout = TAlignLayout::Of(parent)) {
            layout->RemoveAligned(AControl);
            layout->AlignNow();
        }
        return;
    }
    if (TAlignLayout* layout = TAlignLayout::Ensure(parent)) {
        layout->AddAligned(AControl);
        layout->AlignNow();
    }
}

TAlign GetAlign(const QWidget* AControl)
{
    if (!AControl)
        return alNone;
    // A property never set, or one that does not convert to a number, leaves ok false; a number
    // outside alNone to alCustom is treated the same way, so the cast only sees known values.
    bool ok = false;
    const int v = AControl->property(controlhelper_detail::kAlignProperty).toInt(&ok);
    return ok && v >= alNone && v <= alCustom ? TAlign(v) : alNone;
}

// The switch is off until set. It is kept even when the parent has no TAlignLayout, in which case
// nothing is moved now.
void SetAlignWithMargins(QWidget* AControl, bool AOn)
{
    if (!AControl)
        return;
    AControl->setProperty(controlhelper_detail::kAlignWithMarginsProperty, AOn);
    if (TAlignLayout* layout = TAlignLayout::Of(AControl->parentWidget()))
        layout->AlignNow();
}

bool GetAlignWithMargins(const QWidget* AControl)
{
    return AControl && AControl->property(controlhelper_detail::kAlignWithMarginsProperty).toBool();
}

void SetMargins(QWidget* AControl, const QMargins& AMargins)
{
    if (!AControl)
        return;
    AControl->setProperty(controlhelper_detail::kMarginsProperty, QVariant::fromValue(AMargins));
    if (TAlignLayout* layout = TAlignLayout::Of(AControl->parentWidget()))
        layout->AlignNow();
}

QMargins GetMargins(const QWidget* AControl)
{
    const QVariant v = AControl ? AControl->property(controlhelper_detail::kMarginsProperty) : QVariant();
    // Until SetMargins is called, the margins are 3 on each side.
    return v.canConvert<QMargins>() && v.isValid() ? v.value<QMargins>() : QMargins(3, 3, 3, 3);
}

} // namespace TControlHelper

namespace TWinControlHelper {

void TrySetFocus(QWidget* AControl)
{
    // The control's own state is tested here because the parent checks below begin one level up.
    // When a test fails the focus stays where it is.
    if (!AControl || AControl->isHidden() || !AControl->isEnabled())
        return;
    if (!TControlHelper::IsAllParentsVisible(AControl) || !TControlHelper::IsAllParentsEnabled(AControl))
        return;
    AControl->setFocus();
}

// Calls are not counted: one call with true turns painting on again after any number of calls with
// false.
void SetRedraw(QWidget* AControl, bool AOn)
{
    if (!AControl)
        return;
    AControl->setUpdatesEnabled(AOn);
    if (AOn)
        AControl->update();
}

void SetEnabledAll(QWidget* AControl, bool AEnabled, bool AColorWhenDisabled)
{
    if (!AControl)
        return;
    // The parent goes first, since Qt does not enable a child while its parent is disabled. Each
    // child is also set explicitly, so after disabling this way, enabling only the parent does not
    // bring the children back. Enabling likewise covers children that had been disabled one by one
    // before.
    controlhelper_detail::EnableStep(AControl, AEnabled, AColorWhenDisabled);
    TChildrenControlList children;
    children.GetChildControls(AControl, nullptr);
    for (QWidget* c : std::as_const(children))
        SetEnabledAll(c, AEnabled, AColorWhenDisabled);
}

void SetChildrenVisible(QWidget* AControl, bool AVisible)
{
    if (!AControl)
        return;
    TChildrenControlList children;
    // Only direct children are switched; deeper ones are shown or not along with them and keep
    // their own hidden state.
    children.GetChildControls(AControl, nullptr);
    for (QWidget* c : std::as_const(children))
        c->setVisible(AVisible);
}

void GetAllChildControls(const QWidget* AControl, TChildrenControlList& AList, const QMetaObject* AClass)
{
    AList.GetAllChildControls(AControl, AClass);
}

// First means first in depth-first order: a match deep inside the first child comes before a later
// direct child. AControl itself is not considered.
QWidget* FindFirstChildControl(const QWidget* AControl, const QMetaObject* AClass)
{
    TChildrenControlList list;
    list.GetAllChildControls(AControl, AClass);
    return list.isEmpty() ? nullptr : list.first();
}

QRect GetChildrenBoundsRect(const QWidget* AControl)
{
    // All four start at 0, so the rectangle always includes the origin: a single control at 10, 20
    // of size 100 by 30 gives 0, 0, 110, 50. Without shown controls it is empty.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    TChildrenControlList list;
    list.GetAllChildControls(AControl, nullptr);
    for (const QWidget* c : std::as_const(list)) {
        if (c->isHidden())
            continue;
        left = std::min(left, c->x());
        top = std::min(top, c->y());
        right = std::max(right, c->x() + c->width());
        bottom = std::max(bottom, c->y() + c->height());
    }
    return QRect(left, top, right - left, bottom - top);
}

void ClickAllCheckBoxes(QWidget* AControl)
{
    TChildrenControlList list;
    list.GetAllChildControls(AControl, &QCheckBox::staticMetaObject);
    for (QWidget* c : std::as_const(list)) {
        auto* box = static_cast<QCheckBox*>(c);
        // Runs the handlers of clicked with the present state and changes nothing, so toggled is
        // not emitted.
        emit box->clicked(box->isChecked());
    }
}

// False for a null control or one of a kind without a caret, as MoveCaret reports it.
bool MoveCaretToStart(QWidget* AControl)
{
    return AControl && controlhelper_detail::MoveCaret(AControl, false);
}

bool MoveCaretToEnd(QWidget* AControl)
{
    return AControl && controlhelper_detail::MoveCaret(AControl, true);
}

} // namespace TWinControlHelper

namespace TCustomPanelHelper {

void SetNoBevel(QFrame* APanel)
{
    if (APanel)
        APanel->setFrameShape(QFrame::NoFrame);
}

// Reaches buttons at every depth, and ATop is relative to each button's own parent. Their left
// position and width stay.
void SetSpeedButtonsTopHeight(QWidget* APanel, int ATop, int AHeight)
{
    TChildrenControlList list;
    list.GetAllChildControls(APanel, &QToolButton::staticMetaObject);
    for (QWidget* b : std::as_const(list))
        b->setGeometry(b->x(), ATop, b->width(), AHeight);
}

// Sizes the tool buttons directly on the panel to their icon and text, and sets their margins by
// the side they are aligned to. Does nothing when the panel has no root form, as the form's font
// is what the texts are measured with.
void AutoSizeSpeedButtons(
    QWidget* APanel, int ATopMargin, int ABottomMargin, int AEdgeMargin, int AGlyphGap, int ACaptionGap)
{
    const QWidget* form = TxVclComponent::GetRootForm(APanel);
    if (!form)
        return;
    const QFontMetrics metrics(form->font());
    TChildrenControlList list;
    list.GetChildControls(APanel, &QToolButton::staticMetaObject);
    for (QWidget* c : std::as_const(list)) {
        auto* button = static_cast<QToolButton*>(c);
        // Buttons without the margins switch keep their size, margins and cursor.
        if (!TControlHelper::GetAlignWithMargins(button))
            continue;
        QMargins margins(0, ATopMargin, 0, ABottomMargin);
        button->setCursor(Qt::PointingHandCursor);
        const TAlign align = TControlHelper::GetAlign(button);
        // Only the side facing the panel's edge gets AEdgeMargin; for any other alignment both
        // sides are 0.
        if (align == alLeft)
            margins.setLeft(AEdgeMargin);
        else if (align == alRight)
            margins.setRight(AEdgeMargin);
        TControlHelper::SetMargins(button, margins);
        // An icon of 16, AGlyphGap 8, a text 40 wide and ACaptionGap 6 give 70; without text it is
        // 24. AGlyphGap is added even when there is no icon.
        int width = controlhelper_detail::GlyphWidth(button) + AGlyphGap;
        if (!button->text().isEmpty())
            width += metrics.horizontalAdvance(button->text()) + ACaptionGap;
        button->resize(width, button->height());
    }
    // Each resize follows the arranging done by that button's SetMargins, so the layout runs once
    // more to place the buttons by their final widths.
    if (TAlignLayout* layout = TAlignLayout::Of(APanel))
        layout->AlignNow();
}

} // namespace TCustomPanelHelper
