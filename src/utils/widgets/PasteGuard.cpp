/*
 * Keeps pastes without any data format away from multi-line text boxes. The event filter swallows
 * the key press or middle-button release that would start one, and Paste does the same check for
 * pastes started by code. Both rely on IsEmptyPaste.
 */
#include "utils/widgets/PasteGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace pasteguard_detail {

bool IsTextBox(const QObject* AObject)
{
    return qobject_cast<const QPlainTextEdit*>(AObject) || qobject_cast<const QTextEdit*>(AObject);
}

// The text box itself, or the text box whose viewport AObject is.
bool IsTextBoxOrItsViewport(const QObject* AObject)
{
    // Mouse events arrive at the viewport, key presses at the box itself. The cast holds because
    // IsTextBox has already confirmed the parent, and both box classes derive from
    // QAbstractScrollArea.
    return IsTextBox(AObject)
        || (AObject && IsTextBox(AObject->parent())
            && static_cast<const QAbstractScrollArea*>(AObject->parent())->viewport() == AObject);
}

} // namespace pasteguard_detail

void TPasteGuard::Install()
{
    // Becomes null when the application object deletes the guard, so a later application object
    // can get a new one.
    static QPointer<TPasteGuard> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new TPasteGuard;
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool TPasteGuard::IsEmptyPaste(bool ASelection)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (ASelection && !clipboard->supportsSelection())
        return false;
    const QMimeData* data = clipboard->mimeData(ASelection ? QClipboard::Selection : QClipboard::Clipboard);
    // Missing mime data counts as not empty here; Paste tests for it separately.
    return data && data->formats().isEmpty();
}

bool TPasteGuard::Paste(QWidget* ABox, const std::function<void()>& ABeforePaste)
{
    auto* plain = qobject_cast<QPlainTextEdit*>(ABox);
    auto* rich = qobject_cast<QTextEdit*>(ABox);
    auto* line = qobject_cast<QLineEdit*>(ABox);
    if (!plain && !rich && !line)
        return false;
    // Checked before ABeforePaste runs, so a box is not cleared for a paste that will not happen.
    if (!QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) || IsEmptyPaste(false))
        return false;
    if (ABeforePaste)
        ABeforePaste();
    if (plain)
        plain->paste();
    else if (rich)
        rich->paste();
    else
        line->paste();
    return true;
}

bool TPasteGuard::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    using namespace pasteguard_detail;
    if (AEvent->type() == QEvent::KeyPress && IsTextBox(AWatched)) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the selection where there is one.
            const bool selection = key->key() == Qt::Key_Insert
                && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            // Returning true consumes the event, so the text box never starts the paste.
            if (IsEmptyPaste(selection))
                return true;
        }
    } else if (AEvent->type() == QEvent::MouseButtonRelease && IsTextBoxOrItsViewport(AWatched)) {
        // The middle button pastes on release and takes the selection, not the clipboard.
        if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::MiddleButton && IsEmptyPaste(true))
            return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
