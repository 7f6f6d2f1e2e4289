#pragma once
// Font families named in stored settings and templates as on Windows, mapped
// to what this desktop has installed: "宋体" becomes the first installed of
// "Noto Serif CJK SC", "Noto Sans CJK SC" and "WenQuanYi Micro Hei", so
// Chinese text never depends on the toolkit's fallback font. Other names,
// and "宋体" when none of those is installed, are returned unchanged.

#include <QString>

QString CjkFontFamily(const QString& AStoredFamily);

// Whether a font name typed or stored is a font this desktop draws with: an
// installed family, or a Windows Chinese face the templates carry ("宋体",
// "黑体", "微软雅黑" ...), drawn through an installed CJK family. A stray key
// or a scan ("2") is neither.
bool IsKnownFontName(const QString& AName);
