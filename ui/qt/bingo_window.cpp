/*
 * Shows the game's controls in a Qt widget: labels and lines are painted here, while each button
 * model is mirrored by a real push button at the same index. Clicks and timer wake-ups advance the
 * scheduler, reach the model and end in sync(), which updates the buttons, asks for repaints and
 * sets the timer for the next wake-up. The epoch ties the scheduler's time to the steady clock. A
 * follower, if there is one, is called around the changes in sync() and sees the buttons' keys
 * before they do.
 */
#include "ui/qt/bingo_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "ui/qt/access_keys.h"
#include "ui/qt/button_style.h"
#include "ui/qt/icon.h"
#include "ui/qt/label_painter.h"
#include "ui/qt/size_limit.h"

namespace ui::qt {
namespace {

// Alt with the access key presses the button at once, as a mouse click does; Qt's own
// buttons first show themselves pressed for a tenth of a second.
class AccessKeyButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return QPushButton::event(e);
        // The event is used up even when the button is hidden or disabled, so the base class never
        // starts its slower press.
        if (isVisible() && isEnabled()) click();
        return true;
    }
};

}  // namespace

BingoWindow::BingoWindow(FrmbingoControls& controls, const GameView& game, QWidget* parent)
    : QWidget(parent), controls_(controls), game_(game), wake_(new QTimer(this)) {
    // Makes the steady clock less the epoch equal the scheduler's present time: a scheduler
    // already at 5 s puts the epoch 5 s back.
    epoch_ = std::chrono::steady_clock::now() - controls.scheduler.now();

    setWindowTitle(QString::fromLatin1(FrmbingoControls::caption));
    setWindowIcon(iconArtwork());
    limitToLargestScreen(*this, layoutSize);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the table green is painted with everything else

    // One style for the buttons on every desktop, so their faces show their colours.
    auto* style = new ButtonStyle;
    // QWidget::setStyle() does not take ownership, so the window as parent is what frees the
    // style.
    style->setParent(this);
    auto models = controls.buttons();
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        Button& model = *models[k];
        auto* b = new AccessKeyButton(QString::fromLatin1(model.caption().c_str()), this);
        b->setStyle(style);
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, toQColor(model.face(), pal));
        b->setPalette(pal);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setVisible(model.visible());
        // The model is held by reference, so the controls must outlive the window.
        connect(b, &QPushButton::clicked, this, [this, &model] {
            advanceClock();
            model.click();
            sync();
        });
        buttons_[k] = b;
    }
    for (std::size_t k = 1; k < buttons_.size(); ++k) setTabOrder(buttons_[k - 1], buttons_[k]);
    for (QPushButton* b : buttons_) b->installEventFilter(this);
    setScale(1);

    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
    connect(wake_, &QTimer::timeout, this, &BingoWindow::catchUp);
    sync();
    // Each button not hidden takes the focus in turn, so the last of them keeps it. isVisible()
    // would not do here: it is false for a child until the window itself is shown.
    for (QPushButton* b : buttons_)
        if (!b->isHidden()) b->setFocus();
}

void BingoWindow::setScale(qreal scale) {
    layOut(scale);
    if (!sizedByWindowManager()) resize(grid_.map(layoutSize));
}

void BingoWindow::setPlacement(qreal scale, const QRect& client) {
    // A mere move keeps the scale and skips the new layout.
    if (scale != grid_.scale()) layOut(scale);
    if (!sizedByWindowManager() && client != geometry()) setGeometry(client);
}

bool BingoWindow::sizedByWindowManager() const { return ui::qt::sizedByWindowManager(*this); }

void BingoWindow::layOut(qreal scale) {
    grid_ = PixelGrid(scale);
    // Started from the full-size font each time, so that scales do not multiply: 0.8 applied twice
    // to the button's present font would give 0.64.
    QFont buttonFont = Fonts::buttonFont();
    buttonFont.setPixelSize(qRound(buttonFont.pixelSize() * scale));
    auto models = controls_.buttons();
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        buttons_[k]->setFont(buttonFont);
        buttons_[k]->setGeometry(grid_.map(models[k]->rect()));
    }
    update();
}

void BingoWindow::advanceClock() {
    controls_.scheduler.advanceTo(
        std::chrono::duration_cast<Scheduler::Duration>(std::chrono::steady_clock::now() - epoch_));
}

void BingoWindow::catchUp() {
    advanceClock();
    sync();
}

void BingoWindow::skipAhead(Scheduler::Duration d) {
    // An earlier epoch makes more time seem to have passed: at 10 s, skipping 60 s makes the next
    // reading 70 s.
    epoch_ -= d;
    catchUp();
}

void BingoWindow::sync() {
    Surface& surface = controls_.surface;
    // Read before clear() below wipes the record, as both calls to the follower depend on it.
    const bool changed = !surface.clean();
    if (changed && follower_) follower_->beforeFocusMoves();
    if (surface.buttonsHaveChanged()) {
        auto models = controls_.buttons();
        QPushButton* shown = nullptr;
        for (std::size_t k = 0; k < buttons_.size(); ++k) {  // show before hiding, so focus moves on
            if (models[k]->visible()) {
                buttons_[k]->setVisible(true);
                shown = buttons_[k];
            }
        }
        for (std::size_t k = 0; k < buttons_.size(); ++k)
            if (!models[k]->visible()) buttons_[k]->setVisible(false);
        // The focus is moved only when nothing has it or a hidden widget does, so a user's choice
        // among visible buttons stands. Otherwise the last visible button gets it.
        if (shown && !shown->hasFocus() && (!focusWidget() || focusWidget()->isHidden())) shown->setFocus();
    }
    for (const Rect& r : surface.damaged()) update(grid_.map(r));
    surface.clear();
    if (changed && follower_) follower_->caughtUp();

    if (auto wake = controls_.scheduler.nextWake()) {
        const auto now = std::chrono::steady_clock::now() - epoch_;
        // Rounded up, as the timer takes whole milliseconds: 2.3 ms waits 3, where 2 would wake
        // before the tick is due. A moment already past gives 0, and the timer fires on the next
        // turn of the event loop.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wake - now);
        wake_->start(static_cast<int>(std::max<long long>(0, wait.count())));
    } else {
        wake_->stop();
    }
}

void BingoWindow::keyPressEvent(QKeyEvent* event) {
    if (QPushButton* b = latinAccessKeyButton(*event, buttons_)) {
        b->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BingoWindow::follow(WindowFollower* follower) {
    // The window owns the follower, but its maker may delete it sooner; follower_ then turns null,
    // which is why each call tests it. A follower that is replaced stays a child until it is
    // deleted or the window goes.
    follower->setParent(this);
    follower_ = follower;
}

bool BingoWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event here, and the button never sees the key.
    if (event->type() == QEvent::KeyPress && follower_ && follower_->takesKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void BingoWindow::paintEvent(QPaintEvent* event) {
    ++paints_;
    painted_ += event->region();
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect area = event->rect();
    p.setClipRegion(event->region());
    // With WA_OpaquePaintEvent Qt clears nothing beforehand, so whatever is not filled here would
    // keep old pixels.
    p.fillRect(area, toQColor(FrmbingoControls::background, pal));
    // Items are tested against the bounding rectangle of the region. Two damaged corners far apart
    // may draw some items needlessly, but the clip keeps the paint inside the region itself.
    for (const Drawable& d : controls_.paintOrder()) {
        if (auto* const* label = std::get_if<const Label*>(&d)) {
            if ((*label)->visible() && pixelRect(**label).intersects(area)) paintLabel(p, **label, fonts_, pal, grid_);
        } else if (const Line* line = std::get<const Line*>(d); grid_.map(toPixels(*line)).intersects(area)) {
            paintLine(p, *line, pal, grid_);
        }
    }
}

// The topmost visible label painted at the pixel; a scaled window paints labels that abut
// at full size into the same pixel, so the pixel, not its place at full size, decides.
Label* BingoWindow::labelAtPixel(QPointF pos) const {
    // Floor before the cast: a cast alone turns -0.4 into 0 and would take a point just outside
    // the left edge for one inside.
    const QPoint at(static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y())));
    const std::vector<Drawable>& order = controls_.paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* const* label = std::get_if<const Label*>(&*it);
        if (label && (*label)->visible() && pixelRect(**label).contains(at)) return const_cast<Label*>(*label);
    }
    return nullptr;
}

void BingoWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Ticks already due may show or hide labels, so they are delivered before the label under the
    // pointer is looked up.
    advanceClock();
    pressed_ = labelAtPixel(event->position());
    sync();
}

// A click is a press and a release on the same label, as on the classic desktop.
void BingoWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    advanceClock();
    Label* released = labelAtPixel(event->position());
    // Press and release on bare background both give null; the first test keeps that from counting
    // as a match.
    if (released && released == pressed_) released->click();
    pressed_ = nullptr;
    sync();
}

void BingoWindow::clickCell(const Label& cell) {
    // The cell is found by its address among the window's own labels, which yields one that can be
    // clicked from a const reference. A label that is no cell matches nothing.
    for (int k = 1; k <= card::cards; ++k)
        for (Label& l : controls_.cells(k))
            if (&l == &cell && l.takesClicks()) {
                advanceClock();
                l.click();
                sync();
            }
}

// Models and Qt buttons share their index from the constructor on. A button that is not one of the
// controls' own gives null.
QPushButton* BingoWindow::qtButton(const Button& button) const {
    auto models = controls_.buttons();
    for (std::size_t k = 0; k < buttons_.size(); ++k)
        if (models[k] == &button) return buttons_[k];
    return nullptr;
}

}  // namespace ui::qt
