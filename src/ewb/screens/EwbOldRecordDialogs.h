#pragma once
// Screens around electronic waybills printed earlier: choosing a master for
// child waybills (TDlgPrintChildEwb), choosing a record to print again
// (TDlgPrintOldEwb), the child numbers after a run (TDlgCopyChildEwbNo), the
// view of one record with its label picture (TDlgEwbTrackView) and the
// printer dialog's old-waybill and child modes.

#include "ewb/model/EwbAsked.h"
#include "ewb/screens/EwbDialogs.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TExpressTrack;
class TFrameExpressTrackListView;
class TFrameExpressTrackMemo;

// The printer dialog for a reprint (offsets, no copies) or for children
// (the number of children instead of copies).
class TDlgSelectEwbPrinterForRecord : public TDlgSelectEwbPrinter {
    Q_OBJECT
public:
    explicit TDlgSelectEwbPrinterForRecord(QWidget* AOwner = nullptr);
    QGroupBox* grpChildCopies = nullptr;
    TTypedSpinBox* EditChildCount = nullptr;
    void Init_ForOld(int ATemplateID);
    void Init_ForChild(int ATemplateID);

protected:
    [[nodiscard]] bool CheckAndSave() override;
};

class TEwbRecordPrinterDialogs {
public:
    TEwbRecordPrinterDialogs() = delete;
    static bool Show_ForOldEwb(QWidget* AOwner, int ATemplateID);
    static bool Show_ForChildEwb(QWidget* AOwner, int ATemplateID, int& ACopies);
};

// A list of the electronic-waybill records, newest last.
class TDlgEwbTrackList : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    // ADateButtons: "今天", "昨天" and "最近10天" before "最近10条记录".
    explicit TDlgEwbTrackList(QWidget* AOwner = nullptr, bool ADateButtons = false);
    TFrameExpressTrackListView* frmTrack = nullptr;
    QFrame* pnlTopToolbar = nullptr;
    QToolButton* btnRecent10 = nullptr;
    // "最近10条记录": the 10 newest records, the last one selected.
    void LoadRecent10();

protected:
    void FormActivate() override;
    // The selected record; null (the list shows its hint) when none.
    TExpressTrack* SelectedTrackOrHint();

private:
    void AddDateButtons();
};

class TDlgPrintOldEwb : public TDlgEwbTrackList {
    Q_OBJECT
public:
    explicit TDlgPrintOldEwb(QWidget* AOwner = nullptr);

protected:
    [[nodiscard]] bool CheckAndSave() override;
};

class TDlgPrintOldEwb_UI {
public:
    TDlgPrintOldEwb_UI() = delete;
    static bool Show(QWidget* AOwner);
};

class TDlgPrintChildEwb : public TDlgEwbTrackList {
    Q_OBJECT
public:
    explicit TDlgPrintChildEwb(QWidget* AOwner = nullptr);

protected:
    bool CheckAndSave() override;
};

class TDlgPrintChildEwb_UI {
public:
    TDlgPrintChildEwb_UI() = delete;
    static bool Show(QWidget* AOwner);
};

// Numbers of a template obtained but never printed (a print cut short, a
// crash): shown before the next print with that template, to print or give
// back, or (one possibly printed) to record as printed once the user checked;
// OK goes on with the print (which reuses a number left for the same
// receiver; once a receiver's own number was recorded as printed here, a
// new number is bought only after a question).
class TDlgPendingEwb : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgPendingEwb(QWidget* AOwner = nullptr);
    // The receivers of the print that opens the window: one, or a batch's rows.
    QList<TAddressRecord> FReceivers;
    QLabel* lblText = nullptr;
    TFrameExpressTrackListView* frmTrack = nullptr;
    QToolButton* btnPrintPending = nullptr;
    QToolButton* btnGiveBack = nullptr;
    QToolButton* btnSetAsideAsked = nullptr; // shown while requests with unknown results are listed
    QToolButton* btnCheckedPrinted = nullptr; // shown while a number possibly printed is listed
    // False when the template has no such number and no request of unknown result.
    bool Init_(int ATemplateID);
    void PrintSelected();
    void GiveBackSelected();
    // "已经打印（核对过）": the selected possibly printed number is recorded as printed.
    void RecordSelectedAsPrinted();
    // The shop has asked the courier about the requests of unknown result.
    void SetAsideAsked();

protected:
    bool CheckAndSave() override;

private:
    void Reload();
    int FTemplateID = 0;
    QList<TEwbAskedRow> FUnknown;
    QStringList FPrintedForReceiver; // numbers of FReceivers recorded as printed here
    QStringList FPrintedReceiverNames; // whose they are
};

class TDlgPendingEwb_UI {
public:
    TDlgPendingEwb_UI() = delete;
    // True when there is nothing pending or the user goes on printing.
    static bool Show(QWidget* AOwner, int ATemplateID, const TAddressRecord* AReceiver = nullptr);
    // The same before a batch, for the receivers of the rows it will print.
    static bool Show(QWidget* AOwner, int ATemplateID, const QList<TAddressRecord>& AReceivers);
};

class TDlgCopyChildEwbNo : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgCopyChildEwbNo(QWidget* AOwner = nullptr);
    QLabel* lblText = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    bool Init_(int AMasterTrackID, const QString& AChildEwbNos, bool AMasterAndChild);
};

class TDlgCopyChildEwbNo_UI {
public:
    TDlgCopyChildEwbNo_UI() = delete;
    static bool Show(QWidget* AOwner, int AMasterTrackID, bool AMasterAndChild, const QString& AChildEwbNos);
};

class TDlgEwbTrackView : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TDlgEwbTrackView(QWidget* AOwner = nullptr);
    ~TDlgEwbTrackView() override;
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsPicture = nullptr;
    QWidget* tsData = nullptr;
    // The embedded browser, or null in a build without it (then lblPicture).
    QWidget* WebBrowser1 = nullptr;
    QLabel* lblPicture = nullptr;
    TFrameExpressTrackMemo* frmMemo = nullptr;
    QToolButton* btnPrintOld = nullptr;
    bool Init_ByTrack(TExpressTrack* ATrack);
    // The page the view opens on (kept for the run).
    static int& LastPageIndex();

private:
    TExpressTrack* FTrack = nullptr;
};

class TDlgEwbTrackView_UI {
public:
    TDlgEwbTrackView_UI() = delete;
    static bool Show_ByTrack(QWidget* AOwner, TExpressTrack* ATrack);
};
