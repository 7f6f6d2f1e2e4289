#pragma once
// The next paper waybill number of a template, guessed from the numbers
// already filled into its earlier print records: two numbers give the step
// (also a negative one, for forms fed in descending order); one number, two
// equal ones or a jump of more than 100 give the four numbers before and
// after the last one to choose from.

#include <QString>
#include <QStringList>

class TExpressNoGuesser {
public:
    // The guess for the record ATrackID of template ATemplateID; the
    // candidates are appended to AStrings (not cleared). "" without any
    // earlier number.
    QString GetNearestExpressNos(int ATemplateID, int ATrackID, QStringList& AStrings);

    // The earlier numbers, newest first (at most 10), as last loaded.
    const QStringList& OldExpressNos() const { return FOldExpressNoList; }

private:
    void Sub_LoadOldExpressNos(int ATemplateID, int ATrackID);
    int Sub_GetInterval() const;

    QStringList FOldExpressNoList;
};
