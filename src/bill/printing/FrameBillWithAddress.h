// The address layer of the waybill frame: sender and receiver read from and
// written to the bill's fields, chosen from the address book, customers and
// suppliers, pasted, typed or caught; goods, payment and electronic-waybill
// fields by name; the destination mark ("大头笔") with its ten-minute cache;
// the package number advanced after each copy.
#pragma once

#include "bill/printing/FrameBill.h"

#include "address/AddressRecord.h"
#include "bill/printing/model/CachedMark.h"
#include "bill/printing/model/GoodsPackageNo.h"
#include "utils/text/DateTimeValue.h"

struct TEwbContentRecord;

class TFrameBillWithAddress : public TFrameBill {
    Q_OBJECT
public:
    explicit TFrameBillWithAddress(QWidget* AParent = nullptr);
    ~TFrameBillWithAddress() override;

    // A field's value (shown or not) / its value where a visible block shows it.
    QString FieldValue(const QString& AFieldName) const;
    QString VisibleValue(const QString& AFieldName) const;
    // Writes the value only; the caller repaints.
    void SetFieldValue(const QString& AFieldName, const QString& AValue);
    // Writes the value and repaints the blocks whose values changed.
    void SetFieldValueAndRepaint(const QString& AFieldName, const QString& AValue);

    // --- sender and receiver ---
    QString _SenderName() const { return FieldValue(QStringLiteral("发件人姓名")); }
    void Set_SenderName(const QString& AValue);
    // The name is also the signature.
    QString _SenderNameAndSignName() const { return _SenderName(); }
    void Set_SenderNameAndSignName(const QString& AValue) { Set_SenderName(AValue); }
    // Kept for callers that pass whole field texts: read empty, written nowhere.
    QString SenderFieldsText() const { return QString(); }
    void SetSenderFieldsText(const QString&) { }
    QString ReceiverFieldsText() const { return QString(); }
    void SetReceiverFieldsText(const QString&) { }
    QString _SenderCompanyName() const { return FieldValue(QStringLiteral("发件人单位名称")); }
    QString _SenderPostCode() const { return FieldValue(QStringLiteral("发件邮编")); }
    QString _ReceiverName() const { return FieldValue(QStringLiteral("收件人姓名")); }
    QString _ReceiverCompanyName() const { return FieldValue(QStringLiteral("收件人单位名称")); }
    QString _ReceiverPostCode() const { return FieldValue(QStringLiteral("收件邮编")); }
    void Set_SenderCode(const QString& AValue);

    QString _SenderDetailedAddress() const;
    QString _ReceiverDetailedAddress() const;
    QString _SenderPhoneMobileNo() const;
    QString _ReceiverPhoneMobileNo() const;

    void Set_SenderDetailedAddress(const QString& AText);
    // Also the mark fields and, silently, the destination mark.
    void Set_ReceiverDetailedAddress(const QString& AText);
    void Set_SenderPhoneMobileNo(const QString& AText);
    void Set_ReceiverPhoneMobileNo(const QString& AText);

    TAddressRecord SenderAddressRecord() const;
    void SetSenderAddressRecord(const TAddressRecord& ARecord);
    TAddressRecord ReceiverAddressRecord() const;
    void SetReceiverAddressRecord(const TAddressRecord& ARecord);
    TAddressRecordWithOrder ReceiverAddressRecordWithOrder() const;
    void SetReceiverAddressRecordWithOrder(const TAddressRecordWithOrder& ARecord);
    QString _EBuyerID() const { return FieldValue(QStringLiteral("买家ID")); }
    void Set_EBuyerID(const QString& AValue);
    QString _EOrderID() const { return FieldValue(QStringLiteral("订单编号")); }
    void Set_EOrderID(const QString& AValue);
    TDateTime _SendDateTime() const;
    void Set_SendDateTime(TDateTime AValue);

    // --- goods, payment and electronic-waybill fields ---
    QString _GoodsContent() const; // first 50 characters
    QString _GoodsContent_VisibleOnly() const; // first 50 characters
    void Set_GoodsContent(const QString& AValue);
    QString _GoodsPackageCount() const { return FieldValue(QStringLiteral("件数")); }
    QString _GoodsPackageCount_VisibleOnly() const { return VisibleValue(QStringLiteral("件数")); }
    void Set_GoodsPackageCount(const QString& AValue);
    QString _GoodsPackageNo() const { return FieldValue(QStringLiteral("件号")); }
    void Set_GoodsPackageNo(const QString& AValue);
    void Set_GoodsWeight(const QString& AValue);
    void Set_GoodsPackageName(const QString& AValue);
    void Set_PaymentName(const QString& AValue);
    void Set_ServiceName(const QString& AValue);
    void Set_MonthlyAccountNo(const QString& AValue);
    void Set_Freight(const QString& AValue); // "运费" and "基本运费"
    void Set_FreightForReceiver(const QString& AValue);
    void Set_MasterNo(const QString& AValue);
    QString _Remark1() const { return FieldValue(QStringLiteral("固定备注1")); }
    QString _Remark1_VisibleOnly() const { return VisibleValue(QStringLiteral("固定备注1")); }
    void Set_Remark1(const QString& AValue);
    QString _EwbNo() const { return FieldValue(QStringLiteral("电子面单单号")); }
    void Set_EwbNo(const QString& AValue);
    void Set_EwbOriginSiteName(const QString& AValue);
    void Set_EwbOriginSiteCode(const QString& AValue);
    QString _EwbAllocateName() const { return FieldValue(QStringLiteral("电子面单分拨名称")); }
    void Set_EwbAllocateName(const QString& AValue);
    QString _EwbAllocateCode() const { return FieldValue(QStringLiteral("电子面单分拨代码")); }
    void Set_EwbAllocateCode(const QString& AValue);
    QString _EwbDestSiteName() const { return FieldValue(QStringLiteral("电子面单目的网点名称")); }
    void Set_EwbDestSiteName(const QString& AValue);
    QString _EwbDestSiteCode() const { return FieldValue(QStringLiteral("电子面单目的网点代码")); }
    void Set_EwbDestSiteCode(const QString& AValue);
    QString _EwbDestAreaCode() const { return FieldValue(QStringLiteral("电子面单目的网点区号")); }
    void Set_EwbDestAreaCode(const QString& AValue);
    QString _EwbFlightInfo() const { return FieldValue(QStringLiteral("电子面单航班信息")); }
    void Set_EwbFlightInfo(const QString& AValue);
    QString _EwbPrintMarker() const { return FieldValue(QStringLiteral("电子面单大头笔")); }
    void Set_EwbPrintMarker(const QString& AValue);
    void Set_EwbGoodsNameQtyAndRemark(const QString& AValue);

    TGoodsRecord_Simple GoodsRecord_Simple() const;
    // Each part only when it is not empty.
    void SetGoodsRecord_Simple(const TGoodsRecord_Simple& ARecord);
    // What a courier answered, put on the bill for printing.
    void SetEwbContentRecord(const TEwbContentRecord& ARecord);

    // --- clearing, copying, swapping ---
    void ClearSenderAddressRecord();
    // Also empties the buyer and the order.
    void ClearReceiverAddressRecord();
    void ClearSenderAndReciever();
    void CopySenderToClipboard();
    void CopyReceiverToClipboard();
    bool Sub_SwapSenderReceiverAddress();

    // --- pickers; each returns whether the bill changed ---
    bool Sub_SelectSender();
    bool Sub_SelectReceiver();
    bool Sub_SelectReceiver_FromCustomer();
    bool Sub_SelectReceiver_FromSupplier();
    // The receiver from pasted text; what of the text no field holds goes
    // into the remark ("固定备注1") where the template has one.
    bool Sub_PasteReceiver();
    // The "填写面单" dialog with the bill's sender, receiver and goods.
    bool Sub_InputAddress();
    bool Sub_CatchBuyerAddress();
    bool Sub_InputAddress_Demo_Sender();
    bool Sub_InputAddress_Demo_Receiver();
    // The mark test dialog with the receiver's address.
    void Show_DlgMark();
    // The marks' origin city dialog; always true.
    bool Show_DlgMarkSenderAddress();

    // --- menus dropped under a button ---
    bool Sub_PopupMenu_SelectReceiver(QObject* ASender);
    bool Sub_PopupMenu_InputAddressMore(QObject* ASender);
    bool Sub_PopupMenu_Mark(QObject* ABtn);

    // --- destination marks (paper express waybills, bill kind 1001) ---
    static const QString MarkFieldName; // "大头笔(集包专用)"
    // Fills the mark field for the receiver's address; false with an error or
    // a warning text when the courier's service refused or failed.
    bool Try_UpdateMark(QString& AErrorText, QString& AWarningText);
    bool Try_UpdateMark_Silence();
    // Buttons 0: a warning box on failure, false. Buttons 4: the warning with
    // "要继续打印吗？", true only for Yes. Others: false without a box.
    bool Try_UpdateMark_MsgBox(int AMsgBoxButtons);
    bool Try_UpdateMark_MsgBox_OK() { return Try_UpdateMark_MsgBox(0); }
    // The print path's entry: false (the user answered No) stops the print
    // before anything is saved or printed.
    bool Try_UpdateMark_BeforePrint() { return Try_UpdateMark_MsgBox(4); }
    // "添加大头笔": adds the mark field to the template after its checks.
    bool Try_AddMarkField(QWidget* AErrorHandle);
    TCachedMarkList& CachedMarkList() { return FCachedMarkList; }

    // --- printing support ---
    // After each printed copy: "件号" becomes its next text; false when no
    // block shows "件号".
    bool Try_IncreaseGoodsPackageNo();

protected:
    void RepaintAll();
    void RepaintChanged();
    // Whether the form that holds the frame is on screen (waiting texts).
    bool IsOwnerFormVisible() const;
    void ConnectAddressMenus();

private:
    bool SetReceiverFromPicker(const TAddressRecord& ARecord);
    // The remark with the last paste's leftover taken back and ALeftOver added.
    void SetPastedRemark(const QString& ALeftOver);
    TCachedMarkList FCachedMarkList;
    QString FPastedRemark;
};
