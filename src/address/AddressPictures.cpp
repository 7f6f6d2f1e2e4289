/*
 * Paints the sender and receiver badges and the tick boxes with QPainter and keeps the finished
 * pictures in function-local statics, so later calls hand out shared copies instead of painting
 * again. Both side pictures come from one badge painter, while the tick boxes have their own small
 * one. Because QPixmap is used, the first call must come after the QGuiApplication exists, and
 * calls belong on the GUI thread; the badge cache has no lock.
 */
#include "address/AddressPictures.h"

#include <QHash>
#include <QPainter>

namespace addresspictures_detail {

// A round badge with one character: "发" green for senders, "收" blue for receivers.
QPixmap Badge(bool AIsSender, int ASize)
{
    QPixmap pm(ASize, ASize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AIsSender ? QColor(46, 139, 87) : QColor(30, 110, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, ASize - 2, ASize - 2);
    QFont f = p.font();
    // Six tenths of the badge, at least 8 pixels: size 16 gives 9, size 10 gives 8 instead of 6.
    f.setPixelSize(qMax(8, ASize * 6 / 10));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(
        QRect(0, 0, ASize, ASize), Qt::AlignCenter, AIsSender ? QStringLiteral("发") : QStringLiteral("收"));
    return pm;
}

} // namespace addresspictures_detail

QPixmap TAddressPictures::SidePixmap(bool AIsSender, int ASize)
{
    // Drawn once per side and size: a text drawn looks its font up first.
    static QHash<int, QPixmap> drawn;
    // Size and side share one int without clashes: size 16 gives 33 for the sender and 32 for the
    // receiver.
    const int key = ASize * 2 + (AIsSender ? 1 : 0);
    auto at = drawn.constFind(key);
    if (at == drawn.constEnd())
        at = drawn.insert(key, addresspictures_detail::Badge(AIsSender, ASize));
    return at.value();
}

QIcon TAddressPictures::SideIcon(bool AIsSender)
{
    static const QIcon sender(addresspictures_detail::Badge(true, 16));
    static const QIcon receiver(addresspictures_detail::Badge(false, 16));
    return AIsSender ? sender : receiver;
}

QIcon TAddressPictures::TickIcon(bool AChecked)
{
    const auto make = [](bool AOn) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 11, 11);
        if (AOn) {
            p.setPen(QPen(QColor(0, 140, 0), 2));
            p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
        }
        return QIcon(pm);
    };
    static const QIcon on = make(true);
    static const QIcon off = make(false);
    return AChecked ? on : off;
}
