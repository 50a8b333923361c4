#!/bin/sh
# An installed game finds its content and assets beside its binary, in ../share/linefall.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/linefall share/linefall/content/project.json share/applications/linefall.desktop \
  share/icons/hicolor/scalable/apps/linefall.svg; do
  test -e "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
"$prefix/bin/linefall" --check-content
printf 'at 0.5 screenshot %s/shot.png\n' "$prefix" >"$prefix/run.txt"
# A sanitizer build keeps Mesa's modules loaded to the end (preloaded after the sanitizer's
# runtime where that is a library of its own, as g++ links it), so that what the driver keeps is
# reachable rather than a leak in unnamed frames.
if nm -D "$prefix/bin/linefall" | grep -q ' __asan_init$'; then
  asan=$(ldd "$prefix/bin/linefall" | awk '/libasan/ {print $3 " "}')
  LD_PRELOAD="$asan/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so libEGL_mesa.so.0 libGLX_mesa.so.0"
  export LD_PRELOAD
fi
"$prefix/bin/linefall" --headless --level 1 --data-dir "$prefix/data" --script "$prefix/run.txt"
test -s "$prefix/shot.png"
