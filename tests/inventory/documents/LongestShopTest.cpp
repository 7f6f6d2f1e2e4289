// The longest shop: a customer, a supplier and a goods typed into their
// dialogs with every field as long as it allows, holding "#10", brackets,
// "=", quotes and, in memos, line breaks (tests/support/LongestShop.h).
// The daily flows run on them through their dialogs, typed the way a user
// types; what the database, the printed page and the exported sheet hold
// afterwards is compared with what was typed, and no flow says it failed.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "OrderPdfPrinter.h"
#include "PurchaseFixture.h"

#include "app/Options.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/Block.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "data/widgets/DBGridEh.h"
#include "data/xSheetFile.h"
#include "inventory/documents/model/JxcOrderToExcel.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgOrderToExcel.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcSales.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/stock_reports/screens/DlgFrx.h"
#include "inventory/stock_reports/screens/FrameOrderReport.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"
#include "inventory/stock_reports/screens/JxcStatForms.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "inventory/waybills/DmJxcPrintExpressPopupMenu.h"
#include "inventory/waybills/JxcDlgPrintExpress.h"
#include "inventory/waybills/JxcWaybillsSetup.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/PdfPrintTarget.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/MemoHelper.h"
#include "utils/widgets/xPrinter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace longestshoptest_detail {

// A field a text was typed into, and the column that keeps it.
struct TTyped {
    QString Column;
    QString Text;
};

using longestshop::TypeOver;

// The field typed full: a text of its own as long as it allows.
inline TTyped Fill(QLineEdit* AEdit, const QString& AColumn, const QString& AMark)
{
    const int limit = AEdit->maxLength();
    EXPECT_LT(limit, 32767) << AColumn.toStdString() << ": a field without a limit";
    const QString text = longestshop::Text(AMark, limit);
    TypeOver(AEdit, text);
    EXPECT_EQ(AEdit->text().toStdString(), text.toStdString()) << AColumn.toStdString();
    return {AColumn, text};
}
// The field typed full of phone numbers, in the program's own form.
inline TTyped FillPhones(QLineEdit* AEdit, const QString& AColumn)
{
    const QString text = longestshop::Phones(AEdit->maxLength());
    TypeOver(AEdit, text);
    EXPECT_EQ(AEdit->text().toStdString(), text.toStdString()) << AColumn.toStdString();
    return {AColumn, text};
}
inline TTyped Fill(QComboBox* ACombo, const QString& AColumn, const QString& AMark)
{
    return Fill(ACombo->lineEdit(), AColumn, AMark);
}
inline TTyped Fill(QPlainTextEdit* AMemo, const QString& AColumn, const QString& AMark)
{
    const int limit = TCustomMemoHelper::MaxLength(*AMemo);
    EXPECT_GT(limit, 0) << AColumn.toStdString() << ": a memo without a limit";
    const QString text = longestshop::Text(AMark, limit, true);
    TypeOver(AMemo, text);
    EXPECT_EQ(AMemo->toPlainText().toStdString(), text.toStdString()) << AColumn.toStdString();
    return {AColumn, text};
}

// One printer, the order printer's choice.
class OnePrinter final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("票据打印机")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// The page's columns of text (longestshop::ColumnTexts).
inline QStringList PdfColumns(const QString& AFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFile, QStringLiteral("-")});
    p.waitForFinished(20000);
    return longestshop::ColumnTexts(QString::fromUtf8(p.readAllStandardOutput()));
}

// The words of each page with their boxes (longestshop::PageWords).
inline QList<QList<longestshop::TPageWord>> PdfWords(const QString& AFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), AFile, QStringLiteral("-")});
    p.waitForFinished(20000);
    return longestshop::PageWords(QString::fromUtf8(p.readAllStandardOutput()));
}

// The item of a menu, clicked where it shows, once the menu is up.
inline void WhenMenuShownClick(const QString& AText)
{
    modaldriver::WhenShown<QMenu>([AText](QMenu* AMenu) {
        for (QAction* a : AMenu->actions())
            if (a->text() == AText) {
                QTest::mouseClick(AMenu, Qt::LeftButton, {}, AMenu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no menu item " << AText.toStdString();
        AMenu->close();
    });
}

// A node of the print window's settings tree, clicked where it shows.
inline void ClickNode(TJxcFormOrderFrx& AForm, const QString& AText)
{
    QTreeWidgetItem* node = AForm.FindNode(AText);
    ASSERT_NE(node, nullptr) << AText.toStdString();
    AForm.tvMenu->scrollToItem(node);
    QTest::mouseClick(
        AForm.tvMenu->viewport(), Qt::LeftButton, {}, AForm.tvMenu->visualItemRect(node).center());
}

} // namespace longestshoptest_detail

namespace d_longest = longestshoptest_detail;

class LongestShopDb : public PurchaseDb {
protected:
    using TTyped = d_longest::TTyped;

    void SetUp() override
    {
        PurchaseDb::SetUp();
        customer = AddFriendTyped(fkJxcCustomer, QStringLiteral("客"), customerTyped);
        supplier = AddFriendTyped(fkJxcSupplier, QStringLiteral("供"), supplierTyped);
        goodsID = AddGoodsTyped();
    }

    // A customer or supplier typed into its dialog, every field full.
    int AddFriendTyped(int AKind, const QString& AMark, QList<TTyped>& ATyped)
    {
        modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
            using d_longest::Fill;
            ATyped = {Fill(d->EditFriendName, "FriendName", AMark + u"名"_qs),
                Fill(d->EditAddress, "Address", AMark + u"址"_qs),
                Fill(d->EditPostCode, "PostCode", AMark + u"邮"_qs),
                Fill(d->EditContactName, "ContactName", AMark + u"联"_qs),
                // A customer's phones as the shop keeps them: numbers
                // separated by blanks, a list a line may break in.
                AKind == fkJxcCustomer ? d_longest::FillPhones(d->EditPhoneNumbers, "PhoneNumbers")
                                       : Fill(d->EditPhoneNumbers, "PhoneNumbers", AMark + u"电"_qs),
                Fill(d->EditQQNumber, "QQNumber", AMark + u"Q"_qs),
                Fill(d->EditAliwangwang, "Aliwangwang", AMark + u"旺"_qs),
                Fill(d->EditWeChatNumber, "WeChatNumber", AMark + u"微"_qs),
                Fill(d->EditEmail, "Email", AMark + u"邮件"_qs),
                Fill(d->EditWebsite, "Website", AMark + u"网"_qs),
                Fill(d->MemoRemark, "Remark", AMark + u"备"_qs)};
            d->btnOK->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
                d->reject();
            }
        });
        const int id = TJxcDlgFriend_UI::Show_ForAdd(nullptr, AKind, 0);
        EXPECT_GT(id, 0) << ui.LastMessage().toStdString();
        return id;
    }

    int AddGoodsTyped()
    {
        modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
            using d_longest::Fill;
            goodsTyped = {Fill(d->EditGoodsName, "GoodsName", u"品名"_qs),
                Fill(d->EditGoodsSpec1, "GoodsSpec1", u"规1"_qs),
                Fill(d->EditGoodsSpec2, "GoodsSpec2", u"规2"_qs),
                Fill(d->EditGoodsSpec3, "GoodsSpec3", u"规3"_qs),
                Fill(d->EditGoodsSpec4, "GoodsSpec4", u"规4"_qs),
                Fill(d->EditGoodsSpec5, "GoodsSpec5", u"规5"_qs), Fill(d->EditGoodsNo, "GoodsNo", u"货号"_qs),
                Fill(d->EditBarCode, "BarCode", u"条码"_qs), Fill(d->cboGoodsUnit, "GoodsUnit", u"单"_qs),
                Fill(d->MemoRemark, "Remark", u"品备"_qs)};
            d_longest::TypeOver(d->EditSalesPrice, QStringLiteral("12.5"));
            // The package unit is typed in its own small dialog; no package
            // size, so the goods' quantities stay plain pieces.
            modaldriver::WhenShown<TJxcDlgInputPackageInfo>([&](TJxcDlgInputPackageInfo* p) {
                goodsTyped << Fill(p->cboPackageUnit, "PackageUnit", u"包"_qs);
                p->btnOK->click();
            });
            d->btnPackageInfo->click();
            d->btnOK->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
                d->reject();
            }
        });
        const int id = TJxcDlgGoods_UI::Show_ForAdd(nullptr, 0);
        EXPECT_GT(id, 0) << ui.LastMessage().toStdString();
        return id;
    }

    QString Typed(const QList<TTyped>& ATyped, const QString& AColumn) const
    {
        for (const TTyped& t : ATyped)
            if (t.Column == AColumn)
                return t.Text;
        ADD_FAILURE() << "nothing typed for " << AColumn.toStdString();
        return QString();
    }

    // Each column of the row AWhere picks holds what was typed for it.
    void ExpectStored(const QString& ATable, const QString& AWhere, const QList<TTyped>& ATyped)
    {
        for (const TTyped& t : ATyped)
            EXPECT_EQ(Text(QStringLiteral("select %1 from %2 where %3").arg(t.Column, ATable, AWhere))
                          .toStdString(),
                t.Text.toStdString())
                << ATable.toStdString() << "." << t.Column.toStdString();
    }

    // What a document copies of its customer or supplier.
    QList<TTyped> PartyOf(const QList<TTyped>& AFriend) const
    {
        QList<TTyped> party;
        for (const char* column : {"FriendName", "ContactName", "Address", "PhoneNumbers"})
            party << TTyped {QLatin1String(column), Typed(AFriend, QLatin1String(column))};
        return party;
    }
    // What a line copies of its goods.
    QList<TTyped> LineOfGoods() const
    {
        QList<TTyped> line = goodsTyped;
        // A line takes the package unit only with a package size.
        line.removeIf([](const TTyped& T) {
            return T.Column == QLatin1String("Remark") || T.Column == QLatin1String("PackageUnit");
        });
        return line;
    }

    // A document dialog shown, the goods scanned in by its bar code, three
    // of it typed into the quantity cell, the line's remark typed full into
    // its cell, and every text of the header common to the documents.
    template <class TDlg> void FillDocument(TDlg& ADlg, QList<TTyped>& AHeader, QList<TTyped>& ALine)
    {
        using d_longest::Fill;
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        TJxcFrameDetailEditor* e = ADlg.frmDetail;
        d_longest::TypeOver(e->edtBarCode, Typed(goodsTyped, "BarCode"));
        e->btnBarCodeEnter->click();
        ASSERT_EQ(e->Grid1->model()->rowCount(), 1) << ui.LastMessage().toStdString();
        ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("3")));
        auto* cell
            = qobject_cast<QLineEdit*>(gridinput::DoubleClickCell(e->Grid1, 0, QStringLiteral("Remark")));
        ASSERT_NE(cell, nullptr);
        ALine << Fill(cell, "Remark", u"行备"_qs);
        gridinput::PressKey(cell, Qt::Key_Return);
        QApplication::processEvents();
        AHeader << Fill(ADlg.cboTransactionMode, "TransactionMode", u"交"_qs)
                << Fill(ADlg.cboLogisticsName, "LogisticsName", u"物"_qs)
                << Fill(ADlg.cboRemarkForPrint, "RemarkForPrint", u"印"_qs)
                << Fill(ADlg.MemoRemarkForSelf, "RemarkForSelf", u"内"_qs);
    }
    // A sales order of the customer typed full and saved; its key.
    int SaveSalesTyped()
    {
        TJxcDlgSales d;
        EXPECT_TRUE(d.Init_ForAdd(customer));
        FillDocument(d, salesTyped, salesLineTyped);
        salesTyped << d_longest::Fill(d.cboSalesMan, "SalesMan", u"业"_qs)
                   << d_longest::Fill(d.EditLogisticsWayBillNo, "LogisticsWayBillNo", u"运"_qs)
                   << d_longest::Fill(d.EditLogisticsRemark, "LogisticsRemark", u"发"_qs);
        d.btnSave->click();
        return Scalar(QStringLiteral("select max(SalesID) from t_Jxc_Sales"));
    }
    // A purchase order of the supplier typed full and saved; its key.
    int SavePurchaseTyped()
    {
        TJxcDlgPurchase d;
        EXPECT_TRUE(d.Init_ForAdd(supplier));
        FillDocument(d, purchaseTyped, purchaseLineTyped);
        d.btnSave->click();
        return Scalar(QStringLiteral("select max(PurchaseID) from t_Jxc_Purchase"));
    }

    // A quotation or a return of the customer typed full and saved; its key.
    template <class TDlg> int SaveCustomerOrderTyped(const char* AKey)
    {
        TDlg d;
        EXPECT_TRUE(d.Init_ForAdd(customer));
        QList<TTyped> header;
        QList<TTyped> line;
        FillDocument(d, header, line);
        d.btnSave->click();
        return Scalar(QStringLiteral("select max(%1) from t_Jxc_%2")
                          .arg(QLatin1String(AKey), QLatin1String(AKey).chopped(2)));
    }
    // Two of the sales order's three shipped through its stock-out dialog;
    // the stock-out's key.
    int SaveStockOutTyped(int ASales)
    {
        TJxcDlgSalesStockOut d;
        EXPECT_TRUE(d.Init_ForAdd(ASales));
        d.resize(1000, 600);
        d.show();
        QApplication::processEvents();
        TDBGridEh* grid = d.frmDetail->frmEditGrid->Grid1;
        EXPECT_EQ(grid->model()->rowCount(), 1);
        EXPECT_TRUE(gridinput::TypeIntoCell(
            grid, 0, QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), QStringLiteral("2")));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return Scalar(QStringLiteral("select max(OutID) from t_Jxc_Stock_Out"));
    }

    // The order printed through its report on the order printer: each text
    // whole in one of the page's columns.
    void ExpectPrinted(TJxcReportOrderKind AKind, int AID, const QStringList& ATexts)
    {
        QTemporaryDir dir;
        d_longest::OnePrinter printers;
        PdfPrintTarget<IOrderReportPrintTarget> pdf {dir.path()};
        IPrinterProvider* previousPrinters = TxPrinter::SetPrinterProvider(&printers);
        IOrderReportPrintTarget* previousTarget = TOrderReportPrinter::SetPrintTarget(&pdf);
        {
            TJxcFormOrderFrx form;
            EXPECT_TRUE(form.Init_ByID(AKind, AID));
            modaldriver::WhenShown<TKestDlgSelectPrinter>([](TKestDlgSelectPrinter* d) {
                d->SetPrinterName(QStringLiteral("票据打印机"));
                d->btnOK->click();
            });
            EXPECT_TRUE(form.frmReport->Sub_SelectPrinterAndPrint()) << ui.LastMessage().toStdString();
        }
        TOrderReportPrinter::SetPrintTarget(previousTarget);
        TxPrinter::SetPrinterProvider(previousPrinters);
        ASSERT_EQ(pdf.jobs.size(), 1);
        const QStringList columns = d_longest::PdfColumns(pdf.FilePath(1));
        for (const QString& text : ATexts)
            EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                [&](const QString& AColumn) { return AColumn.contains(longestshop::Squeezed(text)); }))
                << text.toStdString() << "\n"
                << columns.join(u'\n').toStdString();
    }

    // A report form of the print window: its template, the word of its
    // party's sub-templates ("" where it has none), how many there are, and
    // the size its party's texts are designed at.
    struct TReportForm {
        TJxcReportOrderKind Kind;
        int Key;
        const char* Template;
        const char* Party;
        int PartyBands;
        const char* FormName;
        double PartyPt;
        // Printed on every sticker paper too, with the margins it comes
        // with and with 2 mm each.
        bool Sticker = false;
    };
    // The pages the PDF printer wrote, and how the form was set for them.
    struct TExported {
        int Band = 1; // the party's sub-template, from 1
        QString Paper; // "": the one the form comes with
        bool NarrowMargins = false;
        QList<QList<longestshop::TPageWord>> Pages;
    };

    // Each form printed from its print window, the template and each party
    // sub-template chosen there (the heading with the company's address
    // beside the first and third, the title alone beside the second), the
    // sticker form on each sticker paper under "纸张大小" and with its
    // margins typed to 2 mm under "页面边距", and printed by "立即打印" to
    // the PDF printer.
    void ExportEveryForm(const QList<TReportForm>& AForms,
        const std::function<void(const TReportForm&, const TExported&)>& ACheck)
    {
        TStandardPaperList papers;
        papers.Init_List();
        QStringList stickers;
        for (const TStandardPaper& paper : papers.Items())
            if (paper.PaperName == QStringLiteral("不干胶"))
                stickers << paper.PaperNameWithSize();
        QTemporaryDir dir;
        TOptions options;
        ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
        d_longest::OnePrinter printers;
        IPrinterProvider* previousPrinters = TxPrinter::SetPrinterProvider(&printers);
        const auto restorePrinters
            = qScopeGuard([previousPrinters] { TxPrinter::SetPrinterProvider(previousPrinters); });
        // Asked once, at the first print.
        ui.PathAnswers.enqueue(dir.path());
        for (const TReportForm& c : AForms) {
            const QString form = QString::fromUtf8(c.Template);
            const QString party = QString::fromUtf8(c.Party);
            for (const bool narrow : c.Sticker ? QList<bool> {false, true} : QList<bool> {false})
                for (int band = 1; band <= std::max(1, c.PartyBands); ++band)
                    for (const QString& paper :
                        QStringList {QString()} + (c.Sticker ? stickers : QStringList())) {
                        // The margins typed stay with the form; so does the paper.
                        if (narrow && paper.isEmpty())
                            continue;
                        SCOPED_TRACE(form.toStdString() + " " + party.toStdString() + std::to_string(band)
                            + " " + paper.toStdString() + (narrow ? " 2 mm" : ""));
                        TJxcFormOrderFrx window;
                        ASSERT_TRUE(window.Init_ByID(c.Kind, c.Key));
                        window.show();
                        QApplication::processEvents();
                        d_longest::WhenMenuShownClick(form);
                        window.btnSelectTemplate->click();
                        ASSERT_EQ(window.frmReport->GetActiveTemplateConfig()->TemplateName, form);
                        if (!party.isEmpty()) {
                            const QString title = QStringLiteral("标题子模板00%1").arg(band == 2 ? 2 : 1);
                            const QString partBand = QStringLiteral("%1子模板00%2").arg(party).arg(band);
                            for (const QString& chosen : {title, partBand}) {
                                const TFrxConfig_Template* t = window.frmReport->GetActiveTemplateConfig();
                                const QString shownNode = chosen.startsWith(u"标题"_qs)
                                    ? t->FTitleBands.GetBandTitle(t->ActiveTitleBandID())
                                    : t->FFriendBands.GetBandTitle(t->ActiveFriendBandID());
                                d_longest::WhenMenuShownClick(chosen);
                                d_longest::ClickNode(window, shownNode);
                                ASSERT_NE(window.FindNode(chosen), nullptr);
                            }
                        }
                        if (!paper.isEmpty())
                            d_longest::ClickNode(window, paper);
                        if (narrow && paper == stickers.first()) {
                            modaldriver::WhenShown<TDlgFrxPageMargins>([](TDlgFrxPageMargins* d) {
                                for (QLineEdit* e : {d->edtTop, d->edtBottom, d->edtLeft, d->edtRight})
                                    d_longest::TypeOver(e, QStringLiteral("2"));
                                d->btnOK->click();
                            });
                            const QList<QTreeWidgetItem*> nodes = window.tvMenu->findItems(
                                QStringLiteral("上："), Qt::MatchStartsWith | Qt::MatchRecursive);
                            ASSERT_EQ(nodes.size(), 1);
                            window.tvMenu->scrollToItem(nodes[0]);
                            QTest::mouseClick(window.tvMenu->viewport(), Qt::LeftButton, {},
                                window.tvMenu->visualItemRect(nodes[0]).center());
                            const TFrxConfig_Template* t = window.frmReport->GetActiveTemplateConfig();
                            ASSERT_EQ(t->ReportMargin_TopMM, 2);
                            ASSERT_EQ(t->ReportMargin_LeftMM, 2);
                        }
                        const QString path = orderpdfprinter::PrintToPdfPrinter(window);
                        ASSERT_FALSE(path.isEmpty()) << ui.LastMessage().toStdString();
                        TExported exported {band, paper, narrow, d_longest::PdfWords(path)};
                        ASSERT_FALSE(exported.Pages.isEmpty()) << ui.LastMessage().toStdString();
                        ACheck(c, exported);
                    }
        }
    }

    int customer = 0;
    int supplier = 0;
    int goodsID = 0;
    QList<TTyped> customerTyped;
    QList<TTyped> supplierTyped;
    QList<TTyped> goodsTyped;
    QList<TTyped> salesTyped;
    QList<TTyped> salesLineTyped;
    QList<TTyped> purchaseTyped;
    QList<TTyped> purchaseLineTyped;
};

// The customer, the supplier and the goods are stored as typed, and the
// business log names each of them whole.
TEST_F(LongestShopDb, CustomersSuppliersAndGoodsAreStoredAsTypedAndLoggedWhole)
{
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    ExpectStored(QStringLiteral("t_Jxc_Friend"), QStringLiteral("FriendID=%1").arg(customer), customerTyped);
    ExpectStored(QStringLiteral("t_Jxc_Friend"), QStringLiteral("FriendID=%1").arg(supplier), supplierTyped);
    ExpectStored(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID=%1").arg(goodsID), goodsTyped);
    for (const QString& name : {Typed(customerTyped, "FriendName"), Typed(supplierTyped, "FriendName"),
             Typed(goodsTyped, "GoodsName")}) {
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("select count(*) from t_Log where ObjectName = :N"));
        db.AddWhereParam(QStringLiteral("N"), name);
        EXPECT_EQ(db.DoSelect_ScalarInt(QString()), 1) << name.toStdString();
    }
}

// Each document dialog: the goods scanned in by its bar code, the line's
// remark typed into its cell, every header text typed full, saved with the
// dialog's button. The order holds its party whole (a customer's phone
// numbers as long as the customer's dialog allows), its lines the goods'
// texts, and the log the order's text; nothing said the save failed.
TEST_F(LongestShopDb, EveryDocumentDialogStoresWhatWasTypedAndLogsIt)
{
    using d_longest::Fill;
    const auto fill = [&](auto& ADlg, QList<TTyped>& AHeader, QList<TTyped>& ALine) {
        FillDocument(ADlg, AHeader, ALine);
    };
    const struct {
        const char* Name;
        std::function<void(QList<TTyped>&, QList<TTyped>&)> Run; // types and saves
        const char* Table;
        const char* Lines;
        const char* Key;
        const QList<TTyped>* Party;
        const char* LogAction; // "" where the kind keeps no log
    } cases[] = {
        {"sales",
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                SaveSalesTyped();
                AHeader = salesTyped;
                ALine = salesLineTyped;
            },
            "t_Jxc_Sales", "t_Jxc_Sales_Detail", "SalesID", &customerTyped, "新建销售单"},
        {"purchase",
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                SavePurchaseTyped();
                AHeader = purchaseTyped;
                ALine = purchaseLineTyped;
            },
            "t_Jxc_Purchase", "t_Jxc_Purchase_Detail", "PurchaseID", &supplierTyped, "新建采购单"},
        {"quotation",
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                TJxcDlgQuotation d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                fill(d, AHeader, ALine);
                d.btnSave->click();
            },
            "t_Jxc_Quotation", "t_Jxc_Quotation_Detail", "QuotationID", &customerTyped, ""},
        {"return",
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                TJxcDlgReturn d;
                ASSERT_TRUE(d.Init_ForAdd(customer));
                fill(d, AHeader, ALine);
                AHeader << Fill(d.cboBusinessEmpName, "BusinessEmpName", u"员"_qs);
                d.btnSave->click();
            },
            "t_Jxc_Return", "t_Jxc_Return_Detail", "ReturnID", &customerTyped, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui.Messages.clear();
        QList<TTyped> header;
        QList<TTyped> line;
        c.Run(header, line);
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        const QString table = QLatin1String(c.Table);
        ASSERT_EQ(Count(table), 1);
        const int key = Scalar(QStringLiteral("select max(%1) from %2").arg(QLatin1String(c.Key), table));
        const QString where = QStringLiteral("%1=%2").arg(QLatin1String(c.Key)).arg(key);
        ExpectStored(table, where, PartyOf(*c.Party) + header);
        ExpectStored(QLatin1String(c.Lines), where, LineOfGoods() + line);
        if (*c.LogAction) {
            db.ClearSqlTextAndParams();
            const auto log = db.DoSelect_DataSet(
                QStringLiteral("select ObjectName, NewText from t_Log where ActionName='%1'")
                    .arg(QString::fromUtf8(c.LogAction)));
            ASSERT_TRUE(log && !log->Eof()) << "no log entry";
            EXPECT_EQ(log->Fields(0)->AsString().toStdString(), Typed(*c.Party, "FriendName").toStdString());
            for (const char* column : {"FriendName", "ContactName", "Address", "PhoneNumbers"})
                EXPECT_TRUE(log->Fields(1)->AsString().contains(Typed(*c.Party, QLatin1String(column))))
                    << column;
            db.CommitTrans();
        }
    }
}

// Every row the windows add, and every time they write into a row, is the
// time of the program's clock as the shop reads it: local time. The clock
// stands at 12:08 in Shanghai (04:08 in UTC); the orders, their lines, the
// stock moves, the money rows, the logs and a new customer all hold 12:08.
TEST_F(LongestShopDb, EveryTimeAWindowStampsIsTheClocksLocalTime)
{
    const TDateTime clock = dtv::EncodeDate(2026, 12, 18) + dtv::EncodeTime(12, 8, 0, 0);
    ASSERT_EQ(dtv::ToQDateTime(clock).toUTC().time(), QTime(4, 8)) << "run where UTC differs";
    dtv::SetNowOverride(clock);
    struct TClockBack {
        ~TClockBack() { dtv::SetNowOverride(std::nullopt); }
    } clockBack;
    const int logsBefore = Scalar(QStringLiteral("select coalesce(max(LogID), 0) from t_Log"));
    QList<TTyped> typed;
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // the same phones as the first customer: saved
    const int friendID = AddFriendTyped(fkJxcCustomer, QStringLiteral("新"), typed);
    ui.Messages.clear();
    const int sales = SaveSalesTyped();
    const int purchase = SavePurchaseTyped();
    ASSERT_GT(sales, 0);
    ASSERT_GT(purchase, 0);
    EXPECT_GT(SaveCustomerOrderTyped<TJxcDlgQuotation>("QuotationID"), 0);
    EXPECT_GT(SaveCustomerOrderTyped<TJxcDlgReturn>("ReturnID"), 0);
    EXPECT_GT(SaveStockOutTyped(sales), 0);
    {
        TJxcDlgPurchaseStockIn_Single d;
        ASSERT_TRUE(d.Init_ForAdd(purchase));
        d.resize(1000, 600);
        d.show();
        QApplication::processEvents();
        ASSERT_TRUE(gridinput::TypeIntoCell(d.frmDetail->frmEditGrid->Grid1, 0,
            QString::fromLatin1(TJxcStockInOutLines::ThisQtyField), QStringLiteral("2")));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    // One yuan through each money dialog.
    for (TJxcSalesMoneyTrack track : {TJxcSalesMoneyTrack::Collection, TJxcSalesMoneyTrack::Invoice}) {
        TJxcDlgSalesMoney_Single d(nullptr, track);
        ASSERT_TRUE(d.Init_ForAdd(sales));
        d.show();
        d_longest::TypeOver(d.EditThisMoney, QStringLiteral("1"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    for (auto kind : {TJxcDlgPurchaseMoney_Single::kPayment, TJxcDlgPurchaseMoney_Single::kInvoice}) {
        TJxcDlgPurchaseMoney_Single d(kind);
        ASSERT_TRUE(d.Init_ForAdd(purchase));
        d.show();
        d_longest::TypeOver(d.EditThisMoney, QStringLiteral("1"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    {
        TJxcDlgAccountChange d;
        ASSERT_TRUE(d.Init_ForAdd(acOtherIncome, 0));
        d.show();
        d_longest::TypeOver(d.EditMoney, QStringLiteral("5"));
        (void)d_longest::Fill(d.cboReason, "Reason", QStringLiteral("租"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    // The purchase holds nothing open to pay or invoice: each 1.00 is asked
    // about (是) first.
    QStringList told;
    for (const auto& m : ui.Messages)
        told << m.Text;
    EXPECT_EQ(told,
        QStringList({QStringLiteral("付款金额1.00元大于未付金额0.00元，确定吗？"),
            QStringLiteral("发票金额1.00元大于未收发票金额0.00元，确定吗？")}));

    const QString local = QStringLiteral("2026-12-18 12:08:00.0000");
    int seen = 0;
    for (const char* table : {"t_Jxc_Sales", "t_Jxc_Sales_Detail", "t_Jxc_Purchase", "t_Jxc_Purchase_Detail",
             "t_Jxc_Quotation", "t_Jxc_Return", "t_Jxc_Stock_Out", "t_Jxc_Stock_In", "t_Jxc_Stock_Change",
             "t_Jxc_Account_Change", "t_Jxc_Sales_Invoice", "t_Jxc_Purchase_Invoice", "t_Log"}) {
        SCOPED_TRACE(table);
        db.ClearSqlTextAndParams();
        QStringList columns;
        db.DoSelect_EachRow(
            QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf join rdb$fields f on "
                           "f.rdb$field_name=rf.rdb$field_source where rf.rdb$relation_name='%1' and "
                           "f.rdb$field_type=35")
                .arg(QString::fromLatin1(table).toUpper()),
            [&](const TDataSet& ARow) { columns << ARow.Fields(0)->AsString(); });
        db.CommitTrans();
        EXPECT_EQ(Count(QString::fromLatin1(table)) > 0, true);
        for (const QString& column : columns) {
            db.ClearSqlTextAndParams();
            QStringList values;
            // A time not written stays empty or at the zero date.
            // The set-up's own log rows aside.
            const QString own = QLatin1String(table) == QLatin1String("t_Log")
                ? QStringLiteral(" and LogID>%1").arg(logsBefore)
                : QString();
            db.DoSelect_EachRow(
                QStringLiteral("select cast(%1 as varchar(30)) from %2 where %1 > '1900-01-01'%3")
                    .arg(column, QString::fromLatin1(table), own),
                [&](const TDataSet& ARow) { values << ARow.Fields(0)->AsString(); });
            db.CommitTrans();
            for (const QString& v : values) {
                EXPECT_EQ(v, local) << column.toStdString();
                ++seen;
            }
        }
    }
    EXPECT_GE(seen, 20);
    for (const char* column : {"CreationDateTime", "UpdateDateTime"})
        EXPECT_EQ(Text(QStringLiteral("select cast(%1 as varchar(30)) from t_Jxc_Friend where FriendID=%2")
                           .arg(QLatin1String(column))
                           .arg(friendID)),
            local)
            << column;
}

// A log row the database refuses never fails the order it records: the
// order is stored once and said to be, and saving again changes that
// order instead of storing a second one.
TEST_F(LongestShopDb, ARefusedLogRowLeavesTheOrderStoredOnceAndSaidSo)
{
    for (const char* ddl : {"create exception e_nolog 'no log'",
             "create trigger t_log_refuse for t_Log before insert as begin exception e_nolog; end"})
        ASSERT_TRUE(Exec(QString::fromLatin1(ddl)) || !db.LastExecutionFailed())
            << db.LastExceptionMessage.toStdString();
    ui.Messages.clear();
    TJxcDlgSales d;
    ASSERT_TRUE(d.Init_ForAdd(customer));
    d.resize(1100, 700);
    d.show();
    QApplication::processEvents();
    TJxcFrameDetailEditor* e = d.frmDetail;
    d_longest::TypeOver(e->edtBarCode, Typed(goodsTyped, "BarCode"));
    e->btnBarCodeEnter->click();
    ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("3")));
    d.btnSave->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Sales")), 1);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Sales_Detail")), 1);
    ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("4")));
    d.btnSave->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Sales")), 1);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Sales_Detail")), 1);
    EXPECT_EQ(Float(QStringLiteral("select Qty from t_Jxc_Sales_Detail")), 4);
    EXPECT_EQ(Count(QStringLiteral("t_Log where ActionName like '%销售单'")), 0);
}

// The money and stock dialogs on the two orders: the account, the reason
// and the remark typed full; the stock moves keep the goods' texts and the
// line's remark.
TEST_F(LongestShopDb, MoneyAndStockDialogsStoreWhatWasTyped)
{
    using d_longest::Fill;
    const int sales = SaveSalesTyped();
    const int purchase = SavePurchaseTyped();
    ASSERT_GT(sales, 0);
    ASSERT_GT(purchase, 0);
    ui.Messages.clear();
    const QString thisQty = QString::fromLatin1(TJxcStockInOutLines::ThisQtyField);
    // The amount typed, the account where the dialog has one, the remark; OK.
    const auto money
        = [&](QDialog& ADlg, QLineEdit* AMoney, QComboBox* AAccount, auto* ARemark, QList<TTyped>& ATyped) {
              ADlg.show();
              QApplication::processEvents();
              d_longest::TypeOver(AMoney, QStringLiteral("1"));
              if (AAccount && AAccount->isVisible())
                  ATyped << Fill(AAccount, "AccountName", u"账"_qs);
              ATyped << Fill(ARemark, "Remark", u"款备"_qs);
              ADlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
          };
    // One line's quantity typed, the internal remark typed full; OK.
    const auto stock = [&](QDialog& ADlg, TDBGridEh* AGrid, QPlainTextEdit* AMemo, QList<TTyped>& ATyped) {
        ADlg.resize(1000, 600);
        ADlg.show();
        QApplication::processEvents();
        ASSERT_EQ(AGrid->model()->rowCount(), 1);
        ASSERT_TRUE(gridinput::TypeIntoCell(AGrid, 0, thisQty, QStringLiteral("2")));
        ATyped << Fill(AMemo, "RemarkForSelf", u"库备"_qs);
        ADlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    };
    const struct {
        const char* Name;
        std::function<void(QList<TTyped>&)> Run;
        const char* Table;
        const char* Where;
    } cases[] = {
        {"collection",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgSalesMoney_Single d(nullptr, TJxcSalesMoneyTrack::Collection);
                ASSERT_TRUE(d.Init_ForAdd(sales));
                money(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark, ATyped);
                // "手动输入": a longer account is refused with a word, not cut.
                const QString account = ATyped.first().Text;
                ui.InputAnswers.enqueue(account + u"长"_qs);
                ui.InputAnswers.enqueue(account);
                TJxcDlgSalesMoney_Single again(nullptr, TJxcSalesMoneyTrack::Collection);
                ASSERT_TRUE(again.Init_ForAdd(sales));
                again.btnInputAccountName->click();
                ASSERT_EQ(ui.Messages.size(), 1);
                EXPECT_EQ(ui.Messages[0].Text.toStdString(),
                    QStringLiteral("收款账户太长：最多可保存100个字符，现有101个字符，请删减。")
                        .toStdString());
                EXPECT_NE(again.cboAccountName->currentText(), account + u"长"_qs);
                again.btnInputAccountName->click();
                EXPECT_EQ(again.cboAccountName->currentText().toStdString(), account.toStdString());
                ui.Messages.clear();
            },
            "t_Jxc_Account_Change", "SalesID>0"},
        {"sales invoice",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgSalesMoney_Single d(nullptr, TJxcSalesMoneyTrack::Invoice);
                ASSERT_TRUE(d.Init_ForAdd(sales));
                money(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark, ATyped);
            },
            "t_Jxc_Sales_Invoice", "SalesID>0"},
        {"payment",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgPurchaseMoney_Single d(TJxcDlgPurchaseMoney_Single::kPayment);
                ASSERT_TRUE(d.Init_ForAdd(purchase));
                money(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark, ATyped);
            },
            "t_Jxc_Account_Change", "PurchaseID>0"},
        {"purchase invoice",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgPurchaseMoney_Single d(TJxcDlgPurchaseMoney_Single::kInvoice);
                ASSERT_TRUE(d.Init_ForAdd(purchase));
                money(d, d.EditThisMoney, d.cboAccountName, d.MemoRemark, ATyped);
            },
            "t_Jxc_Purchase_Invoice", "PurchaseID>0"},
        {"other income",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgAccountChange d;
                ASSERT_TRUE(d.Init_ForAdd(acOtherIncome, 0));
                d.show();
                ATyped << Fill(d.cboReason, "Reason", u"由"_qs);
                money(d, d.EditMoney, d.cboAccountName, d.DBMemo1, ATyped);
            },
            "t_Jxc_Account_Change", "AccountChangeAction=3"},
        {"stock-out",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgSalesStockOut d;
                ASSERT_TRUE(d.Init_ForAdd(sales));
                stock(d, d.frmDetail->frmEditGrid->Grid1, d.MemoRemarkForSelf, ATyped);
            },
            "t_Jxc_Stock_Out", "SalesID>0"},
        {"stock-in",
            [&](QList<TTyped>& ATyped) {
                TJxcDlgPurchaseStockIn_Single d;
                ASSERT_TRUE(d.Init_ForAdd(purchase));
                stock(d, d.frmDetail->frmEditGrid->Grid1, d.MemoRemarkForSelf, ATyped);
            },
            "t_Jxc_Stock_In", "PurchaseID>0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QList<TTyped> typed;
        c.Run(typed);
        // The purchase has nothing open: its 1.00 is asked about (是) first.
        const QString asked = QLatin1String(c.Name) == QLatin1String("payment")
            ? QStringLiteral("付款金额1.00元大于未付金额0.00元，确定吗？")
            : QLatin1String(c.Name) == QLatin1String("purchase invoice")
            ? QStringLiteral("发票金额1.00元大于未收发票金额0.00元，确定吗？")
            : QString();
        if (asked.isEmpty())
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        else {
            EXPECT_EQ(ui.Messages.size(), 1);
            EXPECT_EQ(ui.LastMessage(), asked);
        }
        ui.Messages.clear();
        ExpectStored(QLatin1String(c.Table), QLatin1String(c.Where), typed);
    }
    // Each stock move keeps the goods' texts and the line's remark.
    for (const auto& [key, line] : {std::pair {QStringLiteral("SalesID>0"), salesLineTyped},
             std::pair {QStringLiteral("PurchaseID>0"), purchaseLineTyped}})
        ExpectStored(QStringLiteral("t_Jxc_Stock_Change"), key, LineOfGoods() + line);
    // A line of that stock-out opened from its list, its remark typed full.
    const QString change
        = Text(QStringLiteral("select min(ChangeID) from t_Jxc_Stock_Change where SalesID>0"));
    TJxcDlgSalesStockOutDetail line;
    ASSERT_TRUE(line.Init_ByChangeID(change.toInt()));
    line.show();
    QApplication::processEvents();
    const QList<TTyped> remark {Fill(line.EditRemark, "Remark", u"线备"_qs)};
    line.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    ExpectStored(QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("ChangeID=") + change, remark);
}

// A production order of the goods, made of itself: product and material
// picked from the goods list, the material's quantity and remark typed into
// their cells, the outside order number and the remark typed full.
TEST_F(LongestShopDb, AProductionOrderStoresWhatWasTyped)
{
    using d_longest::Fill;
    const auto pick = [this] {
        modaldriver::WhenShown<TJxcDlgSelectGoodsSingle>([this](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(goodsID);
            p->btnOK->click();
        });
    };
    QList<TTyped> header;
    QList<TTyped> line;
    modaldriver::WhenShown<TJxcDlgProduction>([&](TJxcDlgProduction* d) {
        pick();
        d->btnSelectProduct->click();
        pick();
        d->frmDetail->btnSelectGoods->click();
        TDBGridEh* grid = d->frmDetail->Grid1;
        ASSERT_EQ(grid->model()->rowCount(), 1);
        ASSERT_TRUE(gridinput::TypeIntoCell(grid, 0, QStringLiteral("RequiredQty"), QStringLiteral("2")));
        auto* cell = qobject_cast<QLineEdit*>(gridinput::DoubleClickCell(grid, 0, QStringLiteral("Remark")));
        ASSERT_NE(cell, nullptr);
        line << Fill(cell, "Remark", u"料备"_qs);
        gridinput::PressKey(cell, Qt::Key_Return);
        d_longest::TypeOver(d->edtProductionQty, QStringLiteral("3"));
        header << Fill(d->cboForeignOrderNo, "ForeignOrderNo", u"外"_qs)
               << Fill(d->MemoRemark, "Remark", u"产备"_qs);
        d->btnOK->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
            d->reject();
        }
    });
    const int id = TJxcDlgProduction_UI::Show_ForAdd(nullptr);
    ASSERT_GT(id, 0) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const QString where = QStringLiteral("ProductionID=%1").arg(id);
    ExpectStored(QStringLiteral("t_Jxc_Production"), where, LineOfGoods() + header);
    ExpectStored(QStringLiteral("t_Jxc_Production_Detail"), where, LineOfGoods() + line);
    EXPECT_TRUE(Text(QStringLiteral("select RequiredMaterialText from t_Jxc_Production where ") + where)
                    .startsWith(Typed(goodsTyped, "GoodsName")));
}

// The sales order printed through its report and exported to Excel: the
// page holds the goods, the line's remark and the remark for print as typed
// (brackets and all: a user's "[...]" is no field of the report); the sheet
// holds the party too. (The party's texts on the page are checked for
// every report form below.)
TEST_F(LongestShopDb, TheOrderPrintsAndExportsWhatWasTyped)
{
    const int sales = SaveSalesTyped();
    ASSERT_GT(sales, 0);
    const QStringList printed = {Typed(goodsTyped, "GoodsName"), Typed(goodsTyped, "GoodsSpec1"),
        Typed(salesLineTyped, "Remark"), Typed(salesTyped, "RemarkForPrint")};
    const QStringList shown
        = QStringList {Typed(customerTyped, "FriendName"), Typed(customerTyped, "ContactName"),
              Typed(customerTyped, "Address"), Typed(customerTyped, "PhoneNumbers")}
        + printed;

    ExpectPrinted(rkSales, sales, printed);

    QTemporaryDir dir;

    OwnProgramFolder programFolder;
    TJxcOrderToExcelSetup::Register();
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    ui.PathAnswers.enqueue(path);
    ui.MessageAnswers.enqueue(7); // the file is not opened
    modaldriver::WhenShown<TJxcDlgOrderToExcel>([](TJxcDlgOrderToExcel* d) { d->btnOK->click(); });
    {
        TJxcDlgSales d;
        ASSERT_TRUE(d.Init_ForModify(sales, 0));
        QAction* item = d.findChild<QAction*>(QStringLiteral("popExportOrder"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    JxcSalesGridHooks() = TJxcSalesGridHooks();
    JxcPurchaseGridHooks() = TJxcPurchaseGridHooks();
    JxcQuotationReturnHooks() = TJxcQuotationReturnHooks();
    QDir(TJxcOrderToExcelRun::TemplateFolder()).removeRecursively();
    QList<TxSheet> sheets;
    QString error;
    ASSERT_TRUE(TxSheetFile::ReadXlsx(path, sheets, error)) << error.toStdString();
    ASSERT_FALSE(sheets.isEmpty());
    QString cells;
    sheets[0].ForEachCell([&](int, int, const TxSheetCell& ACell) { cells += ACell.AsText() + u'|'; });
    for (const QString& text : shown)
        EXPECT_TRUE(cells.contains(text)) << text.toStdString() << "\n" << cells.toStdString();
}

// Each order reopened from what was stored shows what was typed, and
// printed through its report holds the goods, the line's remark and the
// remark for print as typed.
TEST_F(LongestShopDb, EveryOrderReadsBackAndPrintsWhatWasTyped)
{
    // What the reopened dialog shows of the texts typed into it.
    const auto shown = [](auto& ADlg) {
        ADlg.resize(1100, 700);
        ADlg.show();
        QApplication::processEvents();
        return QList<TTyped> {{"TransactionMode", ADlg.cboTransactionMode->currentText()},
            {"LogisticsName", ADlg.cboLogisticsName->currentText()},
            {"RemarkForPrint", ADlg.cboRemarkForPrint->currentText()},
            {"RemarkForSelf", ADlg.MemoRemarkForSelf->toPlainText()},
            {"line's Remark", gridtexts::Column(ADlg.frmDetail->Grid1, QStringLiteral("Remark")).value(0)}};
    };
    // A quotation or a return typed full and saved; its key.
    const auto save = [&](auto& ADlg, const char* AKey, QList<TTyped>& AHeader, QList<TTyped>& ALine) {
        EXPECT_TRUE(ADlg.Init_ForAdd(customer));
        FillDocument(ADlg, AHeader, ALine);
        ADlg.btnSave->click();
        return Scalar(QStringLiteral("select max(%1) from t_Jxc_%2")
                          .arg(QLatin1String(AKey), QLatin1String(AKey).chopped(2)));
    };
    const struct {
        const char* Name;
        TJxcReportOrderKind Kind;
        // Types and saves the order: its key, what was typed in the header
        // and in the line.
        std::function<int(QList<TTyped>&, QList<TTyped>&)> Save;
        std::function<QList<TTyped>(int)> Reopen;
    } cases[] = {
        {"sales", rkSales,
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                const int key = SaveSalesTyped();
                AHeader = salesTyped;
                ALine = salesLineTyped;
                return key;
            },
            [&](int AKey) {
                TJxcDlgSales d;
                EXPECT_TRUE(d.Init_ForModify(AKey, 0));
                return shown(d);
            }},
        {"purchase", rkPurchase,
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                const int key = SavePurchaseTyped();
                AHeader = purchaseTyped;
                ALine = purchaseLineTyped;
                return key;
            },
            [&](int AKey) {
                TJxcDlgPurchase d;
                EXPECT_TRUE(d.Init_ForModify(AKey, 0));
                return shown(d);
            }},
        {"quotation", rkQuotation,
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                TJxcDlgQuotation d;
                return save(d, "QuotationID", AHeader, ALine);
            },
            [&](int AKey) {
                TJxcDlgQuotation d;
                EXPECT_TRUE(d.Init_ForModify(AKey));
                return shown(d);
            }},
        {"return", rkReturn,
            [&](QList<TTyped>& AHeader, QList<TTyped>& ALine) {
                TJxcDlgReturn d;
                return save(d, "ReturnID", AHeader, ALine);
            },
            [&](int AKey) {
                TJxcDlgReturn d;
                EXPECT_TRUE(d.Init_ForModify(AKey));
                return shown(d);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui.Messages.clear();
        QList<TTyped> header;
        QList<TTyped> line;
        const int key = c.Save(header, line);
        ASSERT_GT(key, 0);
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        const QString lineRemark = Typed(line, "Remark");
        for (const TTyped& s : c.Reopen(key))
            EXPECT_EQ(s.Text.toStdString(),
                (s.Column == u"line's Remark"_qs ? lineRemark : Typed(header, s.Column)).toStdString())
                << s.Column.toStdString();
        ExpectPrinted(c.Kind, key,
            {Typed(goodsTyped, "GoodsName"), Typed(goodsTyped, "GoodsSpec1"), lineRemark,
                Typed(header, "RemarkForPrint")});
    }
}

// The sales order shipped through its stock-out dialog and the stock-out
// printed through its report: the goods and the line's remark whole.
TEST_F(LongestShopDb, AStockOutPrintsWhatWasTyped)
{
    const int sales = SaveSalesTyped();
    ASSERT_GT(sales, 0);
    ui.Messages.clear();
    const int out = SaveStockOutTyped(sales);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    ASSERT_GT(out, 0);
    ExpectPrinted(rkSalesStockOut, out,
        {Typed(goodsTyped, "GoodsName"), Typed(goodsTyped, "GoodsSpec1"), Typed(salesLineTyped, "Remark")});
}

// Every report form the shop reaches, printed from its print window with
// the template and sub-template chosen there and printed to the PDF printer,
// after the company was typed at its longest into "公司信息及条款": each
// text typed for the customer, the supplier, the goods and the company is
// on the pages whole (over as many lines as it takes; a goods row taller
// than a sticker goes on onto the next one), the title with the form's own
// name, no word is drawn over another, and every word is readable: none
// under 6 pt or narrower than 70 % of its own width, as each row can grow.
// The sticker receipt prints so on every sticker paper, with the margins
// it comes with and with 2 mm.
TEST_F(LongestShopDb, EveryReportFormPrintsEachTypedTextWholeAndApart)
{
    using longestshop::Text;
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    if (Scalar(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Sys (ID) values (1)")));
    }
    db.CommitTrans();
    const int sales = SaveSalesTyped();
    const int purchase = SavePurchaseTyped();
    const int quotation = SaveCustomerOrderTyped<TJxcDlgQuotation>("QuotationID");
    const int returned = SaveCustomerOrderTyped<TJxcDlgReturn>("ReturnID");
    const int out = SaveStockOutTyped(sales);
    for (const int key : {sales, purchase, quotation, returned, out})
        ASSERT_GT(key, 0) << ui.LastMessage().toStdString();

    // As long as the table keeps them; what the fields hold after typing
    // (their limit may be shorter) is what the page must show.
    QString companyName = Text(u"公名"_qs, 50);
    QString companyAddr = Text(u"公址"_qs, 100);
    QString companyTel = Text(u"公电"_qs, 50);
    {
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(rkSales, sales));
        form.show();
        QApplication::processEvents();
        modaldriver::WhenShown<TDlgFrxCompany>([&](TDlgFrxCompany* d) {
            TFrameFrxCompany* f = d->frames[d->tabs->currentIndex()];
            d_longest::TypeOver(f->edtCompanyName, companyName);
            d_longest::TypeOver(f->edtCompanyAddr, companyAddr);
            d_longest::TypeOver(f->edtCompanyTel, companyTel);
            companyName = f->edtCompanyName->text();
            companyAddr = f->edtCompanyAddr->text();
            companyTel = f->edtCompanyTel->text();
            d->btnOK->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
                d->reject();
            }
        });
        d_longest::ClickNode(form, QStringLiteral("公司信息及条款"));
    }

    const QString name = QStringLiteral("FriendName");
    const QString addr = QStringLiteral("Address");
    const QString tel = QStringLiteral("PhoneNumbers");
    const QString contact = QStringLiteral("ContactName");
    const QList<TReportForm> forms = {
        {rkSales, sales, "销售单001", "客户", 3, "销售单", 10},
        {rkSales, sales, "销售单002(不干胶小票)", "", 1, "销售单", 9, true},
        {rkPurchase, purchase, "采购单001", "供应商", 2, "采购单", 10},
        {rkQuotation, quotation, "报价单001", "客户", 3, "报价单", 10},
        {rkReturn, returned, "退货单001", "客户", 2, "退货单", 10},
        {rkSalesStockOut, out, "出库单001", "客户", 2, "出库单", 10},
    };
    // The party's texts each sub-template shows, from 001 on.
    const auto shown = [&](const TReportForm& AForm, int ABand) -> QStringList {
        if (!*AForm.Party)
            return {name, addr, tel};
        return QList<QStringList> {{name, addr, tel}, {name}, {name, addr, tel, contact}}.at(ABand - 1);
    };
    ExportEveryForm(forms, [&](const TReportForm& AForm, const TExported& APrinted) {
        const QList<TTyped>& party = AForm.Kind == rkPurchase ? supplierTyped : customerTyped;
        // The heading with the company's address and telephone beside the
        // first and third party part, the title alone beside the second.
        QStringList expected = {companyName + QString::fromUtf8(AForm.FormName)};
        if (*AForm.Party && APrinted.Band != 2)
            expected << companyAddr << companyTel;
        for (const QString& column : shown(AForm, APrinted.Band))
            expected << Typed(party, column);
        for (const char* column : {"GoodsName", "GoodsSpec1"})
            expected << Typed(goodsTyped, column);
        for (const QString& text : expected)
            EXPECT_TRUE(longestshop::ReadsWhole(APrinted.Pages, text)) << "not whole: " << text.toStdString();
        for (const QList<longestshop::TPageWord>& page : APrinted.Pages) {
            const QStringList over = longestshop::DrawnOver(page);
            EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
            const QStringList unreadable = longestshop::Unreadable(page, u"宋体"_qs);
            EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
        }
    });
}

// A goods whose name (200 characters) and spec (100) make its row taller
// than a sticker, typed into its dialog and sold through the order dialog:
// 销售单002 on each sticker paper, with the margins it comes with and with
// 2 mm, carries the row on onto the next sticker, every character of both
// printed, readable and apart, and the total after them.
TEST_F(LongestShopDb, AStickerReceiptCarriesAGoodsRowTallerThanItsPageOn)
{
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    if (Scalar(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Sys (ID) values (1)")));
    }
    db.CommitTrans();
    const auto hanzi = [](const QString& ABody, int AWidth) {
        QString r;
        while (r.size() < AWidth)
            r += ABody.at(r.size() % ABody.size());
        return r;
    };
    const QString name = hanzi(u"甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉"_qs, 200);
    const QString spec = hanzi(u"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往"_qs, 100);
    const QString barcode = QStringLiteral("6900000000017");
    modaldriver::WhenShown<TJxcDlgGoods>([&](TJxcDlgGoods* d) {
        d_longest::TypeOver(d->EditGoodsName, name);
        d_longest::TypeOver(d->EditGoodsSpec1, spec);
        d_longest::TypeOver(d->EditBarCode, barcode);
        d_longest::TypeOver(d->EditSalesPrice, QStringLiteral("9.5"));
        d->btnOK->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
            d->reject();
        }
    });
    ASSERT_GT(TJxcDlgGoods_UI::Show_ForAdd(nullptr, 0), 0) << ui.LastMessage().toStdString();
    int sales = 0;
    {
        TJxcDlgSales d;
        ASSERT_TRUE(d.Init_ForAdd(customer));
        d.resize(1100, 700);
        d.show();
        QApplication::processEvents();
        TJxcFrameDetailEditor* e = d.frmDetail;
        d_longest::TypeOver(e->edtBarCode, barcode);
        e->btnBarCodeEnter->click();
        ASSERT_EQ(e->Grid1->model()->rowCount(), 1) << ui.LastMessage().toStdString();
        ASSERT_TRUE(gridinput::TypeIntoCell(e->Grid1, 0, QStringLiteral("QtyStr"), QStringLiteral("2")));
        d.btnSave->click();
        sales = Scalar(QStringLiteral("select max(SalesID) from t_Jxc_Sales"));
    }
    ASSERT_GT(sales, 0) << ui.LastMessage().toStdString();
    ExportEveryForm({{rkSales, sales, "销售单002(不干胶小票)", "", 1, "销售单", 9, true}},
        [&](const TReportForm&, const TExported& APrinted) {
            for (const QString& text : {name, spec})
                EXPECT_TRUE(longestshop::ReadsWhole(APrinted.Pages, text))
                    << "not whole: " << text.toStdString();
            // The total after the row: on the sticker the name ends on or later.
            qsizetype nameEnds = -1;
            qsizetype total = -1;
            for (qsizetype i = 0; i < APrinted.Pages.size(); ++i)
                for (const longestshop::TPageWord& w : APrinted.Pages[i]) {
                    if (w.Text.size() > 1 && name.contains(w.Text))
                        nameEnds = i;
                    if (w.Text.startsWith(u"合计金额"_qs) && total < 0)
                        total = i;
                }
            EXPECT_GE(total, nameEnds);
            // The smaller stickers hold the row on two or more.
            if (QStringList {u"不干胶(50*80)"_qs, u"不干胶(80*50)"_qs, u"不干胶(80*60)"_qs}.contains(
                    APrinted.Paper)) {
                EXPECT_GE(nameEnds, 1);
            }
            for (const QList<longestshop::TPageWord>& page : APrinted.Pages) {
                const QStringList over = longestshop::DrawnOver(page);
                EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
                const QStringList unreadable = longestshop::Unreadable(page, u"宋体"_qs);
                EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
            }
        });
}

// A shop's everyday customer and supplier: a name, an address and two or
// three phone numbers, as a customer dialog takes them. On every report
// form and sticker paper their texts print whole at the size the form
// gives them, no word over another: a phone list wraps between its numbers
// onto more lines rather than being made smaller or narrower to keep to
// one line.
TEST_F(LongestShopDb, EveryReportFormPrintsAnEverydayPartyAtItsOwnSize)
{
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    if (Scalar(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Sys (ID) values (1)")));
    }
    db.CommitTrans();
    const auto addFriend = [&](int AKind, const QList<TTyped>& ATexts) {
        modaldriver::WhenShown<TJxcDlgFriend>([&](TJxcDlgFriend* d) {
            const std::pair<const char*, QLineEdit*> fields[]
                = {{"FriendName", d->EditFriendName}, {"Address", d->EditAddress},
                    {"ContactName", d->EditContactName}, {"PhoneNumbers", d->EditPhoneNumbers}};
            for (const auto& [column, edit] : fields)
                d_longest::TypeOver(edit, Typed(ATexts, QLatin1String(column)));
            d->btnOK->click();
            if (d->isVisible()) {
                ADD_FAILURE() << "not saved: " << ui.LastMessage().toStdString();
                d->reject();
            }
        });
        const int id = TJxcDlgFriend_UI::Show_ForAdd(nullptr, AKind, 0);
        EXPECT_GT(id, 0) << ui.LastMessage().toStdString();
        return id;
    };
    const QList<TTyped> everydayCustomer
        = {{"FriendName", u"西湖文具店"_qs}, {"Address", u"浙江省杭州市西湖区文一西路969号"_qs},
            {"ContactName", u"王小明"_qs}, {"PhoneNumbers", u"13912345678 0571-87654321 021-55556666"_qs}};
    const QList<TTyped> everydaySupplier
        = {{"FriendName", u"义乌小商品批发部"_qs}, {"Address", u"浙江省义乌市福田路105号"_qs},
            {"ContactName", u"李四"_qs}, {"PhoneNumbers", u"13812345678 0579-85556666"_qs}};
    customer = addFriend(fkJxcCustomer, everydayCustomer);
    supplier = addFriend(fkJxcSupplier, everydaySupplier);
    const int sales = SaveSalesTyped();
    const int purchase = SavePurchaseTyped();
    const int quotation = SaveCustomerOrderTyped<TJxcDlgQuotation>("QuotationID");
    const int returned = SaveCustomerOrderTyped<TJxcDlgReturn>("ReturnID");
    const int out = SaveStockOutTyped(sales);
    for (const int key : {sales, purchase, quotation, returned, out})
        ASSERT_GT(key, 0) << ui.LastMessage().toStdString();

    const QList<TReportForm> forms = {
        {rkSales, sales, "销售单001", "客户", 3, "销售单", 10},
        {rkSales, sales, "销售单002(不干胶小票)", "", 1, "销售单", 9, true},
        {rkPurchase, purchase, "采购单001", "供应商", 2, "采购单", 10},
        {rkQuotation, quotation, "报价单001", "客户", 3, "报价单", 10},
        {rkReturn, returned, "退货单001", "客户", 2, "退货单", 10},
        {rkSalesStockOut, out, "出库单001", "客户", 2, "出库单", 10},
    };
    ExportEveryForm(forms, [&](const TReportForm& AForm, const TExported& APrinted) {
        const QList<TTyped>& party = AForm.Kind == rkPurchase ? everydaySupplier : everydayCustomer;
        // The second sub-template shows the name alone.
        QStringList texts = {Typed(party, "FriendName")};
        if (APrinted.Band != 2)
            texts << Typed(party, "Address") << Typed(party, "PhoneNumbers");
        for (const QString& text : texts)
            EXPECT_TRUE(longestshop::ReadsWhole(APrinted.Pages, text)) << "not whole: " << text.toStdString();
        for (const QList<longestshop::TPageWord>& page : APrinted.Pages) {
            const QStringList over = longestshop::DrawnOver(page);
            EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
            const QStringList unreadable = longestshop::Unreadable(page, u"宋体"_qs);
            EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
        }
        if (APrinted.Band == 2)
            return;
        // Each number printed whole at the party's own size and width.
        const QStringList numbers = Typed(party, "PhoneNumbers").split(u' ');
        qsizetype printed = 0;
        for (const QList<longestshop::TPageWord>& page : APrinted.Pages)
            for (const longestshop::TPageWord& word : page) {
                if (!numbers.contains(word.Text))
                    continue;
                ++printed;
                const longestshop::TPrintedSize size = longestshop::PrintedSize(word, u"宋体"_qs);
                EXPECT_GE(size.Pt, AForm.PartyPt * 0.95) << word.Text.toStdString();
                EXPECT_GE(size.Width, 0.95) << word.Text.toStdString();
            }
        EXPECT_GE(printed, numbers.size());
    });
}

// The statistics over the two orders: the windows by customer, supplier,
// salesman and goods each show the text they group by whole, refreshed
// with their own button.
TEST_F(LongestShopDb, TheStatisticsShowWhatWasTypedWhole)
{
    ASSERT_GT(SaveSalesTyped(), 0);
    ASSERT_GT(SavePurchaseTyped(), 0);
    ui.Messages.clear();
    const QString goods = Typed(goodsTyped, "GoodsName");
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TJxcStatForm_BaseGrid>()> Make;
        const char* Field;
        QStringList Shown; // each whole in the row
    } cases[] = {
        {"sales by customer", [] { return std::make_unique<TJxcFormSalesSummaryByFriend>(); },
            "Calc_FriendNameContactName",
            {Typed(customerTyped, "FriendName"), Typed(customerTyped, "ContactName")}},
        {"purchases by supplier", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByFriend>(); },
            "Calc_FriendNameContactName",
            {Typed(supplierTyped, "FriendName"), Typed(supplierTyped, "ContactName")}},
        {"sales by salesman", [] { return std::make_unique<TJxcFormSalesSummaryBySalesMan>(); }, "Salesman",
            {Typed(salesTyped, "SalesMan")}},
        {"sales by goods", [] { return std::make_unique<TJxcStatForm_GoodsSalesSummaryByGoods>(); },
            "Calc_GoodsName", {goods}},
        {"purchases by goods", [] { return std::make_unique<TJxcStatForm_GoodsPurchaseSummaryByGoods>(); },
            "Calc_GoodsName", {goods}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TJxcStatForm_BaseGrid> form = c.Make();
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
        form->btnRefreshRecords->click();
        const QStringList rows = gridtexts::Column(form->Grid1, QLatin1String(c.Field));
        ASSERT_EQ(rows.size(), 1) << rows.join(u'|').toStdString();
        for (const QString& text : c.Shown)
            EXPECT_TRUE(rows[0].contains(text)) << text.toStdString() << "\n" << rows[0].toStdString();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    }
}

// A waybill printed from the sales order with its goods ("打印快递单（货物
// 内容）"): the page and the print record hold the customer's contact,
// address, name and post code and the order's goods text as typed. (Its
// phone numbers print as the numbers the waybill reads out of them.)
TEST_F(LongestShopDb, AWaybillFromTheOrderPrintsAndRecordsWhatWasTyped)
{
    const int sales = SaveSalesTyped();
    ASSERT_GT(sales, 0);
    QTemporaryDir dir;
    const QString options = TOptions_BillControls::OptionsIniFileName();
    TOptions_BillControls::SetOptionsIniFileName(dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
    TBillNames names;
    names.LoadBillNamesFromRes();
    TBillTemplateList templates;
    TBillNames* previousNames = std::exchange(BillNamesSlot(), &names);
    TBillTemplateList* previousTemplates = std::exchange(BillTemplateListSlot(), &templates);
    const TJxcSalesGridHooks salesHooks = JxcSalesGridHooks();
    const TJxcPurchaseGridHooks purchaseHooks = JxcPurchaseGridHooks();
    const TJxcFriendGridHooks friendHooks = JxcFriendGridHooks();
    TJxcWaybillsSetup::Register();
    TBillTemplate paper;
    paper.TemplateID = 1001;
    paper.BillID = 1001;
    paper.TemplateName = QStringLiteral("测试快递");
    paper.PaperWidthMM = 230;
    paper.PaperHeightMM = 400; // room for the longest texts
    ASSERT_TRUE(paper.DB_Insert()) << db.LastExceptionMessage.toStdString();
    db.CommitTrans();
    templates.LoadFromDB_All();
    d_longest::OnePrinter printers;
    PdfPrintTarget<IBillPrintTarget> pdf {dir.path()};
    IPrinterProvider* previousPrinters = TxPrinter::SetPrinterProvider(&printers);
    IBillPrintTarget* previousTarget = TBillPrinter::SetPrintTarget(&pdf);

    // The order's goods text for a waybill, which holds the goods' name and
    // spec whole.
    TJxcSalesDetailList lines;
    ASSERT_TRUE(lines.LoadFromDB_BySalesID(sales));
    const QString line = lines.MakeGoodsText_ForPrintExpress_001();
    EXPECT_TRUE(line.contains(Typed(goodsTyped, "GoodsName")));
    EXPECT_TRUE(line.contains(Typed(goodsTyped, "GoodsSpec1")));
    const struct {
        const char* Field;
        const char* Column;
        QString Text;
    } expected[] = {
        {"收件人姓名", "ReceiverName", Typed(customerTyped, "ContactName")},
        {"收件详细地址", "ReceiverDetailedAddress", Typed(customerTyped, "Address")},
        {"收件人单位名称", "ReceiverCompanyName", Typed(customerTyped, "FriendName")},
        {"收件邮编", "ReceiverPostCode", Typed(customerTyped, "PostCode")},
        {"货物内容", "GoodsContent", line},
    };
    {
        TJxcDlgSales d;
        ASSERT_TRUE(d.Init_ForModify(sales, 0));
        modaldriver::WhenShown<TJxcDlgPrintExpress>([&](TJxcDlgPrintExpress* w) {
            int top = 10;
            for (const auto& e : expected) {
                TDataBlock* b
                    = w->frmExpress->BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf8(e.Field));
                ASSERT_NE(b, nullptr) << e.Field;
                b->SetBounds(QRect(10, top, 840, 120));
                top += 130;
            }
            modaldriver::WhenShown<TDlgSelectSlipPrinter>(
                [](TDlgSelectSlipPrinter* p) { p->btnOK->click(); });
            w->btnPrint->click();
            w->btnClose->click();
        });
        d.btnPrintExpress->click();
        TDmJxcPrintExpressPopupMenu::Instance()->PopupMenu_PrintExpress->hide();
        TDmJxcPrintExpressPopupMenu::Instance()->popPrintExpress2->trigger();
    }
    TBillPrinter::SetPrintTarget(previousTarget);
    TxPrinter::SetPrinterProvider(previousPrinters);
    JxcSalesGridHooks() = salesHooks;
    JxcPurchaseGridHooks() = purchaseHooks;
    JxcFriendGridHooks() = friendHooks;
    BillTemplateListSlot() = previousTemplates;
    BillNamesSlot() = previousNames;
    TOptions_BillControls::SetOptionsIniFileName(options);

    ASSERT_EQ(pdf.jobs.size(), 1) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const QStringList columns = d_longest::PdfColumns(pdf.FilePath(1));
    const int track = Scalar(QStringLiteral("select max(TrackID) from t_Express_Track"));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Field);
        EXPECT_TRUE(std::any_of(columns.begin(), columns.end(), [&](const QString& AColumn) {
            return AColumn.contains(longestshop::Squeezed(e.Text));
        })) << columns.join(u'\n').toStdString();
        EXPECT_EQ(Text(QStringLiteral("select %1 from t_Express_Track where TrackID=%2")
                           .arg(QLatin1String(e.Column))
                           .arg(track))
                      .toStdString(),
            e.Text.toStdString());
    }
}
