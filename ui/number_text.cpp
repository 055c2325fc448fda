/*
 * Writes an int with a leading sign column and reads such text back, saturating at 16 bits.
 */
#include "ui/number_text.h"

#include <algorithm>
#include <charconv>

namespace ui {

std::string numberText(int n) {
    char buf[16];
    buf[0] = n < 0 ? '-' : ' ';
    // Negating after the cast keeps the lowest int defined, since its magnitude does not fit an
    // int.
    unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    auto [end, ec] = std::to_chars(buf + 1, buf + sizeof buf, magnitude);
    (void)ec;  // sixteen characters hold every int
    return std::string(buf, end);
}

std::int16_t numericValue(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
    long value = 0;
    // The cap in each round stops long digit runs overflowing; 32768 still lets "-32768" through,
    // while "40000" ends as 32767.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 32768L);
    if (negative) value = -value;
    return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

}  // namespace ui
