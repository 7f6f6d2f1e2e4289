#pragma once
// The list of express print records: searched, numbered, annotated,
// reprinted, cancelled, exported and deleted. The express-record screen
// shows it with its right-click menu; the waybill dialogs embed it without.

#include "bill/printing/model/ExpressTrack.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/FaceForListItem.h"
#include "utils/widgets/Frame.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TImageList;

// A row of the list: the record stays the list's.
class TFace_Track : public TFaceForListItem {
public:
    explicit TFace_Track(TExpressTrack* ATrack)
        : FTrack(ATrack)
    {
    }
    TExpressTrack* FTrack;
    void Display() override;
};

class TFrameExpressTrackListView : public TFrame {
    Q_OBJECT
public:
    enum TWhereType { wtDateTimeRange, wtKey };
    struct TLastWhere {
        TWhereType WhereType = wtDateTimeRange;
        TDateTime S_DateTime = 0;
        TDateTime E_DateTime = 0;
        QString Keywords;
    };
    enum : int {
        colCheck = 0,
        colRowNo,
        colSender,
        colReceiver,
        colGoods,
        colQty,
        colRemark,
        colTemplate,
        colExpressNo,
        colPrinted,
        colMyRemark,
        colBuyer,
        ColCount
    };

    explicit TFrameExpressTrackListView(QWidget* AParent = nullptr);
    ~TFrameExpressTrackListView() override;

    TExpressTrackList& ExpressTrackList() { return FExpressTrackList; }
    TLastWhere FLastWhere;
    // Search hits stand in the list: 取消 shows the date range again.
    bool FSearchShown = false;
    int FLastExportTemplateID = 0;
    bool FAllowRightMenu = true;

    QTreeWidget* lvMain = nullptr;
    // The list's small pictures: 0 a record, 1 the sender, 2 the receiver.
    TImageList* SmallImages = nullptr;
    QFrame* pnlSearch = nullptr;
    QComboBox* cboKey = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnSearchCancel = nullptr;
    QLabel* pnlReading = nullptr;
    QTimer* Timer10 = nullptr;
    QMenu* PopupMenu_Record = nullptr;
    QMenu* PopupMenu_Batch = nullptr;
    QMenu* PopupMenu_Export = nullptr;
    QMenu* mnuByTemplate = nullptr; // "根据模板打勾"
    QMenu* mnuExportByTemplate = nullptr; // "根据快递模板导出打印记录"

    bool LoadAndDisplay_ByDateRange(TDateTime S_DateTime, TDateTime E_DateTime);
    bool LoadAndDisplay_ByKey(const QString& AKey);
    // The date range loaded last, also after a search.
    bool LoadAndDisplay_ByLastWhere();
    bool LoadAndDisplay_Ewb_Recent(int ACount);
    bool LoadAndDisplay_Ewb_ByDateRange(TDateTime SS, TDateTime EE);
    void DisplayListItems();
    void RefreshItems();
    void RefreshRowNosAndCount();
    void SetColumnsVisible_ForPrintOldEwb();

    bool SearchPanelVisible() const;
    void SetSearchPanelVisible(bool AValue);
    bool ReadingPanelVisible() const;
    void SetReadingPanelVisible(bool AValue);

    TFace_Track* SelectedFace() const;
    TExpressTrack* SelectedTrack() const;
    // The records in list order.
    std::vector<TExpressTrack*> RowTracks() const;

    // The paper record's reprint window; the list is reloaded after it.
    bool Sub_RePrint();
    bool Sub_InputExpressNo();
    bool Sub_InputRemark();
    [[nodiscard]] bool Sub_DeleteSelectedRecord();
    [[nodiscard]] int Batch_ClearExpressNo(bool AIsAll);
    int Batch_DeleteRecords(bool AIsAll);
    void Sub_PopupMenu_Batch(QWidget* Sender);
    void Sub_PopupMenu_Export(QWidget* Sender);

    // Menu handlers.
    void ActionEwb_CancelEwb();
    void ActionSelect_All();
    void ActionSelect_Reverse();
    void ActionSelect_Clear();
    void ActionSelect_ByTemplate(int ATemplateID);
    void ActionBatch_DeleteRecords(bool AIsAll);
    void ActionBatch_ClearExpressNo(bool AIsAll);
    void ActionModifyGoodsContent();
    // Chooses the export scope (0 all, -1 ticked, else a template) and runs the export.
    bool ExportRecords(int AScope);
    // Writes the rows of the current scope with the dialog's chosen format.
    [[nodiscard]] bool WriteExportFile(const QString& AFilePath, class TDlgExcelExport* ADlg);

protected:
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    void ReloadAfterReprint(int ATrackID);
    void ClearListItems();
    void AddFace(TExpressTrack* ATrack);
    void RemoveRow(QTreeWidgetItem* AItem);
    // The distinct templates of the loaded records, Cainiao first.
    std::vector<int> DistinctTemplates() const;
    void RebuildTemplateItems(QMenu* AMenu, const std::function<void(int)>& AHandler);
    void ItemDoubleClicked(QTreeWidgetItem* AItem, int AColumn);
    void ShowCheckedHint();
    // The window's detail of the selected record, shown again after a change.
    void ShowSelectedDetail();

    TExpressTrackList FExpressTrackList;
    QAction* FNoRecordsBatch = nullptr;
    QAction* FNoRecordsExport = nullptr;
    QList<QAction*> FRecordMenuItems;
};
