// clang-format off
#include "feat/Shelf.h"

namespace {

bool ColorsToDB(int AColor) // fault
[[nodiscard]] bool ColorsToDB(int AColor) // mended
{
    return AColor > 0;
}

} // namespace

// A definition: the declaration carries the attribute.
bool TShelf::DB_Insert()
{
    return true;
}

void Use(TShelf& AShelf)
{
    if (!AShelf.DB_Insert())
        return;
    (void)ColorsToDB(1);
    // bool DB_Delete(); in a comment, and in a string:
    const char* text = "bool DB_Delete();";
    (void)text;
}
