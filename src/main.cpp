// The program's entry: the update replacer, or the single running instance
// of this program folder with its main window.
//
// The program folder is the executable's folder: the options file, the
// embedded database "data.fdb" (created on the first start), the logs and
// the marker files of the deployment roles live there.
//
// Environment (for scripts and tests only): PP_EXIT_AFTER_SHOWN_MS=<ms>
// closes the main window that long after it was shown, PP_SHOWN_MARK_FILE=<path>
// marks that it was shown (see MainForm.h).

#include "app/FlashUpdateCommon.h"
#include "app/Procedure.h"
#include "app/SingleInstance.h"
#include "app/Software.h"
#include "program/ProgramSetup.h"
#include "shell/DlgUpdate.h"
#include "shell/MainForm.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/QtTranslations.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/PasteGuard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
#ifdef PP_WITH_BROWSER
    // The embedded browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication app(argc, argv);
    TPasteGuard::Install();
    // The caret in a window's first field, Tab in reading order: every window.
    TKeyboardHelper::InstallForEveryWindow();
    TProcedure::WaitForRestartingProgram();
    QCoreApplication::setApplicationName(QStringLiteral("ParcelPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PP_VERSION));
    // Message boxes without a caption carry the program's own title; Qt's
    // dialogs and standard buttons speak Chinese.
    SetUiApplicationTitle(TCopyright().ApplicationTitle);
    TQtTranslations::InstallChinese();
    // Start-up registrations that precede the entry proper.
    TProgramSetup::Install();

    if (TxFlashUpdateForCommon::Is_MainExe()) {
        // Without a master name the replacer has nothing to do.
        const QString masterExeName = TxFlashUpdateForMain::GetMasterFileName();
        return masterExeName.isEmpty() ? 0 : Show_DlgReplaceMaste(masterExeName);
    }

    // A second start from the same folder ends here, silently.
    if (!TSingleInstance::TryAcquire(TApplicationHelper::GetExePath()))
        return 0;

    // A refused start (its message shown) ends without the event loop.
    return RunMainForm();
}
