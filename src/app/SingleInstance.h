#pragma once
// One running program per program folder. The folder (with its final
// separator) gives a decimal code; the lock named
// "Lanshan_ParcelPrinter_500_MainExe" + code + the folder's whole path is a
// file lock in the user's runtime folder (TxWin::CreateMutex), held until the
// process ends, a crash included. A second start from the same folder finds
// it held and ends silently; a copy in another folder runs beside it, also
// when the two folders' codes agree (the code is a sum, and ignores case).

#include <QString>
#include <QtGlobal>

class TSingleInstance {
public:
    TSingleInstance() = delete;

    // Lower-cases (ASCII) and trims the text, then a = 34223 and for every
    // UTF-16 unit c at 1-based position i: a = (a + c*777 + i*913) mod 99997777.
    static QString MakeMutexCode(const QString& S);
    static QString MutexNamePrefix() { return QStringLiteral("Lanshan_ParcelPrinter_500_MainExe"); }
    // The prefix followed directly by the folder's code, then by the folder
    // as the file system names it (its canonical path, case kept) or, for a
    // folder that is not there, the text as given.
    static QString MakeMutexName(const QString& AProgramFolder);

    // False when another process (or this one) holds the folder's lock:
    // the caller ends silently. Otherwise takes the lock and keeps it for
    // the life of the process; a lock that cannot be made at all (no
    // runtime folder) does not stop the program.
    static bool TryAcquire(const QString& AProgramFolder);
    // The handle taken by TryAcquire; 0 before, or when none could be made.
    static quintptr InstanceMutexHandle();
};
