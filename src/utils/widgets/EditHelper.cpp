#include "utils/widgets/EditHelper.h"

#include "utils/system/UiServices.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xMath.h"
#include "utils/text/xStr.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>

#include <cmath>

namespace edithelper_detail {

double TrimmedFloat(const QString& text)
{
    const QString t = prim::Trim(text);
    return t.isEmpty() ? 0.0 : prim::StrToFloatDef(t, 0.0);
}

QString Format(const char* pattern, double value)
{
    return TxStr::AnsiFormat_ToWideString(pattern, {value});
}

// The edit itself cuts what goes beyond its maximum length, keeping the
// text after the caret; this filter only sees input coming that will not
// fit whole and says so. It is the edit's child, found by its name. An
// editable combo box takes the keys and the input method's text itself and
// hands them to its edit directly, past the edit's filters, and it may make
// a new edit (editable off and on again): there the filter is the box's
// child, watches the box too, and gives every edit of the box the limit.
const char* const LimiterName = "edithelper_maxLengthLimiter";

QString TooLongText(int ALimit)
{
    return QStringLiteral("最多可输入%1个字符或汉字").arg(ALimit);
}

class TEditLimiter : public QObject {
public:
    TEditLimiter(QLineEdit* AEdit, QComboBox* ABox)
        : QObject(ABox ? static_cast<QObject*>(ABox) : AEdit)
        , FBox(ABox)
    {
        setObjectName(QString::fromLatin1(LimiterName));
        if (ABox) {
            ABox->installEventFilter(this);
            // An item of the list longer than the limit is cut when chosen.
            connect(ABox, &QComboBox::textActivated, this, [this](const QString& AText) {
                if (FLimit > 0 && AText.size() > FLimit)
                    Say();
            });
        }
        Adopt(AEdit);
    }

    void SetLimit(int ALimit)
    {
        FLimit = ALimit;
        if (QLineEdit* edit = Edit())
            edit->setMaxLength(ALimit);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        const QEvent::Type type = AEvent->type();
        if (FBox && AWatched == FBox.data()) {
            // A box being destroyed still sends events, no longer a combo box.
            auto* box = qobject_cast<QComboBox*>(FBox.data());
            if (!box)
                return false;
            if (box->lineEdit() != FEdit.data())
                Adopt(box->lineEdit());
            // The box's own keys and input method's text go to its edit
            // without passing the edit's filter, and so does the menu of a
            // right click the edit leaves to the box.
            if (type != QEvent::KeyPress && type != QEvent::InputMethod && type != QEvent::ContextMenu)
                return false;
        } else if (!FEdit || AWatched != FEdit.data()) {
            return false;
        }
        // Only input is looked at: the edit's own destructor still sends
        // events (its focus leaving) once it is no longer a line edit.
        if ((type != QEvent::KeyPress && type != QEvent::InputMethod && type != QEvent::MouseButtonRelease
                && type != QEvent::Drop && type != QEvent::ContextMenu)
            || !Edit() || Edit()->isReadOnly())
            return false;
        switch (type) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (key->matches(QKeySequence::Paste))
                SayIfTooLong(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
            else if (!key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
                SayIfTooLong(key->text());
            break;
        }
        case QEvent::InputMethod:
            SayIfTooLong(static_cast<QInputMethodEvent*>(AEvent)->commitString());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::MiddleButton
                && QGuiApplication::clipboard()->supportsSelection())
                SayIfTooLong(QGuiApplication::clipboard()->text(QClipboard::Selection));
            break;
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(AEvent)->mimeData();
            if (data && data->hasText())
                SayIfTooLong(data->text());
            break;
        }
        case QEvent::ContextMenu:
            // An edit or box with a menu of its own keeps it.
            if (static_cast<QWidget*>(AWatched)->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            return ShowContextMenu(static_cast<QContextMenuEvent*>(AEvent));
        default:
            break;
        }
        return false;
    }

private:
    void Adopt(QLineEdit* AEdit)
    {
        if (FEdit)
            FEdit->removeEventFilter(this);
        FEdit = AEdit;
        if (!AEdit)
            return;
        AEdit->installEventFilter(this);
        if (FLimit > 0)
            AEdit->setMaxLength(FLimit);
    }

    // Where the hint shows: over the box a user sees, not its inner edit.
    QWidget* Shown() const { return qobject_cast<QWidget*>(FBox ? FBox.data() : FEdit.data()); }
    // The edit, while it is one: its destructor still sends events.
    QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(FEdit.data()); }

    bool WouldNotFit(const QString& AIncoming) const
    {
        const QLineEdit* edit = Edit();
        if (!edit)
            return false;
        const int limit = edit->maxLength();
        const qsizetype kept = edit->text().size() - edit->selectedText().size();
        return !AIncoming.isEmpty() && kept + AIncoming.size() > limit;
    }

    void Say() const
    {
        const QLineEdit* edit = Edit();
        QWidget* shown = Shown();
        if (edit && shown && shown->isVisible())
            Ui().ShowHintOver(shown, TooLongText(edit->maxLength()), MsgFlags::IconWarning, 1500, 400, 70);
    }

    void SayIfTooLong(const QString& AIncoming) const
    {
        if (WouldNotFit(AIncoming))
            Say();
    }

    // The menu's paste item: named "edit-paste" by newer Qt, known by its
    // (translated) text before that.
    static QAction* PasteAction(const QMenu& AMenu)
    {
        if (QAction* named = AMenu.findChild<QAction*>(QStringLiteral("edit-paste")))
            return named;
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* action : AMenu.actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == paste)
                return action;
        return nullptr;
    }

    // The edit's own menu, whose 粘贴 says so as Ctrl+V does.
    bool ShowContextMenu(QContextMenuEvent* AEvent)
    {
        QLineEdit* edit = Edit();
        if (!edit)
            return false;
        QMenu* menu = edit->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* paste = PasteAction(*menu)) {
            const QString incoming = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
            connect(paste, &QAction::triggered, this, [this, tooLong = WouldNotFit(incoming)] {
                if (tooLong)
                    Say();
            });
        }
        menu->popup(AEvent->globalPos());
        return true;
    }

    // Held as an object: a pointer to the box is read while the box is
    // destroyed, when a cast to QComboBox would name what it no longer is.
    QPointer<QObject> FBox;
    QPointer<QObject> FEdit; // held as an object, as FBox is
    int FLimit = 0;
};

// The editable combo box the edit is the text of, if any.
QComboBox* BoxOf(QLineEdit& AEdit)
{
    auto* box = qobject_cast<QComboBox*>(AEdit.parentWidget());
    return box && box->lineEdit() == &AEdit ? box : nullptr;
}

} // namespace edithelper_detail

namespace TEditNumberText {

QString Shortest(double AValue)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (AValue == 0)
        return QStringLiteral("0"); // no "-0"
    // 15 significant digits; scientific below 0.0001 and from 10^15 on,
    // written "1E20" / "1E-5" without "+" or leading exponent zeros.
    QString text = QString::number(AValue, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    const int exponent = text.mid(e + 1).toInt();
    return text.left(e) + QLatin1Char('E') + QString::number(exponent);
}

QString Fixed(double AValue, int ADecimals)
{
    const QString pattern = QStringLiteral("%.") + QString::number(qMax(ADecimals, 0)) + QLatin1Char('f');
    return TxStr::AnsiFormat_ToWideString(pattern, {AValue});
}

QString General(double AValue)
{
    return edithelper_detail::Format("%g", AValue);
}

int FewestDecimals(double AValue)
{
    const double v = TxMath::Round00000(AValue);
    if (v == std::nearbyint(v))
        return 0;
    if (v == TxMath::Round0(v))
        return 1;
    return 2;
}

QString IntOr1fOr2f(double AValue)
{
    const int decimals = FewestDecimals(AValue);
    if (decimals == 0)
        return Fixed(std::nearbyint(TxMath::Round00000(AValue)), 0);
    return Fixed(AValue, decimals);
}

bool HasAtMostTwoDecimals(double AValue)
{
    const double hundredfold = AValue * 100;
    const double fraction = TxMath::Round00000(hundredfold - std::trunc(hundredfold));
    // A fraction that rounds to a whole 1 is a whole number seen from below
    // (0.29 x 100 = 28.999999999999996), not a third decimal.
    return fraction == 0 || std::fabs(fraction) == 1;
}

} // namespace TEditNumberText

namespace TCustomEditHelper {

double GetFloat(const QLineEdit& AEdit)
{
    return edithelper_detail::TrimmedFloat(AEdit.text());
}

double GetFloat(const QPlainTextEdit& AMemo)
{
    return edithelper_detail::TrimmedFloat(AMemo.toPlainText());
}

bool IsEmptyText(const QLineEdit& AEdit)
{
    return prim::Trim(AEdit.text()).isEmpty();
}

bool IsEmptyText(const QPlainTextEdit& AMemo)
{
    return prim::Trim(AMemo.toPlainText()).isEmpty();
}

void SetInt(QLineEdit& AEdit, int AValue)
{
    AEdit.setText(QString::number(AValue));
}

void SetInt(QPlainTextEdit& AMemo, int AValue)
{
    AMemo.setPlainText(QString::number(AValue));
}

void SetFloat(QLineEdit& AEdit, double AValue)
{
    AEdit.setText(TEditNumberText::Shortest(AValue));
}

void SetFloat(QPlainTextEdit& AMemo, double AValue)
{
    AMemo.setPlainText(TEditNumberText::Shortest(AValue));
}

void SelectAllAndFocus(QLineEdit& AEdit)
{
    AEdit.selectAll();
    TWinControlHelper::TrySetFocus(&AEdit);
}

void SelectAllAndFocus(QPlainTextEdit& AMemo)
{
    AMemo.selectAll();
    TWinControlHelper::TrySetFocus(&AMemo);
}

void SetMaxLength(QLineEdit& AEdit, int AMaxLength)
{
    using namespace edithelper_detail;
    QComboBox* box = BoxOf(AEdit);
    QObject* owner = box ? static_cast<QObject*>(box) : &AEdit;
    auto* limiter = static_cast<TEditLimiter*>(
        owner->findChild<QObject*>(QString::fromLatin1(LimiterName), Qt::FindDirectChildrenOnly));
    if (AMaxLength <= 0) {
        delete limiter;
        AEdit.setMaxLength(32767); // the edit's own default
        return;
    }
    if (!limiter)
        limiter = new TEditLimiter(&AEdit, box);
    limiter->SetLimit(AMaxLength);
}

} // namespace TCustomEditHelper

namespace TEditHelper {

double GetFloat(const QLineEdit& AEdit)
{
    return TCustomEditHelper::GetFloat(AEdit);
}

QString GetTextTrim(const QLineEdit& AEdit)
{
    return prim::Trim(AEdit.text());
}

void SetInt_ZeroAsEmpty(QLineEdit& AEdit, int AValue)
{
    AEdit.setText(AValue == 0 ? QString() : QString::number(AValue));
}

void SetFloat_1f(QLineEdit& AEdit, double AValue)
{
    AEdit.setText(TEditNumberText::Fixed(AValue, 1));
}

void SetFloat_2f(QLineEdit& AEdit, double AValue)
{
    AEdit.setText(TEditNumberText::Fixed(AValue, 2));
}

void SetFloat_2fOr5f(QLineEdit& AEdit, double AValue)
{
    AEdit.setText(TEditNumberText::Fixed(AValue, TEditNumberText::HasAtMostTwoDecimals(AValue) ? 2 : 5));
}

void SetFloat_2fOrG(QLineEdit& AEdit, double AValue)
{
    // "%g" with its full 15 digits: a shorter precision would show 1.234 as
    // "1" and the edit would read back a different number.
    AEdit.setText(TEditNumberText::HasAtMostTwoDecimals(AValue) ? TEditNumberText::Fixed(AValue, 2)
                                                                : TEditNumberText::General(AValue));
}

void SetFloat_IntOr1fOr2f(QLineEdit& AEdit, double AValue)
{
    AEdit.setText(TEditNumberText::IntOr1fOr2f(AValue));
}

void SetFloat_IfChanged(QLineEdit& AEdit, double AValue)
{
    const QString text = TEditNumberText::General(AValue);
    if (AEdit.text() != text)
        AEdit.setText(text);
}

void SetTextTrim(QLineEdit& AEdit, const QString& AText)
{
    AEdit.setText(prim::Trim(AText));
}

void ReadOrWrite(QLineEdit& AEdit, TReadOrWriteForAccessControl AFlag, QString& AText)
{
    if (AFlag == rwSaveToMemory)
        AText = AEdit.text();
    else
        AEdit.setText(AText);
}

void ClearAndFocus(QLineEdit& AEdit)
{
    AEdit.clear();
    TWinControlHelper::TrySetFocus(&AEdit);
}

} // namespace TEditHelper

namespace TDBEditHelper {

double GetFloat(const QLineEdit& AEdit)
{
    return TCustomEditHelper::GetFloat(AEdit);
}

void SetReadOnly_WithColor(QLineEdit& AEdit, bool AReadOnly)
{
    AEdit.setReadOnly(AReadOnly);
    QPalette palette = AEdit.palette();
    if (AReadOnly) {
        const QWidget* parent = AEdit.parentWidget();
        const QPalette parentPalette = parent ? parent->palette() : QApplication::palette();
        palette.setColor(QPalette::Base, parentPalette.color(QPalette::Window));
    } else {
        palette.setColor(QPalette::Base, QApplication::palette(&AEdit).color(QPalette::Base));
    }
    AEdit.setPalette(palette);
}

} // namespace TDBEditHelper
