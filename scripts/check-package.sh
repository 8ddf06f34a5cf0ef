#!/usr/bin/env bash
# Builds the Debian package in a release build, has lintian check it (clean but for the
# overrides the package carries, each with its reason), unpacks it with dpkg -x into a temporary
# folder, checks the installed paths, runs the unpacked fondix-solve on a small puzzle and starts
# the unpacked fondix64 (as its desktop entry does: by name, through the launcher on the PATH)
# under xvfb-run until its window shows, then closes it.
# The build folder is $FONDIX_PKG_BUILD_DIR, or build-pkg. A folder that is configured already
# (such as the release build of the tests) is configured again with its own settings and brought
# up to date; a new one is configured as a release build without tests and benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FONDIX_PKG_BUILD_DIR:-$root/build-pkg}

fail() {
    echo "check-package: FAILED: $*" >&2
    exit 1
}
ok() { echo "  ok  $*"; }

echo "-- building the release build in $build"
if [ -f "$build/CMakeCache.txt" ]; then
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" || fail "$build is not a Release build"
    # Configured again with its own settings, so that folders added since are built and packaged.
    cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" --parallel
else
    FONDIX_BUILD_DIR=$build "$root/scripts/build.sh" -DFONDIX_BUILD_TESTS=OFF -DFONDIX_BUILD_BENCH=OFF
fi

echo "-- building the package"
rm -f "$build"/fondix64_*.deb
(cd "$build" && timeout 300 cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack"; }
debs=("$build"/fondix64_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one fondix64_*.deb in $build"
deb=${debs[0]}
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1)"
dpkg-deb --field "$deb" Package Version Architecture Section Depends Recommends Suggests

echo "-- lintian: every finding, down to the pedantic ones, fails unless overridden with a reason"
lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" ||
    fail "lintian found problems in $(basename "$deb")"
# The overridden findings with their reasons, for the record (shown, they would count).
lintian --fail-on none --display-info --pedantic --show-overrides "$deb" | sed 's/^/    /'
ok "lintian: nothing but the package's overrides"

app_id=$(sed -n 's/^FONDIX_APP_ID:STRING=//p' "$build/CMakeCache.txt")
[ -n "$app_id" ] || fail "FONDIX_APP_ID not in $build/CMakeCache.txt"
gui=0
[ -x "$build/fondix64" ] && gui=1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg -x "$deb" "$tmp/root"
usr=$tmp/root/usr
echo "-- installed files"
(cd "$tmp/root" && find . \( -type f -o -type l \) | sort | sed 's/^\./    /')

echo "-- checking the paths"
[ -x "$usr/bin/fondix-solve" ] && [ ! -L "$usr/bin/fondix-solve" ] || fail "usr/bin/fondix-solve"
ok "usr/bin/fondix-solve"
out=$(timeout 60 "$usr/bin/fondix-solve" 3x20 --no-progress) || fail "fondix-solve 3x20 exited with $?"
echo "$out" | sed 's/^/    /'
echo "$out" | grep -Eq '^solutions +2$' || fail "fondix-solve 3x20 did not print 'solutions  2'"
ok "unpacked fondix-solve 3x20 finds 2 solutions"

if [ $gui -eq 0 ]; then
    echo "check-package: SKIPPED the window program checks: fondix64 is not built in $build yet"
    echo "check-package passed (solver only)"
    exit 0
fi

launcher=$usr/bin/fondix64
[ -L "$launcher" ] || fail "usr/bin/fondix64 is not a symbolic link"
case $(readlink "$launcher") in /*) fail "usr/bin/fondix64 links to an absolute path" ;; esac
real=$(readlink -f "$launcher")
[ -f "$real" ] && [ -x "$real" ] || fail "usr/bin/fondix64 -> $(readlink "$launcher") does not resolve"
case $real in "$usr"/lib/*) ;; *) fail "the real executable $real is not under usr/lib" ;; esac
file -b "$real" | grep -q ELF || fail "$real is not an ELF executable"
progdir=$(dirname "$real")
ok "usr/bin/fondix64 -> $(readlink "$launcher") (${real#"$tmp/root"})"

for paper in share/doc/fondix64/copyright share/doc/fondix64/changelog.gz \
    share/man/man1/fondix-solve.1.gz share/lintian/overrides/fondix64; do
    [ -f "$usr/$paper" ] || fail "usr/$paper"
done
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$usr/share/doc/fondix64/copyright" || fail "the copyright file is not machine-readable"
# Every long option of the unpacked command's --help is in its manual page (as \-\-name).
page=$(zcat "$usr/share/man/man1/fondix-solve.1.gz")
for option in $("$usr/bin/fondix-solve" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$page" || fail "fondix-solve's manual page lacks $option"
done
# Every usage line of --help is in the SYNOPSIS of the page as man shows it, and none is left in
# the DESCRIPTION (help2man takes only some forms of a second usage line).
usages=$("$usr/bin/fondix-solve" --help | sed -n '/^Usage:/,/^$/p' | sed 's/^Usage://' | tr -s ' ' |
    sed 's/^ //; /^$/d')
[ "$(wc -l <<<"$usages")" -ge 2 ] || fail "fondix-solve --help has fewer than two usage lines: $usages"
shown=$(LC_ALL=C MANWIDTH=400 man -l "$usr/share/man/man1/fondix-solve.1.gz" 2>/dev/null |
    tr -s ' ' | sed 's/ $//')
section() { sed -n "/^$1\$/,/^[A-Z]/p" <<<"$shown" | sed '1d; /^[A-Z]/d'; }
synopsis=$(section SYNOPSIS)
description=$(section DESCRIPTION)
while IFS= read -r usage; do
    grep -qxF " $usage" <<<"$synopsis" || fail "the SYNOPSIS of fondix-solve's manual page lacks" \
        "'$usage'; it shows: $synopsis"
    ! grep -qF "$usage" <<<"$description" ||
        fail "the DESCRIPTION of fondix-solve's manual page holds the usage '$usage'"
done <<<"$usages"
ok "copyright, changelog, fondix-solve's manual page from its --help, with its $(wc -l <<<"$usages")" \
    "usage lines under SYNOPSIS, lintian overrides"

extra=$(cd "$usr/bin" && ls -A | grep -vxE 'fondix64|fondix-solve' || true)
[ -z "$extra" ] || fail "unexpected files in usr/bin: $extra"
ok "usr/bin holds only the launcher and fondix-solve"
[ -f "$usr/share/man/man1/fondix64.1.gz" ] || fail "usr/share/man/man1/fondix64.1.gz"
ok "fondix64's manual page"

for code in ENU CHS; do
    pack=fondix64$code.rcc
    [ -f "$build/$pack" ] || fail "$pack is not in the build"
    [ -f "$progdir/$pack" ] || fail "$pack is built but not beside the installed executable"
    cmp -s "$build/$pack" "$progdir/$pack" || fail "$pack differs from the built one"
    ok "$pack beside the executable"
done
[ -f "$build/Fondix.html" ] || fail "Fondix.html is not in the build"
[ -f "$progdir/Fondix.html" ] || fail "Fondix.html is built but not beside the installed executable"
# Every local file the page refers to and the build has is installed too.
refs=$(grep -oE "(src|href)=\"[^\"#?:]+\"" "$build/Fondix.html" | sed -E 's/^[a-z]+="//; s/"$//' |
    grep -v '^/' | sort -u || true)
installed=0
for ref in $refs; do
    if [ -e "$build/$ref" ]; then
        [ -e "$progdir/$ref" ] || fail "Fondix.html refers to $ref, which is built but not installed"
        installed=$((installed + 1))
    else
        echo "  !!  Fondix.html refers to $ref, which the build does not have either"
    fi
done
ok "Fondix.html beside the executable, with the $installed local files it refers to"

desktop=$usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate $app_id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = fondix64 ] || fail "Exec=$exec_line"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon= in the desktop entry"
ok "desktop entry valid, Exec=$exec_line"
for size in 16 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [ -f "$icon" ] || fail "icon ${size}x$size"
    file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "icon ${size}x$size: $(file -b "$icon")"
done
ok "icons 16 to 256"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $app_id.metainfo.xml"
ok "AppStream metadata valid"

echo "-- starting the unpacked program under xvfb-run, as the desktop entry does"
# A clean home: the first start of a new user.
mkdir -p "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cat >"$tmp/window.sh" <<'INNER'
set -u
if command -v strace >/dev/null 2>&1; then
    # Records which files the program looks for, to see it find its packs and help.
    strace -f -e trace=access,openat,stat,statx,newfstatat -o "$TMPDIR_CHECK/files.log" \
        "$EXEC_LINE" >"$TMPDIR_CHECK/program.log" 2>&1 &
else
    "$EXEC_LINE" >"$TMPDIR_CHECK/program.log" 2>&1 &
fi
pid=$!
source "$SCRIPTS_CHECK/find-window.sh"
wid=$(fondix_window $pid) || exit 1
timeout 5 xdotool windowfocus --sync "$wid" key Escape 2>/dev/null
for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
    echo "Escape did not close the window; ending the program with TERM"
    kill -TERM $pid
else
    echo "Escape closed the window"
fi
wait $pid
status=$?
echo "program exit status $status"
exit 0
INNER
HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/runtime PATH="$usr/bin:$PATH" EXEC_LINE=$exec_line \
    TMPDIR_CHECK=$tmp SCRIPTS_CHECK=$root/scripts timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/window.sh" ||
    { sed 's/^/    program: /' "$tmp/program.log" 2>/dev/null; fail "the window of the unpacked fondix64"; }
sed 's/^/    program: /' "$tmp/program.log"
ok "the unpacked fondix64 showed its window"

# Started through the link, the program looks beside its real file for the packs and the help.
if [ -f "$tmp/files.log" ]; then
    for name in fondix64ENU.rcc fondix64CHS.rcc Fondix.html; do
        [ -f "$progdir/$name" ] || continue
        grep -F "\"$progdir/$name\"" "$tmp/files.log" | grep -q '= 0$' ||
            fail "the program started through the launcher did not find $name beside ${real#"$tmp/root"}"
        ok "the program found $name beside ${real#"$tmp/root"}"
    done
else
    echo "  --  strace is not installed: which files the program found is not checked"
fi
echo "check-package passed"
