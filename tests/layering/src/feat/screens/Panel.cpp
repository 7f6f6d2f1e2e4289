#include "feat/screens/Panel.h"

void Save(TDb& db)
{
    db.CommitTrans(); // fault
    db.Connection()->StartTransaction(); // fault
    db.Connection()->Commit(); // fault
    db.Connection()->Rollback(); // fault
}
