#pragma once
// Gives the activation back, once a modal window closes, to the window that had it when the
// modal window opened. Qt leaves that to the window manager, which may give it to no window at
// all: openbox, when the question before a file is replaced and the file dialog close one right
// after the other, may look for a window to activate while it still counts the main window as
// blocked by its dialog, and activates none. The program knows where the user was and says so;
// the window's focused control is kept, so the focus comes back to it.

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace rozuduzod {

class ActivationReturn {
  public:
    // Notes the active window; make it before the modal window opens.
    ActivationReturn() : active_before_(QApplication::activeWindow()) {}
    // Activates that window again; destroy it after the modal window closed.
    ~ActivationReturn() {
        if (active_before_) {
            active_before_->activateWindow();
        }
    }
    ActivationReturn(const ActivationReturn&) = delete;
    ActivationReturn& operator=(const ActivationReturn&) = delete;

  private:
    QPointer<QWidget> active_before_;
};

}  // namespace rozuduzod
