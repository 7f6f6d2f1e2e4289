#pragma once
// Keys a user types into a widget, sent as the keyboard gives them: each
// character a key that carries its text (an input method's Chinese
// included), and the named keys (Enter, Esc, Tab) on their own.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace typedkeys {

inline void Key(QWidget* AWidget, int AKey, const QString& AText = QString(),
    Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(AWidget, &release);
}

// Focuses the widget and types the text at the caret.
inline void Type(QWidget* AWidget, const QString& AText)
{
    AWidget->setFocus(Qt::OtherFocusReason);
    for (const QChar c : AText) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'.' ? Qt::Key_Period : 0;
        Key(AWidget, key, QString(c));
    }
}

// Ctrl+A, then the text over what was there.
inline void Retype(QWidget* AWidget, const QString& AText)
{
    AWidget->setFocus(Qt::OtherFocusReason);
    Key(AWidget, Qt::Key_A, QString(), Qt::ControlModifier);
    Type(AWidget, AText);
}

inline void Enter(QWidget* AWidget)
{
    Key(AWidget, Qt::Key_Return, QStringLiteral("\r"));
}
inline void Esc(QWidget* AWidget)
{
    Key(AWidget, Qt::Key_Escape, QStringLiteral("\x1b"));
}
inline void Tab(QWidget* AWidget)
{
    Key(AWidget, Qt::Key_Tab, QStringLiteral("\t"));
}

} // namespace typedkeys
