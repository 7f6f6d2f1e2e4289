#pragma once
// What the sales and the purchase order dialogs build and do alike: the
// master row the line editor writes its sums into, the tool bar, the
// friend and order header, the pages at the bottom with the remarks for
// oneself, saving, printing and the order's export. The dialog of each
// kind adds its own pages and friend commands; TJxcDlgOrderKind says
// where the two differ.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/KestDateTimeTypes.h"
#include "utils/widgets/KeyboardHelper.h"

#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TDataSet;
class TJxcDataSetChangeWatcher;
class TJxcFrameDetailEditor;
struct TKestBaseEntityInfo;
struct TJxcOrderGridHooks;

struct TJxcDlgOrderKind {
    const char* ObjectName; // "JxcDlgSales"
    const char* OrderName; // "销售单"
    const char* FriendWord; // "客户": "选择客户", "新建客户"
    // The header's captions: the friend, the number, the date.
    const char* FriendCaption; // "销售客户"
    const char* NumberCaption; // "销售单号"
    const char* DateCaption; // "销售时间"
    const char* NumberEditName; // "EditSalesIDString"
    int Height;
    int PagesHeight;
    // The master row: its name, key and number fields and the line sums.
    const char* MasterName;
    const char* KeyField;
    const char* NumberField;
    const char* SumFields; // "GoodsQty,GoodsMoney,..."
    // The panel around the line editor (nullptr: none).
    const char* DetailPanelName;
    const char* MoreMenuName;
    TJxcOrderGridHooks& (*Hooks)();
};

class TJxcDlgOrder : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    ~TJxcDlgOrder() override;

    QLineEdit* EditFriendName = nullptr;
    QToolButton* btnSelectFriendSmall = nullptr;
    QLineEdit* EditAddress = nullptr; // "详细地址"
    QLineEdit* EditPhoneNumbers = nullptr; // "联系电话"
    QLineEdit* EditContactName = nullptr; // "联 系 人"
    QComboBox* cboTransactionMode = nullptr; // "交易方式"
    QComboBox* cboLogisticsName = nullptr; // "物流公司"
    QDateEdit* dtpCreationDateTime = nullptr;
    QToolButton* btnSelectFriend = nullptr; // "选择<friend>"
    QToolButton* btnNewFriend = nullptr; // "新建<friend>"
    QToolButton* btnModifyFriend = nullptr; // "修改"
    QToolButton* btnSave = nullptr; // "保存<order>"
    QToolButton* btnPrintOrder = nullptr; // "打印<order>"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"
    QToolButton* btnMore = nullptr; // "更多功能..."
    QTabWidget* PageControlSummary = nullptr;
    QLineEdit* EditGoodsMoney = nullptr; // " 常规 " "商品金额"
    QComboBox* cboRemarkForPrint = nullptr; // "打印备注"
    QLabel* lblInvoiceState = nullptr;
    QCheckBox* chkNoInvoice = nullptr;
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注"

    // Lines and order saved in one transaction, then the order reloaded.
    [[nodiscard]] bool Sub_Save();
    virtual bool Init_ForModify(int AOrderID, int ADetailID) = 0;
    bool Result_IsSaved() const { return FResult_IsSaved; }
    // The stored order's key (0 before the first save).
    virtual int ModifyingOrderID() const = 0;

    // A new order's dialog: shown when AInit succeeds; its key when saved
    // at least once.
    template <class TDlg> static int ShowNew(QWidget* AOwner, const std::function<bool(TDlg&)>& AInit)
    {
        TDlg dlg(AOwner);
        if (!AInit(dlg))
            return 0;
        // A scan begun while the window was built goes to its scanner box.
        TKeyboardHelper::KeepTypeAhead(&dlg);
        dlg.exec();
        return dlg.Result_IsSaved() ? dlg.ModifyingOrderID() : 0;
    }
    // A stored order's dialog (on its line ADetailID): true when saved.
    template <class TDlg> static bool ShowModify(QObject* ASender, int AOrderID, int ADetailID)
    {
        TDlg dlg(TBySender {ASender});
        if (!dlg.Init_ForModify(AOrderID, ADetailID))
            return false;
        TKeyboardHelper::KeepTypeAhead(&dlg);
        dlg.exec();
        return dlg.Result_IsSaved();
    }

protected:
    TJxcDlgOrder(const TJxcDlgOrderKind& AKind, QWidget* AOwner);
    TJxcDlgOrder(const TJxcDlgOrderKind& AKind, TBySender ASender);

    // A tool button a dialog adds: the one after "新建<friend>" on the left,
    // the one before "更多功能..." on the right.
    struct TExtraButton {
        QToolButton** Button = nullptr;
        const char* Name = nullptr;
        const char* Caption = nullptr;
    };
    // The master row, the tool bar and the header (its number edit
    // returned); then the line editor (AEditor without a parent yet) and
    // the pages.
    QLineEdit* BuildTop(TExtraButton ALeft, TExtraButton ARight);
    void AddDetailEditor(TJxcFrameDetailEditor* AEditor);
    std::pair<QWidget*, QGridLayout*> AddPage(const QString& ACaption);
    // "内部备注", as long as its column.
    void AddRemarkPage();
    // The pages placed, saving, printing and the export wired, the master
    // row watched.
    void FinishBuild(int ACurrentPage);

    // A new order already made (AMade; false: nothing shown) titled
    // ATitle, shown over no lines; AImport then brings copied lines.
    bool InitNew(const QString& ATitle, bool AMade, const std::function<bool()>& AImport = {});
    // What both orders read alike from the dialog: the print and own
    // remarks, the invoice tick and the picked day.
    template <class TOrder> void ReadCommonControls(TOrder& AOrder) const
    {
        AOrder.RemarkForPrint = RemarkForPrintText();
        AOrder.RemarkForSelf = RemarkForSelfText();
        AOrder.IsNoInvoiceRequired = NoInvoiceRequired();
        // The order's date is the day picked; the save stores it.
        AOrder.CreationDateTime = PickedDay(AOrder.CreationDateTime);
    }

    virtual void ShowOrder() = 0;
    virtual void ReadControls() = 0;
    virtual void SumsChanged() = 0;
    // Reads the lines and saves the order; false with AError.
    [[nodiscard]] virtual bool SaveOrder(QString& AError) = 0;
    virtual const TKestBaseEntityInfo& Document() const = 0;

    [[nodiscard]] bool CheckAndSave() override;
    void FormActivate() override;

    static constexpr int RemarkForSelfMax = 500;

    const TJxcDlgOrderKind& FKind;
    bool FResult_IsSaved = false;
    std::unique_ptr<TDataSet> m_master;
    std::unique_ptr<TJxcDataSetChangeWatcher> m_observer;
    bool m_showing = false;

private:
    void AddPages();
    QString RemarkForPrintText() const;
    QString RemarkForSelfText() const;
    int NoInvoiceRequired() const;
    TDateTime PickedDay(TDateTime ACreation) const;

    TJxcFrameDetailEditor* FDetail = nullptr;
    QVBoxLayout* FBody = nullptr;
};
