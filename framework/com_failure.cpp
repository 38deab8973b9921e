#include "framework/com_failure.h"

#include <utility>

namespace corvala {
namespace {
thread_local ComFailure lastFailure;
}  // namespace

const ComFailure& LastComFailure() { return lastFailure; }

void RecordComSuccess() {
  lastFailure.description.clear();
  lastFailure.number = 0;
}

void RecordComFailure(Text description, long number) {
  // A failure must always read as one: callers test the description.
  lastFailure.description = description.empty() ? Text("COM 调用失败") : std::move(description);
  lastFailure.number = number;
}

}  // namespace corvala
