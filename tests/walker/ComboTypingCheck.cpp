#include "ComboTypingCheck.h"

#include "support/TypedKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <climits>

namespace combotypingcheck_detail {

const char* const CheckedMark = "pp_comboTypingChecked";

bool InList(const QWidget* ABox)
{
    for (const QWidget* w = ABox->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

// The box as the user finds it: its label, else the nearest text to its
// left on its line, else its name.
QString NameOf(const QWidget* ABox)
{
    const QWidget* window = ABox->window();
    const QRect box(ABox->mapTo(window, QPoint(0, 0)), ABox->size());
    QString nearest;
    int gap = INT_MAX;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = label->text().remove(QLatin1Char('&')).trimmed();
        if (text.isEmpty() || !label->isVisibleTo(window))
            continue;
        if (label->buddy() == ABox)
            return text;
        const QRect at(label->mapTo(window, QPoint(0, 0)), label->size());
        const int left = box.left() - at.right();
        if (left >= 0 && left < gap && at.top() < box.bottom() && at.bottom() > box.top()) {
            gap = left;
            nearest = text;
        }
    }
    if (!nearest.isEmpty())
        return nearest;
    if (!ABox->objectName().isEmpty())
        return ABox->objectName();
    return qobject_cast<const QComboBox*>(ABox) ? QStringLiteral("下拉框") : QStringLiteral("日期框");
}

bool Acceptable(const QLineEdit* AEdit, const QString& AText)
{
    if (AText.size() > AEdit->maxLength())
        return false;
    if (!AEdit->validator())
        return true;
    QString text = AText;
    int at = int(text.size());
    return AEdit->validator()->validate(text, at) != QValidator::Invalid;
}

bool IsItem(const QComboBox* ABox, const QString& AText)
{
    return ABox->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
}

// What to type: the shortest beginning of a listed value that is no item
// itself; and a listed value with letters in the other case.
QStringList TextsToType(const QComboBox* ABox, const QLineEdit* AEdit)
{
    QString beginning;
    QString otherCase;
    for (int i = 0; i < ABox->count(); ++i) {
        const QString item = ABox->itemText(i);
        if (item.trimmed().isEmpty() || item.contains(QLatin1Char('\n')))
            continue;
        for (qsizetype n = 1; beginning.isEmpty() && n < item.size(); ++n) {
            const QString part = item.left(n);
            if (!part.trimmed().isEmpty() && !IsItem(ABox, part) && Acceptable(AEdit, part))
                beginning = part;
        }
        QString swapped = item;
        for (QChar& c : swapped)
            if (c.unicode() < 128 && c.isLetter())
                c = c.isUpper() ? c.toLower() : c.toUpper();
        if (otherCase.isEmpty() && swapped != item && !IsItem(ABox, swapped) && Acceptable(AEdit, swapped))
            otherCase = swapped;
    }
    QStringList out;
    for (const QString& t : {beginning, otherCase})
        if (!t.isEmpty())
            out << t;
    return out;
}

// Types the text over the box's own and leaves it with Tab; "" when the
// box kept it, else what it showed.
QString Kept(QComboBox* ABox, const QString& AText)
{
    QPointer<QComboBox> box(ABox);
    typedkeys::Retype(ABox, AText);
    if (!box)
        return QString();
    const QString typed = box->currentText();
    if (typed != AText)
        return QStringLiteral("键入「%1」后显示「%2」").arg(AText, typed);
    typedkeys::Tab(ABox);
    if (box && box->currentText() != AText)
        return QStringLiteral("键入「%1」后按Tab离开，显示「%2」").arg(AText, box->currentText());
    return QString();
}

// A value other than the box's in every part (a day every month has),
// within the box's range; invalid when none is.
QDateTime OtherValue(const QDateTimeEdit* ABox)
{
    const QDateTime now = ABox->dateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const QDate date(d.year() > 2000 ? d.year() - 1 : d.year() + 1, d.month() % 12 + 1, d.day() % 28 + 1);
    const QTime time((t.hour() + 1) % 24, (t.minute() + 7) % 60,
        ABox->displayFormat().contains(u's') ? (t.second() + 13) % 60 : 0);
    const QDateTime value(ABox->displayedSections() & QDateTimeEdit::DateSections_Mask ? date : d, time);
    if (value < ABox->minimumDateTime() || value > ABox->maximumDateTime())
        return QDateTime();
    return value;
}

// A date or time typed as the box writes it, separators included, over
// the box's own and left with Tab; "" when the box kept it.
QString DateKept(QDateTimeEdit* ABox)
{
    const QDateTime value = OtherValue(ABox);
    if (!value.isValid())
        return QString();
    const QString typed = value.toString(ABox->displayFormat());
    QPointer<QDateTimeEdit> box(ABox);
    typedkeys::Retype(ABox, typed);
    if (box)
        typedkeys::Tab(ABox);
    if (!box)
        return QString();
    const QString shown = box->dateTime().toString(box->displayFormat());
    return shown == typed ? QString() : QStringLiteral("键入「%1」后按Tab离开，显示「%2」").arg(typed, shown);
}

} // namespace combotypingcheck_detail

QStringList combotypingcheck::Faults(QWidget* AWindow)
{
    using namespace combotypingcheck_detail;
    QStringList out;
    if (!AWindow || AWindow->property(CheckedMark).toBool())
        return out;
    AWindow->setProperty(CheckedMark, true);
    QPointer<QWidget> window(AWindow);
    QPointer<QWidget> focused = AWindow->focusWidget();
    // The keys go where the user types: into the window in front, whose box
    // has the keyboard (a box completes only then).
    if (QApplication::activeWindow() != AWindow)
        QApplication::setActiveWindow(AWindow);
    const QList<QComboBox*> boxes = AWindow->findChildren<QComboBox*>();
    for (QPointer<QComboBox> box : boxes) {
        if (!window || !window->isVisible())
            break;
        if (!box || box->window() != window || !box->isEditable() || !box->isVisibleTo(window)
            || !box->isEnabled() || !box->lineEdit() || box->lineEdit()->isReadOnly() || InList(box))
            continue;
        const int index = box->currentIndex();
        const QString text = box->currentText();
        for (const QString& typed : TextsToType(box, box->lineEdit())) {
            const QString why = Kept(box, typed);
            if (!why.isEmpty())
                out << QStringLiteral("可编辑的下拉框「%1」%2").arg(NameOf(box), why);
            if (!box)
                break;
        }
        // Given back what it showed before, as it would be without the check.
        if (box) {
            box->setCurrentIndex(index);
            if (box->currentText() != text)
                box->setEditText(text);
        }
    }
    const QList<QDateTimeEdit*> dateBoxes = AWindow->findChildren<QDateTimeEdit*>();
    for (QPointer<QDateTimeEdit> box : dateBoxes) {
        if (!window || !window->isVisible())
            break;
        if (!box || box->window() != window || box->isReadOnly() || !box->isVisibleTo(window)
            || !box->isEnabled() || InList(box))
            continue;
        const QDateTime was = box->dateTime();
        const QString why = DateKept(box);
        if (!why.isEmpty())
            out << QStringLiteral("日期框「%1」%2").arg(NameOf(box), why);
        if (box)
            box->setDateTime(was);
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    return out;
}
