// The trace the headless driver writes: one line per text drawn, beep, file
// opened and child program started. No-op unless a sink is set.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

using TraceSink = std::function<void(std::string_view line)>;
void SetTraceSink(TraceSink sink);
bool TraceEnabled();
void Trace(std::string_view line);

}  // namespace platform
