#pragma once
// A batch that stopped half-way (a crash, the power) may have printed rows
// its sheet does not show as printed. Before a batch runs, the rows about to
// print are compared with today's print records of the template: a receiver
// who already has a printed waybill, or an electronic number obtained for
// it, is named so the shop can skip the row instead of paying twice.

#include "address/AddressRecord.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TExpressBatchDone {
    int Row = 0; // 0-based row of the batch
    QString ReceiverName;
    QString Number; // the waybill number of the record ("" for a paper print without one)
    bool Printed = false; // else an electronic number obtained, not printed
    bool PossiblyPrinted = false; // obtained, handed to the printer when the program was cut off
    bool Electronic = false; // an electronic waybill's number
};

class TExpressBatchDoneCheck {
public:
    TExpressBatchDoneCheck() = delete;
    // The rows of ARows (row, receiver) whose receiver (name, address, phone
    // as a record stores them) has a record of ATemplateID printed since
    // ASince, or a number obtained and not given back.
    static QList<TExpressBatchDone> Find(
        int ATemplateID, const QList<QPair<int, TAddressRecord>>& ARows, TDateTime ASince);
    // The question before the batch: Yes skips the rows already printed;
    // each answer says what it does to every kind of row listed.
    static QString QuestionText(const QList<TExpressBatchDone>& ADone);
    // The start of today.
    static TDateTime Today();
};

class TDataSet;

// The free-format batch table (ExpressP2_2.dat) as a batch changes it: each
// row's printed state reaches the file the moment it is set, so a batch cut
// off by a crash comes back with the rows it printed marked.
class TExpressP2SheetState {
public:
    TExpressP2SheetState() = delete;
    // Writes the whole table to its file now (an atomic replace); a
    // failure is told here.
    [[nodiscard]] static bool SaveNow(TDataSet& ADataSet);
    // The rows a batch from AFromRow (0-based, in the table's current view)
    // would print, with their receivers.
    static QList<QPair<int, TAddressRecord>> RowsToPrint(TDataSet& ADataSet, int AFromRow, bool ASkipPrinted);
    // The rows of ARows (0-based, in the current view) whose shown 件数 is
    // no count, each as "第n行 name：…"; none while the column is hidden.
    static QStringList CountFaults(TDataSet& ADataSet, const QList<int>& ARows);
    // The refusal naming them: nothing of the batch is printed.
    static QString CountFaultsText(const QStringList& AFaults);
    // The rows found printed marked so (number and courier written), saved;
    // the current row stays.
    static void MarkPrinted(
        TDataSet& ADataSet, const QList<TExpressBatchDone>& ADone, const QString& ACompanyName);
};
