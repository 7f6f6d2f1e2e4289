#include "utils/text/xCase.h"

#include <limits>

int TxCase::Get4Cases_TwoBoolean(bool A, bool B)
{
    return (A ? 10 : 0) + (B ? 1 : 0);
}

int TxCase::Get4Cases_TwoPointer(const void* A, const void* B)
{
    return Get4Cases_TwoBoolean(A != nullptr, B != nullptr);
}

int TxCase::Get4Cases_TwoValidPointer(const void* A, const void* B)
{
    return Get4Cases_TwoPointer(A, B);
}

int TxCase::Get4Cases_IsNil(const void* A, const void* B)
{
    return Get4Cases_TwoPointer(A, B);
}

int TxCase::Get4Cases_TwoString_HasString(const QString& A, const QString& B)
{
    return Get4Cases_TwoBoolean(!A.isEmpty(), !B.isEmpty());
}

int TxCase::GetNNCases_NN(int A, int B)
{
    // Computed wide: 10 * A overflows int for |A| above about 2^31 / 10.
    const long long v = 10LL * A + B;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int TxCase::Get3Cases_Number(int N)
{
    return N > 0 ? 1 : (N < 0 ? -1 : 0);
}

int TxCase::Get3Cases_Number(double D)
{
    if (D < 0)
        return -1;
    if (D == 0)
        return 0;
    return 1; // positive, or not a number
}

int TxCase::IndexOf_012345(const TObject* V, std::span<const TObject* const> AArrayObjects)
{
    for (std::size_t i = 0; i < AArrayObjects.size(); ++i) {
        if (AArrayObjects[i] == V)
            return static_cast<int>(i);
    }
    return -1;
}

int TxCase::IndexOf_012345(const TObject* V, std::initializer_list<const TObject*> AArrayObjects)
{
    return IndexOf_012345(V, std::span<const TObject* const>(AArrayObjects.begin(), AArrayObjects.size()));
}

int TxCase::IndexOf_123456(const TObject* V, std::span<const TObject* const> AArrayObjects)
{
    return IndexOf_012345(V, AArrayObjects) + 1;
}

int TxCase::IndexOf_123456(const TObject* V, std::initializer_list<const TObject*> AArrayObjects)
{
    return IndexOf_012345(V, AArrayObjects) + 1;
}
