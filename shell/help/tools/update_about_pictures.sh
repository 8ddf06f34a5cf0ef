#!/bin/sh
# Takes the pictures of the About box in the three languages for the help document: runs the
# translation-fit tests of a build tree, which write them, and copies them into the document.
# Usage: update_about_pictures.sh <build directory>
set -e
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
QT_QPA_PLATFORM=offscreen "$build/tests/shell/shell_tests" --gtest_filter='TranslationFit.*'
cp "$build"/tests/shell/snapshots/about-*.png "$here/../document/help/images/"
