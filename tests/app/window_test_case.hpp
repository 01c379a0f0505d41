#pragma once
// What every test of the shown window begins and ends with: the application set up once, and for
// each test a fresh working directory, the driver that plays the user in the window's dialogs and
// boxes, and the window, shown when the test asks for it. At its end every dialog the test
// expected has come and nothing else has.

#include <QObject>
#include <QtTest>
#include <memory>

#include "app/application.hpp"
#include "app/rozuduzod_form.hpp"
#include "tests/app/app_test_support.hpp"
#include "tests/app/modal_driver.hpp"

namespace rozuduzod::testing {

class WindowTestCase : public QObject {
    Q_OBJECT

  protected slots:
    void initTestCase() { application_ = std::make_unique<Application>(); }
    void cleanupTestCase() { application_.reset(); }

    void init() {
        directory_ = std::make_unique<WorkingDirectory>();
        driver_ = std::make_unique<ModalDriver>();
    }

    void cleanup() {
        window_.reset();
        QVERIFY2(driver_->Unexpected().isEmpty(), qPrintable(driver_->Unexpected().join('\n')));
        QCOMPARE(driver_->Pending(), 0);
        driver_.reset();
        directory_.reset();
    }

  protected:
    bool ShowWindow() {
        window_ = CreateWindow(*application_);
        window_->show();
        return QTest::qWaitForWindowActive(window_.get());
    }

    std::unique_ptr<Application> application_;
    std::unique_ptr<WorkingDirectory> directory_;
    std::unique_ptr<ModalDriver> driver_;
    std::unique_ptr<TRozudUzodForm> window_;
};

}  // namespace rozuduzod::testing
