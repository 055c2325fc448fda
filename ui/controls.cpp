// Setters compare before they store, so only a real change reaches the Surface.

#include "ui/controls.h"

#include <cctype>

#include "ui/scheduler.h"

namespace ui {

Label::Label(Surface& surface, LabelSpec spec)
    : surface_(&surface),
      caption_(std::move(spec.caption)),
      back_(spec.back),
      fore_(spec.fore),
      left_(spec.rect.left),
      visible_(spec.visible),
      enabled_(spec.enabled),
      top_(spec.rect.top),
      width_(spec.rect.width),
      height_(spec.rect.height),
      border_(spec.border),
      align_(spec.align),
      font_(spec.font) {}

void Label::repaint() {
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
    if (!caption_.empty()) repaint();
}

void Label::setLeft(Twips left) {
    if (left_ == left) return;
    repaint();
    left_ = left;
    repaint();
}

void Label::setVisible(bool on) {
    if (visible_ == on) return;
    surface_->damage(rect());
    visible_ = on;
}

void Label::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!caption_.empty()) repaint();
}

Button::Button(Surface& surface, ButtonSpec spec)
    : surface_(&surface),
      caption_(std::move(spec.caption)),
      rect_(spec.rect),
      face_(spec.face),
      tabIndex_(spec.tabIndex),
      visible_(spec.visible) {}

char Button::accessKey() const {
    auto amp = caption_.find('&');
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
    setEnabled(enabled);
}

void Timer::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) due_ = scheduler_->now() + interval_;
}

}  // namespace ui
