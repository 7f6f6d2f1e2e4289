#pragma once
// Where the program file lives and the folders derived from it (logs,
// temporary files, settings sit beside the program). Paths use "/"; a folder
// "with slash" ends with "/".

#include <QString>
#include <QStringList>

namespace TApplicationHelper {

// The program file's full path: the running executable, or what SetExeName set.
QString GetExeName();
// Tests (and tools) point the program elsewhere; "" returns to the default.
void SetExeName(const QString& AExeName);
// What "" returns to: the executable unless a test process gave each of its
// runs a program folder of its own ("" again: the executable).
void SetDefaultExeName(const QString& AExeName);

QString GetExePath(); // the program's folder with a final "/"
QString GetExeDir(); // without it; a root keeps it ("/")
QString GetExeDirWithSlash();
QString GetExeParentPath(); // the folder above, with a final "/"
// The drive letter ("D:") or "//server/share" the program's path starts with;
// otherwise the mount point of the volume holding the program folder ("/", "/home").
QString GetExeDrive();
QString GetExeFileName(); // name with extension, no folder
QString GetTempPath(); // GetExePath + "temp/" (not created here)

// Starts a program that outlives this one. It inherits none of this
// process's open files: an inherited handle of the embedded database or its
// lock files makes a restarted program find the database "already opened".
bool StartDetached(const QString& AProgram, const QStringList& AArguments = {},
    const QString& AWorkingDirectory = QString());

} // namespace TApplicationHelper
