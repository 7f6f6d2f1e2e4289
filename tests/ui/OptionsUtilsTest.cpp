/*
 * Checks that window geometry and state survive between runs through an ini file, from the text
 * conversions up to whole dialog sessions. The fixture points the program name into a temporary
 * folder, so the code under test writes Options_ParcelPrinter.ini there, and the tests read that
 * file back separately. A dialog session runs in a fixed order: FormShow notes the design geometry
 * and applies the stored entry, then FormClose stores the pairs that differ from the design or
 * removes the entry. The expected texts are therefore differences from 100, 50, 400 x 300, the
 * geometry the test dialog gives itself.
 */
#include "ui/OptionsUtils.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Namespaced so it does not clash with the program's own dialog of that name;
// the key ignores namespaces.
namespace optionsutilstest_forms {

// Q_OBJECT gives the class a meta-object name of its own; without it className() would report
// QDialog. The resulting key, DlgInputMoney, is spelled out in the tests below, so renaming the
// class breaks them.
class TDlgInputMoney : public QDialog {
    Q_OBJECT
public:
    TDlgInputMoney()
    {
        // The design geometry. It ends at 500 x 350, well inside the 800 x 600 the fixture
        // demands, so it can be moved by 20 or 30 pixels and still count as sensible.
        move(100, 50);
        resize(400, 300);
    }
};

// Starts with a small t, which the key drops just like a capital one. It therefore shares the key
// PlainDialog with the next class, which has no prefix to lose.
class tPlainDialog : public QDialog {
    Q_OBJECT
};

class PlainDialog : public QDialog {
    Q_OBJECT
};

} // namespace optionsutilstest_forms

using OptionsUtilsMoneyDialog = optionsutilstest_forms::TDlgInputMoney;

namespace optionsutilstest_detail {

// googletest builds a new fixture object for each test, so each starts with an empty folder and no
// options file. A fatal failure in SetUp skips the test body, but TearDown still runs.
class OptionsUtilsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Must come before any options call. The folder of this name decides where the ini file
        // lies, and its last part becomes the suffix in Options_ParcelPrinter.ini.
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // Limits in the cases are computed from this area rather than written as constants, so
        // they hold on a screen of another size.
        m_area = screen->availableGeometry();
        // The cases below assume a work area of at least 800 x 600.
        ASSERT_GE(m_area.width(), 800);
        ASSERT_GE(m_area.height(), 600);
    }
    // Drops the override before m_dir deletes its folder, so that later tests do not go on using a
    // path that is gone.
    void TearDown() override { TApplicationHelper::SetExeName(QString()); }

    // Opens the file anew on each call, so the answer comes from disk and not from anything the
    // options code holds in memory. The default "<missing>" tells an absent key from one stored
    // with an empty value.
    QString Value(const QString& section, const QString& key) const
    {
        TMemIniFile ini(m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        return ini.ReadString(section, key, QStringLiteral("<missing>"));
    }

    QTemporaryDir m_dir;
    QRect m_area;
};

QString WectTextOf(const QWidget& w)
{
    return TDialogWectStringUtils::GetWectString(&w);
}

} // namespace optionsutilstest_detail

using optionsutilstest_detail::OptionsUtilsFixture;
using optionsutilstest_detail::WectTextOf;

TEST(OptionsUtilsDialogKey, ClassNameWithoutLeadingTOrAnExplicitName)
{
    OptionsUtilsMoneyDialog money;
    optionsutilstest_forms::tPlainDialog lower;
    optionsutilstest_forms::PlainDialog plain;
    EXPECT_EQ(TDialogWectStringUtils::GetDialogKeyName(&money), "DlgInputMoney");
    EXPECT_EQ(TDialogWectStringUtils::GetDialogKeyName(&lower), "PlainDialog");
    EXPECT_EQ(TDialogWectStringUtils::GetDialogKeyName(&plain), "PlainDialog");
    // A dynamic property takes precedence over the class name and is used as it stands: the key
    // changes for this one object, not for the class.
    money.setProperty("WectKeyName", "JxcDlgSales");
    EXPECT_EQ(TDialogWectStringUtils::GetDialogKeyName(&money), "JxcDlgSales");
}

// The stored text is parsed, not compared as a string: case, spaces and order of the pairs do not
// matter, while the result keeps the order Left, Top, Width, Height.
TEST(OptionsUtilsWectText, OnlyChangedPairsInFixedOrder)
{
    QWidget w;
    w.move(120, 50);
    w.resize(400, 333);
    EXPECT_EQ(WectTextOf(w), "Left=120,Top=50,Width=400,Height=333");
    // Against the widget's 120, 50, 400, 333 the first original differs in Left and Height, so
    // only those come back. In the fourth, Top=x is no number and Height is absent; both count as
    // changed. An empty original yields all four pairs.
    const struct {
        const char* original;
        const char* changed;
    } cases[] = {
        {"Left=100,Top=50,Width=400,Height=300", "Left=120,Height=333"},
        {"Left=120,Top=50,Width=400,Height=333", ""},
        {"height=333 , WIDTH=400,left=120,top=50", ""},
        {"Left=120,Top=x,Width=400", "Top=50,Height=333"},
        {"", "Left=120,Top=50,Width=400,Height=333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDialogWectStringUtils::GetWectString_IngoreNoChanged(&w, c.original), c.changed)
            << c.original;
        // The widget is neither maximised nor minimised, so its normal rectangle equals its
        // current one and both functions must agree.
        EXPECT_EQ(TDialogWectStringUtils::GetNormalWectString_IngoreNoChanged(&w, c.original), c.changed)
            << c.original;
    }
}

// A stored text is applied as a whole or not at all. Absent keys keep the widget's own values, but
// one bad value also discards the good ones beside it, as Width=0 does to Height=500.
TEST_F(OptionsUtilsFixture, ResizeFormAppliesOnlySensibleGeometry)
{
    const QString design = "Left=100,Top=50,Width=400,Height=300";
    // The edges are exact. On an area 800 wide, Left=400 with width 400 ends at 800 and is
    // accepted, while Left=401 is refused. In the last case the sum of Left and Width is
    // 4294967294, which does not fit a 32-bit int and would wrap to -2, so a plain int addition
    // would let it through.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {"", design},
        {"Left=120", "Left=120,Top=50,Width=400,Height=300"},
        {" top = 60 , WIDTH=500", "Left=100,Top=60,Width=500,Height=300"},
        {"Width=0,Height=500", design},
        {"Width=abc,Height=500", design},
        {"Left=-1", design},
        {"Width=150", design}, // below the minimum width
        {QString("Left=%1").arg(m_area.width() - 399), design},
        {QString("Top=%1").arg(m_area.height() - 299), design},
        {QString("Left=%1").arg(m_area.width() - 400),
            QString("Left=%1,Top=50,Width=400,Height=300").arg(m_area.width() - 400)},
        {"Left=2147483647,Width=2147483647", design},
    };
    for (const auto& c : cases) {
        QWidget w;
        // The minimum width of 200 is what makes Width=150 unacceptable. A new widget per case
        // keeps an accepted geometry from becoming the start of the next.
        w.setMinimumSize(200, 100);
        w.move(100, 50);
        w.resize(400, 300);
        TDialogWectStringUtils::ResizeForm(&w, c.stored);
        EXPECT_EQ(WectTextOf(w), c.expected) << c.stored.toStdString();
    }
}

TEST(OptionsUtilsWindowState, TextsAndChanges)
{
    QWidget w;
    EXPECT_EQ(TDialogWindowStateUtils::GetWindowStateString(&w), "Normal");
    // Blanks around the word and its case are ignored. The widget is not shown, so the state read
    // back is simply the one that was set.
    TDialogWindowStateUtils::SetWindowState(&w, "  mAx ");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(TDialogWindowStateUtils::GetWindowStateString(&w), "Max");
    // An unknown word changes nothing, so the widget stays maximised instead of falling back to
    // normal.
    TDialogWindowStateUtils::SetWindowState(&w, "Minimised");
    EXPECT_EQ(TDialogWindowStateUtils::GetWindowStateString(&w), "Max");
    TDialogWindowStateUtils::SetWindowState(&w, "normal");
    EXPECT_EQ(TDialogWindowStateUtils::GetWindowStateString(&w), "Normal");
    w.setWindowState(Qt::WindowMinimized);
    // Minimised has no text of its own. Since saving an empty text erases the entry, a minimised
    // state is never written as something to restore.
    EXPECT_EQ(TDialogWindowStateUtils::GetWindowStateString(&w), "");
}

TEST_F(OptionsUtilsFixture, SingleKeysReachTheFileAtOnce)
{
    // Nothing has been written yet, so both reads must return the caller's default.
    EXPECT_EQ(TOptionsUtils::ReadInteger("S", "I", 7), 7);
    EXPECT_EQ(TOptionsUtils::ReadString("S", "T", "d"), "d");
    EXPECT_TRUE(TOptionsUtils::WriteInteger("S", "I", 42));
    EXPECT_TRUE(TOptionsUtils::WriteString("S", "T", "文本"));
    // A key in a second section, there to show at the end that erasing "S" leaves its neighbours
    // alone.
    EXPECT_TRUE(TOptionsUtils::WriteString("Other", "K", "V"));
    EXPECT_EQ(Value("S", "I"), "42");
    EXPECT_EQ(TOptionsUtils::ReadInteger("S", "I", 7), 42);
    EXPECT_EQ(TOptionsUtils::ReadString("S", "T", "d"), "文本");
    EXPECT_TRUE(TOptionsUtils::EraseKey("S", "I"));
    EXPECT_EQ(Value("S", "I"), "<missing>");
    EXPECT_EQ(Value("S", "T"), "文本");
    EXPECT_TRUE(TOptionsUtils::EraseSection("S"));
    EXPECT_EQ(Value("S", "T"), "<missing>");
    EXPECT_EQ(Value("Other", "K"), "V");

    TOptionsUtils_DialogWect::SaveWectString("DlgA", "Left=3");
    TOptionsUtils_DialogWindowState::SaveWindowStateString("DlgA", "Max");
    EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString("DlgA"), "Left=3");
    EXPECT_EQ(TOptionsUtils_DialogWindowState::ReadWindowStateString("DlgA"), "Max");
    // Saving an empty text removes the key rather than storing an empty value, which is why
    // "<missing>" is expected below.
    TOptionsUtils_DialogWect::SaveWectString("DlgA", "");
    TOptionsUtils_DialogWindowState::SaveWindowStateString("DlgA", "");
    EXPECT_EQ(Value("Dialog.Wect", "DlgA"), "<missing>");
    EXPECT_EQ(Value("Dialog.WindowState", "DlgA"), "<missing>");
}

TEST_F(OptionsUtilsFixture, DialogRemembersOnlyWhatTheUserMoved)
{
    {
        OptionsUtilsMoneyDialog dlg;
        dlg.show();
        TDialogWectMemory memory;
        // Called after show() and before the move: the geometry found here is the base against
        // which FormClose measures.
        memory.FormShow(&dlg);
        EXPECT_EQ(memory.FOriginalWectString, "Left=100,Top=50,Width=400,Height=300");
        dlg.move(120, 50);
        // Lets pending window events arrive, so that FormClose reads the geometry the move has led
        // to.
        QApplication::processEvents();
        memory.FormClose(&dlg);
    }
    // Only Left differs from the design, 120 against 100, so the other three pairs are left out.
    // They will follow the design if that changes later.
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "Left=120");
    EXPECT_EQ(Value("Dialog.WindowState", "DlgInputMoney"), "<missing>");

    {
        OptionsUtilsMoneyDialog dlg;
        dlg.show();
        TDialogWectMemory memory;
        memory.FormShow(&dlg);
        QApplication::processEvents();
        EXPECT_EQ(WectTextOf(dlg), "Left=120,Top=50,Width=400,Height=300");
        // Closed where it was opened: the stored entry stays as it is.
        memory.FormClose(&dlg);
        EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "Left=120");
    }
    {
        OptionsUtilsMoneyDialog dlg;
        dlg.show();
        TDialogWectMemory memory;
        // This moves the dialog to the stored Left=120. The move back to 100 then leaves no
        // difference from the design, and FormClose erases the entry.
        memory.FormShow(&dlg);
        dlg.move(100, 50);
        QApplication::processEvents();
        memory.FormClose(&dlg);
    }
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "<missing>");
}

TEST_F(OptionsUtilsFixture, OutOfScreenEntryIsIgnoredAndGoesWhenClosedAtTheDesign)
{
    // The left edge starts where the area ends: on a screen 800 wide the dialog would span 800 to
    // 1200.
    TOptionsUtils_DialogWect::SaveWectString("DlgInputMoney", QString("Left=%1").arg(m_area.width()));
    OptionsUtilsMoneyDialog dlg;
    dlg.show();
    TDialogWectMemory memory;
    memory.FormShow(&dlg);
    QApplication::processEvents();
    EXPECT_EQ(WectTextOf(dlg), "Left=100,Top=50,Width=400,Height=300");
    memory.FormClose(&dlg);
    // Closed at its design geometry while an entry existed: the entry goes.
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "<missing>");
}

TEST_F(OptionsUtilsFixture, WindowStateIsAppliedOnlyWithAMaximiseButton)
{
    TOptionsUtils_DialogWindowState::SaveWindowStateString("DlgInputMoney", "Max");
    {
        OptionsUtilsMoneyDialog dlg;
        // setWindowFlags replaces the whole set, so leaving out the maximise hint means no
        // maximise button. The stored "Max" must then be ignored.
        dlg.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        TDialogWectMemory memory;
        memory.FormShow(&dlg);
        EXPECT_FALSE(dlg.windowState() & Qt::WindowMaximized);
    }
    {
        OptionsUtilsMoneyDialog dlg;
        dlg.setWindowFlags(
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
        TDialogWectMemory memory;
        memory.FormShow(&dlg);
        EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
        // The original state is noted before the stored one is applied and the last state after
        // it, so the two differ here although the user did nothing.
        EXPECT_EQ(memory.FOriginalWindowStateString, "Normal");
        EXPECT_EQ(memory.FLastWindowStateString, "Max");
    }
}

// The button matters only for applying a stored state. Saving looks at whether the state changed
// since FormShow.
TEST_F(OptionsUtilsFixture, StateChangeIsStoredEvenWithoutAMaximiseButton)
{
    OptionsUtilsMoneyDialog dlg;
    dlg.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dlg.show();
    TDialogWectMemory memory;
    memory.FormShow(&dlg);
    dlg.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    // Makes sure the platform really enlarged the dialog. Otherwise the check that no size is
    // stored would pass without proving anything.
    ASSERT_NE(dlg.width(), 400);
    memory.FormClose(&dlg);
    EXPECT_EQ(Value("Dialog.WindowState", "DlgInputMoney"), "Max");
    // The maximised size is not remembered, only the normal rectangle.
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "<missing>");
}

TEST_F(OptionsUtilsFixture, MaximisedDialogRemembersItsNormalRectangle)
{
    const Qt::WindowFlags flags
        = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
    {
        OptionsUtilsMoneyDialog dlg;
        dlg.setWindowFlags(flags);
        dlg.show();
        TDialogWectMemory memory;
        memory.FormShow(&dlg);
        dlg.move(130, 50);
        // The move has to be processed before the dialog is maximised, so that 130 becomes part of
        // the rectangle it returns to.
        QApplication::processEvents();
        dlg.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        memory.FormClose(&dlg);
    }
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "Left=130");
    EXPECT_EQ(Value("Dialog.WindowState", "DlgInputMoney"), "Max");

    OptionsUtilsMoneyDialog dlg;
    dlg.setWindowFlags(flags);
    dlg.show();
    TDialogWectMemory memory;
    memory.FormShow(&dlg);
    QApplication::processEvents();
    EXPECT_TRUE(dlg.isMaximized());
    // Both entries were applied together: the dialog is maximised, and the rectangle behind it is
    // the design with Left replaced by 130.
    EXPECT_EQ(TDialogWectStringUtils::GetNormalWectString(&dlg), "Left=130,Top=50,Width=400,Height=300");
    // Restored and closed at the design geometry: both entries go.
    dlg.setWindowState(Qt::WindowNoState);
    dlg.move(100, 50);
    QApplication::processEvents();
    memory.FormClose(&dlg);
    EXPECT_EQ(Value("Dialog.Wect", "DlgInputMoney"), "<missing>");
    EXPECT_EQ(Value("Dialog.WindowState", "DlgInputMoney"), "<missing>");
}

// The dialog is never shown, so neither the move nor the open and close calls may store anything;
// even the file must not come into being.
TEST_F(OptionsUtilsFixture, HiddenDialogStoresNothing)
{
    OptionsUtilsMoneyDialog dlg;
    TDialogWectMemory memory;
    memory.FormShow(&dlg);
    dlg.move(130, 50);
    memory.FormClose(&dlg);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("Options_ParcelPrinter.ini")));
}

TEST_F(OptionsUtilsFixture, MainWindowPositionRestoresOnlySensibleBounds)
{
    // The smallest accepted size is 800 x 500, hence the refusals at 799 and 499. A left edge of 1
    // with the full area width overshoots by one pixel. The flag is judged apart from the bounds:
    // in the third case they are all 0 and refused, yet the window is still maximised.
    const struct {
        int left, top, width, height;
        bool maximized;
        bool applied;
    } cases[] = {
        {0, 50, 800, 550, false, true}, {0, 50, 800, 550, true, true}, {0, 0, 0, 0, true, false},
        {0, 0, 799, 550, false, false}, {0, 0, 800, 499, false, false}, {-1, 0, 800, 550, false, false},
        {1, 0, m_area.width(), 550, false, false},
        {0, 0, 900, 550, false, false}, // below the window's minimum width
    };
    for (const auto& c : cases) {
        // The cases share one file, so each writes all five keys; a key left out would keep the
        // value of the case before.
        TOptionsUtils::WriteBool("MainFormPosition", "IsMaximized", c.maximized);
        TOptionsUtils::WriteInteger("MainFormPosition", "NormalWect_Left", c.left);
        TOptionsUtils::WriteInteger("MainFormPosition", "NormalWect_Top", c.top);
        TOptionsUtils::WriteInteger("MainFormPosition", "NormalWect_Width", c.width);
        TOptionsUtils::WriteInteger("MainFormPosition", "NormalWect_Height", c.height);
        QWidget w;
        // A width of 900 marks the last case: its window needs at least 950, so a rectangle that
        // would fit the screen is still refused.
        w.setMinimumSize(c.width == 900 ? 950 : 300, 200);
        w.move(5, 6);
        w.resize(c.width == 900 ? 950 : 700, 400);
        const QString before = WectTextOf(w);
        TOptionsUtils_MainFormPosition::RestorePosition(&w);
        const QString expected = c.applied
            ? QString("Left=%1,Top=%2,Width=%3,Height=%4").arg(c.left).arg(c.top).arg(c.width).arg(c.height)
            : before;
        // Compares the normal rectangle, because a maximised window's current geometry says
        // nothing about the restored bounds.
        EXPECT_EQ(TDialogWectStringUtils::GetNormalWectString(&w), expected) << c.left << "," << c.width;
        EXPECT_EQ(bool(w.windowState() & Qt::WindowMaximized), c.maximized) << c.left << "," << c.width;
    }
}

TEST_F(OptionsUtilsFixture, MainWindowSavesBoundsOnlyInTheNormalState)
{
    QWidget w;
    w.move(10, 20);
    w.resize(820, 540);
    TOptionsUtils_MainFormPosition::SavePositon(&w);
    EXPECT_EQ(Value("MainFormPosition", "IsMaximized"), "0");
    EXPECT_EQ(Value("MainFormPosition", "NormalWect_Left"), "10");
    EXPECT_EQ(Value("MainFormPosition", "NormalWect_Top"), "20");
    EXPECT_EQ(Value("MainFormPosition", "NormalWect_Width"), "820");
    EXPECT_EQ(Value("MainFormPosition", "NormalWect_Height"), "540");

    w.show();
    w.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_NE(w.width(), 820);
    // Only the flag is rewritten while maximised. The width stays 820, so the next start still
    // knows which size to return to.
    TOptionsUtils_MainFormPosition::SavePositon(&w);
    EXPECT_EQ(Value("MainFormPosition", "IsMaximized"), "1");
    EXPECT_EQ(Value("MainFormPosition", "NormalWect_Width"), "820");
}

#include "OptionsUtilsTest.moc"
