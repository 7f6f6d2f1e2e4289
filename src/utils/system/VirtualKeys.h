#pragma once
// The classic virtual-key codes the system passes around (13 Enter, 17 Ctrl,
// 65 A, 112 F1 ...) and Qt's keys, both ways, and typing a key or clicking
// into one of the program's own objects with synthetic Qt events.

#include <QPoint>
#include <QtGlobal>

class QObject;
class QWidget;

namespace VirtualKeys {

// Qt::Key for a virtual-key code; 0 when there is none.
int ToQtKey(quint32 AVirtualKey);
// The virtual-key code of a Qt::Key; 0 when there is none. Both Enter keys give 13.
quint32 FromQtKey(int AQtKey);

// A press and a release of AKey sent to ATarget, wrapped in the press and
// release of the modifier key vCtrl (16 Shift, 17 Ctrl, 18 Alt) unless it is 0.
// Letters, digits, blank, Tab and Enter carry their text unless Ctrl or Alt
// is held (letters in upper case with Shift).
void TypeKey(QObject* ATarget, quint32 vCtrl, quint32 AKey);

// A left button press and release at the point of AWidget (its own
// coordinates), delivered to the child widget there.
void ClickLeft(QWidget* AWidget, const QPoint& APoint);

} // namespace VirtualKeys
