#pragma once
// The main window's menu bar: data import, maintenance, employees, small
// tools, help texts, the web site, updates and the LAN master status.
//
// Items whose function belongs to a subsystem that is not part of this
// build run a function that subsystem registers under the item's object name
// (TShellRegistry::RegisterItemFunction); an item without its function is hidden, and a menu
// with nothing to show is hidden with it. Visibility is worked out when the
// menu is created and again each time a menu opens.
//
// Programs of the other desktop (calculator, text editor, command line,
// the system settings tool, a named web browser) have no dependable
// counterpart here; their items are registration points like the others.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TImageList;

class TDmMainMenu : public QObject {
    Q_OBJECT
public:
    // AOwner: the main window, which makes MainMenu1 its menu bar.
    explicit TDmMainMenu(QObject* AOwner = nullptr);
    ~TDmMainMenu() override;

    // The items that are hidden until a function is registered for them.
    static QStringList RegistrableItemNames();

    TImageList* ImageListTop = nullptr;
    // Owned here until the main window takes it as its menu bar.
    QPointer<QMenuBar> MainMenu1;

    QMenu* menu1System = nullptr;
    QAction* menuImport320 = nullptr;
    QAction* menuUpdate1 = nullptr;
    QAction* menuCreateShortcut = nullptr;
    QAction* menuLocateWorkFolder1 = nullptr;
    QAction* N34 = nullptr;

    QMenu* menuJxc = nullptr;
    QAction* menuEmployeeList = nullptr;
    QAction* menuChangeEmployeePassword = nullptr;
    QMenu* menuJxcImportData = nullptr; // "导入数据"
    QAction* menuImportGoods = nullptr;
    QAction* menuJxcMoveReceiverToCustomer = nullptr;
    QMenu* menuJxcImport = nullptr; // "数据升迁合并", only with Ctrl held
    QAction* menuImport_Qc = nullptr;
    QAction* menuImport_Sales = nullptr;
    QAction* menuImport_Qd = nullptr;
    QAction* menuClearJxcData = nullptr;
    QAction* mniViewLog = nullptr;
    QAction* menuJxcSetting = nullptr;
    QAction* menuJxcTransactionMode = nullptr; // the user's own list of transaction modes
    QAction* menuJxcSalesMan = nullptr; // the user's own list of salesmen
    QAction* menuLanMaster = nullptr;

    QMenu* menu1Tools = nullptr;
    QAction* menuWindowsCalc = nullptr;
    QAction* menuWindowsNotepad = nullptr;
    QAction* menuWindowsCmd = nullptr;
    QAction* menuWindowsSetting = nullptr;
    QAction* menuTools_Knowledge1 = nullptr;
    QAction* menuTools_Knowledge2 = nullptr;
    QAction* menuTools_Knowledge3 = nullptr;
    QAction* menuTools_RedPacket = nullptr;
    QAction* menuTools_ForbiddenKeywords = nullptr;
    QAction* menuCalc1 = nullptr;
    QAction* menuCalc2 = nullptr;
    QAction* menuCalc_MoneyChs = nullptr;

    QMenu* menu1Data = nullptr;
    QAction* menuHelpReinstallWindows = nullptr;
    QAction* menuHelpNewComputer = nullptr;
    QAction* menuLocateWorkFolder2 = nullptr;
    QAction* menuBackupSetting = nullptr;

    QMenu* menu1About = nullptr;
    QAction* menuGotoWebsite = nullptr;
    QAction* menuOpenIE = nullptr;
    QAction* menuUpdate2 = nullptr;
    QAction* menuAbout = nullptr;

    // The main window shows the LAN master item in that role.
    void ShowLanMasterMenu();
    // Shows each item that has its function (and passes its gate), and each
    // menu that has a visible item.
    void UpdateItemVisibility();

    // The texts of the two help boxes.
    static QString HelpText_ReinstallWindows();
    static QString HelpText_NewComputer();

    // Sets the visibility of menuImport320 (the waybill edition only).
    void DataModuleCreate();

    // Opening "进销存": "数据升迁合并" shows only while Ctrl is held.
    void menuJxcClick();

    void menuImport320Click();
    void menuUpdate1Click();
    void menuCreateShortcutClick();
    void menuLocateWorkFolder1Click();
    void N34Click();
    void menuEmployeeListClick();
    void menuChangeEmployeePasswordClick();
    void menuImportGoodsClick();
    void menuJxcMoveReceiverToCustomerClick();
    void menuImport_QcClick();
    void menuImport_SalesClick();
    void menuImport_QdClick();
    void menuClearJxcDataClick();
    void mniViewLogClick();
    void menuJxcSettingClick();
    void menuJxcTransactionModeClick();
    void menuJxcSalesManClick();
    void menuLanMasterClick();
    void menuHelpReinstallWindowsClick();
    void menuHelpNewComputerClick();
    void menuBackupSettingClick();
    void menuOpenIEClick();
    void menuAboutClick();

private:
    QWidget* MainWindow() const;
    QAction* AddItem(
        QMenu* AMenu, const char* AName, const QString& ACaption, void (TDmMainMenu::*AHandler)());
    // An item that only runs its registered function.
    QAction* AddRegisteredItem(QMenu* AMenu, const char* AName, const QString& ACaption);
    QMenu* AddMenu(QMenuBar* ABar, const char* AName, const QString& ATitle);
    QMenu* AddSubMenu(QMenu* AParent, const char* AName, const QString& ATitle);
    // Runs the item's registered function; false when none is registered.
    bool RunItemFunction(const QString& AItemName);
    // The error box of the two functions a LAN client may not use; true when refused.
    bool RefuseOnLanClient();

    bool FIsQaParcelPrinter = true;
    bool FLanMasterMenuShown = false;
    QList<QMenu*> FMenus;
};

// The main window's menu data module (null outside the program's run); the
// slot is the global itself, for the main window and for tests.
TDmMainMenu* DmMainMenu();
TDmMainMenu*& DmMainMenuSlot();
