// The document dialogs of the inventory side: Enter in a header field does
// not save the document (only a click on OK does), and they come back where
// and as large as the user left them.

#include "PurchaseFixture.h"

#include "app/OptionsUpdate.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/screens/JxcGoodsPickers.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/WindowPlace.h"
#include "ui/BaseBasicForm.h"
#include "ui/OptionsUtils.h"
#include "utils/system/IniFile.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace documentdialogstest_detail {

const char* const DocumentTables[] = {"t_Jxc_Sales", "t_Jxc_Purchase", "t_Jxc_Quotation", "t_Jxc_Return",
    "t_Jxc_Production", "t_Jxc_Account_Change", "t_Jxc_Sales_Invoice", "t_Jxc_Purchase_Invoice",
    "t_Jxc_Stock_In", "t_Jxc_Stock_Out"};

struct TOpened {
    std::unique_ptr<TBaseDlgOKCancel> Dialog;
    QWidget* HeaderField = nullptr;
};

} // namespace documentdialogstest_detail

using namespace documentdialogstest_detail;

class DocumentDialogsDb : public PurchaseDb {
protected:
    void SetUp() override
    {
        PurchaseDb::SetUp();
        TScreenWorkArea::SetOverride(QRect(0, 0, 1920, 1040));
        m_supplier = OrderOfTwoLines(); // purchase 1, goods 1 and 2
        m_customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
        AddSales(5, m_customer, QStringLiteral("华强五金"), 300);
        AddSalesLine(51, 5, 1, 1, QStringLiteral("A"), 3, 100);
        db.CommitTrans();
    }
    void TearDown() override
    {
        TScreenWorkArea::ClearOverride();
        PurchaseDb::TearDown();
    }
    struct TRemembering {
        const char* Key;
        std::function<std::unique_ptr<TBaseDlgOKCancel>()> Make;
    };
    // The document dialogs that remember their place, each opened as the
    // program opens it.
    std::vector<TRemembering> RememberingDialogs() const
    {
        const int customer = m_customer;
        return {
            {"JxcDlgSales",
                [] {
                    auto d = std::make_unique<TJxcDlgSales>();
                    EXPECT_TRUE(d->Init_ForModify(5, 0));
                    return d;
                }},
            {"JxcDlgQuotation",
                [customer] {
                    auto d = std::make_unique<TJxcDlgQuotation>();
                    EXPECT_TRUE(d->Init_ForAdd(customer));
                    return d;
                }},
            {"JxcDlgPurchase", [] { return std::make_unique<TJxcDlgPurchase>(); }},
            {"JxcDlgReturn", [] { return std::make_unique<TJxcDlgReturn>(); }},
            {"JxcDlgProduction", [] { return std::make_unique<TJxcDlgProduction>(); }},
            {"JxcDlgSalesCollect_Single",
                [] {
                    return std::make_unique<TJxcDlgSalesMoney_Single>(
                        nullptr, TJxcSalesMoneyTrack::Collection);
                }},
            {"JxcDlgPurchasePayment",
                [] {
                    return std::make_unique<TJxcDlgPurchaseMoney_Single>(
                        TJxcDlgPurchaseMoney_Single::kPayment);
                }},
            {"JxcDlgSalesStockOut_Single", [] { return std::make_unique<TJxcDlgSalesStockOut>(); }},
            {"JxcDlgPurchaseStockIn_Single",
                [] { return std::make_unique<TJxcDlgPurchaseStockIn_Single>(); }},
        };
    }
    int Stored()
    {
        int n = 0;
        for (const char* t : DocumentTables)
            n += Count(QString::fromLatin1(t));
        return n;
    }
    // A document with one line of goods 1, ready to be saved.
    template <class TDlg> TOpened WithLine(std::unique_ptr<TDlg> ADlg, bool AInitialised)
    {
        EXPECT_TRUE(AInitialised);
        EXPECT_TRUE(ADlg->frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 9));
        QWidget* field = ADlg->EditContactName;
        return {std::move(ADlg), field};
    }

    OwnProgramFolder m_folder;
    int m_supplier = 0;
    int m_customer = 0;
};

// Each order-like dialog, ready to save: a click into a header field and
// Enter leave it open with nothing stored, also after a push button had the
// focus (取消 pressed and the pointer slid off it before the release); its
// OK button then stores it.
TEST_F(DocumentDialogsDb, EnterInAHeaderFieldNeverSavesTheDocument)
{
    struct Case {
        const char* Name;
        std::function<TOpened()> Open;
    };
    const Case cases[] = {
        {"销售单",
            [&] {
                auto d = std::make_unique<TJxcDlgSales>();
                const bool ok = d->Init_ForAdd(m_customer);
                return WithLine(std::move(d), ok);
            }},
        {"采购单",
            [&] {
                auto d = std::make_unique<TJxcDlgPurchase>();
                const bool ok = d->Init_ForAdd(m_supplier);
                return WithLine(std::move(d), ok);
            }},
        {"报价单",
            [&] {
                auto d = std::make_unique<TJxcDlgQuotation>();
                const bool ok = d->Init_ForAdd(m_customer);
                return WithLine(std::move(d), ok);
            }},
        {"退货单",
            [&] {
                auto d = std::make_unique<TJxcDlgReturn>();
                const bool ok = d->Init_ForAdd(m_customer);
                return WithLine(std::move(d), ok);
            }},
        {"生产单",
            [&] {
                auto d = std::make_unique<TJxcDlgProduction>();
                EXPECT_TRUE(d->Init_ForAdd());
                modaldriver::WhenShown<TJxcDlgSelectGoodsSingle>([](TJxcDlgSelectGoodsSingle* p) {
                    p->frmGrid->ReopenDataSet_LocateNew(2);
                    p->btnOK->click();
                });
                d->btnSelectProduct->click();
                EXPECT_TRUE(d->frmDetail->AddGoods(1));
                QWidget* field = d->edtProductionQty;
                return TOpened {std::move(d), field};
            }},
        {"单笔收款",
            [&] {
                auto d = std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Collection);
                EXPECT_TRUE(d->Init_ForAdd(5));
                QWidget* field = d->EditThisMoney;
                return TOpened {std::move(d), field};
            }},
        {"单笔开票",
            [&] {
                auto d = std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Invoice);
                EXPECT_TRUE(d->Init_ForAdd(5));
                QWidget* field = d->EditThisMoney;
                return TOpened {std::move(d), field};
            }},
        {"销售出库",
            [&] {
                auto d = std::make_unique<TJxcDlgSalesStockOut>();
                EXPECT_TRUE(d->Init_ForAdd(5));
                QWidget* field = d->frmHeader->EditFriendName;
                return TOpened {std::move(d), field};
            }},
        {"采购入库",
            [&] {
                auto d = std::make_unique<TJxcDlgPurchaseStockIn_Single>();
                EXPECT_TRUE(d->Init_ForAdd(1));
                QWidget* field = d->frmHeader->EditFriendName;
                return TOpened {std::move(d), field};
            }},
        {"单笔付款",
            [&] {
                auto d = std::make_unique<TJxcDlgPurchaseMoney_Single>(TJxcDlgPurchaseMoney_Single::kPayment);
                EXPECT_TRUE(d->Init_ForAdd(1));
                QWidget* field = d->EditThisMoney;
                return TOpened {std::move(d), field};
            }},
        {"采购开票",
            [&] {
                auto d = std::make_unique<TJxcDlgPurchaseMoney_Single>(TJxcDlgPurchaseMoney_Single::kInvoice);
                EXPECT_TRUE(d->Init_ForAdd(1));
                QWidget* field = d->EditThisMoney;
                return TOpened {std::move(d), field};
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOpened o = c.Open();
        ASSERT_NE(o.Dialog, nullptr);
        TBaseDlgOKCancel* d = o.Dialog.get();
        d->show();
        const int before = Stored();
        QTest::mousePress(d->btnCancel, Qt::LeftButton);
        EXPECT_EQ(d->focusWidget(), d->btnCancel);
        QTest::mouseRelease(d->btnCancel, Qt::LeftButton, Qt::NoModifier, QPoint(-30, -30));
        ASSERT_TRUE(d->isVisible());
        QTest::mouseClick(o.HeaderField, Qt::LeftButton);
        EXPECT_EQ(d->focusWidget(), o.HeaderField);
        QTest::keyClick(o.HeaderField, Qt::Key_Return);
        QTest::keyClick(o.HeaderField, Qt::Key_Enter);
        EXPECT_TRUE(d->isVisible()) << "Enter closed the dialog";
        EXPECT_EQ(Stored(), before) << "Enter stored the document";
        EXPECT_FALSE(d->btnOK->isDefault());

        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible()) << ui.LastMessage().toStdString();
        EXPECT_GT(Stored(), before) << ui.LastMessage().toStdString();
    }
}

// 修改 a sales order, move and enlarge the dialog, cancel: it opens again
// where it was left, and the options file holds only what changed.
TEST_F(DocumentDialogsDb, ASalesOrderDialogComesBackWhereItWasLeft)
{
    QRect designed;
    {
        TJxcDlgSales d;
        ASSERT_TRUE(d.Init_ForModify(5, 0));
        d.show();
        designed = QRect(d.pos(), d.size()); // the frame's place, as kept
        d.move(designed.topLeft() + QPoint(-120, 35));
        d.resize(designed.size() + QSize(80, 40));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }
    const QString stored = TOptionsUtils_DialogWect::ReadWectString(QStringLiteral("JxcDlgSales"));
    EXPECT_EQ(stored,
        QStringLiteral("Left=%1,Top=%2,Width=%3,Height=%4")
            .arg(designed.x() - 120)
            .arg(designed.y() + 35)
            .arg(designed.width() + 80)
            .arg(designed.height() + 40));
    {
        TJxcDlgSales d;
        ASSERT_TRUE(d.Init_ForModify(5, 0));
        d.show();
        EXPECT_EQ(QRect(d.pos(), d.size()),
            QRect(designed.topLeft() + QPoint(-120, 35), designed.size() + QSize(80, 40)));
        // Back at its design place and size: nothing is kept.
        d.move(designed.topLeft());
        d.resize(designed.size());
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    }
    EXPECT_TRUE(TOptionsUtils_DialogWect::ReadWectString(QStringLiteral("JxcDlgSales")).isEmpty());
}

// Each remembering dialog keeps its own place; the single collection and
// invoice dialogs share a class but not a place.
TEST_F(DocumentDialogsDb, EachDocumentDialogKeepsItsOwnPlace)
{
    struct Case {
        const char* Key;
        std::function<std::unique_ptr<TBaseDlgOKCancel>()> Make;
    };
    const Case cases[] = {
        {"JxcDlgPurchase", [] { return std::make_unique<TJxcDlgPurchase>(); }},
        {"JxcDlgReturn", [] { return std::make_unique<TJxcDlgReturn>(); }},
        {"JxcDlgProduction", [] { return std::make_unique<TJxcDlgProduction>(); }},
        {"JxcDlgSalesCollect_Single",
            [] {
                return std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Collection);
            }},
        {"JxcDlgSalesInvoice_Single",
            [] { return std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Invoice); }},
        {"JxcDlgPurchasePayment",
            [] {
                return std::make_unique<TJxcDlgPurchaseMoney_Single>(TJxcDlgPurchaseMoney_Single::kPayment);
            }},
        {"JxcDlgSalesStockOut_Single", [] { return std::make_unique<TJxcDlgSalesStockOut>(); }},
        {"JxcDlgPurchaseStockIn_Single", [] { return std::make_unique<TJxcDlgPurchaseStockIn_Single>(); }},
    };
    int shift = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        shift += 10;
        QPoint left;
        {
            auto d = c.Make();
            d->show();
            left = d->pos() + QPoint(shift, shift);
            d->move(left);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        }
        EXPECT_FALSE(TOptionsUtils_DialogWect::ReadWectString(QString::fromLatin1(c.Key)).isEmpty());
        auto again = c.Make();
        again->show();
        EXPECT_EQ(again->pos(), left);
        again->reject();
    }
}

// Each remembering document dialog, opened modally and closed four times
// where it opened, comes back to the pixel and keeps nothing, also under a
// window manager; the sales dialog, moved, comes back where it was put.
TEST_F(DocumentDialogsDb, EveryDocumentDialogKeepsItsWindowPlace)
{
    // Under a window manager the real screen, as the manager sees it.
    if (windowplace::UnderWindowManager())
        TScreenWorkArea::ClearOverride();
    for (const TRemembering& c : RememberingDialogs()) {
        SCOPED_TRACE(c.Key);
        auto openAndClose = [&c](const std::function<void(QWidget*)>& AWhileOpen) {
            auto dialog = c.Make();
            QPoint seen(-1, -1);
            modaldriver::WhenShown<TBaseDlgOKCancel>([&](TBaseDlgOKCancel* ADialog) {
                EXPECT_TRUE(windowplace::WaitPlaced(ADialog));
                seen = ADialog->pos();
                if (AWhileOpen)
                    AWhileOpen(ADialog);
                QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
            });
            dialog->exec();
            return seen;
        };
        const QPoint first = openAndClose({});
        for (int opening = 2; opening <= 4; ++opening)
            EXPECT_EQ(openAndClose({}), first) << "opening " << opening;
        EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(QString::fromLatin1(c.Key)), QString());
        if (QString::fromLatin1(c.Key) != QStringLiteral("JxcDlgSales"))
            continue;
        const QPoint put = first + QPoint(-60, 25);
        openAndClose([&put](QWidget* ADialog) { EXPECT_TRUE(windowplace::MoveAndWait(ADialog, put)); });
        for (int opening = 1; opening <= 4; ++opening)
            EXPECT_EQ(openAndClose({}), put) << "opening " << opening << " after the move";
    }
}

// Each remembering document dialog closed maximised opens maximised, again
// and again, and its normal place stays where it was: back to normal it is
// there, and closed so it keeps nothing. Also under a window manager, which
// frames a maximised window otherwise than a normal one.
TEST_F(DocumentDialogsDb, EveryDocumentDialogClosedMaximisedComesBackMaximisedAtItsWindowPlace)
{
    if (windowplace::UnderWindowManager())
        TScreenWorkArea::ClearOverride();
    for (const TRemembering& c : RememberingDialogs()) {
        SCOPED_TRACE(c.Key);
        const QString key = QString::fromLatin1(c.Key);
        // Opened modally; AWhileOpen runs once it is on the screen, then 取消.
        // Tells whether it came up maximised.
        const auto openAndClose = [&c](const std::function<void(QWidget*)>& AWhileOpen) {
            auto dialog = c.Make();
            bool maximised = false;
            modaldriver::WhenShown<TBaseDlgOKCancel>([&](TBaseDlgOKCancel* ADialog) {
                EXPECT_TRUE(windowplace::WaitPlaced(ADialog));
                maximised = ADialog->isMaximized() && windowplace::WaitMaximised(ADialog);
                if (AWhileOpen)
                    AWhileOpen(ADialog);
                QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
            });
            dialog->exec();
            return maximised;
        };
        QRect normal;
        EXPECT_FALSE(openAndClose([&normal](QWidget* ADialog) {
            normal = ADialog->frameGeometry();
            EXPECT_TRUE(windowplace::MaximiseAndWait(ADialog));
        }));
        EXPECT_EQ(TOptionsUtils_DialogWindowState::ReadWindowStateString(key), QStringLiteral("Max"));
        for (int opening = 2; opening <= 4; ++opening) {
            EXPECT_TRUE(openAndClose({})) << "opening " << opening;
            EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(key), QString()) << "opening " << opening;
        }
        EXPECT_TRUE(openAndClose([&normal](QWidget* ADialog) {
            EXPECT_TRUE(windowplace::RestoreAndWait(ADialog, normal))
                << "back to normal at " << ADialog->frameGeometry().x() << ","
                << ADialog->frameGeometry().y();
        }));
        EXPECT_EQ(TOptionsUtils_DialogWindowState::ReadWindowStateString(key), QString());
        EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(key), QString());
        EXPECT_FALSE(openAndClose({}));
    }
}

// "+ 选择" in a sales order: the picker's "客户记忆价" lists the customer's
// goods with the price last sold at in the column "记忆价".
TEST_F(DocumentDialogsDb, ThePickersCustomerPricesShowTheRememberedPriceColumn)
{
    TJxcDlgSales d;
    ASSERT_TRUE(d.Init_ForModify(5, 0));
    QStringList headers;
    QString price;
    modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* ADialog) {
        modaldriver::WhenShown<TJxcDlgSelectGoods>([&](TJxcDlgSelectGoods* APicker) {
            APicker->mniHistoryByCustomer->trigger();
            TDBGridEh* grid = APicker->frmGoodsGrid->Grid1;
            QHeaderView* h = grid->horizontalHeader();
            for (int v = 0; v < h->count(); ++v)
                if (!grid->isColumnHidden(h->logicalIndex(v)))
                    headers << grid->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
            const int column = h->logicalIndex(int(headers.indexOf(QStringLiteral("记忆价"))));
            if (grid->model()->rowCount() == 1)
                price = grid->model()->index(0, column).data().toString();
            APicker->reject();
        });
        QTest::mouseClick(ADialog->frmDetail->btnSelectGoods1, Qt::LeftButton);
        QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
    });
    d.exec();
    EXPECT_TRUE(headers.contains(QStringLiteral("记忆价"))) << headers.join(u',').toStdString();
    EXPECT_EQ(price, QStringLiteral("100.00"));
}

// A new sales order before its customer is chosen: "客户记忆价" has no
// customer to remember for and lists nothing, not the goods of the orders
// kept without a customer.
TEST_F(DocumentDialogsDb, ThePickersCustomerPricesListNothingWithoutACustomer)
{
    AddSales(6, 0, QStringLiteral("散客"), 200);
    AddSalesLine(61, 6, 1, 2, QStringLiteral("B"), 1, 200);
    db.CommitTrans();
    TJxcDlgSales d;
    ASSERT_TRUE(d.Init_ForAdd(0));
    int listed = -1;
    modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* ADialog) {
        modaldriver::WhenShown<TJxcDlgSelectGoods>([&](TJxcDlgSelectGoods* APicker) {
            APicker->mniHistoryByCustomer->trigger();
            listed = APicker->frmGoodsGrid->Grid1->model()->rowCount();
            APicker->reject();
        });
        QTest::mouseClick(ADialog->frmDetail->btnSelectGoods1, Qt::LeftButton);
        QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
    });
    d.exec();
    EXPECT_EQ(listed, 0);
}

// The goods drop-down of the modal sales dialog closes when the user clicks
// back into the dialog.
TEST_F(DocumentDialogsDb, TheGoodsDropDownHidesWhenTheUserClicksIntoTheModalSalesDialog)
{
    TJxcDlgSales d;
    ASSERT_TRUE(d.Init_ForModify(5, 0));
    bool hidden = false;
    modaldriver::WhenShown<TJxcDlgSales>([&hidden](TJxcDlgSales* ADialog) {
        QTest::mouseClick(ADialog->frmDetail->btnSelectGoods2, Qt::LeftButton);
        auto* picker = ADialog->findChild<TJxcDlgSelectGoodsDropDown*>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        // The drop-down asked the window system for the keyboard: wait until
        // it has it (not isActiveWindow(): a tool window answers with its
        // owner's state), so no late activation of it is still on its way.
        ASSERT_TRUE(QTest::qWaitFor([picker] { return QApplication::activeWindow() == picker; }));

        // The click into the dialog activates it, as the window system does.
        QWidget* field = ADialog->EditContactName;
        ADialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([ADialog] { return QApplication::activeWindow() == ADialog; }));
        QTest::mouseClick(field, Qt::LeftButton);
        hidden = QTest::qWaitFor([picker] { return !picker->isVisible(); });
        QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
    });
    d.exec();
    EXPECT_TRUE(hidden) << "the goods drop-down stayed over the sales dialog";
}

// On a 1366 x 768 screen (work area above a 40 px task bar) the goods
// drop-down of the sales dialog, opened where it is at its own place, lies
// within the work area: above the button when there is no room below it.
TEST_F(DocumentDialogsDb, TheGoodsDropDownOpensWithinTheWorkArea)
{
    const QRect area(0, 0, 1366, 728);
    TScreenWorkArea::SetOverride(area);
    TJxcDlgSales d;
    ASSERT_TRUE(d.Init_ForModify(5, 0));
    QRect picker, button;
    modaldriver::WhenShown<TJxcDlgSales>([&](TJxcDlgSales* ADialog) {
        ASSERT_TRUE(windowplace::WaitPlaced(ADialog));
        QToolButton* b = ADialog->frmDetail->btnSelectGoods2;
        button = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        QTest::mouseClick(b, Qt::LeftButton);
        auto* p = ADialog->findChild<TJxcDlgSelectGoodsDropDown*>();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isVisible());
        picker = p->frameGeometry();
        QTest::mouseClick(ADialog->btnCancel, Qt::LeftButton);
    });
    d.exec();
    EXPECT_TRUE(area.contains(picker)) << picker.x() << "," << picker.y() << " " << picker.width() << "x"
                                       << picker.height() << " below the button at " << button.bottom();
    EXPECT_EQ(picker.left(), button.left());
    EXPECT_TRUE(picker.bottom() < button.top() || picker.top() > button.bottom()) << "over the button";
}

// A place an older version kept in its own keys reaches the dialog through
// the options upgrade.
TEST_F(DocumentDialogsDb, APlaceFromTheOptionsUpgradeIsWhereTheDialogOpens)
{
    {
        TIniFile ini(TOptionsUtils::GetIniFileName());
        ini.WriteString(
            QStringLiteral("JxcGeneral"), QStringLiteral("QuotationDialogLeft"), QStringLiteral("40"));
        ini.WriteString(
            QStringLiteral("JxcGeneral"), QStringLiteral("QuotationDialogTop"), QStringLiteral("30"));
        ini.WriteString(
            QStringLiteral("JxcGeneral"), QStringLiteral("QuotationDialogWidth"), QStringLiteral("1100"));
        ini.WriteString(
            QStringLiteral("JxcGeneral"), QStringLiteral("QuotationDialogHeight"), QStringLiteral("760"));
    }
    TOptionsUpdate_All::Update_All(QString());
    TJxcDlgQuotation d;
    ASSERT_TRUE(d.Init_ForAdd(m_customer));
    d.show();
    EXPECT_EQ(QRect(d.pos(), d.size()), QRect(40, 30, 1100, 760));
    d.reject();
}

// Line widths an older version kept for the sales, purchase and quotation
// lines reach the grids of those dialogs through the options upgrade.
TEST_F(DocumentDialogsDb, LineWidthsFromTheOptionsUpgradeAreTheGridsWidths)
{
    {
        TIniFile ini(TOptionsUtils::GetIniFileName());
        for (const char* dlg : {"TJxcDlgSales", "TJxcDlgPurchase", "TJxcDlgQuotation"})
            ini.WriteString(QStringLiteral("Jxc.DetailEditor"),
                QString::fromLatin1(dlg) + QStringLiteral(".frmDetail.Grid1"),
                QStringLiteral("GoodsName=350"));
    }
    TOptionsUpdate_All::Update_All(QString());
    const int customer = m_customer;
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TBaseDlgOKCancel>()>>> dialogs = {
        {"sales",
            [] {
                auto d = std::make_unique<TJxcDlgSales>();
                EXPECT_TRUE(d->Init_ForModify(5, 0));
                return d;
            }},
        {"purchase", [] { return std::make_unique<TJxcDlgPurchase>(); }},
        {"quotation",
            [customer] {
                auto d = std::make_unique<TJxcDlgQuotation>();
                EXPECT_TRUE(d->Init_ForAdd(customer));
                return d;
            }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<TBaseDlgOKCancel> d = make();
        d->show();
        auto* grid = d->findChild<TDBGridEh*>(QStringLiteral("Grid1"));
        ASSERT_NE(grid, nullptr);
        const TColumnEh* goods = TDBGridEhHelper::FindColumnByFieldName(grid, QStringLiteral("GoodsName"));
        ASSERT_NE(goods, nullptr);
        EXPECT_EQ(goods->Width(), 350);
        d->reject();
    }
}
