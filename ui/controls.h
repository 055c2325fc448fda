#pragma once
// The controls the game drives, as plain objects without a toolkit: labels, lines,
// buttons and timers. Every change that alters what the player sees is reported to the
// Surface, so the binding repaints exactly those rectangles and nothing on other ticks.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/palette.h"

namespace ui {

class Scheduler;

using Twips = std::int32_t;
constexpr Twips twipsPerPixel = 15;  // at 96 dots per inch

struct Rect {
    Twips left = 0, top = 0, width = 0, height = 0;

    constexpr Twips right() const { return left + width; }   // exclusive
    constexpr Twips bottom() const { return top + height; }  // exclusive
    constexpr bool contains(Twips x, Twips y) const {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Align : std::uint8_t { Left, Center, Right };
enum class Border : std::uint8_t { None, FixedSingle };
enum class FontFace : std::uint8_t { ArialBlack, ArialRoundedMTBold };

struct Font {
    FontFace face = FontFace::ArialBlack;
    int centipoints = 1200;  // 14.25 pt is 1425
    int weight = 900;
    bool italic = false;
    constexpr bool operator==(const Font&) const = default;
};

// Collects what changed since the binding last looked: rectangles to repaint and
// whether any button changed its visibility.
class Surface {
public:
    void damage(const Rect& r) { damaged_.push_back(r); }
    void buttonsChanged() { buttonsChanged_ = true; }

    bool clean() const { return damaged_.empty() && !buttonsChanged_; }
    const std::vector<Rect>& damaged() const { return damaged_; }
    bool buttonsHaveChanged() const { return buttonsChanged_; }
    void clear() {
        damaged_.clear();  // keeps its capacity: nothing is allocated once warmed up
        buttonsChanged_ = false;
    }

private:
    std::vector<Rect> damaged_;
    bool buttonsChanged_ = false;
};

struct LabelSpec {
    std::string caption;
    Rect rect;
    Color back = palette::table;
    Color fore = palette::buttonText;
    Border border = Border::None;
    Align align = Align::Left;
    std::optional<Font> font = Font{};  // none for labels without a caption
    bool visible = true;
    bool enabled = true;
};

// A windowless text label. Caption, colours, Left, visibility and enabled state change at
// run time; the rest is fixed at creation.
class Label {
public:
    Label(Surface& surface, LabelSpec init);

    const std::string& caption() const { return caption_; }
    Color backColor() const { return back_; }
    Color foreColor() const { return fore_; }
    Twips left() const { return left_; }
    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }

    void setCaption(std::string_view text);
    void setBackColor(Color c);
    void setForeColor(Color c);
    void setLeft(Twips left);
    void setVisible(bool on);
    void setEnabled(bool on);

    Rect rect() const { return {left_, top_, width_, height_}; }
    Border border() const { return border_; }
    Align alignment() const { return align_; }
    const std::optional<Font>& font() const { return font_; }

    // A click reaches the handler only on a visible, enabled label that has one.
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }
    bool takesClicks() const { return visible_ && enabled_ && static_cast<bool>(click_); }
    void click() {
        if (takesClicks()) click_();
    }

private:
    void repaint();

    Surface* surface_;
    std::string caption_;
    Color back_, fore_;
    Twips left_;
    bool visible_, enabled_;
    Twips top_, width_, height_;
    Border border_;
    Align align_;
    std::optional<Font> font_;
    std::function<void()> click_;
};

// A one-pixel solid line between two points, in the window-text colour. Never changes.
struct Line {
    Twips x1, y1, x2, y2;
    Color color = palette::windowText;
};

struct ButtonSpec {
    std::string caption;  // "&" marks the access key
    Rect rect;
    Color face;
    int tabIndex = 0;
    bool visible = true;
};

// A push button; only its visibility changes at run time. A hidden button takes no click.
class Button {
public:
    Button(Surface& surface, ButtonSpec init);

    const std::string& caption() const { return caption_; }
    Rect rect() const { return rect_; }
    Color face() const { return face_; }
    int tabIndex() const { return tabIndex_; }
    char accessKey() const;  // the letter after "&", lower case

    bool visible() const { return visible_; }
    void setVisible(bool on);

    void onClick(std::function<void()> handler) { click_ = std::move(handler); }
    void click() {
        if (visible_ && click_) click_();
    }

private:
    Surface* surface_;
    std::string caption_;
    Rect rect_;
    Color face_;
    int tabIndex_;
    bool visible_;
    std::function<void()> click_;
};

// Whether a timer's ticks can change what the player sees. Ticks that cannot may be
// delivered late, in bursts, so that an idle window does not wake for each of them.
enum class TickEffect : std::uint8_t { Visible, Invisible };

// A periodic timer; the scheduler delivers its ticks while it is enabled.
class Timer {
public:
    using Duration = std::chrono::microseconds;

    Timer(Scheduler& scheduler, std::chrono::milliseconds interval, bool enabled, TickEffect effect);

    std::chrono::milliseconds interval() const { return interval_; }
    TickEffect effect() const { return effect_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);  // enabling starts a new grid of ticks from now
    Duration nextTick() const { return due_; }  // meaningful while enabled
    long long ticks() const { return ticks_; }  // delivered since creation, for measurements

    void onTick(std::function<void()> handler) { tick_ = std::move(handler); }

private:
    friend class Scheduler;
    Scheduler* scheduler_;
    std::chrono::milliseconds interval_;
    bool enabled_;
    TickEffect effect_;
    Duration due_{};  // the next tick, while enabled
    long long ticks_ = 0;
    std::function<void()> tick_;
};

// Controls that repeat: one name and an index from 0.
template <class T>
class ControlArray {
public:
    T& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
    const T& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
    int size() const { return static_cast<int>(items_.size()); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    template <class... Args>
    T& add(Args&&... args) {
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    void reserve(int n) { items_.reserve(static_cast<std::size_t>(n)); }

private:
    std::vector<T> items_;
};

}  // namespace ui
