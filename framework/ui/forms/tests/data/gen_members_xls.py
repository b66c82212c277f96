#!/usr/bin/env python3
# Writes members.xls, the older-format workbook the reader is tested on (apt-get install
# python3-xlwt; run with /usr/bin/python3 from this folder only to rebuild it).
import xlwt

book = xlwt.Workbook(encoding="utf-8")
pool = book.add_sheet("公司股票池")
for c, title in enumerate(["证券名称", "证券代码", "", "市场名称", "备注"]):
    pool.write(0, c, title)
pool.write(1, 0, "浦发银行")
pool.write(1, 1, "600000")
pool.write(1, 3, 1)
pool.write(1, 4, "长期持有")
pool.write(2, 0, "平安银行")
pool.write(2, 1, "000001")
pool.write(2, 3, 2)
pool.write(3, 2, 2.5)
book.add_sheet("空表")
book.save("members.xls")
