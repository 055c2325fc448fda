#pragma once
// The Qt binding of the bingo window. Every Qt event takes one path: first the scheduler
// delivers the ticks that fell due before it, then the event reaches the controls, then
// sync() brings Qt in line with them: buttons shown or hidden, changed rectangles
// repainted, the next wake-up set.

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <array>
#include <chrono>

#include "ui/game_view.h"
#include "ui/layout.h"
#include "ui/qt/fonts.h"
#include "ui/qt/pixel_grid.h"
#include "ui/qt/window_follower.h"

class QPushButton;
class QTimer;

namespace ui::qt {

class BingoWindow : public QWidget {
public:
    // The controls the game drives and the game as values, for what follows the window.
    BingoWindow(FrmbingoControls& controls, const GameView& game, QWidget* parent = nullptr);
    // A game that is its own controls and gives its view().
    template <class Game>
    explicit BingoWindow(Game& game, QWidget* parent = nullptr) : BingoWindow(game, game.view(), parent) {}

    // Brings the scheduler up to the monotonic clock, then Qt up to the controls.
    void catchUp();

    const FrmbingoControls& controls() const { return controls_; }
    const GameView& game() const { return game_; }

    // From now on `follower`, made a child of the window, follows it in place of any
    // before it.
    void follow(WindowFollower* follower);

    // Runs the game's clock d ahead of the real one from now on, as if the event loop had
    // been away that long, and delivers the ticks in between at once. Lets a short real
    // run reach the late moments of a game.
    void skipAhead(Scheduler::Duration d);

    // A click on a cell from assistive technology, on the mouse's path; nothing unless
    // the cell is visible and enabled.
    void clickCell(const Label& cell);

    // The client area at full size, 96 dpi.
    static constexpr QSize layoutSize{FrmbingoControls::clientWidth / twipsPerPixel,
                                      FrmbingoControls::clientHeight / twipsPerPixel};

    // Lays the window out at a uniform scale: 1, as it is created, is full size at 96 dpi;
    // below 1 for a screen too small for it. The window takes the scaled layout's size
    // unless it is maximised or full screen, sized by its window manager.
    void setScale(qreal scale);
    // The same, with the window's client area at `client` on the screen, asked of the
    // window system in one request, so that no size or place in between is ever seen.
    void setPlacement(qreal scale, const QRect& client);
    qreal scale() const { return grid_.scale(); }
    bool sizedByWindowManager() const;

    QPushButton* qtButton(const Button& button) const;
    QRect pixelRect(const Rect& twips) const { return grid_.map(twips); }
    QRect pixelRect(const Label& label) const { return pixelRect(label.rect()); }
    QPoint pixelCentre(const Label& label) const { return pixelRect(label).center(); }
    Label* labelAtPixel(QPointF pos) const;  // the label a click there reaches

    // The moment the scheduler counts its time from.
    std::chrono::steady_clock::time_point epoch() const { return epoch_; }

    // Paints since creation and the region they covered, for tests and measurements.
    long long paintCount() const { return paints_; }
    const QRegion& paintedRegion() const { return painted_; }
    void resetPaintRecord() {
        paints_ = 0;
        painted_ = QRegion();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // the buttons' keys
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;  // what reaches the window past the buttons

private:
    void layOut(qreal scale);
    void advanceClock();
    void sync();

    FrmbingoControls& controls_;
    const GameView& game_;
    std::chrono::steady_clock::time_point epoch_;  // the scheduler's time zero
    std::array<QPushButton*, FrmbingoControls::buttonCount> buttons_{};
    QTimer* wake_;
    QPointer<WindowFollower> follower_;
    Fonts fonts_;
    PixelGrid grid_;
    Label* pressed_ = nullptr;
    long long paints_ = 0;
    QRegion painted_;
};

}  // namespace ui::qt
