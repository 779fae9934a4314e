#include "app/text/preferences_text_favourites.h"

#include "document/preferences.h"
#include "text/text_attr.h"

int PreferencesTextFavourites::getTextFavouriteCount() const {
    return prefs_.getTextFavouriteCount();
}

const char* PreferencesTextFavourites::getFavouriteName(int i) const {
    const TextAttr* favourite = prefs_.getTextFavourite(i);
    return favourite ? favourite->DisplayName.c_str() : "";
}

const char* PreferencesTextFavourites::getFavouriteFontName(int i) const {
    const TextAttr* favourite = prefs_.getTextFavourite(i);
    return favourite ? favourite->Name.c_str() : "";
}

void PreferencesTextFavourites::setFavouriteFontIndex(int i, int index) {
    if (TextAttr* favourite = prefs_.getTextFavourite(i)) favourite->Index = index;
}
