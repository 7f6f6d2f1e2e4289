#pragma once
// The print records of one bank or enterprise bill kind ("%s - 打印记录"):
// the list with the parties and the summary computed from the stored values,
// the remark of a record, and the record shown again on its template.

#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFormSizable.h"
#include "ui/BaseFrameDataGrid.h"

#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TDataSetModel;
class TFbQuery;
class TFrameBillForBusiness;
class TFrameGeneralMenuTree;

class TFrameBillTrackGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TFrameBillTrackGrid(QWidget* AParent = nullptr);
    ~TFrameBillTrackGrid() override;

    TDataSetModel* DataSource1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QAction* ActionMyRemark = nullptr;
    QAction* ActionRePrint = nullptr;
    QToolButton* btnMyRemark = nullptr;
    QToolButton* btnRePrint = nullptr;

    TDataSet* QueryTrack() const;
    bool LoadRecords_ByBillID(int ABillID);
    bool LoadRecords_ByBillID_ByDateRange(int ABillID, TDateTime SS, TDateTime EE);
    // Party columns captioned by the nicknames of buttons 1 and 2, hidden
    // without one; false for an unknown kind.
    bool UpdatePartyColumns_ByBillID(int ABillID);

    void ActionMyRemarkExecute();
    void ActionRePrintExecute();

protected:
    void AdjustFields_Show_Hide_ReOrder() override;

private:
    bool DefineFields();
    bool OpenSql(const QString& AWhere, int ABillID, TDateTime SS, TDateTime EE);
    void CalcFields(TDataSet& ADataSet);
    std::unique_ptr<TFbQuery> FQuery;
};

class TFormBillTrack : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TFormBillTrack(QWidget* AOwner = nullptr);
    bool Init_ByBillID(int ABillID);

    TFrameBillTrackGrid* frmGrid = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    QMenu* PopupMenu_Left = nullptr;
    QMenu* mnuRoot = nullptr;

protected:
    void FormShow() override;

private:
    void RunDateItem(QAction* AItem);
    int FBillID = 0;
};

class TFormBillTrack_UI {
public:
    TFormBillTrack_UI() = delete;
    // Shows the screen when the kind is known; true.
    static bool Show(QWidget* AOwner, int ABillID);
};

// "查看打印记录": the record on its template, printable again.
class TDlgPrintBillTrack : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TDlgPrintBillTrack(QWidget* AOwner = nullptr);
    bool Init_ByTrackID(int ATrackID);
    TFrameBillForBusiness* Frame() const { return FFrame; }

    QToolButton* btnBestTemplates = nullptr;
    QToolButton* btnDesign = nullptr;
    QToolButton* btnPrint = nullptr;

private:
    TFrameBillForBusiness* FFrame = nullptr;
};

class TDlgPrintBillTrack_UI {
public:
    TDlgPrintBillTrack_UI() = delete;
    // Shows nothing when the record, its template or a frame is missing; false.
    static bool Show_ByTrackID(QWidget* AOwner, int ATrackID);
};

class TDlgInputBillTrackMyRemark : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgInputBillTrackMyRemark(QWidget* AOwner = nullptr);
    bool Init_ByTrackID(int ATrackID);
    QPlainTextEdit* Memo1 = nullptr;

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    int FTrackID = 0;
};

class TDlgInputBillTrackMyRemark_UI {
public:
    TDlgInputBillTrackMyRemark_UI() = delete;
    // True after a saved change.
    static bool Show(QWidget* AOwner, int ATrackID);
};
