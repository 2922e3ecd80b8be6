#!/usr/bin/env bash
# Builds the packages of Quorvel into out/dist/, all from the Windows build's quorvel.exe:
#   quorvel-<version>-win64.zip  quorvel.exe and 使用说明.txt, to run from any folder
#   quorvel-<version>-x64.msi    the installer: one PC, or silently (msiexec /i ... /qn) a whole office
#   PolicyDefinitions/           the administrative template: quorvel.admx with zh-CN and en-US texts
#   winget/                      the manifests of the Windows package manager for the installer, when
#                                QV_DOWNLOAD_URL gives the https:// folder it will be downloaded from
# With a code-signing certificate in QV_SIGN_PFX (a PKCS#12 file, its password in QV_SIGN_PASSWORD),
# quorvel.exe is signed before it goes into the zip and the installer, and the installer is signed.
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
msi=$dist/quorvel-$version-x64.msi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$dist"
mkdir -p "$dist"

# sign <file>: signs the executable or installer in place, with SHA-256 (the password is read from a
# file, so that it shows in no process list).
sign() {
    [[ -n ${QV_SIGN_PFX:-} ]] || return 0
    (umask 077 && printf '%s' "${QV_SIGN_PASSWORD:-}" >"$stage/password")
    osslsigncode sign -pkcs12 "$QV_SIGN_PFX" -readpass "$stage/password" -h sha256 -n Quorvel \
        -in "$1" -out "$stage/signed" >/dev/null
    rm -f "$stage/password"
    mv "$stage/signed" "$1"
}

# The guide as Notepad reads it on every Windows: UTF-8 with a byte-order mark, lines ending CR LF.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' packaging/使用说明.txt; } >"$stage/使用说明.txt"
cp "$exe" "$stage/quorvel.exe"
sign "$stage/quorvel.exe"
zip_file=$dist/quorvel-$version-win64.zip
(cd "$stage" && zip -q -X "$zip_file" quorvel.exe 使用说明.txt)
zip_mark_names_utf8 "$zip_file"

packaging/make-msi.sh "$stage/quorvel.exe" "$version" "$msi"
sign "$msi"
cp -r packaging/policy "$dist/PolicyDefinitions"
if [[ -n ${QV_DOWNLOAD_URL:-} ]]; then
    packaging/make-winget.sh "$msi" "$QV_DOWNLOAD_URL" "$dist/winget"
else
    echo "no winget manifests: QV_DOWNLOAD_URL does not say where the installer will be downloaded from"
fi

echo "packages of Quorvel $version in $dist${QV_SIGN_PFX:+, signed}:"
(cd "$dist" && find . -type f | sort | sed 's|^\./|  |')
