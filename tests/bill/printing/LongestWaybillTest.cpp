// The longest shop's waybill (tests/support/LongestShop.h): both parties
// typed into "填写面单" as long as their record keeps them, the receiver
// at "幸福路5#101室", the goods text an order gives with a line per goods;
// printed, then opened again from its print record ("查看/重打") and
// printed once more. Every page and both records hold what was typed, and
// so does the records' export.

#include "BillPrintingFixture.h"

#include "address/screens/FrameAddressRecord.h"
#include "bill/model/BillField.h"
#include "bill/model/BillSheet.h"
#include "bill/model/Block.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "data/widgets/DBGridEh.h"
#include "data/xSheetFile.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace longestwaybilltest_detail {

// A field of the waybill, the record's column that keeps it and what was
// typed or set there.
struct TValue {
    const char* Field;
    const char* Column;
    QString Text;
};

} // namespace longestwaybilltest_detail

namespace d_waybill = longestwaybilltest_detail;

class LongestWaybillTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        printers.Names = {QStringLiteral("P1")};
        // A tall paper, so the longest texts have room on it.
        AddTemplate(77, 230, 400, 0, 0, 1001, QStringLiteral("测试快递"));
    }
    // The record's column as stored.
    QString Column(int ATrackID, const char* AColumn)
    {
        db.ClearSqlTextAndParams();
        const QString v = db.DoSelect_Scalar(QStringLiteral("select %1 from t_Express_Track where TrackID=%2")
                                                 .arg(QLatin1String(AColumn))
                                                 .arg(ATrackID))
                              .toString();
        db.CommitTrans();
        return v;
    }
    // Typed key by key into the current row's cell of the column AField:
    // the first key opens the cell's editor with what it types, Enter keeps it.
    static void TypeIntoCell(TDBGridEh* AGrid, const char* AField, const QString& AText)
    {
        const int section = AGrid->SectionOfColumn(AGrid->FieldColumn(QLatin1String(AField)));
        AGrid->setCurrentIndex(AGrid->model()->index(AGrid->currentIndex().row(), section));
        QKeyEvent first(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, AText.left(1));
        QApplication::sendEvent(AGrid, &first);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(AGrid->isAncestorOf(editor));
        typedkeys::Keys(editor, AText.mid(1));
        EXPECT_EQ(editor->text().toStdString(), AText.toStdString());
        typedkeys::Enter(editor);
        QApplication::processEvents(); // the delegate commits on the next turn
    }
    int LastTrackID()
    {
        db.ClearSqlTextAndParams();
        const int id = db.DoSelect_Scalar(QStringLiteral("select max(TrackID) from t_Express_Track")).toInt();
        db.CommitTrans();
        return id;
    }
    // The printed page and the record AID against what was typed.
    void ExpectPrintedAndRecorded(int AJob, int ATrackID, const QList<d_waybill::TValue>& AValues)
    {
        const QString page = longestshop::Squeezed(PdfText(pdf.FilePath(AJob)));
        TExpressTrack track;
        ASSERT_TRUE(track.LoadFromDB(ATrackID));
        for (const d_waybill::TValue& v : AValues) {
            SCOPED_TRACE(v.Field);
            EXPECT_TRUE(page.contains(longestshop::Squeezed(v.Text))) << page.toStdString();
            EXPECT_EQ(Column(ATrackID, v.Column).toStdString(), v.Text.toStdString());
            EXPECT_EQ(
                TBillFieldList::ValueOfItem(track.InnerValuesText, QString::fromUtf8(v.Field)).toStdString(),
                v.Text.toStdString());
        }
    }
};

TEST_F(LongestWaybillTest, ARoomAddressAndTheLongestPartiesPrintAndReprintFromTheRecordAsTyped)
{
    using d_waybill::TValue;
    using longestshop::Text;
    const QList<TValue> typed = {
        {"收件人姓名", "ReceiverName", Text(u"收名"_qs, TExpressTrack::NameLength)},
        {"收件详细地址", "ReceiverDetailedAddress", Text(u"幸福路"_qs, TExpressTrack::AddressLength)},
        {"收件人单位名称", "ReceiverCompanyName", Text(u"收单"_qs, TExpressTrack::NameLength)},
        // A waybill keeps the numbers it reads out of a phone text.
        {"收件人手机电话", "ReceiverPhoneMobileNo", longestshop::Phones(TExpressTrack::PhoneLength)},
        {"收件邮编", "ReceiverPostCode", Text(u"收邮"_qs, TExpressTrack::PostCodeLength)},
        {"发件人姓名", "SenderName", Text(u"发名"_qs, TExpressTrack::NameLength)},
        {"发件详细地址", "SenderDetailedAddress", Text(u"发址"_qs, TExpressTrack::AddressLength)},
        {"发件人手机电话", "SenderPhoneMobileNo", longestshop::Phones(TExpressTrack::PhoneLength)},
    };
    // As an order gives it: a line per goods.
    const TValue goods {"货物内容", "GoodsContent", Text(u"货"_qs, TExpressTrack::GoodsContentLength, true)};
    ASSERT_TRUE(typed[1].Text.startsWith(longestshop::RoomAddress()));

    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), 77);
    // A block of the page's width for each value, one below the other.
    int top = 10;
    for (const TValue& v : typed + QList<TValue> {goods}) {
        TDataBlock* b = f->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(v.Field));
        ASSERT_NE(b, nullptr) << v.Field;
        const int height = v.Text.size() > 100 ? 620 : 60;
        b->SetBounds(QRect(10, top, 840, height));
        top += height + 10;
    }

    modaldriver::WhenShown<TDlgInputAddress>([&](TDlgInputAddress* d) {
        TFrameAddressRecord1* receiver = d->frmSenderReceiver->frmReceiver;
        TFrameAddressRecord1* sender = d->frmSenderReceiver->frmSender;
        for (const auto& [edit, value] : {std::pair {receiver->EditName, typed[0].Text},
                 std::pair {receiver->EditDetailedAddress, typed[1].Text},
                 std::pair {receiver->EditCompanyName, typed[2].Text},
                 std::pair {receiver->EditPhoneMobileNo, typed[3].Text},
                 std::pair {receiver->EditPostCode, typed[4].Text},
                 std::pair {sender->EditName, typed[5].Text},
                 std::pair {sender->EditDetailedAddress, typed[6].Text},
                 std::pair {sender->EditPhoneMobileNo, typed[7].Text}})
            longestshop::TypeOver(edit, value);
        d->btnOK->click();
    });
    form.btnInputAddress->click();
    f->SetFieldValue(QString::fromUtf8(goods.Field), goods.Text);

    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    form.btnPrint->click();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const int first = LastTrackID();
    ExpectPrintedAndRecorded(1, first, typed + QList<TValue> {goods});

    // "查看/重打": the record's waybill shows what was printed and prints it
    // again, with a record of its own.
    TDlgPrintExpressForTrack again(nullptr);
    ASSERT_TRUE(again.Init_ByTrackID(first, 0));
    again.resize(1100, 720);
    again.show();
    QApplication::processEvents();
    for (const TValue& v : typed + QList<TValue> {goods})
        EXPECT_EQ(again.Frame()->FieldValue(QString::fromUtf8(v.Field)).toStdString(), v.Text.toStdString())
            << v.Field;
    modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
    again.btnPrint->click();
    ASSERT_EQ(pdf.jobs.size(), 2) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const int second = LastTrackID();
    ASSERT_NE(second, first);
    ExpectPrintedAndRecorded(2, second, typed + QList<TValue> {goods});

    // The records exported: each value whole in its cell, in both rows.
    TFrameExpressTrackListView records;
    records.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
    records.FLastExportTemplateID = 77;
    const QString path = dir.filePath(QStringLiteral("records.xlsx"));
    ASSERT_TRUE(records.WriteExportFile(path, nullptr));
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
    ASSERT_FALSE(sheets.isEmpty());
    QStringList cells;
    sheets[0].ForEachCell([&](int, int, const TxSheetCell& ACell) { cells << ACell.AsText(); });
    for (const TValue& v : typed + QList<TValue> {goods})
        EXPECT_GE(cells.count(v.Text), 2) << v.Field;
}

// The free-format batch: a row added by hand, each receiver cell typed as
// long as the print record keeps it, the receiver at "幸福路5#101室";
// printed from the batch window. The page and the record hold what was
// typed.
TEST_F(LongestWaybillTest, ABatchRowTypedToTheRecordsWidthsPrintsAsTyped)
{
    using d_waybill::TValue;
    using longestshop::Text;
    QTemporaryDir files;
    TExpressP2Files::Folder() = files.path() + QLatin1Char('/');
    names.Find_ByBillID(1001)->LastTemplateID = 77;
    const QList<TValue> typed = {
        {"ReceiverName", "ReceiverName", Text(u"收名"_qs, TExpressTrack::NameLength)},
        {"ReceiverDetailedAddress", "ReceiverDetailedAddress",
            Text(u"幸福路"_qs, TExpressTrack::AddressLength)},
        {"ReceiverCompanyName", "ReceiverCompanyName", Text(u"收单"_qs, TExpressTrack::NameLength)},
        {"ReceiverPhoneMobileNo", "ReceiverPhoneMobileNo", longestshop::Phones(TExpressTrack::PhoneLength)},
        {"ReceiverPostCode", "ReceiverPostCode", Text(u"收邮"_qs, TExpressTrack::PostCodeLength)},
    };
    {
        TFormExpressP2 form;
        form.resize(1100, 700);
        form.show();
        QApplication::processEvents();
        form.findChild<QToolButton*>(QStringLiteral("btnAdd"))->click();
        ASSERT_TRUE(form.frmGrid->Grid->currentIndex().isValid());
        for (const TValue& v : typed) {
            SCOPED_TRACE(v.Field);
            TypeIntoCell(form.frmGrid->Grid, v.Field, v.Text);
        }
        TFormPrintExpressForP2 window(&form);
        window.Init(form.frmGrid, form.frmTree);
        int top = 10;
        for (const char* field :
            {"收件人姓名", "收件详细地址", "收件人单位名称", "收件人手机电话", "收件邮编"}) {
            TDataBlock* b
                = window.frmExpress->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(field));
            ASSERT_NE(b, nullptr) << field;
            b->SetBounds(QRect(10, top, 840, 60));
            top += 70;
        }
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* d) {
            d->SetOneCount(9999);
            d->btnOK->click();
        });
        window.btnPrintMore->click();
    }
    TExpressP2Files::Folder().clear();
    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    const QList<TValue> printed = {{"收件人姓名", "ReceiverName", typed[0].Text},
        {"收件详细地址", "ReceiverDetailedAddress", typed[1].Text},
        {"收件人单位名称", "ReceiverCompanyName", typed[2].Text},
        {"收件人手机电话", "ReceiverPhoneMobileNo", typed[3].Text},
        {"收件邮编", "ReceiverPostCode", typed[4].Text}};
    ExpectPrintedAndRecorded(1, LastTrackID(), printed);
}

// A long address in a box at the foot of a short paper: the page's edge
// keeps it from growing, and whole it would print smaller than can be
// read. "打印" names the field before anything goes out, and asks on a
// line of its own whether to print; "否" stops the print, "是" prints it.
TEST_F(LongestWaybillTest, ATextThePapersEdgeKeepsUnreadableIsNamedBeforeItPrints)
{
    AddTemplate(78, 100, 22, 0, 0, 1001, QStringLiteral("窄快递"));
    names.Find_ByBillID(1001)->LastTemplateID = 78;
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), 78);
    TDataBlock* b = f->BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件详细地址"));
    ASSERT_NE(b, nullptr);
    b->SetBounds(QRect(10, 60, 150, 20));
    const QString address = longestshop::Text(u"幸福路"_qs, TExpressTrack::AddressLength);
    modaldriver::WhenShown<TDlgInputAddress>([&](TDlgInputAddress* d) {
        longestshop::TypeOver(d->frmSenderReceiver->frmReceiver->EditDetailedAddress, address);
        d->btnOK->click();
    });
    form.btnInputAddress->click();

    for (const int answer : {MsgFlags::ResultNo, MsgFlags::ResultYes}) {
        ui.Messages.clear();
        ui.MessageAnswers.enqueue(answer);
        modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) { d->btnOK->click(); });
        form.btnPrint->click();
        ASSERT_FALSE(ui.Messages.isEmpty());
        // The reason, what to do, and the question on a paragraph of its own.
        EXPECT_EQ(ui.Messages.first().Text.toStdString(),
            QStringLiteral(
                "“收件详细地址”的内容太长，纸边或格子放不下，只能印成很小的字（小于6磅），可能看不清。"
                "\n\n请缩短内容或调大模板中的方框。\n\n仍然打印吗？")
                .toStdString());
        EXPECT_EQ(pdf.jobs.size(), answer == MsgFlags::ResultYes ? 1 : 0);
    }
    EXPECT_TRUE(longestshop::Squeezed(PdfText(pdf.FilePath(1))).contains(longestshop::Squeezed(address)));
}

// The free-format batch on the short paper: the first row's address fits,
// the next two are too long for the box at the paper's foot. "批量打印快递单"
// names the field once for the whole batch, before any row prints or is
// recorded: "否" prints and stores nothing, "是" prints every row without
// asking again.
TEST_F(LongestWaybillTest, ABatchNamesATextTooSmallToReadOnceBeforeItsFirstRow)
{
    QTemporaryDir files;
    TExpressP2Files::Folder() = files.path() + QLatin1Char('/');
    AddTemplate(78, 100, 22, 0, 0, 1001, QStringLiteral("窄快递"));
    names.Find_ByBillID(1001)->LastTemplateID = 78;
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
        TDataBlock* b = window.frmExpress->BillPanel1->Sheet().AddBlock_ByFieldName(u"收件详细地址"_qs);
        ASSERT_NE(b, nullptr);
        b->SetBounds(QRect(10, 60, 150, 20));

        for (const int answer : {MsgFlags::ResultNo, MsgFlags::ResultYes}) {
            SCOPED_TRACE(answer);
            ui.Messages.clear();
            ui.MessageAnswers.enqueue(answer);
            const int jobsBefore = int(pdf.jobs.size());
            modaldriver::WhenShown<TDlgSelectBatchPrinter>([&](TDlgSelectBatchPrinter* d) {
                d->SetOneCount(9999);
                d->btnOK->click();
            });
            window.btnPrintMore->click();
            QStringList asked;
            for (const auto& m : ui.Messages)
                if (m.Text.contains(u"6磅"_qs))
                    asked << m.Text;
            ASSERT_EQ(asked.size(), 1) << asked.join(u"\n"_qs).toStdString();
            EXPECT_TRUE(asked.first().contains(u"“收件详细地址”"_qs)) << asked.first().toStdString();
            EXPECT_EQ(int(pdf.jobs.size()) - jobsBefore, answer == MsgFlags::ResultYes ? 3 : 0);
            db.ClearSqlTextAndParams();
            const int tracks
                = db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track")).toInt();
            db.CommitTrans();
            EXPECT_EQ(tracks, answer == MsgFlags::ResultYes ? 3 : 0);
        }
    }
    TExpressP2Files::Folder().clear();
    EXPECT_TRUE(longestshop::Squeezed(PdfText(pdf.FilePath(3))).contains(longestshop::Squeezed(longAddress)));
}
