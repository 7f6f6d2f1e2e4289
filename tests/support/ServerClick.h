#pragma once
// A click through the window system as an X server delivers it: the press to
// the window under the pointer, the release to a popup that opened in between
// (it grabs the pointer), else to the same window.

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace serverclick {

inline void Click(QWidget* AWidget, QPoint APos)
{
    const QPoint global = AWidget->mapToGlobal(APos);
    QWidget* top = AWidget->window();
    QTest::mouseMove(top->windowHandle(), top->mapFromGlobal(global));
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, top->mapFromGlobal(global));
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != top)
        top = popup;
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, top->mapFromGlobal(global));
}

} // namespace serverclick
