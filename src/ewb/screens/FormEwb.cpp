#include "ewb/screens/FormEwb.h"

#include "address/screens/FrameAddressRecord.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ewb/screens/FormEwbRecordItems.h"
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
    Parts.Build(this, 140);
    // Several frames never share a component name.
    frmEwb = TFrameEwbFactory::CreateFrame(Parts.layoutClient, QStringLiteral("TFrameEwbBill"));
    frmEwb->setObjectName(QStringLiteral("frmEwb_%1_%2")
                              .arg(std::abs(QDateTime::currentMSecsSinceEpoch() % 100000000))
                              .arg(QRandomGenerator::global()->bounded(10000000)));
    Parts.PlaceFrame(frmEwb);
    CreateMenus();
    TFormEwbRecordItems::AddTo(this);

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
        [this](QToolButton* b) { PopupMenu_ToolsBox->popup(b->mapToGlobal(QPoint(0, b->height()))); });
    Parts.AddButton(
        QStringLiteral("btnBestTemplates"), QStringLiteral("常用电子面单模板"), [this](QToolButton* b) {
            FillTemplatesMenu();
            PopupMenu_Templates->popup(b->mapToGlobal(QPoint(0, b->height())));
        });
    Parts.AddButton(QStringLiteral("btnMorePrint"), QStringLiteral("更多打印"),
        [this](QToolButton* b) { PopupMenu_MorePrint->popup(b->mapToGlobal(QPoint(0, b->height()))); });

    TLayoutUtils::SetFormStyle_Left_Client(this);
    frmLeftTree = TFrameGeneralMenuTreeFactory::CreateAt(Parts.layoutLeft, PopupMenu_Left);
    if (frmLeftTree)
        frmLeftTree->FAutoClearSelectionAfterMenuClick = true;

    frmEwb->LoadLastValue_Startup();
}

TFormEwb::~TFormEwb()
{
    if (!m_saved && frmEwb)
        frmEwb->SaveLastValue_Terminate();
}

QAction* TFormEwb::NewItem(
    QMenu* AMenu, const QString& AName, const QString& ACaption, std::function<void()> AHandler)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(AName);
    if (AHandler)
        connect(a, &QAction::triggered, this, [AHandler] { AHandler(); });
    return a;
}

QAction* TFormEwb::Item(const QString& AName) const
{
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
    // Opens the Cainiao wizard (TFormEwbRecordItems).
    NewItem(cainiao, QStringLiteral("menuCainiaoAccount"), QStringLiteral("菜鸟电子面单账号"));
    QMenu* direct = PopupMenu_Left->addMenu(QStringLiteral("直连电子面单"));
    const TDirectEwbCompanyList& couriers = DirectEwbCompanyList();
    for (int i = 0; i < couriers.Count(); ++i) {
        const TDirectEwbCompany c = couriers.Items(i);
        QAction* a = NewItem(direct, QStringLiteral("menuDirect%1").arg(c.ThirdNo()),
            QStringLiteral("%1电子面单").arg(c.ChsName),
            [this, c] { TFormEwbSetting_UI::Show_ByThirdID(this, c.ThirdID); });
        a->setData(c.ThirdID);
    }
    QMenu* templates = PopupMenu_Left->addMenu(QStringLiteral("电子面单模板"));
    NewItem(templates, QStringLiteral("menuSelectTemplate"), QStringLiteral("选择模板"), [this] {
        FillTemplatesMenu();
        PopupMenu_Templates->popup(QCursor::pos());
    });
    QMenu* records = PopupMenu_Left->addMenu(QStringLiteral("打印记录"));
    NewItem(records, QStringLiteral("menuTrack"), QStringLiteral("快递单打印记录"),
        [] { TBusinessModules::Show_SlipPrinter_ExpressTrack(); });

    PopupMenu_ToolsBox = new QMenu(this);
    PopupMenu_ToolsBox->setObjectName(QStringLiteral("PopupMenu_ToolsBox"));
    NewItem(PopupMenu_ToolsBox, QStringLiteral("popBrokenContent"), QStringLiteral("查看电子面单内容"),
        [f] { f->Sub_ShowEwbBrokenContent(); });

    PopupMenu_Templates = new QMenu(this);
    PopupMenu_Templates->setObjectName(QStringLiteral("PopupMenu_BestTemplates"));

    PopupMenu_MorePrint = new QMenu(this);
    PopupMenu_MorePrint->setObjectName(QStringLiteral("PopupMenu_MorePrint"));
    NewItem(PopupMenu_MorePrint, QStringLiteral("popPrint1"), QStringLiteral("打印电子面单（1张）"),
        [f] { f->Sub_PrintEwb(nullptr, false, mmMasterMaster); });
    NewItem(PopupMenu_MorePrint, QStringLiteral("popPrintMasterMaster"),
        QStringLiteral("按件数打印（每件一个单号）"),
        [f] { f->Sub_PrintEwb(nullptr, true, mmMasterMaster); });
    NewItem(PopupMenu_MorePrint, QStringLiteral("popPrintMasterChild"),
        QStringLiteral("按件数打印（一票多件，母单+子单）"),
        [f] { f->Sub_PrintEwb(nullptr, true, mmMasteChild); });
}

void TFormEwb::FillTemplatesMenu()
{
    PopupMenu_Templates->clear();
    for (const auto& [id, name] : TEwbTemplateValues::PrintableTemplates()) {
        QAction* a = PopupMenu_Templates->addAction(name);
        a->setCheckable(true);
        a->setChecked(id == frmEwb->TemplateID());
        const int templateID = id;
        connect(a, &QAction::triggered, this, [this, templateID] {
            frmEwb->SaveLastValue_Terminate();
            frmEwb->SetTemplateID(templateID);
        });
    }
    if (PopupMenu_Templates->isEmpty())
        PopupMenu_Templates->addAction(QStringLiteral("（没有电子面单模板）"))->setEnabled(false);
}

void TFormEwb::FormShow()
{
    TBaseChildForm::FormShow();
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
    frmEwb->frmReceiver->EditName->setFocus();
}

void TFormEwb::FormClose()
{
    frmEwb->SaveLastValue_Terminate();
    m_saved = true;
    TBaseChildForm::FormClose();
}

void TFormEwb::RegisterModule()
{
    TModuleFormRegistry::Register<TFormEwb>(TTabModuleID::tmEwb);
}
