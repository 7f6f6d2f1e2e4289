/*
 * Puts the record and bill screens into the application's registries at start-up. Register() sets
 * up the express-record opener, a creator for the shared account list, and a named opener for each
 * bill ID in a small table, where a flag picks the bank or the enterprise form. The window in
 * front is looked up when an opener runs, not at registration, so it becomes the owner of the
 * form.
 */
#include "bill/printing/BillRecordScreens.h"

#include "app/AppSingletons.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FormPrintAccountBills.h"
#include "bill/printing/model/BillAccount.h"
#include "ui/DmBusinessModules.h"

#include <QApplication>

namespace billrecordscreens_detail {

QWidget* ActiveWindow()
{
    return QApplication::activeWindow();
}

} // namespace billrecordscreens_detail

void TBillRecordScreens::Register()
{
    TFormExpressTrack_UI::RegisterOpener();
    TAppSingletons::RegisterCreator(TGlobalSingleton::BillAccountList,
        [](TVarMan& m) { m.AddObject(new TBillAccountList(true), BillAccountListSlot()); });
    struct Opener {
        const char* Name;
        int BillID;
        bool Bank;
    };
    for (const Opener& o : {Opener {"Show_SlipPrinter_2001_ZhiPiao", 2001, true},
             Opener {"Show_SlipPrinter_2002_JinZhangDan", 2002, true},
             Opener {"Show_SlipPrinter_2003_TuoShou", 2003, true},
             Opener {"Show_SlipPrinter_2004_XJJKD", 2004, true},
             Opener {"Show_SlipPrinter_2021_JieSuanYeWu", 2021, true},
             Opener {"Show_SlipPrinter_2022_HuiKuanDan", 2022, true},
             Opener {"Show_SlipPrinter_3001_Receipt", 3001, false},
             Opener {"Show_SlipPrinter_3003_Payment", 3003, false}}) {
        // The lambda needs its own copy of the ID, since o refers to a temporary list that is gone
        // after the loop.
        const int id = o.BillID;
        if (o.Bank)
            TBusinessModules::RegisterOpener(QString::fromUtf8(o.Name),
                [id] { TFormPrintBank_UI::Show_ByBillID(billrecordscreens_detail::ActiveWindow(), id); });
        else
            TBusinessModules::RegisterOpener(QString::fromUtf8(o.Name), [id] {
                TFormPrintEnterpriseBill_UI::Show_ByBillID(billrecordscreens_detail::ActiveWindow(), id);
            });
    }
}
