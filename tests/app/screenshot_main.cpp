// Takes the README's picture of the window as a user sees it on a desktop, with the frame and
// title bar of the window manager: starts the window in the current directory as the program
// starts, opens "Ruviz.dat" there through the real open dialog, and saves the screen's picture of
// the window. Two more pictures show the other windows a user meets: the error box (opening a
// file that is not there) and the open dialog.
//
// Usage: rozuduzod_screenshot [--error-box | --open-dialog] OUTPUT.png
//        (under a display with a window manager, e.g. xvfb-run with openbox)

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QtTest>

#include "app/application.hpp"
#include "app/main_icon.hpp"
#include "app/rozuduzod_form.hpp"
#include "core/locale_values.hpp"
#include "tests/app/modal_driver.hpp"

namespace {

using rozuduzod::testing::ModalDriver;

constexpr int kSettleTime = 500;
constexpr int kWindowManagerTimeout = 5000;

int Fail(const QString& why) {
    QTextStream(stderr) << "rozuduzod_screenshot: " << why << '\n';
    return 1;
}

// Saves what the screen shows of `window` and its frame, once the window manager has framed it.
QString SaveFramed(QWidget& window, const QString& output) {
    if (!QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); },
                         kWindowManagerTimeout)) {
        return QStringLiteral("no window manager framed the window");
    }
    QTest::qWait(kSettleTime);
    const QRect frame = window.frameGeometry();
    const QPixmap picture =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return picture.save(output) ? QString() : QStringLiteral("cannot write ") + output;
}

QString Here(const char* name) {
    return QDir::current().absoluteFilePath(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace rozuduzod;
    const LocaleValues locale = LocaleValues::FromUserLocale();
    QApplication qt_application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const QString what = arguments.size() == 2 ? arguments.takeFirst() : QString();
    if (arguments.size() != 1 || !(what.isEmpty() || what == QStringLiteral("--error-box") ||
                                   what == QStringLiteral("--open-dialog"))) {
        return Fail(
            QStringLiteral("usage: rozuduzod_screenshot [--error-box | --open-dialog] OUTPUT.png"));
    }
    const QString output = arguments.constFirst();
    Application application;
    application.SetTitle(QStringLiteral("「ぽてりん」ﾃﾞｰﾀﾌｧｲﾙをｺﾝﾊﾞｰﾄ"));
    application.SetIcon(MainIcon());
    TRozudUzodForm window(application, locale);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return Fail(QStringLiteral("the window did not show"));
    }
    ModalDriver driver;
    QString problem = QStringLiteral("the window to take did not show");
    if (what == QStringLiteral("--error-box")) {
        driver.Expect(testing::ChooseFile(Here("missing.dat")));
        driver.Expect([&](QWidget* box) {
            problem = SaveFramed(*box, output);
            testing::AcknowledgeBox(nullptr)(box);
        });
    } else if (what == QStringLiteral("--open-dialog")) {
        driver.Expect(testing::ExamineFileDialog(
            [&](QFileDialog& dialog) { problem = SaveFramed(dialog, output); }));
    } else {
        driver.Expect(testing::ChooseFile(Here("Ruviz.dat")));
    }
    QTest::mouseClick(window.OpenButton, Qt::LeftButton);
    if (driver.Pending() != 0 || !driver.Unexpected().isEmpty()) {
        return Fail(QStringLiteral("the dialogs did not go as planned: ") +
                    driver.Unexpected().join(' '));
    }
    if (what.isEmpty()) {
        problem = SaveFramed(window, output);
    }
    return problem.isEmpty() ? 0 : Fail(problem);
}
