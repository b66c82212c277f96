#!/usr/bin/env python3
"""Writes the transfer-slip template (划款单.dotx) with the deal confirmations' document writer:
each value a legacy text form field inside a bookmark of its name. Run it again after changing
the layout."""
import os

from gen_confirmtemplates import HERE, Doc


def slip():
    d = Doc()
    d.para('@sFundShortName', '@sFundCode', '划款指令', bold=True, centre=True)
    d.para('@iYYTitle', '年', '@iMMTitle', '月', '@iDDTitle', '日', '    第', '@iNum', '号', centre=True)
    d.para('托管银行：', '@sBankName', '    ', '@sInOutTransfer')
    d.table([
        ('付款人名称', ('@sPayName',), '收款人名称', ('@sRevName',)),
        ('付款人账号', ('@sPayID',), '收款人账号', ('@sRevID',)),
        ('付款人开户行', ('@sPayOpenCount',), '收款人开户行', ('@sRevOpenCount',)),
        ('付款行行内号', ('@sPayIntrabankAccount',), '收款行行内号', ('@sRevIntrabankAccount',)),
        ('付款行支付系统号', ('@sPayPayNo',), '收款行支付系统号', ('@sReceivePayNo',)),
        ('金额（大写）', ('@sUpCurCash',), '金额（小写）', ('@sLowerCurCash',)),
        ('划款用途', ('@sPurpose', '@sAdditionPurpose'), '付款时间', ('@sPayTime', ' ', '@sPayTerm')),
        ('截止时间', ('@sCloseDate',), '对手方', ('@sTradeRivalNo',)),
        ('备注', ('@sComment', ' ', '@sSettleType', ' ', '@sInvestType', ' ', '@sBankDealNo'),
         '证券交收人', ('@sStockSettler',)),
    ])
    d.para('基金名称：', '@sFundName', '    管理人：', '@sCompanyName')
    d.para('制单：', '@iYY1', '年', '@iMM1', '月', '@iDD1', '日', '    复核：', '@iYY2', '年', '@iMM2', '月', '@iDD2', '日')
    d.para('授权：', '@iYY3', '年', '@iMM3', '月', '@iDD3', '日', '    托管行确认：', '@iYY4', '年', '@iMM4', '月',
           '@iDD4', '日')
    d.para('@sBackUp1', '@sBackUp2')
    return d


if __name__ == '__main__':
    slip().write(os.path.join(HERE, '划款单.dotx'))
