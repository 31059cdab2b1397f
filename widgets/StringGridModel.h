#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

// The texts of a string grid: a plain table of strings with a text per column
// header. Rows and columns count from 0 here, as Qt counts them; the grid maps
// its own numbering onto them. Cells are read only through the view.
//
// Rows may also take their texts from a source that is asked for a cell the
// first time it is read, so that a long table converts only what is shown.
class TStringGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using TCellSource = std::function<QString(int row, int col)>;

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
  // Every cell of rows first to last (cut to the table) takes its text from
  // source when first read, unless a text is set before that.
  void SetRowSource(int first, int last, TCellSource source);
  QString Header(int col) const;
  void SetHeader(int col, const QString& text);

 private:
  bool Contains(int row, int col) const;
  bool FromSource(int row) const;
  std::size_t Offset(int row, int col) const;
  const QString& Text(int row, int col) const;
  void StoreRows(int rows) const;
  void ReadFromSource(int firstRow, int lastRow);

  int rows_ = 0;
  int cols_ = 0;
  // The texts of the first storedRows_ rows, row after row; a cell still to be read
  // from the source is marked in unread_. Rows further down are stored only when a
  // text is set or read there: a long list keeps only what was shown.
  mutable int storedRows_ = 0;
  mutable std::vector<QString> cells_;
  mutable std::vector<bool> unread_;
  TCellSource source_;
  int sourceFirst_ = 0;  // the rows the source is for; none when source_ is empty
  int sourceLast_ = -1;
  std::vector<QString> headers_;
};
