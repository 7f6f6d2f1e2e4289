/*
 * Shows an order as a report preview, with a toolbar for output and a tree for the template's
 * settings. Show_ByKind creates the window, Init_ByID opens the order's data, builds the tree and
 * draws the report, and the window then runs modally. A click in the tree runs the action kept for
 * that row in m_actions; most actions let a dialog change the active template and then go through
 * SaveAndRebuild, which stores the settings and renews both tree and report. FConfigRef points at
 * the configuration inside the report, so dialogs, tree and preview work on the same settings.
 * Register hands the openers to the document screens.
 */
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"

#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/stock_reports/screens/DlgFrx.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"

#include "app/Sys.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxcformorderfrx {

// The texts are raw bytes of the source literals; Init_ByID decodes them with fromUtf8, which the
// Chinese captions need.
struct TKindText {
    const char* Caption;
    const char* Button;
};

TKindText TextsOf(TJxcReportOrderKind AKind)
{
    switch (AKind) {
    case rkSales:
        return {"打印销售单\\发货单\\送货单", "选择销售单模板"};
    case rkPurchase:
        return {"打印采购单", "选择采购单模板"};
    case rkQuotation:
        return {"打印报价单", "选择报价单模板"};
    case rkReturn:
        return {"打印退货单", "选择退货单模板"};
    case rkSalesStockOut:
        return {"打印出库单", "选择出库单模板"};
    }
    // Reached only for a value outside the listed kinds; the empty strings keep both pointers
    // valid for the caller.
    return {"", ""};
}

// Buttons appear from left to right in the order of the calls. The name goes through QLatin1String
// and must therefore be plain ASCII, while the caption is a ready QString.
QToolButton* Tool(QWidget* AParent, QHBoxLayout* ALayout, const char* AName, const QString& AText)
{
    auto* b = new QToolButton(AParent);
    b->setObjectName(QLatin1String(AName));
    b->setText(AText);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(28);
    ALayout->addWidget(b);
    return b;
}

} // namespace jxcformorderfrx

namespace jff = jxcformorderfrx;

TJxcFormOrderFrx::TJxcFormOrderFrx(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    resize(1200, 700);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pnlToolbar"));
    toolbar->setFixedHeight(38);
    auto* tb = new QHBoxLayout(toolbar);
    tb->setContentsMargins(6, 4, 6, 4);
    lblZoom = new QLabel(QStringLiteral("缩放：100%"), toolbar);
    tb->addWidget(lblZoom);
    btnZoomIn = jff::Tool(toolbar, tb, "btnZoomIn", QStringLiteral("放大"));
    btnZoomOut = jff::Tool(toolbar, tb, "btnZoomOut", QStringLiteral("缩小"));
    btnZoomNo = jff::Tool(toolbar, tb, "btnZoomNo", QStringLiteral("复位"));
    btnSaveAsJpg = jff::Tool(toolbar, tb, "btnSaveAsJpg", QStringLiteral("保存图片"));
    btnCopyAsJpg = jff::Tool(toolbar, tb, "btnCopyAsJpg", QStringLiteral("复制图片"));
    btnPrint = jff::Tool(toolbar, tb, "btnPrint", QStringLiteral("立即打印"));
    btnPrintMore = jff::Tool(toolbar, tb, "btnPrintMore", QStringLiteral("更多操作"));
    // The stretch takes the free width and pushes the close button to the right end.
    tb->addStretch(1);
    btnClose = jff::Tool(toolbar, tb, "btnClose", QStringLiteral("关闭返回"));
    TControlHelper::SetAlign(toolbar, alTop);

    auto* left = new QWidget(this);
    left->setFixedWidth(220);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(4, 4, 4, 4);
    btnSelectTemplate = new QPushButton(left);
    btnSelectTemplate->setObjectName(QStringLiteral("btnSelectTemplate"));
    lv->addWidget(btnSelectTemplate);
    tvMenu = new QTreeWidget(left);
    tvMenu->setObjectName(QStringLiteral("tvMenu"));
    tvMenu->header()->hide();
    // The user cannot fold or unfold rows, so BuildMenuTree has to expand the whole tree itself
    // each time.
    tvMenu->setItemsExpandable(false);
    tvMenu->setRootIsDecorated(false);
    lv->addWidget(tvMenu);
    TControlHelper::SetAlign(left, alLeft);

    frmReport = new TFrameOrderReport(this);
    TControlHelper::SetAlign(frmReport, alClient);
    // A pointer into the report that frmReport holds, not an object of its own; it is valid as
    // long as the frame is.
    FConfigRef = &frmReport->Report.FConfig;
    // The settings have to be loaded before Init_ByID, which asks for the active template to build
    // the tree.
    FConfigRef->LoadFromDB();

    PopupMenu_MorePrint = new QMenu(this);
    PopupMenu_MorePrint->addAction(
        QStringLiteral("立即打印"), this, [this] { frmReport->Sub_SelectPrinterAndPrint(); });
    PopupMenu_MorePrint->addSeparator();
    // The entries with a price mode redraw the report before and after their output, while the
    // plain print entry above uses the pages as they are.
    PopupMenu_MorePrint->addAction(QStringLiteral("立即打印 （价格、金额显示为空白）"), this,
        [this] { Sub_Print_ByPriceMode(pmBlankPrice); });
    PopupMenu_MorePrint->addAction(QStringLiteral("立即打印 （价格、金额显示为0.00）"), this,
        [this] { Sub_Print_ByPriceMode(pmZeroPrice); });
    PopupMenu_MorePrint->addSeparator();
    PopupMenu_MorePrint->addAction(QStringLiteral("保存图片 （价格、金额显示为空白）"), this,
        [this] { Sub_SaveJpg_ByPriceMode(pmBlankPrice); });
    PopupMenu_MorePrint->addAction(QStringLiteral("保存图片 （价格、金额显示为0.00）"), this,
        [this] { Sub_SaveJpg_ByPriceMode(pmZeroPrice); });
    PopupMenu_MorePrint->addSeparator();
    PopupMenu_MorePrint->addAction(QStringLiteral("复制图片 （价格、金额显示为空白）"), this,
        [this] { Sub_CopyJpg_ByPriceMode(pmBlankPrice); });
    PopupMenu_MorePrint->addAction(QStringLiteral("复制图片 （价格、金额显示为0.00）"), this,
        [this] { Sub_CopyJpg_ByPriceMode(pmZeroPrice); });

    // The caption is read back from the preview after each step instead of being computed here, so
    // it shows the zoom the preview really took.
    connect(btnZoomIn, &QToolButton::clicked, this, [this] {
        frmReport->Preview1->ZoomIn();
        RefreshZoomCaption();
    });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] {
        frmReport->Preview1->ZoomOut();
        RefreshZoomCaption();
    });
    connect(btnZoomNo, &QToolButton::clicked, this, [this] {
        frmReport->Preview1->ZoomReset();
        RefreshZoomCaption();
    });
    connect(btnSaveAsJpg, &QToolButton::clicked, this, [this] {
        (void)frmReport->Sub_SaveJpgToFile(); // a refusal is told inside
    });
    connect(btnCopyAsJpg, &QToolButton::clicked, this, [this] { frmReport->Sub_CopyJpgToClipboard(); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { frmReport->Sub_SelectPrinterAndPrint(); });
    // The point below the button's lower left corner is turned into screen coordinates, which
    // popup expects.
    connect(btnPrintMore, &QToolButton::clicked, this,
        [this] { PopupMenu_MorePrint->popup(btnPrintMore->mapToGlobal(QPoint(0, btnPrintMore->height()))); });
    connect(btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(btnSelectTemplate, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
    connect(tvMenu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* AItem) { RunNode(AItem); });
}

TJxcFormOrderFrx::~TJxcFormOrderFrx() = default;

// Sets the order kind first, then opens the data by that kind, and only then builds the tree and
// draws the report. Returns false when the stock-out order cannot be opened; the caller must then
// not show the window, as it has neither tree nor report.
bool TJxcFormOrderFrx::Init_ByID(TJxcReportOrderKind AKind, int AID)
{
    FOrderID = AID;
    frmReport->Report.SetOrderKind(AKind);
    const jff::TKindText t = jff::TextsOf(AKind);
    setWindowTitle(QString::fromUtf8(t.Caption));
    btnSelectTemplate->setText(QString::fromUtf8(t.Button));
    TOrderReport& r = frmReport->Report;
    switch (AKind) {
    case rkSales:
        r.OpenDataSet_BySalesID(AID);
        break;
    case rkPurchase:
        r.OpenDataSet_ByPurchaseID(AID);
        break;
    case rkQuotation:
        r.OpenDataSet_ByQuotationID(AID);
        break;
    case rkReturn:
        r.OpenDataSet_ByReturnID(AID);
        break;
    case rkSalesStockOut:
        // This is the one open call whose result decides whether the window appears.
        if (!r.OpenDataSet_ByStockOutID(AID))
            return false;
        break;
    }
    BuildMenuTree();
    Sub_ShowReport();
    return true;
}

// Finds a row by its full text at any depth and gives the first match, or null. Rows that carry a
// value change their text with it: a top margin of 5 is found as "上：5毫米", not as "上".
QTreeWidgetItem* TJxcFormOrderFrx::FindNode(const QString& AText) const
{
    const QList<QTreeWidgetItem*> found = tvMenu->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void TJxcFormOrderFrx::RunNode(QTreeWidgetItem* ANode)
{
    // A copy runs: an action that builds the tree again drops the stored one.
    const std::function<void()> action = m_actions.value(ANode);
    // Group headings and spacer rows have no entry in m_actions, so value() returns an empty
    // function and the click does nothing.
    if (action)
        action();
}

// Rebuilds every row from the active template, so captions and ticks show the current values.
// m_actions is keyed by item pointers and is cleared together with the tree; an old key left
// behind could match a new item created at the same address. Without an active template the tree
// stays empty.
void TJxcFormOrderFrx::BuildMenuTree()
{
    tvMenu->clear();
    m_actions.clear();
    TFrxConfig_Template* T = frmReport->GetActiveTemplateConfig();
    if (!T)
        return;
    // Puts an empty row before each group except the first: after one group the tree holds one
    // top-level row, and adding a second makes three.
    auto top = [this](const QString& AText) {
        if (tvMenu->topLevelItemCount() > 0)
            tvMenu->addTopLevelItem(new QTreeWidgetItem(QStringList {QString()}));
        auto* n = new QTreeWidgetItem(QStringList {AText});
        tvMenu->addTopLevelItem(n);
        return n;
    };
    auto child = [this](QTreeWidgetItem* AParent, const QString& AText, std::function<void()> AAction) {
        auto* n = new QTreeWidgetItem(AParent, QStringList {AText});
        m_actions.insert(n, std::move(AAction));
        return n;
    };
    // Wraps a settings dialog into a row's action: saving and rebuilding follow only when the
    // dialog returns true. ADialog is copied into the inner lambda because the action runs long
    // after this call's argument is gone.
    auto onConfirm = [this](const std::function<bool(TFrxConfig_Template&)>& ADialog) {
        return [this, ADialog] {
            // Looked up at the click, not captured when the tree was built, so the dialog edits
            // the template that is active now.
            TFrxConfig_Template* t = frmReport->GetActiveTemplateConfig();
            if (t && ADialog(*t))
                SaveAndRebuild();
        };
    };
    // The dialog stores the form's settings with its heading and logos, so
    // it stays open on a refusal; the heading then becomes the program's.
    auto company = [this](bool AAtFooter) {
        TFrxConfig_Template* t = frmReport->GetActiveTemplateConfig();
        if (!t
            || !TDlgFrxCompany_UI::Show(
                this, *t,
                [this, t](const std::array<QByteArray, 5>& ALogos, QString& AError) {
                    return FConfigRef->SaveToDB_WithCompany(t->ShownActiveCompanyRecord(), ALogos, &AError);
                },
                AAtFooter))
            return;
        // The dialog has already stored everything through the callback, so SaveAndRebuild is not
        // used here. What remains is to copy the heading to the program-wide values and redraw.
        const TFrxCompanyRecord r = t->ShownActiveCompanyRecord();
        if (Sys()) {
            Sys()->CompanyName = r.CompanyName;
            Sys()->CompanyAddr = r.CompanyAddr;
            Sys()->CompanyTel = r.CompanyTel;
        }
        BuildMenuTree();
        Sub_ShowReport();
    };
    QTreeWidgetItem* n = top(T->TemplateName);
    child(n, QStringLiteral("公司信息及条款"), [company] { company(false); });
    // A list with a single band offers no choice. With one title band and three friend bands the
    // group appears with just the friend row.
    if (T->FTitleBands.size() > 1 || T->FFriendBands.size() > 1) {
        n = top(QStringLiteral("子模板"));
        // Serves both band lists through member pointers: AField is the stored choice that gets
        // written, AActive tells which band the report really uses.
        auto bands = [this, child, n, T](TBandList& AList, int TFrxConfig_Template::*AField,
                         int (TFrxConfig_Template::*AActive)() const) {
            // The row is created with an empty action, which the insert below replaces under the
            // same key.
            QTreeWidgetItem* c = child(n, AList.GetBandTitle((T->*AActive)()), nullptr);
            m_actions.insert(c, [this, &AList, AField, AActive] {
                QMenu menu(this);
                TFrxConfig_Template* t = frmReport->GetActiveTemplateConfig();
                for (const TBand& b : AList) {
                    QAction* a = menu.addAction(b.BandTitle);
                    a->setCheckable(true);
                    // The tick sits on the band the report uses, also when the stored one is gone.
                    a->setChecked(b.BandID == (t->*AActive)());
                    a->setData(b.BandID);
                }
                // exec returns null when the menu is dismissed, and then nothing is changed or
                // saved.
                if (QAction* chosen = menu.exec(QCursor::pos())) {
                    t->*AField = chosen->data().toInt();
                    SaveAndRebuild();
                }
            });
        };
        if (T->FTitleBands.size() > 1)
            bands(T->FTitleBands, &TFrxConfig_Template::TitleBandID, &TFrxConfig_Template::ActiveTitleBandID);
        if (T->FFriendBands.size() > 1)
            bands(T->FFriendBands, &TFrxConfig_Template::FriendBandID,
                &TFrxConfig_Template::ActiveFriendBandID);
    }
    n = top(QStringLiteral("纸张大小"));
    bool marked = false;
    const TStandardPaperList& papers = frmReport->Report.FStandardPaperList;
    for (const TStandardPaper& p : papers.Items()) {
        // Small papers are offered only to small-label templates and the other papers only to the
        // rest.
        if (p.IsSmallPaper() != T->IsSmallLabel)
            continue;
        // The ID is copied for the action, since the loop's reference is gone when the row is
        // clicked.
        const int id = p.PaperID;
        QTreeWidgetItem* c = child(n, p.PaperNameWithSize(), [this, id] {
            TFrxConfig_Template* t = frmReport->GetActiveTemplateConfig();
            if (t && frmReport->Report.FStandardPaperList.IsExistPaperID(id)) {
                t->PaperID = id;
                SaveAndRebuild();
            }
        });
        c->setCheckState(0, id == T->PaperID ? Qt::Checked : Qt::Unchecked);
        // Remembers whether one of the listed papers carries the tick; if none does, the custom
        // row gets it.
        marked |= id == T->PaperID;
    }
    // The format 'g' with 10 digits drops trailing zeros: a width of 241.0 and a height of 93.10
    // give "自定义(241*93.1)".
    QTreeWidgetItem* custom = child(n,
        QStringLiteral("自定义(%1*%2)")
            .arg(QString::number(T->PaperCustomWidth, 'g', 10),
                QString::number(T->PaperCustomHeight, 'g', 10)),
        onConfirm([this](TFrxConfig_Template& t) {
            if (!TDlgFrxPaperCustomSize_UI::Show(this, t))
                return false;
            // Set only after the size was confirmed, so a cancelled dialog leaves the chosen paper
            // in force. No listed paper with another ID matches 0, and the tick moves to the
            // custom row.
            t.PaperID = 0;
            return true;
        }));
    custom->setCheckState(0, marked ? Qt::Unchecked : Qt::Checked);
    n = top(QStringLiteral("页面边距"));
    // The values are copied for the captions only; the dialog works on the template itself. Name
    // tells the dialog which of the four rows was clicked.
    const struct {
        const char* Name;
        const char* Caption;
        double Value;
    } margins[] = {{"popMarginTop", "上：%1毫米", T->ReportMargin_TopMM},
        {"popMarginLeft", "左：%1毫米", T->ReportMargin_LeftMM},
        {"popMarginRight", "右：%1毫米", T->ReportMargin_RightMM},
        {"popMarginBottom", "下：%1毫米", T->ReportMargin_BottomMM}};
    for (const auto& m : margins) {
        const QString name = QLatin1String(m.Name);
        child(n, QString::fromUtf8(m.Caption).arg(QString::number(m.Value, 'g', 10)),
            onConfirm([this, name](TFrxConfig_Template& t) {
                double width = 0, height = 0;
                // Fills width and height from the current paper, so the call must come before the
                // dialog that receives them.
                t.PaperSizeMM(frmReport->Report.FStandardPaperList, width, height);
                // The margins are passed as top, right, left, bottom, which differs from the row
                // order above; all are doubles, so the compiler would not notice a swap.
                return TDlgFrxPageMargins_UI::Show(this, t.ReportMargin_TopMM, name, t.ReportMargin_RightMM,
                    t.ReportMargin_LeftMM, t.ReportMargin_BottomMM, width, height);
            }));
    }
    n = top(QStringLiteral("表格"));
    child(n, QStringLiteral("表格宽度\\标题"), onConfirm([this](TFrxConfig_Template& t) {
        // The dialog lists the columns as the last build left them.
        frmReport->Sub_ShowReport();
        // Without a built report there are no columns to list; the action then counts as cancelled
        // and nothing is saved.
        return t.FReport
            && TDlgFrxGridWidth_UI::Show(
                this, *t.FReport, t, t.MostColumnWidthCM(frmReport->Report.FStandardPaperList));
    }));
    child(n, QStringLiteral("表格高度\\空行"), onConfirm([this](TFrxConfig_Template& t) {
        return TDlgFrxGridHeight_UI::Show(this, t.GridHeaderHeightCM, t.SpaceRowCount, t.GridFooterHeightCM,
            t.GridMasterHeightCM, t.MostRowHeightCM(frmReport->Report.FStandardPaperList));
    }));
    n = top(QStringLiteral("其它"));
    child(n, QStringLiteral("显示隐藏"),
        onConfirm([this](TFrxConfig_Template& t) { return TDlgFrxComponentVisible_UI::Show(this, t); }));
    // Opens the same company dialog as the first group, with the flag for the footer set.
    child(n, QStringLiteral("底部备注条款"), [company] { company(true); });
    tvMenu->expandAll();
}

// Stores the settings and then renews tree and report, also after a refused save, so that both
// show what is really in force. It is usually called from a row's own action, and clearing the
// tree deletes that row; code that follows it must not touch the clicked item.
void TJxcFormOrderFrx::SaveAndRebuild()
{
    QString error;
    if (!FConfigRef->SaveToDB(&error)) {
        // The form goes on with what is stored, not with the refused change.
        FConfigRef->LoadFromDB();
        Ui().MessageBoxFor(this, QStringLiteral("报表设置保存失败！\n%1").arg(error), QStringLiteral("提示"),
            MsgFlags::IconStop);
    }
    BuildMenuTree();
    Sub_ShowReport();
}

// Offers the templates of the current order kind in a menu below the button and ticks the active
// one.
void TJxcFormOrderFrx::ChooseTemplate()
{
    QMenu menu(this);
    const TFrxConfig_Template* active = frmReport->GetActiveTemplateConfig();
    for (const auto& t : FConfigRef->FTemplateList) {
        if (t->OrderKind != OrderKind())
            continue;
        QAction* a = menu.addAction(t->TemplateName);
        a->setCheckable(true);
        // Compares addresses, not names, so two templates with the same name are not both ticked.
        a->setChecked(t.get() == active);
        a->setData(t->TemplateID);
    }
    QAction* chosen = menu.exec(btnSelectTemplate->mapToGlobal(QPoint(0, btnSelectTemplate->height())));
    if (!chosen)
        return;
    if (OrderKind() == rkSales)
        FConfigRef->FGeneral.SalesTemplateID = chosen->data().toInt();
    else if (OrderKind() == rkPurchase)
        FConfigRef->FGeneral.PurchaseTemplateID = chosen->data().toInt();
    SaveAndRebuild();
}

void TJxcFormOrderFrx::RefreshZoomCaption()
{
    // The cast drops a fraction: a zoom of 112.5 would show as 112%.
    lblZoom->setText(QStringLiteral("缩放：%1%").arg(int(frmReport->Preview1->Zoom())));
}

// Draws the report in the given price mode, runs the action on those pages, then returns to normal
// prices and draws again. AAction has to finish its output before it returns, because the pages
// are rebuilt right after it.
void TJxcFormOrderFrx::WithPriceMode(TPriceMode AMode, const std::function<void()>& AAction)
{
    frmReport->Report.FPriceMode = AMode;
    Sub_ShowReport();
    AAction();
    frmReport->Report.FPriceMode = pmNormal;
    Sub_ShowReport();
}

void TJxcFormOrderFrx::Sub_Print_ByPriceMode(TPriceMode AMode)
{
    // The same print call as the toolbar button; only the pages built beforehand differ.
    WithPriceMode(AMode, [this] { frmReport->Sub_SelectPrinterAndPrint(); });
}

void TJxcFormOrderFrx::Sub_SaveJpg_ByPriceMode(TPriceMode AMode)
{
    WithPriceMode(AMode, [this] {
        (void)frmReport->Sub_SaveJpgToFile(); // a refusal is told inside
    });
}

void TJxcFormOrderFrx::Sub_CopyJpg_ByPriceMode(TPriceMode AMode)
{
    // The picture is drawn from the prepared pages, not from the screen,
    // so no waiting for the preview to paint is needed.
    WithPriceMode(AMode, [this] { frmReport->Sub_CopyJpgToClipboard(); });
}

// ---- openers ----

void TJxcFormOrderFrx_UI::Show_ByKind(QWidget* AOwner, TJxcReportOrderKind AKind, int AID)
{
    TJxcFormOrderFrx form(AOwner);
    // On false the form is destroyed without having been shown.
    if (!form.Init_ByID(AKind, AID))
        return;
    // Adds the maximized flag to the present state, so other state flags are kept.
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
}

void TJxcFormOrderFrx_UI::Show_BySalesID(QWidget* AOwner, int ASalesID)
{
    Show_ByKind(AOwner, rkSales, ASalesID);
}

void TJxcFormOrderFrx_UI::Show_ByPurchaseID(QWidget* AOwner, int APurchaseID)
{
    Show_ByKind(AOwner, rkPurchase, APurchaseID);
}

void TJxcFormOrderFrx_UI::Show_ByQuotationID(QWidget* AOwner, int AQuotationID)
{
    Show_ByKind(AOwner, rkQuotation, AQuotationID);
}

void TJxcFormOrderFrx_UI::Show_ByReturnID(QWidget* AOwner, int AReturnID)
{
    Show_ByKind(AOwner, rkReturn, AReturnID);
}

void TJxcFormOrderFrx_UI::Show_ByStockOutID(QWidget* AOwner, int AOutID)
{
    Show_ByKind(AOwner, rkSalesStockOut, AOutID);
}

// Gives the document screens plain function pointers for printing, so they need not know this
// window. Stock-out orders get no hook of their own here; Show_ByKind, set as the general opener,
// takes the kind as an argument and covers them as well.
void TJxcOrderFrxSetup::Register()
{
    JxcSalesGridHooks().PrintOrder = &TJxcFormOrderFrx_UI::Show_BySalesID;
    JxcQuotationReturnHooks().PrintQuotation = &TJxcFormOrderFrx_UI::Show_ByQuotationID;
    JxcQuotationReturnHooks().PrintReturn = &TJxcFormOrderFrx_UI::Show_ByReturnID;
    JxcPurchaseGridHooks().PrintOrder = &TJxcFormOrderFrx_UI::Show_ByPurchaseID;
    TJxcOrderPrint::SetOpener(&TJxcFormOrderFrx_UI::Show_ByKind);
}
