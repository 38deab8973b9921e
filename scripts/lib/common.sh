# Shared settings of the scripts: where the cache and the build trees live.
CORVALA_CACHE=${CORVALA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/corvala}
export CORVALA_CACHE
WINE64=/usr/lib/wine/wine64
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
