#pragma once
// The module tab strip under the top banner: one tab per open module, in
// ascending module ID order, the home tab always first and never closed.
// Selecting a tab shows its module's window; double-clicking the active tab
// closes the module unless the edition keeps it.
//
// Module windows live in a QStackedWidget that the main window places under
// the tab strip (no MDI area: the tabs already switch between the modules,
// and a module window fills the area as a maximised MDI child did). The main
// window wraps that stack in a TModuleStackHost and installs it with
// TProcedure::SetMdiChildHost; the strip reaches the windows only through
// that host, so tests give it a bare stack.

#include "app/Procedure.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/Frame.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>

#include <memory>

class QTabBar;
class TImageList;

// Module windows as the pages of a stacked widget; the current page is the
// module in front (the "maximised" one). Pages that are deleted leave the
// stack by themselves.
class TModuleStackHost : public TMdiChildHost {
public:
    explicit TModuleStackHost(QStackedWidget* AStack);

    QStackedWidget* Stack() const { return FStack.data(); }
    QList<QWidget*> MdiChildren() override;
    QWidget* MdiOwner() override;
    bool IsMaximized(QWidget* AForm) override;
    void ShowAsChild(QWidget* AForm) override;
    void SetRedraw(bool AOn) override;
    // The page in front; null when none.
    QWidget* ActiveMdiChild() const;

private:
    QPointer<QStackedWidget> FStack;
};

class TFrameTabs : public TFrame {
    Q_OBJECT
public:
    // The edition of Software() (stQa without it) at the screen's pixels per inch.
    explicit TFrameTabs(QWidget* AParent = nullptr);
    TFrameTabs(QWidget* AParent, TSoftwareType AEdition, int APixelsPerInch);
    ~TFrameTabs() override;

    // The design sizes of a tab.
    static constexpr int DesignTabWidth = 70;
    static constexpr int DesignTabWidth_Jxc = 75;
    static constexpr int DesignTabHeight = 24;
    static constexpr int DesignFrameHeight = 28;
    // The picture of the active tab in ImageList_Tabs.
    static constexpr int ActiveTabImageIndex = 3;
    // The dynamic property that marks a module window with its module ID.
    static constexpr const char* ModuleIDProperty = "TabModuleID";

    QTabBar* TabControl1 = nullptr;
    TImageList* ImageList_Tabs = nullptr;

    TSoftwareType Edition() const { return FEdition; }
    int TabWidth() const { return FTabWidth; }
    int TabHeight() const { return FTabHeight; }
    TTabModuleDefineList& ModuleDefines() { return *FTabModuleDefineList; }

    // Adds the starting tabs of the edition (selecting none).
    void BuildTabs();
    bool IsExistModuleID(TTabModuleID AModuleID) const;
    // The module of the active tab; tmNone when no tab is active.
    TTabModuleID AcitveTabModuleID() const;
    // Adds the module's tab when missing and makes it active, which opens the
    // module; a module without definition changes nothing.
    void SetAcitveTabModuleID(TTabModuleID AModuleID);
    // Removes the active tab; the tab on its left becomes active.
    void DeleteActiveTab();

    // The module of a tab (tmNone outside the tabs); the tab of a module (-1).
    TTabModuleID ModuleIDAt(int AIndex) const;
    int IndexOfModuleID(TTabModuleID AModuleID) const;
    // The captions of the tabs, in order.
    QStringList TabCaptions() const;

    // The open window of a module in the installed host; null when none.
    QWidget* FindModuleForm(TTabModuleID AModuleID) const;

    // Tab control events. Changing: only the new active tab carries the
    // active picture. Change: opens the active tab's module and remembers it
    // as the last module. DblClick: APos in tab-bar coordinates.
    void TabControl1Changing(int ANewIndex);
    void TabControl1Change();
    void TabControl1DblClick(const QPoint& APos);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void AfterConstruction(TSoftwareType AEdition, int APixelsPerInch);
    void ApplyTabStyle();
    // Inserts the module's tab at its sorted place; never selects it.
    void AddModuleTab(TTabModuleID AModuleID);
    void OnCurrentChanged(int AIndex);
    void FocusActiveModule();
    void ShowModuleForm(const TTabModuleDefine& ADefine);

    std::unique_ptr<TTabModuleDefineList> FTabModuleDefineList;
    TSoftwareType FEdition = stQa;
    int FTabWidth = DesignTabWidth;
    int FTabHeight = DesignTabHeight;
    // Whether a tab has been made active (a fresh strip has none, although
    // the bar shows its first tab as current).
    bool FHasActive = false;
};

// The main window's tab strip (null outside the program's run); the slot is
// the global itself, for the main window and for tests.
TFrameTabs* FrameTabs();
TFrameTabs*& FrameTabsSlot();
