#pragma once
// A save a window offers, made against a database that refuses. Round 1:
// for each write of the save in turn (1, 2, ...) the database's fault switch
// fails that one write, the user saves in the same window, and the window
// must say it failed, stay open, leave every table as it was and no
// transaction open. Round 2, in a window opened afresh: the same for each
// commit in turn. Each round ends with the save the switch no longer
// reaches (it has fewer writes or commits): saved again after all those
// failures, it must store exactly once. One driver for a table of saves:
//
//     failingsave::Drive(save, {tempDb.path(), ui, connection});
//
// Each round fills the window with a change of its own, so the second
// round's store is told from the first's. A refusal the save outlives,
// telling nothing, is allowed only where nothing but the save is stored:
// its log row's write (a log never stops a save), or in round 2 a commit
// after the save's own (a read that follows it).

#include "data/AnyDBConnection.h"
#include "support/ScriptedUi.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace failingsave {

// Every row of every table, as text, sorted, by table.
using TTables = QMap<QString, QStringList>;

// What is committed in the database at APath, read through a connection of
// its own (so a transaction the program left open is not seen as stored).
TTables ReadAll(const QString& APath);
// The rows only one of the two holds, table by table ("-" gone, "+" new);
// empty when they hold the same.
QString Difference(const TTables& ABefore, const TTables& AAfter);
// The first column of ASql's first row, as an integer, read as ReadAll reads.
int Count(const QString& APath, const QString& ASql);

// A window with its save, open and filled as the user fills it.
struct TWindow {
    // Owns the window and whatever it needs while open.
    std::shared_ptr<void> Keep;
    // What the user does to save: the button pressed, boxes answered.
    std::function<void()> Save;
    // True while the user is still in the edit (the dialog shown, the
    // detail panel open): so after a refused save, no longer after a stored
    // one. Empty for a window that stays as it is either way.
    std::function<bool()> Editing = {};
};

// A dialog's edit: while the dialog is shown.
inline std::function<bool()> WhileShown(QWidget* ADialog)
{
    return [d = QPointer<QWidget>(ADialog)] { return d && d->isVisible(); };
}

struct TSave {
    const char* Name;
    // Opens the window and fills it with the ARound-th change.
    std::function<TWindow(int ARound)> Open;
    // A select counting what one save of round %1 stores: 0 before it, 1
    // after it (stored twice is 2).
    QString Stored;
    // The save also writes a business-log row, which may fail without
    // failing the save: then the save is stored without that row.
    bool Logs = false;
    // The same count, for what a select cannot see (a password's hash);
    // taken instead of Stored when set.
    std::function<int(int ARound)> StoredBy = {};
};

struct TPlace {
    QString Path; // the database file
    ScriptedUi& Ui; // what the user is told
    TAnyDBConnection& Connection; // the program's connection
};

// The writes are counted up to this many: a save that writes more is taken
// for one that never stops.
constexpr int MostWrites = 200;

// Runs ASave's two rounds, as the file's head describes, with GoogleTest's
// expectations.
void Drive(const TSave& ASave, const TPlace& APlace);

} // namespace failingsave
