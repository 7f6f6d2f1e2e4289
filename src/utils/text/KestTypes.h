#pragma once
// Small value types shared by every layer: the remembered-geometry rectangle
// and the direction/mode flags of load-or-save and add-or-modify routines.
// Enumerations are stored by ordinal, so members keep their order and values.

#include <QtGlobal>

#include <algorithm>
#include <limits>

// A rectangle by origin and size, as forms remember their bounds.
struct TWect {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    // Edges just outside the rectangle; summed in 64 bits and held within
    // the 32-bit range so a stray stored value cannot overflow.
    qint32 Right() const { return Clamp32(qint64(Left) + Width); }
    qint32 Bottom() const { return Clamp32(qint64(Top) + Height); }
    // A geometry that was never stored.
    bool IsAllZero() const { return Left == 0 && Top == 0 && Width == 0 && Height == 0; }

    bool operator==(const TWect&) const = default;

private:
    static qint32 Clamp32(qint64 v)
    {
        return qint32(
            std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
};

// Direction of one routine that both loads and saves settings.
enum TReadOrWrite : int {
    rwRead = 0,
    rwWrite = 1,
};

// Direction of one routine that moves values between an object and a dialog's controls.
enum TReadOrWriteForAccessControl : int {
    rwDisplayToControl = 0,
    rwSaveToMemory = 1,
};

enum TAddOrModifyMode : int {
    amAdd = 0,
    amModify = 1,
};

enum TEditMode : int {
    emAdd = 0,
    emModify = 1,
};
