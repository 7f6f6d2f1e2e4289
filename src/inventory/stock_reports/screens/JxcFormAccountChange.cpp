/*
 * Shows income and expense for a chosen period: a tree of periods on the left, a text summary
 * above, and four tabs of records below. Each period item leads to menuDateTime_TodayClick, which
 * turns the item into a start and an end and passes both to the summary and to the four lists. The
 * first activation triggers today's item, so the opening load takes the same path as a click. The
 * summary keeps its period, which lets the refresh button and the action given to the lists
 * recalculate it without asking the tree again.
 */
#include "inventory/stock_reports/screens/JxcFormAccountChange.h"

#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/stock_reports/model/JxcFormAccountChangeSummary.h"
#include "inventory/stock_reports/screens/JxcFormReturn.h"
#include "ui/LayoutUtils.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

PP_REGISTER_CLASS(TJxcFormAccountChange);

TJxcFrameAccountChangeSummaryMemo::TJxcFrameAccountChangeSummaryMemo(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("frmListView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMainToolBar = new QFrame(this);
    pnlMainToolBar->setObjectName(QStringLiteral("pnlMainToolBar"));
    pnlMainToolBar->hide();
    layout->addWidget(pnlMainToolBar);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    // Without wrapping each summary line stays one line on screen, however narrow the window is.
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("宋体"));
    // The hint asks Qt for a fixed-width substitute where the named font is not installed.
    font.setStyleHint(QFont::Monospace);
    RichEdit1->setFont(font);
    layout->addWidget(RichEdit1);
}

void TJxcFrameAccountChangeSummaryMemo::DoSummary_ByDateTime(TDateTime SS, TDateTime EE)
{
    // The period is kept because RefreshSummary takes no arguments and is also called later, by
    // the refresh button and after a change in a list.
    FSS = SS;
    FEE = EE;
    RefreshSummary();
}

void TJxcFrameAccountChangeSummaryMemo::RefreshSummary()
{
    TJxcAccountChangeSums sums;
    // A failed read shows no figures rather than zeros that look real.
    if (!TJxcAccountChangeSummary::Load(FSS, FEE, sums)) {
        RichEdit1->setPlainText(QString());
        return;
    }
    RichEdit1->setPlainText(TJxcAccountChangeSummary::Lines(sums).join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------

TJxcFormAccountChange::TJxcFormAccountChange(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormAccountChange"));
    setWindowTitle(QStringLiteral("收入支出"));

    // This menu is the source of the tree on the left: it is handed to frmTree below, and its
    // items stand for the periods that can be chosen.
    PopupMenu_LeftTree = new QMenu(this);
    PopupMenu_LeftTree->setObjectName(QStringLiteral("PopupMenu_LeftTree"));
    QMenu* all = PopupMenu_LeftTree->addMenu(QStringLiteral("收入支出"));
    menuAll = all->menuAction();
    menuAll->setObjectName(QStringLiteral("menuAll"));
    // The items share one handler and pass themselves to it, since the action is what Get_SS_EE
    // needs to work out the period. An item created without this helper would do nothing when
    // chosen.
    const auto item = [this, all](const char* AName, const QString& ACaption) {
        QAction* a = TJxcListFrameParts::AddMenuItem(all, AName, ACaption);
        connect(a, &QAction::triggered, this, [this, a] { menuDateTime_TodayClick(a); });
        return a;
    };
    menuDateTime_Today = item("menuDateTime_Today", QStringLiteral("今天"));
    menuDateTime_Yesterday = item("menuDateTime_Yesterday", QStringLiteral("昨天"));
    menuDateTime_10Days = item("menuDateTime_10Days", QStringLiteral("最近10天"));
    menuDateTime_30Days = item("menuDateTime_30Days", QStringLiteral("最近30天"));
    // Hidden, but created and connected like the others, so the pointer stays valid.
    menuDateTime_30Days->setVisible(false);
    menuDateTime_ThisMonth = item("menuDateTime_ThisMonth", QStringLiteral("本月"));
    menuDateTime_PreMonth = item("menuDateTime_PreMonth", QStringLiteral("上月"));
    menuDateTime_ThisYear = item("menuDateTime_ThisYear", QStringLiteral("今年"));
    menuDateTime_PreYear = item("menuDateTime_PreYear", QStringLiteral("去年"));
    menuDateTime_OtherDays = item("menuDateTime_OtherDays", QStringLiteral("其它时段"));
    menuDateTime_AllDays = item("menuDateTime_AllDays", QStringLiteral("全部"));

    auto* splitter = new QSplitter(this);
    frmTree = new TFrameGeneralMenuTree;
    frmTree->setObjectName(QStringLiteral("frmTree"));
    // Has to be set before FormActivate calls BuildTree.
    frmTree->FMenu = PopupMenu_LeftTree;
    btnRefreshGroup = TJxcModuleFormLayout::AddLeftPanel(splitter, frmTree);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("layoutRight"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    pnlMainToolbar = new QFrame(right);
    pnlMainToolbar->setObjectName(QStringLiteral("pnlMainToolbar"));
    auto* barLayout = new QHBoxLayout(pnlMainToolbar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    const auto tool = [this, barLayout](const char* AName, const QString& ACaption) {
        QToolButton* b = TJxcListFrameParts::NewToolButton(pnlMainToolbar, AName, ACaption);
        barLayout->addWidget(b);
        return b;
    };
    btnBaseRefresh1 = tool("btnBaseRefresh1", QStringLiteral("刷新"));
    btnAddSalesCollection = tool("btnAddSalesCollection", QStringLiteral("销售收款"));
    btnAddPurchasePayment = tool("btnAddPurchasePayment", QStringLiteral("采购付款"));
    btnAddOtherIn = tool("btnAddOtherIn", QStringLiteral("其它收入"));
    btnAddOtherOut = tool("btnAddOtherOut", QStringLiteral("其它支出"));
    barLayout->addStretch(1);
    btnClose1 = tool("btnClose1", QStringLiteral("关闭返回"));
    TLayoutUtils::SetToolBarAsMaster(pnlMainToolbar);
    rightLayout->addWidget(pnlMainToolbar);

    pnlSummary = new QFrame(right);
    pnlSummary->setObjectName(QStringLiteral("pnlSummary"));
    // The summary keeps this height, and the tabs, added with a stretch of 1, take up the rest
    // when the form grows.
    pnlSummary->setFixedHeight(150);
    auto* summaryLayout = new QVBoxLayout(pnlSummary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    frmListView = new TJxcFrameAccountChangeSummaryMemo(pnlSummary);
    summaryLayout->addWidget(frmListView);
    rightLayout->addWidget(pnlSummary);

    PageControlDetails2 = new QTabWidget(right);
    PageControlDetails2->setObjectName(QStringLiteral("PageControlDetails2"));
    TLayoutUtils::SetPageControlDetailsStyles(PageControlDetails2);
    // The action serves as a callback: the lists receive it in FAction_AfterModify, and triggering
    // it recalculates the summary without reloading any list. It must exist before sheet is first
    // called, because sheet copies the pointer into the frame.
    ActionEvent_AfterDetailModify = new QAction(this);
    ActionEvent_AfterDetailModify->setObjectName(QStringLiteral("ActionEvent_AfterDetailModify"));
    connect(
        ActionEvent_AfterDetailModify, &QAction::triggered, this, [this] { frmListView->RefreshSummary(); });
    const auto sheet
        = [this](const char* AName, const QString& ACaption, TJxcFrameAccountChangeGrid0* AFrame) {
              auto* page = new QWidget;
              page->setObjectName(QLatin1String(AName));
              auto* layout = new QVBoxLayout(page);
              layout->setContentsMargins(0, 0, 0, 0);
              // The frames are created without a parent; from here the page owns the frame, and
              // the tab control takes over the page through addTab.
              AFrame->setParent(page);
              layout->addWidget(AFrame);
              AFrame->FAction_AfterModify = ActionEvent_AfterDetailModify;
              PageControlDetails2->addTab(page, ACaption);
              return page;
          };
    frmGrid1 = new TJxcFrameAccountChangeGrid1_SalesCollection;
    frmGrid2 = new TJxcFrameAccountChangeGrid2_PurchasePayment;
    frmGrid3 = new TJxcFrameAccountChangeGrid3_OtherMoneyIn;
    frmGrid4 = new TJxcFrameAccountChangeGrid4_OtherMoneyOut;
    // The tabs must stand in the same order as the frames in Lists(), because btnBaseRefresh1Click
    // uses the index of the current tab to pick a frame from that list. A tab moved or inserted
    // here needs the same change there.
    Sheet1 = sheet("Sheet1", QStringLiteral("销售收款"), frmGrid1);
    Sheet2 = sheet("Sheet2", QStringLiteral("采购付款"), frmGrid2);
    Sheet3 = sheet("Sheet3", QStringLiteral("其它收入"), frmGrid3);
    Sheet4 = sheet("Sheet4", QStringLiteral("其它支出"), frmGrid4);
    PageControlDetails2->setCurrentIndex(0);
    rightLayout->addWidget(PageControlDetails2, 1);
    splitter->addWidget(right);
    TJxcModuleFormLayout::Finish(splitter);

    connect(btnRefreshGroup, &QPushButton::clicked, this, &TJxcFormAccountChange::btnRefreshGroupClick);
    connect(btnBaseRefresh1, &QToolButton::clicked, this, &TJxcFormAccountChange::btnBaseRefresh1Click);
    connect(btnAddSalesCollection, &QToolButton::clicked, this,
        &TJxcFormAccountChange::btnAddSalesCollectionClick);
    connect(btnAddPurchasePayment, &QToolButton::clicked, this,
        &TJxcFormAccountChange::btnAddPurchasePaymentClick);
    connect(btnAddOtherIn, &QToolButton::clicked, this, &TJxcFormAccountChange::btnAddOtherInClick);
    connect(btnAddOtherOut, &QToolButton::clicked, this, &TJxcFormAccountChange::btnAddOtherOutClick);
    connect(btnClose1, &QToolButton::clicked, this, &TJxcFormAccountChange::btnClose1Click);
}

TJxcFormAccountChange::~TJxcFormAccountChange() = default;

QList<TJxcFrameAccountChangeGrid0*> TJxcFormAccountChange::Lists() const
{
    // The position in this list equals the tab index, 0 for sales collections up to 3 for other
    // expenses.
    return {frmGrid1, frmGrid2, frmGrid3, frmGrid4};
}

void TJxcFormAccountChange::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    // A tab is closed from the tab strip.
    btnClose1->setVisible(!IsMdiChild());
    // Called directly so that the first load also happens when the form is merely shown; the
    // IsFirstActive test keeps a further activation from loading again.
    FormActivate();
}

void TJxcFormAccountChange::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    // Cleared before the load starts, so an activation that arrives during it does not start a
    // second one.
    IsFirstActive = false;
    frmTree->BuildTree();
    // Selecting marks the item in the tree, while trigger() below emits the signal that loads the
    // records.
    frmTree->SetSelectedMenuItem(menuDateTime_Today);
    menuDateTime_Today->trigger();
}

void TJxcFormAccountChange::menuDateTime_TodayClick(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    // When the item yields no period, the summary and the lists keep what they show.
    if (!frmTree->Get_SS_EE(AItem, SS, EE))
        return;
    frmListView->DoSummary_ByDateTime(SS, EE);
    // All four lists are given the period, not just the visible one, so changing tabs never shows
    // records of another period.
    for (TJxcFrameAccountChangeGrid0* list : Lists())
        list->LoadRecords_ByDateTime(SS, EE);
}

void TJxcFormAccountChange::btnBaseRefresh1Click()
{
    frmListView->RefreshSummary();
    // value() gives null for an index outside the list, such as the -1 of a tab control without a
    // current tab, hence the test. Only the visible list is closed first; the loop below then
    // reopens all four.
    if (auto* current = Lists().value(PageControlDetails2->currentIndex()))
        current->CloseDataSetAndDelay100ms();
    for (TJxcFrameAccountChangeGrid0* list : Lists())
        list->ReopenDataSet_Last();
}

void TJxcFormAccountChange::btnRefreshGroupClick()
{
    // Only the tree is rebuilt; the period, the summary and the lists are left alone.
    frmTree->RebuildTree();
}

void TJxcFormAccountChange::btnAddSalesCollectionClick()
{
    // The tab comes to the front only after a record was added; a cancelled entry leaves the user
    // on the current one.
    if (frmGrid1->Sub_AddRecord_SalesIn())
        PageControlDetails2->setCurrentWidget(Sheet1);
}

void TJxcFormAccountChange::btnAddPurchasePaymentClick()
{
    if (frmGrid2->Sub_AddRecord_PurchaseOut())
        PageControlDetails2->setCurrentWidget(Sheet2);
}

void TJxcFormAccountChange::btnAddOtherInClick()
{
    // This call returns a number rather than a bool, and only one above 0 counts as added.
    if (frmGrid3->Sub_AddRecord_OtherIn() > 0)
        PageControlDetails2->setCurrentWidget(Sheet3);
}

void TJxcFormAccountChange::btnAddOtherOutClick()
{
    if (frmGrid4->Sub_AddRecord_OtherOut() > 0)
        PageControlDetails2->setCurrentWidget(Sheet4);
}

void TJxcFormAccountChange::btnClose1Click()
{
    // Ends the exec() started in ShowAsResizable.
    done(QDialog::Rejected);
}

void TJxcFormAccountChange_UI::ShowAsResizable(QWidget* AOwner)
{
    TJxcFormAccountChange form(AOwner);
    // A module tab deletes itself on close; this one lives on the stack.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.SetFormAsSizeable_1300x700();
    // Blocks until the form is closed; the form is then destroyed on return, and no result is
    // passed to the caller.
    form.exec();
}
