#pragma once
// The error box for a caught exception.

#include "utils/system/WindowHandle.h"

#include <QString>

#include <exception>

namespace TExceptionHelper {

// A stop box captioned "错误提示" over window AOwner (0: none): the lead text
// and an empty line, or "出现错误提示，内容如下：" without one, then the
// exception's message. True once it is closed.
bool ShowErrorBox(const std::exception& E, HWND AOwner, const QString& ALeadText = QString());

} // namespace TExceptionHelper
