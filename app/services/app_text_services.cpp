#include "app/services/app_text_services.h"

#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"

void AppTextServices::ensureFontCatalogue() {
    // Asked before every text block's width line: a catalogue that is there is left alone.
    OrvikTextManager* text = managers_.textManager;
    if (text && getFontList().isEmpty()) text->buildFontList(nullptr, false);
}
