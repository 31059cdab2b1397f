/*
 * Keeps a table's texts in one flat vector, row after row, and fills it as cells are read. Reads
 * go through Text, which extends the storage down to a source row when needed and asks the source
 * for a cell still marked unread. The marks have one entry per stored cell, so both vectors are
 * resized together, even during const reads. The row and column counts change only between Qt's
 * begin and end calls, and a source's pending texts are read before the columns change or another
 * source replaces it.
 */
#include "widgets/StringGridModel.h"

#include <algorithm>
#include <utility>

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : rows_;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return Cell(index.row(), index.column());
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return Header(section);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TStringGridModel::SetRowCount(int rows) {
  rows = std::max(0, rows);
  if (rows == rows_) return;
  if (rows > rows_) {
    // The new rows are empty: they lie below the stored rows and the source's rows.
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
    return;
  }
  beginRemoveRows(QModelIndex(), rows, rows_ - 1);
  rows_ = rows;
  StoreRows(std::min(storedRows_, rows));
  // The source is cut too, so rows added again later stay empty. With a source for rows 2 to 9,
  // cutting to 5 rows leaves 2 to 4; cutting to 2 rows leaves none and drops it.
  sourceLast_ = std::min(sourceLast_, rows - 1);
  if (sourceFirst_ > sourceLast_) source_ = nullptr;
  endRemoveRows();
}

void TStringGridModel::SetColCount(int cols) {
  cols = std::max(0, cols);
  if (cols == cols_) return;
  // Every text is read and stored in full first; the source is done with then.
  ReadFromSource(0, rows_ - 1);
  source_ = nullptr;
  // Each row keeps the texts of the columns that stay.
  std::vector<QString> cells(static_cast<std::size_t>(storedRows_) *
                             static_cast<std::size_t>(cols));
  const int kept = std::min(cols, cols_);
  for (int row = 0; row < storedRows_; ++row) {
    for (int col = 0; col < kept; ++col) {
      // Offset still counts with the old cols_, the new vector with cols: going from 3 columns to
      // 2, row 1, column 1 moves from 4 to 3.
      cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
            static_cast<std::size_t>(col)] = std::move(cells_[Offset(row, col)]);
    }
  }
  if (cols > cols_) {
    beginInsertColumns(QModelIndex(), cols_, cols - 1);
  } else {
    beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
  }
  const bool inserted = cols > cols_;
  cols_ = cols;
  cells_ = std::move(cells);
  unread_.assign(cells_.size(), false);
  headers_.resize(static_cast<std::size_t>(cols));
  if (inserted) {
    endInsertColumns();
  } else {
    endRemoveColumns();
  }
}

QString TStringGridModel::Cell(int row, int col) const {
  return Contains(row, col) ? Text(row, col) : QString();
}

void TStringGridModel::SetCell(int row, int col, const QString& text) {
  if (!Contains(row, col)) return;
  // The storage has no gaps, so the rows between the stored ones and this one are stored as well.
  StoreRows(std::max(storedRows_, row + 1));
  const std::size_t offset = Offset(row, col);
  cells_[offset] = text;
  // Without this the next read would replace the text with the source's.
  unread_[offset] = false;
  emit dataChanged(index(row, col), index(row, col));
}

void TStringGridModel::SetRowSource(int first, int last, TCellSource source) {
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last || cols_ == 0) return;
  // Rows of the previous source outside these keep its texts.
  ReadFromSource(sourceFirst_, std::min(sourceLast_, first - 1));
  // Both reads must come before source_ is replaced. If the old source covers rows 0 to 9 and the
  // new one 4 to 6, they fetch rows 0 to 3 and 7 to 9.
  ReadFromSource(std::max(sourceFirst_, last + 1), sourceLast_);
  source_ = std::move(source);
  sourceFirst_ = first;
  sourceLast_ = last;
  // Only rows already stored are marked here; StoreRows marks the others when they are stored. If
  // none of the range is stored, the loop does not run.
  const std::size_t end = Offset(std::min(last + 1, storedRows_), 0);
  for (std::size_t offset = Offset(first, 0); offset < end; ++offset) {
    cells_[offset] = QString();
    unread_[offset] = true;
  }
  emit dataChanged(index(first, 0), index(last, cols_ - 1));
}

QString TStringGridModel::Header(int col) const {
  return col >= 0 && col < cols_ ? headers_[static_cast<std::size_t>(col)] : QString();
}

void TStringGridModel::SetHeader(int col, const QString& text) {
  if (col < 0 || col >= cols_) return;
  headers_[static_cast<std::size_t>(col)] = text;
  emit headerDataChanged(Qt::Horizontal, col, col);
}

bool TStringGridModel::Contains(int row, int col) const {
  return row >= 0 && row < rows_ && col >= 0 && col < cols_;
}

bool TStringGridModel::FromSource(int row) const {
  return source_ && row >= sourceFirst_ && row <= sourceLast_;
}

std::size_t TStringGridModel::Offset(int row, int col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
         static_cast<std::size_t>(col);
}

// The reference holds only until the storage changes, so callers copy the text or drop it at once.
const QString& TStringGridModel::Text(int row, int col) const {
  static const QString none;
  if (row >= storedRows_) {
    // Reading an empty row below the stored ones takes no storage.
    if (!FromSource(row)) return none;
    StoreRows(row + 1);
  }
  const std::size_t offset = Offset(row, col);
  if (unread_[offset]) {
    cells_[offset] = source_(row, col);
    unread_[offset] = false;
  }
  return cells_[offset];
}

// Grows or cuts the storage to this many rows. New rows inside the source's range start as unread,
// the others as empty texts.
void TStringGridModel::StoreRows(int rows) const {
  const int before = storedRows_;
  storedRows_ = rows;
  cells_.resize(Offset(rows, 0));
  unread_.resize(cells_.size(), false);
  for (int row = before; row < rows; ++row) {
    if (!FromSource(row)) continue;
    std::fill(unread_.begin() + static_cast<std::ptrdiff_t>(Offset(row, 0)),
              unread_.begin() + static_cast<std::ptrdiff_t>(Offset(row + 1, 0)), true);
  }
}

// Reads through Text for its side effect of storing. An empty range does nothing, and rows outside
// the source are left as they are.
void TStringGridModel::ReadFromSource(int firstRow, int lastRow) {
  if (!source_) return;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = 0; col < cols_; ++col) static_cast<void>(Text(row, col));
  }
}
