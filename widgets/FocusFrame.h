#pragma once

class QWidget;

// Draws the keyboard focus around a flat control that its style draws no focus for
// (auto-raised buttons, clickable labels): a frame in the selection colour, inside its edge.
void PaintFocusFrame(QWidget* control);
