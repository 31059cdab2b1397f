#pragma once

// The pictures in docs/ are drawn by the tests that show their windows, and those tests keep
// them from going stale. With QMK_SCREENSHOTS_DIR set (tools/screenshots.sh sets it), a
// picture is written there as NAME.png, and beside it, in widgets/NAME.txt, what its window
// shows: every visible control, in the window's own order, with its class, whether it can be
// used, and what it says (texts, a field's text (the number of dots when masked), check states,
// the cells of a grid and its selected row). Without it, that description is compared with
// the one committed in docs/widgets/, so a change of what a window shows fails the test until
// the pictures are drawn again. Pixels are not compared: they change with the fonts and their
// hinting on each machine, the controls' texts and states do not.

#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

class QPixmap;
class QWidget;

// Texts that change from run to run or with the locale (today's date, a date in the
// locale's format), each replaced by a fixed stand-in in the description.
using TStandIns = std::vector<std::pair<QString, QString>>;

// What window shows, one line per visible control (the window's size first).
QString DescribeWindow(const QWidget& window, const TStandIns& standIns = {});

// Writes the picture and the description (QMK_SCREENSHOTS_DIR set), or checks the
// description against the committed one. The failure names the file, the line and the
// control, never the texts, which may hold a password.
testing::AssertionResult MatchesScreenshot(const QString& name, const QPixmap& picture,
                                           const QString& description);
