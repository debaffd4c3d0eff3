#pragma once
// Colour-keyed bitmap drawing shared by every program of the product.
#include <windows.h>

// Draws bitmap at (x, y) of dc, leaving dc's pixels wherever the bitmap has
// the transparent colour. The bitmap must not be selected into another
// device context; it is unchanged afterwards.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, COLORREF transparentColour);
