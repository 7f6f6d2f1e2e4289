/*
 * Keeps platform tests off the user's real settings. Each test gets its own fixture object and
 * thus its own folder: SetUp redirects the store and the variables, and TearDown undoes both while
 * the folder still exists. A derived fixture with its own SetUp or TearDown has to call these too.
 */
#pragma once
// A temporary registry store and XDG folders for the platform tests: the
// store, $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_CONFIG_DIRS all point into
// one temporary folder and are restored afterwards.

#include "utils/system/Registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platformtest_env {

class ScopedEnvVar {
public:
    ScopedEnvVar(const char* name, const QString& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    // Needed because qgetenv gives an empty value both for an unset variable and for one set to
    // nothing.
    bool m_had;
    QByteArray m_old;
};

// A file that can't be opened reads as empty, just like an empty one.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        TRegistry::SetStoreFolder(P(QStringLiteral("store")));
        m_env.push_back(std::make_unique<ScopedEnvVar>("XDG_CONFIG_HOME", P(QStringLiteral("config"))));
        m_env.push_back(std::make_unique<ScopedEnvVar>("XDG_DATA_HOME", P(QStringLiteral("data"))));
        m_env.push_back(std::make_unique<ScopedEnvVar>("XDG_CONFIG_DIRS", P(QStringLiteral("etc-xdg"))));
    }
    void TearDown() override
    {
        TRegistry::SetStoreFolder(QString());
        m_env.clear();
    }
    QString P(const QString& rel) const { return m_tmp.path() + QLatin1Char('/') + rel; }

    QTemporaryDir m_tmp;
    std::vector<std::unique_ptr<ScopedEnvVar>> m_env;
};

} // namespace platformtest_env
