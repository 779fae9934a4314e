#pragma once
// The glyph of one character of a text block, taken from the block's own fonts: the font whose
// name is the one the character's attribute run names, at the run's size. This is the outline a
// character profile shows before it is placed on the layout.

#include "profiles/input_profile2.h"

class TextBlock;

// The glyph of character charIndex of the block: its code's outline in the font of its run (the
// block's font whose fontName equals the run's Name), scaled from ems by (Size × WidthScale / 100,
// Size × HeightScale / 100) of the run. advance, when given, receives the scaled advance width.
// -1 (out untouched) when the character, its run or that font is missing, for a return, and for a
// code the font has no glyph for (an advance of 0 or less, as in a font read back by name only);
// else 0.
int characterGlyph(const TextBlock& block, int charIndex, InputProfile2& out,
                   double* advance = nullptr);
