/*
 * Runs the function installed for an electronic-waybill window or, when it is empty, shows a stop
 * message over the owner window. Callers can therefore pass an unset hook and need no check of
 * their own.
 */
#include "bill/printing/ExpressImportHooks.h"

#include "utils/system/UiServices.h"

QString TExpressImportHooks::NotInstalledMessage()
{
    return QStringLiteral("没有安装电子面单组件，不能批量打印电子面单！");
}

void TExpressImportHooks::ShowPrintEwb(
    QWidget* AOwner, TBaseFrameExpressP2Grid* AGrid, TBaseFrameExpressP2TreeView* ATree)
{
    if (ShowPrintEwbForP2()) {
        ShowPrintEwbForP2()(AOwner, AGrid, ATree);
        return;
    }
    Ui().MessageBoxFor(AOwner, NotInstalledMessage(), QString(), MsgFlags::IconStop);
}

void TExpressImportHooks::ShowAccount(const TShowAccounts& AHook, QWidget* AOwner)
{
    if (AHook) {
        AHook(AOwner);
        return;
    }
    Ui().MessageBoxFor(AOwner, QStringLiteral("没有安装电子面单组件，不能设置电子面单账号！"), QString(),
        MsgFlags::IconStop);
}
