#pragma once
// The base of every list screen: one dataset shown in Grid1, found through
// the descendant's data source named "DataSource1" (a TDataSetModel whose
// dataset is the list's). The base watches the dataset's events (debounced
// by delay timers), splits the design-time select so the list can open
// empty, and gives every list the same tool bar, search bar, check marks,
// current-record getters, refreshes, double and right clicks, dragging
// records out, export and remembered column layout.
//
// A descendant builds its components in its constructor (the dataset, the
// "DataSource1" model, optional "DataSetTranslator1", menus, actions) and
// calls AfterConstruction() as the last step of its constructor; a class
// derived from that one again does not call it a second time.

#include "ui/DataFrameBase.h"
#include "ui/GridLayout.h"
#include "ui/GridMenus.h"

#include "data/DataSet.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <stdexcept>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TDBGridEh;
class TColumnEh;
class TEventDelayTimer;
class TIntegerWithCountList;
class TStringWithCountList;
class TBaseFrameDataGrid_Observer;

// Construction failed: the descendant's data source is missing or unbound.
class EListFrameError : public std::runtime_error {
public:
    explicit EListFrameError(const QString& AMessage)
        : std::runtime_error(AMessage.toStdString())
        , Message(AMessage)
    {
    }
    QString Message;
};

struct TMouseDownInfoForDrag {
    qint32 X = 0;
    qint32 Y = 0;
    quint32 TickCount = 0;
};

class TBaseFrameDataGrid : public TBaseFrameDataControl {
    Q_OBJECT
public:
    explicit TBaseFrameDataGrid(QWidget* AParent = nullptr);
    ~TBaseFrameDataGrid() override;

    // --- controls ---
    QToolButton* btnBaseRefresh = nullptr;
    QToolButton* btnBaseTools = nullptr;
    QToolButton* btnBaseSearch = nullptr;
    QToolButton* btnBaseBusinessRecords = nullptr;
    QToolButton* btnBaseClose = nullptr;
    TDBGridEh* Grid1 = nullptr;
    QFrame* pnlSearch = nullptr;
    QLabel* lblKeywords = nullptr;
    QFrame* pnlSearchComboBox = nullptr;
    QComboBox* cboKey = nullptr;
    QPushButton* btnSearchOK = nullptr;
    QPushButton* btnSearchCancel = nullptr;

    // --- fields ---
    bool FAllowDoubleClick = true;
    bool FAllowRightMenu = true;
    bool FAllowDragOut = false;
    TMouseDownInfoForDrag FMouseDownInfoForDrag;
    QString FOriginalOrdersText;
    QString FOriginalWidthsText;
    QString FLastOrdersText;
    QString FLastWidthsText;
    TDesignTimeSQL FDesignTimeSQL;
    QString F_TableName;
    QString F_KeyFieldName;
    TLastWhere FLastWhere;
    TBookmark FBookMark;
    std::unique_ptr<TCachedMenuItemList> FCachedMenuItemList;
    std::unique_ptr<TDBGridRowAlternation> FRowAlternation;
    TEventDelayTimer* FAfterScrollTimer = nullptr;
    TEventDelayTimer* FLoopCheckTimer = nullptr;
    TEventDelayTimer* FLoopPostTimer = nullptr;
    TEventDelayTimer* FLoopDeleteTimer = nullptr;
    QPointer<QObject> FDoubleClickTarget; // an action or a button
    QPointer<QAction> FAction_DisplayRecordCount;
    TDataSet* FDataSet = nullptr;
    QString FExportXlsModuleName;

    // The steps of construction that need the descendant's components.
    void AfterConstruction();

    // --- properties ---
    bool AllowComfortWidths() const { return FAllowComfortWidths; }
    void SetAllowComfortWidths(bool AValue);
    int CurrentKeyID() const;
    int CurrentKeyID_Virtual() const override { return CurrentKeyID(); }
    bool CurrentIsChecked() const;
    void SetCurrentIsChecked(bool AValue);
    bool RecNoVisible() const;
    void SetRecNoVisible(bool AValue);
    QString FilterString() const;
    void SetFilterString(const QString& AValue);
    int LastWhereFriendID_Or_CurrentFriendID() const;
    int LastWhereGroupID_Or_CurrentGroupID() const;

    // --- current-record getters (defaults on a closed or empty list) ---
    int CurrentIntegerOf(const QString& AFieldName) const;
    QString CurrentTextOf(const QString& AFieldName) const;
    int CurrentFriendID() const { return CurrentIntegerOf(QStringLiteral("FriendID")); }
    int CurrentGroupID() const { return CurrentIntegerOf(QStringLiteral("GroupID")); }
    int CurrentSalesID() const { return CurrentIntegerOf(QStringLiteral("SalesID")); }
    int CurrentPurchaseID() const { return CurrentIntegerOf(QStringLiteral("PurchaseID")); }
    int CurrentDetailID() const { return CurrentIntegerOf(QStringLiteral("DetailID")); }
    int CurrentSalesDetailID() const { return CurrentIntegerOf(QStringLiteral("SalesDetailID")); }
    int CurrentQuotationID() const { return CurrentIntegerOf(QStringLiteral("QuotationID")); }
    int CurrentProductionID() const { return CurrentIntegerOf(QStringLiteral("ProductionID")); }
    int CurrentGoodsID() const { return CurrentIntegerOf(QStringLiteral("GoodsID")); }
    int CurrentChangeID() const { return CurrentIntegerOf(QStringLiteral("ChangeID")); }
    int CurrentInID() const { return CurrentIntegerOf(QStringLiteral("InID")); }
    int CurrentOutID() const { return CurrentIntegerOf(QStringLiteral("OutID")); }
    int CurrentInOutID() const { return CurrentIntegerOf(QStringLiteral("InOutID")); }
    int CurrentArticleID() const { return CurrentIntegerOf(QStringLiteral("ArticleID")); }
    int CurrentTrackID() const { return CurrentIntegerOf(QStringLiteral("TrackID")); }
    int CurrentLogID() const { return CurrentIntegerOf(QStringLiteral("LogID")); }
    int CurrentInvoiceID() const { return CurrentIntegerOf(QStringLiteral("InvoiceID")); }
    int CurrentReturnID() const { return CurrentIntegerOf(QStringLiteral("ReturnID")); }
    double CurrentPrice() const;
    QString CurrentSalesMan() const { return CurrentTextOf(QStringLiteral("Salesman")); }
    QString CurrentAccountName() const { return CurrentTextOf(QStringLiteral("AccountName")); }
    QString CurrentReason() const { return CurrentTextOf(QStringLiteral("Reason")); }
    QString CurrentFriendName() const;
    QString CurrentGoodsName() const;
    QString CurrentGoodsNameAndSpecs() const;
    QString CurrentSalesIDString() const;
    QString CurrentPurchaseIDString() const;
    QString CurrentProductionIDString() const;
    QString CurrentGroupName() const;
    QString CurrentGroupFullName() const;

    // What the inventory data model knows about the current record (names
    // from its caches, display numbers of orders): it installs a provider
    // of (frame, what) -> text, what being "FriendName", "GoodsName",
    // "GoodsNameAndSpecs", "SalesIDString", "PurchaseIDString",
    // "ProductionIDString", "GroupName" or "GroupFullName". Without one the
    // texts come from the record's own columns.
    using TTextProvider = std::function<QString(const TBaseFrameDataGrid* AFrame, const QString& AWhat)>;
    static void SetModelTextProvider(TTextProvider AProvider);
    // Run on every list grid once its columns are built: the inventory side
    // hides the goods fields the shop does not use.
    static void SetColumnsHook(std::function<void(TDBGridEh* AGrid)> AHook);
    static bool HasColumnsHook();
    // Whether a group exists (the group cache); without one any positive ID does.
    static void SetGroupExistsTest(std::function<bool(int AGroupID)> ATest);

    // --- refresh and positioning ---
    // The user's refresh: the list again after a search, else the same rows re-read.
    void RefreshAllRecords_Manual();
    // Rows of a search now stand in the list: AShowList shows the list as it
    // was, once, on the search panel's 取消 or the user's refresh. Any other
    // load forgets it (ForgetSearchShown).
    void MarkSearchShown(std::function<void()> AShowList);
    void ForgetSearchShown() { FShowListAfterSearch = nullptr; }
    // A list loaded other than by a search: AReload loads it so again, after
    // the searches that follow it.
    void RememberListLoad(std::function<void()> AReload);
    // Loads the hits of a search; the list remembered before it comes back
    // on 取消 or the user's refresh.
    bool LoadSearchHits(const std::function<bool()>& ALoadHits);
    void RefreshAllRecords_Silent();
    void ReopenDataSet_First();
    void ReopenDataSet_Last();
    void ReopenDataSet_HoldOld();
    void ReopenDataSet_LocateNew(int ANewID);
    int GetCurrentKeyID_InGrid() const { return CurrentKeyID(); }
    void CloseDataSetAndDelay100ms();
    bool LoadRecords_NoRecord();
    void DisableControlAndSaveBookMark();
    void EnableControlAndGoToBookMark();
    bool Check_IsNoRecords();
    void ClearFilter();
    void ReFilter();
    void ClearLastWhere();
    void ClearLastWhereAndTextColor();
    void ClearSortMarker();

    // --- check marks ("Calc_Checked") ---
    int Chk_GetCheckedRecordCount();
    double Chk_GetCheckedSumValue(const QString& AFieldName);
    void Chk_SetCheckState(bool AChecked);
    void Chk_CheckAll() { Chk_SetCheckState(true); }
    void Chk_Clear() { Chk_SetCheckState(false); }
    void Chk_Reverse();
    void Chk_SetChecked_IfSameText(const QString& AFieldName, const QString& AValue);
    void Chk_SetChecked_IfSameValue(const QString& AFieldName, int AValue);

    // --- columns and fields ---
    void HideColumns(const QString& AFieldNames);
    void HideFooter();
    void HideIndicator();
    void SetColumnTextColor_Red(const QString& AFieldNames);
    void SetColumnTextColor_Blue(const QString& AFieldNames);
    void SetColumnFontColor_Red(const QString& AFieldName);
    void SetColumnTextAndTitleColor_Blue(const QString& AFieldName);
    void ReOrderFields_ByText(const QString& AText);
    int GuessFriendKind3() const;
    bool FilterRecord_ByFieldText(
        TDataSet& ADataSet, const QString& AFieldName, const QString& AKeywords) const;
    bool PickIntegerWithCountList(const QString& AFieldName, TIntegerWithCountList* AList);
    std::unique_ptr<TIntegerWithCountList> PickIntegerWithCountList_ReturnList(const QString& AFieldName);
    bool PickStringWithCountList(const QString& AFieldName, TStringWithCountList* AList);
    std::unique_ptr<TStringWithCountList> PickStringWithCountList_ReturnList(const QString& AFieldName);

    // --- layout ---
    QString GridKey() const;
    // Columns again from the dataset's fields (a list whose fields were
    // defined after construction).
    void RebuildGridColumns();
    void ResetGrid_OrdersAndWidths();
    // The stored orders and widths are read and applied at the first show;
    // what differs from the design is saved at destruction.
    void ReadColumnLayout();
    void SaveColumnLayout(); // unchecked: a window's place

    // --- commands ---
    bool DeleteCurrentRecord_AfterConfirm(const QString& AFieldName);
    [[nodiscard]] virtual bool DB_ChangeGroupID_AfterDrag(int ANewGroupID);
    bool Sub_ExportToFile();
    bool Sub_ExportToFile_ByModuleName(const QString& AModuleName);
    void DisableDoubleClick();

    // --- handlers ---
    void btnBaseRefreshClick();
    void btnBaseSearchClick();
    void btnSearchCancelClick();
    void btnBaseToolsClick();
    void btnBaseBusinessRecordsClick();
    void btnBaseCloseClick();
    // Only with the mouse over the data cells.
    void Grid1DblClick();
    // What a double-click on a record runs.
    void RunDoubleClick();
    void Grid1TitleBtnClick(TColumnEh* AColumn);
    // The right menu's texts, refreshed for the current record.
    void PopupMenuRightPopup(QMenu* AMenu);
    // The placeholder values of the current record.
    TMenuValueList CurrentMenuValues() const;
    // The right button was released over the grid: the right menu at the cursor.
    void ShowRightMenu();
    // The drag threshold: more than 5 px across or at least 6 px down
    // within 2000 ms of the press.
    static bool IsDragStart(int ADx, int ADy, quint32 AElapsedMs);

signals:
    // Records are being dragged out (the group tree takes them).
    void DragOutStarted();

protected:
    // A descendant shows, hides and reorders fields here (after the translator).
    virtual void AdjustFields_Show_Hide_ReOrder() { }
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    bool ShowListAfterSearch();
    std::function<void()> FShowListAfterSearch;
    std::function<void()> FListReload;
    void InstallDataSetEvents();
    void AfterDataSetChange(bool ARecordCountAction, bool AClearColours);
    void BuildColumns();
    // Titles, widths, formats and order of the fields from the program's
    // field-title dictionary, when it has an entry for this list.
    void ApplyFieldTitles();
    void PresentColumns();
    void ToggleCheckedOfCurrent();
    QSet<int> TickedKeys() const;
    void RestoreTicks(const QSet<int>& AKeys);
    void ForClone(const std::function<void(TDataSet&)>& AStep);
    bool ModelText(const QString& AWhat, QString& AText) const;

    std::unique_ptr<TBaseFrameDataGrid_Observer> m_observer;
    bool FAllowComfortWidths = true;
    QString m_gridKey;
    bool m_constructed = false;
    bool m_searchHiddenForNoHandler = false; // 查找 hidden until a search is connected
    bool m_layoutRead = false;
    bool m_doubleClickDisabled = false;
    bool m_leftDown = false;
};
