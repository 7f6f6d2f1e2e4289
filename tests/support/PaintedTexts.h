#pragma once
// The texts a widget draws, each with the point it is drawn at (widget
// coordinates): the widget is rendered into a picture whose drawing is played
// onto a device that keeps only the text items. A test reads what the user
// sees in a cell without comparing pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

#include <vector>

namespace paintedtexts {

struct TPaintedText {
    QPointF At;
    QString Text;
};

class TextEngine : public QPaintEngine {
public:
    std::vector<TPaintedText> Texts;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    // Shapes and pictures are not kept (the base class would call one
    // overload from the other without end).
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF& APoint, const QTextItem& AItem) override
    {
        Texts.push_back({painter()->transform().map(APoint), AItem.text()});
    }
    Type type() const override { return User; }
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(QSize ASize)
        : m_size(ASize)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<TPaintedText>& Texts() { return m_engine.Texts; }

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(AMetric);
        }
    }

private:
    QSize m_size;
    mutable TextEngine m_engine;
};

// Everything AWidget draws (with its children).
inline std::vector<TPaintedText> TextsOf(QWidget* AWidget)
{
    QPicture picture;
    AWidget->render(&picture);
    TextDevice device(AWidget->size());
    QPainter p(&device);
    picture.play(&p);
    p.end();
    return device.Texts();
}

// The texts drawn inside ARect, in drawing order, joined by blanks.
inline QString TextIn(const std::vector<TPaintedText>& ATexts, const QRect& ARect)
{
    QStringList out;
    for (const TPaintedText& t : ATexts)
        if (ARect.contains(t.At.toPoint()))
            out << t.Text;
    return out.join(QLatin1Char(' '));
}

} // namespace paintedtexts
