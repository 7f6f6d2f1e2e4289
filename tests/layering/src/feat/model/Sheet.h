#pragma once
#include <QString>
#include <QWidget> // fault

#include "base/Text.h"
#include "base/widgets/Edit.h" // fault
#include "feat/screens/Panel.h" // fault
