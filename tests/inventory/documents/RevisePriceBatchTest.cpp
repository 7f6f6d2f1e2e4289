// The batch price revision's coefficient dialog as the goods list opens it.

#include "inventory/model/JxcGoodsSave.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcDlgRevisePriceBatch.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using modaldriver::WhenShown;

// The rows run in order against one remembered text, so each row's opening text depends on the
// rows before it. The callback acts as the user inside the dialog, and the checks after the hook
// returns compare its result, the messages and the text that was shown.
TEST(RevisePriceBatch, CoefficientRuleAndRememberedText)
{
    ScriptedUi ui;
    // The remembered text is static and outlives this test, so a known 1.05 goes in and the
    // earlier value is put back at the end.
    const QString before = std::exchange(TJxcGoodsDialogMemory::LastRevisePriceRate, QStringLiteral("1.05"));
    TJxcStockScreensSetup::Register();
    ASSERT_TRUE(JxcGoodsGridHooks().AskRevisePriceRate);
    struct Case {
        const char* Text;
        const char* Message; // empty: accepted
        const char* ShownNext; // the text the next opening shows
    };
    // Text that is not a number gets the same message as zero. The upper limit is inclusive: 2
    // passes and 2.001 does not. 1.00 is refused although it lies in range.
    const Case cases[] = {
        {"abc", "调价系数不能为0", "1.05"},
        {"1,05", "调价系数不能为0", "1.05"},
        {"", "调价系数不能为0", "1.05"},
        {"-0.5", "调价系数不能为负数", "1.05"},
        {"1.00", "调价系数为1.00，表示不调价", "1.05"},
        {"2.001", "调价系数不能大于2.00", "1.05"},
        {" 2 ", "", "2"},
        {"0.9", "", "0.9"},
    };
    QString expectShown = QStringLiteral("1.05");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ui.Messages.clear();
        QString shown;
        bool stayedOpen = false;
        // Set up before the hook is called, because the hook returns only once this callback has
        // closed the dialog. The captured locals are filled during that call and read after it.
        WhenShown<TJxcDlgRevisePriceBatch>([&](TJxcDlgRevisePriceBatch* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("批量调价 - 请输入调价系数"));
            shown = d->EditRate->text();
            // Clearing by key press matters for the empty row, where keyClicks types nothing and
            // the old text would otherwise stay.
            d->EditRate->selectAll();
            QTest::keyClick(d->EditRate, Qt::Key_Backspace);
            QTest::keyClicks(d->EditRate, QString::fromUtf8(c.Text));
            d->btnOK->click();
            // Still visible after OK means the input was refused; Cancel then has to end the
            // dialog so that the hook can return.
            stayedOpen = d->isVisible();
            if (stayedOpen) {
                EXPECT_EQ(d->EditRate->selectedText(), d->EditRate->text());
                d->btnCancel->click();
            }
        });
        // No accepted row yields -1, so finding it afterwards proves that a refusal left the
        // caller's value alone.
        double rate = -1;
        const bool accepted = JxcGoodsGridHooks().AskRevisePriceRate(nullptr, rate);
        const QString message = QString::fromUtf8(c.Message);
        EXPECT_EQ(accepted, message.isEmpty());
        EXPECT_EQ(stayedOpen, !message.isEmpty());
        if (message.isEmpty()) {
            EXPECT_TRUE(ui.Messages.isEmpty());
            EXPECT_DOUBLE_EQ(rate, QString::fromUtf8(c.Text).trimmed().toDouble());
        } else {
            ASSERT_EQ(ui.Messages.size(), 1);
            EXPECT_EQ(ui.Messages[0].Text, message);
            EXPECT_EQ(rate, -1); // untouched
        }
        EXPECT_EQ(shown, expectShown);
        // Refused rows keep 1.05. After " 2 " the next opening must show "2", the trimmed text.
        expectShown = QString::fromUtf8(c.ShownNext);
    }
    TJxcGoodsDialogMemory::LastRevisePriceRate = before;
}
