// TxWin: clicking at a point of the screen reaches the program's own widget there.

#include "utils/system/xWin.h"

#include "utils/system/VirtualKeys.h"

#include <QApplication>
#include <QWidget>

bool TxWin::SendMouse_LeftDownUp(int X, int Y)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QPoint global(X, Y);
    QWidget* w = QApplication::widgetAt(global);
    if (w) {
        QWidget* window = w->window();
        VirtualKeys::ClickLeft(window, window->mapFromGlobal(global));
    }
    return true;
}
