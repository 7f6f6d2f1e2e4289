#pragma once
// Dataset operations for queries on a database connection: a second cursor
// that keeps the filter, and whether a query has a parameter.

#include "data/DataSet.h"

#include <QString>

#include <memory>

namespace TFDDataSetHelper {

// A new dataset over the same rows with its own cursor, the source's filter
// predicate and filtered flag (caller frees).
std::unique_ptr<TDataSet> CloneWithFilter(const TDataSet& ADataSet);
// Whether the dataset is a query whose text has the placeholder ":AName"
// (ASCII case ignored). A dataset that is no query has none.
bool IsExistParam(const TDataSet& ADataSet, const QString& AName);

} // namespace TFDDataSetHelper
