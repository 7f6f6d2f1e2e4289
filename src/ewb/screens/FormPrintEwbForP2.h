#pragma once
// "批量打印电子面单": the rows of the free-format address table printed as
// electronic waybills, one row at a time or all rows from the current one;
// each printed row gets its courier, number and printed mark.

#include "address/EwbRecords.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;
class TBaseFrameExpressP2Grid;
class TBaseFrameExpressP2TreeView;
class TDataSet;
class TFrameEwb;

class TFormPrintEwbForP2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrintEwbForP2(QWidget* AOwner = nullptr);
    ~TFormPrintEwbForP2() override;

    TFrameEwb* frmEwb = nullptr;
    QPushButton* btnPrintCurrent = nullptr;
    QPushButton* btnPrintBatch = nullptr;
    QPushButton* btnPrintNext = nullptr;
    QPushButton* btnFirst = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnLast = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* pnlPrinting = nullptr;

    void Init(TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree);
    // The current row into the frame (visible data columns only).
    void RefreshExpress();
    void RefreshNavBar();
    bool Sub_PrintEwb_Batch();
    bool Sub_PrintCurrent();
    bool Sub_PrintNext();

private:
    void Move(bool (TDataSet::*AStep)());
    // The frame's boxes the shown data columns write.
    QList<QWidget*> RowControls() const;
    // Their values before the first row: the window's own, which it
    // remembers when it closes instead of the last row's.
    QList<QPair<QWidget*, QString>> FOwnValues;
    // The tab's remembered values as the frame loaded them: its parcel
    // values are no row's, and are put back for the tab when the window closes.
    TEwbContentRecord FTabValues;
    TBaseFrameExpressP2Grid* FGrid = nullptr;
    TBaseFrameExpressP2TreeView* FTree = nullptr;
    TDataSet* FDataSet = nullptr;
    // The row (RecNo) whose values the frame shows; 0 before any.
    int FShownRecNo = 0;
};

class TFormPrintEwbForP2_UI {
public:
    TFormPrintEwbForP2_UI() = delete;
    static void Show(
        QWidget* AOwner, TBaseFrameExpressP2Grid* AFrameGrid, TBaseFrameExpressP2TreeView* AFrameTree);
};
