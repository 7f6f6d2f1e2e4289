#include "utils/system/VirtualKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace virtualkeys_detail {

struct KeyPair {
    quint32 vk;
    int qt;
};

// Keys whose codes differ between the two worlds; letters, digits and the
// function keys follow by arithmetic below.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace},
    {9, Qt::Key_Tab},
    {12, Qt::Key_Clear},
    {13, Qt::Key_Return},
    {16, Qt::Key_Shift},
    {17, Qt::Key_Control},
    {18, Qt::Key_Alt},
    {19, Qt::Key_Pause},
    {20, Qt::Key_CapsLock},
    {27, Qt::Key_Escape},
    {32, Qt::Key_Space},
    {33, Qt::Key_PageUp},
    {34, Qt::Key_PageDown},
    {35, Qt::Key_End},
    {36, Qt::Key_Home},
    {37, Qt::Key_Left},
    {38, Qt::Key_Up},
    {39, Qt::Key_Right},
    {40, Qt::Key_Down},
    {44, Qt::Key_Print},
    {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},
    {91, Qt::Key_Meta},
    {93, Qt::Key_Menu},
    {144, Qt::Key_NumLock},
    {145, Qt::Key_ScrollLock},
};

Qt::KeyboardModifiers ModifierOf(quint32 vk)
{
    switch (vk) {
    case 16:
    case 160:
    case 161:
        return Qt::ShiftModifier;
    case 17:
    case 162:
    case 163:
        return Qt::ControlModifier;
    case 18:
    case 164:
    case 165:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

QString TextOf(quint32 vk, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return QString();
    if (vk >= 'A' && vk <= 'Z') {
        const char c = char(vk);
        return QString(QLatin1Char((modifiers & Qt::ShiftModifier) ? c : char(c - 'A' + 'a')));
    }
    if (vk >= '0' && vk <= '9')
        return QString(QLatin1Char(char(vk)));
    switch (vk) {
    case 13:
        return QStringLiteral("\r");
    case 9:
        return QStringLiteral("\t");
    case 32:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

} // namespace virtualkeys_detail

int VirtualKeys::ToQtKey(quint32 AVirtualKey)
{
    using namespace virtualkeys_detail;
    if ((AVirtualKey >= '0' && AVirtualKey <= '9') || (AVirtualKey >= 'A' && AVirtualKey <= 'Z'))
        return int(AVirtualKey); // Qt::Key_0.., Qt::Key_A.. share the codes
    if (AVirtualKey >= 112 && AVirtualKey <= 135)
        return Qt::Key_F1 + int(AVirtualKey - 112);
    if (AVirtualKey >= 160 && AVirtualKey <= 165)
        return AVirtualKey <= 161 ? Qt::Key_Shift : AVirtualKey <= 163 ? Qt::Key_Control : Qt::Key_Alt;
    for (const KeyPair& pair : kKeys) {
        if (pair.vk == AVirtualKey)
            return pair.qt;
    }
    return 0;
}

quint32 VirtualKeys::FromQtKey(int AQtKey)
{
    using namespace virtualkeys_detail;
    if ((AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) || (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z))
        return quint32(AQtKey);
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
        return quint32(112 + (AQtKey - Qt::Key_F1));
    if (AQtKey == Qt::Key_Enter)
        return 13;
    for (const KeyPair& pair : kKeys) {
        if (pair.qt == AQtKey)
            return pair.vk;
    }
    return 0;
}

void VirtualKeys::TypeKey(QObject* ATarget, quint32 vCtrl, quint32 AKey)
{
    using namespace virtualkeys_detail;
    if (!ATarget)
        return;
    // An event handler may delete the target between the events.
    QPointer<QObject> target(ATarget);
    const int key = ToQtKey(AKey);
    const Qt::KeyboardModifiers modifiers = vCtrl != 0 ? ModifierOf(vCtrl) : Qt::NoModifier;
    const QString text = TextOf(AKey, modifiers);
    if (vCtrl != 0) {
        QKeyEvent down(QEvent::KeyPress, ToQtKey(vCtrl), modifiers);
        QCoreApplication::sendEvent(target, &down);
    }
    if (target) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
    }
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
    if (vCtrl != 0 && target) {
        QKeyEvent up(QEvent::KeyRelease, ToQtKey(vCtrl), Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
    }
}
