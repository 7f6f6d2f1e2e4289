#pragma once
// What the batch-printing module reaches in the libraries above it.
//
// The electronic-waybill batch window (printing the free-format address table
// as electronic waybills) lives in the electronic-waybill screens, which sit
// above this library: they set ShowPrintEwbForP2() at start-up. While it is
// unset, ShowPrintEwb says so in a message instead of doing nothing.

#include <QString>

#include <functional>

class QWidget;
class TBaseFrameExpressP2Grid; // bill/printing/FrameExpressP2.h
class TBaseFrameExpressP2TreeView; // bill/printing/FrameExpressP2.h

class TExpressImportHooks {
public:
    TExpressImportHooks() = delete;

    // Shows the electronic-waybill batch window modally over AOwner for the
    // rows of AGrid (its dataset, current row and filter) and the optional
    // fields checked in ATree; neither is owned.
    using TShowPrintEwb = std::function<void(
        QWidget* AOwner, TBaseFrameExpressP2Grid* AGrid, TBaseFrameExpressP2TreeView* ATree)>;
    static TShowPrintEwb& ShowPrintEwbForP2()
    {
        static TShowPrintEwb hook;
        return hook;
    }

    // The two account windows of the electronic waybills ("菜鸟电子面单账号设置",
    // "直连电子面单账号设置"), set with the batch window.
    using TShowAccounts = std::function<void(QWidget* AOwner)>;
    static TShowAccounts& ShowCainiaoAccount()
    {
        static TShowAccounts hook;
        return hook;
    }
    static TShowAccounts& ShowDirectAccounts()
    {
        static TShowAccounts hook;
        return hook;
    }
    // Runs the account hook, or tells the user the component is not installed.
    static void ShowAccount(const TShowAccounts& AHook, QWidget* AOwner);

    // Runs the hook, or tells the user the component is not installed.
    static void ShowPrintEwb(
        QWidget* AOwner, TBaseFrameExpressP2Grid* AGrid, TBaseFrameExpressP2TreeView* ATree);
    static QString NotInstalledMessage();
};
