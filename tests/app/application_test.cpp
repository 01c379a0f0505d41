// The application object: every handler's error ends that handler and is shown in one box, and
// the program goes on; hints keep the program's timing.

#include "app/application.hpp"

#include <QApplication>
#include <QStyle>
#include <QtTest>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/error_display.hpp"
#include "core/errors/errors.hpp"
#include "core/errors/file_errors.hpp"
#include "core/locale_values.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/app/app_test_support.hpp"
#include "tests/app/modal_driver.hpp"

namespace rozuduzod::testing {
namespace {

// What a handler throws.
constexpr int kConvertError = 0;
constexpr int kFileError = 1;
constexpr int kEmptyMessage = 2;
constexpr int kOutOfMemory = 3;
constexpr int kLibraryError = 4;
constexpr int kForeignObject = 5;

// Throws one failure per kind. Any value not listed, such as kForeignObject, is thrown as a plain
// int, so the handler must also cope with an object that is not an exception.
[[noreturn]] void Throw(int kind) {
    switch (kind) {
        case kConvertError:
            throw EConvertError(Sjis("'3 ' は整数ではありません"));
        case kFileError:
            // The expected box shows this sharing-violation code as "(32)".
            throw EInOutError(io_code::kSharingViolation);
        case kEmptyMessage:
            throw EConvertError(std::string());
        case kOutOfMemory:
            throw std::bad_alloc();
        case kLibraryError:
            // A standard exception whose what() text becomes the message, with a full stop added.
            throw std::runtime_error("vector::_M_default_append");
        default:
            throw kind;
    }
}

}  // namespace

// One Application serves every test function. initTestCase gives it the full title, which each box
// is then expected to carry as its caption.
class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        application_ = std::make_unique<Application>();
        application_->SetTitle(kFullTitle);
    }

    void cleanupTestCase() { application_.reset(); }

    // Each row pairs a thrown kind with the box text it should produce. A full stop is added
    // unless the message ends in ')' or is empty, and bad_alloc and non-exception objects get
    // fixed texts.
    void anErrorEndsItsHandlerAndIsShown_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("double-byte end gets a full stop")
            << kConvertError << QStringLiteral("'3 ' は整数ではありません.");
        QTest::newRow("')' end gets none") << kFileError << QStringLiteral("I/O ｴﾗｰ (32)");
        QTest::newRow("empty message stays empty") << kEmptyMessage << QString();
        QTest::newRow("out of memory") << kOutOfMemory << QStringLiteral("メモリが不足しています.");
        QTest::newRow("library error")
            << kLibraryError << QStringLiteral("vector::_M_default_append.");
        QTest::newRow("not an exception")
            << kForeignObject << QStringLiteral("予期しないｴﾗｰが発生しました.");
    }

    // The driver is armed before RunHandler because the box is shown modally inside that call. The
    // flag proves that the handler's code after the throw never ran.
    void anErrorEndsItsHandlerAndIsShown() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        ModalDriver driver;
        BoxSeen box;
        driver.Expect(AcknowledgeBox(&box));
        bool handler_went_past_the_error = false;
        application_->RunHandler([&] {
            Throw(kind);
            handler_went_past_the_error = true;
        });
        QVERIFY(!handler_went_past_the_error);
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, kFullTitle);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.button_count, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY2(TitleBarProblem(box).isEmpty(), qPrintable(TitleBarProblem(box)));
        // Without a main window the box belongs to none.
        QVERIFY(box.owner.isNull());
    }

    // Shown before the main window, so it belongs to none.
    void aLocaleThatCannotBeLoadedIsToldWithItsName() {
        ModalDriver driver;
        BoxSeen box;
        driver.Expect(AcknowledgeBox(&box));
        LocaleValues locale;
        // The locale's name is expected verbatim at the start of the warning text.
        locale.unavailable_locale = "xx_XX.UTF-8";
        TellUnavailableLocale(kFullTitle, locale);
        QVERIFY(box.shown);
        QCOMPARE(box.text,
                 QStringLiteral("xx_XX.UTF-8: ﾛｹｰﾙを読み込めません。その曜日名と小数点の代わり"
                                "に Sun..Sat と '.' を使います."));
        QCOMPARE(box.caption, kFullTitle);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(TitleBarProblem(box).isEmpty(), qPrintable(TitleBarProblem(box)));
        QVERIFY(box.owner.isNull());
    }

    // The 50 ms wait gives a box that might appear late a chance to show before the driver is
    // asked whether anything unexpected showed.
    void aHandlerWithoutErrorShowsNothing() {
        ModalDriver driver;
        int runs = 0;
        application_->RunHandler([&] { ++runs; });
        QCOMPARE(runs, 1);
        QTest::qWait(50);
        QVERIFY(driver.Unexpected().isEmpty());
    }

    // After the box is acknowledged, the window that was active must be active again. QTRY_COMPARE
    // retries because activation arrives through the event loop.
    void theActiveWindowComesBackAfterTheBox() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ModalDriver driver;
        driver.Expect(AcknowledgeBox(nullptr));
        application_->RunHandler([] { Throw(kFileError); });
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // The style's tooltip wake-up delay must be 500 ms. A newly built Application, apart from the
    // shared one, must report a hide pause of 2500 ms.
    void hintsShowAfterHalfASecondAndStayAsSet() {
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
        const Application fresh;
        QCOMPARE(fresh.HintHidePause(), 2500);
    }

  private:
    std::unique_ptr<Application> application_;
};

}  // namespace rozuduzod::testing

// QTEST_MAIN creates the QApplication before the slots run, so initTestCase can already build an
// Application.
QTEST_MAIN(rozuduzod::testing::ApplicationTest)
#include "application_test.moc"
