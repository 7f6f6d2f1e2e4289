/*
 * Reads numbers out of entry fields and, when a text does not read, tells the user and leads them
 * back to the field. The helpers take a field's text, hand it to TTypedNumber and pass its error
 * text on to Refuse. The spin box makes the same test its condition for letting QSpinBox interpret
 * the text at all, because QSpinBox would otherwise replace an unreadable text with its old value.
 */
#include "utils/widgets/TypedEdit.h"

#include "utils/system/UiServices.h"
#include "utils/text/TypedNumber.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>

namespace typededit_detail {

// A spin box is neither a line edit nor a combo box, so its inner line edit is found by the child
// search. Null for a combo box that is not editable.
QLineEdit* LineOf(QWidget* AField)
{
    if (auto* line = qobject_cast<QLineEdit*>(AField))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(AField))
        return combo->lineEdit();
    return AField ? AField->findChild<QLineEdit*>() : nullptr;
}

// Every page the field sits on made current, outermost first.
void ShowPagesOf(QWidget* AField)
{
    QList<std::pair<QStackedWidget*, QWidget*>> pages;
    QWidget* child = AField;
    // Each stack is stored with its direct ancestor of the field, which is the page to show.
    // Prepending puts the outermost stack first, and the walk ends at the field's own window.
    for (QWidget* w = AField->parentWidget(); w && !child->isWindow(); child = w, w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w))
            pages.prepend({stack, child});
    for (const auto& [stack, page] : pages)
        stack->setCurrentWidget(page);
}

} // namespace typededit_detail

namespace d_typededit = typededit_detail;

QString TTypedEdit::TextOf(const QWidget* AField)
{
    // currentText also serves a combo box that is not editable, where LineOf would find no line
    // edit.
    if (auto* combo = qobject_cast<const QComboBox*>(AField))
        return combo->currentText();
    const QLineEdit* line = d_typededit::LineOf(const_cast<QWidget*>(AField));
    return line ? line->text() : QString();
}

namespace typededit_detail {

void BringForward(QWidget* AField)
{
    // The page is shown before the focus is set, since a field on a hidden page cannot take the
    // keyboard at once.
    ShowPagesOf(AField);
    AField->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* line = LineOf(AField))
        line->selectAll();
}

} // namespace typededit_detail

void TTypedEdit::Refuse(QWidget* AField, const QString& AError)
{
    if (!AField)
        return;
    Ui().MessageBoxFor(AField->window(), AError, QStringLiteral("提示"), MsgFlags::IconWarning);
    d_typededit::BringForward(AField);
}

bool TTypedEdit::Confirm(QWidget* AField, const QString& AQuestion)
{
    if (AQuestion.isEmpty())
        return true;
    // Only ResultYes lets the caller go on; whatever else the box returns counts as a no.
    if (Ui().MessageBoxFor(AField ? AField->window() : nullptr, AQuestion, QStringLiteral("请确认"),
            MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes)
        return true;
    if (AField)
        d_typededit::BringForward(AField);
    return false;
}

bool TTypedEdit::ReadDecimal(QWidget* AField, const QString& AFieldName, double& AValue)
{
    QString error;
    if (TTypedNumber::ReadDecimal(TextOf(AField), AFieldName, AValue, error))
        return true;
    Refuse(AField, error);
    return false;
}

bool TTypedEdit::ReadInteger(QWidget* AField, const QString& AFieldName, int AMin, int AMax, int& AValue)
{
    QString error;
    if (TTypedNumber::ReadInteger(TextOf(AField), AFieldName, AMin, AMax, AValue, error))
        return true;
    Refuse(AField, error);
    return false;
}

// --- the spin box ---

TTypedSpinBox::TTypedSpinBox(const QString& AFieldName, QWidget* AParent)
    : QSpinBox(AParent)
    , FFieldName(AFieldName)
{
}

bool TTypedSpinBox::Read(int& AValue, QString& AError) const
{
    // The text itself is read, not value(), which may still hold the last number that did read.
    return TTypedNumber::ReadInteger(text(), FFieldName, minimum(), maximum(), AValue, AError);
}

bool TTypedSpinBox::ReadOrRefuse(int& AValue)
{
    QString error;
    if (Read(AValue, error))
        return true;
    TTypedEdit::Refuse(this, error);
    return false;
}

bool TTypedSpinBox::IsReadable() const
{
    int v = 0;
    QString error;
    // Emptiness is tested apart from Read, so a blank box counts as unreadable whatever Read makes
    // of it.
    return !text().trimmed().isEmpty() && Read(v, error);
}

QValidator::State TTypedSpinBox::validate(QString& AText, int&) const
{
    // Never Invalid: nothing typed is dropped; what does not read waits
    // for the save, which says so.
    int v = 0;
    QString error;
    return TTypedNumber::ReadInteger(AText, FFieldName, minimum(), maximum(), v, error)
            && !AText.trimmed().isEmpty()
        ? QValidator::Acceptable
        : QValidator::Intermediate;
}

// Qt calls this to mend a text that is not Acceptable; doing nothing leaves it as typed.
void TTypedSpinBox::fixup(QString&) const { }

int TTypedSpinBox::valueFromText(const QString& AText) const
{
    int v = 0;
    QString error;
    // An unreadable text leaves the number alone: a box standing at 5 stays at 5.
    return TTypedNumber::ReadInteger(AText, FFieldName, minimum(), maximum(), v, error) ? v : value();
}

// Leaving, showing and hiding (another tab page) or closing would put the
// old value back without a word: a text that does not read stays.
void TTypedSpinBox::focusOutEvent(QFocusEvent* AEvent)
{
    if (IsReadable()) {
        QSpinBox::focusOutEvent(AEvent);
        return;
    }
    // The line edit still has to learn that the focus went; only the step that interprets the text
    // is left out.
    lineEdit()->event(AEvent);
    QWidget::focusOutEvent(AEvent);
}

void TTypedSpinBox::showEvent(QShowEvent* AEvent)
{
    // An empty box shows its value (the first showing fills it).
    if (IsReadable() || text().isEmpty())
        QSpinBox::showEvent(AEvent);
    else
        QWidget::showEvent(AEvent);
}

void TTypedSpinBox::hideEvent(QHideEvent* AEvent)
{
    if (IsReadable())
        QSpinBox::hideEvent(AEvent);
    else
        QWidget::hideEvent(AEvent);
}

void TTypedSpinBox::closeEvent(QCloseEvent* AEvent)
{
    if (IsReadable())
        QSpinBox::closeEvent(AEvent);
    else
        QWidget::closeEvent(AEvent);
}

void TTypedSpinBox::keyPressEvent(QKeyEvent* AEvent)
{
    const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    if (enter && !IsReadable()) {
        // On to the dialog's default button, whose save says what is wrong.
        AEvent->ignore();
        return;
    }
    QSpinBox::keyPressEvent(AEvent);
}
