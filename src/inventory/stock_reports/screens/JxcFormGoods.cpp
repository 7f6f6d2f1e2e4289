#include "inventory/stock_reports/screens/JxcFormGoods.h"

#include "inventory/model/Group.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

TJxcFormGoods::TJxcFormGoods(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormGoods"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* btnRefreshGroup = new QPushButton(QStringLiteral("刷新分组"), left);
    btnRefreshGroup->setObjectName(QStringLiteral("btnRefreshGroup"));
    leftLayout->addWidget(btnRefreshGroup);
    TFrameGroupTreeMenu::BuildGoodsMenu(this, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    frmLeftGroup = new TFrameGroupTreeMenu(left);
    frmLeftGroup->setObjectName(QStringLiteral("frmLeftGroup"));
    frmLeftGroup->Init(gkJxcGoods, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    leftLayout->addWidget(frmLeftGroup, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    frmMaster = new TJxcFrameGoodsGrid(splitter);
    frmMaster->setObjectName(QStringLiteral("frmMaster"));
    splitter->addWidget(frmMaster);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    TControlHelper::SetAlign(splitter, alClient);
    connect(btnRefreshGroup, &QPushButton::clicked, this, [this] { frmLeftGroup->BuildTree(); });
    connect(menuGroupAll, &QAction::triggered, this, [this] {
        frmMaster->CloseDataSetAndDelay100ms();
        frmMaster->LoadRecords_All();
    });
    for (QAction* a : {menuGroupMod1, menuGroupMod2})
        connect(a, &QAction::triggered, this, [this] {
            const int group = frmLeftGroup->SelectedGroupID();
            if (group <= 0)
                return;
            frmMaster->CloseDataSetAndDelay100ms();
            frmMaster->LoadRecords_ByGroupID(group);
        });
}

TJxcFormGoods::~TJxcFormGoods() = default;

void TJxcFormGoods::Init(T_Kind AKind)
{
    // Only the maintenance kind so far: the stock view's detail lists are
    // not part of this window yet.
    Q_UNUSED(AKind);
    setWindowTitle(QStringLiteral("商品信息"));
    frmMaster->btnStockIn->hide();
    frmMaster->btnStockOut->hide();
    frmMaster->btnCorrectStockQty->hide();
    resize(1000, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TJxcFormGoods::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormGoods::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmLeftGroup->BuildTree();
    frmMaster->LoadRecords_All();
}

void TJxcFormGoods_UI::ShowForGoods(QWidget* AOwner)
{
    {
        TJxcFormGoods form(AOwner);
        // A module tab deletes itself on close; this one lives on the stack.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.Init(TJxcFormGoods::kdGoods);
        form.exec();
    }
    // Whatever the window changed reaches every other screen.
    if (JxcGoodsList())
        JxcGoodsList()->LoadFromDB_All();
}
