#pragma once

#include "utils/system/ApplicationHelper.h"

#include <QTemporaryDir>

// The program folder (templates, logs) is the executable's folder, shared by
// every shard of a test binary running at once; a test that writes or
// removes files there gets a folder of its own for its lifetime.
class OwnProgramFolder {
public:
    OwnProgramFolder() { TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter"))); }
    ~OwnProgramFolder() { TApplicationHelper::SetExeName(QString()); }
    OwnProgramFolder(const OwnProgramFolder&) = delete;
    OwnProgramFolder& operator=(const OwnProgramFolder&) = delete;

private:
    QTemporaryDir m_dir;
};
