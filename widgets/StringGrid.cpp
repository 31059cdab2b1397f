#include "widgets/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "widgets/GridScrollBarStyle.h"
#include "widgets/KeyPresses.h"
#include "widgets/StringGridModel.h"

namespace {

// Draws a cell as a plain grid does: the selection colour behind the row, the
// text on one line from the left, cut at the cell's edge, and the grid lines
// on the cell's right and bottom edges. The style's item painting lays every
// text out twice to fit icons, check boxes and elision that these cells never
// have, and the view's own grid lines are stroked pixel by pixel, where a
// filled rectangle is one fill; a long list paints many of both.
class TGridCellDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect cell = option.rect.adjusted(0, 0, -kGridLineWidth, -kGridLineWidth);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group = ColorGroup(option.state);
    if (selected) painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
    const QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
    const int margin =
        (style != nullptr ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget)
                          : 2) +
        1;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(cell.adjusted(margin, 0, -margin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      WithoutTrailingBlanks(index.data(Qt::DisplayRole).toString()));
    painter->restore();
    if (option.state.testFlag(QStyle::State_HasFocus) && style != nullptr) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = cell;
      focus.state |= QStyle::State_KeyboardFocusChange;
      focus.backgroundColor =
          option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    DrawGridLines(painter, option);
  }

 private:
  static constexpr int kGridLineWidth = 1;

  // Stored texts are padded to their column widths; the blanks at the end draw
  // nothing, and laying them out costs time that a long list pays on every paint.
  static QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return end == text.size() ? text : text.left(end);
  }

  static QPalette::ColorGroup ColorGroup(QStyle::State state) {
    if (!state.testFlag(QStyle::State_Enabled)) return QPalette::Disabled;
    return state.testFlag(QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
  }

  // The cell's right and bottom pixel lines, in the colour the view would stroke them.
  static void DrawGridLines(QPainter* painter, const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    const QColor color = QColor::fromRgba(static_cast<QRgb>(
        style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
    const QRect& r = option.rect;
    painter->fillRect(QRect(r.right() + 1 - kGridLineWidth, r.top(), kGridLineWidth, r.height()),
                      color);
    painter->fillRect(QRect(r.left(), r.bottom() + 1 - kGridLineWidth, r.width(), kGridLineWidth),
                      color);
  }
};

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), cells_(new TStringGridModel(this)) {
  cells_->SetRowCount(1);
  setModel(cells_);
  setItemDelegate(new TGridCellDelegate(this));
  setShowGrid(false);  // the cells draw the grid lines
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setStyle(GridScrollBarStyle());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);

  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { QtCurrentRowChanged(current.row()); });
}

int TStringGrid::RowCount() const {
  return GridRow(cells_->rowCount());
}

int TStringGrid::LastRow() const {
  return std::max(1, RowCount() - 1);
}

void TStringGrid::SetRowCount(int rowCount) {
  const int wanted = std::max(2, rowCount);
  const int row = std::min(row_, wanted - 1);
  {
    QScopedValueRollback<bool> program(programChange_, true);
    cells_->SetRowCount(QtRow(wanted));
  }
  row_ = row;
  ShowCurrentRow();
}

int TStringGrid::ColCount() const {
  return cells_->columnCount();
}

void TStringGrid::SetColCount(int colCount) {
  {
    QScopedValueRollback<bool> program(programChange_, true);
    cells_->SetColCount(std::max(1, colCount));
  }
  ShowCurrentRow();
}

int TStringGrid::Row() const {
  return row_;
}

void TStringGrid::SetRow(int row) {
  row_ = std::clamp(row, 1, LastRow());
  ShowCurrentRow();
}

QString TStringGrid::Cell(int col, int row) const {
  return row == 0 ? cells_->Header(col) : cells_->Cell(QtRow(row), col);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (row == 0) {
    SetHeader(col, text);
    return;
  }
  cells_->SetCell(QtRow(row), col, text);
}

void TStringGrid::SetRowTexts(int first, int last, std::function<QString(int col, int row)> text) {
  cells_->SetRowSource(
      QtRow(std::max(first, 1)), QtRow(last),
      [text = std::move(text)](int qtRow, int col) { return text(col, GridRow(qtRow)); });
}

void TStringGrid::SetHeader(int col, const QString& text) {
  cells_->SetHeader(col, text);
}

void TStringGrid::SetColWidth(int col, int width) {
  setColumnWidth(col, width);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setFixedHeight(height);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex hit = indexAt(event->position().toPoint());
  QTableView::mousePressEvent(event);
  // A click on a row selects it, even the current one, as the original grid did.
  if (event->button() == Qt::LeftButton && hit.isValid()) emit RowSelected();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const int before = row_;
  QTableView::mouseMoveEvent(event);
  if (row_ != before) emit RowSelected();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex hit = indexAt(event->position().toPoint());
  QTableView::mouseDoubleClickEvent(event);
  // The first click of the two made that row the current one.
  if (event->button() == Qt::LeftButton && hit.isValid() && GridRow(hit.row()) == row_) {
    emit RowChosen();
  }
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key()) && IsPlainPress(event)) {
    // The view would pass Enter on to the window as well.
    event->accept();
    emit RowChosen();
    return;
  }
  const int before = row_;
  QTableView::keyPressEvent(event);
  if (row_ != before) emit RowSelected();
}

void TStringGrid::ShowCurrentRow() {
  if (cells_->columnCount() == 0 || cells_->rowCount() == 0) return;
  QScopedValueRollback<bool> program(programChange_, true);
  const int col = std::max(0, currentIndex().column());
  selectionModel()->setCurrentIndex(
      cells_->index(QtRow(row_), col),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TStringGrid::QtCurrentRowChanged(int qtRow) {
  // Qt moves or drops its current index while rows come and go; the grid's own
  // row is set by the program then, and only followed when the user moves it.
  if (programChange_ || qtRow < 0) return;
  row_ = GridRow(qtRow);
}
