#pragma once
// How lists name an outline read from artwork: its file's name (with the extension), a colon and
// the layer it came from ("logo.ai:Layer 2"). The panels and the material assignments show it.

class ProfileI;

// The size of the buffers these fill: a file name and a layer name with the colon.
inline constexpr int kArtworkLabelSize = 520;

// The label of the profile into buffer (size bytes, cut there); "" for a null profile.
void formatIllustratorSourceLabel(const ProfileI* profile, char* buffer,
                                  int size = kArtworkLabelSize);
// The profile's layer name into buffer (size bytes, cut there); "" for a null profile.
void copyProfileLayerName(const ProfileI* profile, char* buffer, int size = kArtworkLabelSize);
