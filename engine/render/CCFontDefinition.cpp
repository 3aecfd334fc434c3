/*
 * Both initialisers succeed: init clears the name, and initWithFontName sets the name and size.
 */
#include "engine/render/CCFontDefinition.h"

bool CCFontDefinition::init() {
    fontName_.clear();
    return true;
}

bool CCFontDefinition::initWithFontName(const std::string& fontName, int32_t fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    return true;
}
