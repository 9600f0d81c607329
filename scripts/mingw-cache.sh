# Sourced by the scripts that build a Debian source package for 64-bit Windows (MinGW-w64)
# once and keep the result in a cache folder that every clone on this machine reuses:
# ${XDG_CACHE_HOME:-~/.cache}/ulmarika/NAME-VERSION-mingw-DIGEST, where DIGEST (mingw_digest)
# is taken from everything that shapes the build. The folder appears whole or not at all: the build runs in
# a temporary folder beside it and is renamed into place at the end.
#
#   mingw_digest < TEXT                     the first 12 hex digits of TEXT's SHA-256
#   mingw_cache_begin NAME VERSION DIGEST   sets prefix; exits 0 printing it when the cache
#                                           has it (or when mingw_print_prefix=yes); else
#                                           takes the lock and makes the temporary folder
#   mingw_fetch_source PACKAGE=VERSION      unpacks the source in $work, sets src
#   mingw_cache_commit                      moves $work/stage$prefix (a DESTDIR install)
#                                           into place and prints it

mingw_say() { echo "$(basename "$0"): $*" >&2; }

mingw_digest() { sha256sum | cut -c1-12; }

mingw_cache_begin() {
    local name=$1 version=$2 digest=$3
    local cache=${XDG_CACHE_HOME:-$HOME/.cache}/ulmarika
    prefix=$cache/$name-$version-mingw-$digest
    if [ "${mingw_print_prefix:-}" = yes ]; then
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$cache"
    # One build at a time per digest; a second caller waits and then finds the folder.
    exec 9>"$cache/.lock-$name-$digest"
    flock 9
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        exit 0
    fi
    work=$(mktemp -d "$cache/.build-$name-$digest.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mingw_started=$(date +%s)
}

# Debian 12 keeps its sources in deb822 form; the same archives with deb-src give the source.
mingw_fetch_source() {
    local wanted=$1
    if ! apt-get source --print-uris -qq "$wanted" 2>/dev/null | grep -q '\.dsc'; then
        [ "$(id -u)" -eq 0 ] || { mingw_say "need root to add a deb-src entry"; exit 1; }
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                >/etc/apt/sources.list.d/debian-src.sources
        else
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
                >/etc/apt/sources.list.d/debian-src.list
        fi
        apt-get update -qq
    fi
    mingw_say "fetching $wanted in $work"
    chmod 755 "$work"
    (cd "$work" && apt-get source -qq "$wanted" >&2)
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "${wanted%%=*}-*")
}

mingw_cache_commit() {
    touch "$work/stage$prefix/.complete"
    mv "$work/stage$prefix" "$prefix"
    mingw_say "done in $(( ($(date +%s) - mingw_started) / 60 )) min, $(du -sh "$prefix" | cut -f1) in $prefix"
    echo "$prefix"
}
