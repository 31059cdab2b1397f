/*
 * Checks a table that counts its header as row 0, laid over a Qt view that numbers the data rows
 * from 0 without it. Texts and row changes go in through the grid's own methods, and the tests
 * look at the result both through those and through Qt's model, so a slip of one row shows.
 * Further tests cover the signals for user actions, texts fetched from a source only when needed,
 * and the painted pixels. Those that click or paint show the grid first.
 */
#include "widgets/StringGrid.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

#include "widgets/GridScrollBarStyle.h"

namespace {

// A fresh grid for each test: two columns of 120 and 80 pixels and rows of 20. In a height of 200,
// less the 20 of the header, nine rows fit.
class StringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_.SetColCount(2);
    grid_.SetDefaultRowHeight(20);
    grid_.SetColWidth(0, 120);
    grid_.SetColWidth(1, 80);
    grid_.setGeometry(0, 0, 220, 200);
  }
  // Qt's own view of the current row, to check the mapping from outside.
  int QtCurrentRow() const { return grid_.currentIndex().row(); }
  QString QtCell(int qtRow, int col) const {
    return grid_.model()->index(qtRow, col).data().toString();
  }
  TStringGrid grid_;
};

TEST_F(StringGridTest, StartsWithHeaderAndOneCurrentEmptyRow) {
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_EQ(grid_.model()->rowCount(), 1);
  EXPECT_EQ(QtCurrentRow(), 0);
  EXPECT_EQ(grid_.Cell(0, 1), QString());
  EXPECT_FALSE(grid_.verticalHeader()->isVisible());
  EXPECT_EQ(grid_.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(grid_.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(grid_.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid_.frameShape(), QFrame::NoFrame);
  EXPECT_EQ(grid_.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(grid_.rowHeight(0), 20);
  EXPECT_EQ(grid_.horizontalHeader()->height(), 20);
}

TEST_F(StringGridTest, RowRIsQtRowRMinusOne) {
  grid_.SetRowCount(4);
  grid_.SetHeader(0, QStringLiteral("Safe description"));
  // The trailing blanks must come back untouched. Grid row 3 is Qt row 2, and row 0 is read from
  // the header.
  grid_.SetCell(0, 3, QStringLiteral("Bank   "));
  grid_.SetCell(1, 1, QStringLiteral("Me"));
  EXPECT_EQ(grid_.model()->rowCount(), 3);
  EXPECT_EQ(QtCell(2, 0), QStringLiteral("Bank   "));
  EXPECT_EQ(QtCell(0, 1), QStringLiteral("Me"));
  EXPECT_EQ(grid_.Cell(0, 3), QStringLiteral("Bank   "));
  EXPECT_EQ(grid_.Cell(0, 0), QStringLiteral("Safe description"));
  EXPECT_EQ(grid_.model()->headerData(0, Qt::Horizontal).toString(),
            QStringLiteral("Safe description"));
  EXPECT_FALSE(grid_.model()->flags(grid_.model()->index(2, 0)) & Qt::ItemIsEditable);
  grid_.SetRow(3);
  EXPECT_EQ(QtCurrentRow(), 2);
  EXPECT_EQ(grid_.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid_.selectionModel()->selectedRows().value(0).row(), 2);
}

TEST_F(StringGridTest, RowCountClampsTheCurrentRow) {
  // Rows run from 1 to the count less one: cut to 3, row 4 becomes 2; cut to 1 or 0, the count is
  // held at 2 and the row at 1. Growing to 4 afterwards does not bring the old row back.
  const struct { int rowCount, row; } steps[] = {{5, 4}, {6, 4}, {3, 2}, {1, 1}, {0, 1}, {4, 1}};
  grid_.SetRowCount(5);
  grid_.SetRow(4);
  for (const auto& step : steps) {
    grid_.SetRowCount(step.rowCount);
    EXPECT_EQ(grid_.RowCount(), std::max(2, step.rowCount)) << step.rowCount;
    EXPECT_EQ(grid_.Row(), step.row) << step.rowCount;
    EXPECT_EQ(QtCurrentRow(), step.row - 1) << step.rowCount;
  }
  grid_.SetRow(99);
  EXPECT_EQ(grid_.Row(), 3);
  grid_.SetRow(0);
  EXPECT_EQ(grid_.Row(), 1);
}

TEST_F(StringGridTest, RowSelectedOnlyWhenTheUserSelects) {
  grid_.SetRowCount(4);
  grid_.show();
  QSignalSpy selected(&grid_, &TStringGrid::RowSelected);
  // Changes made by the program must stay silent, or code that fills the grid would set off its
  // own selection handler.
  grid_.SetRow(2);
  grid_.SetRowCount(3);
  grid_.SetRowCount(4);
  EXPECT_EQ(selected.count(), 0);

  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {},
                    grid_.visualRect(grid_.model()->index(2, 1)).center());
  EXPECT_EQ(selected.count(), 1);
  EXPECT_EQ(grid_.Row(), 3);

  QTest::keyClick(&grid_, Qt::Key_Up);
  EXPECT_EQ(selected.count(), 2);
  EXPECT_EQ(grid_.Row(), 2);
  QTest::keyClick(&grid_, Qt::Key_Down);
  EXPECT_EQ(selected.count(), 3);
  EXPECT_EQ(grid_.Row(), 3);
  QTest::keyClick(&grid_, Qt::Key_Down);  // already the last row
  // A key signals only when it moves the current row, while a click counts even on the row already
  // current.
  EXPECT_EQ(selected.count(), 3);
  EXPECT_EQ(grid_.Row(), 3);

  // A click below the last row selects nothing.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
  EXPECT_EQ(selected.count(), 3);
  EXPECT_EQ(grid_.Row(), 3);
  // A click on the current row selects it again.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {},
                    grid_.visualRect(grid_.model()->index(2, 0)).center());
  EXPECT_EQ(selected.count(), 4);
  EXPECT_EQ(grid_.Row(), 3);
}

TEST_F(StringGridTest, EnterOrADoubleClickOnARowChoosesIt) {
  grid_.SetRowCount(4);
  grid_.show();
  QSignalSpy chosen(&grid_, &TStringGrid::RowChosen);
  const QPoint row2 = grid_.visualRect(grid_.model()->index(1, 0)).center();
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, row2);
  QTest::keyClick(&grid_, Qt::Key_Down);
  QTest::keyClick(&grid_, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(chosen.count(), 0) << "a click, an arrow or Shift+Enter chose a row";

  QTest::keyClick(&grid_, Qt::Key_Return);
  // The keypad's Enter arrives with the keypad modifier, so a check for no modifiers at all would
  // miss it.
  QTest::keyClick(&grid_, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(chosen.count(), 2);
  EXPECT_EQ(grid_.Row(), 3);
  // A double click: press, release, double click, release.
  QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, row2);
  QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, row2);
  EXPECT_EQ(chosen.count(), 3);
  EXPECT_EQ(grid_.Row(), 2);
  // Below the last row there is nothing to choose.
  QTest::mouseDClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
  EXPECT_EQ(chosen.count(), 3);
}

TEST_F(StringGridTest, RowsThatGoTakeTheirTextsAndColumnsKeepTheirs) {
  grid_.SetRowCount(4);
  grid_.SetCell(0, 3, QStringLiteral("gone"));
  grid_.SetCell(1, 1, QStringLiteral("kept"));
  // Cuts off row 3; when the count goes back to 4 the row returns empty instead of showing its old
  // text.
  grid_.SetRowCount(3);
  grid_.SetRowCount(4);
  EXPECT_EQ(grid_.Cell(0, 3), QString());
  EXPECT_EQ(grid_.Cell(1, 1), QStringLiteral("kept"));
  grid_.SetColCount(3);
  EXPECT_EQ(grid_.Cell(1, 1), QStringLiteral("kept"));
  EXPECT_EQ(grid_.Cell(2, 1), QString());
  grid_.SetColCount(1);
  EXPECT_EQ(grid_.ColCount(), 1);
  EXPECT_EQ(grid_.Cell(1, 1), QString());
  // Cells outside the table are neither stored nor read.
  grid_.SetCell(1, 1, QStringLiteral("outside"));
  // With four rows the last is 3, so row 4 is just past the end; column 1 went when the column
  // count became 1.
  grid_.SetCell(0, 4, QStringLiteral("outside"));
  EXPECT_EQ(grid_.Cell(1, 1), QString());
  EXPECT_EQ(grid_.Cell(0, 4), QString());
  EXPECT_EQ(grid_.Row(), 1);
}

TEST_F(StringGridTest, RowTextsAreReadWhenFirstAskedFor) {
  std::vector<QPoint> asked;
  // Records each request as a point, x for the column and y for the row, and gives a text that
  // names the cell, such as 1:999.
  const auto text = [&asked](int col, int row) {
    asked.emplace_back(col, row);
    return QStringLiteral("%1:%2").arg(col).arg(row);
  };
  grid_.SetRowCount(1001);
  grid_.SetCell(1, 500, QStringLiteral("set before"));
  grid_.SetRowTexts(1, 1000, text);
  grid_.SetCell(0, 7, QStringLiteral("set after"));
  EXPECT_TRUE(asked.empty());

  EXPECT_EQ(grid_.Cell(1, 999), QStringLiteral("1:999"));
  EXPECT_EQ(QtCell(1, 1), QStringLiteral("1:2"));  // through the view's model
  EXPECT_EQ(grid_.Cell(1, 999), QStringLiteral("1:999"));
  // Cell 1, 999 was asked for twice but fetched once, so a fetched text is kept. The comparison
  // comes before row 500 is read, which would add a third entry.
  EXPECT_EQ(asked, (std::vector<QPoint>{{1, 999}, {1, 2}}));
  EXPECT_EQ(grid_.Cell(1, 500), QStringLiteral("1:500"));  // the source came later
  EXPECT_EQ(grid_.Cell(0, 7), QStringLiteral("set after"));

  // Shown, the grid reads only the rows it shows.
  asked.clear();
  grid_.show();
  QCoreApplication::processEvents();
  grid_.viewport()->grab();
  EXPECT_FALSE(asked.empty());
  // About nine rows of two columns fit, some 18 texts; the limit of 40 leaves room for a partly
  // shown row yet catches reading all 2000.
  EXPECT_LT(asked.size(), 40U);

  // A new source for some rows; the others keep what the old one gave.
  grid_.SetRowTexts(1, 10, [](int, int row) { return QStringLiteral("new %1").arg(row); });
  // Rows 1 to 20 remain: 1 to 10 have the new source, 11 to 20 the old one. Column 2 is added
  // after the sources were set, so its cells are empty and not 2:20.
  grid_.SetRowCount(21);
  grid_.SetColCount(3);
  EXPECT_EQ(grid_.Cell(0, 3), QStringLiteral("new 3"));
  EXPECT_EQ(grid_.Cell(0, 15), QStringLiteral("0:15"));
  EXPECT_EQ(grid_.Cell(1, 20), QStringLiteral("1:20"));
  EXPECT_EQ(grid_.Cell(2, 20), QString());
  grid_.SetRowCount(30);
  EXPECT_EQ(grid_.Cell(0, 25), QString());  // new rows are empty, not read

  // Rows cut off and added again are empty too, however far down.
  asked.clear();
  // No events are processed from here on, so the visible grid does not paint and the list holds
  // only what the lines below ask for.
  grid_.SetRowTexts(1, 29, text);
  grid_.SetRowCount(11);
  grid_.SetRowCount(1001);
  grid_.SetCell(2, 900, QStringLiteral("far"));
  EXPECT_EQ(grid_.Cell(2, 900), QStringLiteral("far"));
  EXPECT_EQ(grid_.Cell(2, 899), QString());
  EXPECT_EQ(grid_.Cell(0, 20), QString());
  EXPECT_EQ(grid_.Cell(0, 10), QStringLiteral("0:10"));
  EXPECT_EQ(asked, (std::vector<QPoint>{{0, 10}}));
}

TEST_F(StringGridTest, PaintsTheSelectedRowTheGridLinesAndCutsTextAtTheCellEdge) {
  grid_.SetRowCount(3);
  grid_.SetCell(0, 2, QString(60, QLatin1Char('W')));  // far wider than its column
  // Keeps the highlight off the row with the long text, whose background is then the same as that
  // of the empty cell beside it.
  grid_.SetRow(1);
  grid_.show();
  const QImage image = grid_.viewport()->grab().toImage();
  // Each cell's last column and row of pixels are grid lines.
  const auto inside = [this](int qtRow, int col) {
    return grid_.visualRect(grid_.model()->index(qtRow, col)).adjusted(0, 0, -1, -1);
  };
  const QRect selected = inside(0, 1);
  const QRect longText = inside(1, 0);
  const QRect beside = inside(1, 1);

  // The cell is empty, so its centre shows the bare highlight. Either palette group will do, as
  // the window may or may not be active.
  const QColor highlight = image.pixelColor(selected.center());
  EXPECT_TRUE(highlight == grid_.palette().color(QPalette::Active, QPalette::Highlight) ||
              highlight == grid_.palette().color(QPalette::Inactive, QPalette::Highlight))
      << highlight.name().toStdString();

  QStyleOptionViewItem option;
  option.initFrom(&grid_);
  const QColor gridLine = QColor::fromRgba(
      static_cast<QRgb>(grid_.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &grid_)));
  for (const QRect& cell : {selected, longText, beside}) {
    EXPECT_EQ(image.pixelColor(cell.right() + 1, cell.center().y()), gridLine);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.bottom() + 1), gridLine);
  }

  const QColor base = image.pixelColor(beside.center());
  EXPECT_NE(base, gridLine);
  int textPixels = 0;
  for (int x = longText.left(); x <= longText.right(); ++x) {
    for (int y = longText.top(); y <= longText.bottom(); ++y) {
      if (image.pixelColor(x, y) != base) ++textPixels;
    }
  }
  // Shows that the text was drawn at all; otherwise the check for spilling would pass on an empty
  // picture.
  EXPECT_GT(textPixels, 100);
  for (int x = beside.left(); x <= beside.right(); ++x) {
    for (int y = beside.top(); y <= beside.bottom(); ++y) {
      ASSERT_EQ(image.pixelColor(x, y), base) << "text spilled over into the next cell at " << x;
    }
  }
}

TEST_F(StringGridTest, ScrollBarPaintedInBandsLooksTheSame) {
  grid_.SetRowCount(200);
  grid_.setGeometry(0, 0, 220, 400);
  grid_.show();
  QScrollBar* banded = grid_.verticalScrollBar();
  ASSERT_TRUE(banded->isVisible());
  // Taller than two bands means at least two seams where the pieces could fail to join.
  ASSERT_GT(banded->height(), 2 * TGridScrollBarStyle::kBandHeight);
  EXPECT_EQ(banded->style(), GridScrollBarStyle());

  const QImage actual = banded->grab().toImage();
  // The same bar, drawn by the application's style alone in one piece.
  banded->setStyle(QApplication::style());
  const QImage expected = banded->grab().toImage();
  // Put back before the comparisons, so the bar has its own style again even if an assertion ends
  // the test.
  banded->setStyle(GridScrollBarStyle());
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected);
}

}  // namespace
