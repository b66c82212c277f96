#!/usr/bin/env python3
# Writes basket.xls, the older-format basket the import is tested on (apt-get install
# python3-xlwt; run with /usr/bin/python3 from this folder only to rebuild it): markets and
# directions by name and by code, a fractional amount, a repeated security and a total row.
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("篮子")
titles = ["证券代码", "证券名称", "交易市场", "委托方向", "价格类型", "委托价格", "委托数量", "委托金额"]
rows = [
    ["600000", "浦发银行", "上交所A", "买入", "限价", "7.60", "1000", "7600.5"],
    ["600036", "招商银行", "1", "2", "市价", "32.00", "500", "16000"],
    ["IF2701", "沪深300指数期货2701", "中金所", "BK", "限价", "3912.6", "2", "0"],
    ["600030", "中信证券", "1", "1", "1", "21.00", "100.5", "2100"],
    ["600000", "浦发银行", "1", "1", "1", "7.70", "2000", "15400"],
    ["合  计:", "", "", "", "", "", "", ""],
]
for c, title in enumerate(titles):
    sheet.write(0, c, title)
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save("basket.xls")
