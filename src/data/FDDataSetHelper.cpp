#include "data/FDDataSetHelper.h"

#include "data/FbQuery.h"
#include "data/firebird/FbNamedParams.h"
#include "utils/text/TextPrimitives.h"

namespace TFDDataSetHelper {

std::unique_ptr<TDataSet> CloneWithFilter(const TDataSet& ADataSet)
{
    std::unique_ptr<TDataSet> clone = ADataSet.Clone();
    // Clone carries the filter already; set it again so the clone never
    // depends on that detail.
    clone->SetFilterPredicate(ADataSet.FilterPredicate());
    clone->SetFiltered(ADataSet.Filtered());
    return clone;
}

bool IsExistParam(const TDataSet& ADataSet, const QString& AName)
{
    auto* query = dynamic_cast<const TFbQuery*>(&ADataSet);
    if (!query)
        return false;
    // A query's parameters are the placeholders of its text.
    QStringList names;
    fb::TranslateNamedParams(query->SQL(), names);
    const QString name = prim::Trim(AName);
    for (const QString& n : names) {
        if (prim::SameTextAscii(n, name))
            return true;
    }
    return false;
}

} // namespace TFDDataSetHelper
