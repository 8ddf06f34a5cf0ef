#!/usr/bin/env bash
# Builds the screenshot helper and writes pictures of the main window into docs/screenshots/:
# start-up, a paused run, a completed run of each of the eight puzzles, and the help question in
# the three languages. Headless (Qt's offscreen platform); the Japanese texts need the Noto CJK
# fonts and the buttons' texts Qt's translations, both from scripts/setup-deps.sh.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FONDIX_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${FONDIX_BUILD_TYPE:-Release} >/dev/null
cmake --build "$build" --target fondix_screenshots
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/ui/fondix_screenshots" "$out"
mv "$out/help-question.png" "$out/help-question-ja.png"

# The help document's pictures of the main window, one per language.
images="$root/shell/help/document/help/images"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --build "$build" --target fondix_pack_ENU fondix_pack_CHS
for lang in ja en zh-CN; do
    case $lang in
        ja) pack=() ;;
        en) pack=("$build/fondix64ENU.rcc") ;;
        zh-CN) pack=("$build/fondix64CHS.rcc") ;;
    esac
    QT_QPA_PLATFORM=offscreen "$build/tests/ui/fondix_screenshots" "$tmp/$lang" "${pack[@]}" >/dev/null
    cp "$tmp/$lang/solved-milk-6x10.png" "$images/main-$lang.png"
    [ "$lang" = ja ] || cp "$tmp/$lang/help-question.png" "$out/help-question-$lang.png"
done
