#pragma once

class QWidget;

// The window-system metrics the main window lays out its panels with.
enum TSystemMetric { SM_CXFRAME, SM_CYFRAME, SM_CYCAPTION };
// Taken from window's real frame where the window system gives one (window shown
// and decorated), else from fixed fallbacks (offscreen, or no window).
int GetSystemMetrics(TSystemMetric metric, const QWidget* window = nullptr);
