#pragma once
// What a user typed is stored whole or refused with the field named: never
// cut to a column's width on the way in.

#include <QString>

namespace TColumnFit {

// True when AValue fits a column of AWidth characters; otherwise false and
// AErrorText "<caption>太长：最多可保存<width>个字符，现有<n>个字符，请删减。".
bool Check(const QString& ACaption, const QString& AValue, int AWidth, QString& AErrorText);

} // namespace TColumnFit
