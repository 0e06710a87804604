#!/usr/bin/env bash
# Builds the game's libraries for the browser (WebAssembly) from Debian's own
# source packages, once, into build/web-deps/prefix: Bullet (collision and
# dynamics) and SDL2 (video through WebGL 2, audio, input). Nothing comes from
# anywhere but Debian's archive. Safe to run again: a finished build is kept.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="${QR_WEB_DEPS:-$root/build/web-deps}"
prefix="$deps/prefix"
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
mkdir -p "$deps"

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

echo "== Bullet for the browser"
emcmake cmake -S "$src/bullet" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$emu" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DENABLE_VHACD=OFF -DINSTALL_LIBS=ON >/dev/null
cmake --build "$deps/bullet-build" --target LinearMath BulletCollision BulletDynamics
mkdir -p "$prefix/lib" "$prefix/include/bullet"
find "$deps/bullet-build" -name '*.a' -exec cp {} "$prefix/lib/" \;
(cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

echo "== SDL2 for the browser"
emcmake cmake -S "$src/libsdl2" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$emu" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
  -DSDL_OFFSCREEN=OFF >/dev/null
cmake --build "$deps/sdl2-build"
cmake --install "$deps/sdl2-build" >/dev/null
touch "$prefix/.done"
echo "web dependencies ready in $prefix"
