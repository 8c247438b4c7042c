#!/bin/sh
# Makes the workbook fixtures from the Gnumeric workbooks beside this script:
# - two_sheets.xlsx, two_sheets.xls (BIFF8): two sheets, "Terminals" and "Wires", written by
#   Gnumeric's ssconvert (Debian package gnumeric) from two_sheets.gnumeric.xml;
# - results.xlsx, results.xls: formulas with cached results of every kind, booleans, dates and
#   times in the workbook's own formats, written by ssconvert from results.gnumeric.xml;
# - results_lo.xlsx, results_lo.xls: results.xlsx opened and written again by LibreOffice
#   (Debian package libreoffice-calc, headless);
# - leading_blanks.xlsx: two_sheets.xlsx with every number value written with a leading blank
#   ("<v> 42</v>"), as Excel writes some of them; made with Python's zipfile.
# Run it in this folder; the results are committed.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for name in two_sheets results; do
  cp $name.gnumeric.xml "$tmp/$name.gnumeric"
  ssconvert "$tmp/$name.gnumeric" "$tmp/$name.xlsx"
  ssconvert -T Gnumeric_Excel:excel_biff8 "$tmp/$name.gnumeric" "$tmp/$name.xls"
  cp "$tmp/$name.xlsx" "$tmp/$name.xls" .
done
mkdir "$tmp/lo"
cp results.xlsx "$tmp/lo/results_lo.xlsx"
HOME="$tmp" soffice --headless --convert-to xls:"MS Excel 97" --outdir "$tmp/out" "$tmp/lo/results_lo.xlsx"
HOME="$tmp" soffice --headless --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$tmp/out" "$tmp/lo/results_lo.xlsx"
cp "$tmp/out/results_lo.xlsx" "$tmp/out/results_lo.xls" .
python3 - <<'PY'
import re, zipfile
with zipfile.ZipFile("two_sheets.xlsx") as source, \
     zipfile.ZipFile("leading_blanks.xlsx", "w", zipfile.ZIP_DEFLATED) as target:
    for item in source.infolist():
        data = source.read(item.filename)
        if item.filename.startswith("xl/worksheets/"):
            data = re.sub(rb"<v>(-?[0-9])", rb"<v> \1", data)
        target.writestr(item.filename, data)
PY
