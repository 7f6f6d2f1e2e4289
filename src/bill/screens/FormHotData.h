#pragma once
// "数据维护": the remembered values of one field of one bill kind
// (t_Hot_Data) that the waybill screens offer as suggestions — add, change,
// delete one or all. The openers return whether anything changed, so the
// caller reloads its suggestions.

#include "bill/model/HotDataEntry.h"
#include "ui/BaseFormSizable.h"

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TDBGridEh;
class TDataSet;

class TFormHotData : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TFormHotData(QWidget* AOwner = nullptr);
    ~TFormHotData() override;

    bool Init_(int ABillID, const QString& AInnerName, const QString& AChsName);
    bool IsChanged = false;

    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnDeleteAllClick();

    // The values shown, in grid order.
    QStringList Values() const;

    QToolButton* btnDelete = nullptr;
    QToolButton* btnDeleteAll = nullptr;
    QToolButton* btnAdd = nullptr;
    QToolButton* btnModify = nullptr;
    TDBGridEh* Grid1 = nullptr;
    QLabel* lblNote = nullptr;

private:
    void Reload(int AKeepHotID = 0);
    int CurrentHotID() const;
    QString CurrentValue() const;
    // Asks for AValue with the input box until AStore takes it or the user
    // gives up; true when it was stored.
    bool Ask(const QString& ACaption, QString& AValue,
        const std::function<THotDataEntry::TResult(QString&)>& AStore);

    int FBillID = 0;
    QString FInnerName;
    QString FChsName;
    std::unique_ptr<TDataSet> FDataSet;
};

class TFormHotData_UI {
public:
    TFormHotData_UI() = delete;
    static bool Show_Express_GoodsName(QWidget* AOwner);
    static bool Show_Ewb_GoodsName(QWidget* AOwner);
    static bool Show_Ewb_Remark(QWidget* AOwner);
    static bool Show(QWidget* AOwner, int ABillID, const QString& AInnerName, const QString& AChsName);
};
