/*
 * Shows and edits sender and receiver addresses in panels, and wraps a pair of them in a dialog.
 * The edits themselves are the storage: the setters write text into them and the getters build a
 * fresh record from them, so no second copy can fall out of step. TFrameAddressRecord1 handles one
 * side and opens the address book, paste and copy dialogs; TFrameAddressRecord2 joins two such
 * panels and swaps them through the same getters and setters. ChangedByUser is raised for typing
 * and for an accepted choice or paste, while fills by code stay silent.
 */
#include "address/screens/FrameAddressRecord.h"

#include "address/AddressPictures.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/DlgPasteAddress.h"
#include "app/Procedure.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace frameaddressrecord_detail {

QLineEdit* AddEdit(QWidget* AParent, const char* AName, QLabel* ALabel, int ATop, int AWidth)
{
    // The label arrives without a parent, and AParent takes ownership here. setParent also moves a
    // widget to the corner of its new parent, so the geometry must be set afterwards.
    ALabel->setParent(AParent);
    ALabel->setGeometry(6, ATop, 76, 24);
    ALabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    // The label ends at 82, leaving a gap of 4. A width of 340 ends at 426, inside the panel's
    // 440.
    edit->setGeometry(86, ATop, AWidth, 24);
    return edit;
}

QPushButton* AddFlatButton(
    QWidget* AParent, const char* AName, const QString& ACaption, const QRect& AGeometry)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QLatin1String(AName));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setGeometry(AGeometry);
    return b;
}

} // namespace frameaddressrecord_detail

TFrameAddressRecord1::TFrameAddressRecord1(QWidget* AParent)
    : QFrame(AParent)
{
    using namespace frameaddressrecord_detail;
    setObjectName(QStringLiteral("frmAddressRecord1"));
    resize(440, 200);
    // Without this the Window colour set in SetSenderOrReceiver would not be painted, as a child
    // widget does not fill its own background by default.
    setAutoFillBackground(true);
    // These two labels are members because their wording changes with the side; the other captions
    // are fixed.
    lblName = new QLabel;
    lblDetailedAddress = new QLabel;
    EditName = AddEdit(this, "EditName", lblName, 10, 150);
    EditDetailedAddress = AddEdit(this, "EditDetailedAddress", lblDetailedAddress, 42, 340);
    EditCompanyName = AddEdit(this, "EditCompanyName", new QLabel(QStringLiteral("单位名称")), 74, 340);
    EditPhoneMobileNo = AddEdit(this, "EditPhoneMobileNo", new QLabel(QStringLiteral("手机电话")), 106, 340);
    EditPostCode = AddEdit(this, "EditPostCode", new QLabel(QStringLiteral("邮编")), 138, 100);
    btnSelectAddress = AddFlatButton(this, "btnSelectAddress", QStringLiteral("选择"), {244, 8, 60, 28});
    btnClearAddress = AddFlatButton(this, "btnClearAddress", QStringLiteral("清空"), {306, 8, 40, 28});
    btnPasteAddress = AddFlatButton(this, "btnPasteAddress", QStringLiteral("粘贴"), {348, 8, 40, 28});
    btnCopyAddress = AddFlatButton(this, "btnCopyAddress", QStringLiteral("复制"), {390, 8, 40, 28});
    btnInputDemo
        = AddFlatButton(this, "btnInputDemo", QStringLiteral("自动填写示范地址"), {290, 168, 140, 26});
    btnInputDemo->setStyleSheet(QStringLiteral("color: blue;"));
    connect(btnSelectAddress, &QPushButton::clicked, this, [this] { Sub_SelectAddress(); });
    connect(btnPasteAddress, &QPushButton::clicked, this, [this] { Sub_PasteAddress(); });
    connect(btnClearAddress, &QPushButton::clicked, this, &TFrameAddressRecord1::Sub_ClearAddress);
    connect(btnCopyAddress, &QPushButton::clicked, this, &TFrameAddressRecord1::Sub_CopyAddress);
    connect(btnInputDemo, &QPushButton::clicked, this, &TFrameAddressRecord1::Sub_InputDemo);
    // textEdited fires for the user's edits but not for setText or clear, which keeps fills by
    // code from counting as user changes.
    for (QLineEdit* e : {EditName, EditDetailedAddress, EditCompanyName, EditPhoneMobileNo, EditPostCode})
        connect(e, &QLineEdit::textEdited, this, &TFrameAddressRecord1::ChangedByUser);
    // Gives the two empty labels their text, and the panel its icon and colour.
    SetSenderOrReceiver(TSenderOrReceiver::srReceiver);
}

// Changes only how the panel looks and which side its dialogs are opened for; the address in the
// edits stays. It can be called again at any time.
void TFrameAddressRecord1::SetSenderOrReceiver(TSenderOrReceiver AValue)
{
    FSenderOrReceiver = AValue;
    const bool sender = AValue == TSenderOrReceiver::srSender;
    lblName->setText(sender ? QStringLiteral("发件人姓名") : QStringLiteral("收件人姓名"));
    lblDetailedAddress->setText(sender ? QStringLiteral("发件地址") : QStringLiteral("收件地址"));
    btnSelectAddress->setIcon(TAddressPictures::SideIcon(sender));
    // Works on a copy of the palette so that the other colours are kept.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, sender ? QColor(192, 220, 192) : QColor(166, 202, 240));
    setPalette(pal);
}

void TFrameAddressRecord1::SetIsSender(bool AValue)
{
    SetSenderOrReceiver(AValue ? TSenderOrReceiver::srSender : TSenderOrReceiver::srReceiver);
}

// Trims each text, so an edit holding only spaces reads as empty.
TAddressRecord TFrameAddressRecord1::AddressRecord() const
{
    TAddressRecord r;
    r.SetName(EditName->text().trimmed());
    r.SetDetailedAddress(EditDetailedAddress->text().trimmed());
    r.SetCompanyName(EditCompanyName->text().trimmed());
    r.SetPhoneMobileNo(EditPhoneMobileNo->text().trimmed());
    r.SetPostCode(EditPostCode->text().trimmed());
    return r;
}

// Overwrites all five edits, so an empty field in AValue clears its edit. ChangedByUser is not
// raised; a caller acting for the user must emit it.
void TFrameAddressRecord1::SetAddressRecord(const TAddressRecord& AValue)
{
    EditName->setText(AValue.Name().trimmed());
    EditDetailedAddress->setText(AValue.DetailedAddress().trimmed());
    EditCompanyName->setText(AValue.CompanyName().trimmed());
    EditPhoneMobileNo->setText(AValue.PhoneMobileNo().trimmed());
    EditPostCode->setText(AValue.PostCode());
}

void TFrameAddressRecord1::FocusNameAtEnd()
{
    EditName->setFocus();
    // Moving the cursor also drops a selection, so the next key adds to the name and does not
    // replace it.
    EditName->setCursorPosition(int(EditName->text().size()));
}

// The present address is handed to the list dialog, and the chosen one comes back in a separate
// record. Cancelling leaves the edits alone and raises no signal.
bool TFrameAddressRecord1::Sub_SelectAddress()
{
    TAddressRecord chosen;
    if (!TDlgExpressAddressList_UI::Show(window(), IsSender(), AddressRecord(), chosen))
        return false;
    SetAddressRecord(chosen);
    FocusNameAtEnd();
    // Needed because SetAddressRecord is silent, although this change was the user's choice.
    emit ChangedByUser();
    return true;
}

bool TFrameAddressRecord1::Sub_PasteAddress()
{
    TAddressRecord pasted;
    // This form of Show does not return the leftover text, so only the five address fields reach
    // the panel.
    if (!TDlgPasteAddress_UI::Show(window(), IsSender(), pasted))
        return false;
    SetAddressRecord(pasted);
    FocusNameAtEnd();
    emit ChangedByUser();
    return true;
}

// clear does not fire textEdited, so listeners to ChangedByUser hear nothing.
void TFrameAddressRecord1::Sub_ClearAddress()
{
    for (QLineEdit* e : {EditName, EditDetailedAddress, EditCompanyName, EditPhoneMobileNo, EditPostCode})
        e->clear();
    EditName->setFocus();
}

void TFrameAddressRecord1::Sub_CopyAddress()
{
    // Copies what is in the edits now, trimmed, including corrections not saved anywhere yet.
    const TAddressRecord r = AddressRecord();
    if (r.IsAllEmpty()) {
        TProcedure::MsgBox(window(),
            IsSender() ? QStringLiteral("发件人姓名、地址、电话为空，不能复制！")
                       : QStringLiteral("收件人姓名、地址、电话为空，不能复制！"),
            QStringLiteral("复制失败"), 16);
        return;
    }
    TDlgCopyAddressRecord_UI::Show(window(), r);
}

void TFrameAddressRecord1::Sub_InputDemo()
{
    TAddressRecord demo;
    if (IsSender())
        demo.FromDemo_Sender();
    else
        demo.FromDemo_Receiver();
    Sub_ClearAddress();
    // Paints the emptied panel at once, without waiting for the event loop.
    repaint();
    // The panel shows empty for a moment, so a repeated demo is seen to refill.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    // Waits about 100 ms while painting and timers go on. User input is held back, so a second
    // click or a key cannot get in between the clearing and the refill.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    SetAddressRecord(demo);
    FocusNameAtEnd();
}

// Places the parts by fixed numbers: sender from 0 to 440, middle to 480, receiver to 920. The
// swap panel gets only a size here, as resizeEvent sets its position.
TFrameAddressRecord2::TFrameAddressRecord2(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("frmAddressRecord2"));
    pnlSender = new QWidget(this);
    pnlSender->setObjectName(QStringLiteral("pnlSender"));
    pnlSender->setGeometry(0, 0, 440, 200);
    pnlMiddle = new QWidget(this);
    pnlMiddle->setObjectName(QStringLiteral("pnlMiddle"));
    pnlMiddle->setGeometry(440, 0, 40, 200);
    auto* arrow = new QLabel(QStringLiteral("➜"), pnlMiddle);
    arrow->setGeometry(0, 80, 40, 40);
    arrow->setAlignment(Qt::AlignCenter);
    QFont f = arrow->font();
    f.setPixelSize(26);
    arrow->setFont(f);
    pnlReceiver = new QWidget(this);
    pnlReceiver->setObjectName(QStringLiteral("pnlReceiver"));
    pnlReceiver->setGeometry(480, 0, 440, 200);
    frmSender = new TFrameAddressRecord1(pnlSender);
    frmSender->SetSenderOrReceiver(TSenderOrReceiver::srSender);
    frmReceiver = new TFrameAddressRecord1(pnlReceiver);
    frmReceiver->SetSenderOrReceiver(TSenderOrReceiver::srReceiver);
    // Tab fills one side after the other, never the sender's next row.
    TKeyboardHelper::SetFieldGroup(pnlSender);
    TKeyboardHelper::SetFieldGroup(pnlReceiver);
    pnlSwapAddress = new QWidget(this);
    pnlSwapAddress->setObjectName(QStringLiteral("pnlSwapAddress"));
    pnlSwapAddress->resize(70, 24);
    btnSwapAddress = new QPushButton(QStringLiteral("地址互换"), pnlSwapAddress);
    btnSwapAddress->setObjectName(QStringLiteral("btnSwapAddress"));
    btnSwapAddress->setFlat(true);
    btnSwapAddress->setStyleSheet(QStringLiteral("color: blue;"));
    btnSwapAddress->setGeometry(0, 0, 70, 24);
    // right() is the last pixel inside, 919, so adding 1 gives the full width of 920. The height
    // of 230 leaves 30 below the panels for the swap button.
    resize(pnlReceiver->geometry().right() + 1, 230);
    connect(btnSwapAddress, &QPushButton::clicked, this, &TFrameAddressRecord2::SwapAddress);
}

TAddressRecord TFrameAddressRecord2::SenderAddress() const
{
    return frmSender->AddressRecord();
}
void TFrameAddressRecord2::SetSenderAddress(const TAddressRecord& AValue)
{
    frmSender->SetAddressRecord(AValue);
}
TAddressRecord TFrameAddressRecord2::ReceiverAddress() const
{
    return frmReceiver->AddressRecord();
}
void TFrameAddressRecord2::SetReceiverAddress(const TAddressRecord& AValue)
{
    frmReceiver->SetAddressRecord(AValue);
}
bool TFrameAddressRecord2::AllowSwapAddress() const
{
    // isVisible would also be false while the window is not yet on screen; isHidden tells whether
    // the panel itself was hidden, so the answer holds before the dialog is shown.
    return !pnlSwapAddress->isHidden();
}
void TFrameAddressRecord2::SetAllowSwapAddress(bool AValue)
{
    // Takes away the button only; a call to SwapAddress from code still swaps.
    pnlSwapAddress->setVisible(AValue);
}

void TFrameAddressRecord2::SwapAddress()
{
    // The sender must be copied first, because the next line overwrites its edits. Both sides pass
    // through AddressRecord and come out trimmed, and no ChangedByUser is raised.
    const TAddressRecord sender = SenderAddress();
    SetSenderAddress(ReceiverAddress());
    SetReceiverAddress(sender);
}

void TFrameAddressRecord2::resizeEvent(QResizeEvent* AEvent)
{
    QFrame::resizeEvent(AEvent);
    // With the middle panel at x 440 and 200 high, this gives x 433 and y 195: bottom() is 199,
    // plus 1, minus 5.
    pnlSwapAddress->move(pnlMiddle->x() - 7, pnlMiddle->geometry().bottom() + 1 - 5);
    // The swap panel is wider than the middle one and overlaps its neighbours, so it has to lie on
    // top to be seen and clicked.
    pnlSwapAddress->raise();
}

TDlgInputAddress::TDlgInputAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgInputAddress"));
    setWindowTitle(QStringLiteral("填写面单"));
    // The upper 286 belong to layoutClient, and 48 are left free below it.
    resize(951, 286 + 48);
    auto* layoutClient = new QWidget(this);
    layoutClient->setObjectName(QStringLiteral("layoutClient"));
    layoutClient->setGeometry(0, 0, 951, 286);
    layoutClient->setAutoFillBackground(true);
    QPalette pal = layoutClient->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    layoutClient->setPalette(pal);
    pnlSenderReceiver = new QWidget(layoutClient);
    pnlSenderReceiver->setObjectName(QStringLiteral("pnlSenderReceiver"));
    // Leaves equal margins in layoutClient: 15 + 921 + 15 is 951, and 20 + 246 + 20 is 286.
    pnlSenderReceiver->setGeometry(15, 20, 921, 246);
    frmSenderReceiver = new TFrameAddressRecord2(pnlSenderReceiver);
    frmSenderReceiver->resize(pnlSenderReceiver->size());
    pnlEditOther = new QWidget(this);
    pnlEditOther->setObjectName(QStringLiteral("pnlEditOther"));
    // The goods edits are never shown by this code; they only hold the texts between the setter
    // and the getter.
    pnlEditOther->setVisible(false);
    EditGoodsContent = new QLineEdit(pnlEditOther);
    EditGoodsContent->setObjectName(QStringLiteral("EditGoodsContent"));
    EditGoodsPackageCount = new QLineEdit(pnlEditOther);
    EditGoodsPackageCount->setObjectName(QStringLiteral("EditGoodsPackageCount"));
    EditRemark1 = new QLineEdit(pnlEditOther);
    EditRemark1->setObjectName(QStringLiteral("EditRemark1"));
}

T_ExpressAddressAndGoodsInfo TDlgInputAddress::ExpressAddressAndGoodsInfo() const
{
    T_ExpressAddressAndGoodsInfo info;
    info.SenderAddress = frmSenderReceiver->SenderAddress();
    info.ReceiverAddress = frmSenderReceiver->ReceiverAddress();
    // The goods texts lose leading and trailing spaces on the way out, like the address fields.
    info.GoodsContent = EditGoodsContent->text().trimmed();
    info.GoodsPackageCount = EditGoodsPackageCount->text().trimmed();
    info.Remark1 = EditRemark1->text().trimmed();
    return info;
}

void TDlgInputAddress::SetExpressAddressAndGoodsInfo(const T_ExpressAddressAndGoodsInfo& AValue)
{
    frmSenderReceiver->SetSenderAddress(AValue.SenderAddress);
    frmSenderReceiver->SetReceiverAddress(AValue.ReceiverAddress);
    EditGoodsContent->setText(AValue.GoodsContent);
    EditGoodsPackageCount->setText(AValue.GoodsPackageCount);
    EditRemark1->setText(AValue.Remark1);
}

void TDlgInputAddress::FormActivate()
{
    // Read before the base handler runs, so the test below does not depend on what that does with
    // the flag.
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    if (first) {
        TKeyboardHelper::SetOpeningField(frmSenderReceiver->frmReceiver->EditName);
        // The opening field is set once only. When the window becomes active again, for example
        // after the paste dialog closes, the cursor stays where the user left it.
        IsFirstActive = false;
    }
}

// AInfo supplies the starting values and is overwritten only after OK; on cancel it stays as
// passed.
bool TDlgInputAddress_UI::Show(QWidget* AOwner, T_ExpressAddressAndGoodsInfo& AInfo)
{
    TDlgInputAddress dlg(AOwner);
    dlg.SetExpressAddressAndGoodsInfo(AInfo);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AInfo = dlg.ExpressAddressAndGoodsInfo();
    return true;
}
