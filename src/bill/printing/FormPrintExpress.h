// The "快递单" module: one paper express waybill (bill kind 1001) with its
// toolbar and left menu tree over the waybill frame.
#pragma once

#include "bill/printing/BillPrintFormParts.h"
#include "bill/printing/model/ClientDataSetFile.h"
#include "ui/BaseChildForm.h"

class QAction;
class QMenu;
class QToolButton;
class TFrameBillForExpress;
class TDataSet;
class TFrameGeneralMenuTree;

class TFormPrintExpress : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TFormPrintExpress(QWidget* AOwner = nullptr);

    int BillID() const;
    void SetBillID(int ABillID);

    TFrameBillForExpress* frmExpress = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    TBillPrintFormParts Parts;
    QFrame* pnlToolbar = nullptr;
    // The second toolbar row ("补填单号", "快速打印", more input): never shown.
    QFrame* Panel1 = nullptr;
    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnSelectSender = nullptr;
    QToolButton* btnSelectReceiver = nullptr;
    QToolButton* btnPasteReceiver = nullptr;
    QToolButton* btnInputAddress = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnPrintShippingMark = nullptr;
    QToolButton* btnDesign = nullptr;
    QToolButton* btnToolsBox = nullptr;

    QMenu* PopupMenu_Left = nullptr;
    QMenu* PopupMenu_ToolsBox = nullptr;
    // A menu item of the left or tools menu by its component name.
    QAction* Item(const QString& AName) const;

    // "填写面单": the frame's address input dialog.
    void Sub_InputAddress();
    // "发货标签": the shipping-label form with this waybill's sender, goods
    // and receiver.
    bool Sub_Show_ShippingLabel();
    // "补填快递单号": today's print records with no record chosen.
    void Sub_InputExpressNo();
    void CopySenderToClipboard();
    void CopyReceiverToClipboard();

    // Registers the form for the module tab.
    static void RegisterModule();

protected:
    // A tab page becomes active when it is shown (switching tabs) as well
    // as when the main window is activated; it saves when it is hidden or
    // the window loses the focus.
    void FormShow() override;
    void FormActivate() override;
    void hideEvent(QHideEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    [[nodiscard]] bool FormCloseQuery() override;
    void FormClose() override;

private:
    void CreateMenus();
    QAction* NewItem(QMenu* AMenu, const QString& AName, const QString& ACaption,
        std::function<void()> AHandler = nullptr);
    QMenu* NewFolder(QMenu* AMenu, const QString& AName, const QString& ACaption);
    void SaveFrame(); // unchecked: told inside as a hint
    bool m_closing = false;
};
