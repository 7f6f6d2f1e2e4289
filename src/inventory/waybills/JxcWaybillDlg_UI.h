#pragma once
// The four ways the paper and electronic waybill dialogs are opened from an
// order or a friend: empty, with the receiver, with the goods text too, and
// with the package count too. Each shows the dialog modally; always true.

#include "address/AddressRecord.h"

#include <QString>

class QWidget;

template <class TDlg> class TJxcWaybillDlg_UI {
public:
    TJxcWaybillDlg_UI() = delete;
    static bool Show(QWidget* AOwner) { return ShowWith(AOwner, nullptr, nullptr, nullptr); }
    static bool Show_ByAddressRecord(QWidget* AOwner, const TAddressRecord& AAddressRecord)
    {
        return ShowWith(AOwner, &AAddressRecord, nullptr, nullptr);
    }
    static bool Show_ByAddressRecord_GoodsText(
        QWidget* AOwner, const TAddressRecord& AAddressRecord, const QString& AGoodsText)
    {
        return ShowWith(AOwner, &AAddressRecord, &AGoodsText, nullptr);
    }
    static bool Show_ByAddressRecord_GoodsText_PCS(
        QWidget* AOwner, const TAddressRecord& AAddressRecord, const QString& AGoodsText, const QString& APCS)
    {
        return ShowWith(AOwner, &AAddressRecord, &AGoodsText, &APCS);
    }

private:
    static bool ShowWith(
        QWidget* AOwner, const TAddressRecord* AReceiver, const QString* AGoodsText, const QString* APCS)
    {
        TDlg dlg(AOwner);
        if (AReceiver)
            dlg.Preset(*AReceiver, AGoodsText, APCS);
        dlg.exec();
        return true;
    }
};
