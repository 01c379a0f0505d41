// The window as its user meets it: start-up state, opening and saving through the real dialogs,
// errors in the box, access keys and closing.

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>

#include "app/string_grid.hpp"
#include "core/text/shift_jis.hpp"
#include "form/form_facts.hpp"
#include "tests/app/app_test_support.hpp"
#include "tests/app/modal_driver.hpp"
#include "tests/app/window_test_case.hpp"

namespace rozuduzod::testing {
namespace {

// The hints the Open button, the Save button and the weather box must show;
// hintsOnlyOnButtonsAndEditBox checks that every other widget has none.
const QString kOpenHint = QStringLiteral("「ぽてりん」のﾃﾞｰﾀﾌｧｲﾙ(Ruviz.dat)ﾌｧｲﾙを開きます。");
const QString kSaveHint = QStringLiteral("表示されている変換後ﾃﾞｰﾀを保存(Diraz0?.dat)します。");
const QString kTenkiHint = QStringLiteral("保存ﾃﾞｰﾀの「天気」を設定してください。");

// Records in the example log; the grid's RowCount is one more, for the fixed row.
constexpr int kSampleRecords = 12;
// Milliseconds closingEndsWithoutAQuestion gives the event loop to end before it ends the loop
// itself with code 1.
constexpr int kCloseTimeout = 5000;

// A grid row as the user reads it, columns 0 to 9.
using GridRow = std::array<const char*, 10>;

// The text's pixels in a picture of a cell: nearly black, unlike the cell's face and edges.
struct Ink {
    // The number of pixels darker than the ink threshold.
    int pixels = 0;
    int right = -1;  // the rightmost column holding one
};

// Counts the pixels whose gray level is below 80 and keeps the rightmost such x. A white picture
// gives 0 pixels and right -1, which is below any column width.
Ink InkOf(const QImage& picture) {
    constexpr int kInkGray = 80;
    Ink ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < kInkGray) {
                ++ink.pixels;
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// The grid holds Shift-JIS bytes; they become UTF-8 so that they compare with the tests' literals.
QString GridText(const StringGrid& grid, int column, int row) {
    return QString::fromStdString(ShiftJisToUtf8(grid.Cell(column, row)));
}

}  // namespace

// The tests reach the program through members of WindowTestCase: window_, application_,
// directory_, and driver_, whose queued actions answer, in order, the dialogs and boxes that each
// click opens.
class WindowTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void startUpTexts() {
        QVERIFY(ShowWindow());
        QCOMPARE(window_->windowTitle(), kFullTitle);
        QCOMPARE(application_->Title(), kFullTitle);
        const StringGrid& grid = *window_->DirazStringGrid;
        QCOMPARE(grid.ColCount(), 10);
        QCOMPARE(grid.RowCount(), 100);
        const GridRow header = {"No",     "年",       "月",       "日",   "距離",
                                "給油量", "ガソリン", "スタンド", "金額", "燃費"};
        for (int column = 0; column < 10; ++column) {
            QCOMPARE(GridText(grid, column, 0), QString::fromUtf8(header[column]));
        }
        // The fixed row is what the view shows above the columns.
        for (int column = 1; column < 10; ++column) {
            // The view has no column for the fixed column 0, so grid column c has header section c
            // - 1.
            QCOMPARE(grid.model()->headerData(column - 1, Qt::Horizontal).toString(),
                     QString::fromUtf8(header[column]));
        }
        // RowCount 100 less the fixed row.
        QCOMPARE(grid.model()->rowCount(), 99);
        for (int row = 1; row < 100; ++row) {
            for (int column = 0; column < 10; ++column) {
                QVERIFY(grid.Cell(column, row).empty());
            }
        }
        QCOMPARE(window_->TenkiEdit->text(), QStringLiteral("晴れ"));
        QCOMPARE(window_->TenkiLabel->text(), QStringLiteral("天気"));
        QCOMPARE(window_->OpenButton->text(), QStringLiteral("開く(&O)"));
        QCOMPARE(window_->SaveButton->text(), QStringLiteral("保存(&S)"));
        // The names each dialog offers before anything has been chosen.
        QCOMPARE(window_->OpenDialog.FileName(), QStringLiteral("Ruviz.dat"));
        QCOMPARE(window_->SaveDialog.FileName(), QStringLiteral("Diraz00.dat"));
        // Both the window and the application must offer a 32 by 32 icon.
        QVERIFY(window_->windowIcon().availableSizes().contains(QSize(32, 32)));
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    }

    void startUpLayout() {
        QVERIFY(ShowWindow());
        QCOMPARE(window_->size(), QSize(445, 360));
        const QRect screen = window_->screen()->geometry();
        // Centred before the frame is known: off by no more than the frame's width.
        const int frame = window_->geometry().left() - window_->frameGeometry().left();
        // The frame's width is how far the frame's left edge lies from the client area's; centring
        // is judged on the frame's centre, allowing that much plus one pixel either way.
        const QPoint off_centre = window_->frameGeometry().center() - screen.center();
        QVERIFY2(qAbs(off_centre.x()) <= frame + 1 && qAbs(off_centre.y()) <= frame + 1,
                 qPrintable(QStringLiteral("%1, %2").arg(off_centre.x()).arg(off_centre.y())));
        QCOMPARE(window_->TopPanel->geometry(), QRect(0, 0, 445, 41));
        QCOMPARE(window_->OpenButton->geometry(), QRect(16, 8, 75, 25));
        QCOMPARE(window_->SaveButton->geometry(), QRect(104, 8, 75, 25));
        QCOMPARE(window_->TenkiLabel->geometry(), QRect(200, 14, 24, 12));
        QCOMPARE(window_->TenkiEdit->geometry(), QRect(232, 10, 41, 20));
        // The panel's 41 pixels and the grid's 319 make the window's 360.
        QCOMPARE(window_->DirazStringGrid->geometry(), QRect(0, 41, 445, 319));

        const StringGrid& grid = *window_->DirazStringGrid;
        // These widths add up to 415; with a 1-pixel line after each column they make the 425 that
        // columnsFillTheGridAsDesigned checks.
        const std::array<int, 10> widths = {25, 35, 20, 20, 45, 45, 50, 80, 50, 45};
        for (int column = 0; column < 10; ++column) {
            QCOMPARE(grid.ColWidth(column), widths[column]);
        }
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(grid.RowHeight(row), 14);
        }

        // The panel keeps its height and stretches; the grid takes the rest.
        window_->resize(600, 500);
        // Retried, since the children take the new size only as events are handled; 500 - 41 = 459
        // for the grid.
        QTRY_COMPARE(window_->DirazStringGrid->geometry(), QRect(0, 41, 600, 459));
        QCOMPARE(window_->TopPanel->geometry(), QRect(0, 0, 600, 41));
        QCOMPARE(window_->OpenButton->geometry(), QRect(16, 8, 75, 25));
    }

    // The widgets are what the form's facts say, the facts the browser page is built from too
    // (tests/web/page_facts_test.py checks the page against them).
    void widgetsFollowTheFormsFacts() {
        QVERIFY(ShowWindow());
        // The facts are string views, so their length is passed instead of relying on a
        // terminating zero.
        const auto text = [](std::string_view fact) {
            return QString::fromUtf8(fact.data(), static_cast<qsizetype>(fact.size()));
        };
        QCOMPARE(window_->windowTitle(), text(form::kTitle));
        QCOMPARE(window_->size(), QSize(form::kClientWidth, form::kClientHeight));
        QCOMPARE(window_->TopPanel->height(), form::kPanelHeight);
        for (const form::Control& control : form::kPanelControls) {
            // Each fact names a widget in the panel by its object name.
            auto* const widget = window_->TopPanel->findChild<QWidget*>(text(control.name));
            QVERIFY2(widget != nullptr, control.name.data());
            const form::Bounds& bounds = control.bounds;
            QCOMPARE(widget->geometry(),
                     QRect(bounds.left, bounds.top, bounds.width, bounds.height));
            QCOMPARE(widget->toolTip(), text(control.hint));
            // A label's and a button's caption, an edit's contents: each widget's "text".
            QCOMPARE(widget->property("text").toString(), text(control.text));
        }
        const StringGrid& grid = *window_->DirazStringGrid;
        for (int column = 0; column < grid.ColCount(); ++column) {
            QCOMPARE(grid.ColWidth(column), form::kGridColumnWidths[static_cast<size_t>(column)]);
        }
        QCOMPARE(grid.RowHeight(1), form::kGridRowHeight);
        QCOMPARE(window_->OpenDialog.FileName(), text(form::kOpenFileName));
        QCOMPARE(window_->SaveDialog.FileName(), text(form::kSaveFileName));
        // QFontInfo gives the pixel size the font actually resolved to, not only the one
        // requested.
        QCOMPARE(QFontInfo(grid.font()).pixelSize(), form::kFontPixelHeight);
    }

    void fontIsJapaneseGothicOfTwelvePixels() {
        QVERIFY(ShowWindow());
        const QFont font = window_->DirazStringGrid->font();
        // The design's face where it is installed, else Mona, a face of the same widths, else
        // IPA's proportional Gothic face.
        const QStringList faces = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                   QStringLiteral("Mona"), QStringLiteral("IPAPGothic")};
        // The first face in list order that is installed is the one expected, so the list's order
        // is the order of preference.
        const auto installed = std::find_if(faces.begin(), faces.end(), [](const QString& face) {
            return QFontDatabase::families().contains(face, Qt::CaseInsensitive);
        });
        QVERIFY(installed != faces.end());
        QCOMPARE(font.family(), *installed);
        // The face actually used must be that face, not a fallback for a missing one.
        QCOMPARE(QFontInfo(font).family(), *installed);
        QCOMPARE(font.pixelSize(), 12);
        // The buttons share the grid's font.
        QCOMPARE(window_->OpenButton->font(), font);
        // The edit's face only needs Japanese characters; it need not be one of the listed faces.
        const QString used = QFontInfo(window_->TenkiEdit->font()).family();
        QVERIFY2(QFontDatabase::writingSystems(used).contains(QFontDatabase::Japanese),
                 qPrintable(used));
    }

    // A four-digit record number must fit whole in the 25-pixel fixed column. Row 1000's number is
    // grabbed from the vertical header and compared with the same number drawn, with the same
    // font, into a picture twice the width, where nothing can clip it.
    void recordNumbersFitTheNumberColumn() {
        QVERIFY(ShowWindow());
        StringGrid& grid = *window_->DirazStringGrid;
        QCOMPARE(grid.ColWidth(0), 25);
        grid.SetRowCount(1001);
        grid.SetCell(0, 1000, "1000");
        grid.scrollToBottom();
        const QHeaderView& numbers = *grid.verticalHeader();
        // Section 999 is grid row 1000, shown after scrollToBottom.
        const QImage cell = numbers.viewport()
                                ->grab(QRect(0, numbers.sectionViewportPosition(999),
                                             grid.ColWidth(0), grid.RowHeight(1000)))
                                .toImage();
        // The number as it would show with all the room it wants.
        QImage unbounded(cell.width() * 2, cell.height(), QImage::Format_RGB32);
        // A white face, so that only the text counts as ink.
        unbounded.fill(Qt::white);
        QPainter painter(&unbounded);
        painter.setFont(numbers.font());
        // The text starts after the grid's text margin, as the number does in the header.
        painter.drawText(unbounded.rect().adjusted(StringGrid::kTextMargin, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("1000"));
        painter.end();
        const Ink whole = InkOf(unbounded);
        // Unclipped, the number's rightmost ink must still lie inside column 0's width.
        QVERIFY2(whole.right < grid.ColWidth(0), qPrintable(QString::number(whole.right)));
        // The same ink count in the header means none of the number was cut off.
        QCOMPARE(InkOf(cell).pixels, whole.pixels);
    }

    void columnsFillTheGridAsDesigned() {
        QVERIFY(ShowWindow());
        const StringGrid& grid = *window_->DirazStringGrid;
        // Beside the 99 empty rows' scroll bar, the ten columns and their lines fill the grid's
        // inside to the pixel, and whole rows fill its height.
        QVERIFY(grid.verticalScrollBar()->isVisible());
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        int columns_right = 0;
        for (int column = 0; column < 10; ++column) {
            columns_right += grid.ColWidth(column) + StringGrid::kGridLineWidth;
        }
        // 415 pixels of columns plus ten 1-pixel lines.
        QCOMPARE(columns_right, 425);
        const QRect inside = grid.contentsRect();
        // Of the grid's 445 pixels, 425 go to columns and lines and the remaining 20 to its frame
        // and the vertical scroll bar.
        QCOMPARE(inside.width() - grid.verticalScrollBar()->width(), columns_right);
        // The inside height is a multiple of 14 + 1, so the bottom row is never cut off.
        QCOMPARE(inside.height() % (grid.RowHeight(1) + StringGrid::kGridLineWidth), 0);
        // The fixed column and its line belong to the vertical header, the other nine to the
        // viewport.
        QCOMPARE(grid.verticalHeader()->width() + grid.viewport()->width(), columns_right);
    }

    void hintsOnlyOnButtonsAndEditBox() {
        QVERIFY(ShowWindow());
        const QHash<QString, QString> hints = {{QStringLiteral("OpenButton"), kOpenHint},
                                               {QStringLiteral("SaveButton"), kSaveHint},
                                               {QStringLiteral("TenkiEdit"), kTenkiHint}};
        // findChildren returns only descendants, so the window itself is added to be checked too.
        QList<QWidget*> widgets = window_->findChildren<QWidget*>();
        widgets.append(window_.get());
        for (QWidget* widget : widgets) {
            // value gives an empty string for any other name, so every other widget must have no
            // hint.
            QCOMPARE(widget->toolTip(), hints.value(widget->objectName()));
        }
        // Hints stay up for 10000 milliseconds.
        QCOMPARE(application_->HintHidePause(), 10000);

        // A direct help event shows the hint at once, without moving the mouse and waiting.
        ShowHintOver(window_->SaveButton);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kSaveHint);
        QToolTip::hideText();
        // Retried until the hint has gone, so that the checks below begin with none shown.
        QTRY_VERIFY(!QToolTip::isVisible());
        ShowHintOver(window_->TenkiLabel);
        ShowHintOver(window_->DirazStringGrid->viewport());
        // Neither the label nor the grid has a hint, so nothing may have appeared.
        QVERIFY(!QToolTip::isVisible());
    }

    // Focus starts on the Open button; four Tabs pass through the Save button, the weather box and
    // the grid, then wrap back to the Open button.
    void tabOrderRunsThroughPanelThenGrid() {
        QVERIFY(ShowWindow());
        QCOMPARE(QApplication::focusWidget(), window_->OpenButton);
        const std::array<QWidget*, 4> order = {window_->SaveButton, window_->TenkiEdit,
                                               window_->DirazStringGrid, window_->OpenButton};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void openingTheSampleShowsEveryRecord() {
        WriteBytes(QStringLiteral("gas.dat"), ReadBytes(ExampleFile(QStringLiteral("gas.dat"))));
        QVERIFY(ShowWindow());
        DialogSeen offered;
        // The offered name, directory and filter are recorded when the dialog first opens.
        OpenSample(&offered);
        QCOMPARE(offered.file_name, QStringLiteral("Ruviz.dat"));
        QCOMPARE(offered.directory, QDir::currentPath());
        QCOMPARE(offered.filter, QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ (*.dat)"));

        const StringGrid& grid = *window_->DirazStringGrid;
        QCOMPARE(grid.RowCount(), kSampleRecords + 1);
        QCOMPARE(grid.model()->rowCount(), kSampleRecords);
        // Texts compare exactly, including the leading space of the distance and fuel columns.
        const std::vector<std::pair<int, GridRow>> rows = {
            {1,
             {"1", "1996", "6", "2", " 412.3", " 35.20", "中央通り", "レギュラー", "3696",
              "11.71"}},
            {5, {"5", "1997", "2", "9", " 367.2", " 30.60", "港町", "軽油", "2509", "12.00"}},
            {12,
             {"12", "1998", "5", "17", " 350.5", " 30.00", "中央通り", "レギュラー", "3000",
              "11.68"}},
        };
        for (const auto& [row, texts] : rows) {
            for (int column = 0; column < 10; ++column) {
                QCOMPARE(GridText(grid, column, row), QString::fromUtf8(texts[column]));
            }
        }
        // What the view shows: the record number in the fixed column, the values beside it.
        QCOMPARE(grid.model()->headerData(11, Qt::Vertical).toString(), QStringLiteral("12"));
        // View index (11, 6) is grid row 12, column 7.
        QCOMPARE(grid.model()->index(11, 6).data().toString(), QStringLiteral("レギュラー"));

        // The confirmed path is offered the next time.
        QCOMPARE(window_->OpenDialog.FileName(), ExampleFile(QStringLiteral("Ruviz.dat")));
        // A second open is cancelled only to see what it offers: the name part of the confirmed
        // path, in the examples directory.
        driver_->Expect(CancelFileDialog(&offered));
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
        QCOMPARE(offered.file_name, QStringLiteral("Ruviz.dat"));
        QCOMPARE(offered.directory, QStringLiteral(ROZUDUZOD_EXAMPLES_DIR));
    }

    void savingWritesTheConvertedLog_data() {
        QTest::addColumn<QString>("weather");
        // An empty weather leaves the box as it starts.
        QTest::newRow("weather as it starts") << QString();
        QTest::newRow("weather typed") << QStringLiteral("曇り");
    }

    void savingWritesTheConvertedLog() {
        QFETCH(QString, weather);
        WriteBytes(QStringLiteral("gas.dat"), ReadBytes(ExampleFile(QStringLiteral("gas.dat"))));
        QVERIFY(ShowWindow());
        OpenSample();
        // The expected bytes as they are when the weather is left as it starts.
        QByteArray expected = ReadBytes(ExampleFile(QStringLiteral("Diraz00.expected.dat")));
        if (!weather.isEmpty()) {
            // Japanese text arrives from the input method, committed in one piece.
            window_->TenkiEdit->selectAll();
            // After select-all, Backspace empties the box before the commit.
            QTest::keyClick(window_->TenkiEdit, Qt::Key_Backspace);
            // A commit with no preedit inserts the whole text, as an input method does once the
            // user confirms.
            QInputMethodEvent commit;
            commit.setCommitString(weather);
            QApplication::sendEvent(window_->TenkiEdit, &commit);
            // The typed weather replaces every occurrence of the starting weather's Shift-JIS
            // bytes in the expected output.
            expected.replace(SjisBytes("晴れ"),
                             QByteArray::fromStdString(Sjis(weather.toStdString())));
        }
        DialogSeen offered;
        driver_->Expect(ChooseFile(directory_->FilePath(QStringLiteral("Out.dat")), &offered));
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        QCOMPARE(offered.file_name, QStringLiteral("Diraz00.dat"));
        QCOMPARE(offered.filter, QStringLiteral("全てのﾌｧｲﾙ (*)"));
        QCOMPARE(ReadBytes(QStringLiteral("Out.dat")), expected);
        // The save dialog remembers the whole path chosen.
        QCOMPARE(window_->SaveDialog.FileName(), directory_->FilePath(QStringLiteral("Out.dat")));
    }

    void openErrorIsShownAndTheProgramGoesOn() {
        WriteBytes(QStringLiteral("gas.dat"), ReadBytes(ExampleFile(QStringLiteral("gas.dat"))));
        QVERIFY(ShowWindow());
        OpenSample();
        BoxSeen box;
        // A name with no such file, so the open fails and shows its error box.
        driver_->Expect(ChooseFile(QStringLiteral("missing.dat")));
        // The failed open's error box is the second modal window to appear.
        driver_->Expect(AcknowledgeBox(&box));
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
        QVERIFY(box.shown);
        QCOMPARE(box.text, QStringLiteral("ﾌｧｲﾙが見つかりません."));
        QCOMPARE(box.caption, kFullTitle);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.button_count, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.owner, window_->objectName());
        // An empty result means the title bar passed; otherwise the text explains the failure.
        QVERIFY2(TitleBarProblem(box).isEmpty(), qPrintable(TitleBarProblem(box)));

        // The grid still shows the earlier file, while no record counts any more.
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->DirazStringGrid->RowCount(), kSampleRecords + 1);
        QCOMPARE(GridText(*window_->DirazStringGrid, 1, 12), QStringLiteral("1998"));
        SaveAs(QStringLiteral("Out.dat"));
        QCOMPARE(ReadBytes(QStringLiteral("Out.dat")),
                 QByteArray("[DirazData]\r\nDataCount=0\r\n"));

        // Reopening the sample makes the records count again; Out.dat now exists, so SaveAs also
        // answers the replace question.
        OpenSample();
        SaveAs(QStringLiteral("Out.dat"));
        QCOMPARE(ReadBytes(QStringLiteral("Out.dat")),
                 ReadBytes(ExampleFile(QStringLiteral("Diraz00.expected.dat"))));
    }

    void saveErrorIsShownAndWritesNothing() {
        QVERIFY(ShowWindow());
        OpenSample();
        // Set directly, with a character Shift-JIS cannot represent.
        window_->TenkiEdit->setText(QStringLiteral("晴れ☃"));
        BoxSeen box;
        driver_->Expect(ChooseFile(directory_->FilePath(QStringLiteral("Out.dat"))));
        driver_->Expect(AcknowledgeBox(&box));
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        QCOMPARE(box.text, QStringLiteral("天気に Shift-JIS で表せない文字があります."));
        QCOMPARE(box.caption, kFullTitle);
        // The failed save creates no file at all.
        QVERIFY(!QFile::exists(QStringLiteral("Out.dat")));
    }

    void cancellingADialogChangesNothing() {
        QVERIFY(ShowWindow());
        OpenSample();
        const QString opened = window_->OpenDialog.FileName();
        driver_->Expect(CancelFileDialog());
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
        QCOMPARE(window_->OpenDialog.FileName(), opened);
        QCOMPARE(window_->DirazStringGrid->RowCount(), kSampleRecords + 1);
        QCOMPARE(GridText(*window_->DirazStringGrid, 0, 12), QStringLiteral("12"));

        driver_->Expect(CancelFileDialog());
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        // Cancelling the save leaves the current directory with no file.
        QVERIFY(QDir::current().isEmpty());
        // A cancelled save changes nothing the dialog will offer next time.
        QCOMPARE(window_->SaveDialog.FileName(), QStringLiteral("Diraz00.dat"));

        // The records still count after both cancels.
        SaveAs(QStringLiteral("Out.dat"));
        // DataCount=12 shows that the records opened earlier still count.
        QVERIFY(ReadBytes(QStringLiteral("Out.dat")).startsWith("[DirazData]\r\nDataCount=12\r\n"));
    }

    void fileDialogIsTheDesktopsOrShowsItsTextsWhole() {
        // The only file in the directory, so the dialog's list holds one entry once the folder has
        // been read.
        WriteBytes(QStringLiteral("Ruviz.dat"),
                   ReadBytes(ExampleFile(QStringLiteral("Ruviz.dat"))));
        QVERIFY(ShowWindow());
        bool examined = false;
        driver_->Expect(ExamineFileDialog([&examined](QFileDialog& dialog) {
            // The program leaves the dialog to the desktop; Qt's own is there because the
            // driver, which cannot play a desktop's, asks for it.
            QVERIFY(!dialog.testOption(QFileDialog::DontUseNativeDialog));
            // The application-wide attribute that ModalDriver's constructor sets.
            QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
            // Qt's own dialog: its side bar and its file list, whose columns fill once the
            // folder is read.
            auto* const side_bar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
            // Object names inside Qt's own file dialog.
            auto* const list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(side_bar != nullptr && list != nullptr);
            const QAbstractItemView& files = *list;
            // The file list fills in the background, so the count is retried until it reaches 1.
            QTRY_COMPARE(files.model()->rowCount(files.rootIndex()), 1);
            // The side bar is at least as wide as its widest entry.
            QVERIFY2(side_bar->viewport()->width() >= side_bar->sizeHintForColumn(0),
                     qPrintable(QString::number(side_bar->viewport()->width())));
            const QHeaderView& columns = *list->header();
            for (int column = 0; column < columns.count(); ++column) {
                // Retried, since the columns resize after the folder has been read; the message
                // names the column that is too narrow.
                QTRY_VERIFY2(
                    columns.sectionSize(column) >= files.sizeHintForColumn(column),
                    qPrintable(columns.model()->headerData(column, Qt::Horizontal).toString()));
            }
            // All columns together fit the list's width, with no horizontal scrolling.
            QVERIFY(columns.length() <= files.viewport()->width());
            examined = true;
        }));
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
        // A failed QVERIFY inside the lambda returns from the lambda only; examined is still false
        // then, which fails the test here.
        QVERIFY(examined);
    }

    void saveAsksBeforeReplacingAFile() {
        QVERIFY(ShowWindow());
        const QString path = directory_->FilePath(QStringLiteral("Out.dat"));
        WriteBytes(path, "earlier");
        BoxSeen question;
        driver_->Expect(ChooseFile(path));
        // The question the dialog asks before replacing an existing file; No keeps the file.
        driver_->Expect(AnswerBox(QMessageBox::No, &question));
        // After No the file dialog is still open, so it is cancelled.
        driver_->Expect(CancelFileDialog());
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        QVERIFY(question.shown);
        QVERIFY2(question.text.contains(QStringLiteral("Out.dat")), qPrintable(question.text));
        QCOMPARE(ReadBytes(path), QByteArray("earlier"));

        driver_->Expect(ChooseFile(path));
        // Yes replaces the file, and no third action is needed because the dialog then closes. No
        // file has been opened, so the log holds no records.
        driver_->Expect(AnswerBox(QMessageBox::Yes));
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
        QCOMPARE(ReadBytes(path), QByteArray("[DirazData]\r\nDataCount=0\r\n"));
    }

    void theWindowHasTheFocusAgainAfterTheQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(QMessageBox::Yes);
        QTest::newRow("keep, then cancel") << int(QMessageBox::No);
    }

    void theWindowHasTheFocusAgainAfterTheQuestion() {
        QFETCH(int, answer);
        QVERIFY(ShowWindow());
        const QString path = directory_->FilePath(QStringLiteral("Out.dat"));
        WriteBytes(path, "earlier");
        driver_->Expect(ChooseFile(path));
        // The data carries the button as an int; it is cast back here.
        driver_->Expect(AnswerBox(static_cast<QMessageBox::StandardButton>(answer)));
        // After No the dialog stays open and must be cancelled, as in
        // saveAsksBeforeReplacingAFile.
        if (answer == QMessageBox::No) {
            driver_->Expect(CancelFileDialog());
        }
        window_->SaveButton->setFocus();
        // Space presses the focused button as a click would.
        QTest::keyClick(window_->SaveButton, Qt::Key_Space);
        // Waits until the driver has used every queued action.
        QTRY_VERIFY(driver_->Pending() == 0);
        // Activation comes back through window-system events, so it is retried.
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
        QCOMPARE(QApplication::focusWidget(), window_->SaveButton);
        // The file keeps its old bytes exactly when the answer was No.
        QCOMPARE(ReadBytes(path) == "earlier", answer == QMessageBox::No);
    }

    void accessKeysPressTheButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Alt+O opens") << int(Qt::Key_O) << QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ (*.dat)");
        QTest::newRow("Alt+S saves") << int(Qt::Key_S) << QStringLiteral("全てのﾌｧｲﾙ (*)");
    }

    void accessKeysPressTheButtons() {
        QFETCH(int, key);
        QFETCH(QString, filter);
        QVERIFY(ShowWindow());
        DialogSeen seen;
        driver_->Expect(CancelFileDialog(&seen));
        // Sent to the window, not the button: Alt with the letter after "&" in a button's caption
        // presses that button.
        QTest::keyClick(window_.get(), static_cast<Qt::Key>(key), Qt::AltModifier);
        // The key presses the button as a click does, released a moment later.
        QTRY_VERIFY(seen.shown);
        // The filter shows which dialog opened: the open dialog's *.dat or the save dialog's all
        // files.
        QCOMPARE(seen.filter, filter);
    }

    void dateFunctionsAnswerThroughTheirArguments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("a Sunday") << "1998/05/17" << 1998 << 5 << 17 << "Sun";
        QTest::newRow("blanks, one-digit parts") << "  1997/4/1  " << 1997 << 4 << 1 << "Tue";
        // The year is a 16-bit unsigned value: -1 wraps to 65536 - 1 = 65535, and that year gets
        // no weekday.
        QTest::newRow("a negative year wraps") << "-1/05/17" << 65535 << 5 << 17 << "？";
        // With only one slash, all three parts come back 0.
        QTest::newRow("one slash only") << "1998/05" << 0 << 0 << 0 << "？";
        // 1997 is not a leap year: the parts are kept as written, but there is no weekday.
        QTest::newRow("no such day") << "1997/02/29" << 1997 << 2 << 29 << "？";
    }

    void dateFunctionsAnswerThroughTheirArguments() {
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, weekday);
        // A window that is never shown: the date functions need no screen.
        window_ = CreateWindow(*application_);
        // Whatever the arguments held before, the functions write them.
        uint16_t y = 1;
        uint16_t m = 1;
        uint16_t d = 1;
        // The functions read Shift-JIS bytes, so the text is converted first.
        window_->SplitDateText(Sjis(text.toStdString()), y, m, d);
        QCOMPARE(y, year);
        QCOMPARE(m, month);
        QCOMPARE(d, day);
        // A non-empty start shows that WeekdayText replaces the result rather than adding to it.
        std::string result = "earlier";
        window_->WeekdayText(y, m, d, result);
        QCOMPARE(QString::fromStdString(ShiftJisToUtf8(result)), weekday);
    }

    void closingEndsWithoutAQuestion() {
        QVERIFY(ShowWindow());
        OpenSample();
        // The program's event loop ends when the window closes; should it not, the test ends it.
        bool closed = false;
        // Closing waits for exec to be running; close returns true only if the window accepted the
        // close, with no question in between.
        QTimer::singleShot(0, window_.get(), [&] { closed = window_->close(); });
        QTimer::singleShot(kCloseTimeout, qApp, [] { QCoreApplication::exit(1); });
        // exec returns 0 when the last window closing ends the loop, and 1 when the timeout ends
        // it instead.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(closed);
        QVERIFY(!window_->isVisible());
    }

  private:
    // Chooses the example log by its full path.
    void OpenSample(DialogSeen* offered = nullptr) {
        driver_->Expect(ChooseFile(ExampleFile(QStringLiteral("Ruviz.dat")), offered));
        QTest::mouseClick(window_->OpenButton, Qt::LeftButton);
    }

    // The dialog asks before replacing an existing file, so the answer is queued only when the
    // file exists; otherwise the question would reach the driver unexpected and be closed, leaving
    // the file as it was.
    void SaveAs(const QString& name) {
        const QString path = directory_->FilePath(name);
        driver_->Expect(ChooseFile(path));
        if (QFile::exists(path)) {
            driver_->Expect(AnswerBox(QMessageBox::Yes));
        }
        QTest::mouseClick(window_->SaveButton, Qt::LeftButton);
    }

    // Sends the help event that Qt sends when the mouse rests over a widget; the widget shows its
    // hint if it has one.
    static void ShowHintOver(QWidget* widget) {
        const QPoint inside = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &event);
    }
};

}  // namespace rozuduzod::testing

// Creates the QApplication and runs each private slot of WindowTest in turn.
QTEST_MAIN(rozuduzod::testing::WindowTest)
#include "window_test.moc"
