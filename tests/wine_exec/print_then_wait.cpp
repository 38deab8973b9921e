// Prints a few lines, then waits far longer than any test waits for it: the
// program a time-out ends.
#include <windows.h>

#include <cstdio>

int main() {
  for (int i = 1; i <= 3; ++i) std::printf("line %d before the wait\n", i);
  std::fflush(stdout);
  Sleep(120000);
  std::printf("after the wait\n");
  return 0;
}
