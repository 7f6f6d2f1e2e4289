#pragma once
// Installs the waybill printing of inventory documents into the documents'
// screens: the "打印快递单" menu of the sales and purchase dialogs and lists,
// and the paper and electronic waybills of the customer and supplier list.

class TJxcWaybillsSetup {
public:
    TJxcWaybillsSetup() = delete;
    static void Register();
};
