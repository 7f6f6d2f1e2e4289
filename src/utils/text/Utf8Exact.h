#pragma once
// Decoding of texts kept for long (caches of many rows).

#include <QByteArrayView>
#include <QString>

namespace prim {

// UTF-8 as QString::fromUtf8 decodes it, held in exactly its length: fromUtf8
// keeps room for one unit per byte, three times a Chinese text's need, which
// a cache of a million rows would hold for good.
QString FromUtf8Exact(QByteArrayView AUtf8);

} // namespace prim
