/*
 * Exercises the base window classes with real Qt windows: placement, focus, result codes,
 * remembered geometry, ownership and styling. Small descendants add just enough to each base to
 * make its behaviour visible. A modal window blocks the test inside exec(), so the steps to take
 * are registered with modaldriver::WhenShown beforehand and must end by closing the window. The
 * fixture sets a fixed work area, which makes positions exact; tests of remembered places go back
 * to the real screen and give the program a name in a temporary folder, which they reset at the
 * end. The moc output is included last because the Q_OBJECT classes are declared here.
 */
#include "ui/BaseAppForm.h"
#include "ui/BaseChildForm.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"
#include "ui/KestDlgNoButton.h"
#include "ui/OptionsUtils.h"

#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "support/WindowPlace.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace baseformstest_detail {

// A dialog as a descendant builds it: its own controls, its own size, and an
// OK check that can refuse.
class TDlgTestName : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgTestName(QWidget* AOwner = nullptr)
        : TBaseDlgOKCancel(AOwner)
    {
        Build();
    }
    // The second way to build the dialog: owner and caption come from the control that was
    // clicked. Both constructors go through Build, so the tests see the same dialog either way.
    explicit TDlgTestName(TBySender ASender)
        : TBaseDlgOKCancel(ASender)
    {
        Build();
    }

    // "locked" refuses, as an Init_ that shows its own message would.
    bool Init_ForModify(const QString& AName)
    {
        // Refusing comes before the edit is touched, and the caller must then not show the dialog.
        if (AName == QStringLiteral("locked"))
            return false;
        edtName->setText(AName);
        return true;
    }

    QLineEdit* edtName = nullptr;
    // Per OK click: whether the focus was on OK when the check ran.
    QList<bool> FocusOnOKAtCheck;

private:
    // Runs in the constructor body, after the base is complete and after edtName got its null
    // initialiser. The dialog is the edit's parent and frees it.
    void Build()
    {
        edtName = new QLineEdit(this);
        edtName->setObjectName(QStringLiteral("edtName"));
        edtName->setGeometry(20, 20, 200, 22);
    }

protected:
    // Called when OK is clicked; false keeps the dialog open. An empty name is the refusal the
    // tests use.
    bool CheckAndSave() override
    {
        // The dialog's own focusWidget() is asked, not the application's, so the answer does not
        // depend on the dialog being the active window.
        FocusOnOKAtCheck << (focusWidget() == btnOK);
        return !edtName->text().isEmpty();
    }
};

class TDlgTestName_UI {
public:
    // Gives the entered name, or nothing both when Init_ForModify refuses and when the dialog is
    // cancelled. The dialog lives on this stack, so the text is copied out before it goes. An
    // empty name cannot come back, since the check does not let OK through with one.
    static std::optional<QString> Show(QWidget* AOwner, const QString& AName)
    {
        TDlgTestName dlg(AOwner);
        if (!dlg.Init_ForModify(AName))
            return std::nullopt;
        if (dlg.exec() != TFormHelper::mrOk)
            return std::nullopt;
        return dlg.edtName->text();
    }
};

class TDlgRemembered : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    // Switches on the memory for the window's place before the window is shown for the first time.
    TDlgRemembered() { SetIsRememberWect(true); }
};

class TFormRememberedSizable : public TBaseFormSizable {
    Q_OBJECT
public:
    TFormRememberedSizable() { SetIsRememberWect(true); }
};

class TFormTestSizable : public TBaseFormSizable {
    Q_OBJECT
public:
    using TBaseFormSizable::TBaseFormSizable;
};

class TFormTestToolBar : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    using TBaseFormSizable_WithTopToolBar::TBaseFormSizable_WithTopToolBar;
};

class TFormTestChild : public TBaseChildForm {
    Q_OBJECT
public:
    using TBaseChildForm::TBaseChildForm;
};

class TFormTestJxc : public TBaseChildForm_Jxc {
    Q_OBJECT
public:
    explicit TFormTestJxc(QWidget* AOwner)
        : TBaseChildForm_Jxc(AOwner)
    {
        PageControlDetails = new QTabWidget(this);
        PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
        // Three pages are needed: with the first and the last hidden, the middle one is the only
        // page left to fall back on.
        for (const char* caption : {"商品", "库存", "记录"})
            PageControlDetails->addTab(new QWidget, QString::fromUtf8(caption));
    }
    QTabWidget* PageControlDetails = nullptr;
};

class TFormTestCalc : public TBaseAppForm {
    Q_OBJECT
public:
    using TBaseAppForm::TBaseAppForm;
};

class TDlgTestNoButton : public TKestDlgNoButton {
    Q_OBJECT
public:
    using TKestDlgNoButton::TKestDlgNoButton;
};

// Delivers the key press directly and returns once it was handled, so no active window is needed.
// A press that the target ignores travels on to its parents, which is how Esc sent to an edit gets
// to the dialog.
void SendKey(QWidget* ATarget, int AKey)
{
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &press);
}

// Every test places against a known work area; the offscreen screen is small.
class BaseFormsFixture : public ::testing::Test {
protected:
    void SetUp() override { TScreenWorkArea::SetOverride(QRect(0, 0, 1920, 1040)); }
    // The override is global and would otherwise reach tests that do not use this fixture.
    void TearDown() override { TScreenWorkArea::ClearOverride(); }
};

} // namespace baseformstest_detail

using namespace baseformstest_detail;

TEST_F(BaseFormsFixture, DialogsArePlacedCentredAcrossAndTwoFifthsDown)
{
    struct Case {
        QRect workArea;
        QSize size;
        bool noButtonBase;
        QPoint expected;
    };
    // Across, half of the free width is left: (1920 - 420) / 2 = 750. Down, two fifths of the free
    // height: (1040 - 280) * 2 / 5 = 304. A height of 1200 gives (1040 - 1200) * 2 / 5 = -64,
    // which the button-less dialog keeps and the other raises to 0. With the bar at the top it is
    // 40 + (1000 - 280) * 2 / 5 = 328.
    const Case cases[] = {
        {QRect(0, 0, 1920, 1040), QSize(420, 280), false, QPoint(750, 304)},
        // Taller or wider than the work area: kept at its edge ...
        {QRect(0, 0, 1920, 1040), QSize(420, 1200), false, QPoint(750, 0)},
        {QRect(0, 0, 1920, 1040), QSize(2000, 280), false, QPoint(0, 304)},
        // ... except for the button-less dialog, which may start above it.
        {QRect(0, 0, 1920, 1040), QSize(420, 1200), true, QPoint(750, -64)},
        {QRect(0, 0, 1920, 1040), QSize(420, 280), true, QPoint(750, 304)},
        // A work area that does not start at the corner (a task bar at the top).
        {QRect(0, 40, 1920, 1000), QSize(420, 280), false, QPoint(750, 40 + 288)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 no-button=%3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.noButtonBase)
                         .toStdString());
        TScreenWorkArea::SetOverride(c.workArea);
        if (c.noButtonBase) {
            TDlgTestNoButton dlg;
            // The size has to be set first, because the place is worked out from it on showing.
            dlg.resize(c.size);
            dlg.show();
            EXPECT_EQ(dlg.pos(), c.expected);
        } else {
            TDlgTestName dlg;
            dlg.resize(c.size);
            dlg.show();
            EXPECT_EQ(dlg.pos(), c.expected);
        }
    }
}

TEST_F(BaseFormsFixture, OKButtonWidthFollowsAChangedCaption)
{
    TDlgTestName kept;
    kept.show();
    EXPECT_EQ(kept.btnOK->width(), 82);
    EXPECT_EQ(kept.btnCancel->width(), 82);
    EXPECT_EQ(kept.pnlOKCancel->height(), 48);

    TDlgTestName changed;
    // The caption changes before the dialog is shown; the width is adapted on showing. The button
    // kept as it was stays at 82, while a changed one gets the width of its text plus 50.
    changed.btnOK->setText(QStringLiteral("保存并打印"));
    changed.show();
    // Measured in the dialog's own font, so the expected width holds on systems with other fonts.
    const int textWidth = QFontMetrics(changed.font()).horizontalAdvance(QStringLiteral("保存并打印"));
    EXPECT_EQ(changed.btnOK->width(), textWidth + 50);
    // Still left of Cancel, 20 apart, and Cancel 30 from the right edge.
    EXPECT_EQ(changed.btnOK->x() + changed.btnOK->width() + 20, changed.btnCancel->x());
    EXPECT_EQ(changed.btnCancel->x() + changed.btnCancel->width() + 30, changed.pnlOKCancel->width());
}

TEST_F(BaseFormsFixture, OKChecksWithTheFocusOnOKAndStaysOpenOnAFailedCheck)
{
    TDlgTestName* seen = nullptr;
    int clicksWhileOpen = 0;
    // The first click meets an empty edit, so the check refuses and the dialog has to remain
    // visible, which the counter records. The second click finds a name and ends exec() with OK.
    modaldriver::WhenShown<TDlgTestName>([&](TDlgTestName* d) {
        seen = d;
        d->edtName->setFocus();
        d->edtName->clear();
        d->btnOK->click(); // refused: the dialog stays open
        if (d->isVisible())
            ++clicksWhileOpen;
        d->edtName->setText(QStringLiteral("张三"));
        d->btnOK->click();
    });
    const std::optional<QString> result = TDlgTestName_UI::Show(nullptr, QStringLiteral("李四"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringLiteral("张三"));
    EXPECT_EQ(clicksWhileOpen, 1);
    // The pointer shows only that the steps ran. It must not be followed, as its dialog ended with
    // Show.
    ASSERT_NE(seen, nullptr);
}

TEST_F(BaseFormsFixture, TheFocusMovesToOKBeforeTheCheck)
{
    TDlgTestName dlg;
    dlg.show();
    // The focus is put on the edit first. A click() in code does not move the focus by itself, so
    // finding it on OK during the check means that the dialog moved it.
    dlg.edtName->setFocus();
    dlg.edtName->setText(QStringLiteral("x"));
    dlg.btnOK->click();
    ASSERT_EQ(dlg.FocusOnOKAtCheck.size(), 1);
    EXPECT_TRUE(dlg.FocusOnOKAtCheck.first());
    EXPECT_EQ(dlg.result(), TFormHelper::mrOk);
}

TEST_F(BaseFormsFixture, FirstActivationPutsTheCaretAtTheEndOfTheText)
{
    TDlgTestName dlg;
    auto* memo = new QPlainTextEdit(&dlg);
    memo->setPlainText(QStringLiteral("广州市天河区"));
    // textCursor() returns a copy, so the moved cursor has to be handed back to the memo to take
    // effect.
    auto caretAt = [memo](int APos) {
        QTextCursor c = memo->textCursor();
        c.setPosition(APos);
        memo->setTextCursor(c);
    };
    // Activation is reported by the window system some time after it was asked for. Events are
    // handled in rounds until the state is reached or five seconds are over, and the result tells
    // the caller which it was.
    auto waitActive = [&dlg](bool AActive) {
        QDeadlineTimer deadline(5000);
        while (dlg.isActiveWindow() != AActive && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return dlg.isActiveWindow() == AActive;
    };
    // The caret starts at the front, so the 6 found later, behind the six characters, can come
    // only from the first activation.
    caretAt(0);
    memo->setFocus();
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(waitActive(true));
    EXPECT_EQ(memo->textCursor().position(), 6);

    // Once the descendant has cleared the flag, later activations leave the caret alone.
    dlg.IsFirstActive = false;
    caretAt(0);
    // A second window takes the activation away, so that the dialog can be activated again. The
    // caret set to 0 must then stay there.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitActive(false));
    dlg.activateWindow();
    ASSERT_TRUE(waitActive(true));
    EXPECT_EQ(memo->textCursor().position(), 0);
}

// A window declares its opening field on a page that is not in front (a
// remark behind its tab): it opens on that page with the caret in the
// field, and a scan goes there, never into the date of the page in front.
TEST_F(BaseFormsFixture, AnOpeningFieldOnAPageNotInFrontBringsItsPageForward)
{
    const QDateTime stored(QDate(2026, 12, 1), QTime(9, 30));
    TBaseDlgOKCancel dlg(nullptr);
    dlg.resize(420, 240);
    auto* tabs = new QTabWidget(&dlg);
    tabs->setGeometry(10, 10, 400, 160);
    auto* datePage = new QWidget;
    auto* date = new QDateTimeEdit(stored, datePage);
    date->setGeometry(10, 10, 200, 24);
    // Added first, the date page is the one in front when the dialog opens.
    tabs->addTab(datePage, QStringLiteral("本次出库"));
    auto* memoPage = new QWidget;
    auto* memo = new QPlainTextEdit(memoPage);
    memo->setGeometry(10, 10, 300, 80);
    tabs->addTab(memoPage, QStringLiteral("内部备注"));
    TKeyboardHelper::SetOpeningField(memo);
    QWidget* shownPage = nullptr;
    modaldriver::WhenShown<TBaseDlgOKCancel>([&](TBaseDlgOKCancel* d) {
        d->activateWindow();
        // Lets the activation take effect before the front page is read and the digits are typed.
        QApplication::processEvents();
        shownPage = tabs->currentWidget();
        // The digits go to whichever field holds the caret. Had the date been given it, they would
        // have changed the date, which is why its value is compared with the stored one at the
        // end.
        typedkeys::AtCaret(QStringLiteral("6901234567890"));
        d->reject();
    });
    dlg.exec();
    EXPECT_EQ(shownPage, memoPage);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("6901234567890"));
    EXPECT_EQ(date->dateTime(), stored);
}

TEST_F(BaseFormsFixture, InitThatRefusesEndsTheCompanionWithoutShowing)
{
    // No steps are registered for this dialog. If it were shown after the refusal, nothing would
    // close it and the test would hang.
    EXPECT_FALSE(TDlgTestName_UI::Show(nullptr, QStringLiteral("locked")).has_value());
}

TEST_F(BaseFormsFixture, EscAndCancelEndTheDialogWithCancel)
{
    // Esc typed into an edit reaches the dialog.
    modaldriver::WhenShown<TDlgTestName>([](TDlgTestName* d) { SendKey(d->edtName, Qt::Key_Escape); });
    TDlgTestName viaEsc;
    EXPECT_EQ(viaEsc.exec(), TFormHelper::mrCancel);

    modaldriver::WhenShown<TDlgTestName>([](TDlgTestName* d) { d->btnCancel->click(); });
    TDlgTestName viaButton;
    EXPECT_EQ(viaButton.exec(), TFormHelper::mrCancel);

    // Closing the window without any button has to give the same result as Cancel.
    modaldriver::WhenShown<TDlgTestName>([](TDlgTestName* d) { d->close(); });
    TDlgTestName viaCloseBox;
    EXPECT_EQ(viaCloseBox.exec(), TFormHelper::mrCancel);

    // Enter on 取消 reached with Tab cancels as well; it does not take the dialog's values.
    modaldriver::WhenShown<TDlgTestName>([](TDlgTestName* d) {
        // Tab is sent to the current focus, or to the dialog while nothing has it. The limit of 20
        // keeps a broken tab order from looping forever.
        for (int n = 0; n < 20 && d->focusWidget() != d->btnCancel; ++n)
            SendKey(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Tab);
        SendKey(d->btnCancel, Qt::Key_Return);
    });
    TDlgTestName viaEnterOnCancel;
    // With a name in the edit the check would pass, so if Enter were taken for OK the result would
    // be mrOk. The empty list below also shows that the check did not run at all.
    viaEnterOnCancel.edtName->setText(QStringLiteral("张三"));
    EXPECT_EQ(viaEnterOnCancel.exec(), TFormHelper::mrCancel);
    EXPECT_TRUE(viaEnterOnCancel.FocusOnOKAtCheck.isEmpty());
}

// Tab from the field goes to 确定, then to 取消, in the order they stand.
TEST_F(BaseFormsFixture, TabFromTheFieldReachesOKBeforeCancel)
{
    // Records where the focus lands after each of two Tabs. The comparison by pointer works
    // because the dialog still exists after exec() has returned.
    QList<QWidget*> reached;
    modaldriver::WhenShown<TDlgTestName>([&reached](TDlgTestName* d) {
        for (int n = 0; n < 2; ++n) {
            SendKey(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Tab);
            reached << d->focusWidget();
        }
        d->btnCancel->click();
    });
    TDlgTestName dlg;
    dlg.exec();
    EXPECT_EQ(reached, (QList<QWidget*> {dlg.btnOK, dlg.btnCancel}));
}

TEST(BaseBasicFormTest, SenderGivesOwnerAndCaption)
{
    QMainWindow form;
    auto* menu = new QMenu(&form);
    auto* item = new QAction(QStringLiteral("打印快递单<Ctrl+P>"), menu);
    menu->addAction(item);
    auto* button = new QPushButton(QStringLiteral("新增"), &form);
    auto* label = new QLabel(QStringLiteral("标签"), &form);

    // The shortcut in angle brackets is cut from the caption. Only buttons and menu items have one
    // here: a label, like a null sender, gives an empty text.
    EXPECT_EQ(TPrivateOwnerUtils::GetSenderCaption(item), QStringLiteral("打印快递单"));
    EXPECT_EQ(TPrivateOwnerUtils::GetSenderCaption(button), QStringLiteral("新增"));
    EXPECT_EQ(TPrivateOwnerUtils::GetSenderCaption(label), QString());
    EXPECT_EQ(TPrivateOwnerUtils::GetSenderCaption(nullptr), QString());
    // Only one of the brackets: the caption stays whole.
    button->setText(QStringLiteral("a<b"));
    EXPECT_EQ(TPrivateOwnerUtils::GetSenderCaption(button), QStringLiteral("a<b"));

    // The action belongs to the menu, yet its owner is the window behind the menu. A button also
    // leads to its window, whereas a label is taken as the owner itself.
    EXPECT_EQ(TPrivateOwnerUtils::GetOwner(item), &form);
    EXPECT_EQ(TPrivateOwnerUtils::GetOwner(button), &form);
    EXPECT_EQ(TPrivateOwnerUtils::GetOwner(label), label);
    EXPECT_EQ(TPrivateOwnerUtils::GetOwner(nullptr), nullptr);

    // The braces matter: with round brackets around item, the line would declare a function. The
    // dialog is declared after form and so is destroyed before it; otherwise form would delete a
    // child that lives on the stack.
    TDlgTestName byItem(TBySender {item});
    EXPECT_EQ(byItem.Sender(), item);
    EXPECT_EQ(byItem.SenderCaption(), QStringLiteral("打印快递单"));
    EXPECT_EQ(byItem.parentWidget(), &form);
    EXPECT_EQ(byItem.GetOwnerHandleOrFocus(), &form);

    // The label owns the dialog, which goes with it.
    QPointer<TDlgTestName> byLabel = new TDlgTestName(TBySender {label});
    EXPECT_EQ(byLabel->SenderCaption(), QString());
    EXPECT_EQ(byLabel->parentWidget(), label);
    delete label;
    EXPECT_TRUE(byLabel.isNull());

    // The sender reference does not outlive the sender.
    TDlgTestName byButton(TBySender {button});
    EXPECT_EQ(byButton.Sender(), button);
    // The dialog's parent is the form, not the button, so it survives this and must report that
    // there is no sender any more.
    delete button;
    EXPECT_EQ(byButton.Sender(), nullptr);
}

TEST_F(BaseFormsFixture, WideSpacerBevelsBecomeTopLines)
{
    TDlgTestName dlg;
    auto* wide = new TBevel(&dlg, TBevel::bsSpacer);
    wide->setGeometry(0, 0, 300, 10);
    TControlHelper::SetAlignWithMargins(wide, true);
    TControlHelper::SetAlign(wide, alTop);
    // Docked, a bevel is as wide as its parent.
    auto* slim = new QFrame(&dlg);
    slim->setGeometry(300, 0, 40, 100);
    // Docked as well, but only as wide as its 40 pixel parent, so it stays a spacer.
    auto* narrow = new TBevel(slim, TBevel::bsSpacer);
    narrow->setGeometry(0, 20, 40, 10);
    TControlHelper::SetAlign(narrow, alTop);
    // Wide enough but not docked, so it is left alone too.
    auto* loose = new TBevel(&dlg, TBevel::bsSpacer);
    loose->setGeometry(0, 40, 300, 10);

    dlg.show();
    EXPECT_EQ(wide->Shape(), TBevel::bsTopLine);
    EXPECT_EQ(wide->height(), 2);
    EXPECT_FALSE(TControlHelper::GetAlignWithMargins(wide));
    EXPECT_EQ(narrow->Shape(), TBevel::bsSpacer);
    EXPECT_EQ(loose->Shape(), TBevel::bsSpacer);
}

TEST_F(BaseFormsFixture, BoundMemosGetTheirFieldSizeAsLimitAndHint)
{
    TDlgTestName dlg;
    auto* bound = new QPlainTextEdit(&dlg);
    // The property holds the size of the database field. Showing the dialog turns it into the
    // memo's limit, and into a hint if the memo has none.
    bound->setProperty(TBaseDlgOKCancel::DataFieldSizeProperty, 200);
    auto* hinted = new QPlainTextEdit(&dlg);
    hinted->setProperty(TBaseDlgOKCancel::DataFieldSizeProperty, 50);
    // A hint that is already there is kept; the limit of 50 applies all the same.
    hinted->setToolTip(QStringLiteral("备注"));
    auto* unbound = new QPlainTextEdit(&dlg);

    dlg.show();
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*bound), 200);
    EXPECT_EQ(bound->toolTip(), QStringLiteral("最多可输入200个字符或汉字"));
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*hinted), 50);
    EXPECT_EQ(hinted->toolTip(), QStringLiteral("备注"));
    // 0 stands for no limit, so a memo without the property takes text of any length.
    EXPECT_EQ(TCustomMemoHelper::MaxLength(*unbound), 0);

    // One character more than allowed: the text is cut at 200, not refused as a whole.
    bound->insertPlainText(QString(201, QLatin1Char('a')));
    EXPECT_EQ(bound->toPlainText().size(), 200);
}

TEST_F(BaseFormsFixture, TopBarOfADialogIsStyled)
{
    TDlgTestName dlg;
    auto* bar = new QFrame(&dlg);
    bar->setObjectName(QStringLiteral("pnlTopToolbar"));
    bar->setFrameShape(QFrame::Box);
    bar->setGeometry(0, 0, 420, 50);
    auto* button = new QToolButton(bar);
    button->setGeometry(5, 0, 60, 40);

    // Called directly, without showing the dialog. The bar shrinks from 50 to 39 and loses its
    // frame; the button keeps its left edge 5 and its width 60 but gets the top 4 and the height
    // 29.
    dlg.UnifyFormStyles_TopBar();
    EXPECT_EQ(bar->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(bar->height(), 39);
    EXPECT_EQ(button->geometry(), QRect(5, 4, 60, 29));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(BaseFormsFixture, RememberedDialogStoresOnlyWhatMoved)
{
    // The geometry memory checks against the real screen: place inside it.
    TScreenWorkArea::ClearOverride();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    {
        TDlgRemembered dlg;
        dlg.resize(300, 200);
        dlg.show();
        const QPoint placed = dlg.pos();
        // Only the left edge changes, so only "Left" may be stored. Opened at 250, for example,
        // the dialog would leave "Left=240" and no entry for its top, which stays free to follow
        // the usual placement.
        dlg.move(placed.x() - 10, placed.y());
        dlg.done(TFormHelper::mrOk);
        const QString key = TDialogWectStringUtils::GetDialogKeyName(&dlg);
        EXPECT_EQ(
            TOptionsUtils_DialogWect::ReadWectString(key), QStringLiteral("Left=%1").arg(placed.x() - 10));

        // Shown again it comes back where it was left.
        TDlgRemembered again;
        again.resize(300, 200);
        again.show();
        EXPECT_EQ(again.pos(), QPoint(placed.x() - 10, placed.y()));
        again.done(TFormHelper::mrCancel);
    }
    TApplicationHelper::SetExeName(QString());
}

// Opened and closed four times where it opened, a remembering window comes
// back to the pixel and keeps nothing, also under a window manager, which
// frames it only after it was placed; moved, it comes back where it was put.
TEST(RememberingWindowPlace, UnmovedWindowsStayAndAMovedOneComesBackWhereItWasPut)
{
    TScreenWorkArea::ClearOverride();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    struct Case {
        const char* Key;
        // Each opening needs a new window, as a program would create it, so a case holds a
        // function that makes one rather than the window itself.
        std::function<std::unique_ptr<TBaseBasicForm>()> Make;
    };
    const Case cases[] = {
        {"DlgRemembered",
            [] {
                auto d = std::make_unique<TDlgRemembered>();
                d->resize(300, 200);
                return d;
            }},
        {"FormRememberedSizable",
            [] {
                auto d = std::make_unique<TFormRememberedSizable>();
                d->resize(500, 400);
                return d;
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        // Opens the window modally, as the program does, and closes it.
        auto openAndClose = [&c](const std::function<void(TBaseBasicForm*)>& AWhileOpen) {
            auto form = c.Make();
            // Remains (-1, -1) if the steps never run, which then shows up in the comparisons.
            QPoint seen(-1, -1);
            modaldriver::WhenShown<TBaseBasicForm>([&](TBaseBasicForm* AForm) {
                // The position is read only after the window manager has settled the window;
                // before that it might not yet include the frame.
                EXPECT_TRUE(windowplace::WaitPlaced(AForm));
                seen = AForm->pos();
                // An empty function tests as false, so a call with {} only opens, looks and
                // closes.
                if (AWhileOpen)
                    AWhileOpen(AForm);
                AForm->done(TFormHelper::mrCancel);
            });
            form->exec();
            return seen;
        };
        const QPoint first = openAndClose({});
        // Several rounds are needed because a small error, such as a frame's width added on every
        // opening, would build up and show.
        for (int opening = 2; opening <= 4; ++opening)
            EXPECT_EQ(openAndClose({}), first) << "opening " << opening;
        EXPECT_EQ(TOptionsUtils_DialogWect::ReadWectString(QString::fromLatin1(c.Key)), QString());

        // The two offsets differ in size and sign, so mixing up left and top, or losing one of
        // them, cannot give the same place. The move is made once; the four openings after it must
        // not shift it further.
        const QPoint put = first + QPoint(-37, 41);
        openAndClose([&put](TBaseBasicForm* AForm) { EXPECT_TRUE(windowplace::MoveAndWait(AForm, put)); });
        for (int opening = 1; opening <= 4; ++opening)
            EXPECT_EQ(openAndClose({}), put) << "opening " << opening << " after the move";
    }
    TApplicationHelper::SetExeName(QString());
}

TEST_F(BaseFormsFixture, SizableWindowPlacementAndEsc)
{
    TFormTestSizable form;
    form.resize(800, 600);
    form.show();
    // Placed by the same rule as the dialogs: (1920 - 800) / 2 = 560 and (1040 - 600) * 2 / 5 =
    // 176.
    EXPECT_EQ(form.pos(), QPoint(560, 176));
    EXPECT_EQ(form.minimumSize(), QSize(300, 300));
    form.hide();

    modaldriver::WhenShown<TFormTestSizable>([](TFormTestSizable* f) { SendKey(f, Qt::Key_Escape); });
    TFormTestSizable modal;
    EXPECT_EQ(modal.exec(), TFormHelper::mrCancel);
}

TEST_F(BaseFormsFixture, ToolBarWindowClosesFromItsCloseButton)
{
    modaldriver::WhenShown<TFormTestToolBar>([](TFormTestToolBar* f) {
        // Checked from inside the steps, while the window is open, since the click that follows
        // ends it.
        EXPECT_EQ(f->btnClose->text(), QStringLiteral("关闭返回"));
        EXPECT_EQ(f->pnlToolbar->height(), 35);
        EXPECT_EQ(f->btnClose->cursor().shape(), Qt::PointingHandCursor);
        f->btnClose->click();
    });
    TFormTestToolBar form;
    EXPECT_EQ(form.exec(), TFormHelper::mrCancel);
}

TEST_F(BaseFormsFixture, ModuleWindowIgnoresEscAsATabAndClosesWithCancelAsAWindow)
{
    QWidget tabPage;
    tabPage.resize(800, 600);
    // On the heap because a module window frees itself on closing; the QPointer tells when that
    // has happened.
    QPointer<TFormTestChild> embedded = new TFormTestChild(&tabPage);
    tabPage.show();
    EXPECT_TRUE(embedded->IsMdiChild());
    EXPECT_TRUE(embedded->IsFirstActive);
    // Inside a tab Esc must do nothing, or a stray key would take the page away.
    SendKey(embedded, Qt::Key_Escape);
    EXPECT_TRUE(embedded->isVisible());

    // Closing frees a module window.
    embedded->close();
    // The deletion is only queued by close(). No event loop runs in the test body, so the queue
    // has to be worked off by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(embedded.isNull());

    QPointer<TFormTestChild> window = new TFormTestChild(&tabPage);
    // Turns the child into a window of its own, after which Esc does close it.
    window->SetFormAsSizeable_1000x600();
    EXPECT_FALSE(window->IsMdiChild());
    EXPECT_EQ(window->size(), QSize(1000, 600));
    // Centred across its parent: (800 - 1000) / 2 = -100. Both are 600 high, so the tops are
    // level.
    EXPECT_EQ(window->pos(), tabPage.mapToGlobal(QPoint(0, 0)) + QPoint(-100, 0));
    modaldriver::WhenShown<TFormTestChild>([](TFormTestChild* f) { SendKey(f, Qt::Key_Escape); });
    EXPECT_EQ(window->exec(), TFormHelper::mrCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(BaseFormsFixture, ModuleWindowWithoutParentIsPlacedOnTheWorkArea)
{
    auto* form = new TFormTestChild;
    form->SetFormAsSizeable(1200, 700);
    // Without a parent the work area counts: (1920 - 1200) / 2 = 360 and (1040 - 700) * 2 / 5 =
    // 136.
    EXPECT_EQ(form->pos(), QPoint(360, 136));
    // The window was neither closed nor given a parent, so nothing else would free it.
    delete form;
}

TEST_F(BaseFormsFixture, InventoryWindowComesBackOnItsLastVisiblePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    QWidget host;
    {
        auto* form = new TFormTestJxc(&host);
        host.show();
        // Leaves the window on its last page; closing it is what stores the page.
        form->PageControlDetails->setCurrentIndex(2);
        form->close();
    }
    {
        auto* form = new TFormTestJxc(&host);
        // The host is already visible, and Qt keeps a child added later hidden until it is shown
        // itself.
        form->show();
        EXPECT_EQ(form->PageControlDetails->currentIndex(), 2);
        form->close();
    }
    {
        // The remembered page's tab is hidden: the first visible page is shown.
        auto* form = new TFormTestJxc(&host);
        // The tabs are hidden before showing, because the page is chosen then. The stored page is
        // still 2, so its hidden tab forces the choice of the next best page.
        form->PageControlDetails->setTabVisible(0, false);
        form->PageControlDetails->setTabVisible(2, false);
        form->show();
        EXPECT_EQ(form->PageControlDetails->currentIndex(), 1);
        form->close();
    }
    // Frees the closed windows while their host still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TApplicationHelper::SetExeName(QString());
}

TEST(BaseAppFormTest, NeverMaximisesMinimisesAndBringsTheMainWindowBack)
{
    QWidget mainWindow;
    // A plain widget plays the main window, hidden at first so that its return can be seen.
    TBaseAppForm::SetMainWindowOverride(&mainWindow);
    {
        auto* owner = new QWidget;
        QPointer<TFormTestCalc> calc = new TFormTestCalc(owner);
        // The owner is not made the Qt parent, so the window stands on its own; ownership is kept
        // up in another way, as the deletion at the end shows.
        EXPECT_EQ(calc->parentWidget(), nullptr);
        EXPECT_FALSE(calc->windowFlags() & Qt::WindowMaximizeButtonHint);
        calc->show();
        // Removing the button is not enough, since the state can also be set in code; that attempt
        // has to be undone. Minimising stays allowed.
        calc->setWindowState(Qt::WindowMaximized);
        EXPECT_FALSE(calc->windowState() & Qt::WindowMaximized);
        calc->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(calc->windowState() & Qt::WindowMinimized);

        EXPECT_FALSE(mainWindow.isVisible());
        calc->close();
        EXPECT_TRUE(mainWindow.isVisible());

        // The owner still frees it.
        delete owner;
        EXPECT_TRUE(calc.isNull());
    }
    // The override points to a local widget and must be cleared before that goes.
    TBaseAppForm::SetMainWindowOverride(nullptr);
}

TEST(KestDlgNoButtonTest, CallerIsTheOwnersWindow)
{
    QWidget owner;
    auto* inner = new QWidget(&owner);
    // The owner passed in is a control inside a window. The dialog reports the window around it as
    // its caller, with that window's handle, and reports none when it has no owner.
    TDlgTestNoButton dlg(inner);
    EXPECT_EQ(dlg.FCallerForm(), &owner);
    EXPECT_EQ(dlg.FCallerHandle(), quintptr(owner.winId()));
    TDlgTestNoButton orphan;
    EXPECT_EQ(orphan.FCallerForm(), nullptr);
}

TEST(KestDlgNoButtonTest, EscKeepsItOpenAndTheCloseBoxCancels)
{
    bool openAfterEsc = false;
    modaldriver::WhenShown<TDlgTestNoButton>([&](TDlgTestNoButton* d) {
        SendKey(d, Qt::Key_Escape);
        // Read before closing, since afterwards the dialog is hidden in any case. Unlike the OK
        // and Cancel dialogs, this one must ignore Esc and end only through its close box.
        openAfterEsc = d->isVisible();
        d->close();
    });
    TDlgTestNoButton dlg;
    EXPECT_EQ(dlg.exec(), TFormHelper::mrCancel);
    EXPECT_TRUE(openAfterEsc);
}

#include "BaseFormsTest.moc"
