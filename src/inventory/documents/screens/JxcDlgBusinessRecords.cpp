/*
 * Opens modal windows that show the records related to one friend, order, goods, production,
 * account or reason, or a whole kind of record, as one or more tabs. A registry maps list class
 * names to factories, and a factory makes a list, loads it and returns null when it cannot. The
 * entry points look up their subject, build a title and a set of pages, and hand both to one
 * routine that makes the window, adds the pages that could be made, styles them and runs the
 * window until it closes. The link between a page and its list is a string, so registration has to
 * come before the first window. Installing does that registration and then connects the right
 * menus, the goods dialog, the talk list and the line editor to these windows.
 */
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"

#include "app/Procedure.h"
#include "inventory/documents/model/JxcBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcDlgSelectFriendAddress.h"
#include "inventory/screens/JxcFriendImageUtils.h"
#include "ui/GridMenus.h"
#include "utils/widgets/ControlHelper.h"

#include <QHash>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace jxcdlgbusinessrecords_detail {

using L = TJxcRecordsLoad;

// The one registry behind registering, creating and showing pages. It is handed out by reference,
// so an insert or remove through it is seen by the next window opened.
QHash<QString, TJxcBusinessRecordsPages::TFactory>& Factories()
{
    // Being local to the function, the table is built on the first call, so a registration made
    // while the program is still starting finds it ready.
    static QHash<QString, TJxcBusinessRecordsPages::TFactory> factories;
    return factories;
}

// How the pages of one window look beyond their load.
struct Look {
    bool HideTools = false; // every tool button but refresh and tools
    bool LookOnly = false; // no double click, no right menu
    QString Blue; // columns drawn blue
    QString BlueTitled; // one column drawn blue, its title too
};

// One page of an operation; a page with its own look ignores the window's.
struct Page {
    QString FrameClass;
    QString Caption;
    L Load;
    // Unset, the page takes the window's look. A set value replaces that look as a whole, not
    // field by field, so a page that also wants the window's colours must start from a copy of it.
    std::optional<Look> Own = std::nullopt;
};

Look ToolsHidden()
{
    Look look;
    look.HideTools = true;
    return look;
}

// The line editor's look: no commands, the goods names blue.
Look LookOnly(const QString& ABlue)
{
    Look look;
    look.LookOnly = true;
    look.Blue = ABlue;
    return look;
}

// Runs after the factory has made and loaded the page. Each setting is applied only when asked
// for, so a default look leaves the list as its class made it.
void Style(QWidget* AFrame, const Look& ALook)
{
    // The cast gives null for a page that is not a data grid, and such a page is left untouched.
    auto* grid = qobject_cast<TBaseFrameDataGrid*>(AFrame);
    if (!grid)
        return;
    if (ALook.HideTools)
        grid->HideToolButtons_HoldToolsBox();
    if (ALook.LookOnly) {
        // These flags stop the opening of further windows or commands from the list; the tool
        // buttons are a separate matter, governed by HideTools.
        grid->FAllowDoubleClick = false;
        grid->FAllowRightMenu = false;
    }
    // Blue may hold several column names separated by commas, such as "GoodsName,ProductName".
    if (!ALook.Blue.isEmpty())
        grid->SetColumnTextColor_Blue(ALook.Blue);
    if (!ALook.BlueTitled.isEmpty())
        grid->SetColumnTextAndTitleColor_Blue(ALook.BlueTitled);
}

// The window with its pages, shown; false (nothing shown) without a subject.
// AKindIcon: the window shows the friend's kind as its icon.
bool Show(QWidget* AOwner, const QString& ACaption, const QList<Page>& APages, const TJxcRecordsArgs& AArgs,
    int AFriendID = 0, const Look& ALook = {}, bool AKindIcon = false)
{
    // The window lives on the stack. Its pages are its children, so they are destroyed with it
    // when this function returns.
    TJxcDlgBusinessRecords dlg(AOwner);
    // A friend key of 0 means that the window is not about a friend, and the lookup is skipped. A
    // positive key that finds nobody ends here, before a page is made.
    if (AFriendID > 0 && !dlg.Init_ByFriendID(AFriendID))
        return false;
    // FFriend is set by Init_ByFriendID alone, so asking for the icon without giving a friend key
    // has no effect.
    if (AKindIcon && dlg.FFriend)
        dlg.UpdateFormIcon_ByFriendKind(dlg.FFriend->FriendKind);
    dlg.setWindowTitle(ACaption);
    // A page without a factory, or whose load is refused, is left out and the others keep their
    // order: if the second of three fails, two tabs appear. Frames().last() is the page just made,
    // because CreateOneBusinessFrame appends only on success.
    for (const Page& p : APages)
        if (dlg.CreateOneBusinessFrame(p.FrameClass, p.Caption, p.Load, AArgs))
            Style(dlg.Frames().last(), p.Own.value_or(ALook));
    // Blocks until the user closes the window. The true that follows says that the window was
    // shown, not that its pages could be made.
    dlg.ShowPages();
    return true;
}

// Gives null for a key of 0 or below, when there is no friend list, and for a key the list does
// not hold. The record is borrowed from the list, so callers must not delete it.
const TJxcFriend* Friend(int AFriendID)
{
    return AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
}

// An unknown friend reaches the text routine as null; the callers here check Friend first, so they
// do not depend on what it answers for that.
QString FriendText(int AFriendID)
{
    return TJxcBusinessRecordsText::FriendText(Friend(AFriendID));
}

// These strings serve both as registry keys in RegisterOwnLists and as page class names in the
// entry points. Changing a name in one place only would make the page disappear without an error.
const QString Collection = QStringLiteral("TJxcFrameAccountChangeGrid1_SalesCollection");
const QString Payment = QStringLiteral("TJxcFrameAccountChangeGrid2_PurchasePayment");
const QString OtherIn = QStringLiteral("TJxcFrameAccountChangeGrid3_OtherMoneyIn");
const QString OtherOut = QStringLiteral("TJxcFrameAccountChangeGrid4_OtherMoneyOut");

// The order is read for the window title and to prove that it exists; the page fetches its own
// rows by the key in the args. An order that cannot be read gives false and no window.
bool BySales(
    QWidget* AOwner, int ASalesID, const QString& APrefix, const QList<Page>& APages, const Look& ALook = {})
{
    TJxcSales sales;
    // A key of 0 or below is refused before the database is asked.
    if (ASalesID <= 0 || !sales.LoadFromDB_BySalesID(ASalesID))
        return false;
    const QString text = TJxcBusinessRecordsText::SalesText(sales);
    // The args hold the order key and an empty text. The 0 after them says that the window has no
    // friend, though the order itself may concern one.
    return Show(AOwner, APrefix.isEmpty() ? text : APrefix + text, APages, {ASalesID, {}}, 0, ALook);
}

// The purchase counterpart of BySales, with the same steps; the key in the args is now a purchase
// key, so the pages must ask for L::ByPurchaseID.
bool ByPurchase(QWidget* AOwner, int APurchaseID, const QString& APrefix, const QList<Page>& APages,
    const Look& ALook = {})
{
    TJxcPurchase purchase;
    if (APurchaseID <= 0 || !purchase.LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    const QString text = TJxcBusinessRecordsText::PurchaseText(purchase);
    return Show(AOwner, APrefix.isEmpty() ? text : APrefix + text, APages, {APurchaseID, {}}, 0, ALook);
}

// Follows BySales too, but takes no look, so production windows show their lists in the plain
// style.
bool ByProduction(QWidget* AOwner, int AProductionID, const QString& APrefix, const QList<Page>& APages)
{
    TJxcProduction production;
    if (AProductionID <= 0 || !production.Load_ByProductionID(AProductionID))
        return false;
    const QString text = TJxcBusinessRecordsText::ProductionText(production);
    return Show(AOwner, APrefix.isEmpty() ? text : APrefix + text, APages, {AProductionID, {}});
}

// ACaption holds "%1" for the goods name.
bool ByGoods(
    QWidget* AOwner, int AGoodsID, const QString& ACaption, const QList<Page>& APages, const Look& ALook = {})
{
    // The goods come from the goods list, not from a query as the orders do. A key of 0 or below,
    // no list, or an unknown key all end as null.
    const TJxcGoods* goods
        = AGoodsID > 0 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!goods)
        return false;
    // arg() puts the name in place of "%1", so "商品名称：%1" with a goods named A becomes "商品名称：A". A
    // caption without the marker would lose the name.
    return Show(AOwner, ACaption.arg(goods->GoodsName), APages, {AGoodsID, {}}, 0, ALook);
}

// A friend's one list; ACaption holds "%1" for the friend text.
bool ByFriend(QWidget* AOwner, int AFriendID, const QString& ACaption, const Page& APage)
{
    // The check comes first so that no title is made for an unknown friend. The key is then passed
    // twice: in the args, where the page's load reads it, and as the window's own friend.
    return Friend(AFriendID)
        && Show(AOwner, ACaption.arg(FriendText(AFriendID)), {APage}, {AFriendID, {}}, AFriendID);
}

// RegisterOwnLists makes no factory for SalesDetail, SalesStockOut, SalesStockOutDetail,
// SalesInvoice, Productions and StockChange. Their pages appear only after Register has been
// called with exactly these names.
const QString SalesDetail = QStringLiteral("TJxcFrameSalesDetailGrid");
const QString SalesStockOut = QStringLiteral("TJxcFrameSalesStockOutGrid");
const QString SalesStockOutDetail = QStringLiteral("TJxcFrameSalesStockOutDetailGrid");
const QString SalesInvoice = QStringLiteral("TJxcFrameSalesInvoiceGrid");
const QString PurchaseOrders = QStringLiteral("TJxcFramePurchaseGrid");
const QString PurchaseDetail = QStringLiteral("TJxcFramePurchaseDetailGrid");
const QString StockIn = QStringLiteral("TJxcFramePurchaseStockInGrid");
const QString StockInDetail = QStringLiteral("TJxcFramePurchaseStockInDetailGrid");
const QString PurchaseInvoice = QStringLiteral("TJxcFramePurchaseInvoiceGrid");
const QString Productions = QStringLiteral("TJxcFrameProductionGrid");
const QString StockChange = QStringLiteral("TJxcFrameStockChangeGrid");

// A list of the documents screens made and loaded as a page.
template <class TFrame> QWidget* Made(QWidget* AParent, bool AOk, TFrame* AFrame)
{
    // Takes charge of the frame: after a refused load it is deleted at once, which also detaches
    // it from its parent, and null tells the caller to drop the page.
    if (!AOk) {
        delete AFrame;
        return nullptr;
    }
    (void)AParent;
    return AFrame;
}

// Binds one of the money-record lists to its name. The list type is fixed when the template is
// compiled, while the load kind and its arguments arrive with each page.
template <class TFrame> void RegisterAccountChange(const QString& AName)
{
    TJxcBusinessRecordsPages::Register(
        AName, [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            auto* f = new TFrame(AParent);
            bool ok = true;
            // The load kind decides which half of the args counts: the friend, sales and purchase
            // loads read A.ID, the account and reason loads read A.Text.
            switch (ALoad) {
            case L::All:
                ok = f->LoadRecords_All();
                break;
            case L::ByFriendID:
                ok = f->LoadRecords_ByFriendID(A.ID);
                break;
            case L::BySalesID:
                ok = f->LoadRecords_BySalesID(A.ID);
                break;
            case L::ByPurchaseID:
                ok = f->LoadRecords_ByPurchaseID(A.ID);
                break;
            case L::ByAccountName:
                ok = f->LoadRecords_ByAccountName(A.Text);
                break;
            case L::ByReason:
                ok = f->LoadRecords_ByReason(A.Text);
                break;
            // A load these lists do not offer, such as by goods or by production, counts as
            // failed, so Made deletes the frame and the tab is left out.
            default:
                ok = false;
            }
            return Made(AParent, ok, f);
        });
}

// Serves the quotation and return lists, which can be shown in full or for one friend; another
// load kind drops the page.
template <class TFrame> void RegisterCustomerDocs(const QString& AName)
{
    TJxcBusinessRecordsPages::Register(
        AName, [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            auto* f = new TFrame(AParent);
            // The comma expression discards the outcome of the by-friend load and yields true, so
            // that page is kept whatever the load did. The full load does pass its answer on.
            const bool ok = ALoad == L::All ? f->LoadRecords_All()
                : ALoad == L::ByFriendID    ? (f->LoadRecords_ByFriendID(A.ID), true)
                                            : false;
            return Made(AParent, ok, f);
        });
}

// The purchase record lists' common loads: all, by supplier, by order.
template <class TFrame> bool LoadPurchaseRecords(TFrame& F, L ALoad, const TJxcRecordsArgs& A)
{
    // Other load kinds give false without touching the list. The stock-in detail list handles its
    // goods load itself and comes here for the rest.
    return ALoad == L::All         ? F.LoadRecords_All()
        : ALoad == L::ByFriendID   ? F.LoadRecords_ByFriendID(A.ID)
        : ALoad == L::ByPurchaseID ? F.LoadRecords_ByPurchaseID(A.ID)
                                   : false;
}

} // namespace jxcdlgbusinessrecords_detail

namespace bizrec_d = jxcdlgbusinessrecords_detail;

// ---------------------------------------------------------------------------

void TJxcBusinessRecordsPages::Register(const QString& AFrameClassName, TFactory AFactory)
{
    // An empty factory takes the list away again.
    if (AFactory)
        bizrec_d::Factories().insert(AFrameClassName, std::move(AFactory));
    else
        bizrec_d::Factories().remove(AFrameClassName);
}

// Lets a caller find out beforehand whether a page can be made, since a window simply leaves out a
// page with an unknown name.
bool TJxcBusinessRecordsPages::IsRegistered(const QString& AFrameClassName)
{
    return bizrec_d::Factories().contains(AFrameClassName);
}

// The way in for windows described outside this file's own entry points. It gives false only for a
// positive friend key that is not found; with 0 it shows the window and answers true.
bool TJxcBusinessRecordsPages::Show(QWidget* AOwner, const QString& ACaption, const QList<TPage>& APages,
    const TJxcRecordsArgs& AArgs, int AFriendID)
{
    QList<bizrec_d::Page> pages;
    // Own stays unset and no window look is passed below, so these pages keep the plain style of
    // their lists.
    for (const TPage& p : APages)
        pages.append({p.FrameClass, p.Caption, p.Load});
    return bizrec_d::Show(AOwner, ACaption, pages, AArgs, AFriendID);
}

// Makes a single list without a window around it. Null means either that the name is not
// registered or that the factory refused the load.
QWidget* TJxcBusinessRecordsPages::Create(
    const QString& AFrameClassName, QWidget* AParent, TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs)
{
    // For an unknown name value() gives an empty factory, which the next line tests before
    // calling. It is a copy, so it stays valid even if the registry changes during the call.
    const TFactory factory = bizrec_d::Factories().value(AFrameClassName);
    return factory ? factory(AParent, ALoad, AArgs) : nullptr;
}

// Has to run before the first window that uses these lists. Running it again does no harm to the
// table, as insert replaces the factory under an existing name.
void TJxcBusinessRecordsPages::RegisterOwnLists()
{
    using namespace bizrec_d;
    RegisterAccountChange<TJxcFrameAccountChangeGrid1_SalesCollection>(Collection);
    RegisterAccountChange<TJxcFrameAccountChangeGrid2_PurchasePayment>(Payment);
    RegisterAccountChange<TJxcFrameAccountChangeGrid3_OtherMoneyIn>(OtherIn);
    RegisterAccountChange<TJxcFrameAccountChangeGrid4_OtherMoneyOut>(OtherOut);
    RegisterCustomerDocs<TJxcFrameQuotationGrid>(QStringLiteral("TJxcFrameQuotationGrid"));
    RegisterCustomerDocs<TJxcFrameReturnGrid>(QStringLiteral("TJxcFrameReturnGrid"));
    Register(QStringLiteral("TJxcFrameSalesGrid"),
        [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            auto* f = new TJxcFrameSalesGrid(AParent);
            bool ok = true;
            // The sales list supports three loads, all by friend. They feed the three sales tabs
            // of the customer window, which differ in nothing but the load kind and the caption.
            switch (ALoad) {
            case L::ByFriendID:
                ok = f->LoadRecords_ByFriendID(A.ID);
                break;
            case L::ByFriendID_CollectionNone:
                // False selects the orders for which the state has not been reached: here nothing
                // collected, and in the next case nothing out of stock.
                ok = f->LoadRecords_ByFriendID_CollectionState(A.ID, false);
                break;
            case L::ByFriendID_StockOutNone:
                ok = f->LoadRecords_ByFriendID_StockOutState(A.ID, false);
                break;
            default:
                ok = false;
            }
            return Made(AParent, ok, f);
        });
    // The loader receives the list and answers whether it was loaded. The && keeps an unsupported
    // load kind from reaching the list at all.
    RegisterFrame<TJxcFramePurchaseGrid>(
        PurchaseOrders, [](TJxcFramePurchaseGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::ByFriendID && F.LoadRecords_ByFriendID(A.ID);
        });
    // Has no load for the full list, so a page that asks for L::All is left out.
    RegisterFrame<TJxcFramePurchaseDetailGrid>(
        PurchaseDetail, [](TJxcFramePurchaseDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::ByFriendID  ? F.LoadRecords_ByFriendID(A.ID)
                : ALoad == L::ByGoodsID    ? F.LoadRecords_ByGoodsID(A.ID)
                : ALoad == L::ByPurchaseID ? F.LoadRecords_ByPurchaseID(A.ID)
                                           : false;
        });
    // The stock-in and invoice lists need just the common loads, so the shared function itself
    // serves as their loader.
    RegisterFrame<TJxcFramePurchaseStockInGrid>(StockIn, &LoadPurchaseRecords<TJxcFramePurchaseStockInGrid>);
    RegisterFrame<TJxcFramePurchaseInvoiceGrid>(
        PurchaseInvoice, &LoadPurchaseRecords<TJxcFramePurchaseInvoiceGrid>);
    RegisterFrame<TJxcFramePurchaseStockInDetailGrid>(
        StockInDetail, [](TJxcFramePurchaseStockInDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            // The goods load exists for this list but not in the shared function, so it is tested
            // first; the full, supplier and order loads then go through LoadPurchaseRecords.
            return ALoad == L::ByGoodsID
                ? F.LoadRecords_ByGoodsID(A.ID)
                : LoadPurchaseRecords<TJxcFramePurchaseStockInDetailGrid>(F, ALoad, A);
        });
    Register(QStringLiteral("TJxcFrameFriendTalkGrid"),
        [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            auto* f = new TJxcFrameFriendTalkGrid(AParent);
            // Here the by-friend answer counts, unlike in RegisterCustomerDocs: a failed load
            // removes the tab.
            const bool loaded = ALoad == L::All ? f->LoadRecords_All()
                : ALoad == L::ByFriendID        ? f->LoadRecords_ByFriendID(A.ID)
                                                : false;
            return Made(AParent, loaded, f);
        });
    Register(QStringLiteral("TJxcFrameFriendMemo"),
        [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            const TJxcFriend* fr = Friend(A.ID);
            // Tested before the frame is made, so a refusal leaves nothing to delete. The friend
            // must be in the list because the memo is told the friend's kind from that record.
            if (ALoad != L::ByFriendID || !fr)
                return nullptr;
            auto* f = new TJxcFrameFriendMemo(AParent);
            f->SetFriendKind(fr->FriendKind);
            f->Display_ByFriendID(A.ID);
            return f;
        });
    Register(QStringLiteral("TJxcFrameGoodsMemo"),
        [](QWidget* AParent, L ALoad, const TJxcRecordsArgs& A) -> QWidget* {
            // Only the load kind is tested. Whether the goods exist is settled earlier by ByGoods,
            // before it opens a window.
            if (ALoad != L::ByGoodsID)
                return nullptr;
            auto* f = new TJxcFrameGoodsMemo(AParent);
            f->Display_ByGoodsID(A.ID);
            return f;
        });
}

// ---------------------------------------------------------------------------

TJxcDlgBusinessRecords::TJxcDlgBusinessRecords(QWidget* AOwner)
    : TBaseFormSizable_WithTopToolBar(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgBusinessRecords"));
    setWindowTitle(QString());
    resize(1000, 600);
    PageControlDetails = new QTabWidget(this);
    PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
    TControlHelper::SetAlign(PageControlDetails, alClient);
}

// Keeps a borrowed pointer to the friend's record. On failure FFriend is null, and Show then gives
// up on the window.
bool TJxcDlgBusinessRecords::Init_ByFriendID(int AFriendID)
{
    FFriend = bizrec_d::Friend(AFriendID);
    return FFriend != nullptr;
}

void TJxcDlgBusinessRecords::UpdateFormIcon_ByFriendKind(int AFriendKind)
{
    TJxcFriendImageUtils::SetFormIcon(AFriendKind, this);
}

// Adds one tab, or returns false and leaves the window exactly as it was. The list is fully loaded
// before its tab is added.
bool TJxcDlgBusinessRecords::CreateOneBusinessFrame(const QString& AFrameClassName, const QString& ACaption,
    TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs)
{
    // The iterator points into the registry, so a factory must not register or remove lists while
    // it is running.
    const auto found = bizrec_d::Factories().constFind(AFrameClassName);
    if (found == bizrec_d::Factories().constEnd())
        return false;
    // The sheet has no parent yet. It is deleted by hand if the factory refuses, and addTab passes
    // it to the tab widget otherwise.
    auto* sheet = new QWidget;
    // The number comes from the tabs already present, so a skipped page leaves no gap: if the
    // second of three is refused, the third becomes TabSheet2.
    sheet->setObjectName(QStringLiteral("TabSheet%1").arg(PageControlDetails->count() + 1));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* frame = (*found)(sheet, ALoad, AArgs);
    if (!frame) {
        // Deleting the sheet also deletes whatever the factory left on it as a child.
        delete sheet;
        return false;
    }
    layout->addWidget(frame);
    PageControlDetails->addTab(sheet, ACaption);
    // Both lists grow together with the tabs, so one index fits all three. Show relies on the
    // frame being last, and ShowPages builds its memory key from the names.
    FFrameClassNames << AFrameClassName;
    FFrames << frame;
    return true;
}

// Shows the window and carries the chosen tab over to the next window of the same make-up. Pages
// have to be added before the call, since both the key and the tab count are taken at its start.
void TJxcDlgBusinessRecords::ShowPages()
{
    TJxcBusinessRecordsPageMemory& memory = TJxcBusinessRecordsPageMemory::Instance();
    // The key comes from the pages really made, not from the subject, so two customers whose
    // windows have the same pages share one remembered tab.
    const QString key = TJxcBusinessRecordsPageMemory::KeyOf(FFrameClassNames);
    const int count = PageControlDetails->count();
    // With one tab, or none, there is no choice to restore or remember.
    if (count > 1) {
        const int index = memory.GetActivePageIndex(key);
        // A remembered index outside the present tabs falls back to the first: with three tabs, 2
        // is kept, while -1 or 3 becomes 0.
        PageControlDetails->setCurrentIndex(index >= 0 && index < count ? index : 0);
    }
    // The result is ignored, so the tab is remembered however the window was closed. It can still
    // be read afterwards because the window object outlives exec().
    exec();
    if (count > 1)
        memory.SetActivePageIndex(key, PageControlDetails->currentIndex());
}

// ---------------------------------------------------------------------------

bool TJxcDlgBusinessRecords_UI::Show_FriendID_AllFrames(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    const TJxcFriend* f = Friend(AFriendID);
    if (!f)
        return false;
    // Filled according to the friend's kind. For a kind that is neither customer nor supplier it
    // stays empty, and the window opens with a title and icon but no tabs.
    QList<Page> pages;
    if (f->FriendKind == fkJxcCustomer)
        pages = {{QStringLiteral("TJxcFrameFriendMemo"), QStringLiteral("客户资料"), L::ByFriendID},
            {QStringLiteral("TJxcFrameFriendTalkGrid"), QStringLiteral("交流记录"), L::ByFriendID},
            {QStringLiteral("TJxcFrameQuotationGrid"), QStringLiteral("报价单"), L::ByFriendID},
            {QStringLiteral("TJxcFrameSalesGrid"), QStringLiteral("销售单"), L::ByFriendID},
            {QStringLiteral("TJxcFrameSalesGrid"), QStringLiteral("/未收款"), L::ByFriendID_CollectionNone},
            {QStringLiteral("TJxcFrameSalesGrid"), QStringLiteral("/未出库"), L::ByFriendID_StockOutNone},
            {QStringLiteral("TJxcFrameSalesDetailGrid"), QStringLiteral("商品明细"), L::ByFriendID},
            {Collection, QStringLiteral("收款记录"), L::ByFriendID},
            {QStringLiteral("TJxcFrameSalesStockOutGrid"), QStringLiteral("出库记录"), L::ByFriendID},
            {QStringLiteral("TJxcFrameSalesInvoiceGrid"), QStringLiteral("开票记录"), L::ByFriendID}};
    else if (f->FriendKind == fkJxcSupplier)
        pages = {{QStringLiteral("TJxcFrameFriendMemo"), QStringLiteral("供应商资料"), L::ByFriendID},
            {QStringLiteral("TJxcFramePurchaseGrid"), QStringLiteral("采购单"), L::ByFriendID},
            {QStringLiteral("TJxcFramePurchaseDetailGrid"), QStringLiteral("采购商品"), L::ByFriendID},
            {Payment, QStringLiteral("付款记录"), L::ByFriendID},
            {QStringLiteral("TJxcFramePurchaseStockInGrid"), QStringLiteral("入库记录"), L::ByFriendID},
            {QStringLiteral("TJxcFramePurchaseInvoiceGrid"), QStringLiteral("采购发票"), L::ByFriendID}};
    // The empty look is written out only to reach the last argument, which asks for the icon of
    // the friend's kind.
    return Show(AOwner, FriendText(AFriendID), pages, {AFriendID, {}}, AFriendID, {}, true);
}

// Friend is tested before Show because the title is built from the friend while the arguments are
// evaluated, ahead of Show's own check.
bool TJxcDlgBusinessRecords_UI::Show_FriendID_SalesCollection(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return Friend(AFriendID)
        && Show(AOwner, QStringLiteral("收款记录 - %1").arg(FriendText(AFriendID)),
            {{Collection, QStringLiteral("收款记录"), L::ByFriendID}}, {AFriendID, {}}, AFriendID);
}

bool TJxcDlgBusinessRecords_UI::Show_FriendID_PurchasePayment(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return Friend(AFriendID)
        && Show(AOwner, QStringLiteral("付款记录 - %1").arg(FriendText(AFriendID)),
            {{Payment, QStringLiteral("付款记录"), L::ByFriendID}}, {AFriendID, {}}, AFriendID);
}

// The friend's kind is not tested, so the list opens for a customer and a supplier alike.
bool TJxcDlgBusinessRecords_UI::Show_FriendID_OtherMoneyIn(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return Friend(AFriendID)
        && Show(AOwner, QStringLiteral("收入记录 - %1").arg(FriendText(AFriendID)),
            {{OtherIn, QStringLiteral("收入记录"), L::ByFriendID}}, {AFriendID, {}}, AFriendID);
}

bool TJxcDlgBusinessRecords_UI::Show_FriendID_OtherMoneyOut(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return Friend(AFriendID)
        && Show(AOwner, QStringLiteral("支出记录 - %1").arg(FriendText(AFriendID)),
            {{OtherOut, QStringLiteral("支出记录"), L::ByFriendID}}, {AFriendID, {}}, AFriendID);
}

bool TJxcDlgBusinessRecords_UI::Show_SalesID_AllFrames(QWidget* AOwner, int ASalesID)
{
    using namespace bizrec_d;
    // Every page lists this one order: its number stands out.
    Look look;
    // The page list below gives no page a look of its own, so this one reaches all three tabs.
    look.BlueTitled = QStringLiteral("Calc_SalesIDString");
    return BySales(AOwner, ASalesID, QString(),
        {{Collection, QStringLiteral("收款记录"), L::BySalesID},
            {QStringLiteral("TJxcFrameSalesStockOutGrid"), QStringLiteral("出库记录"), L::BySalesID},
            {QStringLiteral("TJxcFrameSalesInvoiceGrid"), QStringLiteral("开票记录"), L::BySalesID}},
        look);
}

// The prefix goes in front of the order's text in the title; the complete window above uses the
// bare text.
bool TJxcDlgBusinessRecords_UI::Show_SalesID_SalesCollection(QWidget* AOwner, int ASalesID)
{
    using namespace bizrec_d;
    return BySales(AOwner, ASalesID, QStringLiteral("收款记录 - "),
        {{Collection, QStringLiteral("收款记录"), L::BySalesID}});
}

bool TJxcDlgBusinessRecords_UI::Show_SalesID_SalesStockOut(QWidget* AOwner, int ASalesID)
{
    using namespace bizrec_d;
    return BySales(AOwner, ASalesID, QStringLiteral("出库记录 - "),
        {{QStringLiteral("TJxcFrameSalesStockOutGrid"), QStringLiteral("出库记录"), L::BySalesID}});
}

bool TJxcDlgBusinessRecords_UI::Show_SalesID_SalesInvoice(QWidget* AOwner, int ASalesID)
{
    using namespace bizrec_d;
    return BySales(AOwner, ASalesID, QStringLiteral("开票记录 - "),
        {{QStringLiteral("TJxcFrameSalesInvoiceGrid"), QStringLiteral("开票记录"), L::BySalesID}});
}

bool TJxcDlgBusinessRecords_UI::Show_PurchaseID_AllFrames(QWidget* AOwner, int APurchaseID)
{
    using namespace bizrec_d;
    // The payment and stock-in pages hide their tools through a look of their own. The invoice
    // page has none and falls back to the window's plain look, so its tools stay.
    return ByPurchase(AOwner, APurchaseID, QString(),
        {{Payment, QStringLiteral("付款记录"), L::ByPurchaseID, ToolsHidden()},
            {QStringLiteral("TJxcFramePurchaseStockInGrid"), QStringLiteral("入库记录"), L::ByPurchaseID,
                ToolsHidden()},
            {QStringLiteral("TJxcFramePurchaseInvoiceGrid"), QStringLiteral("采购发票"), L::ByPurchaseID}});
}

bool TJxcDlgBusinessRecords_UI::Show_PurchaseID_PurchasePayment(QWidget* AOwner, int APurchaseID)
{
    using namespace bizrec_d;
    // The look is given here for the window, not for the page; with a single page the effect is
    // the same.
    return ByPurchase(AOwner, APurchaseID, QStringLiteral("付款记录 - "),
        {{Payment, QStringLiteral("付款记录"), L::ByPurchaseID}}, ToolsHidden());
}

bool TJxcDlgBusinessRecords_UI::Show_PurchaseID_StockIn(QWidget* AOwner, int APurchaseID)
{
    using namespace bizrec_d;
    return ByPurchase(AOwner, APurchaseID, QStringLiteral("入库记录 - "),
        {{QStringLiteral("TJxcFramePurchaseStockInGrid"), QStringLiteral("入库记录"), L::ByPurchaseID}},
        ToolsHidden());
}

// Hides the invoice list's tools, whereas the same list as a tab of the complete purchase window
// keeps them.
bool TJxcDlgBusinessRecords_UI::Show_PurchaseID_PurchaseInvoice(QWidget* AOwner, int APurchaseID)
{
    using namespace bizrec_d;
    return ByPurchase(AOwner, APurchaseID, QStringLiteral("采购发票记录 - "),
        {{QStringLiteral("TJxcFramePurchaseInvoiceGrid"), QStringLiteral("采购发票记录"), L::ByPurchaseID}},
        ToolsHidden());
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_AllFrames(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    // Every list holds this one goods: its name stands out.
    Look look;
    look.BlueTitled = QStringLiteral("GoodsName");
    // Copied from the window's look, not started afresh: a page's own look replaces the window's
    // entirely, so without the copy the goods name would lose its colour on this tab.
    Look production = look;
    production.HideTools = true;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("商品名称：%1"),
        {{QStringLiteral("TJxcFrameGoodsMemo"), QStringLiteral("商品信息"), L::ByGoodsID},
            {QStringLiteral("TJxcFrameSalesDetailGrid"), QStringLiteral("商品销售记录"), L::ByGoodsID},
            {QStringLiteral("TJxcFramePurchaseDetailGrid"), QStringLiteral("商品采购记录"), L::ByGoodsID},
            {QStringLiteral("TJxcFrameProductionGrid"), QStringLiteral("生产记录"), L::ByGoodsID, production},
            {QStringLiteral("TJxcFrameStockChangeGrid"), QStringLiteral("库存变动"), L::ByGoodsID}},
        look);
}

// Unlike the complete goods window, it passes no look, so the name column is not coloured and the
// tools stay as the list has them.
bool TJxcDlgBusinessRecords_UI::Show_GoodsID_SalesDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("销售明细 - 商品名称：%1"),
        {{QStringLiteral("TJxcFrameSalesDetailGrid"), QStringLiteral("销售明细"), L::ByGoodsID}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_PurchaseDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("采购商品 - 商品名称：%1"),
        {{QStringLiteral("TJxcFramePurchaseDetailGrid"), QStringLiteral("采购商品"), L::ByGoodsID}});
}

// The account name travels in the text half of the args, with 0 as the key. There is no subject to
// look up, so the answer is true once the window has closed, even if the page could not be made.
bool TJxcDlgBusinessRecords_UI::Show_AccountName_SalesCollection(QWidget* AOwner, const QString& AAccountName)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("收款记录 - 账户：%1").arg(AAccountName),
        {{Collection, QStringLiteral("收款记录"), L::ByAccountName}}, {0, AAccountName});
}

bool TJxcDlgBusinessRecords_UI::Show_AccountName_PurchasePayment(QWidget* AOwner, const QString& AAccountName)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("付款记录 - 账户：%1").arg(AAccountName),
        {{Payment, QStringLiteral("付款记录"), L::ByAccountName}}, {0, AAccountName});
}

bool TJxcDlgBusinessRecords_UI::Show_AccountName_OtherMoneyIn(QWidget* AOwner, const QString& AAccountName)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("其它收入记录 - 账户：%1").arg(AAccountName),
        {{OtherIn, QStringLiteral("收入记录"), L::ByAccountName}}, {0, AAccountName});
}

bool TJxcDlgBusinessRecords_UI::Show_AccountName_OtherMoneyOut(QWidget* AOwner, const QString& AAccountName)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("支出记录 - 账户：%1").arg(AAccountName),
        {{OtherOut, QStringLiteral("支出记录"), L::ByAccountName}}, {0, AAccountName});
}

// The reason uses the same text field as an account name does; the load kind alone tells the list
// which of the two it has been given.
bool TJxcDlgBusinessRecords_UI::Show_Reason_OtherMoneyIn(QWidget* AOwner, const QString& AReason)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("收入记录 - 收支事项：%1").arg(AReason),
        {{OtherIn, QStringLiteral("收入记录"), L::ByReason}}, {0, AReason});
}

bool TJxcDlgBusinessRecords_UI::Show_Reason_OtherMoneyOut(QWidget* AOwner, const QString& AReason)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("支出记录 - 收支事项：%1").arg(AReason),
        {{OtherOut, QStringLiteral("支出记录"), L::ByReason}}, {0, AReason});
}

// The args stay empty because a full load reads neither the key nor the text. As there is no
// subject to check, the windows for whole record kinds always answer true.
bool TJxcDlgBusinessRecords_UI::Show_AllRecords_Quotation(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("报价记录（全部）"),
        {{QStringLiteral("TJxcFrameQuotationGrid"), QStringLiteral("报价记录"), L::All}}, {});
}

// Install also connects this window to the talk list's own command for showing all talks.
bool TJxcDlgBusinessRecords_UI::Show_AllRecords_FriendTalk(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("交流记录（全部）"),
        {{QStringLiteral("TJxcFrameFriendTalkGrid"), QStringLiteral("交流记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_SalesCollection(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(
        AOwner, QStringLiteral("收款记录（全部）"), {{Collection, QStringLiteral("收款记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_PurchasePayment(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(
        AOwner, QStringLiteral("付款记录（全部）"), {{Payment, QStringLiteral("付款记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_OtherMoneyIn(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(
        AOwner, QStringLiteral("收入记录（全部）"), {{OtherIn, QStringLiteral("收入记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_OtherMoneyOut(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(
        AOwner, QStringLiteral("支出记录（全部）"), {{OtherOut, QStringLiteral("支出记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_SalesInvoice(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(
        AOwner, QStringLiteral("开票记录（全部）"), {{SalesInvoice, QStringLiteral("开票记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_SalesStockOut(QWidget* AOwner)
{
    using namespace bizrec_d;
    // The 0 stands for no friend and is written out to reach the look. The detail window below has
    // the same title but keeps its list's tools.
    return Show(AOwner, QStringLiteral("销售出库记录（全部）"),
        {{SalesStockOut, QStringLiteral("销售出库记录"), L::All}}, {}, 0, ToolsHidden());
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_SalesStockOutDetail(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("销售出库记录（全部）"),
        {{SalesStockOutDetail, QStringLiteral("销售出库记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_PurchaseInvoice(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("采购发票记录（全部）"),
        {{PurchaseInvoice, QStringLiteral("采购发票记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_PurchaseStockIn(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("采购入库记录（全部）"),
        {{StockIn, QStringLiteral("采购入库记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_PurchaseStockInDetail(QWidget* AOwner)
{
    using namespace bizrec_d;
    return Show(AOwner, QStringLiteral("采购入库记录（全部）"),
        {{StockInDetail, QStringLiteral("采购入库记录"), L::All}}, {});
}

bool TJxcDlgBusinessRecords_UI::Show_FriendID_SalesInvoice(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return ByFriend(AOwner, AFriendID, QStringLiteral("开票记录 - %1"),
        {SalesInvoice, QStringLiteral("开票记录"), L::ByFriendID});
}

bool TJxcDlgBusinessRecords_UI::Show_FriendID_SalesStockOutDetail(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return ByFriend(AOwner, AFriendID, QStringLiteral("出库记录 - %1"),
        {SalesStockOutDetail, QStringLiteral("出库记录"), L::ByFriendID});
}

bool TJxcDlgBusinessRecords_UI::Show_FriendID_PurchaseInvoice(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    return ByFriend(AOwner, AFriendID, QStringLiteral("采购发票记录 - %1"),
        {PurchaseInvoice, QStringLiteral("采购发票记录"), L::ByFriendID});
}

// Does not go through ByFriend, because the title shows the bare friend name after a supplier
// label in place of the usual friend text.
bool TJxcDlgBusinessRecords_UI::Show_FriendID_PurchaseStockInDetail(QWidget* AOwner, int AFriendID)
{
    using namespace bizrec_d;
    const TJxcFriend* f = Friend(AFriendID);
    return f
        && Show(AOwner, QStringLiteral("入库记录 - 供应商：%1").arg(f->FriendName),
            {{StockInDetail, QStringLiteral("入库记录"), L::ByFriendID}}, {AFriendID, {}}, AFriendID);
}

bool TJxcDlgBusinessRecords_UI::Show_SalesID_SalesStockOutDetail(QWidget* AOwner, int ASalesID)
{
    using namespace bizrec_d;
    return BySales(AOwner, ASalesID, QStringLiteral("出库记录 - "),
        {{SalesStockOutDetail, QStringLiteral("出库记录"), L::BySalesID}});
}

// Starts from an order line, not an order. The line leads to its order, both are needed for the
// title, and failing to read either gives false without a window.
bool TJxcDlgBusinessRecords_UI::Show_SalesDetailID_SalesStockOutDetail(QWidget* AOwner, int ASalesDetailID)
{
    using namespace bizrec_d;
    TJxcSalesDetail line;
    TJxcSales sales;
    // The order of the tests matters: line.SalesID is filled by loading the line, so the order can
    // be fetched only after that.
    if (ASalesDetailID <= 0 || !line.Load_ByDetailID(ASalesDetailID)
        || !sales.LoadFromDB_BySalesID(line.SalesID))
        return false;
    return Show(AOwner, QStringLiteral("出库记录 - ") + TJxcBusinessRecordsText::SalesLineText(sales, line),
        {{QStringLiteral("TJxcFrameStockOutDetail_ForSalesDetail"), QStringLiteral("出库记录"),
            L::BySalesDetailID}},
        {ASalesDetailID, {}});
}

bool TJxcDlgBusinessRecords_UI::Show_PurchaseID_StockInDetail(QWidget* AOwner, int APurchaseID)
{
    using namespace bizrec_d;
    return ByPurchase(AOwner, APurchaseID, QStringLiteral("入库明细 - "),
        {{StockInDetail, QStringLiteral("入库明细"), L::ByPurchaseID}}, ToolsHidden());
}

bool TJxcDlgBusinessRecords_UI::Show_ProductionID_AllFrames(QWidget* AOwner, int AProductionID)
{
    using namespace bizrec_d;
    // The last two tabs use the same list class and the same key; the load kind alone separates
    // materials going out from products coming in. The memory key contains that class name twice.
    return ByProduction(AOwner, AProductionID, QString(),
        {{QStringLiteral("TJxcFrameProductionDetailGrid"), QStringLiteral("所需物料明细"), L::ByProductionID},
            {StockChange, QStringLiteral("物料出库记录"), L::ByProductionID_MaterialOut},
            {StockChange, QStringLiteral("成品入库记录"), L::ByProductionID_ProductIn}});
}

bool TJxcDlgBusinessRecords_UI::Show_ProductionID_MaterialStockOut(QWidget* AOwner, int AProductionID)
{
    using namespace bizrec_d;
    return ByProduction(AOwner, AProductionID, QStringLiteral("物料出库记录 - "),
        {{StockChange, QStringLiteral("物料出库记录"), L::ByProductionID_MaterialOut}});
}

bool TJxcDlgBusinessRecords_UI::Show_ProductionID_ProductStockIn(QWidget* AOwner, int AProductionID)
{
    using namespace bizrec_d;
    return ByProduction(AOwner, AProductionID, QStringLiteral("成品入库记录 - "),
        {{StockChange, QStringLiteral("成品入库记录"), L::ByProductionID_ProductIn}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_SalesStockOutDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("出库记录 - 商品名称：%1"),
        {{SalesStockOutDetail, QStringLiteral("出库记录"), L::ByGoodsID}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_PurchaseStockInDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("入库记录 - 商品名称：%1"),
        {{StockInDetail, QStringLiteral("入库记录"), L::ByGoodsID}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_Production(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    // The production list hides its own tools when it shows one goods.
    return ByGoods(AOwner, AGoodsID, QStringLiteral("生产记录 - 商品名称：%1"),
        {{Productions, QStringLiteral("生产记录"), L::ByGoodsID}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_StockChange(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    return ByGoods(AOwner, AGoodsID, QStringLiteral("库存变动 - 商品名称：%1"),
        {{StockChange, QStringLiteral("库存变动"), L::ByGoodsID}});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_ForDetailEditor_All(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    // Given for the whole window, so on the grid tabs neither a double click nor the right menu
    // works. The two names cover lists that call the goods column differently.
    const Look look = LookOnly(QStringLiteral("GoodsName,ProductName"));
    return ByGoods(AOwner, AGoodsID, QStringLiteral("商品相关记录 - 商品名称：%1"),
        {{QStringLiteral("TJxcFrameGoodsMemo"), QStringLiteral("商品信息"), L::ByGoodsID},
            {SalesDetail, QStringLiteral("销售记录"), L::ByGoodsID},
            {PurchaseDetail, QStringLiteral("采购记录"), L::ByGoodsID},
            {Productions, QStringLiteral("生产记录"), L::ByGoodsID},
            {StockChange, QStringLiteral("库存变动"), L::ByGoodsID}},
        look);
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_ForDetailEditor_SalesDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    // A single column name is enough here, as the window has just the sales lines.
    const Look look = LookOnly(QStringLiteral("GoodsName"));
    return ByGoods(AOwner, AGoodsID, QStringLiteral("销售记录 - 商品名称：%1"),
        {{SalesDetail, QStringLiteral("销售记录"), L::ByGoodsID}}, look);
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_ForDetailEditor_PurchaseDetail(QWidget* AOwner, int AGoodsID)
{
    using namespace bizrec_d;
    const Look look = LookOnly(QStringLiteral("GoodsName"));
    return ByGoods(AOwner, AGoodsID, QStringLiteral("采购记录 - 商品名称：%1"),
        {{PurchaseDetail, QStringLiteral("采购记录"), L::ByGoodsID}}, look);
}

// To be called once the program is set up and before a command can ask for related records. It
// writes into shared hooks, so whatever opener was set there before is replaced.
void TJxcDlgBusinessRecords_UI::Install()
{
    // Comes first so that the lists are known before a hook can open a window that needs them.
    TJxcBusinessRecordsPages::RegisterOwnLists();
    // The right menus know a kind and a key but not these windows; this function translates one
    // into the other. The key's meaning follows the kind: a sales, purchase, goods or friend key.
    TDmBaseDataGrid_RightMenu::SetOpener([](TRelatedRecordsKind AKind, int AID, TBaseFrameDataGrid* AFrame) {
        // The new window belongs to the one that holds the list, so it is modal over it. Without a
        // list it opens without an owner.
        QWidget* owner = AFrame ? AFrame->window() : nullptr;
        using K = TRelatedRecordsKind;
        // The answers of the windows are dropped: even when a subject is not found and nothing
        // opens, the function still returns true and the list reloads.
        switch (AKind) {
        case K::SalesPayment:
            Show_SalesID_SalesCollection(owner, AID);
            break;
        case K::SalesStockOut:
            Show_SalesID_SalesStockOut(owner, AID);
            break;
        case K::SalesInvoice:
            Show_SalesID_SalesInvoice(owner, AID);
            break;
        case K::SalesAll:
            Show_SalesID_AllFrames(owner, AID);
            break;
        case K::PurchasePayment:
            Show_PurchaseID_PurchasePayment(owner, AID);
            break;
        case K::PurchaseStockIn:
            Show_PurchaseID_StockIn(owner, AID);
            break;
        case K::PurchaseInvoice:
            Show_PurchaseID_PurchaseInvoice(owner, AID);
            break;
        case K::PurchaseAll:
            Show_PurchaseID_AllFrames(owner, AID);
            break;
        case K::GoodsSalesDetail:
            Show_GoodsID_SalesDetail(owner, AID);
            break;
        case K::GoodsPurchaseDetail:
            Show_GoodsID_PurchaseDetail(owner, AID);
            break;
        case K::GoodsAll:
            Show_GoodsID_AllFrames(owner, AID);
            break;
        case K::FriendAll:
            Show_FriendID_AllFrames(owner, AID);
            break;
        }
        // Records may have been changed through the pages: the list reloads them.
        return true;
    });
    // The accessor returns the hook itself, so assigning to it installs the function. The window's
    // yes or no is not passed back to the goods dialog.
    TJxcDlgGoods::BusinessRecordsOpener()
        = [](QWidget* AOwner, int AGoodsID) { Show_GoodsID_AllFrames(AOwner, AGoodsID); };
    TJxcFrameFriendTalkGrid::ShowAllTalksHook() = [](QWidget* AOwner) { Show_AllRecords_FriendTalk(AOwner); };
    TFrameEditGrid_ForJxcGoods::BusinessRecordsHook()
        = [](QWidget* AOwner, int AGoodsID, TFrameEditGrid_ForJxcGoods::TRecordsKind AKind) {
              // The line editor gets the look-only windows, not the ordinary goods windows. A kind
              // other than sales or purchase lines opens the one with all five tabs.
              if (AKind == TFrameEditGrid_ForJxcGoods::rkSalesDetail)
                  Show_GoodsID_ForDetailEditor_SalesDetail(AOwner, AGoodsID);
              else if (AKind == TFrameEditGrid_ForJxcGoods::rkPurchaseDetail)
                  Show_GoodsID_ForDetailEditor_PurchaseDetail(AOwner, AGoodsID);
              else
                  Show_GoodsID_ForDetailEditor_All(AOwner, AGoodsID);
          };
}
