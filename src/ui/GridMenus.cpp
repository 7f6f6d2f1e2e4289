/*
 * Builds the shared menus of the data grids, copies their items into the menus of single frames
 * and keeps the captions in step with the current record. A click handler is stored in a child
 * object of its item, which is how a copy can take the handler along. Right-menu items are first
 * copied in place of holder items, then backed up with their original captions, and later
 * rewritten from those captions with the record's values. Items added after the backup are not
 * updated, so copying has to come first. A click on a related-records item climbs from the item to
 * the frame that owns the menu, takes an ID from it and passes that to the registered opener.
 */
#include "ui/GridMenus.h"

#include "app/Procedure.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/system/ImageList.h"
#include "utils/widgets/ComponentHelper.h"
#include "utils/widgets/MenuItemHelper.h"
#include "utils/widgets/PopupMenuHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>

namespace gridmenus_detail {

// isSignalConnected is protected; reached through a derived class.
struct Probe : QObject {
    static bool IsConnected(const QObject* AObject, const QMetaMethod& ASignal)
    {
        // The member pointer has the type of a QObject member, so it can be applied to an object
        // that is no Probe.
        constexpr auto probe = &Probe::isSignalConnected;
        return (AObject->*probe)(ASignal);
    }
};

// Holds an item's click handler; a child of the item.
class ClickHolder : public QObject {
public:
    ClickHolder(QAction* AItem, TMenuItemClick::THandler AHandler)
        : QObject(AItem)
        , Handler(std::move(AHandler))
    {
        // The class has no Q_OBJECT, so findChild can't tell it from a plain QObject. The name
        // alone identifies the holder and must match the one in HolderOf; no other direct child of
        // an item may use it.
        setObjectName(QStringLiteral("qt_pp_click_holder"));
    }
    TMenuItemClick::THandler Handler;
};

ClickHolder* HolderOf(const QAction* AItem)
{
    return AItem
        ? AItem->findChild<ClickHolder*>(QStringLiteral("qt_pp_click_holder"), Qt::FindDirectChildrenOnly)
        : nullptr;
}

QString Caption(const QAction* AItem)
{
    return AItem->isSeparator() ? QStringLiteral("-") : AItem->text();
}

bool IsSeparatorItem(const QAction* AItem)
{
    // Accepts real separators as well as ordinary items whose text is "-".
    return AItem->isSeparator() || AItem->text() == QLatin1String("-");
}

QAction* FindItemByName(const QObject* AOwner, const QString& AName)
{
    for (QMenu* m : TCachedMenuItemUtils::OwnedMenus(AOwner)) {
        // An explicit stack replaces recursion. The items of one menu are all compared before its
        // submenus are opened, and the submenu pushed last is searched first. With duplicate
        // names, the first one met in that order is returned.
        QList<QMenu*> stack {m};
        while (!stack.isEmpty()) {
            QMenu* cur = stack.takeLast();
            for (QAction* a : cur->actions()) {
                if (a->objectName().compare(AName, Qt::CaseInsensitive) == 0)
                    return a;
                if (a->menu())
                    stack << a->menu();
            }
        }
    }
    return nullptr;
}

QMenu* FindMenu(const QObject* AOwner, const QString& ANames)
{
    return qobject_cast<QMenu*>(TComponentHelper::FindComponent_ByNames(AOwner, ANames));
}

QAction* NewItem(QMenu* AMenu, const QString& AName, const QString& ACaption, int AImage = -1)
{
    // A separator has no caption, but it still gets its object name below and can be looked up by
    // it.
    QAction* a = ACaption == QLatin1String("-") ? AMenu->addSeparator() : AMenu->addAction(ACaption);
    a->setObjectName(AName);
    TMenuItemHelper::SetImageIndex(a, AImage);
    return a;
}

QAction* NewSubItem(QAction* AParent, const QString& AName, const QString& ACaption, int AImage = -1)
{
    return NewItem(TMenuItemHelper::EnsureSubMenu(AParent), AName, ACaption, AImage);
}

TDmBaseDataGrid_RightMenu::TOpener& Opener()
{
    // Created on first use, so an opener can be registered before a menu exists. It is empty until
    // SetOpener is called.
    static TDmBaseDataGrid_RightMenu::TOpener opener;
    return opener;
}

template <class T> T*& Instance()
{
    static T* instance = nullptr;
    return instance;
}

template <class T> T& Ensure()
{
    T*& p = Instance<T>();
    if (!p) {
        p = new T();
        // The post routine runs when the application object is destroyed, so the menus go with it
        // and not during static destruction. It takes a plain function without captures, which is
        // why the pointer has to be reachable through Instance. Resetting it to null lets a later
        // call build a new object.
        qAddPostRoutine([] {
            delete Instance<T>();
            Instance<T>() = nullptr;
        });
    }
    return *p;
}

} // namespace gridmenus_detail

// --- TLastWhere ---

void TLastWhere::Clear()
{
    // Each setter starts with this call, so values of an earlier condition don't linger beside the
    // new one. FDateTimeRange is not reset; F_Type tells whether it applies.
    F_Type = wtNoneOrOther;
    F_ID = 0;
    F_String.clear();
    F_SalesKind.clear();
    F_SalesMan.clear();
}

void TLastWhere::SetAll()
{
    Clear();
    F_Type = wtAllRecords;
}

void TLastWhere::SetDateTimeRange(TDateTime SS, TDateTime EE)
{
    Clear();
    F_Type = wtDateTimeRange;
    FDateTimeRange = TDateTimeRange(SS, EE);
}

void TLastWhere::SetGroupID(int AID)
{
    Clear();
    F_Type = wtGroupID;
    F_ID = AID;
}
void TLastWhere::SetFriendID(int AID)
{
    Clear();
    F_Type = wtFriendID;
    F_ID = AID;
}
void TLastWhere::SetSalesID(int AID)
{
    Clear();
    F_Type = wtSalesID;
    F_ID = AID;
}
void TLastWhere::SetPurchaseID(int AID)
{
    Clear();
    F_Type = wtPurchaseID;
    F_ID = AID;
}
void TLastWhere::SetProductionID(int AID)
{
    Clear();
    F_Type = wtProductionID;
    F_ID = AID;
}
void TLastWhere::SetAccountName(const QString& AValue)
{
    Clear();
    F_Type = wtAccountName;
    F_String = AValue;
}
void TLastWhere::SetSalesKind(const QString& AValue)
{
    Clear();
    F_Type = wtSalesKind;
    F_SalesKind = AValue;
}
void TLastWhere::SetSalesMan(const QString& AValue)
{
    Clear();
    F_Type = wtSalesMan;
    F_SalesMan = AValue;
}
int TLastWhere::GetFriendID() const
{
    // F_ID is shared by several kinds of condition, so the type decides whose ID it is: after
    // SetSalesID(7) this returns 0, not 7.
    return F_Type == wtFriendID ? F_ID : 0;
}
int TLastWhere::GetGroupID() const
{
    return F_Type == wtGroupID ? F_ID : 0;
}

// --- click handlers ---

void TMenuItemClick::Set(QAction* AItem, THandler AHandler)
{
    if (!AItem)
        return;
    // Deleting the old holder also ends its connection, so a second Set replaces the handler
    // instead of adding one that would run as well.
    delete gridmenus_detail::HolderOf(AItem);
    auto* holder = new gridmenus_detail::ClickHolder(AItem, std::move(AHandler));
    // The holder is the context object of the connection, which therefore ends with it. As a child
    // of the item it can't outlive the item, so both captured pointers are valid whenever the
    // lambda runs.
    QObject::connect(AItem, &QAction::triggered, holder, [holder, AItem] {
        if (holder->Handler)
            holder->Handler(AItem);
    });
}

TMenuItemClick::THandler TMenuItemClick::Get(const QAction* AItem)
{
    const auto* holder = gridmenus_detail::HolderOf(AItem);
    return holder ? holder->Handler : THandler();
}

bool TMenuItemClick::HasHandler(const QAction* AItem)
{
    // Looks at the signal itself and so also finds connections made without Set, which Get can't
    // return. An item given an empty handler through Set counts as connected too.
    return AItem && gridmenus_detail::Probe::IsConnected(AItem, QMetaMethod::fromSignal(&QAction::triggered));
}

QAction* TMenuItemClick::CopyItem(QMenu* ATarget, QAction* ABefore, const QAction* ASource)
{
    if (!ATarget || !ASource)
        return nullptr;
    QAction* copy = nullptr;
    if (gridmenus_detail::IsSeparatorItem(ASource)) {
        copy = new QAction(ATarget);
        copy->setSeparator(true);
    } else {
        copy = new QAction(ASource->text(), ATarget);
        // The handler is bound to the copy and will receive the copy as its argument. Open depends
        // on this, because it finds the frame from the menu in which the clicked item sits. A
        // connection made without Set is not carried over, nor are the source's submenu, object
        // name and enabled state.
        if (THandler h = Get(ASource))
            Set(copy, h);
    }
    TMenuItemHelper::SetImageIndex(copy, TMenuItemHelper::GetImageIndex(ASource));
    copy->setIcon(ASource->icon());
    copy->setVisible(ASource->isVisible());
    // insertAction appends when given null, so a missing ABefore, or one from another menu, puts
    // the copy at the end.
    ATarget->insertAction(ABefore && ATarget->actions().contains(ABefore) ? ABefore : nullptr, copy);
    return copy;
}

// --- TCachedMenuItem ---

bool TCachedMenuItem::IsModificationMenuItem() const
{
    // The slash is looked up in the original caption, since the visible text has lost it after the
    // backup.
    return FOriginalCaption.startsWith(QLatin1Char('/'));
}

bool TCachedMenuItem::IsBusinessRecordMenuItem() const
{
    return FOriginalCaption.contains(QLatin1Char('<')) && FOriginalCaption.contains(QLatin1Char('>'));
}

void TCachedMenuItemList::BackupMenus(QObject* AParent)
{
    for (QMenu* m : TCachedMenuItemUtils::OwnedMenus(AParent))
        BackupMenu(m);
}

void TCachedMenuItemList::BackupMenu(QMenu* APopupMenu)
{
    if (APopupMenu)
        BackupItems(APopupMenu, APopupMenu);
}

void TCachedMenuItemList::BackupItems(QMenu* AMenu, QMenu* ATop)
{
    for (QAction* a : AMenu->actions()) {
        // A hidden item is skipped together with its whole submenu.
        if (!a->isVisible() || gridmenus_detail::IsSeparatorItem(a))
            continue;
        TCachedMenuItem item;
        // Items of submenus are recorded under the top menu, because that is the menu
        // UpdateMenuItems_ByValues compares with its sender.
        item.FPopupMenu = ATop;
        item.FMenuItem = a;
        item.FOriginalCaption = a->text().trimmed();
        // "/查看销售记录 <GoodsName>" is shown without its slash, while FOriginalCaption keeps it as the
        // mark tested later. Each menu should be backed up once: a second pass would add entries
        // whose original caption no longer has the slash.
        item.FNoSlashCaption = item.FOriginalCaption.startsWith(QLatin1Char('/'))
            ? item.FOriginalCaption.mid(1).trimmed()
            : item.FOriginalCaption;
        // Without a leading slash both captions are equal and the item's text stays untouched,
        // including any blanks around it.
        if (a->text() != item.FNoSlashCaption && item.FOriginalCaption != item.FNoSlashCaption)
            a->setText(item.FNoSlashCaption);
        Items.push_back(item);
        if (a->menu())
            BackupItems(a->menu(), ATop);
    }
}

void TCachedMenuItemList::UpdateMenuItems_ByValues(QObject* APopupMenuSender,
    const TMenuValueList& AValuesList, int ARecordCount, const QStringList& AMissing)
{
    auto* menu = qobject_cast<QMenu*>(APopupMenuSender);
    if (!menu)
        return;
    for (const TCachedMenuItem& item : Items) {
        if (item.FPopupMenu != menu || !item.FMenuItem)
            continue;
        if (item.IsModificationMenuItem())
            item.FMenuItem->setEnabled(ARecordCount > 0);
        if (item.IsBusinessRecordMenuItem()) {
            // An entry naming an empty value ("<客户名称：无>") has nothing to open.
            bool named = true;
            // Starts from the stored caption, not from the text on screen, where an earlier call
            // has already replaced the names.
            QString caption = item.FNoSlashCaption;
            for (const auto& [name, value] : AValuesList) {
                // Only a value that this caption mentions can disable the item. A name listed in
                // AMissing disables it even if its value is not empty, and that value is still
                // shown.
                if ((value.isEmpty() || AMissing.contains(name))
                    && caption.contains(name, Qt::CaseInsensitive))
                    named = false;
                // With the value "12" for SalesIDString, "<销售单号：SalesIDString>" becomes
                // "<销售单号：12>". The pairs are applied one after another to the same text, so a name
                // that is part of a longer name has to come after it in the list.
                caption.replace(name, value.isEmpty() ? QStringLiteral("无") : value, Qt::CaseInsensitive);
            }
            // Comes after the slash test and overrides it: an item with both marks needs a record
            // and also a value for each name it mentions.
            item.FMenuItem->setEnabled(ARecordCount > 0 && named);
            item.FMenuItem->setText(caption);
        }
    }
}

// --- TCachedMenuItemUtils ---

QList<QMenu*> TCachedMenuItemUtils::OwnedMenus(const QObject* AParent)
{
    QList<QMenu*> out;
    if (!AParent)
        return out;
    for (QObject* c : TComponentHelper::GetComponents(AParent)) {
        auto* m = qobject_cast<QMenu*>(c);
        // Submenus belong to their items; only menus of their own count.
        if (m && !qobject_cast<QMenu*>(m->parent()) && TComponentHelper::GetOwner(m) == AParent)
            out << m;
    }
    return out;
}

void TCachedMenuItemUtils::TryBuildMenu_TopViewBusinessRecords(QObject* frm)
{
    QMenu* source = gridmenus_detail::FindMenu(frm, QStringLiteral("PopupMenuRight/PopupMenu_Right"));
    QMenu* target = gridmenus_detail::FindMenu(
        frm, QStringLiteral("PopupMenuBusinessRecords/PopupMenu_BusinessRecords"));
    // A target that already has items is left alone, so a repeated call adds nothing.
    if (!source || !target || !target->actions().isEmpty())
        return;
    bool flag = false;
    for (QAction* a : source->actions()) {
        const QString caption = gridmenus_detail::Caption(a);
        if (caption.isEmpty() || !a->isVisible())
            continue;
        if (gridmenus_detail::IsSeparatorItem(a)) {
            // The flag is true only when an item was copied since the last separator, which
            // prevents leading and doubled separators. Items A<x>, -, B, -, C<y> become A<x>, -,
            // C<y>: B is skipped, and the separator after it finds the flag false.
            if (flag)
                TMenuItemClick::CopyItem(target, nullptr, a);
            flag = false;
        } else if (caption.contains(QLatin1Char('<')) && caption.contains(QLatin1Char('>'))) {
            TMenuItemClick::CopyItem(target, nullptr, a);
            flag = true;
        }
    }
    // A trailing separator of the last group has nothing after it.
    const QList<QAction*> items = target->actions();
    if (!items.isEmpty() && gridmenus_detail::IsSeparatorItem(items.last()))
        target->removeAction(items.last());
}

void TCachedMenuItemUtils::TrySetEvent_PopupMenuRight_OnPopup(
    QObject* AParent, std::function<void(QMenu*)> AProc)
{
    for (QMenu* m : OwnedMenus(AParent)) {
        // A menu that already has a popup handler keeps it, so calling this twice doesn't run
        // AProc twice per popup.
        if (gridmenus_detail::Probe::IsConnected(m, QMetaMethod::fromSignal(&QMenu::aboutToShow)))
            continue;
        QObject::connect(m, &QMenu::aboutToShow, m, [m, AProc] { AProc(m); });
    }
}

// --- TRightMenuBuilder ---

void TRightMenuBuilder::TryCopyBusinessRecordsMenu(TBaseFrameDataGrid* AParentComponent)
{
    using namespace gridmenus_detail;
    if (!AParentComponent)
        return;
    QMenu* right = FindMenu(AParentComponent, QStringLiteral("PopupMenuRight/PopupMenu_Right"));
    if (!right)
        return;
    TDmBaseDataGrid_RightMenu& dm = DmBaseDataGrid_RightMenu();
    // A menu that brings its own image list keeps it.
    if (!right->property("ImageList").value<QObject*>())
        right->setProperty("ImageList", QVariant::fromValue<QObject*>(dm.ImageList_RightMenu));
    // Holders are found by caption.
    auto holder = [right](const QString& ACaption) -> QAction* {
        for (QAction* a : right->actions())
            if (a->text().compare(ACaption, Qt::CaseInsensitive) == 0)
                return a;
        return nullptr;
    };
    TDataSet* ds = AParentComponent->FDataSet;
    auto has = [ds](const char* AName) { return ds && ds->FindField(QLatin1String(AName)); };

    if (QAction* h = holder(QStringLiteral("popHolder_All")); h && h->isVisible()) {
        // Hiding the holder also marks it as done: a later call finds it invisible and doesn't
        // copy the items again. It stays in the menu as the position before which the copies are
        // inserted, so they appear in the order of the calls.
        h->setVisible(false);
        if (has("SalesID"))
            TMenuItemClick::CopyItem(right, h, dm.popSalesID_All);
        if (has("PurchaseID"))
            TMenuItemClick::CopyItem(right, h, dm.popPurchaseID_All);
        if (has("GoodsID"))
            TMenuItemClick::CopyItem(right, h, dm.popGoodsID_All);
        if (has("FriendID")) {
            QAction* copy = TMenuItemClick::CopyItem(right, h, dm.popFriendID_All);
            const int kind = AParentComponent->GuessFriendKind3();
            QString caption = copy->text();
            const QString friendPrefix = QStringLiteral("Friend：");
            const qsizetype at = caption.indexOf(friendPrefix);
            const QString replacement = kind == 1 ? QStringLiteral("客户名称：")
                : kind == 2                       ? QStringLiteral("供应商：")
                                                  : QString();
            // From "<Friend：FriendName>", kind 1 makes "<客户名称：FriendName>", kind 2 makes
            // "<供应商：FriendName>", and other kinds leave "<FriendName>". FriendName itself must
            // survive, as it is the part to be replaced by a value later.
            if (at >= 0)
                caption.replace(at, friendPrefix.size(), replacement);
            copy->setText(caption);
            TMenuItemHelper::SetImageIndex(copy, kind == 1 ? 1 : (kind == 2 ? 2 : 0));
        }
    }
    // Unlike the group above, these holders are filled without asking whether the dataset has the
    // matching field.
    const QPair<QString, QAction*> groups[] = {{QStringLiteral("popHolder_SalesID"), dm.popSalesID},
        {QStringLiteral("popHolder_PurchaseID"), dm.popPurchaseID},
        {QStringLiteral("popHolder_GoodsID"), dm.popGoodsID}};
    for (const auto& [name, sub] : groups) {
        QAction* h = holder(name);
        if (!h || !h->isVisible())
            continue;
        h->setVisible(false);
        for (QAction* a : TMenuItemHelper::GetItems(sub)) {
            // The "关联数据" items are left out because popHolder_All is the holder that brings them
            // in.
            if (!a->isVisible() || IsSeparatorItem(a) || a->text().isEmpty()
                || a->text().contains(QStringLiteral("关联数据")))
                continue;
            TMenuItemClick::CopyItem(right, h, a);
        }
    }
}

// --- TDmBaseDataGrid_ToolsBox ---

TDmBaseDataGrid_ToolsBox::TDmBaseDataGrid_ToolsBox()
{
    using gridmenus_detail::NewItem;
    setObjectName(QStringLiteral("DmBaseDataGrid_ToolsBox"));
    ImageListToolsBox = new TImageList(this);
    ImageListToolsBox->setObjectName(QStringLiteral("ImageListToolsBox"));
    // The menu has no parent, so the destructor has to delete it.
    PopupMenuToolsBox = new QMenu();
    PopupMenuToolsBox->setObjectName(QStringLiteral("PopupMenuToolsBox"));
    popMoveToFirst
        = NewItem(PopupMenuToolsBox, QStringLiteral("popMoveToFirst"), QStringLiteral("定位 - 最前"), 0);
    popMoveToLast
        = NewItem(PopupMenuToolsBox, QStringLiteral("popMoveToLast"), QStringLiteral("定位 - 最后"), 1);
    N2018080001 = NewItem(PopupMenuToolsBox, QStringLiteral("N2018080001"), QStringLiteral("-"));
    popResetColumnsOrder
        = NewItem(PopupMenuToolsBox, QStringLiteral("popResetColumnsOrder"), QStringLiteral("表格顺序复位"));
    // The two single resets are hidden and get no handler; popResetGrid covers both. CopyItem
    // passes the hidden state on, so they don't show up in a frame's own menu either.
    popResetColumnsOrder->setVisible(false);
    popResetColumnsWidth
        = NewItem(PopupMenuToolsBox, QStringLiteral("popResetColumnsWidth"), QStringLiteral("表格宽度复位"));
    popResetColumnsWidth->setVisible(false);
    popResetGrid = NewItem(
        PopupMenuToolsBox, QStringLiteral("popResetGrid"), QStringLiteral("表格复位（排列顺序、宽度）"));
    N2018080002 = NewItem(PopupMenuToolsBox, QStringLiteral("N2018080002"), QStringLiteral("-"));
    popExportToXls
        = NewItem(PopupMenuToolsBox, QStringLiteral("popExportToXls"), QStringLiteral("导出Excel文件"));
    // This last separator divides the shared items from a frame's own ones when ShowFor puts them
    // in front.
    N2018080003 = NewItem(PopupMenuToolsBox, QStringLiteral("N2018080003"), QStringLiteral("-"));
    // The handlers capture this object, and so do their copies in frame menus. A click there still
    // acts on the frame stored in frmGridPointer, not on the menu's owner.
    TMenuItemClick::Set(popMoveToFirst, [this](QAction*) { popMoveToFirstClick(); });
    TMenuItemClick::Set(popMoveToLast, [this](QAction*) { popMoveToLastClick(); });
    TMenuItemClick::Set(popResetGrid, [this](QAction*) { popResetGridClick(); });
    TMenuItemClick::Set(popExportToXls, [this](QAction*) { popExportToXlsClick(); });
}

TDmBaseDataGrid_ToolsBox::~TDmBaseDataGrid_ToolsBox()
{
    delete PopupMenuToolsBox;
}

TBaseFrameDataGrid* TDmBaseDataGrid_ToolsBox::Frame() const
{
    // Gives null when no frame is set or the object is of another type; the click methods then do
    // nothing.
    return qobject_cast<TBaseFrameDataGrid*>(frmGridPointer.data());
}

void TDmBaseDataGrid_ToolsBox::popMoveToFirstClick()
{
    if (TBaseFrameDataGrid* f = Frame(); f && f->FDataSet && f->FDataSet->Active())
        f->FDataSet->First();
}

void TDmBaseDataGrid_ToolsBox::popMoveToLastClick()
{
    if (TBaseFrameDataGrid* f = Frame(); f && f->FDataSet && f->FDataSet->Active())
        f->FDataSet->Last();
}

void TDmBaseDataGrid_ToolsBox::popResetGridClick()
{
    if (TBaseFrameDataGrid* f = Frame())
        f->ResetGrid_OrdersAndWidths();
}

void TDmBaseDataGrid_ToolsBox::popExportToXlsClick()
{
    if (TBaseFrameDataGrid* f = Frame())
        f->Sub_ExportToFile();
}

QMenu* TDmBaseDataGrid_ToolsBox::ShowFor(TBaseFrameDataGrid* AFrame, QWidget* AAnchor)
{
    // Has to be set on each showing, before the menu opens, because all the click handlers take
    // their frame from here.
    frmGridPointer = AFrame;
    QMenu* own = AFrame ? gridmenus_detail::FindMenu(AFrame, QStringLiteral("PopupMenuToolsBox")) : nullptr;
    QMenu* shown = PopupMenuToolsBox;
    if (own) {
        // An unset property reads as 0, meaning that the shared items have not been added yet.
        // Setting it to 1 keeps later calls from adding them again.
        if (own->property("tag").toInt() == 0) {
            own->setProperty("tag", 1);
            own->setProperty("ImageList", QVariant::fromValue<QObject*>(ImageListToolsBox));
            // Taken before the loop so that each copy goes in front of the frame's original first
            // item. The copies thus keep their order and stand above the frame's own items; in an
            // empty menu they are appended.
            QAction* first = own->actions().isEmpty() ? nullptr : own->actions().first();
            for (QAction* a : PopupMenuToolsBox->actions())
                TMenuItemClick::CopyItem(own, first, a);
        }
        shown = own;
    }
    // Without an anchor the menu is prepared and returned but not opened.
    if (AAnchor)
        TPopupMenuHelper::PopupUnderControl(shown, AAnchor);
    return shown;
}

// --- TDmBaseDataGrid_RightMenu ---

TDmBaseDataGrid_RightMenu::TDmBaseDataGrid_RightMenu()
{
    using gridmenus_detail::NewItem;
    using gridmenus_detail::NewSubItem;
    setObjectName(QStringLiteral("DmBaseDataGrid_RightMenu"));
    ImageList_RightMenu = new TImageList(this);
    ImageList_RightMenu->setObjectName(QStringLiteral("ImageList_RightMenu"));
    PopupMenu_RightMenu_Mod = new QMenu();
    PopupMenu_RightMenu_Mod->setObjectName(QStringLiteral("PopupMenu_RightMenu_Mod"));
    auto* m = PopupMenu_RightMenu_Mod;
    // The captions of the top items are just their names; it is the subitems that are copied into
    // grid menus.
    popSalesID = NewItem(m, QStringLiteral("popSalesID"), QStringLiteral("popSalesID"));
    // The captions carry marks read by other code: the leading slash makes an item need a record,
    // and the name between the angle brackets is replaced by the record's value.
    popSalesID_1_Payment = NewSubItem(popSalesID, QStringLiteral("popSalesID_1_Payment"),
        QStringLiteral("/查看收款记录 <销售单号：SalesIDString>"), 0);
    popSalesID_2_StockOut = NewSubItem(popSalesID, QStringLiteral("popSalesID_2_StockOut"),
        QStringLiteral("/查看出库记录 <销售单号：SalesIDString>"), 0);
    popSalesID_3_Invoice = NewSubItem(popSalesID, QStringLiteral("popSalesID_3_Invoice"),
        QStringLiteral("/查看开票记录 <销售单号：SalesIDString>"), 0);
    NewSubItem(popSalesID, QStringLiteral("N2"), QStringLiteral("-"));
    popSalesID_All = NewSubItem(popSalesID, QStringLiteral("popSalesID_All"),
        QStringLiteral("/查看关联数据 <销售单号：SalesIDString>"), 0);
    popPurchaseID = NewItem(m, QStringLiteral("popPurchaseID"), QStringLiteral("popPurchaseID"));
    popPurchaseID_1_Payment = NewSubItem(popPurchaseID, QStringLiteral("popPurchaseID_1_Payment"),
        QStringLiteral("/查看付款记录 <采购单号：PurchaseIDString>"), 0);
    popPurchaseID_2_StockIn = NewSubItem(popPurchaseID, QStringLiteral("popPurchaseID_2_StockIn"),
        QStringLiteral("/查看入库记录 <采购单号：PurchaseIDString>"), 0);
    popPurchaseID_3_Invoice = NewSubItem(popPurchaseID, QStringLiteral("popPurchaseID_3_Invoice"),
        QStringLiteral("/查看收票记录 <采购单号：PurchaseIDString>"), 0);
    NewSubItem(popPurchaseID, QStringLiteral("N1"), QStringLiteral("-"));
    popPurchaseID_All = NewSubItem(popPurchaseID, QStringLiteral("popPurchaseID_All"),
        QStringLiteral("/查看关联数据 <采购单号：PurchaseIDString>"), 0);
    popGoodsID = NewItem(m, QStringLiteral("popGoodsID"), QStringLiteral("popGoodsID"));
    popGoodsID_SalesDetail = NewSubItem(
        popGoodsID, QStringLiteral("popGoodsID_SalesDetail"), QStringLiteral("/查看销售记录 <GoodsName>"), 0);
    popGoodsID_PurchaseDetail = NewSubItem(popGoodsID, QStringLiteral("popGoodsID_PurchaseDetail"),
        QStringLiteral("/查看采购记录 <GoodsName>"), 0);
    NewSubItem(popGoodsID, QStringLiteral("N3"), QStringLiteral("-"));
    popGoodsID_All = NewSubItem(popGoodsID, QStringLiteral("popGoodsID_All"),
        QStringLiteral("/查看关联数据 <商品名称：GoodsName>"), 0);
    popFriendID = NewItem(m, QStringLiteral("popFriendID"), QStringLiteral("popFriendID"));
    // No image is given here, since it depends on the kind of friend and is set on the copy in
    // TryCopyBusinessRecordsMenu.
    popFriendID_All = NewSubItem(
        popFriendID, QStringLiteral("popFriendID_All"), QStringLiteral("/查看关联数据 <Friend：FriendName>"));

    const QPair<QAction*, TRelatedRecordsKind> handlers[] = {
        {popSalesID_1_Payment, TRelatedRecordsKind::SalesPayment},
        {popSalesID_2_StockOut, TRelatedRecordsKind::SalesStockOut},
        {popSalesID_3_Invoice, TRelatedRecordsKind::SalesInvoice},
        {popSalesID_All, TRelatedRecordsKind::SalesAll},
        {popPurchaseID_1_Payment, TRelatedRecordsKind::PurchasePayment},
        {popPurchaseID_2_StockIn, TRelatedRecordsKind::PurchaseStockIn},
        {popPurchaseID_3_Invoice, TRelatedRecordsKind::PurchaseInvoice},
        {popPurchaseID_All, TRelatedRecordsKind::PurchaseAll},
        {popGoodsID_SalesDetail, TRelatedRecordsKind::GoodsSalesDetail},
        {popGoodsID_PurchaseDetail, TRelatedRecordsKind::GoodsPurchaseDetail},
        {popGoodsID_All, TRelatedRecordsKind::GoodsAll},
        {popFriendID_All, TRelatedRecordsKind::FriendAll},
    };
    for (const auto& [item, kind] : handlers) {
        // The lambda needs its own copy of the kind, because the table is gone once the
        // constructor returns.
        const TRelatedRecordsKind k = kind;
        TMenuItemClick::Set(item, [k](QAction* AClicked) { Open(k, AClicked); });
    }
}

TDmBaseDataGrid_RightMenu::~TDmBaseDataGrid_RightMenu()
{
    delete PopupMenu_RightMenu_Mod;
}

void TDmBaseDataGrid_RightMenu::SetOpener(TOpener AOpener)
{
    // One opener serves all menus. A new one replaces the old, and an empty one brings back the
    // message shown in Open.
    gridmenus_detail::Opener() = std::move(AOpener);
}

void TDmBaseDataGrid_RightMenu::Open(TRelatedRecordsKind AKind, QAction* AClicked)
{
    QMenu* menu = TMenuItemHelper::GetParentMenu(AClicked);
    // Climbs from a submenu to the top menu, whose owner is the frame. A click in a menu not owned
    // by a grid frame ends without effect.
    while (menu && qobject_cast<QMenu*>(menu->parent()))
        menu = static_cast<QMenu*>(menu->parent());
    auto* frame = qobject_cast<TBaseFrameDataGrid*>(menu ? TComponentHelper::GetOwner(menu) : nullptr);
    if (!frame)
        return;
    // Stays 0 for a kind without a case below.
    int id = 0;
    switch (AKind) {
    case TRelatedRecordsKind::SalesPayment:
    case TRelatedRecordsKind::SalesStockOut:
    case TRelatedRecordsKind::SalesInvoice:
    case TRelatedRecordsKind::SalesAll:
        id = frame->CurrentSalesID();
        break;
    case TRelatedRecordsKind::PurchasePayment:
    case TRelatedRecordsKind::PurchaseStockIn:
    case TRelatedRecordsKind::PurchaseInvoice:
    case TRelatedRecordsKind::PurchaseAll:
        id = frame->CurrentPurchaseID();
        break;
    case TRelatedRecordsKind::GoodsSalesDetail:
    case TRelatedRecordsKind::GoodsPurchaseDetail:
    case TRelatedRecordsKind::GoodsAll:
        id = frame->CurrentGoodsID();
        break;
    case TRelatedRecordsKind::FriendAll:
        id = frame->CurrentFriendID();
        break;
    }
    const TOpener& opener = gridmenus_detail::Opener();
    if (!opener) {
        TProcedure::MsgBox(
            frame->window(), QStringLiteral("「进销存」模块尚未安装。"), QStringLiteral("提示"), 64);
        return;
    }
    // The opener returns whether data changed, but only the two goods detail kinds reload the
    // grid. The frame is used again after the call, so the opener must leave it alive.
    const bool changed = opener(AKind, id, frame);
    if (changed
        && (AKind == TRelatedRecordsKind::GoodsSalesDetail
            || AKind == TRelatedRecordsKind::GoodsPurchaseDetail))
        frame->RefreshAllRecords_Silent();
}

TDmBaseDataGrid_ToolsBox& DmBaseDataGrid_ToolsBox()
{
    // The first call builds the menus, so it needs a running QApplication, as widgets do.
    return gridmenus_detail::Ensure<TDmBaseDataGrid_ToolsBox>();
}

TDmBaseDataGrid_RightMenu& DmBaseDataGrid_RightMenu()
{
    return gridmenus_detail::Ensure<TDmBaseDataGrid_RightMenu>();
}
