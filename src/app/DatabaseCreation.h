#pragma once
// A new shop database made by the program itself (the single and LAN
// master roles start in an empty folder with no database file): the file
// is created for the embedded engine with UTF8 as its default character
// set, given the structure a new database starts from, the settings row,
// the first employee and the starter rows, and the mark that it never
// needs the file rewrite of DatabaseRewrite.h. The schema upgrade then
// brings it to the current structure, as it does for every older database.

#include <QString>

#include <functional>

class TDatabaseCreation {
public:
    TDatabaseCreation() = delete;

    // Creates the file at AfdbFilePath (its folder must exist). False, with
    // the reason in AError, when the file exists already or a step fails; a
    // file this call made is removed again then, and only that: the new
    // database is built under a name of its own and renamed to the target
    // when complete, never over a file that appeared there meanwhile.
    static bool CreateEmptyDatabase(const QString& AfdbFilePath, QString& AError);
    static bool CreateEmptyDatabase(const QString& AfdbFilePath);

    // Tests: called with the target path when the new database is complete,
    // just before it takes that name.
    static std::function<void(const QString&)>& BeforeRenameHook();
};
