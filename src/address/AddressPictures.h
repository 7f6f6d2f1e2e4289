#pragma once
// The side pictures of the address screens ("SenderBMP", "ReceiverBMP",
// their icons) and the tick marks of the list: drawn, not carried.

#include <QIcon>
#include <QPixmap>

class TAddressPictures {
public:
    TAddressPictures() = delete;
    static QPixmap SidePixmap(bool AIsSender, int ASize);
    static QIcon SideIcon(bool AIsSender);
    static QIcon TickIcon(bool AChecked);
};
