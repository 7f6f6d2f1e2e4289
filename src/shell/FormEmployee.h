#pragma once
// The employee list window ("用户列表"): a list and a detail panel that
// replace each other in the same window (TBaseFormEdit), and the employee
// window built on it.
//
// The list is a snapshot of the table; the detail panel's save writes the
// row through the database object and reloads the list, so the grid never
// holds unsaved rows.

#include "ui/BaseBasicForm.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBGridEh;
class TDataSet;
struct TEmployeePermissonRecord;

class TBaseFormEdit : public TBaseBasicForm {
    Q_OBJECT

public:
    enum TEditMode { emAdd = 0, emModify = 2 };

    explicit TBaseFormEdit(QWidget* AOwner = nullptr);
    ~TBaseFormEdit() override;

    QFrame* layoutList = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    TDBGridEh* DBGridEh1 = nullptr;
    QFrame* layoutDetail = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* SheetEdit = nullptr;

    TDataSet* Query() const { return FQuery.get(); }
    bool IsDetailShown() const;
    TEditMode EditMode() const { return FEditMode; }
    QString ModuleName() const { return FModuleName; }

    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnCancelClick();
    void btnCloseClick();

protected:
    // Call once the descendant has built its controls: the module name
    // (SheetEdit's caption), the first load and the list.
    void FinishCreate(const QString& AModuleName);

    virtual bool Sub_LoadRecords();
    virtual bool Sub_InitDetailPanel();
    // False keeps the detail open; the reason then in FSaveError.
    [[nodiscard]] virtual bool Sub_SaveRecord();
    // The rows the current row may be deleted from; true to ask and delete.
    virtual bool CanDeleteCurrent();
    // False when the database refused: nothing deleted.
    [[nodiscard]] virtual bool DeleteCurrent();

    void ShowList();
    void ShowDetail();
    // Reloads the list and moves to the row with this key value.
    void ReloadAndLocate(const QString& AKeyField, int AKey);

    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

    std::unique_ptr<TDataSet> FQuery;
    TEditMode FEditMode = emModify;
    QString FSaveError;

private:
    QString FModuleName;
    int FRememberedRecNo = 0;
};

class TFormEmployee : public TBaseFormEdit {
    Q_OBJECT

public:
    explicit TFormEmployee(QWidget* AOwner = nullptr);
    ~TFormEmployee() override;

    QLabel* lblUserID = nullptr;
    QLineEdit* DBEditUserID = nullptr;
    QLabel* lblUserName = nullptr;
    QLineEdit* DBEditUserName = nullptr;
    QCheckBox* chkAllowShowCost = nullptr;
    QCheckBox* chkAllowShowPurchase = nullptr;
    QCheckBox* chkAllowShowStat = nullptr;
    QCheckBox* chkAllowShowIncome = nullptr;
    QCheckBox* chkAllowExportExcel = nullptr;
    QCheckBox* chkAllowCorrectGoodsQty = nullptr;
    QCheckBox* chkAllowDeleteOrder = nullptr;
    QCheckBox* chkAllowModifyOrder = nullptr;
    QLabel* lblNewUserPasswordNotice = nullptr;

    TEmployeePermissonRecord PermissionFromBoxes() const;
    void PermissionToBoxes(const TEmployeePermissonRecord& ARecord);

protected:
    bool Sub_LoadRecords() override;
    bool Sub_InitDetailPanel() override;
    [[nodiscard]] bool Sub_SaveRecord() override;
    bool CanDeleteCurrent() override;
    [[nodiscard]] bool DeleteCurrent() override;

private:
    QList<QCheckBox*> Boxes() const;
    int CurrentEmployeeID() const;
};

class TFormEmployee_UI {
public:
    TFormEmployee_UI() = delete;
    // Runs the window modally. The caller reloads the process-wide list.
    static void Show(QWidget* AOwner);
};
