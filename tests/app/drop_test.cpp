// Dropping onto the window: one local file is opened as the open dialog opens the file confirmed
// there, the same grid, error and name offered next; any other drag is refused without a word.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/string_grid.hpp"
#include "core/text/shift_jis.hpp"
#include "tests/app/app_test_support.hpp"
#include "tests/app/modal_driver.hpp"
#include "tests/app/window_test_case.hpp"

namespace rozuduzod::testing {
namespace {

constexpr Qt::DropActions kEveryAction = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// How the window answered a drag.
struct DragAnswer {
    bool entered = false;  // the drag was taken when it came over the window
    bool dropped = false;  // the drop was taken
    Qt::DropAction action = Qt::IgnoreAction;
};

// Plays a drag of `data` onto the middle of `target`, from entering to the drop, as a file
// manager does: the source offers `actions`, the user holds `modifiers`. A drag the window
// refuses on entering is not dropped, as the desktop would not drop it.
DragAnswer Drag(QWidget& target, const QMimeData& data, Qt::DropActions actions = kEveryAction,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint middle = target.rect().center();
    DragAnswer answer;
    QDragEnterEvent enter(middle, actions, &data, Qt::LeftButton, modifiers);
    enter.setAccepted(false);
    QApplication::sendEvent(&target, &enter);
    answer.entered = enter.isAccepted();
    if (!answer.entered) {
        return answer;
    }
    QDragMoveEvent move(middle, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(middle), actions, &data, Qt::LeftButton, modifiers);
    drop.setAccepted(false);
    QApplication::sendEvent(&target, &drop);
    answer.dropped = drop.isAccepted();
    answer.action = drop.dropAction();
    // What was dropped is opened on the next turn of the event loop.
    QCoreApplication::sendPostedEvents();
    return answer;
}

// Files as a file manager drags them: their addresses, and their paths as text.
void SetFiles(QMimeData& data, const QStringList& paths) {
    QList<QUrl> addresses;
    for (const QString& path : paths) {
        addresses.append(QUrl::fromLocalFile(path));
    }
    data.setUrls(addresses);
    data.setText(paths.join('\n'));
}

// Every cell's text, row by row.
QStringList GridTexts(const StringGrid& grid) {
    QStringList texts;
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColCount(); ++column) {
            texts.append(QString::fromStdString(ShiftJisToUtf8(grid.Cell(column, row))));
        }
    }
    return texts;
}

// What opening a file left: the grid, the error box's text (empty when none showed) and what the
// open dialog offers next.
struct Outcome {
    QStringList grid;
    QString error;
    QString offered_name;
    QString offered_directory;
};

}  // namespace

class DropTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void aDroppedFileOpensAsInTheOpenDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("onto_weather_box");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("error");
        const int none = Qt::NoModifier;
        const QString not_found = QStringLiteral("ﾌｧｲﾙが見つかりません.");
        QTest::newRow("the sample") << "Ruviz.dat" << false << none << 13 << QString();
        QTest::newRow("a Japanese name") << "燃費.dat" << false << none << 13 << QString();
        QTest::newRow("onto the weather box") << "Ruviz.dat" << true << none << 13 << QString();
        QTest::newRow("Shift held, which asks for a move")
            << "Ruviz.dat" << false << int(Qt::ShiftModifier) << 13 << QString();
        QTest::newRow("a file that is not there")
            << "missing.dat" << false << none << 100 << not_found;
        QTest::newRow("a log with a word for a number")
            << "Broken.dat" << false << none << 2 << QStringLiteral("'x' は整数ではありません.");
    }

    void aDroppedFileOpensAsInTheOpenDialog() {
        QFETCH(QString, name);
        QFETCH(bool, onto_weather_box);
        QFETCH(int, modifiers);
        QFETCH(int, rows);
        QFETCH(QString, error);
        const QByteArray sample = ReadBytes(ExampleFile(QStringLiteral("Ruviz.dat")));
        WriteBytes(QStringLiteral("Ruviz.dat"), sample);
        WriteBytes(QStringLiteral("燃費.dat"), sample);
        // One record whose gas number is a word.
        WriteBytes(QStringLiteral("Broken.dat"),
                   "1998\r\n5\r\n17\r\n350.5\r\n30\r\nx\r\n1\r\n3000\r\n0\r\n");
        const QString path = directory_->FilePath(name);

        QVERIFY(ShowWindow());
        driver_->Expect(ChooseFile(path));
        const Outcome chosen =
            Open(error, [this] { QTest::mouseClick(window_->OpenButton, Qt::LeftButton); });

        QVERIFY(ShowWindow());
        QMimeData data;
        SetFiles(data, {path});
        QWidget& target = DropTarget(onto_weather_box);
        DragAnswer answer;
        const Outcome dropped = Open(error, [&] {
            answer = Drag(target, data, kEveryAction, Qt::KeyboardModifiers(modifiers));
        });
        QVERIFY(answer.entered);
        QVERIFY(answer.dropped);
        // The file stays where it is, whatever the user held.
        QCOMPARE(answer.action, Qt::CopyAction);

        QCOMPARE(chosen.grid.size(), rows * 10);
        QCOMPARE(dropped.grid, chosen.grid);
        QCOMPARE(dropped.error, chosen.error);
        QCOMPARE(dropped.offered_name, chosen.offered_name);
        QCOMPARE(dropped.offered_directory, chosen.offered_directory);
        QCOMPARE(window_->TenkiEdit->text(), QStringLiteral("晴れ"));
    }

    void otherDragsAreRefusedWithoutAWord_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("onto_weather_box");
        const QString sample = ExampleFile(QStringLiteral("Ruviz.dat"));
        const int every = kEveryAction;
        QTest::newRow("text") << QStringList() << QString() << sample << every << false;
        QTest::newRow("two files") << QStringList{sample, ExampleFile(QStringLiteral("gas.dat"))}
                                   << QString() << QString() << every << false;
        QTest::newRow("two files onto the weather box")
            << QStringList{sample, ExampleFile(QStringLiteral("gas.dat"))} << QString() << QString()
            << every << true;
        QTest::newRow("a folder") << QStringList{QStringLiteral(ROZUDUZOD_EXAMPLES_DIR)}
                                  << QString() << QString() << every << false;
        QTest::newRow("a web address")
            << QStringList() << QStringLiteral("https://example.org/Ruviz.dat")
            << QStringLiteral("https://example.org/Ruviz.dat") << every << false;
        QTest::newRow("a file that can only be moved")
            << QStringList{sample} << QString() << QString() << int(Qt::MoveAction) << false;
    }

    void otherDragsAreRefusedWithoutAWord() {
        QFETCH(QStringList, files);
        QFETCH(QString, address);
        QFETCH(QString, text);
        QFETCH(int, actions);
        QFETCH(bool, onto_weather_box);
        QMimeData data;
        if (!files.isEmpty()) {
            SetFiles(data, files);
        }
        if (!address.isEmpty()) {
            data.setUrls({QUrl(address)});
        }
        if (!text.isEmpty()) {
            data.setText(text);
        }
        QVERIFY(ShowWindow());
        QWidget& target = DropTarget(onto_weather_box);
        const DragAnswer answer = Drag(target, data, Qt::DropActions(actions));
        QVERIFY(!answer.entered);
        QVERIFY(!answer.dropped);
        QCOMPARE(window_->DirazStringGrid->RowCount(), 100);
        QCOMPARE(window_->OpenDialog.FileName(), QStringLiteral("Ruviz.dat"));
        QCOMPARE(window_->TenkiEdit->text(), QStringLiteral("晴れ"));
    }

    void theWeatherBoxStillTakesDraggedText() {
        QVERIFY(ShowWindow());
        QMimeData data;
        data.setText(QStringLiteral("曇り"));
        window_->TenkiEdit->clear();
        const DragAnswer answer = Drag(*window_->TenkiEdit, data);
        QVERIFY(answer.dropped);
        QCOMPARE(window_->TenkiEdit->text(), QStringLiteral("曇り"));
        QCOMPARE(window_->OpenDialog.FileName(), QStringLiteral("Ruviz.dat"));
    }

  private:
    QWidget& DropTarget(bool weather_box) const {
        return weather_box ? static_cast<QWidget&>(*window_->TenkiEdit) : *window_;
    }

    // Opens a file by `open`, expecting the error box with `error` when that is not empty, and
    // tells what the window shows then.
    template <typename Action>
    Outcome Open(const QString& error, Action open) {
        BoxSeen box;
        if (!error.isEmpty()) {
            driver_->Expect(AcknowledgeBox(&box));
        }
        open();
        Outcome outcome;
        outcome.error = box.text;
        outcome.grid = GridTexts(*window_->DirazStringGrid);
        DialogSeen offered;
        driver_->Expect(CancelFileDialog(&offered));
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
        outcome.offered_name = offered.file_name;
        outcome.offered_directory = offered.directory;
        return outcome;
    }
};

}  // namespace rozuduzod::testing

QTEST_MAIN(rozuduzod::testing::DropTest)
#include "drop_test.moc"
