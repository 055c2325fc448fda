#pragma once
// A player that knows the game only from what reaches its ear through Orca at a listener's
// pace: it takes in a text once it has heard all of it, or as many of its words as it
// needs, and acts 0.3 s after. Its keys go through the X server, as a keyboard's do.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/orca_session.h"

namespace desktop {

class XSession;
using EarClock = std::chrono::system_clock;

class Listener {
public:
    static constexpr std::chrono::milliseconds reaction{300};

    // A text that `heedful` accepts, once begun, is heard out before the next key: a
    // listener who hears a call begin lets it finish.
    Listener(XSession& x, const OrcaSession& orca, std::function<bool(const std::string&)> heedful = {})
        : x_(x), orca_(orca), heedful_(std::move(heedful)) {}

    // Keys held in order and released in reverse. What starts to be said from now on
    // answers them.
    void press(std::initializer_list<const char*> keys);
    EarClock::time_point lastPress() const { return pressed_; }
    // Hears out a heedful text begun or just heard, as before any key.
    void letFinish();

    // The first text begun since the last press that `ignored` does not reject (news that
    // came between), once it has been heard whole, or its first `words` words have, and
    // the reaction has passed; empty after `timeout`.
    std::optional<std::string> answer(std::chrono::milliseconds timeout, int words = 0,
                                      const std::function<bool(const std::string&)>& ignored = {});

    // Waits until the texts heard whole, begun since the last press, hold one that
    // `wanted` accepts; returns them all, joined by blanks, or empty after `timeout`.
    std::string answersUntil(const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds timeout);

    // The texts heard whole since the last look, each once the reaction to it has passed.
    std::vector<Heard> newlyHeard();
    // Waits for a text heard whole, since the last look, that `wanted` accepts.
    std::optional<Heard> await(const std::function<bool(const std::string&)>& wanted, std::chrono::milliseconds timeout);

private:
    XSession& x_;
    const OrcaSession& orca_;
    std::function<bool(const std::string&)> heedful_;
    EarClock::time_point pressed_{};
    std::size_t taken_ = 0;  // texts of orca_.heard() looked at
};

// How long espeak-ng takes to say `text` at 170 words a minute, as the voice does.
std::chrono::microseconds sayingTime(const std::string& text);

// The number a call as heard calls: "B 11." calls 11.
std::optional<int> calledIn(const std::string& said);
double seconds(EarClock::duration d);

// The words of a text, and a word as a number of the cards ("11"), if it is one.
std::vector<std::string> words(const std::string& text);
std::optional<int> number(const std::string& word);

// The words of `text` before the `count`th blank; the whole text if it has fewer.
std::string firstWords(const std::string& text, int count);

// Every text as it reached the ear, a line each: when it began after `zero`, how long it
// sounded, whether whole or cut short, and the text.
std::string transcript(const std::vector<Heard>& heard, EarClock::time_point zero);

}  // namespace desktop
