// Setters compare before they store, so only a real change reaches the Surface.

#include "ui/controls.h"

#include <cctype>

#include "ui/scheduler.h"

namespace ui {

Label::Label(Surface& surface, LabelSpec init)
    : surface_(&surface),
      caption_(std::move(init.caption)),
      back_(init.back),
      fore_(init.fore),
      left_(init.rect.left),
      visible_(init.visible),
      enabled_(init.enabled),
      top_(init.rect.top),
      width_(init.rect.width),
      height_(init.rect.height),
      border_(init.border),
      align_(init.align),
      font_(init.font) {}

void Label::repaint() {
    // A hidden label reports nothing; its new look is painted when setVisible damages the whole
    // rectangle.
    if (visible_) surface_->damage(rect());
}

void Label::setCaption(std::string_view text) {
    if (caption_ == text) return;
    caption_.assign(text);
    repaint();
}

void Label::setBackColor(Color c) {
    if (back_ == c) return;
    back_ = c;
    repaint();
}

void Label::setForeColor(Color c) {
    if (fore_ == c) return;
    fore_ = c;
    // The text colour shows only in the caption, so an empty one leaves nothing to repaint.
    if (!caption_.empty()) repaint();
}

void Label::setLeft(Twips left) {
    if (left_ == left) return;
    // Both places are damaged: the old one has to be uncovered and the new one drawn.
    repaint();
    left_ = left;
    repaint();
}

void Label::setVisible(bool on) {
    if (visible_ == on) return;
    // Not repaint(), which skips a hidden label and would miss the moment it appears.
    surface_->damage(rect());
    visible_ = on;
}

void Label::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!caption_.empty()) repaint();
}

Button::Button(Surface& surface, ButtonSpec init)
    : surface_(&surface),
      caption_(std::move(init.caption)),
      rect_(init.rect),
      face_(init.face),
      tabIndex_(init.tabIndex),
      visible_(init.visible) {}

char Button::accessKey() const {
    auto amp = caption_.find('&');
    // Gives 0 if there is no ampersand or nothing follows it; "&Start" gives 's'.
    if (amp == std::string::npos || amp + 1 >= caption_.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(caption_[amp + 1])));
}

void Button::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    surface_->buttonsChanged();
}

Timer::Timer(Scheduler& scheduler, std::chrono::milliseconds interval, bool enabled, TickEffect effect)
    : scheduler_(&scheduler), interval_(interval), enabled_(false), effect_(effect) {
    scheduler.add(*this);
    // The timer is built disabled and switched on here, because setEnabled sets the first due
    // time; starting with enabled_ true would make it return early.
    setEnabled(enabled);
}

void Timer::setEnabled(bool on) {
    // Enabling a running timer keeps its due time; only the change from off to on starts a new
    // grid.
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) due_ = scheduler_->now() + interval_;
}

}  // namespace ui
