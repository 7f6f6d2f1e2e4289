#pragma once
// Navigation of the owner and parent trees: the owning form or frame, the
// form that finally holds a component, dotted full names made of the
// owners' class names (the keys under which forms and list frames keep
// their settings, so they must not change), menu items by name or caption,
// and actions run by name. Menu items are QActions (a QMenu counts through
// its menu action); actions are QActions.

#include <QAction>
#include <QObject>
#include <QString>
#include <QWidget>

class TxVclComponent {
public:
    TxVclComponent() = delete;

    // The first form from the component itself up its owners; null when
    // none or for a null component.
    static QWidget* GetOwnerForm(const QObject* AComponent);
    // The first form or frame from the component itself up its owners.
    static QWidget* GetOwnerFrameOrForm(const QObject* AComponent);
    // The component when it is a form; else the first form among its
    // owners; else the first form among its parent widgets; else null.
    static QWidget* GetRootForm(const QObject* AComponent);
    // The native window id of GetRootForm (created when missing); 0 when
    // there is no such form.
    static quintptr GetRootFormHandle(const QObject* AComponent);

    // "DlgGroup.FrameBill.edtName": the owners' class names without the
    // leading "T", from the nearest form down, then the component's Name;
    // no "." next to an empty part.
    static QString GetFullName(const QObject* AComponent);
    // "Form.Name" with the nearest form among the owners; Name alone
    // without one. The "." is always written.
    static QString GetFullName2_FormSelf(const QObject* AComponent);
    // "Form.Frame.Name" when the direct owner is a frame (the form part is
    // empty when no form owns the frame), "Form.Name" when it is a form,
    // else Name.
    static QString GetFullName3_FormFrameSelf(const QObject* AComponent);

    // Among the components AParentComponent owns, the first menu item whose
    // text equals ACaption ignoring ASCII case ("&" marks included); null
    // when none.
    static QAction* FindComponentAsMenuItem_ByMenuItemCaption(
        const QObject* AParentComponent, const QString& ACaption);
    // Shows or hides the menu items named in AMenuItems ("," or "|"
    // between names); other names are skipped. Always true.
    static bool SetMenuItemsVisible(
        const QObject* AParentComponent, const QString& AMenuItems, bool AVisible);
    static bool HideMenuItems(const QObject* AParentComponent, const QString& AMenuItems);
    // A form anywhere in the ownership tree below the component.
    static bool IsExistChildForm(const QObject* AComponent);
    // Runs the triggered handlers of the action of that name owned by
    // AParentComponent, whatever its enabled state; false when there is no
    // such action or nothing handles it. Handlers see the action as
    // sender(); ASender is kept for callers that pass one.
    static bool TryExecuteAction(
        const QObject* AParentComponent, const QString& AActionName, QObject* ASender);
};
