#include "ui/ModuleTable.h"

#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QHash>
#include <QLabel>

#include <cmath>

namespace moduletable_detail {

QHash<int, TFormClass>& Registry()
{
    static QHash<int, TFormClass> registry;
    return registry;
}

} // namespace moduletable_detail

TTabModuleID TabModuleIDOf(int AOrdinal)
{
    if (AOrdinal < 0 || AOrdinal > int(TTabModuleID::tmEnd))
        return TTabModuleID::tmNone;
    return TTabModuleID(AOrdinal);
}

TTabModuleDefine* TTabModuleDefineList::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return FItems[size_t(AIndex)].get();
}

TTabModuleDefine* TTabModuleDefineList::Add(
    TTabModuleID AModuleID, const QString& ATabCaption, const QString& AChildFormClass)
{
    auto define = std::make_unique<TTabModuleDefine>();
    define->ModuleID = AModuleID;
    define->TabCaption = ATabCaption;
    define->ChildFormClass = AChildFormClass;
    FItems.push_back(std::move(define));
    return FItems.back().get();
}

void TTabModuleDefineList::Init_Defines()
{
    using M = TTabModuleID;
    Clear();
    Add(M::tmHome, QStringLiteral("首页"), QStringLiteral("TFormQaHomeWeb"));
    Add(M::tmExpress, QStringLiteral("快递单"), QStringLiteral("TFormPrintExpress"));
    Add(M::tmEwb, QStringLiteral("电子面单"), QStringLiteral("TFormEwb"));
    Add(M::tmExpressImport, QStringLiteral("批量打印"), QStringLiteral("TFormExpressImportHome"));
    Add(M::tmGeneralBill, QStringLiteral("票据打印"), QStringLiteral("TFormGeneralBillHome"));
    Add(M::tmAds_ChatHelper, QStringLiteral("聊天助手"), QStringLiteral("TFormTabSheetAds_ChatHelper"));
    Add(M::tmJxcHome, QStringLiteral("进销存"), QStringLiteral("TJxcFormHome"));
    Add(M::tmJxcCustomer, QStringLiteral("客户"), QStringLiteral("TJxcFormFriendForCustomer"));
    Add(M::tmJxcSupplier, QStringLiteral("供应商"), QStringLiteral("TJxcFormFriendForSupplier"));
    Add(M::tmJxcSales, QStringLiteral("销售单"), QStringLiteral("TJxcFormSales"));
    Add(M::tmJxcPurchase, QStringLiteral("采购单"), QStringLiteral("TJxcFormPurchase"));
    Add(M::tmJxcReturn, QStringLiteral("退货单"), QStringLiteral("TJxcFormReturn"));
    Add(M::tmJxcProduction, QStringLiteral("组装生产"), QStringLiteral("TJxcFormProduction"));
    Add(M::tmJxcGoods, QStringLiteral("商品"), QStringLiteral("TJxcFormStock"));
    Add(M::tmJxcAccountChange, QStringLiteral("收入支出"), QStringLiteral("TJxcFormAccountChange"));
}

TTabModuleDefine* TTabModuleDefineList::Find_ByModuleID(TTabModuleID AModuleID) const
{
    for (const auto& define : FItems) {
        if (define->ModuleID == AModuleID)
            return define.get();
    }
    return nullptr;
}

QList<TTabModuleID> TTabModuleUtils::StartTabIDs(TSoftwareType AEdition)
{
    using M = TTabModuleID;
    switch (AEdition) {
    case stQa:
        return {M::tmHome, M::tmExpress, M::tmEwb, M::tmExpressImport, M::tmGeneralBill, M::tmAds_ChatHelper,
            M::tmAds_MultipleWeChat, M::tmJxcHome, M::tmMoreApps};
    case stSlipPrinter:
        return {M::tmHome, M::tmGeneralBill, M::tmExpress, M::tmEwb, M::tmAds_ChatHelper,
            M::tmAds_MultipleWeChat, M::tmJxcHome, M::tmMoreApps};
    case stJxc:
        return {M::tmHome};
    }
    return {M::tmHome};
}

bool TTabModuleUtils::IsFixedModule(TSoftwareType AEdition, TTabModuleID AModuleID)
{
    using M = TTabModuleID;
    if (AEdition == stJxc)
        return AModuleID == M::tmHome;
    switch (AModuleID) {
    case M::tmHome:
    case M::tmExpress:
    case M::tmEwb:
    case M::tmExpressImport:
    case M::tmGeneralBill:
    case M::tmJxcHome:
    case M::tmMoreApps:
        return true;
    default:
        return false;
    }
}

int TTabModuleUtils::ScaleTabSize(int AValue, int APixelsPerInch)
{
    if (APixelsPerInch < 120)
        return AValue;
    return int(std::nearbyint(double(AValue) * double(APixelsPerInch - 8) / 96.0));
}

void TModuleFormRegistry::Register(TTabModuleID AModuleID, const TFormClass& AFormClass)
{
    if (!AFormClass.IsValid())
        return;
    moduletable_detail::Registry().insert(int(AModuleID), AFormClass);
}

void TModuleFormRegistry::Unregister(TTabModuleID AModuleID)
{
    moduletable_detail::Registry().remove(int(AModuleID));
}

bool TModuleFormRegistry::IsRegistered(TTabModuleID AModuleID)
{
    return moduletable_detail::Registry().contains(int(AModuleID));
}

TFormClass TModuleFormRegistry::Find(const TTabModuleDefine& ADefine)
{
    const auto& registry = moduletable_detail::Registry();
    const auto it = registry.constFind(int(ADefine.ModuleID));
    if (it != registry.cend())
        return it.value();
    if (!ADefine.HasChildForm())
        return {};
    // A window class registered by name only.
    const QMetaObject* meta = TxClass::GetClassPointer(ADefine.ChildFormClass);
    if (!meta || !meta->inherits(&QWidget::staticMetaObject))
        return {};
    TFormClass byName;
    byName.MetaObject = meta;
    const QString className = ADefine.ChildFormClass;
    byName.Create = [className](QWidget* AOwner) -> QWidget* {
        std::unique_ptr<QWidget> form = TxClass::CreateAsForm_ByClassName(className);
        if (form && AOwner)
            form->setParent(AOwner, form->windowFlags());
        return form.release();
    };
    return byName;
}

TFormModuleNotInstalled::TFormModuleNotInstalled(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormModuleNotInstalled"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setText(MessageFor(QString()));
    TControlHelper::SetAlign(lblMessage, alClient);
}

QString TFormModuleNotInstalled::MessageFor(const QString& ATabCaption)
{
    if (ATabCaption.trimmed().isEmpty())
        return QStringLiteral("本模块尚未安装。");
    return QStringLiteral("「%1」模块尚未安装。").arg(ATabCaption.trimmed());
}

void TFormModuleNotInstalled::SetModuleCaption(const QString& ATabCaption)
{
    lblMessage->setText(MessageFor(ATabCaption));
}
