#pragma once
// How the window writes numbers into captions and reads them back.

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// A blank (a minus sign for negatives) followed by the decimal digits: " 0", " 7", " 75".
std::string numberText(int n);

// The numeric value of a caption: leading blanks skipped, an optional sign, then the
// digits up to the first other character; 0 when there are none. Clamped to 16 bits.
std::int16_t numericValue(std::string_view text);

}  // namespace ui
