#pragma once
// The component model on Qt's one object tree. A component is any QObject;
// its Name is objectName(). Forms and frames own: the owner of an object is
// its nearest ancestor that is a form or a frame (else the root of its tree),
// and what a form or frame owns is everything below it up to, and including,
// the next forms and frames. Qt's own inner parts (layouts, the viewport and
// scroll bars of a scroll area, the line edit of a spin box, the models and
// delegates of an item view, objects named "qt_...") are no components.
//
// Forms: dialogs and main windows, and any other widget shown as a window of
// its own (not popups or tool tips). Frames: widgets of class TFrame
// (Frame.h). A frame is never a form, even without a parent.
//
// Classes are given as meta-objects (&QLineEdit::staticMetaObject); a class
// test holds for the class and its descendants. Class names are the
// meta-object's name without any C++ namespace.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>

class TChildComponentList;

namespace TComponentHelper {

// --- the component model ---
bool IsForm(const QObject* AComponent);
bool IsFrame(const QObject* AComponent);
// The object's own class name ("TFrameBill" also for ns::TFrameBill).
QString ClassName(const QObject* AComponent);
// ClassName compared ignoring ASCII case; ancestors do not count.
bool ClassNameIs(const QObject* AComponent, const QString& AClassName);
// True when the object is of the class or of one derived from it (false for
// a null object; every object for a null class).
bool IsOfClass(const QObject* AComponent, const QMetaObject* AClass);
// The owning form or frame; the root of the object's tree when none is
// above it; null for a root.
QObject* GetOwner(const QObject* AComponent);
// The components owned, in creation order (a depth-first walk of the tree
// that lists forms and frames but does not enter them).
QList<QObject*> GetComponents(const QObject* AOwner);
int ComponentCount(const QObject* AOwner);
// The object's direct children as the component model sees them: Qt's inner
// parts left out, the pages of a tab widget and the contents of a scroll
// area's viewport brought up as direct children.
QList<QObject*> GetChildObjects(const QObject* AObject);

// --- lookups ---
// The class name without a leading "T" or "t"; else the whole name.
QString ClassNameNoT(const QObject* AComponent);
// The owned component whose Name equals AName ignoring ASCII case; null
// when none or when AName is empty.
QObject* FindComponent_ByName(const QObject* AOwner, const QString& AName);
// The first owned component of the class; null when none.
QObject* FindComponent_ByClass(const QObject* AOwner, const QMetaObject* AClass);
// ANames split at ",", "|", "/" and "\" (trimmed, "?" removed, empty ones
// dropped); the first name that finds a component wins.
QObject* FindComponent_ByNames(const QObject* AOwner, const QString& ANames);
// A new list of the owned components of the class (all when null).
std::unique_ptr<TChildComponentList> CreateChildComponentList(
    const QObject* AOwner, const QMetaObject* AChildClass);
// Deletes every owned component of AComponent's class except AComponent
// itself and the objects that hold it, last first; the number deleted.
int FreeSameClassComponents(const QObject* AOwner, QObject* AComponent);

} // namespace TComponentHelper

// A list of components that neither owns nor deletes its items.
class TChildComponentList : public QList<QObject*> {
public:
    // Appends (no clearing) the components AParentComponent owns, in owned
    // order: all of them for a null class, else those of the class.
    void GetChildComponents(const QObject* AParentComponent, const QMetaObject* AChildClass);
    // The same over the whole ownership tree, depth first: each component,
    // then what it owns, then its next sibling.
    void GetChildrenComponents(const QObject* AParentComponent, const QMetaObject* AChildClass);
    bool IsExistComponentByClass(const QMetaObject* AClass) const;
    // An item whose own class name equals AClassName ignoring ASCII case.
    bool IsExistComponentByClassName(const QString& AClassName) const;
};
