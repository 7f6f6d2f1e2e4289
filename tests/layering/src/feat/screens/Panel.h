#pragma once
#include <QWidget>

#include "base/widgets/Edit.h"
#include "feat/model/Sheet.h"
