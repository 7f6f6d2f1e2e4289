// Keys at a window's opening and on its buttons, typed as a user types
// them in the whole program: the first Enter (alone or after a scan) runs
// no command that changes the shop's data, Enter on a focused 关闭返回
// closes its window, and Tab leaves a batch window's list for 取消.

#include "CancelChecks.h"
#include "WalkShop.h"

#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "shell/MainForm.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace keysatopeningtest_detail {

const QString ScanAtOpening = QStringLiteral("6901234567890");

bool IsOwnOpenedWindow(const QWidget* AWidget, const QWidget* AMain)
{
    return AWidget != AMain && AWidget->isWindow()
        && (AWidget->windowType() == Qt::Dialog || AWidget->windowType() == Qt::Window)
        && !QByteArray(AWidget->metaObject()->className()).startsWith('Q');
}

// Runs AOpen (a menu item, a link) and AAct on the first window of the
// program's own it shows, once that window is in front; returns when AAct
// ran (a modal window's opener returns once it closed).
void OnOpenedWindow(
    TMainForm* AForm, const std::function<void()>& AOpen, const std::function<void(QWidget*)>& AAct)
{
    bool found = false;
    bool done = false;
    QPointer<QObject> watcher
        = new modaldriver::detail::ShowWatcher([AForm](QWidget* w) { return IsOwnOpenedWindow(w, AForm); },
            [&](QWidget* w) {
                found = true;
                modaldriver::detail::RunInLoop<QWidget>(QPointer<QWidget>(w), [&](QWidget* AWindow) {
                    AAct(AWindow);
                    done = true;
                });
            });
    AOpen();
    while (!done && (watcher || found))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// Where the caret is in the window in front.
QWidget* CaretIn(QWidget* AWindow)
{
    return AWindow->focusWidget() ? AWindow->focusWidget() : AWindow;
}

// Tab from the caret until it is on the button with the caption; null
// when Tab never gets there.
QAbstractButton* TabToButton(QWidget* AWindow, const QString& ACaption)
{
    for (int n = 0; n < 60 && AWindow->isVisible(); ++n) {
        auto* b = qobject_cast<QAbstractButton*>(AWindow->focusWidget());
        if (b && b->text().remove(u'&').trimmed() == ACaption)
            return b;
        typedkeys::Tab(CaretIn(AWindow));
        QCoreApplication::processEvents();
    }
    return nullptr;
}

QAction* OpeningMenuItem(TMainForm* AForm, const char* AName)
{
    auto* item = AForm->findChild<QAction*>(QLatin1String(AName));
    EXPECT_NE(item, nullptr) << AName;
    return item;
}

// What changed in the shop but what a window's close is there to store.
QStringList ChangedButClose(const TShopState& ANow, const TShopState& ABefore, const QString& AWindow)
{
    return ANow.DifferencesFrom(
        ABefore, [&](const QString& AWhere) { return cancelchecks::WhyCloseStores(AWhere, AWindow); });
}

} // namespace keysatopeningtest_detail

using namespace keysatopeningtest_detail;

// Enter at the opening, alone or after a scan, converts no receiver, writes
// no setting: the window stays open, shows nothing, and closed by Esc it
// leaves the shop as it was.
TEST(KeysAtOpening, FirstEnterRunsNoCommandThatChangesTheShop)
{
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    const struct {
        const char* Item; // the main menu's
        const char* Title;
    } windows[] = {
        {"menuJxcMoveReceiverToCustomer", "将收件人资料 转换为 客户资料"},
        {"menuJxcSetting", "进销存设置"},
    };
    for (const auto& w : windows)
        for (const QString& keys : {QString(), ScanAtOpening}) {
            SCOPED_TRACE(std::string(w.Title) + " ‹" + keys.toStdString() + "›");
            QAction* item = OpeningMenuItem(form, w.Item);
            ASSERT_NE(item, nullptr);
            shop.Ui.Messages.clear();
            const TShopState before = shop.State();
            QString title;
            bool stayed = false;
            OnOpenedWindow(
                form, [&] { item->trigger(); },
                [&](QWidget* AWindow) {
                    QPointer<QWidget> window(AWindow);
                    title = window->windowTitle();
                    typedkeys::Keys(CaretIn(window), keys);
                    typedkeys::Enter(CaretIn(window));
                    QCoreApplication::processEvents();
                    stayed = window && window->isVisible();
                    if (window && window->isVisible())
                        typedkeys::Esc(CaretIn(window));
                });
            EXPECT_EQ(title, QString::fromUtf8(w.Title));
            EXPECT_TRUE(stayed);
            EXPECT_TRUE(shop.Ui.Messages.isEmpty()) << shop.Ui.Messages.first().Text.toStdString();
            const QStringList changed = ChangedButClose(shop.State(), before, title);
            EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
        }
    shop.Stop();
}

// 添加生产单 › 选择产品 opens 选择商品 in its goods list: Enter at once takes
// the goods the list stands on, as 确定 does.
TEST(KeysAtOpening, EnterAtOnceInTheProductPickerTakesTheCurrentGoods)
{
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(DmBusinessModules()->TryExecuteAction(QStringLiteral("Action_Production")));
    QWidget* tab = form->frmTabs->FindModuleForm(TTabModuleID::tmJxcProduction);
    ASSERT_NE(tab, nullptr);
    auto* add = tab->findChild<QAbstractButton*>(QStringLiteral("btnAdd"));
    ASSERT_NE(add, nullptr);
    const TShopState before = shop.State();
    QString shown;
    QString picked;
    modaldriver::WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        modaldriver::WhenShown<TJxcDlgSelectGoodsSingle>([&](TJxcDlgSelectGoodsSingle* p) {
            picked = p->frmGrid->QueryGoods()->FieldByName(QStringLiteral("GoodsName")).AsString();
            typedkeys::Enter(CaretIn(p));
        });
        d->findChild<QAbstractButton*>(QStringLiteral("btnSelectProduct"))->click();
        shown = d->findChild<QLineEdit*>(QStringLiteral("edtGoodsName"))->text();
        d->btnCancel->click();
    });
    add->click();
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_TRUE(shown.startsWith(picked)) << shown.toStdString() << " / " << picked.toStdString();
    const QStringList changed = ChangedButClose(shop.State(), before, QStringLiteral("添加生产单"));
    EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    shop.Stop();
}

// Tab from the opening reaches 关闭返回, and Enter on it closes the window
// as Space and a click do.
TEST(KeysAtOpening, EnterOnAFocusedCloseButtonClosesItsWindow)
{
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    const struct {
        const char* Menu; // a main menu item, or
        const char* Link; // a link of the home pages
    } windows[] = {
        {nullptr, "Action_Income"},
        {"menuTools_Knowledge2", nullptr},
        {"menuTools_Knowledge3", nullptr},
        {nullptr, "Action_SlipPrinter_1006_ShippingLabel"},
        {nullptr, "Action_SlipPrinter_2001_ZhiPiao"},
        {nullptr, "Action_SlipPrinter_3001_Receipt"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Menu ? w.Menu : w.Link);
        QString title;
        bool reached = false;
        bool closed = false;
        OnOpenedWindow(
            form,
            [&] {
                if (w.Menu)
                    OpeningMenuItem(form, w.Menu)->trigger();
                else
                    EXPECT_TRUE(DmBusinessModules()->TryExecuteAction(QLatin1String(w.Link)));
            },
            [&](QWidget* AWindow) {
                QPointer<QWidget> window(AWindow);
                title = window->windowTitle();
                QAbstractButton* close = TabToButton(window, QStringLiteral("关闭返回"));
                reached = close != nullptr;
                if (close)
                    typedkeys::Enter(close);
                QCoreApplication::processEvents();
                closed = !window || !window->isVisible();
                if (window && window->isVisible())
                    window->close();
            });
        EXPECT_TRUE(reached) << title.toStdString();
        EXPECT_TRUE(closed) << title.toStdString();
    }
    shop.Stop();
}

// In every batch window Tab goes from the list of orders on to the buttons
// below it: 取消 is reached by keys, and Enter on it stores nothing.
TEST(KeysAtOpening, TabLeavesABatchListForCancel)
{
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    // 批量开票 from the sales list's 开票 menu, the others from the home page's links.
    ASSERT_TRUE(DmBusinessModules()->TryExecuteAction(QStringLiteral("Action_Sales")));
    const auto salesInvoices = [form] {
        QWidget* tab = form->frmTabs->FindModuleForm(TTabModuleID::tmJxcSales);
        ASSERT_NE(tab, nullptr);
        QAction* batch = nullptr;
        for (QMenu* m : tab->findChildren<QMenu*>(QStringLiteral("PopupMenuInvoice")))
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("批量开票"))
                    batch = a;
        ASSERT_NE(batch, nullptr);
        batch->trigger();
    };
    const auto link = [](const char* AName) {
        return [AName] { EXPECT_TRUE(DmBusinessModules()->TryExecuteAction(QLatin1String(AName))); };
    };
    const struct {
        const char* Name;
        std::function<void()> Open;
    } windows[] = {
        {"批量收款", link("Action_Sales_BatchCollect")},
        {"批量开票", salesInvoices},
        {"批量出库", link("Action_Sales_BatchStockOut")},
        {"批量付款", link("Action_Purchase_BatchPay")},
        {"批量入库", link("Action_Purchase_BatchStockIn")},
        {"批量收票", link("Action_Purchase_BatchInvoice")},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        const TShopState before = shop.State();
        QString title;
        QString stoppedAt;
        bool reached = false;
        bool closed = false;
        OnOpenedWindow(form, w.Open, [&](QWidget* AWindow) {
            QPointer<QWidget> window(AWindow);
            title = window->windowTitle();
            QAbstractButton* cancel = TabToButton(window, QStringLiteral("取消"));
            reached = cancel != nullptr;
            if (window && window->focusWidget())
                stoppedAt = QLatin1String(window->focusWidget()->metaObject()->className());
            if (cancel)
                typedkeys::Enter(cancel);
            QCoreApplication::processEvents();
            closed = !window || !window->isVisible();
            if (window && window->isVisible())
                window->close();
        });
        EXPECT_TRUE(reached) << title.toStdString() << " " << stoppedAt.toStdString();
        EXPECT_TRUE(closed) << title.toStdString();
        const QStringList changed = ChangedButClose(shop.State(), before, title);
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    }
    shop.Stop();
}
