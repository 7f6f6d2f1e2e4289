#pragma once

#include <QString>

// The LD_PRELOAD of a kill test's child: the write cutter (libpp_cut_writes.so
// beside the test executables). In the checking build the address
// sanitizer's runtime is a shared library that refuses to start unless it
// comes first, so it is put before the cutter; its interceptors of the
// writes then hand each write on to the cutter, which still cuts.
QString CutWritesPreload();
