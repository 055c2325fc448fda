/*
 * Plays a listener in a test: presses keys through the X session and learns, by polling
 * orca_.heard(), what the voice has said and when. A press marks the time, and answer and
 * answersUntil look at texts begun since that mark, so a press comes before them. newlyHeard and
 * await instead go once through the whole record, sharing a count of the texts already looked at.
 * Times are wall-clock times because those in the record are, and a text is acted on only after
 * the reaction time.
 */
#include "desktop/listener.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

#include "desktop/x_session.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

void Listener::press(std::initializer_list<const char*> keys) {
    letFinish();
    // The mark is set before the keys go out, so that a text begun while they are being pressed
    // counts as an answer.
    pressed_ = EarClock::now();
    x_.pressKeys(keys);
}

void Listener::letFinish() {
    // A heedful text still sounding is looked at again every 20 ms; one heard whole 0.1 s ago
    // leaves 0.2 s to wait. A text cut short is not waited for.
    for (bool waited = true; waited && heedful_;) {
        waited = false;
        const std::vector<Heard> heard = orca_.heard();
        if (!heard.empty() && !heard.back().end && heedful_(heard.back().text)) {
            std::this_thread::sleep_for(20ms);
            waited = true;
        } else if (!heard.empty() && heard.back().whole && heedful_(heard.back().text) &&
                   *heard.back().end + reaction > EarClock::now()) {
            std::this_thread::sleep_until(*heard.back().end + reaction);
        }
    }
}

std::optional<std::string> Listener::answer(std::chrono::milliseconds timeout, int words,
                                            const std::function<bool(const std::string&)>& ignored) {
    const auto deadline = EarClock::now() + timeout;
    while (EarClock::now() < deadline) {
        const std::vector<Heard> heard = orca_.heard();
        for (const Heard& h : heard) {
            if (h.start < pressed_ || (ignored && ignored(h.text))) continue;
            std::optional<EarClock::time_point> known;
            std::string text = h.text;
            if (words > 0 && firstWords(h.text, words) != h.text) {
                text = firstWords(h.text, words);
                // This time may lie ahead: if a text began at 10.0 s and its first words take 0.8
                // s, the answer is returned at 11.1 s, while the voice may still be speaking.
                const auto at = h.start + sayingTime(text);
                if (!h.end || *h.end >= at) known = at;  // cut before them, they were not heard
            } else if (h.whole) {
                known = h.end;
            }
            if (!known) continue;
            if (*known + reaction > EarClock::now()) std::this_thread::sleep_until(*known + reaction);
            return text;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

std::string Listener::answersUntil(const std::function<bool(const std::string&)>& wanted,
                                   std::chrono::milliseconds timeout) {
    const auto deadline = EarClock::now() + timeout;
    do {
        std::string all;
        bool found = false;
        for (const Heard& h : orca_.heard()) {
            if (h.start < pressed_ || !h.whole) continue;
            all += (all.empty() ? "" : " ") + h.text;
            found = found || wanted(h.text);
        }
        if (found) {
            std::this_thread::sleep_for(reaction);
            return all;
        }
        std::this_thread::sleep_for(20ms);
    } while (EarClock::now() < deadline);
    return {};
}

std::vector<Heard> Listener::newlyHeard() {
    std::vector<Heard> fresh;
    const std::vector<Heard> heard = orca_.heard();
    const auto now = EarClock::now();
    for (; taken_ < heard.size(); ++taken_) {
        const Heard& h = heard[taken_];
        if (!h.end) break;  // still being said
        // Stopping without counting the text leaves it for the next call and keeps the order; a
        // text cut short is counted but not returned.
        if (h.whole && *h.end + reaction > now) break;
        if (h.whole) fresh.push_back(h);
    }
    return fresh;
}

std::optional<Heard> Listener::await(const std::function<bool(const std::string&)>& wanted,
                                     std::chrono::milliseconds timeout) {
    const auto deadline = EarClock::now() + timeout;
    do {
        // What is passed over here counts as looked at, so later calls do not return it.
        for (const Heard& h : newlyHeard())
            if (wanted(h.text)) return h;
        std::this_thread::sleep_for(20ms);
    } while (EarClock::now() < deadline);
    return std::nullopt;
}

// Uses the same command and sum as the script of paceVoice, so both must change together: 88244
// bytes give 2 s. Without output the result is zero.
std::chrono::microseconds sayingTime(const std::string& text) {
    const std::string command = "espeak-ng -s 170 --stdout -- " + quoted(text) + " | wc -c";
    FILE* out = popen(command.c_str(), "r");
    long long bytes = 0;
    if (out) {
        if (std::fscanf(out, "%lld", &bytes) != 1) bytes = 0;
        pclose(out);
    }
    return std::chrono::microseconds(std::max(0LL, bytes - 44) * 1000000 / 44100);
}

std::optional<int> calledIn(const std::string& said) {
    static const std::regex call(R"(^[BINGO] (\d+)\.$)");
    std::smatch m;
    if (std::regex_match(said, m, call)) return std::stoi(m[1]);
    return {};
}

double seconds(EarClock::duration d) { return std::chrono::duration<double>(d).count(); }

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

std::optional<int> number(const std::string& word) {
    if (word.empty() || word.size() > 2 || !std::all_of(word.begin(), word.end(), ::isdigit)) return {};
    return std::stoi(word);
}

// For "B 11. Bingo" and a count of 2 the blanks are at 1 and 5, which gives "B 11."; a text with
// fewer blanks comes back whole, and answer() then waits for its end.
std::string firstWords(const std::string& text, int count) {
    std::size_t at = 0;
    for (int k = 0; k < count; ++k) {
        at = text.find(' ', at);
        if (at == std::string::npos) return text;
        if (k + 1 < count) ++at;
    }
    return text.substr(0, at);
}

std::string transcript(const std::vector<Heard>& heard, EarClock::time_point zero) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    for (const Heard& h : heard) {
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        out.width(8);
        out << seconds(h.start - zero) << "  ";
        if (!h.end)
            out << "still being said";
        else if (h.whole)
            out << "whole " << seconds(*h.end - h.start) << " s";
        else
            out << "CUT after " << seconds(*h.end - h.start) << " s";
        out << "  " << h.text << "\n";
    }
    return out.str();
}

}  // namespace desktop
