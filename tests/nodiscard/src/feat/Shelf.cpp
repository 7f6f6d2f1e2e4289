// clang-format off
#include "feat/Shelf.h"

namespace {

bool ColorsToDB(int AColor) // fault
[[nodiscard]] bool ColorsToDB(int AColor) // mended
{
    return AColor > 0;
}

// A write by deed, whatever its name.
bool ClearShelf(int AShelfID) // fault
[[nodiscard]] bool ClearShelf(int AShelfID) // mended
{
    return DoExecNonQuery(AShelfID);
}

} // namespace

// A definition: the declaration carries the attribute.
bool TShelf::DB_Insert()
{
    return true;
}

bool TShelf::MarkEmpty(int AShelfID)
{
    return DoExecNonQuery(AShelfID);
}

int TShelf::CountEmpty() const
{
    return Count_Empty(1);
}

[[nodiscard]] bool Use(TShelf& AShelf)
{
    if (!AShelf.DB_Insert())
        return false;
    (void)ColorsToDB(1); // fault
    (void)ColorsToDB(1); // a colour is a hint: the shelf is stored without it // mended
    (void)TShelf::Store(AShelf); // fault
    (void)TShelf::Store(AShelf); // the shelf's copy on the screen only // mended
    static_cast<void>(AShelf.StoreOffset(1, 2)); // fault
    static_cast<void>(AShelf.StoreOffset(1, 2)); // stored again on close // mended
    (void)AShelf.MarkEmpty(1); // fault
    (void)AShelf.MarkEmpty(1); // emptied again at the next count // mended
    (void)AShelf.Load();
    // bool DB_Delete(); in a comment, and in a string:
    const char* text = "bool DB_Delete();";
    (void)text;
    return true;
}
