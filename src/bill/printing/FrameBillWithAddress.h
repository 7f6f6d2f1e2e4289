// The address layer of the waybill frame: sender and receiver read from and
// written to the bill's fields, chosen from the address book, pasted or typed.
#pragma once

#include "bill/printing/FrameBill.h"

#include "address/AddressRecord.h"

class TFrameBillWithAddress : public TFrameBill {
    Q_OBJECT
public:
    using TFrameBill::TFrameBill;

    // A field's value (shown or not) / its value where a visible block shows it.
    QString FieldValue(const QString& AFieldName) const;
    QString VisibleValue(const QString& AFieldName) const;
    void SetFieldValue(const QString& AFieldName, const QString& AValue);

    QString _SenderDetailedAddress() const;
    QString _ReceiverDetailedAddress() const;
    QString _SenderPhoneMobileNo() const;
    QString _ReceiverPhoneMobileNo() const;
    QString _ReceiverName() const { return FieldValue(QStringLiteral("收件人姓名")); }

    void Set_SenderDetailedAddress(const QString& AText);
    void Set_ReceiverDetailedAddress(const QString& AText);
    void Set_SenderPhoneMobileNo(const QString& AText);
    void Set_ReceiverPhoneMobileNo(const QString& AText);

    TAddressRecord SenderAddressRecord() const;
    void SetSenderAddressRecord(const TAddressRecord& ARecord);
    TAddressRecord ReceiverAddressRecord() const;
    void SetReceiverAddressRecord(const TAddressRecord& ARecord);
    void ClearSenderAddressRecord();
    void ClearReceiverAddressRecord();

    QString _EBuyerID;
    QString _EOrderID;

    // Pickers; each returns whether the bill changed.
    bool Sub_SelectSender();
    bool Sub_SelectReceiver();
    bool Sub_PasteReceiver();
    void Sub_SwapSenderReceiverAddress();

protected:
    void RepaintAll();
};
