#pragma once
// The quotation ("报价单") and return ("退货单") dialogs: the customer
// snapshot and header above, the goods-line editor below, the money, the
// print remark (and for returns the salesman) and the internal remark in
// pages at the bottom. Saving stores the master row and its lines in one
// transaction (TJxcQuotationEdit, TJxcReturnEdit) and reloads the document
// so that it can be saved again. Neither moves stock or money.
//
// Printing and the export belong to other screens: reached through
// TJxcQuotationReturnHooks; unset, the command says it is not installed.

#include "inventory/documents/model/JxcReturn.h"
#include "inventory/model/JxcQuotation.h"
#include "ui/BaseDlgOKCancel.h"

#include <functional>
#include <memory>

class TJxcDataSetChangeWatcher;

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDataSet;
class TJxcFrameDetailEditor;

struct TJxcQuotationReturnHooks {
    std::function<void(QWidget* AOwner, int AQuotationID)> PrintQuotation;
    std::function<void(QWidget* AOwner, int AReturnID)> PrintReturn;
    // The master row and the lines as they are in the dialog.
    std::function<void(QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail)> ExportQuotation;
    std::function<void(QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail)> ExportReturn;
};
TJxcQuotationReturnHooks& JxcQuotationReturnHooks();

// What the two dialogs share; the document itself is the subclass's.
class TJxcDlgCustomerDocument : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    ~TJxcDlgCustomerDocument() override;

    QLineEdit* EditFriendName = nullptr; // "客户名称"
    QToolButton* btnSelectFriendSmall = nullptr;
    QLineEdit* EditContactName = nullptr; // "联 系 人"
    QLineEdit* EditAddress = nullptr; // "详细地址"
    QLineEdit* EditPhoneNumbers = nullptr; // "联系电话"
    QLineEdit* EditIDString = nullptr; // "报价单号" / "退货单号"
    QDateEdit* DBDateTimePicker1 = nullptr; // "报价时间" / "退货日期"
    QComboBox* cboTransactionMode = nullptr; // "交易方式" / "退货方式"
    QComboBox* cboLogisticsName = nullptr; // "物流公司"
    QTabWidget* PageControlSummary = nullptr;
    QLineEdit* EditGoodsMoney = nullptr; // "商品金额" / "退货金额"
    QComboBox* cboRemarkForPrint = nullptr; // "打印备注"
    QComboBox* cboBusinessEmpName = nullptr; // "业务员" (returns only)
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注"
    QToolButton* btnSelectFriend = nullptr; // "选择客户"
    QToolButton* btnNewFriend = nullptr; // "新建客户"
    QToolButton* btnPaste = nullptr; // "粘贴" (quotations only)
    QToolButton* btnModifyFriend = nullptr; // "修改"
    QToolButton* btnSort = nullptr; // "排序" (quotations only)
    QToolButton* btnSave = nullptr; // "保存报价单" / "保存退货单"
    QToolButton* btnPrint = nullptr; // "打印报价单" / "打印退货单"
    QToolButton* btnMore = nullptr; // "更多功能..."
    TJxcFrameDetailEditor* frmDetail = nullptr;

    int ModifyingID() const { return FModifyingID; }
    bool Result_IsSaved() const { return FResult_IsSaved; }
    // False (dialog open, reason shown) when nothing was stored.
    [[nodiscard]] bool Sub_Save();
    bool DisplayFriendInfo_ByFriendID(int AFriendID);
    TDataSet* DataSetMaster() const { return m_master.get(); }

protected:
    struct TTexts {
        const char* Name; // object name
        QString Module; // "报价单"
        QString Number; // "报价单号"
        QString Date; // "报价时间"
        QString Mode; // "交易方式"
        QString Money; // "商品金额"
    };
    TJxcDlgCustomerDocument(QWidget* AOwner, const TTexts& ATexts, TJxcFrameDetailEditor* AEditor);

    [[nodiscard]] bool CheckAndSave() override;
    void FormActivate() override;

    // The subclass's document.
    [[nodiscard]] virtual bool SaveDocument(QString& AError) = 0;
    virtual bool Reload(int AID) = 0;
    virtual bool ApplyFriend(int AFriendID) = 0;
    virtual int DocFriendID() const = 0;
    virtual void ShowDocument() = 0;
    virtual void ReadControls() = 0;
    virtual void Print() = 0;
    virtual void Export() = 0;

    // The shared fields between the document and the controls.
    template <class TDoc> void ShowCommon(const TDoc& ADoc, const QString& AIDString);
    template <class TDoc> void ReadCommon(TDoc& ADoc) const;

    int FModifyingID = 0;
    bool FResult_IsSaved = false;
    TTexts FTexts;

private:
    void Build();
    void SumsChanged();
    void PickFriend();
    void NewFriend();
    void ModifyFriend();

    std::unique_ptr<TDataSet> m_master;
    std::unique_ptr<TJxcDataSetChangeWatcher> m_observer;
    bool m_showing = false;
};

class TJxcDlgQuotation : public TJxcDlgCustomerDocument {
    Q_OBJECT
public:
    explicit TJxcDlgQuotation(QWidget* AOwner = nullptr);
    bool Init_ForAdd(int AFriendID);
    bool Init_ForModify(int AQuotationID);
    const TJxcQuotation& Quotation() const { return FQuotation; }

protected:
    [[nodiscard]] bool SaveDocument(QString& AError) override;
    bool Reload(int AID) override { return Init_ForModify(AID); }
    bool ApplyFriend(int AFriendID) override;
    int DocFriendID() const override { return FQuotation.FriendID; }
    void ShowDocument() override;
    void ReadControls() override;
    void Print() override;
    void Export() override;

private:
    TJxcQuotation FQuotation;
};

class TJxcDlgReturn : public TJxcDlgCustomerDocument {
    Q_OBJECT
public:
    explicit TJxcDlgReturn(QWidget* AOwner = nullptr);
    bool Init_ForAdd(int AFriendID);
    bool Init_ForModify(int AReturnID);
    const TJxcReturn& Return() const { return FReturn; }

protected:
    [[nodiscard]] bool SaveDocument(QString& AError) override;
    bool Reload(int AID) override { return Init_ForModify(AID); }
    bool ApplyFriend(int AFriendID) override;
    int DocFriendID() const override { return FReturn.FriendID; }
    void ShowDocument() override;
    void ReadControls() override;
    void Print() override;
    void Export() override;

private:
    TJxcReturn FReturn;
};

class TJxcDlgQuotation_UI {
public:
    TJxcDlgQuotation_UI() = delete;
    // The key of the last save of the showing (also after Cancel), else 0.
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    // Saved at least once; false without showing when it does not exist.
    static bool Show_ForModify(QWidget* AOwner, int AQuotationID);
    static bool Show_ForModify_ForDetail(QWidget* AOwner, int AQuotationID, int ADetailID);
};

class TJxcDlgReturn_UI {
public:
    TJxcDlgReturn_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    static bool Show_ForModify(QWidget* AOwner, int AReturnID);
    static bool Show_ForModify_ForDetail(QWidget* AOwner, int AReturnID, int ADetailID);
};
