#!/usr/bin/env python3
# Writes exposure.xls, the older-format workbook the exposure import is tested on (apt-get
# install python3-xlwt; run with /usr/bin/python3 from this folder only to rebuild it).
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("敞口")
for c, title in enumerate(["敞口名称", "基金代码", "敞口值", "业务数据日期"]):
    sheet.write(0, c, title)
sheet.write(1, 0, "账户股票敞口")
sheet.write(1, 1, 1)
sheet.write(1, 2, 320000000.5)
sheet.write(1, 3, 20260701)
sheet.write(2, 0, "账户股票敞口")
sheet.write(2, 1, 2)
sheet.write(2, 2, 210000000)
book.save("exposure.xls")
