#pragma once
// The program's everyday procedures for screens: its message boxes, timed
// hints and waiting panels over a control, opening module windows, URLs and
// downloads, the options file and a few small utilities. Its only state is
// what higher layers install: the main window's module host and the message
// box with a help link (both live above this library).

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QWidget;
class THintPanel;
class TBillTemplate;
class TIniFile;
struct QMetaObject;

// Where module windows live: the main window installs one of these so that
// screens (which know nothing of the main window) can open a module window.
class TMdiChildHost {
public:
    virtual ~TMdiChildHost() = default;
    // The module windows that are up, in the main window's child order.
    virtual QList<QWidget*> MdiChildren() = 0;
    // The owner of a newly created module window.
    virtual QWidget* MdiOwner() = 0;
    virtual bool IsMaximized(QWidget* AForm) = 0;
    // Makes AForm a child window with an empty caption, maximises it, shows it
    // and brings it to the front.
    virtual void ShowAsChild(QWidget* AForm) = 0;
    // Switches the main window's redrawing off (false) and back on (true).
    virtual void SetRedraw(bool AOn) = 0;
};

class TProcedure {
public:
    TProcedure() = delete;

    // Icon and button flags of the program's message boxes: 16 error, 48
    // warning, 64 information (all OK), 36 question Yes/No, 52 warning
    // Yes/No, 308 warning Yes/No with No as default. 6 (Yes) is consent.
    static constexpr int HintMilliseconds = 1500;

    // "#13#10" in AText becomes a line break; the caption is shown exactly as
    // given (empty: an empty title bar). Gives the button pressed.
    static int MsgBox(QWidget* AHandle, const QString& AText, const QString& ACaption, int AIconFlag);
    // MsgBox only when AHandle is set, else 0 and nothing is shown (background
    // requests stay silent).
    static int MsgConditionBox(
        QWidget* AHandle, const QString& AText, const QString& ACaption, int AIconFlag);
    // The message box with a link to help article AHelpID; 0 when no help
    // address can be made.
    static int MsgBoxWithHelpID(
        QWidget* AOwner, const QString& AText, const QString& ATitle, int AHelpID, int AIconFlag);
    // The message box with a link lives with the windows, above this layer:
    // it installs itself here (owner, text, title, URL, flag -> result).
    // Until then MsgBoxWithHelpID shows a plain MsgBox.
    static void SetMsgBoxWithUrlHandler(
        std::function<int(QWidget*, const QString&, const QString&, const QString&, int)> AHandler);
    static bool HasMsgBoxWithUrlHandler();

    // A hint 400 x 70 centred over ABaseControl that goes after AMillSeconds.
    static void ShowHintText(
        QWidget* ABaseControl, const QString& AText, int AIconFlag, int AMillSeconds = HintMilliseconds);
    // A waiting panel 400 x 70 centred over ABaseControl, up until
    // CloseWaitingPanel; null without a control.
    static THintPanel* ShowWaitingText(QWidget* ABaseControl, const QString& AText);
    static void CloseWaitingPanel(QWidget* ABaseControl);
    // The panel itself lives with the widgets, above this layer: they
    // install it here. Until then nothing is shown.
    static void SetWaitingPanelHandlers(
        std::function<THintPanel*(QWidget*, const QString&)> AShow, std::function<void(QWidget*)> AClose);

    // The module window of class AFormClass (or of a class derived from it):
    // the first such window of the host, else a new one made by ACreate with
    // the host's owner; shown maximised as a child and recorded as the
    // application's last module window. Null without a host or when ACreate
    // gives nothing.
    static QWidget* ShowMdiChildForm(
        const QMetaObject& AFormClass, const std::function<QWidget*(QWidget* AOwner)>& ACreate);
    template <class T> static T* ShowMdiChildForm()
    {
        return static_cast<T*>(
            ShowMdiChildForm(T::staticMetaObject, [](QWidget* AOwner) -> QWidget* { return new T(AOwner); }));
    }
    // Installs the main window's host (not owned); null removes it.
    static void SetMdiChildHost(TMdiChildHost* AHost);
    static TMdiChildHost* MdiChildHost();

    // Opens AURL with the default browser.
    static bool OpenUrl(const QString& AURL);
    // Downloads an Excel template and offers to save and open it; true when
    // the file was saved where the user chose. A relative path is taken
    // below the product's file server.
    static bool DownloadXls(const QString& ARemoteFilePath, const QString& AChinesePreName);

    // The program folder + "Options_ParcelPrinter.ini".
    static QString GetFilePath_OptionIni();
    // The options file, or null when it does not exist.
    static std::unique_ptr<TIniFile> GetOptionIni_ForRead();
    static std::unique_ptr<TIniFile> GetOptionIni_ForWrite();

    // Asks for a text ("手动输入", "请输入<name>") and puts it, trimmed and
    // not empty, into the combo box's text.
    static void InputText_ForDropDownList(QComboBox* ACombo, const QString& AFieldChsName);

    // "Bill_Review_" + the bill ID padded with zeros to 4 digits.
    static QString MakeBillResName(int ABillID);
    // TxExpressNo::IncExpressNo: the number's width kept; "" past zero.
    static QString GetNextExpressNo(const QString& AExpressNo, int AInterval);
    // The last waybill number and the number step of a template, in memory
    // only (storing it is the caller's task). Defined with the bill
    // templates, in the bill template engine.
    static void Sub_SaveLastExpressNo(TBillTemplate* ATemplate, const QString& ALastExpressNo);
    static void Sub_UpdateLastExpressNo(int ATemplateID, const QString& ALastExpressNo);
    static void Sub_SaveExpressNoInterval(int ATemplateID, int AInterval);

    // The single-instance code of a text (see SingleInstance.h).
    static QString MakeMutexCode(const QString& S);
    // Lets go of the single-instance lock, starts the program again and asks
    // this process to quit. False (and no quit) when the new process did not start.
    static bool sub_RestartApp();
    // A program started by sub_RestartApp waits here until the program that
    // started it has ended: the embedded database refuses a second engine
    // while the old one still has the file open. False when it waited the
    // whole AMaxMs in vain.
    static bool WaitForRestartingProgram(int AMaxMs = 60000);
    // What "quit" does (QCoreApplication::quit); tests record it instead.
    // An empty function restores it.
    static void SetQuitFunction(std::function<void()> AQuit);
};
