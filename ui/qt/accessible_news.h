#pragma once
// What happens, told as it happens: each message of ui/announcements.h on a notification
// of its own. A screen reader presents a notification when it is shown, and asks it for
// its text only when it gets to the event, which may be some messages later while it
// reads; so the window shows the latest of several in turn, each keeping its words.

#include <string>
#include <vector>

#include "ui/announcements.h"
#include "ui/qt/accessible_node.h"

namespace ui::qt {

class NewsNode;

class NewsInTurn {
public:
    // At least as many as the messages of a game, so that none is overwritten while a
    // screen reader is still on its way to it within the game.
    static constexpr int notifications = Announcements::mostPerGame;

    NewsInTurn(TreeRoot& root, QAccessibleInterface* parent, const WindowView& view);

    // Whatever is new since the last look, as one message on the next notification; it
    // is also what where am I on a button says after the button, until the next game
    // starts or is made ready.
    void tellNews();
    // The latest message once more, on the next notification.
    void tellAgain();
    Node* latest() const;

private:
    void showNext(const std::string& message);  // the one before gives way

    TreeRoot* root_;
    Announcements news_;
    std::vector<NewsNode*> shown_;
    std::size_t latest_ = 0;
    std::string said_;  // the latest message
    Phase phase_ = Phase::Waiting;
};

}  // namespace ui::qt
