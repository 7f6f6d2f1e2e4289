#pragma once
// A window handle (HWND) is the native window id of one of the program's own
// widgets; 0 is no window. TxWnd (utils/widgets/xWnd.h) works with them;
// lower layers only pass them on (UiWindowOfHandle in UiServices.h).

#include <QtGlobal>

using HWND = quintptr;
