/*
 * Exercises the steps before a bill is printed: picking a printer, copies, offsets and paper
 * direction, correcting the paper size and previewing the page. Printers come from a fake provider
 * that PrinterScope installs, while messages and folder questions are answered by ScriptedUi from
 * queues filled in advance. The dialogs are modal, so a callback registered with
 * modaldriver::WhenShown before exec or Show types, clicks and closes them. DialogFixture holds a
 * dialog built directly on a template, whereas SlipPrinterDbTest goes through the Show functions,
 * which find the template in the cache. Results are read from the database row and the options
 * file, and the last test compares the preview with a rasterised PDF of the same page.
 */
#include "bill/model/BillNames.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/DrawParams.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "utils/widgets/PrinterPropertyDialog.h"

#include "app/Options.h"
#include "bill/BillDbTest.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "support/TypedKeys.h"
#include "utils/system/IniFile.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/FormHelper.h"
#include "utils/widgets/xPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace slipprintertest_detail {

// Lists the names it was given, calls each printer portrait, and accepts lines to print without
// doing anything with them.
class FakePrinters final : public IPrinterProvider {
public:
    QStringList Names;
    QStringList PrinterNames() override { return Names; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// The provider is installed as a plain pointer to fake, so the scope has to outlive the dialogs
// that ask for printers. The destructor puts the former provider back, which lets scopes nest.
struct PrinterScope {
    explicit PrinterScope(QStringList ANames)
    {
        fake.Names = std::move(ANames);
        previous = TxPrinter::SetPrinterProvider(&fake);
    }
    ~PrinterScope() { TxPrinter::SetPrinterProvider(previous); }
    FakePrinters fake;
    IPrinterProvider* previous = nullptr;
};

// Finds an entry by its exact caption and returns null if there is none, so the caller has to
// check before triggering it.
QAction* MenuItem(QMenu* AMenu, const QString& ACaption)
{
    for (QAction* a : AMenu->actions())
        if (a->text() == ACaption)
            return a;
    return nullptr;
}

// A waybill on 230 × 127 mm paper with offsets 1.5 and -3, the values later checks expect when
// nothing was stored. ID 7 exists only in memory; tests that need a row replace it with the ID
// from an insert.
TBillTemplate MakeTemplate()
{
    TBillTemplate t;
    t.TemplateID = 7;
    t.BillID = 1001;
    t.TemplateName = QStringLiteral("中通快递单");
    t.PaperWidthMM = 230;
    t.PaperHeightMM = 127;
    t.Offset_Hor = 1.5;
    t.Offset_Ver = -3;
    return t;
}

// A printer dialog for an uncached template, not shown.
// The dialog stores the offsets on OK: its template has a row.
struct DialogFixture : billdbtest::BillDbTest {
    // Runs before SetUp, so the dialog is initialised while the template still has its made-up ID.
    // Init gets a pointer to tmpl, and SetUp later changes the ID in that same object.
    DialogFixture()
    {
        tmpl = MakeTemplate();
        dlg.Init(&tmpl, &bill);
    }
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it must be checked
        // here before the database is used.
        if (HasFatalFailure())
            return;
        TBillTemplate row = MakeTemplate();
        ASSERT_TRUE(row.DB_Insert()) << db.LastExceptionMessage.toStdString();
        // Points the dialog's template at the stored row, so the offsets saved on OK reach it.
        tmpl.TemplateID = row.TemplateID;
    }
    ScriptedUi ui;
    // Declared before dlg, so the fake printers are still installed while the dialog is destroyed.
    PrinterScope printers {{QStringLiteral("Brother"), QStringLiteral("EPSON LQ-630K")}};
    TBill bill {1001, QStringLiteral("快递单")};
    TBillTemplate tmpl;
    TDlgSelectSlipPrinter dlg;
};

} // namespace slipprintertest_detail

using namespace slipprintertest_detail;

TEST_F(DialogFixture, ShowsTemplateOffsetsPrintersAndHidesTheDirectionForWaybills)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("打印 - 中通快递单"));
    EXPECT_EQ(dlg.EditHorOffset->text(), QStringLiteral("1.5"));
    // A whole number is shown with one decimal: -3 becomes "-3.0".
    EXPECT_EQ(dlg.EditVerOffset->text(), QStringLiteral("-3.0"));
    // The two fake printers plus the PDF printer, which comes last.
    ASSERT_EQ(dlg.cboPrinter->count(), 3);
    // With no printer remembered for this kind, the first one is selected.
    EXPECT_EQ(dlg.cboPrinter->currentText(), QStringLiteral("Brother"));
    EXPECT_EQ(dlg.cboPrinter->itemText(2), TxPrinter::PdfPrinterName());
    EXPECT_EQ(dlg.lblPrinterStatus->text(), QStringLiteral("准备就绪"));
    EXPECT_TRUE(dlg.btnPdfFolder->isHidden());
    EXPECT_TRUE(dlg.btnPreview->isHidden()) << "no sheet, no preview";
    // The bill kind does not allow a choice of direction, so the group is hidden.
    EXPECT_TRUE(dlg.grpPaperEnter->isHidden());
    EXPECT_EQ(dlg.EditPrintCopies->value(), 1);

    // The kind's last printer wins over the first one.
    TDlgSelectSlipPrinter again;
    // Found regardless of case; the box then shows the spelling of the printer list.
    bill.LastPrinterName = QStringLiteral("epson lq-630k");
    bill.AllowSelectOrientation = true;
    // Orientation 1 is the vertical feed, so that button must be checked.
    tmpl.Orientation = 1;
    again.Init(&tmpl, &bill);
    EXPECT_EQ(again.cboPrinter->currentText(), QStringLiteral("EPSON LQ-630K"));
    EXPECT_FALSE(again.grpPaperEnter->isHidden());
    EXPECT_TRUE(again.rbPaperEnterIsVertical->isChecked());
}

TEST_F(DialogFixture, OffsetMenusStepTheEditAndMoveTheSample)
{
    struct Case {
        bool vertical;
        QString before;
        QString caption;
        QString after;
    };
    // Up and left subtract, down and right add, and the result is written with one decimal. An
    // empty field counts as 0, so 0.5 up gives -0.5.
    const Case cases[] = {
        {true, QStringLiteral("5.0"), QStringLiteral("向上移动 0.5 毫米"), QStringLiteral("4.5")},
        {true, QString(), QStringLiteral("向上移动 0.5 毫米"), QStringLiteral("-0.5")},
        {true, QStringLiteral("1.0"), QStringLiteral("向下移动 5.0 毫米"), QStringLiteral("6.0")},
        {false, QStringLiteral("0.0"), QStringLiteral("向左移动 2.0 毫米"), QStringLiteral("-2.0")},
        {false, QStringLiteral("-1.5"), QStringLiteral("向右移动 3.0 毫米"), QStringLiteral("1.5")},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = c.vertical ? dlg.EditVerOffset : dlg.EditHorOffset;
        edit->setText(c.before);
        QAction* item = MenuItem(c.vertical ? dlg.PopupMenuVer : dlg.PopupMenuHor, c.caption);
        // Without this check a changed caption would end in a null pointer at trigger().
        ASSERT_TRUE(item) << c.caption.toStdString();
        item->trigger();
        EXPECT_EQ(edit->text(), c.after) << c.caption.toStdString();
    }
    // The vertical menu lists five ups, a separator, five downs (12 entries in all + separator).
    EXPECT_EQ(dlg.PopupMenuVer->actions().size(), 13);
    // The horizontal menu starts with the largest step to the left.
    EXPECT_EQ(dlg.PopupMenuHor->actions().first()->text(), QStringLiteral("向左移动 5.0 毫米"));
    // The samples follow the last results, 6.0 down and 1.5 right: 20 + (20 * whole mm) div 10.
    EXPECT_EQ(dlg.frmOffset->pnlText->y(), 32);
    // The 1.5 mm count as 1: 20 + 20 div 10 = 22. For the 6.0 mm down it is 20 + 120 div 10 = 32.
    EXPECT_EQ(dlg.frmOffset->pnlText->x(), 22);
}

TEST(OffsetPad, ButtonsCutToHalfMillimetresThenStep)
{
    TFrameAdjustTextOffset pad;
    QLineEdit hor, ver;
    // The pad works on edits assigned from outside, so the test supplies two of its own and reads
    // the results there.
    pad.EditHorOffset = &hor;
    pad.EditVerOffset = &ver;
    pad.resize(180, 120);

    // 1.3 is cut to 1.0 before the step to the left, which gives 0.5 and not 0.8.
    pad.SetHorOffset(1.3);
    pad.btnLeft->click();
    EXPECT_EQ(hor.text(), QStringLiteral("0.5"));
    // 0.25 is cut to 0, then the step to the right gives 0.5.
    pad.SetHorOffset(0.25);
    pad.btnRight->click();
    EXPECT_EQ(hor.text(), QStringLiteral("0.5"));
    // The cut goes towards zero for negative values too: -1.3 becomes -1.0, and a step up makes it
    // -1.5.
    pad.SetVerOffset(-1.3);
    pad.btnUp->click();
    EXPECT_EQ(ver.text(), QStringLiteral("-1.5"));
    pad.btnDown->click();
    EXPECT_EQ(ver.text(), QStringLiteral("-1.0"));
    EXPECT_DOUBLE_EQ(pad.VerOffset(), -1.0);
    // About two pixels per millimetre, whole millimetres only.
    pad.SetVerOffset(-7.9);
    // -7.9 counts as -7, two pixels each, so the sample sits 14 above its resting place at 20.
    EXPECT_EQ(pad.pnlText->y(), 20 - 14);
    // 10.5 counts as 10: 20 + 20 = 40.
    EXPECT_EQ(TFrameAdjustTextOffset::SamplePos(10.5), 40);
}

TEST_F(DialogFixture, TooManyCopiesAskAndNoFallsBackToOneCopy)
{
    // One more than the ten copies that pass without a question, as the next test shows.
    dlg.EditPrintCopies->setValue(11);
    // Queued before the dialog runs, since the question comes up inside the click on OK.
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
        d->btnOK->click(); // asks, No: stays open with one copy
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->EditPrintCopies->value(), 1);
        d->btnOK->click();
    });
    ASSERT_EQ(dlg.exec(), TFormHelper::mrOk);
    // The second OK asks nothing, because the refused question set the copies back to 1.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("真的要一次性打印 11 份吗？"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("数量过多"));
    EXPECT_EQ(ui.Messages[0].Flags, 308);
    EXPECT_EQ(dlg.Copies(), 1);
}

TEST_F(DialogFixture, TenCopiesAskNothingAndBadOffsetsKeepTheDialogOpen)
{
    dlg.EditPrintCopies->setValue(10);
    dlg.EditVerOffset->setText(QStringLiteral("abc"));
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([this](TDlgSelectSlipPrinter* d) {
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.LastMessage(), QStringLiteral("上下偏移“abc”不是数字，请重新输入。"));
        // The refused text is left selected, so typing replaces it.
        EXPECT_EQ(d->EditVerOffset->selectedText(), QStringLiteral("abc"));
        d->EditVerOffset->setText(QStringLiteral("2"));
        d->btnOK->click();
    });
    ASSERT_EQ(dlg.exec(), TFormHelper::mrOk);
    // Only the offset was complained about; ten copies raise no question.
    EXPECT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(dlg.Copies(), 10);
}

// The printer dialog with its offsets and copies retyped and another printer
// picked, then cancelled by Esc or by Tab to 取消 and Enter: the template's
// offsets and the options file (the last printer) are as they were.
TEST_F(DialogFixture, ACancelledPrinterDialogStoresNothing)
{
    const QString optionsFile = TOptions_BillControls::OptionsIniFileName();
    // A missing file reads as an empty string, so the comparison also notices a file that was
    // newly created.
    const auto fileText = [&optionsFile] {
        QFile f(optionsFile);
        return (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()).toStdString();
    };
    bill.LastPrinterName = QStringLiteral("Brother");
    // Saved first, so the file already names a printer and a changed choice would show up in its
    // text.
    bill.SaveToIni();
    for (const bool byTab : {false, true}) {
        SCOPED_TRACE(byTab ? "Tab" : "Esc");
        const std::string before = fileText();
        TDlgSelectSlipPrinter shown;
        shown.Init(&tmpl, &bill);
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([byTab](TDlgSelectSlipPrinter* d) {
            typedkeys::Retype(d->EditPrintCopies, QStringLiteral("3"));
            typedkeys::Retype(d->EditVerOffset, QStringLiteral("9"));
            typedkeys::Retype(d->EditHorOffset, QStringLiteral("-4"));
            d->cboPrinter->setFocus();
            // The arrow key moves from the first printer to the second, so the cancelled dialog
            // really holds a different choice.
            typedkeys::Key(d->cboPrinter, Qt::Key_Down);
            ASSERT_EQ(d->cboPrinter->currentText(), QStringLiteral("EPSON LQ-630K"));
            if (!byTab) {
                typedkeys::Esc(d->focusWidget());
                return;
            }
            // Tab moves on from whatever has the focus. The limit of 30 keeps the loop from
            // running forever if 取消 is never reached.
            for (int n = 0; n < 30 && d->focusWidget() != d->btnCancel; ++n)
                typedkeys::Tab(d->focusWidget() ? d->focusWidget() : d);
            ASSERT_EQ(d->focusWidget(), d->btnCancel);
            typedkeys::Enter(d->btnCancel);
        });
        EXPECT_EQ(shown.exec(), TFormHelper::mrCancel);
        EXPECT_EQ(fileText(), before);
        // The bill in memory keeps its printer as well, not just the file.
        EXPECT_EQ(bill.LastPrinterName, QStringLiteral("Brother"));
        TBillTemplate row;
        // Read afresh from the database, so a change stored behind the in-memory template would be
        // noticed.
        ASSERT_TRUE(row.Load_ByTemplateID_IncludeBlobFields(tmpl.TemplateID));
        EXPECT_EQ(row.Offset_Ver, -3);
        EXPECT_EQ(row.Offset_Hor, 1.5);
    }
}

// Every number field of the printer dialog typed the way a user does, then
// 确定: what reads is what the print and the template take; what does not
// (a letter or a comma was dropped while typing, or read as 0) is named with
// what was typed and the dialog stays open, taking nothing.
TEST_F(DialogFixture, EachNumberFieldTakesWhatWasTypedOrSaysWhatItCouldNotRead)
{
    enum TField { VerOffset, HorOffset, Copies, FactWidth, FactHeight };
    struct Case {
        TField Field;
        const char* Typed;
        const char* Message; // "" when taken
        double Taken; // the offset, copies or correction afterwards
    };
    // A refused case expects the value from MakeTemplate: -3, 1.5, no correction (0), or one copy.
    // The bounds are inclusive: -127 is taken on paper 127 mm high, while 230.5 exceeds the width
    // of 230. "23O" ends in a letter, not a zero.
    const Case cases[] = {
        {VerOffset, "12abc", "上下偏移“12abc”不是数字，请重新输入。", -3},
        {VerOffset, "-2.25", "", -2.25},
        {HorOffset, "1,5", "左右偏移“1,5”不是数字，请重新输入。", 1.5},
        {HorOffset, "0.75", "", 0.75},
        // A scan in an offset, or any offset beyond the paper (230 × 127), is refused naming the bound.
        {VerOffset, "6901234567890",
            "上下偏移不正确！\r\n\r\n输入的是“6901234567890”，请输入-127到127之间的毫米数（负数表示上移）。",
            -3},
        {VerOffset, "-127", "", -127},
        {HorOffset, "230.5",
            "左右偏移不正确！\r\n\r\n输入的是“230.5”，请输入-230到230之间的毫米数（负数表示左移）。", 1.5},
        {Copies, "3份", "打印份数“3份”不是数字，请重新输入。", 1},
        {Copies, "0", "打印份数“0”超出范围，只能在1到10000之间，请重新输入。", 1},
        {Copies, "3", "", 3},
        {FactWidth, "23O", "修正宽度“23O”不是数字，请重新输入。", 0},
        {FactHeight, "1,5", "修正高度“1,5”不是数字，请重新输入。", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A fresh script for each case hides the fixture's own, so LastMessage() is empty when
        // nothing was refused.
        ScriptedUi ui;
        PrinterScope printers {{QStringLiteral("Brother")}};
        TBill bill {1001, QStringLiteral("快递单")};
        TBillTemplate tmpl = MakeTemplate();
        // The template is new for each case, but they share the row that SetUp inserted.
        tmpl.TemplateID = this->tmpl.TemplateID;
        const QString typed = QString::fromUtf8(c.Typed);
        bool stayedOpen = false;
        double taken = 0;
        // The two correction fields belong to the paper-size dialog, the other three to the
        // printer dialog.
        if (c.Field == FactWidth || c.Field == FactHeight) {
            modaldriver::WhenShown<TDlgBillPaperSize_NeedJpg>([&](TDlgBillPaperSize_NeedJpg* d) {
                typedkeys::Retype(c.Field == FactWidth ? d->EditFactWidth : d->EditFactHeight, typed);
                d->btnOK->click();
                // Noted right after OK, because the callback then cancels a dialog that refused,
                // so that the modal call can return.
                stayedOpen = d->isVisible();
                if (stayedOpen)
                    d->btnCancel->click();
            });
            TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, &tmpl);
            taken = c.Field == FactWidth ? tmpl.FactWidth : tmpl.FactHeight;
        } else {
            // The offset as the template's row keeps it (a float column).
            const auto stored = [&] {
                return db
                    .DoSelect_Scalar(QStringLiteral("select %1 from t_Bill_Template where TemplateID=%2")
                                         .arg(c.Field == VerOffset ? QStringLiteral("Offset_Ver")
                                                                   : QStringLiteral("Offset_Hor"))
                                         .arg(tmpl.TemplateID))
                    .toDouble();
            };
            // Earlier cases have written to the same row, so a refused case is compared with what
            // the row held just before, not with Taken.
            const double before = stored();
            TDlgSelectSlipPrinter dlg;
            dlg.Init(&tmpl, &bill);
            modaldriver::WhenShown<TDlgSelectSlipPrinter>([&](TDlgSelectSlipPrinter* d) {
                QWidget* field = c.Field == VerOffset ? static_cast<QWidget*>(d->EditVerOffset)
                    : c.Field == HorOffset            ? static_cast<QWidget*>(d->EditHorOffset)
                                                      : static_cast<QWidget*>(d->EditPrintCopies);
                typedkeys::Retype(field, typed);
                d->btnOK->click();
                stayedOpen = d->isVisible();
                if (stayedOpen)
                    d->btnCancel->click();
            });
            dlg.exec();
            // The offsets are read from the template. The copies are read from the dialog only
            // when OK went through; after a refusal 1 is used, which is what those cases list as
            // Taken.
            taken = c.Field == VerOffset ? tmpl.Offset_Ver
                : c.Field == HorOffset   ? tmpl.Offset_Hor
                                         : (stayedOpen ? 1 : dlg.Copies());
            if (c.Field != Copies) {
                // The accepted offsets -2.25, 0.75 and -127 have exact binary forms, so they come
                // back from the float column unchanged.
                EXPECT_DOUBLE_EQ(stored(), stayedOpen ? before : c.Taken);
            }
        }
        // A case with a message must have kept the dialog open, and one without must have closed
        // it.
        EXPECT_EQ(stayedOpen, *c.Message != 0);
        EXPECT_EQ(ui.LastMessage().toStdString(), c.Message);
        EXPECT_DOUBLE_EQ(taken, c.Taken);
    }
}

TEST_F(DialogFixture, PropertySheetGivesCopiesAndOrientationBack)
{
    bill.AllowSelectOrientation = true;
    // Initialised again because the constructor ran Init before the kind allowed a direction.
    dlg.Init(&tmpl, &bill);
    dlg.EditPrintCopies->setValue(2);
    int seenCopies = 0;
    bool seenPortrait = false;
    // Takes the place of the driver's own sheet: it notes what the dialog handed over, then
    // changes copies and orientation as a user might.
    auto previous = TPrinterPropertyDialogMan::SetRunner([&](QPrinter& APrinter, QWidget*) {
        seenCopies = APrinter.copyCount();
        seenPortrait = TPrinterHelper::IsPortrait(APrinter);
        APrinter.setCopyCount(3);
        TPrinterHelper::SetIsPortrait(APrinter, false);
    });
    dlg.btnProperty->click();
    // Put back before the checks; the lambda refers to locals of this test and must not stay
    // installed.
    TPrinterPropertyDialogMan::SetRunner(previous);
    EXPECT_EQ(seenCopies, 2);
    EXPECT_TRUE(seenPortrait);
    EXPECT_EQ(dlg.EditPrintCopies->value(), 3);
    // Landscape set in the sheet comes back as the vertical feed.
    EXPECT_TRUE(dlg.rbPaperEnterIsVertical->isChecked());
    EXPECT_EQ(TxPrinter::GetCurrentPrintName(), QStringLiteral("Brother"));
}

TEST(SlipPrinter, PrinterNamesComeFromThePrinterList)
{
    // The platform has no such printers: only the provider's list knows them.
    PrinterScope printers {{QStringLiteral("Brother"), QStringLiteral("EPSON LQ-630K")}};
    // The lookup ignores case and returns the list's spelling; an unknown or empty name gives an
    // empty string.
    EXPECT_EQ(
        TPrinterHelper::ListedPrinterName(QStringLiteral("epson lq-630k")), QStringLiteral("EPSON LQ-630K"));
    EXPECT_EQ(TPrinterHelper::ListedPrinterName(QStringLiteral("Brother")), QStringLiteral("Brother"));
    EXPECT_EQ(TPrinterHelper::ListedPrinterName(QStringLiteral("HP")), QString());
    EXPECT_EQ(TPrinterHelper::ListedPrinterName(QString()), QString());
}

// Without an installed printer the PDF printer is there: nothing is refused,
// the dialog offers it with its folder button and without a driver sheet.
TEST(SlipPrinter, WithoutAPrinterThePdfPrinterIsOfferedInsteadOfARefusal)
{
    ScriptedUi ui;
    // An empty list stands for a computer without printers.
    PrinterScope none {{}};
    // The PDF printer counts as one, so the check neither refuses nor shows a message.
    EXPECT_FALSE(TPrinterUtils::Check_IsNoPrinter(nullptr));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // The folder chosen below is stored in these options, which the slot offers while the test
    // runs.
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    TBill bill {1001, QStringLiteral("快递单")};
    TBillTemplate tmpl = MakeTemplate();
    TDlgSelectSlipPrinter dlg;
    dlg.Init(&tmpl, &bill);
    ASSERT_EQ(dlg.cboPrinter->count(), 1);
    EXPECT_TRUE(dlg.IsPdfPrinterSelected());
    EXPECT_FALSE(dlg.btnPdfFolder->isHidden());
    EXPECT_FALSE(dlg.btnProperty->isEnabled());
    EXPECT_EQ(dlg.lblPrinterStatus->text(), QStringLiteral("保存为PDF文件（打印时选择保存位置）"));

    // "保存位置..." changes the folder; the status names it.
    QTemporaryDir dir;
    // The answer to the folder question, queued before the button that asks it is clicked.
    ui.PathAnswers.enqueue(dir.path());
    dlg.btnPdfFolder->click();
    EXPECT_EQ(options.Express.PdfPrinterFolder, QDir::cleanPath(dir.path()));
    EXPECT_TRUE(dlg.lblPrinterStatus->text().endsWith(QDir::toNativeSeparators(QDir::cleanPath(dir.path()))));
}

TEST(SlipPrinter, PreviewResolutionIsThePrintersUpTo600Dpi)
{
    // The cap is 600: 1200 and 2400 come down to it, 300 and 360 stay as they are. A printer that
    // reports 0 is previewed at 600 as well.
    const struct {
        int printer, preview;
    } cases[] = {{1200, 600}, {2400, 600}, {600, 600}, {300, 300}, {360, 360}, {0, 600}};
    for (const auto& c : cases)
        EXPECT_EQ(TDlgSelectSlipPrinter::PreviewDpi(c.printer), c.preview) << c.printer;
}

TEST(SlipPrinter, UnknownTemplateOrKindIsReportedBeforeTheDialog)
{
    ScriptedUi ui;
    PrinterScope printers {{QStringLiteral("Brother")}};
    TBillTemplateList cache;
    auto t = std::make_unique<TBillTemplate>(MakeTemplate());
    // Kind 4711 is not among the bill names, so template 7 is found but its kind is not. Template
    // 8 is not in the cache at all.
    t->BillID = 4711;
    cache.Add(std::move(t));
    TBillTemplateList* prevCache = std::exchange(BillTemplateListSlot(), &cache);
    TBillNames names;
    TBillNames* prevNames = std::exchange(BillNamesSlot(), &names);
    // A value no print would give, so the last check shows that a refused call leaves the caller's
    // variable alone.
    int copies = -1;
    EXPECT_FALSE(TDlgSelectSlipPrinter_UI::Show(nullptr, 8, copies));
    EXPECT_FALSE(TDlgSelectSlipPrinter_UI::Show(nullptr, 7, copies));
    // The slots are put back before the ASSERT below, which could leave the function while they
    // still point at locals.
    BillNamesSlot() = prevNames;
    BillTemplateListSlot() = prevCache;
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("请先选择或新建一个模板"));
    EXPECT_EQ(ui.Messages[1].Text,
        QStringLiteral("模板“%1”的单据种类本软件不认识，不能打印。\n\n请先选择或新建一个模板。")
            .arg(MakeTemplate().TemplateName));
    EXPECT_EQ(copies, -1);
}

namespace slipprintertest_detail {

// The dialog on a real template row, the kind's options in a temporary file.
class SlipPrinterDbTest : public billdbtest::BillDbTest {
protected:
    int Insert(int ABillID, int AOrientation)
    {
        TBillTemplate t = MakeTemplate();
        t.TemplateID = 0; // the next free ID
        t.BillID = ABillID;
        t.Orientation = AOrientation;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        return t.TemplateID;
    }

    ScriptedUi ui;
    PrinterScope printers {{QStringLiteral("Brother"), QStringLiteral("EPSON LQ-630K")}};
    // Another name for the template list of the base class. The Show functions look the ID up
    // there, so a test has to call LoadFromDB_All after Insert.
    TBillTemplateList& cache = templates;
};

} // namespace slipprintertest_detail

TEST_F(SlipPrinterDbTest, OkStoresPrinterOffsetsAndTheDirectionOnlyWhereOffered)
{
    const int waybill = Insert(1001, 0);
    const int cheque = Insert(2001, 0);
    ASSERT_TRUE(cache.LoadFromDB_All());

    for (int id : {waybill, cheque}) {
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
            d->cboPrinter->setCurrentIndex(1);
            // The blanks around the number are ignored: 2.5 is stored.
            d->EditHorOffset->setText(QStringLiteral(" 2.5 "));
            d->EditVerOffset->setText(QStringLiteral("-1"));
            // Set for both kinds, although the waybill's dialog hides the group; the check on
            // w.Orientation shows that the hidden choice is not stored.
            d->rbPaperEnterIsVertical->setChecked(true);
            d->EditPrintCopies->setValue(4);
            d->btnOK->click();
        });
        int copies = 0;
        ASSERT_TRUE(TDlgSelectSlipPrinter_UI::Show(nullptr, id, copies));
        EXPECT_EQ(copies, 4);
    }
    TIniFile ini(TOptions_BillControls::OptionsIniFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Bill_1001"), QStringLiteral("LastPrinterName"), QString()),
        QStringLiteral("EPSON LQ-630K"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Bill_2001"), QStringLiteral("LastPrinterName"), QString()),
        QStringLiteral("EPSON LQ-630K"));

    TBillTemplate w, c;
    // Loaded from the database rather than the cache, so this is what was really stored.
    ASSERT_TRUE(w.Load_ByTemplateID_IncludeBlobFields(waybill));
    ASSERT_TRUE(c.Load_ByTemplateID_IncludeBlobFields(cheque));
    EXPECT_DOUBLE_EQ(w.Offset_Hor, 2.5);
    EXPECT_DOUBLE_EQ(w.Offset_Ver, -1);
    EXPECT_EQ(w.Orientation, 0); // the waybill offers no direction
    EXPECT_EQ(c.Orientation, 1);

    // Cancel stores nothing.
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
        d->EditHorOffset->setText(QStringLiteral("9"));
        d->btnCancel->click();
    });
    int copies = 0;
    EXPECT_FALSE(TDlgSelectSlipPrinter_UI::Show(nullptr, waybill, copies));
    // Loaded again after the cancelled dialog: the row still has 2.5 and not 9.
    ASSERT_TRUE(w.Load_ByTemplateID_IncludeBlobFields(waybill));
    EXPECT_DOUBLE_EQ(w.Offset_Hor, 2.5);
}

// An offset typed with two decimals is stored so, and the next print
// shows and keeps it (read back as one decimal it became -2.3).
TEST_F(SlipPrinterDbTest, AnOffsetTypedWithTwoDecimalsStaysAsTypedPrintAfterPrint)
{
    const int id = Insert(1001, 0);
    ASSERT_TRUE(cache.LoadFromDB_All());
    QStringList shown;
    // Null means that the dialog is confirmed as it opened, so the second and third rounds store
    // again what was shown.
    const char* const typings[] = {"-2.25", nullptr, nullptr};
    for (const char* typed : typings) {
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([&shown, typed](TDlgSelectSlipPrinter* d) {
            shown << d->EditHorOffset->text();
            if (typed) {
                d->EditHorOffset->setFocus();
                // Ctrl+A selects the old text, so the keys that follow replace it.
                typedkeys::Key(d->EditHorOffset, Qt::Key_A, QString(), Qt::ControlModifier);
                typedkeys::Keys(d->EditHorOffset, QString::fromLatin1(typed));
            }
            d->btnOK->click();
        });
        int copies = 0;
        ASSERT_TRUE(TDlgSelectSlipPrinter_UI::Show(nullptr, id, copies));
        TBillTemplate stored;
        ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(id));
        EXPECT_DOUBLE_EQ(stored.Offset_Hor, -2.25);
    }
    // Noted before typing: first the template's 1.5, then twice what the round before had stored.
    EXPECT_EQ(shown, QStringList({QStringLiteral("1.5"), QStringLiteral("-2.25"), QStringLiteral("-2.25")}));
}

TEST_F(SlipPrinterDbTest, PaperSizeCorrectionWithinTwentyMillimetres)
{
    const int id = Insert(1001, 0);
    ASSERT_TRUE(cache.LoadFromDB_All());
    TBillTemplate* t = cache.Find_ByTemplateID(id);
    ASSERT_TRUE(t);

    modaldriver::WhenShown<TDlgBillPaperSize_NeedJpg>([this](TDlgBillPaperSize_NeedJpg* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("修正纸张大小"));
        EXPECT_EQ(d->EditJpegWidth->text(), QStringLiteral("230.0"));
        EXPECT_EQ(d->EditJpegHeight->text(), QStringLiteral("127.0"));
        EXPECT_EQ(d->EditFactHeight->text(), QStringLiteral("0"));
        // The height may be at most 127 + 20 = 147, so 147.01 is just outside and 147.0, entered
        // later, is just inside.
        d->EditFactHeight->setText(QStringLiteral("147.01"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.LastMessage(),
            QStringLiteral("输入的高度超出范围，请重新输入！\r\n\r\n纸张高度只能在正负20毫米范围内微调。"));
        // The width may be at least 230 - 20 = 210. The height is still 147.01 here, yet the
        // message names the width, so the width is checked first.
        d->EditFactWidth->setText(QStringLiteral("209.9"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ui.LastMessage(),
            QStringLiteral("输入的宽度超出范围，请重新输入！\r\n\r\n纸张宽度只能在正负20毫米范围内微调。"));
        // 0 means no correction and is exempt from the range.
        d->EditFactWidth->setText(QStringLiteral("0"));
        d->EditFactHeight->setText(QStringLiteral("147.0"));
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, id));
    EXPECT_EQ(ui.Messages.size(), 2);
    TBillTemplate stored;
    ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(id));
    EXPECT_DOUBLE_EQ(stored.FactHeight, 147.0);
    EXPECT_DOUBLE_EQ(stored.FactWidth, 0);
    // Without a correction the real width is the template's own 230.
    EXPECT_DOUBLE_EQ(stored.RealPaperWidth(), 230);

    // A stored correction shows with the decimals it needs.
    t->FactHeight = 107.25;
    modaldriver::WhenShown<TDlgBillPaperSize_NeedJpg>([](TDlgBillPaperSize_NeedJpg* d) {
        EXPECT_EQ(d->EditFactHeight->text(), QStringLiteral("107.25"));
        d->btnCancel->click();
    });
    EXPECT_FALSE(TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, id));
    // An ID that is not in the cache gives false without opening a dialog.
    EXPECT_FALSE(TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, 999));
}

// A correction typed with three decimals is stored so, and the dialog opened
// again (from the cache, then as a restart reads the row) shows it and keeps
// it when confirmed as shown: read back as two decimals it lost 0.005 mm, a
// drift continuous paper adds up page after page.
TEST_F(SlipPrinterDbTest, ACorrectionTypedWithThreeDecimalsStaysAsTypedOpeningAfterOpening)
{
    const int id = Insert(1001, 0);
    ASSERT_TRUE(cache.LoadFromDB_All());
    QStringList shown;
    for (int opening = 0; opening < 3; ++opening) {
        // The third opening starts from the database row, the second from the object left in the
        // cache.
        if (opening == 2) {
            ASSERT_TRUE(cache.LoadFromDB_All());
        }
        modaldriver::WhenShown<TDlgBillPaperSize_NeedJpg>([&shown, opening](TDlgBillPaperSize_NeedJpg* d) {
            shown << d->EditFactHeight->text();
            if (opening == 0)
                typedkeys::Retype(d->EditFactHeight, QStringLiteral("127.305"));
            d->EditFactHeight->setFocus();
            typedkeys::Enter(d->EditFactHeight);
            // Closes a dialog that refused the value, so that Show returns and the failed check
            // can print the message instead of the test hanging.
            if (d->isVisible())
                d->reject();
        });
        EXPECT_TRUE(TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, id)) << ui.LastMessage().toStdString();
        TBillTemplate stored;
        ASSERT_TRUE(stored.Load_ByTemplateID_IncludeBlobFields(id));
        // 127.305 has no exact binary form, so it is compared in float precision.
        EXPECT_FLOAT_EQ(float(stored.FactHeight), 127.305f) << "opening " << opening;
        EXPECT_DOUBLE_EQ(stored.FactWidth, 0);
    }
    // The first opening shows "0" for no correction, the later ones all three decimals.
    EXPECT_EQ(shown.join(u'|').toStdString(), "0|127.305|127.305");
}

// OK on the PDF printer asks for the folder while none is known; a cancelled
// question keeps the dialog open and stores nothing; afterwards it is not
// asked again.
TEST_F(SlipPrinterDbTest, PdfPrinterAsksForItsFolderOnceBeforeAnythingIsStored)
{
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    const int id = Insert(1001, 0);
    ASSERT_TRUE(cache.LoadFromDB_All());
    // Neither level of this folder exists yet; the check with isDir() below shows that it is
    // created.
    const QString folder = dir.filePath(QStringLiteral("输出/PDF"));
    // An empty path plays a cancelled question and answers the first OK; the second OK gets the
    // folder.
    ui.PathAnswers.enqueue(QString());
    ui.PathAnswers.enqueue(folder);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([this](TDlgSelectSlipPrinter* d) {
        d->cboPrinter->setCurrentIndex(d->cboPrinter->findText(TxPrinter::PdfPrinterName()));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible()) << "the folder question was cancelled";
        // The printer is not remembered yet, so the folder is settled before anything is stored.
        EXPECT_EQ(names.Find_ByBillID(1001)->LastPrinterName, QString());
        d->btnOK->click();
    });
    int copies = 0;
    ASSERT_TRUE(TDlgSelectSlipPrinter_UI::Show(nullptr, id, copies));
    EXPECT_EQ(ui.Dialogs.size(), 2);
    EXPECT_EQ(ui.Dialogs[0].Title, QStringLiteral("选择PDF文件的保存位置"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    TIniFile ini(TOptions_BillControls::OptionsIniFileName());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Express"), QStringLiteral("PdfPrinterFolder"), QString()), folder);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Bill_1001"), QStringLiteral("LastPrinterName"), QString()),
        TxPrinter::PdfPrinterName());

    // No answer is queued any more: the stored folder has to be enough for the second print.
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    ASSERT_TRUE(TDlgSelectSlipPrinter_UI::Show(nullptr, id, copies));
    EXPECT_EQ(ui.Dialogs.size(), 2) << "asked once";
}

namespace slipprintertest_detail {

// The rows and columns of dark pixels: left, top, right, bottom.
QRect InkBox(const QImage& AImage)
{
    // Starts as a null rectangle, which united() replaces with the first dark pixel, so an image
    // without ink returns an empty one. The right and bottom of a QRect are the last dark column
    // and row, not one past them.
    QRect box;
    // In this format a pixel is one byte, so a scan line can be indexed by x.
    const QImage img = AImage.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x)
            if (line[x] < 128)
                box = box.united(QRect(x, y, 1, 1));
    }
    return box;
}

} // namespace slipprintertest_detail

// The preview is the printed page: the dialog's unsaved offsets, the page
// widened by them, at the printer's resolution; its ink sits where the PDF
// of the same print puts it.
TEST(SlipPrinter, PreviewDrawsThePageAsThePrinterWill)
{
    // A fixed screen resolution, so the sizes do not depend on the machine that runs the test.
    TMyUtil::SetScreenPPIOverride(96);
    ScriptedUi ui;
    PrinterScope none {{}};
    TBill bill {1001, QStringLiteral("快递单")};
    TBillTemplate tmpl = MakeTemplate();
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.SetBlocksConfig_WhenStart(QStringLiteral("[Kind=Text][Name=收件人姓名][LeftMM=20][TopMM=30]["
                                                   "WidthMM=60][HeightMM=8][FontName=宋体][FontSize=14]"
                                                   "[HorAlign=1]"));
    dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField->FDataString = QStringLiteral("张三");
    TDlgSelectSlipPrinter dlg;
    dlg.Init(&tmpl, &bill);
    dlg.SetPreviewSheet(&sheet);
    EXPECT_FALSE(dlg.btnPreview->isHidden());
    // Only typed, never confirmed with OK: the preview has to read the fields and not the
    // template's 1.5 and -3.
    dlg.EditHorOffset->setText(QStringLiteral("4"));
    dlg.EditVerOffset->setText(QStringLiteral("2"));

    int dpi = 0;
    const QImage page = dlg.RenderPreview(&dpi);
    EXPECT_EQ(dpi, TDlgSelectSlipPrinter::PreviewDpi(TxPrinter::Resolution(TxPrinter::PdfPrinterName())));
    // The offsets widen the page: 230 + 4 = 234 and 127 + 2 = 129 mm. At 600 dpi that is 5528 ×
    // 3047 pixels.
    EXPECT_EQ(page.size(), QSize(qRound(234 / 25.4 * dpi), qRound(129 / 25.4 * dpi)));
    // The preview's margins must not stay behind on the caller's sheet.
    EXPECT_EQ(sheet.MarginLeftMM, 0) << "the sheet keeps its own page values";

    // "预览" shows it with the paper it prints on.
    bool shown = false;
    modaldriver::WhenShown<TDlgPrintPreview>([&shown](TDlgPrintPreview* d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览 - 中通快递单"));
        EXPECT_TRUE(d->lblNote->text().contains(QStringLiteral("纸张 234.0 × 129.0 毫米")))
            << d->lblNote->text().toStdString();
        EXPECT_FALSE(d->lblPage->pixmap().isNull());
        d->accept();
    });
    dlg.btnPreview->click();
    EXPECT_TRUE(shown);

    // The same print on paper: the PDF rasterised at the preview's resolution.
    QTemporaryDir dir;
    // Uses the 4 and 2 typed into the dialog, so both pictures show the same print.
    const TBillPageSetup setup = TBillPageSetup::Make(tmpl, bill, 4, 2, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // The same resolution as the preview, so the two can be compared pixel by pixel.
    printer.setResolution(dpi);
    printer.setFullPage(true);
    setup.ApplyToPrinter(printer);
    // This does change the sheet, so it comes after the check that the preview left it alone.
    setup.ApplyToSheet(sheet);
    {
        // The painter lives in a block of its own: its end finishes the PDF, which has to be
        // complete before it is rasterised.
        QPainter p(&printer);
        sheet.DrawAllBlocksToPrinter(printer, p);
    }
    // Needs the pdftoppm program; without it there is no picture and the check for a null image
    // fails. With -singlefile the output is page.png, without a page number in its name.
    QProcess::execute(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("page.pdf")),
            dir.filePath(QStringLiteral("page"))});
    const QImage printed(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(printed.isNull());
    // PDF pages come in whole points.
    EXPECT_NEAR(printed.width(), page.width(), 0.5 / 25.4 * dpi);
    // Half a millimetre is allowed, as one point is about 0.35 mm.
    EXPECT_NEAR(printed.height(), page.height(), 0.5 / 25.4 * dpi);
    const QRect a = InkBox(page), b = InkBox(printed);
    // Two blank pages would agree with each other, so there must be ink before the positions are
    // compared.
    ASSERT_FALSE(a.isEmpty());
    // 24 mm from the left (20 + 4), 32 mm down (30 + 2), as on paper.
    EXPECT_NEAR(a.left(), 24 / 25.4 * dpi, 0.5 / 25.4 * dpi);
    // All four edges of the ink may differ by up to 3 pixels, about 0.13 mm at 600 dpi, which
    // leaves room for different smoothing of the glyphs.
    for (int d : {a.left() - b.left(), a.top() - b.top(), a.right() - b.right(), a.bottom() - b.bottom()})
        EXPECT_LE(std::abs(d), 3) << "preview " << a.x() << "," << a.y() << " printed " << b.x() << ","
                                  << b.y();
    TMyUtil::SetScreenPPIOverride(0);
}
