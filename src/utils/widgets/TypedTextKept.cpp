#include "utils/widgets/TypedTextKept.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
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

// The section a digit was typed into, kept on the box until its next key.
constexpr const char* DigitSectionProperty = "ppDigitSection";

// A date or time box takes a value typed as it is written ("2025-03-04",
// "8:30"). Qt moves on by itself when a section is full and then takes the
// separator typed after it for a jump over the next section ("2025-03-04"
// became 2025-01-03); and with the whole text selected, as Tab and the
// opening leave it, it refused every digit. True when the key is used up.
bool KeepDateTyping(QObject* AWatched, QEvent* AEvent)
{
    auto* box = qobject_cast<QDateTimeEdit*>(AWatched);
    if (!box && qobject_cast<QLineEdit*>(AWatched))
        box = qobject_cast<QDateTimeEdit*>(static_cast<QLineEdit*>(AWatched)->parentWidget());
    if (!box)
        return false;
    if (AEvent->type() != QEvent::KeyPress || box != AWatched) {
        box->setProperty(DigitSectionProperty, QVariant());
        return false;
    }
    const QVariant typedInto = box->property(DigitSectionProperty);
    box->setProperty(DigitSectionProperty, QVariant());
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (box->isReadOnly() || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    const QString text = key->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    if (text.at(0).isDigit()) {
        const QLineEdit* edit = box->findChild<QLineEdit*>();
        if (edit && edit->hasSelectedText() && edit->selectedText() == edit->text())
            box->setSelectedSection(box->sectionAt(0)); // the digit starts the first section
        box->setProperty(DigitSectionProperty, box->currentSectionIndex());
        return false;
    }
    // The separator of a section Qt has already left (all of it: "年 ").
    if (!typedInto.isValid() || box->currentSectionIndex() != typedInto.toInt() + 1)
        return false;
    box->setProperty(DigitSectionProperty, typedInto);
    return true;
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
    case QEvent::KeyPress:
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
        if (typedtextkept_detail::KeepDateTyping(AWatched, AEvent))
            return true;
        break;
    default:
        break;
    }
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
