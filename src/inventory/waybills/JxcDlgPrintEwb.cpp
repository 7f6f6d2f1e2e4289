/*
 * Hosts the electronic-waybill frame in a sizable window, with a toolbar above it whose buttons
 * forward to the frame, except the close button, which closes the window. The constructor builds
 * the toolbar, the frame and the buttons, then lets the frame load its own starting contents.
 * Preset comes after that and writes the order's receiver and optional goods texts over them. On
 * activation the caret goes to the receiver's name box when that box can take it.
 */
#include "inventory/waybills/JxcDlgPrintEwb.h"

#include "address/AddressRecord.h"
#include "address/screens/FrameAddressRecord.h"
#include "bill/printing/BillPrintFormParts.h"
#include "ewb/screens/FrameEwb.h"
#include "utils/system/xWin.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QToolButton>

#include <cstdlib>

TJxcDlgPrintEwb::TJxcDlgPrintEwb(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgPrintEwb"));
    setWindowTitle(QStringLiteral("打印电子面单"));
    resize(1000, 680);

    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->resize(pnlToolbar->width(), 39);
    TControlHelper::SetAlign(pnlToolbar, alTop);
    layoutClient = new QFrame(this);
    layoutClient->setObjectName(QStringLiteral("layoutClient"));
    TControlHelper::SetAlign(layoutClient, alClient);

    // The frame is created by class name and used at once, so the name has to be one the factory
    // can build.
    frmEwb = TFrameEwbFactory::CreateFrame(layoutClient, QStringLiteral("TFrameEwbBill"));
    // Two frames never share a component name.
    frmEwb->setObjectName(QStringLiteral("frmEwb_%1_%2")
                              .arg(std::abs(qint64(TxWin::GetTickCount())))
                              .arg(QRandomGenerator::global()->bounded(10000000)));
    frmEwb->setFont(layoutClient->font());
    TControlHelper::SetAlign(frmEwb, alClient);
    frmEwb->show();

    // The button handlers copy this pointer, so they stay usable after the constructor returns.
    // Pointing frmEwb at another frame later would leave the buttons working on the old one.
    TFrameEwb* f = frmEwb;
    btnPrint = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnPrint"),
        QStringLiteral("打印电子面单"),
        [f](QToolButton*) { f->Sub_PrintEwb(nullptr, false, mmMasterMaster); });
    btnBestTemplates = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnBestTemplates"),
        QStringLiteral("常用电子面单模板"), [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    btnSelectSender = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnSelectSender"),
        QStringLiteral("选择发件人"), [f](QToolButton*) { f->Sub_SelectSender(); });
    btnToolsBox = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnToolsBox"),
        QStringLiteral("工具箱"), [f](QToolButton* b) { f->Sub_PopupMenu_ToolsBox(b); });
    btnClose = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); },
        true);
    UnifyStyles_Normal();

    // The last (or first) template, the last contents, the demo sender
    // when no sender is known.
    frmEwb->SetUp_ForHostForm();
}

TJxcDlgPrintEwb::~TJxcDlgPrintEwb() = default;

// Call it after construction and before the window is shown, as ShowWith does. A null text means
// "not given" and leaves the box as the frame's set-up filled it, while an empty string that is
// passed in clears the box.
void TJxcDlgPrintEwb::Preset(const TAddressRecord& AReceiver, const QString* AGoodsText, const QString* APCS)
{
    frmEwb->frmReceiver->SetAddressRecord(AReceiver);
    if (AGoodsText)
        frmEwb->cboGoodsName->setEditText(*AGoodsText);
    if (APCS)
        frmEwb->cboGoodsQty->setEditText(*APCS);
}

void TJxcDlgPrintEwb::FormActivate()
{
    TBaseFormSizable::FormActivate();
    // A missing, hidden or disabled box is passed over, because it could not receive the keyboard
    // focus.
    QLineEdit* name = frmEwb->frmReceiver->EditName;
    if (name && name->isVisible() && name->isEnabled())
        TKeyboardHelper::SetOpeningField(name);
}
