// The refusal beep every layer sounds when it turns a key down.
#pragma once

namespace hangul {

// 300 Hz for 80 ms, then 200 Hz for 80 ms.
void Beep();

}  // namespace hangul
