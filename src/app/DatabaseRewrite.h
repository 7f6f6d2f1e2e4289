#pragma once
// The database file written anew, once, after the upgrade masked the
// courier secrets in older print records. An update frees the space of a
// row's old version but leaves its bytes in the file, and every backup,
// being a copy of the file, carries them on; so does a deleted row. The
// engine's own backup and restore write a new file holding only the rows
// as they are now.
//
// Only a local file opened by the embedded engine is rewritten: the new
// file takes the old one's name by a rename once it is complete and
// checked (every table's rows and every generator as in the old file, and
// the mark below). A database behind a server may be in use by others and
// its file cannot be renamed from here; it waits for a start that opens it
// as a local file.
//
// A kill at any point leaves the old file under its name (with the
// unfinished work beside it, removed at the next start) or the new one,
// complete: the rewrite is done again at the next start until the file
// carries its mark, a row in T_UPGRADE_STEP.

#include <QHash>
#include <QString>

#include <functional>

class TAnyDBConnection;

// What the start shows while the file is written anew.
struct TDatabaseRewriteView {
    QString Why; // what is done, why, and how long it may take
    QString Step; // the step under way
    int Percent = 0; // of the whole work, the masking and the rewrite; never back
    bool Ended = false; // the window goes
};

class TDatabaseRewrite {
public:
    TDatabaseRewrite() = delete;

    // The row the rewritten file carries in T_UPGRADE_STEP. Named anew: the
    // first rule only marked a database that had no direct courier's record
    // left, though the bytes of deleted ones stay in its file.
    static QString DoneRow() { return QStringLiteral("MaskedSecretsRewritten"); }

    using TShow = std::function<void(const TDatabaseRewriteView&)>;

    // At start-up, on the program's database object while it is open, made
    // before the schema upgrade and run after it. When the database is a
    // local file not written anew since the masking (or about to be masked)
    // and the disk has room, the window (AShow hears every change of what
    // it shows) comes at once and follows the masking. Run() then closes the
    // connection, rewrites the file and opens the connection again, the
    // window going on; unfinished work of an earlier rewrite is removed
    // first. A rewrite refused for lack of room or failed is said to the
    // user and the old file kept. The window ends at the latest with the
    // object.
    class TAtStart {
    public:
        explicit TAtStart(TShow AShow);
        ~TAtStart();
        TAtStart(const TAtStart&) = delete;
        TAtStart& operator=(const TAtStart&) = delete;
        // False only when the connection cannot be opened again (said to
        // the user).
        bool Run();

    private:
        void Show();

        TShow m_show;
        TDatabaseRewriteView m_view;
        bool m_shown = false;
    };

    // A database the program has just made holds nothing of an older one:
    // it gets the mark at once (AConnection is open on it). False with the
    // reason when the mark could not be written.
    static bool MarkNewDatabase(TAnyDBConnection& AConnection, QString& AError);

    // Tests: called at every point a kill may cut the rewrite, with its
    // name ("begun", "backing-up", "backed-up", "restoring", "restored",
    // "marked", "swapped"), on the thread that does the work.
    static std::function<void(const QString&)>& CutPointHook();
};

// How far a rewrite is, read from the lines the engine reports while it
// backs the file up and restores it: each table's rows are written once
// and restored once, then its indexes are built, and the new file is
// checked. The rows of every table and the table of every index are known
// before the work begins.
class TDatabaseRewriteProgress {
public:
    enum class TPhase { BackingUp, Restoring, Checking };

    // ARows: the rows of each table; AIndexTables: each index's table.
    TDatabaseRewriteProgress(
        const QHash<QString, qint64>& ARows, const QHash<QString, QString>& AIndexTables);

    // The phase begins; the ones before it are done.
    void Begin(TPhase APhase);
    // A line of the engine's report in the phase under way.
    void Line(const QString& ALine);
    // The new file's table has been counted.
    void TableChecked(const QString& ATable);
    // The whole work is done.
    void End();

    // 0 to 100; 100 only once the work is done.
    int Percent() const;
    // The step under way, as the window says it.
    QString Step() const;

private:
    // The piece of work under way starts; the one before it is done.
    void StartPiece(qint64 AWeight, const QString& AName, qint64 ARows);

    QHash<QString, qint64> m_rows;
    QHash<QString, QString> m_indexTables;
    qint64 m_tableWeights = 0;
    qint64 m_indexWeights = 0;
    qint64 m_total = 1;
    TPhase m_phase = TPhase::BackingUp;
    bool m_ended = false;
    bool m_indexing = false;
    // Weight of the phases and pieces done.
    qint64 m_done = 0;
    // The piece under way: its weight, name, rows and rows done.
    qint64 m_pieceWeight = 0;
    QString m_pieceName;
    qint64 m_pieceRows = 0;
    qint64 m_pieceRowsDone = 0;
};
