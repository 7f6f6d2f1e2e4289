// Every window that steps a waybill number, driven as the user does: the
// first number and the step typed key by key, the window's button or key
// pressed, the numbers it stored read back. Short numbers, leading zeros
// and steps down: every window keeps the number's width (a number without
// its zeros is another number), and a fill that steps past zero stops
// there and says so, the rows after it keeping the numbers they had.

#include "BillPrintingFixture.h"
#include "bill/printing/ExpressTrackDialogs.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/FrameExpressTrackListView.h"

#include "bill/model/BillTemplate.h"
#include "bill/printing/model/ExpressTrack.h"
#include "support/ExecOrFail.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"
#include "utils/text/DateTimeValue.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace numbersteppingwindowstest_detail {

constexpr int PaperTemplate = 77;

enum class TWindow {
    BatchFill, // 批量打印 - Excel自由格式导入 › 批量填写快递单号
    Guess, // 补填单号: the guess from the two numbers before, picked from the list
    FillFollowing, // 快递单打印记录 › 填写快递单号 › 批量填写后续单号 › 生成后续单号
    PickNear, // 快递单打印记录 › 填写快递单号: the first number of its list, after the template's last
};

struct TCase {
    TWindow Window;
    const char* First; // typed; the guess: the newer of the two numbers before; the list: the last one
    const char* Step; // typed; the guess: the older of the two numbers before; the list: the template's
    QStringList Stored; // the numbers of the rows, the first one's included
    QStringList Held = {}; // the fills: the rows' numbers before
    const char* Told = ""; // a part of the one message shown; "" for none
};

const QStringList kHeld {QStringLiteral("ZT901"), QStringLiteral("ZT902"), QStringLiteral("ZT903")};
const char* const kRunOut = "快递单号“YT0000”之后没有下一个单号";

const TCase Cases[] = {
    {TWindow::BatchFill, "SF100", "-1", {"SF100", "SF099", "SF098"}},
    {TWindow::BatchFill, "JD0012", "1", {"JD0012", "JD0013", "JD0014"}},
    {TWindow::BatchFill, "A0009", "4", {"A0009", "A0013", "A0017"}},
    {TWindow::BatchFill, "YT0002", "-1", {"YT0002", "YT0001", "YT0000"}},
    {TWindow::BatchFill, "YT12345678901", "-2", {"YT12345678901", "YT12345678899", "YT12345678897"}},
    {TWindow::BatchFill, "YT0001", "-1", {"YT0001", "YT0000", "ZT903"}, kHeld, kRunOut},
    {TWindow::BatchFill, "JD0012", "1", {"JD0012", "JD0013", "JD0014"}, kHeld},
    {TWindow::Guess, "SF100", "SF101", {"SF099"}},
    {TWindow::Guess, "JD0012", "JD0011", {"JD0013"}},
    {TWindow::Guess, "A0009", "A0005", {"A0013"}},
    {TWindow::FillFollowing, "SF100", "-1", {"SF100", "SF099", "SF098"}},
    {TWindow::FillFollowing, "JD0012", "1", {"JD0012", "JD0013", "JD0014"}},
    {TWindow::FillFollowing, "YT12345678901", "-2", {"YT12345678901", "YT12345678899", "YT12345678897"}},
    // The rows 生成后续单号 fills are those after the first without a number.
    {TWindow::FillFollowing, "YT0001", "-1", {"YT0001", "YT0000", ""}, {}, kRunOut},
    {TWindow::PickNear, "JD0012", "1", {"JD0013"}},
    {TWindow::PickNear, "SF100", "-4", {"SF104"}},
};

class NumberSteppingWindowsTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddTemplate(PaperTemplate, 230, 127, 0, 0, 1001, QStringLiteral("测试快递"));
        names.Find_ByBillID(1001)->LastTemplateID = PaperTemplate;
        TExpressP2Files::Folder() = files.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        TFormRecentExpressTrack_UI::FreeWindow();
        TExpressP2Files::Folder().clear();
        BillPrintingFixture::TearDown();
    }

    int Insert(const QString& AExpressNo)
    {
        TExpressTrack t;
        t.TemplateID = PaperTemplate;
        t.ExpressNo = AExpressNo;
        t.ReceiverName = QStringLiteral("收件人");
        t.CopiesCount = 1;
        t.PrintedDateTime = dtv::Now();
        EXPECT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
        db.CommitTrans();
        return t.TrackID;
    }
    QString Stored(int ATrackID)
    {
        return db.DoSelect_ScalarStr(
            QStringLiteral("select ExpressNo from t_Express_Track where TrackID=:ID"), QStringLiteral("ID"),
            ATrackID);
    }

    // Three rows in the batch table; the first and the step typed into the
    // dialog, Enter; the table as the window stored it, opened again.
    QStringList BatchFill(const TCase& c)
    {
        {
            TFormExpressP2 form;
            TDataSet& d = *form.frmGrid->FDataSet;
            int row = 0;
            for (const char* name : {"甲一", "乙二", "丙三"}) {
                d.Append();
                d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(name));
                d.FieldByName(QStringLiteral("ExpressNo")).SetAsString(c.Held.value(row++));
                d.Post();
            }
            d.SetRecNo(1);
            modaldriver::WhenShown<TDlgInputExpressNoP2>([&c](TDlgInputExpressNoP2* dlg) {
                typedkeys::Retype(dlg->edtExpressNo, QString::fromLatin1(c.First));
                typedkeys::Retype(dlg->cboInterval, QString::fromLatin1(c.Step));
                typedkeys::Enter(dlg->cboInterval);
            });
            form.findChild<QToolButton*>(QStringLiteral("btnInputExpressNo"))->click();
        } // closing the window stores its table
        TFormExpressP2 again;
        TDataSet& d = *again.frmGrid->FDataSet;
        QStringList stored;
        for (int r = 0; r < d.RecordCount(); ++r)
            stored << d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString();
        d.EmptyDataSet(); // the next case starts from an empty table
        return stored;
    }

    // Two records numbered Step, then First, before a third one without a
    // number; in 补填单号 the third's number cell: F4 opens the guesses, the
    // first is picked, Enter stores it.
    QStringList Guess(const TCase& c)
    {
        Insert(QString::fromLatin1(c.Step));
        Insert(QString::fromLatin1(c.First));
        const int open = Insert(QString());
        TFormRecentExpressTrack_UI::Show(nullptr, open, 1);
        TFormRecentExpressTrack* w = TFormRecentExpressTrack_UI::Window();
        if (!w)
            return {};
        auto* combo = w->Grid1->findChild<QComboBox*>(QStringLiteral("cboExpressNo"));
        if (!combo)
            return {};
        typedkeys::Key(combo, Qt::Key_F4);
        typedkeys::Key(combo->view(), Qt::Key_Down);
        typedkeys::Enter(combo->view());
        typedkeys::Enter(combo);
        QApplication::processEvents();
        return {Stored(open)};
    }

    // Three records without numbers; the first selected in 快递单打印记录,
    // 填写快递单号, its number typed, 批量填写后续单号; the first number and
    // the step typed again, 生成后续单号, 确定.
    QStringList FillFollowing(const TCase& c)
    {
        const int ids[] = {Insert(c.Held.value(0)), Insert(c.Held.value(1)), Insert(c.Held.value(2))};
        TFrameExpressTrackListView frame;
        frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
        frame.lvMain->setCurrentItem(frame.lvMain->topLevelItem(0));
        const QString first = QString::fromLatin1(c.First);
        modaldriver::WhenShown<TDlgInputExpressNo>([&first](TDlgInputExpressNo* d) {
            typedkeys::Retype(d->cboExpressNo->lineEdit(), first);
            d->btnFillOther->click();
        });
        modaldriver::WhenShown<TDlgFillExpressNo>([&](TDlgFillExpressNo* d) {
            typedkeys::Retype(d->cboExpressNo, first);
            typedkeys::Retype(d->cboInterval, QString::fromLatin1(c.Step));
            d->btnGenerate->click();
            d->btnOK->click();
        });
        TriggerFillNumber(frame);
        QStringList stored;
        for (int id : ids)
            stored << Stored(id);
        return stored;
    }

    // The template's last number and step; a record without a number selected
    // in 快递单打印记录, 填写快递单号, F4 opens the list, Enter picks its
    // first line, 确定.
    QStringList PickNear(const TCase& c)
    {
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set LastExpressNo='%1', ExpressNoInterval=%2 "
                           "where TemplateID=%3")
                .arg(QString::fromLatin1(c.First), QString::fromLatin1(c.Step))
                .arg(PaperTemplate));
        db.CommitTrans();
        templates.LoadFromDB_All();
        const int id = Insert(QString());
        TFrameExpressTrackListView frame;
        frame.LoadAndDisplay_ByDateRange(0, dtv::Now() + 1);
        frame.lvMain->setCurrentItem(frame.lvMain->topLevelItem(0));
        modaldriver::WhenShown<TDlgInputExpressNo>([](TDlgInputExpressNo* d) {
            d->cboExpressNo->setFocus();
            typedkeys::Key(d->cboExpressNo, Qt::Key_F4);
            typedkeys::Enter(d->cboExpressNo->view());
            d->btnOK->click();
        });
        TriggerFillNumber(frame);
        return {Stored(id)};
    }
    static void TriggerFillNumber(TFrameExpressTrackListView& AFrame)
    {
        for (QAction* a : AFrame.findChildren<QAction*>())
            if (a->text() == QStringLiteral("填写快递单号")) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "填写快递单号 not in the menu";
    }

    QTemporaryDir files;
    TBillCompanyList companies;
    ScopedSlot<TBillCompanyList> companiesSlot {BillCompanyListSlot(), &companies};
};

} // namespace numbersteppingwindowstest_detail

using namespace numbersteppingwindowstest_detail;

TEST_F(NumberSteppingWindowsTest, EachWindowStepsTheNumberByTheRuleItsStepNames)
{
    for (const TCase& c : Cases) {
        QStringList stored;
        switch (c.Window) {
        case TWindow::BatchFill:
            stored = BatchFill(c);
            break;
        case TWindow::Guess:
            stored = Guess(c);
            break;
        case TWindow::FillFollowing:
            stored = FillFollowing(c);
            break;
        case TWindow::PickNear:
            stored = PickNear(c);
            break;
        }
        EXPECT_EQ(stored.join(u','), c.Stored.join(u',')) << int(c.Window) << " " << c.First << " " << c.Step;
        if (*c.Told) {
            EXPECT_EQ(ui.Messages.size(), 1) << int(c.Window) << " " << c.First << " " << c.Step;
            EXPECT_TRUE(ui.Messages.value(0).Text.contains(QString::fromUtf8(c.Told)))
                << ui.Messages.value(0).Text.toStdString();
        } else {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
        }
        ui.Messages.clear();
        TFormRecentExpressTrack_UI::FreeWindow();
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
    }
}
