#pragma once
#include <QLineEdit>

#include "base/Text.h"
