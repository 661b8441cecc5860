#!/usr/bin/env bash
# Cross-builds libpng for the Windows programs from Debian's source package (with Debian's
# patches applied) against zlib from libz-mingw-w64-dev, and installs the static library
# and its headers under PREFIX. Runs once: a finished PREFIX is kept as it is.
#   libpng_mingw.sh WORK_DIR PREFIX C_COMPILER
set -euo pipefail
work="$1"
prefix="$2"
cc="$3"
# The version tried first; the others the source lists offer follow, newest first.
preferred="1.6.39-2+deb12u5"
stamp="$prefix/.built"
[ -f "$stamp" ] && exit 0

mkdir -p "$work"
work="$(cd "$work" && pwd)"
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
# Source lines for the same archives and suites the machine installs its packages from; a
# private apt configuration, so the machine's own lists stay as they are.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
)
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" update -qq
fi

src="$work/src"
rm -rf "$src"
mkdir -p "$src"
versions=("$preferred")
while read -r v; do
    [ "$v" != "$preferred" ] && versions+=("$v")
done < <(apt-cache "${apt_opts[@]}" showsrc libpng1.6 | sed -n 's/^Version: //p' | sort -V -r -u)
fetched=""
for v in "${versions[@]}"; do
    if (cd "$src" && apt-get "${apt_opts[@]}" source --download-only -qq "libpng1.6=$v") >/dev/null 2>&1; then
        fetched="$v"
        break
    fi
    echo "libpng1.6 $v could not be fetched, trying the next version" >&2
done
[ -n "$fetched" ] || { echo "no libpng1.6 source package could be fetched" >&2; exit 1; }
echo "building libpng1.6 $fetched for mingw" >&2
(cd "$src" && dpkg-source -x --no-check ./*.dsc tree >/dev/null)

zlib=/usr/x86_64-w64-mingw32
[ -f "$zlib/lib/libz.a" ] || { echo "zlib for mingw is missing (libz-mingw-w64-dev)" >&2; exit 1; }
build="$work/build"
rm -rf "$build" "$prefix"
mkdir -p "$build" "$prefix/include" "$prefix/lib"
(
    cd "$build"
    "$src/tree/configure" --host=x86_64-w64-mingw32 --disable-shared --enable-static \
        --prefix="$prefix" CC="$cc" CFLAGS="-O2" \
        CPPFLAGS="-I$zlib/include" LDFLAGS="-L$zlib/lib" >/dev/null
    make -j2 libpng16.la >/dev/null
)
cp "$build/.libs/libpng16.a" "$prefix/lib/"
cp "$src/tree/png.h" "$src/tree/pngconf.h" "$build/pnglibconf.h" "$prefix/include/"
echo "$fetched" >"$stamp"
