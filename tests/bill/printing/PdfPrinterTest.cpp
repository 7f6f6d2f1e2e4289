#include "BillPrintingFixture.h"

#include "address/screens/DlgPasteAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/DatabaseUpdate.h"
#include "app/Options.h"
#include "bill/model/BillPageSetup.h"
#include "bill/model/BlockKinds.h"
#include "bill/model/PdfPrinterOutput.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameBillForShippingLabel.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FrameBlockEditer.h"
#include "support/ExecOrFail.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ServerClick.h"
#include "support/TypedKeys.h"
#include "utils/system/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace pdfprintertest_detail {

// The templates the acceptance road prints with: any stored template of the
// kind will do, by its ID here. An ID not stored gets a fixture layout.
// The starter templates a new database carries.
constexpr int kExpressTemplateID = 990001;
constexpr int kLabelTemplateID = 990002;

const QString kPasted = QStringLiteral("张三 13812345678 浙江省杭州市西湖区文一路100号");

// One printed text where the template puts it, in millimetres on the page.
struct PlacedText {
    QString Text;
    QRectF BlockMM;
    THorAlign Align = haAuto;
};

struct Word {
    QString Text;
    QRectF BoxMM;
};

// The words of a one-page PDF with their boxes (pdftotext -bbox), in mm.
QList<Word> PdfWords(const QString& AXhtml)
{
    QList<Word> words;
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double k = 25.4 / 72;
    for (auto it = re.globalMatch(AXhtml); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
        const QPointF b(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k);
        words.append({m.captured(5), QRectF(a, b)});
    }
    return words;
}

// The box of the consecutive words that spell the text (blanks ignored).
std::optional<QRectF> FindText(const QList<Word>& AWords, const QString& AText)
{
    QString want = AText;
    want.remove(QRegularExpression(QStringLiteral("\\s")));
    for (qsizetype i = 0; i < AWords.size(); ++i) {
        QString got;
        QRectF box;
        for (qsizetype j = i; j < AWords.size() && got.size() < want.size(); ++j) {
            got += AWords[j].Text;
            box = box.isNull() ? AWords[j].BoxMM : box.united(AWords[j].BoxMM);
            if (got == want)
                return box;
            if (!want.startsWith(got))
                break;
        }
    }
    return std::nullopt;
}

// How far the text's box is from where its block places it: along the
// block's alignment across, centred along (the blocks centre their text
// vertically; a text taller than its block starts at its top).
double Deviation(const QRectF& AText, const PlacedText& APlaced)
{
    const QRectF& r = APlaced.BlockMM;
    const double left = std::abs(AText.left() - r.left());
    const double centre = std::abs(AText.center().x() - r.center().x());
    double across = left;
    if (APlaced.Align == haCenter)
        across = centre;
    else if (APlaced.Align == haRight)
        across = std::abs(AText.right() - r.right());
    else if (APlaced.Align == haAuto)
        across = std::min(left, centre);
    const double along = AText.height() < r.height() ? std::abs(AText.center().y() - r.center().y())
                                                     : std::abs(AText.top() - r.top());
    return std::max(across, along);
}

// The texts of the sheet as its page set-up places them on paper. Date and
// time blocks and package numbers change between copies and are left out.
QList<PlacedText> PlacedTexts(TBillSheet& ASheet, const TBillPageSetup& APage)
{
    QList<PlacedText> out;
    for (TBlock* b : ASheet.ZOrder()) {
        auto* t = dynamic_cast<TTextBlock*>(b);
        if (!t || !t->Visible || dynamic_cast<TTextBlock_DateTime*>(t) || t->Styles().CellCount() > 0
            || t->BlockName == QStringLiteral("件号"))
            continue;
        const QString text = t->TextToDraw().trimmed();
        if (text.isEmpty())
            continue;
        const double down = APage.Portrait ? 0 : APage.ExpandPaperHeightMM;
        out.append({text,
            QRectF(t->LeftMM() + APage.MarginLeftMM, t->TopMM() + APage.MarginTopMM + down, t->WidthMM(),
                t->HeightMM()),
            t->Styles().HorAlign()});
    }
    return out;
}

class PdfPrinterTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        // No printer installed; jobs take the program's own road.
        printers.Names.clear();
        TBillPrinter::SetPrintTarget(nullptr);
        // The starter rows as a new database has them; the user has moved
        // the waybill's print a little, as shops do for their printer.
        TDatabaseUpdate::CopyStarterData_Bill();
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set Offset_Hor=2, Offset_Ver=-1.5 where TemplateID=%1")
                .arg(kExpressTemplateID));
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set Offset_Ver=3 where TemplateID=%1")
                .arg(kLabelTemplateID));
        db.CommitTrans();
        ASSERT_TRUE(templates.LoadFromDB_All());
        ASSERT_NE(templates.Find_ByTemplateID(kExpressTemplateID), nullptr);
        ASSERT_NE(templates.Find_ByTemplateID(kLabelTemplateID), nullptr);
        pdfDir = dir.filePath(QStringLiteral("PDF 输出"));
    }
    void TearDown() override
    {
        TBillPrinter::SetPrintTarget(&pdf);
        BillPrintingFixture::TearDown();
    }
    // The waybill window on the starter template, 张三 to receive.
    void ShowWaybillToZhangSan(TFormPrintExpress& AForm)
    {
        names.Find_ByBillID(1001)->LastTemplateID = kExpressTemplateID;
        AForm.resize(1100, 700);
        AForm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AForm));
        ASSERT_EQ(AForm.frmExpress->TemplateID(), kExpressTemplateID);
        TAddressRecord r;
        r.SetName(QStringLiteral("张三"));
        AForm.frmExpress->SetReceiverAddressRecord(r);
    }
    // 打印快递单: the PDF printer, one copy.
    static void PrintToPdf(TFormPrintExpress& AForm)
    {
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
            d->cboPrinter->setCurrentIndex(d->cboPrinter->findText(TxPrinter::PdfPrinterName()));
            d->btnOK->click();
        });
        AForm.btnPrint->click();
    }

    // The print dialog as the user answers it: the PDF printer, 3 copies.
    void AnswerPrintDialogWithThreeCopies()
    {
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([this](TDlgSelectSlipPrinter* d) {
            dialogPrinters.clear();
            for (int i = 0; i < d->cboPrinter->count(); ++i)
                dialogPrinters << d->cboPrinter->itemText(i);
            d->cboPrinter->setCurrentIndex(d->cboPrinter->findText(TxPrinter::PdfPrinterName()));
            d->EditPrintCopies->setValue(3);
            d->btnOK->click();
        });
    }

    QStringList PdfFiles() const
    {
        return QDir(pdfDir).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    // Every file one page of the template's size with every text at its block.
    void ExpectPagesAsPlaced(
        const QStringList& AFiles, const QList<PlacedText>& APlaced, const QSizeF& APageMM)
    {
        ASSERT_FALSE(APlaced.isEmpty());
        for (const QString& name : AFiles) {
            const QString file = QDir(pdfDir).filePath(name);
            const QString xhtml
                = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
            static const QRegularExpression page(
                QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
            int count = 0;
            for (auto it = page.globalMatch(xhtml); it.hasNext(); it.next())
                ++count;
            EXPECT_EQ(count, 1) << name.toStdString();
            const auto m = page.match(xhtml);
            ASSERT_TRUE(m.hasMatch()) << name.toStdString();
            EXPECT_NEAR(m.captured(1).toDouble() * 25.4 / 72, APageMM.width(), 0.5) << name.toStdString();
            EXPECT_NEAR(m.captured(2).toDouble() * 25.4 / 72, APageMM.height(), 0.5) << name.toStdString();
            const QList<Word> words = PdfWords(xhtml);
            for (const PlacedText& p : APlaced) {
                const auto box = FindText(words, p.Text);
                ASSERT_TRUE(box) << p.Text.toStdString() << " missing in " << name.toStdString();
                EXPECT_LE(Deviation(*box, p), 0.5)
                    << p.Text.toStdString() << " at " << box->x() << "," << box->y() << " block "
                    << p.BlockMM.x() << "," << p.BlockMM.y() << " in " << name.toStdString();
            }
        }
    }

    // "<template> - 张三 - " as the file names begin.
    QString FilePrefix(int ATemplateID) const
    {
        return TPdfPrinterOutput::FileTitle(
                   templates.Find_ByTemplateID(ATemplateID)->TemplateName, QStringLiteral("张三"))
            + QStringLiteral(" - ");
    }

    int Records(int ATemplateID)
    {
        return db
            .DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track where TemplateID=%1 and "
                                            "ReceiverName='张三' and ReceiverPhoneMobileNo='13812345678'")
                                 .arg(ATemplateID))
            .toInt();
    }

    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    QString pdfDir;
    QStringList dialogPrinters;
};

} // namespace pdfprintertest_detail

using namespace pdfprintertest_detail;

// A shop without a printer: the express tab and its shipping label print
// through the PDF printer, three copies each, one file per copy, every text
// where the template puts it; the folder is asked for once.
TEST_F(PdfPrinterTest, WaybillAndShippingLabelPrintThreeCopiesAsPdfFilesWithoutAPrinter)
{
    names.Find_ByBillID(1001)->LastTemplateID = kExpressTemplateID;
    names.Find_ByBillID(1006)->LastTemplateID = kLabelTemplateID;
    TFormPrintShippingLabel_UI::RegisterOpener();
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), kExpressTemplateID);
    TAddressRecord sender;
    sender.SetName(QStringLiteral("李店主"));
    sender.SetPhoneMobileNo(QStringLiteral("13900001111"));
    sender.SetDetailedAddress(QStringLiteral("浙江省杭州市上城区解放路1号"));
    f->SetSenderAddressRecord(sender);
    modaldriver::WhenShown<TDlgPasteAddress>([](TDlgPasteAddress* d) {
        d->MemoText->setPlainText(kPasted);
        d->Recognize();
        d->btnOK->click();
    });
    form.btnPasteReceiver->click();
    ASSERT_EQ(f->_ReceiverName(), QStringLiteral("张三"));

    ui.PathAnswers.enqueue(pdfDir);
    AnswerPrintDialogWithThreeCopies();
    form.btnPrint->click();

    EXPECT_EQ(dialogPrinters, QStringList {TxPrinter::PdfPrinterName()});
    const QStringList express = PdfFiles();
    ASSERT_EQ(express.size(), 3) << express.join(u'|').toStdString();
    const TBillTemplate* t = templates.Find_ByTemplateID(kExpressTemplateID);
    for (const QString& name : express)
        EXPECT_TRUE(name.startsWith(FilePrefix(kExpressTemplateID))) << name.toStdString();
    const TBillPageSetup page = TBillPageSetup::Make(*t, *names.Find_ByBillID(1001));
    ExpectPagesAsPlaced(express, PlacedTexts(f->BillPanel1->Sheet(), page), page.PageSizeMM());
    EXPECT_EQ(Records(kExpressTemplateID), 3);

    // The label from the same tab: the folder is known, and labels keep no
    // print records, as on paper.
    QList<PlacedText> labelTexts;
    TBillPageSetup labelPage;
    modaldriver::WhenShown<TFormPrintShippingLabel>([&](TFormPrintShippingLabel* d) {
        AnswerPrintDialogWithThreeCopies();
        d->btnPrint->click();
        const TBillTemplate* lt = templates.Find_ByTemplateID(kLabelTemplateID);
        labelPage = TBillPageSetup::Make(*lt, *names.Find_ByBillID(1006));
        labelTexts = PlacedTexts(d->frmBill->BillPanel1->Sheet(), labelPage);
        d->btnClose->click();
    });
    form.btnPrintShippingMark->click();
    QStringList label = PdfFiles();
    for (const QString& name : express)
        label.removeOne(name);
    ASSERT_EQ(label.size(), 3) << label.join(u'|').toStdString();
    for (const QString& name : label)
        EXPECT_TRUE(name.startsWith(FilePrefix(kLabelTemplateID))) << name.toStdString();
    ExpectPagesAsPlaced(label, labelTexts, labelPage.PageSizeMM());
    EXPECT_EQ(Records(kLabelTemplateID), 0);

    // Each file was renamed complete: nothing is left under a temporary name.
    EXPECT_EQ(QDir(pdfDir).entryList(QDir::Files).size(), 6);
    int asked = 0;
    for (const DialogRequest& r : ui.Dialogs)
        asked += r.Kind == QStringLiteral("folder");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(TIniFile(TOptions_BillControls::OptionsIniFileName())
                  .ReadString(QStringLiteral("Express"), QStringLiteral("PdfPrinterFolder"), QString()),
        QDir::cleanPath(pdfDir));
}

// A receiver's note in the address ("到了打电话给我") holds a number word:
// pasted with heads on lines or in one line with blanks, the address goes
// whole onto the page and into the print record.
TEST_F(PdfPrinterTest, ANumberWordInsideAPastedAddressStaysInThePrintedAddress)
{
    const QString noted = QStringLiteral("浙江省杭州市西湖区文一路100号3幢到了打电话给我或者放门卫室");
    const QString apart = QStringLiteral("浙江省杭州市西湖区文一路100号3幢 电话联系门卫");
    const std::pair<QString, QString> pasted[] = {
        {QStringLiteral("姓名：张三\n手机：13812345678\n地址：") + noted, noted},
        {QStringLiteral("张三 13812345678 ") + noted, noted},
        {QStringLiteral("张三 13812345678 ") + apart, apart},
    };
    for (const auto& [text, address] : pasted) {
        SCOPED_TRACE(text.toStdString());
        for (const QString& f : PdfFiles())
            QFile::remove(QDir(pdfDir).filePath(f));
        TFormPrintExpress form;
        ShowWaybillToZhangSan(form);
        modaldriver::WhenShown<TDlgPasteAddress>([&](TDlgPasteAddress* d) {
            QApplication::clipboard()->setText(text);
            d->MemoText->setFocus();
            typedkeys::Key(d->MemoText, Qt::Key_A, QString(), Qt::ControlModifier);
            typedkeys::Key(d->MemoText, Qt::Key_V, QString(), Qt::ControlModifier);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(form.btnPasteReceiver, Qt::LeftButton);
        ui.PathAnswers.enqueue(pdfDir);
        PrintToPdf(form);
        const QStringList files = PdfFiles();
        ASSERT_EQ(files.size(), 1);
        QString page = PdfText(QDir(pdfDir).filePath(files[0]));
        page.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(page.contains(QString(address).remove(u' '))) << page.toStdString();
        EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select ReceiverDetailedAddress from t_Express_Track "
                                                    "order by TrackID desc rows 1"))
                      .toString(),
            address);
    }
}

// 填写面单 puts the sender beside the receiver: the receiver typed key by
// key from where the window opens, Tab between its fields and Enter at the
// end, is the receiver printed and recorded, field by field.
TEST_F(PdfPrinterTest, TheReceiverTypedWithTabsInFillTheWaybillIsTheReceiverPrinted)
{
    TFormPrintExpress form;
    ShowWaybillToZhangSan(form);
    modaldriver::WhenShown<TDlgInputAddress>([](TDlgInputAddress* d) {
        typedkeys::AtCaret(
            QStringLiteral("李四\t浙江省杭州市西湖区文一路100号\t西湖书店\t13812345678\t310012\r"));
        if (d->isVisible()) {
            ADD_FAILURE() << "Enter left 填写面单 open";
            d->reject();
        }
    });
    QTest::mouseClick(form.btnInputAddress, Qt::LeftButton);
    ui.PathAnswers.enqueue(pdfDir);
    PrintToPdf(form);
    ASSERT_EQ(PdfFiles().size(), 1);
    const QString row
        = db.DoSelect_Scalar(
                QStringLiteral("select ReceiverName || '|' || ReceiverDetailedAddress || '|' || "
                               "coalesce(ReceiverCompanyName, '') || '|' || ReceiverPhoneMobileNo || "
                               "'|' || ReceiverPostCode || '|' || coalesce(SenderDetailedAddress, '') "
                               "from t_Express_Track order by TrackID desc rows 1"))
              .toString();
    EXPECT_EQ(row, QStringLiteral("李四|浙江省杭州市西湖区文一路100号|西湖书店|13812345678|310012|"));
}

// Cancelling the folder question of the PDF printer stops the print before
// anything is saved: no file, no record, the template not counted.
TEST_F(PdfPrinterTest, CancelledFolderQuestionPrintsAndSavesNothing)
{
    names.Find_ByBillID(1001)->LastPrinterName = TxPrinter::PdfPrinterName();
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(kExpressTemplateID);
    TAddressRecord r;
    r.SetName(QStringLiteral("张三"));
    frame.SetReceiverAddressRecord(r);
    EXPECT_FALSE(frame.PrintDocument_Silent());
    ASSERT_EQ(ui.Dialogs.size(), 1);
    EXPECT_EQ(ui.Dialogs[0].Kind, QStringLiteral("folder"));
    // It opens on a folder that exists, even without a documents folder.
    EXPECT_TRUE(QFileInfo(ui.Dialogs[0].InitialDir).isDir()) << ui.Dialogs[0].InitialDir.toStdString();
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track")).toInt(), 0);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select TotalPrintedCount from t_Bill_Template where "
                                                "TemplateID=%1")
                                     .arg(kExpressTemplateID))
                  .toInt(),
        0);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// "模板管理 → 另存为..." on the starter waybill: a second template of the
// same blocks under the new name, both printing every text at its block.
// Deleting the copy after it printed keeps its name for the records.
TEST_F(PdfPrinterTest, SavedAsCopyOfTheStarterWaybillPrintsLikeItAndDeletesWithAQuestion)
{
    TBillCompanyList companies;
    ScopedSlot<TBillCompanyList> companiesSlot {BillCompanyListSlot(), &companies};
    ASSERT_TRUE(companies.LoadFromDB_All());
    // The waybill is a courier's: its copy stays that courier's.
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set CompanyID=10002 where TemplateID=%1")
            .arg(kExpressTemplateID));
    db.CommitTrans();
    ASSERT_TRUE(templates.LoadFromDB_All());
    ui.PathAnswers.enqueue(pdfDir);
    names.Find_ByBillID(1001)->LastPrinterName = TxPrinter::PdfPrinterName();
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(kExpressTemplateID);
    TAddressRecord r;
    r.SetName(QStringLiteral("张三"));
    r.SetPhoneMobileNo(QStringLiteral("13812345678"));
    r.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文一路100号"));
    frame.SetReceiverAddressRecord(r);
    const QString blocks = frame.BillPanel1->Sheet().BlocksConfig().trimmed();

    QAction* saveAs = frame.findChild<QAction*>(QStringLiteral("popSaveAsTemplate"));
    ASSERT_NE(saveAs, nullptr);
    EXPECT_TRUE(frame.findChild<QAction*>(QStringLiteral("popTempalteEdit"))->isVisible());
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        EXPECT_EQ(d->EditPaperWidth->text(), QStringLiteral("230"));
        EXPECT_EQ(d->EditPaperHeight->text(), QStringLiteral("127"));
        d->EditTemplateName->setText(QStringLiteral("申通五联单"));
        d->btnOK->click();
    });
    saveAs->trigger();
    const int copyID = frame.TemplateID();
    ASSERT_EQ(copyID, 55550001);
    TBillTemplate copy;
    ASSERT_TRUE(copy.Load_ByTemplateID_IncludeBlobFields(copyID));
    EXPECT_EQ(copy.TemplateName, QStringLiteral("申通五联单"));
    EXPECT_EQ(copy.CompanyID, 10002);
    EXPECT_EQ(copy.BillID, 1001);
    EXPECT_EQ(copy.BlocksConfig.trimmed(), blocks);
    EXPECT_EQ(copy.Offset_Hor, 2);
    EXPECT_EQ(copy.Offset_Ver, -1.5);
    EXPECT_TRUE(names.Find_ByBillID(1001)->IsBestTemplateID(copyID));

    const auto printAndCheck = [&](int ATemplateID) {
        SCOPED_TRACE(ATemplateID);
        frame.SetTemplateID(ATemplateID);
        frame.SetReceiverAddressRecord(r);
        const QStringList before = PdfFiles();
        ASSERT_TRUE(frame.PrintDocument_Silent()) << ui.Messages.value(0).Text.toStdString();
        QStringList added = PdfFiles();
        for (const QString& name : before)
            added.removeOne(name);
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].startsWith(FilePrefix(ATemplateID))) << added[0].toStdString();
        const TBillPageSetup page
            = TBillPageSetup::Make(*templates.Find_ByTemplateID(ATemplateID), *names.Find_ByBillID(1001));
        ExpectPagesAsPlaced(added, PlacedTexts(frame.BillPanel1->Sheet(), page), page.PageSizeMM());
    };
    printAndCheck(kExpressTemplateID);
    printAndCheck(copyID);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();

    // The delete dialog: a starter template is refused, the printed copy asked
    // about and kept out of its kind, its name still there for the records.
    const auto deleteRow = [&](int ATemplateID, QList<int> AAnswers) {
        for (int a : AAnswers)
            ui.MessageAnswers.enqueue(a);
        modaldriver::WhenShown<TDlgDeleteBillTemplates>([ATemplateID](TDlgDeleteBillTemplates* d) {
            for (int i = 0; i < d->lvMain->topLevelItemCount(); ++i)
                if (d->lvMain->topLevelItem(i)->data(0, Qt::UserRole).toInt() == ATemplateID)
                    d->lvMain->setCurrentItem(d->lvMain->topLevelItem(i));
            d->btnDeleteOwn->click();
            d->btnClose->click();
        });
        frame.findChild<QAction*>(QStringLiteral("popDeleteTemplates"))->trigger();
    };
    const qsizetype messages = ui.Messages.size();
    deleteRow(kExpressTemplateID, {});
    ASSERT_EQ(ui.Messages.size(), messages + 1);
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("只能删除自己新建或另存的模板")));
    EXPECT_TRUE(templates.Find_ByTemplateID(kExpressTemplateID));

    deleteRow(copyID, {MsgFlags::ResultYes});
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("申通五联单")));
    EXPECT_EQ(db.DoSelect_Scalar(
                    QStringLiteral("select BillID from t_Bill_Template where TemplateID=%1").arg(copyID))
                  .toInt(),
        0);
    EXPECT_EQ(templates.GetTemplateName_ByTemplateID(copyID), QStringLiteral("申通五联单"));
    EXPECT_FALSE(names.Find_ByBillID(1001)->IsBestTemplateID(copyID));
    EXPECT_EQ(frame.TemplateID(), kExpressTemplateID);

    // A copy never printed goes for good.
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) { d->btnOK->click(); });
    saveAs->trigger();
    ASSERT_EQ(frame.TemplateID(), 55550002);
    deleteRow(55550002, {MsgFlags::ResultYes});
    EXPECT_EQ(
        db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Bill_Template where TemplateID=55550002"))
            .toInt(),
        0);
    EXPECT_EQ(frame.TemplateID(), kExpressTemplateID);
}

// On a 241 mm own template a block's long text breaks on paper at the very
// characters the designer shows, whatever the block's width.
TEST_F(PdfPrinterTest, ABlocksLineBreaksOnPaperAreTheDesignersForEveryWidth)
{
    ui.PathAnswers.enqueue(pdfDir);
    names.Find_ByBillID(1001)->LastPrinterName = TxPrinter::PdfPrinterName();
    AddTemplate(55550009, 241, 140, 0, 0, 1001, QStringLiteral("我的241模板"));
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(55550009);
    TBlock* block = frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("固定备注1"));
    ASSERT_TRUE(block);
    const QString text = QStringLiteral("浙江省杭州市西湖区文一路100号华星时代广场A座1201室（前台代收）"
                                        "Tel 0571-88886666 转 8021，工作日9:00-18:00送达，谢谢！");
    for (int width = 113; width <= 413; width += 25) {
        SCOPED_TRACE(width);
        block->SetBounds(QRect(40, 40, width, 300));
        frame.SetFieldValue(QStringLiteral("固定备注1"), text);
        QStringList designed = TTextDrawUtils::ScreenLines(*block, text, width);
        ASSERT_GT(designed.size(), 1);
        for (QString& line : designed)
            line.remove(QRegularExpression(QStringLiteral("\\s")));

        const QStringList before = PdfFiles();
        ASSERT_TRUE(frame.PrintDocument_Silent()) << ui.Messages.value(0).Text.toStdString();
        QStringList added = PdfFiles();
        for (const QString& name : before)
            added.removeOne(name);
        ASSERT_EQ(added.size(), 1);
        // The printed words, a line per height.
        const QList<Word> words = PdfWords(Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QDir(pdfDir).filePath(added[0]), QStringLiteral("-")}));
        // Words whose tops are within 1 mm share a line; lines are several mm apart.
        QList<Word> sorted = words;
        std::sort(sorted.begin(), sorted.end(),
            [](const Word& a, const Word& b) { return a.BoxMM.top() < b.BoxMM.top(); });
        QList<QList<Word>> rows;
        for (const Word& w : sorted)
            if (rows.isEmpty() || w.BoxMM.top() - rows.last().first().BoxMM.top() > 1)
                rows.append({w});
            else
                rows.last().append(w);
        QStringList printed;
        for (QList<Word>& row : rows) {
            std::sort(row.begin(), row.end(),
                [](const Word& a, const Word& b) { return a.BoxMM.left() < b.BoxMM.left(); });
            QString line;
            for (const Word& w : row)
                line += w.Text;
            printed << line;
        }
        EXPECT_EQ(printed, designed);
    }
}

// A barcode added to the waybill by "添加字段" and left empty prints
// nothing: its eleven zeros only show the designer where the bars go. One
// typed with letters no bars carry is named before the print, and a "no"
// prints nothing; the bars of a number typed after it print with the number.
TEST_F(PdfPrinterTest, ABarcodeLeftEmptyPrintsNoZerosAndOneThatCannotPrintIsNamedFirst)
{
    TFormPrintExpress form;
    ShowWaybillToZhangSan(form);
    if (HasFatalFailure())
        return;
    TFrameBillForExpress* f = form.frmExpress;
    modaldriver::WhenShown<TDlgSelectBlocks>([](TDlgSelectBlocks* d) {
        for (QTreeWidget* tree : d->tvList)
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->text(0).startsWith(QStringLiteral("电子面单单号 ")))
                    TDlgSelectBlocks::Toggle(*it);
        d->btnOK->click();
    });
    f->Item(QStringLiteral("popTopDesign_AddField"))->trigger();
    TBillSheet& sheet = f->BillPanel1->Sheet();
    auto* barcode = dynamic_cast<TDataBlock_BarCode*>(sheet.Blocks[sheet.Blocks.Count() - 1]);
    ASSERT_TRUE(barcode);
    ASSERT_EQ(barcode->FField->FieldName, QStringLiteral("电子面单单号"));
    const auto print = [&form] { PrintToPdf(form); };

    ui.PathAnswers.enqueue(pdfDir);
    print();
    ASSERT_EQ(PdfFiles().size(), 1);
    const QString empty = PdfText(QDir(pdfDir).filePath(PdfFiles().first()));
    EXPECT_TRUE(empty.contains(QStringLiteral("张三"))) << empty.toStdString();
    EXPECT_FALSE(empty.contains(QStringLiteral("00000000000"))) << empty.toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();

    serverclick::Click(f->BillPanel1, barcode->Bounds().center());
    ASSERT_EQ(f->ActiveBlock(), barcode);
    typedkeys::Type(f->frmBlockEditer->EditBarcodeNumber, QStringLiteral("中通１２３"));
    ASSERT_EQ(barcode->FField->AsString(), QStringLiteral("中通１２３"));
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    print();
    // The question on a paragraph of its own.
    EXPECT_EQ(ui.LastMessage().toStdString(),
        QStringLiteral("“电子面单单号”的内容不能印成条码（条码只能是英文字母、数字和符号），"
                       "打印出来没有这个条码。\n\n请改正内容。\n\n仍然打印吗？")
            .toStdString());
    EXPECT_EQ(PdfFiles().size(), 1);

    // The print left the designer: the barcode is clicked again.
    serverclick::Click(f->BillPanel1, barcode->Bounds().center());
    ASSERT_EQ(f->ActiveBlock(), barcode);
    typedkeys::Retype(f->frmBlockEditer->EditBarcodeNumber, QStringLiteral("ZT123456"));
    ASSERT_EQ(barcode->FField->AsString(), QStringLiteral("ZT123456"));
    ui.Messages.clear();
    print();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    ASSERT_EQ(PdfFiles().size(), 2);
    int withNumber = 0;
    for (const QString& file : PdfFiles())
        withNumber += PdfText(QDir(pdfDir).filePath(file)).contains(QStringLiteral("ZT123456"));
    EXPECT_EQ(withNumber, 1);
}

// A size under 6 pt typed in 批量修改字体 prints text no one reads: the
// print names the fields first and a "no" prints nothing; at 6 pt it prints
// without a question.
TEST_F(PdfPrinterTest, AFontTypedUnderSixPointsIsNamedBeforeThePrint)
{
    TFormPrintExpress form;
    ShowWaybillToZhangSan(form);
    if (HasFatalFailure())
        return;
    TFrameBillForExpress* f = form.frmExpress;
    const auto typeSize = [this, f](const char* ASize) {
        modaldriver::WhenShown<TDlgChangeBlocksFont>([this, ASize](TDlgChangeBlocksFont* d) {
            typedkeys::Retype(d->cboFontSize, QString::fromLatin1(ASize));
            typedkeys::AtCaret(QStringLiteral("\r"));
            if (d->isVisible()) {
                ADD_FAILURE() << "not confirmed: " << ui.LastMessage().toStdString();
                d->reject();
            }
        });
        f->Item(QStringLiteral("popTopDesign_ModifyFonts"))->trigger();
    };
    const auto print = [&form] { PrintToPdf(form); };

    typeSize("5");
    ui.Messages.clear();
    ui.PathAnswers.enqueue(pdfDir);
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    print();
    const QString asked = ui.LastMessage();
    EXPECT_TRUE(asked.contains(QStringLiteral("“收件人姓名"))
        && asked.contains(QStringLiteral("的字号小于6磅"))
        && asked.endsWith(QStringLiteral("\n\n仍然打印吗？")))
        << asked.toStdString();
    EXPECT_TRUE(PdfFiles().isEmpty());

    typeSize("6");
    ui.Messages.clear();
    print();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    ASSERT_EQ(PdfFiles().size(), 1);
    EXPECT_TRUE(PdfText(QDir(pdfDir).filePath(PdfFiles().first())).contains(QStringLiteral("张三")));
}
