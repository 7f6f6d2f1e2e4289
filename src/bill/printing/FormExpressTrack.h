#pragma once
// "快递单打印记录": the express print records by period, with the text view
// of the selected record below the list.

#include "ui/BaseFormSizable.h"
#include "utils/widgets/Frame.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TExpressTrack;
class TFrameExpressTrackListView;
class TFrameGeneralMenuTree;

class TFrameExpressTrackMemo : public TFrame {
    Q_OBJECT
public:
    explicit TFrameExpressTrackMemo(QWidget* AParent = nullptr);
    void DisplayMemo_001(const TExpressTrack* ATrack);
    void DisplayMemo_002(const TExpressTrack*) { }
    // Both show their hint and give false.
    bool Sub_CopyToClipboard_All();
    bool Sub_CopyToClipboard_Selected();

    QPlainTextEdit* Memo1 = nullptr;
};

class TFormExpressTrack : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormExpressTrack(QWidget* AOwner = nullptr);

    TFrameExpressTrackListView* frmList = nullptr;
    TFrameExpressTrackMemo* frmMemo = nullptr;
    TFrameGeneralMenuTree* frmLeftTree = nullptr;
    QMenu* PopupMenu_Left = nullptr;
    QAction* ActionEvent_AfterSelect = nullptr;
    QAction* mnuToday = nullptr;
    QToolButton* btnSearch = nullptr;
    QToolButton* btnRefresh = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnRePrint = nullptr;
    QToolButton* btnInputExpressNo = nullptr;
    QToolButton* btnExport = nullptr;
    QToolButton* btnBatch = nullptr;
    QToolButton* btnRemark = nullptr;

    // The range of a period item; false when nothing is to be loaded.
    void RunPeriod(int ARangeType);
    void RunOtherPeriod();

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QFrame* FUpper = nullptr;
    QFrame* FLower = nullptr;
};

class TFormExpressTrack_UI {
public:
    TFormExpressTrack_UI() = delete;
    static bool Show(QWidget* AOwner);
    // The "快递单打印记录" / "查看打印记录" entries.
    static void RegisterOpener();
};
