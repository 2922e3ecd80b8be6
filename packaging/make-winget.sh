#!/usr/bin/env bash
# make-winget.sh <quorvel.msi> <download folder address> <output folder>: the manifest set of the
# Windows package manager for that installer, as it will be downloaded from the folder address given
# (https://...; the installer's own file name is added): the version file, the installer file and the
# default locale's file, in the output folder. The package's version, product code and upgrade code are
# read from the installer, its SHA-256 is the file's.
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 <quorvel.msi> <download folder address> <output folder>" >&2
    exit 2
fi
msi=$1 address=${2%/} output=$3
[[ $address == https://?* ]] || { echo "the download address \"$2\" does not start with https://" >&2; exit 2; }

schema=1.12.0
package=Quorvel.Quorvel
locale=zh-CN

# The value of a property of the installer.
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }

version=$(property ProductVersion)
product_code=$(property ProductCode)
upgrade_code=$(property UpgradeCode)
sha256=$(sha256sum "$msi" | cut -d' ' -f1 | tr a-f A-F)
[[ -n $version && -n $product_code && -n $upgrade_code ]] || { echo "$msi lacks a version or a code" >&2; exit 1; }

# header <manifest type>: the schema line and the package's names, which every file starts with.
header() {
    printf '# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n\n' "$1" "$schema"
    printf 'PackageIdentifier: %s\nPackageVersion: %s\n' "$package" "$version"
}
footer() { printf 'ManifestType: %s\nManifestVersion: %s\n' "$1" "$schema"; }

mkdir -p "$output"
{
    header version
    printf 'DefaultLocale: %s\n' "$locale"
    footer version
} >"$output/$package.yaml"

{
    header installer
    cat <<EOF
InstallerLocale: $locale
MinimumOSVersion: 10.0.0.0
InstallerType: msi
Scope: machine
UpgradeBehavior: install
Installers:
- Architecture: x64
  InstallerUrl: $address/$(basename "$msi")
  InstallerSha256: $sha256
  ProductCode: '$product_code'
  AppsAndFeaturesEntries:
  - UpgradeCode: '$upgrade_code'
EOF
    footer installer
} >"$output/$package.installer.yaml"

{
    header defaultLocale
    cat <<EOF
PackageLocale: $locale
Publisher: Quorvel
PackageName: Quorvel
License: 专有软件
Copyright: 版权所有 © 2026 Quorvel
ShortDescription: 定时提醒你休息：工作时间用完后，半透明的休息画面盖住屏幕，直到休息结束。
EOF
    footer defaultLocale
} >"$output/$package.locale.$locale.yaml"
