#pragma once

// The clock that the clipboard clearing and the idle lock count on: milliseconds on a
// steady clock, which tests replace so that no test waits for a real timeout.

#include <QtGlobal>
#include <functional>

using TClock = std::function<qint64()>;

// Milliseconds since an arbitrary start; never goes back.
qint64 ClockNow();
// Puts clock in place of the steady clock (an empty one restores it); returns the previous.
TClock SetClock(TClock clock);
