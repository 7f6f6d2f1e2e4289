/*
 * Drives the block editing bar on a real bill panel and checks what reaches the block, its field,
 * the disk and the user. The fixture puts the panel and the bar in one host window and ties them
 * together; making a block active on the sheet is what shows, fills and places the bar. The tests
 * then use the bar's controls or send mouse and key events, and read the result back from the
 * sheet. Messages and file dialogs are recorded by ScriptedUi, whose answers are queued before the
 * step that asks for them, and the properties dialog is handled by a callback registered before it
 * opens. Input through the window system needs the second fixture, which also shows the host.
 */
#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgBlockStyles.h"
#include "bill/screens/FrameBlockEditer.h"

#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "ui/CustomControls.h"
#include "utils/system/xRes.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/PasteGuard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace blockeditertest_detail {

// Tests address the blocks by their position in the config text: 0 text, 1 money, 2 picture, 3 a
// low text block, 4 a tall text block. A new line belongs at the end of that text, or the indexes
// in the tests shift.
struct EditerFixture : ::testing::Test {
    EditerFixture()
    {
        // Pixel positions below depend on the resolution, so it is fixed before the panel gets its
        // size in millimetres: 127 mm at 96 dots per inch is 127 / 25.4 * 96 = 480 pixels.
        TMyUtil::SetScreenPPIOverride(96);
        host.resize(900, 520);
        panel = new TBillPanel(&host);
        panel->SetPaperWidthMM(230);
        panel->SetPaperHeightMM(127);
        panel->Sheet().Fields.CreateFields_ByIniText(TxRes::ReadStringsFromRes("Bill_Fields_1001", "RES"));
        // The first block asks for a font that does not exist and for size 13, which gives the
        // font test something to fall back from. The last two blocks nearly reach the paper's
        // lower edge at 480: 460 + 20 = 480 and 8 + 470 = 478.
        panel->Sheet().SetBlocksConfig_WhenStart(
            QStringLiteral("[Kind=Text][Name=收件人姓名][Left=40][Top=200][Width=120][Height=20][FontName="
                           "不存在的字体][FontSize=13]\r\n"
                           "[Kind=Money][Name=保价金额][Left=40][Top=120][Width=120][Height=20]\r\n"
                           "[Kind=Image][Left=300][Top=200][Width=60][Height=60]\r\n"
                           "[Kind=Text][Name=寄件人姓名][Left=300][Top=460][Width=120][Height=20]\r\n"
                           "[Kind=Text][Name=备注][Left=300][Top=8][Width=120][Height=470]\r\n"));
        // Panel and bar are children of the host, which deletes them; the raw pointers here own
        // nothing.
        editer = new TFrameBlockEditer(&host);
        editer->SetBillPanel(panel);
    }
    // The override is global to the process, so it is taken back for the tests that follow. This
    // body runs before the members are destroyed, so the widgets still exist at that moment.
    ~EditerFixture() override { TMyUtil::SetScreenPPIOverride(0); }
    TBlock* Block(int i) { return panel->Sheet().Blocks[i]; }
    // Goes through the sheet and not through the bar, so a test that sees the bar change also
    // proves that the bar follows the sheet's active block.
    void Activate(int i) { panel->Sheet().SetActiveBlock(Block(i)); }

    // Declared before the host, so it is built first and destroyed last and is there for as long
    // as the widgets are.
    ScriptedUi ui;
    QWidget host;
    TBillPanel* panel = nullptr;
    TFrameBlockEditer* editer = nullptr;
};

} // namespace blockeditertest_detail

using namespace blockeditertest_detail;

TEST_F(EditerFixture, ShowsTheBlocksNameFontAndItsEditor)
{
    Activate(0);
    EXPECT_FALSE(editer->isHidden());
    EXPECT_EQ(editer->lblBlockName->text(), QStringLiteral("【收件人姓名】"));
    EXPECT_EQ(editer->VisibleEditor(), editer->pnlMemo);
    EXPECT_FALSE(editer->pnlFontStyle->isHidden());
    // The block's config line asked for another font and for 13; the lists show 宋体 and 10 instead.
    EXPECT_EQ(editer->cboFontName->currentText(), QStringLiteral("宋体"));
    EXPECT_EQ(editer->cboFontSize->currentText(), QStringLiteral("10"));

    // Typing into the memo fills the field; the same block again rebuilds nothing.
    editer->cbmMain->FMemo->setPlainText(QStringLiteral("张三"));
    // The cast is unchecked. It holds because the config text makes block 0 a text block, which
    // carries a field.
    auto* text = static_cast<TDataBlock*>(Block(0));
    EXPECT_EQ(text->FField->AsString(), QStringLiteral("张三"));
    // The "x" is a marker: had DoShow filled the bar again for the same block, the block's name
    // would have replaced it.
    editer->lblBlockName->setText(QStringLiteral("x"));
    editer->DoShow();
    EXPECT_EQ(editer->lblBlockName->text(), QStringLiteral("x"));

    Activate(1);
    EXPECT_EQ(editer->VisibleEditor(), editer->pnlMoney);
    EXPECT_EQ(editer->lblMoney->text(), QStringLiteral("保价金额："));
    editer->EditMoney->setText(QStringLiteral("88")); // filled, not typed: no write
    EXPECT_EQ(static_cast<TDataBlock*>(Block(1))->FField->AsString(), QString());

    // The picture block has no name in its config line, so the label shows the name of its kind,
    // and the font controls go away because it has no text to style.
    Activate(2);
    EXPECT_EQ(editer->lblBlockName->text(), QStringLiteral("【图片】"));
    EXPECT_EQ(editer->VisibleEditor(), editer->pnlImage);
    EXPECT_TRUE(editer->pnlFontStyle->isHidden());

    panel->Sheet().SetActiveBlock(nullptr);
    EXPECT_TRUE(editer->isHidden());
}

TEST_F(EditerFixture, CellMenuAndMoneyFormats)
{
    Activate(0);
    // A gap is set first so that the zero expected below can only come from choosing no cells.
    // That choice clears the count and the gap together.
    Block(0)->Styles().SetCellSpaceMM(3);
    editer->BuildCellsMenu();
    EXPECT_TRUE(editer->mnuCurrency->menuAction()->isVisible() == false);
    editer->mnuCellCount->actions().at(0)->trigger();
    EXPECT_EQ(Block(0)->Styles().CellCount(), 0);
    EXPECT_DOUBLE_EQ(Block(0)->Styles().CellSpaceMM(), 0);
    // In this menu the position equals the count: entry 0 means no cells and entry 7 means seven.
    editer->mnuCellCount->actions().at(7)->trigger();
    EXPECT_EQ(Block(0)->Styles().CellCount(), 7);
    // The check marks are read after building the menu again, since that is when they are set from
    // the block. The gap is still 0 from the first choice, so entry 0 is the one ticked there.
    editer->BuildCellsMenu();
    EXPECT_TRUE(editer->mnuCellCount->actions().at(7)->isChecked());
    EXPECT_TRUE(editer->mnuCellSpace->actions().at(0)->isChecked());
    // "自定义..." of either menu opens the properties, where any count is typed.
    QStringList opened;
    for (QMenu* menu : {editer->mnuCellCount, editer->mnuCellSpace}) {
        // Registered before the trigger, because the dialog has to be closed from within while the
        // trigger is still running. Both rounds read 7, the count chosen above, which shows that
        // the dialog was filled from the block.
        modaldriver::WhenShown<TDlgBlockStyles>([&opened](TDlgBlockStyles* d) {
            opened << d->EditCellCount2->text();
            d->reject();
        });
        // Checked with ASSERT because the next line triggers this entry; another one would change
        // the block and open no dialog for the callback.
        ASSERT_EQ(menu->actions().last()->text(), QStringLiteral("自定义..."));
        menu->actions().last()->trigger();
    }
    EXPECT_EQ(opened, QStringList({QStringLiteral("7"), QStringLiteral("7")}));

    Activate(1);
    auto* money = static_cast<TTextBlock_Money*>(Block(1));
    // The menu depends on the active block, so it is built again after the switch: currency and
    // format entries belong to the money block, while the text block above had the currency menu
    // hidden.
    editer->BuildCellsMenu();
    ASSERT_EQ(editer->mnuMoneyFormat->actions().size(), 6);
    EXPECT_TRUE(
        editer->mnuMoneyFormat->actions().at(0)->text().endsWith(QStringLiteral(" ------------ 1234")));
    ASSERT_EQ(editer->mnuCurrency->actions().size(), 10);
    editer->mnuCurrency->actions().at(2)->trigger();
    EXPECT_EQ(money->CurrencySign(), QStringLiteral("$"));
    EXPECT_EQ(editer->EditMoney->text(), QStringLiteral("1234")); // an empty field gets an example
}

TEST_F(EditerFixture, PictureUpTo500KB)
{
    Activate(2);
    QTemporaryDir dir;
    // Makes a file of an exact size and returns its path. The QFile is closed and flushed when the
    // lambda ends, so all the bytes are on disk before the picture is loaded. The content is no
    // real image, so only the size decides here.
    auto write = [&dir](const QString& AName, int ASize) {
        QFile f(dir.filePath(AName));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(ASize, 'x'));
        return f.fileName();
    };
    auto* img = static_cast<TGraphicBlock_Image*>(Block(2));
    // The limit is inclusive: 500 * 1024 = 512000 bytes are taken, and one byte more is refused.
    EXPECT_TRUE(editer->LoadPictureFile(write(QStringLiteral("a.png"), 512000)));
    EXPECT_EQ(img->FStream.size(), 512000);
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_FALSE(editer->LoadPictureFile(write(QStringLiteral("b.png"), 512001)));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("图片过大，图片文件不能超过500KB"));
    EXPECT_EQ(ui.Messages.at(0).Caption, QString());
    // A refused file leaves the block with the picture it had, here the 512000 bytes of the first
    // file.
    EXPECT_EQ(img->FStream.size(), 512000);
    editer->btnClearImage->click();
    EXPECT_TRUE(img->FStream.isEmpty());
}

// "导出图片" saves the picture where the user chooses, byte for byte; with
// no picture it says so.
TEST_F(EditerFixture, PictureIsExportedAsItsOwnFile)
{
    Activate(2);
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("in.png"))));
    ASSERT_TRUE(editer->LoadPictureFile(dir.filePath(QStringLiteral("in.png"))));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    // The path has to be queued before the click, because the save dialog is answered inside it.
    ui.PathAnswers.enqueue(out);
    editer->btnExportImage->click();
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Title, QStringLiteral("导出图片"));
    EXPECT_EQ(ui.Dialogs[0].FileName, QStringLiteral("图片.png"));
    QFile saved(out);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Compares the file with the bytes kept in the block, not with a decoded image, so a picture
    // encoded anew on export would be noticed.
    EXPECT_EQ(saved.readAll(), static_cast<TGraphicBlock_Image*>(Block(2))->FStream);
    saved.close();
    EXPECT_TRUE(ui.Messages.isEmpty());

    // On a full disk the file exported before stays whole, and the user is told.
    const QByteArray older("an older export");
    // WriteOnly empties the file, so the export from above is gone and the older text is all that
    // can be found later.
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(older);
    saved.close();
    ui.PathAnswers.enqueue(out);
    {
        // The limit covers the click only and ends with the scope, before the file is read back. A
        // PNG needs 33 bytes for its signature and header chunk alone, so the export cannot
        // complete under a limit of 16.
        filesizelimit::FileSizeLimit full(16);
        editer->btnExportImage->click();
    }
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), older);
    saved.close();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("图片没有保存：")));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("磁盘空间不足")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(ui.Messages[0].Text.endsWith(QStringLiteral("原来的文件保持不变。")));
    // Hidden files are listed too, so a half-written temporary file left beside the target would
    // show up, even under a name that starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("in.png"), QStringLiteral("out.png")}));
    // Both records are emptied so that the counts below belong to the last step alone.
    ui.Messages.clear();
    ui.Dialogs.clear();

    // No picture: no file is asked for.
    editer->btnClearImage->click();
    editer->btnExportImage->click();
    EXPECT_EQ(ui.Dialogs.size(), 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("没有图片，请先选择图片！"));
}

TEST_F(EditerFixture, DeleteAsksAndCopyCentresOnThePanel)
{
    Activate(0);
    // The copy becomes the active block, which matters further down: the delete button then acts
    // on the copy and not on block 0.
    TBlock* copy = editer->CopyActiveBlock();
    ASSERT_TRUE(copy);
    EXPECT_EQ(panel->Sheet().Blocks.Count(), 6);
    EXPECT_EQ(panel->Sheet().ActiveBlock(), copy);
    // The copy keeps its size of 120 by 20 and is centred with whole-number division; in a panel
    // 480 pixels high its top is (480 - 20) / 2 = 230.
    EXPECT_EQ(copy->Bounds(), QRect((panel->width() - 120) / 2, (panel->height() - 20) / 2, 120, 20));
    // The copy points to the same field object, so original and copy show the same text.
    EXPECT_EQ(static_cast<TDataBlock*>(copy)->FField, static_cast<TDataBlock*>(Block(0))->FField);
    EXPECT_EQ(editer->lblBlockName->text(), QStringLiteral("【收件人姓名】"));

    ui.MessageAnswers.enqueue(7); // No
    editer->btnHideBlock->click();
    EXPECT_EQ(panel->Sheet().Blocks.Count(), 6);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Text, QStringLiteral("\r\n真的要删除吗？"));
    // 6 is Yes. Only now does the count drop from 6 to 5, and with no block active the bar hides.
    ui.MessageAnswers.enqueue(6);
    editer->btnHideBlock->click();
    EXPECT_EQ(panel->Sheet().Blocks.Count(), 5);
    EXPECT_EQ(panel->Sheet().ActiveBlock(), nullptr);
    EXPECT_TRUE(editer->isHidden());
}

TEST_F(EditerFixture, ResizeHelpOffersOkAndCancel)
{
    Activate(0);
    editer->btnResize->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.at(0).Caption, QStringLiteral("微调说明"));
    EXPECT_TRUE(ui.Messages.at(0).Text.startsWith(QStringLiteral("微调说明")));
    // The two flags are combined into one value, so the comparison fails if either is missing or
    // another one is added.
    EXPECT_EQ(ui.Messages.at(0).Flags, MsgFlags::IconInformation | MsgFlags::OKCancel);
}

TEST_F(EditerFixture, BarSitsBelowAboveOrInsideTheBlock)
{
    // The bounds are set before the blocks are activated, because activation is what places the
    // bar. Block 3 then ends at 450 + 20 = 470, leaving 10 pixels of the paper's 480 below it;
    // block 4 runs from 8 to 468, with little room on either side.
    Block(3)->SetBounds(QRect(300, 450, 120, 20));
    Block(4)->SetBounds(QRect(300, 8, 120, 460));
    Activate(0); // room below
    const QRect h0 = panel->DragMan().BlocksOutRect();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the first free
    // row below the frame is one further.
    EXPECT_EQ(editer->y(), h0.bottom() + 1);
    EXPECT_EQ(editer->x(), h0.left());
    EXPECT_GE(editer->width(), 322);

    Activate(3); // near the bottom: above the block
    const QRect h3 = panel->DragMan().BlocksOutRect();
    EXPECT_EQ(editer->y(), h3.top() - editer->height());

    Activate(4); // no room below nor above: over the block's lower edge
    // The bar's lower edge meets the block's lower edge: 8 + 460 = 468, less the bar's own height.
    EXPECT_EQ(editer->y(), Block(4)->Top() + Block(4)->Height() - editer->height());
}

// A block dragged with the mouse takes the bar along, so the bar never
// covers the block's text.
TEST_F(EditerFixture, TheBarFollowsABlockDraggedWithTheMouse)
{
    Activate(0);
    // Sends the event straight to the panel, so this works without showing the window. Each event
    // carries the position both in the panel and on the screen.
    const auto send = [this](QEvent::Type AType, QPoint APos, Qt::MouseButtons AButtons) {
        QMouseEvent e(AType, APos, panel->mapToGlobal(APos), Qt::LeftButton, AButtons, Qt::NoModifier);
        QApplication::sendEvent(panel, &e);
    };
    // The press at (50, 210) lies inside block 0, which covers 40 to 160 across and 200 to 220
    // down.
    send(QEvent::MouseButtonPress, {50, 210}, Qt::LeftButton);
    send(QEvent::MouseMove, {90, 250}, Qt::LeftButton);
    send(QEvent::MouseMove, {130, 300}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {130, 300}, Qt::NoButton);
    // Asks only that the block has moved, not by how much. Without this check the positions below
    // would also hold for a drag that did nothing.
    ASSERT_NE(Block(0)->Bounds().topLeft(), QPoint(40, 200));
    const QRect h = panel->DragMan().BlocksOutRect();
    EXPECT_TRUE(h.contains(Block(0)->Bounds())); // the frame came along
    EXPECT_EQ(editer->x(), h.left());
    EXPECT_EQ(editer->y(), h.bottom() + 1);
    EXPECT_FALSE(editer->geometry().intersects(Block(0)->Bounds()));
}

// A click on a block hands the keyboard to its editor: what the user types
// next lands in the block's field.
TEST_F(EditerFixture, ClickingABlockLetsTheUserTypeIntoIt)
{
    host.show();
    const auto click = [this](QPoint APos) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The last but one argument is the state after the event, so a release reports no
            // button as held.
            QMouseEvent e(t, APos, panel->mapToGlobal(APos), Qt::LeftButton,
                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &e);
        }
    };
    const auto type = [this](const QString& AText) {
        // Each character goes to the widget that has the host's focus at that moment, as real
        // typing would. host.focusWidget() gives it even when the window system has not made the
        // window active.
        for (const QChar c : AText) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(host.focusWidget(), &k);
        }
    };
    auto* name = static_cast<TDataBlock*>(Block(0));
    // Set on the field before the click, so the editor has to fetch it. With the caret at the
    // start the result would be 三张.
    name->FField->SetAsString(QStringLiteral("张"));
    click({50, 210});
    EXPECT_EQ(panel->Sheet().ActiveBlock(), Block(0));
    ASSERT_EQ(host.focusWidget(), editer->cbmMain->FMemo);
    type(QStringLiteral("三"));
    EXPECT_EQ(name->FField->AsString(), QStringLiteral("张三")); // the caret was at the end

    // The money block's text is selected, so typing replaces it.
    auto* money = static_cast<TDataBlock*>(Block(1));
    click({50, 130});
    ASSERT_EQ(host.focusWidget(), editer->EditMoney);
    // The first 6 replaces the selection and the second is added after it; a selection renewed
    // after each key would leave a single 6.
    type(QStringLiteral("66"));
    EXPECT_EQ(money->FField->AsString(), QStringLiteral("66"));
}

// A number block's value typed with letters was printed as 0 while the
// edit showed the letters; the page now prints what the edit shows, and
// leaving the edit names what is no number. A money block printed letters
// where its capitals belong without a word; leaving its edit names them.
TEST(BlockEditerNumbers, ANumberBlockPrintsWhatWasTypedAndNamesWhatIsNoNumber)
{
    struct Case {
        bool Money; // the money block (capitals), else the number block
        const char* Typed;
        const char* Printed;
        const char* Hint; // "" for none
    };
    // The texts are UTF-8 and are compared as such. 12.50 is a number and prints in its short
    // form, and the money format 201 spells 12.5 in capitals. With letters or a comma the text
    // prints as typed, and the hint names the field and the text.
    const Case cases[] = {
        {false, "12.50", "12.5", ""},
        {false, "12abc", "12abc", "箱数“12abc”不是数字，请重新输入。"},
        {false, "1,5", "1,5", "箱数“1,5”不是数字，请重新输入。"},
        {true, "12.5", "壹拾贰元伍角整", ""},
        {true, "12abc", "12abc", "保价金额“12abc”不是数字，请重新输入。"},
        {true, "1,5", "1,5", "保价金额“1,5”不是数字，请重新输入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A fresh record for each case, so a hint from the case before cannot be taken for this
        // one.
        ScriptedUi ui;
        TMyUtil::SetScreenPPIOverride(96);
        QWidget host;
        host.resize(600, 400);
        auto* panel = new TBillPanel(&host);
        panel->SetPaperWidthMM(230);
        panel->SetPaperHeightMM(127);
        panel->Sheet().SetBlocksConfig_WhenStart(c.Money
                ? QStringLiteral(
                    "[Kind=Money][Name=保价金额][FormatID=201][Left=40][Top=40][Width=160][Height=20]\r\n")
                : QStringLiteral("[Kind=Number][Name=箱数][Left=40][Top=40][Width=80][Height=20]\r\n"));
        auto* editer = new TFrameBlockEditer(&host);
        editer->SetBillPanel(panel);
        host.show();
        auto* block = static_cast<TDataBlock*>(panel->Sheet().Blocks[0]);
        panel->Sheet().SetActiveBlock(block);
        QLineEdit* edit = c.Money ? editer->EditMoney : editer->EditFloat;
        // Retype only enters the text; Enter finishes the entry, and that is when the hint about a
        // wrong number is due.
        typedkeys::Retype(edit, QString::fromUtf8(c.Typed));
        typedkeys::Enter(edit);
        EXPECT_EQ(block->GetOutputText().toStdString(), c.Printed);
        // last() must not be called on an empty list, so the case without a hint is turned into an
        // empty string first.
        EXPECT_EQ(ui.Hints.isEmpty() ? std::string() : ui.Hints.last().toStdString(), c.Hint);
        // No fixture does this here. The loop uses EXPECT throughout, so this line is reached even
        // when a case fails; an ASSERT above it would leave the function with the override still
        // set.
        TMyUtil::SetScreenPPIOverride(0);
    }
}

// Ctrl+V into the block's text with an empty clipboard (data of no format,
// as an unowned X11 clipboard gives) changes nothing and crashes nothing.
TEST_F(EditerFixture, PastingAnEmptyClipboardIntoTheMemoLeavesTheProgramRunning)
{
    // Has to come before the key event, as the guard is what the paste meets on its way to the
    // memo.
    TPasteGuard::Install();
    Activate(0);
    QPlainTextEdit* memo = editer->cbmMain->FMemo;
    memo->setPlainText(QStringLiteral("张三"));
    // The clipboard takes ownership of the object, so it is not deleted here. A new QMimeData
    // holds no format at all, which differs from holding an empty text.
    QApplication::clipboard()->setMimeData(new QMimeData);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(memo, &paste);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("张三"));
    EXPECT_EQ(static_cast<TDataBlock*>(Block(0))->FField->AsString(), QStringLiteral("张三"));
    // The clipboard is shared by the whole process, so later tests should not find this test's
    // data in it.
    QApplication::clipboard()->clear();
}

namespace blockeditertest_detail {

// Mouse input through the window system, as a user's arrives (popups and
// double clicks included); the widget's window must be shown.
QWindow* WindowOf(QWidget* AWidget)
{
    // The handle is null until the window has been created, which is why the host must be shown
    // first.
    return AWidget->window()->windowHandle();
}

// The QWindow versions of the QTest calls take positions in the window, while the tests think in
// positions inside a widget.
QPoint InWindow(QWidget* AWidget, QPoint APos)
{
    return AWidget->mapTo(AWidget->window(), APos);
}

void ClickAt(QWidget* AWidget, QPoint APos)
{
    // The pointer is moved first so that widgets see it enter and leave as they do with a real
    // mouse; the links' underline depends on that.
    QTest::mouseMove(WindowOf(AWidget), InWindow(AWidget, APos));
    QTest::mouseClick(WindowOf(AWidget), Qt::LeftButton, Qt::NoModifier, InWindow(AWidget, APos));
}

void Click(QWidget* AWidget)
{
    ClickAt(AWidget, AWidget->rect().center());
}

void DoubleClickAt(QWidget* AWidget, QPoint APos)
{
    QTest::mouseMove(WindowOf(AWidget), InWindow(AWidget, APos));
    QTest::mouseDClick(WindowOf(AWidget), Qt::LeftButton, Qt::NoModifier, InWindow(AWidget, APos));
}

// The base constructor has already built the blocks when the window appears. ASSERT cannot be used
// in a constructor, so the outcome is kept in a flag, and each test asserts it before sending any
// input.
struct ShownEditerFixture : EditerFixture {
    ShownEditerFixture()
    {
        host.show();
        exposed = QTest::qWaitForWindowExposed(&host);
    }
    bool exposed = false;
};

} // namespace blockeditertest_detail

// A double click on a block in the designer: a tick block ticks and unticks,
// other text blocks open the more-styles menu, a picture block asks for its
// picture.
TEST_F(ShownEditerFixture, DoubleClickingABlockRunsItsEditorsCommand)
{
    ASSERT_TRUE(exposed);
    auto* check = static_cast<TDataBlock*>(panel->Sheet().AddBlockAndCreateTempField(bkCheck));
    ASSERT_TRUE(check && check->FField);
    check->SetBounds(QRect(700, 100, 20, 20));
    Block(2)->SetBounds(QRect(460, 200, 60, 60)); // clear of the tall block over the middle
    const QPoint textAt = Block(0)->Bounds().center();
    const QPoint moneyAt = Block(1)->Bounds().center();
    const QPoint imageAt = Block(2)->Bounds().center();

    // Read and not assumed, so the checks below state only that each double click flips the tick
    // once. A flip on both clicks of the pair would leave it as it was.
    const bool ticked = check->FField->AsBoolean(); // a new tick block starts ticked
    DoubleClickAt(panel, check->Bounds().center());
    EXPECT_EQ(panel->Sheet().ActiveBlock(), check);
    EXPECT_EQ(editer->cbxMain->isChecked(), !ticked);
    EXPECT_EQ(check->FField->AsBoolean(), !ticked);
    EXPECT_FALSE(editer->PopupMenu_Cells->isVisible());
    DoubleClickAt(panel, check->Bounds().center());
    EXPECT_EQ(editer->cbxMain->isChecked(), ticked);
    EXPECT_EQ(check->FField->AsBoolean(), ticked);

    for (const QPoint at : {textAt, moneyAt}) {
        // With no active block the bar is hidden and cannot cover the next point, and the double
        // click has to make the block active as well as open the menu.
        panel->Sheet().SetActiveBlock(nullptr);
        DoubleClickAt(panel, at);
        EXPECT_TRUE(editer->PopupMenu_Cells->isVisible()) << at.x() << "," << at.y();
        EXPECT_TRUE(editer->mnuCellCount->menuAction()->isVisible());
        // An open popup takes the mouse input, so the next double click would go to the menu and
        // not to the panel.
        editer->PopupMenu_Cells->hide();
    }
    EXPECT_TRUE(ui.Dialogs.isEmpty());

    panel->Sheet().SetActiveBlock(nullptr);
    DoubleClickAt(panel, imageAt);
    EXPECT_EQ(panel->Sheet().ActiveBlock(), Block(2));
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Title, QStringLiteral("选择图片文件（要求小于500KB）"));
    EXPECT_FALSE(editer->PopupMenu_Cells->isVisible());
}

// "日期样式" and "金额符号样式" open the properties on their own page, "属性"
// on the first; the links underline only under the mouse.
TEST_F(ShownEditerFixture, FormatLinksOpenThePropertiesOnTheirOwnPage)
{
    ASSERT_TRUE(exposed);
    TBlock* date = panel->Sheet().AddBlockAndCreateTempField(bkDateTime);
    ASSERT_TRUE(date);
    date->SetBounds(QRect(600, 40, 150, 20));
    struct Case {
        TBlock* block;
        QWidget* command;
        QString page;
    };
    QString opened;
    const Case cases[] = {
        {date, editer->lblDateFormat, QStringLiteral("日期样式")},
        {Block(1), editer->lblMoneyFormat, QStringLiteral("金额符号样式")},
        {Block(1), editer->btnSetting, QStringLiteral(" 常规")},
    };
    // Each round first selects the block with a click, because the link or button to be clicked is
    // only visible while the bar shows that block's editor.
    for (const Case& c : cases) {
        ClickAt(panel, c.block->Bounds().center());
        ASSERT_EQ(panel->Sheet().ActiveBlock(), c.block);
        ASSERT_TRUE(c.command->isVisible());
        // Cleared so that a dialog which fails to open cannot pass with the page title of the
        // round before.
        opened.clear();
        modaldriver::WhenShown<TDlgBlockStyles>([&opened](TDlgBlockStyles* d) {
            opened = d->PageControl1->tabText(d->PageControl1->currentIndex());
            d->reject();
        });
        Click(c.command);
        EXPECT_EQ(opened, c.page);
    }

    // The last case left the money block active, so its label and link are both visible. The
    // pointer starts on the label, off the link, to give a known state before it enters and
    // leaves.
    auto* link = editer->lblMoneyFormat;
    QTest::mouseMove(WindowOf(link), InWindow(editer->lblMoney, editer->lblMoney->rect().center()));
    EXPECT_FALSE(link->font().underline());
    QTest::mouseMove(WindowOf(link), InWindow(link, link->rect().center()));
    EXPECT_TRUE(link->font().underline());
    QTest::mouseMove(WindowOf(link), InWindow(editer->lblMoney, editer->lblMoney->rect().center()));
    EXPECT_FALSE(link->font().underline());
}

// The date-time block's editor: a date with an hour list ("N时") and a
// minute list ("N分"); choosing from them sets the block's date-time.
TEST_F(ShownEditerFixture, DateTimeEditorTakesTheHourAndMinuteChosenFromItsLists)
{
    ASSERT_TRUE(exposed);
    auto* date = static_cast<TDataBlock*>(panel->Sheet().AddBlockAndCreateTempField(bkDateTime));
    ASSERT_TRUE(date && date->FField);
    date->SetBounds(QRect(600, 40, 150, 20));
    TDateTime when = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2026, 3, 5, 14, 7, 0, 0, when));
    // The value goes into the field before the block is clicked, so the editor shows it by reading
    // the field.
    date->FField->SetAsDateTime(when);

    ClickAt(panel, date->Bounds().center());
    ASSERT_EQ(editer->VisibleEditor(), editer->pnlDateTime);
    TDateHHMMPicker* picker = editer->dtpMain;
    ASSERT_TRUE(picker->FComboBoxHour->isVisible());
    EXPECT_EQ(picker->FDatePicker->date(), QDate(2026, 3, 5));
    EXPECT_EQ(picker->FComboBoxHour->currentText(), QStringLiteral("14时"));
    EXPECT_EQ(picker->FComboBoxMinute->currentText(), QStringLiteral("7分"));
    EXPECT_EQ(picker->FComboBoxHour->count(), 24);
    EXPECT_EQ(picker->FComboBoxMinute->count(), 60);

    // The hour and the minute typed into their lists.
    picker->FComboBoxHour->setFocus();
    QTest::keyClicks(picker->FComboBoxHour, QStringLiteral("9"));
    EXPECT_EQ(picker->FComboBoxHour->currentText(), QStringLiteral("9时"));
    picker->FComboBoxMinute->setFocus();
    // The two digits must count as one entry: stopping after the first would leave 3分.
    QTest::keyClicks(picker->FComboBoxMinute, QStringLiteral("30"));
    EXPECT_EQ(picker->FComboBoxMinute->currentText(), QStringLiteral("30分"));
    TDateTime expected = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2026, 3, 5, 9, 30, 0, 0, expected));
    // A TDateTime counts in days, so 1e-6 is about 0.09 seconds. That absorbs rounding, while a
    // wrong minute (about 0.0007 of a day) still fails.
    EXPECT_NEAR(date->FField->AsDateTime(), expected, 1e-6);

    // A day typed into the date part.
    picker->FDatePicker->setFocus();
    // With the day section selected the typed 20 replaces only the 5. Month and year must stay,
    // and so must the 9:30 chosen from the lists.
    picker->FDatePicker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker->FDatePicker, QStringLiteral("20"));
    ASSERT_TRUE(dtv::TryEncodeDateTime(2026, 3, 20, 9, 30, 0, 0, expected));
    EXPECT_NEAR(date->FField->AsDateTime(), expected, 1e-6);
}
