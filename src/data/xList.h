#pragma once
// Index range tests for lists and row loops.

class TxList final {
public:
    TxList() = delete;
    // 0 <= AIndex < ACount.
    static bool IsInCount(int AIndex, int ACount);
    static bool IsOutOfCount(int AIndex, int ACount);
};
