/*
 * Shows saved express print records for a chosen period, with a read-only text view of one record
 * below the list. A period item in the left menu is turned into a date range and handed to the
 * list frame, which does the loading. Most toolbar buttons simply forward to that frame, so the
 * window itself holds little state beyond its child pointers. The text view follows the list
 * through an action that fetches the selected track when it is triggered. The first show maximizes
 * the window, loads today's records and selects the last one; later shows leave the list as it is.
 */
#include "bill/printing/FormExpressTrack.h"

#include "app/Procedure.h"
#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"
#include "utils/widgets/ListViewHelper.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

// --- TFrameExpressTrackMemo ---

TFrameExpressTrackMemo::TFrameExpressTrackMemo(QWidget* AParent)
    : TFrame(AParent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    l->addWidget(Memo1);
}

// A null track leaves the memo empty, so the text of an earlier record does not linger when
// nothing is selected.
void TFrameExpressTrackMemo::DisplayMemo_001(const TExpressTrack* ATrack)
{
    Memo1->clear();
    if (!ATrack)
        return;
    Memo1->setPlainText(TExpressTrackRecords::MemoText(*ATrack));
    // Puts the cursor back at the top so that a long record is read from its first line.
    Memo1->moveCursor(QTextCursor::Start);
}

bool TFrameExpressTrackMemo::Sub_CopyToClipboard_All()
{
    if (Memo1->toPlainText().isEmpty()) {
        TProcedure::ShowHintText(Memo1, QStringLiteral("内容空白，复制失败！"), 16);
        return false;
    }
    // The selection only shows the user what was copied; the clipboard text is taken from the
    // whole memo, not from the selection.
    Memo1->selectAll();
    QApplication::clipboard()->setText(Memo1->toPlainText());
    TProcedure::ShowHintText(Memo1, QStringLiteral("复制成功！"), 64);
    return false;
}

// Copies only the highlighted part. With no selection the clipboard keeps its earlier content and
// the user gets a hint instead.
bool TFrameExpressTrackMemo::Sub_CopyToClipboard_Selected()
{
    const QString selected = Memo1->textCursor().selectedText();
    if (selected.isEmpty()) {
        TProcedure::ShowHintText(Memo1, QStringLiteral("复制失败，请先选中要复制的文字！"), 16);
        return false;
    }
    QApplication::clipboard()->setText(selected);
    TProcedure::ShowHintText(Memo1, QStringLiteral("复制成功！"), 64);
    return false;
}

// --- TFormExpressTrack ---

TFormExpressTrack::TFormExpressTrack(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("FormExpressTrack"));
    setWindowTitle(QStringLiteral("快递单打印记录"));
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("layoutLeft"));
    left->resize(150, left->height());
    TControlHelper::SetAlign(left, alLeft);
    auto* right = new QFrame(this);
    right->setObjectName(QStringLiteral("layoutClient"));
    TControlHelper::SetAlign(right, alClient);
    auto* col = new QVBoxLayout(right);
    col->setContentsMargins(0, 0, 0, 0);
    FUpper = new QFrame(right);
    FLower = new QFrame(right);
    col->addWidget(FUpper);
    col->addWidget(FLower);
    auto* upper = new QVBoxLayout(FUpper);
    upper->setContentsMargins(0, 0, 0, 0);
    frmList = new TFrameExpressTrackListView(FUpper);
    upper->addWidget(frmList);
    auto* lower = new QVBoxLayout(FLower);
    lower->setContentsMargins(0, 0, 0, 0);
    frmMemo = new TFrameExpressTrackMemo(FLower);
    lower->addWidget(frmMemo);

    ActionEvent_AfterSelect = new QAction(this);
    ActionEvent_AfterSelect->setObjectName(QStringLiteral("ActionEvent_AfterSelect"));
    // The track is looked up at each trigger instead of being kept, so no pointer to a record
    // outlives a reload of the list here.
    connect(ActionEvent_AfterSelect, &QAction::triggered, this,
        [this] { frmMemo->DisplayMemo_001(frmList->SelectedTrack()); });

    // The lambdas capture this plain pointer by value. The frame is a descendant of the window, so
    // it stays valid while the toolbar can be clicked.
    TFrameExpressTrackListView* f = frmList;
    btnSearch = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnSearch"),
        QStringLiteral("查找"), [f](QToolButton*) { f->SetSearchPanelVisible(!f->SearchPanelVisible()); });
    btnRefresh = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnRefresh"),
        QStringLiteral("刷新"), [f](QToolButton*) { f->LoadAndDisplay_ByLastWhere(); });
    btnDelete = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnDelete"),
        QStringLiteral("删除"), [f](QToolButton*) { (void)f->Sub_DeleteSelectedRecord(); }); // told inside
    btnRePrint = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnRePrint"),
        QStringLiteral("查看/重打"), [f](QToolButton*) { f->Sub_RePrint(); });
    btnInputExpressNo = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnInputExpressNo"),
        QStringLiteral("填写快递单号"), [f](QToolButton*) { f->Sub_InputExpressNo(); });
    btnExport = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnExport"),
        QStringLiteral("导出Excel"), [f](QToolButton* b) { f->Sub_PopupMenu_Export(b); });
    btnBatch = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnBatch"),
        QStringLiteral("批处理"), [f](QToolButton* b) { f->Sub_PopupMenu_Batch(b); });
    btnRemark = TBillPrintFormParts::AddBarButton(pnlToolbar, QStringLiteral("btnRemark"),
        QStringLiteral("修改备注"), [f](QToolButton*) { f->Sub_InputRemark(); });

    // This menu is the source of the left tree: its items carry the handlers, and CreateAt below
    // receives the finished menu.
    PopupMenu_Left = new QMenu(this);
    QMenu* root = PopupMenu_Left->addMenu(QStringLiteral("快递单打印记录"));
    struct Item {
        const char* Caption;
        int Range;
    };
    // A range of -1 marks the item that has no fixed period and asks for one; the others carry a
    // range type for RunPeriod.
    for (const Item& it :
        {Item {"今天快递", rtToday}, Item {"昨天快递", rtYesterday}, Item {"最近10天", rtRecent10Days},
            Item {"本月快递", rtThisMonth}, Item {"上月快递", rtPreMonth}, Item {"其它时段", -1}}) {
        QAction* a = root->addAction(QString::fromUtf8(it.Caption));
        // Copied because the loop reference points into a temporary list that is gone by the time
        // the item is clicked.
        const int range = it.Range;
        connect(a, &QAction::triggered, this, [this, range] {
            if (range < 0)
                RunOtherPeriod();
            else
                RunPeriod(range);
        });
        // Remembered so that FormShow can mark the item matching the period it loads first.
        if (range == rtToday)
            mnuToday = a;
    }
    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(left, PopupMenu_Left);

    // The size used when the window is not maximized. A work area of 1366 by 728 meets the limit,
    // so the window becomes 1229 by 655, nine tenths each way in whole numbers; without a primary
    // screen 1280 by 700 stays.
    QSize size(1280, 700);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        if (area.width() <= 1300 || area.height() <= 800)
            size = QSize(area.width() * 9 / 10, area.height() * 9 / 10);
    }
    resize(size);
}

void TFormExpressTrack::resizeEvent(QResizeEvent* AEvent)
{
    TBaseFormSizable_WithTopToolBar::resizeEvent(AEvent);
    // The lower pane gets a fixed height of half its parent plus 5, and the layout leaves the rest
    // to the list: a parent 600 high gives 305. The check covers a resize that comes before the
    // panes exist.
    if (FLower && FLower->parentWidget())
        FLower->setFixedHeight(FLower->parentWidget()->height() / 2 + 5);
}

void TFormExpressTrack::FormShow()
{
    TBaseFormSizable_WithTopToolBar::FormShow();
    // Everything below is for the first show only; repeating it would throw away the period the
    // user had chosen.
    if (!IsFirstActive)
        return;
    // The records and their details read best on the whole screen.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (frmLeftTree) {
        frmLeftTree->BuildTree();
        frmLeftTree->SetSelectedMenuItem(mnuToday);
    }
    // Loaded directly, so the list fills even without a left tree. It must come before SelectLast,
    // which needs the rows in place.
    RunPeriod(rtToday);
    TListViewHelper::SelectLast(frmList->lvMain, true);
}

// Turns a range type into start and end times. If no range can be made of it, the list keeps what
// it shows.
void TFormExpressTrack::RunPeriod(int ARangeType)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!TxDateTimeRangeType::GetDateTimeRangeVar(TDateTimeRangeType(ARangeType), SS, EE))
        return;
    frmList->LoadAndDisplay_ByDateRange(SS, EE);
}

void TFormExpressTrack::RunOtherPeriod()
{
    const TDateTimeRange year = TxDateTimeRangeType::GetDateTimeRange(rtThisYear);
    const auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(this, year.S_DateTime, year.E_DateTime);
    // Cancelling, or confirming with both ends zero, loads nothing. A range with just one zero end
    // is still passed on to the list.
    if (!r.IsOK || (r.SS == 0 && r.EE == 0))
        return;
    frmList->LoadAndDisplay_ByDateRange(r.SS, r.EE);
}

// Runs the window modally and returns true once it is closed, whatever was done in it.
bool TFormExpressTrack_UI::Show(QWidget* AOwner)
{
    TFormExpressTrack form(AOwner);
    form.exec();
    return true;
}

void TFormExpressTrack_UI::RegisterOpener()
{
    // The active window is looked up when the opener is called, not at registration, so the
    // records open over the window in use then.
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_SlipPrinter_ExpressTrack"), [] { Show(QApplication::activeWindow()); });
}
