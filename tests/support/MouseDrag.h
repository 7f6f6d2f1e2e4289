#pragma once
// A drag with the left button, as the mouse gives it: press, one move with
// the button held, release (widget coordinates).

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace mousedrag {

inline void Drag(QWidget* AWidget, const QPoint& AFrom, const QPoint& ATo)
{
    QMouseEvent press(QEvent::MouseButtonPress, AFrom, AWidget->mapToGlobal(AFrom), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    QMouseEvent move(
        QEvent::MouseMove, ATo, AWidget->mapToGlobal(ATo), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, ATo, AWidget->mapToGlobal(ATo), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

} // namespace mousedrag
