/*
 * Turns free text from the clipboard or keyboard into an address record that the user can correct
 * before accepting it. A change to the memo runs Recognize, which fills the result edits, and
 * AddressRecord later reads those edits back, so what the caller gets is what the user last saw.
 * Init_ sets the mode that decides title, picture and whether the column check applies. The
 * TDlgPasteAddress_UI functions wrap one modal run each and write to the caller's variables only
 * after OK. Creating a customer or supplier goes through hooks kept in one shared object, which
 * must be installed beforehand.
 */
#include "address/screens/DlgPasteAddress.h"

#include "address/AddressExtracter.h"
#include "address/AddressPictures.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dlgpasteaddress_detail {

const QString kNotice = QStringLiteral("提示：如果无法识别信息，可以尝试插入回车换行后再次识别");

// The label is 70 wide and the edit starts 74 from ALeft, leaving a gap of 4: with ALeft 70 the
// label ends at 140 and the edit begins at 144. AParent owns both widgets.
QLineEdit* AddEdit(
    QWidget* AParent, const char* AName, const QString& ALabel, int ALeft, int ATop, int AWidth)
{
    auto* label = new QLabel(ALabel, AParent);
    label->setGeometry(ALeft, ATop, 70, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setGeometry(ALeft + 74, ATop, AWidth, 24);
    return edit;
}

TPasteAddressFriendHooks& FriendHooks()
{
    // Built on first use, so the hooks can be installed at any point of start-up. Until then each
    // function in it is empty and has to be tested before a call.
    static TPasteAddressFriendHooks hooks;
    return hooks;
}

// The customer or supplier picture carried as a resource, enlarged to the
// header; a drawn stand-in should the resource be missing.
QPixmap FriendPixmap(int AFriendKind, int ASize)
{
    QImage image;
    // The aspect ratio is kept, so a picture of 32 by 16 asked for at 48 comes out as 48 by 24.
    if (TResProcedure::GetFriendImage(AFriendKind, image))
        return QPixmap::fromImage(image.scaled(ASize, ASize, Qt::KeepAspectRatio, Qt::FastTransformation));
    return TAddressPictures::SidePixmap(false, ASize);
}

} // namespace dlgpasteaddress_detail

TDlgPasteAddress::TDlgPasteAddress(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlgpasteaddress_detail;
    setObjectName(QStringLiteral("DlgPasteAddress"));
    setWindowTitle(QStringLiteral("智能识别收件人信息"));
    resize(640, 520);

    pnlMemo = new QWidget(this);
    pnlMemo->setObjectName(QStringLiteral("pnlMemo"));
    pnlMemo->setGeometry(0, 0, 640, 200);
    MemoText = new QPlainTextEdit(pnlMemo);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setGeometry(8, 8, 540, 184);
    MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lets eventFilter see the memo's keys before the memo handles them.
    MemoText->installEventFilter(this);
    btnPaste = new QPushButton(QStringLiteral("粘贴"), pnlMemo);
    btnPaste->setObjectName(QStringLiteral("btnPaste"));
    btnPaste->setGeometry(556, 8, 76, 28);
    btnClear = new QPushButton(QStringLiteral("清空"), pnlMemo);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setGeometry(556, 44, 76, 28);

    pnlNotice = new QWidget(this);
    pnlNotice->setObjectName(QStringLiteral("pnlNotice"));
    pnlNotice->setGeometry(0, 200, 640, 28);
    lblNotice = new QLabel(kNotice, pnlNotice);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setGeometry(8, 2, 420, 24);
    lblPickerName = new QLabel(QStringLiteral("识别引擎："), pnlNotice);
    lblPickerName->setObjectName(QStringLiteral("lblPickerName"));
    lblPickerName->setGeometry(440, 2, 192, 24);
    lblPickerName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stays hidden until an extracter has succeeded and there is a name to show.
    lblPickerName->setVisible(false);

    auto* group = new QGroupBox(QStringLiteral("识别结果"), this);
    group->setGeometry(8, 232, 624, 232);
    ImageHeader = new QLabel(group);
    ImageHeader->setObjectName(QStringLiteral("ImageHeader"));
    ImageHeader->setGeometry(12, 28, 48, 48);
    EditReceiverName = AddEdit(group, "EditReceiverName", QStringLiteral("姓名"), 70, 28, 200);
    EditReceiverDetailedAddress
        = AddEdit(group, "EditReceiverDetailedAddress", QStringLiteral("详细地址"), 70, 64, 460);
    EditReceiverCompanyName
        = AddEdit(group, "EditReceiverCompanyName", QStringLiteral("单位名称"), 70, 100, 460);
    EditReceiverPhoneMobileNo
        = AddEdit(group, "EditReceiverPhoneMobileNo", QStringLiteral("手机电话"), 70, 136, 460);
    EditReceiverPostCode = AddEdit(group, "EditReceiverPostCode", QStringLiteral("邮编"), 70, 172, 120);
    EditRemark = AddEdit(group, "EditRemark", QStringLiteral("其余文字"), 270, 172, 260);
    EditRemark->setToolTip(QStringLiteral("粘贴的文字中没有归入以上各项的部分"));

    // Typing and pasting both arrive here, so a later change to the memo that is recognised
    // overwrites corrections already made in the edits.
    connect(MemoText, &QPlainTextEdit::textChanged, this, &TDlgPasteAddress::Recognize);
    connect(btnPaste, &QPushButton::clicked, this, &TDlgPasteAddress::btnPasteClick);
    connect(btnClear, &QPushButton::clicked, this, &TDlgPasteAddress::btnClearClick);
    // Has to come after ImageHeader is created, because Init_ sets its picture. It also replaces
    // the window title given above.
    Init_(2);
}

void TDlgPasteAddress::Init_IsSender(bool AIsSender)
{
    Init_(AIsSender ? 1 : 2);
}

// Kind 0 becomes mode 3 and kind 1 becomes mode 4. A refused kind returns before Init_, leaving
// mode, title and picture as they were.
bool TDlgPasteAddress::Init_FriendKind(int AFriendKind)
{
    if (AFriendKind != 0 && AFriendKind != 1)
        return false;
    Init_(AFriendKind == 0 ? 3 : 4);
    return true;
}

void TDlgPasteAddress::Init_(int AMode)
{
    FMode = AMode;
    switch (AMode) {
    case 1:
        setWindowTitle(QStringLiteral("粘贴，识别发件人地址"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("粘贴，识别客户信息"));
        break;
    case 4:
        setWindowTitle(QStringLiteral("粘贴，识别供应商信息"));
        break;
    // Mode 2 and any unlisted value get the receiver's title, and the receiver's picture below.
    default:
        setWindowTitle(QStringLiteral("粘贴，识别收件人地址"));
        break;
    }
    if (AMode == 3 || AMode == 4)
        ImageHeader->setPixmap(
            dlgpasteaddress_detail::FriendPixmap(AMode == 3 ? fkJxcCustomer : fkJxcSupplier, 48));
    else
        ImageHeader->setPixmap(TAddressPictures::SidePixmap(AMode == 1, 48));
}

// Covers the five address edits only; the leftover text is fetched separately through Remark.
TAddressRecord TDlgPasteAddress::AddressRecord() const
{
    TAddressRecord r;
    r.SetName(EditReceiverName->text());
    r.SetDetailedAddress(EditReceiverDetailedAddress->text());
    r.SetCompanyName(EditReceiverCompanyName->text());
    r.SetPhoneMobileNo(EditReceiverPhoneMobileNo->text());
    r.SetPostCode(EditReceiverPostCode->text());
    return r;
}

QString TDlgPasteAddress::Remark() const
{
    return EditRemark->text().trimmed();
}

void TDlgPasteAddress::SetAddressRecord(const TAddressRecord& AValue)
{
    EditReceiverName->setText(AValue.Name());
    EditReceiverDetailedAddress->setText(AValue.DetailedAddress());
    EditReceiverCompanyName->setText(AValue.CompanyName());
    EditReceiverPhoneMobileNo->setText(AValue.PhoneMobileNo());
    EditReceiverPostCode->setText(AValue.PostCode());
}

// Empty text clears all the edits, the remark included. If no extracter succeeds, the edits keep
// what they held and the engine label stays hidden, so a visible label means the edits were filled
// from the present text.
void TDlgPasteAddress::Recognize()
{
    lblPickerName->setVisible(false);
    bool cut = false;
    const QString text = TAddressExtracterProcedure::TextToRead(MemoText->toPlainText(), cut);
    // The usual hint returns as soon as the text is no longer cut.
    lblNotice->setText(cut ? TAddressExtracterProcedure::CutNotice() : dlgpasteaddress_detail::kNotice);
    if (text.isEmpty()) {
        SetAddressRecord(TAddressRecord());
        EditRemark->clear();
        return;
    }
    TAddressRecord record;
    QString extracterName;
    QString remark;
    if (!TAddressExtracterProcedure::TryExtract(text, record, extracterName, remark))
        return;
    SetAddressRecord(record);
    EditRemark->setText(remark);
    // setText leaves the cursor at the end, which would scroll a long remark to its tail; this
    // shows its beginning.
    EditRemark->setCursorPosition(0);
    lblPickerName->setText(QStringLiteral("识别引擎：%1").arg(extracterName));
    lblPickerName->setVisible(true);
}

void TDlgPasteAddress::btnPasteClick()
{
    // Replacing the text fires textChanged, so recognition runs without a call here. A clipboard
    // without text gives an empty string, which clears the edits.
    MemoText->setPlainText(QApplication::clipboard()->text());
    // With everything selected, the next typing or paste replaces the text instead of adding to
    // it.
    MemoText->selectAll();
    MemoText->setFocus();
}

void TDlgPasteAddress::btnClearClick()
{
    MemoText->clear();
    MemoText->setFocus();
    // Called directly so that the edits are emptied even if the memo was already empty and the
    // user had typed into them by hand.
    Recognize();
}

// Name, address and phone are required, tested in that order, and the first empty one gets the
// focus. Company and post code may stay empty.
bool TDlgPasteAddress::CheckAndSave()
{
    const TAddressRecord r = AddressRecord();
    const auto refuse = [this](const QString& AText, QLineEdit* AEdit) {
        TProcedure::MsgBox(this, AText, QString(), 16);
        AEdit->setFocus();
        return false;
    };
    if (r.Name().isEmpty())
        return refuse(QStringLiteral("姓名为空！！"), EditReceiverName);
    if (r.DetailedAddress().isEmpty())
        return refuse(QStringLiteral("地址为空！！"), EditReceiverDetailedAddress);
    if (r.PhoneMobileNo().isEmpty())
        return refuse(QStringLiteral("电话为空！！"), EditReceiverPhoneMobileNo);
    // A new customer or supplier holds what the edits show, or the text stays
    // here to be shortened.
    const TPasteAddressFriendHooks& hooks = dlgpasteaddress_detail::FriendHooks();
    QString error;
    // Applies to customers and suppliers only, and is skipped when no CheckFits hook is installed.
    if ((FMode == 3 || FMode == 4) && hooks.CheckFits && !hooks.CheckFits(r, error)) {
        TProcedure::MsgBox(this, error, QString(), 48);
        return false;
    }
    return true;
}

void TDlgPasteAddress::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    // The dialog opens with the clipboard's text already pasted and recognised.
    btnPasteClick();
}

bool TDlgPasteAddress::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == MemoText && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        // Escape in the memo acts as a click on the cancel button; returning true keeps the key
        // from the memo as well.
        btnCancel->click();
        return true;
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

bool TDlgPasteAddress_UI::Show(QWidget* AOwner, bool AIsSender, TAddressRecord& AAddressRecord)
{
    QString remark;
    // For callers with no place for the leftover text, which is dropped here.
    return Show(AOwner, AIsSender, AAddressRecord, remark);
}

bool TDlgPasteAddress_UI::Show(
    QWidget* AOwner, bool AIsSender, TAddressRecord& AAddressRecord, QString& ARemark)
{
    TDlgPasteAddress dlg(AOwner);
    dlg.Init_IsSender(AIsSender);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AAddressRecord = dlg.AddressRecord();
    ARemark = dlg.Remark();
    return true;
}

bool TDlgPasteAddress_UI::ShowForFriend(int AFriendKind, TAddressRecord& AAddressRecord)
{
    TDlgPasteAddress dlg(nullptr);
    // A wrong kind ends here, before any window appears.
    if (!dlg.Init_FriendKind(AFriendKind))
        return false;
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AAddressRecord = dlg.AddressRecord();
    return true;
}

int TDlgPasteAddress_UI::ShowForAddFriend(int AFriendKind)
{
    const TPasteAddressFriendHooks& hooks = dlgpasteaddress_detail::FriendHooks();
    // Tested before the dialog opens, so the user does not fill in an address that could not be
    // stored.
    if (!hooks.InsertFriend)
        return 0;
    TAddressRecord record;
    if (!ShowForFriend(AFriendKind, record))
        return 0;
    if (record.CompanyName().isEmpty())
        record.SetCompanyName(record.Name());
    const int friendID = hooks.InsertFriend(AFriendKind, record);
    if (friendID <= 0) {
        // The user pressed OK: say why nothing was added.
        TProcedure::MsgBox(
            nullptr, QStringLiteral("保存失败！\r\n\r\n") + AnyDB().LastExceptionMessage, QString(), 16);
        return 0;
    }
    // Runs only after a successful insert, since it needs the new ID; without this hook the ID is
    // still returned.
    if (hooks.AttachNewFriend)
        hooks.AttachNewFriend(friendID);
    return friendID;
}

void TDlgPasteAddress_UI::SetFriendHooks(TPasteAddressFriendHooks AHooks)
{
    // Replaces all three hooks together, so one left empty in AHooks counts as not installed.
    dlgpasteaddress_detail::FriendHooks() = std::move(AHooks);
}

const TPasteAddressFriendHooks& TDlgPasteAddress_UI::FriendHooks()
{
    return dlgpasteaddress_detail::FriendHooks();
}
