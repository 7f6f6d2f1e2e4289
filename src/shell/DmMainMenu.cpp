/*
 * Builds the main window's menu bar and decides at run time which of its entries are shown. The
 * constructor creates the menus and items, tags those that depend on a registered function with a
 * registration key, and ends with a first visibility pass. Opening a menu repeats that pass, so a
 * function registered later appears without rebuilding the bar. A click either acts directly,
 * through a dialog or helper, or goes through RunItemFunction, which looks the function up by item
 * name and hands it the main window. The module does not enter itself in the global slot, but its
 * destructor clears it.
 */
#include "shell/DmMainMenu.h"

#include "app/App.h"
#include "app/DatabaseBackup.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "shell/DlgAbout.h"
#include "shell/DlgChangeEmployeePassword.h"
#include "shell/FormEmployee.h"
#include "shell/FormLog.h"
#include "shell/FrameStatusBar.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/ImageList.h"
#include "utils/system/xLinkFile.h"
#include "utils/system/xWin.h"

#include <QAction>
#include <QDir>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

namespace dmmainmenu_detail {

TDmMainMenu* g_dmMainMenu = nullptr;

// The item whose registered function an item runs (the second update and
// web-site items act as the first ones).
const char* const kRegistrable[] = {"menuImport320", "menuUpdate1", "menuImportGoods",
    "menuJxcMoveReceiverToCustomer", "menuImport_Qc", "menuImport_Sales", "menuImport_Qd", "menuClearJxcData",
    "menuJxcSetting", "menuJxcTransactionMode", "menuJxcSalesMan", "menuLanMaster", "menuWindowsCalc",
    "menuWindowsNotepad", "menuWindowsCmd", "menuWindowsSetting", "menuTools_Knowledge1",
    "menuTools_Knowledge2", "menuTools_Knowledge3", "menuTools_RedPacket", "menuTools_ForbiddenKeywords",
    "menuCalc1", "menuCalc2", "menuCalc_MoneyChs", "menuBackupSetting", "menuOpenIE"};

// The property naming the registration an item needs to be shown.
constexpr const char* kRegKeyProperty = "MainMenuRegKey";

QString Website()
{
    const TCopyright* copyright = Copyright();
    return copyright ? copyright->CompanyWebsite : QString();
}

// Lines as the classic string list gives them: each one ended by a line break.
QString LinesText(const QStringList& ALines)
{
    // An empty entry becomes a blank line: {"A", "", "B"} gives A, a line break, an empty line, B
    // and a final line break.
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The folders as this workstation has them, in the system's own spelling.
QString ProgramFolderText()
{
    // cleanPath works on forward slashes and drops redundant parts such as a doubled slash.
    // toNativeSeparators comes last because it may turn the slashes into backslashes, the form
    // shown to the user.
    return QDir::toNativeSeparators(QDir::cleanPath(TApplicationHelper::GetExePath()));
}

QString BackupFolderText()
{
    return QDir::toNativeSeparators(QDir::cleanPath(
        TDatabaseBackupProcedure::BackupFolderOfDisk(TDatabaseBackupProcedure::ForcedBackupDisk())));
}

bool HasVisibleItem(const QMenu* AMenu)
{
    // A submenu appears in this list as its menu action, so a hidden submenu does not count as
    // something to show. A menu that holds nothing but separators counts as empty.
    const QList<QAction*> actions = AMenu->actions();
    for (const QAction* action : actions) {
        if (!action->isSeparator() && action->isVisible())
            return true;
    }
    return false;
}

} // namespace dmmainmenu_detail

TDmMainMenu* DmMainMenu()
{
    return dmmainmenu_detail::g_dmMainMenu;
}

TDmMainMenu*& DmMainMenuSlot()
{
    return dmmainmenu_detail::g_dmMainMenu;
}

QStringList TDmMainMenu::RegistrableItemNames()
{
    QStringList names;
    for (const char* name : dmmainmenu_detail::kRegistrable)
        names << QLatin1String(name);
    return names;
}

TDmMainMenu::TDmMainMenu(QObject* AOwner)
    : QObject(AOwner)
{
    setObjectName(QStringLiteral("DmMainMenu"));
    ImageListTop = new TImageList(this);
    ImageListTop->setObjectName(QStringLiteral("ImageListTop"));

    // Created without a parent, because a window may adopt it later; the destructor takes a
    // missing parent as the sign that it still has to delete the bar.
    MainMenu1 = new QMenuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const QString website = dmmainmenu_detail::Website();

    menu1System = AddMenu(MainMenu1, "menu1System", QStringLiteral(" 系统 "));
    menuImport320 = AddItem(
        menu1System, "menuImport320", QStringLiteral("导入3.20版本数据"), &TDmMainMenu::menuImport320Click);
    menuUpdate1
        = AddItem(menu1System, "menuUpdate1", QStringLiteral("软件升级"), &TDmMainMenu::menuUpdate1Click);
    menu1System->addSeparator();
    menuCreateShortcut = AddItem(menu1System, "menuCreateShortcut", QStringLiteral("创建桌面快捷方式"),
        &TDmMainMenu::menuCreateShortcutClick);
    menuLocateWorkFolder1 = AddItem(menu1System, "menuLocateWorkFolder1", QStringLiteral("打开岚杉文件夹"),
        &TDmMainMenu::menuLocateWorkFolder1Click);
    N34 = AddItem(menu1System, "N34", QStringLiteral("打开岚杉网站") + website, &TDmMainMenu::N34Click);

    menuJxc = AddMenu(MainMenu1, "menuJxc", QStringLiteral("进销存"));
    menuEmployeeList = AddItem(
        menuJxc, "menuEmployeeList", QStringLiteral("用户列表"), &TDmMainMenu::menuEmployeeListClick);
    menuChangeEmployeePassword = AddItem(menuJxc, "menuChangeEmployeePassword",
        QStringLiteral("修改登录密码"), &TDmMainMenu::menuChangeEmployeePasswordClick);
    menuJxc->addSeparator();
    // Submenus are added after the menu that holds them; UpdateItemVisibility walks FMenus
    // backwards and depends on this order.
    menuJxcImportData = AddSubMenu(menuJxc, "menuJxcImportData", QStringLiteral("导入数据"));
    menuImportGoods = AddItem(menuJxcImportData, "menuImportGoods",
        QStringLiteral("从Excel文件中导入商品信息"), &TDmMainMenu::menuImportGoodsClick);
    menuJxcMoveReceiverToCustomer = AddItem(menuJxcImportData, "menuJxcMoveReceiverToCustomer",
        QStringLiteral("将快递收件人 导入为 客户资料"), &TDmMainMenu::menuJxcMoveReceiverToCustomerClick);
    menuJxcImport = AddSubMenu(menuJxc, "menuJxcImport", QStringLiteral("数据升迁合并"));
    // Must start hidden: UpdateItemVisibility keeps this submenu's current state and can only take
    // visibility away. Without this line the first pass would show it without Ctrl as soon as one
    // of its imports is registered.
    menuJxcImport->menuAction()->setVisible(false);
    menuImport_Qc = AddItem(menuJxcImport, "menuImport_Qc",
        QStringLiteral("导入Qc进销存数据（收件人地址、客户、供应商、商品）"),
        &TDmMainMenu::menuImport_QcClick);
    menuImport_Sales = AddItem(menuJxcImport, "menuImport_Sales",
        QStringLiteral("导入销售模块数据（收件人地址、客户、商品）"), &TDmMainMenu::menuImport_SalesClick);
    menuImport_Qd = AddItem(menuJxcImport, "menuImport_Qd",
        QStringLiteral("导入免费版单机版（收件人地址、客户、供应商、商品）"),
        &TDmMainMenu::menuImport_QdClick);
    menuClearJxcData = AddItem(
        menuJxc, "menuClearJxcData", QStringLiteral("清空进销存数据"), &TDmMainMenu::menuClearJxcDataClick);
    menuJxc->addSeparator();
    mniViewLog = AddItem(menuJxc, "mniViewLog", QStringLiteral("查看日志"), &TDmMainMenu::mniViewLogClick);
    menuJxcSetting
        = AddItem(menuJxc, "menuJxcSetting", QStringLiteral("进销存设置"), &TDmMainMenu::menuJxcSettingClick);
    menuJxcTransactionMode = AddItem(menuJxc, "menuJxcTransactionMode", QStringLiteral("销售单 - 交易方式"),
        &TDmMainMenu::menuJxcTransactionModeClick);
    menuJxcSalesMan = AddItem(
        menuJxc, "menuJxcSalesMan", QStringLiteral("销售单 - 业务员"), &TDmMainMenu::menuJxcSalesManClick);
    menuLanMaster
        = AddItem(menuJxc, "menuLanMaster", QStringLiteral("主机状态"), &TDmMainMenu::menuLanMasterClick);

    menu1Tools = AddMenu(MainMenu1, "menu1Tools", QStringLiteral("工具箱"));
    // These items have no handler method of their own. AddRegisteredItem sets both the key and the
    // click, so they need no entry in the tagging loop near the end of the constructor.
    menuWindowsCalc = AddRegisteredItem(menu1Tools, "menuWindowsCalc", QStringLiteral("Windows计算器"));
    menuWindowsNotepad = AddRegisteredItem(menu1Tools, "menuWindowsNotepad", QStringLiteral("Windows记事本"));
    menuWindowsCmd = AddRegisteredItem(menu1Tools, "menuWindowsCmd", QStringLiteral("Windows命令行"));
    menuWindowsSetting = AddRegisteredItem(menu1Tools, "menuWindowsSetting", QStringLiteral("Windows设置"));
    menu1Tools->addSeparator();
    menuTools_Knowledge1 = AddRegisteredItem(menu1Tools, "menuTools_Knowledge1", QStringLiteral("知识库"));
    menuTools_Knowledge2 = AddRegisteredItem(menu1Tools, "menuTools_Knowledge2", QStringLiteral("笔记"));
    menuTools_Knowledge3 = AddRegisteredItem(menu1Tools, "menuTools_Knowledge3", QStringLiteral("待办事宜"));
    menuTools_RedPacket
        = AddRegisteredItem(menu1Tools, "menuTools_RedPacket", QStringLiteral("红包礼金管理"));
    menuTools_ForbiddenKeywords
        = AddRegisteredItem(menu1Tools, "menuTools_ForbiddenKeywords", QStringLiteral("淘宝违禁词检测"));
    menu1Tools->addSeparator();
    menuCalc1 = AddRegisteredItem(menu1Tools, "menuCalc1", QStringLiteral("求和计算器1"));
    menuCalc2
        = AddRegisteredItem(menu1Tools, "menuCalc2", QStringLiteral("求和计算器2 （数量 * 单价 = 金额）"));
    menuCalc_MoneyChs = AddRegisteredItem(menu1Tools, "menuCalc_MoneyChs", QStringLiteral("大写金额转换器"));

    menu1Data = AddMenu(MainMenu1, "menu1Data", QStringLiteral(" 数据 "));
    menuHelpReinstallWindows = AddItem(menu1Data, "menuHelpReinstallWindows",
        QStringLiteral("重装电脑怎么办？"), &TDmMainMenu::menuHelpReinstallWindowsClick);
    menuHelpNewComputer = AddItem(menu1Data, "menuHelpNewComputer", QStringLiteral("换新电脑怎么办？"),
        &TDmMainMenu::menuHelpNewComputerClick);
    menu1Data->addSeparator();
    menuLocateWorkFolder2 = AddItem(menu1Data, "menuLocateWorkFolder2", QStringLiteral("打开岚杉文件夹"),
        &TDmMainMenu::menuLocateWorkFolder1Click);
    menuBackupSetting = AddItem(menu1Data, "menuBackupSetting", QStringLiteral("数据库备份设置"),
        &TDmMainMenu::menuBackupSettingClick);

    menu1About = AddMenu(MainMenu1, "menu1About", QStringLiteral(" 关于 "));
    menuGotoWebsite = AddItem(menu1About, "menuGotoWebsite",
        QStringLiteral("官方网站") + website + QStringLiteral("（电脑系统默认浏览器）"),
        &TDmMainMenu::N34Click);
    menuOpenIE = AddItem(menu1About, "menuOpenIE",
        QStringLiteral("官方网站") + website + QStringLiteral("（用IE浏览器打开）"),
        &TDmMainMenu::menuOpenIEClick);
    menu1About->addSeparator();
    menuUpdate2
        = AddItem(menu1About, "menuUpdate2", QStringLiteral("软件升级"), &TDmMainMenu::menuUpdate1Click);
    menuAbout = AddItem(menu1About, "menuAbout", QStringLiteral("关于软件"), &TDmMainMenu::menuAboutClick);

    // Items that only run what another subsystem registers.
    for (QAction* item :
        {menuImport320, menuUpdate1, menuUpdate2, menuImportGoods, menuJxcMoveReceiverToCustomer,
            menuImport_Qc, menuImport_Sales, menuImport_Qd, menuClearJxcData, menuJxcSetting,
            menuJxcTransactionMode, menuJxcSalesMan, menuLanMaster, menuBackupSetting, menuOpenIE})
        item->setProperty(dmmainmenu_detail::kRegKeyProperty, item->objectName());
    // Replaces the key the loop has just set. Both update items run the function registered as
    // menuUpdate1, so the second must appear and vanish with the first; under its own name it
    // would wait for a registration that RegistrableItemNames does not list.
    menuUpdate2->setProperty(dmmainmenu_detail::kRegKeyProperty, QStringLiteral("menuUpdate1"));

    // Submenus are in FMenus as well, so opening one repeats the pass while its parent menu is
    // still open.
    for (QMenu* menu : FMenus)
        connect(menu, &QMenu::aboutToShow, this, &TDmMainMenu::UpdateItemVisibility);
    // After the visibility pass: the Ctrl test decides last.
    connect(menuJxc, &QMenu::aboutToShow, this, &TDmMainMenu::menuJxcClick);

    // Has to come last: the pass it starts goes through the finished items and menus and compares
    // them with members assigned above.
    DataModuleCreate();
}

// The menus are children of the bar and go with it; the items are children of this object.
// MainMenu1 is a QPointer, so it reads null if a window has already destroyed the bar, and nothing
// is deleted twice.
TDmMainMenu::~TDmMainMenu()
{
    // A module that has been replaced in the slot must not wipe the pointer to its successor.
    if (dmmainmenu_detail::g_dmMainMenu == this)
        dmmainmenu_detail::g_dmMainMenu = nullptr;
    // Still ours unless a window took it.
    if (MainMenu1 && !MainMenu1->parent())
        delete MainMenu1.data();
}

QMenu* TDmMainMenu::AddMenu(QMenuBar* ABar, const char* AName, const QString& ATitle)
{
    auto* menu = new QMenu(ATitle, ABar);
    menu->setObjectName(QLatin1String(AName));
    ABar->addMenu(menu);
    FMenus << menu;
    return menu;
}

QMenu* TDmMainMenu::AddSubMenu(QMenu* AParent, const char* AName, const QString& ATitle)
{
    auto* menu = new QMenu(ATitle, AParent);
    menu->setObjectName(QLatin1String(AName));
    AParent->addMenu(menu);
    FMenus << menu;
    return menu;
}

// The item is a child of the module, not of the menu, which is how UpdateItemVisibility finds it.
// No registration key is set here, so the item stays visible unless the constructor tags it
// afterwards.
QAction* TDmMainMenu::AddItem(
    QMenu* AMenu, const char* AName, const QString& ACaption, void (TDmMainMenu::*AHandler)())
{
    auto* item = new QAction(ACaption, this);
    item->setObjectName(QLatin1String(AName));
    AMenu->addAction(item);
    connect(item, &QAction::triggered, this, AHandler);
    return item;
}

// The object name serves both as the registration key and as the name looked up on a click, so the
// condition for showing the item and the function it runs cannot drift apart.
QAction* TDmMainMenu::AddRegisteredItem(QMenu* AMenu, const char* AName, const QString& ACaption)
{
    auto* item = new QAction(ACaption, this);
    item->setObjectName(QLatin1String(AName));
    item->setProperty(dmmainmenu_detail::kRegKeyProperty, item->objectName());
    AMenu->addAction(item);
    const QString name = item->objectName();
    connect(item, &QAction::triggered, this, [this, name] { RunItemFunction(name); });
    return item;
}

QWidget* TDmMainMenu::MainWindow() const
{
    return qobject_cast<QWidget*>(parent());
}

bool TDmMainMenu::RunItemFunction(const QString& AItemName)
{
    const TShellRegistry::TItemFunction function = TShellRegistry::ItemFunction(AItemName);
    // False has two meanings: no function is registered, or the function ran and returned false.
    // menuClearJxcDataClick stops on both.
    return function && function(MainWindow());
}

// True means the message has been shown and the caller must return at once. Without an application
// object the answer is false and the caller goes on.
bool TDmMainMenu::RefuseOnLanClient()
{
    const TApp* app = App();
    if (!app || !app->IsLanClientDeployment())
        return false;
    TProcedure::MsgBox(MainWindow(), QStringLiteral("分机端不能使用本功能，请到主机端执行。"), QString(), 16);
    return true;
}

void TDmMainMenu::DataModuleCreate()
{
    // Tutorial items are never shown, so there is nothing to number.
    const TSoftware* software = Software();
    // Without a software object the edition counts as the parcel printer one, so menuImport320
    // then depends on its registration alone.
    FIsQaParcelPrinter = !software || software->Is_Qa_ParcelPrinter();
    UpdateItemVisibility();
}

void TDmMainMenu::ShowLanMasterMenu()
{
    // Kept as a flag because the pass recomputes the item's state: showing the action directly
    // would be undone the next time a menu opens.
    FLanMasterMenuShown = true;
    UpdateItemVisibility();
}

void TDmMainMenu::UpdateItemVisibility()
{
    // The direct children are the items made by AddItem and AddRegisteredItem. Separators and the
    // menus' own actions belong to the menus and are not in this list.
    const QList<QAction*> items = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction* item : items) {
        const QVariant key = item->property(dmmainmenu_detail::kRegKeyProperty);
        if (!key.isValid())
            continue;
        // The registration is the base condition, and the two gates below can only narrow it. For
        // example, menuLanMaster with a function but without a call of ShowLanMasterMenu comes out
        // hidden.
        bool visible = TShellRegistry::IsItemFunctionRegistered(key.toString());
        if (item == menuImport320)
            visible = visible && FIsQaParcelPrinter;
        else if (item == menuLanMaster)
            visible = visible && FLanMasterMenuShown;
        item->setVisible(visible);
    }
    // Innermost menus first, so a parent sees its submenus' state.
    for (auto it = FMenus.crbegin(); it != FMenus.crend(); ++it) {
        QMenu* menu = *it;
        // Shown only from menuJxcClick, with Ctrl held: a submenu opened
        // beside it in the open menu leaves it shown.
        const bool shown = menu != menuJxcImport || menu->menuAction()->isVisible();
        const bool visible = shown && dmmainmenu_detail::HasVisibleItem(menu);
        menu->menuAction()->setVisible(visible);
    }
}

// Both folders are worked out at the moment of the call, so the text follows the present
// installation. Empty strings in the list separate the paragraphs.
QString TDmMainMenu::HelpText_ReinstallWindows()
{
    return dmmainmenu_detail::LinesText(
        {QStringLiteral("重装电脑系统前，请先把以下两个文件夹复制到U盘或其它电脑："), QString(),
            QStringLiteral("软件文件夹（程序、数据库data.fdb、模板和设置都在这里）："),
            dmmainmenu_detail::ProgramFolderText(), QString(),
            QStringLiteral("备份文件夹（软件关闭时自动创建的数据库备份）："),
            dmmainmenu_detail::BackupFolderText(), QString(),
            QStringLiteral("系统重装好以后，把软件文件夹复制回原来的位置，即可继续使用。")});
}

QString TDmMainMenu::HelpText_NewComputer()
{
    return dmmainmenu_detail::LinesText(
        {QStringLiteral(
             "本软件为绿色软件，换电脑时，将整个软件文件夹复制到新电脑上即可（数据库data.fdb也在其中）："),
            dmmainmenu_detail::ProgramFolderText(), QString(), QStringLiteral("数据库的自动备份在："),
            dmmainmenu_detail::BackupFolderText()});
}

// Runs after UpdateItemVisibility when the menu opens, so the import items already have their
// final state. Ctrl is read once at that moment: pressing it while the menu is open changes
// nothing until the next opening. With Ctrl held but no import registered, the submenu stays
// hidden.
void TDmMainMenu::menuJxcClick()
{
    const bool withCtrl = TxWin::IsControlDown();
    // The submenu's own items decide whether there is anything to show.
    menuJxcImport->menuAction()->setVisible(withCtrl && dmmainmenu_detail::HasVisibleItem(menuJxcImport));
}

void TDmMainMenu::menuImport320Click()
{
    RunItemFunction(QStringLiteral("menuImport320"));
}

void TDmMainMenu::menuUpdate1Click()
{
    // The maker's own copy is never updated.
    if (TApp::IsExistFile_Maker_fdb())
        return;
    RunItemFunction(QStringLiteral("menuUpdate1"));
}

void TDmMainMenu::menuCreateShortcutClick()
{
    // Used when no software object exists, so the link still gets a file name. It is declared
    // outside the condition because it must live until the link has been created.
    TSoftware fallback;
    const TSoftware* software = Software() ? Software() : &fallback;
    if (TxLinkFile::CreateLinkAtDesktop(
            TApplicationHelper::GetExeName(), software->GetConstString_DesktopLinkFileName()))
        TProcedure::MsgBox(MainWindow(), QStringLiteral("桌面快捷方式创建成功！"), QString(), 64);
    else
        TProcedure::MsgBox(MainWindow(), QStringLiteral("桌面快捷方式创建失败！"), QString(), 16);
}

void TDmMainMenu::menuLocateWorkFolder1Click()
{
    TxWin::Shell_SelectDir_OrOpenParentDir(TApplicationHelper::GetExeDir());
}

void TDmMainMenu::N34Click()
{
    TProcedure::OpenUrl(dmmainmenu_detail::Website());
}

void TDmMainMenu::menuEmployeeListClick()
{
    // Access is tied to employee ID 1, and a missing application object is refused as well. The
    // test is made on the click because the item itself is not hidden from other employees.
    TApp* app = App();
    if (!app || app->CurrentEmployeeID != 1) {
        TProcedure::MsgBox(MainWindow(), QStringLiteral("您无权进入用户列表！"), QString(), 16);
        return;
    }
    TFormEmployee_UI::Show(MainWindow());
    // The list may have renamed the current employee.
    app->CurrentEmployeeName = TEmployeeDB::GetEmployeeName_ByEmployeeID(app->CurrentEmployeeID);
    // The status bar and the employee list may both be absent; each is refreshed if it exists.
    if (TFrameStatusBar* statusBar = FrameStatusBar())
        statusBar->Display_CurrentUser();
    if (TEmployeeList* employees = EmployeeList())
        employees->LoadRecords_All();
}

void TDmMainMenu::menuChangeEmployeePasswordClick()
{
    TDlgChangeEmployeePassword_UI::Show(MainWindow());
}

void TDmMainMenu::menuImportGoodsClick()
{
    // The registered import reloads the goods cache after a success.
    RunItemFunction(QStringLiteral("menuImportGoods"));
}

void TDmMainMenu::menuJxcMoveReceiverToCustomerClick()
{
    RunItemFunction(QStringLiteral("menuJxcMoveReceiverToCustomer"));
}

void TDmMainMenu::menuImport_QcClick()
{
    RunItemFunction(QStringLiteral("menuImport_Qc"));
}

void TDmMainMenu::menuImport_SalesClick()
{
    RunItemFunction(QStringLiteral("menuImport_Sales"));
}

void TDmMainMenu::menuImport_QdClick()
{
    RunItemFunction(QStringLiteral("menuImport_Qd"));
}

void TDmMainMenu::menuClearJxcDataClick()
{
    if (RefuseOnLanClient())
        return;
    // No registered function, or a false result from it, ends here, with the window left open and
    // no restart.
    if (!RunItemFunction(QStringLiteral("menuClearJxcData")))
        return;
    // The caches no longer match the database: start afresh.
    if (QWidget* mainWindow = MainWindow())
        mainWindow->close();
    // Reached even without a main window, so the restart does not depend on the module having an
    // owner.
    TProcedure::sub_RestartApp();
}

void TDmMainMenu::mniViewLogClick()
{
    TFormLog_UI::Show(MainWindow());
}

void TDmMainMenu::menuJxcSettingClick()
{
    // The LAN test stands before the lookup, so a client gets the refusal and the registered
    // function is not called.
    if (RefuseOnLanClient())
        return;
    RunItemFunction(QStringLiteral("menuJxcSetting"));
}

// The sales lists live with the settings, refused where those are.
void TDmMainMenu::menuJxcTransactionModeClick()
{
    if (RefuseOnLanClient())
        return;
    RunItemFunction(QStringLiteral("menuJxcTransactionMode"));
}

void TDmMainMenu::menuJxcSalesManClick()
{
    if (RefuseOnLanClient())
        return;
    RunItemFunction(QStringLiteral("menuJxcSalesMan"));
}

void TDmMainMenu::menuLanMasterClick()
{
    RunItemFunction(QStringLiteral("menuLanMaster"));
}

void TDmMainMenu::menuHelpReinstallWindowsClick()
{
    TProcedure::MsgBox(MainWindow(), HelpText_ReinstallWindows(), QString(), 64);
}

void TDmMainMenu::menuHelpNewComputerClick()
{
    TProcedure::MsgBox(MainWindow(), HelpText_NewComputer(), QString(), 64);
}

void TDmMainMenu::menuBackupSettingClick()
{
    RunItemFunction(QStringLiteral("menuBackupSetting"));
}

void TDmMainMenu::menuOpenIEClick()
{
    RunItemFunction(QStringLiteral("menuOpenIE"));
}

void TDmMainMenu::menuAboutClick()
{
    // Shown without an owner, unlike the employee, password and log dialogs, which get the main
    // window.
    TDlgAbout_UI::Show(nullptr);
}
