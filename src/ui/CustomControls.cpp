/*
 * Small Qt widgets: labels that hold their text colour, a link label, a memo with a drop-down
 * list, a date-hour-minute picker and a timed hint panel. The memo keeps a hidden combo box behind
 * the editor: a click on the button shows it, and when its list closes the chosen text replaces
 * the memo's and the combo is hidden again. The picker joins a date edit and two lists into one
 * TDateTime. The hint panel lays itself over another control, starts a timer with each text it
 * shows and deletes itself when that runs out, so a pointer to it is good only until then.
 */
#include "ui/CustomControls.h"

#include "utils/system/CjkFontFamily.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/xHintPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>

namespace customcontrols_detail {

// The list of a combo memo: reports when its drop-down closes, however it
// closes (a choice, Esc, a click elsewhere).
class TDropList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be empty. It runs after the base class has hidden the list, and can run more than once
    // for one opening, so the receiver has to cope with repeats.
    std::function<void()> OnHidePopup;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (OnHidePopup)
            OnHidePopup();
    }
};

QFont BlueLinkFont()
{
    return QFont(CjkFontFamily(QStringLiteral("宋体")), 9);
}

// A report-style list's columns together, or -1 for any other control.
int ColumnTotal(const QWidget* AControl)
{
    // The cast yields null for a null control as well as for one that is not a tree view, so both
    // end at -1. Callers test for >= 0 before they use the width.
    const auto* view = qobject_cast<const QTreeView*>(AControl);
    if (!view || !view->header() || view->header()->isHidden())
        return -1;
    return view->header()->length();
}

} // namespace customcontrols_detail

// ---------------------------------------------------------------------------

TCustomNoSkinLabel::TCustomNoSkinLabel(QWidget* AParent)
    : QLabel(AParent)
{
    SetFontColor(FFontColor);
}

void TCustomNoSkinLabel::SetFontColor(const QColor& AColor)
{
    // Stored before the palette is touched, since paintEvent compares the palette with this field
    // and would otherwise put the old colour back.
    FFontColor = AColor;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, AColor);
    setPalette(p);
    update();
}

void TCustomNoSkinLabel::paintEvent(QPaintEvent* AEvent)
{
    // Whatever changed the palette since, the text is drawn in FontColor.
    if (palette().color(QPalette::WindowText) != FFontColor) {
        // Setting the palette during a paint asks for another paint. The comparison above ends
        // this after one round, because the colours then agree. setColor() without a group covers
        // the disabled and inactive states too, so a disabled label is not greyed.
        QPalette p = palette();
        p.setColor(QPalette::WindowText, FFontColor);
        setPalette(p);
    }
    QLabel::paintEvent(AEvent);
}

// ---------------------------------------------------------------------------

TKestLinkLabel::TKestLinkLabel(QWidget* AParent)
    : TCustomNoSkinLabel(AParent)
{
    setCursor(Qt::PointingHandCursor);
    setFont(customcontrols_detail::BlueLinkFont());
    SetFontColor(Qt::blue);
    setAutoFillBackground(false);
}

void TKestLinkLabel::enterEvent(QEnterEvent* AEvent)
{
    TCustomNoSkinLabel::enterEvent(AEvent);
    // A disabled link gets no underline. leaveEvent has no such test, so a link disabled while the
    // mouse is over it still loses its underline.
    if (!isEnabled())
        return;
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TKestLinkLabel::leaveEvent(QEvent* AEvent)
{
    TCustomNoSkinLabel::leaveEvent(AEvent);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

void TKestLinkLabel::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        m_pressed = true;
    TCustomNoSkinLabel::mousePressEvent(AEvent);
}

void TKestLinkLabel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // A click needs the left button both pressed and released inside the label: press, drag off
    // the label and release gives none. The result is worked out before m_pressed is cleared, and
    // the release of any button clears it.
    const bool click
        = m_pressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
    m_pressed = false;
    TCustomNoSkinLabel::mouseReleaseEvent(AEvent);
    if (!click)
        return;
    // The signal goes out before the address is opened, so a directly connected slot can still
    // change FUrl or FUrlAutoOpen for this click.
    emit clicked();
    if (FUrlAutoOpen)
        Ui().OpenWithShell(FUrl);
}

// ---------------------------------------------------------------------------

TComboMemo::TComboMemo(QWidget* AParent)
    : QWidget(AParent)
{
    // Kept under its own type as well, because OnHidePopup is not a member of QComboBox.
    auto* list = new customcontrols_detail::TDropList(this);
    FComboBox = list;
    FComboBox->setObjectName(QStringLiteral("FComboBox"));
    FComboBox->setEditable(false);
    FComboBox->setFocusPolicy(Qt::NoFocus);
    FComboBox->hide();

    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("FMemo"));

    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("FPanel"));
    FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FPanel->setFocusPolicy(Qt::NoFocus);

    FButton = new QPushButton(QStringLiteral("▼"), FPanel);
    FButton->setObjectName(QStringLiteral("FButton"));
    // Without focus on the button, a click on it leaves the keyboard focus in the memo.
    FButton->setFocusPolicy(Qt::NoFocus);
    // The glyph stands right of the caption.
    FButton->setLayoutDirection(Qt::RightToLeft);

    FComboBox->lower();

    // The list drops down when the click is complete: opened at the press,
    // the release of that same click reached the open list and closed it.
    connect(FButton, &QPushButton::clicked, this, [this] {
        // The handler runs before the drop-down, so it can fill the list or switch
        // FButtonAllowDropDown just in time.
        if (OnButtonClick)
            OnButtonClick(FButton);
        if (FButtonAllowDropDown)
            DropDown();
    });
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (OnMemoChange)
            OnMemoChange(FMemo);
    });
    FMemo->installEventFilter(this);
    // The choice is read once the list has settled on it.
    list->OnHidePopup = [this] {
        // hidePopup() can run before the combo has taken over the clicked row as its current
        // index, so CloseUp waits for the next pass of the event loop. m_dropped is tested again
        // there: if two calls were queued, the first CloseUp clears the flag and the second does
        // nothing. With this object as context, the call is dropped if the control is destroyed
        // meanwhile.
        if (m_dropped)
            QTimer::singleShot(0, this, [this] {
                if (m_dropped)
                    CloseUp();
            });
    };

    resize(185, 89);
    // Needed besides resize(): Qt holds back the resize event of a widget that is not yet shown,
    // so the children would have no proper places until then.
    UpdateLayout();
}

TComboMemo::~TComboMemo() = default;

QString TComboMemo::Text() const
{
    return FMemo->toPlainText();
}

void TComboMemo::SetText(const QString& AText)
{
    // Also raises OnMemoChange, as the memo's textChanged does not tell typing from a text set by
    // code. SetLines and a choice from the list do the same.
    FMemo->setPlainText(AText);
}

QStringList TComboMemo::Lines() const
{
    QStringList out;
    for (QTextBlock b = FMemo->document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    // An empty document still has one block, so an empty memo would give one empty line. It gives
    // no lines instead. A trailing line break does count: "a" followed by a break gives "a" and
    // "".
    if (out.size() == 1 && out.first().isEmpty())
        out.clear();
    return out;
}

void TComboMemo::SetLines(const QStringList& ALines)
{
    FMemo->setPlainText(ALines.join(QLatin1Char('\n')));
}

QStringList TComboMemo::Items() const
{
    QStringList out;
    for (int i = 0; i < FComboBox->count(); ++i)
        out << FComboBox->itemText(i);
    return out;
}

void TComboMemo::SetItems(const QStringList& AItems)
{
    // Clears the objects stored by AddItem along with the texts. Filling an empty combo makes Qt
    // select the first row, which is one reason DropDown resets the index.
    FComboBox->clear();
    FComboBox->addItems(AItems);
}

void TComboMemo::AddItem(const QString& AItem, QObject* AObject)
{
    // The pointer is stored as the row's data and not owned, so the object must live as long as
    // anyone reads it from there.
    FComboBox->addItem(AItem, QVariant::fromValue(AObject));
}

int TComboMemo::ItemIndex() const
{
    return FComboBox->currentIndex();
}

void TComboMemo::SetItemIndex(int AIndex)
{
    FComboBox->setCurrentIndex(AIndex);
}

int TComboMemo::DropDownCount() const
{
    return FComboBox->maxVisibleItems();
}

void TComboMemo::SetDropDownCount(int ACount)
{
    FComboBox->setMaxVisibleItems(std::max(1, ACount));
}

int TComboMemo::ItemHeight() const
{
    // The height last given to SetItemHeight, or the height of one line of the combo's font while
    // none has been set.
    return FComboBox->property("ItemHeight").isValid() ? FComboBox->property("ItemHeight").toInt()
                                                       : FComboBox->fontMetrics().height();
}

void TComboMemo::SetItemHeight(int AHeight)
{
    FComboBox->setProperty("ItemHeight", AHeight);
    // Replaces the combo's whole style sheet, so any other style set on FComboBox is lost here.
    FComboBox->setStyleSheet(
        QStringLiteral("QComboBox QAbstractItemView::item { min-height: %1px; }").arg(AHeight));
}

bool TComboMemo::ButtonVisible() const
{
    // The wish, not the panel's actual visibility, which is also false as long as the control
    // itself is not on screen.
    return m_buttonVisible;
}

void TComboMemo::SetButtonVisible(bool AVisible)
{
    m_buttonVisible = AVisible;
    UpdateLayout();
}

void TComboMemo::SetButtonWidth(int AWidth)
{
    FButtonWidth = std::max(0, AWidth);
    UpdateLayout();
}

QString TComboMemo::ButtonCaption() const
{
    return FButton->text();
}

void TComboMemo::SetButtonCaption(const QString& ACaption)
{
    FButton->setText(ACaption);
}

QIcon TComboMemo::ButtonGlyph() const
{
    return FButton->icon();
}

void TComboMemo::SetButtonGlyph(const QIcon& AGlyph)
{
    FButton->setIcon(AGlyph);
}

bool TComboMemo::LoadButtonGlyphFromFile(const QString& ABitmapFilePath)
{
    QPixmap pixmap;
    // On an empty path or an unreadable picture the button keeps its old icon, and the caller
    // learns of it only from the result.
    if (ABitmapFilePath.isEmpty() || !pixmap.load(ABitmapFilePath) || pixmap.isNull())
        return false;
    FButton->setIcon(QIcon(pixmap));
    // Without this the style's own icon size would apply and shrink a larger picture.
    FButton->setIconSize(pixmap.size());
    return true;
}

bool TComboMemo::LoadButtonGlyphFromRes(const QString& AResName)
{
    if (AResName.isEmpty())
        return false;
    return LoadButtonGlyphFromFile(QStringLiteral(":/res/") + AResName);
}

quintptr TComboMemo::MemoHandle() const
{
    // The handle of the nearest native window, which is usually shared with a parent. Unlike
    // winId(), it does not force the memo to become a native window, and it is 0 before one has
    // been created.
    return quintptr(FMemo->effectiveWinId());
}

void TComboMemo::SelectAll()
{
    FMemo->selectAll();
}

void TComboMemo::SetFocus()
{
    FMemo->setFocus(Qt::OtherFocusReason);
}

void TComboMemo::MoveCursorPosToEnd2()
{
    // textCursor() returns a copy, so the move shows only once the cursor is set back.
    QTextCursor c = FMemo->textCursor();
    c.movePosition(QTextCursor::End);
    FMemo->setTextCursor(c);
}

bool TComboMemo::Focused() const
{
    return FMemo->hasFocus();
}

void TComboMemo::DropDown()
{
    m_dropped = true;
    FComboBox->setVisible(true);
    FComboBox->setFocus(Qt::OtherFocusReason);
    // No row is current while the list opens, so CloseUp can tell a choice (index 0 or more) from
    // a list closed by Esc or a click elsewhere (-1). It must come after any filling of the list
    // and before showPopup().
    FComboBox->setCurrentIndex(-1);
    UpdateLayout();
    FComboBox->showPopup();
}

void TComboMemo::CloseUp()
{
    // Cleared first, so that a second queued call from the closing list finds nothing left to do.
    m_dropped = false;
    const int index = FComboBox->currentIndex();
    // Without a choice the memo's text stays as it was. With one, the whole text is replaced, and
    // OnMemoChange therefore comes before OnCloseUp.
    if (index >= 0)
        FMemo->setPlainText(FComboBox->itemText(index));
    FMemo->selectAll();
    FMemo->setFocus(Qt::OtherFocusReason);
    FComboBox->hide();
    if (OnCloseUp)
        OnCloseUp(FComboBox);
}

void TComboMemo::UpdateLayout()
{
    const int w = width();
    const int h = height();
    if (!m_buttonVisible) {
        FPanel->hide();
        FMemo->setGeometry(0, 0, w, h);
    } else {
        // At 185 x 89 with a button width of 20, the memo is 165 wide, the panel starts at x =
        // 165, and the button is 18 x 87, leaving one pixel for the panel's frame on each side.
        // The max() calls keep sizes from going negative when the control is narrower than its
        // button.
        FMemo->setGeometry(0, 0, std::max(0, w - FButtonWidth), h);
        FPanel->setGeometry(FMemo->width(), 0, FButtonWidth, h);
        FPanel->show();
        FButton->setGeometry(1, 1, std::max(0, FButtonWidth - 2), std::max(0, h - 2));
    }
    // Under the control's bottom edge, so that its drop-down opens below it.
    FComboBox->setGeometry(0, h - FComboBox->height(), w, FComboBox->height());
    FComboBox->lower();
}

void TComboMemo::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    UpdateLayout();
}

bool TComboMemo::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only reports that the memo got the focus. The event is passed on, so the memo handles it as
    // usual.
    if (AWatched == FMemo && AEvent->type() == QEvent::FocusIn && OnMemoEnter)
        OnMemoEnter(FMemo);
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------

TDateHHMMPicker::TDateHHMMPicker(QWidget* AOwner)
    : QWidget(AOwner)
{
    FDatePicker = new QDateEdit(this);
    FDatePicker->setObjectName(QStringLiteral("FDatePicker"));
    FDatePicker->setCalendarPopup(true);
    FDatePicker->setDisplayFormat(QStringLiteral("yyyy年 MM月 dd日"));
    FDatePicker->setGeometry(0, 0, 125, 20);

    FComboBoxHour = new QComboBox(this);
    FComboBoxHour->setObjectName(QStringLiteral("FComboBoxHour"));
    FComboBoxHour->setGeometry(127, 0, 50, 20);
    FComboBoxHour->setMaxVisibleItems(24);
    // Row number and hour are the same, 0 to 23, and the minute list below works alike with 0 to
    // 59. DateTime and SetDateTime use the indexes as values, so the rows must not be sorted or
    // added to.
    for (int h = 0; h < 24; ++h)
        FComboBoxHour->addItem(QString::number(h) + QStringLiteral("时"));
    FComboBoxHour->setCurrentIndex(0);

    FComboBoxMinute = new QComboBox(this);
    FComboBoxMinute->setObjectName(QStringLiteral("FComboBoxMinute"));
    FComboBoxMinute->setGeometry(178, 0, 50, 20);
    FComboBoxMinute->setMaxVisibleItems(25);
    for (int m = 0; m < 60; ++m)
        FComboBoxMinute->addItem(QString::number(m) + QStringLiteral("分"));
    FComboBoxMinute->setCurrentIndex(0);

    resize(228, 20);

    connect(FDatePicker, &QDateEdit::dateChanged, this, [this] {
        if (OnDateTimeChange)
            OnDateTimeChange(FDatePicker);
    });
    // activated comes only from the user's choice, whereas dateChanged also comes when code sets
    // another date. SetDateTime can therefore raise OnDateTimeChange through the date, but not
    // through the hour or the minute.
    connect(FComboBoxHour, &QComboBox::activated, this, [this] {
        if (OnDateTimeChange)
            OnDateTimeChange(FComboBoxHour);
    });
    connect(FComboBoxMinute, &QComboBox::activated, this, [this] {
        if (OnDateTimeChange)
            OnDateTimeChange(FComboBoxMinute);
    });
}

TDateHHMMPicker::~TDateHHMMPicker() = default;

TDateTime TDateHHMMPicker::DateTime() const
{
    // Whole days plus a fraction of a day: 14时 30分 adds 14/24 + 30/1440, about 0.6042. A list with
    // no current row (-1) counts as 0.
    return dtv::DateOf(dtv::FromQDate(FDatePicker->date()))
        + double(std::max(0, FComboBoxHour->currentIndex())) / 24.0
        + double(std::max(0, FComboBoxMinute->currentIndex())) / 1440.0;
}

void TDateHHMMPicker::SetDateTime(TDateTime AValue)
{
    FDatePicker->setDate(dtv::ToQDate(dtv::DateOf(AValue)));
    int hour = 0, min = 0, sec = 0, msec = 0;
    // Seconds and milliseconds are decoded but not kept: after 14:30:45 is set, DateTime gives
    // 14:30:00.
    dtv::DecodeTime(AValue, hour, min, sec, msec);
    FComboBoxHour->setCurrentIndex(hour);
    FComboBoxMinute->setCurrentIndex(min);
}

QString TDateHHMMPicker::DateFormat() const
{
    return FDatePicker->displayFormat();
}

void TDateHHMMPicker::SetDateFormat(const QString& AFormat)
{
    FDatePicker->setDisplayFormat(AFormat);
}

// ---------------------------------------------------------------------------

TFadeOutHintPanel::TFadeOutHintPanel(QWidget* AOwner)
    : QFrame(AOwner)
{
    setVisible(false);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    // The panel goes at once, without fading, and frees itself. deleteLater() puts the deletion
    // off until control is back in the event loop, so the timer's own handler can finish first. A
    // parent destroyed earlier takes the panel with it as its child.
    connect(FTimer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });

    FImage = new QLabel(this);
    FImage->setObjectName(QStringLiteral("FImage"));
    FImage->setAlignment(Qt::AlignCenter);

    FLabel = new TNoSkinLabel(this);
    FLabel->setObjectName(QStringLiteral("FLabel"));
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setWordWrap(true);
    QFont f(CjkFontFamily(QStringLiteral("宋体")), 9);
    f.setBold(true);
    FLabel->setFont(f);
    FLabel->SetFontColor(Qt::black);

    LayoutChildren();
}

TFadeOutHintPanel::~TFadeOutHintPanel() = default;

QString TFadeOutHintPanel::Caption() const
{
    return FLabel->text();
}

void TFadeOutHintPanel::SetCaption(const QString& AText)
{
    FLabel->setText(AText);
}

QFont TFadeOutHintPanel::Font() const
{
    return FLabel->font();
}

void TFadeOutHintPanel::SetFont(const QFont& AFont, const QColor& AColor)
{
    FLabel->setFont(AFont);
    FLabel->SetFontColor(AColor);
}

void TFadeOutHintPanel::SetIcon(int AIconFlag)
{
    const QString picture = TxHintPanel::PictureOf(AIconFlag);
    QPixmap pixmap;
    // No picture for the flag and a picture that fails to load are treated alike: the text is
    // centred over the whole panel.
    m_hasIcon = !picture.isEmpty() && pixmap.load(picture) && !pixmap.isNull();
    if (m_hasIcon) {
        FImage->setPixmap(pixmap);
        FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        FImage->clear();
        FLabel->setAlignment(Qt::AlignCenter);
    }
    LayoutChildren();
}

void TFadeOutHintPanel::LayoutChildren()
{
    const int border = 5;
    const int inner = std::max(0, height() - 2 * border);
    // The picture gets a column as wide as the panel is high. At 300 x 60 with an icon, the label
    // starts at x = 65 and is 230 x 50. Without one the image keeps a single pixel, and the label
    // starts at 6 and is 289 wide.
    const int imageWidth = m_hasIcon ? height() : 1;
    FImage->setGeometry(border, border, imageWidth, inner);
    FLabel->setGeometry(border + imageWidth, border, std::max(0, width() - 2 * border - imageWidth), inner);
}

void TFadeOutHintPanel::resizeEvent(QResizeEvent* AEvent)
{
    QFrame::resizeEvent(AEvent);
    LayoutChildren();
}

void TFadeOutHintPanel::ShowHintText(const QString& AText, int AMillSecond, int AIconFlag)
{
    SetIcon(AIconFlag);
    SetCaption(AText);
    show();
    raise();
    // repaint() draws immediately instead of waiting for the event loop, so the text is seen even
    // if the caller goes straight on with long work.
    repaint();
    FLabel->repaint();
    // Starting a running timer restarts it, so a second text on the same panel gets its full time.
    // A time of 0 or less removes the panel at the next pass of the event loop.
    FTimer->start(std::max(0, AMillSecond));
}

void TFadeOutHintPanel::ShowInformationText(const QString& AText, int AMillSecond)
{
    ShowHintText(AText, AMillSecond, 64);
}

void TFadeOutHintPanel::ShowWarningText(const QString& AText, int AMillSecond)
{
    ShowHintText(AText, AMillSecond, 48);
}

void TFadeOutHintPanel::ShowStopText(const QString& AText, int AMillSecond)
{
    ShowHintText(AText, AMillSecond, 16);
}

void TFadeOutHintPanel::SetPosition_Center(QWidget* ABaseControl, int AWidth, int AHeight)
{
    if (!ABaseControl)
        return;
    int refWidth = ABaseControl->width();
    const int columns = customcontrols_detail::ColumnTotal(ABaseControl);
    // In a list whose columns leave space on the right, the panel is centred over the columns, if
    // they are at least 200 wider than it. List 800, columns 500, panel 250: 500 >= 450, so its
    // offset is (500 - 250) / 2 = 125. A panel of 350 would need 550, so it is centred on 800, at
    // 225.
    if (columns >= 0 && columns < ABaseControl->width() && columns >= AWidth + 200)
        refWidth = columns;
    int refHeight = ABaseControl->contentsRect().height();
    if (ABaseControl->isWindow())
        refHeight -= 80;
    if (ABaseControl->width() < AWidth)
        AWidth = ABaseControl->width() - 20;
    if (ABaseControl->height() < AHeight) {
        // Over a low control (a one-line edit) at least one line of text shows.
        const int oneLine = FLabel->fontMetrics().height() + 2 * (5 + frameWidth());
        AHeight = std::max(ABaseControl->height() - 20, std::min(AHeight, oneLine));
    }
    QPoint origin(0, 0);
    // A child control is covered by a sibling, so its position in the parent has to be added. A
    // window is covered by a child of its own, counted from 0, 0.
    if (!ABaseControl->isWindow() && ABaseControl->parentWidget()) {
        setParent(ABaseControl->parentWidget());
        origin = ABaseControl->pos();
    } else {
        setParent(ABaseControl);
    }
    setGeometry(origin.x() + (refWidth - AWidth) / 2, origin.y() + (refHeight - AHeight) / 2,
        std::max(0, AWidth), std::max(0, AHeight));
    // Qt hides a widget when its parent changes, so it must be shown again here.
    show();
    raise();
}

void TFadeOutHintPanel::SetPosition_Full(QWidget* AMaskControl)
{
    if (!AMaskControl)
        return;
    const bool onParent = !AMaskControl->isWindow() && AMaskControl->parentWidget();
    // A change of parent hides the panel, and nothing here shows it again. T_ShowPanel_Full does
    // so by calling ShowHintText afterwards.
    setParent(onParent ? AMaskControl->parentWidget() : AMaskControl);
    setGeometry(0, 0, AMaskControl->width(), AMaskControl->height());
    raise();
}

namespace customcontrols_detail {

// A new panel on the mask's parent (the mask itself for a window), centred
// over the mask horizontally against ARefWidth.
TFadeOutHintPanel* CreateOver(QWidget* AMask, int AWidth, int AHeight, int ARefWidth)
{
    const bool onParent = !AMask->isWindow() && AMask->parentWidget();
    auto* panel = new TFadeOutHintPanel(onParent ? AMask->parentWidget() : AMask);
    const QPoint origin = onParent ? AMask->pos() : QPoint(0, 0);
    // A mask at (40, 30) of 400 x 200 with a 200 x 60 panel and ARefWidth 400 puts the panel at
    // (140, 100). The panel is not fitted to a smaller mask, as SetPosition_Center does. It stays
    // hidden until ShowHintText.
    panel->setGeometry(origin.x() + (ARefWidth - AWidth) / 2, origin.y() + (AMask->height() - AHeight) / 2,
        std::max(0, AWidth), std::max(0, AHeight));
    panel->raise();
    return panel;
}

} // namespace customcontrols_detail

TFadeOutHintPanel* TFadeOutHintPanel::T_ShowPanel(
    QWidget* AMaskControl, int AWidth, int AHeight, int AMillSeconds, const QString& AText)
{
    if (!AMaskControl)
        return nullptr;
    TFadeOutHintPanel* panel
        = customcontrols_detail::CreateOver(AMaskControl, AWidth, AHeight, AMaskControl->width());
    panel->ShowHintText(AText, AMillSeconds, 0);
    return panel;
}

TFadeOutHintPanel* TFadeOutHintPanel::T_ShowPanel(
    QWidget* AMaskControl, const QString& AText, int AMillSeconds)
{
    if (!AMaskControl)
        return nullptr;
    // With the mask's own size both centring offsets are 0, so the panel covers the mask exactly.
    return T_ShowPanel(AMaskControl, AMaskControl->width(), AMaskControl->height(), AMillSeconds, AText);
}

TFadeOutHintPanel* TFadeOutHintPanel::T_ShowPanel_Center(
    QWidget* AMaskControl, int AWidth, int AMillSeconds, const QString& AText, int AHeight)
{
    if (!AMaskControl)
        return nullptr;
    int refWidth = AMaskControl->width();
    const int columns = customcontrols_detail::ColumnTotal(AMaskControl);
    // Any column total below the list's width is taken as the reference, without the margin of 200
    // that SetPosition_Center asks for.
    if (columns >= 0 && columns < refWidth)
        refWidth = columns;
    TFadeOutHintPanel* panel = customcontrols_detail::CreateOver(AMaskControl, AWidth, AHeight, refWidth);
    panel->ShowHintText(AText, AMillSeconds, 0);
    return panel;
}

TFadeOutHintPanel* TFadeOutHintPanel::T_ShowPanel_Full(
    QWidget* AMaskControl, const QString& AText, int AMillSeconds)
{
    if (!AMaskControl)
        return nullptr;
    auto* panel = new TFadeOutHintPanel(AMaskControl);
    panel->SetPosition_Full(AMaskControl);
    panel->ShowHintText(AText, AMillSeconds, 0);
    return panel;
}
