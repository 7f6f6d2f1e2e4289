#pragma once
// Filter texts as users and screens type them ("Upper(Name) like '%AB%' and
// Qty>1") turned into a TDataSet filter predicate. The text is parsed, never
// handed to anything that runs it: user text only ever becomes a literal.
//
// Grammar (keywords and function names in any case):
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := NOT factor | compare
//   compare := value [ (= | <> | != | < | > | <= | >=) value
//                    | [NOT] LIKE value | IS [NOT] NULL ]
//   value   := number | 'text' ('' is a quote) | field | [field name]
//            | UPPER(value) | LOWER(value) | TRIM(value) | ( expr )
// LIKE takes % (any run) and _ (one character) and is case-sensitive; use
// UPPER on both sides to ignore case. A comparison with a null value is
// false. Numbers compare as numbers when both sides read as numbers,
// otherwise the texts compare.

#include "data/DataSet.h"

#include <QString>

class TFilterExpression {
public:
    TFilterExpression() = delete;

    // Fields are looked up in ADataSet (case-insensitive). False with a
    // Chinese reason in AError on a syntax error or an unknown field.
    static bool Parse(
        const QString& AText, const TDataSet& ADataSet, TDataSetFilterPredicate& APredicate, QString& AError);

    // The LIKE test on its own: % any run, _ one character, case-sensitive.
    static bool Like(const QString& AValue, const QString& APattern);
};
