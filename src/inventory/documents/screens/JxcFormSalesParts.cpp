#include "inventory/documents/screens/JxcFormSalesParts.h"

#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QWidget>

TJxcFormSalesParts::TTreeListLayout TJxcFormSalesParts::BuildTreeListLayout(QWidget* AForm)
{
    TTreeListLayout l;
    l.Splitter = new QSplitter(AForm);
    l.Splitter->setChildrenCollapsible(false);
    l.Left = new QFrame(l.Splitter);
    l.Left->setObjectName(QStringLiteral("layoutLeft"));
    l.Left->setMinimumWidth(100);
    l.Right = new QFrame(l.Splitter);
    l.Right->setObjectName(QStringLiteral("layoutRight"));
    l.Right->setMinimumWidth(100);
    l.Splitter->addWidget(l.Left);
    l.Splitter->addWidget(l.Right);
    l.Splitter->setStretchFactor(1, 1);
    TControlHelper::SetAlign(l.Splitter, alClient);
    l.RefreshButton = new QPushButton(QStringLiteral("刷新分组"), l.Left);
    l.RefreshButton->setObjectName(QStringLiteral("btnRefreshGroup"));
    l.RefreshButton->setFixedHeight(28);
    TControlHelper::SetAlign(l.RefreshButton, alTop);
    return l;
}

QAction* TJxcFormSalesParts::AddItem(QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QLatin1String(AName));
    a->setVisible(AVisible);
    return a;
}

TJxcChoiceMenu::TJxcChoiceMenu(QWidget* AOwner, const QString& AMenuName, const QString& ATemplateName,
    const QString& AAllName, const QString& ACancelName, const QString& AOtherName,
    const QString& AOtherCaption)
    : QObject(AOwner)
{
    Menu = new QMenu(AOwner);
    Menu->setObjectName(AMenuName);
    FRadio = new QActionGroup(Menu);
    FRadio->setExclusive(true);
    Template = Menu->addAction(QString());
    Template->setObjectName(ATemplateName);
    Template->setVisible(false);
    Menu->addSeparator();
    auto add = [this](const QString& AName, const QString& ACaption) {
        QAction* a = Menu->addAction(ACaption);
        a->setObjectName(AName);
        return a;
    };
    if (!AAllName.isEmpty()) {
        All = add(AAllName, QStringLiteral("全部"));
        All->setCheckable(true);
        FRadio->addAction(All);
    }
    if (!ACancelName.isEmpty())
        Cancel = add(ACancelName, QStringLiteral("取消"));
    if (!AOtherName.isEmpty())
        Other = add(AOtherName, AOtherCaption);
}

QList<QAction*> TJxcChoiceMenu::EntryItems() const
{
    QList<QAction*> items;
    for (QAction* a : Menu->actions()) {
        if (a == Template)
            break;
        items << a;
    }
    return items;
}

void TJxcChoiceMenu::Fill(const TJxcChoicePopup& APopup)
{
    for (QAction* a : EntryItems()) {
        Menu->removeAction(a);
        a->deleteLater();
    }
    for (const TJxcChoiceEntry& e : APopup.Entries) {
        // A caption shows as typed, "&" included.
        auto* a = new QAction(QString(e.Caption).replace(QLatin1Char('&'), QStringLiteral("&&")), Menu);
        a->setCheckable(true);
        a->setChecked(e.Checked);
        a->setData(e.FriendID);
        FRadio->addAction(a);
        Menu->insertAction(Template, a);
        connect(a, &QAction::triggered, this, [this, e] {
            if (OnEntry)
                OnEntry(e);
        });
    }
    if (All)
        All->setChecked(APopup.AllChecked);
    if (Cancel)
        Cancel->setVisible(APopup.CancelVisible);
}

void TJxcChoiceMenu::PopupAtCursor(const TJxcChoicePopup& APopup)
{
    Fill(APopup);
    Menu->popup(QCursor::pos());
}
