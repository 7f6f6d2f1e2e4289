/*
 * Provides the print windows for bank bills and enterprise bills, which share one base. The base
 * builds the toolbar, the left menu tree and the client area around a bill frame supplied by the
 * descendant, and the buttons forward to that frame. An opener checks for a template, builds the
 * window, binds it to a bill ID and only then runs it modally; the binding has to come before the
 * first show, when the tree is built. Block settings and field values are saved when the window
 * loses activation and again when it closes.
 */
#include "bill/printing/FormPrintAccountBills.h"

#include "app/Software.h"
#include "bill/model/BillNames.h"
#include "bill/model/TemplateDownload.h"
#include "bill/printing/FormBillTrack.h"
#include "bill/printing/FrameBillForBank.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/screens/BillPanel.h"
#include "ui/LayoutUtils.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

namespace formprintaccountbills_detail {

// 40 % across and half-way down the free space of the work area.
void PlaceForm(QWidget* AForm)
{
    // With a work area of 1920 by 1040 and a window of 1050 by 680, the free space is 870 by 360,
    // so the window lands 348 from the left and 180 from the top. The lower bound of 0 keeps the
    // top left corner in view when the window is larger than the area.
    const QRect area = TScreenWorkArea::Get(AForm);
    if (area.isEmpty())
        return;
    AForm->move(area.left() + qMax(0, (area.width() - AForm->width()) * 4 / 10),
        area.top() + qMax(0, (area.height() - AForm->height()) / 2));
}

bool IsInventoryEdition()
{
    return Software() && Software()->Is_Qb_Jxc();
}

} // namespace formprintaccountbills_detail

namespace fpab = formprintaccountbills_detail;

// AFrame must really be a TFrameBillWithAccount, since the cast below is unchecked. It arrives
// without a parent and is then owned through Parts.layoutClient, so callers pass a new frame and
// do not delete it.
TFormPrintAccountBillBase::TFormPrintAccountBillBase(QWidget* AOwner, TFrameBillForBusiness* AFrame)
    : TBaseFormSizable(AOwner)
{
    StatusBar1 = new QFrame(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->resize(StatusBar1->width(), 22);
    TControlHelper::SetAlign(StatusBar1, alBottom);
    Parts.Build(this, 160);
    FFrame = static_cast<TFrameBillWithAccount*>(AFrame);
    AFrame->setParent(Parts.layoutClient);
    Parts.PlaceFrame(AFrame);

    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    // Adding a QMenu to another menu does not transfer ownership, so the parent given here is what
    // frees it. The returned action is kept because InitFrame renames the folder and its
    // visibility depends on the edition.
    auto* folder = new QMenu(QStringLiteral("打印记录"), PopupMenu_Left);
    mnuTrackFolder = PopupMenu_Left->addMenu(folder);
    mnuTrack = folder->addAction(QStringLiteral("打印记录"));
    mnuTrack->setObjectName(QStringLiteral("mnuTrack"));
    // The bill ID is read at the click, since no bill is bound yet while the constructor runs.
    connect(mnuTrack, &QAction::triggered, this, [this] { TFormBillTrack_UI::Show(this, FFrame->BillID()); });
    mnuTrackFolder->setVisible(fpab::IsInventoryEdition());

    TFrameBillWithAccount* f = FFrame;
    btnPrint = Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("立即打印"),
        [AFrame](QToolButton*) { AFrame->PrintDocument_Manual(); });
    btnBestTemplates = Parts.AddButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    // Both account buttons start without a caption; each descendant sets its own wording after
    // this constructor.
    btnAccount1 = Parts.AddButton(
        QStringLiteral("btnAccount1"), QString(), [f](QToolButton*) { f->Show_DlgSelectBillAccount(1); });
    btnAccount2 = Parts.AddButton(
        QStringLiteral("btnAccount2"), QString(), [f](QToolButton*) { f->Show_DlgSelectBillAccount(2); });
    btnDesign = Parts.AddButton(QStringLiteral("btnDesign"), QStringLiteral("模板设计"),
        [f](QToolButton* b) { f->Sub_PopupMenu_Design(b); });
    btnInputAccount = Parts.AddButton(QStringLiteral("btnInputAccount"), QStringLiteral("填写账号"),
        [f](QToolButton*) { f->Show_DlgInputBillAccount(); });
    btnClose = Parts.AddButton(
        QStringLiteral("btnClose"), QStringLiteral("关闭返回"), [this](QToolButton*) { close(); }, true);

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree)
        frmLeftTree->FMenu2 = FFrame->PopupMenu_DesignLeft;
}

// Every 银行 is dropped and 打印 is added only if the name does not already end in it: 银行进账单 gives
// 进账单打印, and 进账单打印 stays as it is.
QString TFormPrintAccountBillBase::MakeCaption(const QString& ABillName)
{
    QString name = ABillName;
    name.remove(QStringLiteral("银行"));
    if (!name.endsWith(QStringLiteral("打印")))
        name += QStringLiteral("打印");
    return QStringLiteral("岚杉打印 - %1").arg(name);
}

// Binds the window to a bill: the bill ID, then its last used or first template, then the account
// buttons and titles. An unknown bill, or no list of bills, returns false before anything is
// changed.
bool TFormPrintAccountBillBase::InitFrame(int ABillID)
{
    TBillNames* names = BillNames();
    const TBill* bill = names ? names->Find_ByBillID(ABillID) : nullptr;
    if (!bill)
        return false;
    FFrame->SetBillID(ABillID);
    FFrame->SetTemplateID(names->GetLastTemplateIDOrFirst_ByBillID(ABillID));
    FFrame->UpdateButtons_ByBillAccountConfig(btnAccount1, btnAccount2, nullptr);
    setWindowTitle(MakeCaption(bill->BillName));
    // The folder shows the bare bill name, so 进账单打印 becomes 进账单. This has to happen before
    // FormShow builds the tree from the menu.
    QString folder = bill->BillName;
    folder.remove(QStringLiteral("打印"));
    mnuTrackFolder->setText(folder);
    return true;
}

void TFormPrintAccountBillBase::FormShow()
{
    TBaseFormSizable::FormShow();
    // Built once, at the first show, when InitFrame has already renamed the record folder.
    if (IsFirstActive && frmLeftTree)
        frmLeftTree->BuildTree();
}

void TFormPrintAccountBillBase::FormActivate()
{
    // The lock of the blocks is applied anew (another window may have changed it).
    if (FFrame->CurrentBill())
        FFrame->BillPanel1->SetIsLockBlocks(FFrame->BillPanel1->IsLockBlocks());
    TBaseFormSizable::FormActivate();
}

void TFormPrintAccountBillBase::changeEvent(QEvent* AEvent)
{
    TBaseFormSizable::changeEvent(AEvent);
    // Activation changes arrive both on gaining and on losing focus; only a loss while still
    // visible saves. Opening a dialog from this window counts as a loss too, so saving can happen
    // many times in one session.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        SaveWhenLeaving();
}

void TFormPrintAccountBillBase::FormClose()
{
    // Saved before the base class handles the close, while the frame and its template are still in
    // place.
    SaveWhenLeaving();
    TBaseFormSizable::FormClose();
}

void TFormPrintAccountBillBase::SaveWhenLeaving()
{
    // Without a template there is nothing to save, as when InitFrame failed or was not called.
    if (FFrame->TemplateID() <= 0)
        return;
    FFrame->SetActiveBlock(nullptr);
    (void)FFrame->SaveBlocksConfig(); // told inside
    // Runs even if saving the blocks failed, since that result is dropped; the field values do not
    // depend on it here.
    FFrame->SaveLastFieldValues();
}

// --- TFormPrintBank ---

TFormPrintBank::TFormPrintBank(QWidget* AOwner)
    : TFormPrintAccountBillBase(AOwner, new TFrameBillForBank)
{
    setObjectName(QStringLiteral("FormPrintBank"));
    // The unchecked cast holds because this constructor itself handed a TFrameBillForBank to the
    // base.
    frmBank = static_cast<TFrameBillForBank*>(FFrame);
    TFrameBillForBank* f = frmBank;
    btnAccount1->setText(QStringLiteral("选择我方账号"));
    btnAccount2->setText(QStringLiteral("选择对方账号"));
    btnPrintQuicklyThenClose = Parts.AddButton(
        QStringLiteral("btnPrintQuicklyThenClose"), QStringLiteral("快速打印并关闭"),
        [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenClose(b); }, true);
    resize(1050, 680);
}

// Placed after the sizable base's own placement, which would take the middle.
void TFormPrintAccountBillBase::FormCreate_Finish()
{
    TBaseFormSizable::FormCreate_Finish();
    fpab::PlaceForm(this);
}

bool TFormPrintBank::Init_ByBillID(int ABillID)
{
    return InitFrame(ABillID);
}

// --- TFormPrintEnterpriseBill ---

TFormPrintEnterpriseBill::TFormPrintEnterpriseBill(QWidget* AOwner)
    : TFormPrintAccountBillBase(AOwner, new TFrameBillForEnterprise)
{
    setObjectName(QStringLiteral("FormPrintEnterpriseBill"));
    frmBill = static_cast<TFrameBillForEnterprise*>(FFrame);
    TFrameBillForEnterprise* f = frmBill;
    btnAccount1->setText(QStringLiteral("选择账号1"));
    btnAccount2->setText(QStringLiteral("选择账号2"));
    btnSelectSender = Parts.AddButton(QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"),
        [f](QToolButton*) { f->Sub_SelectSender(); });
    btnSelectReceiver = Parts.AddButton(QStringLiteral("btnSelectReceiver"), QStringLiteral("选择收件人"),
        [f](QToolButton*) { f->Sub_SelectReceiver(); });
    btnInputAddress = Parts.AddButton(QStringLiteral("btnInputAddress"), QStringLiteral("填写面单"),
        [f](QToolButton*) { f->Sub_InputAddress(); });
    btnPasteReceiver = Parts.AddButton(QStringLiteral("btnPasteReceiver"), QStringLiteral("粘贴识别地址"),
        [f](QToolButton*) { f->Sub_PasteReceiver(); });
    btnPrintQuickly = Parts.AddButton(
        QStringLiteral("btnPrintQuickly"), QStringLiteral("快速打印"),
        [f](QToolButton* b) { f->Sub_PopupMenu_PrintQuicklyThenHold(b); }, true);
    resize(1050, 650);
}

// Binds the bill and then fits the toolbar to its modules: a bill without the address module loses
// the sender, receiver, waybill and paste buttons.
bool TFormPrintEnterpriseBill::Init_ByBillID(int ABillID)
{
    if (!InitFrame(ABillID))
        return false;
    const TBill* bill = frmBill->CurrentBill();
    const bool address = bill->IsEnabledModule_Address();
    for (QToolButton* b : {btnSelectSender, btnSelectReceiver, btnInputAddress, btnPasteReceiver})
        b->setVisible(address);
    // The account buttons are only hidden here, not shown. For a bill with the account module,
    // whatever InitFrame settled for the two selection buttons through the account configuration
    // therefore stands.
    if (!bill->IsEnabledModule_Account())
        for (QToolButton* b : {btnAccount1, btnAccount2, btnInputAccount})
            b->setVisible(false);
    return true;
}

// --- openers ---

bool TFormPrintBank_UI::Show_ByBillID(QWidget* AOwner, int ABillID)
{
    // The template check comes first, so no window is built for a bill that has none.
    if (!TBillTemplateDownload::Check_HasTemplateByBillID(AOwner, ABillID))
        return false;
    TFormPrintBank form(AOwner);
    if (!form.Init_ByBillID(ABillID))
        return false;
    // Blocks until the window is closed. The true that follows means the window was shown, not
    // that something was printed.
    form.exec();
    return true;
}

bool TFormPrintEnterpriseBill_UI::Show_ByBillID(QWidget* AOwner, int ABillID)
{
    if (!TBillTemplateDownload::Check_HasTemplateByBillID(AOwner, ABillID))
        return false;
    // The window lives on the stack, so a failed Init_ByBillID destroys it together with its frame
    // before it was ever shown.
    TFormPrintEnterpriseBill form(AOwner);
    if (!form.Init_ByBillID(ABillID))
        return false;
    form.exec();
    return true;
}
