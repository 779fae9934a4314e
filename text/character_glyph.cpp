#include "text/character_glyph.h"

#include "text/font.h"
#include "text/text_block.h"

int characterGlyph(const TextBlock& block, int charIndex, InputProfile2& out, double* advance) {
    const TextChar* character = block.getChar(charIndex);
    const TextAttr* run = block.getCharAttr(charIndex);
    if (!character || !run || character->Char == TextChar::kReturn) return -1;
    const tolbrent::Font* font = block.findFont(run->Name.c_str());
    if (!font) return -1;
    const float width = font->getAdvanceWidth(character->Char);
    const InputProfile2* glyph = font->getGlyphOutline(character->Char);
    // A font read back from a project knows only its name: every slot is empty with no advance,
    // exactly like a character the font lacks.
    if (!glyph || !(width > 0.0f)) return -1;

    const double sx = run->Size * run->WidthScale * 0.01;
    const double sy = run->Size * run->HeightScale * 0.01;
    out = *glyph;
    out.scale(sx, sy);
    if (advance) *advance = double(width) * sx;
    return 0;
}
