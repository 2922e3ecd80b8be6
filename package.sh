#!/usr/bin/env bash
# Builds the packages of Quorvel into out/dist/, all from the Windows build's quorvel.exe:
#   quorvel-<version>-win64.zip  quorvel.exe and 使用说明.txt, to run from any folder
#   quorvel-<version>-x64.msi    the installer: one PC, or silently (msiexec /i ... /qn) a whole office
#   PolicyDefinitions/           the administrative template: quorvel.admx with zh-CN and en-US texts
# The version is the project's, from CMakeLists.txt. Installs what is missing and builds first.
set -euo pipefail

QV_ROOT=$(cd "$(dirname "$0")" && pwd)
export QV_BUILD=${QV_BUILD:-$QV_ROOT/build}
cd "$QV_ROOT"
source scripts/lib/build.sh
source packaging/zip-names.sh

qv_install_missing "${QV_PACKAGE_PACKAGES[@]}"
qv_build_windows
version=$(qv_version)
exe=$QV_BUILD/win/quorvel.exe
dist=$QV_ROOT/out/dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$dist"
mkdir -p "$dist"

# The guide as Notepad reads it on every Windows: UTF-8 with a byte-order mark, lines ending CR LF.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' packaging/使用说明.txt; } >"$stage/使用说明.txt"
cp "$exe" "$stage/quorvel.exe"
zip_file=$dist/quorvel-$version-win64.zip
(cd "$stage" && zip -q -X "$zip_file" quorvel.exe 使用说明.txt)
zip_mark_names_utf8 "$zip_file"

packaging/make-msi.sh "$exe" "$version" "$dist/quorvel-$version-x64.msi"
cp -r packaging/policy "$dist/PolicyDefinitions"

echo "packages of Quorvel $version in $dist:"
(cd "$dist" && find . -type f | sort | sed 's|^\./|  |')
