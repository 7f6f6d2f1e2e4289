/*
 * Builds the module window around one waybill frame and passes the user's clicks on to it. The
 * constructor creates the frame first, then the menus, the toolbar and the left tree, because the
 * later parts use the earlier ones. Printing, address choice and the popup menus are left to the
 * frame, whose menus this form merely points to. The first activation builds the tree and sets the
 * focus, and the frame's last values are saved on closing or, failing that, on destruction.
 */
#include "ewb/screens/FormEwb.h"

#include "address/screens/FrameAddressRecord.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ewb/screens/FormEwbSetting.h"
#include "ewb/screens/FrameEwb.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QToolButton>

#include <cstdlib>

TFormEwb::TFormEwb(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormEwb"));
    // Has to run before anything else touches Parts, whose client and left layouts take the frame
    // and the tree below.
    Parts.Build(this, 140);
    // Several frames never share a component name.
    frmEwb = TFrameEwbFactory::CreateFrame(Parts.layoutClient, QStringLiteral("TFrameEwbBill"));
    // The name joins the last eight digits of the clock in milliseconds with a random number below
    // 10000000: at 1700000123456 ms with 42 drawn it is frmEwb_123456_42. The random part
    // separates frames made in the same millisecond.
    frmEwb->setObjectName(QStringLiteral("frmEwb_%1_%2")
                              .arg(std::abs(QDateTime::currentMSecsSinceEpoch() % 100000000))
                              .arg(QRandomGenerator::global()->bounded(10000000)));
    Parts.PlaceFrame(frmEwb);
    // Needs frmEwb, whose menus it reads, and must precede the left tree, which is made from
    // PopupMenu_Left.
    CreateMenus();

    TFrameEwb* f = frmEwb;
    Parts.AddButton(QStringLiteral("btnSelectSender"), QStringLiteral("选择发件人"),
        [f](QToolButton*) { f->Sub_SelectSender(); });
    Parts.AddButton(QStringLiteral("btnSelectReceiver"), QStringLiteral("选择收件人"),
        [f](QToolButton*) { f->Sub_SelectReceiver(); });
    Parts.AddButton(QStringLiteral("btnPasteReceiver"), QStringLiteral("粘贴识别地址"),
        [f](QToolButton*) { f->Sub_PasteReceiver(); });
    Parts.AddButton(QStringLiteral("btnPrint"), QStringLiteral("打印电子面单"),
        [f](QToolButton*) { f->Sub_PrintEwb(nullptr, false, mmMasterMaster); });
    Parts.AddButton(QStringLiteral("btnToolsBox"), QStringLiteral("工具箱"),
        [f](QToolButton* b) { f->Sub_PopupMenu_ToolsBox(b); });
    Parts.AddButton(QStringLiteral("btnBestTemplates"), QStringLiteral("常用电子面单模板"),
        [f](QToolButton* b) { f->Sub_PopupMenu_BestTemplates(b); });
    Parts.AddButton(QStringLiteral("btnMorePrint"), QStringLiteral("更多打印"),
        [f](QToolButton* b) { f->Sub_PopupMenu_MorePrint(b); });

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree)
        frmLeftTree->FAutoClearSelectionAfterMenuClick = true;

    frmEwb->SetUp_ForHostForm();
}

TFormEwb::~TFormEwb()
{
    // Covers a form destroyed without FormClose(); m_saved prevents a second save after a normal
    // close. The frame can still be used here because Qt deletes child widgets after this body has
    // run.
    if (!m_saved && frmEwb)
        frmEwb->SaveLastValue_Terminate();
}

QAction* TFormEwb::NewItem(
    QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(AName);
    // Without a handler the item does nothing when clicked. With one, using the form as context
    // ends the connection when the form is destroyed, and the wrapper drops the checked flag that
    // triggered() sends.
    if (AHandler)
        connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
    return a;
}

QAction* TFormEwb::Item(const QString& AName) const
{
    // The search goes through submenus, since their actions are descendants of the menu, and the
    // first match wins, with the left menu tried first. PopupMenu_Templates is not searched, so a
    // name found there alone gives null.
    for (QMenu* m : {PopupMenu_Left, PopupMenu_ToolsBox, PopupMenu_MorePrint})
        for (QAction* a : m->findChildren<QAction*>(AName))
            return a;
    return nullptr;
}

void TFormEwb::CreateMenus()
{
    TFrameEwb* f = frmEwb;
    PopupMenu_Left = new QMenu(this);
    PopupMenu_Left->setObjectName(QStringLiteral("PopupMenu_Left"));
    QMenu* cainiao = PopupMenu_Left->addMenu(QStringLiteral("菜鸟电子面单"));
    NewItem(cainiao, QStringLiteral("menuCainiaoHelp"), QStringLiteral("支持10多种快递"),
        [] { TWebHelpID::OpenBrowser_ByHelpID(154); });
    NewItem(cainiao, QStringLiteral("menuCainiaoAccount"), QStringLiteral("菜鸟电子面单账号"),
        [f] { f->Sub_ShowDialog_DlgRegisterCainiaoSteps(); });
    QMenu* direct = PopupMenu_Left->addMenu(QStringLiteral("直连电子面单"));
    const TDirectEwbCompanyList& couriers = DirectEwbCompanyList();
    for (int i = 0; i < couriers.Count(); ++i) {
        // Copied by value into the handler, which runs long after this loop has ended. The object
        // name uses ThirdNo(), while the action's data and the settings window use ThirdID, so the
        // two must not be mixed up.
        const TDirectEwbCompany c = couriers.Items(i);
        QAction* a = NewItem(direct, QStringLiteral("menuDirect%1").arg(c.ThirdNo()),
            QStringLiteral("%1电子面单").arg(c.ChsName),
            [this, c] { TFormEwbSetting_UI::Show_ByThirdID(this, c.ThirdID); });
        a->setData(c.ThirdID);
    }
    QMenu* templates = PopupMenu_Left->addMenu(QStringLiteral("电子面单模板"));
    // A menu item has no toolbar button to offer, so null is passed where btnBestTemplates passes
    // itself.
    NewItem(templates, QStringLiteral("menuSelectTemplate"), QStringLiteral("选择模板"),
        [f] { f->Sub_PopupMenu_BestTemplates(nullptr); });
    QMenu* records = PopupMenu_Left->addMenu(QStringLiteral("打印记录"));
    NewItem(records, QStringLiteral("menuTrack"), QStringLiteral("快递单打印记录"),
        [] { TBusinessModules::Show_SlipPrinter_ExpressTrack(); });

    // The frame owns the tool, template and print menus; the toolbar drops them.
    PopupMenu_ToolsBox = f->PopupMenuToolsBox;
    PopupMenu_Templates = f->PopupMenuBestTemplates;
    PopupMenu_MorePrint = f->PopupMenuMorePrint;
}

void TFormEwb::FormShow()
{
    TBaseChildForm::FormShow();
    // Showing and activating may both arrive for one opening; the IsFirstActive check in
    // FormActivate() keeps the setup from running twice.
    FormActivate();
}

void TFormEwb::FormActivate()
{
    TBaseChildForm::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    if (frmLeftTree)
        frmLeftTree->BuildTree();
    // Done on the first activation alone, so returning to the tab later leaves the focus where the
    // user had it.
    frmEwb->frmReceiver->EditName->setFocus();
}

void TFormEwb::FormClose()
{
    // Saved while the frame is certainly still there, and m_saved is set before the base class
    // closes the form, so the destructor does not save again.
    frmEwb->SaveLastValue_Terminate();
    m_saved = true;
    TBaseChildForm::FormClose();
}

void TFormEwb::RegisterModule()
{
    TModuleFormRegistry::Register<TFormEwb>(TTabModuleID::tmEwb);
}
