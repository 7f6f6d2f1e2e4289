#pragma once
// The order print form: one document as a report in a preview, a menu tree
// of the template's settings on the left (each confirmed change is saved at
// once and the report built again), zoom, print and pictures on top. The
// document dialogs and lists reach it through TJxcOrderPrint, which
// TJxcOrderFrxSetup::Register installs.

#include "inventory/stock_reports/screens/FrameOrderReport.h"
#include "ui/BaseFormSizable.h"

#include <QHash>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TJxcFormOrderFrx : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TJxcFormOrderFrx(QWidget* AOwner = nullptr);
    ~TJxcFormOrderFrx() override;

    TFrameOrderReport* frmReport = nullptr;
    TFrxConfig* FConfigRef = nullptr;
    int FOrderID = 0;

    QPushButton* btnSelectTemplate = nullptr;
    QTreeWidget* tvMenu = nullptr;
    QLabel* lblZoom = nullptr;
    QToolButton* btnZoomIn = nullptr;
    QToolButton* btnZoomOut = nullptr;
    QToolButton* btnZoomNo = nullptr;
    QToolButton* btnSaveAsJpg = nullptr;
    QToolButton* btnCopyAsJpg = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnPrintMore = nullptr;
    QToolButton* btnClose = nullptr;
    QMenu* PopupMenu_MorePrint = nullptr;

    TJxcReportOrderKind OrderKind() const { return frmReport->Report.OrderKind(); }
    // Loads the document and builds; false only for a stock-out that cannot be loaded.
    bool Init_ByID(TJxcReportOrderKind AKind, int AID);

    void BuildMenuTree();
    void RefreshZoomCaption();
    void Sub_ShowReport() { frmReport->Sub_ShowReport(); }
    void Sub_Print_ByPriceMode(TPriceMode AMode);
    void Sub_SaveJpg_ByPriceMode(TPriceMode AMode);
    void Sub_CopyJpg_ByPriceMode(TPriceMode AMode);
    // Saves the settings, rebuilds the tree and the report; a failed save is
    // said, and the form goes back to the settings stored.
    void SaveAndRebuild(); // unchecked: told inside
    // The tree node of a caption (first match), for tests and scripts.
    QTreeWidgetItem* FindNode(const QString& AText) const;
    void RunNode(QTreeWidgetItem* ANode);

private:
    void ChooseTemplate();
    void WithPriceMode(TPriceMode AMode, const std::function<void()>& AAction);
    QHash<QTreeWidgetItem*, std::function<void()>> m_actions;
};

class TJxcFormOrderFrx_UI {
public:
    TJxcFormOrderFrx_UI() = delete;
    static void Show_BySalesID(QWidget* AOwner, int ASalesID);
    static void Show_ByPurchaseID(QWidget* AOwner, int APurchaseID);
    static void Show_ByQuotationID(QWidget* AOwner, int AQuotationID);
    static void Show_ByReturnID(QWidget* AOwner, int AReturnID);
    static void Show_ByStockOutID(QWidget* AOwner, int AOutID);
    static void Show_ByKind(QWidget* AOwner, TJxcReportOrderKind AKind, int AID);
};

class TJxcOrderFrxSetup {
public:
    TJxcOrderFrxSetup() = delete;
    // The sales list's and dialog's print hook and the documents' print opener.
    static void Register();
};
