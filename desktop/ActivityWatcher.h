#pragma once

// Notes when the user last gave the program keyboard or mouse input. Only input that
// comes from the window system counts: events that the program makes itself do not,
// and neither does input that ignoreInput says is being dropped.

#include <QObject>
#include <functional>

class TActivityWatcher : public QObject {
 public:
  // Watches every object of the application; ignoreInput may be empty.
  explicit TActivityWatcher(std::function<bool()> ignoreInput, QObject* parent = nullptr);

  // ClockNow() at the last input, or when the watcher was made or Restart was called.
  qint64 LastInput() const { return lastInput_; }
  // Counts from now, as if the user had just given input.
  void Restart();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> ignoreInput_;
  qint64 lastInput_ = 0;
};
