/*
 * Presents Qt's object tree as a tree of forms, frames and the components they own, and offers
 * searches over it. GetChildObjects filters one level, WalkOwned repeats it downwards and stops at
 * the next forms and frames, and the lookups and lists are built on that walk. Nothing is cached:
 * each call reads the tree as it is at that moment. FreeSameClassComponents is the one function
 * here that changes the tree.
 */
#include "utils/widgets/ComponentHelper.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/widgets/Frame.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSizeGrip>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace componenthelper_detail {

// Widgets whose children are all Qt's own machinery.
bool IsLeafWidget(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
        || qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractItemView*>(o)
        || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o)
        || qobject_cast<const QTabBar*>(o) || qobject_cast<const QAbstractSlider*>(o)
        || qobject_cast<const QCalendarWidget*>(o);
}

// Skipping a layout loses no widgets, because Qt makes the widgets in a layout children of the
// widget that has the layout, not of the layout.
bool IsSkipped(const QObject* o)
{
    return qobject_cast<const QLayout*>(o) || qobject_cast<const QSizeGrip*>(o);
}

// Qt names the parts it builds itself "qt_..."; their contents (the pages
// of a tab widget, for one) are brought up to the holder.
bool IsInnerHolder(const QObject* o)
{
    return o->objectName().startsWith(QLatin1String("qt_"));
}

// An inner holder is replaced by its contents, at any depth of nesting. In a tab widget the stack
// that holds the pages is such a holder, so the pages come up in its place; a holder that is a
// leaf widget, such as the tab bar, adds nothing.
void CollectChildObjects(const QObject* o, QList<QObject*>& out)
{
    for (QObject* child : o->children()) {
        if (IsSkipped(child))
            continue;
        if (IsInnerHolder(child)) {
            if (!IsLeafWidget(child))
                CollectChildObjects(child, out);
            continue;
        }
        out.append(child);
    }
}

// Calls AVisit for each owned component in owned order; stops when it
// answers false. Answers false when stopped.
bool WalkOwned(const QObject* AOwner, const std::function<bool(QObject*)>& AVisit)
{
    for (QObject* c : TComponentHelper::GetChildObjects(AOwner)) {
        if (!AVisit(c))
            return false;
        // A form or frame is visited but not entered, which is what keeps its contents out of its
        // owner's list. The false of a nested walk is passed up so that one stop ends all levels.
        if (!TComponentHelper::IsForm(c) && !TComponentHelper::IsFrame(c) && !WalkOwned(c, AVisit))
            return false;
    }
    return true;
}

// Strict: an object is not its own ancestor, and a null AObject has none.
bool IsAncestorOf(const QObject* AAncestor, const QObject* AObject)
{
    for (const QObject* p = AObject ? AObject->parent() : nullptr; p; p = p->parent()) {
        if (p == AAncestor)
            return true;
    }
    return false;
}

} // namespace componenthelper_detail

namespace TComponentHelper {

bool IsFrame(const QObject* AComponent)
{
    return qobject_cast<const TFrame*>(AComponent) != nullptr;
}

bool IsForm(const QObject* AComponent)
{
    // The frame test comes first, since a TFrame without a parent is a window and would pass the
    // tests below.
    if (!AComponent || !AComponent->isWidgetType() || IsFrame(AComponent))
        return false;
    // Dialogs and main windows count as forms even when embedded in another widget; other widgets
    // have to be windows.
    if (qobject_cast<const QDialog*>(AComponent) || qobject_cast<const QMainWindow*>(AComponent))
        return true;
    const QWidget* w = static_cast<const QWidget*>(AComponent);
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false; // popups, tool tips and the desktop
    }
}

// A class declared without Q_OBJECT reports the name of its nearest base that has it, as that is
// what its meta-object holds.
QString ClassName(const QObject* AComponent)
{
    if (!AComponent)
        return QString();
    QString name = QString::fromLatin1(AComponent->metaObject()->className());
    // In "ns::TFrameBill" the last "::" is at 2, so the name is taken from 4 on.
    const qsizetype scope = name.lastIndexOf(u"::");
    if (scope >= 0)
        name = name.mid(scope + 2);
    return name;
}

bool ClassNameIs(const QObject* AComponent, const QString& AClassName)
{
    return AComponent && prim::SameTextAscii(ClassName(AComponent), AClassName);
}

bool IsOfClass(const QObject* AComponent, const QMetaObject* AClass)
{
    if (!AComponent)
        return false;
    return !AClass || AComponent->metaObject()->inherits(AClass);
}

// The search starts at the parent, so a form or frame is never its own owner. The last parent seen
// is the root of the tree, the answer when no form or frame is met.
QObject* GetOwner(const QObject* AComponent)
{
    if (!AComponent)
        return nullptr;
    QObject* last = nullptr;
    for (QObject* p = AComponent->parent(); p; p = p->parent()) {
        if (IsForm(p) || IsFrame(p))
            return p;
        last = p;
    }
    return last;
}

QList<QObject*> GetChildObjects(const QObject* AObject)
{
    QList<QObject*> out;
    // The leaf test has to come before the scroll area test: item views and text edits are scroll
    // areas too, and their viewports would otherwise be searched.
    if (!AObject || componenthelper_detail::IsLeafWidget(AObject))
        return out;
    // A scroll area's own children are its bars; what it shows lives on the viewport.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(AObject)) {
        if (const QWidget* viewport = area->viewport())
            componenthelper_detail::CollectChildObjects(viewport, out);
        return out;
    }
    componenthelper_detail::CollectChildObjects(AObject, out);
    return out;
}

QList<QObject*> GetComponents(const QObject* AOwner)
{
    QList<QObject*> out;
    if (AOwner) {
        componenthelper_detail::WalkOwned(AOwner, [&out](QObject* c) {
            out.append(c);
            return true;
        });
    }
    return out;
}

// Builds the whole list just to count it, so it is costly as a loop condition.
int ComponentCount(const QObject* AOwner)
{
    return static_cast<int>(GetComponents(AOwner).size());
}

QString ClassNameNoT(const QObject* AComponent)
{
    const QString name = ClassName(AComponent);
    if (!name.isEmpty() && (name.at(0) == u'T' || name.at(0) == u't'))
        return name.mid(1);
    return name;
}

// AOwner itself is not tested, and neither is anything inside a nested form or frame. With
// duplicate names the first in owned order is returned.
QObject* FindComponent_ByName(const QObject* AOwner, const QString& AName)
{
    QObject* found = nullptr;
    if (!AOwner || AName.isEmpty())
        return nullptr;
    componenthelper_detail::WalkOwned(AOwner, [&](QObject* c) {
        if (prim::SameTextAscii(c->objectName(), AName)) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

QObject* FindComponent_ByClass(const QObject* AOwner, const QMetaObject* AClass)
{
    QObject* found = nullptr;
    if (!AOwner)
        return nullptr;
    componenthelper_detail::WalkOwned(AOwner, [&](QObject* c) {
        if (IsOfClass(c, AClass)) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

// The order of the names decides, not the order of the components: for "a,b" a component named "a"
// wins even when "b" comes earlier in the tree. Each name costs a walk of its own.
QObject* FindComponent_ByNames(const QObject* AOwner, const QString& ANames)
{
    TStringList names;
    TStringListHelper::SetTextStr_ByBarSlashOrComma(names, ANames);
    for (int i = 0; i < names.Count(); ++i) {
        if (QObject* c = FindComponent_ByName(AOwner, names.Strings(i)))
            return c;
    }
    return nullptr;
}

// The caller owns the list, but not the components in it.
std::unique_ptr<TChildComponentList> CreateChildComponentList(
    const QObject* AOwner, const QMetaObject* AChildClass)
{
    auto list = std::make_unique<TChildComponentList>();
    list->GetChildComponents(AOwner, AChildClass);
    return list;
}

int FreeSameClassComponents(const QObject* AOwner, QObject* AComponent)
{
    if (!AOwner || !AComponent)
        return 0;
    // Never delete what holds AComponent: that would take AComponent along.
    QList<QPointer<QObject>> victims;
    for (QObject* c : GetComponents(AOwner)) {
        // Classes derived from AComponent's class match as well. Deleting a victim also destroys
        // all its children, of whatever class, so other pointers into that subtree become invalid.
        if (c != AComponent && IsOfClass(c, AComponent->metaObject())
            && !componenthelper_detail::IsAncestorOf(c, AComponent))
            victims.append(c);
    }
    int freed = 0;
    // The list has parents before their children, so going backwards deletes children first. A
    // victim destroyed along with another one has become null in its QPointer; it is neither
    // deleted twice nor counted.
    for (qsizetype i = victims.size() - 1; i >= 0; --i) {
        if (QObject* c = victims.at(i).data()) {
            delete c;
            ++freed;
        }
    }
    return freed;
}

} // namespace TComponentHelper

void TChildComponentList::GetChildComponents(const QObject* AParentComponent, const QMetaObject* AChildClass)
{
    for (QObject* c : TComponentHelper::GetComponents(AParentComponent)) {
        if (TComponentHelper::IsOfClass(c, AChildClass))
            append(c);
    }
}

void TChildComponentList::GetChildrenComponents(
    const QObject* AParentComponent, const QMetaObject* AChildClass)
{
    for (QObject* c : TComponentHelper::GetComponents(AParentComponent)) {
        if (TComponentHelper::IsOfClass(c, AChildClass))
            append(c);
        // GetComponents has already listed everything down to the next forms and frames, so only
        // those are entered; going into other components would list theirs twice. A form or frame
        // is entered even when it is not of the class itself.
        if (TComponentHelper::IsForm(c) || TComponentHelper::IsFrame(c))
            GetChildrenComponents(c, AChildClass);
    }
}

// With a null class this is true as soon as the list holds a non-null item.
bool TChildComponentList::IsExistComponentByClass(const QMetaObject* AClass) const
{
    for (const QObject* c : *this) {
        if (TComponentHelper::IsOfClass(c, AClass))
            return true;
    }
    return false;
}

bool TChildComponentList::IsExistComponentByClassName(const QString& AClassName) const
{
    for (const QObject* c : *this) {
        if (TComponentHelper::ClassNameIs(c, AClassName))
            return true;
    }
    return false;
}
