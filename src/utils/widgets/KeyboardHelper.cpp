#include "utils/widgets/KeyboardHelper.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace keyboardhelper_detail {

// Set on a read-only box whose Tab stop the show took away, so that the
// stop comes back once the box takes typing again.
constexpr const char* TabStopTaken = "ppTabStopTaken";
constexpr const char* OpeningFieldProperty = "ppOpeningField";
constexpr const char* CaretMovedFromProperty = "ppCaretMovedFrom";
constexpr const char* OpeningTypedIntoProperty = "ppOpeningTypedInto";
constexpr const char* FieldGroupProperty = "ppFieldGroup";

// A spin box or combo box answers for the line edit inside it.
const QWidget* OwnerOf(const QWidget* AControl)
{
    if (!AControl)
        return nullptr;
    const QWidget* parent = AControl->parentWidget();
    if (qobject_cast<const QLineEdit*>(AControl)
        && (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)))
        return parent;
    return AControl;
}

// A part of another control (a spin box's edit, a list's cell editor, a
// calendar's buttons), not a control of the window on its own.
bool IsPart(const QWidget* AControl, const QWidget* AWindow)
{
    for (const QWidget* p = AControl->parentWidget(); p && p != AWindow; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p)
            || qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTextEdit*>(p))
            return true;
    return false;
}

bool IsReadOnlyBox(const QWidget* AControl)
{
    if (auto* e = qobject_cast<const QLineEdit*>(AControl))
        return e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(AControl))
        return m->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(AControl))
        return t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(AControl))
        return s->isReadOnly();
    return false;
}

// What the user fills in: the fields and the choices beside them.
bool IsInput(const QWidget* AControl)
{
    return keyboardhelper_detail::OwnerOf(AControl) == AControl
        && (TKeyboardHelper::TakesTyping(AControl) || qobject_cast<const QCheckBox*>(AControl)
            || qobject_cast<const QRadioButton*>(AControl) || qobject_cast<const QComboBox*>(AControl)
            || qobject_cast<const QAbstractSlider*>(AControl));
}

QRect PlaceIn(const QWidget* AControl, const QWidget* AWindow)
{
    return QRect(AControl->mapTo(AWindow, QPoint(0, 0)), AControl->size());
}

// Rows from the top, each from the left.
template <typename T> void SortPlaced(QList<std::pair<T, QRect>>& APlaced)
{
    std::stable_sort(APlaced.begin(), APlaced.end(),
        [](const auto& A, const auto& B) { return A.second.top() < B.second.top(); });
    QList<QList<std::pair<T, QRect>>> rows;
    for (const auto& each : std::as_const(APlaced)) {
        const int tolerance = std::max(8, each.second.height() / 2);
        if (rows.isEmpty() || each.second.top() - rows.last().first().second.top() >= tolerance)
            rows.append(QList<std::pair<T, QRect>>());
        rows.last().append(each);
    }
    APlaced.clear();
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(),
            [](const auto& A, const auto& B) { return A.second.left() < B.second.left(); });
        APlaced += row;
    }
}

void SortInReadingOrder(QList<QWidget*>& AControls, const QWidget* AWindow)
{
    // A group takes one place, where it stands; its own fields follow each
    // other there in their reading order.
    QList<std::pair<const QWidget*, QRect>> placed;
    QHash<const QWidget*, QList<std::pair<QWidget*, QRect>>> grouped;
    for (QWidget* w : std::as_const(AControls)) {
        const QRect place = PlaceIn(w, AWindow);
        const QWidget* group = TKeyboardHelper::FieldGroupOf(w, AWindow);
        if (!group) {
            placed.append({w, place});
            continue;
        }
        if (!grouped.contains(group))
            placed.append({group, PlaceIn(group, AWindow)});
        grouped[group].append({w, place});
    }
    SortPlaced(placed);
    AControls.clear();
    for (const auto& each : std::as_const(placed)) {
        auto members = grouped.value(each.first);
        if (members.isEmpty()) {
            AControls << const_cast<QWidget*>(each.first);
            continue;
        }
        SortPlaced(members);
        for (const auto& m : std::as_const(members))
            AControls << m.first;
    }
}

// The window's own controls that Tab can reach, in the order Tab takes them.
QList<QWidget*> TabChain(QWidget* AWindow)
{
    QList<QWidget*> chain;
    for (QWidget* w = AWindow->nextInFocusChain(); w && w != AWindow && chain.size() < 10000;
         w = w->nextInFocusChain())
        if (w->window() == AWindow && (w->focusPolicy() & Qt::TabFocus) && !IsPart(w, AWindow))
            chain << w;
    return chain;
}

// A control the caret can be put in on purpose: a field, a list, a grid,
// a tree, a box; not a button (a dialog's own default) nor a part of
// another control.
bool IsChoice(const QWidget* AControl, const QWidget* AWindow)
{
    return AControl->window() == AWindow && AControl->isVisibleTo(AWindow) && AControl->isEnabled()
        && AControl->focusPolicy() != Qt::NoFocus && !qobject_cast<const QAbstractButton*>(AControl)
        && !IsPart(AControl, AWindow);
}

// The first choice the window shows, in reading order: a list, grid or
// tree, a tick, a drop-down, or else the text it shows to be read.
QWidget* FirstChoice(QWidget* AWindow)
{
    QList<QWidget*> choices;
    for (QWidget* w : AWindow->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractItemView*>(w) || IsInput(w)) && IsChoice(w, AWindow)
            && (w->focusPolicy() & Qt::TabFocus))
            choices << w;
    if (choices.isEmpty())
        for (QWidget* w : AWindow->findChildren<QWidget*>())
            if ((qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) && IsReadOnlyBox(w)
                && IsChoice(w, AWindow))
                choices << w;
    SortInReadingOrder(choices, AWindow);
    return choices.isEmpty() ? nullptr : choices.first();
}

// A declared opening that lies on a page not shown (a tab, a stacked page)
// gets its page shown: the caret goes where the window said, never into a
// field of the page that happens to be in front. A field hidden on its own
// stays hidden.
void ShowPagesOf(QWidget* AField, QWidget* AWindow)
{
    QList<std::pair<QStackedWidget*, QWidget*>> pages;
    for (QWidget* w = AField; w && w != AWindow; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (stack->indexOf(w) >= 0 && stack->currentWidget() != w)
                pages.append({stack, w});
        } else if (w->isHidden()) {
            return;
        }
    }
    for (const auto& [stack, page] : std::as_const(pages)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

constexpr const char* TypeAheadName = "ppTypeAhead";

struct TTypedKey {
    QEvent::Type Type;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    bool AutoRepeat;
};

// The keys typed before a window showed, kept on it until its caret is placed.
class TTypeAheadKeys : public QObject {
public:
    explicit TTypeAheadKeys(QWidget* AWindow)
        : QObject(AWindow)
    {
        setObjectName(QLatin1String(TypeAheadName));
    }
    QList<TTypedKey> Keys;
};

// While the waiting input is taken: keys and clicks meant for any other
// window stop here, the keys kept.
class TTypeAheadCatcher : public QObject {
public:
    explicit TTypeAheadCatcher(QWidget* AWindow)
        : m_window(AWindow)
    {
    }
    QList<TTypedKey> Keys;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (!AWatched->isWidgetType() || static_cast<QWidget*>(AWatched)->window() == m_window)
            return false;
        switch (AEvent->type()) {
        case QEvent::ShortcutOverride:
            // No shortcut of the window below runs on these keys.
            AEvent->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(AEvent);
            Keys.append({key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat()});
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
};

// The keys kept for the window, typed at its caret, once.
void GiveTypeAhead(QWidget* AWindow)
{
    auto* kept = AWindow->findChild<QObject*>(QLatin1String(TypeAheadName), Qt::FindDirectChildrenOnly);
    auto* keys = dynamic_cast<TTypeAheadKeys*>(kept);
    if (!keys)
        return;
    const QList<TTypedKey> typed = std::exchange(keys->Keys, {});
    delete keys;
    QPointer<QWidget> window(AWindow);
    for (const TTypedKey& k : typed) {
        if (!window || !window->isVisible())
            return;
        QWidget* at = window->focusWidget() ? window->focusWidget() : window.data();
        QKeyEvent event(k.Type, k.Key, k.Modifiers, k.Text, k.AutoRepeat);
        QCoreApplication::sendEvent(at, &event);
    }
}

// Set on a window between its show and the end of its first activation.
constexpr const char* CaretPending = "ppCaretPending";

// The keyboard rules for every window (see InstallForEveryWindow).
class TEveryWindow : public QObject {
protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        const QEvent::Type type = AEvent->type();
        if (type == QEvent::KeyPress)
            return EnterPressesFocusedButton(AWatched, static_cast<QKeyEvent*>(AEvent));
        if ((type != QEvent::ShowToParent && type != QEvent::ActivationChange) || !AWatched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(AWatched);
        if (!IsOwnWindow(w))
            return false;
        if (type == QEvent::ShowToParent) {
            // Sent once the window's own show work (its showEvent) is done.
            TKeyboardHelper::OrderFieldsAndFocus(w);
            w->setProperty(CaretPending, true);
        } else if (w->isActiveWindow() && w->property(CaretPending).toBool() && !m_delivering.contains(w)) {
            w->setProperty(CaretPending, QVariant());
            // After the window's own answer to its first activation, which
            // may build fields or choose where the caret goes: the event is
            // delivered here first (its filters and changeEvent), then the
            // rule runs, before anything is typed.
            QPointer<QWidget> window(w);
            m_delivering << w;
            QCoreApplication::sendEvent(w, AEvent);
            m_delivering.removeAll(w);
            if (window && window->isVisible()) {
                TKeyboardHelper::OrderFieldsAndFocus(window);
                GiveTypeAhead(window);
            }
            return true;
        }
        return false;
    }

private:
    // Enter on the button the user moved to presses that button, as Space
    // does. Qt does so only for a dialog's auto-default buttons; on any
    // other it pressed the dialog's default (a focused 取消 took the dialog's
    // values) or nothing at all, and a toolbar's buttons (关闭返回) take
    // Space alone.
    static bool EnterPressesFocusedButton(QObject* AWatched, const QKeyEvent* AKey)
    {
        auto* push = qobject_cast<QPushButton*>(AWatched);
        QAbstractButton* button
            = push ? static_cast<QAbstractButton*>(push) : qobject_cast<QToolButton*>(AWatched);
        if (!button || (AKey->key() != Qt::Key_Return && AKey->key() != Qt::Key_Enter)
            || (AKey->modifiers() & ~Qt::KeypadModifier)
            || (push && (push->autoDefault() || push->isDefault())) || !button->isEnabled()
            || !button->isVisible() || !IsOwnWindow(button->window()))
            return false;
        button->click();
        return true;
    }

    static bool IsOwnWindow(const QWidget* AWidget)
    {
        if (!AWidget->isWindow() || qobject_cast<const QMainWindow*>(AWidget))
            return false;
        const Qt::WindowType kind = AWidget->windowType();
        if (kind == Qt::Popup || kind == Qt::ToolTip || kind == Qt::SplashScreen || kind == Qt::Desktop)
            return false;
        // Qt's own dialogs (message boxes, file and colour choosers) keep Qt's ways.
        return !QByteArray(AWidget->metaObject()->className()).startsWith('Q');
    }

    QList<QWidget*> m_delivering; // windows whose activation is delivered now
};

class TSpaceClick : public QObject {
public:
    TSpaceClick(QAbstractItemView* AView, std::function<void(const QModelIndex&)> AClick)
        : QObject(AView)
        , m_view(AView)
        , m_click(std::move(AClick))
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched != m_view || AEvent->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // A cell editor has the keys while it is open: these reach the view only.
        if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
            || key->modifiers() != Qt::NoModifier)
            return false;
        const QModelIndex at = m_view->currentIndex();
        if (!at.isValid())
            return false;
        m_click(at);
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_click;
};

class TSearchEnter : public QObject {
public:
    TSearchEnter(QWidget* ABox, std::function<void()> ASearch)
        : QObject(ABox)
        , m_search(std::move(ASearch))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_search();
        return true;
    }

private:
    std::function<void()> m_search;
};

} // namespace keyboardhelper_detail

using namespace keyboardhelper_detail;

bool TKeyboardHelper::TakesTyping(const QWidget* AControl)
{
    const QWidget* w = OwnerOf(AControl);
    if (!w)
        return false;
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return !IsReadOnlyBox(w);
    return false;
}

QList<QWidget*> TKeyboardHelper::FieldsInReadingOrder(QWidget* AWindow)
{
    QList<QWidget*> fields;
    for (QWidget* w : TabChain(AWindow))
        if (OwnerOf(w) == w && TakesTyping(w) && w->isEnabled() && w->isVisibleTo(AWindow))
            fields << w;
    SortInReadingOrder(fields, AWindow);
    return fields;
}

void TKeyboardHelper::OrderFieldsAndFocus(QWidget* AWindow)
{
    if (!AWindow)
        return;
    if (QWidget* opening = OpeningField(AWindow); opening && !opening->isVisibleTo(AWindow))
        ShowPagesOf(opening, AWindow);
    // Read-only boxes first: one that takes a Tab stop drops what is typed.
    for (QWidget* w : AWindow->findChildren<QWidget*>()) {
        if (w->window() != AWindow || IsPart(w, AWindow) || OwnerOf(w) != w)
            continue;
        if (IsReadOnlyBox(w) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocusPolicy(Qt::ClickFocus);
            w->setProperty(TabStopTaken, true);
        } else if (!IsReadOnlyBox(w) && w->property(TabStopTaken).toBool()) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->setProperty(TabStopTaken, QVariant());
        }
        // Tab in a text box goes on to the next field, as in a one-line box.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setTabChangesFocus(true);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setTabChangesFocus(true);
    }
    const QList<QWidget*> chain = TabChain(AWindow);
    QList<QWidget*> inputs;
    QList<QWidget*> rest;
    for (QWidget* w : chain)
        (IsInput(w) ? inputs : rest) << w;
    SortInReadingOrder(inputs, AWindow);
    const QList<QWidget*> order = inputs + rest;
    if (order != chain)
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);

    const QList<QWidget*> fields = FieldsInReadingOrder(AWindow);
    // The window's own opening (a field, a list, a grid) wins over the first field.
    QWidget* first = OpeningField(AWindow);
    if (!first || !first->isEnabled() || !first->isVisibleTo(AWindow) || first->focusPolicy() == Qt::NoFocus
        || IsReadOnlyBox(first)) {
        if (fields.isEmpty()) {
            // No field: the first list or choice the window shows, not the
            // button Qt would put first (a toolbar's 关闭返回, a 取消), so
            // that the first Enter presses nothing the user did not move to.
            const QWidget* had = OwnerOf(AWindow->focusWidget());
            if (had && had != AWindow && IsChoice(had, AWindow))
                return;
            first = FirstChoice(AWindow);
            if (!first)
                return;
        } else {
            first = fields.first();
        }
    }
    if (QWidget* had = const_cast<QWidget*>(OwnerOf(AWindow->focusWidget()));
        had && had != first && IsChoice(had, AWindow))
        AWindow->setProperty(CaretMovedFromProperty, QVariant::fromValue<QObject*>(had));
    first->setFocus(Qt::OtherFocusReason);
    if (first == OpeningField(AWindow) && AWindow->property(OpeningTypedIntoProperty).toBool()) {
        // The user's own text, not a proposal: the keys go on after it.
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->end(false);
        else if (auto* combo = qobject_cast<QComboBox*>(first); combo && combo->lineEdit())
            combo->lineEdit()->end(false);
        return;
    }
    // As Tab would: what is typed first replaces the proposed value.
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(first); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(first))
        spin->selectAll();
}

void TKeyboardHelper::InstallForEveryWindow()
{
    static TEveryWindow* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new TEveryWindow;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void TKeyboardHelper::KeepTypeAhead(QWidget* AWindow)
{
    if (!AWindow || !qApp)
        return;
    TTypeAheadCatcher catcher(AWindow);
    qApp->installEventFilter(&catcher);
    // Only what waits now: no timer runs ahead of the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    qApp->removeEventFilter(&catcher);
    if (!catcher.Keys.isEmpty())
        (new TTypeAheadKeys(AWindow))->Keys = catcher.Keys;
}

QString TKeyboardHelper::TakeTypedAheadText(QWidget* AWindow)
{
    auto* keys = AWindow
        ? AWindow->findChild<TTypeAheadKeys*>(QLatin1String(TypeAheadName), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (!keys)
        return QString();
    QString text;
    qsizetype taken = 0;
    for (const TTypedKey& k : std::as_const(keys->Keys)) {
        const bool plain = !(k.Modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && k.Text.size() == 1
            && k.Text.at(0).isPrint();
        if (!plain)
            break;
        if (k.Type == QEvent::KeyPress)
            text += k.Text;
        ++taken;
    }
    keys->Keys.remove(0, taken);
    if (keys->Keys.isEmpty())
        delete keys;
    return text;
}

void TKeyboardHelper::SetOpeningField(QWidget* AField)
{
    if (!AField)
        return;
    AField->window()->setProperty(OpeningFieldProperty, QVariant::fromValue<QObject*>(AField));
    AField->setFocus(Qt::OtherFocusReason);
}

namespace keyboardhelper_detail {

// The window's field kept under AProperty. Compared, never followed: only
// a field still living in that window.
QWidget* FieldNamedBy(QWidget* AWindow, const char* AProperty)
{
    if (!AWindow)
        return nullptr;
    const QObject* kept = AWindow->property(AProperty).value<QObject*>();
    if (!kept)
        return nullptr;
    for (QWidget* w : AWindow->findChildren<QWidget*>())
        if (w == kept)
            return w;
    return nullptr;
}

} // namespace keyboardhelper_detail

void TKeyboardHelper::SetFieldGroup(QWidget* AContainer)
{
    if (AContainer)
        AContainer->setProperty(keyboardhelper_detail::FieldGroupProperty, true);
}

const QWidget* TKeyboardHelper::FieldGroupOf(const QWidget* AControl, const QWidget* AWindow)
{
    const QWidget* group = nullptr;
    for (const QWidget* p = AControl ? AControl->parentWidget() : nullptr; p && p != AWindow;
         p = p->parentWidget())
        if (p->property(keyboardhelper_detail::FieldGroupProperty).toBool())
            group = p;
    return group;
}

void TKeyboardHelper::SetOpeningFieldTypedInto(QWidget* AField)
{
    if (!AField)
        return;
    SetOpeningField(AField);
    AField->window()->setProperty(OpeningTypedIntoProperty, true);
}

QWidget* TKeyboardHelper::OpeningField(QWidget* AWindow)
{
    return keyboardhelper_detail::FieldNamedBy(AWindow, OpeningFieldProperty);
}

QWidget* TKeyboardHelper::CaretMovedFrom(QWidget* AWindow)
{
    return keyboardhelper_detail::FieldNamedBy(AWindow, CaretMovedFromProperty);
}

void TKeyboardHelper::SpaceClicksTick(
    QAbstractItemView* AView, std::function<void(const QModelIndex&)> AClick)
{
    if (AView)
        AView->installEventFilter(new TSpaceClick(AView, std::move(AClick)));
}

void TKeyboardHelper::MakeSearchBox(QWidget* ABox, std::function<void()> ASearch)
{
    if (!ABox)
        return;
    auto* filter = new TSearchEnter(ABox, std::move(ASearch));
    ABox->installEventFilter(filter);
    if (auto* combo = qobject_cast<QComboBox*>(ABox); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}
