#pragma once
// The free-format batch module's two frames: the batch address table (an
// editable grid over the in-memory table, kept in a file between runs) and
// the field tree whose check marks choose the optional fields shown and
// printed. The rules live in bill/printing/model/ExpressBatch.h.

#include "address/AddressRecord.h"
#include "data/DataSet.h"

#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

class TDBGridEh;

class TBaseFrameExpressP2Grid : public QWidget {
    Q_OBJECT
public:
    explicit TBaseFrameExpressP2Grid(QWidget* AParent = nullptr);
    ~TBaseFrameExpressP2Grid() override;

    TDataSet* FDataSet = nullptr;
    TDBGridEh* Grid = nullptr;
    int FNextID = 1;

    // Loads the table file (an unreadable one is kept as .bak, with a warning).
    void Sub_LoadDataSetFromFile();
    [[nodiscard]] bool SaveDataSetToFile();
    // Empties the table (IDs go on from FNextID).
    void Sub_CreateEmptyDataSet();
    void TransFieldsTitle();
    void HideExtendColumns_ByNames(const QString& ANames);
    void ShowExtendColumns_ByNames(const QString& ANames);
    void SetFilter(const QString& AFieldName, const QString& AValue);
    void ClearFilter();
    QStringList GetGroup1Strings();
    TAddressRecord ReceiverAddressRecord() const;
    void SetReceiverAddressRecord(const TAddressRecord& ARecord);

    void Sub_AddRecord_Manual();
    void Sub_AddRecord_Paste();
    void Sub_DeleteAllRecords();
    void Sub_AdjustFieldsWidth();
    void Sub_Export();

    std::function<void()> OnDblClick;

private:
    std::unique_ptr<TDataSet> m_table;
};

class TBaseFrameExpressP2TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBaseFrameExpressP2TreeView(QWidget* AParent = nullptr);

    void BuildFieldsTree();
    // "[GoodsContent],[OrderNo]" of the checked (unchecked) field nodes, in tree order.
    QString CheckedFieldsName() const;
    void SetCheckedFieldsName(const QString& AValue);
    QString GetUnCheckedFieldsName() const;
    void LoadCheckedFieldsName_FromIni();
    // False when the file could not be written.
    [[nodiscard]] bool SaveCheckedFieldsName_ToIni() const;
    // Whether a node's field is checked.
    bool IsChecked(QTreeWidgetItem* AItem) const;

    // A click or Space on a field's node: toggles its tick and stores the ticks.
    void ToggleByUser(QTreeWidgetItem* AItem);
    // After a click or Space toggled a node; the marks are stored by then.
    std::function<void()> OnChecked;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QString FieldsName(bool AChecked) const;
    void SetChecked(QTreeWidgetItem* AItem, bool AChecked);
};
