/*
 * Builds the layer's exception, with a UTF-8 copy kept for what(), and finds conflicts by
 * searching all the status codes.
 */
#include "data/firebird/FbError.h"

namespace fb {

Error::Error(const QString& message, int sqlCode, QList<int> gdsCodes)
    : m_message(message)
    , m_what(message.toUtf8())
    , m_sqlCode(sqlCode)
    , m_gdsCodes(std::move(gdsCodes))
{
}

bool Error::isConflict() const
{
    return hasGds(gds::Deadlock) || hasGds(gds::UpdateConflict) || hasGds(gds::LockConflict)
        || hasGds(gds::LockTimeout);
}

} // namespace fb
