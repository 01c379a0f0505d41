// The window's dialogs under a Japanese desktop session (LANG=ja_JP.UTF-8): the open and save
// dialogs and the question before a file is replaced speak Japanese, word for word as Qt's own
// Japanese texts have them.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "tests/app/app_test_support.hpp"
#include "tests/app/modal_driver.hpp"
#include "tests/app/window_test_case.hpp"

namespace rozuduzod::testing {
namespace {

QAbstractButton* ButtonOfRole(const QFileDialog& dialog, QDialogButtonBox::ButtonRole role) {
    const auto* const buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == role) {
            return button;
        }
    }
    return nullptr;
}

// The text a part of the file dialog shows: "title", "accept" or "reject" (its buttons), else
// the label of that object name.
QString ShownText(const QFileDialog& dialog, const QString& part) {
    if (part == QStringLiteral("title")) {
        return dialog.windowTitle();
    }
    if (part == QStringLiteral("accept") || part == QStringLiteral("reject")) {
        const QAbstractButton* const button =
            ButtonOfRole(dialog, part == QStringLiteral("accept") ? QDialogButtonBox::AcceptRole
                                                                  : QDialogButtonBox::RejectRole);
        return button != nullptr ? button->text() : QStringLiteral("(no button)");
    }
    const auto* const label = dialog.findChild<QLabel*>(part);
    return label != nullptr ? label->text() : QStringLiteral("(no label)");
}

// What the question before a file is replaced showed.
struct QuestionSeen {
    BoxSeen box;
    QString yes;
    QString no;
    bool no_is_default = false;
};

QString ButtonText(const QMessageBox& box, QMessageBox::StandardButton button) {
    const QAbstractButton* const shown = box.button(button);
    return shown != nullptr ? shown->text() : QString();
}

// Records what the question shows, then answers it.
ModalDriver::Action AnswerQuestion(QMessageBox::StandardButton answer, QuestionSeen* seen) {
    return [answer, seen](QWidget* modal) {
        if (const auto* const box = qobject_cast<QMessageBox*>(modal)) {
            seen->yes = ButtonText(*box, QMessageBox::Yes);
            seen->no = ButtonText(*box, QMessageBox::No);
            seen->no_is_default = box->defaultButton() == box->button(QMessageBox::No);
        }
        AnswerBox(answer, &seen->box)(modal);
    };
}

}  // namespace

class JapaneseDialogsTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Qt's Japanese texts, read apart from the window's own loading, say what the dialogs
        // must show.
        QVERIFY2(qt_japanese_.load(QLocale(QLocale::Japanese, QLocale::Japan),
                                   QStringLiteral("qtbase"), QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                 "Qt's Japanese texts (qt6-translations-l10n) are not installed");
        application_ = std::make_unique<Application>();
    }

    void fileDialogsSpeakJapanese_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("english");
        const struct {
            const char* name;
            bool save;
            const char* part;
            const char* context;
            const char* english;
        } rows[] = {
            {"open: title", false, "title", "QFileDialog", "Open"},
            {"open: open button", false, "accept", "QFileDialog", "&Open"},
            {"open: cancel button", false, "reject", "QPlatformTheme", "Cancel"},
            {"open: look in", false, "lookInLabel", "QFileDialog", "Look in:"},
            {"open: file name", false, "fileNameLabel", "QFileDialog", "File &name:"},
            {"open: file type", false, "fileTypeLabel", "QFileDialog", "Files of type:"},
            {"save: title", true, "title", "QFileDialog", "Save As"},
            {"save: save button", true, "accept", "QFileDialog", "&Save"},
            {"save: cancel button", true, "reject", "QPlatformTheme", "Cancel"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name) << row.save << QString::fromLatin1(row.part)
                                    << QByteArray(row.context) << QByteArray(row.english);
        }
    }

    void fileDialogsSpeakJapanese() {
        QFETCH(bool, save);
        QFETCH(QString, part);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, english);
        const QString japanese = Japanese(context, english);
        QVERIFY2(!japanese.isEmpty(), english.constData());
        QVERIFY(ShowWindow());
        QString shown;
        driver_->Expect(ExamineFileDialog(
            [&shown, &part](QFileDialog& dialog) { shown = ShownText(dialog, part); }));
        QTest::mouseClick(save ? window_->SaveButton : window_->OpenButton, Qt::LeftButton);
        QCOMPARE(shown, japanese);
    }

    void replacingAFileIsAskedInJapanese_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }

    void replacingAFileIsAskedInJapanese() {
        QFETCH(int, answer);
        WriteBytes(QStringLiteral("Diraz00.dat"), "earlier");
        QVERIFY(ShowWindow());
        QuestionSeen question;
        driver_->Expect(ChooseFile(QStringLiteral("Diraz00.dat")));
        driver_->Expect(
            AnswerQuestion(static_cast<QMessageBox::StandardButton>(answer), &question));
        if (answer == QMessageBox::No) {
            driver_->Expect(CancelFileDialog());
        }
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        QVERIFY(question.box.shown);
        const QString text =
            Japanese("QFileDialog", "%1 already exists.\nDo you want to replace it?");
        QVERIFY(!text.isEmpty());
        QCOMPARE(question.box.text, text.arg(QStringLiteral("Diraz00.dat")));
        QCOMPARE(question.box.caption, Japanese("QFileDialog", "Save As"));
        QCOMPARE(question.yes, Japanese("QPlatformTheme", "&Yes"));
        QCOMPARE(question.no, Japanese("QPlatformTheme", "&No"));
        QVERIFY(!question.yes.isEmpty() && !question.no.isEmpty());
        QVERIFY(question.no_is_default);
        QCOMPARE(ReadBytes(QStringLiteral("Diraz00.dat")) == "earlier", answer == QMessageBox::No);
    }

  private:
    // Qt's Japanese text for an English one, empty when it has none.
    QString Japanese(const char* context, const char* english) const {
        return qt_japanese_.translate(context, english);
    }

    QTranslator qt_japanese_;
};

}  // namespace rozuduzod::testing

int main(int argc, char* argv[]) {
    // The user's language as a Japanese desktop session gives it, whatever this test runs under:
    // the variables that would override LANG are cleared. Qt reads them when the application
    // starts, without needing the locale to be generated.
    qputenv("LANG", "ja_JP.UTF-8");
    for (const char* overriding : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        qunsetenv(overriding);
    }
    QApplication application(argc, argv);
    rozuduzod::testing::JapaneseDialogsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "japanese_dialogs_test.moc"
