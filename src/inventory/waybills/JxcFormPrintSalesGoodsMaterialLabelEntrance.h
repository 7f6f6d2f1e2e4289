#pragma once
// "打印商品物料标签" of a sales order: its goods lines; the chosen line (button
// or double-click) opens the goods material label (bill kind 5001) with its
// name, specs and quantity. The window stays open for the next line.

#include "ui/BaseFormSizable.h"

#include <memory>

class QToolButton;
class TJxcFrameSalesDetailGrid;
class TJxcSales;

class TJxcFormPrintSalesGoodsMaterialLabelEntrance : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TJxcFormPrintSalesGoodsMaterialLabelEntrance(QWidget* AOwner = nullptr);
    ~TJxcFormPrintSalesGoodsMaterialLabelEntrance() override;

    TJxcFrameSalesDetailGrid* frmDetail = nullptr;
    QToolButton* btnPrintGoodsMaterialLabel = nullptr; // "打印商品物料标签"
    const TJxcSales& Sales() const { return *FSales; }

    // The order and its lines; false when either cannot be loaded.
    bool Init_BySalesID(int ASalesID);
    // The label of the current line; false (with a hint) on an empty list.
    bool Sub_PrintGoodsMaterialLabel();

private:
    std::unique_ptr<TJxcSales> FSales;
};

class TJxcFormPrintSalesGoodsMaterialLabelEntrance_UI {
public:
    TJxcFormPrintSalesGoodsMaterialLabelEntrance_UI() = delete;
    // Shown modally only when the order loads; whether it was shown.
    static bool Show(QWidget* AOwner, int ASalesID);
};
