// Printing parcels from orders as the user sees it: the "打印快递单" buttons
// of the sales and purchase lists and dialogs drop the print menu (every
// item for sales, the two "（默认）" ones for purchases), and its items open
// the paper and electronic waybills, the shipping label and the material
// label entrance preset with the order; the order stays as it was. The
// customer list prints for its current customer; goods lines that cannot
// be read are said and open nothing.

#include "InventoryWaybillFixture.h"

#include "address/screens/FrameAddressRecord.h"
#include "app/Options.h"
#include "app/ResSQL.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameBillForShippingLabel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "ewb/screens/FrameEwb.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/waybills/DmJxcPrintExpressPopupMenu.h"
#include "inventory/waybills/JxcDlgPrintEwb.h"
#include "inventory/waybills/JxcDlgPrintExpress.h"
#include "inventory/waybills/JxcFormPrintSalesGoodsMaterialLabelEntrance.h"
#include "inventory/waybills/JxcWaybillsSetup.h"
#include "support/ModalDriver.h"
#include "support/PdfPrintTarget.h"
#include "support/TypedKeys.h"
#include "utils/widgets/xPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace inventorywaybillscreenstest_detail {

// The items the user sees in the menu now, or nothing when it is not shown.
QStringList ShownItems()
{
    // Reading the menu also hides it, so a second call in a row gives an empty list until a button
    // drops the menu again. Tests use this both to check the captions and to put the menu away.
    QMenu* menu = TDmJxcPrintExpressPopupMenu::Instance()->PopupMenu_PrintExpress;
    QStringList out;
    if (!menu->isVisible())
        return out;
    // Sales and purchases share one QMenu, so items that do not apply to the kind of order have to
    // be skipped by their visibility; without that the purchase list would never match its two
    // captions.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    menu->hide();
    return out;
}

// Compared as a whole list, so the order of the items and the full width brackets count as well as
// the words.
const QStringList SalesItems = {"打印快递单（默认）", "打印快递单（货物内容）",
    "打印快递单（货物内容、总件数）", "打印电子面单（默认）", "打印电子面单（货物内容）",
    "打印电子面单（货物内容、总件数）", "打印发货标签", "打印商品物料标签"};
const QStringList PurchaseItems = {"打印快递单（默认）", "打印电子面单（默认）"};

// Offers the printer chooser one portrait printer whatever the machine has installed. PrintLines
// reports success and sends nothing, so no paper is used.
class OnePrinter final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("标签打印机")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// The words of a one-page PDF with their left edges and tops in millimetres,
// top to bottom and left to right.
struct TPdfWord {
    QString Text;
    double LeftMM = 0;
    double TopMM = 0;
};
// Runs pdftotext with -bbox and picks the words out of its markup. The tool must be on the search
// path: if it cannot start or writes nothing, the list is empty and the caller's comparison of
// words fails.
QList<TPdfWord> PdfWords(const QString& APdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), APdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    // Group 1 is the left edge, group 2 the top and group 3 the text; the right and bottom edges
    // are skipped by the middle part. The text is kept as the markup has it, with no entities
    // decoded.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    // A PDF point is 1/72 inch and an inch is 25.4 mm, so 72 points become 25.4 mm and a word at
    // 65.2 points lies at about 23 mm.
    constexpr double mmPerPt = 25.4 / 72;
    QList<TPdfWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back(
            {m.captured(3), m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt});
    }
    return words;
}

} // namespace inventorywaybillscreenstest_detail

using namespace inventorywaybillscreenstest_detail;

// Gives each test the waybill hooks, an options file of its own and two bill templates. Hooks,
// options file name and the two slots are shared by the whole process, so SetUp keeps the former
// values in members and TearDown puts them back; something newly replaced in SetUp needs its
// counterpart there.
class WaybillScreensDb : public WaybillOrderDb {
protected:
    void SetUp() override
    {
        WaybillOrderDb::SetUp();
        // The hooks are copied before Register(), because afterwards the former values could no
        // longer be read back for TearDown.
        m_sales = JxcSalesGridHooks();
        m_purchase = JxcPurchaseGridHooks();
        m_friend = JxcFriendGridHooks();
        TJxcWaybillsSetup::Register();
        // The paper waybill and the shipping label show their fields with a template.
        m_options = TOptions_BillControls::OptionsIniFileName();
        // The file lies in the temporary folder, so options written by a test go away with the
        // fixture.
        TOptions_BillControls::SetOptionsIniFileName(m_dir.filePath("Options_ParcelPrinter.ini"));
        m_names.LoadBillNamesFromRes();
        // The slot gets the address of a member of this fixture. It must be put back before the
        // fixture is destroyed, or later code would follow a dangling pointer; the same holds for
        // the template list.
        m_previousNames = std::exchange(BillNamesSlot(), &m_names);
        m_previousTemplates = std::exchange(BillTemplateListSlot(), &m_templates);
        // One template per bill, with the bill's number used as the template's number too, so the
        // two rows cannot collide.
        for (const int bill : {1001, 1006}) {
            TBillTemplate t;
            t.TemplateID = bill;
            t.BillID = bill;
            t.TemplateName = QStringLiteral("模板%1").arg(bill);
            t.PaperWidthMM = 230;
            t.PaperHeightMM = 127;
            EXPECT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
            db.CommitTrans();
        }
        // Loaded after both inserts are committed, so the list the screens read through the slot
        // holds both templates.
        m_templates.LoadFromDB_All();
    }
    void TearDown() override
    {
        // The slots and hooks go back before the base fixture is taken down, while the members
        // they point to still exist.
        BillTemplateListSlot() = m_previousTemplates;
        BillNamesSlot() = m_previousNames;
        TOptions_BillControls::SetOptionsIniFileName(m_options);
        JxcSalesGridHooks() = m_sales;
        JxcPurchaseGridHooks() = m_purchase;
        JxcFriendGridHooks() = m_friend;
        WaybillOrderDb::TearDown();
    }
    // One shared instance serves every screen. Its items act on the order it was last dropped for,
    // so a test has to drop it before triggering an item.
    TDmJxcPrintExpressPopupMenu* Menu() { return TDmJxcPrintExpressPopupMenu::Instance(); }

private:
    TJxcSalesGridHooks m_sales;
    TJxcPurchaseGridHooks m_purchase;
    TJxcFriendGridHooks m_friend;
    QTemporaryDir m_dir;
    QString m_options;
    TBillNames m_names;
    TBillNames* m_previousNames = nullptr;
    TBillTemplateList m_templates;
    TBillTemplateList* m_previousTemplates = nullptr;
};

// Drops the menu from four places in turn and reads it after each click. ShownItems() hides it
// every time, so a button that did nothing would give an empty list and not the one left from the
// click before.
TEST_F(WaybillScreensDb, PrintButtonsDropTheMenuForTheKindOfOrder)
{
    SaveOrder();
    TJxcFrameSalesGrid sales;
    ASSERT_TRUE(sales.LoadRecords_All());
    sales.btnPrintExpress->click();
    EXPECT_EQ(ShownItems(), SalesItems);

    TJxcDlgSales salesDialog;
    // Number 1 is the order stored by SaveOrder() above, the first one in this test's database.
    ASSERT_TRUE(salesDialog.Init_ForModify(1, 0));
    salesDialog.btnPrintExpress->click();
    EXPECT_EQ(ShownItems(), SalesItems);

    const int s = AddFriend(fkJxcSupplier, "宏达五金厂");
    AddPurchase(12, s, 10);
    TJxcFramePurchaseGrid purchases;
    ASSERT_TRUE(purchases.LoadRecords_All());
    purchases.btnPrintExpress->click();
    EXPECT_EQ(ShownItems(), PurchaseItems);

    // A new purchase is saved first, then asked about.
    AddGoods(1, "螺丝", 0, 10);
    TJxcDlgPurchase purchaseDialog;
    ASSERT_TRUE(purchaseDialog.Init_ForAdd(s));
    // The last argument is the line's price, not its quantity. The line gives the new purchase
    // something to store when the button is clicked.
    ASSERT_TRUE(purchaseDialog.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
    purchaseDialog.btnPrintExpress->click();
    // The purchase had no number while it was being added; a number above 0 shows that the click
    // itself stored it.
    EXPECT_GT(purchaseDialog.ModifyingPurchaseID(), 0);
    EXPECT_EQ(ShownItems(), PurchaseItems);

    // An empty list shows no menu.
    TDataSet none;
    none.AddField("SalesID", ftInteger);
    none.Open();
    EXPECT_FALSE(TDmJxcPrintExpressPopupMenu_UI::PopupBelowSender(sales.btnPrintExpress, &none, nullptr));
    EXPECT_EQ(ShownItems(), QStringList());
}

// Triggers six items for one order of two lines and copies what each window shows into local
// variables. A variable is used again by later windows, so each group of checks has to stand
// before the next trigger.
TEST_F(WaybillScreensDb, MenuItemsOpenTheWaybillsPresetWithTheOrder)
{
    const int id = SaveOrder();
    // Taken before the first window opens and compared after the last one, so a write by any of
    // the steps in between shows up.
    const QStringList before = Snapshot("t_Jxc_Sales");
    TJxcDlgSales dialog;
    ASSERT_TRUE(dialog.Init_ForModify(id, 0));
    dialog.btnPrintExpress->click();
    ASSERT_EQ(ShownItems(), SalesItems);
    TDmJxcPrintExpressPopupMenu* menu = Menu();
    // The items take their order from here; this check separates a menu dropped for the wrong
    // order from a window that fills its fields wrongly.
    EXPECT_EQ(menu->CurrentSalesID(), id);

    QString goods, count, name;
    // The callback is set before the trigger, because it has to read the fields while the window
    // exists and then close it. The checks after the trigger work on the copies.
    modaldriver::WhenShown<TJxcDlgPrintExpress>([&](TJxcDlgPrintExpress* D) {
        goods = D->frmExpress->FieldValue("货物内容");
        count = D->frmExpress->FieldValue("件数");
        name = D->frmExpress->ReceiverAddressRecord().Name();
        D->btnClose->click();
    });
    menu->popPrintExpress3->trigger();
    // A line reads goods, asterisk, quantity and unit, with a line break between two lines. The
    // count is the sum of the quantities: 2 + 1.5 = 3.5.
    EXPECT_EQ(goods, "A*2U\nB*1.5U");
    EXPECT_EQ(count, "3.5");
    EXPECT_EQ(name, "张三");

    // The default item presets the receiver only.
    modaldriver::WhenShown<TJxcDlgPrintExpress>([&](TJxcDlgPrintExpress* D) {
        goods = D->frmExpress->FieldValue("货物内容");
        name = D->frmExpress->ReceiverAddressRecord().Name();
        D->btnClose->click();
    });
    menu->popPrintExpress1->trigger();
    // The variable still held the two lines of the previous window, so an empty text proves that
    // this window was read and had no goods preset.
    EXPECT_EQ(goods, "");
    EXPECT_EQ(name, "张三");

    // Collects the object name of the waybill frame from two separate windows for the comparison
    // further down.
    QStringList frameNames;
    modaldriver::WhenShown<TJxcDlgPrintEwb>([&](TJxcDlgPrintEwb* D) {
        goods = D->frmEwb->cboGoodsName->currentText();
        count = D->frmEwb->cboGoodsQty->currentText();
        name = D->frmEwb->frmReceiver->AddressRecord().Name();
        frameNames << D->frmEwb->objectName();
        D->btnClose->click();
    });
    menu->popPrintEwb3->trigger();
    // The electronic waybill has the goods in a single line combo box, so the same two lines are
    // joined by a comma here and not by a line break.
    EXPECT_EQ(goods, "A*2U,B*1.5U");
    EXPECT_EQ(count, "3.5");
    EXPECT_EQ(name, "张三");
    modaldriver::WhenShown<TJxcDlgPrintEwb>([&](TJxcDlgPrintEwb* D) {
        goods = D->frmEwb->cboGoodsName->currentText();
        frameNames << D->frmEwb->objectName();
        D->btnClose->click();
    });
    menu->popPrintEwb2->trigger();
    EXPECT_EQ(goods, "A*2U,B*1.5U");
    ASSERT_EQ(frameNames.size(), 2);
    EXPECT_TRUE(frameNames[0].startsWith("frmEwb_"));
    // Two windows opened one after the other must not give their frames the same name; only the
    // common beginning is fixed.
    EXPECT_NE(frameNames[0], frameNames[1]);

    modaldriver::WhenShown<TFormPrintShippingLabel>([&](TFormPrintShippingLabel* F) {
        goods = F->frmBill->FieldValue("货物内容");
        count = F->frmBill->FieldValue("件数");
        name = F->frmBill->ReceiverAddressRecord().Name();
        F->btnClose->click();
    });
    menu->popPrintShippingLabe->trigger();
    // The shipping label joins the lines with a line break like the paper waybill, and it has the
    // total count as well.
    EXPECT_EQ(goods, "A*2U\nB*1.5U");
    EXPECT_EQ(count, "3.5");
    EXPECT_EQ(name, "张三");

    QString title;
    int rows = 0;
    QColor nameColor;
    modaldriver::WhenShown<TJxcFormPrintSalesGoodsMaterialLabelEntrance>(
        [&](TJxcFormPrintSalesGoodsMaterialLabelEntrance* F) {
            title = F->windowTitle();
            rows = F->frmDetail->Query()->RecordCount();
            // If the grid has no such column the colour stays an invalid QColor, and the
            // comparison with red below fails instead of a null column being read.
            if (const TColumnEh* c = F->frmDetail->Grid1->FieldColumn("GoodsName"))
                nameColor = c->FontColor;
            F->btnClose->click();
        });
    menu->mniPrintGoodsMaterialLabe->trigger();
    EXPECT_EQ(
        title, QStringLiteral("打印商品物料标签  -  <销售单号：%1>").arg(TJxcSalesDB::GetSalesIDString(id)));
    // One row for each of the two lines of the order.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(nameColor, QColor(255, 0, 0));

    EXPECT_EQ(Snapshot("t_Jxc_Sales"), before);
    // An order that cannot be loaded opens no entrance.
    EXPECT_FALSE(TJxcFormPrintSalesGoodsMaterialLabelEntrance_UI::Show(nullptr, 99));
}

TEST_F(WaybillScreensDb, PurchaseWaybillGoesToTheSuppliersContact)
{
    const int s = AddFriend(fkJxcSupplier, "宏达五金厂");
    AddPurchase(12, s, 10);
    // Written straight into the stored row. The contact carries the prefix 联系人：, which must not
    // reach the waybill: the receiver expected below is 李四 alone.
    ASSERT_TRUE(Exec(
        "update t_Jxc_Purchase set ContactName='联系人：李四', Address='工业路8号' where PurchaseID=12"));
    TJxcFramePurchaseGrid purchases;
    ASSERT_TRUE(purchases.LoadRecords_All());
    purchases.btnPrintExpress->click();
    ASSERT_EQ(ShownItems(), PurchaseItems);
    QString name, address;
    modaldriver::WhenShown<TJxcDlgPrintEwb>([&](TJxcDlgPrintEwb* D) {
        name = D->frmEwb->frmReceiver->AddressRecord().Name();
        address = D->frmEwb->frmReceiver->AddressRecord().DetailedAddress();
        D->btnClose->click();
    });
    Menu()->popPrintEwb1->trigger();
    EXPECT_EQ(name, "李四");
    EXPECT_EQ(address, "工业路8号");
    // The caret starts in the receiver's name: what is typed first replaces
    // the receiver, never the shop's own sender.
    QString sender, senderBefore;
    // Opened a second time for the typing. The sender is read before the keys are sent, so the
    // test needs no knowledge of the shop's own name.
    modaldriver::WhenShown<TJxcDlgPrintEwb>([&](TJxcDlgPrintEwb* D) {
        senderBefore = D->frmEwb->frmSender->AddressRecord().Name();
        typedkeys::AtCaret(QStringLiteral("王五"));
        name = D->frmEwb->frmReceiver->AddressRecord().Name();
        sender = D->frmEwb->frmSender->AddressRecord().Name();
        D->btnClose->click();
    });
    Menu()->popPrintEwb1->trigger();
    // Exactly the typed name: had the caret merely stood in the field, the old name 李四 would still
    // be part of the text.
    EXPECT_EQ(name, "王五");
    EXPECT_EQ(sender, senderBefore);
}

// Calls the list's two print commands directly, without the menu. The paper waybill is checked by
// the company name and the electronic one by the address, so both parts of the customer's record
// are seen to arrive.
TEST_F(WaybillScreensDb, CustomerListPrintsForTheCurrentCustomer)
{
    AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    TJxcFrameFriendGrid customers;
    // The kind is set before loading, since the frame serves other kinds of friends too and the
    // rows have to be customers.
    customers.SetFriendKind(fkJxcCustomer);
    ASSERT_TRUE(customers.LoadRecords_All());
    QString paper, ewb;
    modaldriver::WhenShown<TJxcDlgPrintExpress>([&](TJxcDlgPrintExpress* D) {
        paper = D->frmExpress->ReceiverAddressRecord().CompanyName();
        D->btnClose->click();
    });
    EXPECT_TRUE(customers.Sub_PrintExpress1_Normal());
    modaldriver::WhenShown<TJxcDlgPrintEwb>([&](TJxcDlgPrintEwb* D) {
        ewb = D->frmEwb->frmReceiver->AddressRecord().DetailedAddress();
        D->btnClose->click();
    });
    EXPECT_TRUE(customers.Sub_PrintExpress2_Ewb());
    EXPECT_EQ(paper, "华强五金");
    EXPECT_EQ(ewb, "东门路1号");
}

// The menu is dropped while the database still answers, and the connection is exchanged only for
// the trigger. That way the failure falls on reading the goods lines and not on dropping the menu.
TEST_F(WaybillScreensDb, UnreadableGoodsLinesAreSaidAndOpenNothing)
{
    const int id = SaveOrder();
    TDataSet orders;
    orders.AddField("SalesID", ftInteger);
    orders.Open();
    orders.AppendRecordValues({id});
    QToolButton button;
    ASSERT_TRUE(TDmJxcPrintExpressPopupMenu_UI::PopupBelowSender(&button, &orders, nullptr));
    // Called only to put the menu away; its result is not needed.
    ShownItems();
    TAnyDB_Firedac_Firebird offline; // never connected
    TAnyDB_Firedac_Firebird* previous = SetAnyDB(&offline);
    Menu()->popPrintExpress2->trigger();
    // Put back before the checks, because TearDown needs the working connection and the offline
    // object lives only as long as this test.
    SetAnyDB(previous);
    EXPECT_EQ(ui.LastMessage(), "读取销售单的商品明细失败，请稍后再试。");
    // No callback was registered, so the window would still be found here if the trigger had left
    // one open.
    EXPECT_EQ(modaldriver::FindShown<TJxcDlgPrintExpress>(), nullptr);
}

// 销售单 › 打印快递单 › 打印商品物料标签 › 打印商品物料标签 › 打印 on the
// starter label every shop has: its 数量 block prints the line's quantity
// as the order writes it and its 单位 block the unit, each once.
TEST_F(WaybillScreensDb, TheMaterialLabelPrintsTheQuantityAndTheUnitInTheirOwnBlocks)
{
    // The starter script separates its statements by three hyphens. Only those naming this label
    // are run, so the other starter rows stay out of the test's database.
    for (const QString& statement : TResSQL_FireDAC::SplitSQLTexts(
             TResSQL_FireDAC::ReadScript(QStringLiteral("SQL_Starter_Bill")), QStringLiteral("---"))) {
        if (statement.contains(QStringLiteral("商品物料标签 60×40"))) {
            ASSERT_TRUE(Exec(statement.trimmed())) << db.LastExceptionMessage.toStdString();
        }
    }
    ASSERT_TRUE(BillTemplateListSlot()->LoadFromDB_All());
    // A precondition for all that follows: the label form has to come up with this template, or
    // the positions measured below would belong to another layout.
    ASSERT_EQ(BillNamesSlot()->GetLastTemplateIDOrFirst_ByBillID(5001), 990011);
    QTemporaryDir dir;
    OnePrinter printers;
    PdfPrintTarget<IBillPrintTarget> pdf {dir.path()};
    IPrinterProvider* previousPrinters = TxPrinter::SetPrinterProvider(&printers);
    IBillPrintTarget* previousTarget = TBillPrinter::SetPrintTarget(&pdf);
    // An ASSERT leaves the test early, so the restoring sits in a guard. The guard is declared
    // after the printer and the target and therefore runs before they are destroyed.
    const auto restore = qScopeGuard([&] {
        TBillPrinter::SetPrintTarget(previousTarget);
        TxPrinter::SetPrinterProvider(previousPrinters);
    });
    const int customer = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");

    // The expected texts have no spaces, because the words found in a block are joined without
    // any.
    struct LabelCase {
        double Qty;
        const char* Unit;
        const char* Quantity;
        const char* UnitText;
    };
    // A whole number prints without decimals, and five decimals are kept: 12.34567 is neither cut
    // nor rounded.
    const LabelCase cases[] = {
        {2, "U", "数量：2", "单位：U"},
        {2.5, "箱", "数量：2.5", "单位：箱"},
        {12.34567, "kg", "数量：12.34567", "单位：kg"},
    };
    // Counts the prints so far. It is also the number of the PDF to open, so it has to rise by one
    // for each case.
    int job = 0;
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.Quantity);
        TJxcSales s;
        TJxcSalesEdit::NewOrder(s, customer);
        AddLine(s, "螺丝", c.Qty, 5)->GoodsUnit = QString::fromUtf8(c.Unit);
        int id = 0;
        QString error;
        ASSERT_TRUE(TJxcSalesEdit::Save(s, id, error)) << error.toStdString();

        TJxcDlgSales dialog;
        ASSERT_TRUE(dialog.Init_ForModify(id, 0));
        dialog.btnPrintExpress->click();
        ASSERT_EQ(ShownItems(), SalesItems);
        // Three windows open inside each other: the entrance, the label form and the printer
        // choice. Each callback is registered just before the click that opens its window, and
        // each window is closed after the inner one is done.
        modaldriver::WhenShown<TJxcFormPrintSalesGoodsMaterialLabelEntrance>(
            [](TJxcFormPrintSalesGoodsMaterialLabelEntrance* F) {
                modaldriver::WhenShown<TFormPrintGeneralLabel>([](TFormPrintGeneralLabel* L) {
                    modaldriver::WhenShown<TDlgSelectSlipPrinter>(
                        [](TDlgSelectSlipPrinter* P) { P->btnOK->click(); });
                    L->btnPrint->click();
                    L->btnClose->click();
                });
                F->btnPrintGoodsMaterialLabel->click();
                F->btnClose->click();
            });
        Menu()->mniPrintGoodsMaterialLabe->trigger();
        // Exactly one new job per case; a label printed twice would stop the test here, before the
        // wrong file is read.
        ASSERT_EQ(pdf.jobs.size(), ++job);
        // The words of the row at 23 mm, from each block's left edge on.
        QString quantity, unit;
        for (const TPdfWord& w : PdfWords(pdf.FilePath(job))) {
            // Keeps the words whose top lies from 22.5 mm up to, but not including, 28.5 mm, which
            // leaves out the label's other rows.
            if (w.TopMM < 22.5 || w.TopMM >= 28.5)
                continue;
            // The left edge decides the block: 2.5 to 30.5 mm is the quantity, 30.5 mm and beyond
            // the unit. Joining the words undoes any split such as "数量：" and "2", and a block
            // printed twice would show as doubled text.
            if (w.LeftMM >= 2.5 && w.LeftMM < 30.5)
                quantity += w.Text;
            else if (w.LeftMM >= 30.5)
                unit += w.Text;
        }
        EXPECT_EQ(quantity.toStdString(), c.Quantity);
        EXPECT_EQ(unit.toStdString(), c.UnitText);
    }
}
