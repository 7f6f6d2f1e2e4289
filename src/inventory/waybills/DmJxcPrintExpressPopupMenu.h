#pragma once
// The "打印快递单" menu of the sales and purchase dialogs and lists: paper
// and electronic waybills preset with the current order's receiver and, for
// sales orders, its goods text and package count; the shipping label and
// the goods material labels. One instance for the process; between showings
// it keeps the last button, rows and lines, which the items read.

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;
class TDataSet;
enum class TJxcWaybillTarget;

class TDmJxcPrintExpressPopupMenu : public QObject {
    Q_OBJECT
public:
    TDmJxcPrintExpressPopupMenu();
    ~TDmJxcPrintExpressPopupMenu() override;
    // Made on first use, freed at the end of the program.
    static TDmJxcPrintExpressPopupMenu* Instance();

    QMenu* PopupMenu_PrintExpress = nullptr;
    QAction* popPrintExpress1 = nullptr; // "打印快递单（默认）"
    QAction* popPrintExpress2 = nullptr; // "打印快递单（货物内容）"
    QAction* popPrintExpress3 = nullptr; // "打印快递单（货物内容、总件数）"
    QAction* popPrintEwb1 = nullptr; // "打印电子面单（默认）"
    QAction* popPrintEwb2 = nullptr; // "打印电子面单（货物内容）"
    QAction* popPrintEwb3 = nullptr; // "打印电子面单（货物内容、总件数）"
    QAction* popPrintShippingLabe = nullptr; // "打印发货标签"
    QAction* mniPrintGoodsMaterialLabe = nullptr; // "打印商品物料标签"

    // False and nothing shown without rows; otherwise the items for the
    // kind of rows, popped up below the button.
    bool TryPopupMenu(QWidget* ASender, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
    // SalesID of the current row, 0 without rows.
    int CurrentSalesID() const;

    // The items' operations (nothing without rows).
    void PrintExpress1();
    void PrintExpress2();
    void PrintExpress3();
    void PrintEwb1();
    void PrintEwb2();
    void PrintEwb3();
    void PrintShippingLabel();
    void PrintGoodsMaterialLabel();

private:
    bool HasRows() const;
    // Builds the preset and opens the target; false when it cannot be read.
    bool Open(TJxcWaybillTarget ATarget, bool AWithGoods, bool AWithCount);
    // The rows belong to the window of the button: once the button is
    // gone they are not read again.
    QPointer<QWidget> FSpeedButton;
    QPointer<QWidget> FCaller;
    TDataSet* FMasterDataSet = nullptr;
    TDataSet* FDetailDataSet = nullptr;
    QAction* m_sepShippingLabel = nullptr;
    QAction* m_sepMaterialLabel = nullptr;
};

class TDmJxcPrintExpressPopupMenu_UI {
public:
    TDmJxcPrintExpressPopupMenu_UI() = delete;
    static bool PopupBelowSender(QWidget* ASender, TDataSet* AMasterDataSet, TDataSet* ADetailDataSet);
};
