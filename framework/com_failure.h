#pragma once
// The record of the last late-bound COM call made on this thread: whether it
// failed and why. Every call of the COM layer (framework/com_object.h) writes
// it, so a caller can ask after the fact without the call raising anything.
// It is per thread: a worker's failures never show on the UI thread.
#include "framework/codepage.h"

namespace corvala {

struct ComFailure {
  Text description;  // empty after a successful call
  long number = 0;   // the HRESULT or the object's own error code; 0 on success
};

// The calling thread's record of its last COM call.
const ComFailure& LastComFailure();

// Written by the COM layer only.
void RecordComSuccess();
void RecordComFailure(Text description, long number);

}  // namespace corvala
