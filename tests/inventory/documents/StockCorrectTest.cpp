// The stock correction: the counted balance, its ledger row and the
// refusal when the balance moved since the dialog read it.

#include "DocumentsFixture.h"

#include "inventory/model/JxcStock.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcStockCorrect.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace stockcorrecttest {

// Typing replaces the edit's text the way the user does it.
void Type(QLineEdit* AEdit, const QString& AText)
{
    // With everything selected, the first character replaces the old text. An empty AText sends no
    // key and leaves the old text in place, still selected.
    AEdit->selectAll();
    for (const QChar c : AText) {
        // The key code is 0 because the edit inserts the event's text. sendEvent returns after the
        // edit has handled the key, so fields that follow this one can be read right after Type.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(AEdit, &press);
    }
}

} // namespace stockcorrecttest

using modaldriver::WhenShown;

// Checks a correction from both ends: the goods' balance and the newest ledger row are read from
// the database after each save, whether it was made through the model or by driving the dialog.
class StockCorrectTest : public DocumentsDb {
protected:
    // The number of ledger rows together with the newest of them; Row keeps its defaults when
    // there is none.
    struct Ledger {
        int Count = 0;
        TJxcStockChange Row;
    };
    // Takes the highest ChangeID as the newest row. The load is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    Ledger ReadLedger()
    {
        Ledger l;
        l.Count = Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change"));
        const int id = Scalar(QStringLiteral("select max(ChangeID) from t_Jxc_Stock_Change"));
        if (id > 0) {
            EXPECT_TRUE(l.Row.Load_ByID(id));
        }
        return l;
    }
    // Reads the stored balance and not the goods cache, so the two can be compared. Text and
    // parameters left from an earlier statement are cleared first.
    double Balance(int AGoodsID)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarFloat(
            QStringLiteral("select cast(StockQty as double precision) from t_Jxc_Goods where GoodsID=%1")
                .arg(AGoodsID));
    }
};

TEST_F(StockCorrectTest, CountedBalanceWritesCorrectionRowAndBalance)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    // Take is the signed difference expected in the ledger: the new balance less the one before
    // it.
    struct Case {
        double NewQty;
        double Take;
    };
    // 10 counted as 12, then 12 lowered by 3 through the increase entry.
    double inc = 0;
    QString readError;
    // The blanks around -3 are ignored, and inc receives -3.
    ASSERT_TRUE(
        TJxcStockCorrect::ReadQty(QStringLiteral(" -3 "), QStringLiteral("增加库存"), inc, readError));
    // The cases build on each other: 10 to 12 gives 2, then NewFromInc(12, -3) = 9 gives -3.
    // Swapping them would make both expected differences wrong.
    for (const Case& c : {Case {12, 2}, Case {TJxcStockCorrect::NewFromInc(12, inc), -3}}) {
        // Save compares this value with the stored balance, so it is read afresh for each case; a
        // fixed 10 would be refused in the second.
        const double before = Balance(1);
        QString error;
        int changeID = 0;
        ASSERT_TRUE(
            TJxcStockCorrect::Save(db, {1, before, c.NewQty, 0, QStringLiteral("盘点")}, &error, &changeID))
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        const Ledger l = ReadLedger();
        EXPECT_EQ(l.Row.ChangeID, changeID);
        EXPECT_EQ(l.Row.StockChangeActionT(), saCorrectStockQty);
        EXPECT_EQ(l.Row.GoodsName, QStringLiteral("螺丝"));
        EXPECT_EQ(l.Row.GoodsUnit, QStringLiteral("个"));
        EXPECT_DOUBLE_EQ(l.Row.Qty0, before);
        EXPECT_DOUBLE_EQ(l.Row.TakeQty, c.Take);
        EXPECT_DOUBLE_EQ(l.Row.Qty1, c.NewQty);
        // A correction is booked in TakeQty alone; the in and out quantities stay 0, so it does
        // not count as a purchase or a sale.
        EXPECT_DOUBLE_EQ(l.Row.InQty, 0);
        EXPECT_DOUBLE_EQ(l.Row.OutQty, 0);
        EXPECT_EQ(l.Row.Remark, QStringLiteral("盘点"));
        EXPECT_DOUBLE_EQ(Balance(1), c.NewQty);
        EXPECT_DOUBLE_EQ(goods.GetGoodsBalance_ByGoodsID(1), c.NewQty); // the cache follows
    }
    // One row for each save, and the balance ends at 10 + 2 - 3 = 9.
    EXPECT_EQ(ReadLedger().Count, 2);
    EXPECT_DOUBLE_EQ(Balance(1), 9);
}

TEST_F(StockCorrectTest, RefusedSavesWriteNothing)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    // Shown is the balance the dialog is taken to have read. The stored one is 10 throughout, so
    // 10 to 10 changes nothing and 12 no longer matches.
    struct Case {
        double Shown;
        double NewQty;
        const char* Message;
    };
    const Case cases[] = {
        {10, 10, "旧库存，新库存一样，无需修正。"},
        // Another workstation moved the goods after the dialog read 12.
        {12, 15, "操作失败，商品库存已经发生了变动，请重新操作。"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(TJxcStockCorrect::Save(db, {1, c.Shown, c.NewQty, 0, {}}, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.Message));
        // Checked inside the loop, so each case is known to have left no row and the balance of 10
        // that the next one relies on.
        EXPECT_EQ(ReadLedger().Count, 0);
        EXPECT_DOUBLE_EQ(Balance(1), 10);
    }
    QString error;
    // Goods 99 does not exist. The test asks for some reason to be given but does not fix its
    // wording.
    EXPECT_FALSE(TJxcStockCorrect::Save(db, {99, 0, 5, 0, {}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadLedger().Count, 0);
}

TEST_F(StockCorrectTest, RemarkOfExistingRowLeavesBalance)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    int changeID = 0;
    // The caller may pass no error text at all; the new row's id still comes back and is needed
    // for the remark.
    ASSERT_TRUE(TJxcStockCorrect::Save(db, {1, 10, 4, 0, {}}, nullptr, &changeID));
    // 60 characters are not refused: the remark is cut to the first 50 and the call succeeds.
    ASSERT_TRUE(TJxcStockCorrect::SaveRemark(db, changeID, QString(60, QChar(u'备'))));
    const Ledger l = ReadLedger();
    EXPECT_EQ(l.Row.Remark, QString(50, QChar(u'备')));
    EXPECT_DOUBLE_EQ(l.Row.Qty1, 4);
    EXPECT_DOUBLE_EQ(Balance(1), 4);
    // A text that is no quantity is named, never taken as 0.
    double qty = 1;
    QString error;
    // The entry's caption is passed in so that the message can name the field along with the text
    // typed.
    EXPECT_FALSE(TJxcStockCorrect::ReadQty(QStringLiteral("abc"), QStringLiteral("增加库存"), qty, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("增加库存“abc”无法识别。"))) << error.toStdString();
}

TEST_F(StockCorrectTest, GoodsListCorrectionDialogLinksEntriesAndSaves)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    TJxcStockScreensSetup::Register();
    // Register is what puts the correction handler into the goods list's hooks; the test stops
    // here if it is not set, as it is called below.
    ASSERT_TRUE(JxcGoodsGridHooks().CorrectStockQty);
    QString incShown;
    // Set up before the call that opens the dialog, because that call returns only after the
    // dialog is closed; the steps inside run while it is open.
    WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("库存修正"));
        EXPECT_EQ(d->lblGoods->text(), QStringLiteral("螺丝"));
        EXPECT_EQ(d->EditOldQty->text(), QStringLiteral("10"));
        stockcorrecttest::Type(d->EditNewQty, QStringLiteral("12"));
        // Follows from the typed count: 12 - 10 = 2. It is kept in a variable and compared after
        // the dialog is gone.
        incShown = d->EditIncQty->text();
        d->memoRemark->setPlainText(QStringLiteral("月底盘点"));
        d->btnOK->click();
    });
    EXPECT_TRUE(JxcGoodsGridHooks().CorrectStockQty(nullptr, 1));
    EXPECT_EQ(incShown, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Balance(1), 12);
    const int changeID = ReadLedger().Row.ChangeID;

    // The stored row: labels of a past correction, quantities fixed, only
    // the remark saves; the balance stays.
    WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
        EXPECT_EQ(d->lblOldQty->text(), QStringLiteral("修正之前库存"));
        EXPECT_EQ(d->lblNewQty->text(), QStringLiteral("修正之后库存"));
        EXPECT_TRUE(d->EditIncQty->isReadOnly());
        EXPECT_TRUE(d->EditNewQty->isReadOnly());
        // The increase is shown again from the stored row. It stays 2 although the goods' balance
        // is now 12.
        EXPECT_EQ(d->EditIncQty->text(), QStringLiteral("2"));
        EXPECT_EQ(d->memoRemark->toPlainText(), QStringLiteral("月底盘点"));
        d->memoRemark->setPlainText(QStringLiteral("复核"));
        d->btnOK->click();
    });
    // Goes through the general ledger row dialog's entry point, which opens the correction dialog
    // for a row of this kind.
    EXPECT_TRUE(TJxcDlgStockChange_UI::Show_ForModify(nullptr, changeID));
    EXPECT_EQ(ReadLedger().Row.Remark, QStringLiteral("复核"));
    EXPECT_DOUBLE_EQ(Balance(1), 12);
}

// "操作备注" takes 50 characters: 80 pasted through the clipboard keep 50, the
// dialog says so, and what is stored is what the memo shows.
TEST_F(StockCorrectTest, APastedRemarkLongerThanItsColumnIsCutWhereItShows)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    // Eight different characters in a row, so the cut falls after six full repeats and two more
    // characters, and a text cut at any other place would not match.
    const QString pasted = QStringLiteral("盘点发现少了几个").repeated(10);
    QString shown;
    WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
        // The quantity has to change as well, since a correction to the same balance is refused.
        stockcorrecttest::Type(d->EditNewQty, QStringLiteral("12"));
        d->memoRemark->setFocus();
        QApplication::clipboard()->setText(pasted);
        // Sends the real paste key, so the text enters the memo the way a user's paste does;
        // setPlainText would not take that way.
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(d->memoRemark, &paste);
        shown = d->memoRemark->toPlainText();
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1));
    // The clipboard belongs to the whole application, so the pasted text is not left behind for
    // other tests.
    QApplication::clipboard()->clear();
    EXPECT_EQ(shown, pasted.left(TJxcStockCorrect::RemarkSize));
    EXPECT_TRUE(ui.Hints.contains(QStringLiteral("最多可输入50个字符或汉字")))
        << ui.Hints.join(u'|').toStdString();
    EXPECT_EQ(ReadLedger().Row.Remark, shown);
}

// 库存修正 opens with the caret in 操作备注: what is typed first is the
// remark, and the quantity typed after it into its own box is the count.
TEST_F(StockCorrectTest, TheFirstTypingIsTheRemark)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
        // Focus is deliberately not set: the keys go wherever the dialog put the caret, and that
        // place is what is being tested.
        typedkeys::AtCaret(QStringLiteral("年终盘点"));
        stockcorrecttest::Type(d->EditNewQty, QStringLiteral("12"));
        d->btnOK->click();
    });
    EXPECT_TRUE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1));
    EXPECT_EQ(ReadLedger().Row.Remark, QStringLiteral("年终盘点"));
}

TEST_F(StockCorrectTest, DialogRefusesWhenAnotherWorkstationMovedTheGoods)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    bool stayedOpen = false;
    WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
        // Typing the increase fills in the count: 10 + (-3) = 7.
        stockcorrecttest::Type(d->EditIncQty, QStringLiteral("-3"));
        EXPECT_EQ(d->EditNewQty->text(), QStringLiteral("7"));
        // Plays the other workstation: the stored balance becomes 8 while the open dialog still
        // works from 10.
        ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set StockQty=8 where GoodsID=1")));
        d->btnOK->click();
        // Read between the two clicks: the refusal must keep the dialog open, and Cancel is then
        // needed for Show_ForAdd to return.
        stayedOpen = d->isVisible();
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("操作失败，商品库存已经发生了变动，请重新操作。"));
    EXPECT_EQ(ReadLedger().Count, 0);
    // Still 8: the refused save wrote neither its own 7 nor the 10 it had read.
    EXPECT_DOUBLE_EQ(Balance(1), 8);
    EXPECT_FALSE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 99)); // not in the goods list
}

TEST_F(StockCorrectTest, StockChangeDialogShowsPurchaseAndSalesRowsOnly)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    // %1 appears twice and arg fills both places, so each row's ChangeID equals its action number
    // and the cases below can use one number for both.
    for (int kind : {1, 2, 4})
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, GoodsID, GoodsName, "
                                        "StockChangeAction, Qty0, InQty, OutQty, Qty1, CreationDateTime) "
                                        "values (%1, 1, '螺丝', %1, 10, 3, 3, 13, '2026-12-01 09:30:00')")
                             .arg(kind)))
            << db.LastExceptionMessage.toStdString();
    struct Case {
        int ChangeID;
        const char* Title;
        const char* QtyLabel;
    };
    for (const Case& c : {Case {1, "采购入库", "入库数量"}, Case {2, "销售出库", "出库数量"}}) {
        QStringList labels;
        WhenShown<TJxcDlgStockChange>([&](TJxcDlgStockChange* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.Title));
            for (int i = 0; i < d->Fields->rowCount(); ++i) {
                // A label cell that is no QLabel adds an empty text, so the positions in the list
                // still match the form's rows.
                auto* label = qobject_cast<QLabel*>(d->Fields->itemAt(i, QFormLayout::LabelRole)->widget());
                labels << (label ? label->text() : QString());
            }
            d->edtRemark->setText(QStringLiteral("已核对"));
            d->btnOK->click();
        });
        EXPECT_TRUE(TJxcDlgStockChange_UI::Show_ForModify(nullptr, c.ChangeID));
        // Stops the test before labels[1] and last() are read from a list that is too short.
        ASSERT_EQ(labels.size(), 8);
        EXPECT_EQ(labels[1], QString::fromUtf8(c.QtyLabel));
        EXPECT_EQ(labels.last(), QStringLiteral("备注"));
        TJxcStockChange row;
        ASSERT_TRUE(row.Load_ByID(c.ChangeID));
        EXPECT_EQ(row.Remark, QStringLiteral("已核对"));
    }
    EXPECT_FALSE(TJxcDlgStockChange_UI::Show_ForModify(nullptr, 4)); // production rows are not shown
    // There is no ledger row 77; the call returns false just as it does for a kind it does not
    // show.
    EXPECT_FALSE(TJxcDlgStockChange_UI::Show_ForModify(nullptr, 77));
    // The rows were inserted by SQL without touching the goods, and saving a remark does not move
    // the balance.
    EXPECT_DOUBLE_EQ(Balance(1), 10);
}

// An entry that does not read leaves the other one empty, never a number
// worked out from it; the save names the entry typed and stores nothing.
// Typed again so that it reads, the other one follows once more.
TEST_F(StockCorrectTest, AnEntryThatDoesNotReadLeavesTheOtherEmpty)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    struct Case {
        bool IntoNew; // typed into 实际库存数量, else into 增加库存
        const char* Typed;
        const char* Named;
        const char* Retyped;
        const char* Follows;
    };
    // Retyped as 2, the increase gives 10 + 2 = 12; retyped as 15, the count gives 15 - 10 = 5.
    // "1,5" shows that a comma is not taken as a decimal point.
    for (const Case& c : {Case {false, "12abc", "增加库存“12abc”", "2", "12"},
             Case {true, "1,5", "实际库存数量“1,5”", "15", "5"}}) {
        QString otherShown, otherAfter;
        WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
            QLineEdit* typed = c.IntoNew ? d->EditNewQty : d->EditIncQty;
            QLineEdit* other = c.IntoNew ? d->EditIncQty : d->EditNewQty;
            stockcorrecttest::Type(typed, QString::fromUtf8(c.Typed));
            otherShown = other->text();
            // Raises the one message counted below. Retyping and Cancel must add none, and Cancel
            // keeps the mended entry from being stored.
            d->btnOK->click();
            EXPECT_TRUE(d->isVisible());
            stockcorrecttest::Type(typed, QString::fromUtf8(c.Retyped));
            otherAfter = other->text();
            d->btnCancel->click();
        });
        // The callback above has not run yet; it runs inside Show_ForAdd, so clearing here loses
        // none of its messages.
        ui.Messages.clear();
        EXPECT_FALSE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1));
        EXPECT_EQ(otherShown, QString()) << c.Typed;
        ASSERT_EQ(ui.Messages.size(), 1) << c.Typed;
        EXPECT_TRUE(ui.Messages[0].Text.startsWith(QString::fromUtf8(c.Named)))
            << ui.Messages[0].Text.toStdString();
        EXPECT_EQ(otherAfter, QString::fromUtf8(c.Follows)) << c.Typed;
    }
    EXPECT_EQ(ReadLedger().Count, 0);
    EXPECT_DOUBLE_EQ(Balance(1), 10);
}

// 实际库存数量 and 增加库存 take only what the goods' balance keeps (10 whole
// digits, 5 decimals): beyond it, the field is refused naming itself and its
// bounds, and keeps the text for mending; nothing is stored. The balance
// shows as its decimal.
TEST_F(StockCorrectTest, AQuantityTheBalanceCannotKeepIsRefusedAtItsField)
{
    // The smallest step that 5 decimals can hold. Plain number formatting would turn it into
    // 1e-05, while the dialog has to show 0.00001.
    AddGoods(1, QStringLiteral("螺丝"), 0.00001);
    struct Case {
        bool IntoNew; // typed into 实际库存数量, else into 增加库存
        const char* Typed;
        const char* Told;
    };
    // The bounds for the increase are those of the balance less the current 0.00001: from
    // -10000000000 to 9999999999.99998. The typed 9999999999.99999 would bring the balance to
    // exactly 10000000000, one step too far. 1e5 lies within the range and is refused for the way
    // it is written.
    const Case cases[] = {
        {true, "12345678901",
            "实际库存数量“12345678901”超出范围，只能在-9999999999.99999到9999999999.99999之间，请重新输入。"},
        {false, "9999999999.99999",
            "增加库存“9999999999.99999”超出范围，只能在-10000000000到9999999999.99998之间，请重新输入。"},
        {true, "1.000006", "实际库存数量“1.000006”最多只能有5位小数，请重新输入。"},
        {false, "1e5", "增加库存“1e5”不能写成指数形式，请直接输入数字，如 100000。"},
        {true, "12abc",
            "实际库存数量“12abc”无法识别。\r\n\r\n请输入数字，如 12；或者输入件数，如 "
            "3箱*12+5（3箱，每箱12个，另加5个）。"},
    };
    for (const Case& c : cases) {
        QString oldShown, kept;
        bool stayed = false;
        WhenShown<TJxcDlgStockCorrect>([&](TJxcDlgStockCorrect* d) {
            oldShown = d->EditOldQty->text();
            QLineEdit* typed = c.IntoNew ? d->EditNewQty : d->EditIncQty;
            typedkeys::Retype(typed, QString::fromUtf8(c.Typed));
            // Confirms with the Enter key from within the field, not with the button as in the
            // other tests; the refusal has to come on this way too.
            typedkeys::Enter(typed);
            stayed = d->isVisible();
            kept = typed->text();
            d->btnCancel->click();
        });
        ui.Messages.clear();
        EXPECT_FALSE(TJxcDlgStockCorrect_UI::Show_ForAdd(nullptr, 1));
        EXPECT_EQ(oldShown, QStringLiteral("0.00001"));
        ASSERT_EQ(ui.Messages.size(), 1) << c.Typed;
        EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.Told));
        EXPECT_TRUE(stayed) << c.Typed;
        // The text is still there exactly as typed, not rounded, cut or cleared.
        EXPECT_EQ(kept, QString::fromUtf8(c.Typed));
    }
    EXPECT_EQ(ReadLedger().Count, 0);
    EXPECT_DOUBLE_EQ(Balance(1), 0.00001);
}
