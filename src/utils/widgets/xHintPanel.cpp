/*
 * Shows a message panel over a control or a form, with an optional icon and a countdown that
 * removes it. The panel is a child of the control's container, or of the form itself, and is found
 * again by searching those children, so no separate list is kept. The At and Center calls reuse an
 * open panel, while the FullForm calls make a new one. All of them end in Finish, which fills the
 * panel, sets its timer and paints it at once. It then lives until its time runs out,
 * CloseHintPanel deletes it or its parent is destroyed.
 */
#include "utils/widgets/xHintPanel.h"

#include "utils/system/CjkFontFamily.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <climits>

namespace xhintpanel_detail {

// The pictures are drawn on a background colour that is not shown: the
// colour of their bottom-left pixel.
QPixmap LoadTransparentBitmap(const QString& resource)
{
    const QImage image(resource, "BMP");
    if (image.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(image);
    // MaskInColor makes the pixels that match the colour transparent and keeps the rest.
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return pixmap;
}

// The container a control sits in; a window (form) sits in none.
QWidget* ContainerOf(QWidget* base)
{
    return base->isWindow() ? nullptr : base->parentWidget();
}

// The search runs in the container, where panels are created, so two controls side by side in one
// container share a panel. Direct children only: a panel inside a nested container belongs to the
// controls there.
THintPanel* FindPanel(QWidget* base)
{
    QWidget* owner = base->isWindow() ? base : base->parentWidget();
    if (!owner)
        return nullptr;
    const QList<THintPanel*> panels = owner->findChildren<THintPanel*>(Qt::FindDirectChildrenOnly);
    for (THintPanel* panel : panels) {
        // A panel whose time has run out still exists until the event loop deletes it; reusing it
        // would make the new message vanish with it.
        if (!panel->IsClosing())
            return panel;
    }
    return nullptr;
}

// A request of the limit or more becomes the limit.
int Capped(int requested, int limit)
{
    // Callers pass the control's size less a margin, which can be tiny or negative. With a margin
    // of 20, a control 22 high turns a request of 41 into 2, and one 15 high gives a limit of -5,
    // raised to 0.
    return std::max(0, requested >= limit ? limit : requested);
}

// A list in report style is centred over its columns, not its whole width.
int ReferenceWidth(QWidget* base)
{
    const auto* list = qobject_cast<QTreeView*>(base);
    if (!list || list->isHeaderHidden())
        return base->width();
    // Columns may be wider than the view and scroll, so the visible width is the upper bound.
    return std::min(base->width(), list->header()->length());
}

THintPanel* Finish(THintPanel* panel, const QString& text, int iconFlag, quint32 msecs)
{
    panel->SetColor(TxHintPanel::SkyBlue());
    panel->SetText(text);
    panel->SetIconIndex(iconFlag);
    panel->SetTimerInterval(msecs);
    panel->show();
    panel->raise();
    // Painted at once, not on the next pass of the event loop, so the message is visible even if
    // the caller goes straight on to long work.
    panel->repaint(); // children included
    return panel;
}

THintPanel* ShowAt(QWidget* base, int left, int top, const QString& text, int iconFlag, quint32 msecs)
{
    if (!base)
        return nullptr;
    THintPanel* panel = FindPanel(base);
    if (!panel) {
        QWidget* container = ContainerOf(base);
        panel = new THintPanel(container ? container : base);
    }
    // A reused panel is moved but keeps its size; a new one has the size set in the constructor.
    panel->move(left, top);
    return Finish(panel, text, iconFlag, msecs);
}

// The caps may leave a panel too low (over a one-line edit, 2 px) or too
// narrow to show its text: it grows back toward what the text needs, never
// beyond the size asked for nor its container, centred over the base
// control and inside the container.
void MakeReadable(THintPanel* panel, QWidget* base, int ww, int hh)
{
    QWidget* container = panel->parentWidget();
    QSize most(ww, hh);
    if (container)
        most = most.boundedTo(container->size());
    const QSize readable = panel->ReadableSize(panel->size(), most);
    if (readable == panel->size())
        return;
    // The panel's position counts in its parent's coordinates: the base's own rectangle when the
    // base is the parent, otherwise its place within the container.
    const QRect over = container == base ? base->rect() : base->geometry();
    QRect r(QPoint(0, 0), readable);
    r.moveCenter(over.center());
    if (container) {
        // In a container 300 wide, a panel of 200 centred to start at 150 is moved back to 100.
        // The outer max comes last, so the left edge wins over the right.
        r.moveLeft(std::max(0, std::min(r.left(), container->width() - r.width())));
        r.moveTop(std::max(0, std::min(r.top(), container->height() - r.height())));
    }
    panel->setGeometry(r);
}

THintPanel* ShowCentred(QWidget* base, int ww, int hh, const QString& text, int iconFlag, quint32 msecs)
{
    if (!base)
        return nullptr;
    THintPanel* panel = FindPanel(base);
    if (!panel) {
        if (QWidget* container = ContainerOf(base)) {
            const int refWidth = ReferenceWidth(base);
            const int refHeight = base->height();
            // Over a control 400 wide a request of 500 becomes 360 and starts 15 to the right of
            // the control's left edge: (400 - 360) / 2 - 5.
            const int width = Capped(ww, refWidth - 40);
            const int height = Capped(hh, refHeight - 20);
            panel = new THintPanel(container);
            panel->setGeometry(
                (refWidth - width) / 2 + base->x() - 5, (refHeight - height) / 2 + base->y(), width, height);
        } else {
            const int refWidth = base->width();
            int refHeight = base->height();
            const auto* buttons = base->findChild<QWidget*>(QStringLiteral("pnlOKCancel"));
            // The button bar's height is left out, so the panel is centred over the rest of the
            // form. isVisibleTo also counts the bar when the form itself is not on screen yet.
            if (buttons && buttons->isVisibleTo(base))
                refHeight -= buttons->height();
            const int width = Capped(ww, refWidth - 40);
            const int height = Capped(hh, refHeight - 20);
            panel = new THintPanel(base);
            panel->setGeometry((refWidth - width) / 2 - 5, (refHeight - height) / 2 - 10, width, height);
        }
    }
    // Text and icon must be in place before MakeReadable, which measures both. A panel that was
    // found again skips the placing above and is only enlarged if the new text needs it.
    panel->SetText(text);
    panel->SetIconIndex(iconFlag);
    MakeReadable(panel, base, ww, hh);
    return Finish(panel, text, iconFlag, msecs);
}

THintPanel* ShowFullForm(QWidget* form, const QString& text, int iconFlag, quint32 msecs)
{
    if (!form)
        return nullptr;
    auto* panel = new THintPanel(form);
    // The size is taken once; the panel does not follow a later resize of the form.
    panel->setGeometry(0, 0, form->width(), form->height());
    return Finish(panel, text, iconFlag, msecs);
}

} // namespace xhintpanel_detail

// ------------------------------------------------------------- THintPanel

THintPanel::THintPanel(QWidget* AOwner)
    : QFrame(AOwner)
    , FTimer(new QTimer(this))
    , FImage(new QLabel(this))
    , FLabel(new QLabel(this))
{
    setVisible(false);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(185, 41);

    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &THintPanel::TimeOut);

    FImage->setAlignment(Qt::AlignCenter);
    // Without an icon the image column takes a single pixel, leaving the width to the text.
    FImage->setFixedWidth(1);

    // Plain text, so a message containing angle brackets is shown as it stands and not read as
    // markup.
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setAlignment(Qt::AlignCenter);
    FLabel->setWordWrap(true);
    QFont font(CjkFontFamily(QStringLiteral("宋体")));
    font.setPointSize(9);
    font.setBold(true);
    FLabel->setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(FImage);
    layout->addWidget(FLabel, 1);
    // Needs the layout made above, since it writes the margins into it.
    SetBorderWidth(m_borderWidth);
}

QString THintPanel::Text() const
{
    return FLabel->text();
}

void THintPanel::SetText(const QString& AText)
{
    FLabel->setText(AText);
    FLabel->repaint();
}

QFont THintPanel::Font() const
{
    return FLabel->font();
}

void THintPanel::SetFont(const QFont& AFont)
{
    FLabel->setFont(AFont);
}

void THintPanel::SetIconIndex(int AIconFlag)
{
    const QString resource = TxHintPanel::PictureOf(AIconFlag);
    const QPixmap picture
        = resource.isEmpty() ? QPixmap() : xhintpanel_detail::LoadTransparentBitmap(resource);
    if (picture.isNull()) {
        // The kept picture goes too, or the next resize would draw it again through FitPicture.
        m_picture = QPixmap();
        FImage->clear();
        return;
    }
    m_picture = picture;
    FitPicture();
    FImage->setContentsMargins(20, 0, 10, 0);
    m_iconWidth = picture.width();
    // The 30 are the margins of 20 and 10 set above: a picture 32 wide gets a column of 62.
    FImage->setFixedWidth(m_iconWidth + 30);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void THintPanel::FitPicture()
{
    if (m_picture.isNull())
        return;
    // The height left inside frame and border, at least 1 because scaling to a height of 0 would
    // give an empty picture. Scaling starts from the kept original each time, so a panel that
    // shrinks and grows again regains the full picture.
    const int room = std::max(1, height() - 2 * (frameWidth() + m_borderWidth));
    FImage->setPixmap(
        m_picture.height() <= room ? m_picture : m_picture.scaledToHeight(room, Qt::SmoothTransformation));
}

void THintPanel::resizeEvent(QResizeEvent* AEvent)
{
    QFrame::resizeEvent(AEvent);
    FitPicture();
}

quint32 THintPanel::TimerInterval() const
{
    return quint32(FTimer->interval());
}

// Zero means no countdown, as the waiting panels use it. It also stops one still running from an
// earlier hint on a reused panel.
void THintPanel::SetTimerInterval(quint32 AMilliseconds)
{
    // QTimer counts in int, so a larger value is held at INT_MAX instead of turning negative.
    FTimer->setInterval(int(std::min<quint32>(AMilliseconds, INT_MAX)));
    if (AMilliseconds != 0)
        FTimer->start(); // the countdown starts again from the full interval
    else
        FTimer->stop();
}

int THintPanel::BorderWidth() const
{
    return m_borderWidth;
}

void THintPanel::SetBorderWidth(int AWidth)
{
    // FitPicture and ReadableSize calculate with this value, so it has to stay equal to the
    // layout's margins.
    m_borderWidth = std::max(0, AWidth);
    layout()->setContentsMargins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
}

QColor THintPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void THintPanel::SetColor(const QColor& AColor)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, AColor);
    setPalette(colours);
    setAutoFillBackground(true); // the container's background does not show through
}

bool THintPanel::HasIcon() const
{
    return !FImage->pixmap().isNull();
}

// The size at which the whole text can be read, as far as AMaxSize allows; it never falls below
// ASize. With 6 for frame and border, an image column of 1 and a longest line of 100, the text
// wants 111. A width of 60 grows to 111, but only to 80 if that is the maximum, and the text then
// wraps.
QSize THintPanel::ReadableSize(const QSize& ASize, const QSize& AMaxSize) const
{
    const int chrome = 2 * (frameWidth() + m_borderWidth);
    const int image = FImage->minimumWidth();
    int oneLine = 0;
    for (const QString& line : FLabel->text().split(QLatin1Char('\n')))
        oneLine = std::max(oneLine, FLabel->fontMetrics().horizontalAdvance(line));
    // A few pixels spare: a line just as wide as its label would still wrap.
    const int textWidth = oneLine + chrome + image + 4;
    int width = ASize.width();
    if (width < textWidth)
        width = std::max(width, std::min(textWidth, AMaxSize.width()));
    // The width is settled first, because the number of wrapped lines, and with it the height,
    // depends on it.
    const int labelWidth = std::max(1, width - chrome - image);
    // The text counts, not the icon: a clipped icon still reads.
    const int needed = FLabel->heightForWidth(labelWidth) + chrome;
    int height = ASize.height();
    if (height < needed)
        height = std::max(height, std::min(needed, AMaxSize.height()));
    return {width, height};
}

int THintPanel::IconWidth() const
{
    return m_iconWidth;
}

Qt::Alignment THintPanel::TextAlignment() const
{
    return FLabel->alignment();
}

void THintPanel::TimeOut()
{
    // Destroyed from the event loop, after this handler has returned.
    FTimer->stop();
    // From here on FindPanel passes over this panel, so a new request makes its own.
    m_closing = true;
    hide();
    deleteLater();
}

// ------------------------------------------------------------- TxHintPanel

THintPanel* TxHintPanel::ShowHintPanel_At(
    QWidget* ABaseControl, int ALeft, int ATop, const QString& AText, int AIconFlag)
{
    return xhintpanel_detail::ShowAt(ABaseControl, ALeft, ATop, AText, AIconFlag, DefaultMilliseconds);
}

THintPanel* TxHintPanel::ShowHintPanel_Center(
    QWidget* ABaseControl, int WW, int HH, const QString& AText, int AIconFlag, quint32 AMillSeconds)
{
    return xhintpanel_detail::ShowCentred(ABaseControl, WW, HH, AText, AIconFlag, AMillSeconds);
}

THintPanel* TxHintPanel::ShowHintPanel_FullForm(QWidget* AForm, const QString& AText, int AIconFlag)
{
    return xhintpanel_detail::ShowFullForm(AForm, AText, AIconFlag, DefaultMilliseconds);
}

THintPanel* TxHintPanel::ShowWaitingPanel_At(QWidget* ABaseControl, int ALeft, int ATop, const QString& AText)
{
    // The interval of 0 keeps the panel until the caller closes it.
    return xhintpanel_detail::ShowAt(ABaseControl, ALeft, ATop, AText, WaitingIconFlag, 0);
}

THintPanel* TxHintPanel::ShowWaitingPanel_Center(QWidget* ABaseControl, int WW, int HH, const QString& AText)
{
    return xhintpanel_detail::ShowCentred(ABaseControl, WW, HH, AText, WaitingIconFlag, 0);
}

THintPanel* TxHintPanel::ShowWaitingPanel_FullForm(QWidget* AForm, const QString& AText)
{
    return xhintpanel_detail::ShowFullForm(AForm, AText, WaitingIconFlag, 0);
}

bool TxHintPanel::CloseHintPanel(QWidget* ABaseControl)
{
    if (!ABaseControl)
        return false;
    THintPanel* panel = xhintpanel_detail::FindPanel(ABaseControl);
    if (!panel)
        return false;
    // Deleted at once, not through the event loop, so the repaint below already draws the
    // container without it. Pointers kept from a Show call are invalid after this, as they are
    // once a panel has timed out.
    delete panel;
    QWidget* container = xhintpanel_detail::ContainerOf(ABaseControl);
    (container ? container : ABaseControl)->repaint();
    return true;
}

THintPanel* TxHintPanel::FindHintPanel(QWidget* ABaseControl)
{
    return ABaseControl ? xhintpanel_detail::FindPanel(ABaseControl) : nullptr;
}

QString TxHintPanel::PictureOf(int AIconFlag)
{
    switch (AIconFlag) {
    case 16:
        return QStringLiteral(":/res/HintPanel_Stop_BMP");
    case 48:
        return QStringLiteral(":/res/HintPanel_Warning_BMP");
    case 64:
        return QStringLiteral(":/res/HintPanel_Information_BMP");
    case WaitingIconFlag:
        return QStringLiteral(":/res/HintPanel_Waiting_BMP");
    default:
        // An empty name tells SetIconIndex to show no icon.
        return QString();
    }
}
