#pragma once
// Copying records between datasets, as restoring data from an older data
// file into a fresh one does: field values go from one record into another
// where they differ, source records whose key the destination lacks are
// appended, destination records whose key the source holds are replaced.
//
// Fields are matched by name (case-insensitive); calculated and lookup
// fields are never written. A field filter "[Name][Qty]" limits the copy to
// the fields it names (case-insensitive); an empty filter copies all.

#include <QString>

class QWidget;
class TDataSet;
class TStrings;

class TxDataSetRecord final {
public:
    TxDataSetRecord() = delete;

    // Puts ADest in edit state (an insert stays an insert), gives each
    // filtered destination field the value of its source namesake where
    // they differ, then posts when anything changed and cancels otherwise.
    // A refused edit, value or post gives false with the reason in
    // AErrorMessage (the destination is left editing for the caller).
    static bool ReplaceFieldsData(
        TDataSet& ASource, TDataSet& ADest, const QString& ADataFields, QString& AErrorMessage);
    static bool ReplaceFieldsData(TDataSet& ASource, TDataSet& ADest, const QString& ADataFields);
    // ADest editing or inserting: every field with a namesake takes the
    // source value where they differ; no post. False when ADest is not
    // editing or a value is refused.
    static bool CopyOneRecord_Editing(TDataSet& ASource, TDataSet& ADest);
    // Append, copy, post; a refused step cancels the new record and gives false.
    static bool CopyOneRecord_AppendNewRecord(TDataSet& ASource, TDataSet& ADest);
};

class TxDataSet final {
public:
    TxDataSet() = delete;

    // Appends every source record whose key value the destination lacks
    // (every record without a key name). The count of records added: an
    // append that changed nothing is dropped and not counted. Progress texts
    // go to AControl, one line per failed record to AErrorList (both
    // optional). 0 unless both datasets are open and hold the key field.
    static int CopyNewRecords(TDataSet& ASource, TDataSet& ADest, const QString& ATableName,
        const QString& AKeyFieldName, const QString& ADataFields, QWidget* AControl, TStrings* AErrorList,
        const QString& AActionText);
    // The destination records whose key the source holds take the source's
    // values (ReplaceFieldsData). The count of records done; 0 without a key name.
    static int ReplaceOldRecords(TDataSet& ASource, TDataSet& ADest, const QString& ATableName,
        const QString& AKeyFieldName, const QString& ADataFields, QWidget* AControl, TStrings* AErrorList,
        const QString& AActionText);
    // Every ADest record with a key above 0 that ASource holds takes the
    // values of AFieldNames (a filter as above) from ASource: the values go
    // into ADest. Failures add "恢复 <table> 时出现异常，<reason>" to
    // AErrorList. False unless both are open and hold the key field.
    static bool ReplaceExistRecords(TDataSet& ADest, TDataSet& ASource, const QString& ATableName,
        const QString& AKeyFieldName, const QString& AFieldNames, TStrings* AErrorList);
};
