#pragma once
// The fonts every test sees: fontconfig's configuration is the project's own
// (tests/data/fonts/fonts.conf), which names the faces of fonts-dejavu-core, fonts-liberation2
// and fonts-urw-base35 and nothing else, so that font lists, chosen faces, metrics and pictures
// do not change with what else the machine or the user has installed. Every test program points
// FONTCONFIG_FILE there before main runs (tests/pinned_fonts.cpp), before fontconfig reads any
// configuration; a program a test starts inherits the variable.

#include <string>

// The pinned configuration file.
std::string pinnedFontConfiguration();
