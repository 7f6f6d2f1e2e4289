#pragma once
// The database file written anew, once, after the upgrade masked the
// courier secrets in older print records. An update frees the space of a
// row's old version but leaves its bytes in the file, and every backup,
// being a copy of the file, carries them on. The engine's own backup and
// restore write a new file holding only the rows as they are now.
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

#include <QString>

#include <functional>

class TDatabaseRewrite {
public:
    TDatabaseRewrite() = delete;

    // The row the rewritten file carries in T_UPGRADE_STEP.
    static QString DoneRow() { return QStringLiteral("MaskedRequestsRewritten"); }

    // At start-up, on the program's database object while it is open: when
    // it is a local file whose masked requests were not rewritten yet, the
    // connection is closed, the file rewritten (a progress window shows) and
    // the connection opened again. A database that never kept a direct
    // courier's request only gets the mark. Unfinished work of an earlier
    // rewrite is removed first. False only when the connection cannot be
    // opened again (said to the user); a failed rewrite is logged and the
    // old file kept.
    static bool RunAtStart();

    // Rewrites the local database file AFilePath, which nothing may have
    // open. False with the reason when the old file was kept.
    static bool Rewrite(const QString& AFilePath, QString& AError);
    // Removes what a rewrite cut short left beside the file.
    static void RemoveLeftovers(const QString& AFilePath);

    // Tests: called at every point a kill may cut the rewrite, with its
    // name ("begun", "backing-up", "backed-up", "restoring", "restored",
    // "marked", "swapped").
    static std::function<void(const QString&)>& CutPointHook();
};
