#!/usr/bin/env bash
# Checks the programs and DLLs of both builds as they would ship:
# - the i686 ones are 32-bit PE files without the large-address-aware flag;
# - the x86_64 ones are 64-bit PE files;
# - no program needs a DLL beyond those Windows itself has (static runtime);
# - the i686 programs, and the DLLs they carry inside them, load on
#   Windows 7 (check_windows7_imports.sh).
set -uo pipefail
# objdump speaks the caller's language; the checks read its English words.
export LC_ALL=C LANG=C
build=$1
fail=0
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|msimg32|imm32|uuid|msvcrt|ws2_32|winmm|version|shlwapi|wininet|winhttp|crypt32|dbghelp|psapi|usp10|d2d1|dwrite|d3d9|windowscodecs|gdiplus|uxtheme|dwmapi|rpcrt4|setupapi|bcrypt|secur32|ntdll|api-ms-win-.*)\.dll$'
check_tree() { # arch objdump-format
  local arch=$1 format=$2 dir="$build/$1/dist" n=0
  [ -d "$dir" ] || { echo "missing build output $dir"; fail=1; return; }
  # The shipped programs, and the test programs, which are linked the same
  # way and so show the same flags while the suite is still growing.
  while IFS= read -r -d '' exe; do
    n=$((n+1))
    local dump
    dump=$(${arch}-w64-mingw32-objdump -p "$exe")
    grep -q "file format $format" <<<"$dump" || { echo "$exe: not $format"; fail=1; }
    if [ "$arch" = i686 ]; then
      # Characteristics bit 0x0020 is IMAGE_FILE_LARGE_ADDRESS_AWARE.
      chars=$(awk '/^Characteristics/ {print $2; exit}' <<<"$dump")
      chars=${chars#0x}
      if ! [[ "$chars" =~ ^[0-9a-fA-F]+$ ]]; then echo "$exe: no characteristics found"; fail=1
      elif (( (16#$chars & 16#20) != 0 )); then echo "$exe: large-address-aware ($chars)"; fail=1; fi
    fi
    while read -r dll; do
      grep -qiE "$system_dlls" <<<"$dll" || [[ "$dll" == wke.dll ]] || { echo "$exe: needs $dll"; fail=1; }
    done < <(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump")
  done < <(find "$dir" "$build/$1/test-bin" \( -name '*.exe' -o -name '*.dll' \) -print0)
  [ $n -gt 0 ] || { echo "no programs in $dir"; fail=1; }
  echo "$arch: checked $n programs"
}
check_tree i686 pei-i386
check_tree x86_64 pei-x86-64
# wke.dll (the launcher writes it out at first run) and the skin library
# (every tool maps it from memory) ship inside the programs, not in dist:
# they are checked at their build outputs.
"$(dirname "$0")/check_windows7_imports.sh" i686 "$build/i686/dist" \
  "$build/i686/bin/wke.dll" "$build/i686/platform/skin_library/skinh.dll" || fail=1
exit $fail
