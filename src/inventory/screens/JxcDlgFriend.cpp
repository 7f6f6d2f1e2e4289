#include "inventory/screens/JxcDlgFriend.h"

#include "address/screens/DlgPasteAddress.h"
#include "app/App.h"
#include "app/BusinessLog.h"
#include "app/Procedure.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/FrameGroupComboBox.h"
#include "utils/system/UiServices.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/xAddress.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace jxcdlgfriend_detail {

constexpr int RemarkMaxLength = 500;

QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& ACaption, int AX, int AY)
{
    auto* l = new QLabel(ACaption, AParent);
    l->setObjectName(QLatin1String(AName));
    l->setGeometry(AX, AY, 80, 22);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit* MakeEdit(QWidget* AParent, const char* AName, int AX, int AY, int AWidth, int AMaxLength)
{
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->setGeometry(AX, AY, AWidth, 24);
    if (AMaxLength > 0)
        TCustomEditHelper::SetMaxLength(*e, AMaxLength);
    return e;
}

QLineEdit* MakeReadOnly(QWidget* AParent, const char* AName, int AX, int AY, int AWidth)
{
    QLineEdit* e = MakeEdit(AParent, AName, AX, AY, AWidth, 0);
    e->setReadOnly(true);
    return e;
}

QString DateTimeText(TDateTime AValue)
{
    return AValue > 0 ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), AValue) : QString();
}

// Tab captions of at most 2 characters get a blank on each side.
void PadTabCaptions(QTabWidget* ATabs)
{
    for (int i = 0; i < ATabs->count(); ++i)
        if (ATabs->tabText(i).size() <= 2)
            ATabs->setTabText(i, QLatin1Char(' ') + ATabs->tabText(i) + QLatin1Char(' '));
}

} // namespace jxcdlgfriend_detail

TJxcDlgFriend::TJxcDlgFriend(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    Build();
}

TJxcDlgFriend::TJxcDlgFriend(TBySender ASender)
    : TBaseDlgOKCancel(ASender)
{
    Build();
}

void TJxcDlgFriend::Build()
{
    using namespace jxcdlgfriend_detail;
    setObjectName(QStringLiteral("JxcDlgFriend"));
    resize(560, 470);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setGeometry(0, 0, 560, 230);
    const int x = 96;
    MakeLabel(top, "lblFriendName", QStringLiteral("Friend名称"), 10, 12);
    EditFriendName = MakeEdit(top, "EditFriendName", x, 11, 440, 50);
    MakeLabel(top, "lblAddress", QStringLiteral("详细地址"), 10, 42);
    EditAddress = MakeEdit(top, "EditAddress", x, 41, 440, 100);
    MakeLabel(top, "lblPostCode", QStringLiteral("邮政编码"), 10, 72);
    EditPostCode = MakeEdit(top, "EditPostCode", x, 71, 160, 20);
    btnPasteAddress = new QPushButton(QStringLiteral("粘贴"), top);
    btnPasteAddress->setObjectName(QStringLiteral("btnPasteAddress"));
    btnPasteAddress->setGeometry(380, 70, 74, 26);
    btnPasteAddress->setAutoDefault(false);
    btnPasteAddress->setToolTip(QStringLiteral("粘贴地址：自动识别姓名、地址、电话"));
    btnCopyAddress = new QPushButton(QStringLiteral("复制"), top);
    btnCopyAddress->setObjectName(QStringLiteral("btnCopyAddress"));
    btnCopyAddress->setGeometry(462, 70, 74, 26);
    btnCopyAddress->setAutoDefault(false);
    btnCopyAddress->setToolTip(QStringLiteral("复制地址到剪贴板"));
    connect(btnPasteAddress, &QPushButton::clicked, this, &TJxcDlgFriend::btnPasteAddressClick);
    connect(btnCopyAddress, &QPushButton::clicked, this, &TJxcDlgFriend::btnCopyAddressClick);
    MakeLabel(top, "lblContactName", QStringLiteral("联 系 人"), 10, 102);
    EditContactName = MakeEdit(top, "EditContactName", x, 101, 160, 50);
    MakeLabel(top, "lblPhoneNumbers", QStringLiteral("手机电话"), 10, 132);
    EditPhoneNumbers = MakeEdit(top, "EditPhoneNumbers", x, 131, 440, 100);
    lblGroupName = MakeLabel(top, "lblGroupName", QStringLiteral("分组名称"), 10, 162);
    // The combo sits on the label's row at the post-code edit's left edge and width.
    frmGroup = TFrameGroupComboBoxFactory::CreateAt(top, lblGroupName, EditPostCode);
    MakeLabel(top, "lblFriendIDString", QStringLiteral("Friend编号"), 10, 192);
    EditFriendIDString = MakeReadOnly(top, "EditFriendIDString", x, 191, 160);
    auto* note = new QLabel(QStringLiteral("（Friend编号由系统自动产生，不能修改）"), top);
    note->setObjectName(QStringLiteral("lblNote1"));
    note->setGeometry(x + 168, 192, 280, 22);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setGeometry(8, 232, 544, 182);
    auto* tabRemark = new QWidget;
    MemoRemark = new QPlainTextEdit(tabRemark);
    MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
    MemoRemark->setGeometry(6, 6, 526, 110);
    TCustomMemoHelper::SetMaxLength(*MemoRemark, RemarkMaxLength); // the column's width
    auto* remarkNote = new QLabel(QStringLiteral("注：最多可输入500个字符"), tabRemark);
    remarkNote->setGeometry(6, 120, 300, 20);
    PageControl->addTab(tabRemark, QStringLiteral("备注"));

    auto* tabNet = new QWidget;
    MakeLabel(tabNet, "lblQQNumber", QStringLiteral("腾讯QQ号"), 6, 8);
    EditQQNumber = MakeEdit(tabNet, "EditQQNumber", 92, 7, 160, 50);
    MakeLabel(tabNet, "lblAliwangwang", QStringLiteral("阿里旺旺"), 260, 8);
    EditAliwangwang = MakeEdit(tabNet, "EditAliwangwang", 346, 7, 180, 50);
    MakeLabel(tabNet, "lblWeChatNumber", QStringLiteral("微信号码"), 6, 38);
    EditWeChatNumber = MakeEdit(tabNet, "EditWeChatNumber", 92, 37, 160, 50);
    MakeLabel(tabNet, "lblEmail", QStringLiteral("电子邮件"), 260, 38);
    EditEmail = MakeEdit(tabNet, "EditEmail", 346, 37, 180, 50);
    MakeLabel(tabNet, "lblWebsite", QStringLiteral("网址"), 6, 68);
    EditWebsite = MakeEdit(tabNet, "EditWebsite", 92, 67, 434, 50);
    PageControl->addTab(tabNet, QStringLiteral("网络资料"));

    auto* tabOther = new QWidget;
    // The left labels take the longest caption a kind gives them whole
    // ("供应商唯一编号"); their read-only fields start after it.
    const int otherLabelWidth
        = std::max(80, fontMetrics().horizontalAdvance(QStringLiteral("供应商唯一编号")) + 8);
    const int otherX = 6 + otherLabelWidth + 6;
    const int otherWidth = 254 - otherX;
    MakeLabel(tabOther, "lblCreationDateTime", QStringLiteral("创建时间"), 6, 8)->resize(otherLabelWidth, 22);
    EditCreationDateTime = MakeReadOnly(tabOther, "EditCreationDateTime", otherX, 7, otherWidth);
    MakeLabel(tabOther, "lblCreatorEmployeeName", QStringLiteral("创建者姓名"), 260, 8);
    EditCreatorEmployeeName = MakeReadOnly(tabOther, "EditCreatorEmployeeName", 346, 7, 180);
    MakeLabel(tabOther, "lblUpdateDateTime", QStringLiteral("最后更新时间"), 6, 38)
        ->resize(otherLabelWidth, 22);
    EditUpdateDateTime = MakeReadOnly(tabOther, "EditUpdateDateTime", otherX, 37, otherWidth);
    MakeLabel(tabOther, "lblFriendIDString2", QStringLiteral("Friend唯一编号"), 6, 68)
        ->resize(otherLabelWidth, 22);
    EditFriendIDString2 = MakeReadOnly(tabOther, "EditFriendIDString2", otherX, 67, otherWidth);
    auto* note2 = new QLabel(QStringLiteral("（Friend编号由系统自动产生，不能修改）"), tabOther);
    note2->setObjectName(QStringLiteral("lblNote2"));
    note2->setGeometry(260, 68, 280, 22);
    PageControl->addTab(tabOther, QStringLiteral("其它"));
    PadTabCaptions(PageControl);
    PageControl->setCurrentIndex(0);
}

TGroupKind TJxcDlgFriend::GroupKind() const
{
    return TJxcFriendUtils::FriendKind_To_GroupKind(FFriendKind);
}

void TJxcDlgFriend::SetFriendKind(int AFriendKind)
{
    const QString from = TJxcFriendUtils::GetFriendChs_ByFriendKind(FFriendKind);
    FFriendKind = AFriendKind == fkJxcSupplier ? fkJxcSupplier : fkJxcCustomer;
    const QString to = TJxcFriendUtils::GetFriendChs_ByFriendKind(FFriendKind);
    // The placeholder, or the previous kind's word after a kind change.
    for (QLabel* l : findChildren<QLabel*>())
        l->setText(l->text().replace(QStringLiteral("Friend"), to).replace(from, to));
    frmGroup->SetGroupKind(GroupKind());
}

void TJxcDlgFriend::ShowFriendIDString()
{
    const QString text = TJxcFriendUtils::MakeFriendIDString(FRecord.FriendID, FFriendKind);
    EditFriendIDString->setText(text);
    EditFriendIDString2->setText(text);
}

bool TJxcDlgFriend::Init_ForAdd(int AFriendKind, int AGroupID, const QString& APhoneNumber)
{
    SetFriendKind(AFriendKind);
    FFriendID = 0;
    setWindowTitle(FFriendKind == fkJxcSupplier ? QStringLiteral("添加供应商") : QStringLiteral("添加客户"));
    if (!SenderCaption().isEmpty())
        setWindowTitle(SenderCaption());
    FRecord = TJxcFriend();
    FRecord.FriendID = TJxcFriendDB::GetNextFriendID(); // shown now; taken again at save time
    FRecord.FriendKind = FFriendKind;
    FRecord.PhoneNumbers = APhoneNumber;
    FRecord.GroupID = AGroupID;
    const TDateTime now = App() ? App()->CurrentDateTime() : dtv::Now();
    FRecord.CreationDateTime = now;
    if (App()) {
        FRecord.CreatorEmployeeID = App()->CurrentEmployeeID;
        FRecord.CreatorEmployeeName = App()->CurrentEmployeeName;
    }
    FRecord.UpdateDateTime = FRecord.CreationDateTime;
    DataSetToControl();
    EditFriendName->setFocus();
    return true;
}

bool TJxcDlgFriend::Init_ForModify(int AFriendID, bool AForRemark)
{
    FFriendID = AFriendID;
    FRecord = TJxcFriend();
    FRecord.LoadFromDB_ByFriendID(AFriendID);
    SetFriendKind(FRecord.FriendKind);
    setWindowTitle(
        (FFriendKind == fkJxcSupplier ? QStringLiteral("修改供应商 - %1") : QStringLiteral("修改客户 - %1"))
            .arg(FRecord.FriendName));
    DataSetToControl();
    frmGroup->ShowStoredGroupID(FRecord.GroupID);
    if (AForRemark) {
        PageControl->setCurrentIndex(0);
        TKeyboardHelper::SetOpeningField(MemoRemark);
    }
    return true;
}

void TJxcDlgFriend::DataSetToControl()
{
    EditFriendName->setText(FRecord.FriendName);
    EditAddress->setText(FRecord.Address);
    EditPostCode->setText(FRecord.PostCode);
    EditContactName->setText(FRecord.ContactName);
    EditPhoneNumbers->setText(FRecord.PhoneNumbers);
    MemoRemark->setPlainText(FRecord.Remark);
    EditQQNumber->setText(FRecord.QQNumber);
    EditAliwangwang->setText(FRecord.Aliwangwang);
    EditWeChatNumber->setText(FRecord.WeChatNumber);
    EditEmail->setText(FRecord.Email);
    EditWebsite->setText(FRecord.Website);
    EditCreationDateTime->setText(jxcdlgfriend_detail::DateTimeText(FRecord.CreationDateTime));
    EditCreatorEmployeeName->setText(FRecord.CreatorEmployeeName);
    EditUpdateDateTime->setText(jxcdlgfriend_detail::DateTimeText(FRecord.UpdateDateTime));
    frmGroup->SetCurrentGroupID(FRecord.GroupID);
    ShowFriendIDString();
}

void TJxcDlgFriend::ControlToDataSet()
{
    FRecord.FriendName = EditFriendName->text();
    FRecord.Address = EditAddress->text();
    FRecord.PostCode = EditPostCode->text();
    FRecord.ContactName = EditContactName->text();
    FRecord.PhoneNumbers = EditPhoneNumbers->text();
    FRecord.Remark = MemoRemark->toPlainText();
    FRecord.QQNumber = EditQQNumber->text();
    FRecord.Aliwangwang = EditAliwangwang->text();
    FRecord.WeChatNumber = EditWeChatNumber->text();
    FRecord.Email = EditEmail->text();
    FRecord.Website = EditWebsite->text();
}

TAddressRecord TJxcDlgFriend::AddressRecord() const
{
    TAddressRecord r;
    r.SetName(EditContactName->text());
    r.SetDetailedAddress(EditAddress->text());
    r.SetPhoneMobileNo(EditPhoneNumbers->text());
    r.SetCompanyName(EditFriendName->text());
    r.SetPostCode(EditPostCode->text());
    return r;
}

void TJxcDlgFriend::SetAddressRecord(const TAddressRecord& AValue)
{
    EditFriendName->setText(AValue.CompanyName());
    EditAddress->setText(AValue.DetailedAddress());
    EditContactName->setText(AValue.Name());
    EditPhoneNumbers->setText(AValue.PhoneMobileNo());
    EditPostCode->setText(AValue.PostCode());
}

void TJxcDlgFriend::btnPasteAddressClick()
{
    TAddressRecord pasted;
    if (!TDlgPasteAddress_UI::ShowForFriend(FFriendKind, pasted))
        return;
    SetAddressRecord(pasted);
    if (EditFriendName->text().trimmed().isEmpty())
        EditFriendName->setText(pasted.Name());
}

void TJxcDlgFriend::btnCopyAddressClick()
{
    QApplication::clipboard()->setText(AddressRecord().ToString_ForCopy());
    TProcedure::ShowHintText(this, QStringLiteral("成功将地址复制到剪贴板!"), 64, 1500);
}

bool TJxcDlgFriend::CheckAndSave()
{
    const QString word = TJxcFriendUtils::GetFriendChs_ByFriendKind(FFriendKind);
    const TDateTime now = App() ? App()->CurrentDateTime() : dtv::Now();
    ControlToDataSet();
    if (FRecord.FriendName.trimmed().isEmpty()) {
        TProcedure::MsgBox(this, QStringLiteral("%1名称不能为空，请输入！").arg(word), QString(), 16);
        EditFriendName->setFocus();
        return false;
    }

    TRepeatedPhoneNumberList repeated;
    repeated.GetRepeatedPhoneNumberList(EditPhoneNumbers->text(), FFriendKind, FFriendID);
    if (repeated.Count() > 0) {
        const QString text = TJxcFriendUtils::ReplaceFriendToChs(
            QStringLiteral("本Friend的电话号码和其它Friend的电话号码重复，要继续保存吗？\r\n\r\n")
                + repeated.ToText(),
            FFriendKind);
        if (TProcedure::MsgBox(this, text, QStringLiteral("手机电话号码重复冲突"),
                MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != 6) {
            EditPhoneNumbers->setFocus();
            return false;
        }
    }

    TBusinessLogRecord_Saving log;
    log.ModifyingID = FFriendID;
    log.ModuleChsName = word;
    if (IsModifying()) {
        TJxcFriend stored;
        AnyDB().LastExceptionMessage.clear();
        if (!stored.LoadFromDB_ByFriendID(FFriendID)) {
            // Not read is not gone: the engine's reason, when it gave one.
            const QString reason = AnyDB().LastExceptionMessage;
            TProcedure::MsgBox(this,
                reason.isEmpty() ? QStringLiteral("保存%1失败：该%1已不存在！").arg(word)
                                 : QStringLiteral("保存%1失败，请重试！\r\n\r\n%2").arg(word, reason),
                QString(), 16);
            return false;
        }
        log.OldObjectIDString = stored.FriendIDString();
        log.OldObjectName = stored.FriendName;
        log.OldText = TJxcFriendLogText::GetFriendLogText_FromEntity(stored);
    }

    FRecord.FriendKind = FFriendKind;
    FRecord.GroupID = frmGroup->CurrentGroupID();
    FRecord.PhoneCodes = TxPhoneCode::NumbersToCodes(FRecord.PhoneNumbers);
    FRecord.UpdateDateTime = now;
    if (IsAdding())
        FRecord.CreationDateTime = now;
    QString reason;
    if (!TJxcFriendDB::Store(FRecord, IsAdding(), &reason)) {
        // Nothing stored: the dialog stays open and says why.
        TProcedure::MsgBox(
            this, QStringLiteral("保存%1失败，请重试！\r\n\r\n%2").arg(word, reason), QString(), 16);
        return false;
    }
    ShowFriendIDString();

    log.NewObjectIDString = FRecord.FriendIDString();
    log.NewObjectName = FRecord.FriendName;
    log.NewText = TJxcFriendLogText::GetFriendLogText_FromEntity(FRecord);
    (void)log.SaveWhenChanged(QStringLiteral("Jxc")); // a log never stops a save
    return true;
}

// --- TJxcDlgFriend_UI ---

int TJxcDlgFriend_UI::Show_ForAdd(QObject* ASender, int AFriendKind, int AGroupID)
{
    return Show_ForAdd(ASender, AFriendKind, QString(), AGroupID);
}

int TJxcDlgFriend_UI::Show_ForAdd(
    QObject* ASender, int AFriendKind, const QString& APhoneNumber, int AGroupID)
{
    TJxcDlgFriend dlg(TBySender {ASender});
    dlg.Init_ForAdd(AFriendKind, AGroupID, APhoneNumber);
    if (dlg.exec() != TFormHelper::mrOk)
        return 0;
    const int id = dlg.SavedFriendID();
    if (id > 0 && JxcFriendList())
        JxcFriendList()->AttachNewFriend(id);
    return id;
}

bool TJxcDlgFriend_UI::Show_ForModify(QWidget* AOwner, int AFriendID, bool AIsForRemark)
{
    if (!JxcFriendList() || !JxcFriendList()->IsExistFriend(AFriendID))
        return false;
    TJxcDlgFriend dlg(AOwner);
    dlg.Init_ForModify(AFriendID, AIsForRemark);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    JxcFriendList()->ReloadOne(AFriendID);
    return true;
}
