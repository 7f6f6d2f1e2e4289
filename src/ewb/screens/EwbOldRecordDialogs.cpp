/*
 * Modal windows for electronic waybills already on record: reprint under the old number, child
 * waybills for a chosen master, obtained numbers still waiting to be printed, and a viewer for one
 * record. The list windows show their rows in a TFrameExpressTrackListView and hand the selected
 * track to TPrintOldEwbAction_UI or TEwbAppendChildren, from CheckAndSave or from a toolbar
 * button. The static Show functions build a dialog on the stack, fill it before exec where it
 * needs data, and answer with a bool whose meaning differs from window to window. Printer dialogs
 * are the one step in between: they deliver the printer choice and, for children, a count.
 */
#include "ewb/screens/EwbOldRecordDialogs.h"

#include "app/Procedure.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ui/LayoutUtils.h"
#include "utils/system/UiServices.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/ListViewHelper.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ewboldrecorddialogs_detail {

// Shared by the title of the reprint list and the reprint button of the record viewer, so both
// name the action alike.
const QString kOldTitle = QStringLiteral("重打旧电子面单 (使用旧电子单号)");

} // namespace ewboldrecorddialogs_detail

namespace eord = ewboldrecorddialogs_detail;

// ---------------------------------------------------------------- printer

TDlgSelectEwbPrinterForRecord::TDlgSelectEwbPrinterForRecord(QWidget* AOwner)
    : TDlgSelectEwbPrinter(AOwner)
{
    // The child group is built here for both modes, and its visibility is what later tells the
    // modes apart: Init_ForChild shows it, and CheckAndSave looks at the count only while it is
    // visible.
    grpChildCopies = new QGroupBox(QStringLiteral("打印子单"));
    grpChildCopies->setObjectName(QStringLiteral("grpChildCopies"));
    auto* g = new QGridLayout(grpChildCopies);
    g->addWidget(new QLabel(QStringLiteral("子单数量：")), 0, 0);
    EditChildCount = new TTypedSpinBox(QStringLiteral("子单数量"));
    EditChildCount->setObjectName(QStringLiteral("EditChildCount"));
    // Zero can be entered on purpose of the range; CheckAndSave then refuses it with its own
    // message.
    EditChildCount->setRange(0, 10000);
    EditChildCount->setValue(1);
    g->addWidget(EditChildCount, 0, 1);
    g->setColumnStretch(2, 1);
    grpChildCopies->hide();
    // Right below the copies group, which these modes hide.
    if (auto* box = qobject_cast<QBoxLayout*>(grpBasicCopies->parentWidget()->layout()))
        box->insertWidget(box->indexOf(grpBasicCopies) + 1, grpChildCopies);
}

// Starts from the manual print dialog and takes away what a reprint has no use for. Init_ForChild
// builds on the result, so a change here reaches the child mode too.
void TDlgSelectEwbPrinterForRecord::Init_ForOld(int ATemplateID)
{
    // One copy, master only: with the copies group hidden below, the user cannot change either
    // value.
    Init_ForManual(ATemplateID, 1, mmMasterMaster);
    grpBasicCopies->hide();
    setWindowTitle(QStringLiteral("重打旧电子面单 - %1")
                       .arg(TEwbTemplateValues::GetTemplateName_ByTemplateID(ATemplateID)));
    // Has to follow the hiding, because the height is worked out from the groups shown.
    FitHeight();
    // Nothing to count here: the first keys go to the printer, never into
    // an offset every later label of the template would carry.
    TKeyboardHelper::SetOpeningField(cboPrinter);
}

// Runs the reprint setup first and then overrides its title, height and opening field, so the
// order of the calls matters.
void TDlgSelectEwbPrinterForRecord::Init_ForChild(int ATemplateID)
{
    Init_ForOld(ATemplateID);
    grpOffset->hide();
    grpChildCopies->show();
    setWindowTitle(
        QStringLiteral("打印子单 - %1").arg(TEwbTemplateValues::GetTemplateName_ByTemplateID(ATemplateID)));
    // Fitted a second time: the offset group has gone and the child group has come since
    // Init_ForOld measured.
    FitHeight();
    TKeyboardHelper::SetOpeningField(EditChildCount);
}

// In child mode the count must pass before the inherited check of the dialog runs; in reprint mode
// the inherited check is all there is.
bool TDlgSelectEwbPrinterForRecord::CheckAndSave()
{
    if (grpChildCopies->isVisible()) {
        int n = 0;
        // An entry that cannot be read as a number in the field ends here, before the count is
        // judged.
        if (!EditChildCount->ReadOrRefuse(n))
            return false;
        QString text, caption;
        // The checks short-circuit: a count that fails Check_Copies is never put to the user as a
        // question. A count of 1 passes without asking; 5 asks whether to print 5 labels at once,
        // with No as the default, and only the answer 6 (Yes) goes on.
        const bool ok = TEwbPrintChecks::Check_Copies(n, text, caption)
            && (n < 2
                || TProcedure::MsgBox(this, QStringLiteral("真的要一次性打印 %1 张电子面单吗？").arg(n),
                       QStringLiteral("打印多张"),
                       MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
                    == 6);
        if (!ok) {
            // For zero or less this text replaces whatever the check said, while the caption stays
            // as it was.
            if (n <= 0)
                text = QStringLiteral("请输入子单数量！");
            // Answering No to the question needs no error message; an empty text skips the box and
            // the user is simply put back in the field.
            if (!text.isEmpty())
                TProcedure::MsgBox(this, text, caption, 16);
            // The old count is selected so that the next digit typed replaces it.
            EditChildCount->selectAll();
            EditChildCount->setFocus();
            return false;
        }
    }
    return TDlgSelectEwbPrinter::CheckAndSave();
}

// Returns true only for a confirmed dialog; Cancel and the lack of a printer both give false, so
// the caller cannot tell them apart.
bool TEwbRecordPrinterDialogs::Show_ForOldEwb(QWidget* AOwner, int ATemplateID)
{
    // Tested before the dialog is built, as there would be nothing to choose from in it.
    if (TPrinterUtils::Check_IsNoPrinter(AOwner))
        return false;
    TDlgSelectEwbPrinterForRecord dlg(AOwner);
    dlg.Init_ForOld(ATemplateID);
    return dlg.exec() == TFormHelper::mrOk;
}

// ACopies is written only after OK. On Cancel or without a printer the caller's value stays
// untouched.
bool TEwbRecordPrinterDialogs::Show_ForChildEwb(QWidget* AOwner, int ATemplateID, int& ACopies)
{
    if (TPrinterUtils::Check_IsNoPrinter(AOwner))
        return false;
    TDlgSelectEwbPrinterForRecord dlg(AOwner);
    dlg.Init_ForChild(ATemplateID);
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    // The dialog has closed but still exists on the stack, so its field can be read here.
    ACopies = dlg.EditChildCount->value();
    return ACopies > 0;
}

// ---------------------------------------------------------------- lists

TDlgEwbTrackList::TDlgEwbTrackList(QWidget* AOwner, bool ADateButtons)
    : TBaseDlgOKCancel(AOwner)
{
    resize(1100, 560);
    pnlTopToolbar = new QFrame(this);
    pnlTopToolbar->setObjectName(QStringLiteral("pnlTopToolbar"));
    TControlHelper::SetAlign(pnlTopToolbar, alTop);
    auto* client = new QFrame(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    TControlHelper::SetAlign(client, alClient);
    auto* col = new QVBoxLayout(client);
    col->setContentsMargins(0, 0, 0, 0);
    frmTrack = new TFrameExpressTrackListView(client);
    // The list serves for picking a record; the actions come from the dialog's own buttons instead
    // of a context menu.
    frmTrack->FAllowRightMenu = false;
    frmTrack->SetColumnsVisible_ForPrintOldEwb();
    col->addWidget(frmTrack);
    // Added ahead of btnRecent10, which every list of this kind gets and which also does the first
    // load.
    if (ADateButtons)
        AddDateButtons();
    btnRecent10 = TBillPrintFormParts::AddBarButton(pnlTopToolbar, QStringLiteral("btnRecent10"),
        QStringLiteral("最近10条记录"), [this](QToolButton*) { LoadRecent10(); });
}

void TDlgEwbTrackList::AddDateButtons()
{
    // Name and caption are narrow literals decoded with fromUtf8 below, so the compiler has to
    // store them as UTF-8 for the Chinese captions to come out right.
    struct Range {
        const char* Name;
        const char* Caption;
        int Type;
    };
    for (const Range& r : {Range {"btnToday", "今天", rtToday}, Range {"btnYesterday", "昨天", rtYesterday},
             Range {"btnRecent10Days", "最近10天", rtRecent10Days}}) {
        // Copied out for the lambda: r refers to an element of the temporary list, which no longer
        // exists when the button is clicked.
        const int type = r.Type;
        TBillPrintFormParts::AddBarButton(pnlTopToolbar, QString::fromUtf8(r.Name),
            QString::fromUtf8(r.Caption), [this, type](QToolButton*) {
                TDateTime SS = 0, EE = 0;
                // Without a range the list keeps the rows it has.
                if (!TxDateTimeRangeType::GetDateTimeRangeVar(TDateTimeRangeType(type), SS, EE))
                    return;
                frmTrack->LoadAndDisplay_Ewb_ByDateRange(SS, EE);
                TListViewHelper::SelectLast(frmTrack->lvMain, true);
            });
    }
}

// Loads up to ten recent waybills and selects the last row, so OK has a record to work on unless
// the list is empty.
void TDlgEwbTrackList::LoadRecent10()
{
    frmTrack->LoadAndDisplay_Ewb_Recent(10);
    TListViewHelper::SelectLast(frmTrack->lvMain, true);
}

// Fills the list on the first activation only. Coming back from a message box or a further dialog
// activates the window again, and a reload then would throw away the user's selection.
void TDlgEwbTrackList::FormActivate()
{
    // Read before the inherited handler runs, so the decision does not depend on what that handler
    // does to the flag.
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    IsFirstActive = false;
    if (first)
        btnRecent10->click();
}

// Gives null after telling the user that nothing is selected, so callers just stop without a
// message of their own.
TExpressTrack* TDlgEwbTrackList::SelectedTrackOrHint()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(frmTrack->lvMain))
        return nullptr;
    return frmTrack->SelectedTrack();
}

TDlgPrintOldEwb::TDlgPrintOldEwb(QWidget* AOwner)
    : TDlgEwbTrackList(AOwner, true)
{
    setObjectName(QStringLiteral("DlgPrintOldEwb"));
    setWindowTitle(eord::kOldTitle);
    btnOK->setText(QStringLiteral("下一步，重打旧电子面单"));
    auto* note
        = new QLabel(QStringLiteral("本功能适用情况：面单丢失、撕毁、打印不完整、打印模糊报废"), pnlOKCancel);
    note->setObjectName(QStringLiteral("lblNote"));
    // Placed by hand in the button panel, outside any layout; adjustSize gives it the room its
    // text needs.
    note->move(12, 16);
    note->adjustSize();
    UnifyFormStyles_TopBar();
}

// The selected track is reprinted while this list is still open; a missing selection or a failed
// reprint gives false.
bool TDlgPrintOldEwb::CheckAndSave()
{
    TExpressTrack* t = SelectedTrackOrHint();
    return t && TPrintOldEwbAction_UI::Execute(this, this, t);
}

// True means that the reprint went through, since OK depends on CheckAndSave.
bool TDlgPrintOldEwb_UI::Show(QWidget* AOwner)
{
    TDlgPrintOldEwb dlg(AOwner);
    return dlg.exec() == TFormHelper::mrOk;
}

TDlgPrintChildEwb::TDlgPrintChildEwb(QWidget* AOwner)
    : TDlgEwbTrackList(AOwner)
{
    setObjectName(QStringLiteral("DlgPrintChildEwb"));
    setWindowTitle(QStringLiteral("打印子单，请选择母单"));
    btnOK->setText(QStringLiteral("下一步，打印子单"));
    // The bar is hidden but btnRecent10 on it still loads the list: FormActivate calls click(),
    // which works on a hidden button, though not on a disabled one.
    pnlTopToolbar->hide();
}

// Goes from the selected master through the support check and the count dialog to the request and
// print, then shows the new numbers. Each step that fails or is cancelled returns false before the
// next one starts.
bool TDlgPrintChildEwb::CheckAndSave()
{
    const TExpressTrack* t = SelectedTrackOrHint();
    if (!t || !TEwbAppendChildren::Check_IsSupportChild(this, t->TemplateID))
        return false;
    // Taken now so that the track pointer is no longer needed once the printer dialog and the run
    // have been through.
    const int trackID = t->TrackID;
    int count = 1;
    if (!TEwbRecordPrinterDialogs::Show_ForChildEwb(this, t->TemplateID, count))
        return false;
    QString numbers;
    if (!TEwbAppendChildren::Run(this, this, trackID, count, numbers))
        return false;
    // The result is ignored because that Show returns false in every case; the children are
    // already done at this point.
    TDlgCopyChildEwbNo_UI::Show(this, trackID, false, numbers);
    return true;
}

// Returns true whether children were printed or the window was cancelled, unlike the reprint list,
// which reports its outcome.
bool TDlgPrintChildEwb_UI::Show(QWidget* AOwner)
{
    TDlgPrintChildEwb dlg(AOwner);
    dlg.exec();
    return true;
}

// ---------------------------------------------------------------- pending numbers

TDlgPendingEwb::TDlgPendingEwb(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgPendingEwb"));
    setWindowTitle(QStringLiteral("未打印的电子面单号"));
    resize(1000, 420);
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlTopToolbar"));
    TControlHelper::SetAlign(bar, alTop);
    btnPrintPending = TBillPrintFormParts::AddBarButton(bar, QStringLiteral("btnPrintPending"),
        QStringLiteral("打印选中的单号"), [this](QToolButton*) { PrintSelected(); });
    btnGiveBack = TBillPrintFormParts::AddBarButton(bar, QStringLiteral("btnGiveBack"),
        QStringLiteral("回收选中的单号"), [this](QToolButton*) { GiveBackSelected(); });
    btnCheckedPrinted = TBillPrintFormParts::AddBarButton(bar, QStringLiteral("btnCheckedPrinted"),
        QStringLiteral("已经打印（核对过）"), [this](QToolButton*) { RecordSelectedAsPrinted(); });
    btnSetAsideAsked = TBillPrintFormParts::AddBarButton(bar, QStringLiteral("btnSetAsideAsked"),
        QStringLiteral("结果未知的申请已核实"), [this](QToolButton*) { SetAsideAsked(); });
    auto* client = new QFrame(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    TControlHelper::SetAlign(client, alClient);
    auto* col = new QVBoxLayout(client);
    col->setContentsMargins(6, 6, 6, 0);
    lblText = new QLabel(client);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    col->addWidget(lblText);
    frmTrack = new TFrameExpressTrackListView(client);
    frmTrack->FAllowRightMenu = false;
    frmTrack->SetColumnsVisible_ForPrintOldEwb();
    // The numbers are what this window is about: first, never beyond the right edge.
    QHeaderView* header = frmTrack->lvMain->header();
    // moveSection works with visual positions, hence the conversion from the column constants.
    // With the number at visual position 5 and the sender at 2, the number moves to 2 and the
    // sender to 3. The logical columns stay as they were, so code that reads cells by column is
    // not affected.
    header->moveSection(header->visualIndex(TFrameExpressTrackListView::colExpressNo),
        header->visualIndex(TFrameExpressTrackListView::colSender));
    col->addWidget(frmTrack, 1);
    // OK here means going on with the new print and Cancel giving it up; the pending numbers
    // themselves are handled by the toolbar buttons.
    btnOK->setText(QStringLiteral("继续打印"));
    btnCancel->setText(QStringLiteral("取消打印"));
    UnifyFormStyles_TopBar();
}

// Returns whether there is anything to settle, either a number obtained or a request of unknown
// outcome. Show relies on this to leave the window out altogether.
bool TDlgPendingEwb::Init_(int ATemplateID)
{
    FTemplateID = ATemplateID;
    Reload();
    return frmTrack->ExpressTrackList().Count() > 0 || !FUnknown.isEmpty();
}

// Reads everything afresh and derives the buttons and the notice from it. Each toolbar action ends
// here, so rows, buttons and text keep matching the records.
void TDlgPendingEwb::Reload()
{
    frmTrack->ExpressTrackList().LoadRecords_Ewb_Obtained(FTemplateID);
    // These requests have no row in the list; they appear in the notice text and are settled
    // together by SetAsideAsked.
    FUnknown = TEwbAsked::OpenRows(FTemplateID);
    frmTrack->DisplayListItems();
    TListViewHelper::SelectLast(frmTrack->lvMain, true);
    // The whole number, never cut.
    QTreeWidget* lv = frmTrack->lvMain;
    // The number column is found by its header caption, so this text must stay the same as the
    // caption the list frame uses.
    for (int c = 0; c < lv->columnCount(); ++c) {
        if (lv->headerItem()->text(c) != QStringLiteral("快递单号"))
            continue;
        // Starts from the present width, so the column can grow but not shrink here. A number 120
        // pixels wide asks for 136: a column of 100 is widened to 136, one of 150 stays.
        int width = lv->columnWidth(c);
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            width = qMax(width, lv->fontMetrics().horizontalAdvance(lv->topLevelItem(i)->text(c)) + 16);
        lv->setColumnWidth(c, width);
    }
    btnSetAsideAsked->setVisible(!FUnknown.isEmpty());
    // One such row is enough to show the button for the whole list; RecordSelectedAsPrinted
    // therefore checks the selected row again.
    bool possiblyPrinted = false;
    for (int i = 0; i < frmTrack->ExpressTrackList().Count(); ++i)
        possiblyPrinted = possiblyPrinted || frmTrack->ExpressTrackList().Items(i)->IsPossiblyPrinted();
    btnCheckedPrinted->setVisible(possiblyPrinted);
    // No button for a give-back the courier does not have.
    btnGiveBack->setVisible(TEwbUtils::CanGiveBack(FTemplateID));
    lblText->setText(TEwbPendingNotice::Text(frmTrack->ExpressTrackList(), FUnknown));
}

// Marks all requests of unknown outcome as verified at once, after a single question; there is no
// choice of individual ones.
void TDlgPendingEwb::SetAsideAsked()
{
    if (FUnknown.isEmpty())
        return;
    // 4 + 32 asks for Yes and No with a question icon, and 6 is the answer Yes.
    if (TProcedure::MsgBox(this,
            QStringLiteral("已经向快递公司核实了这%1个结果未知的申请吗？\n\n"
                           "核实后，已分配的单号请在快递公司的系统中回收。")
                .arg(FUnknown.size()),
            QStringLiteral("已核实"), 4 + 32)
        != 6)
        return;
    // A row that cannot be saved is counted and the loop goes on. With three requests and one
    // failure, two are set aside and the message speaks of 1.
    int kept = 0;
    for (const TEwbAskedRow& r : FUnknown)
        if (!TEwbAsked::SetAside(r.AskedID))
            ++kept;
    // Replaces FUnknown, so it must come after the loop over it. Running it before the message
    // means the window already shows the requests that remain.
    Reload();
    if (kept > 0)
        TProcedure::MsgBox(this,
            QStringLiteral("有%1个申请没有保存为已核实，仍然列在这里，请再试一次。").arg(kept),
            QStringLiteral("已核实"), MsgFlags::IconStop);
}

void TDlgPendingEwb::PrintSelected()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(frmTrack->lvMain))
        return;
    (void)TPrintOldEwbAction_UI::Execute(this, frmTrack->lvMain, frmTrack->SelectedTrack()); // told inside
    // Runs whether or not the print succeeded, since the state of the record may have changed
    // either way.
    Reload();
}

void TDlgPendingEwb::GiveBackSelected()
{
    frmTrack->ActionEwb_CancelEwb();
    Reload();
}

// Records the selected number as printed and, if it belongs to a receiver of the print in
// progress, remembers it so that CheckAndSave can warn about a second label. A number for somebody
// else is recorded without being remembered.
void TDlgPendingEwb::RecordSelectedAsPrinted()
{
    if (TListViewHelper::IsEmptyOrNoneSelected_ShowHint(frmTrack->lvMain))
        return;
    const TExpressTrack* t = frmTrack->SelectedTrack();
    QString error;
    // Only a label handed to the printer can be out; any other is printed or given back.
    if (!t->IsPossiblyPrinted())
        error = QStringLiteral("电子面单%1没有交给过打印机，不会已经打印。请打印或回收这个单号。")
                    .arg(t->RealEwbNo());
    else if (TEwbPossiblyPrinted::RecordCheckedPrinted(t->TrackID, error))
        for (const TAddressRecord& receiver : std::as_const(FReceivers))
            if (TEwbUtils::IsForReceiver(*t, receiver)) {
                // The numbers are all kept while the names are not repeated: two numbers for the
                // same receiver give two numbers and one name in the warning.
                FPrintedForReceiver << t->RealEwbNo();
                if (!FPrintedReceiverNames.contains(receiver.Name()))
                    FPrintedReceiverNames << receiver.Name();
                // The first matching receiver settles it, so one number is not entered twice when
                // several receivers fit.
                break;
            }
    if (!error.isEmpty())
        TProcedure::MsgBox(this, error, QStringLiteral("已经打印（核对过）"), 48);
    // The list is loaded anew here, so t must not be used beyond this line.
    Reload();
}

// Passes straight through unless a number for one of the current receivers was marked as printed
// in this window.
bool TDlgPendingEwb::CheckAndSave()
{
    if (FPrintedForReceiver.isEmpty())
        return true;
    // Going on would buy a second number and put a second label on the parcel.
    const QString text = QStringLiteral("电子面单%1已经记为已打印（核对过），收件人：%2。\n\n")
                             .arg(FPrintedForReceiver.join(QStringLiteral("，")),
                                 FPrintedReceiverNames.join(QStringLiteral("，")))
        + QStringLiteral("这个收件人的电子面单已经打印，还要再申请一个新单号吗？");
    // No is the default, so pressing Enter by habit does not request another number.
    return TProcedure::MsgBox(this, text, QStringLiteral("已经打印"),
               MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes;
}

// Without a receiver the list is empty, nothing can match in RecordSelectedAsPrinted, and OK goes
// on without the warning.
bool TDlgPendingEwb_UI::Show(QWidget* AOwner, int ATemplateID, const TAddressRecord* AReceiver)
{
    return Show(
        AOwner, ATemplateID, AReceiver ? QList<TAddressRecord> {*AReceiver} : QList<TAddressRecord>());
}

// True means the caller may go on with the new print: nothing was pending, or the user chose to
// continue. Numbers may still be pending after a true.
bool TDlgPendingEwb_UI::Show(QWidget* AOwner, int ATemplateID, const QList<TAddressRecord>& AReceivers)
{
    TDlgPendingEwb dlg(AOwner);
    // Set before exec, because the buttons of the running dialog compare tracks with these
    // receivers.
    dlg.FReceivers = AReceivers;
    if (!dlg.Init_(ATemplateID))
        return true;
    return dlg.exec() == TFormHelper::mrOk;
}

// ---------------------------------------------------------------- child numbers

TDlgCopyChildEwbNo::TDlgCopyChildEwbNo(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgCopyChildEwbNo"));
    setWindowTitle(QStringLiteral("打印命令发送成功"));
    resize(520, 420);
    auto* client = new QFrame(this);
    TControlHelper::SetAlign(client, alClient);
    auto* col = new QVBoxLayout(client);
    lblText = new QLabel(client);
    lblText->setObjectName(QStringLiteral("lblText"));
    col->addWidget(lblText);
    Memo1 = new QPlainTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only still allows selecting and copying, which is how the numbers are taken from here.
    Memo1->setReadOnly(true);
    col->addWidget(Memo1);
}

// The label and lines are composed by TEwbChildNumbersText. When it fails, the fields stay empty
// and Show does not open the window.
bool TDlgCopyChildEwbNo::Init_(int AMasterTrackID, const QString& AChildEwbNos, bool AMasterAndChild)
{
    TEwbChildNumbersText text;
    if (!text.Make(AMasterTrackID, AChildEwbNos, AMasterAndChild))
        return false;
    lblText->setText(text.Label);
    Memo1->setPlainText(text.MemoLines.join(QLatin1Char('\n')));
    return true;
}

// Returns false whether or not the window was shown, so the result says nothing about success. The
// last two arguments come in the opposite order to those of Init_.
bool TDlgCopyChildEwbNo_UI::Show(
    QWidget* AOwner, int AMasterTrackID, bool AMasterAndChild, const QString& AChildEwbNos)
{
    TDlgCopyChildEwbNo dlg(AOwner);
    if (dlg.Init_(AMasterTrackID, AChildEwbNos, AMasterAndChild))
        dlg.exec();
    return false;
}

// ---------------------------------------------------------------- view

int& TDlgEwbTrackView::LastPageIndex()
{
    // Lives as long as the program and is handed out by reference: the destructor of one viewer
    // writes the tab, the constructor of the next reads it. It is not stored between runs.
    static int index = 0;
    return index;
}

TDlgEwbTrackView::TDlgEwbTrackView(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("DlgEwbTrackView"));
    resize(900, 640);
    btnPrintOld = TBillPrintFormParts::AddBarButton(
        pnlToolbar, QStringLiteral("btnPrintOld"), eord::kOldTitle, [this](QToolButton*) {
            // The button exists before Init_ByTrack supplies the record, so a click without one
            // does nothing.
            if (FTrack)
                (void)TPrintOldEwbAction_UI::Execute(this, this, FTrack); // told inside
        });
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TControlHelper::SetAlign(PageControl1, alClient);
    tsPicture = new QWidget;
    tsPicture->setObjectName(QStringLiteral("tsPicture"));
    tsData = new QWidget;
    tsData->setObjectName(QStringLiteral("tsData"));
    PageControl1->addTab(tsPicture, QStringLiteral("图片"));
    PageControl1->addTab(tsData, QStringLiteral("数据内容"));
    auto* pic = new QVBoxLayout(tsPicture);
    pic->setContentsMargins(0, 0, 0, 0);
    WebBrowser1 = TWebBrowserHelper::CreateBrowser(tsPicture, QStringLiteral("WebBrowser1"));
    // Decides how the picture is shown for the life of the window; Init_ByTrack makes the same
    // distinction when it fills it.
    if (WebBrowser1) {
        pic->addWidget(WebBrowser1);
    } else {
        // Without the embedded browser the picture is shown as it is.
        auto* scroll = new QScrollArea(tsPicture);
        lblPicture = new QLabel;
        lblPicture->setObjectName(QStringLiteral("lblPicture"));
        lblPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblPicture->setMargin(8);
        scroll->setWidget(lblPicture);
        // The label grows with the scroll area, and its top-left alignment keeps a small picture
        // in the corner.
        scroll->setWidgetResizable(true);
        pic->addWidget(scroll);
    }
    auto* data = new QVBoxLayout(tsData);
    data->setContentsMargins(0, 0, 0, 0);
    frmMemo = new TFrameExpressTrackMemo(tsData);
    data->addWidget(frmMemo);
    // Keeps the remembered index within the two tabs: -1 would become 0 and 5 would become 1.
    PageControl1->setCurrentIndex(qBound(0, LastPageIndex(), 1));
}

TDlgEwbTrackView::~TDlgEwbTrackView()
{
    // The tab control is a child widget and is still alive here; Qt deletes the children later, in
    // the base destructor.
    LastPageIndex() = PageControl1->currentIndex();
    if (WebBrowser1)
        TWebBrowserHelper::NavigateBlank(WebBrowser1);
}

bool TDlgEwbTrackView::Init_ByTrack(TExpressTrack* ATrack)
{
    // The pointer is kept, not a copy, and the reprint button uses it later, so the track has to
    // outlive the window.
    FTrack = ATrack;
    if (!ATrack)
        return false;
    setWindowTitle(TEwbTrackViewPage::Title(*ATrack));
    const QString source = TEwbTrackViewPage::PictureSource(*ATrack);
    if (WebBrowser1) {
        if (IWebBrowserControl* b = TWebBrowserHelper::AsBrowser(WebBrowser1))
            b->WriteDocument(TEwbTrackViewPage::Html(source));
    } else if (lblPicture) {
        // Here the source is loaded as an image file; a missing or unreadable one gives a null
        // pixmap and the text below instead of a picture. Wide pictures are reduced to 400 pixels
        // in proportion: 800 x 1200 becomes 400 x 600, while one 300 wide is shown as it is.
        const QPixmap pixmap(source);
        if (pixmap.isNull())
            lblPicture->setText(QStringLiteral("没有面单图片"));
        else
            lblPicture->setPixmap(
                pixmap.width() > 400 ? pixmap.scaledToWidth(400, Qt::SmoothTransformation) : pixmap);
    }
    frmMemo->DisplayMemo_001(ATrack);
    return true;
}

// False means that there was no track to show; true says only that the window was opened, not that
// anything was reprinted.
bool TDlgEwbTrackView_UI::Show_ByTrack(QWidget* AOwner, TExpressTrack* ATrack)
{
    TDlgEwbTrackView dlg(AOwner);
    if (!dlg.Init_ByTrack(ATrack))
        return false;
    dlg.exec();
    return true;
}
