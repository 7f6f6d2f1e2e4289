#pragma once
// What the sales and purchase windows share: the left tree beside the list,
// and the choice popups of the left menu.
//
// One choice popup of the sales or purchase window's left menu: at each
// showing the entries of the last showing go and the new ones are
// inserted, as radio items, before the hidden template item; below the
// template come a separator and the popup's own items ("全部", "取消",
// "其它客户...").

#include "inventory/documents/model/JxcFormSalesChoices.h"

#include <QObject>

#include <functional>

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;

class TJxcFormSalesParts {
public:
    TJxcFormSalesParts() = delete;
    // A left panel "layoutLeft" with the button "刷新分组" at its top, a
    // splitter (each side at least 100 wide) and "layoutRight", filling AForm.
    struct TTreeListLayout {
        QSplitter* Splitter = nullptr;
        QFrame* Left = nullptr;
        QPushButton* RefreshButton = nullptr;
        QFrame* Right = nullptr;
    };
    static TTreeListLayout BuildTreeListLayout(QWidget* AForm);
    // A menu item named like its component.
    static QAction* AddItem(QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible = true);
};

class TJxcChoiceMenu : public QObject {
    Q_OBJECT
public:
    // AAllName / ACancelName / AOtherName empty: the popup has no such item.
    TJxcChoiceMenu(QWidget* AOwner, const QString& AMenuName, const QString& ATemplateName,
        const QString& AAllName, const QString& ACancelName, const QString& AOtherName = QString(),
        const QString& AOtherCaption = QString());

    QMenu* Menu = nullptr;
    QAction* Template = nullptr; // hidden
    QAction* All = nullptr; // "全部"
    QAction* Cancel = nullptr; // "取消"
    QAction* Other = nullptr; // "其它客户..." / "其它供应商..."

    // A chosen entry (its caption and, for friends, its key).
    std::function<void(const TJxcChoiceEntry& AEntry)> OnEntry;

    void Fill(const TJxcChoicePopup& APopup);
    // The entries of the last showing, in menu order.
    QList<QAction*> EntryItems() const;
    // Fills with APopup and pops the menu up at the cursor.
    void PopupAtCursor(const TJxcChoicePopup& APopup);

private:
    QActionGroup* FRadio = nullptr;
};
