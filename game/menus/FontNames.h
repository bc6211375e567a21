// Names for the font indexes of the built-in bitmap fonts (UIBitmapFontController's list); code that
// picks a font by name instead of by number uses them.
#pragma once

namespace ringline {

enum class FontNames { Arial = 0, SansSerif = 1 };

}  // namespace ringline
