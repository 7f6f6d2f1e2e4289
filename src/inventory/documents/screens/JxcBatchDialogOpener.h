#pragma once
// The opener of one track's batch dialog, for sales and purchases alike:
// true when a batch ran (the caller refreshes its list). AKind is the
// track; the dialogs' own file gives JxcShowBatchDialog for its kind.

class QWidget;

template <auto AKind> class TJxcBatchDialog_UI {
public:
    TJxcBatchDialog_UI() = delete;
    static bool Show(QWidget* AOwner) { return JxcShowBatchDialog(AOwner, AKind, 0); }
    // From an order list: the batch's list starts on the order selected
    // there, when it is open on the track.
    static bool Show_OnOrder(QWidget* AOwner, int ASelectedOrderID)
    {
        return JxcShowBatchDialog(AOwner, AKind, ASelectedOrderID);
    }
};
