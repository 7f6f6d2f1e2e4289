#pragma once
// The address book's screens: the list that finds and picks a sender or a
// receiver (TDlgExpressAddressList), the entry dialog that adds or modifies
// one entry (TDlgExpressAddressInfo) and the copy dialog with three text
// layouts of one address (TDlgCopyAddressRecord).
//
// The list is a plain model/view table over faces that point at entries of
// the global book; rows are drawn on demand, so 100,000 entries stay fast.

#include "address/AddressRecord.h"
#include "ui/BaseDlgOKCancel.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QIcon>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class TExpressAddress;

// One row of the list: an entry of the global book (not owned) and a tick.
struct TMyFace {
    TExpressAddress* FAddress = nullptr;
    bool IsChecked = false;
};

class TMyFaceList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colTick, colName, colAddress, colPhone, colPostCode, colPrinted, colRemark, colCount };
    explicit TMyFaceList(QObject* AParent = nullptr);

    void SetIsSender(bool AIsSender);
    int Count() const { return int(FFaces.size()); }
    TMyFace& Items(int AIndex) { return FFaces.at(size_t(AIndex)); }
    int CheckedCount() const;
    // Faces of the book's entries of one side that the key finds (entry
    // search, group name or remark), sorted by name or by print time (newest first).
    void Build(const QString& AKey, bool ASortByName);
    void Append(TExpressAddress* AEntry);
    void RemoveAt(int AIndex);
    void SetAllChecked(int AMode); // 0 untick, 1 tick, 2 invert
    void ToggleChecked(int AIndex);
    int IndexOfEntry(const TExpressAddress* AEntry) const;
    void Repaint();

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

    // The print time as the list shows it: empty on or before 2000-01-01.
    static QString PrintedTimeText(double ADateTime);

private:
    std::vector<TMyFace> FFaces;
    bool FIsSender = false;
};

class TDlgExpressAddressList : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgExpressAddressList(QWidget* AOwner = nullptr);

    QLabel* lblKey = nullptr;
    QLabel* ImageHeader = nullptr;
    QComboBox* cboKey = nullptr;
    QPushButton* btnSearch = nullptr;
    QRadioButton* rbSortByName = nullptr;
    QRadioButton* rbSortByPrintedDateTime = nullptr;
    QTableView* lvMain = nullptr;
    QPushButton* btnBatch = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnImportExport = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QAction* popImport = nullptr;
    QMenu* PopupMenu_Batch = nullptr;
    QAction* popDeleteCheckedAddress = nullptr;
    QAction* popDeleteAllAddress = nullptr;
    QTimer* tmrMakeVisible = nullptr;
    QTimer* TimerDelayRepaint = nullptr;
    TMyFaceList* FFaceList = nullptr;

    void Init_IsSender(bool AIsSender);
    bool IsSender() const { return FIsSender; }
    int SelectedIndex() const;
    TMyFace* SelectedFace();
    TExpressAddress* SelectedAddress();
    TAddressRecord SelectedAddressRecord();
    void SetSelectedAddressRecord(const TAddressRecord& AValue);
    void SelectRow(int ARow);

    void RefreshRows();
    void Action_AddRecord();
    void Action_ModifyRecord();
    void Action_DeleteRecord(); // unchecked: a refusal the function tells the user itself
    void Action_CopyToClipboard();
    void Action_ImportFromExcel();
    void DeleteChecked();
    void DeleteAll();
    void DelayRepaint();

protected:
    bool CheckAndSave() override;
    void FormShow() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void UpdateCaption();
    // A click on a row's tick, or Space on the row.
    void ToggleTick(int ARow);
    void DeleteRows(bool ACheckedOnly); // unchecked: a refusal the function tells the user itself
    bool FIsSender = false;
};

class TDlgExpressAddressList_UI {
public:
    // Reloads the book, shows the side's entries with AOldAddress selected;
    // true with the chosen entry's address in ANewAddress.
    static bool Show(
        QWidget* AOwner, bool AIsSender, const TAddressRecord& AOldAddress, TAddressRecord& ANewAddress);
};

class TDlgExpressAddressInfo : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgExpressAddressInfo(QWidget* AOwner = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditCompanyName = nullptr;
    QLineEdit* EditDetailedAddress = nullptr;
    QLineEdit* EditPhoneMobileNo = nullptr;
    QLineEdit* EditPostCode = nullptr;
    QPushButton* btnPasteSender = nullptr;
    QPushButton* btnCopySender = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lblCharCount = nullptr;

    static constexpr int MaxRemarkLength = 500;

    void Init_ForAdd(bool AIsSender);
    bool Init_ForModify(int AAddressID);
    TAddressRecord AddressRecord() const;
    void SetAddressRecord(const TAddressRecord& AValue);
    int NewAddressID() const { return FNewAddressID; }
    void UpdateCharCount();

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void SetTitles(bool AIsSender, bool AModify);
    [[nodiscard]] bool Save_ForAdd();
    [[nodiscard]] bool Save_ForModify();
    bool FIsSender = true;
    int FModifyingAddressID = 0;
    int FNewAddressID = 0;
    // The remark as the memo showed it on opening: the memo turns CR LF and
    // no-break spaces into its own, and an untouched remark keeps the stored text.
    QString FShownRemark;
};

class TDlgExpressAddressInfo_UI {
public:
    static int Show_ForAdd(QWidget* AOwner, bool AIsSender);
    static bool Show_ForModify(QWidget* AOwner, int AAddressID);
};

class TDlgCopyAddressRecord : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgCopyAddressRecord(QWidget* AOwner = nullptr);
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPushButton* btnCopy1 = nullptr;
    QPushButton* btnCopy2 = nullptr;
    QPushButton* btnCopy3 = nullptr;

    void Init_(const TAddressRecord& ARecord);
    // The one-line layout: values joined by "，" from the first non-empty one.
    static QString OneLineText(const TAddressRecord& ARecord);

private:
    void CopyMemo(QPlainTextEdit* AMemo);
};

class TDlgCopyAddressRecord_UI {
public:
    static bool Show(QWidget* AOwner, const TAddressRecord& ARecord);
};
