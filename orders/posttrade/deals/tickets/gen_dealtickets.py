#!/usr/bin/env python3
"""Writes the demo's fixed-income and bulk-trade trade-ticket templates of funds 1 and 2 (DOCX
templates with bookmarks, the fixed-income one with a detail table) and their companion files (a section a field: the bookmark, its
position and kind; the detail row added to table 2) into tickets/<fund>/, with the interbank
desk's writer. Run it again after changing the layout."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', '..', 'bank', 'dealing', 'tickets'))
from gen_tickettemplates import Doc, companion  # noqa: E402


def fixed_income():
    d = Doc()
    d.para('上交所固定收益平台交易单', bold=True)
    d.para('制单日期：', '@bmDate', '    成交日期：', '@bmDate1')
    d.table([
        ['指令序号', '@bmInstr', '成交编号', '@bmDealNo'],
        ['债券代码', '@bmCode', '债券名称', '@bmName'],
        ['交易方向', '@bmDirection', '交易对手', '@bmRival'],
        ['成交价格', '@bmPrice', '成交数量(张)', '@bmAmount'],
        ['成交金额', '@bmBalance', '清算速度', '@bmSpeed'],
        ['控制方式', '@bmTarget', '对手席位', '@bmRivalSeat'],
    ])
    d.table([['证券代码', '证券名称', '成交数量(张)', '成交价格', '成交金额']])
    d.para('备注：', '@bmMemo')
    return d, ['bmDate=l_date', 'bmDate1=l_date1', 'bmInstr=L_DAILY_INSTRUCTION_NO', 'bmDealNo=L_ENTRUST_SERIAL_NO',
               'bmCode=VC_REPORT_CODE', 'bmName=VC_STOCK_NAME', 'bmDirection=C_ENTRUST_DIRECTION',
               'bmRival=VC_RIVAL_NAME', 'bmPrice=EN_PRICE', 'bmAmount=L_AMOUNT', 'bmBalance=EN_BALANCE',
               'bmSpeed=l_settle_speed', 'bmTarget=C_TARGET_TYPE', 'bmRivalSeat=VC_RIVAL_SEAT', 'bmMemo=VC_MEMO']


def bulk_trade():
    d = Doc()
    d.para('交易所大宗交易交易单', bold=True)
    d.para('制单日期：', '@bmDate', '    成交日期：', '@bmDate1')
    d.table([
        ['指令序号', '@bmInstr', '委托序号', '@bmEntrust'],
        ['证券代码', '@bmCode', '证券名称', '@bmName'],
        ['交易方向', '@bmDirection', '交易对手', '@bmRival'],
        ['成交价格', '@bmPrice', '成交数量', '@bmAmount'],
        ['成交金额(万元)', '@bmBalance', '清算速度', '@bmSpeed'],
        ['控制方式', '@bmTarget', '对手席位', '@bmRivalSeat'],
        ['约定号', '@bmEngaged', '', ''],
    ])
    d.para('备注：', '@bmMemo')
    return d, ['bmDate=l_date', 'bmDate1=l_date1', 'bmInstr=L_DAILY_INSTRUCTION_NO', 'bmEntrust=L_ENTRUST_SERIAL_NO',
               'bmCode=VC_REPORT_CODE', 'bmName=VC_STOCK_NAME', 'bmDirection=C_ENTRUST_DIRECTION',
               'bmRival=VC_RIVAL_NAME', 'bmPrice=EN_PRICE', 'bmAmount=L_AMOUNT', 'bmBalance=EN_BALANCE',
               'bmSpeed=l_settle_speed', 'bmTarget=C_TARGET_TYPE', 'bmRivalSeat=VC_RIVAL_SEAT',
               'bmEngaged=VC_ENGAGED_NO', 'bmMemo=VC_MEMO']


def main():
    for fund in ('1', '2'):
        folder = os.path.join(HERE, fund)
        os.makedirs(folder, exist_ok=True)
        doc, items = fixed_income()
        doc.write(os.path.join(folder, '上交所固定收益传真模板.dotx'))
        with open(os.path.join(folder, '上交所固定收益传真模板.dotcfg'), 'w', encoding='utf-8', newline='\r\n') as f:
            f.write(companion(doc, items, [('DEAL_ROW', '2', 2, 'ditTableRow')]))
        doc, items = bulk_trade()
        doc.write(os.path.join(folder, '交易所大宗交易传真模板.dotx'))
        with open(os.path.join(folder, '交易所大宗交易传真模板.dotcfg'), 'w', encoding='utf-8', newline='\r\n') as f:
            f.write(companion(doc, items))


if __name__ == '__main__':
    main()
