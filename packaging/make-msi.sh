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

# The file version of a Windows executable, as its version resource gives it (a.b.c.d): the fixed
# part of the resource starts with the signature FEEF04BD and the structure version 1.0, and holds the
# version as two numbers of 32 bits.
file_version() {
    local offset ms ls
    offset=$(LC_ALL=C grep -obUaP '\xBD\x04\xEF\xFE\x00\x00\x01\x00' "$1" | head -n 1 | cut -d: -f1)
    [[ -n $offset ]] || { echo "$1 has no version resource" >&2; return 1; }
    read -r ms ls < <(od -An -tu4 -j $((offset + 8)) -N8 "$1")
    echo "$((ms >> 16)).$((ms & 0xFFFF)).$((ls >> 16)).$((ls & 0xFFFF))"
}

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
# What wixl does not write: the autostart value's condition, AUTOSTART among the properties a managed
# install passes on, and the executable's version and language, which make it a versioned file (a
# file hash is for unversioned files only).
secure=$(msiinfo export "$stage/quorvel.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }')
exe_version=$(file_version "$exe")
msibuild "$stage/quorvel.msi" \
    -q "UPDATE Component SET Condition = 'AUTOSTART = \"1\"' WHERE Component = 'Autostart'" \
    -q "UPDATE Property SET Value = 'AUTOSTART;$secure' WHERE Property = 'SecureCustomProperties'" \
    -q "UPDATE File SET Version = '$exe_version', Language = '2052' WHERE File = 'quorvel.exe'" \
    -q "DELETE FROM MsiFileHash WHERE File_ = 'quorvel.exe'"
# The summary in the code page 936 that wixl declares (from the product's Codepage), with the subject
# in it and the language of the package.
msibuild "$stage/quorvel.msi" -s "$(printf 'Quorvel休息软件' | iconv -f UTF-8 -t GBK)" Quorvel "x64;2052"
mv "$stage/quorvel.msi" "$output"
