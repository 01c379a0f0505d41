// The grid stand-in: texts kept beyond RowCount, fixed cells as headers, ranges selectable, no
// editing, borders draggable, and a thousand rows filled with one round of view updates.

#include "app/string_grid.hpp"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "core/text/shift_jis.hpp"

namespace rozuduzod::testing {

// Each test gets a fresh grid of 10 columns and 100 rows from init and loses it in cleanup, so a
// resize, show or row count from one test never reaches the next. The grid's row 0 and column 0
// are its fixed cells and have no place in the view model, so grid cell (column, row) is view
// index (row - 1, column - 1).
class StringGridTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // Ten columns and 100 rows, the fixed ones included, which is why the view model starts
        // with 99 rows and 9 columns.
        grid_ = std::make_unique<StringGrid>(10, 100);
        // The size the window gives its grid (window_test checks the grid at 445 by 319).
        grid_->resize(445, 319);
        // Rows 14 high, the figure the drag tests start from: a 10-pixel drag makes 24, a 6-pixel
        // drag upwards makes 8.
        grid_->SetDefaultRowHeight(14);
    }

    void cleanup() { grid_.reset(); }

    // SetCell stores text for any row, even one past RowCount, while the view shows only rows
    // below RowCount. Grid cell (3, 150) appears as view index (149, 2) once RowCount is 151.
    void textsLiveBeyondRowCount() {
        const QAbstractItemModel& view_model = *grid_->model();
        grid_->SetCell(3, 150, Sjis("ﾊｲｵｸ"));
        QCOMPARE(grid_->Cell(3, 150), Sjis("ﾊｲｵｸ"));
        QCOMPARE(view_model.rowCount(), 99);

        grid_->SetRowCount(151);
        QCOMPARE(view_model.rowCount(), 150);
        QCOMPARE(view_model.index(149, 2).data().toString(), QStringLiteral("ﾊｲｵｸ"));

        // Lowering RowCount hides the row; raising it shows the text again.
        grid_->SetRowCount(5);
        QCOMPARE(grid_->RowCount(), 5);
        QCOMPARE(view_model.rowCount(), 4);
        QCOMPARE(grid_->Cell(3, 150), Sjis("ﾊｲｵｸ"));
        grid_->SetRowCount(151);
        QCOMPARE(view_model.index(149, 2).data().toString(), QStringLiteral("ﾊｲｵｸ"));

        // Column 9 is the last of ten and row 5000 was never written: reading it gives an empty
        // string rather than failing.
        QVERIFY(grid_->Cell(9, 5000).empty());
    }

    // Texts in grid row 0 become the horizontal header's labels and texts in column 0 the vertical
    // header's, each one section lower: grid column 4 is section 3, grid row 7 is section 6. Row 8
    // has no column-0 text, so its section is blank.
    void fixedCellsShowAsHeadersAndAreNeverSelected() {
        grid_->SetCell(0, 0, "No");
        grid_->SetCell(4, 0, Sjis("距離"));
        grid_->SetCell(0, 7, "7");
        const QAbstractItemModel& view_model = *grid_->model();
        QCOMPARE(view_model.columnCount(), 9);
        QCOMPARE(view_model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("距離"));
        QCOMPARE(view_model.headerData(6, Qt::Vertical).toString(), QStringLiteral("7"));
        QCOMPARE(view_model.headerData(7, Qt::Vertical).toString(), QString());

        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        QHeaderView& header = *grid_->horizontalHeader();
        // Five pixels into section 3, the header of grid column 4; a table header click usually
        // selects the whole column, which this grid must not do.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(3) + 5, 5));
        QHeaderView& side = *grid_->verticalHeader();
        QTest::mouseClick(side.viewport(), Qt::LeftButton, {},
                          QPoint(5, side.sectionViewportPosition(6) + 5));
        // Neither header click may have left any selection.
        QVERIFY(!grid_->selectionModel()->hasSelection());

        // Cells (1, 1) to (3, 4) as one range.
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(0, 0));
        // Shift-click extends the range from view (0, 0) to view column 2, row 3.
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 3));
        // 3 columns by 4 rows gives 12 items, so the whole rectangle was selected and not just the
        // two clicked items.
        QCOMPARE(grid_->selectionModel()->selectedIndexes().size(), 12);
    }

    // A double-click, F2 and typing are the usual ways a table view opens an editor; none may
    // create a line edit or change the text. View cell (1, 0) is grid cell (2, 1), which holds
    // "5".
    void cellsCannotBeEdited() {
        grid_->SetCell(2, 1, "5");
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
        QTest::keyClick(grid_.get(), Qt::Key_F2);
        QTest::keyClicks(grid_.get(), QStringLiteral("9"));
        QVERIFY(grid_->findChildren<QLineEdit*>().isEmpty());
        QCOMPARE(grid_->Cell(2, 1), std::string("5"));
    }

    // The last pixel of header section 0 is the border after grid column 1. Dragging it 20 pixels
    // to the right makes 35 into 55; dragging the bottom of row 1 down by 10 makes 14 into 24.
    void bordersCanBeDragged() {
        grid_->SetColWidth(1, 35);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        QHeaderView& header = *grid_->horizontalHeader();
        const int border = header.sectionViewportPosition(0) + header.sectionSize(0) - 1;
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(border, 5));
        QTest::mouseMove(header.viewport(), QPoint(border + 20, 5));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(border + 20, 5));
        QCOMPARE(grid_->ColWidth(1), 55);

        QHeaderView& side = *grid_->verticalHeader();
        const int bottom = side.sectionViewportPosition(0) + side.sectionSize(0) - 1;
        QTest::mousePress(side.viewport(), Qt::LeftButton, {}, QPoint(5, bottom));
        QTest::mouseMove(side.viewport(), QPoint(5, bottom + 10));
        QTest::mouseRelease(side.viewport(), Qt::LeftButton, {}, QPoint(5, bottom + 10));
        QCOMPARE(grid_->RowHeight(1), 24);
    }

    // The line below the fixed row and the one after the fixed column are taken where the fixed
    // row and column meet, as in the corner cell or a pixel beyond it.
    void fixedRowAndColumnLinesCanBeDraggedToo_data() {
        // at is a point in the grid's own coordinates, by the distance dragged; the last two
        // columns are the fixed row's height and the fixed column's width expected afterwards.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("row_height");
        QTest::addColumn<int>("column_width");
        // The grid's 2-pixel border, a fixed row 14 high and a fixed column 25 wide, each with
        // its line after it: the row's line at y 16, the column's at x 27.
        QTest::newRow("row line, in the corner") << QPoint(10, 16) << QPoint(0, 10) << 24 << 25;
        // One pixel below the line, inside the first row, still takes the line.
        QTest::newRow("row line, from the row below")
            << QPoint(10, 17) << QPoint(0, 10) << 24 << 25;
        // Dragging 6 pixels up makes the fixed row 14 - 6 = 8 high.
        QTest::newRow("row line, upwards") << QPoint(10, 16) << QPoint(0, -6) << 8 << 25;
        // Dragging 15 pixels right makes the 25-pixel fixed column 40 wide.
        QTest::newRow("column line, in the corner") << QPoint(27, 8) << QPoint(15, 0) << 14 << 40;
        QTest::newRow("column line, from the column after")
            << QPoint(28, 8) << QPoint(15, 0) << 14 << 40;
        // 25 - 40 would be -15; the width stops at 0.
        QTest::newRow("column line, to nothing") << QPoint(27, 8) << QPoint(-40, 0) << 14 << 0;
    }

    // The drag goes to whichever child lies under at, a header or the corner, in that child's
    // coordinates. The cursor shape is checked before the press, since the split cursor shows that
    // the line is taken there.
    void fixedRowAndColumnLinesCanBeDraggedToo() {
        QFETCH(QPoint, at);
        QFETCH(QPoint, by);
        QFETCH(int, row_height);
        QFETCH(int, column_width);
        // A 25-pixel fixed column puts its line at x 27, as the data rows assume.
        grid_->SetColWidth(0, 25);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        // The point can fall on the corner rather than on a header, so the test asks the grid
        // which child is there.
        QWidget* const under_mouse = grid_->childAt(at);
        QVERIFY(under_mouse != nullptr);
        const QPoint start = under_mouse->mapFrom(grid_.get(), at);
        QTest::mouseMove(under_mouse, start);
        // A drag with any vertical part moves the row line, which wants the vertical split cursor;
        // otherwise it is the column line.
        const Qt::CursorShape shape = by.y() != 0 ? Qt::SplitVCursor : Qt::SplitHCursor;
        QCOMPARE(under_mouse->cursor().shape(), shape);
        QTest::mousePress(under_mouse, Qt::LeftButton, {}, start);
        QTest::mouseMove(under_mouse, start + by);
        QTest::mouseRelease(under_mouse, Qt::LeftButton, {}, start + by);
        QCOMPARE(grid_->RowHeight(0), row_height);
        // For "column line, in the corner" the width becomes 40, so the viewport below must start
        // at x 2 + 40 + 1 = 43 and y 2 + 14 + 1 = 17.
        QCOMPARE(grid_->ColWidth(0), column_width);
        // The other cells make way: the first row and column start after the fixed ones.
        QCOMPARE(grid_->viewport()->geometry().topLeft(),
                 QPoint(2 + column_width + 1, 2 + row_height + 1));
        // Only the fixed row changed; the first data row keeps its 14 pixels.
        QCOMPARE(grid_->RowHeight(1), 14);
    }

    void scrolledToTheEndTheTopRowAndLeftColumnAreWhole() {
        // Column 0 is the fixed column and keeps its width; the nine data columns become 45 wide.
        for (int column = 1; column < 10; ++column) {
            grid_->SetColWidth(column, 45);
        }
        grid_->SetRowCount(1001);
        // Room for 19 and a half rows and 8 and a half columns.
        grid_->resize(400, 310);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        // Both scroll bars at their maximum, as at the end of the records.
        grid_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->maximum());
        grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->maximum());
        // The view row and column under the viewport's top-left pixel.
        const int top_row = grid_->rowAt(0);
        const int left_column = grid_->columnAt(0);
        // Starting at pixel 0 means the top row and left column are shown from their first pixel,
        // not cut off partway.
        QCOMPARE(grid_->rowViewportPosition(top_row), 0);
        QCOMPARE(grid_->columnViewportPosition(left_column), 0);
        // ... and the last row and column show whole too.
        QVERIFY(grid_->rowViewportPosition(998) + grid_->rowHeight(998) <=
                grid_->viewport()->height());
        // View column 8 is grid column 9, the last of ten.
        QVERIFY(grid_->columnViewportPosition(8) + grid_->columnWidth(8) <=
                grid_->viewport()->width());
        // The fixed cells move with them.
        QCOMPARE(grid_->verticalHeader()->logicalIndexAt(0), top_row);
        // The headers scroll with the cells, so the label at header pixel 0 belongs to the same
        // row and column as the view's top-left cell.
        QCOMPARE(grid_->horizontalHeader()->logicalIndexAt(0), left_column);
    }

    // With ten 20-pixel columns and two data rows the grid has room beside and below its cells.
    // Pixels there must show the palette's Base colour, with no header sections or lines drawn
    // past the end.
    void pastTheLastRowAndColumnTheGridIsEmpty() {
        for (int column = 0; column < 10; ++column) {
            grid_->SetColWidth(column, 20);
        }
        // The fixed row and two data rows.
        grid_->SetRowCount(3);
        grid_->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
        const QImage picture = grid_->grab().toImage();
        const QHeaderView& numbers = *grid_->verticalHeader();
        const QHeaderView& titles = *grid_->horizontalHeader();
        // The vertical header's length is the height of all its sections; 5 pixels beyond it lies
        // below the last row number, mapped into grid coordinates to read from the grab.
        const QPoint below_the_numbers =
            numbers.viewport()->mapTo(grid_.get(), QPoint(5, numbers.length() + 5));
        const QPoint after_the_titles =
            titles.viewport()->mapTo(grid_.get(), QPoint(titles.length() + 5, 5));
        const QColor empty = grid_->palette().color(QPalette::Base);
        QCOMPARE(picture.pixelColor(below_the_numbers), empty);
        QCOMPARE(picture.pixelColor(after_the_titles), empty);
    }

    // While an UpdateBatch lives, SetRowCount and SetCell change the stored texts but the view
    // model stays at 99 rows and signals nothing. When the batch ends, one rowsInserted and one
    // dataChanged carry all 1000 rows.
    void aBatchReachesTheViewOnce() {
        const QAbstractItemModel& view_model = *grid_->model();
        QSignalSpy rows_inserted(&view_model, &QAbstractItemModel::rowsInserted);
        QSignalSpy data_changed(&view_model, &QAbstractItemModel::dataChanged);
        {
            // The braces bound the batch; its end at the closing brace is what sends the changes
            // to the view.
            const StringGrid::UpdateBatch batch(*grid_);
            for (int row = 1; row <= 1000; ++row) {
                // RowCount grows one row at a time, 1000 times, yet only one rowsInserted may
                // follow.
                grid_->SetRowCount(row + 1);
                for (int column = 0; column < 10; ++column) {
                    // Cell text is row * 10 + column: grid row 1000, column 9 holds "10009", which
                    // the view shows at (999, 8).
                    grid_->SetCell(column, row, std::to_string(row * 10 + column));
                }
            }
            // Still the 99 rows from init: the view has seen none of the growth.
            QCOMPARE(view_model.rowCount(), 99);
            QCOMPARE(rows_inserted.count() + data_changed.count(), 0);
        }
        QCOMPARE(rows_inserted.count(), 1);
        QCOMPARE(data_changed.count(), 1);
        QCOMPARE(view_model.rowCount(), 1000);
        QCOMPARE(view_model.index(999, 8).data().toString(), QStringLiteral("10009"));
    }

  private:
    // The centre of the item at view row `row` and view column `column` (grid row + 1, column + 1).
    QPoint CellCentre(int column, int row) const {
        // visualRect is in viewport coordinates, which is where the tests send their clicks.
        return grid_->visualRect(grid_->model()->index(row, column)).center();
    }

    // Owned so that cleanup can destroy each test's grid.
    std::unique_ptr<StringGrid> grid_;
};

}  // namespace rozuduzod::testing

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, calling init
// before and cleanup after each test.
QTEST_MAIN(rozuduzod::testing::StringGridTest)
#include "string_grid_test.moc"
