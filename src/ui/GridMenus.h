#pragma once
// The shared menus of the list frames: the tool box (jump to the first or
// last record, reset the column layout, export), the related-records
// entries copied into each list's right menu, whose captions carry
// placeholders ("<销售单号：SalesIDString>") filled from the current record
// each time a menu opens; and TLastWhere, the condition a list was last
// loaded with.
//
// Menus are QMenu, items QAction. An item copied from a template keeps the
// template's click handler, which is told the item that was clicked, so a
// handler finds the list frame as the owner of that item's menu.

#include "utils/text/KestDateTimeTypes.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TBaseFrameDataGrid;
class TImageList;

enum TWhereType : int {
    wtNoneOrOther,
    wtAllRecords,
    wtGroupID,
    wtFriendID,
    wtSalesID,
    wtPurchaseID,
    wtProductionID,
    wtAccountName,
    wtDateTimeRange,
    wtSalesKind,
    wtSalesMan,
};

// Exactly one condition: every setter clears first.
struct TLastWhere {
    TWhereType F_Type = wtNoneOrOther;
    int F_ID = 0;
    QString F_String;
    QString F_SalesKind;
    QString F_SalesMan;
    TDateTimeRange FDateTimeRange;

    void Clear(); // the date range stays as it was
    void Reset() { Clear(); }
    void SetAll();
    void SetDateTimeRange(TDateTime SS, TDateTime EE);
    void SetGroupID(int AID);
    void SetFriendID(int AID);
    void SetSalesID(int AID);
    void SetPurchaseID(int AID);
    void SetProductionID(int AID);
    void SetAccountName(const QString& AValue);
    void SetSalesKind(const QString& AValue);
    void SetSalesMan(const QString& AValue);
    int GetFriendID() const;
    int GetGroupID() const;
};

// Click handlers that travel with copies of an item.
namespace TMenuItemClick {
using THandler = std::function<void(QAction* AClicked)>;
// Runs AHandler with the item whenever it is triggered.
void Set(QAction* AItem, THandler AHandler);
THandler Get(const QAction* AItem);
// True when anything listens to the item's triggered().
bool HasHandler(const QAction* AItem);
// A new item of ATarget (before ABefore; appended when null) with the
// source's caption, click handler, image index and visibility.
QAction* CopyItem(QMenu* ATarget, QAction* ABefore, const QAction* ASource);
} // namespace TMenuItemClick

struct TCachedMenuItem {
    QPointer<QMenu> FPopupMenu;
    QPointer<QAction> FMenuItem;
    QString FOriginalCaption;
    QString FNoSlashCaption;

    // The designed caption begins with "/".
    bool IsModificationMenuItem() const;
    // The designed caption holds "<" and ">".
    bool IsBusinessRecordMenuItem() const;
};

// Placeholder name and value pairs, in replacement order.
using TMenuValueList = QList<QPair<QString, QString>>;

class TCachedMenuItemList {
public:
    std::vector<TCachedMenuItem> Items;

    int Count() const { return int(Items.size()); }
    // The items of every popup menu AParent owns.
    void BackupMenus(QObject* AParent);
    // Visible non-separator items, depth first; their captions lose a
    // leading "/".
    void BackupMenu(QMenu* APopupMenu);
    // Modification items are enabled when there are records; related-records
    // items too, unless a value they name is empty or its record is missing
    // (AMissing: "FriendName" for a row without its customer), and get their
    // caption with the placeholders filled ("无" for an empty value).
    void UpdateMenuItems_ByValues(QObject* APopupMenuSender, const TMenuValueList& AValuesList,
        int ARecordCount, const QStringList& AMissing = {});

private:
    void BackupItems(QMenu* AMenu, QMenu* ATop);
};

class TCachedMenuItemUtils {
public:
    TCachedMenuItemUtils() = delete;
    // The "查看" drop-down built from the related-records items of the right menu.
    static void TryBuildMenu_TopViewBusinessRecords(QObject* frm);
    // Every popup menu AParent owns that has no popup handler gets AProc.
    static void TrySetEvent_PopupMenuRight_OnPopup(QObject* AParent, std::function<void(QMenu*)> AProc);
    // Menus owned by the component (not those of frames inside it).
    static QList<QMenu*> OwnedMenus(const QObject* AParent);
};

class TRightMenuBuilder {
public:
    TRightMenuBuilder() = delete;
    // Fills a list frame's right menu from the related-records templates at
    // its "popHolder_..." items.
    static void TryCopyBusinessRecordsMenu(TBaseFrameDataGrid* AParentComponent);
};

// The shared tool box, one for the program.
class TDmBaseDataGrid_ToolsBox : public QObject {
    Q_OBJECT
public:
    TDmBaseDataGrid_ToolsBox();
    ~TDmBaseDataGrid_ToolsBox() override;

    TImageList* ImageListToolsBox = nullptr;
    QMenu* PopupMenuToolsBox = nullptr;
    QAction* popMoveToFirst = nullptr;
    QAction* popMoveToLast = nullptr;
    QAction* N2018080001 = nullptr;
    QAction* popResetColumnsOrder = nullptr;
    QAction* popResetColumnsWidth = nullptr;
    QAction* popResetGrid = nullptr;
    QAction* N2018080002 = nullptr;
    QAction* popExportToXls = nullptr;
    QAction* N2018080003 = nullptr;

    // The list frame whose tool button opened the menu last.
    QPointer<QObject> frmGridPointer;

    void popMoveToFirstClick();
    void popMoveToLastClick();
    void popResetGridClick();
    void popExportToXlsClick();

    // Shows the tool box for the frame under its button: the frame's own
    // "PopupMenuToolsBox" (the shared items put before its own on first
    // use), else the shared menu. The menu shown.
    QMenu* ShowFor(TBaseFrameDataGrid* AFrame, QWidget* AAnchor);

private:
    TBaseFrameDataGrid* Frame() const;
};

// What a related-records entry asks for.
enum class TRelatedRecordsKind {
    SalesPayment,
    SalesStockOut,
    SalesInvoice,
    SalesAll,
    PurchasePayment,
    PurchaseStockIn,
    PurchaseInvoice,
    PurchaseAll,
    GoodsSalesDetail,
    GoodsPurchaseDetail,
    GoodsAll,
    FriendAll,
};

// The related-records templates, one for the program.
class TDmBaseDataGrid_RightMenu : public QObject {
    Q_OBJECT
public:
    TDmBaseDataGrid_RightMenu();
    ~TDmBaseDataGrid_RightMenu() override;

    TImageList* ImageList_RightMenu = nullptr;
    QMenu* PopupMenu_RightMenu_Mod = nullptr;
    QAction* popSalesID = nullptr;
    QAction* popSalesID_1_Payment = nullptr;
    QAction* popSalesID_2_StockOut = nullptr;
    QAction* popSalesID_3_Invoice = nullptr;
    QAction* popSalesID_All = nullptr;
    QAction* popPurchaseID = nullptr;
    QAction* popPurchaseID_1_Payment = nullptr;
    QAction* popPurchaseID_2_StockIn = nullptr;
    QAction* popPurchaseID_3_Invoice = nullptr;
    QAction* popPurchaseID_All = nullptr;
    QAction* popGoodsID = nullptr;
    QAction* popGoodsID_SalesDetail = nullptr;
    QAction* popGoodsID_PurchaseDetail = nullptr;
    QAction* popGoodsID_All = nullptr;
    QAction* popFriendID = nullptr;
    QAction* popFriendID_All = nullptr;

    // The related-records dialogs of the inventory documents install
    // themselves here: (what, the record's ID, the list) -> whether records
    // changed. Without one the entries say the module is not installed.
    using TOpener = std::function<bool(TRelatedRecordsKind AKind, int AID, TBaseFrameDataGrid* AFrame)>;
    static void SetOpener(TOpener AOpener);

    // Runs an entry for the list frame that owns the clicked item's menu.
    static void Open(TRelatedRecordsKind AKind, QAction* AClicked);
};

// The two shared menus, made on first use and freed when the application ends.
TDmBaseDataGrid_ToolsBox& DmBaseDataGrid_ToolsBox();
TDmBaseDataGrid_RightMenu& DmBaseDataGrid_RightMenu();
