#pragma once
// The base of every frame: a widget that sits on a panel of a form (or of
// another frame) and owns the components on it, so their full names and
// settings keys read "Form.Frame.component" wherever the frame is placed.
// Frames are embedded through TFrameFactory (FrameFactory.h).

#include <QFrame>

class TFrame : public QFrame {
    Q_OBJECT
public:
    explicit TFrame(QWidget* AParent = nullptr);
};
