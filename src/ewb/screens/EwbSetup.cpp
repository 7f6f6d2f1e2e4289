/*
 * Connects the electronic-waybill code to the rest of the program by filling callback slots and
 * registries that other classes read later. Register() does the whole job: the general hooks, the
 * Cainiao actions, the module form, the screen hooks, then the creators and the loader for the
 * shared objects. The callbacks fetch those shared objects at the moment they are called, so they
 * can be installed before the objects exist and then answer with an empty value, false or 0. Apart
 * from the two functions that turn the Cainiao template list into dialog rows, the work is done by
 * the classes named in the callbacks.
 */
#include "ewb/screens/EwbSetup.h"

#include "ewb/model/EwbAsked.h"

#include "app/AppSingletons.h"
#include "app/Sys.h"
#include "bill/model/BillNames.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "bill/screens/DlgSelectBillTemplate.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbCainiaoActions.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/screens/CainiaoAccountDialogs.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/FormEwb.h"
#include "ewb/screens/FormEwbBillDesigner.h"
#include "ewb/screens/FormEwbBillPrint.h"
#include "ewb/screens/FormEwbSetting.h"
#include "ewb/screens/FormPrintEwbForP2.h"
#include "ewb/screens/FrameEwb.h"
#include "ui/ShellRegistry.h"

#include <QLineEdit>

void TEwbSetup::InstallHooks()
{
    // The token is read again at each call, so a changed setting is seen without installing the
    // hook again. If the system object, its settings or their Cainiao part is absent, the caller
    // gets an empty string and has to treat that as having no token.
    TCainiaoConst::SetAccessTokenSource([](const QString& AApiName) -> QString {
        const TSys* sys = Sys();
        const TSettingField* setting = sys ? sys->Setting() : nullptr;
        return setting && setting->Cainiao ? setting->Cainiao->GetAccessToken_ByApiName(AApiName) : QString();
    });
    // Without a template list no ID counts as a cloud template, so the caller gets false and not
    // an error.
    TBill::IsCloudTemplateID() = [](int ATemplateID) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list && list->IsExistTemplateID(ATemplateID);
    };
    // Returns 0 when there is no list; callers must be ready for an ID that stands for no
    // template.
    TBill::FirstCloudTemplateID() = [] {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list ? list->FirstTemplateID() : 0;
    };
    TDlgDeleteBillTemplates::CloudTemplates() = &TEwbSetup::FavouriteCloudTemplates;
    TDlgSelectBillTemplate::CloudTemplates() = &TEwbSetup::SelectCloudTemplates;
    // The print records name their Cainiao templates and couriers.
    TExpressTrackNames::CloudTemplateName = [](int ATemplateID) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list ? list->GetTemplateName_ByTemplateID(ATemplateID) : QString();
    };
    TExpressTrackNames::CloudCompanyName = [](int ATemplateID) {
        const TCainiaoTemplateList* list = CainiaoTemplateList();
        return list ? list->GetCompanyName_ByTemplateID(ATemplateID) : QString();
    };
    // Belongs to the general hooks, so a caller that uses InstallHooks() without Register() has
    // the direct couriers installed too.
    TDirectCourierSetup::Install();
}

void TEwbSetup::Register()
{
    InstallHooks();
    TEwbCainiaoActions::Register();
    TFormEwb::RegisterModule();
    InstallScreenHooks();
    // The creators are merely stored here; an object comes into being when its lambda is run with
    // a TVarMan. This one loads the partners before handing the list over, so the slot is not
    // given an unfilled list.
    TAppSingletons::RegisterCreator(TGlobalSingleton::CainiaoResPartnerList, [](TVarMan& AVarMan) {
        auto* partners = new TCainiaoResPartnerList;
        partners->LoadFromRes_Auto();
        AVarMan.AddObject(partners, CainiaoResPartnerListSlot());
    });
    TAppSingletons::RegisterCreator(TGlobalSingleton::CainiaoIsvCustomAreaTemplateList, [](TVarMan& AVarMan) {
        AVarMan.AddObject(new TCainiaoIsvCustomAreaTemplateList, CainiaoIsvCustomAreaTemplateListSlot());
    });
    TAppSingletons::RegisterCreator(TGlobalSingleton::CainiaoTemplateList,
        [](TVarMan& AVarMan) { AVarMan.AddObject(new TCainiaoTemplateList, CainiaoTemplateListSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::CainiaoSubscription,
        [](TVarMan& AVarMan) { AVarMan.AddObject(new TCainiaoSubscription, CainiaoSubscriptionSlot()); });
    // The creator above makes an empty list and this loader fills it, so creation has to come
    // first. A missing list skips the loading alone: the open requests are still resolved.
    TAppSingletons::RegisterCacheLoader(TGlobalSingleton::CainiaoTemplateList, [] {
        if (TCainiaoTemplateList* list = CainiaoTemplateList())
            list->Try_LoadCainiaoTemplates();
        // Requests a crash cut off before their numbers were recorded: their
        // answers are taken from the logs before anything else is printed.
        TEwbAsked::ResolveOpenRows();
    });
    TShellRegistry::RegisterTestEnvironmentCheck([] {
        QStringList lines;
        TCainiaoConst::CheckConditionCompile_TestConst(lines);
        return lines;
    });
}

void TEwbSetup::InstallScreenHooks()
{
    // findChild searches nested children too, so AFieldName may lie deep inside a frame of
    // ACaller, which must not be null. An unknown name does nothing. The text is selected just for
    // line edits, so typing replaces the wrong value; other widgets get the focus alone.
    TEwbCheckerFocus::Hook() = [](QWidget* ACaller, const QString& AFieldName) {
        if (auto* field = ACaller->findChild<QWidget*>(AFieldName)) {
            field->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(field))
                edit->selectAll();
        }
    };
    // Asks the factory for an action and drops it at once; whether one came back is the answer. No
    // cancellation is started, as Virtual_Execute() is not called.
    TExpressTrackHooks::HasCancelAction
        = [](int ATemplateID) { return TEwbCancelActionFactory::CreateCancelAction(ATemplateID) != nullptr; };
    // False means either that the template has no cancel action or that the action itself returned
    // false. A caller that must tell these apart asks HasCancelAction first.
    TExpressTrackHooks::CancelEwb = [](QWidget* ACaller, QWidget* AHintContainer, int ATemplateID,
                                        const QString& AVROrderNo, const QString& AEwbNo) {
        std::unique_ptr<TEwbCancelAction> action = TEwbCancelActionFactory::CreateCancelAction(ATemplateID);
        if (!action)
            return false;
        // The action takes its input from these fields, so they are set before Virtual_Execute().
        // It is destroyed when this lambda returns and must not be kept by anything that runs
        // later.
        action->FCaller = ACaller;
        action->FHintContainer = AHintContainer;
        action->VROrderNo = AVROrderNo;
        action->EwbNo = AEwbNo;
        return action->Virtual_Execute();
    };
    TEwbMasterAction_Cainiao::CorrectSenderAddressDialog() = &TDlgCorrectCainiaoSenderAddress_UI::Show;
    TExpressImportHooks::ShowPrintEwbForP2() = &TFormPrintEwbForP2_UI::Show;
    TExpressImportHooks::ShowCainiaoAccount()
        = [](QWidget* AOwner) { TDlgRegisterCainiaoSteps_UI::Show(AOwner); };
    TExpressImportHooks::ShowDirectAccounts()
        = [](QWidget* AOwner) { TFormEwbSetting_UI::Show_ByThirdID(AOwner, 0); };
    TExpressTrackHooks::ShowEwbTrackView = &TDlgEwbTrackView_UI::Show_ByTrack;
    TPrintOldEwbAction::PrinterDialog() = &TEwbRecordPrinterDialogs::Show_ForOldEwb;
    // The frame hooks pass window() and not the frame, so the dialogs are owned by the top-level
    // window that holds it.
    FrameEwbHooks().ShowChildEwb = [](TFrameEwb* AFrame) { TDlgPrintChildEwb_UI::Show(AFrame->window()); };
    FrameEwbHooks().ShowOldEwb = [](TFrameEwb* AFrame) { TDlgPrintOldEwb_UI::Show(AFrame->window()); };
    FrameEwbHooks().ShowDesigner = [](TFrameEwb* AFrame, int ATemplateID, const TEwbContentRecord& AContent) {
        TFormEwbBillDesignerUI::Show(AFrame->window(), ATemplateID, AContent);
    };
    FrameEwbHooks().ShowCainiaoWizard
        = [](TFrameEwb* AFrame) { TDlgRegisterCainiaoSteps_UI::Show(AFrame->window()); };
}

QList<TCloudPrintTemplateRow> TEwbSetup::SelectCloudTemplates()
{
    // Stays empty when there is no template list, so the dialog gets no cloud rows. The values
    // below are given by position: their order must follow the row type, and a swap of two values
    // of the same type would still compile.
    QList<TCloudPrintTemplateRow> rows;
    if (const TCainiaoTemplateList* list = CainiaoTemplateList())
        for (int i = 0; i < list->Count(); ++i) {
            const TCainiaoTemplate* t = list->Items(i);
            rows.append({t->TemplateID, t->TemplateName, t->cpCode, t->TotalPrintedCount,
                t->PublishedDateTime, t->TemplateVersion});
        }
    return rows;
}

QList<TFavouriteCloudTemplate> TEwbSetup::FavouriteCloudTemplates()
{
    // Like SelectCloudTemplates(), but the row has no courier code or version. A field added to
    // one row type does not reach the other.
    QList<TFavouriteCloudTemplate> rows;
    if (const TCainiaoTemplateList* list = CainiaoTemplateList())
        for (int i = 0; i < list->Count(); ++i) {
            const TCainiaoTemplate* t = list->Items(i);
            rows.append({t->TemplateID, t->TemplateName, t->TotalPrintedCount, t->PublishedDateTime});
        }
    return rows;
}
