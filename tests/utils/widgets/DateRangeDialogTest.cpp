/*
 * Drives the date range dialog as a user would, with clicks, keys, menus and the clipboard, and
 * checks the start, the exclusive end and the range name it yields. The ShowForSelect functions
 * block in a modal loop, so a test using them must first queue its action with WhenShown and look
 * at the returned record afterwards. Other tests build an unshown dialog with NewDialog, click its
 * buttons and read the dialog directly. The fixture sets the current time before each test and
 * clears it afterwards, because button periods and menus are worked out from it. Prompts and
 * messages go through the scripted answers in m_ui.
 */
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace daterangedialogtest_detail {

// Midnight at the start of the day. Used as the end of a range it excludes that day: D(2024, 6, 1)
// ends a range whose last day is 31 May.
TDateTime D(int y, int m, int d)
{
    return dtv::EncodeDate(y, m, d);
}

TDateTime DT(int y, int m, int d, int h, int n, int s = 0, int ms = 0)
{
    return dtv::ComposeDateTime(dtv::EncodeDate(y, m, d), dtv::EncodeTime(h, n, s, ms));
}

// Finds the dialog among the visible top-level windows, so dialogs that were built but not shown
// are passed over. Null means none is open, which the tests also use to check that a run has
// closed its dialog.
TKestDlgSelectDateTimeRange* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<TKestDlgSelectDateTimeRange*>(w); dlg && dlg->isVisible())
            return dlg;
    return nullptr;
}

// Runs `act` on the dialog once its modal loop is running; a dialog still
// open after a while is cancelled so a broken test fails instead of hanging.
void WhenShown(std::function<void(TKestDlgSelectDateTimeRange*)> act)
{
    // A zero timer fires when an event loop runs, and the first one to run is the dialog's own, so
    // WhenShown must be called before the blocking call. The action is copied into the timer, but
    // whatever it captures by reference must live until that call returns.
    QTimer::singleShot(0, [act] {
        TKestDlgSelectDateTimeRange* dlg = OpenDialog();
        if (!dlg) {
            ADD_FAILURE() << "the dialog is not shown";
            return;
        }
        act(dlg);
    });
    QTimer::singleShot(10000, [] {
        if (TKestDlgSelectDateTimeRange* dlg = OpenDialog()) {
            ADD_FAILURE() << "the dialog stayed open";
            // Ends the modal loop, so the blocked call returns and the test goes on to its own
            // checks.
            dlg->reject();
        }
    });
}

// Compares the whole text and looks only at this menu's own entries. For an entry of a submenu,
// pass that submenu. Null means there is no such entry.
QAction* FindAction(const QMenu* AMenu, const QString& AText)
{
    for (QAction* a : AMenu->actions())
        if (a->text() == AText)
            return a;
    return nullptr;
}

// Lists what a user would see: hidden actions are left out and a separator becomes "-", so
// grouping can be compared together with the texts.
QStringList VisibleTexts(const QMenu* AMenu)
{
    QStringList r;
    for (const QAction* a : AMenu->actions())
        if (a->isVisible())
            r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

} // namespace daterangedialogtest_detail

// Holds the clock at Friday 10 May 2024, 14:30. The year is a leap year, and the odd time of day
// shows up in a result if a period starts from now instead of midnight. Clearing the override
// afterwards gives later tests the real clock back.
class DateRangeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dtv::SetNowOverride(daterangedialogtest_detail::DT(2024, 5, 10, 14, 30)); }
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }

    // A dialog in date-time mode with a business day starting at 08:00, as the screens make it.
    static std::unique_ptr<TKestDlgSelectDateTimeRange> NewDialog(bool ADateOnly, TDateTime AOffset = 0)
    {
        // The caller picks mode and offset; with the default 0 a day starts at midnight. The
        // dialog has no parent and is not shown, but click() still runs its handlers and sets its
        // result.
        auto dlg = std::make_unique<TKestDlgSelectDateTimeRange>();
        dlg->SetIsDateOnly(ADateOnly);
        dlg->OffsetTime = AOffset;
        return dlg;
    }

    // The test fixture is built anew for each test, so queued answers and recorded messages belong
    // to one test only.
    ScriptedUi m_ui;
};

TEST_F(DateRangeDialogTest, TodayInDateTimeModeAddsTheOffset)
{
    using namespace daterangedialogtest_detail;
    WhenShown([](TKestDlgSelectDateTimeRange* dlg) { dlg->btnDay0->click(); });
    // Only the time of day of the last argument counts: its date in 1999 leaves no trace, while
    // its 08:00 is added to both ends. The January range passed in is replaced by the button's.
    const auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(
        nullptr, D(2024, 1, 1), D(2024, 1, 2), DT(1999, 9, 9, 8, 0));
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.SS, DT(2024, 5, 10, 8, 0));
    EXPECT_EQ(r.EE, DT(2024, 5, 11, 8, 0));
    EXPECT_EQ(r.RangeName, QStringLiteral("今天"));
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(DateRangeDialogTest, DateOnlyShowsTheLastDayIncludedAndReturnsTheExclusiveEnd)
{
    using namespace daterangedialogtest_detail;
    QDate shownEnd;
    bool timesHidden = false;
    WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
        // Read while the dialog is open, since it no longer exists once the call below has
        // returned.
        shownEnd = dlg->dtpE_Date->date();
        timesHidden = dlg->dtpS_Time->isHidden() && dlg->dtpE_Time->isHidden();
        dlg->btnOK->click();
    });
    const auto r
        = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, DT(2024, 5, 1, 9, 15), D(2024, 6, 1));
    // The end passed in is 1 June, exclusive, so the picker shows 31 May. On the way out the day
    // is added again and the caller gets 1 June back.
    EXPECT_EQ(shownEnd, QDate(2024, 5, 31));
    EXPECT_TRUE(timesHidden);
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.SS, D(2024, 5, 1)); // whole days only
    EXPECT_EQ(r.EE, D(2024, 6, 1));
    // Confirming a range by hand gives it no name; the names come from the buttons that choose a
    // period.
    EXPECT_EQ(r.RangeName, QString());
}

TEST_F(DateRangeDialogTest, AllButtonInDateOnlyModeDropsTheEndTime)
{
    using namespace daterangedialogtest_detail;
    WhenShown([](TKestDlgSelectDateTimeRange* dlg) { dlg->btnAll->click(); });
    const auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, D(2024, 5, 1), D(2024, 6, 1));
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.SS, 0);
    // In date-time mode the same button ends at 23:59:59.999. Here the time is cut off and the
    // plain date remains.
    EXPECT_EQ(r.EE, D(2099, 12, 31));
    EXPECT_EQ(r.RangeName, QStringLiteral("全部"));
}

TEST_F(DateRangeDialogTest, AllButtonInDateTimeModeKeepsTheLastMillisecond)
{
    using namespace daterangedialogtest_detail;
    WhenShown([](TKestDlgSelectDateTimeRange* dlg) { dlg->btnAll->click(); });
    const auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(nullptr, 0, 0, DT(2000, 1, 1, 8, 0));
    // An offset of 08:00 was passed in, but unlike the day buttons this one leaves both ends as
    // they are.
    EXPECT_EQ(r.SS, 0); // no offset
    EXPECT_EQ(r.EE, DT(2099, 12, 31, 23, 59, 59, 999));
}

TEST_F(DateRangeDialogTest, CancelGivesTheClearedRecord)
{
    using namespace daterangedialogtest_detail;
    WhenShown([](TKestDlgSelectDateTimeRange* dlg) {
        // Changes the start before cancelling, so that neither the edited value nor the range
        // passed in can turn up in the result unnoticed.
        dlg->SetS_DateTime(D(2020, 1, 1));
        dlg->btnCancel->click();
    });
    const auto r
        = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(nullptr, D(2024, 1, 1), D(2024, 2, 1), 0);
    EXPECT_FALSE(r.IsOK);
    EXPECT_EQ(r.SS, 0);
    EXPECT_EQ(r.EE, 0);
    EXPECT_TRUE(r.RangeName.isEmpty());
}

// The dialog opens on 确定: Enter at once takes the range it shows, Esc
// cancels, in both modes.
TEST_F(DateRangeDialogTest, OpensOnOKSoThatEnterTakesTheRangeShown)
{
    using namespace daterangedialogtest_detail;
    // Return and the keypad's Enter are different keys in Qt, so both are tried. The rows with Esc
    // expect the cleared record, with both ends 0.
    const struct {
        const char* Why;
        bool DateOnly;
        Qt::Key Key;
        bool IsOK;
        TDateTime SS, EE;
    } cases[] = {
        {"Enter, dates", true, Qt::Key_Return, true, D(2024, 3, 2), D(2024, 4, 5)},
        {"Enter on the keypad, dates and times", false, Qt::Key_Enter, true, DT(2024, 3, 2, 8, 15),
            DT(2024, 4, 5, 17, 30)},
        {"Esc, dates", true, Qt::Key_Escape, false, 0, 0},
        {"Esc, dates and times", false, Qt::Key_Escape, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        QWidget* focused = nullptr;
        WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
            dlg->activateWindow();
            // A failed ASSERT leaves only this lambda and the dialog stays open; the timer in
            // WhenShown then closes it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            // There is a focus widget only while a window of the application is active, hence the
            // wait above.
            focused = QApplication::focusWidget();
            EXPECT_EQ(focused, dlg->btnOK);
            QTest::keyClick(QApplication::focusWidget(), c.Key);
        });
        const auto r = c.DateOnly
            ? TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, D(2024, 3, 2), D(2024, 4, 5))
            : TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(
                nullptr, DT(2024, 3, 2, 8, 15), DT(2024, 4, 5, 17, 30), 0);
        // The pointer is set inside the action, so a null here shows that the action did not get
        // as far as the key press.
        EXPECT_NE(focused, nullptr);
        EXPECT_EQ(r.IsOK, c.IsOK);
        EXPECT_EQ(r.SS, c.SS);
        EXPECT_EQ(r.EE, c.EE);
        EXPECT_EQ(r.RangeName, QString());
        EXPECT_EQ(OpenDialog(), nullptr);
    }
}

// The user types dates and times as they are written, separators included,
// into the caret's field and on with Tab; Enter keeps them, Esc drops them.
TEST_F(DateRangeDialogTest, TypedDatesAndTimesAreKeptAsTyped)
{
    using namespace daterangedialogtest_detail;
    // Keys go where the keyboard sends them: the window's focus. It opens
    // on 确定; the user tabs on into the start date.
    const auto activate = [](TKestDlgSelectDateTimeRange* dlg) {
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_EQ(QApplication::focusWidget(), dlg->btnOK);
        // The limit of 60 keeps the test from tabbing forever when the field cannot be reached;
        // the check after the loop then reports it.
        for (int n = 0; n < 60 && QApplication::focusWidget() != dlg->dtpS_Date; ++n)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg->dtpS_Date);
    };
    const auto type = [](const char* AText) {
        // The focus widget is asked for again at each character, so the keys follow the focus if
        // typing moves it.
        for (const char* c = AText; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    };
    const auto press = [](Qt::Key AKey) { QTest::keyClick(QApplication::focusWidget(), AKey); };

    WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
        activate(dlg);
        type("2025-03-04");
        press(Qt::Key_Tab);
        // Month and day are typed without leading zeros here and must be accepted like the full
        // form above.
        type("2025-3-9");
        press(Qt::Key_Return);
    });
    auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, D(2024, 5, 1), D(2024, 6, 1));
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.SS, D(2025, 3, 4));
    EXPECT_EQ(r.EE, D(2025, 3, 10)); // the last day typed is included

    WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
        activate(dlg);
        // Tab goes through the fields in the order start date, start time, end date, end time, and
        // the typing relies on it.
        type("2024-05-01");
        press(Qt::Key_Tab);
        type("08:30:00");
        press(Qt::Key_Tab);
        type("2024-5-2");
        press(Qt::Key_Tab);
        type("17:45:30");
        press(Qt::Key_Enter);
    });
    r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(nullptr, D(2024, 1, 1), D(2024, 2, 1), 0);
    EXPECT_TRUE(r.IsOK);
    EXPECT_EQ(r.SS, DT(2024, 5, 1, 8, 30));
    // In date-time mode the end is taken as typed, with no day added as in the date-only case
    // above.
    EXPECT_EQ(r.EE, DT(2024, 5, 2, 17, 45, 30));

    WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
        activate(dlg);
        type("2023-01-02");
        // The typed date is in the field but not confirmed, so it must not reach the result.
        press(Qt::Key_Escape);
    });
    r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, D(2024, 5, 1), D(2024, 6, 1));
    EXPECT_FALSE(r.IsOK);
    EXPECT_EQ(r.SS, 0);
    EXPECT_EQ(r.EE, 0);
}

// Enter on a button the user has moved to with Tab presses that button, as
// Space does: a period, or 取消.
TEST_F(DateRangeDialogTest, EnterPressesTheButtonThatHasTheFocus)
{
    using namespace daterangedialogtest_detail;
    const struct {
        const char* Why;
        // A function and not a pointer, because the dialog does not exist yet when the table is
        // built. The month buttons are an array from 0, so index 2 is March.
        std::function<QPushButton*(TKestDlgSelectDateTimeRange*)> Button;
        bool IsOK;
        TDateTime SS, EE;
        QString RangeName;
    } cases[] = {
        {"a period", [](TKestDlgSelectDateTimeRange* d) { return d->btnDay1; }, true, D(2024, 5, 9),
            D(2024, 5, 10), QStringLiteral("昨天")},
        {"a month", [](TKestDlgSelectDateTimeRange* d) { return d->btnMonth[2]; }, true, D(2024, 3, 1),
            D(2024, 4, 1), QStringLiteral("3月")},
        {"取消", [](TKestDlgSelectDateTimeRange* d) { return d->btnCancel; }, false, 0, 0, QString()},
        {"确定", [](TKestDlgSelectDateTimeRange* d) { return d->btnOK; }, true, D(2024, 1, 1), D(2024, 2, 1),
            QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            // Tab from 确定 until the button has the focus.
            QPushButton* target = c.Button(dlg);
            // For the 确定 row the loop does not run at all, since the dialog opens with the focus
            // on that button.
            for (int n = 0; n < 60 && QApplication::focusWidget() != target; ++n)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), target);
            QTest::keyClick(target, Qt::Key_Return);
        });
        const auto r
            = TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(nullptr, D(2024, 1, 1), D(2024, 2, 1));
        // The rows for a period return that period with its caption as the name, 取消 returns the
        // cleared record, and 确定 returns the range passed in without a name.
        EXPECT_EQ(r.IsOK, c.IsOK);
        EXPECT_EQ(r.SS, c.SS);
        EXPECT_EQ(r.EE, c.EE);
        EXPECT_EQ(r.RangeName, c.RangeName);
    }
}

TEST_F(DateRangeDialogTest, HandSetTimesComeBackUnchangedInDateTimeMode)
{
    using namespace daterangedialogtest_detail;
    WhenShown([](TKestDlgSelectDateTimeRange* dlg) { dlg->btnOK->click(); });
    const auto r = TKestDlgSelectDateTimeRange_UI::ShowForSelectDateTime(
        nullptr, DT(2024, 3, 4, 5, 6, 7), DT(2024, 3, 9, 23, 59, 59), 0);
    // Seconds survive the way through the pickers, and the end is not moved by a day as it is in
    // date-only mode.
    EXPECT_EQ(r.SS, DT(2024, 3, 4, 5, 6, 7));
    EXPECT_EQ(r.EE, DT(2024, 3, 9, 23, 59, 59));
}

TEST_F(DateRangeDialogTest, OneClickPeriodsOnAFridayInMay)
{
    using namespace daterangedialogtest_detail;
    struct Case {
        // A pointer to member picks the button in each new dialog. It is null in the month rows,
        // since those buttons sit in an array and are found by number.
        QPushButton* TKestDlgSelectDateTimeRange::*button;
        int month; // for the month buttons, else 0
        TDateTime s, e;
        const char* caption;
    } cases[] = {
        {&TKestDlgSelectDateTimeRange::btnDay1, 0, D(2024, 5, 9), D(2024, 5, 10), "昨天"},
        {&TKestDlgSelectDateTimeRange::btnDay2, 0, D(2024, 5, 8), D(2024, 5, 9), "前天"},
        {&TKestDlgSelectDateTimeRange::btnDay9, 0, D(2024, 5, 1), D(2024, 5, 11), "最近10天"},
        {&TKestDlgSelectDateTimeRange::btnDay30, 0, D(2024, 4, 11), D(2024, 5, 11), "最近30天"},
        {&TKestDlgSelectDateTimeRange::btnThisMonth, 0, D(2024, 5, 1), D(2024, 6, 1), "本月"},
        {&TKestDlgSelectDateTimeRange::btnPreMonth, 0, D(2024, 4, 1), D(2024, 5, 1), "上月"},
        {nullptr, 3, D(2024, 3, 1), D(2024, 4, 1), "3月"},
        {nullptr, 11, D(2024, 11, 1), D(2024, 12, 1), "11月"},
        {nullptr, 12, D(2024, 12, 1), D(2025, 1, 1), "12月"},
        {&TKestDlgSelectDateTimeRange::btnQuarter2, 0, D(2024, 4, 1), D(2024, 7, 1), "4月-6月"},
        {&TKestDlgSelectDateTimeRange::btnQuarter4, 0, D(2024, 10, 1), D(2025, 1, 1), "10月-12月"},
        {&TKestDlgSelectDateTimeRange::btnYear0, 0, D(2024, 1, 1), D(2025, 1, 1), "今年"},
        {&TKestDlgSelectDateTimeRange::btnYear_1, 0, D(2023, 1, 1), D(2024, 1, 1), "去年"},
        {&TKestDlgSelectDateTimeRange::btnYear_2, 0, D(2022, 1, 1), D(2023, 1, 1), "前年"},
    };
    // Each row gives plain dates, and the 8 hours are added to both ends in the checks. The
    // periods count today: the last 10 days run from 1 May up to 11 May exclusive, and the last 30
    // take 20 days of April and 10 of May. Month buttons mean the current year even for months
    // still to come, and December and the fourth quarter end on 1 January 2025.
    const TDateTime offset = dtv::EncodeTime(8, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A click accepts the dialog, so each row gets a new one whose result is not left over
        // from the row before.
        auto dlg = NewDialog(false, offset);
        QPushButton* b = c.button ? (*dlg).*(c.button) : dlg->btnMonth[c.month - 1];
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        b->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->S_DateTime(), c.s + offset);
        EXPECT_EQ(dlg->E_DateTime(), c.e + offset);
        // The range name is the caption on the button, so changing a caption also changes what
        // callers receive.
        EXPECT_EQ(dlg->RangeName, QString::fromUtf8(c.caption));
    }
}

TEST_F(DateRangeDialogTest, MonthButtonWithAnUnreadableCaptionDoesNothing)
{
    auto dlg = NewDialog(false);
    const TDateTime before = dlg->S_DateTime();
    // The button takes its month from its caption, not from its place in the array. A caption it
    // cannot read must leave the range, the name and the result untouched.
    dlg->btnMonth[0]->setText(QStringLiteral("一月"));
    dlg->btnMonth[0]->click();
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->S_DateTime(), before);
    EXPECT_TRUE(dlg->RangeName.isEmpty());
}

TEST_F(DateRangeDialogTest, DateOnlyModeWidensTheDatePickers)
{
    auto dlg = NewDialog(false);
    // Read before the switch, while the time pickers are still there; afterwards the width would
    // already be the doubled one.
    const int w = dlg->dtpS_Date->width();
    EXPECT_FALSE(dlg->dtpS_Time->isHidden());
    dlg->SetIsDateOnly(true);
    EXPECT_TRUE(dlg->IsDateOnly());
    EXPECT_TRUE(dlg->dtpS_Time->isHidden());
    EXPECT_TRUE(dlg->dtpE_Time->isHidden());
    EXPECT_EQ(dlg->dtpS_Date->width(), 2 * w);
    EXPECT_EQ(dlg->dtpE_Date->width(), 2 * w);
}

TEST_F(DateRangeDialogTest, YearsMenuListsTheYearsDownTo2000AndIgnoresTheOffset)
{
    using namespace daterangedialogtest_detail;
    auto dlg = NewDialog(false, dtv::EncodeTime(8, 0, 0, 0));
    // Builds the expected menu: years run from the current one down to 2000 with a separator after
    // each year divisible by ten, so 2020 closes the first group and the list ends with a
    // separator after 2000.
    QStringList expected = {QStringLiteral("全部"), QStringLiteral("-")};
    for (int y = 2024; y >= 2000; --y) {
        expected << QStringLiteral("%1年").arg(y);
        if (y % 10 == 0)
            expected << QStringLiteral("-");
    }
    EXPECT_EQ(VisibleTexts(dlg->pmYears), expected);
    EXPECT_FALSE(dlg->miYearTemplate->isVisible());

    QAction* y2023 = FindAction(dlg->pmYears, QStringLiteral("2023年"));
    ASSERT_NE(y2023, nullptr);
    y2023->trigger();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The dialog has an offset of 08:00, yet a year chosen from the menu starts and ends at
    // midnight, unlike the year buttons.
    EXPECT_EQ(dlg->S_DateTime(), D(2023, 1, 1));
    EXPECT_EQ(dlg->E_DateTime(), D(2024, 1, 1));
    EXPECT_EQ(dlg->RangeName, QStringLiteral("2023年"));

    auto dlg2 = NewDialog(false);
    dlg2->miYearsAll->trigger();
    // This entry has the same caption as the 全部 button but another range: 1900-01-01 to
    // 2099-01-01, where the button starts at 0 and ends on 2099-12-31.
    EXPECT_EQ(dlg2->S_DateTime(), D(1900, 1, 1));
    EXPECT_EQ(dlg2->E_DateTime(), D(2099, 1, 1));
    EXPECT_EQ(dlg2->RangeName, QStringLiteral("全部"));
}

TEST_F(DateRangeDialogTest, YearMonthMenuGoesBackADecadeEarlyInOne)
{
    using namespace daterangedialogtest_detail;
    struct Case {
        int year;
        int first;
    } cases[] = {{2021, 2010}, {2022, 2010}, {2023, 2020}, {2026, 2020}, {2030, 2020}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // The time must be set before the dialog is made and its menu built. TearDown clears this
        // override as well.
        dtv::SetNowOverride(DT(c.year, 6, 15, 12, 0));
        auto dlg = NewDialog(false);
        dlg->btnYearMonth->click(); // rebuilds on each press
        QStringList expected;
        for (int y = c.first; y <= c.year; ++y)
            expected << QStringLiteral("%1年").arg(y);
        EXPECT_EQ(VisibleTexts(dlg->pmYearMonth), expected);
        dlg->btnYearMonth->click();
        // A second press must replace the entries; if it added to them, the count would double.
        EXPECT_EQ(VisibleTexts(dlg->pmYearMonth).size(), expected.size());
    }
}

TEST_F(DateRangeDialogTest, YearMonthMenuDisablesFutureMonthsAndPicksAWholeMonth)
{
    using namespace daterangedialogtest_detail;
    auto dlg = NewDialog(false, dtv::EncodeTime(8, 0, 0, 0));
    // The menu is filled when the button is pressed, so looking up a year before this click would
    // be too early.
    dlg->btnYearMonth->click();
    QAction* y2024 = FindAction(dlg->pmYearMonth, QStringLiteral("2024年"));
    ASSERT_TRUE(y2024 && y2024->menu());
    const QStringList months = VisibleTexts(y2024->menu());
    // Months are grouped by quarter, with a separator after the third entry.
    EXPECT_EQ(months.mid(0, 4), QStringList({"1月", "2月", "3月", "-"}));
    EXPECT_TRUE(FindAction(y2024->menu(), QStringLiteral("5月"))->isEnabled());
    // A month still to come gets "//" in front of its text and is disabled. May has begun, so it
    // can be chosen although it is not over.
    QAction* june = FindAction(y2024->menu(), QStringLiteral("//6月"));
    ASSERT_NE(june, nullptr);
    EXPECT_FALSE(june->isEnabled());

    QAction* y2023 = FindAction(dlg->pmYearMonth, QStringLiteral("2023年"));
    ASSERT_TRUE(y2023 && y2023->menu());
    FindAction(y2023->menu(), QStringLiteral("2月"))->trigger();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The 08:00 offset of this dialog is not added, and the range gets no name.
    EXPECT_EQ(dlg->S_DateTime(), D(2023, 2, 1));
    EXPECT_EQ(dlg->E_DateTime(), D(2023, 3, 1));
    EXPECT_TRUE(dlg->RangeName.isEmpty());
}

TEST_F(DateRangeDialogTest, MonthDayMenuCoversThisYearUpToToday)
{
    using namespace daterangedialogtest_detail;
    auto dlg = NewDialog(true);
    dlg->btnMonthDay->click();
    // The months stop at May, the current one, so no later month is offered even as a disabled
    // entry.
    EXPECT_EQ(VisibleTexts(dlg->pmMonthDay),
        QStringList({"2024年1月", "2024年2月", "2024年3月", "2024年4月", "2024年5月"}));

    QMenu* may = FindAction(dlg->pmMonthDay, QStringLiteral("2024年5月"))->menu();
    const QStringList days = VisibleTexts(may);
    // The ten days take indexes 0 to 9, which puts the separator at 10.
    EXPECT_EQ(days.at(10), QStringLiteral("-")); // after the tenth day
    EXPECT_TRUE(FindAction(may, QStringLiteral("10日"))->isEnabled());
    EXPECT_FALSE(FindAction(may, QStringLiteral("//11日"))->isEnabled());

    QMenu* feb = FindAction(dlg->pmMonthDay, QStringLiteral("2024年2月"))->menu();
    // 2024 is a leap year, so February must offer a 29th. The range then ends on 1 March,
    // exclusive.
    QAction* leapDay = FindAction(feb, QStringLiteral("29日"));
    ASSERT_NE(leapDay, nullptr);
    leapDay->trigger();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->S_DateTime(), D(2024, 2, 29));
    EXPECT_EQ(dlg->E_DateTime(), D(2024, 3, 1));
    EXPECT_EQ(dlg->dtpE_Date->date(), QDate(2024, 2, 29)); // shown as the day itself
}

TEST_F(DateRangeDialogTest, ManualEntrySetsAValueOrComplainsAndStaysOpen)
{
    using namespace daterangedialogtest_detail;
    auto dlg = NewDialog(false);
    dlg->SetS_DateTime(DT(2024, 1, 2, 3, 4, 5));
    dlg->SetE_DateTime(DT(2024, 2, 1, 0, 0));

    // The spaces around the text must not matter. Each prompt takes the next queued answer, and an
    // empty queue acts as cancelling.
    m_ui.InputAnswers.enqueue(QStringLiteral("  2024-03-05 06:07:08 "));
    dlg->btnS_Input->click();
    EXPECT_EQ(dlg->S_DateTime(), DT(2024, 3, 5, 6, 7, 8));

    // A refused text comes back as typed, to be corrected or given up.
    m_ui.InputAnswers.enqueue(QStringLiteral("明天"));
    dlg->btnE_Input->click();
    // The click asks twice: the first answer is refused with a message, then the prompt comes
    // back, finds nothing queued and is cancelled. The end therefore keeps its old value.
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_ui.Messages.first().Text, QStringLiteral("时间格式不正确，请重新输入!"));
    EXPECT_EQ(m_ui.Messages.first().Caption, QString());
    EXPECT_EQ(m_ui.Messages.first().Flags, MsgFlags::IconStop);
    EXPECT_EQ(m_ui.InputOffered.last(), QStringLiteral("明天"));
    EXPECT_EQ(dlg->E_DateTime(), DT(2024, 2, 1, 0, 0));

    // Both answers serve one click. The month 13 is refused, which brings the message count to 2,
    // and the corrected text is accepted at the second prompt.
    m_ui.InputAnswers.enqueue(QStringLiteral("2024-13-05 06:07:08"));
    m_ui.InputAnswers.enqueue(QStringLiteral("2024-12-05 06:07:08"));
    dlg->btnE_Input->click();
    EXPECT_EQ(m_ui.Messages.size(), 2);
    EXPECT_EQ(m_ui.InputOffered.last(), QStringLiteral("2024-13-05 06:07:08"));
    EXPECT_EQ(dlg->E_DateTime(), DT(2024, 12, 5, 6, 7, 8));

    dlg->btnE_Input->click(); // cancelled: nothing queued
    EXPECT_EQ(dlg->E_DateTime(), DT(2024, 12, 5, 6, 7, 8));
    EXPECT_EQ(m_ui.Messages.size(), 2);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}

TEST_F(DateRangeDialogTest, CopyAndPasteGoThroughTheClipboard)
{
    using namespace daterangedialogtest_detail;
    auto dlg = NewDialog(false);
    dlg->SetS_DateTime(DT(2024, 3, 5, 6, 7, 8));
    dlg->SetE_DateTime(DT(2024, 4, 1, 0, 0));
    dlg->btnS_Copy->click();
    // The copied text has the date and time form that manual entry accepts.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2024-03-05 06:07:08"));

    dlg->btnE_Paste->click();
    // Pasting into the end takes what was copied from the start, time included, and does not check
    // that the end lies after the start.
    EXPECT_EQ(dlg->E_DateTime(), DT(2024, 3, 5, 6, 7, 8));

    // Nothing that is no date after 1899-12-31 is taken.
    for (const QString& text :
        {QString(), QStringLiteral("12:00"), QStringLiteral("1899-12-31"), QStringLiteral("x")}) {
        // After each refused text the start must still hold the value set at the top of the test.
        QGuiApplication::clipboard()->setText(text);
        dlg->btnS_Paste->click();
        EXPECT_EQ(dlg->S_DateTime(), DT(2024, 3, 5, 6, 7, 8)) << text.toStdString();
    }
}

TEST_F(DateRangeDialogTest, NewDialogStartsOnTodayWithTheOwnersWindow)
{
    using namespace daterangedialogtest_detail;
    QWidget owner;
    QPointer<TKestDlgSelectDateTimeRange> seen;
    WhenShown([&](TKestDlgSelectDateTimeRange* dlg) {
        // The guarded pointer becomes null when the dialog is deleted, which lets the check after
        // the call prove that it is gone.
        seen = dlg;
        EXPECT_EQ(dlg->parentWidget(), &owner);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("选择起止时间范围"));
        dlg->btnOK->click();
    });
    TKestDlgSelectDateTimeRange_UI::ShowForSelectDate(&owner, D(2024, 5, 10), D(2024, 5, 11));
    EXPECT_TRUE(seen.isNull()); // destroyed after the run

    TKestDlgSelectDateTimeRange fresh;
    // Both ends start at midnight today, without the 14:30 of the current time, so an untouched
    // dialog holds an empty range.
    EXPECT_EQ(fresh.S_DateTime(), D(2024, 5, 10));
    EXPECT_EQ(fresh.E_DateTime(), D(2024, 5, 10));
    EXPECT_EQ(fresh.OffsetTime, 0);
}
