/*
 * Enters the small tools into the program's start-up registries. Register stores creators for two
 * shared objects, each with the slot it is to fill, and one function per menu item under the
 * item's name. No dialog opens while it runs: the stored lambdas do their work only when they are
 * called later. The dialog items pass the main window on, while the calculator items go through
 * Opener, which drops it.
 */
#include "tools/screens/ToolsSetup.h"

#include "app/AppSingletons.h"
#include "tools/model/RedPacket.h"
#include "tools/model/TestOutput.h"
#include "tools/screens/FormCalc.h"
#include "tools/screens/FormForbiddenKeywords.h"
#include "tools/screens/FormRedPacket.h"
#include "tools/screens/FormSimpleArticle.h"
#include "tools/screens/FrameTests.h"
#include "ui/ShellRegistry.h"
#include "utils/widgets/FrameFactory.h"

namespace toolssetup_detail {

// Fits a function without arguments to the signature of a menu item. AShow is called without an
// object, so a static member such as TFormCalc001_UI::Show works and an ordinary member function
// would not compile. It is copied into the closure, which outlives this call.
template <class TShow> TShellRegistry::TItemFunction Opener(TShow AShow)
{
    return [AShow](QWidget*) {
        AShow();
        return true;
    };
}

} // namespace toolssetup_detail

void TToolsSetup::Register()
{
    namespace d = toolssetup_detail;
    // The lambda captures nothing, and the object is allocated only when the creator is called,
    // not at registration.
    TAppSingletons::RegisterCreator(
        TGlobalSingleton::TestOutput, [](TVarMan& m) { m.AddObject(new TTestOutput, TestOutputSlot()); });
    TAppSingletons::RegisterCreator(TGlobalSingleton::RedPacketFriendList,
        [](TVarMan& m) { m.AddObject(new TRedPacketFriendList, RedPacketFriendListSlot()); });
    // The test frames' file registers their classes; naming them keeps it linked.
    [[maybe_unused]] const QStringList testFrames = TBaseFrameTest::ClassNames();
    // The item name is the lookup key, so it has to match the name the menu uses. The function
    // answers true whatever the user did in the dialog.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuTools_RedPacket"), [](QWidget* AMainWindow) {
        TFormFactory::CreateAndShowModal<TFormRedPacket>(AMainWindow);
        return true;
    });
    // The three knowledge items differ only in the form class they open.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuTools_Knowledge1"), [](QWidget* AMainWindow) {
        TFormFactory::CreateAndShowModal<TFormSimpleArticleAsKnowledge>(AMainWindow);
        return true;
    });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuTools_Knowledge2"), [](QWidget* AMainWindow) {
        TFormFactory::CreateAndShowModal<TFormSimpleArticleAsNote>(AMainWindow);
        return true;
    });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuTools_Knowledge3"), [](QWidget* AMainWindow) {
        TFormFactory::CreateAndShowModal<TFormSimpleArticleAsTodo>(AMainWindow);
        return true;
    });
    TShellRegistry::RegisterItemFunction(
        QStringLiteral("menuTools_ForbiddenKeywords"), [](QWidget* AMainWindow) {
            TFormFactory::CreateAndShowModal<TFormForbiddenKeywords>(AMainWindow);
            return true;
        });
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuCalc1"), d::Opener(&TFormCalc001_UI::Show));
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuCalc2"), d::Opener(&TFormCalc002_UI::Show));
    TShellRegistry::RegisterItemFunction(
        QStringLiteral("menuCalc_MoneyChs"), d::Opener(&TFormCalc_BigMoney_UI::Show));
}
