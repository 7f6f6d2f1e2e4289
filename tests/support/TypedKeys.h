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

// The key a character comes from: an ASCII character's own code (Qt's key
// codes are those, capitals for letters), none for what an input method gives.
inline int KeyOf(QChar AChar)
{
    return AChar.unicode() < 128 ? int(AChar.toUpper().unicode()) : 0;
}

// The text typed key by key into the widget as it is; keys a widget ignores
// go on to its parents, as the keyboard's do.
inline void Keys(QWidget* AWidget, const QString& AText)
{
    for (const QChar c : AText)
        Key(AWidget, KeyOf(c), QString(c));
}

// Focuses the widget and types the text at the caret.
inline void Type(QWidget* AWidget, const QString& AText)
{
    AWidget->setFocus(Qt::OtherFocusReason);
    Keys(AWidget, AText);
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

namespace typedkeys {

// Typed wherever the caret is, key by key, as the user types without
// looking: "\t" is Tab, "\r" Enter, " " Space; the caret may move on. The
// keys go to the window in front (the newest modal one), to its control
// with the focus, even before the window manager has made it active.
inline void AtCaret(const QString& AText)
{
    for (const QChar c : AText) {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            window = QApplication::activeWindow();
        if (!window)
            return;
        QWidget* at = window->focusWidget() ? window->focusWidget() : window;
        if (c == QLatin1Char('\t'))
            Tab(at);
        else if (c == QLatin1Char('\r'))
            Enter(at);
        else
            Key(at, KeyOf(c), QString(c));
        QApplication::processEvents();
    }
}

} // namespace typedkeys
