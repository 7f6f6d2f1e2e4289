#include "feat/screens/Panel.h"

void Save(TDb& db)
{
    db.CommitTrans(); // fault
}
