#pragma once
// The ticking toolbar on top of every batch state dialog, sales and
// purchase alike: "全部打勾", "全部取消", "筛选客户"/"筛选供应商" and
// "筛选物流公司" (menus of the listed orders with their counts), and a
// search that shows and ticks the matching rows. It works on the dialog's
// order list ("Calc_Checked" kept per row) and reports every change of the
// ticks through FAction_AfterSearch. The list frame is put into the batch
// form here too: only the track's columns, the tick column first.

#include <QFrame>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;
class TBaseFrameDataGrid;
class TDataSet;
class TFbQuery;

class TJxcFrameOrderState_Batch_Toolbar : public QFrame {
    Q_OBJECT
public:
    explicit TJxcFrameOrderState_Batch_Toolbar(QWidget* AParent = nullptr);
    ~TJxcFrameOrderState_Batch_Toolbar() override;

    QToolButton* btnCheckAll = nullptr; // "全部打勾"
    QToolButton* btnCheckClear = nullptr; // "全部取消"
    QToolButton* btnCheckReverse = nullptr; // "反向打勾" (hidden)
    QToolButton* btnCheckByFriend = nullptr; // "筛选客户" / "筛选供应商"
    QToolButton* btnCheckByLogisticsName = nullptr; // "筛选物流公司"
    QComboBox* cboKey = nullptr;
    QPushButton* btnSearchOK = nullptr; // "查找"
    QPushButton* btnSearchCancel = nullptr; // "取消"
    QMenu* PopupMenuFriends = nullptr;
    QMenu* PopupMenuLogistics = nullptr;

    // After every change of the ticks (the dialog's count and total).
    std::function<void()> FAction_AfterSearch;

    void SetSalesOrPurchase(bool APurchase);
    // The dialog's list: its frame and dataset.
    void SetGrid(TBaseFrameDataGrid* AGrid, TFbQuery* ADataSet);

    // The list frame as the batch dialogs show it: design widths, no
    // double click, no toolbars, right menu or indicator; the list's tick
    // timer reports to FAction_AfterSearch.
    void PrepareListFrame();
    // After a load: only AColumns in their order (the tick column first,
    // titled blank), ARed drawn red, GoodsMoney and ARed (when ARedFormat
    // is given) summed.
    void ShowColumns(const QStringList& AColumns, const QString& ARed, const QString& ARedFormat);

    // The counts of the listed orders per supplier/customer and per
    // logistics company, taken once after the load.
    void Backup_FriendIDList();
    void Backup_LogisticsNameList();

    // --- ticks ---
    void TickShown();
    void ClearAllTicks();
    void FilterByFriendID(int AFriendID); // 0: filter off
    void FilterByLogisticsName(const QString& AName, bool AOn);
    void Search(const QString& AText);
    // The key fields of the ticked rows the list shows, in list order.
    QList<int> CheckedShownIDs(const QString& AKeyField) const;
    // The ticked rows the list shows and the sum of ATotal - ADone over them.
    int CheckedShownCount() const;
    double CheckedShownOpen(const QString& ATotalField, const QString& ADoneField) const;
    // The open money of the ticked rows shown, as a batch records it.
    double CheckedShownOpenMoney(const QString& ATotalField, const QString& ADoneField) const;
    void TicksChanged();

private:
    void FilterAndTick(const std::function<bool(TDataSet&)>& AKeep);
    void PopupFriendMenu();
    void PopupLogisticsMenu();
    void ForShownRows(const std::function<void(TDataSet&)>& AStep) const;

    bool FPurchase = false;
    TBaseFrameDataGrid* frmGrid = nullptr;
    TFbQuery* FDataSet = nullptr;
    QMap<int, int> FFriendIDWithCountList;
    QMap<QString, int> FLogisticWithCountList;
};
