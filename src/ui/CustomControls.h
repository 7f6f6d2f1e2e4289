#pragma once
// The program's own small controls: a label that keeps its own text colour
// whatever the style does, a link label, a memo with a drop-down list of
// prepared texts, a date picker with hour and minute lists, and a hint panel
// that removes itself after a time.

#include "utils/text/DateTimeValue.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// A label painted in FontColor (green unless set), whatever colour a style
// or palette change gives its font.
class TCustomNoSkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit TCustomNoSkinLabel(QWidget* AParent = nullptr);

    QColor FontColor() const { return FFontColor; }
    // Also the font colour.
    void SetFontColor(const QColor& AColor);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QColor FFontColor = QColor(0, 128, 0);
};

using TNoSkinLabel = TCustomNoSkinLabel;

// A link label: hand cursor, "宋体" 9 pt blue, underlined while the mouse is
// over it (when enabled). A click emits clicked() and then, with
// UrlAutoOpen, opens Url in the default browser (Ui().OpenWithShell).
class TKestLinkLabel : public TCustomNoSkinLabel {
    Q_OBJECT
public:
    explicit TKestLinkLabel(QWidget* AParent = nullptr);

    QString FUrl;
    bool FUrlAutoOpen = false;
    QString FTagString;

    QString Url() const { return FUrl; }
    void SetUrl(const QString& AUrl) { FUrl = AUrl; }
    bool UrlAutoOpen() const { return FUrlAutoOpen; }
    void SetUrlAutoOpen(bool AValue) { FUrlAutoOpen = AValue; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    bool m_pressed = false;
};

// A memo with a button that drops down a list of prepared texts; choosing
// one replaces the memo's text.
class TComboMemo : public QWidget {
    Q_OBJECT
public:
    explicit TComboMemo(QWidget* AParent = nullptr);
    ~TComboMemo() override;

    QPlainTextEdit* FMemo = nullptr;
    QFrame* FPanel = nullptr;
    QPushButton* FButton = nullptr;
    QComboBox* FComboBox = nullptr;

    QString Text() const;
    void SetText(const QString& AText);
    QStringList Lines() const;
    void SetLines(const QStringList& ALines);

    QStringList Items() const;
    void SetItems(const QStringList& AItems);
    void AddItem(const QString& AItem, QObject* AObject = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int AIndex);
    int DropDownCount() const;
    void SetDropDownCount(int ACount);
    int ItemHeight() const;
    void SetItemHeight(int AHeight);

    bool ButtonVisible() const;
    void SetButtonVisible(bool AVisible);
    bool ButtonAllowDropDown() const { return FButtonAllowDropDown; }
    void SetButtonAllowDropDown(bool AValue) { FButtonAllowDropDown = AValue; }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AWidth);
    QString ButtonCaption() const;
    void SetButtonCaption(const QString& ACaption);
    QIcon ButtonGlyph() const;
    void SetButtonGlyph(const QIcon& AGlyph);
    // False (glyph unchanged) when the file or resource gives no picture.
    bool LoadButtonGlyphFromFile(const QString& ABitmapFilePath);
    // A picture among the program's resources (":/res/<name>").
    bool LoadButtonGlyphFromRes(const QString& AResName);

    // The memo's native window id.
    quintptr MemoHandle() const;
    void SelectAll();
    void SetFocus();
    void MoveCursorPosToEnd2();
    // The memo has the keyboard focus.
    bool Focused() const;

    // Drops the list down (what a click on the button does when allowed).
    void DropDown();
    // What closing the list does: the chosen item's text (none when the
    // index is -1) replaces the memo's text, the text is selected, the memo
    // focused, the list hidden, OnCloseUp called.
    void CloseUp();

    // Re-lays the children (done on resize and button changes).
    void UpdateLayout();

    std::function<void(QObject* ASender)> OnButtonClick;
    std::function<void(QObject* ASender)> OnMemoChange;
    std::function<void(QObject* ASender)> OnMemoEnter;
    // Called with the combo box as sender.
    std::function<void(QObject* ASender)> OnCloseUp;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    int FButtonWidth = 20;
    bool FButtonAllowDropDown = true;
    bool m_buttonVisible = true;
    bool m_dropped = false;
};

// A date picker (yyyy年 MM月 dd日) with an hour list ("0时".."23时") and a
// minute list ("0分".."59分"), 228 x 20.
class TDateHHMMPicker : public QWidget {
    Q_OBJECT
public:
    // The parent is the owner.
    explicit TDateHHMMPicker(QWidget* AOwner);
    ~TDateHHMMPicker() override;

    QDateEdit* FDatePicker = nullptr;
    QComboBox* FComboBoxHour = nullptr;
    QComboBox* FComboBoxMinute = nullptr;

    // Whole days of the date + hour / 24 + minute / 1440.
    TDateTime DateTime() const;
    // Seconds are dropped.
    void SetDateTime(TDateTime AValue);
    QString DateFormat() const;
    void SetDateFormat(const QString& AFormat);

    // Called with the inner control when the date changes or an hour or
    // minute is chosen.
    std::function<void(QObject* ASender)> OnDateTimeChange;
};

// A panel with an icon and a bold text that hides and deletes itself when
// its time is up. Icons: 16 stop, 48 warning, 64 information; other flags
// show none and centre the text.
class TFadeOutHintPanel : public QFrame {
    Q_OBJECT
public:
    // Hidden, border width 5.
    explicit TFadeOutHintPanel(QWidget* AOwner);
    ~TFadeOutHintPanel() override;

    QTimer* FTimer = nullptr;
    QLabel* FImage = nullptr;
    TNoSkinLabel* FLabel = nullptr;

    QString Caption() const;
    void SetCaption(const QString& AText);
    QFont Font() const;
    // The label's font and FontColor follow AFont and AColor.
    void SetFont(const QFont& AFont, const QColor& AColor);

    bool HasIcon() const { return m_hasIcon; }

    // Shows the text with the icon for AMillSecond ms; then the panel hides
    // and deletes itself (do not use it afterwards).
    void ShowHintText(const QString& AText, int AMillSecond, int AIconFlag);
    void ShowInformationText(const QString& AText, int AMillSecond);
    void ShowWarningText(const QString& AText, int AMillSecond);
    void ShowStopText(const QString& AText, int AMillSecond);

    // AWidth x AHeight centred over the base control (see the .cpp).
    void SetPosition_Center(QWidget* ABaseControl, int AWidth, int AHeight);
    // Covers the mask control's area.
    void SetPosition_Full(QWidget* AMaskControl);

    // Create, place and start a panel without icon; each returns it (null
    // for a null mask).
    static TFadeOutHintPanel* T_ShowPanel(
        QWidget* AMaskControl, int AWidth, int AHeight, int AMillSeconds, const QString& AText);
    static TFadeOutHintPanel* T_ShowPanel(QWidget* AMaskControl, const QString& AText, int AMillSeconds);
    static TFadeOutHintPanel* T_ShowPanel_Center(
        QWidget* AMaskControl, int AWidth, int AMillSeconds, const QString& AText, int AHeight);
    static TFadeOutHintPanel* T_ShowPanel_Full(QWidget* AMaskControl, const QString& AText, int AMillSeconds);

private:
    void SetIcon(int AIconFlag);
    void LayoutChildren();
    void resizeEvent(QResizeEvent* AEvent) override;

    bool m_hasIcon = false;
    bool m_started = false;
};
