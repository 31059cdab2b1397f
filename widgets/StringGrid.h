#pragma once

#include <QTableView>
#include <functional>

class TStringGridModel;

// String grid with one fixed header row, as row 0. Rows are numbered as the
// program sees them: row r >= 1 is Qt row r - 1 (this class is the one place
// that maps them). The grid always has a current data row: row 1 at the
// start, and a new row count clamps it to the last row. Cells show their text
// on one line, cut at the cell's edge, between solid grid lines.
class TStringGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  int RowCount() const;            // header included
  void SetRowCount(int rowCount);  // header included; at least 2
  int ColCount() const;
  void SetColCount(int colCount);  // at least 1
  int Row() const;                 // current row, >= 1
  void SetRow(int row);
  QString Cell(int col, int row) const;  // row 0 is the header
  void SetCell(int col, int row, const QString& text);
  // The cells of rows first to last take their texts from text(col, row) when
  // they are first shown or read, unless SetCell comes first: a long list
  // converts only the rows it shows.
  void SetRowTexts(int first, int last, std::function<QString(int col, int row)> text);
  void SetHeader(int col, const QString& text);
  void SetColWidth(int col, int width);
  void SetDefaultRowHeight(int height);  // the header row too

 signals:
  // The user selected a row with the mouse or the keyboard (never sent when the
  // program sets the row or the row count).
  void RowSelected();
  // The user chose the current row: Enter or Return, or a double click on a row.
  void RowChosen();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static int QtRow(int row) { return row - 1; }
  static int GridRow(int qtRow) { return qtRow + 1; }
  int LastRow() const;
  void ShowCurrentRow();
  void QtCurrentRowChanged(int qtRow);

  TStringGridModel* cells_;
  int row_ = 1;
  bool programChange_ = false;
};
