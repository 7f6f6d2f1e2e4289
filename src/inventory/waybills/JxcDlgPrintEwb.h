#pragma once
// "打印电子面单" from an inventory document: the electronic-waybill frame
// with its toolbar, preset with the order's receiver and, when asked, its
// goods text and package count.

#include "inventory/waybills/JxcWaybillDlg_UI.h"
#include "ui/BaseFormSizable.h"

class QFrame;
class QToolButton;
class TAddressRecord;
class TFrameEwb;

class TJxcDlgPrintEwb : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TJxcDlgPrintEwb(QWidget* AOwner = nullptr);
    ~TJxcDlgPrintEwb() override;

    QFrame* pnlToolbar = nullptr;
    QFrame* layoutClient = nullptr;
    TFrameEwb* frmEwb = nullptr;
    QToolButton* btnPrint = nullptr; // "打印电子面单"
    QToolButton* btnBestTemplates = nullptr; // "常用电子面单模板"
    QToolButton* btnSelectSender = nullptr; // "选择发件人"
    QToolButton* btnToolsBox = nullptr; // "工具箱"
    QToolButton* btnClose = nullptr; // "关闭返回"

    // The receiver into the receiver panel; goods name and quantity boxes
    // only when given.
    void Preset(const TAddressRecord& AReceiver, const QString* AGoodsText, const QString* APCS);

protected:
    // The receiver's name box takes the focus.
    void FormActivate() override;
};

using TJxcDlgPrintEwb_UI = TJxcWaybillDlg_UI<TJxcDlgPrintEwb>;
