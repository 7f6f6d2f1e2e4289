/*
 * Climbs from a component through its owners to the form or frame that holds it, and looks up menu
 * items and actions among the components a parent owns. The climbs step with
 * TComponentHelper::GetOwner and begin at the component itself, so methods that want an outer form
 * hand in the owner instead. The dotted names are put together from class names met on that way,
 * while lookups by name go through FindComponent_ByName. Nothing is stored here between calls.
 */
#include "utils/widgets/xVclComponent.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"
#include "utils/widgets/ComponentHelper.h"

#include <QMenu>
#include <QMetaMethod>

namespace xvclcomponent_detail {

// Null and non-widget objects both give null, so a climb that stops at a form which is no widget
// also reports null.
QWidget* AsWidget(QObject* o)
{
    return o && o->isWidgetType() ? static_cast<QWidget*>(o) : nullptr;
}

// isSignalConnected is protected; a member pointer taken through a derived
// class reaches it on any object.
struct SignalProbe : QObject {
    static bool IsConnected(const QObject* AObject, const QMetaMethod& ASignal)
    {
        // The pointer's type is a member of QObject, not of SignalProbe, which is why it may be
        // applied to an object that is no SignalProbe.
        constexpr auto probe = &SignalProbe::isSignalConnected;
        return (AObject->*probe)(ASignal);
    }
};

} // namespace xvclcomponent_detail

QWidget* TxVclComponent::GetOwnerForm(const QObject* AComponent)
{
    for (QObject* o = const_cast<QObject*>(AComponent); o; o = TComponentHelper::GetOwner(o)) {
        if (TComponentHelper::IsForm(o))
            return xvclcomponent_detail::AsWidget(o);
    }
    return nullptr;
}

QWidget* TxVclComponent::GetOwnerFrameOrForm(const QObject* AComponent)
{
    for (QObject* o = const_cast<QObject*>(AComponent); o; o = TComponentHelper::GetOwner(o)) {
        if (TComponentHelper::IsForm(o) || TComponentHelper::IsFrame(o))
            return xvclcomponent_detail::AsWidget(o);
    }
    return nullptr;
}

QWidget* TxVclComponent::GetRootForm(const QObject* AComponent)
{
    if (!AComponent)
        return nullptr;
    if (QWidget* form = GetOwnerForm(AComponent))
        return form;
    if (AComponent->isWidgetType()) {
        // Starts at the parent because GetOwnerForm has already tested the component itself.
        for (QWidget* p = static_cast<const QWidget*>(AComponent)->parentWidget(); p; p = p->parentWidget()) {
            if (TComponentHelper::IsForm(p))
                return p;
        }
    }
    return nullptr;
}

quintptr TxVclComponent::GetRootFormHandle(const QObject* AComponent)
{
    QWidget* form = GetRootForm(AComponent);
    return form ? static_cast<quintptr>(form->winId()) : 0;
}

QString TxVclComponent::GetFullName(const QObject* AComponent)
{
    if (!AComponent)
        return QString();
    QString result = AComponent->objectName();
    // The name grows to the left: "edtName", then "FrameBill.edtName", then
    // "DlgGroup.FrameBill.edtName". The break comes after the form's name is added, so owners
    // beyond it stay out; without a form, the climb runs to the last owner.
    for (QObject* o = TComponentHelper::GetOwner(AComponent); o; o = TComponentHelper::GetOwner(o)) {
        result = TxString::CatNoEmptyStr(TComponentHelper::ClassNameNoT(o), result, QStringLiteral("."));
        if (TComponentHelper::IsForm(o))
            break;
    }
    return result;
}

QString TxVclComponent::GetFullName2_FormSelf(const QObject* AComponent)
{
    if (!AComponent)
        return QString();
    // Starting at the owner keeps a form from being found as its own form; a null owner just ends
    // in the name alone.
    const QWidget* form = GetOwnerForm(TComponentHelper::GetOwner(AComponent));
    if (!form)
        return AComponent->objectName();
    // The two-argument arg() fills both places in one pass, so a "%1" inside a name is not
    // replaced again.
    return QStringLiteral("%1.%2").arg(TComponentHelper::ClassNameNoT(form), AComponent->objectName());
}

QString TxVclComponent::GetFullName3_FormFrameSelf(const QObject* AComponent)
{
    if (!AComponent)
        return QString();
    const QObject* owner = TComponentHelper::GetOwner(AComponent);
    if (!owner)
        return AComponent->objectName();
    if (TComponentHelper::IsForm(owner))
        return QStringLiteral("%1.%2").arg(TComponentHelper::ClassNameNoT(owner), AComponent->objectName());
    if (TComponentHelper::IsFrame(owner)) {
        // Frames between the direct owner and the form are passed over: a button in frame A,
        // itself in frame B on form C, gives "C.A.button".
        const QWidget* form = GetOwnerForm(TComponentHelper::GetOwner(owner));
        return QStringLiteral("%1.%2.%3")
            .arg(form ? TComponentHelper::ClassNameNoT(form) : QString(),
                TComponentHelper::ClassNameNoT(owner), AComponent->objectName());
    }
    // An owner that is neither form nor frame gives the bare name even if a form sits higher up,
    // unlike GetFullName2_FormSelf.
    return AComponent->objectName();
}

QAction* TxVclComponent::FindComponentAsMenuItem_ByMenuItemCaption(
    const QObject* AParentComponent, const QString& ACaption)
{
    for (QObject* c : TComponentHelper::GetComponents(AParentComponent)) {
        auto* item = qobject_cast<QAction*>(c);
        if (item && prim::SameTextAscii(item->text(), ACaption))
            return item;
    }
    return nullptr;
}

bool TxVclComponent::SetMenuItemsVisible(
    const QObject* AParentComponent, const QString& AMenuItems, bool AVisible)
{
    TStringList names;
    TStringListHelper::SetTextStr_ByBarOrComma(names, AMenuItems);
    for (int i = 0; i < names.Count(); ++i) {
        // An unknown name gives null, which both casts let through as null, so it is skipped. A
        // QMenu is switched through its menu action, since setVisible on the menu itself would pop
        // it up.
        QObject* c = TComponentHelper::FindComponent_ByName(AParentComponent, names.Strings(i));
        if (auto* item = qobject_cast<QAction*>(c))
            item->setVisible(AVisible);
        else if (auto* menu = qobject_cast<QMenu*>(c))
            menu->menuAction()->setVisible(AVisible);
    }
    return true;
}

bool TxVclComponent::HideMenuItems(const QObject* AParentComponent, const QString& AMenuItems)
{
    return SetMenuItemsVisible(AParentComponent, AMenuItems, false);
}

bool TxVclComponent::IsExistChildForm(const QObject* AComponent)
{
    TChildComponentList list;
    list.GetChildrenComponents(AComponent, nullptr);
    for (const QObject* c : list) {
        if (TComponentHelper::IsForm(c))
            return true;
    }
    return false;
}

bool TxVclComponent::TryExecuteAction(
    const QObject* AParentComponent, const QString& AActionName, QObject* ASender)
{
    Q_UNUSED(ASender)
    auto* action
        = qobject_cast<QAction*>(TComponentHelper::FindComponent_ByName(AParentComponent, AActionName));
    if (!action)
        return false;
    // Checked first because an emit without receivers does nothing, and the caller would be told
    // that the action ran.
    if (!xvclcomponent_detail::SignalProbe::IsConnected(action, QMetaMethod::fromSignal(&QAction::triggered)))
        return false;
    // Emitted directly: neither the enabled state nor the check mark is touched.
    emit action->triggered(action->isChecked());
    return true;
}
