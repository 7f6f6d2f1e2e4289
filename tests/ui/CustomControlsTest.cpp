/*
 * Exercises the custom widgets by feeding them Qt events, calling their setters and then reading
 * back geometry, text, palette and callbacks, mostly through the child widgets they expose as
 * fields. Small helpers stand in for the user: one posts a click straight into a widget, the other
 * spins the event loop until an object has deleted itself. Widgets with an asynchronous side, such
 * as the drop-down list and the timed hint panel, are waited for with a deadline, so a missing
 * callback shows up as a failed check and not as a hang. Child widgets made with new belong to a
 * form on the stack and go away with it.
 */
#include "ui/CustomControls.h"

#include "support/ScriptedUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "support/ServerClick.h"

namespace customcontrolstest_detail {

// Sends press and release straight to the widget, past the window system, so the widget need not
// be shown. sendEvent() returns only after the event is handled, which is why both events can live
// on the stack.
void Click(QWidget* AWidget)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, AWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(AWidget, &press);
    // After a release the left button no longer counts as held, hence NoButton for the state while
    // LeftButton is still the button that caused the event.
    QMouseEvent release(QEvent::MouseButtonRelease, at, AWidget->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

// Runs the event loop until the object is gone (a generous bound, not a timing check).
bool WaitDeleted(const QPointer<QObject>& AObject)
{
    QDeadlineTimer deadline(5000);
    while (AObject && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() does not carry out deleteLater() requests, so without this explicit
        // flush an object that deletes itself that way would survive until the deadline.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The guarded pointer turns null when the object is destroyed; running into the deadline
    // returns false.
    return AObject.isNull();
}

} // namespace customcontrolstest_detail

using namespace customcontrolstest_detail;

TEST(NoSkinLabelTest, KeepsItsOwnColourWhateverThePaletteSays)
{
    TNoSkinLabel label;
    label.setText(QStringLiteral("状态"));
    EXPECT_EQ(label.FontColor(), QColor(0, 128, 0));

    QPalette styled = label.palette();
    styled.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(styled);
    // grab() renders into a pixmap at once, so painting happens without showing the label. The
    // check after it expects the red set from outside to have been replaced by the label's own
    // colour.
    label.grab(); // paints
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 128, 0));

    label.SetFontColor(Qt::blue);
    label.grab();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST(KestLinkLabelTest, UnderlinesOnHoverAndOpensItsUrlOnlyWhenAsked)
{
    ScriptedUi ui;
    TKestLinkLabel link;
    link.setText(QStringLiteral("帮助"));
    link.resize(60, 20);
    link.SetUrl(QStringLiteral("http://127.0.0.1/help"));
    EXPECT_EQ(link.FontColor(), QColor(Qt::blue));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    int clicks = 0;
    QObject::connect(&link, &TKestLinkLabel::clicked, [&] { ++clicks; });

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.font().underline());
    link.setEnabled(false);
    // The same enter event is used again, now on a disabled label: hovering must not underline it.
    QApplication::sendEvent(&link, &enter);
    EXPECT_FALSE(link.font().underline());
    // A disabled widget ignores mouse presses, so the label has to be enabled again before the
    // clicks below can count.
    link.setEnabled(true);

    Click(&link);
    EXPECT_EQ(clicks, 1);
    // With automatic opening off, a click only emits the signal. The scripted UI records what
    // would be opened, so no browser starts.
    EXPECT_TRUE(ui.ShellOpened.isEmpty());

    link.SetUrlAutoOpen(true);
    Click(&link);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui.ShellOpened, QStringList({QStringLiteral("http://127.0.0.1/help")}));
}

TEST(ComboMemoTest, LaysOutMemoAndButton)
{
    TComboMemo cm;
    cm.resize(200, 60);
    cm.show(); // a hidden widget gets its resize event when shown
    // The button column is 20 wide at first: the memo gets 200 - 20 = 180 and the panel starts at
    // x = 180. The button keeps a 1 pixel margin inside the panel, giving 20 - 2 = 18 by 60 - 2 =
    // 58.
    EXPECT_EQ(cm.FMemo->geometry(), QRect(0, 0, 180, 60));
    EXPECT_EQ(cm.FPanel->geometry(), QRect(180, 0, 20, 60));
    EXPECT_EQ(cm.FButton->geometry(), QRect(1, 1, 18, 58));
    // The combo box stays hidden, yet it is still laid out over the full width with its lower edge
    // on the lower edge of the control.
    EXPECT_EQ(cm.FComboBox->y() + cm.FComboBox->height(), 60);
    EXPECT_EQ(cm.FComboBox->width(), 200);
    EXPECT_TRUE(cm.FComboBox->isHidden());

    cm.SetButtonWidth(30);
    EXPECT_EQ(cm.FMemo->width(), 170);
    EXPECT_EQ(cm.FPanel->geometry(), QRect(170, 0, 30, 60));

    // Hiding the button gives its column back to the memo, and a later resize must not reserve the
    // column again.
    cm.SetButtonVisible(false);
    EXPECT_EQ(cm.FMemo->geometry(), QRect(0, 0, 200, 60));
    EXPECT_TRUE(cm.FPanel->isHidden());
    cm.resize(300, 80);
    EXPECT_EQ(cm.FMemo->geometry(), QRect(0, 0, 300, 80));
}

TEST(ComboMemoTest, AChoiceReplacesTheTextAndNoChoiceKeepsIt)
{
    QWidget form;
    auto* cm = new TComboMemo(&form);
    cm->SetItems({QStringLiteral("易碎品"), QStringLiteral("文件")});
    cm->SetText(QStringLiteral("原文"));
    form.show();
    QObject* closedWith = nullptr;
    int closeUps = 0;
    cm->OnCloseUp = [&](QObject* ASender) {
        closedWith = ASender;
        ++closeUps;
    };

    // Closed without a choice (Esc): text kept, but selected.
    cm->DropDown();
    // Dropping down clears the choice, so an index of -1 at closing time means that nothing was
    // picked.
    EXPECT_EQ(cm->ItemIndex(), -1);
    EXPECT_TRUE(cm->FComboBox->isVisible());
    cm->FComboBox->hidePopup();
    // The close-up callback may arrive only through the event loop, so wait for it before looking
    // at the text and the selection.
    QDeadlineTimer deadline(5000);
    while (closeUps == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(closeUps, 1);
    // The callback receives the inner combo box as its sender, not the control around it.
    EXPECT_EQ(closedWith, cm->FComboBox);
    EXPECT_EQ(cm->Text(), QStringLiteral("原文"));
    EXPECT_EQ(cm->FMemo->textCursor().selectedText(), QStringLiteral("原文"));
    EXPECT_TRUE(cm->FComboBox->isHidden());

    // A choice replaces the text.
    cm->DropDown();
    cm->SetItemIndex(1);
    // Called directly, CloseUp() does its work before returning: text, selection and the count of
    // 2 are checked without running the event loop.
    cm->CloseUp();
    EXPECT_EQ(cm->Text(), QStringLiteral("文件"));
    EXPECT_EQ(cm->FMemo->textCursor().selectedText(), QStringLiteral("文件"));
    EXPECT_EQ(closeUps, 2);

    // A click on the button drops down only when allowed.
    cm->FComboBox->hidePopup();
    // Let whatever the closing list has left in the queue run out before the next part starts.
    QCoreApplication::processEvents();
    cm->SetButtonAllowDropDown(false);
    cm->SetItemIndex(0);
    cm->FButton->click();
    // An opened list would have reset the index to -1, as above, so the surviving 0 shows that the
    // click did not drop down.
    EXPECT_EQ(cm->ItemIndex(), 0);
    EXPECT_FALSE(cm->FComboBox->view()->isVisible());
}

// Through the window system, as a user's clicks arrive: the release of the
// click on ▼ reaches the list that its press opened.
TEST(ComboMemoTest, AClickOnTheButtonOpensTheListAndAClickOnAnItemChoosesIt)
{
    QWidget form;
    form.resize(320, 240);
    auto* cm = new TComboMemo(&form);
    cm->setGeometry(10, 10, 185, 50);
    cm->SetItems({QString(), QStringLiteral("衣服"), QStringLiteral("书本")});
    cm->SetText(QStringLiteral("原文"));
    int closeUps = 0;
    cm->OnCloseUp = [&closeUps](QObject*) { ++closeUps; };
    form.show();
    // Clicks sent through the window system need a window that is really on screen, so stop here
    // if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    serverclick::Click(cm->FButton, cm->FButton->rect().center());
    QAbstractItemView* list = cm->FComboBox->view();
    ASSERT_TRUE(list->isVisible()) << "the list closed with the click that opened it";
    EXPECT_EQ(closeUps, 0);
    EXPECT_EQ(cm->Text(), QStringLiteral("原文"));

    // Row 0 is the empty item, so row 1 is the first one with text. The rectangle is in viewport
    // coordinates, and therefore the click goes to the viewport.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    ASSERT_TRUE(item.isValid());
    serverclick::Click(list->viewport(), item.center());
    QDeadlineTimer deadline(5000);
    while (closeUps == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(closeUps, 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(cm->Text(), QStringLiteral("衣服"));
    EXPECT_EQ(cm->FMemo->textCursor().selectedText(), QStringLiteral("衣服"));
}

TEST(ComboMemoTest, TextLinesItemsAndGlyphs)
{
    TComboMemo cm;
    cm.SetText(QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(cm.Lines(), QStringList({QStringLiteral("第一行"), QStringLiteral("第二行")}));
    // Lines are joined by separators only: three lines, the last one empty, give two line breaks.
    // In the other direction an empty text gives an empty list, not a list with one empty line.
    cm.SetLines({QStringLiteral("a"), QStringLiteral("b"), QString()});
    EXPECT_EQ(cm.Text(), QStringLiteral("a\nb\n"));
    cm.SetText(QString());
    EXPECT_TRUE(cm.Lines().isEmpty());

    QObject tag;
    cm.AddItem(QStringLiteral("带对象"), &tag);
    EXPECT_EQ(cm.Items(), QStringList({QStringLiteral("带对象")}));
    // The object travels as a plain QObject pointer in the item's user data.
    EXPECT_EQ(cm.FComboBox->itemData(0).value<QObject*>(), &tag);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failed load returns false and leaves the glyph null.
    EXPECT_FALSE(cm.LoadButtonGlyphFromFile(dir.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_TRUE(cm.ButtonGlyph().isNull());
    EXPECT_FALSE(cm.LoadButtonGlyphFromRes(QStringLiteral("NoSuchPicture")));
    QPixmap picture(12, 10);
    picture.fill(Qt::green);
    const QString file = dir.filePath(QStringLiteral("glyph.png"));
    ASSERT_TRUE(picture.save(file));
    EXPECT_TRUE(cm.LoadButtonGlyphFromFile(file));
    EXPECT_FALSE(cm.ButtonGlyph().isNull());
    EXPECT_TRUE(cm.LoadButtonGlyphFromRes(QStringLiteral("HintPanel_Stop_BMP")));
}

TEST(DateHHMMPickerTest, DateTimeRoundTripsThroughDateHourAndMinute)
{
    QWidget owner;
    TDateHHMMPicker picker(&owner);
    EXPECT_EQ(picker.size(), QSize(228, 20));
    ASSERT_EQ(picker.FComboBoxHour->count(), 24);
    EXPECT_EQ(picker.FComboBoxHour->itemText(23), QStringLiteral("23时"));
    ASSERT_EQ(picker.FComboBoxMinute->count(), 60);
    EXPECT_EQ(picker.FComboBoxMinute->itemText(59), QStringLiteral("59分"));
    EXPECT_EQ(picker.DateFormat(), QStringLiteral("yyyy年 MM月 dd日"));

    // The whole part is the day and the fraction the time of day: 0.75 * 24 = 18, so hour index 18
    // and minute index 0. List indexes equal the hour and minute values.
    picker.SetDateTime(45000.75);
    EXPECT_EQ(picker.FDatePicker->date(), dtv::ToQDate(45000));
    EXPECT_EQ(picker.FComboBoxHour->currentIndex(), 18);
    EXPECT_EQ(picker.FComboBoxMinute->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 45000.75);

    // Seconds are dropped.
    picker.SetDateTime(dtv::EncodeDate(2024, 2, 29) + dtv::EncodeTime(9, 35, 40, 0));
    EXPECT_EQ(picker.FComboBoxHour->currentIndex(), 9);
    EXPECT_EQ(picker.FComboBoxMinute->currentIndex(), 35);
    // 9:35:40 comes back as 9:35, so the 40 seconds are cut off and not rounded up to minute 36.
    EXPECT_DOUBLE_EQ(picker.DateTime(), dtv::EncodeDate(2024, 2, 29) + 9.0 / 24 + 35.0 / 1440);

    QList<QObject*> senders;
    picker.OnDateTimeChange = [&](QObject* ASender) { senders << ASender; };
    picker.FDatePicker->setDate(QDate(2024, 3, 1));
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the signal is
    // raised by hand. Each change reports the inner control it came from.
    emit picker.FComboBoxMinute->activated(5);
    EXPECT_EQ(senders, QList<QObject*>({picker.FDatePicker, picker.FComboBoxMinute}));
}

TEST(FadeOutHintPanelTest, ShowsWithIconThenGoesAwayForGood)
{
    QWidget form;
    form.resize(400, 300);
    form.show();
    // The panel deletes itself when its time is up, so the test holds it through a guarded
    // pointer.
    QPointer<TFadeOutHintPanel> panel = new TFadeOutHintPanel(&form);
    EXPECT_FALSE(panel->isVisible());
    panel->resize(300, 60);
    panel->ShowInformationText(QStringLiteral("保存成功"), 1500);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->HasIcon());
    // The icon area is as wide as the panel is high, here 60, and the text is aligned left beside
    // it.
    EXPECT_EQ(panel->FImage->width(), 60);
    EXPECT_EQ(panel->FLabel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(panel->Caption(), QStringLiteral("保存成功"));
    EXPECT_EQ(panel->FTimer->interval(), 1500);
    EXPECT_TRUE(panel->FTimer->isActive());

    // Let the time run out at once.
    panel->FTimer->start(0);
    // Restarting with 0 replaces the 1500 ms interval, so the timer fires as soon as WaitDeleted()
    // runs the event loop.
    EXPECT_TRUE(WaitDeleted(panel.data()));
}

TEST(FadeOutHintPanelTest, AnUnknownFlagShowsNoIconAndCentresTheText)
{
    QWidget form;
    auto* panel = new TFadeOutHintPanel(&form);
    panel->ShowHintText(QStringLiteral("提示"), 1500, 32);
    EXPECT_FALSE(panel->HasIcon());
    EXPECT_EQ(panel->FLabel->alignment(), Qt::AlignCenter);
    // Without an icon the image shrinks to a width of 1 instead of being hidden from the layout's
    // arithmetic.
    EXPECT_EQ(panel->FImage->width(), 1);
}

TEST(FadeOutHintPanelTest, CentredPlacementShrinksToTheBase)
{
    struct Case {
        QSize base;
        QSize request;
        QRect expected;
    };
    // A side that is larger than the base is cut to the base's side less 20, then centred. First
    // case: width 300 becomes 200 - 20 = 180, so x = 10 + (200 - 180) / 2 = 20, while height 50
    // fits and y = 20 + (100 - 50) / 2 = 45.
    const Case cases[] = {
        {QSize(200, 100), QSize(300, 50), QRect(10 + 10, 20 + 25, 180, 50)},
        {QSize(400, 100), QSize(300, 150), QRect(10 + 50, 20 + 10, 300, 80)},
        {QSize(400, 300), QSize(100, 60), QRect(10 + 150, 20 + 120, 100, 60)},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* base = new QWidget(&form);
        base->setGeometry(QRect(QPoint(10, 20), c.base));
        auto* panel = new TFadeOutHintPanel(nullptr);
        panel->SetPosition_Center(base, c.request.width(), c.request.height());
        // The panel starts without a parent and is put on the base's parent, which is why the
        // expected rectangles include the base's offset of (10, 20).
        EXPECT_EQ(panel->parentWidget(), &form);
        EXPECT_EQ(panel->geometry(), c.expected) << c.base.width() << "x" << c.base.height();
    }

    // A form as the base: the panel goes on it, 80 less of its height counts.
    QWidget form;
    form.resize(400, 380);
    auto* panel = new TFadeOutHintPanel(nullptr);
    panel->SetPosition_Center(&form, 100, 100);
    EXPECT_EQ(panel->parentWidget(), &form);
    // x = (400 - 100) / 2 = 150 and y = (380 - 80 - 100) / 2 = 100.
    EXPECT_EQ(panel->geometry(), QRect(150, 100, 100, 100));

    // A list whose columns are much narrower than itself centres over the columns.
    QWidget host;
    auto* list = new QTreeWidget(&host);
    list->setGeometry(0, 0, 900, 200);
    list->setColumnCount(2);
    list->header()->resizeSection(0, 300);
    list->header()->resizeSection(1, 300);
    auto* overList = new TFadeOutHintPanel(nullptr);
    overList->SetPosition_Center(list, 300, 70);
    // The header's own length is used, not the sum of the widths set above, because a tree's
    // header stretches its last section by default.
    EXPECT_EQ(overList->x(), (list->header()->length() - 300) / 2);
}

TEST(FadeOutHintPanelTest, ClassShowsCoverTheMask)
{
    QWidget form;
    form.resize(500, 400);
    auto* mask = new QWidget(&form);
    mask->setGeometry(10, 10, 200, 100);

    TFadeOutHintPanel* centred = TFadeOutHintPanel::T_ShowPanel(mask, 100, 40, 1500, QStringLiteral("甲"));
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->parentWidget(), &form);
    // Centred over the mask, in the form's coordinates: x = 10 + (200 - 100) / 2 = 60 and y = 10 +
    // (100 - 40) / 2 = 40.
    EXPECT_EQ(centred->geometry(), QRect(60, 40, 100, 40));
    EXPECT_FALSE(centred->HasIcon());
    EXPECT_EQ(centred->Caption(), QStringLiteral("甲"));

    TFadeOutHintPanel* same = TFadeOutHintPanel::T_ShowPanel(mask, QStringLiteral("乙"), 1500);
    EXPECT_EQ(same->geometry(), mask->geometry());

    TFadeOutHintPanel* full = TFadeOutHintPanel::T_ShowPanel_Full(mask, QStringLiteral("丙"), 1500);
    EXPECT_EQ(full->parentWidget(), &form);
    // The full variant takes the mask's size but sits at the origin of the form, not at the mask's
    // (10, 10).
    EXPECT_EQ(full->geometry(), QRect(0, 0, 200, 100));

    // Without a mask there is nothing to cover, and both calls return null instead of a panel.
    EXPECT_EQ(TFadeOutHintPanel::T_ShowPanel(nullptr, QStringLiteral("x"), 1500), nullptr);
    EXPECT_EQ(TFadeOutHintPanel::T_ShowPanel_Full(nullptr, QStringLiteral("x"), 1500), nullptr);
}
