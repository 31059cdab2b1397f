#pragma once

// Which events are the user's keyboard, mouse, touch or tablet input: the one list that
// the slides drop and the idle lock counts.

#include <QEvent>

bool IsUserInput(QEvent::Type type);
