#pragma once
// Entering and leaving a COM apartment on the calling thread, around each use
// of the system's COM objects (script control, WinHttp request, ADO stream,
// regular-expression object).
namespace corvala {

// CoInitialize on the calling thread; its result is not looked at.
void ComInitialize();
// CoUninitialize on the calling thread.
void ComUninitialize();

}  // namespace corvala
