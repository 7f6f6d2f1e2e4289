/*
 * Checks the layout helpers on small forms built by hand: toolbar styles, button widths and
 * margins, the height of the detail area, whole form styles, and the helpers for browsers, tab
 * pages and actions. Each test builds its widgets, calls one helper and reads back the geometry,
 * visibility or state. Sizes that depend on text are worked out from the form's own font, so they
 * hold with any font. Most dialogs are not shown, so visibility is read from the hidden flag. The
 * tests share only the small builders and the fake browser at the top.
 */
#include "ui/LayoutUtils.h"

#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace layoututilstest_detail {

// A plain filled image; only its size matters, because the button width is worked out from it.
QIcon Glyph(int AWidth, int AHeight)
{
    QPixmap p(AWidth, AHeight);
    p.fill(Qt::red);
    return QIcon(p);
}

// Builds a button as the toolbar helpers expect it: the tag is a dynamic property, and the side
// and the use of margins are stored through TControlHelper. The parent owns the button.
QToolButton* SpeedButton(QWidget* AParent, const QString& ACaption, int ATag, TAlign AAlign = alLeft)
{
    auto* b = new QToolButton(AParent);
    b->setText(ACaption);
    b->setProperty("tag", ATag);
    b->setGeometry(0, 0, 50, 30);
    TControlHelper::SetAlignWithMargins(b, true);
    TControlHelper::SetAlign(b, AAlign);
    return b;
}

// Records what the helpers do with a browser. Busy and Document are plain switches, so a test can
// put the browser in the state that a helper asks about first.
class FakeBrowser : public QWidget, public IWebBrowserControl {
public:
    using QWidget::QWidget;
    void Navigate(const QString& AUrl) override { Urls << AUrl; }
    bool IsBusy() const override { return Busy; }
    void Stop() override { ++Stops; }
    bool HasDocument() const override { return Document; }
    void WriteDocument(const QString& AHtml) override { Written << AHtml; }
    void SetSilent(bool ASilent) override { Silent = ASilent; }

    QStringList Urls;
    QStringList Written;
    bool Busy = false;
    bool Document = false;
    bool Silent = false;
    int Stops = 0;
};

} // namespace layoututilstest_detail

using namespace layoututilstest_detail;

TEST(LayoutUtilsTest, ToolBarStylesShowButtonsByTheirTagDigits)
{
    // The digits of a positive tag name the styles that show the button: 1 for master, 2 for
    // detail, so 12 and 21 show in both. Zero and negative tags put no limit on it.
    struct Case {
        int tag;
        bool hiddenBefore;
        bool visibleAsMaster;
        bool visibleAsDetail;
    };
    const Case cases[] = {
        {0, false, true, true}, {-3, false, true, true}, {1, false, true, false}, {2, false, false, true},
        {12, false, true, true}, {21, false, true, true},
        {2, true, false, false}, // hidden buttons stay hidden
    };
    for (bool master : {true, false}) {
        // A fresh form for each style, because applying one style hides buttons, and hidden
        // buttons stay hidden.
        QDialog form;
        auto* panel = new QFrame(&form);
        panel->setFrameShape(QFrame::Box);
        // Buttons at any depth count.
        auto* inner = new QWidget(panel);
        QList<QToolButton*> buttons;
        for (const Case& c : cases) {
            QToolButton* b = SpeedButton(inner, QStringLiteral("按钮"), c.tag);
            b->setVisible(!c.hiddenBefore);
            buttons << b;
        }
        if (master)
            TLayoutUtils::SetToolBarAsMaster(panel);
        else
            TLayoutUtils::SetToolBarAsDetail(panel);
        EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(panel->height(), master ? 35 : 27);
        for (int i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "master=" << master << " case " << i);
            // The dialog is not shown, so isVisible() would be false for every button; isHidden()
            // tells whether the button itself was hidden.
            EXPECT_EQ(!buttons[i]->isHidden(), master ? cases[i].visibleAsMaster : cases[i].visibleAsDetail);
            EXPECT_EQ(buttons[i]->cursor().shape(), Qt::PointingHandCursor);
        }
    }
}

TEST(LayoutUtilsTest, ToolBarButtonsAreSizedToGlyphAndCaption)
{
    QDialog form;
    auto* panel = new QFrame(&form);
    // Measured with the form's font, so the expected widths fit whatever font the machine has.
    const int caption = QFontMetrics(form.font()).horizontalAdvance(QStringLiteral("刷新"));

    QToolButton* twoImages = SpeedButton(panel, QStringLiteral("刷新"), 0);
    // Twice as wide as high: this counts as two pictures side by side, and only one of them, 16
    // pixels, goes into the width.
    twoImages->setIcon(Glyph(32, 16));
    QToolButton* glyphOnly = SpeedButton(panel, QString(), 0);
    glyphOnly->setIcon(Glyph(20, 16));
    QToolButton* captionOnly = SpeedButton(panel, QStringLiteral("刷新"), 0);
    QToolButton* empty = SpeedButton(panel, QString(), 0);

    TLayoutUtils::SetToolBarAsMaster(panel);
    // One picture of 16, a gap of 6, the caption and 8 of padding.
    EXPECT_EQ(twoImages->width(), 16 + 6 + caption + 8);
    // 20 by 16 is not a double picture, so its full width counts. Without a caption the 8 of
    // padding falls away.
    EXPECT_EQ(glyphOnly->width(), 20 + 6);
    EXPECT_EQ(captionOnly->width(), caption + 8);
    // With neither picture nor caption the button shrinks to nothing.
    EXPECT_EQ(empty->width(), 0);
}

TEST(LayoutUtilsTest, ToolBarButtonMarginsFollowStyleSideAndCaption)
{
    // The margins are given as left, top, right, bottom. The style sets the top and bottom, 3 for
    // master and 1 for detail; the side and the caption set the left and right.
    struct Case {
        bool master;
        TAlign align;
        bool caption;
        QMargins expected;
    };
    const Case cases[] = {
        {true, alLeft, true, QMargins(2, 3, 2, 3)},
        {true, alLeft, false, QMargins(0, 3, 4, 3)},
        {true, alRight, true, QMargins(2, 3, 2, 3)},
        {true, alRight, false, QMargins(2, 3, 0, 3)},
        {false, alLeft, true, QMargins(2, 1, 2, 1)},
        {false, alRight, false, QMargins(2, 1, 0, 1)},
        // Neither left nor right: margins untouched.
        {true, alTop, true, QMargins(7, 7, 7, 7)},
    };
    for (const Case& c : cases) {
        QDialog form;
        auto* panel = new QFrame(&form);
        QToolButton* b = SpeedButton(panel, c.caption ? QStringLiteral("新增") : QString(), 0, c.align);
        // Starts from 7 on all sides, a value the styles do not use, so a margin that was set can
        // be told from one left alone.
        TControlHelper::SetMargins(b, QMargins(7, 7, 7, 7));
        if (c.master)
            TLayoutUtils::SetToolBarAsMaster(panel);
        else
            TLayoutUtils::SetToolBarAsDetail(panel);
        EXPECT_EQ(TControlHelper::GetMargins(b), c.expected) << "master=" << c.master << " align=" << c.align;
    }
}

TEST(LayoutUtilsTest, SetButtonsWidthSizesSpeedAndBitButtons)
{
    QDialog form;
    auto* panel = new QFrame(&form);
    const int caption = QFontMetrics(form.font()).horizontalAdvance(QStringLiteral("保存"));
    auto* speed = new QToolButton(panel);
    speed->setText(QStringLiteral("保存"));
    speed->setIcon(Glyph(16, 16));
    auto* bit = new QPushButton(QStringLiteral("保存"), panel);
    bit->setIcon(Glyph(16, 16));
    auto* plain = new QPushButton(QStringLiteral("保存"), panel);
    auto* label = new QLabel(QStringLiteral("保存"), panel);
    // A width of its own, to show that a label is passed over even though it has a text.
    label->resize(77, 20);

    TLayoutUtils::SetButtonsWidth(panel);
    // The padding is 10 here, against 8 in the toolbar styles.
    EXPECT_EQ(speed->width(), 16 + 6 + caption + 10);
    // A push button gets 6 more than a speed button with the same picture and caption.
    EXPECT_EQ(bit->width(), 16 + 6 + caption + 10 + 6);
    EXPECT_EQ(plain->width(), caption + 10 + 6);
    EXPECT_EQ(label->width(), 77);
}

TEST(LayoutUtilsTest, DetailHeightFollowsTheParentWithAMinimum)
{
    struct Case {
        int parentHeight;
        double rate;
        int expected;
    };
    // The height is the parent's height less 80, times the rate, and at least the given minimum:
    // (800 - 80) * 0.4 = 288 and (1000 - 80) * 0.4 = 368.
    const Case cases[] = {
        {600, 0.4, 220}, // round(520 * 0.4) = 208 is below the minimum
        {800, 0.4, 288},
        {1000, 0.4, 368},
    };
    for (const Case& c : cases) {
        QDialog form;
        form.resize(500, c.parentHeight);
        auto* details = new QFrame(&form);
        details->setObjectName(QStringLiteral("pnlDetails"));
        auto* pages = new QTabWidget(&form);
        pages->setObjectName(QStringLiteral("PageControlDetails"));
        pages->resize(100, 50);
        TLayoutUtils::UpdateDetailHeight(&form, 220, c.rate);
        EXPECT_EQ(details->height(), c.expected) << c.parentHeight;
        // When both names are present pnlDetails alone is resized, so the page control keeps its
        // 50.
        EXPECT_EQ(pages->height(), 50);
    }
    // Without pnlDetails the page control takes it; ties of the rounding go to even.
    QDialog form;
    form.resize(500, 85);
    auto* pages = new QTabWidget(&form);
    pages->setObjectName(QStringLiteral("PageControlDetails"));
    TLayoutUtils::UpdateDetailHeight(&form, 0, 0.5); // (85 - 80) * 0.5 = 2.5
    // 2.5 goes down to 2, while 3.5 below goes up to 4: halves go to the even neighbour. Rounding
    // halves up would give 3 here.
    EXPECT_EQ(pages->height(), 2);
    form.resize(500, 87); // 3.5
    TLayoutUtils::UpdateDetailHeight(&form, 0, 0.5);
    EXPECT_EQ(pages->height(), 4);
    // A null form is accepted and nothing happens.
    TLayoutUtils::UpdateDetailHeight(nullptr, 220, 0.4);
}

TEST(LayoutUtilsTest, InventoryFormStyleSetsAreasToolbarsAndDetailPages)
{
    QDialog form;
    form.resize(900, 600);
    auto* root = new QFrame(&form);
    root->setObjectName(QStringLiteral("layoutRoot"));
    root->setFrameShape(QFrame::Box);
    auto* left = new QFrame(root);
    left->setObjectName(QStringLiteral("layoutLeft"));
    left->setFrameShape(QFrame::Box);
    left->setGeometry(0, 0, 120, 400);
    TControlHelper::SetAlign(left, alLeft);
    auto* client = new QFrame(root);
    client->setObjectName(QStringLiteral("layoutClient"));
    auto* toolbar = new QFrame(client);
    toolbar->setObjectName(QStringLiteral("pnlToolbar"));
    toolbar->setGeometry(0, 0, 600, 50);
    TControlHelper::SetAlign(toolbar, alTop);
    auto* back = new QFrame(client);
    back->setObjectName(QStringLiteral("pnlBack"));
    back->setFrameShape(QFrame::Box);
    auto* pages = new QTabWidget(client);
    pages->setObjectName(QStringLiteral("PageControlDetails"));
    // Created without a parent; addTab() below hands it to the page control, which takes
    // ownership.
    auto* page = new QWidget;
    auto* label = new QLabel(QStringLiteral("说明"), page); // a QFrame, but no panel
    auto* pageBar = new QFrame(page);
    pageBar->setGeometry(0, 0, 300, 40);
    // A second panel lower on the same page, to show that only the upper one is treated as the
    // page's toolbar.
    auto* second = new QFrame(page);
    second->setGeometry(0, 50, 300, 40);
    pages->addTab(page, QStringLiteral("明细"));

    TLayoutUtils::SetFormStyle_Jxc(&form);
    EXPECT_EQ(root->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(TControlHelper::GetAlign(root), alClient);
    EXPECT_EQ(left->frameShape(), QFrame::NoFrame);
    // The left area is set to a width of 180, whatever it had before; here it was 120.
    EXPECT_EQ(left->width(), 180);
    EXPECT_EQ(TControlHelper::GetAlign(client), alClient);
    EXPECT_EQ(toolbar->height(), 35);
    EXPECT_EQ(back->height(), 35);
    EXPECT_EQ(back->frameShape(), QFrame::NoFrame);
    // The panel at the top of a detail page gets the detail height of 27, while the form's own
    // toolbar gets the master height of 35.
    EXPECT_EQ(pageBar->height(), 27);
    EXPECT_EQ(second->height(), 40);
    // QLabel derives from QFrame, so a search by type alone would take the label for a toolbar.
    EXPECT_NE(label->height(), 27);
    EXPECT_EQ(pages->property("HotTrackColor").value<QColor>(), QColor(240, 155, 20));
    // The same colour as the property above, in hex: 240 is f0, 155 is 9b and 20 is 14.
    EXPECT_TRUE(pages->styleSheet().contains(QStringLiteral("#f09b14")));
}

TEST(LayoutUtilsTest, WebHomeStyleMakesTheBrowserSilentClientAndNoDropTarget)
{
    QDialog form;
    auto* help = new QFrame(&form);
    help->setObjectName(QStringLiteral("pnlHelp"));
    help->setGeometry(0, 0, 120, 50);
    auto* browser = new FakeBrowser(&form);
    browser->setObjectName(QStringLiteral("wbMain"));
    // Turned on first, so that finding it off afterwards proves the style did it.
    browser->setAcceptDrops(true);

    TLayoutUtils::SetFormStyle_WebHome(&form);
    EXPECT_EQ(help->width(), 300);
    EXPECT_EQ(help->height(), 35);
    EXPECT_TRUE(browser->Silent);
    EXPECT_FALSE(browser->acceptDrops());
    EXPECT_EQ(TControlHelper::GetAlign(browser), alClient);
}

TEST(LayoutUtilsTest, WebBrowserHelperActsOnlyWhenItMakesSense)
{
    FakeBrowser b;
    TWebBrowserHelper::NavigateBlank(&b);
    TWebBrowserHelper::NavigateUrl(&b, QStringLiteral("http://127.0.0.1/home"));
    EXPECT_EQ(b.Urls, QStringList({QStringLiteral("about:blank"), QStringLiteral("http://127.0.0.1/home")}));

    TWebBrowserHelper::StopIfBusy(&b);
    // The browser is idle, so no stop is sent; only after Busy is set does the count go to 1.
    EXPECT_EQ(b.Stops, 0);
    b.Busy = true;
    TWebBrowserHelper::StopIfBusy(&b);
    EXPECT_EQ(b.Stops, 1);

    TWebBrowserHelper::WriteHtml(&b, QStringLiteral("<p>x</p>"));
    EXPECT_TRUE(b.Written.isEmpty());
    b.Document = true;
    TWebBrowserHelper::WriteHtml(&b, QStringLiteral("<p>x</p>"));
    // Holds one entry after two calls: the text written while there was no document was dropped,
    // not kept for later.
    EXPECT_EQ(b.Written, QStringList({QStringLiteral("<p>x</p>")}));

    // Any other widget is left alone.
    QWidget notABrowser;
    TWebBrowserHelper::NavigateBlank(&notABrowser);
    TWebBrowserHelper::WriteHtml(nullptr, QStringLiteral("x"));
}

TEST(RzPageControlHelperTest, CaptionsPagesAndVisibleTabs)
{
    QTabWidget pages;
    pages.addTab(new QWidget, QStringLiteral("商品"));
    pages.addTab(new QWidget, QStringLiteral("abcd"));
    pages.addTab(new QWidget, QStringLiteral("12345"));
    // Captions up to and including the limit get a blank on each side; "12345" is over four and
    // stays as it is.
    TRzPageControlHelper::PadShortCaptions(&pages, 4);
    EXPECT_EQ(pages.tabText(0), QStringLiteral(" 商品 "));
    EXPECT_EQ(pages.tabText(1), QStringLiteral(" abcd "));
    EXPECT_EQ(pages.tabText(2), QStringLiteral("12345"));

    QWidget* added = TRzPageControlHelper::AddTabSheet(&pages, QStringLiteral("新页"), false);
    // Passing false adds the page at the end without switching to it; passing true below makes the
    // new page current.
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(pages.indexOf(added), 3);
    QWidget* active = TRzPageControlHelper::AddTabSheet(&pages, QStringLiteral("当前"), true);
    EXPECT_EQ(pages.currentWidget(), active);
    EXPECT_EQ(TRzPageControlHelper::AddTabSheet(nullptr, QStringLiteral("x"), true), nullptr);

    EXPECT_EQ(TRzPageControlHelper::GetVisibleTabCount(&pages), 5);
    // Hides all tabs but the current one, which is the page added last, at index 4.
    TRzPageControlHelper::ShowActiveTabOnly(&pages);
    EXPECT_EQ(TRzPageControlHelper::GetVisibleTabCount(&pages), 1);
    EXPECT_TRUE(pages.isTabVisible(4));

    // Tabs 0 and 1 are still hidden, so the first visible one is now 2. The current page is set to
    // 4 first, so the helper has to move.
    pages.setTabVisible(2, true);
    pages.setCurrentIndex(4);
    TRzPageControlHelper::ActivateFirstVisiblePage(&pages);
    EXPECT_EQ(pages.currentIndex(), 2);

    // A QPointer turns null when its widget is deleted. Taking pages out of a QTabWidget does not
    // delete them, so an empty tab bar alone would not prove that they were freed.
    QPointer<QWidget> first = pages.widget(0);
    TRzPageControlHelper::FreeAllPages(&pages);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_TRUE(first.isNull());
}

TEST(RzPageControlHelperTest, FocusGoesToTheFirstUsableEditInTabOrder)
{
    QDialog form;
    auto* pages = new QTabWidget(&form);
    auto* page = new QWidget;
    auto* readOnly = new QLineEdit(page);
    readOnly->setReadOnly(true);
    auto* hidden = new QLineEdit(page);
    hidden->hide();
    auto* disabled = new QLineEdit(page);
    disabled->setEnabled(false);
    auto* button = new QPushButton(QStringLiteral("按钮"), page);
    auto* combo = new QComboBox(page);
    auto* last = new QLineEdit(page);
    pages->addTab(page, QStringLiteral("明细"));
    auto* emptyPage = new QWidget;
    new QPushButton(QStringLiteral("只有按钮"), emptyPage);
    pages->addTab(emptyPage, QStringLiteral("空"));
    // Shown so that the edits count as visible; otherwise every one of them would look hidden to a
    // check of real visibility.
    form.show();

    EXPECT_TRUE(TRzPageControlHelper::FocusFirstEditOnActivePage(pages));
    // The read-only, hidden and disabled edits and the button are passed over, and a combo box
    // counts as an edit. The form's focusWidget() is asked because it is set even when the window
    // is not the active one.
    EXPECT_EQ(form.focusWidget(), combo);

    // Tab order, not creation order, decides.
    QWidget::setTabOrder(last, readOnly);
    QWidget::setTabOrder(readOnly, hidden);
    QWidget::setTabOrder(hidden, disabled);
    QWidget::setTabOrder(disabled, button);
    QWidget::setTabOrder(button, combo);
    EXPECT_TRUE(TRzPageControlHelper::FocusFirstEditOnActivePage(pages));
    EXPECT_EQ(form.focusWidget(), last);

    pages->setCurrentIndex(1);
    EXPECT_FALSE(TRzPageControlHelper::FocusFirstEditOnActivePage(pages));
    // A page control with no pages has no current page, and the answer is simply false.
    QTabWidget none;
    EXPECT_FALSE(TRzPageControlHelper::FocusFirstEditOnActivePage(&none));
}

TEST(LayoutUtilsTest, ActionsAndButtonsRunFromAReference)
{
    QWidget form;
    auto* action = new QAction(QStringLiteral("修改"), &form);
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    auto* speed = new QToolButton(&form);
    int clicked = 0;
    QObject::connect(speed, &QToolButton::clicked, [&] { ++clicked; });
    auto* label = new QLabel(&form);

    // The caller passes a plain object. Execute finds out whether it is an action or a button,
    // runs it, and reports whether there was something to run; a label or null gives false.
    EXPECT_TRUE(TxActionAndButtons::Execute(action));
    EXPECT_TRUE(TxActionAndButtons::Execute(speed));
    EXPECT_FALSE(TxActionAndButtons::Execute(label));
    EXPECT_FALSE(TxActionAndButtons::Execute(nullptr));
    // One each, so the action and the button ran exactly once and the refused calls set off
    // neither.
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(clicked, 1);
}

TEST(LayoutUtilsTest, FriendImageOfAnUnknownKindFailsAndKeepsTheImage)
{
    // An unusual size, so an image replaced or cleared by the failed call would be noticed.
    QImage image(3, 4, QImage::Format_RGB32);
    EXPECT_FALSE(TResProcedure::GetFriendImage(7, image));
    EXPECT_EQ(image.size(), QSize(3, 4));
}
