#pragma once
// A small in-window notice: a sky-blue panel with an icon on the left and a
// bold, word-wrapped text, laid over a control or a whole form. A hint panel
// removes itself after its time-out; a waiting panel (the hourglass) stays
// until CloseHintPanel.
//
// Owner and parent are one here: the panel of a base control is a direct
// child of the control's container, or of the control itself when it is a
// window (a form). That is where a second show finds it again and where
// CloseHintPanel looks.
//
// Icon flags are the message-box ones: 16 stop, 48 warning, 64 information,
// and 900 for the waiting picture; any other value shows no icon.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;
class QTimer;

class THintPanel : public QFrame {
    Q_OBJECT

public:
    // Created hidden, 185 x 41, with an empty text and a border of 5.
    explicit THintPanel(QWidget* AOwner);

    QString Text() const;
    // Repaints the text at once.
    void SetText(const QString& AText);
    QFont Font() const;
    void SetFont(const QFont& AFont);
    // Loads the picture of an icon flag; a flag without picture clears the
    // picture and changes nothing else. A picture also left-justifies the
    // text for the panel's life.
    void SetIconIndex(int AIconFlag);
    // Milliseconds; a non-zero value starts the countdown anew, 0 stops it so
    // the panel stays until closed.
    quint32 TimerInterval() const;
    void SetTimerInterval(quint32 AMilliseconds);
    int BorderWidth() const;
    void SetBorderWidth(int AWidth);
    QColor Color() const;
    void SetColor(const QColor& AColor);

    // What the panel shows, for callers that adjust it and for checks.
    bool HasIcon() const;
    int IconWidth() const; // the picture's width; 1 until a picture was loaded
    // ASize, grown where it would not show the whole text:
    // wider, then as high as the wrapped text needs, never beyond AMaxSize.
    QSize ReadableSize(const QSize& ASize, const QSize& AMaxSize) const;
    Qt::Alignment TextAlignment() const;
    // Timed out or closed: hidden and about to be destroyed.
    bool IsClosing() const { return m_closing; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void TimeOut();
    // The picture whole: shrunk to the panel's inner height when the panel
    // is lower (a hint over a one-line edit).
    void FitPicture();

    QTimer* FTimer;
    QLabel* FImage;
    QLabel* FLabel;
    int m_borderWidth = 5;
    int m_iconWidth = 1;
    bool m_closing = false;
    QPixmap m_picture;
};

class TxHintPanel {
public:
    TxHintPanel() = delete;

    static constexpr quint32 DefaultMilliseconds = 1500;
    static constexpr int WaitingIconFlag = 900;
    // clSkyBlue
    static QColor SkyBlue() { return QColor(0xA6, 0xCA, 0xF0); }
    // The resource picture of a message-box icon flag (16, 48, 64) or the
    // waiting flag; "" for any other.
    static QString PictureOf(int AIconFlag);

    // At ALeft, ATop of the control's container; a new panel keeps its
    // created size. 1500 ms.
    static THintPanel* ShowHintPanel_At(
        QWidget* ABaseControl, int ALeft, int ATop, const QString& AText, int AIconFlag);
    // WW x HH centred over the control, at most 40 narrower and 20 lower than
    // it; over a report-style list only as wide as its columns. Over a form:
    // centred in its client area above a visible "pnlOKCancel", 10 higher.
    // A panel that is up already keeps its size and place. The caps never
    // leave it too small for its text: it grows back toward the text's
    // needs (at most WW x HH), centred over the control, inside its container.
    static THintPanel* ShowHintPanel_Center(
        QWidget* ABaseControl, int WW, int HH, const QString& AText, int AIconFlag, quint32 AMillSeconds);
    // Always a new panel covering the form's client area. 1500 ms.
    static THintPanel* ShowHintPanel_FullForm(QWidget* AForm, const QString& AText, int AIconFlag);
    static THintPanel* ShowWaitingPanel_At(QWidget* ABaseControl, int ALeft, int ATop, const QString& AText);
    static THintPanel* ShowWaitingPanel_Center(QWidget* ABaseControl, int WW, int HH, const QString& AText);
    static THintPanel* ShowWaitingPanel_FullForm(QWidget* AForm, const QString& AText);
    // Destroys the control's panel and repaints around it; false when there is none.
    static bool CloseHintPanel(QWidget* ABaseControl);
    // The control's panel that is up, or null.
    static THintPanel* FindHintPanel(QWidget* ABaseControl);
};
