#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The texts of a string grid: a plain table of strings with a text per column
// header. Rows and columns count from 0 here, as Qt counts them; the grid maps
// its own numbering onto them. Cells are read only through the view.
class TStringGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TStringGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Rows that go take their texts with them; new rows are empty.
  void SetRowCount(int rows);
  void SetColCount(int cols);
  QString Cell(int row, int col) const;                 // empty outside the table
  void SetCell(int row, int col, const QString& text);  // ignored outside the table
  QString Header(int col) const;
  void SetHeader(int col, const QString& text);

 private:
  bool Contains(int row, int col) const;
  std::size_t Offset(int row, int col) const;

  int rows_ = 0;
  int cols_ = 0;
  std::vector<QString> cells_;  // row after row
  std::vector<QString> headers_;
};
