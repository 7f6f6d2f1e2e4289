// Texts drawn over each other on a printed waybill: a text as long as its
// record keeps it grows over the block below it. The print names the
// fields before anything goes out, as it names a text too small to read;
// "否" prints nothing, "是" prints the page as it is. A batch asks once.

#include "BillPrintingFixture.h"

#include "address/screens/FrameAddressRecord.h"
#include "bill/model/BillSheet.h"
#include "bill/model/Block.h"
#include "bill/model/BlockKinds.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgBlockStyles.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FrameBlockEditer.h"
#include "data/widgets/DBGridEh.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace overprinttest_detail {

class OverprintTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        printers.Names = {QStringLiteral("P1")};
    }
    // 快递单 on 通用快递单 as published, shown as a shop opens it.
    void OpenStarterForm(TFormPrintExpress& AForm)
    {
        CopyStarterTemplates(QStringLiteral("SQL_Starter_Bill"));
        names.Find_ByBillID(1001)->LastTemplateID = 990001;
        AForm.resize(1100, 700);
        AForm.show();
        QApplication::processEvents();
        ASSERT_EQ(AForm.frmExpress->TemplateID(), 990001);
    }
    // The pairs of words the page AJob prints over each other.
    QStringList DrawnOver(qsizetype AJob)
    {
        const auto pages = longestshop::PageWords(Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(AJob), QStringLiteral("-")}));
        return pages.size() == 1 ? longestshop::DrawnOver(pages[0]) : QStringList {QStringLiteral("no page")};
    }
    // The messages that name texts drawn over each other.
    QStringList Told() const
    {
        QStringList r;
        for (const auto& m : ui.Messages)
            if (m.Text.contains(u"印在一起"_qs))
                r << m.Text;
        return r;
    }
    int Tracks()
    {
        db.ClearSqlTextAndParams();
        const int n = db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track")).toInt();
        db.CommitTrans();
        return n;
    }
    // Typed key by key into the current row's cell of the column AField.
    static void TypeIntoCell(TDBGridEh* AGrid, const char* AField, const QString& AText)
    {
        const int section = AGrid->SectionOfColumn(AGrid->FieldColumn(QLatin1String(AField)));
        AGrid->setCurrentIndex(AGrid->model()->index(AGrid->currentIndex().row(), section));
        QKeyEvent first(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, AText.left(1));
        QApplication::sendEvent(AGrid, &first);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        typedkeys::Keys(editor, AText.mid(1));
        typedkeys::Enter(editor);
        QApplication::processEvents(); // the delegate commits on the next turn
    }
};

} // namespace overprinttest_detail

using namespace overprinttest_detail;

// 通用快递单 as published: the sender's phones and address typed in
// 填写面单 as long as the record keeps them; the phones grow down over the
// address. 打印快递单 names both fields first.
TEST_F(OverprintTest, TextsOverEachOtherOnAStarterFormAreNamedBeforeThePrint)
{
    TFormPrintExpress form;
    OpenStarterForm(form);
    if (HasFatalFailure())
        return;
    const QString phones = longestshop::Phones(TExpressTrack::PhoneLength);
    const QString address = longestshop::Text(u"发址"_qs, TExpressTrack::AddressLength);
    modaldriver::WhenShown<TDlgInputAddress>([&](TDlgInputAddress* d) {
        TFrameAddressRecord1* sender = d->frmSenderReceiver->frmSender;
        d->frmSenderReceiver->frmReceiver->btnInputDemo->click();
        longestshop::TypeOver(sender->EditName, u"李四"_qs);
        longestshop::TypeOver(sender->EditPhoneMobileNo, phones);
        longestshop::TypeOver(sender->EditDetailedAddress, address);
        d->btnOK->click();
    });
    form.btnInputAddress->click();
    QApplication::processEvents();

    for (const int answer : {MsgFlags::ResultNo, MsgFlags::ResultYes}) {
        SCOPED_TRACE(answer);
        ui.Messages.clear();
        ui.MessageAnswers.enqueue(answer);
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
        form.btnPrint->click();
        const QStringList told = Told();
        ASSERT_EQ(told.size(), 1) << ui.LastMessage().toStdString();
        EXPECT_TRUE(told[0].contains(u"“发件人手机电话”和“发件详细地址”"_qs)) << told[0].toStdString();
        EXPECT_EQ(pdf.jobs.size(), answer == MsgFlags::ResultYes ? 1 : 0);
        EXPECT_EQ(Tracks(), answer == MsgFlags::ResultYes ? 1 : 0);
    }
    // What it said is what the page shows.
    EXPECT_FALSE(DrawnOver(1).isEmpty());
}

// 通用快递单 as published, a shop's ordinary parties typed in 填写面单:
// three phone numbers and a company of 16 characters on each side. 打印快递单
// asks nothing and prints each text whole, no word over another.
TEST_F(OverprintTest, AStarterFormPrintsThreeNumbersAndACompanyApartWithoutAQuestion)
{
    TFormPrintExpress form;
    OpenStarterForm(form);
    if (HasFatalFailure())
        return;
    const QString phones = u"13912345678 13800001111 021-66668888"_qs;
    const QString company = u"杭州欧阳商贸有限公司西湖第一分部"_qs;
    modaldriver::WhenShown<TDlgInputAddress>([&](TDlgInputAddress* d) {
        for (TFrameAddressRecord1* party :
            {d->frmSenderReceiver->frmSender, d->frmSenderReceiver->frmReceiver}) {
            longestshop::TypeOver(party->EditName, u"欧阳小明"_qs);
            longestshop::TypeOver(party->EditPhoneMobileNo, phones);
            longestshop::TypeOver(party->EditCompanyName, company);
            longestshop::TypeOver(party->EditDetailedAddress, u"浙江省杭州市西湖区文一西路969号"_qs);
        }
        d->btnOK->click();
    });
    form.btnInputAddress->click();
    QApplication::processEvents();

    ui.Messages.clear();
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    EXPECT_TRUE(Told().isEmpty()) << Told().join(u'\n').toStdString();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_EQ(Tracks(), 1);
    const QStringList over = DrawnOver(1);
    EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
    const auto pages = longestshop::PageWords(Run(QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(1), QStringLiteral("-")}));
    ASSERT_EQ(pages.size(), 1);
    for (const QString& text : QStringList {company} + phones.split(u' '))
        EXPECT_EQ(std::count_if(pages[0].begin(), pages[0].end(),
                      [&](const longestshop::TPageWord& W) { return W.Text == text; }),
            2)
            << text.toStdString();
}

// 通用快递单 as published, the parties typed in 填写面单, and 打印's
// offsets typed as -25 mm each: the blocks near the paper's left and top
// edges would start off the page. Every text prints whole on the page.
TEST_F(OverprintTest, AnOffsetPastThePapersEdgeStillPrintsEveryTextWholeOnThePage)
{
    TFormPrintExpress form;
    OpenStarterForm(form);
    if (HasFatalFailure())
        return;
    const QStringList texts {u"欧阳小明"_qs, u"13912345678"_qs, u"杭州欧阳商贸有限公司"_qs};
    modaldriver::WhenShown<TDlgInputAddress>([&](TDlgInputAddress* d) {
        for (TFrameAddressRecord1* party :
            {d->frmSenderReceiver->frmSender, d->frmSenderReceiver->frmReceiver}) {
            longestshop::TypeOver(party->EditName, texts[0]);
            longestshop::TypeOver(party->EditPhoneMobileNo, texts[1]);
            longestshop::TypeOver(party->EditCompanyName, texts[2]);
        }
        d->btnOK->click();
    });
    form.btnInputAddress->click();
    QApplication::processEvents();
    // A barcode as 添加字段 places it, at the paper's corner, its number typed.
    TFrameBillForExpress* frame = form.frmExpress;
    TDataBlock* barcode = frame->BillPanel1->Sheet().AddBlock_ByFieldName(u"电子面单单号"_qs);
    ASSERT_TRUE(barcode);
    frame->SetActiveBlock(barcode);
    QApplication::processEvents();
    typedkeys::Type(frame->frmBlockEditer->EditBarcodeNumber, u"7700112233"_qs);
    frame->SetActiveBlock(nullptr);

    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
        typedkeys::Retype(d->EditHorOffset, u"-25"_qs);
        typedkeys::Retype(d->EditVerOffset, u"-25"_qs);
        d->btnOK->click();
    });
    form.btnPrint->click();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    const QString bbox = Run(QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(1), QStringLiteral("-")});
    // A word cut by the page's edge has a box starting before it.
    EXPECT_FALSE(bbox.contains(u"Min=\"-"_qs)) << bbox.toStdString();
    const auto pages = longestshop::PageWords(bbox);
    ASSERT_EQ(pages.size(), 1);
    for (const QString& text : texts)
        EXPECT_EQ(std::count_if(pages[0].begin(), pages[0].end(),
                      [&](const longestshop::TPageWord& W) { return W.Text == text; }),
            2)
            << text.toStdString();
    // The number under the bars, centred on them.
    EXPECT_TRUE(std::any_of(pages[0].begin(), pages[0].end(),
        [](const longestshop::TPageWord& W) { return W.Text.contains(u"7700112233"_qs); }));
}

// 通用快递单 with a 保价金额 block: the amount typed into the editor bar
// key by key, 属性's 格子数量 typed as 20 (cells narrower than a digit).
// 打印快递单 prints every digit in its own cell, none over another.
TEST_F(OverprintTest, DigitsInCellsNarrowerThanADigitPrintApart)
{
    TFormPrintExpress form;
    OpenStarterForm(form);
    if (HasFatalFailure())
        return;
    TFrameBillForExpress* frame = form.frmExpress;
    TDataBlock* block = frame->BillPanel1->Sheet().AddBlock_ByFieldName(u"保价金额"_qs);
    ASSERT_TRUE(block);
    frame->SetActiveBlock(block);
    QApplication::processEvents();
    typedkeys::Type(frame->frmBlockEditer->EditMoney, u"4560.78"_qs);
    modaldriver::WhenShown<TDlgBlockStyles>([](TDlgBlockStyles* d) {
        typedkeys::Retype(d->EditCellCount2, u"20"_qs);
        d->btnOK->click();
    });
    frame->frmBlockEditer->btnSetting->click();
    ASSERT_EQ(block->Styles().CellCount(), 20);

    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    const auto pages = longestshop::PageWords(Run(QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf.FilePath(1), QStringLiteral("-")}));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(longestshop::ReadsWhole(pages[0], u"4560.78"_qs));
    // Readable: the digits are a few points high, not specks.
    for (const longestshop::TPageWord& w : pages[0]) {
        if (w.Text.contains(u'4') || w.Text.contains(u'7')) {
            EXPECT_GE(w.Box.height(), 4.5) << w.Text.toStdString();
        }
    }
    // Where each digit went on the page.
    const QList<QRectF>& digits = static_cast<TTextBlock*>(block)->DrawnOnPaper;
    ASSERT_EQ(digits.size(), 7);
    for (qsizetype i = 1; i < digits.size(); ++i)
        EXPECT_LE(digits[i - 1].right(), digits[i].left() + 0.5) << i;
}

// The free-format batch: the first row's address fits its box, the next
// two grow over the receiver's name below it. "批量打印快递单" names them
// once for the whole batch, before any row prints or is recorded.
TEST_F(OverprintTest, ABatchNamesTextsOverEachOtherOnceBeforeItsFirstRow)
{
    QTemporaryDir files;
    TExpressP2Files::Folder() = files.path() + QLatin1Char('/');
    AddTemplate(79, 100, 150, 0, 0, 1001, QStringLiteral("测试快递"));
    names.Find_ByBillID(1001)->LastTemplateID = 79;
    const QString longAddress = longestshop::Text(u"幸福路"_qs, TExpressTrack::AddressLength);
    const QStringList addresses = {u"幸福路5号"_qs, longAddress, longAddress};
    {
        TFormExpressP2 form;
        form.resize(1100, 700);
        form.show();
        QApplication::processEvents();
        for (int i = 0; i < addresses.size(); ++i) {
            form.findChild<QToolButton*>(QStringLiteral("btnAdd"))->click();
            TypeIntoCell(form.frmGrid->Grid, "ReceiverName", QStringLiteral("收件人%1").arg(i + 1));
            TypeIntoCell(form.frmGrid->Grid, "ReceiverDetailedAddress", addresses[i]);
        }
        form.frmGrid->FDataSet->First();
        TFormPrintExpressForP2 window(&form);
        window.Init(form.frmGrid, form.frmTree);
        TBillSheet& sheet = window.frmExpress->BillPanel1->Sheet();
        TDataBlock* address = sheet.AddBlock_ByFieldName(u"收件详细地址"_qs);
        TDataBlock* name = sheet.AddBlock_ByFieldName(u"收件人姓名"_qs);
        ASSERT_NE(address, nullptr);
        ASSERT_NE(name, nullptr);
        address->SetBounds(QRect(10, 60, 150, 20));
        name->SetBounds(QRect(10, 90, 150, 20));

        for (const int answer : {MsgFlags::ResultNo, MsgFlags::ResultYes}) {
            SCOPED_TRACE(answer);
            ui.Messages.clear();
            ui.MessageAnswers.enqueue(answer);
            const qsizetype jobsBefore = pdf.jobs.size();
            modaldriver::WhenShown<TDlgSelectBatchPrinter>([&](TDlgSelectBatchPrinter* d) {
                d->SetOneCount(9999);
                d->btnOK->click();
            });
            window.btnPrintMore->click();
            const QStringList told = Told();
            ASSERT_EQ(told.size(), 1) << ui.Messages.size();
            EXPECT_TRUE(told[0].contains(u"“收件详细地址”和“收件人姓名”"_qs)) << told[0].toStdString();
            EXPECT_EQ(pdf.jobs.size() - jobsBefore, answer == MsgFlags::ResultYes ? 3 : 0);
            EXPECT_EQ(Tracks(), answer == MsgFlags::ResultYes ? 3 : 0);
        }
    }
    TExpressP2Files::Folder().clear();
    EXPECT_TRUE(DrawnOver(1).isEmpty());
    EXPECT_FALSE(DrawnOver(2).isEmpty());
}
