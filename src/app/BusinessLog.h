#pragma once
// The business log: one t_Log row per addition, modification or deletion
// of an inventory record, written by the dialog that saved or deleted it,
// optionally copied into the text log.

#include "data/TableEntities.h"

#include <QString>
#include <QStringList>

class TDataSet;

// One t_Log row.
class TLog : public TEntity_Log {
public:
    // Inserts every column with a new LogID (at least 1); the new LogID,
    // or 0 when nothing was inserted.
    [[nodiscard]] int DB_Insert();
    // False for a missing row (the object is then unchanged).
    bool LoadFromDB_ByLogID(int ALogID);
    // The lines the entry's detail window shows.
    QStringList DetailLines() const;
};

class TLogDataSet {
public:
    TLogDataSet() = delete;
    // Sets the calculated field Calc_ActionText of the current row to
    // ActionName, ObjectIDString and ObjectName joined by blanks, empty ones
    // left out. Nothing happens when the dataset lacks one of the fields.
    static void Calc_ActionText(TDataSet& ADataSet);
};

// What the dialog that saves a record fills.
struct TBusinessLogRecord_Saving {
    int ModifyingID = 0; // key of the modified record, 0 for a new one
    QString ModuleChsName;
    QString OldObjectIDString;
    QString OldObjectName;
    QString OldText;
    QString NewObjectIDString;
    QString NewObjectName;
    QString NewText;

    void Clear();
    bool IsNew() const { return ModifyingID == 0; }
    bool IsOld() const { return ModifyingID > 0; }
    bool IsChanged() const { return OldText != NewText; }
    QString GetShownIDString() const { return IsNew() ? NewObjectIDString : OldObjectIDString; }
    QString GetShownName() const { return IsNew() ? NewObjectName : OldObjectName; }

    // One t_Log row ("新建..." or "修改..." + module name); true when stored.
    [[nodiscard]] bool SaveToDB(const QString& AActionType) const;
    // One entry in today's text log; the writer's result.
    [[nodiscard]] bool SaveToFile() const;
    // What the saving dialogs do after a save: nothing when the text did
    // not change; otherwise SaveToDB, then SaveToFile when the inventory
    // file log is switched on. True when nothing had to be written or the
    // row was stored.
    [[nodiscard]] bool SaveWhenChanged(const QString& AActionType) const;
};

// What the dialog that deletes a record fills.
struct TBusinessLogRecord_Deleting {
    QString ModuleChsName;
    QString OldObjectIDString;
    QString OldObjectName;
    QString OldText;

    [[nodiscard]] bool SaveToDB(const QString& AActionType) const;
    [[nodiscard]] bool SaveToFile() const;
    // SaveToDB, then SaveToFile when the inventory file log is switched on.
    [[nodiscard]] bool Save(const QString& AActionType) const;
};
