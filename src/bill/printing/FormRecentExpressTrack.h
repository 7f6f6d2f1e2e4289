#pragma once
// "补填单号": today's print records in a small window beside the main
// window, where the waybill number of each paper print is typed in after
// printing (the number on the pre-printed form is only known then). The
// number cell's drop-down offers the guesser's candidates for that record.
//
// At most one such window exists; it has no owner window and its own
// task-bar button, stays open across prints and is freed when closed or when
// the main window goes.

#include "bill/printing/model/ExpressTrack.h"
#include "ui/BaseFormSizable.h"

#include <QComboBox>

class QCheckBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QToolButton;

// The number cell's editor: its drop-down is filled on opening.
class TRecentExpressNoCombo : public QComboBox {
    Q_OBJECT
public:
    TRecentExpressNoCombo(QWidget* AParent, int ATemplateID, int ATrackID);
    void showPopup() override;

private:
    int FTemplateID = 0;
    int FTrackID = 0;
};

class TFormRecentExpressTrack : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    enum : int { colNo = 0, colTime, colSender, colReceiver, colCompany, colExpressNo, ColCount };

    explicit TFormRecentExpressTrack(QWidget* AOwner = nullptr);
    ~TFormRecentExpressTrack() override;

    // Reloads today's records and puts the editor on the number cell of
    // ACurrentTrackID (0: the first record without a number, else the last).
    void DisplayGrids(int ACurrentTrackID);

    // The record of a grid row (null for none).
    TExpressTrack* TrackOfRow(int ARow) const;
    // The row that shows the record; -1 when none.
    int RowOfTrack(int ATrackID) const;
    // Stores the typed number of a row: checked, written and committed; a
    // number that does not fit is refused with a message, the cell showing
    // the stored number (an open editor keeps what was typed). True when
    // stored.
    [[nodiscard]] bool SaveExpressNoOfRow(int ARow, const QString& AExpressNo);
    // At the screen's right edge, 10 pixels above the work area's bottom.
    void PlaceAtRightBottom();

    QToolButton* btnRefresh = nullptr;
    QTableWidget* Grid1 = nullptr;
    QLabel* lblGuess = nullptr;
    QCheckBox* chkAutoPopup = nullptr;

protected:
    // The first show puts it at the right bottom, before the window is on
    // the screen.
    void FormShow() override;

private:
    void itemChanged(QTableWidgetItem* AItem);

    TExpressTrackList FTrackList;
    QTimer* FEnableTimer = nullptr;
    bool FFilling = false;
    bool FPlaced = false;
};

class TFormRecentExpressTrack_UI {
public:
    TFormRecentExpressTrack_UI() = delete;
    // Shows the one window (creating it when there is none), refreshed with
    // ATrackID as the current record (0: none), in front. AOwner and
    // ACopiesCount are not used: the window belongs to no other window.
    static void Show(QWidget* AOwner, int ATrackID, int ACopiesCount);
    // After a printed copy: shows the window with the copy's record when the
    // user chose so ("打印快递之后，自动弹出本窗口"); true when shown.
    static bool PopupAfterPrint(int ATrackID);
    // The window when it exists.
    static TFormRecentExpressTrack* Window();
    // Frees the window when it exists (the main window's last steps).
    static void FreeWindow();
    // Wires the window into the program: the "补填单号" buttons and the main
    // window's destruction. Called once from main().
    static void Install();
};
