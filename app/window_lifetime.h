#pragma once
// The program ends with its window. Qt notices a close request, but not another program
// destroying the window outright (as `xdotool windowclose` does): on X11 the game then
// quits with status 0, as after a close.

#include <QAbstractNativeEventFilter>

class QWidget;

namespace app {

class EndWithWindow final : public QAbstractNativeEventFilter {
public:
    explicit EndWithWindow(QWidget& window);  // once the QApplication is made

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QWidget& window_;
};

}  // namespace app
