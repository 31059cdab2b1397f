#include "platform/StringGridModel.h"

#include <algorithm>

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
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
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    cells_.resize(Offset(rows_, 0));
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    cells_.resize(Offset(rows_, 0));
    endRemoveRows();
  }
}

void TStringGridModel::SetColCount(int cols) {
  cols = std::max(0, cols);
  if (cols == cols_) return;
  // Each row keeps the texts of the columns that stay.
  std::vector<QString> cells(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols));
  const int kept = std::min(cols, cols_);
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < kept; ++col) {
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
  headers_.resize(static_cast<std::size_t>(cols));
  if (inserted) {
    endInsertColumns();
  } else {
    endRemoveColumns();
  }
}

QString TStringGridModel::Cell(int row, int col) const {
  return Contains(row, col) ? cells_[Offset(row, col)] : QString();
}

void TStringGridModel::SetCell(int row, int col, const QString& text) {
  if (!Contains(row, col)) return;
  cells_[Offset(row, col)] = text;
  // A long fill blocks the signals and repaints once; the index is not even built then.
  if (signalsBlocked()) return;
  const QModelIndex changed = index(row, col);
  emit dataChanged(changed, changed);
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

std::size_t TStringGridModel::Offset(int row, int col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
         static_cast<std::size_t>(col);
}
