// The shipping-label window (bill kind 1006): a modal window with the label
// frame, pre-filled by its callers with sender, receiver and goods.
#pragma once

#include "address/AddressRecord.h"
#include "bill/printing/FormPrintLabel.h"
#include "bill/printing/model/GoodsPackageNo.h"

class TFrameBillForShippingLabel;

class TFormPrintShippingLabel : public TFormPrintLabel {
    Q_OBJECT
public:
    explicit TFormPrintShippingLabel(QWidget* AOwner = nullptr);

    TFrameBillForShippingLabel* frmBill = nullptr;
    QToolButton* btnSelectSender = nullptr;
    QToolButton* btnSelectReceiver = nullptr;
    QToolButton* btnPasteReceiver = nullptr;
    QToolButton* btnInputAddress = nullptr;
    QToolButton* btnPrintQuickly = nullptr;

    // The last (or first) template of bill kind 1006 / the given one; true.
    bool Init_ByLastTemplate();
    bool Init_ByTemplate(int ATemplateID);
};

class TFormPrintShippingLabel_UI {
public:
    TFormPrintShippingLabel_UI() = delete;
    // Each makes sure bill kind 1006 has a template (false, nothing shown,
    // when none can be had), shows the window modally with the values
    // written in the order sender, receiver, goods, and returns true.
    static bool Show(QWidget* AOwner);
    static bool Show1(QWidget* AOwner, const TAddressRecord& AReceiver);
    static bool Show2(QWidget* AOwner, const TAddressRecord& ASender, const TAddressRecord& AReceiver);
    // The goods as a waybill frame gives them (GoodsRecord_Simple), each part
    // written only when not empty.
    static bool Show3(QWidget* AOwner, const TAddressRecord& ASender, const TGoodsRecord_Simple& AGoodsRecord,
        const TAddressRecord& AReceiver);
    static bool Show_By_Receiver_GoodsText_PCS(
        QWidget* AOwner, const TAddressRecord& AReceiver, const QString& AGoodsText, const QString& APCS);

    // The "发货标签" entry of the home buttons and menus.
    static void RegisterOpener();
};
