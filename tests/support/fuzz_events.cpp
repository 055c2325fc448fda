/*
 * Turns events back into test source: the one alternative a variant holds prints as a driver call,
 * and a list prints as one indented line per event.
 */
#include "support/fuzz_events.h"

#include <sstream>

namespace bingo::test {

std::string reproduction(const Event& event) {
    // Indexed by Press::button without a check, so that value must stay within 0 to 2.
    static constexpr const char* buttons[] = {"Cmdstart", "Cmdnew", "Cmdquit"};
    std::ostringstream out;
    if (const auto* a = std::get_if<Advance>(&event)) out << "t.advance(" << a->by.count() << "us);";
    if (const auto* c = std::get_if<ClickCell>(&event)) out << "t.click(" << c->card << ", " << c->cell << ");";
    if (const auto* p = std::get_if<Press>(&event)) out << "t.press(t.form." << buttons[p->button] << ");";
    if (const auto* c = std::get_if<ClickAt>(&event)) out << "t.clickAt(" << c->x << ", " << c->y << ");";
    return out.str();
}

std::string reproduction(const std::vector<Event>& events) {
    std::string lines;
    for (const Event& e : events) lines += "    " + reproduction(e) + "\n";
    return lines;
}

}  // namespace bingo::test
