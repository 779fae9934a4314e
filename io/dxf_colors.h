#pragma once
// The DXF colour numbers: a palette of 256 colours (numbers 1 to 256) that the DXF files name
// their faces' colours by.
//
// 1 to 7 are red, yellow, green, cyan, blue, magenta and white; 8 black and 9 blue; 10 to 249 a
// wheel of 24 hues in ten shades each (five brightness rows, each full and pale); 250 to 255
// greys; 256 white.

// The number (1 to 256) of the palette entry nearest to the colour's red, green and blue (the
// smallest squared distance; the lowest number among equal ones).
int nearestDXFColor(const float rgba[4]);

// The palette entry of the number as red, green, blue and alpha 1: 0, or -1 outside 1 to 256
// (rgba untouched).
int dxfColorToRGBA(int number, float rgba[4]);
