#pragma once
// The text manager's view of the user's text favourites, read from the preferences: a favourite
// is a text attribute whose DisplayName is its name and whose Name is its font.

#include "text/orvik_text_manager.h"

class OrvikPrefs;

class PreferencesTextFavourites : public TextFavourites {
  public:
    explicit PreferencesTextFavourites(OrvikPrefs& prefs) : prefs_(prefs) {}
    int getTextFavouriteCount() const override;
    const char* getFavouriteName(int i) const override;
    const char* getFavouriteFontName(int i) const override;
    void setFavouriteFontIndex(int i, int index) override;

  private:
    OrvikPrefs& prefs_;
};
