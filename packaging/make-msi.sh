#!/usr/bin/env bash
# make-msi.sh <quorvel.exe> <version> <output.msi>: the installer of that executable as that
# version (major.minor.patch), built with wixl from packaging/quorvel.wxs.
#
# Each version has its own product code, made from the version, so that building one version twice
# gives the same product: installing it again repairs it instead of adding a second entry to the
# installed programs. The upgrade code never changes: a higher version replaces a lower one.
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 <quorvel.exe> <version> <output.msi>" >&2
    exit 2
fi
exe=$1 version=$2 output=$3
here=$(cd "$(dirname "$0")" && pwd)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "version \"$version\" is not major.minor.patch" >&2; exit 2; }

# The product code of the version: an MD5 digest in the form of a GUID.
product_code() {
    local digest
    digest=$(printf 'Quorvel x64 %s' "$1" | md5sum | tr a-f A-F)
    echo "${digest:0:8}-${digest:8:4}-${digest:12:4}-${digest:16:4}-${digest:20:12}"
}

# wixl looks for the files named in the source beside it.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/quorvel.exe"
cp "$here/../assets/quorvel.ico" "$stage/quorvel.ico"
cp "$here/quorvel.wxs" "$stage/quorvel.wxs"
mkdir -p "$(dirname "$output")"
rm -f "$output"
wixl -a x64 -D "Version=$version" -D "ProductCode=$(product_code "$version")" -o "$stage/quorvel.msi" \
    "$stage/quorvel.wxs"

# wixl drops Chinese text from the tables: give the database the code page 936, then the texts.
printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
msibuild "$stage/quorvel.msi" -i "$stage/_ForceCodepage.idt"
msibuild "$stage/quorvel.msi" \
    -q "UPDATE Shortcut SET Description = 'Quorvel休息软件' WHERE Shortcut = 'StartMenuShortcut'" \
    -q "UPDATE LaunchCondition SET Description = '已安装了更新版本的Quorvel，无需安装此版本。' WHERE Condition = 'NOT WIX_DOWNGRADE_DETECTED'"
mv "$stage/quorvel.msi" "$output"
