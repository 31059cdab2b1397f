#pragma once

class QKeyEvent;

// A key pressed alone: the keypad's own keys count as alone, any other modifier does not.
bool IsPlainPress(const QKeyEvent* event);
// Return or the keypad's Enter.
bool IsEnterKey(int key);
