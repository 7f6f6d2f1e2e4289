/*
 * Polls every 100 ms for a receiver's address and shows what it found. Each tick tries the browser
 * view under the mouse, then a clipboard text that has changed; a find fills
 * FAddressRecordWithOrder and sets FIsCatched, after which ticks stop looking. RetryCatching
 * clears both and the same timer carries on. RefreshDisplay derives the address labels and the
 * button panel from these two fields, so set them before calling it.
 */
#include "address/screens/DlgCatchAddress.h"

#include "address/AddressExtracter.h"
#include "address/AddressPicker.h"
#include "app/Software.h"
#include "utils/system/xIE.h"
#include "utils/system/xWin.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dlgcatchaddress_detail {

// The program's browser view under the mouse, or null.
IWebBrowserView* ViewUnderCursor()
{
    // widgetAt returns the innermost widget, which may be a child of the view, so the loop climbs
    // the parents. Outside the program's windows it starts at null and ends at once.
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
        if (auto* view = dynamic_cast<IWebBrowserView*>(w))
            return view;
    return nullptr;
}

void SetTextIfChanged(QLabel* ALabel, const QString& AText)
{
    // The labels are refreshed ten times a second, so one that already shows the text is left
    // alone.
    if (ALabel->text() != AText)
        ALabel->setText(AText);
}

} // namespace dlgcatchaddress_detail

using namespace dlgcatchaddress_detail;

TDlgCatchAddress::TDlgCatchAddress(QWidget* AOwner)
    : QDialog(AOwner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DlgCatchAddress"));
    setWindowTitle(QStringLiteral("DlgCatchAddress"));
    setFixedSize(364, 223);
    setStyleSheet(QStringLiteral("#DlgCatchAddress { border: 1px solid gray; }"));
    // Done before the timer starts, so the settings are in place when the first tick looks for a
    // picker.
    TAddressPickerHosts::Current().LoadFromIni(TCopyright::ManualConfigFilePath());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 4);
    root->setSpacing(2);
    auto* top = new QHBoxLayout();
    lblCatching = new QLabel(this);
    lblPosition = new QLabel(QStringLiteral("坐标：200，200"), this);
    const auto tool = [this, top](const char* AName, const QString& ACaption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(AName));
        b->setText(ACaption);
        b->setAutoRaise(true);
        top->addWidget(b);
        return b;
    };
    top->addWidget(lblCatching, 1);
    top->addWidget(lblPosition);
    btnMove = tool("btnMove", QStringLiteral("挪移"));
    btnTools = tool("btnTools", QStringLiteral("工具"));
    btnClose = tool("btnClose", QStringLiteral("关闭"));
    PopupMenuTools = new QMenu(this);
    PopupMenuTools->addAction(QStringLiteral("显示页面内容"), this, [this] { ShowPageText(); })
        ->setObjectName(QStringLiteral("popShowPage"));
    btnTools->setMenu(PopupMenuTools);
    btnTools->setPopupMode(QToolButton::InstantPopup);
    root->addLayout(top);

    // The array order is the order on screen. RefreshDisplay uses all eight labels without a null
    // test, so a label missing here would crash it.
    for (QLabel** l : {&lblName, &lblBuyerID, &lblAddress, &lblCompanyName, &lblPhoneMobileNo, &lblPostCode,
             &lblOrderID, &lblGoodsContent}) {
        *l = new QLabel(this);
        (*l)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        root->addWidget(*l);
    }
    lblNotice = new QLabel(QStringLiteral("1、淘宝发货页面没有买家ID；详情页面有买家ID\r\n"
                                          "2、可捕捉本程序内置浏览器中的页面，或复制到剪贴板的页面文字"),
        this);
    lblNotice->setWordWrap(true);
    root->addWidget(lblNotice);
    pnlOKCancel = new QFrame(this);
    auto* bottom = new QHBoxLayout(pnlOKCancel);
    bottom->setContentsMargins(0, 0, 0, 0);
    btnCancel = new QPushButton(QStringLiteral("取消，重新捕捉"), pnlOKCancel);
    btnOK = new QPushButton(QStringLiteral("确 定"), pnlOKCancel);
    btnRetry = new QPushButton(QStringLiteral("重新捕捉"), pnlOKCancel);
    btnRetry->setVisible(false);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnRetry);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    root->addWidget(pnlOKCancel);
    pnlOKCancel->setVisible(false);

    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnMove, &QToolButton::clicked, this, &TDlgCatchAddress::btnMoveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TDlgCatchAddress::RetryCatching);
    connect(btnRetry, &QPushButton::clicked, this, &TDlgCatchAddress::RetryCatching);
    // With the timer stopped first, no later tick can turn the accepted result into a reject when
    // the owner window is restored.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        TimerCatching->stop();
        accept();
    });

    // A replacement takes effect at the next tick, and an empty function turns clipboard catching
    // off. FLastClipboardText below still comes from the real clipboard.
    ClipboardText = [] { return QApplication::clipboard()->text(); };
    // What the clipboard held before the window opened is no catch.
    FLastClipboardText = ClipboardText();

    TimerCatching = new QTimer(this);
    TimerCatching->setInterval(100);
    connect(TimerCatching, &QTimer::timeout, this, &TDlgCatchAddress::TimerCatchingTimer);
    TimerCatching->start();
    // Matches FDialogPosition 0, so the first click on btnMove moves the window down.
    move(0, 0);
    RefreshDisplay();
}

void TDlgCatchAddress::TimerCatchingTimer()
{
    // The catch ends when the program's window comes back from the task bar.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        // The flag is needed because an owner that was never minimised must not end the catch:
        // normal, minimised, normal closes the window at the third state, normal alone does
        // nothing.
        if (owner->isMinimized())
            FOwnerWasMinimised = true;
        else if (FOwnerWasMinimised) {
            reject();
            return;
        }
    }
    // A catch is held until RetryCatching, so moving the mouse over another page cannot replace
    // it. A text copied meanwhile stays unread and is tried after the retry.
    if (FIsCatched) {
        RefreshDisplay();
        return;
    }
    const QPoint pos = QCursor::pos();
    SetTextIfChanged(lblPosition, QStringLiteral("坐标：%1，%2").arg(pos.x()).arg(pos.y()));
    // Without this test the climb in ViewUnderCursor would pass from this window's own labels into
    // its owner and the owner's parents.
    if (!frameGeometry().contains(pos)) {
        if (IWebBrowserView* view = ViewUnderCursor()) {
            // The page may change after loading: read it again for the next tick.
            view->RefreshDocumentText();
            const QString url = view->LocationURL();
            if (!url.isEmpty()) {
                TAddressPickerMan man;
                man.Init_ManualCatch();
                if (TAddressPicker* picker = man.FindPicker_ByUrl(url)) {
                    TAddressRecordWithOrder r;
                    picker->Catch_ByWebView(view, r);
                    // Kept even when no valid address came out, so that ShowPageText can show what
                    // was read.
                    LastPageUrl = url;
                    LastPageText = picker->FLastPageText;
                    if (r.IsValidAddress()) {
                        FAddressRecordWithOrder = r;
                        FIsCatched = true;
                    }
                }
            }
        }
    }
    if (!FIsCatched && ClipboardText) {
        const QString whole = ClipboardText();
        if (whole != FLastClipboardText) {
            // Remembered before it is parsed, so a text without an address is tried once and not
            // at every tick.
            FLastClipboardText = whole;
            // A page's receiver stands near its top; the rest of a huge
            // clipboard would only hold the window up.
            const QString text = TAddressExtracterProcedure::WithoutInvisibles(
                TAddressExtracterProcedure::LeftOnCharacters(whole, MaxCatchTextLength));
            TAddressPickerMan man;
            man.Init_ManualCatch();
            TAddressRecordWithOrder r;
            if (man.Catch_ByText(text, r)) {
                FAddressRecordWithOrder = r;
                FIsCatched = true;
            }
            // A copied text has no page address; an old one must not head the file that
            // ShowPageText writes.
            LastPageUrl.clear();
            LastPageText = text;
        }
    }
    RefreshDisplay();
}

void TDlgCatchAddress::RefreshDisplay()
{
    pnlOKCancel->setVisible(FIsCatched);
    lblNotice->setVisible(!FIsCatched);
    const TAddressRecordWithOrder& r = FAddressRecordWithOrder;
    const TAddressRecord& a = r.AddressRecord;
    // The headings are narrow literals decoded as UTF-8, so this source must be compiled with
    // UTF-8 literals. Without a catch only the heading is shown.
    const auto show = [this](QLabel* ALabel, const char* AHead, const QString& AValue) {
        SetTextIfChanged(ALabel, QString::fromUtf8(AHead) + (FIsCatched ? AValue : QString()));
    };
    show(lblName, "姓名：", a.Name());
    show(lblAddress, "地址：", a.DetailedAddress());
    show(lblCompanyName, "单位：", a.CompanyName());
    show(lblPhoneMobileNo, "电话：", a.PhoneMobileNo());
    show(lblPostCode, "邮编：", a.PostCode());
    show(lblBuyerID, "买家ID：", r.EBuyerID);
    show(lblOrderID, "订单编号：", r.EOrderID);
    show(lblGoodsContent, "货物内容：", r.EGoodsContent);
    SetTextIfChanged(lblCatching,
        FIsCatched ? QStringLiteral("恭喜，捕捉成功！") : QStringLiteral("正在捕捉买家地址。。。"));
    lblCatching->setStyleSheet(
        FIsCatched ? QStringLiteral("color: #c8a000;") : QStringLiteral("color: black;"));
}

void TDlgCatchAddress::RetryCatching()
{
    // FLastClipboardText is kept on purpose of the comparison in the timer: the same copied text
    // is not caught again, while a page still under the mouse is.
    FAddressRecordWithOrder = TAddressRecordWithOrder();
    FIsCatched = false;
    RefreshDisplay();
}

void TDlgCatchAddress::btnMoveClick()
{
    FDialogPosition = FDialogPosition == 0 ? 1 : 0;
    if (FDialogPosition == 0) {
        move(0, 0);
        return;
    }
    const QScreen* s = screen();
    // Without a screen the height cancels out and y is 0. With 1040 free pixels and the fixed
    // height of 223, y is (1040 - 223) / 3 = 272.
    const int workHeight = s ? s->availableGeometry().height() : height();
    move(0, (workHeight - height()) / 3);
}

QString TDlgCatchAddress::ShowPageText()
{
    if (LastPageText.isEmpty())
        return QString();
    const QString path
        = QDir(TxWin::GetTempDir())
              .filePath(QStringLiteral("地址页面内容_%1.txt")
                            .arg(dtv::FormatDateTime(QStringLiteral("YYYYMMDDHHNNSS"), dtv::Now())));
    // The labels are written with their headings, so after a failed catch the file shows empty
    // values above the page text. The page address takes the first line and is blank for a
    // clipboard text.
    QStringList lines {LastPageUrl, QString()};
    for (QLabel* l : {lblName, lblBuyerID, lblAddress, lblCompanyName, lblPhoneMobileNo, lblPostCode})
        lines << l->text();
    lines << QString() << LastPageText;
    // Opened without the Text flag, so the CR LF joins reach the file unchanged. The name is exact
    // to the second; a second call within it overwrites the first file.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    f.close();
    TxWin::Shell_SelectFile(path);
    return path;
}
