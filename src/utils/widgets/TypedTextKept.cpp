#include "utils/widgets/TypedTextKept.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace typedtextkept_detail {

void KeepTyping(QObject* AWatched)
{
    if (auto* box = qobject_cast<QComboBox*>(AWatched)) {
        QLineEdit* edit = box->lineEdit();
        // The line edit deletes the completer it owns.
        if (edit && edit->completer())
            box->setCompleter(nullptr);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (!edit || !edit->completer())
        return;
    if (auto* box = qobject_cast<QComboBox*>(edit->parentWidget()); box && box->lineEdit() == edit) {
        KeepTyping(box);
        return;
    }
    if (edit->completer()->completionMode() == QCompleter::InlineCompletion)
        edit->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

} // namespace typedtextkept_detail

void TTypedTextKept::Install()
{
    static QPointer<TTypedTextKept> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new TTypedTextKept;
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

bool TTypedTextKept::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Polish:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        typedtextkept_detail::KeepTyping(AWatched);
        break;
    default:
        break;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
