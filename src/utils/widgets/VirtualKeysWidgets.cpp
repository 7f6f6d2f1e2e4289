// VirtualKeys: clicking into a widget.

#include "utils/system/VirtualKeys.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

// Sends a left press and release straight to the child under APoint, or to AWidget itself where no
// child lies. APoint is in AWidget's coordinates.
void VirtualKeys::ClickLeft(QWidget* AWidget, const QPoint& APoint)
{
    if (!AWidget)
        return;
    QWidget* child = AWidget->childAt(APoint);
    QPointer<QWidget> target(child ? child : AWidget);
    const QPoint local = target->mapFrom(AWidget, APoint);
    const QPoint global = AWidget->mapToGlobal(APoint);
    QMouseEvent press(
        QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The press may have deleted its receiver; the guarded pointer is then null and no release
    // follows.
    if (!target)
        return;
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}
