/* Imports the check must refuse, one of each kind, from import libraries
   made from the .def files in imports/: a function from an API set DLL, one
   from a DLL Windows lacks, one no DLL exports, one newer than Windows 7, and
   an ordinal comctl32 lacks (next to ordinal 17, InitCommonControls, which it
   has). The program is never run, so the declarations only have to link: all
   are plain cdecl names without arguments. */
void WaitOnAddress(void);
void AbsentFunction(void);
void NoSuchKernelFunction(void);
void SetThreadDescription(void);
void ByOrdinal17(void);
void ByOrdinal9999(void);

int main(void) {
  WaitOnAddress();
  AbsentFunction();
  NoSuchKernelFunction();
  SetThreadDescription();
  ByOrdinal17();
  ByOrdinal9999();
  return 0;
}
