/*
 * Runs the module tab strip and lays the module windows out as pages of a stacked widget. A tab
 * selection, by click or by code, reaches OnCurrentChanged through the bar's signal; it moves the
 * active picture, then finds or creates the module's window and brings it to the front through the
 * installed host. Tabs and windows are tied together by module ID alone: the tab keeps it as tab
 * data, the window as a dynamic property. FHasActive tells a real selection from the bar's own
 * current index. Closing goes the other way: the window closes first, and its tab is removed only
 * if the window agreed.
 */
#include "ui/FrameTabs.h"

#include "app/App.h"
#include "app/Options.h"
#include "app/Software.h"
#include "utils/system/ImageList.h"
#include "utils/widgets/ControlHelper.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

#include <cmath>

namespace frametabs_detail {

// Not owned here: it is assigned through FrameTabsSlot, and the strip's destructor clears it.
TFrameTabs* g_frameTabs = nullptr;

// The hot-tracking and active-tab colour (6336511 as the design stores it).
const QColor kHotColor(255, 175, 96);

// Marks a module window that was closed and waits for deletion, so no
// lookup hands it out again.
constexpr const char* kClosedProperty = "TabModuleClosed";

// The 8 pixel circle has a 4 pixel margin on each side, which centres it in the 16 x 16 icon size
// the tab bar is given.
QPixmap Dot(const QColor& AColor)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AColor);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return pixmap;
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 stands in, so the scaling still has a usable figure.
    return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}

bool IsClosed(const QWidget* AForm)
{
    return AForm->property(kClosedProperty).toBool();
}

} // namespace frametabs_detail

TFrameTabs* FrameTabs()
{
    return frametabs_detail::g_frameTabs;
}

TFrameTabs*& FrameTabsSlot()
{
    return frametabs_detail::g_frameTabs;
}

// --- TModuleStackHost ---

TModuleStackHost::TModuleStackHost(QStackedWidget* AStack)
    : FStack(AStack)
{
}

QList<QWidget*> TModuleStackHost::MdiChildren()
{
    QList<QWidget*> children;
    // FStack is a guarded pointer and turns null when the stack is destroyed, so every method here
    // has to allow for a host that outlives its stack.
    if (!FStack)
        return children;
    for (int i = 0; i < FStack->count(); ++i)
        children << FStack->widget(i);
    return children;
}

QWidget* TModuleStackHost::MdiOwner()
{
    return FStack.data();
}

bool TModuleStackHost::IsMaximized(QWidget* AForm)
{
    return FStack && AForm && FStack->currentWidget() == AForm;
}

void TModuleStackHost::ShowAsChild(QWidget* AForm)
{
    if (!FStack || !AForm)
        return;
    // A form is added only once; later calls just switch pages. The window flags are reset before
    // the form is added, since a form that kept its window flag would show as a separate window
    // instead of a page.
    if (FStack->indexOf(AForm) < 0) {
        // A page, not a window of its own.
        AForm->setWindowFlags(Qt::Widget);
        FStack->addWidget(AForm);
    }
    // Done at every show, so a title the form has given itself since the last one is cleared too.
    AForm->setWindowTitle(QString());
    FStack->setCurrentWidget(AForm);
    AForm->raise();
}

void TModuleStackHost::SetRedraw(bool AOn)
{
    if (!FStack)
        return;
    // Painting is switched for the whole top-level window, not only the stack. It is a plain flag
    // and does not count calls: each false needs a true after it, or the window stays frozen.
    QWidget* window = FStack->window();
    window->setUpdatesEnabled(AOn);
    if (AOn)
        window->update();
}

QWidget* TModuleStackHost::ActiveMdiChild() const
{
    return FStack ? FStack->currentWidget() : nullptr;
}

// --- TFrameTabs ---

TFrameTabs::TFrameTabs(QWidget* AParent)
    : TFrame(AParent)
{
    AfterConstruction(Software() ? Software()->SoftwareT : stQa, frametabs_detail::ScreenPixelsPerInch());
}

TFrameTabs::TFrameTabs(QWidget* AParent, TSoftwareType AEdition, int APixelsPerInch)
    : TFrame(AParent)
{
    AfterConstruction(AEdition, APixelsPerInch);
}

TFrameTabs::~TFrameTabs()
{
    // Another strip may be the registered one; destroying this one must not unregister it.
    if (frametabs_detail::g_frameTabs == this)
        frametabs_detail::g_frameTabs = nullptr;
}

// The order matters: the bar has to exist before it is styled, and the definitions have to be
// loaded before BuildTabs, because AddModuleTab skips a module it finds no definition for.
void TFrameTabs::AfterConstruction(TSoftwareType AEdition, int APixelsPerInch)
{
    FEdition = AEdition;
    setFrameShape(QFrame::NoFrame);

    ImageList_Tabs = new TImageList(this);
    ImageList_Tabs->setObjectName(QStringLiteral("ImageList_Tabs"));
    // The order is the image index: ActiveTabImageIndex is 3, the fourth dot, in the hot colour. A
    // dot inserted before it would change the active picture.
    for (const QColor& color : {QColor(0x9e, 0x9e, 0x9e), QColor(0x4c, 0xaf, 0x50), QColor(0x21, 0x96, 0xf3),
             frametabs_detail::kHotColor})
        ImageList_Tabs->Add(frametabs_detail::Dot(color));

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setDrawBase(false);
    TabControl1->setUsesScrollButtons(true);
    TabControl1->setFocusPolicy(Qt::NoFocus);
    TabControl1->setElideMode(Qt::ElideRight);
    TabControl1->setIconSize(QSize(16, 16));
    // Closing a tab shows its left neighbour.
    TabControl1->setSelectionBehaviorOnRemove(QTabBar::SelectLeftTab);
    TControlHelper::SetAlign(TabControl1, alClient);
    TabControl1->installEventFilter(this);
    connect(TabControl1, &QTabBar::currentChanged, this, &TFrameTabs::OnCurrentChanged);

    int width = FEdition == stJxc ? DesignTabWidth_Jxc : DesignTabWidth;
    int height = DesignTabHeight;
    FTabWidth = TTabModuleUtils::ScaleTabSize(width, APixelsPerInch);
    FTabHeight = TTabModuleUtils::ScaleTabSize(height, APixelsPerInch);
    // The frame grows with the tabs but never drops below its design height: a tab height of 24
    // gives max(28, 28) = 28, one of 48 gives 52.
    setFixedHeight(std::max(int(DesignFrameHeight), FTabHeight + 4));
    ApplyTabStyle();

    FTabModuleDefineList = std::make_unique<TTabModuleDefineList>();
    FTabModuleDefineList->Init_Defines();
    BuildTabs();
}

void TFrameTabs::ApplyTabStyle()
{
    // Rounded tabs overlapping by 5 pixels, the active one in bold, a bar in
    // the hot colour over the tab under the mouse and over the active tab.
    const QString hot = frametabs_detail::kHotColor.name();
    // Each arg fills the lowest placeholder number left, so width, height and colour must keep
    // this order. The last one fills both places of %3.
    TabControl1->setStyleSheet(
        QStringLiteral("QTabBar::tab { width: %1px; height: %2px; margin: 3px -5px 0 0;"
                       " padding: 0 3px; border: 1px solid #a0a0a0;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px;"
                       " background: palette(button); }"
                       "QTabBar::tab:selected { font-weight: bold;"
                       " background: palette(window); border-top: 3px solid %3; }"
                       "QTabBar::tab:hover { border-top: 3px solid %3; }")
            .arg(FTabWidth)
            .arg(FTabHeight)
            .arg(hot));
}

void TFrameTabs::BuildTabs()
{
    for (const TTabModuleID id : TTabModuleUtils::StartTabIDs(FEdition))
        AddModuleTab(id);
}

void TFrameTabs::AddModuleTab(TTabModuleID AModuleID)
{
    // Makes adding repeatable: a second BuildTabs, or selecting a module that already has a tab,
    // creates no duplicate.
    if (IsExistModuleID(AModuleID))
        return;
    const TTabModuleDefine* define = FTabModuleDefineList->Find_ByModuleID(AModuleID);
    if (!define)
        return;
    // The new tab goes before the first one with a larger ID, or at the end if there is none. With
    // tabs 10, 30 and 70, module 50 stops at 70 and gets index 2. This keeps the strip sorted as
    // long as each tab comes in this way.
    int insertAt = TabControl1->count();
    for (int i = 0; i < TabControl1->count(); ++i) {
        if (int(ModuleIDAt(i)) > int(AModuleID)) {
            insertAt = i;
            break;
        }
    }
    // The bar makes its first tab current by itself; that is no selection.
    const QSignalBlocker blocker(TabControl1);
    const int index = TabControl1->insertTab(insertAt, define->TabCaption.trimmed());
    // Lookups read this ID, never the caption, so captions may change or repeat.
    TabControl1->setTabData(index, int(AModuleID));
}

TTabModuleID TFrameTabs::ModuleIDAt(int AIndex) const
{
    // Callers may therefore pass the bar's currentIndex() unchecked, even when it is -1 on an
    // empty bar.
    if (AIndex < 0 || AIndex >= TabControl1->count())
        return TTabModuleID::tmNone;
    return TabModuleIDOf(TabControl1->tabData(AIndex).toInt());
}

int TFrameTabs::IndexOfModuleID(TTabModuleID AModuleID) const
{
    if (AModuleID == TTabModuleID::tmNone)
        return -1;
    for (int i = 0; i < TabControl1->count(); ++i) {
        if (ModuleIDAt(i) == AModuleID)
            return i;
    }
    return -1;
}

QStringList TFrameTabs::TabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < TabControl1->count(); ++i)
        captions << TabControl1->tabText(i);
    return captions;
}

bool TFrameTabs::IsExistModuleID(TTabModuleID AModuleID) const
{
    return IndexOfModuleID(AModuleID) >= 0;
}

TTabModuleID TFrameTabs::AcitveTabModuleID() const
{
    if (!FHasActive)
        return TTabModuleID::tmNone;
    const TTabModuleID id = ModuleIDAt(TabControl1->currentIndex());
    return FTabModuleDefineList->Find_ByModuleID(id) ? id : TTabModuleID::tmNone;
}

void TFrameTabs::SetAcitveTabModuleID(TTabModuleID AModuleID)
{
    // The tab is added before its index is looked up, since an insertion can shift the others. If
    // the tab is already active, nothing below runs and the module is not opened again.
    AddModuleTab(AModuleID);
    const int index = IndexOfModuleID(AModuleID);
    if (index < 0)
        return;
    if (TabControl1->currentIndex() != index) {
        TabControl1->setCurrentIndex(index); // the bar reports the change
        return;
    }
    // The bar's own current tab of a fresh strip: selecting it is a change.
    if (!FHasActive)
        OnCurrentChanged(index);
}

void TFrameTabs::DeleteActiveTab()
{
    if (!FHasActive)
        return;
    const int index = TabControl1->currentIndex();
    if (index < 0)
        return;
    TabControl1->removeTab(index); // the bar selects the left tab and reports it
}

void TFrameTabs::OnCurrentChanged(int AIndex)
{
    // The bar reports -1 when its last tab is removed; from then on the strip has no active tab.
    if (AIndex < 0) {
        FHasActive = false;
        return;
    }
    TabControl1Changing(AIndex);
    TabControl1Change();
}

void TFrameTabs::TabControl1Changing(int ANewIndex)
{
    if (TabControl1->count() == 0)
        return;
    const QIcon active = ImageList_Tabs->IconOf(ActiveTabImageIndex);
    for (int i = 0; i < TabControl1->count(); ++i)
        TabControl1->setTabIcon(i, i == ANewIndex ? active : QIcon());
}

void TFrameTabs::TabControl1Change()
{
    const int index = TabControl1->currentIndex();
    if (index < 0 || index >= TabControl1->count())
        return;
    // Set before the definition is looked up: a tab without one still counts as active and can be
    // deleted, while AcitveTabModuleID gives tmNone for it.
    FHasActive = true;
    const TTabModuleDefine* define = FTabModuleDefineList->Find_ByModuleID(ModuleIDAt(index));
    if (!define)
        return;
    // A module without a child form leaves the present page in front, yet is still remembered as
    // the last module below.
    if (define->HasChildForm())
        ShowModuleForm(*define);
    if (TOptions* options = Options())
        options->Main.LastModuleID = int(define->ModuleID);
}

QWidget* TFrameTabs::FindModuleForm(TTabModuleID AModuleID) const
{
    TMdiChildHost* host = TProcedure::MdiChildHost();
    if (!host || AModuleID == TTabModuleID::tmNone)
        return nullptr;
    const QList<QWidget*> children = host->MdiChildren();
    for (QWidget* child : children) {
        // The mark is tried over all windows before any class is compared, so a marked window wins
        // over an earlier one that merely has the right class.
        if (child && !frametabs_detail::IsClosed(child)
            && child->property(ModuleIDProperty).toInt() == int(AModuleID))
            return child;
    }
    // A window of the module's class that was opened some other way.
    const TTabModuleDefine* define = FTabModuleDefineList->Find_ByModuleID(AModuleID);
    if (!define)
        return nullptr;
    const TFormClass formClass = TModuleFormRegistry::Find(*define);
    if (!formClass.IsValid())
        return nullptr;
    for (QWidget* child : children) {
        // Only unmarked windows qualify here. One marked for another module is passed over even if
        // its class fits, because modules can share a class.
        if (child && !frametabs_detail::IsClosed(child) && !child->property(ModuleIDProperty).isValid()
            && child->metaObject()->inherits(formClass.MetaObject))
            return child;
    }
    return nullptr;
}

void TFrameTabs::ShowModuleForm(const TTabModuleDefine& ADefine)
{
    // As TProcedure::ShowMdiChildForm, but windows are matched by module:
    // one class may serve several modules (the not-installed page does).
    TMdiChildHost* host = TProcedure::MdiChildHost();
    if (!host)
        return;
    QWidget* form = FindModuleForm(ADefine.ModuleID);
    if (!form) {
        const TFormClass formClass = TModuleFormRegistry::Find(ADefine);
        if (formClass.IsValid()) {
            form = formClass.Create(host->MdiOwner());
        } else {
            auto* placeholder = new TFormModuleNotInstalled(host->MdiOwner());
            placeholder->SetModuleCaption(ADefine.TabCaption);
            form = placeholder;
        }
        if (!form)
            return;
        // Marks only windows created here. One found by its class stays unmarked and is found by
        // class again next time.
        form->setProperty(ModuleIDProperty, int(ADefine.ModuleID));
    }
    // A window already in front is left alone. Otherwise painting is held during the page switch
    // so that the steps in between do not show.
    if (!host->IsMaximized(form)) {
        host->SetRedraw(false);
        host->ShowAsChild(form);
        host->SetRedraw(true);
    }
    if (TApp* app = App())
        app->LastModuleForm = form;
}

void TFrameTabs::TabControl1DblClick(const QPoint& APos)
{
    if (!FHasActive)
        return;
    const int index = TabControl1->currentIndex();
    // Index 0 is the home tab, which never closes; -1 means the bar is empty.
    if (index <= 0)
        return;
    if (TabControl1->tabAt(APos) != index)
        return;
    const TTabModuleID id = ModuleIDAt(index);
    if (TTabModuleUtils::IsFixedModule(FEdition, id))
        return;

    QWidget* mainWindow = window();
    mainWindow->setUpdatesEnabled(false);
    if (QWidget* form = FindModuleForm(id)) {
        // Closing may destroy the window. The guard turns null then, so after close() only the
        // guard may be used, not form.
        QPointer<QWidget> guard(form);
        // Hidden first: a dialog-based window would take a close of its
        // visible self for a Cancel, which an embedded module ignores.
        const bool wasVisible = form->isVisible();
        form->hide();
        if (!form->close() && guard) {
            // The window refused to close: it and its tab stay.
            if (wasVisible)
                guard->show();
            // Every way out after updates were switched off has to switch them on again, or the
            // main window would stop painting.
            mainWindow->setUpdatesEnabled(true);
            return;
        }
        if (guard) {
            // Deletion may still be pending: take it out of the module area
            // now so nothing finds it again.
            guard->setProperty(frametabs_detail::kClosedProperty, true);
            guard->hide();
            guard->setParent(nullptr);
            guard->deleteLater();
        }
    }
    // Removing the tab selects its neighbour and opens that module at once, through
    // FindModuleForm. The closed window must be marked and out of the stack by now, or a search by
    // class could return it.
    DeleteActiveTab();
    mainWindow->setUpdatesEnabled(true);
    mainWindow->update();
    FocusActiveModule();
}

void TFrameTabs::FocusActiveModule()
{
    // The keys go on to the module now shown, not to whatever followed the
    // closed window in the focus chain (the banner's links above the tabs,
    // where an Enter would start an update).
    QWidget* shown = FindModuleForm(ModuleIDAt(TabControl1->currentIndex()));
    if (!shown)
        return;
    // If the module already holds the focus, the user's place in it is kept.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && shown->isAncestorOf(focus))
        return;
    // The focus chain is a ring through the whole top-level window, so widgets outside the module
    // are skipped and the walk ends on coming back to the start. The policy test wants the Tab
    // bit: a StrongFocus field is taken, a ClickFocus one is not.
    for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain()) {
        if (shown->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // No child can take the keys, so the page itself is asked to.
    shown->setFocus(Qt::OtherFocusReason);
}

bool TFrameTabs::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == TabControl1 && AEvent->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() == Qt::LeftButton) {
            TabControl1DblClick(mouse->position().toPoint());
            // The left double click is used up here and does not reach the bar; other buttons take
            // the normal path.
            return true;
        }
    }
    return TFrame::eventFilter(AWatched, AEvent);
}
