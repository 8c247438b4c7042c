#!/bin/sh
# Makes the workbook fixtures with Gnumeric's ssconvert (Debian package gnumeric) from the
# workbook two_sheets.gnumeric.xml beside this script: two sheets, "Terminals" and "Wires",
# written as .xlsx and as .xls (BIFF8). Run it in this folder; the results are committed.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp two_sheets.gnumeric.xml "$tmp/two_sheets.gnumeric"
ssconvert "$tmp/two_sheets.gnumeric" "$tmp/two_sheets.xlsx"
ssconvert -T Gnumeric_Excel:excel_biff8 "$tmp/two_sheets.gnumeric" "$tmp/two_sheets.xls"
cp "$tmp/two_sheets.xlsx" "$tmp/two_sheets.xls" .
