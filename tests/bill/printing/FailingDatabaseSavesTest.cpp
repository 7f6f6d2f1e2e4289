// Every save the waybill side's screens offer, made against a database that
// refuses one statement or one commit of it (support/FailingSave.h): the
// user is told, nothing is stored, the program keeps showing what is stored,
// and saving again stores once.

#include "BillPrintingFixture.h"

#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/DlgMarkSenderAddress.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/BillAccountDialogs.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FrameBill.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/BillAccount.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/HotData.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "bill/screens/FormHotData.h"
#include "data/firebird/FbFaultSwitch.h"
#include "support/FailingSave.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace failingdatabasesavestest_detail {

using failingsave::TAtSave;
using failingsave::TPress;

// ArrangeTemplates inserts its rows under exactly these ids, so a scenario can open a template by
// constant instead of looking it up. The ids also appear inside SQL text and expected strings
// further down, such as "13 230x127", so changing one means changing those too.
constexpr int Starter = 9; // a template the program brought (kind 1006, no picture)
constexpr int Own = 55550001; // one the shop made
constexpr int Cheque = 12; // a bank cheque: its paper direction is chosen when printing
constexpr int Waybill = 13; // a courier waybill printed over its picture

void Retype(QWidget* AWidget, const QString& AText)
{
    typedkeys::Retype(AWidget, AText);
}

// Fixture shared by the tests below. The Arrange methods bring the tables, and the lists the
// fixture itself caches, to a known start; the Shown methods turn what the program holds in memory
// into plain text. A test can then compare memory and database separately, before and after a
// refused save.
class FailingDatabaseSavesTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the statements below would run on a fixture that was not set up.
        if (HasFatalFailure())
            return;
        // Leaves one settings row with ID 1. ArrangeSys later updates the row by that ID, so the
        // insert and that update have to agree.
        ExecOrFail(db, QStringLiteral("delete from t_Sys where ID>0"));
        ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
        // Committed before any fault is armed, so the rollback of a refused save cannot take the
        // settings row with it.
        db.CommitTrans();
        ASSERT_TRUE(sys.LoadFromDB()) << db.LastExceptionMessage.toStdString();
        printers.Names = {QStringLiteral("A")};
    }

    // The templates as the program keeps them, one line each.
    QString TemplatesShown()
    {
        QStringList lines;
        for (int i = 0; i < templates.Count(); ++i) {
            // Only the fields written out here take part in the before-and-after comparison. A
            // change to another cached field, such as LastInnerValues, does not show, so a test
            // that cares about one has to read it itself, as the test on leaving a template does.
            const TBillTemplate* t = templates.Items(i);
            lines << QStringLiteral("%1 %2 kind %3 paper %4x%5 fact %6x%7 offset %8,%9 feed %10")
                         .arg(t->TemplateID)
                         .arg(t->TemplateName)
                         .arg(t->BillID)
                         .arg(t->PaperWidthMM)
                         .arg(t->PaperHeightMM)
                         .arg(t->FactWidth)
                         .arg(t->FactHeight)
                         .arg(t->Offset_Hor)
                         .arg(t->Offset_Ver)
                         .arg(t->Orientation);
        }
        // Sorting makes the text depend on the content of the list and not on the order a reload
        // happens to give. The sort is by characters, so 12 and 13 come before 9; that does not
        // matter, because both sides of a comparison are sorted the same way.
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }
    // The id leads each line, so a person removed and stored again under another id counts as a
    // change. PrintedCount is included as well, so a count raised in memory by a refused print
    // would show up.
    QString BookShown()
    {
        QStringList lines;
        for (int i = 0; i < book.Count(); ++i) {
            const TExpressAddress* e = book.Items(i);
            // The four texts go in through one arg call, which replaces their places in a single
            // pass, so a percent sign with a digit inside a name is not mistaken for the place of
            // the address.
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(e->AddressID)
                         .arg(e->Name, e->DetailedAddress, e->PhoneMobileNo, e->Remark)
                         .arg(e->PrintedCount);
        }
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }
    // Covers the name and the remark, which the add and modify scenarios change, but not the
    // account number. The stored number is compared through the rows of t_Bill_Account instead.
    QString AccountsShown()
    {
        QStringList lines;
        for (int i = 0; i < accounts.Count(); ++i)
            lines << QStringLiteral("%1 %2 %3")
                         .arg(accounts.Items(i)->AccountID)
                         .arg(accounts.Items(i)->AccountName, accounts.Items(i)->Remark);
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }
    // The records belong to the frame that loaded them and not to a list in the fixture, so the
    // frame has to be passed in. The lines are left unsorted, which makes the order of the records
    // part of the comparison.
    QString TracksShown(TFrameExpressTrackListView& AList)
    {
        QStringList lines;
        for (int i = 0; i < AList.ExpressTrackList().Count(); ++i) {
            const TExpressTrack* t = AList.ExpressTrackList().Items(i);
            // Number, goods and remark are the three values the record scenarios edit; the id in
            // front makes a deleted record visible.
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(t->TrackID)
                         .arg(t->ExpressNo, t->GoodsContent, t->MyRemark);
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Templates 9 (starter), 12 (cheque), 13 (waybill) and the own one, with
    // a design and the design they started from.
    void ArrangeTemplates()
    {
        // The old rows are removed first because the inserts below reuse fixed ids. The scenarios
        // run this again and again on one database, and a row left from the previous run would
        // stand in the way.
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID>0"));
        db.CommitTrans();
        AddTemplate(Starter, 100, 180, 0, 0, 1006);
        AddTemplate(Cheque, 180, 80, 1, 2, 2001);
        AddTemplate(Waybill, 230, 127, 0, 0, 1001);
        AddTemplate(Own, 100, 150, 0, 0, 1006, QStringLiteral("我的标签"));
        // The starter gets its design through the designer itself, so the stored text has the form
        // the program writes. It is the only template given a design here, which is why the reset
        // scenario works on it.
        TFrameBill designer;
        designer.SetBillID(1006);
        designer.SetTemplateID(Starter);
        designer.Sub_AddText();
        EXPECT_TRUE(designer.SaveBlocksConfig());
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set BlocksConfigDef='' where TemplateID=%1").arg(Starter));
        db.CommitTrans();
        // Gives the text "9,55550001". This is set on the list in memory only, so no statement is
        // needed for it.
        names.Find_ByBillID(1006)->BestTemplateIDs = QStringLiteral("%1,%2").arg(Starter).arg(Own);
        // Comes last because the update above goes straight to the database, past the cached list.
        // Loading earlier would leave the list describing rows as they were before that update.
        templates.LoadFromDB_All();
    }
    void ArrangeBook()
    {
        ExecOrFail(db, QStringLiteral("delete from t_Express_Address where AddressID>0"));
        db.CommitTrans();
        // The cached book has to be emptied together with the table; otherwise BookShown would
        // still list people whose rows are gone, and the dialogs would offer them.
        book.Clear();
        for (const auto& [name, address] :
            {std::pair {u"王五"_qs, u"北京市朝阳区1号"_qs}, std::pair {u"李四"_qs, u"上海市浦东新区2号"_qs},
                std::pair {u"赵六"_qs, u"广州市天河区3号"_qs}}) {
            auto* e = new TExpressAddress;
            // The address dialogs are opened with Init_IsSender(false), so these people have to be
            // receivers to match.
            e->IsSender = false;
            e->Name = name;
            e->DetailedAddress = address;
            e->PhoneMobileNo = u"13800000000"_qs;
            EXPECT_TRUE(e->DB_Insert());
            book.Add(e);
        }
        db.CommitTrans();
    }
    void ArrangeHotData()
    {
        ExecOrFail(db, QStringLiteral("delete from t_Hot_Data where HotID>0"));
        db.CommitTrans();
        // This list serves only to write the rows and is dropped on return. The kind 1001 and the
        // field name 货物内容 are the ones the scenarios hand to Init_, so the two places must change
        // together.
        TBillHotDataList list;
        for (const char16_t* value : {u"衣服", u"书本"})
            EXPECT_TRUE(
                list.Try_AddNewData_SaveToDB(1001, QStringLiteral("货物内容"), QString::fromUtf16(value)));
        db.CommitTrans();
    }
    void ArrangeAccounts()
    {
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Account where AccountID>0"));
        db.CommitTrans();
        // Emptied along with the table, so that Items(0), which the modify scenario takes, is an
        // account that was just stored and not one left from an earlier run.
        accounts.Clear();
        for (const char16_t* name : {u"杭州甲公司", u"深圳乙公司"}) {
            TAccountRecord r;
            r.AccountName = QString::fromUtf16(name);
            r.AccountNumber = QStringLiteral("6230001");
            // AddAccount answers with a number above zero on success. Checking it here makes a
            // failed arrangement show at its cause and not later as a strange result of the save
            // under test.
            EXPECT_GT(accounts.AddAccount(r, QString(), TAccountPartyType::ptMe), 0);
        }
    }
    void ArrangeTracks()
    {
        // The records refer to the waybill template, so the templates are arranged before them.
        ArrangeTemplates();
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        // Three records, because the scenarios select rows 0, 1 and 2. Each has its own number, so
        // clearing the numbers has something to change in every row.
        for (const char* no : {"YT1", "YT2", "YT3"}) {
            TExpressTrack t;
            t.TemplateID = Waybill;
            t.ExpressNo = QString::fromLatin1(no);
            t.ReceiverName = QStringLiteral("收件人");
            t.GoodsContent = QStringLiteral("衣服");
            t.CopiesCount = 1;
            // The current time keeps the record inside the range InRecords loads, which runs from
            // 0 to one past now.
            t.PrintedDateTime = dtv::Now();
            EXPECT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
        }
        db.CommitTrans();
    }
    void ArrangeSys()
    {
        ExecOrFail(db, QStringLiteral("update t_Sys set SettingText='' where ID=1"));
        db.CommitTrans();
        // The row was changed by plain SQL, so the settings object has to be read again before its
        // contents can be compared. A failure here only ends this helper; the caller goes on and
        // the test is marked as failed.
        ASSERT_TRUE(sys.LoadFromDB());
    }
    QString MarkOriginShown()
    {
        // Joins the three parts without a separator. After the origin scenario has stored its
        // values, the text is 浙江省杭州市西湖区.
        const TSettingField_SenderAddressForMark* s = sys.Setting()->SenderAddressForMark;
        return s->SenderProvince + s->SenderCity + s->SenderDistrict;
    }

    // A designer frame on a template, the action of a menu item pressed.
    void InDesigner(int ABillID, int ATemplateID, const std::function<void(TFrameBill&)>& AUse)
    {
        // The frame lives only for this call. AUse therefore has to finish its work before it
        // returns and must not keep the reference.
        TFrameBill frame;
        frame.SetBillID(ABillID);
        frame.SetTemplateID(ATemplateID);
        AUse(frame);
        // A design left unsaved is not asked about here.
        frame.BillPanel1->Sheet().MarkDesignSaved();
    }
    // The print-record list with every record, the row AIndex selected.
    void InRecords(int AIndex, const std::function<void(TFrameExpressTrackListView&)>& AUse)
    {
        TFrameExpressTrackListView list;
        // The range starts at 0 and ends one past now, so records stamped a moment ago by
        // ArrangeTracks are inside it.
        list.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
        // ArrangeTracks leaves three records, so AIndex has to be between 0 and 2. Beyond that
        // topLevelItem returns null and no record would be selected.
        list.lvMain->setCurrentItem(list.lvMain->topLevelItem(AIndex));
        // Makes the open list reachable for recordsShown, which is called without arguments while
        // AUse runs. It is set back before the list is destroyed, so the pointer never outlives
        // what it points to.
        lastList = &list;
        AUse(list);
        lastList = nullptr;
    }

    // Each object stands before the slot that publishes it. Members are destroyed in reverse
    // order, so a slot goes before its object; swapping a pair would leave the slot alive with a
    // pointer to a destroyed object.
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    TBillAccountList accounts;
    ScopedSlot<TBillAccountList> accountsSlot {BillAccountListSlot(), &accounts};
    // Null whenever no record list is open; set and cleared by InRecords alone.
    TFrameExpressTrackListView* lastList = nullptr;
};

} // namespace failingdatabasesavestest_detail

using namespace failingdatabasesavestest_detail;

// Works from a table: an entry names the save, the rows to compare, the text of what the program
// shows, the words the user must be told, how to arrange the data and how to reach the save. The
// steps outside AAtSave only lead up to the save; the press passed to AAtSave is the one put to
// the test. The loop at the end drives the entries one after another.
TEST_F(FailingDatabaseSavesTest, EverySaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    // The comparison accepts a bare table name, as here, or a whole select, as in newTemplates
    // below and in the settings scenario, where only part of a table matters.
    const QStringList templateTable {QStringLiteral("t_Bill_Template")};
    const auto templatesShown = [this] { return TemplatesShown(); };
    const auto arrangeTemplates = [this] { ArrangeTemplates(); };
    // Outside InRecords no list is open, and the answer is then an empty text, not a read through
    // a null pointer.
    const auto recordsShown = [this] { return lastList ? TracksShown(*lastList) : QString(); };
    // The fixture holds no list of remembered goods, so for those four scenarios there is nothing
    // in memory to compare and the check rests on the rows and the message.
    const auto nothingCached = [] { return QString(); };
    // A new template's rows. The starter it was made from gets the values
    // left on it (its send time) written when it is left, and a retry does
    // not write them again: that is the leaving's, not the new template's.
    const QStringList newTemplates {
        QStringLiteral("select * from t_Bill_Template where TemplateID<>%1 order by 1").arg(Starter)};

    const failingsave::TSave saves[] {
        failingsave::OnScreen("纸张大小", templateTable, templatesShown, QStringLiteral("保存失败"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Starter, [&](TFrameBill& AFrame) {
                    // The handler has to be registered before the menu action is triggered: the
                    // action opens a modal dialog and returns only once that is closed. Typing and
                    // pressing therefore happen inside the handler, while trigger is still
                    // running. The other dialog scenarios are built the same way.
                    modaldriver::WhenShown<TDlgBillPaperSize_NoJpg>([&](TDlgBillPaperSize_NoJpg* d) {
                        // The starter was arranged at 100 by 180, so 150 by 120 differs in both
                        // directions. Typing the stored size again would give a save that changes
                        // nothing and could not show whether it was refused.
                        Retype(d->EditFactWidth, QStringLiteral("150"));
                        Retype(d->EditFactHeight, QStringLiteral("120"));
                        AAtSave([d] { d->btnOK->click(); });
                    });
                    AFrame.Item(QStringLiteral("popLeftDesign_ModifyPaperSize"))->trigger();
                });
            }),
        failingsave::OnScreen("页面边距", templateTable, templatesShown, QStringLiteral("保存失败"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Own, [&](TFrameBill& AFrame) {
                    modaldriver::WhenShown<TDlgBillMargins>([&](TDlgBillMargins* d) {
                        // A negative and a fractional margin, so the scenario also covers values
                        // that a whole, unsigned number could not hold.
                        Retype(d->cboTopMargin->lineEdit(), QStringLiteral("-3"));
                        Retype(d->cboLeftMargin->lineEdit(), QStringLiteral("2.5"));
                        AAtSave([d] { d->btnOK->click(); });
                    });
                    AFrame.Item(QStringLiteral("popLeftDesign_ModifyMargins"))->trigger();
                });
            }),
        failingsave::OnScreen("保存当前模板", templateTable, templatesShown, QStringLiteral("设计没有保存"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Own, [&](TFrameBill& AFrame) {
                    // The text is added before AAtSave, so the press has a changed design to save
                    // and adding the text is not itself part of the save under test.
                    AFrame.Item(QStringLiteral("popLeftDesign_AddText"))->trigger();
                    AAtSave([&AFrame] { AFrame.Item(QStringLiteral("popSaveTemplate"))->trigger(); });
                });
            }),
        failingsave::OnScreen("模板复位", templateTable, templatesShown, QStringLiteral("没有恢复到初始状态"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                // Needs the starter, since ArrangeTemplates gave a design to that template alone;
                // on another one there would be no saved text for a reset to undo.
                InDesigner(1006, Starter, [&](TFrameBill& AFrame) {
                    AAtSave(
                        [&AFrame] { AFrame.Item(QStringLiteral("popLeftDesign_ResetTemplate"))->trigger(); });
                });
            }),
        failingsave::OnScreen("新建自定义模板", newTemplates, templatesShown, QStringLiteral("保存失败"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Starter, [&](TFrameBill& AFrame) {
                    modaldriver::WhenShown<TDlgNewTemplate>([&](TDlgNewTemplate* d) {
                        Retype(d->EditTemplateName, QStringLiteral("新标签"));
                        Retype(d->EditPaperWidth, QStringLiteral("80"));
                        AAtSave([d] { d->btnOK->click(); });
                    });
                    AFrame.Item(QStringLiteral("popNewTemplate"))->trigger();
                });
            }),
        failingsave::OnScreen("另存为", newTemplates, templatesShown, QStringLiteral("保存失败"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Starter, [&](TFrameBill& AFrame) {
                    // The added text is never saved on the starter itself, so the frame still has
                    // an unsaved design at the end. InDesigner marks it as saved before the frame
                    // goes away.
                    AFrame.Item(QStringLiteral("popLeftDesign_AddText"))->trigger();
                    modaldriver::WhenShown<TDlgNewTemplate>([&](TDlgNewTemplate* d) {
                        Retype(d->EditTemplateName, QStringLiteral("标签副本"));
                        AAtSave([d] { d->btnOK->click(); });
                    });
                    AFrame.Item(QStringLiteral("popSaveAsTemplate"))->trigger();
                });
            }),
        failingsave::OnScreen("删除自定义模板", templateTable, templatesShown, QStringLiteral("模板删除失败"),
            arrangeTemplates,
            [this](const TAtSave& AAtSave) {
                InDesigner(1006, Starter, [&](TFrameBill& AFrame) {
                    modaldriver::WhenShown<TDlgDeleteBillTemplates>([&](TDlgDeleteBillTemplates* d) {
                        // The row is found by its name because the order of the rows in the dialog
                        // is not something this test fixes. One arranged template carries that
                        // name, so the loop need not stop at the first match.
                        for (int i = 0; i < d->lvMain->topLevelItemCount(); ++i)
                            if (d->lvMain->topLevelItem(i)->text(0) == QStringLiteral("我的标签"))
                                d->lvMain->setCurrentItem(d->lvMain->topLevelItem(i));
                        AAtSave([d] { d->btnDeleteOwn->click(); });
                        // Deleting does not end this dialog. Without the explicit close, the
                        // trigger below would never return.
                        d->btnClose->click();
                    });
                    AFrame.Item(QStringLiteral("popDeleteTemplates"))->trigger();
                });
            }),
        failingsave::OnScreen("打印：文字偏移和进纸方向", templateTable, templatesShown,
            QStringLiteral("保存失败"), arrangeTemplates,
            [](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TDlgSelectSlipPrinter>([&](TDlgSelectSlipPrinter* d) {
                    Retype(d->EditHorOffset, QStringLiteral("-1.5"));
                    Retype(d->EditVerOffset, QStringLiteral("3"));
                    // Only meaningful with the cheque, whose feed direction is chosen in this
                    // dialog. The new direction shows in TemplatesShown as the feed value, next to
                    // the two offsets typed above.
                    d->rbPaperEnterIsVertical->click();
                    AAtSave([d] { d->btnOK->click(); });
                });
                int copies = 0;
                // This result belongs to the dialog as a whole, the refused press and the repeated
                // one together, so true means that the dialog was finally accepted and not given
                // up after the refusal.
                EXPECT_TRUE(TDlgSelectSlipPrinter_UI::Show(nullptr, Cheque, copies));
            }),
        failingsave::OnScreen("修正纸张大小", templateTable, templatesShown, QStringLiteral("保存失败"),
            arrangeTemplates,
            [](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TDlgBillPaperSize_NeedJpg>([&](TDlgBillPaperSize_NeedJpg* d) {
                    // The arranged height is 127, so 130.5 is a real change, and one that would be
                    // lost if the size were cut to whole millimetres.
                    Retype(d->EditFactHeight, QStringLiteral("130.5"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                EXPECT_TRUE(TDlgBillPaperSize_NeedJpg_UI::Show(nullptr, Waybill));
            }),
        failingsave::OnScreen(
            "增加收件人", {QStringLiteral("t_Express_Address")}, [this] { return BookShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeBook(); },
            [](const TAtSave& AAtSave) {
                TDlgExpressAddressList list;
                list.Init_IsSender(false);
                // The list dialog is never executed here, so its rows are filled by hand. Only the
                // entry dialog opened by its button runs modally.
                list.RefreshRows();
                modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
                    Retype(d->EditName, QStringLiteral("孙七"));
                    Retype(d->EditDetailedAddress, QStringLiteral("南京市鼓楼区5号"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                list.btnAdd->click();
            }),
        failingsave::OnScreen(
            "修改收件人", {QStringLiteral("t_Express_Address")}, [this] { return BookShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeBook(); },
            [](const TAtSave& AAtSave) {
                TDlgExpressAddressList list;
                list.Init_IsSender(false);
                list.RefreshRows();
                // The row has to be selected before the button is pressed, because the button acts
                // on the selection.
                list.SelectRow(0);
                modaldriver::WhenShown<TDlgExpressAddressInfo>([&](TDlgExpressAddressInfo* d) {
                    Retype(d->EditPhoneMobileNo, QStringLiteral("13912345678"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                list.btnModify->click();
            }),
        failingsave::OnScreen(
            "删除收件人", {QStringLiteral("t_Express_Address")}, [this] { return BookShown(); },
            QStringLiteral("删除失败"), [this] { ArrangeBook(); },
            [](const TAtSave& AAtSave) {
                TDlgExpressAddressList list;
                list.Init_IsSender(false);
                list.RefreshRows();
                // The middle one of the three arranged people, so there is a neighbour on either
                // side that has to stay untouched.
                list.SelectRow(1);
                AAtSave([&list] { list.btnDelete->click(); });
            }),
        failingsave::OnScreen(
            "删除全部收件人", {QStringLiteral("t_Express_Address")}, [this] { return BookShown(); },
            QStringLiteral("删除失败"), [this] { ArrangeBook(); },
            [](const TAtSave& AAtSave) {
                TDlgExpressAddressList list;
                list.Init_IsSender(false);
                list.RefreshRows();
                AAtSave([&list] { list.popDeleteAllAddress->trigger(); });
            }),
        failingsave::OnScreen(
            "大头笔始发地", {QStringLiteral("select SettingText from t_Sys")},
            [this] { return MarkOriginShown(); }, QStringLiteral("保存失败"), [this] { ArrangeSys(); },
            [](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TDlgMarkSenderAddress>([&](TDlgMarkSenderAddress* d) {
                    Retype(d->cboProvince->lineEdit(), QStringLiteral("浙江省"));
                    Retype(d->EditCity, QStringLiteral("杭州市"));
                    Retype(d->EditDistrict, QStringLiteral("西湖区"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                EXPECT_TRUE(TDlgMarkSenderAddress_UI::Show(nullptr));
            }),
        failingsave::OnScreen(
            "常用货物：增加", {QStringLiteral("t_Hot_Data")}, nothingCached, QStringLiteral("保存失败"),
            [this] { ArrangeHotData(); },
            [this](const TAtSave& AAtSave) {
                TFormHotData form;
                form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
                // The answer is queued inside the press and not before it, because one press uses
                // up one answer. Queued once outside, it would be gone when the save is tried
                // again.
                AAtSave([&] {
                    ui.InputAnswers.enqueue(QStringLiteral("玩具"));
                    form.btnAdd->click();
                });
            }),
        failingsave::OnScreen(
            "常用货物：修改", {QStringLiteral("t_Hot_Data")}, nothingCached, QStringLiteral("保存失败"),
            [this] { ArrangeHotData(); },
            [this](const TAtSave& AAtSave) {
                TFormHotData form;
                form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
                AAtSave([&] {
                    ui.InputAnswers.enqueue(QStringLiteral("旧衣服"));
                    // No row is selected here; the form's own current row after Init_ is the one
                    // changed. The delete scenario below relies on the same.
                    form.btnModify->click();
                });
            }),
        failingsave::OnScreen(
            "常用货物：删除", {QStringLiteral("t_Hot_Data")}, nothingCached, QStringLiteral("删除失败"),
            [this] { ArrangeHotData(); },
            [](const TAtSave& AAtSave) {
                TFormHotData form;
                form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
                AAtSave([&] { form.btnDelete->click(); });
            }),
        failingsave::OnScreen(
            "常用货物：删除全部", {QStringLiteral("t_Hot_Data")}, nothingCached, QStringLiteral("删除失败"),
            [this] { ArrangeHotData(); },
            [](const TAtSave& AAtSave) {
                TFormHotData form;
                form.Init_(1001, QStringLiteral("货物内容"), QStringLiteral("货物内容"));
                AAtSave([&] { form.btnDeleteAll->click(); });
            }),
        failingsave::OnScreen(
            "银行账户：增加", {QStringLiteral("t_Bill_Account")}, [this] { return AccountsShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeAccounts(); },
            [](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TDlgBillAccount>([&](TDlgBillAccount* d) {
                    // The edits are addressed by position, the name at 0 and the number at 1. If
                    // the dialog's edits are reordered, these values land in the wrong fields
                    // without a compile error.
                    Retype(d->Edits[0], QStringLiteral("上海丙公司"));
                    Retype(d->Edits[1], QStringLiteral("6230009"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                EXPECT_GT(TDlgBillAccount_UI::Show_Add(nullptr, TAccountPartyType::ptFriend), 0);
            }),
        failingsave::OnScreen(
            "银行账户：修改", {QStringLiteral("t_Bill_Account")}, [this] { return AccountsShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeAccounts(); },
            [this](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TDlgBillAccount>([&](TDlgBillAccount* d) {
                    Retype(d->memRemark, QStringLiteral("常用"));
                    AAtSave([d] { d->btnOK->click(); });
                });
                // Takes the id from the cached list, so ArrangeAccounts must have left at least
                // one account there.
                EXPECT_TRUE(TDlgBillAccount_UI::Show_Modify(nullptr, accounts.Items(0)->AccountID));
            }),
        failingsave::OnScreen(
            "打印记录：我的备注", {QStringLiteral("t_Express_Track")}, recordsShown,
            QStringLiteral("保存失败"), [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(1, [&](TFrameExpressTrackListView& AList) {
                    // This handler is registered outside AAtSave because the dialog stays open
                    // after a refusal, so the same dialog can be pressed again. The scenario for
                    // the express number below has to do it differently.
                    modaldriver::WhenShown<TDlgInputExpressRemark>([&](TDlgInputExpressRemark* d) {
                        Retype(d->memRemark, QStringLiteral("已电话通知"));
                        AAtSave([d] { d->btnOK->click(); });
                    });
                    EXPECT_TRUE(AList.Sub_InputRemark());
                });
            }),
        failingsave::OnScreen(
            "打印记录：快递单号", {QStringLiteral("t_Express_Track")}, recordsShown,
            QStringLiteral("保存失败"), [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(1, [&](TFrameExpressTrackListView& AList) {
                    // Here the press includes opening the dialog. A refused save is given up with
                    // reject, so the next try needs a new dialog, and with it a handler registered
                    // anew.
                    AAtSave([&AList] {
                        modaldriver::WhenShown<TDlgInputExpressNo>([](TDlgInputExpressNo* d) {
                            d->cboExpressNo->setCurrentText(QStringLiteral("YT2000"));
                            d->btnOK->click();
                            // A refused save keeps the dialog open with the number.
                            if (d->isVisible())
                                d->reject();
                        });
                        AList.Sub_InputExpressNo();
                    });
                });
            }),
        failingsave::OnScreen(
            "打印记录：商品名称", {QStringLiteral("t_Express_Track")}, recordsShown,
            QStringLiteral("保存失败"), [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(0, [&](TFrameExpressTrackListView& AList) {
                    AAtSave([&] {
                        // Queued within the press for the same reason as in the remembered goods:
                        // a second try asks for the name again.
                        ui.InputAnswers.enqueue(QStringLiteral("书本"));
                        AList.ActionModifyGoodsContent();
                    });
                });
            }),
        failingsave::OnScreen(
            "打印记录：删除", {QStringLiteral("t_Express_Track")}, recordsShown, QStringLiteral("删除失败"),
            [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(2, [&](TFrameExpressTrackListView& AList) {
                    AAtSave([&AList] { (void)AList.Sub_DeleteSelectedRecord(); }); // what it told is read
                });
            }),
        failingsave::OnScreen(
            "打印记录：删除全部", {QStringLiteral("t_Express_Track")}, recordsShown,
            QStringLiteral("删除失败"), [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(0, [&](TFrameExpressTrackListView& AList) {
                    AAtSave([&AList] { AList.ActionBatch_DeleteRecords(true); });
                });
            }),
        failingsave::OnScreen(
            "打印记录：清除全部快递单号", {QStringLiteral("t_Express_Track")}, recordsShown,
            QStringLiteral("保存失败"), [this] { ArrangeTracks(); },
            [this](const TAtSave& AAtSave) {
                InRecords(0, [&](TFrameExpressTrackListView& AList) {
                    AAtSave([&AList] { AList.ActionBatch_ClearExpressNo(true); });
                });
            }),
    };
    // Every save keeps what the program shows of the templates, the book
    // and the accounts as stored, not only what it changes itself.
    const auto cachesShown = [this] {
        return QStringList {TemplatesShown(), BookShown(), AccountsShown(), MarkOriginShown()}.join(u'\n');
    };
    // An entry arranges only the tables it works on, so the other lists still hold what earlier
    // entries left. That is enough for comparing before with after, but a new entry must arrange
    // whatever it depends on itself.
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, {tempDb.path(), ui, connection, cachesShown});
}

// A print stores the template, the parties and the remembered values before
// its first copy, and the copy's record after it. Refused before the copy,
// nothing is printed or stored and the user is told; a retry prints once.
// Refused at the record, the waybill is out: it stays printed and what was
// stored for it stays, and the user learns that its record was not kept.
TEST_F(FailingDatabaseSavesTest, APrintRefusedBeforeItsCopyPrintsNothingAndOneRefusedAfterItSaysSo)
{
    const QStringList tables {QStringLiteral("t_Bill_Template"), QStringLiteral("t_Express_Address"),
        QStringLiteral("t_Hot_Data"), QStringLiteral("t_Express_Track")};
    const auto rows = [&] {
        // Ends the open transaction before reading. A statement that a refused print had left
        // pending would thereby be made permanent and appear in the rows, where the comparison
        // catches it.
        db.CommitTrans();
        QString all;
        for (const QString& t : tables)
            all += QStringLiteral("[%1]\n%2\n").arg(t, failingsave::Rows(db, t));
        return all.toStdString();
    };
    // Runs before every print. The attempts are compared with the rows of the first, undisturbed
    // print, so the starting data has to be the same each time, and jobs and messages of the print
    // before must not be counted again.
    const auto arrange = [&] {
        ArrangeTemplates();
        ArrangeBook();
        ArrangeHotData();
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        pdf.jobs.clear();
        ui.Messages.clear();
    };
    // The clock stands still for the whole test, so a time written by one attempt equals the time
    // written by the reference print and the rows can be compared as text.
    dtv::SetNowOverride(dtv::EncodeDate(2026, 3, 5) + 0.5);
    // What the program keeps of what a print stores: the templates, the
    // book, the tab's remembered values.
    const auto shownBy = [this](TFrameBillForExpress& AFrame) {
        // The remembered values are kept by the frame, not by the fixture, which is why the frame
        // is passed in.
        QStringList hot;
        for (int i = 0; i < AFrame.HotDataList().Count(); ++i)
            hot << QStringLiteral("%1 %2")
                       .arg(AFrame.HotDataList().Items(i)->InnerValue)
                       .arg(AFrame.HotDataList().Items(i)->PrintedCount);
        return (TemplatesShown() + QLatin1Char('\n') + BookShown() + QLatin1Char('\n')
            + hot.join(QLatin1Char(',')))
            .toStdString();
    };
    // Before is taken with the form filled in but nothing armed, After once the press is over. If
    // there is a retry, its result replaces After.
    struct TShown {
        std::string Before, After;
    };
    // One print from the express tab, the switch armed by AArm before the
    // print button is pressed; pressed once more, unarmed, when AAgain says so.
    const auto print
        = [&](const std::function<void()>& AArm, const std::function<bool(TShown&)>& AAgain = {}) {
              TShown shown;
              // A new form for each print, so nothing typed or loaded in an earlier attempt is
              // carried over. The templates and the book live in the fixture and are put back by
              // arrange instead.
              TFormPrintExpress form;
              TFrameBillForExpress* f = form.frmExpress;
              f->SetTemplateID(Waybill);
              TAddressRecord sender;
              // Neither this sender nor the receiver is in the arranged book, and 玩具 is not among
              // the arranged goods 衣服 and 书本. The print thus has new values to store, not only
              // counts to raise.
              sender.SetName(QStringLiteral("店主"));
              sender.SetDetailedAddress(QStringLiteral("杭州市西湖区4号"));
              TAddressRecord receiver;
              receiver.SetName(QStringLiteral("王小明"));
              receiver.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
              f->SetSenderAddressRecord(sender);
              f->SetReceiverAddressRecord(receiver);
              f->SetFieldValue(QStringLiteral("货物内容"), QStringLiteral("玩具"));
              const auto press = [&] {
                  // Registered anew for each press, because a press opens the printer dialog
                  // again.
                  modaldriver::WhenShown<TDlgSelectSlipPrinter>([](TDlgSelectSlipPrinter* d) {
                      d->btnOK->click();
                      // Refused, the dialog stays; the user gives up this print.
                      if (d->isVisible())
                          d->btnCancel->click();
                  });
                  form.btnPrint->click();
              };
              shown.Before = shownBy(*f);
              // Armed only now, after the form is filled in. Statements made by choosing the
              // template or setting fields would otherwise be counted, and number n would no
              // longer mean the n-th statement of the print.
              AArm();
              press();
              // Disarmed before anything else touches the database, so the checks and the retry
              // run undisturbed. Whether the fault fired and how many writes and commits were seen
              // is read after this point, so those values have to survive the disarming.
              fb::FaultSwitch::Disarm();
              shown.After = shownBy(*f);
              // The caller looks at the result of the first press here, before a retry can change
              // it, and decides by its answer whether to press again. Without a callback there is
              // one press only.
              if (AAgain && AAgain(shown)) {
                  press();
                  shown.After = shownBy(*f);
              }
              return shown;
          };

    arrange();
    // The limit is 1073741824 statements, which a print never reaches, so nothing is refused.
    // Arming it makes the switch count, and the counts tell the loops below how many places there
    // are to fail.
    const TShown clean = print([] { fb::FaultSwitch::FailWrite(1 << 30); });
    const int writes = fb::FaultSwitch::WritesSeen();
    const int commits = fb::FaultSwitch::CommitsSeen();
    // This print is the measure for the others. If it did not give exactly one job, comparing with
    // it would prove nothing, so the test stops.
    ASSERT_EQ(pdf.jobs.size(), 1);
    const std::string stored = rows();

    int refusedBefore = 0, refusedAfter = 0;
    // True once the refused commit came after the print's last.
    const auto attempt = [&](const QString& AWhat, const std::function<void()>& AArm) {
        // Adds the number of the refused statement or commit to any failure reported below; the
        // same checks run for each of them.
        SCOPED_TRACE(AWhat.toStdString());
        arrange();
        const std::string before = rows();
        // Set in the two cases that end without a retry: the print was complete before the
        // refusal, or the copy was out but its record was refused. The checks at the end apply to
        // a retry only and are then skipped.
        bool late = false;
        const TShown shown = print(AArm, [&](TShown& AShown) {
            EXPECT_TRUE(fb::FaultSwitch::Fired());
            const QString told = ui.Messages.isEmpty() ? QString() : ui.Messages.last().Text;
            // Full rows, one job and no message together mean the refusal touched nothing the
            // print still needed. One of these alone would not do: a job with rows missing has to
            // reach the checks below.
            if (rows() == stored && pdf.jobs.size() == 1 && told.isEmpty()) {
                late = true;
                return false;
            }
            EXPECT_TRUE(told.contains(fb::FaultSwitch::Message())) << told.toStdString();
            // Whether a job exists tells the two kinds of refusal apart. The test does not need to
            // know which statement number is the first after the copy, so the numbering may shift
            // when the print stores something more.
            if (pdf.jobs.isEmpty()) {
                ++refusedBefore;
                EXPECT_TRUE(told.contains(QStringLiteral("保存失败"))) << told.toStdString();
                EXPECT_EQ(rows(), before) << "a refused print stored";
                EXPECT_EQ(AShown.After, AShown.Before) << "the program shows what was not stored";
            } else {
                ++refusedAfter;
                EXPECT_EQ(pdf.jobs.size(), 1);
                EXPECT_TRUE(told.contains(QStringLiteral("快递单已经打印，但打印记录没有保存")))
                    << told.toStdString();
                // The arrangement removed the records and this print could not add its own, so the
                // table has to be empty.
                EXPECT_EQ(failingsave::Rows(db, QStringLiteral("t_Express_Track")), QString());
                // What was stored ahead of the copy stays, so the program shows the same as after
                // the undisturbed print, even without the record.
                EXPECT_EQ(AShown.After, clean.After);
                // Printed: the user does not print it again.
                late = true;
                return false;
            }
            return true;
        });
        if (late)
            return;
        // The retry printed once and stored what a print stores.
        EXPECT_EQ(pdf.jobs.size(), 1);
        // Equality with the reference rows also rules out double storing. A party inserted by the
        // refused press and again by the retry would give an extra row.
        EXPECT_EQ(rows(), stored);
        EXPECT_EQ(shown.After, clean.After);
    };
    // Counting starts at 1 and includes the last. With three writes seen, the attempts would
    // refuse statement 1, then 2, then 3, each on freshly arranged data.
    for (int n = 1; n <= writes; ++n)
        attempt(QStringLiteral("statement %1 refused").arg(n), [n] { fb::FaultSwitch::FailWrite(n); });
    for (int k = 1; k <= commits; ++k)
        attempt(QStringLiteral("commit %1 refused").arg(k), [k] { fb::FaultSwitch::FailCommit(k); });
    // Both kinds of refusal must really have occurred. Otherwise one branch in attempt could go
    // unvisited and the test would still pass.
    EXPECT_GT(refusedBefore, 0);
    EXPECT_GT(refusedAfter, 0);
    // The clock was fixed through a free function and not through a fixture member, so it is given
    // back by hand.
    dtv::SetNowOverride(std::nullopt);
}

// What was typed for a template is kept for it when the template is left.
// A refused save of it is hinted (a box would hold the user back), and the
// template and its row keep what they held; left again, it is kept.
TEST_F(FailingDatabaseSavesTest, ValuesRefusedWhenATemplateIsLeftAreHintedAndNotTakenAsKept)
{
    ArrangeTemplates();
    // A second template of the same kind as the waybill, to have somewhere to go when the waybill
    // is left. It is added after ArrangeTemplates loaded the list, hence the second load.
    AddTemplate(14, 230, 127, 0, 0, 1001, QStringLiteral("第二面单"));
    templates.LoadFromDB_All();
    const QString lastValues
        = QStringLiteral("select LastInnerValues from t_Bill_Template where TemplateID=%1").arg(Waybill);
    TFormPrintExpress form;
    TFrameBillForExpress* f = form.frmExpress;
    f->SetTemplateID(Waybill);
    f->SetFieldValue(QStringLiteral("货物内容"), QStringLiteral("玩具"));
    db.CommitTrans();
    // Row and cached text are noted separately, because a refused save could leave the one right
    // and the other wrong. Both are taken after typing, so merely setting a field is not mistaken
    // for storing it.
    const QString stored = failingsave::Rows(db, lastValues);
    const QString cached = templates.Find_ByTemplateID(Waybill)->LastInnerValues;
    ui.Hints.clear();
    // Refuses the very next statement, so nothing that writes may be placed between this line and
    // the change of template.
    fb::FaultSwitch::FailWrite(1);
    f->SetTemplateID(14);
    EXPECT_TRUE(fb::FaultSwitch::Fired());
    fb::FaultSwitch::Disarm();
    // Stops the test if there is no hint, since the lines below read the first one. Exactly one is
    // expected, so the user is not told twice.
    ASSERT_EQ(ui.Hints.size(), 1);
    EXPECT_TRUE(ui.Hints[0].contains(QStringLiteral("本次填写的内容没有保存"))) << ui.Hints[0].toStdString();
    EXPECT_TRUE(ui.Hints[0].contains(fb::FaultSwitch::Message())) << ui.Hints[0].toStdString();
    db.CommitTrans();
    EXPECT_EQ(failingsave::Rows(db, lastValues), stored);
    EXPECT_EQ(templates.Find_ByTemplateID(Waybill)->LastInnerValues, cached);

    f->SetTemplateID(Waybill);
    // Typed once more because the refused value was not kept. This time nothing is armed, and
    // leaving the template has to bring the value into both the row and the cached list.
    f->SetFieldValue(QStringLiteral("货物内容"), QStringLiteral("玩具"));
    f->SetTemplateID(14);
    db.CommitTrans();
    EXPECT_TRUE(failingsave::Rows(db, lastValues).contains(QStringLiteral("玩具")));
    EXPECT_TRUE(templates.Find_ByTemplateID(Waybill)->LastInnerValues.contains(QStringLiteral("玩具")));
}

// A template switched to while the database refuses a read on the way is
// either taken whole, its paper on the sheet, or not taken at all: the frame
// keeps the template its sheet shows and says why. Never the one template
// with the other's paper, which a print would store with it.
TEST_F(FailingDatabaseSavesTest, ATemplateWhoseReadIsRefusedIsNotTakenWithAnotherPaper)
{
    ArrangeTemplates();
    // Differs from the waybill's 230 by 127 in both width and height, so a sheet left with the
    // other template's paper is recognised in either direction.
    AddTemplate(14, 200, 100, 0, 0, 1001, QStringLiteral("第二面单"));
    TFormPrintExpress form;
    TFrameBillForExpress* f = form.frmExpress;
    // The id comes from the frame and the size from its sheet, two separate sources. A half-done
    // change would therefore read "14 230x127" and match neither of the two allowed texts.
    const auto shown = [f] {
        const TBillSheet& sheet = f->BillPanel1->Sheet();
        return QStringLiteral("%1 %2x%3")
            .arg(f->TemplateID())
            .arg(sheet.PaperWidthMM())
            .arg(sheet.PaperHeightMM());
    };
    f->SetTemplateID(Waybill);
    const QString onWaybill = shown();
    EXPECT_EQ(onWaybill, QStringLiteral("13 230x127"));
    // Nothing is refused with so high a limit; this run only counts the commits made on the way to
    // the other template. The loop then refuses them one by one.
    fb::FaultSwitch::FailWrite(1 << 30);
    f->SetTemplateID(14);
    const int commits = fb::FaultSwitch::CommitsSeen();
    fb::FaultSwitch::Disarm();
    const QString on14 = shown();
    EXPECT_EQ(on14, QStringLiteral("14 200x100"));
    int notTaken = 0;
    for (int k = 1; k <= commits; ++k) {
        SCOPED_TRACE(k);
        // Starts each round from the waybill with nothing armed, whichever template the round
        // before ended on. If the return does not succeed, the rest of the round would be
        // meaningless, hence the assertion.
        f->SetTemplateID(Waybill);
        ASSERT_EQ(shown(), onWaybill);
        ui.Messages.clear();
        fb::FaultSwitch::FailCommit(k);
        f->SetTemplateID(14);
        EXPECT_TRUE(fb::FaultSwitch::Fired());
        fb::FaultSwitch::Disarm();
        const QString now = shown();
        EXPECT_TRUE(now == on14 || now == onWaybill) << now.toStdString();
        // Template 14 was taken whole despite the refusal, so there is nothing to explain to the
        // user. The message is checked only when the frame stayed on the waybill.
        if (now != onWaybill)
            continue;
        ++notTaken;
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("模板“第二面单”没有打开")))
            << ui.Messages[0].Text.toStdString();
        EXPECT_TRUE(ui.Messages[0].Text.contains(fb::FaultSwitch::Message()));
    }
    // At least one refusal must have kept the frame on the waybill; otherwise the message checks
    // were never reached.
    EXPECT_GT(notTaken, 0);
    // After the refusals, the same change has to work once the database accepts it again.
    f->SetTemplateID(14);
    EXPECT_EQ(shown(), on14);
    db.CommitTrans();
    // Counts a row only if the template has its own paper. Had 14 been stored with 230 by 127, it
    // would match neither half of the condition and the count would be 1, not 2.
    EXPECT_EQ(failingsave::Count(tempDb.path(),
                  QStringLiteral("select count(*) from t_Bill_Template where (TemplateID=13 and "
                                 "PaperWidthMM=230 and PaperHeightMM=127) or (TemplateID=14 and "
                                 "PaperWidthMM=200 and PaperHeightMM=100)")),
        2);
}
