// The shop's own lists of transaction modes and salesmen, opened from the
// main window's 进销存 menu as a user opens them, typed into and stored.

#include "WalkShop.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/screens/JxcDlgIndustrySetting.h"
#include "shell/MainForm.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace saleslistsmenutest_detail {

// The stored list of the name, read on a connection of the test's own once
// the program let the database go.
QString StoredList(const QString& ADatabase, const char* AName)
{
    // Declared before db, so it is destroyed after it and outlives the object bound to it.
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(ADatabase);
    // A failed open is reported without ending the test; the empty text returned then fails the
    // caller's comparison as well.
    if (!db.OpenConnection(false)) {
        ADD_FAILURE() << db.LastExceptionMessage.toStdString();
        return QString();
    }
    db.ClearSqlTextAndParams();
    const QString text = db.DoSelect_ScalarStr(
        QStringLiteral("select LargeText from t_Large_Text where LargeName='%1'").arg(QLatin1String(AName)));
    db.CommitTrans();
    return text;
}

// The visible item of the 进销存 menu with the caption.
QAction* InventoryMenuItem(TMainForm* AForm, const QString& ACaption)
{
    auto* menu = AForm->menuBar()->findChild<QMenu*>(QStringLiteral("menuJxc"));
    if (!menu)
        return nullptr;
    // The menu is never popped up here, so its signal is raised by hand; directly connected
    // handlers have then run before the items' visible and enabled states are read.
    QMetaObject::invokeMethod(menu, "aboutToShow", Qt::DirectConnection);
    for (QAction* item : menu->actions())
        if (item->text() == ACaption && item->isVisible() && item->isEnabled())
            return item;
    return nullptr;
}

} // namespace saleslistsmenutest_detail

using namespace saleslistsmenutest_detail;

TEST(SalesListsMenu, EachListOpensFromTheInventoryMenuAndStoresWhatIsTyped)
{
    struct TCase {
        // Serves twice: the menu item's text and the title its window must show.
        const char* Caption;
        const char* Name;
        const char* Typed[2];
    };
    const TCase cases[] = {
        {"销售单 - 交易方式", "JxcSales_TransactionMode", {"现金", "月结"}},
        {"销售单 - 业务员", "JxcSales_SalesMan", {"张三", "李 四"}},
    };

    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    // Drops what starting up reported, so the later check covers only the two list windows.
    shop.Ui.Messages.clear();
    for (const TCase& c : cases) {
        const QString caption = QString::fromUtf8(c.Caption);
        QAction* item = InventoryMenuItem(form, caption);
        ASSERT_NE(item, nullptr) << c.Caption;
        QString title;
        // Set up before the trigger, which opens the window this fills in and confirms. If no such
        // window appears, title stays empty and the comparison after the trigger fails.
        modaldriver::WhenShown<TDlgLargeTextConfig>([&](TDlgLargeTextConfig* e) {
            title = e->windowTitle();
            typedkeys::Type(e->Memo1, QString::fromUtf8(c.Typed[0]));
            typedkeys::Enter(e->Memo1);
            typedkeys::Type(e->Memo1, QString::fromUtf8(c.Typed[1]));
            e->btnOK->click();
        });
        item->trigger();
        EXPECT_EQ(title, caption);
    }
    // The streamed text is evaluated only on failure, so first() is not called on an empty list.
    EXPECT_TRUE(shop.Ui.Messages.isEmpty()) << shop.Ui.Messages.first().Text.toStdString();
    shop.Stop();

    const QString database = shop.FolderPath(QStringLiteral("data.fdb"));
    // Read after both windows were confirmed, so one list overwriting the other would show. The
    // first case must give "现金\n月结": a bare line feed between, none at the end.
    for (const TCase& c : cases)
        EXPECT_EQ(StoredList(database, c.Name),
            QString::fromUtf8(c.Typed[0]) + QLatin1Char('\n') + QString::fromUtf8(c.Typed[1]))
            << c.Caption;
}
