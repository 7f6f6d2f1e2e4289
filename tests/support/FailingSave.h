#pragma once
// A save a window offers, made against a database that refuses: the one
// driver of every failing-save test. Round 1: for each write of the save in
// turn (1, 2, ...) the database's fault switch fails that one write, the
// user saves in the same window, and the window must say it failed, in the
// program's words and the engine's, stay open, leave every table as it was,
// no transaction open, and the lists and caches the program shows
// (customers, suppliers, goods, groups, users, templates, the address
// book ...) as they were: what is stored. Round 2, in a window opened
// afresh: the same for each commit in turn. Each round ends with the save
// the switch no longer reaches (it has fewer writes or commits): saved
// again after all those failures, it must store exactly once. One driver
// for a table of saves:
//
//     failingsave::Drive(save, {tempDb.path(), ui, connection, shown});
//
// A save is either a window the test keeps open (Open: filled with a change
// of its round's own, so the second round's store is told from the
// first's, and counted by a select), or a screen the test drives the way a
// modal dialog is driven (Screen: it calls the driver back at the moment
// the user saves; for each refusal the screen's rows are Arranged afresh
// and it is opened again, refused once and saved once more, which must
// store and show what a save that runs first, unrefused, stored and
// showed: its Tables' rows compared). A refusal the save
// outlives, telling nothing, is allowed only where nothing but the save is
// stored: its log row's write (a log never stops a save), or in round 2 a
// commit after the save's own (a read that follows it).

#include "data/AnyDB.h"
#include "data/AnyDBConnection.h"
#include "data/KestBaseEntityInfo.h"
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

// The press of the save button (or menu item, or key) of the open screen.
using TPress = std::function<void()>;
// What the driver does at the moment the user saves.
using TAtSave = std::function<void(const TPress& APress)>;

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
    // Instead of Open: opens the screen and types, calls AAtSave with the
    // save's press while the screen is open, and returns once it is closed.
    std::function<void(const TAtSave& AAtSave)> Screen = {};
    // A Screen's tables ("t_Sys", or a select of their rows): what one save
    // stores there is what the unrefused save stored.
    QStringList Tables = {};
    // The rows and caches a Screen starts from, set before each round.
    std::function<void()> Arrange = {};
    // Words of what the user is told when the save fails, with the
    // engine's reason.
    QString Told = QStringLiteral("失败");
    // What the program shows of what this save changes, beyond the lists
    // and caches of the place.
    std::function<QString()> Shown = {};
};

struct TPlace {
    QString Path; // the database file
    ScriptedUi& Ui; // what the user is told
    TAnyDBConnection& Connection; // the program's connection
    // The lists and caches the program shows, as text.
    std::function<QString()> Shown = {};
};

// The rows of a table ("t_Hot_Data") or a select, one line each, read
// through the program's connection (committed first, as another
// workstation would read them).
QString Rows(TAnyDB& ADb, const QString& ATableOrSelect);

// Every column of a cached row (an entity: a customer, goods, a group, a
// user), "name=value" joined: how a list or cache is shown to the driver.
QString EntityText(const TKestBaseEntityInfo& AEntity);

// A Screen save, in the order its parts are told.
TSave OnScreen(const char* AName, const QStringList& ATables, const std::function<QString()>& AShown,
    const QString& ATold, const std::function<void()>& AArrange,
    const std::function<void(const TAtSave&)>& AScreen);

// The writes are counted up to this many: a save that writes more is taken
// for one that never stops.
constexpr int MostWrites = 200;

// Runs ASave's two rounds, as the file's head describes, with GoogleTest's
// expectations.
void Drive(const TSave& ASave, const TPlace& APlace);

} // namespace failingsave
