#!/usr/bin/env bash
# Checks that Windows binaries load on Windows 7, by their import tables:
# - every DLL they import is one Windows has, taken as the DLL set Wine
#   ships for that architecture (installed here, though the 32-bit set
#   cannot run on this machine);
# - every function they import is in that DLL's export table, by name, or
#   by ordinal for an import by ordinal;
# - no import is a function Windows 7 lacks (the list below) or comes from
#   an API set DLL (api-ms-win-*, ext-ms-win-*): Wine exports all of these,
#   so the export tables alone would let them through.
# A binary that fails any of these does not load on Windows 7: the loader
# refuses the whole program or DLL, not just the one call.
#
# check_windows7_imports.sh <i686|x86_64> <file or folder>...
# Folders are searched for .exe and .dll files; a name given that does not
# exist fails the check, so a moved build output is not silently skipped.
# Imports of a DLL among those given are checked against its exports.
set -uo pipefail
# objdump speaks the caller's language; the checks read its English words.
export LC_ALL=C LANG=C

arch=${1:-}
shift || true
case "$arch" in
  i686) wine_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows set_name="Wine's 32-bit DLL set" ;;
  x86_64) wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows set_name="Wine's 64-bit DLL set" ;;
  *) echo "usage: $0 <i686|x86_64> <file or folder>..."; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "usage: $0 <i686|x86_64> <file or folder>..."; exit 2; }
# CORVALA_WINE_DLLS points elsewhere, e.g. at a DLL set unpacked by hand.
wine_dlls=${CORVALA_WINE_DLLS:-$wine_dlls}
objdump=${arch}-w64-mingw32-objdump
if [ ! -f "$wine_dlls/kernel32.dll" ]; then
  echo "missing $set_name in $wine_dlls (scripts/setup installs it)"
  exit 1
fi

# Functions of Windows 8 and later (and a few of Windows 7 only with an
# update) that Wine exports. Code that wants one looks it up at run time
# with GetProcAddress and keeps a fallback for Windows 7.
newer_than_windows7=(
  # kernel32 / kernelbase
  GetSystemTimePreciseAsFileTime
  SetThreadDescription GetThreadDescription
  CreateFile2 CopyFile2
  WaitOnAddress WakeByAddressSingle WakeByAddressAll
  GetCurrentThreadStackLimits
  PrefetchVirtualMemory DiscardVirtualMemory OfferVirtualMemory ReclaimVirtualMemory
  GetOverlappedResultEx
  # Windows 7 has these three only with update KB2533623.
  SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory
  InitializeSynchronizationBarrier EnterSynchronizationBarrier DeleteSynchronizationBarrier
  SetThreadInformation GetThreadInformation SetProcessInformation GetProcessInformation
  GetProcessMitigationPolicy SetProcessMitigationPolicy
  GetFirmwareType
  GetCurrentPackageId GetCurrentPackageFullName GetPackageFamilyName
  QueryInterruptTime QueryInterruptTimePrecise QueryUnbiasedInterruptTimePrecise
  VirtualAlloc2 MapViewOfFile3 CreateFileMapping2
  # user32 and shcore: per-monitor DPI, pointer input, touch injection
  GetDpiForWindow GetDpiForSystem GetSystemDpiForProcess
  SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext
  GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext
  AreDpiAwarenessContextsEqual GetAwarenessFromDpiAwarenessContext
  IsValidDpiAwarenessContext GetDpiFromDpiAwarenessContext
  AdjustWindowRectExForDpi GetSystemMetricsForDpi SystemParametersInfoForDpi
  EnableNonClientDpiScaling
  LogicalToPhysicalPointForPerMonitorDPI PhysicalToLogicalPointForPerMonitorDPI
  GetDpiForMonitor SetProcessDpiAwareness GetProcessDpiAwareness
  GetScaleFactorForMonitor GetDpiForShellUIComponent
  EnableMouseInPointer IsMouseInPointerEnabled
  GetPointerType GetPointerInfo GetPointerFrameInfo GetPointerTouchInfo GetPointerPenInfo
  InitializeTouchInjection InjectTouchInput
  GetDisplayAutoRotationPreferences SetDisplayAutoRotationPreferences
  IsImmersiveProcess
  # ws2_32
  GetAddrInfoExCancel GetAddrInfoExOverlappedResult
  # bcrypt
  BCryptHash BCryptKeyDerivation
  # dxgi, d2d1, d3d11
  CreateDXGIFactory2 D2D1CreateDevice D2D1CreateDeviceContext
)
declare -A refused=()
for f in "${newer_than_windows7[@]}"; do refused[$f]=1; done

work=$(mktemp -d "${TMPDIR:-/tmp}/windows7-imports.XXXXXX")
trap 'rm -rf "$work"' EXIT

# exports_of <dll file> <out prefix>: <prefix>.names and <prefix>.ordinals,
# one a line. Forwarded exports count: the loader follows them.
exports_of() {
  "$objdump" -p "$1" | awk -v names="$2.names" -v ordinals="$2.ordinals" '
    /^Export Address Table -- / { table = "eat"; next }
    /^\[Ordinal\/Name Pointer\] Table/ { table = "names"; next }
    /^$/ { table = "" }
    table == "eat" && match($0, /\+base\[ *[0-9]+\]/) {
      s = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", s); print s + 0 > ordinals
    }
    table == "names" && /^\t\[ *[0-9]+\] / { print $NF > names }
  '
  touch "$2.names" "$2.ordinals"
}

# imports_of <binary>: "<dll> name <function>" or "<dll> ordinal <n>" lines.
# objdump shows an import by name as "<vma> <hint> <name>" and one by
# ordinal as "<vma> <ordinal> <none>".
imports_of() {
  "$objdump" -p "$1" | awk '
    /^\tDLL Name: / { dll = $3; next }
    /^$/ { dll = "" }
    dll != "" && /^\t[0-9a-fA-F]+\t +[0-9]+ +[^ ]/ {
      if ($3 == "<none>") print dll, "ordinal", $2 + 0
      else print dll, "name", $3
    }
  '
}

# The DLLs being checked stand beside Windows' own: a program importing
# wke.dll is checked against the wke.dll given, not Wine's set.
declare -A own_dlls=()

# Export tables are read once per DLL, into $work/<dll>.names/.ordinals
# (or $work/<dll>.missing).
load_exports() { # dll name, lower case
  local prefix="$work/$1" dllfile
  [ -f "$prefix.names" ] && return
  dllfile=${own_dlls[$1]:-}
  [ -n "$dllfile" ] || dllfile=$(find "$wine_dlls" -maxdepth 1 -iname "$1" -print -quit)
  if [ -z "$dllfile" ]; then
    : >"$prefix.missing"; : >"$prefix.names"; : >"$prefix.ordinals"
  else
    exports_of "$dllfile" "$prefix"
  fi
}

fail=0
checked=0
check_binary() { # file
  local bin=$1 dll
  checked=$((checked + 1))
  if ! imports_of "$bin" >"$work/imports" || ! "$objdump" -f "$bin" >/dev/null 2>&1; then
    echo "$bin: not a PE file objdump reads"; fail=1; return
  fi
  while read -r dll; do
    [[ "$dll" == api-ms-win-* || "$dll" == ext-ms-win-* ]] || load_exports "$dll"
  done < <(awk '{print tolower($1)}' "$work/imports" | sort -u)
  awk -v bin="$bin" -v work="$work" -v set_name="$set_name" -v refused="${newer_than_windows7[*]}" '
    BEGIN { n = split(refused, list, " "); for (i = 1; i <= n; i++) newer[list[i]] = 1; bad = 0 }
    function load(dll,   line, f) {
      if (dll in loaded) return
      loaded[dll] = 1
      f = work "/" dll ".missing"
      if ((getline line < f) >= 0) { missing[dll] = 1; close(f) }
      f = work "/" dll ".names"
      while ((getline line < f) > 0) names[dll, line] = 1
      close(f)
      f = work "/" dll ".ordinals"
      while ((getline line < f) > 0) ordinals[dll, line] = 1
      close(f)
    }
    {
      dll = $1; lower = tolower(dll); what = $3
      if (lower ~ /^(api|ext)-ms-win-/) {
        print bin ": " dll "!" what ": API set DLL, Windows 7 lacks most of them"; bad = 1; next
      }
      load(lower)
      if (lower in missing) { print bin ": " dll "!" what ": " dll " is not in " set_name; bad = 1 }
      else if ($2 == "ordinal") {
        if (!((lower, what) in ordinals)) { print bin ": " dll "!#" what ": no export with this ordinal in " dll; bad = 1 }
      }
      else if (what in newer) { print bin ": " dll "!" what ": newer than Windows 7"; bad = 1 }
      else if (!((lower, what) in names)) { print bin ": " dll "!" what ": not exported by " dll; bad = 1 }
    }
    END { exit bad }
  ' "$work/imports" || fail=1
}

binaries=()
for target in "$@"; do
  if [ -d "$target" ]; then
    while IFS= read -r -d '' bin; do binaries+=("$bin")
    done < <(find "$target" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | sort -z)
  elif [ -f "$target" ]; then
    binaries+=("$target")
  else
    echo "missing $target"; fail=1
  fi
done
for bin in "${binaries[@]}"; do
  name=$(basename "$bin"); name=${name,,}
  [[ "$name" == *.dll ]] && own_dlls[$name]=$bin
done
for bin in "${binaries[@]}"; do check_binary "$bin"; done
[ $checked -gt 0 ] || { echo "no binaries found in $*"; fail=1; }
echo "$arch: checked the imports of $checked binaries against $set_name"
exit $fail
