// The old way of playing by ear, measured: a player that hears Orca at a listener's pace
// reads card 1 by flat review and at each call it has heard moves the review to that
// number and clicks it with Orca's click key, on the game's own clock, a call every six
// seconds. Prints what reached its ear and, for each call, how long after it came the
// player clicked it. A trial, not a test: it judges nothing.
//
// BINGO_PROGRAM names the game, RUN_ORCA the screen reader's launcher; TRIAL_SECONDS
// bounds the game (default 180).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "desktop/listener.h"
#include "desktop/orca_session.h"
#include "desktop/x_session.h"

namespace {

using namespace std::chrono_literals;
using desktop::EarClock;
using desktop::Listener;

constexpr int cardOneWords = 5;  // a line of the review starts with card 1's five numbers
constexpr int lineWords = 1;     // and each of card 1's lines with a B number of its own
constexpr auto callInterval = 6s;

const char* env(const char* name, const char* otherwise = "") {
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

using desktop::seconds;
const auto callIn = desktop::calledIn;
// The news: a call, or the end of the game.
bool isNews(const std::string& said) {
    return callIn(said) || said.rfind("Bingo on card", 0) == 0 || said.find(" disqualified") != std::string::npos;
}

class FlatReviewPlayer {
public:
    FlatReviewPlayer(desktop::XSession& x, const desktop::OrcaSession& orca) : x_(x), ear_(x, orca, isNews) {}

    void play(std::chrono::seconds bound) {
        if (!ear_.await([](const std::string& s) { return s == "Start push button."; }, 30s))
            throw std::runtime_error("Start was not heard");
        ear_.press({"Alt_L", "s"});
        started = ear_.lastPress();
        if (!ear_.await([](const std::string& s) { return s == "Quit push button."; }, 20s))
            throw std::runtime_error("Quit was not heard after Start");
        readCardOne();
        const auto end = started + bound;
        while (EarClock::now() < end && !won) {
            listen();
            if (backlog_.empty()) {
                std::this_thread::sleep_for(20ms);
                continue;
            }
            const int n = backlog_.front();
            if (reach(n)) {
                click(n);
                backlog_.erase(backlog_.begin());
            } else {  // lost: from the top again
                ask({"Insert", "KP_Home"});
                line_ = word_ = 0;
            }
        }
    }

    EarClock::time_point started{};
    std::map<int, EarClock::time_point> heardAt, markedAt;
    int keys = 0;
    bool won = false;

private:
    struct Place {
        int line, word;
    };

    void listen() {
        for (const desktop::Heard& h : ear_.newlyHeard()) {
            if (const auto n = callIn(h.text)) {
                heardAt[*n] = *h.end;
                backlog_.push_back(*n);
            }
            if (h.text.find("Bingo on card") != std::string::npos) won = true;
        }
    }

    // What the review says in answer to a key, leaving out the news.
    std::string ask(std::initializer_list<const char*> keys, int words = 0) {
        ++this->keys;
        ear_.press(keys);
        return ear_.answer(10s, words, isNews).value_or("");
    }

    void readCardOne() {
        std::string line = ask({"Insert", "KP_Home"});
        line_ = 0;
        for (int lines = 0; lines < 30; ++lines) {
            line = ask({"KP_Page_Up"}, cardOneWords);
            ++line_;
            std::vector<int> numbers;
            for (const std::string& w : desktop::words(line))
                if (const auto n = desktop::number(w)) numbers.push_back(*n);
            if (numbers.size() == cardOneWords) {
                for (int k = 0; k < cardOneWords; ++k) places_[numbers[static_cast<std::size_t>(k)]] = {line_, k};
                lineWords_[line_] = line;
            } else if (!places_.empty()) {
                break;
            }
            listen();
        }
        word_ = 0;
        if (places_.size() != 75) throw std::runtime_error("read " + std::to_string(places_.size()) + " numbers of card 1");
    }

    // Moves the review to the number, a line or a word a key, knowing where it is from what
    // it hears; false if it got lost.
    bool reach(int n) {
        const Place p = places_.at(n);
        for (int steps = 0; steps < 60; ++steps) {
            listen();
            if (line_ != p.line) {
                const std::string said = ask({line_ > p.line ? "KP_Home" : "KP_Page_Up"}, lineWords);
                line_ += line_ > p.line ? -1 : 1;
                word_ = 0;
                if (lineWords_.count(line_) && desktop::firstWords(lineWords_[line_], lineWords) != said) return false;
            } else if (word_ != p.word) {
                const std::string said = ask({word_ < p.word ? "KP_Right" : "KP_Left"});
                word_ += word_ < p.word ? 1 : -1;
                if (desktop::number(said) != n && word_ == p.word) return false;
            } else {
                return true;
            }
        }
        return false;
    }

    // Orca clicks with the pointer while the key is down.
    void click(int n) {
        ++keys;
        ear_.letFinish();
        const QPoint before = x_.pointer();
        x_.setKey("KP_Divide", true);
        x_.sync();
        const auto deadline = EarClock::now() + 5s;
        while (x_.pointer() == before && EarClock::now() < deadline) std::this_thread::sleep_for(10ms);
        x_.setKey("KP_Divide", false);
        x_.sync();
        markedAt[n] = EarClock::now();
    }

    desktop::XSession& x_;
    Listener ear_;
    std::map<int, Place> places_;
    std::map<int, std::string> lineWords_;
    std::vector<int> backlog_;
    int line_ = 0, word_ = 0;
};

}  // namespace

int main() {
    desktop::XSession session;
    std::unique_ptr<desktop::OrcaSession> orca;
    std::unique_ptr<desktop::ChildProcess> game;
    std::string failure;
    std::optional<FlatReviewPlayer> player;
    try {
        orca = std::make_unique<desktop::OrcaSession>(session.display());
        game = session.launch(env("BINGO_PROGRAM"));
        if (!session.waitForWindow("Orvel Bingo", 30s)) throw std::runtime_error("no window");
        player.emplace(session, *orca);
        player->play(std::chrono::seconds(std::atoi(env("TRIAL_SECONDS", "180"))));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!orca || !player) {
        std::printf("the trial did not start: %s\n", failure.c_str());
        return 1;
    }
    const auto heard = orca->heard();
    const auto sent = orca->stop();
    std::printf("What reached the ear, seconds after Start:\n%s\n", desktop::transcript(heard, player->started).c_str());
    std::vector<int> calls;
    for (const std::string& s : sent)
        if (const auto n = callIn(s)) calls.push_back(*n);
    std::printf("call  number  heard  marked (seconds after the call)\n");
    std::vector<double> delays;
    const auto now = EarClock::now();
    double behind = 0;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const int n = calls[k];
        const auto called = player->started + callInterval * static_cast<int>(k + 1);
        const bool wasHeard = player->heardAt.count(n) > 0;
        std::printf("%4zu  %6d  %5s  ", k + 1, n, wasHeard ? "yes" : "no");
        if (player->markedAt.count(n)) {
            delays.push_back(seconds(player->markedAt[n] - called));
            std::printf("%.1f\n", delays.back());
        } else {
            behind = std::max(behind, seconds(now - called));
            std::printf("-\n");
        }
    }
    std::sort(delays.begin(), delays.end());
    const auto before = std::count_if(delays.begin(), delays.end(), [](double d) { return d < 6.0; });
    std::printf("\n%zu calls, %zu heard whole, %zu marked, %ld before the next call; %d keys\n", calls.size(),
                player->heardAt.size(), delays.size(), static_cast<long>(before), player->keys);
    if (!delays.empty())
        std::printf("call to mark: median %.1f s, worst %.1f s\n", delays[delays.size() / 2], delays.back());
    std::printf("oldest call not marked at the end: %.0f s behind\n", behind);
    if (!failure.empty()) std::printf("the player stopped: %s\n", failure.c_str());
    return 0;
}
