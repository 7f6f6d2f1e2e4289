#pragma once
// The customer and supplier pictures (16 x 16 bitmaps among the program's
// resources) on buttons, picture labels and window icons. The add, modify
// and delete pictures of a kind fall back to its plain picture when the
// resources do not carry them.

#include <QPixmap>

class QWidget;

class TJxcFriendImageUtils {
public:
    TJxcFriendImageUtils() = delete;

    // The picture of the kind; null for a kind that is neither customer nor
    // supplier. AUse: "" (plain), "Add", "Delete" or "Modify".
    static QPixmap FriendPicture(int AFriendKind, const char* AUse = "");

    // A button gets the picture as its glyph (beside its caption), a label
    // as its picture; other controls and kinds: nothing.
    static void DisplayFriendIcon(int AFriendKind, QWidget* AControl);
    static void DisplayFriendIcon_Add(int AFriendKind, QWidget* AControl);
    static void DisplayFriendIcon_Delete(int AFriendKind, QWidget* AControl);
    static void DisplayFriendIcon_Modify(int AFriendKind, QWidget* AControl);
    // The window's icon.
    static void SetFormIcon(int AFriendKind, QWidget* AForm);

private:
    static void Display(const QPixmap& APicture, QWidget* AControl);
    static void SetIcon(const QPixmap& APicture, QWidget* AForm);
};
