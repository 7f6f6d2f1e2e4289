/*
 * Moves sender, receiver, goods, payment and waybill data between the bill sheet's named fields
 * and dialogs, menus, the clipboard and courier answers. The sheet is the only store for these
 * values: getters read its fields, setters write them and mostly repaint at once, and pickers
 * write only after their dialog was accepted. Receiver writes also hand over a hook that looks up
 * the destination mark, first in the frame's cache and then on the web. The other state kept
 * between calls is the leftover of the last paste, which the next receiver choice takes back out
 * of the remark.
 */
#include "bill/printing/FrameBillWithAddress.h"

#include "address/AddressExtracter.h"
#include "address/AddressLines.h"
#include "address/EwbRecords.h"
#include "address/ExpressAddress.h"
#include "address/FriendAddressPicker.h"
#include "address/Mark.h"
#include "address/screens/DlgCatchAddress.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/DlgMarkSenderAddress.h"
#include "address/screens/DlgMarkTest.h"
#include "address/screens/DlgPasteAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/Block.h"
#include "bill/printing/model/BillPartyFields.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/screens/BillPanel.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"
#include "utils/text/xString.h"
#include "utils/widgets/ApplicationFormHelper.h"
#include "utils/widgets/PopupMenuHelper.h"
#include "utils/widgets/xHintPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace framebillwithaddress_detail {

// Try_UpdateMark leaves bills of any other kind alone and reports success for them.
constexpr int ExpressBillID = 1001;

// Try_AddMarkField writes this only into an empty receiver address, so that a newly added mark
// field has an address to look up.
const QString SampleReceiverAddress = QStringLiteral("广东省深圳市罗湖区深南中路9999号901室");

// The result is borrowed from the application's settings and is null while the system object or
// its settings do not exist. Both callers test for that.
TSettingField_SenderAddressForMark* MarkSenderSettings()
{
    TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->SenderAddressForMark : nullptr;
}

// Absent settings count as an empty sender address, so callers need no separate null check.
bool IsSenderAddressForMarkEmpty()
{
    const TSettingField_SenderAddressForMark* s = MarkSenderSettings();
    return !s || s->IsEmptySenderAddress();
}

} // namespace framebillwithaddress_detail

using namespace framebillwithaddress_detail;

const QString TFrameBillWithAddress::MarkFieldName = QStringLiteral("大头笔(集包专用)");

TFrameBillWithAddress::TFrameBillWithAddress(QWidget* AParent)
    : TFrameBill(AParent)
{
    ConnectAddressMenus();
}

TFrameBillWithAddress::~TFrameBillWithAddress() = default;

// Each handler hangs on the action's name, so renaming a menu action without changing its string
// here silently disconnects it.
void TFrameBillWithAddress::ConnectAddressMenus()
{
    const auto on = [this](const char* AName, std::function<void()> AHandler) {
        // A name without an action is skipped. Passing this as the context object makes Qt drop
        // the connection when the frame is destroyed, so the captured pointer cannot be used
        // afterwards.
        if (QAction* a = Item(QString::fromLatin1(AName)))
            connect(a, &QAction::triggered, this, [AHandler]() { AHandler(); });
    };
    on("popMark_Test", [this]() { Show_DlgMark(); });
    // The frame itself owns the message boxes here; the mark test dialog passes itself instead.
    on("popMark_AddField", [this]() { Try_AddMarkField(this); });
    on("popSelectReceiver1", [this]() { Sub_SelectReceiver(); });
    on("popSelectReceiver2", [this]() { Sub_SelectReceiver_FromCustomer(); });
    on("popSelectReceiver3", [this]() { Sub_SelectReceiver_FromSupplier(); });
    on("popClearSender", [this]() { ClearSenderAddressRecord(); });
    on("popClearReceiver", [this]() { ClearReceiverAddressRecord(); });
    on("popSwapSenderAndReceiver", [this]() { Sub_SwapSenderReceiverAddress(); });
    on("popInputDemoSender", [this]() { Sub_InputAddress_Demo_Sender(); });
    on("popInputDemoReceiver", [this]() { Sub_InputAddress_Demo_Receiver(); });
}

// ---------------------------------------------------------------- fields

QString TFrameBillWithAddress::FieldValue(const QString& AFieldName) const
{
    return BillPanel1->Sheet().Fields.Values(AFieldName);
}

QString TFrameBillWithAddress::VisibleValue(const QString& AFieldName) const
{
    return BillPanel1->Sheet().GetVisibleFieldValueAsString(AFieldName);
}

void TFrameBillWithAddress::SetFieldValue(const QString& AFieldName, const QString& AValue)
{
    BillPanel1->Sheet().Fields.SetValues(AFieldName, AValue);
}

void TFrameBillWithAddress::SetFieldValueAndRepaint(const QString& AFieldName, const QString& AValue)
{
    SetFieldValue(AFieldName, AValue);
    RepaintChanged();
}

// Used after whole records are written; the single-field setters use RepaintChanged instead.
void TFrameBillWithAddress::RepaintAll()
{
    BillPanel1->Sheet().RepaintAllBlocks_Force();
}

void TFrameBillWithAddress::RepaintChanged()
{
    BillPanel1->Sheet().RepaintAllBlocks_WhenInnerChanged();
}

bool TFrameBillWithAddress::IsOwnerFormVisible() const
{
    return isVisible() && window()->isVisible();
}

void TFrameBillWithAddress::Set_SenderName(const QString& AValue)
{
    TBillPartyFields::SetName(BillPanel1->Sheet(), TBillParty::Sender, AValue);
}

void TFrameBillWithAddress::Set_SenderCode(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("发件人编码"), AValue);
}

// The cut applies to reading only. Set_GoodsContent stores the full text, so the field may hold
// more than this returns.
QString TFrameBillWithAddress::_GoodsContent() const
{
    return FieldValue(QStringLiteral("货物内容")).left(TExpressTrack::GoodsContentLength);
}

QString TFrameBillWithAddress::_GoodsContent_VisibleOnly() const
{
    return VisibleValue(QStringLiteral("货物内容")).left(TExpressTrack::GoodsContentLength);
}

void TFrameBillWithAddress::Set_GoodsContent(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("货物内容"), AValue);
}

void TFrameBillWithAddress::Set_GoodsPackageCount(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("件数"), AValue);
}

void TFrameBillWithAddress::Set_GoodsPackageNo(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("件号"), AValue);
}

void TFrameBillWithAddress::Set_GoodsWeight(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("重量"), AValue);
}

void TFrameBillWithAddress::Set_GoodsPackageName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("包装"), AValue);
}

void TFrameBillWithAddress::Set_PaymentName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("付款方式名称"), AValue);
}

void TFrameBillWithAddress::Set_ServiceName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("运输时效名称"), AValue);
}

void TFrameBillWithAddress::Set_MonthlyAccountNo(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("月结账号"), AValue);
}

void TFrameBillWithAddress::Set_Freight(const QString& AValue)
{
    // Written without a repaint because the next call repaints for both fields.
    SetFieldValue(QStringLiteral("运费"), AValue);
    SetFieldValueAndRepaint(QStringLiteral("基本运费"), AValue);
}

void TFrameBillWithAddress::Set_FreightForReceiver(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("到付运费"), AValue);
}

void TFrameBillWithAddress::Set_MasterNo(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("主单号"), AValue);
}

void TFrameBillWithAddress::Set_Remark1(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("固定备注1"), AValue);
}

void TFrameBillWithAddress::Set_EwbNo(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单单号"), AValue);
}

void TFrameBillWithAddress::Set_EwbOriginSiteName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单始发网点名称"), AValue);
}

void TFrameBillWithAddress::Set_EwbOriginSiteCode(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单始发网点代码"), AValue);
}

void TFrameBillWithAddress::Set_EwbAllocateName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单分拨名称"), AValue);
}

void TFrameBillWithAddress::Set_EwbAllocateCode(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单分拨代码"), AValue);
}

void TFrameBillWithAddress::Set_EwbDestSiteName(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单目的网点名称"), AValue);
}

void TFrameBillWithAddress::Set_EwbDestSiteCode(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单目的网点代码"), AValue);
}

void TFrameBillWithAddress::Set_EwbDestAreaCode(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单目的网点区号"), AValue);
}

void TFrameBillWithAddress::Set_EwbFlightInfo(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单航班信息"), AValue);
}

void TFrameBillWithAddress::Set_EwbPrintMarker(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("电子面单大头笔"), AValue);
}

void TFrameBillWithAddress::Set_EwbGoodsNameQtyAndRemark(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("货物名称数量备注"), AValue);
}

void TFrameBillWithAddress::Set_EBuyerID(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("买家ID"), AValue);
}

void TFrameBillWithAddress::Set_EOrderID(const QString& AValue)
{
    SetFieldValueAndRepaint(QStringLiteral("订单编号"), AValue);
}

TDateTime TFrameBillWithAddress::_SendDateTime() const
{
    const TBillField* f = BillPanel1->Sheet().Fields.Find_ByFieldName(QStringLiteral("发件时间"));
    // A bill without the field yields the same value as a field holding date zero, so callers
    // cannot tell the two apart.
    return f ? f->AsDateTime() : TDateTime(0);
}

void TFrameBillWithAddress::Set_SendDateTime(TDateTime AValue)
{
    // A template without the field ignores the new time and is not repainted.
    if (TBillField* f = BillPanel1->Sheet().Fields.Find_ByFieldName(QStringLiteral("发件时间"))) {
        f->SetAsDateTime(AValue);
        RepaintChanged();
    }
}

TGoodsRecord_Simple TFrameBillWithAddress::GoodsRecord_Simple() const
{
    return {_GoodsContent(), _GoodsPackageCount()};
}

// An empty part means "keep what the bill has", so this method cannot clear a field; the single
// setters can.
void TFrameBillWithAddress::SetGoodsRecord_Simple(const TGoodsRecord_Simple& ARecord)
{
    if (!ARecord.GoodsContent.isEmpty())
        Set_GoodsContent(ARecord.GoodsContent);
    if (!ARecord.GoodsPackageCount.isEmpty())
        Set_GoodsPackageCount(ARecord.GoodsPackageCount);
}

// ---------------------------------------------------------------- addresses

QString TFrameBillWithAddress::_SenderDetailedAddress() const
{
    return TBillPartyFields::DetailedAddress(BillPanel1->Sheet(), TBillParty::Sender);
}

QString TFrameBillWithAddress::_ReceiverDetailedAddress() const
{
    return TBillPartyFields::DetailedAddress(BillPanel1->Sheet(), TBillParty::Receiver);
}

QString TFrameBillWithAddress::_SenderPhoneMobileNo() const
{
    return TBillPartyFields::PhoneMobileNo(BillPanel1->Sheet(), TBillParty::Sender);
}

QString TFrameBillWithAddress::_ReceiverPhoneMobileNo() const
{
    return TBillPartyFields::PhoneMobileNo(BillPanel1->Sheet(), TBillParty::Receiver);
}

void TFrameBillWithAddress::Set_SenderDetailedAddress(const QString& AText)
{
    TBillPartyFields::SetDetailedAddress(BillPanel1->Sheet(), TBillParty::Sender, AText);
}

void TFrameBillWithAddress::Set_ReceiverDetailedAddress(const QString& AText)
{
    // The hook goes to the party helper so that the mark follows the new address. Its result is
    // dropped, so a failed lookup does not stop the address from being set.
    TBillPartyFields::SetDetailedAddress(
        BillPanel1->Sheet(), TBillParty::Receiver, AText, [this] { Try_UpdateMark_Silence(); });
}

void TFrameBillWithAddress::Set_SenderPhoneMobileNo(const QString& AText)
{
    TBillPartyFields::SetPhoneMobileNo(BillPanel1->Sheet(), TBillParty::Sender, AText);
}

void TFrameBillWithAddress::Set_ReceiverPhoneMobileNo(const QString& AText)
{
    TBillPartyFields::SetPhoneMobileNo(BillPanel1->Sheet(), TBillParty::Receiver, AText);
}

TAddressRecord TFrameBillWithAddress::SenderAddressRecord() const
{
    return TBillPartyFields::Record(BillPanel1->Sheet(), TBillParty::Sender);
}

void TFrameBillWithAddress::SetSenderAddressRecord(const TAddressRecord& ARecord)
{
    TBillPartyFields::SetRecord(BillPanel1->Sheet(), TBillParty::Sender, ARecord);
    RepaintAll();
}

TAddressRecord TFrameBillWithAddress::ReceiverAddressRecord() const
{
    return TBillPartyFields::Record(BillPanel1->Sheet(), TBillParty::Receiver);
}

void TFrameBillWithAddress::SetReceiverAddressRecord(const TAddressRecord& ARecord)
{
    // The hook can end in a web request, so setting a receiver may take noticeably longer than
    // setting a sender. Loops over many receivers should reckon with that.
    TBillPartyFields::SetRecord(
        BillPanel1->Sheet(), TBillParty::Receiver, ARecord, [this] { Try_UpdateMark_Silence(); });
    RepaintAll();
}

TAddressRecordWithOrder TFrameBillWithAddress::ReceiverAddressRecordWithOrder() const
{
    TAddressRecordWithOrder r;
    r.AddressRecord = ReceiverAddressRecord();
    r.EBuyerID = _EBuyerID();
    r.EOrderID = _EOrderID();
    r.EGoodsContent = _GoodsContent();
    return r;
}

// Buyer, order and goods are overwritten even when the record's values are empty, unlike in
// SetGoodsRecord_Simple. Values of the previous receiver therefore do not survive.
void TFrameBillWithAddress::SetReceiverAddressRecordWithOrder(const TAddressRecordWithOrder& ARecord)
{
    SetReceiverAddressRecord(ARecord.AddressRecord);
    Set_EBuyerID(ARecord.EBuyerID);
    Set_EOrderID(ARecord.EOrderID);
    Set_GoodsContent(ARecord.EGoodsContent);
}

// Empty values in the answer clear their fields rather than keep them, so nothing from an earlier
// waybill stays in the fields written here.
void TFrameBillWithAddress::SetEwbContentRecord(const TEwbContentRecord& ARecord)
{
    SetSenderAddressRecord(ARecord.SenderAddress);
    SetReceiverAddressRecord(ARecord.ReceiverAddress);
    Set_GoodsContent(ARecord.GoodsName);
    Set_GoodsPackageCount(ARecord.ParcelCount());
    Set_GoodsWeight(ARecord.GoodsWeight);
    Set_GoodsPackageName(ARecord.GoodsPackage);
    // Numbering starts at the first parcel: a count of 3 gives "1/3". Try_IncreaseGoodsPackageNo
    // moves it on from there.
    Set_GoodsPackageNo(QStringLiteral("1/%1").arg(ARecord.ParcelCount()));
    Set_GoodsPackageCount(ARecord.ParcelCount());
    Set_PaymentName(ARecord.PaymentValue);
    Set_ServiceName(ARecord.ServiceValue);
    // This and the next field are written silently; the repaint after the return number covers all
    // three.
    SetFieldValue(QStringLiteral("保价金额"), ARecord.InsureanceAmount);
    SetFieldValue(QStringLiteral("代收货款金额"), ARecord.CodMoney);
    SetFieldValueAndRepaint(QStringLiteral("回单号"), ARecord.ReturnNo);
    // The account number is kept only when the payment text contains "月结", in any position. For
    // other payments it is emptied, so that an account from an earlier bill is not printed.
    Set_MonthlyAccountNo(ARecord.PaymentText.contains(QStringLiteral("月结"), Qt::CaseInsensitive)
            ? ARecord.MonthlyAccountNo
            : QString());
    Set_Freight(ARecord.Freight);
    // This needs the exact text, with one backslash between the two words. With that text a
    // freight of 12 appears here as well as in "运费" and "基本运费"; with any other text this field is
    // emptied.
    Set_FreightForReceiver(
        ARecord.PaymentText == QStringLiteral("收方付\\到付") ? ARecord.Freight : QString());
    Set_EwbGoodsNameQtyAndRemark(ARecord.GetGoodsInfoAndRemark());
    Set_Remark1(ARecord.Remark);
    RepaintAll();
}

// ---------------------------------------------------------------- clearing, copying, swapping

void TFrameBillWithAddress::ClearSenderAddressRecord()
{
    SetSenderAddressRecord(TAddressRecord());
}

void TFrameBillWithAddress::ClearReceiverAddressRecord()
{
    // Takes the last paste's leftover back out of the remark, since it came with the receiver that
    // is being cleared.
    SetPastedRemark(QString());
    SetReceiverAddressRecord(TAddressRecord());
    Set_EBuyerID(QString());
    Set_EOrderID(QString());
}

void TFrameBillWithAddress::ClearSenderAndReciever()
{
    ClearSenderAddressRecord();
    ClearReceiverAddressRecord();
}

namespace framebillwithaddress_detail {

void CopyToClipboard(QWidget* AOver, const TAddressRecord& ARecord)
{
    QGuiApplication::clipboard()->setText(ARecord.ToString_ForCopy());
    Ui().ShowHintOver(AOver, QStringLiteral("成功复制到剪贴板！"), MsgFlags::IconInformation, 1500);
}

} // namespace framebillwithaddress_detail

void TFrameBillWithAddress::CopySenderToClipboard()
{
    CopyToClipboard(BillPanel1, SenderAddressRecord());
}

void TFrameBillWithAddress::CopyReceiverToClipboard()
{
    CopyToClipboard(BillPanel1, ReceiverAddressRecord());
}

bool TFrameBillWithAddress::Sub_SwapSenderReceiverAddress()
{
    // Both records are copied out before either is written; otherwise the first write would
    // destroy the values needed by the second.
    const TAddressRecord s = SenderAddressRecord();
    const TAddressRecord r = ReceiverAddressRecord();
    SetSenderAddressRecord(r);
    // The receiver goes last, so both sides already hold their new values after this write. Buyer
    // and order ids stay as they are.
    SetReceiverAddressRecord(s);
    return true;
}

// ---------------------------------------------------------------- pickers

bool TFrameBillWithAddress::Sub_SelectSender()
{
    // The active block is dropped before the dialog opens and is not restored on cancel. The other
    // dialog pickers below do the same.
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    // The second argument tells the shared list which side is being chosen: true here for the
    // sender, false in Sub_SelectReceiver.
    if (!TDlgExpressAddressList_UI::Show(window(), true, SenderAddressRecord(), chosen))
        return false;
    SetSenderAddressRecord(chosen);
    return true;
}

// The common end of the three list pickers. A list entry brings no buyer or order, so both ids are
// emptied rather than left standing beside another receiver's address. It always returns true,
// which the pickers pass on as "the bill changed".
bool TFrameBillWithAddress::SetReceiverFromPicker(const TAddressRecord& ARecord)
{
    SetPastedRemark(QString());
    SetReceiverAddressRecord(ARecord);
    Set_EBuyerID(QString());
    Set_EOrderID(QString());
    return true;
}

bool TFrameBillWithAddress::Sub_SelectReceiver()
{
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    if (!TDlgExpressAddressList_UI::Show(window(), false, ReceiverAddressRecord(), chosen))
        return false;
    return SetReceiverFromPicker(chosen);
}

bool TFrameBillWithAddress::Sub_SelectReceiver_FromCustomer()
{
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    // The current receiver is handed in and the choice comes back in chosen, which is used only
    // after a true result.
    if (!TFriendAddressPicker::Show_ForAddressRecord(
            window(), TFriendAddressPicker::KindCustomer, chosen, ReceiverAddressRecord()))
        return false;
    return SetReceiverFromPicker(chosen);
}

bool TFrameBillWithAddress::Sub_SelectReceiver_FromSupplier()
{
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    if (!TFriendAddressPicker::Show_ForAddressRecord(
            window(), TFriendAddressPicker::KindSupplier, chosen, ReceiverAddressRecord()))
        return false;
    return SetReceiverFromPicker(chosen);
}

bool TFrameBillWithAddress::Sub_PasteReceiver()
{
    SetActiveBlock(nullptr);
    TAddressRecord r;
    QString leftOver;
    if (!TDlgPasteAddress_UI::Show(window(), false, r, leftOver))
        return false;
    // Unlike the list pickers, a paste leaves the buyer and order ids untouched.
    SetReceiverAddressRecord(r);
    // Replaces the leftover of an earlier paste instead of adding to it, so repeated pastes do not
    // pile up in the remark.
    SetPastedRemark(leftOver);
    return true;
}

void TFrameBillWithAddress::SetPastedRemark(const QString& ALeftOver)
{
    const QString field = QStringLiteral("固定备注1");
    // Skipped when there is neither an old leftover to remove nor a new one to add. Clearing a
    // receiver that was never pasted therefore leaves a hand-typed remark alone.
    if (BillPanel1->Sheet().IsExistBlock_ByFieldName(field)
        && (!FPastedRemark.isEmpty() || !ALeftOver.isEmpty()))
        Set_Remark1(TAddressExtracterProcedure::RemarkWith(_Remark1(), FPastedRemark, ALeftOver));
    // Remembered so that the next call knows which text to take back. This happens even when the
    // template has no remark block and nothing was written.
    FPastedRemark = ALeftOver;
}

bool TFrameBillWithAddress::Sub_InputAddress()
{
    SetActiveBlock(nullptr);
    // The record carries values both ways: filled from the bill here, edited by the dialog, and
    // written back below only after it was accepted. A value the user emptied is written back as
    // empty.
    T_ExpressAddressAndGoodsInfo info;
    info.SenderAddress = SenderAddressRecord();
    info.ReceiverAddress = ReceiverAddressRecord();
    info.GoodsContent = _GoodsContent();
    info.GoodsPackageCount = _GoodsPackageCount();
    info.Remark1 = _Remark1();
    if (!TDlgInputAddress_UI::Show(window(), info))
        return false;
    SetSenderAddressRecord(info.SenderAddress);
    SetReceiverAddressRecord(info.ReceiverAddress);
    Set_GoodsContent(info.GoodsContent);
    Set_GoodsPackageCount(info.GoodsPackageCount);
    Set_Remark1(info.Remark1);
    RepaintAll();
    return true;
}

bool TFrameBillWithAddress::Sub_CatchBuyerAddress()
{
    SetActiveBlock(nullptr);
    QWidget* main = TApplicationHelper::MainForm();
    // Noted before minimizing, because showNormal below would bring a maximized window back at its
    // normal size.
    const bool wasMaximized = main && main->isMaximized();
    if (main)
        main->showMinimized();
    bool ok = false;
    TAddressRecordWithOrder caught;
    {
        // The inner scope destroys the dialog before the main window is brought back, so its
        // record is copied out first.
        TDlgCatchAddress dlg(main);
        ok = dlg.exec() == QDialog::Accepted;
        caught = dlg.FAddressRecordWithOrder;
    }
    // The window is restored after cancel too, hence before the result is tested.
    if (main) {
        if (wasMaximized)
            main->showMaximized();
        else
            main->showNormal();
    }
    if (!ok)
        return false;
    SetReceiverAddressRecordWithOrder(caught);
    return true;
}

bool TFrameBillWithAddress::Sub_InputAddress_Demo_Sender()
{
    TAddressRecord r;
    r.FromDemo_Sender();
    SetSenderAddressRecord(r);
    return true;
}

bool TFrameBillWithAddress::Sub_InputAddress_Demo_Receiver()
{
    TAddressRecord r;
    r.FromDemo_Receiver();
    SetReceiverAddressRecord(r);
    return true;
}

void TFrameBillWithAddress::Show_DlgMark()
{
    // The callback receives the dialog, so that messages from adding the field appear over the
    // dialog and not behind it.
    TDlgMarkTest_UI::Show(
        window(), _ReceiverDetailedAddress(), [this](QWidget* ADialog) { return Try_AddMarkField(ADialog); });
}

bool TFrameBillWithAddress::Show_DlgMarkSenderAddress()
{
    TDlgMarkSenderAddress_UI::Show(window());
    return true;
}

bool TFrameBillWithAddress::Sub_PopupMenu_SelectReceiver(QObject* ASender)
{
    // A sender that is not a widget gives no place to drop the menu, so nothing is shown; the
    // result is still true.
    if (qobject_cast<QWidget*>(ASender))
        TPopupMenuHelper::PopupUnderSender(PopupMenu_SelectReceiver, ASender);
    return true;
}

bool TFrameBillWithAddress::Sub_PopupMenu_InputAddressMore(QObject* ASender)
{
    if (qobject_cast<QWidget*>(ASender))
        TPopupMenuHelper::PopupUnderSender(PopupMenuInputAddressMore, ASender);
    return true;
}

bool TFrameBillWithAddress::Sub_PopupMenu_Mark(QObject* ABtn)
{
    TPopupMenuHelper::PopupUnderSender(PopupMenu_Mark, ABtn);
    return true;
}

// ---------------------------------------------------------------- destination marks

namespace framebillwithaddress_detail {

int CompanyID_ByTemplateID(int ATemplateID)
{
    // Gives 0 while the template list does not exist; Try_UpdateMark treats zero and below as "no
    // courier".
    return BillTemplateList() ? BillTemplateList()->GetCompanyID_ByTemplateID(ATemplateID) : 0;
}

bool IsSupportMark_ByTemplateID(int ATemplateID)
{
    return TMarkUtils::IsSupportMark_ByCompanyID(CompanyID_ByTemplateID(ATemplateID));
}

bool IsNeedSender_ByTemplateID(int ATemplateID)
{
    return TMarkUtils::IsNeedSender_ByCompanyID(CompanyID_ByTemplateID(ATemplateID));
}

// The origin the marks are read for (the samples while none is set).
TDetailedAddressRecord MarkSender()
{
    // Stands in when there are no settings. It must live as long as s points to it, so the values
    // are copied into the record before returning.
    TSettingField_SenderAddressForMark none;
    const TSettingField_SenderAddressForMark* s = MarkSenderSettings();
    if (!s)
        s = &none;
    TDetailedAddressRecord r;
    r.Province = s->SenderProvince2();
    r.City = s->SenderCity2();
    r.District = s->SenderDistrict2();
    return r;
}

int Box(QWidget* AOwner, const QString& AText, int AFlags)
{
    return Ui().MessageBoxFor(AOwner, AText, UiApplicationTitle(), AFlags);
}

} // namespace framebillwithaddress_detail

// True means "nothing to report", not "a mark was filled": another bill kind, no visible mark
// field, an empty receiver, an unsupported courier and a missing reader all return true. False
// comes with exactly one of the two texts set.
bool TFrameBillWithAddress::Try_UpdateMark(QString& AErrorText, QString& AWarningText)
{
    AErrorText.clear();
    AWarningText.clear();
    TBillSheet& sheet = BillPanel1->Sheet();
    if (BillID() != ExpressBillID || !sheet.IsVisibleFieldName(MarkFieldName))
        return true;
    // Emptied before any lookup, so that the previous receiver's mark cannot stay on the bill when
    // the steps below stop early or fail.
    SetFieldValueAndRepaint(MarkFieldName, QString());
    const QString receiver = _ReceiverDetailedAddress();
    if (receiver.isEmpty())
        return true;
    const int companyID = CompanyID_ByTemplateID(TemplateID());
    if (companyID <= 0 || !TMarkUtils::IsSupportMark_ByCompanyID(companyID))
        return true;
    const TDetailedAddressRecord origin = MarkSender();
    // The origin is part of the cache key together with courier and receiver. Changing the origin
    // city in the settings therefore leads to a new lookup instead of a mark read for the old
    // city.
    const QString senderText
        = QStringList {origin.Province, origin.City, origin.District}.join(QLatin1Char(' '));

    if (const TCachedMark* hit = FCachedMarkList.PickCachedMark(companyID, senderText, receiver)) {
        // A remembered warning is reported again without asking the service.
        if (!hit->WarningText.isEmpty()) {
            AWarningText = hit->WarningText;
            return false;
        }
        SetFieldValueAndRepaint(MarkFieldName, hit->Mark);
        return true;
    }

    std::unique_ptr<TMark> reader = TMarkFactory::Create_ByCompanyID(companyID);
    if (!reader)
        return true;
    // Evaluated once and kept, so that the panel is closed exactly when it was opened, even if the
    // form's visibility changes during the request.
    const bool showWaiting = IsOwnerFormVisible();
    if (showWaiting)
        TxHintPanel::ShowWaitingPanel_Center(
            BillPanel1, 300, 70, QStringLiteral("正在读取大头笔，请稍候..."));
    // Taken before the request, since the delay below takes it as its starting tick.
    const quint32 started = TxWin::GetTickCount();
    reader->FInput.FSenderDetailedAddress = origin;
    // The receiver is passed both split into parts and as the full text.
    reader->FInput.FReceiverDetailedAddress.FromString(receiver);
    reader->FInput.FReceiverFullAddress = receiver;
    reader->ReadMarkFromWeb();
    // Copied because the reader is released before the error and warning texts are examined.
    const TMarkOutputRecord output = reader->FOutput;
    // Only a non-empty mark is cached, so a failed lookup is tried again next time. A mark that
    // arrives with a warning is still written to the field and cached along with the warning.
    if (!output.Mark.isEmpty()) {
        SetFieldValueAndRepaint(MarkFieldName, output.Mark);
        FCachedMarkList.AddCachedMark(companyID, senderText, output.WarningType, output.Mark, receiver);
    }
    reader.reset();
    if (showWaiting) {
        // Long enough to be read, even when the answer came at once.
        TxWin::Delayms_WithProcessMessages(150, started);
        TxHintPanel::CloseHintPanel(BillPanel1);
    }
    // An error takes precedence: when the answer carries both texts, only the error is returned.
    if (!output.ErrorText.isEmpty()) {
        AErrorText = output.ErrorText;
        return false;
    }
    if (!output.WarningType.isEmpty()) {
        AWarningText = output.WarningType;
        return false;
    }
    return true;
}

// Used as the hook of the receiver setters, where a message box would interrupt filling the bill.
// Both texts are discarded.
bool TFrameBillWithAddress::Try_UpdateMark_Silence()
{
    QString errorText, warningText;
    return Try_UpdateMark(errorText, warningText);
}

bool TFrameBillWithAddress::Try_UpdateMark_MsgBox(int AMsgBoxButtons)
{
    QString errorText, warningText;
    if (Try_UpdateMark(errorText, warningText))
        return true;
    // The lookup has already run and the mark field may have changed; other button values only
    // suppress the box.
    if (AMsgBoxButtons != MsgFlags::OK && AMsgBoxButtons != MsgFlags::YesNo)
        return false;
    QString company = CurrentCompanyName();
    // Falls back to the courier's name by template, so that the heading does not show empty
    // brackets.
    if (company.isEmpty())
        company = TMarkUtils::GetCompanyName(CompanyID_ByTemplateID(TemplateID()));
    QStringList lines;
    // A failure without a warning text is an error, so this one test picks both the heading here
    // and the matching server text below.
    lines << (warningText.isEmpty()
            ? QStringLiteral("【%1】获取大头笔失败，可能收件地址不规范。").arg(company)
            : QStringLiteral("【%1】目的网点异常！").arg(company));
    lines << QString() << QStringLiteral("收件人地址：") + _ReceiverDetailedAddress();
    lines << QString() << QStringLiteral("服务器返回：") + (warningText.isEmpty() ? errorText : warningText);
    lines << QString();
    if (AMsgBoxButtons == MsgFlags::YesNo) {
        lines << QStringLiteral("要继续打印吗？");
        // No is the default button and only an explicit Yes counts, so a careless Enter stops the
        // print rather than letting a bill without a proper mark through.
        return Box(window(), lines.join(QStringLiteral("\r\n")),
                   MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
            == MsgFlags::ResultYes;
    }
    Box(window(), lines.join(QStringLiteral("\r\n")), MsgFlags::IconWarning);
    return false;
}

// Returns true only when a new block was added. The mark is also refreshed when the field is
// already there, although the result is then false.
bool TFrameBillWithAddress::Try_AddMarkField(QWidget* AErrorHandle)
{
    if (!IsSupportMark_ByTemplateID(TemplateID())) {
        Box(AErrorHandle,
            QStringLiteral("目前只支持中通快递、国通快递、信丰快递的集包专用大头笔，其它快递不支持！"),
            MsgFlags::IconStop);
        return false;
    }
    if (IsNeedSender_ByTemplateID(TemplateID()) && IsSenderAddressForMarkEmpty()) {
        Box(AErrorHandle, QStringLiteral("包裹始发城市为空，请先设置包裹始发城市！"), MsgFlags::IconWarning);
        Show_DlgMarkSenderAddress();
        // The dialog's method always returns true, so the settings are read again to learn whether
        // a city was really entered.
        if (IsSenderAddressForMarkEmpty())
            return false;
    }
    TBillSheet& sheet = BillPanel1->Sheet();
    // Fills in the sample only when the receiver is empty, so a real address is never replaced.
    const auto sampleReceiver = [this]() {
        if (_ReceiverDetailedAddress().isEmpty()) {
            Set_ReceiverDetailedAddress(SampleReceiverAddress);
            RepaintAll();
        }
    };
    if (sheet.IsExistBlock_ByFieldName(MarkFieldName)) {
        sampleReceiver();
        Try_UpdateMark_MsgBox_OK();
        Box(AErrorHandle, QStringLiteral("本模板已经有“集包专用大头笔”，不需要重复添加！"),
            MsgFlags::IconStop);
        return false;
    }
    TDataBlock* block = sheet.AddBlock_ByFieldName(MarkFieldName);
    // The sheet may decline to add the block; then neither the receiver nor the mark is touched.
    if (!block)
        return false;
    block->Font.setPointSize(24);
    block->Font.setBold(true);
    block->SetWidth(200);
    block->SetHeight(80);
    RepaintAll();
    // Must come after the block is added, because Try_UpdateMark does nothing until the mark field
    // is visible on the sheet.
    sampleReceiver();
    // The result is ignored on purpose of the return value: the field has been added, and a failed
    // lookup has already shown its own warning.
    Try_UpdateMark_MsgBox_OK();
    return true;
}

// ---------------------------------------------------------------- printing support

bool TFrameBillWithAddress::Try_IncreaseGoodsPackageNo()
{
    // Without a block for the number the stored value is left as it is, so copies of such a
    // template do not count up unseen.
    if (!BillPanel1->Sheet().IsExistBlock_ByFieldName(QStringLiteral("件号")))
        return false;
    Set_GoodsPackageNo(TGoodsPackageNo::GetNextText(_GoodsPackageNo()));
    return true;
}
