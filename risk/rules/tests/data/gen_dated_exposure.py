#!/usr/bin/env python3
# Writes dated.xlsx (openpyxl) and the same sheet as dated.xls (LibreOffice), the exposure
# workbooks whose dates are date cells (apt-get install python3-openpyxl
# libreoffice-calc-nogui; run with /usr/bin/python3 from this folder only to rebuild them).
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "敞口"
for row in [["敞口名称", "基金代码", "敞口值", "业务数据日期"],
            ["账户股票敞口", 1, 1.5, datetime.date(2026, 7, 1)],
            ["账户股票敞口", 2, 7, 20260702]]:
    sheet.append(row)
sheet["D2"].number_format = "yyyy-mm-dd"
book.save("dated.xlsx")
with tempfile.TemporaryDirectory() as out:
    subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", out, "dated.xlsx"], check=True)
    shutil.copy(os.path.join(out, "dated.xls"), "dated.xls")
