/*
 * Keeps one process-wide trace callback, created on first use; while it is empty, lines are
 * dropped.
 */
#include "platform/trace.h"

#include <utility>

namespace platform {
namespace {

TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

}  // namespace

void SetTraceSink(TraceSink sink) {
  Sink() = std::move(sink);
}

bool TraceEnabled() {
  return static_cast<bool>(Sink());
}

void Trace(std::string_view line) {
  if (Sink()) Sink()(line);
}

}  // namespace platform
