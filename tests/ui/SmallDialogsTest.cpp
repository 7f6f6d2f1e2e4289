/*
 * Drives the small modal dialogs for an amount, a discount rate and a timed wait as a user would,
 * then checks the date texts and date ranges against a fixed day. A modal Show blocks, so each
 * test first registers a callback with modaldriver::WhenShown; it works on the open dialog and
 * leaves its findings in captured variables that are read once Show has returned. The callback
 * must also see to it that the dialog closes. Message texts are collected by a ScriptedUi object,
 * and the replaced clocks are process-wide, so each test that sets one puts it back.
 */
#include "ui/SmallDialogs.h"

#include "data/DataSet.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "utils/system/xWin.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace smalldialogstest_detail {

// Types AText into the money dialog and presses OK; the dialog still open
// afterwards (a refused entry) is cancelled. Reports what the edit showed
// and whether it was still open.
struct MoneyRun {
    bool result = false;
    double money = 0;
    // Read before anything is typed, so it shows how the dialog formats the starting amount.
    QString shownAtStart;
    // Read after the click on OK, so blanks the dialog has trimmed are already gone from it.
    QString textAfterOK;
    QString selectedAfterOK;
    bool stayedOpen = false;
};

// Replaces what an edit holds the way a user does: select all, Backspace,
// then the keys of AText.
void TypeOver(QLineEdit* AEdit, const QString& AText)
{
    AEdit->setFocus();
    AEdit->selectAll();
    // Backspace deletes the selection even when AText is empty and no further key follows; that is
    // how the empty amount is entered.
    QTest::keyClick(AEdit, Qt::Key_Backspace);
    QTest::keyClicks(AEdit, AText);
}

// The callback holds a reference to the local run. That works because Show returns only after the
// dialog has closed, while run is still alive.
MoneyRun RunMoney(double AStart, const QString& AText)
{
    MoneyRun run;
    run.money = AStart;
    modaldriver::WhenShown<TDlgInputMoney>([&run, AText](TDlgInputMoney* d) {
        run.shownAtStart = d->EditMoney->text();
        TypeOver(d->EditMoney, AText);
        d->btnOK->click();
        run.textAfterOK = d->EditMoney->text();
        run.selectedAfterOK = d->EditMoney->selectedText();
        run.stayedOpen = d->isVisible();
        // A refused entry leaves the dialog open. Without this Cancel, Show would not return and
        // the test would hang.
        if (run.stayedOpen)
            d->btnCancel->click();
    });
    // run.money goes in as the start value and is overwritten only on success, so after a refusal
    // it still holds AStart.
    run.result = TDlgInputMoney_UI::Show(nullptr, run.money);
    return run;
}

struct RateRun {
    bool result = false;
    double rate = 0;
    bool stayedOpen = false;
    QString selected;
};

// Works as RunMoney does, but types into the line edit inside the editable combo box, since the
// box itself takes no free text.
RateRun RunRate(double AStart, const QString& AText)
{
    RateRun run;
    run.rate = AStart;
    modaldriver::WhenShown<TDlgInputDiscountRate>([&run, AText](TDlgInputDiscountRate* d) {
        TypeOver(d->cboDiscountRate->lineEdit(), AText);
        d->btnOK->click();
        run.stayedOpen = d->isVisible();
        // Read before Cancel, while the refused text is still selected.
        run.selected = d->cboDiscountRate->lineEdit()->selectedText();
        if (run.stayedOpen)
            d->btnCancel->click();
    });
    run.result = TDlgInputDiscountRate_UI::Show(nullptr, run.rate);
    return run;
}

} // namespace smalldialogstest_detail

using namespace smalldialogstest_detail;

TEST(SmallDialogsMoney, ShowsTwoDecimalsAndReturnsTheTrimmedNumber)
{
    ScriptedUi ui;
    // The typed number has three decimals. Only the display is limited to two: 3.456 comes back
    // unrounded, while the blanks are removed from the edit as well.
    const MoneyRun run = RunMoney(12.5, QStringLiteral("  3.456 "));
    EXPECT_EQ(run.shownAtStart, QStringLiteral("12.50"));
    EXPECT_TRUE(run.result);
    EXPECT_DOUBLE_EQ(run.money, 3.456);
    EXPECT_EQ(run.textAfterOK, QStringLiteral("3.456"));
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// An amount with a half fen shows rounded as on paper, and Enter on it,
// unchanged, gives back what was shown.
TEST(SmallDialogsMoney, AHalfFenShowsRoundedUpAndEnterKeepsWhatWasShown)
{
    ScriptedUi ui;
    // 2.675 and 1.005 are stored in binary slightly below their decimal value, so plain
    // two-decimal formatting would show 2.67 and 1.00. 0.125 is exact, and rounding half to even
    // would give 0.12. Negative amounts round away from zero.
    const struct {
        double start;
        const char* shown;
    } cases[] = {{2.675, "2.68"}, {1.005, "1.01"}, {-2.675, "-2.68"}, {0.125, "0.13"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        double money = c.start;
        QString shown;
        modaldriver::WhenShown<TDlgInputMoney>([&shown](TDlgInputMoney* d) {
            shown = d->EditMoney->text();
            QTest::keyClick(d->EditMoney, Qt::Key_Return);
            // Reached only if Enter did not close the dialog; Cancel then lets Show return, and
            // the check on its result fails instead of hanging.
            if (d->isVisible())
                d->btnCancel->click();
        });
        EXPECT_TRUE(TDlgInputMoney_UI::Show(nullptr, money));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // Compared exactly: for the start 2.675 the caller must get the number 2.68 that was on
        // display, not the one it passed in.
        EXPECT_EQ(money, QString::fromLatin1(c.shown).toDouble());
    }
}

TEST(SmallDialogsMoney, AcceptsBelowTheLimitAndRefusesFromIt)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* message; // null: none
        int flags;
    };
    // A text that is no number stays, selected, and nothing is said; an
    // empty amount is 0, as every money field reads it.
    const Case cases[] = {
        {"99999999.99", true, nullptr, 0},
        {"-99999999.99", true, nullptr, 0},
        {"0", true, nullptr, 0},
        {"", true, nullptr, 0},
        {"100000000", false, "数值超大，请重新输入！", 16},
        {"-100000000", false, "数值超大，请重新输入！", 16},
        {"1e9", false, "数值超大，请重新输入！", 16},
        {"abc", false, nullptr, 0},
        {"1,5", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so that Messages holds only what this entry caused.
        ScriptedUi ui;
        const MoneyRun run = RunMoney(7, QString::fromUtf8(c.text));
        EXPECT_EQ(run.result, c.accepted);
        EXPECT_EQ(run.stayedOpen, !c.accepted);
        EXPECT_DOUBLE_EQ(run.money, c.accepted ? QString::fromUtf8(c.text).toDouble() : 7.0);
        EXPECT_EQ(run.textAfterOK, QString::fromUtf8(c.text));
        if (!c.accepted) {
            // The whole refused text is selected, so the user's next key replaces it.
            EXPECT_EQ(run.selectedAfterOK, QString::fromUtf8(c.text));
        }
        // An ASSERT rather than an EXPECT, because the lines below index Messages[0] and an empty
        // list must stop the test first.
        ASSERT_EQ(ui.Messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.Messages[0].Caption, c.flags == 16 ? QString() : QStringLiteral("提示"));
            EXPECT_EQ(ui.Messages[0].Flags, c.flags);
        }
    }
}

TEST(SmallDialogsMoney, TitleAndLabelOverloadsAndCancel)
{
    ScriptedUi ui;
    double money = 5;
    QString title;
    QString label;
    modaldriver::WhenShown<TDlgInputMoney>([&](TDlgInputMoney* d) {
        title = d->windowTitle();
        label = d->lblMoney->text();
        // Differs from the starting 5, so a Cancel that still handed over the edit's content would
        // be noticed.
        d->EditMoney->setText(QStringLiteral("9"));
        d->btnCancel->click();
    });
    EXPECT_FALSE(
        TDlgInputMoney_UI::Show(nullptr, money, QStringLiteral("单价："), QStringLiteral("修改单价")));
    EXPECT_EQ(title, QStringLiteral("修改单价"));
    EXPECT_EQ(label, QStringLiteral("单价："));
    EXPECT_DOUBLE_EQ(money, 5);

    modaldriver::WhenShown<TDlgInputMoney>([&](TDlgInputMoney* d) {
        title = d->windowTitle();
        label = d->lblMoney->text();
        d->btnOK->click();
    });
    // With a single text the title is set and the label keeps its design wording; in the longer
    // call the label comes first and the title second.
    EXPECT_TRUE(TDlgInputMoney_UI::Show(nullptr, money, QStringLiteral("运费")));
    EXPECT_EQ(title, QStringLiteral("运费"));
    EXPECT_EQ(label, QStringLiteral("金额："));
    EXPECT_DOUBLE_EQ(money, 5);
}

TEST(SmallDialogsDiscount, AcceptsZeroToOneAndRefusesTheRest)
{
    struct Case {
        const char* text;
        bool accepted;
        const char* message;
        int flags;
    };
    // Both ends of the range are valid. A negative rate gets a message of its own instead of the
    // range message, and a text that is no number is refused silently, as in the money dialog.
    const Case cases[] = {
        {"0", true, nullptr, 0},
        {"1", true, nullptr, 0},
        {" 0.85 ", true, nullptr, 0},
        {"1.01", false, "折扣率错误，折扣率必须在0-1.00之间！", 16},
        {"-0.01", false, "折扣率不能为负数，请重新输入！", 16},
        {"abc", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedUi ui;
        const RateRun run = RunRate(1, QString::fromUtf8(c.text));
        EXPECT_EQ(run.result, c.accepted);
        EXPECT_EQ(run.stayedOpen, !c.accepted);
        // The start value 1 must survive a refusal. Trimming here mirrors the dialog, which
        // accepts 0.85 with blanks around it.
        EXPECT_DOUBLE_EQ(run.rate, c.accepted ? QString::fromUtf8(c.text).trimmed().toDouble() : 1.0);
        if (!c.accepted) {
            EXPECT_EQ(run.selected, QString::fromUtf8(c.text));
        }
        ASSERT_EQ(ui.Messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui.Messages[0].Flags, c.flags);
        }
    }
}

TEST(SmallDialogsDiscount, StartsWithTheRateAndTheUsualChoices)
{
    TDlgInputDiscountRate dlg;
    // Fills the dialog without showing it, so no callback is needed to look at its controls.
    dlg.Init_(0.9);
    EXPECT_EQ(dlg.cboDiscountRate->currentText(), QStringLiteral("0.90"));
    // Six choices, so index 5 is the last one; the count is asserted first because that index
    // depends on it.
    ASSERT_EQ(dlg.cboDiscountRate->count(), 6);
    EXPECT_EQ(dlg.cboDiscountRate->itemText(5), QStringLiteral("0.50"));
    EXPECT_TRUE(dlg.cboDiscountRate->isEditable());
}

TEST(SmallDialogsWaiting, ClosesItselfOnceTheDelayIsExceeded)
{
    // The start lies 296 below 2^32, so adding 1000 wraps the counter to 704. Only an unsigned
    // difference still yields 1000 elapsed; a comparison against start plus delay would go wrong.
    quint32 ticks = 4294967000u; // the counter wraps during the pause
    TxWin::SetTickCountSource([&ticks] { return ticks; });
    QString text;
    // Both flags start opposite to what is expected, so a callback that never ran makes the test
    // fail.
    bool openAtDelay = false;
    bool openAfter = true;
    modaldriver::WhenShown<TDlgWaitingForDup>([&](TDlgWaitingForDup* d) {
        text = d->lblWaiting->text();
        EXPECT_TRUE(d->Timer1->isActive());
        EXPECT_FALSE(d->pnlOKCancel->isVisible());
        ticks += 1000;
        // The timer handler is called directly, so the outcome depends on the replaced counter and
        // not on real time. At exactly 1000 the dialog stays open; one tick more closes it.
        d->Timer1Timer();
        openAtDelay = d->isVisible();
        ticks += 1;
        d->Timer1Timer();
        openAfter = d->isVisible();
    });
    TDlgWaitingForDup_UI::Show(nullptr, QStringLiteral("正在检查重复..."), 1000);
    // The source refers to the local ticks, so it must be removed before the test ends.
    TxWin::SetTickCountSource({});
    EXPECT_EQ(text, QStringLiteral("正在检查重复..."));
    EXPECT_TRUE(openAtDelay);
    EXPECT_FALSE(openAfter);
}

TEST(SmallDialogsWaiting, EscClosesItAtOnce)
{
    bool openAfterEsc = true;
    modaldriver::WhenShown<TDlgWaitingForDup>([&](TDlgWaitingForDup* d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the visibility can be read at once. The
        // delay of 600000 ms is ten minutes, which rules out the timer as the cause.
        QApplication::sendEvent(d, &esc);
        openAfterEsc = d->isVisible();
    });
    TDlgWaitingForDup_UI::Show(nullptr, QString(), 600000);
    EXPECT_FALSE(openAfterEsc);
}

TEST(SmallDialogsWaiting, KeepsTheDesignTextForAnEmptyOne)
{
    TDlgWaitingForDup dlg;
    // An empty text leaves the label as designed, while the delay is taken over in any case.
    dlg.Init_(QString(), 500);
    EXPECT_EQ(dlg.lblWaiting->text(), QStringLiteral("正在读取原始数据..."));
    EXPECT_EQ(dlg.FDelayMillSeconds, 500u);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("读取..."));
}

// Holds the current time still, so that words such as yesterday have a fixed meaning. A TDateTime
// counts days with the time of day as the fraction, so subtracting 1 goes back one day.
class SmallDialogsDates : public ::testing::Test {
protected:
    // 2024-03-05 14:30
    const TDateTime now = dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(14, 30, 0, 0);
    void SetUp() override { dtv::SetNowOverride(now); }
    // nullopt brings back the real clock for the tests that follow.
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
};

TEST_F(SmallDialogsDates, ReadableTextsByDaysAgo)
{
    struct Case {
        TDateTime dt;
        const char* withBracket;
        const char* dateOnly;
        const char* today123;
        const char* dateTime;
    };
    const TDateTime today = dtv::EncodeDate(2024, 3, 5);
    // Calendar days count, not spans of 24 hours. Yesterday at 23:59 is under 15 hours before
    // 14:30 and is still called yesterday; 23:59 three days back is less than three full days ago,
    // yet gets the plain date. A date after today gets no word either.
    const Case cases[] = {
        {today + dtv::EncodeTime(8, 5, 0, 0), "2024-03-05 (今天)", "今天 ", "今天", "今天 08:05"},
        {today - 1 + dtv::EncodeTime(23, 59, 0, 0), "2024-03-04 (昨天)", "昨天 ", "昨天", "昨天 23:59"},
        {today - 2, "2024-03-03 (前天)", "前天 ", "前天", "前天 00:00"},
        {today - 3 + dtv::EncodeTime(23, 59, 0, 0), "2024-03-02", "2024-03-02", "2024-03-02",
            "2024-03-02 23:59"},
        {today + 1 + dtv::EncodeTime(1, 0, 0, 0), "2024-03-06", "2024-03-06", "2024-03-06",
            "2024-03-06 01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withBracket);
        const QString bracket = QString::fromUtf8(c.withBracket);
        // Four functions share this one format, so a change to any of them alone shows up here.
        EXPECT_EQ(TDateTimeProcedure::ToChinese_YYYYMMDD_Today123(c.dt), bracket);
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_Date_Today123(c.dt), bracket);
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_Date_BaseFrameSalesGrid(c.dt), bracket);
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_Date_DlgSelectOurPrice(c.dt), bracket);
        // Here the word is followed by a blank, unlike in the next function; a plain date has none
        // in either.
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_DateOnly(c.dt), QString::fromUtf8(c.dateOnly));
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_Today123(c.dt), QString::fromUtf8(c.today123));
        EXPECT_EQ(TDateTimeProcedure::ToChsReadable_DateTime(c.dt), QString::fromUtf8(c.dateTime));
    }
}

TEST_F(SmallDialogsDates, CalculatedFieldNeedsBothFields)
{
    TDataSet ds;
    ds.AddField(QStringLiteral("CreationDateTime"), ftDateTime);
    TField* calc = ds.AddCalcField(QStringLiteral("CreationDateTime_Chs"), ftString, 40);
    // Stays empty until the handler runs, which tells a handler that was never called from one
    // that returned false.
    std::optional<bool> calcResult;
    ds.OnCalcFields = [&](TDataSet& d) {
        calcResult = TDateTimeProcedure::Calc_YYYYMMDD_Today123(
            &d, QStringLiteral("CreationDateTime"), QStringLiteral("CreationDateTime_Chs"));
    };
    ASSERT_TRUE(ds.Open());
    // Only the stored field gets a value, 2024-03-04 14:30; the calculated one is filled through
    // OnCalcFields.
    ASSERT_TRUE(ds.AppendRecordValues({QVariant::fromValue(now - 1)}));
    ds.First();
    EXPECT_EQ(calc->AsString(), QStringLiteral("2024-03-04 (昨天)"));
    ASSERT_TRUE(calcResult.has_value());
    EXPECT_TRUE(*calcResult);

    // An unknown field name or a null data set is answered with false, so a caller need not check
    // for either beforehand.
    EXPECT_FALSE(TDateTimeProcedure::Calc_YYYYMMDD_Today123(
        &ds, QStringLiteral("NoSuchField"), QStringLiteral("CreationDateTime_Chs")));
    EXPECT_FALSE(
        TDateTimeProcedure::Calc_YYYYMMDD_Today123(nullptr, QStringLiteral("a"), QStringLiteral("b")));
}

TEST_F(SmallDialogsDates, RangeOfANamedFilterItem)
{
    QObject item;
    // The object's name selects the range. Yesterday runs from its own midnight to the midnight
    // that begins today, so the end is the first moment after it.
    item.setObjectName(QStringLiteral("miDate_Yesterday"));
    TDateTime SS = 0;
    TDateTime EE = 0;
    EXPECT_TRUE(TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(&item, SS, EE));
    EXPECT_DOUBLE_EQ(SS, dtv::EncodeDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(EE, dtv::EncodeDate(2024, 3, 5));

    const TDateTimeRange r = TxDateTimeRangeGetterOrSelector::GetDateTimeRange(&item);
    EXPECT_DOUBLE_EQ(r.S_DateTime, dtv::EncodeDate(2024, 3, 4));

    // Recognisable values, to show that a failed call leaves the caller's variables as they were.
    // The variant that returns a range has nothing to leave alone and gives 0 for both ends.
    SS = 1;
    EE = 2;
    EXPECT_FALSE(TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(nullptr, SS, EE));
    EXPECT_DOUBLE_EQ(SS, 1);
    const TDateTimeRange none = TxDateTimeRangeGetterOrSelector::GetDateTimeRange(nullptr);
    EXPECT_DOUBLE_EQ(none.S_DateTime, 0);
    EXPECT_DOUBLE_EQ(none.E_DateTime, 0);
}

TEST_F(SmallDialogsDates, CustomRangeProposesTodayToTomorrow)
{
    QPushButton button;
    button.setObjectName(QStringLiteral("btnDate_Custom"));
    const TDateTime today = dtv::EncodeDate(2024, 3, 5);
    // -1 is neither an expected proposal nor the 0 passed in, so a callback that did not run is
    // noticed.
    TDateTime proposedS = -1;
    TDateTime proposedE = -1;
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([&](TKestDlgSelectDateTimeRange* d) {
        proposedS = d->S_DateTime();
        proposedE = d->E_DateTime();
        // Only the start is changed, so the end that comes back must be the proposed one, tomorrow
        // at midnight.
        d->SetS_DateTime(today - 7);
        d->btnOK->click();
    });
    TDateTime SS = 0;
    TDateTime EE = 0;
    // Opens the dialog and blocks until it closes. Both ends are 0 on entry, which makes it
    // propose today up to tomorrow instead.
    EXPECT_TRUE(TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(&button, SS, EE));
    EXPECT_DOUBLE_EQ(proposedS, today);
    EXPECT_DOUBLE_EQ(proposedE, today + 1);
    EXPECT_DOUBLE_EQ(SS, today - 7);
    EXPECT_DOUBLE_EQ(EE, today + 1);

    // A given range is proposed as it is; Cancel keeps it.
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([&](TKestDlgSelectDateTimeRange* d) {
        proposedS = d->S_DateTime();
        d->btnCancel->click();
    });
    SS = today - 30;
    EE = today - 20;
    EXPECT_FALSE(TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(&button, SS, EE));
    EXPECT_DOUBLE_EQ(proposedS, today - 30);
    EXPECT_DOUBLE_EQ(SS, today - 30);
    EXPECT_DOUBLE_EQ(EE, today - 20);
}
