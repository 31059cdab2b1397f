#pragma once

// The panel slides of the main window, adjustable for tests. User input is dropped
// while a slide runs, so that no command starts mid-slide.

#include <cstdint>

// The slides move the safe list panel 60 pixels per step.
inline constexpr int SlideStep = 60;
// Pause after each slide step, milliseconds (100 unless changed); returns the previous.
int16_t SetSlidePause(int16_t ms);
// The pause after each slide step, milliseconds.
int16_t SlidePause();
// Steps of the opening slide of a panel of that width (0 when it slides none).
int OpeningSlideSteps(int width);
// Steps of the closing slide of a panel of that width.
int ClosingSlideSteps(int width);
// Whether a panel slide is running (input is dropped meanwhile).
bool SlideRunning();

// The pause between two slide steps: returns after at least ms milliseconds, dispatching
// waiting window events meanwhile (so the window repaints). It busy-waits and returns at
// the first clock reading strictly beyond the target; a negative count returns after one
// dispatch.
void Delay(int16_t ms);

class TInputBlocker;

// The user's mouse and key input is dropped for the lifetime of one of these;
// paint events pass.
class TSlideGuard {
 public:
  TSlideGuard();
  ~TSlideGuard();
  TSlideGuard(const TSlideGuard&) = delete;
  TSlideGuard& operator=(const TSlideGuard&) = delete;

 private:
  TInputBlocker* blocker_;
};
