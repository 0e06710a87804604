#!/usr/bin/env bash
# Builds the game's libraries for the browser (WebAssembly) from Debian's own
# source packages, once, into $QR_WEB_DEPS/prefix (default build/web-deps, a
# folder several clones may share): Bullet (collision and dynamics) and SDL2
# (video through WebGL 2, audio, input). Nothing comes from anywhere but
# Debian's archive. Safe to run again: a finished build is kept.
#   scripts/web-deps.sh [-j N]     (default: $CMAKE_BUILD_PARALLEL_LEVEL, else every core)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
while [ $# -gt 0 ]; do
  case "$1" in
    -j) [ $# -ge 2 ] || { echo "web-deps.sh: -j needs a number" >&2; exit 2; }; jobs="$2"; shift ;;
    -j*) jobs="${1#-j}" ;;
    --jobs=*) jobs="${1#--jobs=}" ;;
    *) echo "usage: scripts/web-deps.sh [-j N]" >&2; exit 2 ;;
  esac
  shift
done
case "$jobs" in ''|*[!0-9]*|0) echo "web-deps.sh: -j wants a positive number, not '$jobs'" >&2; exit 2 ;; esac
deps="${QR_WEB_DEPS:-$root/build/web-deps}"
prefix="$deps/prefix"
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
mkdir -p "$deps"

if [ -f "$prefix/.done" ]; then
  exit 0
fi
# Two clones sharing the folder build it once: the second waits for the first.
exec 9>"$deps/.building"
if ! flock -n 9; then
  echo "== waiting for another build of the web dependencies in $deps"
  flock 9
fi
if [ -f "$prefix/.done" ]; then
  exit 0
fi

# Debian source packages through a private apt configuration, so the system's
# own package lists stay as they are.
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources"
# The source entry mirrors the system's own first Debian archive entry (the
# same archive the binary packages come from), with Types: deb-src.
system_sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$system_sources" ]; then
  awk 'BEGIN{RS="";ORS="\n\n"} /URIs:/ && !/security/ {sub(/Types: deb/,"Types: deb-src"); print; exit}' \
    "$system_sources" > "$apt_dir/sources/src.sources"
else
  grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -1 | sed 's/^deb /deb-src /' \
    > "$apt_dir/sources/src.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
src="$deps/src"
mkdir -p "$src"
if [ ! -d "$src/bullet" ] || [ ! -d "$src/libsdl2" ]; then
  apt-get "${apt_opts[@]}" update -qq
  (cd "$src" && apt-get "${apt_opts[@]}" source --download-only bullet libsdl2)
  for dsc in "$src"/bullet_*.dsc "$src"/libsdl2_*.dsc; do
    name="$(basename "$dsc" | cut -d_ -f1)"
    rm -rf "$src/$name"
    (cd "$src" && dpkg-source --no-check -x "$(basename "$dsc")" "$name" >/dev/null)
  done
fi

emu="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"

# configure NAME LOG ARGS...: runs a configure into LOG, printing how long it
# has taken and what it is checking every 15 s (SDL2's takes minutes); the
# log's tail on failure.
configure() {
  local name="$1" log="$2"
  shift 2
  local start=$SECONDS
  "$@" >"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
      sleep 1
      kill -0 "$pid" 2>/dev/null || break
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "   $name: configuring, $((SECONDS - start)) s: $(grep -E '^-- ' "$log" | tail -n 1 | cut -c1-100)"
    fi
  done
  if ! wait "$pid"; then
    tail -n 30 "$log" >&2
    echo "web-deps.sh: configuring $name failed (log: $log)" >&2
    exit 1
  fi
  echo "   $name: configured in $((SECONDS - start)) s"
}

echo "== Bullet for the browser ($jobs jobs)"
configure Bullet "$deps/bullet-configure.log" \
  emcmake cmake -S "$src/bullet" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$emu" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DENABLE_VHACD=OFF -DINSTALL_LIBS=ON
cmake --build "$deps/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
mkdir -p "$prefix/lib" "$prefix/include/bullet"
find "$deps/bullet-build" -name '*.a' -exec cp {} "$prefix/lib/" \;
(cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

echo "== SDL2 for the browser ($jobs jobs; its configure takes about 3 minutes)"
configure SDL2 "$deps/sdl2-configure.log" \
  emcmake cmake -S "$src/libsdl2" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$emu" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
  -DSDL_OFFSCREEN=OFF
cmake --build "$deps/sdl2-build" -j "$jobs"
cmake --install "$deps/sdl2-build" >/dev/null
touch "$prefix/.done"
echo "web dependencies ready in $prefix"
