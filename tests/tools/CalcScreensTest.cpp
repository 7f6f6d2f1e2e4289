// The calculator windows as the user sees them.

#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "support/WindowPlace.h"
#include "tools/screens/FormCalc.h"
#include "ui/BaseBasicForm.h"
#include "utils/system/ApplicationHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

class CalcScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousExe = TApplicationHelper::GetExeName();
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    }
    void TearDown() override { TApplicationHelper::SetExeName(previousExe); }

    ScriptedUi ui;
    QTemporaryDir dir;
    QString previousExe;
};

TEST_F(CalcScreens, SumCalculatorStartsWithItsSampleAndKeepsTheLinesOnClose)
{
    auto* form = new TFormCalc001;
    EXPECT_EQ(form->lblRowCount->text(), QStringLiteral("共3个数据，平均值"));
    EXPECT_EQ(form->EditSum->text(), QStringLiteral("400"));
    EXPECT_EQ(form->EditAvg->text(), QStringLiteral("133.33333"));

    form->Memo1->setPlainText(QStringLiteral("1.5\n2x"));
    EXPECT_EQ(form->EditSum->text(), QStringLiteral("错误"));
    EXPECT_TRUE(form->lblRowCount->text().isEmpty());
    EXPECT_TRUE(ui.Hints.contains(QStringLiteral("输入错误！\r\n\r\n请不要输入英语字母、中文汉字！")));
    form->Memo1->setPlainText(QStringLiteral("1.5\n2"));
    EXPECT_EQ(form->EditSum->text(), QStringLiteral("3.50"));
    EXPECT_EQ(form->EditAvg->text(), QStringLiteral("1.75"));
    form->close();
    delete form;

    TFormCalc001 again;
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("1.5\n2"));
    EXPECT_EQ(again.EditSum->text(), QStringLiteral("3.50"));
}

// 求和计算器1 opened from the menu: what is typed first is a number of its
// own, on a new line after the sample or after the lines kept from last
// time, and the sum and the kept file take it.
TEST_F(CalcScreens, WhatIsTypedAtTheOpeningIsTheNextNumber)
{
    const struct {
        const char* Kept; // calc001.txt before, none when null
        const char* Sum;
        const char* Stored; // calc001.txt after the close
    } cases[] = {
        {nullptr, "402", "100\r\n200\r\n100\r\n2\r\n"},
        {"7\r\n8\r\n", "17", "7\r\n8\r\n2\r\n"},
        {"7\r\n8\r\n\r\n", "17", "7\r\n8\r\n2\r\n"},
    };
    const QString file = dir.filePath(QStringLiteral("calc001.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kept ? c.Kept : "sample");
        QFile::remove(file);
        if (c.Kept) {
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write(c.Kept);
        }
        TFormCalc001* form = TFormCalc001_UI::Show();
        ASSERT_NE(form, nullptr);
        form->activateWindow();
        QApplication::processEvents();
        typedkeys::AtCaret(QStringLiteral("2"));
        EXPECT_EQ(form->EditSum->text(), QString::fromLatin1(c.Sum));
        form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), QByteArray(c.Stored));
    }
}

// 求和计算器2 opened from the menu: what is typed first is the quantity of
// row 1, Enter takes it to its price.
TEST_F(CalcScreens, TheSheetOpensAtTheFirstQuantity)
{
    QPointer<TFormCalc002> form = TFormCalc002_UI::Show();
    ASSERT_TRUE(form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    typedkeys::AtCaret(QStringLiteral("3\r2.5\r"));
    EXPECT_EQ(form->Grid1->Cell(1, 1), QStringLiteral("3"));
    EXPECT_EQ(form->Grid1->Cell(2, 1), QStringLiteral("2.5"));
    EXPECT_EQ(form->EditTotalMoney->text(), QStringLiteral("￥7.50"));
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program ends with the calculator still open: the main window goes,
// and with it the calculator, which never saw a close.
TEST_F(CalcScreens, SumCalculatorKeepsItsLinesWhenTheProgramEndsWithItOpen)
{
    auto* mainWindow = new QWidget;
    auto* form = new TFormCalc001(mainWindow);
    form->Memo1->setPlainText(QStringLiteral("7\n8"));
    delete mainWindow;

    TFormCalc001 again;
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("7\n8"));
    EXPECT_EQ(again.EditSum->text(), QStringLiteral("15"));
}

TEST_F(CalcScreens, PasteReplacesTheLinesButAnEmptyClipboardKeepsThem)
{
    TFormCalc001 form;
    form.Memo1->setPlainText(QStringLiteral("5\n6"));
    QApplication::clipboard()->setMimeData(new QMimeData);
    form.btnPaste->click();
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("5\n6"));
    EXPECT_EQ(form.EditSum->text(), QStringLiteral("11"));
    QApplication::clipboard()->setText(QStringLiteral("1.5\n2"));
    form.btnPaste->click();
    EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("1.5\n2"));
    EXPECT_EQ(form.EditSum->text(), QStringLiteral("3.50"));
    QApplication::clipboard()->clear();
    form.close();
}

TEST_F(CalcScreens, SumFieldsStayInPlaceWhenTheCountLabelEmpties)
{
    TFormCalc001 form;
    form.show();
    QApplication::processEvents();
    const QRect sum = form.EditSum->geometry();
    const QRect avg = form.EditAvg->geometry();
    form.Memo1->setPlainText(QStringLiteral("1\n2x"));
    QApplication::processEvents();
    ASSERT_TRUE(form.lblRowCount->text().isEmpty());
    EXPECT_EQ(form.EditSum->geometry(), sum);
    EXPECT_EQ(form.EditAvg->geometry(), avg);
    // A long count still fits beside its field.
    form.Memo1->setPlainText(QString(QStringLiteral("1\n")).repeated(12345));
    QApplication::processEvents();
    EXPECT_EQ(form.lblRowCount->text(), QStringLiteral("共12345个数据，平均值"));
    EXPECT_GE(form.lblRowCount->width(), form.lblRowCount->sizeHint().width());
    form.close();
}

TEST_F(CalcScreens, QuantityTimesPriceSheet)
{
    TFormCalc002 form;
    form.show();
    TKestStringGrid* grid = form.Grid1;
    EXPECT_EQ(grid->Cell(1, 0), QStringLiteral("数量"));
    EXPECT_EQ(grid->Cell(3, 0), QStringLiteral("金额"));
    grid->SetCell(1, 1, QStringLiteral("3"));
    EXPECT_EQ(grid->Cell(3, 1), QStringLiteral("0"));
    grid->SetCell(2, 1, QStringLiteral("0.1"));
    EXPECT_EQ(grid->DisplayText(3, 1), QStringLiteral("￥0.30"));
    EXPECT_EQ(form.EditTotalQty->text(), QStringLiteral("3"));
    EXPECT_EQ(form.EditTotalMoney->text(), QStringLiteral("￥0.30"));

    // The amount cannot be edited.
    EXPECT_TRUE(grid->IsReadOnlyCell(3, 2));
    EXPECT_FALSE(grid->IsReadOnlyCell(2, 2));

    // Filling the last row keeps two empty rows below it.
    const int last = grid->rowCount() - 1;
    grid->SetCell(1, last, QStringLiteral("1"));
    EXPECT_EQ(grid->rowCount(), last + 3);
    EXPECT_EQ(grid->Cell(0, last + 2), QString::number(last + 2));

    form.btnClear->click();
    EXPECT_EQ(form.EditTotalQty->text(), QStringLiteral("0"));
    EXPECT_EQ(form.EditTotalMoney->text(), QStringLiteral("￥0.00"));
}

// The quantity and the price are typed key by key where the caret is, as a
// user types them: a letter, a Chinese character (typed or given by the
// input method) or a full-width digit never lands in the cell; digits, "-"
// and "." do. What is still no number ("1-2", "..") stays as typed and the
// totals show the input error.
TEST_F(CalcScreens, TheSheetsNumberCellsTakeOnlyDigitsMinusAndPoint)
{
    const QString inputError = QStringLiteral("输入错误！\r\n\r\n请不要输入英语字母、中文汉字！");
    // A key that starts a cell goes to the sheet, the next ones to the
    // cell's editor: a wrong character is tried at both.
    const struct {
        const char* Qty; // keys typed in 数量, then Enter
        const char* Price; // keys typed in 单价
        const char* Ime; // then given there by the input method ("" none), then Enter
        const char* QtyCell;
        const char* PriceCell;
        const char* TotalQty;
        const char* TotalMoney;
        bool InputError;
    } cases[] = {
        {"a5", "2", "", "5", "2", "5", "￥10.00", false},
        {"3x", "1.5元", "", "3", "1.5", "3", "￥4.50", false},
        {"2五", "０.5", "", "2", ".5", "2", "￥1.00", false},
        {"2４", "3", "单价", "2", "3", "2", "￥6.00", false},
        {"2", "", "五", "2", "", "2", "￥0.00", false},
        {"-2", "0.5", "", "-2", "0.5", "-2", "￥-1.00", false},
        {"Qa", "", "", "", "", "0", "￥0.00", false},
        {"1-2", "3", "", "1-2", "3", "0", "￥0.00", true},
        {"2", "..", "", "2", "..", "0", "￥0.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Qty) + " / " + c.Price);
        ui.Hints.clear();
        TFormCalc002 form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        TKestStringGrid* grid = form.Grid1;
        // Tab takes the caret into the sheet, at 数量 of row 1.
        if (QApplication::focusWidget() != grid)
            typedkeys::AtCaret(QStringLiteral("\t"));
        ASSERT_EQ(QApplication::focusWidget(), grid);
        ASSERT_EQ(grid->currentRow(), 1);
        ASSERT_EQ(grid->currentColumn(), 1);
        typedkeys::AtCaret(QString::fromUtf8(c.Qty) + u'\r');
        ASSERT_EQ(grid->currentColumn(), 2);
        typedkeys::AtCaret(QString::fromUtf8(c.Price));
        if (*c.Ime) {
            QInputMethodEvent ime;
            ime.setCommitString(QString::fromUtf8(c.Ime));
            QApplication::sendEvent(QApplication::focusWidget(), &ime);
        }
        typedkeys::AtCaret(QStringLiteral("\r"));
        EXPECT_EQ(grid->Cell(1, 1), QString::fromUtf8(c.QtyCell));
        EXPECT_EQ(grid->Cell(2, 1), QString::fromUtf8(c.PriceCell));
        EXPECT_EQ(form.EditTotalQty->text(), QString::fromUtf8(c.TotalQty));
        EXPECT_EQ(form.EditTotalMoney->text(), QString::fromUtf8(c.TotalMoney));
        EXPECT_EQ(ui.Hints.contains(inputError), c.InputError);
        EXPECT_TRUE(ui.Messages.isEmpty());
        form.close();
    }
}

// A scan or a paste into a number cell keeps the digits, "-" and "." it
// holds; the rest is dropped as it would be typed.
TEST_F(CalcScreens, APasteIntoTheSheetsNumberCellKeepsItsNumberCharacters)
{
    TFormCalc002 form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TKestStringGrid* grid = form.Grid1;
    QApplication::clipboard()->setText(QStringLiteral("约１2a.5个"));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("2.5"));
    typedkeys::AtCaret(QStringLiteral("\r4\r"));
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("2.5"));
    EXPECT_EQ(form.EditTotalMoney->text(), QStringLiteral("￥10.00"));
    QApplication::clipboard()->clear();
    form.close();
}

// A cell still being edited when the window goes is committed as the window
// is torn down; the calculator must not be called then (the checking build's
// undefined-behaviour report), neither on Esc nor on the title bar's close.
TEST_F(CalcScreens, ClosingWhileACellIsEditedEndsCleanly)
{
    for (const bool byEsc : {true, false}) {
        QPointer<TFormCalc002> form = TFormCalc002_UI::Show();
        ASSERT_FALSE(form.isNull());
        TKestStringGrid* grid = form->Grid1;
        grid->setCurrentCell(1, 1);
        grid->edit(grid->model()->index(1, 1));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QApplication::sendEvent(editor, &seven);
        if (byEsc) {
            // The first Esc leaves the cell, the second the window.
            for (int i = 0; i < 2 && !form.isNull() && form->isVisible(); ++i) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(
                    QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), &esc);
            }
        }
        if (!form.isNull())
            form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << (byEsc ? "Esc" : "close");
    }
}

TEST_F(CalcScreens, GridRefusesWrongColumnListsAndSumsItsSumRow)
{
    TKestStringGrid grid;
    grid.SetGridSize(3, 4);
    grid.SetColsNumber(QStringLiteral("2"));
    for (const char* bad : {"a1", "1;2"}) {
        try {
            grid.SetColsNumber(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const EKestGridError& e) {
            EXPECT_EQ(e.Message, QStringLiteral("属性值设置错误, 请用数字和,分隔的方式设置属性"));
        }
    }
    grid.SetCell(2, 1, QStringLiteral("0.1"));
    grid.SetCell(2, 2, QStringLiteral("0.2"));
    grid.SetDisplaySumRow(true);
    EXPECT_EQ(grid.Cell(0, 4), QStringLiteral("合计"));
    EXPECT_EQ(grid.Cell(2, 4), QStringLiteral("0.3"));
    EXPECT_THROW(grid.SetCheckColumnIndex(9), EKestGridError);
    EXPECT_TRUE(grid.NonChecked());
    grid.ToggleCheck(2);
    EXPECT_FALSE(grid.NonChecked());
}

TEST_F(CalcScreens, MoneyConverter)
{
    TFormCalc_BigMoney form;
    EXPECT_EQ(form.EditBigMoney->text(), QStringLiteral("壹元整"));
    form.EditMoney->setText(QStringLiteral("12a"));
    EXPECT_EQ(form.EditBigMoney->text(), QStringLiteral("错误的数字！"));
    form.EditMoney->clear();
    EXPECT_EQ(form.EditBigMoney->text(), QStringLiteral("错误的数字！"));
    // What was typed is rounded to the fen half away from zero, not the
    // double nearest it (2.675 and 1.005 lie just below as doubles).
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"100.5", "壹佰元伍角整"},
        {"2.675", "贰元陆角捌分"},
        {"1.005", "壹元零壹分"},
        {"0.125", "壹角叁分"},
        {"-5", "负伍元整"},
    };
    for (const auto& c : cases) {
        form.EditMoney->clear();
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(form.EditMoney, &press);
        }
        EXPECT_EQ(form.EditBigMoney->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(CalcScreens, OneWindowPerCalculator)
{
    TFormCalc002* first = TFormCalc002_UI::Show();
    EXPECT_EQ(TFormCalc002_UI::Show(), first);
    first->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closed windows are gone; the next Show makes a new one.
    TFormCalc002* second = TFormCalc002_UI::Show();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    second->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each calculator opens over the main window and wholly inside the work
// area, its title bar included, also when the main window sits in a corner
// and under a window manager.
TEST_F(CalcScreens, CalculatorsOpenInsideTheWorkAreaOverTheMainWindowPlace)
{
    const QRect area = TScreenWorkArea::Get();
    ASSERT_FALSE(area.isEmpty());
    const std::function<QWidget*()> calculators[] = {[] { return TFormCalc001_UI::Show(); },
        [] { return TFormCalc002_UI::Show(); }, [] { return TFormCalc_BigMoney_UI::Show(); }};
    for (const bool inTheCorner : {false, true}) {
        QMainWindow main;
        main.resize(300, 200);
        main.move(inTheCorner ? area.bottomRight() - QPoint(340, 260) : area.center() - QPoint(150, 100));
        main.show();
        ASSERT_TRUE(windowplace::WaitPlaced(&main));
        for (const auto& show : calculators) {
            QWidget* calc = show();
            ASSERT_NE(calc, nullptr);
            ASSERT_TRUE(windowplace::WaitPlaced(calc));
            const QRect frame = calc->frameGeometry();
            SCOPED_TRACE(calc->windowTitle().toStdString() + (inTheCorner ? " (corner)" : ""));
            EXPECT_TRUE(area.contains(frame));
            EXPECT_TRUE(frame.intersects(main.frameGeometry()));
            if (!inTheCorner) {
                EXPECT_LE((frame.center() - main.frameGeometry().center()).manhattanLength(), 2);
            }
            calc->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A scanned 13-digit barcode is a number like any other: summed, averaged
// and multiplied, never taken for letters.
TEST_F(CalcScreens, ScannedBarcodesAreNumbers)
{
    QPointer<TFormCalc001> sum = TFormCalc001_UI::Show();
    ASSERT_TRUE(sum);
    sum->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sum));
    typedkeys::AtCaret(QStringLiteral("9787111111111\r9787111111111\r"));
    EXPECT_EQ(sum->lblRowCount->text(), QStringLiteral("共5个数据，平均值"));
    EXPECT_EQ(sum->EditSum->text(), QStringLiteral("19574222222622"));
    EXPECT_EQ(sum->EditAvg->text(), QStringLiteral("3914844444524.40"));
    EXPECT_TRUE(ui.Hints.isEmpty());
    sum->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<TFormCalc002> sheet = TFormCalc002_UI::Show();
    ASSERT_TRUE(sheet);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    typedkeys::AtCaret(QStringLiteral("9787111111111\r2.5\r"));
    EXPECT_EQ(sheet->Grid1->Cell(3, 1), QStringLiteral("24467777777777.5"));
    EXPECT_EQ(sheet->EditTotalQty->text(), QStringLiteral("9787111111111"));
    EXPECT_EQ(sheet->EditTotalMoney->text(), QStringLiteral("￥24467777777777.50"));
    EXPECT_TRUE(ui.Hints.isEmpty());
    sheet->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
