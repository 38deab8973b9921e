/* A program built for Windows 8: it calls GetSystemTimePreciseAsFileTime
   directly, so its import table names a function Windows 7 lacks and the
   Windows 7 check must refuse it. It is never shipped. */
#undef _WIN32_WINNT
#undef WINVER
#define _WIN32_WINNT 0x0602
#define WINVER 0x0602
#include <windows.h>
#include <stdio.h>

int main(void) {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  printf("%lu %lu\n", (unsigned long)now.dwHighDateTime, (unsigned long)now.dwLowDateTime);
  return 0;
}
