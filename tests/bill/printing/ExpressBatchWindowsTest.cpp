#include "BillPrintingFixture.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"

#include "app/Software.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/Block.h"
#include "bill/model/DrawParams.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/FrameBlockEditer.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DlgExcelExport.h"
#include "support/ExportedTable.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/MouseDrag.h"
#include "support/ServerClick.h"
#include "support/TypedKeys.h"
#include "ui/CustomControls.h"
#include "ui/HomeWebForms.h"
#include "utils/system/xClass.h"
#include "utils/system/xEnglishEncrypt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace expressbatchwindowstest_detail {

class ExpressBatchWindowsTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        printers.Names = {QStringLiteral("P1")};
        AddTemplate(77, 230, 127, 0, 0, 1001, QStringLiteral("测试快递"));
        names.Find_ByBillID(1001)->LastTemplateID = 77;
        TExpressP2Files::Folder() = files.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        TExpressP2Files::Folder().clear();
        BillPrintingFixture::TearDown();
    }
    // Confirms the batch printer dialog with the pause interval AEvery.
    static void ConfirmBatchPrinter(int AEvery)
    {
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([AEvery](TDlgSelectBatchPrinter* d) {
            d->SetOneCount(AEvery);
            d->chkIngorePrinted->setChecked(true);
            d->btnOK->click();
        });
    }
    QStringList PrintedNames()
    {
        QStringList r;
        for (int job = 1; job <= pdf.jobs.size(); ++job) {
            const QString text = PdfText(pdf.FilePath(job));
            for (const char* n : {"甲一", "乙二", "丙三", "丁四", "戊五"})
                if (text.contains(QString::fromUtf8(n)))
                    r << QString::fromUtf8(n);
        }
        return r;
    }
    void AddNameBlock(TFrameBillForExpress* AFrame)
    {
        ASSERT_TRUE(AFrame->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    }

    QTemporaryDir files;
};

const char* const Names[] = {"甲一", "乙二", "丙三", "丁四", "戊五"};

} // namespace expressbatchwindowstest_detail

using namespace expressbatchwindowstest_detail;

TEST_F(ExpressBatchWindowsTest, FixedFormatBatchStartsAtTheSelectedRowAndSkipsPrintedRows)
{
    TFormExpressP1 list;
    for (const char* n : Names)
        list.Rows << TExpressP1Row {
            TExpressP1_Address {QString::fromUtf8(n), QStringLiteral("北京市朝阳区一号"), {}, {}, {}}, false};
    list.Rows[3].IsPrinted = true; // skipped
    list.DisplayAll();
    list.SetIsOpened(true);
    list.SelectRow(2);

    TFormPrintExpressForP1 window(&list);
    AddNameBlock(window.frmExpress);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("批量打印快递单 [3/5]"));
    ConfirmBatchPrinter(9999);
    window.btnPrintMore->click();

    EXPECT_EQ(PrintedNames(), (QStringList {QStringLiteral("丙三"), QStringLiteral("戊五")}));
    EXPECT_EQ(list.ListView1->item(2, 6)->text(), QStringLiteral("√已打印"));
    EXPECT_EQ(list.ListView1->item(1, 6)->text(), QStringLiteral("  未打印"));
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("已经将 2 个打印任务下发给打印机！"));
}

// The pause box between parts of a batch shows its buttons whole and never
// comes after the last row; a re-run with every row left printed asks for
// no printer and says why nothing prints.
TEST_F(ExpressBatchWindowsTest, PausesOnlyBetweenRowsAndARunWithNothingLeftAsksForNoPrinter)
{
    TFormExpressP1 list;
    for (int i = 0; i < 4; ++i)
        list.Rows << TExpressP1Row {
            TExpressP1_Address {QString::fromUtf8(Names[i]), QStringLiteral("北京市朝阳区一号"), {}, {}, {}},
            false};
    list.DisplayAll();
    list.SetIsOpened(true);
    list.SelectRow(0);
    TFormPrintExpressForP1 window(&list);
    AddNameBlock(window.frmExpress);

    QStringList pauses;
    modaldriver::EveryShown pauseBox([&pauses](QWidget* w) {
        auto* d = qobject_cast<TBaseDlgOKCancel*>(w);
        if (!d || d->objectName() != QStringLiteral("DlgPrintExpressPause"))
            return;
        QTimer::singleShot(0, d, [&pauses, d] {
            const QLabel* text = d->findChild<QLabel*>();
            pauses << (text ? text->text() : QString());
            for (QPushButton* b : {d->btnOK, d->btnCancel})
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16)
                    << b->text().toStdString();
            EXPECT_EQ(d->btnCancel->text(), QStringLiteral("取消，停止打印"));
            d->btnOK->click();
        });
    });
    ConfirmBatchPrinter(1);
    window.btnPrintMore->click();
    EXPECT_EQ(PrintedNames().size(), 4);
    QStringList expected;
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("已经打印了第 %1 - %1 个快递单，请确认打印无误之后再继续！").arg(n);
    EXPECT_EQ(pauses, expected);
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("已经将 4 个打印任务下发给打印机！"));

    // Again from the first row: everything is printed and skipped.
    int asked = 0;
    modaldriver::EveryShown shown([&asked](QWidget* w) {
        if (auto* d = qobject_cast<TDlgSelectBatchPrinter*>(w)) {
            ++asked;
            QTimer::singleShot(0, d, &QDialog::reject);
        }
    });
    ui.Messages.clear();
    list.SelectRow(0);
    window.btnPrintMore->click();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, TExpressBatchPrint::NothingToPrintText());
    EXPECT_EQ(pdf.jobs.size(), 4);
}

TEST_F(ExpressBatchWindowsTest, FreeFormatBatchPrintsTheGroupAndMarksItsRows)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    for (int i = 0; i < 5; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.FieldByName(QStringLiteral("Group1"))
            .SetAsString(i % 2 ? QStringLiteral("乙组") : QStringLiteral("甲组"));
        d.Post();
    }
    form.frmGrid->SetFilter(QStringLiteral("Group1"), QStringLiteral("甲组"));
    ASSERT_EQ(d.RecordCount(), 3);
    d.SetRecNo(2);

    TFormPrintExpressForP2 window(&form);
    window.Init(form.frmGrid, form.frmTree);
    AddNameBlock(window.frmExpress);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("批量打印快递单 [2/3]"));
    ConfirmBatchPrinter(9999);
    window.btnPrintMore->click();

    EXPECT_EQ(PrintedNames(), (QStringList {QStringLiteral("丙三"), QStringLiteral("戊五")}));
    form.frmGrid->ClearFilter();
    const TField* printed = d.FindField(QStringLiteral("IsPrinted"));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(d.ValueAt(r, printed).toBool(), r == 2 || r == 4) << r;

    // Without the electronic-waybill screens the user is told so.
    ui.Messages.clear();
    form.findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, TExpressImportHooks::NotInstalledMessage());

    // The sender columns checked in the tree but empty refuse printing.
    form.frmTree->SetCheckedFieldsName(QStringLiteral("[SenderName]"));
    form.ApplyExtendColumns();
    EXPECT_TRUE(form.Check_SenderIsChecked_But_SenderIsEmpty());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("不能打印，请不要打勾发件人"));
}

// 导出Excel文件 of the batch table, as csv and as a workbook through its
// dialog: the titles the grid shows in their order, under each the rows'
// cells the grid shows under it, and the closing line with the maker's site.
TEST_F(ExpressBatchWindowsTest, TheBatchTableExportsTheColumnsItsGridShows)
{
    TFormExpressP2 form;
    form.resize(1400, 700);
    form.show();
    QApplication::processEvents();
    TDataSet& d = *form.frmGrid->FDataSet;
    for (int i = 0; i < 2; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
            .SetAsString(QStringLiteral("杭州市西湖区文三路%1号, \"东门\"").arg(i + 1));
        d.FieldByName(QStringLiteral("ReceiverPhoneMobileNo"))
            .SetAsString(QStringLiteral("1381234567%1").arg(i));
        d.FieldByName(QStringLiteral("ReceiverCompanyName")).SetAsString(QStringLiteral("岚杉公司"));
        d.FieldByName(QStringLiteral("GoodsContent")).SetAsString(QStringLiteral("衣服"));
        d.FieldByName(QStringLiteral("GoodsQty")).SetAsString(QStringLiteral("%1").arg(i + 2));
        d.FieldByName(QStringLiteral("Group1")).SetAsString(QStringLiteral("甲组"));
        // Every other text column the grid shows holds a value of its own.
        for (TColumnEh* c : form.frmGrid->Grid->ShownColumns())
            if (TField* f = c->Field(); f && f->FieldKind() == fkData && TField::IsStringType(f->DataType())
                && f->AsString().isEmpty())
                f->SetAsString(QStringLiteral("%1-%2").arg(c->FieldName()).arg(i + 1));
        d.Post();
    }
    const QList<QStringList> shown = exportedtable::Shown(form.frmGrid->Grid);
    ASSERT_EQ(shown.size(), 3);
    ASSERT_GE(shown[0].size(), 6) << shown[0].join(u'|').toStdString();
    exportedtable::ExpectNoTwoColumnsAlike(shown);
    // Both formats the export dialog offers, the workbook read back with the
    // program's own reader.
    for (const bool csv : {true, false}) {
        SCOPED_TRACE(csv ? "csv" : "xlsx");
        const QString path = files.filePath(csv ? QStringLiteral("batch.csv") : QStringLiteral("batch.xlsx"));
        ui.PathAnswers.enqueue(path);
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // not opened after the export
        modaldriver::WhenShown<TDlgExcelExport>([csv](TDlgExcelExport* ADlg) {
            (csv ? ADlg->rbCSV : ADlg->rbXLS)->click();
            ADlg->btnOK->click();
        });
        form.findChild<QToolButton*>(QStringLiteral("btnExport"))->click();
        const QList<QStringList> written = exportedtable::Read(path);
        ASSERT_EQ(written.size(), 4) << ui.LastMessage().toStdString();
        exportedtable::ExpectUnderTheirTitles(written, shown);
        EXPECT_TRUE(written[3].value(0).startsWith(QStringLiteral("欢迎使用岚杉快递单打印软件  ")));
    }
}

// The group typed into 分组内容 is the one filtered, though the list offers
// group 10 that begins so: Enter and 过滤分组 alike.
TEST_F(ExpressBatchWindowsTest, TheGroupTypedIsTheOneFiltered)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    const char* const groups[] = {"10", "1", "10", "2", "1"};
    for (int i = 0; i < 5; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.FieldByName(QStringLiteral("Group1")).SetAsString(QString::fromUtf8(groups[i]));
        d.Post();
    }
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    auto* group = form.findChild<QToolButton*>(QStringLiteral("btnGroup"));
    ASSERT_TRUE(group);
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "过滤分组");
        QTest::mouseClick(group, Qt::LeftButton);
        ASSERT_TRUE(form.cboGroup->isVisible());
        typedkeys::Retype(form.cboGroup, QStringLiteral("1"));
        if (enter) {
            typedkeys::Enter(form.cboGroup);
        } else {
            for (QPushButton* b : form.pnlSearch->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("过滤分组"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        QStringList shown;
        for (int r = 0; r < d.RecordCount(); ++r) {
            d.SetRecNo(r + 1);
            shown << d.FieldByName(QStringLiteral("ReceiverName")).AsString();
        }
        EXPECT_EQ(shown.join(u',').toStdString(), "乙二,戊五");
        QTest::mouseClick(group, Qt::LeftButton); // hides the bar and shows every row again
        EXPECT_EQ(d.RecordCount(), 5);
    }
}

// "增加" gives a row the user types into; "打印快递单" then prints that
// row. The printed mark is not typed.
TEST_F(ExpressBatchWindowsTest, ARowAddedByHandIsTypedAndPrinted)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    TDBGridEh* grid = form.frmGrid->Grid;
    const auto cell = [grid](const char* AField) {
        const int section = grid->SectionOfColumn(grid->FieldColumn(QLatin1String(AField)));
        return grid->model()->index(grid->currentIndex().row(), section);
    };
    const auto button = [&form](const char* AName) {
        auto* b = form.findChild<QToolButton*>(QLatin1String(AName));
        EXPECT_TRUE(b) << AName;
        return b;
    };

    button("btnAdd")->click();
    ASSERT_TRUE(grid->currentIndex().isValid());
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("甲一"));
    grid->setCurrentIndex(cell("IsPrinted"));
    QApplication::sendEvent(grid, &typed);
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr);
    grid->setCurrentIndex(cell("ReceiverName"));
    QApplication::sendEvent(grid, &typed);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("甲一"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents(); // the delegate commits on the next turn

    QString shown;
    modaldriver::WhenShown<TFormPrintExpressForP2>([&shown](TFormPrintExpressForP2* w) {
        shown = w->frmExpress->_ReceiverName();
        w->reject();
    });
    button("btnPrintNormal")->click();
    EXPECT_EQ(shown, QStringLiteral("甲一"));
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("ReceiverName")).AsString(), QStringLiteral("甲一"));
}

// "批量填写快递单号" fills the rows from the current one down, stepping the
// whole number: across eight zeros or eight nines it borrows and carries
// and keeps its width. Below zero it stops and says so: the rows after keep
// the numbers they had (the table is kept between the cases, so the case
// before's).
TEST_F(ExpressBatchWindowsTest, FillingNumbersStepsThroughEightZerosAndNines)
{
    struct Case {
        const char* First;
        const char* Interval;
        QStringList Filled; // rows 2 to 4
        bool RanOut = false; // the fill stopped and said so
    };
    const Case cases[] = {
        {"SF1000000001", "-1", {"SF1000000001", "SF1000000000", "SF0999999999"}},
        {"YT4599999998", "1", {"YT4599999998", "YT4599999999", "YT4600000000"}},
        {"JD0000000002X", "-4", {"JD0000000002X", "YT4599999999", "YT4600000000"}, true},
    };
    for (const Case& c : cases) {
        TFormExpressP2 form;
        TDataSet& d = *form.frmGrid->FDataSet;
        for (int i = 0; i < 4; ++i) {
            d.Append();
            d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
            d.Post();
        }
        d.SetRecNo(2);
        modaldriver::WhenShown<TDlgInputExpressNoP2>([&c](TDlgInputExpressNoP2* dlg) {
            dlg->edtExpressNo->setText(QString::fromLatin1(c.First));
            dlg->cboInterval->setEditText(QString::fromLatin1(c.Interval));
            dlg->btnOK->click();
        });
        form.findChild<QToolButton*>(QStringLiteral("btnInputExpressNo"))->click();
        QStringList filled;
        for (int r = 0; r < 4; ++r)
            filled << d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString();
        EXPECT_EQ(filled, QStringList {QString()} + c.Filled) << c.First;
        EXPECT_EQ(ui.Messages.size(), c.RanOut ? 1 : 0) << c.First;
        ui.Messages.clear();
    }
}

// A step typed with letters was read as 0 and refused without a word; it
// is named with what was typed, the dialog stays and no number is filled.
TEST_F(ExpressBatchWindowsTest, AStepThatIsNoNumberIsNamedAndFillsNothing)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    for (int i = 0; i < 2; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.Post();
    }
    d.SetRecNo(1);
    bool stayedOpen = false;
    modaldriver::WhenShown<TDlgInputExpressNoP2>([&stayedOpen](TDlgInputExpressNoP2* dlg) {
        dlg->edtExpressNo->setText(QStringLiteral("SF1000000001"));
        typedkeys::Retype(dlg->cboInterval, QStringLiteral("1个"));
        dlg->btnOK->click();
        stayedOpen = dlg->isVisible();
        dlg->btnCancel->click();
    });
    form.findChild<QToolButton*>(QStringLiteral("btnInputExpressNo"))->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("递增递减“1个”不是数字，请重新输入。"));
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString(), QString()) << r;
}

// A step the options file cannot keep is told, the dialog stays open and no
// row is numbered: the numbers would otherwise follow a step not stored.
TEST_F(ExpressBatchWindowsTest, AStepThatCannotBeStoredIsToldAndNothingIsNumbered)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    for (int i = 0; i < 2; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.FieldByName(QStringLiteral("ExpressName")).SetAsString(QStringLiteral("顺丰速运"));
        d.Post();
    }
    d.SetRecNo(1);
    // The data folder's place taken by a file: nothing is written under it.
    QDir(TExpressP2Files::DataFolder()).removeRecursively();
    QFile blocker(TExpressP2Files::DataFolder().chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bool stayedOpen = false;
    modaldriver::WhenShown<TDlgInputExpressNoP2>([&stayedOpen](TDlgInputExpressNoP2* dlg) {
        typedkeys::AtCaret(QStringLiteral("SF1000000001\t2"));
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        stayedOpen = dlg->isVisible();
        dlg->btnCancel->click();
    });
    form.findChild<QToolButton*>(QStringLiteral("btnInputExpressNo"))->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("递增递减没有保存，请重试！")))
        << ui.LastMessage().toStdString();
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString(), QString()) << r;
    QFile::remove(blocker.fileName());
}

// Typed from the dialog's opening: the first number lands in 快递单号 (not in
// the read-only 快递名称), Tab goes on to 递增递减, and 确定 fills the rows.
TEST_F(ExpressBatchWindowsTest, NumbersTypedFromTheOpeningFillTheRows)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    for (int i = 0; i < 3; ++i) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(Names[i]));
        d.Post();
    }
    d.SetRecNo(1);
    modaldriver::WhenShown<TDlgInputExpressNoP2>([](TDlgInputExpressNoP2* dlg) {
        typedkeys::AtCaret(QStringLiteral("SF1000000001\t-1"));
        QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
        if (dlg->isVisible())
            dlg->reject();
    });
    form.findChild<QToolButton*>(QStringLiteral("btnInputExpressNo"))->click();
    QStringList filled;
    for (int r = 0; r < 3; ++r)
        filled << d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString();
    EXPECT_EQ(filled,
        (QStringList {
            QStringLiteral("SF1000000001"), QStringLiteral("SF1000000000"), QStringLiteral("SF0999999999")}))
        << filled.join(u',').toStdString() << " " << ui.LastMessage().toStdString();
}

TEST_F(ExpressBatchWindowsTest, HomeLinksOpenTheRegisteredWindows)
{
    TExpressBatchScreens::Register();
    const QString url = QStringLiteral("http://www.example.cn/ExpressP2/Home_700#cmd_");
    for (const char* name : {"TFormExpressP1", "TFormExpressP2", "TFormExpressP202"}) {
        const QString cipher = TxEnglishEncrypt::Encrypt_001_Custom(
            QLatin1String(name), TExpressBatchScreens::CipherKeyOf(url));
        EXPECT_EQ(TFormExpressImportHome::CmdFormClass(url + cipher), QLatin1String(name));
        std::unique_ptr<QWidget> form = TxClass::CreateAsForm_ByClassName(QLatin1String(name));
        ASSERT_TRUE(form) << name;
        EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("批量打印 - Excel"))) << name;
    }
    EXPECT_EQ(TFormExpressImportHome::CmdFormClass(url + QStringLiteral("TFormMain")), QString());

    // Offline the page shows no links: the toolbar opens the same two windows.
    TFormExpressImportHome home;
    for (auto [button, title] : {std::pair {home.btnImportFixed, "批量打印 - Excel固定格式导入"},
             std::pair {home.btnImportFree, "批量打印 - Excel自由格式导入"}}) {
        QString shown;
        modaldriver::WhenShown<QDialog>([&shown](QDialog* d) {
            shown = d->windowTitle();
            d->reject();
        });
        button->click();
        EXPECT_EQ(shown, QString::fromUtf8(title));
    }
}

// The free-format sheet keeps each row's printed state in its file from the
// moment the row printed (a batch cut off, here by a printer that stops
// after two rows, leaves the file right while the window is still open).
// When a sheet comes back without those marks, the next batch finds the
// receivers already printed today and asks; "是" skips them.
// On a small screen (90 % of 1024 by 768) the free-format window's buttons
// all show whole, none over another, "关闭返回" included.
TEST_F(ExpressBatchWindowsTest, FreeFormatButtonsStayClearOfEachOtherOnASmallScreen)
{
    TFormExpressP2 form;
    form.resize(921, 691);
    form.show();
    QApplication::processEvents();
    QStringList captions;
    for (const char* panel : {"pnlToolbar", "pnlTopButtons"}) {
        auto* p = form.findChild<QWidget*>(QString::fromLatin1(panel));
        ASSERT_TRUE(p) << panel;
        EXPECT_TRUE(form.rect().contains(QRect(p->mapTo(&form, QPoint(0, 0)), p->size()))) << panel;
        QList<QToolButton*> shown;
        for (QToolButton* b : p->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->isVisible())
                shown << b;
        for (QToolButton* b : shown) {
            captions << b->text();
            EXPECT_TRUE(p->rect().contains(b->geometry())) << b->text().toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
            for (QToolButton* other : shown)
                EXPECT_TRUE(b == other || !b->geometry().intersects(other->geometry()))
                    << b->text().toStdString() << " / " << other->text().toStdString();
        }
    }
    for (const char* c : {"导出Excel文件", "关闭返回", "查看打印记录", "电子面单账号设置", "下载Excel示例",
             "打开Excel文件，并导入", "打印普通快递单", "打印电子面单"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
}

// The sample sheets of both batch windows come from the product's file
// server: each menu item or button saves its sheet where the user chooses.
TEST_F(ExpressBatchWindowsTest, SampleSheetsDownloadFromTheFileServer)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    TCopyright copyright;
    copyright.FilesRootUrl = server.url(QStringLiteral("/files"));
    TCopyright* previous = std::exchange(CopyrightSlot(), &copyright);
    const auto restore = qScopeGuard([previous] { CopyrightSlot() = previous; });
    QTemporaryDir desktop;
    ui.SpecialFolders[16] = desktop.path();

    TFormExpressP2 free;
    TFormExpressP1 fixed;
    const auto menuItem = [&free](int AIndex) {
        return [&free, AIndex] {
            auto* button = free.findChild<QToolButton*>(QStringLiteral("btnDownload"));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), QStringLiteral("下载Excel示例"));
            button->click();
            QMenu* menu = nullptr;
            for (QMenu* m : free.findChildren<QMenu*>())
                if (m->isVisible())
                    menu = m;
            ASSERT_TRUE(menu);
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    items << a;
            ASSERT_EQ(items.size(), 4);
            menu->hide();
            items.at(AIndex)->trigger();
        };
    };
    const auto fixedButton = [&fixed] {
        auto* button = fixed.findChild<QToolButton*>(QStringLiteral("btnDownload"));
        ASSERT_TRUE(button);
        button->click();
    };
    const struct {
        std::function<void()> Click;
        const char* File;
        const char* Name;
    } cases[] = {
        {menuItem(0), "ExcelAddress_P2_Standard.xls", "标准地址格式"},
        {menuItem(1), "ExcelAddress_P2_Taobao.xls", "淘宝地址格式"},
        {menuItem(2), "ExcelAddress_P2_TuanGou.xls", "团购地址格式"},
        {menuItem(3), "ExcelAddress_P2_Standard_WithSender.xls", "标准地址格式_带发件人"},
        {fixedButton, "ExcelAddress_101.xls", "固定格式地址模板"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString remote = QStringLiteral("/files/Update/Qa/excel/") + QLatin1String(c.File);
        server.on("GET", remote, FakeHttpResponse::text(200, "XLS"));
        const QString target = desktop.filePath(QLatin1String(c.File));
        ui.PathAnswers.enqueue(target);
        ui.MessageAnswers.enqueue(7);
        ui.Dialogs.clear();
        ui.Messages.clear();
        c.Click();
        ASSERT_EQ(ui.Dialogs.size(), 1);
        EXPECT_TRUE(QFileInfo(ui.Dialogs[0].FileName).fileName().startsWith(QString::fromUtf8(c.Name) + '_'));
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("下载完毕"));
        EXPECT_TRUE(QFileInfo::exists(target));
    }
}

TEST_F(ExpressBatchWindowsTest, FreeFormatSheetFileFollowsEachRowAndAReRunAsksFirst)
{
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    for (const char* n : Names) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(n));
        d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
            .SetAsString(QStringLiteral("北京市朝阳区一号"));
        d.Post();
    }
    d.SetRecNo(1);
    const auto printedInFile = [] {
        TDataSet file;
        TExpressP2Table::DefineFields(file);
        QString warning;
        TExpressP2Table::LoadFromFile(file, TExpressP2Files::TablePath(), warning);
        QStringList names;
        const TField* printed = file.FindField(QStringLiteral("IsPrinted"));
        const TField* name = file.FindField(QStringLiteral("ReceiverName"));
        for (int r = 0; file.Active() && r < file.RecordCount(); ++r)
            if (file.ValueAt(r, printed).toBool())
                names << file.ValueAt(r, name).toString();
        return names;
    };

    TFormPrintExpressForP2 window(&form);
    window.Init(form.frmGrid, form.frmTree);
    AddNameBlock(window.frmExpress);
    pdf.RefuseFromJob = 3;
    ConfirmBatchPrinter(9999);
    window.btnPrintMore->click();
    EXPECT_EQ(PrintedNames(), (QStringList {QStringLiteral("甲一"), QStringLiteral("乙二")}));
    EXPECT_EQ(printedInFile(), (QStringList {QStringLiteral("甲一"), QStringLiteral("乙二")}));

    // The marks lost: the database still holds today's two prints.
    pdf.RefuseFromJob = 0;
    pdf.jobs.clear();
    const TField* printed = d.FindField(QStringLiteral("IsPrinted"));
    for (int r = 1; r <= 2; ++r) {
        d.SetRecNo(r);
        d.Edit();
        d.FieldByName(QStringLiteral("IsPrinted")).SetAsBoolean(false);
        d.Post();
    }
    d.SetRecNo(1);
    window.Init(form.frmGrid, form.frmTree);
    ui.Messages.clear();
    ui.MessageAnswers.enqueue(6); // 是：跳过已打印的行
    ConfirmBatchPrinter(9999);
    window.btnPrintMore->click();
    ASSERT_GE(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("重复打印"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("第1行 甲一：已打印")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("第2行 乙二：已打印")));
    EXPECT_FALSE(ui.Messages[0].Text.contains(QStringLiteral("丙三")));
    // Paper: No prints those rows once more, nothing else.
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("【否】全部打印：已打印的快递单会再打印一份\n")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(PrintedNames(),
        (QStringList {QStringLiteral("丙三"), QStringLiteral("丁四"), QStringLiteral("戊五")}));
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(d.ValueAt(r, printed).toBool()) << r;
    EXPECT_EQ(printedInFile().size(), 5);
}

// The batch window only shows the template: on a smaller paper set there
// the receiver's half, beyond it in the design, is shown on the paper, and
// neither that window nor the next one opened on the smaller paper writes
// the design; a block the user drags there is stored on close, the others
// as they were.
TEST_F(ExpressBatchWindowsTest, TheBatchWindowStoresOnlyADesignTheUserMovedThere)
{
    ASSERT_NO_FATAL_FAILURE(CopyStarterTemplates(QStringLiteral("SQL_Starter_Bill")));
    names.Find_ByBillID(1001)->LastTemplateID = 990001;
    TOptions_BillControls::SetGlobalIsLocked(false); // the blocks unlocked for the drag
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    d.Append();
    d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QStringLiteral("甲一"));
    d.Post();
    // A column ticked earlier shows as a block of the window's own.
    form.frmTree->SetCheckedFieldsName(QStringLiteral("[Remark1]"));
    form.ApplyExtendColumns();
    auto* printNormal = form.findChild<QToolButton*>(QStringLiteral("btnPrintNormal"));
    ASSERT_TRUE(printNormal);
    const auto stored = [] {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(990001));
        return t;
    };
    const auto lineOf = [](const QString& ADesign, const char* AName) {
        for (const QString& line : ADesign.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("[Name=%1]").arg(QString::fromUtf8(AName))))
                return line.trimmed();
        return QString();
    };
    const auto blockOf = [](TFormPrintExpressForP2* w, const char* AName) -> TBlock* {
        TBillSheet& sheet = w->frmExpress->BillPanel1->Sheet();
        for (int i = 0; i < sheet.Blocks.Count(); ++i)
            if (auto* b = dynamic_cast<TDataBlock*>(sheet.Blocks[i]);
                b && b->BlockName == QString::fromUtf8(AName))
                return b;
        return nullptr;
    };
    const TBillTemplate published = stored();
    ASSERT_EQ(published.BlocksConfig, published.BlocksConfigDef);

    // 纸张大小 150 × 100, then 关闭返回.
    modaldriver::WhenShown<TFormPrintExpressForP2>([](TFormPrintExpressForP2* w) {
        modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([](TDlgBillPaperSize_NoJpg* dlg) {
            QTest::keyClick(dlg->EditFactWidth, Qt::Key_A, Qt::ControlModifier);
            typedkeys::Keys(dlg->EditFactWidth, QStringLiteral("150"));
            typedkeys::Key(dlg->EditFactWidth, Qt::Key_Tab);
            QTest::keyClick(dlg->EditFactHeight, Qt::Key_A, Qt::ControlModifier);
            typedkeys::Keys(dlg->EditFactHeight, QStringLiteral("100"));
            dlg->btnOK->click();
        });
        w->findChild<QToolButton*>(QStringLiteral("btnPaperSize"))->click();
        w->btnClose->click();
    });
    printNormal->click();
    TBillTemplate t = stored();
    EXPECT_EQ(t.PaperWidthMM, 150);
    EXPECT_EQ(t.PaperHeightMM, 100);
    EXPECT_EQ(t.BlocksConfig.toStdString(), published.BlocksConfig.toStdString());
    EXPECT_EQ(t.BlocksCrcCode.toStdString(), published.BlocksCrcCodeDef.toStdString());

    // Opened on the smaller paper: the receiver is shown on it, nothing is written.
    bool receiverOnPaper = false;
    bool remarkShown = false;
    modaldriver::WhenShown<TFormPrintExpressForP2>([&](TFormPrintExpressForP2* w) {
        if (TBlock* b = blockOf(w, "收件人姓名"))
            receiverOnPaper
                = QRect(QPoint(0, 0), w->frmExpress->BillPanel1->Sheet().Size()).contains(b->Bounds());
        remarkShown = blockOf(w, "固定备注1");
        w->btnClose->click();
    });
    printNormal->click();
    EXPECT_TRUE(receiverOnPaper);
    EXPECT_TRUE(remarkShown);
    t = stored();
    EXPECT_EQ(t.BlocksConfig.toStdString(), published.BlocksConfig.toStdString());
    EXPECT_EQ(t.BlocksCrcCode.toStdString(), published.BlocksCrcCodeDef.toStdString());

    // The user drags the sender's name 40 pixels right: that block is stored moved.
    modaldriver::WhenShown<TFormPrintExpressForP2>([&](TFormPrintExpressForP2* w) {
        TBillPanel* panel = w->frmExpress->BillPanel1;
        TBlock* b = blockOf(w, "发件人姓名");
        ASSERT_TRUE(b);
        const QPoint from = b->Bounds().center();
        const QPoint to = from + QPoint(40, 0);
        mousedrag::Drag(panel, from, to);
        w->btnClose->click();
    });
    printNormal->click();
    t = stored();
    EXPECT_NE(lineOf(t.BlocksConfig, "发件人姓名"), lineOf(published.BlocksConfig, "发件人姓名"));
    EXPECT_TRUE(lineOf(t.BlocksConfig, "收件人姓名").contains(QStringLiteral("[LeftMM=132]")))
        << lineOf(t.BlocksConfig, "收件人姓名").toStdString();
    EXPECT_TRUE(lineOf(t.BlocksConfig, "收件详细地址").contains(QStringLiteral("[LeftMM=132]")));
}

// 添加勾选 in the batch window stores the design with the new block; every
// block of the published design is stored as it was read, line for line.
TEST_F(ExpressBatchWindowsTest, ADesignStoredFromTheBatchKeepsTheBlocksLeftAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(CopyStarterTemplates(QStringLiteral("SQL_Starter_Bill")));
    names.Find_ByBillID(1001)->LastTemplateID = 990001;
    TFormExpressP2 form;
    TDataSet& d = *form.frmGrid->FDataSet;
    d.Append();
    d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QStringLiteral("甲一"));
    d.Post();
    const auto stored = [] {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(990001));
        return t;
    };
    const auto linesOf = [](const QString& ADesign) {
        return ADesign.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    };
    const TBillTemplate published = stored();
    modaldriver::WhenShown<TFormPrintExpressForP2>([](TFormPrintExpressForP2* w) {
        w->frmExpress->findChild<QAction*>(QStringLiteral("popTopDesign_AddCheck"))->trigger();
        w->btnClose->click();
    });
    form.findChild<QToolButton*>(QStringLiteral("btnPrintNormal"))->click();
    const QStringList before = linesOf(published.BlocksConfig);
    const QStringList after = linesOf(stored().BlocksConfig);
    ASSERT_EQ(after.size(), before.size() + 1);
    for (const QString& line : before)
        EXPECT_TRUE(after.contains(line)) << line.toStdString();
    const auto added = std::find_if(
        after.cbegin(), after.cend(), [&before](const QString& ALine) { return !before.contains(ALine); });
    ASSERT_NE(added, after.cend());
    EXPECT_TRUE(added->startsWith(QStringLiteral("[Kind=Check]"))) << added->toStdString();
}

// Opening the fixed-format batch window and stepping through its rows
// shows each receiver on the waybill; closing it again stores nothing as the
// template's remembered values (not even the send time the waybill starts
// with). A text the user typed there is stored at the close, and only that.
TEST_F(ExpressBatchWindowsTest, TheFixedFormatWindowRemembersNoRowItOnlyShowed)
{
    ASSERT_NO_FATAL_FAILURE(CopyStarterTemplates(QStringLiteral("SQL_Starter_Bill")));
    names.Find_ByBillID(1001)->LastTemplateID = 990001;
    const auto remembered = [] {
        TBillTemplate t;
        EXPECT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(990001));
        return t.LastInnerValues;
    };
    const QString before = remembered();
    TFormExpressP1 list;
    for (const char* n : Names)
        list.Rows << TExpressP1Row {
            TExpressP1_Address {QString::fromUtf8(n), QStringLiteral("北京市朝阳区一号"), {}, {}, {}}, false};
    list.DisplayAll();
    list.SetIsOpened(true);
    list.SelectRow(0);
    auto* print = list.findChild<QToolButton*>(QStringLiteral("btnPrint"));
    bool sendTimeShown = false;
    modaldriver::WhenShown<TFormPrintExpressForP1>([&sendTimeShown](TFormPrintExpressForP1* w) {
        EXPECT_EQ(w->frmExpress->_ReceiverName(), QStringLiteral("甲一"));
        sendTimeShown
            = w->frmExpress->BillPanel1->Sheet().BlocksValues().contains(QStringLiteral("发件时间"));
        w->btnNext->click();
        EXPECT_EQ(w->frmExpress->_ReceiverName(), QStringLiteral("乙二"));
        w->btnClose->click();
    });
    print->click();
    EXPECT_TRUE(sendTimeShown); // the waybill's send time, taken when it opens
    EXPECT_EQ(remembered().toStdString(), before.toStdString());

    // 货物内容 typed into its block: stored with the close, nothing else.
    modaldriver::WhenShown<TFormPrintExpressForP1>([](TFormPrintExpressForP1* w) {
        TBillSheet& sheet = w->frmExpress->BillPanel1->Sheet();
        TBlock* goods = nullptr;
        for (int i = 0; i < sheet.Blocks.Count() && !goods; ++i)
            if (auto* b = dynamic_cast<TDataBlock*>(sheet.Blocks[i]);
                b && b->FField && b->FField->FieldName == QStringLiteral("货物内容"))
                goods = b;
        ASSERT_TRUE(goods);
        serverclick::Click(w->frmExpress->BillPanel1, goods->Bounds().center());
        ASSERT_EQ(w->frmExpress->ActiveBlock(), goods);
        typedkeys::Type(w->frmExpress->frmBlockEditer->cbmMain->FMemo, QStringLiteral("衣服"));
        w->btnClose->click();
    });
    print->click();
    const QString after = remembered();
    EXPECT_EQ(TBillFieldList::ValueOfItem(after, QStringLiteral("货物内容")), QStringLiteral("衣服"));
    for (const QString& field : {QStringLiteral("发件时间"), QStringLiteral("收件人姓名")})
        EXPECT_EQ(TBillFieldList::ValueOfItem(after, field), TBillFieldList::ValueOfItem(before, field))
            << field.toStdString();
    for (const QString& row : {QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("朝阳区")})
        EXPECT_FALSE(after.contains(row)) << after.toStdString();
}
