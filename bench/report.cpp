// The table of one `make bench` run, in Markdown: medians with min-max over the window
// runs, the ratio of the game to the baseline measured in the same run, and the goals.
//
//   bench-report RESULTS_DIR
//
// Reads game.txt, baseline.txt, caption.txt and gliding.txt (one bench-probe line per run), the same
// with -start for the launches measured to their first frame only, real-clock.txt
// (bench-real-clock) and micro.csv (Google Benchmark).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/timings.h"

namespace {

using Values = std::map<std::string, std::vector<double>>;

// Every name=value pair of a file; a name seen on several lines gathers one value per line.
Values readPairs(const std::string& path) {
    Values v;
    // A file that cannot be opened fails the first getline, so it gives an empty map rather than
    // an error; main decides which files it cannot do without.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            const auto eq = w.find('=');
            // Words without an equals sign are skipped, so a line may carry other text between its
            // pairs.
            if (eq == std::string::npos) continue;
            try {
                // The name is entered in the map before std::stod runs, so a value that is not a
                // number leaves the name there with an empty list. That is why stat checks for an
                // empty list as well as for a missing name.
                v[w.substr(0, eq)].push_back(std::stod(w.substr(eq + 1)));
            } catch (...) {
            }
        }
    }
    return v;
}

// name -> (time, unit, allocations per iteration) of the medians.
struct Micro {
    // NAN stands for "not measured" throughout the report: fmt and ratio turn it into n/a, and
    // comparisons with it come out false.
    double time = NAN;
    std::string unit;
    double allocs = NAN;
};

// Skips everything up to the header row, which begins with "name,", then keeps only the aggregate
// rows whose name ends in _median. Later lookups use the name without that suffix, so
// BM_FullPaint_median is stored as BM_FullPaint. A missing file gives an empty map.
std::map<std::string, Micro> readMicro(const std::string& path) {
    std::map<std::string, Micro> m;
    std::ifstream in(path);
    bool header = false;
    for (std::string line; std::getline(in, line);) {
        if (!header) {
            header = line.rfind("name,", 0) == 0;
            continue;
        }
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string c; std::getline(cells, c, ',');) f.push_back(c);
        // Cells up to index 10 are read below, so shorter rows must be passed over here.
        if (f.size() < 11) continue;
        std::string name = f[0];
        // The CSV puts names in quotes; they have to go before the suffix is compared, or the
        // closing quote would hide it.
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        const std::string suffix = "_median";
        // The length test comes first because the subtraction after it is unsigned and would wrap
        // for a name shorter than the suffix. A name that is nothing but the suffix is refused
        // too.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        name.resize(name.size() - suffix.size());
        Micro entry;
        // Google Benchmark's CSV has the real time in column 2, the time unit in column 4 and the
        // user counters from column 10 on. The first counter is taken as the allocations, so a
        // counter placed before it would change what the report shows.
        entry.time = std::stod(f[2]);
        entry.unit = f[4];
        if (!f[10].empty()) entry.allocs = std::stod(f[10]);
        m[name] = entry;
    }
    return m;
}

// The default, all NAN, means the value was not found; callers test present() before judging a
// goal.
struct Stat {
    double median = NAN, min = NAN, max = NAN;
    bool present() const { return !std::isnan(median); }
};

// Works on a sorted copy, so the map keeps the order of the runs. With an even count the median is
// the mean of the middle two: 4, 1, 3, 2 gives 2.5 with a range of 1 to 4.
Stat stat(const Values& v, const std::string& key) {
    auto it = v.find(key);
    if (it == v.end() || it->second.empty()) return {};
    std::vector<double> s = it->second;
    std::sort(s.begin(), s.end());
    const std::size_t n = s.size();
    const double median = n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    return {median, s.front(), s.back()};
}

std::string fmt(double x, int decimals) {
    if (std::isnan(x)) return "n/a";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

// The scale is applied only here, when printing, so the values in the Stat stay in the unit of the
// results file. The range is left out when the smallest and largest are equal, as they are after a
// single run.
std::string withRange(const Stat& s, int decimals, double scale = 1) {
    if (!s.present()) return "n/a";
    if (s.min == s.max) return fmt(s.median * scale, decimals);
    return fmt(s.median * scale, decimals) + " (" + fmt(s.min * scale, decimals) + "–" + fmt(s.max * scale, decimals) +
           ")";
}

// A zero base gives n/a instead of dividing by it. Ratios under 0.1 get a third decimal so that
// small ones stay distinguishable: 0.042 prints as 0.042×, 0.5 as 0.50×.
std::string ratio(double game, double base) {
    if (std::isnan(game) || std::isnan(base) || base == 0) return "n/a";
    const double r = game / base;
    return fmt(r, r < 0.1 ? 3 : 2) + "×";
}

// An empty optional leaves the cell blank, which means not judged: the row has no limit, or one
// side of the comparison is missing.
std::string met(std::optional<bool> ok) { return !ok ? "" : *ok ? "yes" : "**no**"; }

// Holds finished cell text and prints it in the order added. Nothing checks the width of a row, so
// each must have as many cells as the header passed to print: six for the main table, three for
// the hot paths.
struct Table {
    std::vector<std::vector<std::string>> rows;
    void add(std::vector<std::string> row) { rows.push_back(std::move(row)); }
    void print(const std::vector<std::string>& header) const {
        auto line = [](const std::vector<std::string>& cells) {
            std::string s = "|";
            for (const auto& c : cells) s += " " + c + " |";
            std::puts(s.c_str());
        };
        line(header);
        std::vector<std::string> rule(header.size(), "---");
        line(rule);
        for (const auto& r : rows) line(r);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESULTS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const Values game = readPairs(dir + "/game.txt");
    const Values base = readPairs(dir + "/baseline.txt");
    const Values caption = readPairs(dir + "/caption.txt");
    const Values gliding = readPairs(dir + "/gliding.txt");
    const Values gameStart = readPairs(dir + "/game-start.txt");
    const Values baseStart = readPairs(dir + "/baseline-start.txt");
    const Values captionStart = readPairs(dir + "/caption-start.txt");
    const std::size_t launches = gameStart.count("painted_ms") ? gameStart.at("painted_ms").size() : 0;
    const Values clock = readPairs(dir + "/real-clock.txt");
    const auto micro = readMicro(dir + "/micro.csv");
    const std::size_t runs = game.count("painted_ms") ? game.at("painted_ms").size() : 0;
    // Only the game's runs, the real-clock run and the micro-benchmarks are required. Without the
    // baseline, caption, gliding or start files the report is still printed, with n/a in their
    // cells.
    if (runs == 0 || clock.empty() || micro.empty()) {
        std::fprintf(stderr, "bench-report: no complete results in %s\n", dir.c_str());
        return 1;
    }
    // The real clock is measured in one run, so the median is simply that run's value; a missing
    // name gives NAN.
    auto one = [&clock](const std::string& key) { return stat(clock, key).median; };

    Table t;
    // A row of game against baseline: the ratio and whether it is within `limit` of it.
    auto compared = [&](const std::string& what, const std::string& key, int decimals, double scale,
                        std::optional<double> limit, const std::string& goal) {
        const Stat g = stat(game, key), b = stat(base, key);
        std::optional<bool> ok;
        // The limit is checked on the unscaled medians, since a scale common to both sides cancels
        // out. The verdict uses the exact quotient, not the rounded one in the table: 0.2504
        // prints as 0.25× and still misses a limit of 0.25.
        if (limit && g.present() && b.present()) ok = g.median / b.median <= *limit;
        t.add({what, ratio(g.median, b.median), withRange(g, decimals, scale), withRange(b, decimals, scale), goal,
               met(ok)});
    };

    {
        // These rows read the start files, which hold launches measured to their first frame only,
        // so their sample count is the launches figure printed above the table and not the runs
        // figure.
        const Stat g = stat(gameStart, "painted_ms"), c = stat(captionStart, "painted_ms"),
                   b = stat(baseStart, "painted_ms");
        std::optional<bool> ok;
        if (g.present() && b.present()) ok = g.median / b.median <= 1.25;
        t.add({"Start-up, exec to first frame on screen (ms)", ratio(g.median, b.median), withRange(g, 1),
               withRange(b, 1), "≤ 1.25×", met(ok)});
        t.add({"— the same against the baseline with one line of text (ms)", ratio(g.median, c.median),
               withRange(g, 1), withRange(c, 1), "", ""});
        t.add({"— the baseline with one line of text against the empty one (ms)", ratio(c.median, b.median),
               withRange(c, 1), withRange(b, 1), "", ""});
        const Stat gm = stat(gameStart, "mapped_ms"), bm = stat(baseStart, "mapped_ms");
        t.add({"Start-up, exec to window mapped (ms)", ratio(gm.median, bm.median), withRange(gm, 1),
               withRange(bm, 1), "", ""});
    }
    // The probe's figure is in kB and the scale turns it into MB: 51200 prints as 50.0.
    compared("Resident memory 1 s after the first frame (MB)", "rss_kb", 1, 1.0 / 1024, 1.25, "≤ 1.25×");
    {
        const Stat c = stat(caption, "rss_kb"), b = stat(base, "rss_kb");
        t.add({"— the baseline with one line of text against the empty one (MB)", ratio(c.median, b.median),
               withRange(c, 1, 1.0 / 1024), withRange(b, 1, 1.0 / 1024), "", ""});
    }
    compared("CPU waiting 10 s, % of a core (utime+stime)", "wait_cpu", 2, 1, 0.25, "≤ 0.25×");
    compared("CPU waiting 10 s, % of a core (run time, ns)", "wait_cpu_ns", 3, 1, 0.25, "≤ 0.25×");
    compared("X server CPU while waiting, % of a core (run time, ns)", "wait_x_cpu_ns", 3, 1, std::nullopt, "");
    compared("CPU for the second of Alt+S: Start, or the empty window's key (ms)", "press_cpu_ms", 2, 1,
             std::nullopt, "");
    compared("CPU playing 10 s, % of a core (utime+stime)", "play_cpu", 2, 1, 0.25, "≤ 0.25×");
    compared("CPU playing 10 s, % of a core (run time, ns)", "play_cpu_ns", 3, 1, 0.25, "≤ 0.25×");
    compared("X server CPU while playing, % of a core (run time, ns)", "play_x_cpu_ns", 3, 1, std::nullopt, "");
    // The game jumped to just before its tenth call, so that its 10 s hold two glides,
    // against the same baseline run.
    auto glided = [&](const std::string& what, const std::string& key, int decimals, std::optional<double> limit,
                      const std::string& goal) {
        // Differs from compared only in taking the game's side from the gliding runs and having no
        // scale; a change to how one judges its limit belongs in the other as well.
        const Stat g = stat(gliding, key), b = stat(base, key);
        std::optional<bool> ok;
        if (limit && g.present() && b.present()) ok = g.median / b.median <= *limit;
        t.add({what, ratio(g.median, b.median), withRange(g, decimals), withRange(b, decimals), goal, met(ok)});
    };
    glided("CPU playing 10 s with two glides, % of a core (run time, ns)", "play_cpu_ns", 3, 0.25, "≤ 0.25×");
    glided("X server CPU playing with two glides, % of a core (run time, ns)", "play_x_cpu_ns", 3, std::nullopt, "");
    {
        // Written out instead of going through compared because the goal is an absolute rate for
        // the game, not a ratio. The baseline is shown for information, and its absence does not
        // stop the goal from being judged.
        const Stat g = stat(game, "wait_wakes"), b = stat(base, "wait_wakes");
        t.add({"Wake-ups per second waiting (voluntary context switches)", ratio(g.median, b.median),
               withRange(g, 1), withRange(b, 1), "≤ 2 /s",
               met(g.present() ? std::optional<bool>(g.median <= 2) : std::nullopt)});
    }
    compared("Wake-ups per second playing", "play_wakes", 1, 1, std::nullopt, "");
    glided("Wake-ups per second playing with two glides", "play_wakes", 1, std::nullopt, "");

    // The argument is ticks delivered minus elapsed milliseconds divided by two, so 5000 ticks in
    // 10001 ms is −0.5 and passes. A missing value counts as not met instead of leaving the cell
    // blank.
    auto onGrid = [](double off) { return std::optional<bool>(!std::isnan(off) && std::abs(off) <= 1); };
    t.add({"Tmr1 ticks per second waiting (game on the real clock) against the baseline's timer",
           ratio(one("wait_tmr1_per_s"), stat(base, "wait_ticks").median), fmt(one("wait_tmr1_per_s"), 2),
           withRange(stat(base, "wait_ticks"), 2), "500 /s", ""});
    t.add({"— Tmr1 ticks delivered minus 2 ms steps of elapsed time, over the wait", "",
           fmt(one("wait_tmr1_off_grid"), 2) + " of " + fmt(one("wait_tmr1_ticks"), 0), "", "within ±1",
           met(onGrid(one("wait_tmr1_off_grid")))});
    t.add({"Tmr3 ticks per second playing against the baseline's timer",
           ratio(one("play_tmr3_per_s"), stat(base, "play_ticks").median), fmt(one("play_tmr3_per_s"), 2),
           withRange(stat(base, "play_ticks"), 2), "500 /s", ""});
    t.add({"— Tmr3 ticks delivered minus 2 ms steps of elapsed time, over the game", "",
           fmt(one("play_tmr3_off_grid"), 2) + " of " + fmt(one("play_tmr3_ticks"), 0), "", "within ±1",
           met(onGrid(one("play_tmr3_off_grid")))});
    t.add({"— most 2 ms ticks seen due and not yet delivered (waiting / playing)", "",
           fmt(one("wait_tmr1_max_backlog"), 0) + " / " + fmt(one("play_tmr3_max_backlog"), 0), "",
           "≤ 500 + a wake-up's lateness", ""});
    t.add({"Heap allocations per second while waiting (the window's main thread)", "",
           fmt(one("wait_tmr1_allocs_per_s"), 1), "", "", ""});
    // A missing count is NAN, which does not equal 0, so it is reported as not met.
    t.add({"Paint events during 10 s of waiting", "", fmt(one("wait_paints"), 0), "", "0",
           met(std::optional<bool>(one("wait_paints") == 0))});
    // At least one glide is demanded because a run without any reports a minimum of −1, a maximum
    // of 0 and no paints outside, which would otherwise meet the goal.
    t.add({"Paint events per glide (11 steps; glides of calls 10–20); paints outside the row of calls", "",
           fmt(one("glide_paints_min"), 0) + "–" + fmt(one("glide_paints_max"), 0) + "; " +
               fmt(one("glide_paints_outside_row"), 0) + " outside",
           "", "≤ 11; 0 outside",
           met(std::optional<bool>(one("glides") > 0 && one("glide_paints_max") <= 11 &&
                                   one("glide_paints_outside_row") == 0))});
    {
        // The Start click after no stop fills the baseline column of the waiting row, as it is the
        // same click without the day to catch up on. The Quit click has no such counterpart, so
        // its row has no ratio. Either goal is missed if its value is absent.
        const double waiting = one("resume_waiting_day_ms"), playing = one("resume_playing_day_ms");
        const std::string plain = fmt(one("resume_no_stop_ms"), 2);
        t.add({"After a 24 h stop while waiting: resumption to the Start click answered (ms), against a click "
               "after no stop",
               ratio(waiting, one("resume_no_stop_ms")), fmt(waiting, 2), plain, "< 100",
               met(std::optional<bool>(!std::isnan(waiting) && waiting < 100))});
        t.add({"After a 24 h stop while playing: resumption to the Quit click answered (ms)", "", fmt(playing, 2), "",
               "< 100", met(std::optional<bool>(!std::isnan(playing) && playing < 100))});
        t.add({"— ticks the wake-up after the stop delivered; 2 ms ticks it dropped (waiting / playing)", "",
               fmt(one("resume_waiting_day_delivered"), 0) + "; " + fmt(one("resume_waiting_day_dropped"), 0) + " / " +
                   fmt(one("resume_playing_day_delivered"), 0) + "; " + fmt(one("resume_playing_day_dropped"), 0),
               "", "", ""});
    }
    // Returns the bare number without its unit. The rows below label it µs, so the benchmarks they
    // name must report in that unit.
    auto microTime = [&micro](const std::string& name) {
        auto it = micro.find(name);
        return it == micro.end() ? NAN : it->second.time;
    };
    t.add({"Full paint of the window, offscreen (µs)",
           ratio(microTime("BM_FullPaint"), microTime("BM_BaselineFullPaint")), fmt(microTime("BM_FullPaint"), 0),
           fmt(microTime("BM_BaselineFullPaint"), 0), "", ""});
    t.add({"Repaint of one glide step, offscreen (µs)", "", fmt(microTime("BM_GlideStepPaint"), 0), "", "", ""});
    t.add({"Paints in the window on the real clock: first, full, glide step (µs)", "",
           fmt(one("first_paint_us"), 0) + ", " + fmt(one("full_paint_us"), 0) + ", " +
               fmt(one("glide_step_paint_us"), 0),
           "", "", ""});
    {
        const double first = one("first_call_ms"), spacing = one("call_worst_spacing_ms"), late = one("call_worst_late_ms");
        const double due = std::chrono::duration<double, std::milli>(ui::timings::callInterval).count();
        // The first call may come up to 10 ms after the interval but not before it, and the
        // spacing may be off by 10 ms either way, since the bench records absolute differences.
        // The worst lateness is printed but not judged. Fewer than 20 calls seen, or any missing
        // figure among those tested, fails the row.
        const bool ok = one("calls") >= 20 && first >= due && first <= due + 10 && spacing <= 10;
        t.add({"First call after Start (ms); worst spacing off " + fmt(due / 1000, 0) +
                   " s; worst off its due time (ms), " + fmt(one("calls"), 0) + " calls",
               "", fmt(first, 1) + "; " + fmt(spacing, 1) + "; " + fmt(late, 1), "",
               fmt(due, 0) + "–" + fmt(due + 10, 0) + "; ≤ 10",
               met(std::optional<bool>(ok))});
    }

    // The launch and run counts come from the game's files. The 5 repetitions are fixed text here
    // and in the heading of the second table, so both must follow if the benchmarks are run with
    // another number.
    std::printf("Medians with min–max: start-up over %zu launches of each window, the rest over %zu runs of "
                "each, alternating; one run of the game on the real clock; medians of 5 repetitions of the "
                "micro-benchmarks. Ratios are game ÷ baseline from the same run; absolute figures are this "
                "machine's.\n\n",
                launches, runs);
    t.print({"Measure", "Game ÷ baseline", "Game", "Baseline", "Goal", "Met"});

    Table hot;
    // The order here is the order of the rows. A benchmark has to be listed to appear in this
    // table, and a listed one absent from the CSV is left out without a message.
    const std::pair<const char*, const char*> hotPaths[] = {
        {"BM_ShufflerTick", "One Tmr1 tick (the shuffle) through the scheduler"},
        {"BM_ShufflerBurst", "A burst of 500 Tmr1 ticks (1 s), as a waiting window delivers them"},
        {"BM_StirringTick", "One Tmr3 tick through the scheduler"},
        {"BM_MarkAndLineCheck", "A click on a called number: the mark and the line check of its card"},
        {"BM_QuitWithReveal", "Quit after twenty calls: cells locked, missed numbers revealed"},
        {"BM_ViewLookUps", "What a key asks of the game's view: a number, its state and the lines on every card"},
        {"BM_PlayKeyPageDown", "Page Down on the cards, to its accessibility events (a screen reader listening)"},
        {"BM_PlayKeyReturn", "Return on the cards, the mark and its accessibility events"},
        {"BM_FullPaint", "Full paint of the window, offscreen"},
        {"BM_GlideStepPaint", "Repaint of one glide step, offscreen"},
        {"BM_BaselineFullPaint", "Full paint of the baseline window, offscreen"},
    };
    for (const auto& [name, what] : hotPaths) {
        auto it = micro.find(name);
        if (it == micro.end()) continue;
        // Unlike the main table, this one prints the unit from the CSV, so benchmarks may differ
        // in theirs. Small figures get more decimals: 42.31 prints as 42.3 and 1234.5 without any,
        // while an allocation count below 10 keeps two, so that a fraction per iteration still
        // shows.
        hot.add({what, fmt(it->second.time, it->second.time < 100 ? 1 : 0) + " " + it->second.unit,
                 fmt(it->second.allocs, it->second.allocs < 10 ? 2 : 0)});
    }
    std::puts("");
    hot.print({"Hot path (Google Benchmark, median of 5)", "Time", "Heap allocations"});
    return 0;
}
