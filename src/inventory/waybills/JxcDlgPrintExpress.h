#pragma once
// "打印快递单" from an inventory document: the paper express waybill (bill
// kind 1001) with its toolbar, preset with the order's receiver and, when
// asked, its goods text and package count.

#include "inventory/waybills/JxcWaybillDlg_UI.h"
#include "ui/BaseFormSizable.h"

class QCloseEvent;
class QFrame;
class QToolButton;
class TAddressRecord;
class TFrameBillForExpress;

class TJxcDlgPrintExpress : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TJxcDlgPrintExpress(QWidget* AOwner = nullptr);
    ~TJxcDlgPrintExpress() override;

    QFrame* pnlToolbar = nullptr;
    TFrameBillForExpress* frmExpress = nullptr;
    QToolButton* btnBestTemplates = nullptr; // "常用快递模板"
    QToolButton* btnDesign = nullptr; // "模板设计"
    QToolButton* btnInputAddress = nullptr; // "填写面单"
    QToolButton* btnInputAddressMore = nullptr;
    QToolButton* btnPasteReceiver = nullptr; // "粘贴识别收件人"
    QToolButton* btnSelectSender = nullptr; // "选择发件人"
    QToolButton* btnSelectReceiver = nullptr; // "选择收件人"
    QToolButton* btnSelectReceiverMore = nullptr;
    QToolButton* btnPrint = nullptr; // "打印快递单"
    QToolButton* btnPrintThenClose = nullptr; // "快速打印并关闭"
    QToolButton* btnClose = nullptr; // "关闭返回"
    QToolButton* btnInputExpressNo = nullptr; // "补填单号", never shown

    // The receiver into the waybill; goods ("货物内容") and package count
    // ("件数") only when given.
    void Preset(const TAddressRecord& AReceiver, const QString* AGoodsText, const QString* APCS);

protected:
    // A changed design is asked about before the window goes.
    void done(int AResult) override;
    void closeEvent(QCloseEvent* AEvent) override;
};

using TJxcDlgPrintExpress_UI = TJxcWaybillDlg_UI<TJxcDlgPrintExpress>;
