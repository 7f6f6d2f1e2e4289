/*
 * Shows a modal message with a help link and turns the button that closed it into a message box
 * result. Show builds the dialog, Init_ fills in texts, icon and buttons, and done(), which both
 * buttons reach, opens the help page unless the shared TCacheList already holds its URL. A click
 * on the link opens the page as well and enters it in the same list. Init_ has to succeed before
 * exec(), because the button results are 0 until then. A static object registers Show with
 * TProcedure when the program loads.
 */
#include "shell/DlgMsgBoxWithUrl.h"

#include "app/Procedure.h"
#include "ui/BaseBasicForm.h"
#include "utils/system/CjkFontFamily.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/xString.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace dlgmsgboxwithurl_detail {

// The label is never shown: it only stores a picture and its name, which Init_ copies to Image1
// and m_iconName.
QLabel* MakePicture(QWidget* AParent, const QString& AName, QStyle::StandardPixmap APixmap)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setPixmap(AParent->style()->standardIcon(APixmap).pixmap(32, 32));
    label->setVisible(false);
    return label;
}

// The text without the empty lines at its end.
QString WithoutTrailingEmptyLines(QString AText)
{
    // Each round removes the blanks and tabs at the end and then at most one line break, until a
    // round changes nothing. "a \r\n \r\n" becomes "a \r\n ", then "a ", then "a", so blanks after
    // the last word go too.
    while (true) {
        const int before = AText.size();
        while (AText.endsWith(QLatin1Char(' ')) || AText.endsWith(QLatin1Char('\t')))
            AText.chop(1);
        if (AText.endsWith(QStringLiteral("\r\n")))
            AText.chop(2);
        else if (AText.endsWith(QLatin1Char('\n')) || AText.endsWith(QLatin1Char('\r')))
            AText.chop(1);
        if (AText.size() == before)
            return AText;
    }
}

// The dialog answers TProcedure::MsgBoxWithHelpID wherever it is linked in.
struct Installer {
    Installer() { TDlgMsgBoxWithUrl_UI::InstallForProcedures(); }
};
// Constructed during static initialisation, when no QApplication exists yet. The constructor may
// therefore only hand over a function pointer; creating a widget here would abort the program.
const Installer installer;

} // namespace dlgmsgboxwithurl_detail

// --- the opened URLs ---

void TCacheList::Add(const QString& AUrl)
{
    // A URL added again keeps its first entry and the tick count of that time.
    if (!Contains(AUrl))
        m_items.append({AUrl, TxWin::GetTickCount()});
}

bool TCacheList::Contains(const QString& AUrl) const
{
    // The whole address is compared without regard to letter case, so "Help/A.htm" and
    // "help/a.htm" count as the same page.
    for (const TCache& item : m_items)
        if (item.Url.compare(AUrl, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Created on the first call and shared by all these dialogs, which is how a later message knows
// what an earlier one opened.
TCacheList& TCacheList::Instance()
{
    static TCacheList list;
    return list;
}

// --- the dialog ---

TDlgMsgBoxWithUrl::TDlgMsgBoxWithUrl(QWidget* AOwner)
    : QDialog(AOwner)
{
    using namespace dlgmsgboxwithurl_detail;
    setWindowTitle(QStringLiteral("错误"));
    QFont f = font();
    f.setFamily(CjkFontFamily(QStringLiteral("宋体")));
    setFont(f);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The window takes its size from the layout, so it adapts to the text that Init_ sets and the
    // user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(12);
    root->addWidget(pnlTop);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 12, 12);
    middle->setSpacing(0);
    root->addLayout(middle);

    pnlIcon = new QWidget(this);
    pnlIcon->setObjectName(QStringLiteral("pnlIcon"));
    pnlIcon->setFixedWidth(64);
    auto* iconLayout = new QVBoxLayout(pnlIcon);
    iconLayout->setContentsMargins(16, 0, 8, 0);
    Image1 = new QLabel(pnlIcon);
    Image1->setObjectName(QStringLiteral("Image1"));
    ImageQuestion = MakePicture(pnlIcon, QStringLiteral("ImageQuestion"), QStyle::SP_MessageBoxQuestion);
    ImageWarning = MakePicture(pnlIcon, QStringLiteral("ImageWarning"), QStyle::SP_MessageBoxWarning);
    ImageStop = MakePicture(pnlIcon, QStringLiteral("ImageStop"), QStyle::SP_MessageBoxCritical);
    ImageInformation
        = MakePicture(pnlIcon, QStringLiteral("ImageInformation"), QStyle::SP_MessageBoxInformation);
    // The stop picture stays when the flag passed to Init_ names no known icon; IconName() is then
    // empty.
    Image1->setPixmap(ImageStop->pixmap());
    iconLayout->addWidget(Image1);
    iconLayout->addStretch(1);
    middle->addWidget(pnlIcon);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    lblBody = new QLabel(pnlClient);
    lblBody->setObjectName(QStringLiteral("lblBody"));
    lblBody->setWordWrap(true);
    lblBody->setMinimumWidth(340);
    lblBody->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblBody->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    client->addWidget(lblBody, 1);
    Memo1 = new QPlainTextEdit(pnlClient);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVisible(false);
    client->addWidget(Memo1, 1);
    pnlUrl = new QWidget(pnlClient);
    pnlUrl->setObjectName(QStringLiteral("pnlUrl"));
    auto* url = new QHBoxLayout(pnlUrl);
    url->setContentsMargins(0, 8, 0, 0);
    url->addWidget(new QLabel(QStringLiteral("详情参见："), pnlUrl));
    lblUrl = new QLabel(pnlUrl);
    lblUrl->setObjectName(QStringLiteral("lblUrl"));
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->setStyleSheet(QStringLiteral("color: blue;"));
    lblUrl->installEventFilter(this);
    url->addWidget(lblUrl);
    url->addStretch(1);
    client->addWidget(pnlUrl);
    middle->addWidget(pnlClient, 1);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    root->addWidget(bevel);

    pnlOKCancel = new QFrame(this);
    pnlOKCancel->setObjectName(QStringLiteral("pnlOKCancel"));
    auto* buttons = new QHBoxLayout(pnlOKCancel);
    buttons->setContentsMargins(10, 8, 10, 10);
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), pnlOKCancel);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlOKCancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    root->addWidget(pnlOKCancel);

    // accept() and reject() both end in the virtual done(), so the help page is handled there for
    // either button and for Esc.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDlgMsgBoxWithUrl::Init_(const QString& AText, const QString& ATitle, const QString& AUrl, int AFlag)
{
    // Leaves before any widget is touched, so Show can return 0 without a window appearing.
    if (AUrl.isEmpty())
        return false;
    FUrl = AUrl;
    const QString text
        = TxString::ReplaceString_Repeat(AText, QStringLiteral("#13#10"), QStringLiteral("\r\n"), false);
    Memo1->setPlainText(dlgmsgboxwithurl_detail::WithoutTrailingEmptyLines(text));
    // A label breaks lines at "\n"; the "\r" would show as a box.
    lblBody->setText(QString(text).remove(QLatin1Char('\r')));
    lblUrl->setText(AUrl);
    setWindowTitle(ATitle);

    QLabel* picture = nullptr;
    // The flag holds two independent parts. For 52 (0x34) the upper one is 48, the warning icon,
    // and the lower one is 4, the Yes/No buttons with the results 6 and 7.
    switch (AFlag & 0xF0) {
    case MsgFlags::IconStop:
        picture = ImageStop;
        break;
    case MsgFlags::IconQuestion:
        picture = ImageQuestion;
        break;
    case MsgFlags::IconWarning:
        picture = ImageWarning;
        break;
    case MsgFlags::IconInformation:
        picture = ImageInformation;
        break;
    default:
        break;
    }
    if (picture) {
        Image1->setPixmap(picture->pixmap());
        m_iconName = picture->objectName();
    }

    switch (AFlag & 0x0F) {
    case MsgFlags::OKCancel:
        FButton1Result = MsgFlags::ResultOK;
        FButton2Result = MsgFlags::ResultCancel;
        break;
    case MsgFlags::YesNo:
        btnOK->setText(QStringLiteral("是(&Y)"));
        btnCancel->setText(QStringLiteral("否(&N)"));
        FButton1Result = MsgFlags::ResultYes;
        FButton2Result = MsgFlags::ResultNo;
        break;
    // With OK alone both results are ResultOK, so Esc and the close box also answer OK and the
    // caller never gets a cancel it did not offer.
    default:
        btnCancel->setVisible(false);
        FButton1Result = MsgFlags::ResultOK;
        FButton2Result = MsgFlags::ResultOK;
        break;
    }
    return true;
}

void TDlgMsgBoxWithUrl::showEvent(QShowEvent* AEvent)
{
    // Only the first show made by the program places the window. Spontaneous events, such as
    // restoring it from the task bar, and later shows leave it where the user moved it.
    if (!m_placed && !AEvent->spontaneous()) {
        m_placed = true;
        const QRect area = TScreenWorkArea::Get(this);
        // DialogPosition is added to the area's corner, so its result counts from that corner, not
        // from the screen's origin. Without a known work area the default position stays.
        if (!area.isEmpty())
            move(area.topLeft() + basebasicform_detail::DialogPosition(area, size(), true));
    }
    QDialog::showEvent(AEvent);
}

void TDlgMsgBoxWithUrl::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    // ActivationChange also arrives when the window loses activation, so isActiveWindow() is
    // needed to raise it only on gaining it.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && IsFirstActive)
        raise();
}

// Closing with Ctrl held does not put the URL into the list, so the next message with the same URL
// opens the page again unless Ctrl is held once more.
void TDlgMsgBoxWithUrl::done(int AResult)
{
    // Holding Ctrl while closing keeps the page shut this time.
    if (!FUrl.isEmpty() && !TxWin::IsControlDown() && !TCacheList::Instance().Contains(FUrl))
        OpenAndRememberUrl();
    QDialog::done(AResult);
}

bool TDlgMsgBoxWithUrl::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == lblUrl) {
        switch (AEvent->type()) {
        case QEvent::Enter:
        case QEvent::Leave: {
            QFont f = lblUrl->font();
            // One branch serves both events: Enter sets the underline and Leave takes it off.
            f.setUnderline(AEvent->type() == QEvent::Enter);
            lblUrl->setFont(f);
            break;
        }
        case QEvent::MouseButtonRelease:
            // A click does not ask the list, so the user can open the page as often as wanted.
            // Since the click records the URL, done() does not open it once more on closing.
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && !FUrl.isEmpty())
                OpenAndRememberUrl();
            break;
        default:
            break;
        }
    }
    // The link's events are passed on even when handled above, so the label still gets them.
    return QDialog::eventFilter(AWatched, AEvent);
}

void TDlgMsgBoxWithUrl::OpenAndRememberUrl()
{
    TProcedure::OpenUrl(FUrl);
    TCacheList::Instance().Add(FUrl);
}

// --- the companion ---

int TDlgMsgBoxWithUrl_UI::Show(
    QWidget* AOwner, const QString& AText, const QString& ATitle, const QString& AUrl, int AFlag)
{
    TDlgMsgBoxWithUrl dlg(AOwner);
    if (!dlg.Init_(AText, ATitle, AUrl, AFlag))
        return 0;
    // Anything but Accepted gives the second button's result, so with Yes/No the close box counts
    // as No.
    return dlg.exec() == QDialog::Accepted ? dlg.FButton1Result : dlg.FButton2Result;
}

void TDlgMsgBoxWithUrl_UI::InstallForProcedures()
{
    // Only replaces the stored handler, so calling it again at start-up changes nothing.
    TProcedure::SetMsgBoxWithUrlHandler(&TDlgMsgBoxWithUrl_UI::Show);
}
