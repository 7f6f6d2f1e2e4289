#pragma once
// Where the program file lives and the folders derived from it (logs,
// temporary files, settings sit beside the program). Paths use "/"; a folder
// "with slash" ends with "/".

#include <QString>

namespace TApplicationHelper {

// The program file's full path: the running executable, or what SetExeName set.
QString GetExeName();
// Tests (and tools) point the program elsewhere; "" returns to the executable.
void SetExeName(const QString& AExeName);

QString GetExePath(); // the program's folder with a final "/"
QString GetExeDir(); // without it; a root keeps it ("/")
QString GetExeDirWithSlash();
QString GetExeParentPath(); // the folder above, with a final "/"
// The drive letter ("D:") or "//server/share" the program's path starts with;
// otherwise the mount point of the volume holding the program folder ("/", "/home").
QString GetExeDrive();
QString GetExeFileName(); // name with extension, no folder
QString GetTempPath(); // GetExePath + "temp/" (not created here)

} // namespace TApplicationHelper
