#include "app/string_grid.hpp"

#include <qdrawutil.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "app/string_grid_model.hpp"

namespace rozuduzod {
namespace {

// A cell's text from the text margin on, cut off at the cell's edge rather than shortened: the
// columns were laid out for their texts.
void PaintCellText(QPainter& painter, const QRect& cell, const QString& text,
                   Qt::Alignment alignment, const QColor& color) {
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setPen(color);
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    painter.drawText(cell.adjusted(StringGrid::kTextMargin, 0, 0, 0),
                     static_cast<int>(Qt::AlignLeft | vertical | Qt::TextSingleLine), text);
    painter.restore();
}

// A fixed cell as a grid draws it: the button face with a raised edge, the dark grid line after
// it, and its text.
void PaintFixedCell(QPainter& painter, const QPalette& palette, const QRect& cell_and_line,
                    const QString& text, Qt::Alignment alignment) {
    constexpr int kLine = StringGrid::kGridLineWidth;
    const QRect inside = cell_and_line.adjusted(0, 0, -kLine, -kLine);
    painter.fillRect(cell_and_line.adjusted(inside.width(), 0, 0, 0), palette.shadow());
    painter.fillRect(cell_and_line.adjusted(0, inside.height(), 0, 0), palette.shadow());
    if (inside.isEmpty()) {
        return;
    }
    qDrawShadePanel(&painter, inside, palette, false, 1, &palette.brush(QPalette::Button));
    PaintCellText(painter, inside, text, alignment, palette.color(QPalette::ButtonText));
}

// The fixed row or the fixed column: their cells are header sections, so that they never scroll
// away and are never selected, and their borders can be dragged.
class FixedCells final : public QHeaderView {
  public:
    FixedCells(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Interactive);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMinimumSectionSize(StringGrid::kGridLineWidth);
    }

    // The fixed cells' sizes are the grid's, never measured from their texts: the headers would
    // measure every section in a bold face, and load that face only for it.
    QSize sizeHint() const override { return minimumSize(); }

  protected:
    QSize sectionSizeFromContents(int /*logical_index*/) const override {
        return {defaultSectionSize(), defaultSectionSize()};
    }

    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        // Below the last row and beyond the last column lies the grid's empty background.
        const int end = length() - offset();
        const QRect past_the_cells = orientation() == Qt::Horizontal
                                         ? viewport()->rect().adjusted(end, 0, 0, 0)
                                         : viewport()->rect().adjusted(0, end, 0, 0);
        if (past_the_cells.isValid()) {
            QPainter(viewport()).fillRect(past_the_cells, palette().base());
        }
    }

    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override {
        if (!rect.isValid()) {
            return;
        }
        const QAbstractItemModel& cells = *model();
        PaintFixedCell(*painter, palette(), rect,
                       cells.headerData(logical_index, orientation(), Qt::DisplayRole).toString(),
                       cells.headerData(logical_index, orientation(), Qt::TextAlignmentRole)
                           .value<Qt::Alignment>());
    }
};

// The other cells: the style's background, selection and focus, and the text.
class CellTextDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = std::exchange(item.text, QString());
        const QStyle* const style =
            item.widget != nullptr ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        if (!text.isEmpty()) {
            PaintCellText(*painter, item.rect, text, item.displayAlignment, TextColour(item));
        }
    }

  private:
    static QColor TextColour(const QStyleOptionViewItem& item) {
        QPalette::ColorGroup group = QPalette::Disabled;
        if (item.state.testFlag(QStyle::State_Enabled)) {
            group =
                item.state.testFlag(QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        }
        return item.palette.color(group, item.state.testFlag(QStyle::State_Selected)
                                             ? QPalette::HighlightedText
                                             : QPalette::Text);
    }
};

// Scroll bars as wide as on the desktop the grid was laid out for, 16 pixels: with the grid's
// border they leave the columns exactly the width they were designed to fill.
class ScrollBarWidthStyle final : public QProxyStyle {
  public:
    static constexpr int kScrollBarWidth = 16;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return metric == PM_ScrollBarExtent ? kScrollBarWidth
                                            : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The grid's border: the sunken 2-pixel edge of the desktop the grid was laid out for.
constexpr int kBorderWidth = 2;

// A cell's size until the grid is told otherwise.
constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 24;

// Sets `header`'s offset to the start of the section the scroll bar stands at; true when it moved.
bool AlignToSectionStart(QHeaderView& header, const QScrollBar& scroll_bar) {
    const int start = header.sectionPosition(header.logicalIndex(scroll_bar.value()));
    if (start < 0 || header.offset() == start) {
        return false;
    }
    header.setOffset(start);
    return true;
}

}  // namespace

// The fixed cell (0, 0), drawn like the other fixed cells over the view's corner.
class GridCorner final : public QWidget {
  public:
    GridCorner(const StringGridModel& model, QWidget* parent) : QWidget(parent), model_(model) {}

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        PaintFixedCell(painter, palette(), rect(), model_.CellText(0, 0),
                       Qt::AlignLeft | Qt::AlignVCenter);
    }

  private:
    const StringGridModel& model_;
};

// Drags the line below the fixed row and the line after the fixed column, which the headers
// cannot: as with every other row and column line, the user takes them in the fixed cells, here
// in the corner cell and the few pixels around them.
class FixedEdgeSizer final : public QObject {
  public:
    explicit FixedEdgeSizer(StringGrid& grid) : QObject(&grid), grid_(grid) {}

    void Watch(QWidget& widget) {
        widget.setMouseTracking(true);
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return Mouse(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
            case QEvent::Leave:
                if (edge_ == Edge::kNone) {
                    static_cast<QWidget*>(watched)->unsetCursor();
                }
                return false;
            default:
                return false;
        }
    }

  private:
    enum class Edge { kNone, kFixedRow, kFixedColumn };

    bool Mouse(QWidget& widget, const QMouseEvent& mouse) {
        const QPoint at = widget.mapTo(&grid_, mouse.position().toPoint());
        if (edge_ != Edge::kNone) {
            if (mouse.type() == QEvent::MouseButtonRelease) {
                edge_ = Edge::kNone;
            } else {
                Resize(at);
            }
            return true;
        }
        const Edge edge = EdgeAt(at);
        if (edge == Edge::kNone) {
            widget.unsetCursor();
            return false;
        }
        widget.setCursor(edge == Edge::kFixedRow ? Qt::SplitVCursor : Qt::SplitHCursor);
        if (mouse.type() == QEvent::MouseButtonPress && mouse.button() == Qt::LeftButton) {
            edge_ = edge;
            drag_start_ = at;
            size_at_start_ = edge == Edge::kFixedRow ? grid_.RowHeight(0) : grid_.ColWidth(0);
        }
        // The headers' own handling of presses and double clicks would take the line for theirs.
        return true;
    }

    Edge EdgeAt(QPoint at) const {
        const int border = grid_.frameWidth();
        const int grip = grid_.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &grid_);
        const int fixed_width = grid_.verticalHeader()->width();
        const int fixed_height = grid_.horizontalHeader()->height();
        const bool in_fixed_column = at.x() >= border && at.x() < border + fixed_width;
        const bool in_fixed_row = at.y() >= border && at.y() < border + fixed_height;
        if (in_fixed_column && qAbs(at.y() - (border + fixed_height - 1)) <= grip) {
            return Edge::kFixedRow;
        }
        if (in_fixed_row && qAbs(at.x() - (border + fixed_width - 1)) <= grip) {
            return Edge::kFixedColumn;
        }
        return Edge::kNone;
    }

    void Resize(QPoint at) {
        if (edge_ == Edge::kFixedRow) {
            grid_.SetRowHeight(0, std::max(0, size_at_start_ + at.y() - drag_start_.y()));
        } else {
            grid_.SetColWidth(0, std::max(0, size_at_start_ + at.x() - drag_start_.x()));
        }
    }

    StringGrid& grid_;
    Edge edge_ = Edge::kNone;
    QPoint drag_start_;
    int size_at_start_ = 0;
};

StringGrid::StringGrid(int column_count, int row_count, QWidget* parent)
    : QTableView(parent),
      model_(new StringGridModel(column_count, row_count, this)),
      corner_(new GridCorner(*model_, this)),
      edge_sizer_(new FixedEdgeSizer(*this)) {
    setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
    setVerticalHeader(new FixedCells(Qt::Vertical, this));
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth + kGridLineWidth);
    SetColWidth(0, kDefaultColWidth);
    SetDefaultRowHeight(kDefaultRowHeight);
    setItemDelegate(new CellTextDelegate(this));
    setModel(model_);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
    auto* const scroll_bar_style = new ScrollBarWidthStyle();
    scroll_bar_style->setParent(this);
    horizontalScrollBar()->setStyle(scroll_bar_style);
    verticalScrollBar()->setStyle(scroll_bar_style);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);  // Tab moves on to the next control
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    edge_sizer_->Watch(*corner_);
    edge_sizer_->Watch(*horizontalHeader()->viewport());
    edge_sizer_->Watch(*verticalHeader()->viewport());
    connect(model_, &QAbstractItemModel::headerDataChanged, corner_,
            [this](Qt::Orientation orientation) {
                if (orientation == Qt::Horizontal) {
                    corner_->update();
                }
            });
}

int StringGrid::ColCount() const { return model_->ColCount(); }

int StringGrid::RowCount() const { return model_->RowCount(); }

void StringGrid::SetRowCount(int row_count) { model_->SetRowCount(row_count); }

const std::string& StringGrid::Cell(int column, int row) const { return model_->Cell(column, row); }

void StringGrid::SetCell(int column, int row, const std::string& text) {
    model_->SetCell(column, row, text);
}

int StringGrid::ColWidth(int column) const {
    const int with_line =
        column == 0 ? verticalHeader()->width() : horizontalHeader()->sectionSize(column - 1);
    return with_line - kGridLineWidth;
}

void StringGrid::SetColWidth(int column, int width) {
    if (column == 0) {
        verticalHeader()->setFixedWidth(width + kGridLineWidth);
        updateGeometries();
    } else {
        horizontalHeader()->resizeSection(column - 1, width + kGridLineWidth);
    }
}

int StringGrid::RowHeight(int row) const {
    const int with_line =
        row == 0 ? horizontalHeader()->height() : verticalHeader()->sectionSize(row - 1);
    return with_line - kGridLineWidth;
}

void StringGrid::SetRowHeight(int row, int height) {
    if (row == 0) {
        horizontalHeader()->setFixedHeight(height + kGridLineWidth);
        updateGeometries();
    } else {
        verticalHeader()->resizeSection(row - 1, height + kGridLineWidth);
    }
}

void StringGrid::SetDefaultRowHeight(int height) {
    SetRowHeight(0, height);
    verticalHeader()->setDefaultSectionSize(height + kGridLineWidth);
}

void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    KeepWholeCellsAtTopLeft();
    // The headers have just been placed; the corner closes the gap where they meet.
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->raise();
}

void StringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    KeepWholeCellsAtTopLeft();
}

// Scrolled to the end, the view would line the last row up with the bottom and cut the top row;
// the grid shows whole rows and columns from the top left and leaves the rest empty.
void StringGrid::KeepWholeCellsAtTopLeft() {
    const bool rows_moved = AlignToSectionStart(*verticalHeader(), *verticalScrollBar());
    const bool columns_moved = AlignToSectionStart(*horizontalHeader(), *horizontalScrollBar());
    if (rows_moved || columns_moved) {
        viewport()->update();
    }
}

StringGrid::UpdateBatch::UpdateBatch(StringGrid& grid) : grid_(grid) {
    grid_.model_->BeginUpdate();
}

StringGrid::UpdateBatch::~UpdateBatch() { grid_.model_->EndUpdate(); }

}  // namespace rozuduzod
