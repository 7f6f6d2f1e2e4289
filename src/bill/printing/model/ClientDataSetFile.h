#pragma once
// In-memory tables kept in a file between runs (the batch address table):
// the data fields (name, type, size) and every row, in a binary format of
// our own, written whole or not at all.

#include <QString>

class TDataSet;

// False when the file does not exist or is not such a file (the dataset is
// then left as it was). A dataset without fields takes the file's fields;
// one with fields keeps them and takes each stored column of the same name
// (ignoring case), the others staying empty. The dataset ends open with the
// file's rows.
bool LoadClientDataSetFromFile(TDataSet& ADataSet, const QString& AFileName);
// Creates the file's folder when missing; writes the data fields and all
// rows (a filter does not hide rows here). False when the file could not
// be written; an existing file then stays as it was.
[[nodiscard]] bool SaveClientDataSetToFile(TDataSet& ADataSet, const QString& AFileName);
