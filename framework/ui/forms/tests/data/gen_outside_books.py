#!/usr/bin/env python3
# Writes the workbooks of other programs the reader is tested on (apt-get install
# python3-openpyxl libreoffice-calc-nogui; run with /usr/bin/python3 from this folder only to
# rebuild them):
#   openpyxl.xlsx       as openpyxl writes it: texts inline in the cells, no shared strings
#   uncalculated.xlsx   openpyxl with formulas, which it never calculates
#   libreoffice.xlsx    the same book saved by LibreOffice: shared strings, formulas' results
#   libreoffice.xls     the same in the 97-2003 format
#   numbers.xlsx        LibreOffice, numbers only: no shared strings
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl


def cells(book):
    text = book.active
    text.title = "文字"
    for row in [["证券代码", "数量", "日期"], ["000001", 1500, datetime.date(2027, 1, 4)],
                ["浦发银行", 2.5, datetime.datetime(2027, 1, 4, 9, 30)]]:
        text.append(row)
    text["C2"].number_format = "yyyy-mm-dd"
    text["C3"].number_format = "yyyy-mm-dd hh:mm:ss"
    codes = book.create_sheet("代码")
    codes.append([1])
    codes.append([600000, 0.25])


book = openpyxl.Workbook()
cells(book)
book.save("openpyxl.xlsx")

book = openpyxl.Workbook()
cells(book)
formulas = book.create_sheet("公式")
formulas.append([10000, 500, "=A1+B1", True, False, "=A1>B1", '="合计"&A1', "=DATE(2027,1,4)", "=1/0"])
formulas["H1"].number_format = "yyyy-mm-dd"
book.save("uncalculated.xlsx")

numbers = openpyxl.Workbook()
for row in [[1], [600000, 0.25], [2, 1234567.89]]:
    numbers.active.append(row)

with tempfile.TemporaryDirectory() as work:
    numbers.save(os.path.join(work, "numbers.xlsx"))
    shutil.copy("uncalculated.xlsx", os.path.join(work, "libreoffice.xlsx"))
    out = os.path.join(work, "out")
    for source, kind in [("libreoffice.xlsx", "xlsx"), ("libreoffice.xlsx", "xls"), ("numbers.xlsx", "xlsx")]:
        subprocess.run(["soffice", "--headless", "--convert-to", kind, "--outdir", out,
                        os.path.join(work, source)], check=True)
    for name in ["libreoffice.xlsx", "libreoffice.xls", "numbers.xlsx"]:
        shutil.copy(os.path.join(out, name), name)
