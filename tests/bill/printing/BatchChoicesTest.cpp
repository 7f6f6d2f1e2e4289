#include "BillPrintingFixture.h"
#include "SheetCellKeys.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"

#include "bill/model/BillField.h"
#include "bill/model/BillNames.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "support/BoxesByKeys.h"
#include "support/ExecOrFail.h"
#include "support/KilledChild.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"
#include "utils/system/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace batchchoicestest {

// Two templates of the express kind with the receiver, the goods and the
// first fixed remark on them; the second on a paper of its own size.
constexpr int kTemplate = 77;
constexpr int kOtherTemplate = 78;

QString Blocks()
{
    QString text;
    int top = 10;
    for (const char* name : {"收件人姓名", "货物内容", "固定备注1"}) {
        text += QStringLiteral("[Kind=Text][Name=%1][LeftMM=10][TopMM=%2][WidthMM=80][HeightMM=8]"
                               "[FontName=宋体][FontSize=12][HorAlign=1]\n")
                    .arg(QString::fromUtf8(name))
                    .arg(top);
        top += 20;
    }
    return text;
}

// One receiver of a sheet: its row's own values.
struct TRow {
    QString Name, Goods, Remark;
};

class BatchChoicesTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        printers.Names = {QStringLiteral("P1")};
        AddTemplateWithBlocks(kTemplate, 230, 127, QStringLiteral("测试快递"));
        AddTemplateWithBlocks(kOtherTemplate, 100, 180, QStringLiteral("另一快递"));
        TBill* bill = names.Find_ByBillID(1001);
        bill->LastTemplateID = kTemplate;
        bill->BestTemplateIDs = QStringLiteral("77,78");
        bill->LastPrinterName = QStringLiteral("P1");
        UseFolder(files.path());
    }
    void TearDown() override
    {
        TExpressP2Files::Folder().clear();
        BillPrintingFixture::TearDown();
    }

public:
    // The steps of the table of choices, for the child too.
    void AddTemplateWithBlocks(int AID, double AW, double AH, const QString& AName)
    {
        AddTemplate(AID, AW, AH, 0, 0, 1001, AName);
        TBillTemplate* t = templates.Find_ByTemplateID(AID);
        ASSERT_TRUE(t);
        t->BlocksConfig = Blocks();
        ASSERT_TRUE(t->DB_Update_BlockConfigs());
        db.CommitTrans();
    }
    // The batch files and the workstation's options in AFolder.
    static void UseFolder(const QString& AFolder)
    {
        TExpressP2Files::Folder() = AFolder + QLatin1Char('/');
        TOptions_BillControls::SetOptionsIniFileName(AFolder + QStringLiteral("/Options_ParcelPrinter.ini"));
    }
    // A sheet file whose third column is titled AGoodsTitle.
    static QString WriteSheet(const QString& AFolder, const QString& AGoodsTitle, const QList<TRow>& ARows)
    {
        const QString path = AFolder + QStringLiteral("/orders.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("收件人姓名,收件地址,%1,备注\r\n").arg(AGoodsTitle);
        for (const TRow& r : ARows)
            text += QStringLiteral("%1,北京市朝阳区建国路1号,%2,%3\r\n").arg(r.Name, r.Goods, r.Remark);
        f.write(text.toUtf8());
        return path;
    }

    static QToolButton* Button(QWidget& AWindow, const char* AName)
    {
        auto* b = AWindow.findChild<QToolButton*>(QLatin1String(AName));
        EXPECT_TRUE(b) << AName;
        return b;
    }
    // "打开Excel文件，并导入" with the sheet at APath; the import dialog
    // runs AInDialog (confirming it unless told otherwise).
    void Import(TFormExpressP2& AForm, const QString& APath,
        const std::function<void(TDlgExpressImportP2*)>& AInDialog = {})
    {
        ui.PathAnswers.enqueue(APath);
        modaldriver::WhenShown<TDlgExpressImportP2>([AInDialog](TDlgExpressImportP2* d) {
            if (AInDialog)
                AInDialog(d);
            else
                d->btnOK->click();
        });
        Button(AForm, "btnOpenExcelFile")->click();
    }
    // A click on a node of the field tree, where the user clicks.
    static void ClickField(TFormExpressP2& AForm, const QString& ATitle)
    {
        const QList<QTreeWidgetItem*> found = AForm.frmTree->findItems(ATitle, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << ATitle.toStdString();
        QTest::mouseClick(AForm.frmTree->viewport(), Qt::LeftButton, {},
            AForm.frmTree->visualItemRect(found.first()).center());
    }
    // The item of a menu shown now, clicked.
    static void ClickMenuItem(const QString& AText)
    {
        QMenu* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                shown = m;
        ASSERT_TRUE(shown) << AText.toStdString();
        for (QAction* a : shown->actions())
            if (a->text() == AText) {
                QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(a).center());
                return;
            }
        FAIL() << "no menu item " << AText.toStdString();
    }
    // "打印快递单", then in the batch window "批量打印快递单" from the first
    // row: the pages printed, one text per page.
    QStringList PrintBatch(TFormExpressP2& AForm)
    {
        const qsizetype before = pdf.jobs.size();
        modaldriver::WhenShown<TFormPrintExpressForP2>([](TFormPrintExpressForP2* w) {
            modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* d) {
                d->SetOneCount(9999);
                d->btnOK->click();
            });
            w->btnPrintMore->click();
            w->reject();
        });
        AForm.frmGrid->FDataSet->First();
        Button(AForm, "btnPrintNormal")->click();
        QStringList pages;
        for (qsizetype job = before + 1; job <= pdf.jobs.size(); ++job)
            pages << PdfText(pdf.FilePath(int(job)));
        return pages;
    }
    QString PageSizeOfLastJob() { return PdfPageSize(pdf.FilePath(int(pdf.jobs.size()))); }
    // What the print records keep of each receiver, in print order.
    QStringList Records()
    {
        QStringList r;
        db.DoSelect_EachRow(
            QStringLiteral("select ReceiverName, GoodsContent, Remark from t_Express_Track order by TrackID"),
            [&r](const TDataSet& ARow) {
                r << QStringLiteral("%1|%2|%3")
                         .arg(ARow.Fields(0)->AsString().trimmed(), ARow.Fields(1)->AsString().trimmed(),
                             ARow.Fields(2)->AsString().trimmed());
            });
        return r;
    }
    void ClearRecords()
    {
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
    }

    QTemporaryDir files;
};

const QList<TRow> kRows {{QStringLiteral("张三"), QStringLiteral("书籍"), QString()},
    {QStringLiteral("李四"), QStringLiteral("茶叶"), QString()},
    {QStringLiteral("王五"), QStringLiteral("毛巾"), QString()}};

// A choice the user makes in the batch windows, as the kill test's child
// makes it.
struct TChoice {
    const char* Key; // the child's case
    const char* GoodsTitle; // the sheet's goods column
    bool GoodsTicked; // "货物内容" ticked before the choice
    std::function<void(BatchChoicesTest&, TFormExpressP2&, const QString& ASheet)> Make;
    const char* PageSize; // of the template the next batch prints on
};

using killedchild::StopHere;

// The choices, the same table for the child and the test.
const std::vector<TChoice>& Choices()
{
    using T = BatchChoicesTest;
    static const std::vector<TChoice> choices {
        {"tick", "货物", false,
            [](T&, TFormExpressP2& AForm, const QString&) {
                T::ClickField(AForm, QStringLiteral("货物内容"));
                StopHere("tick");
            },
            "652 x 360 pts"},
        {"binding", "品名", true,
            [](T& AThis, TFormExpressP2& AForm, const QString& ASheet) {
                AThis.Import(AForm, ASheet, [](TDlgExpressImportP2* d) {
                    QHeaderView* header = d->grdSheet->horizontalHeader();
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                            header->height() / 2));
                    T::ClickMenuItem(QStringLiteral("绑定 C -> 货物内容"));
                    StopHere("binding");
                });
            },
            "652 x 360 pts"},
        {"template", "货物", true,
            [](T& AThis, TFormExpressP2& AForm, const QString& ASheet) {
                AThis.Import(AForm, ASheet);
                modaldriver::WhenShown<TFormPrintExpressForP2>([](TFormPrintExpressForP2* w) {
                    T::Button(*w, "btnBestTemplates")->click();
                    T::ClickMenuItem(QStringLiteral("另一快递"));
                    StopHere("template");
                });
                T::Button(AForm, "btnPrintNormal")->click();
            },
            "283 x 510 pts"},
    };
    return choices;
}

// Started by the kill test: the shop's batch window on the test's files,
// where the user makes the choice the test names and the program is killed
// before any window closes. Skipped in an ordinary run.
class BatchChoicesKillChild : public BatchChoicesTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("PP_CHOICE_KILL").isEmpty())
            GTEST_SKIP() << "started by the kill test of BatchChoicesTest";
        BatchChoicesTest::SetUp();
        UseFolder(qEnvironmentVariable("PP_CHOICE_FOLDER"));
    }
    void TearDown() override
    {
        if (!IsSkipped())
            BatchChoicesTest::TearDown();
    }
};

// A sheet of rows whose every value differs: receiver, address, goods,
// count, weight and remark.
QString WriteDistinctSheet(const QString& AFolder, const QStringList& ACounts)
{
    const QString path = AFolder + QStringLiteral("/distinct.csv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString text = QStringLiteral("收件人姓名,收件地址,货物内容,件数,重量,备注\r\n");
    const QStringList names {QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("丙三")};
    const QStringList goods {QStringLiteral("书籍"), QStringLiteral("茶叶"), QStringLiteral("毛巾")};
    const QStringList weights {QStringLiteral("1.25"), QStringLiteral("2.75"), QStringLiteral("3.5")};
    const QStringList remarks {QStringLiteral("轻放"), QStringLiteral("易碎"), QStringLiteral("防潮")};
    for (int i = 0; i < ACounts.size(); ++i)
        text += QStringLiteral("%1,北京市朝阳区建国路%2号,%3,%4,%5,%6\r\n")
                    .arg(names[i])
                    .arg(101 + i)
                    .arg(goods[i], ACounts[i], weights[i], remarks[i]);
    f.write(text.toUtf8());
    return path;
}

} // namespace batchchoicestest

using namespace batchchoicestest;

TEST_F(BatchChoicesKillChild, ChoosesUntilKilled)
{
    const QString key = qEnvironmentVariable("PP_CHOICE_KILL");
    TFormExpressP2 form;
    form.show();
    QApplication::processEvents();
    for (const TChoice& c : Choices())
        if (key == QLatin1String(c.Key))
            c.Make(*this, form, TExpressP2Files::Folder() + QStringLiteral("orders.csv"));
    std::puts("DONE");
    std::fflush(stdout);
}

// A choice that changes what the next batch prints is stored the moment the
// user makes it: a field ticked in the tree, a sheet column bound to the
// goods, the template picked among the favourites. The program is killed
// before its window closes; the next start imports the same sheet and
// prints it, and each waybill carries its own row's goods on the chosen
// template.
TEST_F(BatchChoicesTest, AChoiceMadeBeforeAKillIsWhatTheNextBatchPrints)
{
    for (const TChoice& c : Choices()) {
        SCOPED_TRACE(c.Key);
        const QString folder = files.filePath(QLatin1String(c.Key));
        ASSERT_TRUE(QDir().mkpath(folder));
        UseFolder(folder);
        names.Find_ByBillID(1001)->LastTemplateID = kTemplate;
        const QString sheet = WriteSheet(folder, QString::fromUtf8(c.GoodsTitle), kRows);
        ASSERT_TRUE(TExpressP2Files::WriteCheckedFieldsName(
            c.GoodsTicked ? QStringLiteral("[GoodsContent]") : QString()));

        const killedchild::TKilledChild child
            = killedchild::RunChildUntilCut(QStringLiteral("BatchChoicesKillChild.*"),
                {{QStringLiteral("PP_CHOICE_KILL"), QLatin1String(c.Key)},
                    {QStringLiteral("PP_CHOICE_FOLDER"), folder}});
        ASSERT_TRUE(child.Said.contains(QStringLiteral("CUT ") + QLatin1String(c.Key)))
            << child.Said.toStdString();

        // The next start: the workstation's options as stored, the sheet imported again.
        names.LoadOptionsFromIni_AllBills();
        ClearRecords();
        TFormExpressP2 form;
        Import(form, sheet);
        const QStringList pages = PrintBatch(form);
        ASSERT_EQ(pages.size(), kRows.size()) << ui.LastMessage().toStdString();
        for (int i = 0; i < kRows.size(); ++i) {
            EXPECT_TRUE(pages[i].contains(kRows[i].Name)) << pages[i].toStdString();
            for (const TRow& other : kRows)
                EXPECT_EQ(pages[i].contains(other.Goods), other.Name == kRows[i].Name)
                    << kRows[i].Name.toStdString() << ": " << pages[i].toStdString();
        }
        EXPECT_EQ(PageSizeOfLastJob(), QLatin1String(c.PageSize));
        if (HasFailure())
            return;
    }
}

// A field left unticked is the waybill's own: the template's fixed remark
// when it has one, otherwise empty, never what a row of an earlier batch
// put there. Not on the page, and not in the print record either.
TEST_F(BatchChoicesTest, AnUntickedFieldPrintsTheTemplatesOwnValueNeverAnEarlierRows)
{
    TBillTemplate* t = templates.Find_ByTemplateID(kTemplate);
    t->LastInnerValues = QStringLiteral("固定备注1=易碎轻放") + TBillFieldList::ValuesSeparator;
    ASSERT_TRUE(t->DB_Update_LastInnerValues());
    db.CommitTrans();

    TFormExpressP2 form;
    form.show();
    QApplication::processEvents();
    ClickField(form, QStringLiteral("货物内容"));
    ClickField(form, QStringLiteral("固定备注1"));
    Import(form,
        WriteSheet(files.path(), QStringLiteral("货物"),
            {{QStringLiteral("张三"), QStringLiteral("书籍"), QStringLiteral("平邮")},
                {QStringLiteral("李四"), QStringLiteral("茶叶"), QStringLiteral("加急")}}));
    QStringList pages = PrintBatch(form);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("李四")) && pages[1].contains(QStringLiteral("茶叶"))
        && pages[1].contains(QStringLiteral("加急")))
        << pages[1].toStdString();

    // Both fields unticked; the next sheet has no goods and no remarks.
    ClickField(form, QStringLiteral("货物内容"));
    ClickField(form, QStringLiteral("固定备注1"));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // the table held printed rows
    Import(form,
        WriteSheet(files.path(), QStringLiteral("货物"),
            {{QStringLiteral("王五"), QString(), QString()},
                {QStringLiteral("赵六"), QString(), QString()}}));
    pages = PrintBatch(form);
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("易碎轻放"))) << page.toStdString();
        for (const char* earlier : {"书籍", "茶叶", "平邮", "加急"})
            EXPECT_FALSE(page.contains(QString::fromUtf8(earlier))) << earlier << ": " << page.toStdString();
    }
    EXPECT_EQ(Records(),
        (QStringList {QStringLiteral("张三|书籍|平邮"), QStringLiteral("李四|茶叶|加急"),
            QStringLiteral("王五||易碎轻放"), QStringLiteral("赵六||易碎轻放")}));
}

// Space on a field of the tree is the click on it: its column shows at
// once, the tick is stored, and after the window closed the next batch
// prints each row's own goods.
TEST_F(BatchChoicesTest, SpaceOnAFieldIsTheClickOnIt)
{
    const QString sheet = WriteSheet(files.path(), QStringLiteral("货物"), kRows);
    ASSERT_TRUE(TExpressP2Files::WriteCheckedFieldsName(QString()));
    const auto shownColumns = [](TFormExpressP2& AForm) {
        QStringList heads;
        TDBGridEh* grid = AForm.frmGrid->Grid;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                heads << grid->model()->headerData(c, Qt::Horizontal).toString();
        return heads;
    };
    {
        TFormExpressP2 form;
        form.show();
        QApplication::processEvents();
        Import(form, sheet);
        EXPECT_FALSE(shownColumns(form).contains(QStringLiteral("货物内容")));
        // Down the tree with the arrow key to the field, then Space.
        QTreeWidget* tree = form.frmTree;
        tree->setFocus();
        for (int i = 0;
             i < tree->topLevelItemCount() && tree->currentItem()->text(0) != QStringLiteral("货物内容"); ++i)
            typedkeys::Key(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("货物内容"));
        typedkeys::Key(tree, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_TRUE(shownColumns(form).contains(QStringLiteral("货物内容")))
            << shownColumns(form).join(u',').toStdString();
    }
    ClearRecords();
    TFormExpressP2 form;
    Import(form, sheet);
    const QStringList pages = PrintBatch(form);
    ASSERT_EQ(pages.size(), kRows.size()) << ui.LastMessage().toStdString();
    for (int i = 0; i < kRows.size(); ++i)
        EXPECT_TRUE(pages[i].contains(kRows[i].Goods)) << pages[i].toStdString();
}

namespace batchchoicestest {

// The captions of a bar's buttons as the user reads them: row by row, left
// to right.
QStringList CaptionsOf(QWidget* ABar)
{
    QList<QToolButton*> shown;
    for (QToolButton* b : ABar->findChildren<QToolButton*>())
        if (b->isVisible())
            shown << b;
    std::sort(shown.begin(), shown.end(), [ABar](QToolButton* A, QToolButton* B) {
        const QPoint a = A->mapTo(ABar, QPoint(0, 0));
        const QPoint b = B->mapTo(ABar, QPoint(0, 0));
        return a.y() + A->height() / 2 < b.y() ? true
                                               : (b.y() + B->height() / 2 < a.y() ? false : a.x() < b.x());
    });
    QStringList captions;
    for (QToolButton* b : shown)
        captions << b->text();
    return captions;
}

QToolButton* ButtonCaptioned(QWidget* ABar, const QString& ACaption)
{
    for (QToolButton* b : ABar->findChildren<QToolButton*>())
        if (b->isVisible() && b->text() == ACaption)
            return b;
    return nullptr;
}

// The receivers in the table, in its order, each with its printed mark.
QStringList RowsOf(TFormExpressP2& AForm)
{
    TDataSet& d = *AForm.frmGrid->FDataSet;
    QStringList rows;
    for (int r = 0; r < d.RecordCount(); ++r)
        rows << d.ValueAt(r, d.FindField(QStringLiteral("ReceiverName"))).toString()
                + (d.ValueAt(r, d.FindField(QStringLiteral("IsPrinted"))).toBool() ? QStringLiteral("√")
                                                                                   : QString());
    return rows;
}

// 增加 on the toolbar, then the receiver's name typed into its cell, key by
// key, and Enter.
void TypeRow(TFormExpressP2& AForm, const QString& AName)
{
    AForm.activateWindow(); // again after a window it opened
    QApplication::processEvents();
    QTest::mouseClick(ButtonCaptioned(AForm.pnlToolbar, QStringLiteral("增加")), Qt::LeftButton);
    TDBGridEh* grid = AForm.frmGrid->Grid;
    const int section = grid->SectionOfColumn(grid->FieldColumn(QStringLiteral("ReceiverName")));
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), section));
    typedkeys::AtCaret(AName + QStringLiteral("\r"));
    QApplication::processEvents(); // the delegate commits on the next turn
}

} // namespace batchchoicestest

// The window has two bars: the top panel with the notes, the reference
// buttons, 关闭返回 and the main commands, and the grid's own toolbar. Each
// of the top panel's commands, clicked, does what the toolbar's does: the
// import dialog opens and its rows fill the table, the waybills print and
// their rows are marked, the electronic waybills are asked for, the window
// closes.
TEST_F(BatchChoicesTest, TheTopPanelsCommandsDoWhatTheToolbarsDo)
{
    const QString sheet = WriteSheet(files.path(), QStringLiteral("货物"), kRows);
    TFormExpressP2 form;
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(CaptionsOf(form.pnlTop).join(u',').toStdString(),
        "查看打印记录,电子面单账号设置,关闭返回,下载Excel示例,打开Excel文件，并导入,打印普通快递单,"
        "打印电子面单");
    EXPECT_EQ(CaptionsOf(form.pnlToolbar).join(u',').toStdString(),
        "打印快递单,粘贴地址,删除,打开Excel文件,删除全部,增加,分组,批量填写快递单号,导出Excel文件");
    EXPECT_TRUE(form.pnlTop->geometry().bottom() < form.pnlToolbar->geometry().top());

    struct Case {
        const char* Caption;
        std::function<void()> Arrange; // the answers the windows that open get
        QStringList Rows; // the table after the click
        const char* Told; // the last message or hint ("" none)
        bool StaysOpen = true;
    };
    QString dialog;
    QStringList pages;
    const qsizetype jobsBefore = pdf.jobs.size();
    const Case cases[] = {
        {"打印普通快递单", [] {}, {}, "一条记录也没有！"},
        {"打印电子面单", [] {}, {}, "一条记录也没有！"},
        {"打开Excel文件，并导入",
            [&] {
                ui.PathAnswers.enqueue(sheet);
                modaldriver::WhenShown<TDlgExpressImportP2>([&dialog](TDlgExpressImportP2* d) {
                    dialog = d->windowTitle();
                    QTest::mouseClick(d->btnOK, Qt::LeftButton);
                });
            },
            {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}, ""},
        {"打印普通快递单",
            [&] {
                modaldriver::WhenShown<TFormPrintExpressForP2>([&dialog](TFormPrintExpressForP2* w) {
                    dialog = w->windowTitle();
                    modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* d) {
                        d->SetOneCount(9999);
                        QTest::mouseClick(d->btnOK, Qt::LeftButton);
                    });
                    QTest::mouseClick(w->btnPrintMore, Qt::LeftButton);
                    w->reject();
                });
            },
            {QStringLiteral("张三√"), QStringLiteral("李四√"), QStringLiteral("王五√")},
            "已经将 3 个打印任务下发给打印机！"},
        {"打印电子面单", [] {}, {QStringLiteral("张三√"), QStringLiteral("李四√"), QStringLiteral("王五√")},
            "没有安装电子面单组件，不能批量打印电子面单！"},
        {"关闭返回", [] {}, {QStringLiteral("张三√"), QStringLiteral("李四√"), QStringLiteral("王五√")}, "",
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        ui.Messages.clear();
        ui.Hints.clear();
        dialog.clear();
        c.Arrange();
        QToolButton* b = ButtonCaptioned(form.pnlTop, QString::fromUtf8(c.Caption));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(RowsOf(form).join(u',').toStdString(), c.Rows.join(u',').toStdString());
        const QString told = !ui.Messages.isEmpty() ? ui.Messages.last().Text
            : !ui.Hints.isEmpty()                   ? ui.Hints.last()
                                                    : QString();
        EXPECT_EQ(told.toStdString(), c.Told);
        EXPECT_EQ(form.isVisible(), c.StaysOpen);
        const QString caption = QString::fromUtf8(c.Caption);
        if (caption == QStringLiteral("打开Excel文件，并导入")) {
            EXPECT_EQ(dialog.toStdString(), "打开Excel文件");
        } else if (caption == QStringLiteral("打印普通快递单") && !c.Rows.isEmpty()) {
            EXPECT_EQ(dialog.toStdString(), "批量打印快递单 [1/3]");
        }
    }
    for (qsizetype job = jobsBefore + 1; job <= pdf.jobs.size(); ++job)
        pages << PdfText(pdf.FilePath(int(job)));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].contains(kRows[i].Name)) << pages[i].toStdString();
}

// An import replaces the whole table; the rows dropped are kept nowhere
// else. So it asks whenever the table holds rows, typed ones too, and
// counts them; "否" keeps every row as it was.
TEST_F(BatchChoicesTest, AnImportAsksBeforeItDropsAnyRowHeld)
{
    const QString sheet = WriteSheet(files.path(), QStringLiteral("货物"), kRows);
    const QStringList imported {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
    struct Case {
        const char* Name;
        QStringList Held; // typed by hand before the import ("√": then printed)
        int Answer; // to the question (0: none is asked)
        const char* Question;
        bool Replaced;
    };
    const Case cases[] = {
        {"empty", {}, 0, "", true},
        {"typed, No", {QStringLiteral("甲一")}, MsgFlags::ResultNo,
            "导入会替换现有的全部记录（共1条）。替换掉的记录不会另外保存。\r\n\r\n真的要替换吗？", false},
        {"typed, Yes", {QStringLiteral("甲一"), QStringLiteral("乙二")}, MsgFlags::ResultYes,
            "导入会替换现有的全部记录（共2条）。替换掉的记录不会另外保存。\r\n\r\n真的要替换吗？", true},
        {"printed, No", {QStringLiteral("甲一√"), QStringLiteral("乙二")}, MsgFlags::ResultNo,
            "导入会替换现有的全部记录（共2条），其中有1条已经打印的记录。替换掉的记录不会另外保存。"
            "\r\n\r\n真的要替换吗？",
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = files.filePath(QLatin1String(c.Name));
        ASSERT_TRUE(QDir().mkpath(folder));
        UseFolder(folder);
        TFormExpressP2 form;
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        for (const QString& held : c.Held) {
            TypeRow(form, QString(held).remove(QStringLiteral("√")));
            if (held.endsWith(QStringLiteral("√")))
                PrintBatch(form); // the rows typed so far
        }
        ui.Messages.clear();
        if (c.Answer)
            ui.MessageAnswers.enqueue(c.Answer);
        Import(form, sheet);
        EXPECT_EQ((ui.Messages.isEmpty() ? QString() : ui.Messages.last().Text).toStdString(), c.Question);
        EXPECT_EQ(
            RowsOf(form).join(u',').toStdString(), (c.Replaced ? imported : c.Held).join(u',').toStdString());
        EXPECT_TRUE(ui.MessageAnswers.isEmpty());
    }
}

// Rows printed earlier today, the sheet imported again (its rows not
// marked), the skip box left unticked from that run: the batch asks about
// them, and 是 (Enter) skips them whatever the box says. Nothing prints, no
// record is added, the rows are marked printed.
TEST_F(BatchChoicesTest, YesToSkippingTheRowsPrintedTodayPrintsNothingWhateverTheSkipBox)
{
    const QString sheet = WriteSheet(files.path(), QStringLiteral("货物"), kRows);
    TFormExpressP2 form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    Import(form, sheet);
    modaldriver::WhenShown<TFormPrintExpressForP2>([](TFormPrintExpressForP2* w) {
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* d) {
            if (d->chkIngorePrinted->isChecked()) {
                d->chkIngorePrinted->setFocus();
                QTest::keyClick(d->chkIngorePrinted, Qt::Key_Space);
            }
            d->SetOneCount(9999);
            d->btnOK->click();
        });
        w->btnPrintMore->click();
        w->reject();
    });
    form.frmGrid->FDataSet->First();
    Button(form, "btnPrintNormal")->click();
    ASSERT_EQ(ui.LastMessage(), QStringLiteral("已经将 3 个打印任务下发给打印机！"));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // replace the rows printed
    Import(form, sheet);
    ASSERT_EQ(RowsOf(form).join(u','), QStringLiteral("张三,李四,王五"));
    const qsizetype jobs = pdf.jobs.size();
    const QStringList records = Records();
    QStringList boxes;
    bool unticked = false;
    {
        TBoxesByKeys keys(boxes);
        modaldriver::WhenShown<TFormPrintExpressForP2>([&unticked](TFormPrintExpressForP2* w) {
            modaldriver::WhenShown<TDlgSelectBatchPrinter>([&unticked](TDlgSelectBatchPrinter* d) {
                unticked = !d->chkIngorePrinted->isChecked();
                d->btnOK->click();
            });
            w->btnPrintMore->click();
            w->reject();
        });
        form.frmGrid->FDataSet->First();
        Button(form, "btnPrintNormal")->click();
    }
    EXPECT_TRUE(unticked);
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("有3行的收件人今天已经用当前模板打印过")))
        << boxes[0].toStdString();
    EXPECT_EQ(boxes[1], TExpressBatchPrint::NothingToPrintText());
    EXPECT_EQ(pdf.jobs.size(), jobs);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(RowsOf(form).join(u','), QStringLiteral("张三√,李四√,王五√"));
}

// A count typed as 0 into the table is named, by its row, before the batch
// prints anything and before the row's own print: no page, no record.
TEST_F(BatchChoicesTest, ACountThatIsNoCountIsNamedBeforeAnyPagePrints)
{
    TFormExpressP2 form;
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    Import(form,
        WriteDistinctSheet(files.path(), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    ASSERT_EQ(form.frmGrid->FDataSet->RecordCount(), 3) << ui.LastMessage().toStdString();
    if (!form.frmGrid->FDataSet->FieldByName(QStringLiteral("GoodsQty")).Visible())
        ClickField(form, QStringLiteral("件数"));
    sheetcellkeys::TypeCell(form, *form.frmGrid, 1, QStringLiteral("GoodsQty"), QStringLiteral("0"));
    TDataSet& d = *form.frmGrid->FDataSet;
    ASSERT_EQ(d.ValueAt(1, d.FindField(QStringLiteral("GoodsQty"))).toString(), QStringLiteral("0"));
    const qsizetype jobs = pdf.jobs.size();
    ui.Decline = true; // a question about a row printed would only come after a print
    QString batch, current;
    modaldriver::WhenShown<TFormPrintExpressForP2>([this, &batch, &current](TFormPrintExpressForP2* w) {
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
        w->btnPrintMore->click();
        batch = ui.LastMessage();
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        QTest::mouseClick(w->btnPrint, Qt::LeftButton);
        current = ui.LastMessage();
        w->reject();
    });
    d.First();
    Button(form, "btnPrintNormal")->click();
    EXPECT_TRUE(batch.contains(QStringLiteral("第2行 乙二：件数“0”"))) << batch.toStdString();
    EXPECT_TRUE(current.contains(QStringLiteral("第2行 乙二：件数“0”"))) << current.toStdString();
    EXPECT_EQ(pdf.jobs.size(), jobs);
    EXPECT_TRUE(Records().isEmpty());
}

// Every batch prints each row's own values. The free sheet: rows whose
// every value differs (receiver, address, goods, count, weight, remark),
// each page and each record compared with its own row and none of another.
// The fixed sheet: receivers differing in all five parts, each page and
// record its own row's receiver.
TEST_F(BatchChoicesTest, EachBatchRowPrintsAndRecordsItsOwnValues)
{
    const QStringList receivers {QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("丙三")};
    const QStringList goods {QStringLiteral("书籍"), QStringLiteral("茶叶"), QStringLiteral("毛巾")};
    const QStringList counts {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QStringList weights {QStringLiteral("1.25"), QStringLiteral("2.75"), QStringLiteral("3.5")};
    const QStringList remarks {QStringLiteral("轻放"), QStringLiteral("易碎"), QStringLiteral("防潮")};
    {
        SCOPED_TRACE("free sheet");
        TFormExpressP2 form;
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        Import(form, WriteDistinctSheet(files.path(), counts));
        TDataSet& d = *form.frmGrid->FDataSet;
        ASSERT_EQ(d.RecordCount(), 3) << ui.LastMessage().toStdString();
        for (const auto& [field, title] :
            {std::pair {"GoodsContent", "货物内容"}, std::pair {"GoodsQty", "件数"},
                std::pair {"GoodsWeight", "重量"}, std::pair {"Remark1", "固定备注1"}})
            if (!d.FieldByName(QLatin1String(field)).Visible())
                ClickField(form, QString::fromUtf8(title));
        const QStringList pages = PrintBatch(form);
        ASSERT_EQ(pages.size(), 3) << ui.LastMessage().toStdString();
        QList<QStringList> records;
        db.DoSelect_EachRow(
            QStringLiteral("select ReceiverName, GoodsContent, GoodsQty, Remark, InnerValuesText "
                           "from t_Express_Track order by TrackID"),
            [&records](const TDataSet& ARow) {
                QStringList r;
                for (int i = 0; i < 4; ++i)
                    r << ARow.Fields(i)->AsString().trimmed();
                const QString values = ARow.Fields(4)->AsString();
                r << TBillFieldList::ValueOfItem(values, QStringLiteral("件数"))
                  << TBillFieldList::ValueOfItem(values, QStringLiteral("重量"));
                records << r;
            });
        ASSERT_EQ(records.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i],
                QStringList({receivers[i], goods[i], counts[i], remarks[i], counts[i], weights[i]}));
            for (const QStringList* values : {&receivers, &goods, &weights, &remarks})
                for (int j = 0; j < 3; ++j)
                    EXPECT_EQ(pages[i].contains((*values)[j]), i == j)
                        << (*values)[j].toStdString() << " on page " << i << ": " << pages[i].toStdString();
        }
    }
    ClearRecords();
    {
        SCOPED_TRACE("fixed sheet");
        TFormExpressP1 list;
        for (int i = 0; i < 3; ++i)
            list.Rows << TExpressP1Row {
                TExpressP1_Address {receivers[i], QStringLiteral("北京市朝阳区建国路%1号").arg(101 + i),
                    QStringLiteral("公司%1").arg(i + 1), QStringLiteral("1381234567%1").arg(i + 1),
                    QStringLiteral("10002%1").arg(i + 1)},
                false};
        list.DisplayAll();
        list.SetIsOpened(true);
        list.SelectRow(0);
        const qsizetype before = pdf.jobs.size();
        TFormPrintExpressForP1 window(&list);
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* p) {
            p->SetOneCount(9999);
            p->btnOK->click();
        });
        window.btnPrintMore->click();
        ASSERT_EQ(pdf.jobs.size() - before, 3) << ui.LastMessage().toStdString();
        QStringList records;
        db.DoSelect_EachRow(
            QStringLiteral("select ReceiverName, ReceiverDetailedAddress, ReceiverCompanyName, "
                           "ReceiverPhoneMobileNo, ReceiverPostCode from t_Express_Track order by TrackID"),
            [&records](const TDataSet& ARow) {
                QStringList r;
                for (int i = 0; i < 5; ++i)
                    r << ARow.Fields(i)->AsString().trimmed();
                records << r.join(u'|');
            });
        ASSERT_EQ(records.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TExpressP1_Address& a = list.Rows[i].Address;
            EXPECT_EQ(records[i],
                QStringList({a.Name, a.Address, a.CompanyName, a.PhoneMobileNo, a.PostCode}).join(u'|'));
            const QString page = PdfText(pdf.FilePath(int(before + 1 + i)));
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(page.contains(receivers[j]), i == j)
                    << receivers[j].toStdString() << ": " << page.toStdString();
        }
    }
}
