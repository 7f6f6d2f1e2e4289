// The electronic-waybill side's saves against a database that refuses one
// statement or one commit of them (support/FailingSave.h): the user is told,
// nothing is stored, the program keeps using what is stored, and saving
// again stores once.

#include "bill/printing/BillPrintingFixture.h"

#include "app/Options.h"
#include "app/Sys.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/FormEwbSetting.h"
#include "support/FailingSave.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

namespace ewbfailingsavestest_detail {

using failingsave::TAtSave;

constexpr int OwnEwb = 7100001; // a direct courier's label the shop keeps
// ArrangeTemplates stores this one as a row of t_Cainiao_Template, while OwnEwb goes in through
// AddTemplate, so the two IDs cover two kinds of template.
constexpr int Cainiao = 81000001;

// Pairs two kinds of helper. The Arrange methods bring the database and the objects in memory to
// the same known state; the Shown methods turn what the program holds in memory into text, so that
// it can be compared before and after a save.
class EwbFailingDatabaseSavesTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        ExecOrFail(db, QStringLiteral("delete from t_Sys where ID>0"));
        // ArrangeSys updates the row with ID 1 and would change nothing if it were not there.
        ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
        db.CommitTrans();
        printers.Names = {QStringLiteral("A")};
        // With no runner set, Show_ForManual opens the real dialog, which PrinterDialog waits for.
        // The former runner is kept for TearDown, since the slot is static.
        previousRunner = std::exchange(TDlgSelectEwbPrinter_UI::Runner(), nullptr);
    }
    void TearDown() override
    {
        TDlgSelectEwbPrinter_UI::Runner() = previousRunner;
        BillPrintingFixture::TearDown();
    }

    void ArrangeSys()
    {
        ExecOrFail(db, QStringLiteral("update t_Sys set SettingText='' where ID=1"));
        db.CommitTrans();
        // Without this reload sys would still hold the accounts typed in an earlier run, although
        // the row has been cleared.
        ASSERT_TRUE(sys.LoadFromDB());
    }
    QString AccountsShown()
    {
        // Reads the settings in memory, not the table. After a successful save the text begins
        // with "YD-1001|pw-1|".
        const TSettingField_Ewb& e = *sys.Setting()->Ewb;
        return QStringList {
            e.YundaCustomerNo, e.YundaCustomerPassword, e.KyClientID, QString::number(e.KyCheckAreaStatus)}
            .join(QLatin1Char('|'));
    }
    void ArrangeTemplates()
    {
        // Old rows go first, so arranging again doesn't insert the same TemplateID twice. The
        // Cainiao list is loaded last, after its row has been committed.
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID>0"));
        ExecOrFail(db, QStringLiteral("delete from t_Cainiao_Template where TemplateID>0"));
        ExecOrFail(db,
            QStringLiteral("insert into t_Cainiao_Template (TemplateID, TemplateName, HorOffset, VEROFFSET) "
                           "values (%1, '菜鸟模板', 0, 0)")
                .arg(Cainiao));
        db.CommitTrans();
        AddTemplate(OwnEwb, 100, 150, 0, 0, 1002, QStringLiteral("跨越电子面单"));
        ASSERT_TRUE(cainiao.LoadRecords_All());
    }
    QString OffsetsShown()
    {
        double hor = 0, ver = 0;
        QStringList shown;
        // One line per template, such as "7100001: 2.5,-1" once the typed offsets are in use. A
        // template that isn't found gets no line, so its loss shows up as a difference too.
        for (int id : {OwnEwb, Cainiao})
            if (TEwbTemplateValues::GetTemplateOffset_ByTempalteID(id, hor, ver))
                shown << QStringLiteral("%1: %2,%3").arg(id).arg(hor).arg(ver);
        return shown.join(QLatin1Char('\n'));
    }
    // The printer dialog of a manual print of the template, offsets typed.
    static void PrinterDialog(int ATemplateID, const TAtSave& AAtSave)
    {
        modaldriver::WhenShown<TDlgSelectEwbPrinter>([&](TDlgSelectEwbPrinter* d) {
            typedkeys::Retype(d->EditHorOffset, QStringLiteral("2.5"));
            typedkeys::Retype(d->EditVerOffset, QStringLiteral("-1"));
            // The click is handed over instead of being made here: the offsets are typed
            // beforehand, and AAtSave decides what happens around the save itself.
            AAtSave([d] { d->btnOK->click(); });
        });
        TMutiplePackageMode mode = mmMasterMaster;
        int copies = 1;
        EXPECT_TRUE(TDlgSelectEwbPrinter_UI::Show_ForManual(nullptr, ATemplateID, mode, copies));
    }

    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    TCainiaoTemplateList cainiao;
    ScopedSlot<TCainiaoTemplateList> cainiaoSlot {CainiaoTemplateListSlot(), &cainiao};
    TDlgSelectEwbPrinter_UI::TRunner previousRunner;
};

} // namespace ewbfailingsavestest_detail

using namespace ewbfailingsavestest_detail;

TEST_F(EwbFailingDatabaseSavesTest, EverySaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    // Both offset cases look at both tables, so a save that reached the other kind of template
    // would be noticed.
    const QStringList templateTables {
        QStringLiteral("t_Bill_Template"), QStringLiteral("t_Cainiao_Template")};
    const failingsave::TSave saves[] {
        failingsave::OnScreen(
            "直连电子面单账号", {QStringLiteral("select SettingText from t_Sys")},
            [this] { return AccountsShown(); }, QStringLiteral("电子面单账号没有保存"),
            [this] { ArrangeSys(); },
            [](const TAtSave& AAtSave) {
                modaldriver::WhenShown<TFormEwbSetting>([&](TFormEwbSetting* d) {
                    typedkeys::Retype(d->Edit(QStringLiteral("YundaCustomerNo")), QStringLiteral("YD-1001"));
                    typedkeys::Retype(
                        d->Edit(QStringLiteral("YundaCustomerPassword")), QStringLiteral("pw-1"));
                    // A click flips the box from its loaded state, so the outcome depends on
                    // ArrangeSys having put the settings back first.
                    d->cbxKyCheckAreaStatus->click();
                    AAtSave([d] { d->btnOK->click(); });
                });
                EXPECT_TRUE(TFormEwbSetting_UI::Show_ByThirdID(nullptr, 1));
            }),
        failingsave::OnScreen(
            "电子面单打印机：自己的模板", templateTables, [this] { return OffsetsShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeTemplates(); },
            [](const TAtSave& AAtSave) { PrinterDialog(OwnEwb, AAtSave); }),
        failingsave::OnScreen(
            "电子面单打印机：菜鸟模板", templateTables, [this] { return OffsetsShown(); },
            QStringLiteral("保存失败"), [this] { ArrangeTemplates(); },
            [](const TAtSave& AAtSave) { PrinterDialog(Cainiao, AAtSave); }),
    };
    // Every save keeps the accounts and the offsets the program uses as
    // stored, not only what it changes itself.
    const auto cachesShown = [this] { return AccountsShown() + u'\n' + OffsetsShown(); };
    // The cases share one database and run in this order. ArrangeTemplates leaves t_Sys alone, so
    // the accounts part of cachesShown can still be compared while offsets are being saved.
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, {tempDb.path(), ui, connection, cachesShown});
}
