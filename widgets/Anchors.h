#pragma once

class QWidget;

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

// The control keeps its current distances to the parent's edges named by anchors
// whenever the parent is resized (anchored left and right: it stretches; right
// only: it moves; neither: its centre keeps its relative place). Call after the
// control and its parent have their design geometry. Places are computed afresh from those design
// distances at every resize, so shrinking the parent to nothing and back leaves
// each control where it was. A control that the program moves or resizes itself
// keeps its new place as its design from then on; calling SetAnchors again does
// the same and changes the anchors.
void SetAnchors(QWidget* control, unsigned anchors);

// Places the anchored controls of parent for its current size now. Qt delivers
// a hidden widget's resize only when it is shown; call this to read the final
// places of the controls of a parent resized while hidden.
void ApplyAnchors(QWidget* parent);
