#!/usr/bin/env python3
"""Writes the demo trade-ticket templates of fund 1, the interbank desk's and the distribution desk's
(DOCX templates with bookmarks), and their companion files into tickets/1/: one section a field
naming its bookmark, the bookmark's position and its kind (the distribution desk's still in the
older "bookmark=field" lines). Run it again after changing a layout."""
import os
import zipfile

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
HERE = os.path.dirname(os.path.abspath(__file__))


def esc(t):
    return t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


class Doc:
    def __init__(self):
        self.body = []
        self.next_id = 0
        self.marks = []  # bookmark names in document order

    def mark(self, name):
        i = self.next_id
        self.next_id += 1
        self.marks.append(name)
        # the placeholder text is what the filler replaces
        return (f'<w:bookmarkStart w:id="{i}" w:name="{name}"/><w:r><w:t>[{name}]</w:t></w:r>'
                f'<w:bookmarkEnd w:id="{i}"/>')

    def para(self, *parts, bold=False):
        runs = []
        for p in parts:
            if p.startswith('@'):
                runs.append(self.mark(p[1:]))
            else:
                rpr = '<w:rPr><w:b/></w:rPr>' if bold else ''
                runs.append(f'<w:r>{rpr}<w:t xml:space="preserve">{esc(p)}</w:t></w:r>')
        self.body.append('<w:p>' + ''.join(runs) + '</w:p>')

    def table(self, rows):
        out = ['<w:tbl><w:tblPr><w:tblBorders>' + ''.join(
            f'<w:{s} w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            for s in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV')) + '</w:tblBorders></w:tblPr>']
        for row in rows:
            out.append('<w:tr>')
            for cell in row:
                if cell.startswith('@'):
                    content = '<w:p>' + self.mark(cell[1:]) + '</w:p>'
                else:
                    content = f'<w:p><w:r><w:t xml:space="preserve">{esc(cell)}</w:t></w:r></w:p>'
                out.append('<w:tc>' + content + '</w:tc>')
            out.append('</w:tr>')
        out.append('</w:tbl>')
        self.body.append(''.join(out))

    def write(self, path):
        document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="{W}"><w:body>'
                    + ''.join(self.body) + '<w:sectPr/></w:body></w:document>')
        types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                 '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                 '<Default Extension="xml" ContentType="application/xml"/>'
                 '<Override PartName="/word/document.xml" ContentType="application/'
                 'vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"/></Types>')
        rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                'officeDocument" Target="word/document.xml"/></Relationships>')
        with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
            for name, text in (('[Content_Types].xml', types), ('_rels/.rels', rels),
                               ('word/document.xml', document)):
                info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, text.encode('utf-8'))


def companion(doc, items, extra=()):
    """Sections for "bookmark=field" items: the field, its bookmark, the bookmark's position and
    ditText; extra sections (field, name, index, kind) follow."""
    out = []
    for item in items:
        mark, field = item.split('=')
        out += [f'[{field}]', f'name={mark}', f'index={doc.marks.index(mark) + 1}', 'dit=ditText']
    for field, name, index, kind in extra:
        out += [f'[{field}]', f'name={name}', f'index={index}', f'dit={kind}']
    return '\n'.join(out) + '\n'


def bond():
    d = Doc()
    d.para('银行间债券交易单', bold=True)
    d.para('交易日期：', '@bmDate', '    成交编号：', '@bmDealNo')
    d.table([
        ['交易对手', '@bmRival', '对手交易员', '@bmTrader'],
        ['债券代码', '@bmCode', '债券名称', '@bmName'],
        ['交易方向', '@bmDirection', '券面总额(万元)', '@bmBalance'],
        ['净价(元)', '@bmNetPrice', '到期收益率(%)', '@bmYield'],
        ['结算金额', '@bmClearBalance', '结算方式', '@bmSettleType'],
        ['清算速度', '@bmSpeed', '交易日', '@bmTradeDate'],
    ])
    d.para('备注：', '@bmRemark')
    d.para('交易员：', '@bmOperator', '    日期：', '@bmDate1')
    return d, ['bmDate=l_date', 'bmDate1=l_date1', 'bmDealNo=vc_deal_no', 'bmRival=l_trade_rival_no',
               'bmTrader=vc_rivaltrader_name', 'bmCode=vc_report_code', 'bmName=vc_stock_name',
               'bmDirection=c_entrust_direction', 'bmBalance=en_balance', 'bmNetPrice=en_first_net_price',
               'bmYield=en_second_mature_yield', 'bmClearBalance=EN_FIRST_CLEAR_BALANCE',
               'bmSettleType=c_first_settle_type', 'bmSpeed=l_settle_speed', 'bmTradeDate=l_trade_date',
               'bmRemark=vc_remark', 'bmOperator=L_OPERATOR_NO']


def repo():
    d = Doc()
    d.para('银行间质押式回购交易单（', '@bmTitle', '）', bold=True)
    d.para('交易日期：', '@bmDate', '    成交编号：', '@bmDealNo')
    d.table([
        ['交易对手', '@bmRival', '对手交易员', '@bmTrader'],
        ['交易品种', '@bmDirection', '回购期限', '@bmDays'],
        ['回购利率', '@bmRate', '清算速度', '@bmSpeed'],
        ['结算日', '@bmDates', '结算方式', '@bmSettleType'],
    ])
    d.table([
        ['质押券代码', '质押券名称', '券面总额(万元)', '质押比率', '折算金额(万元)'],
        ['@bmCodes', '@bmNames', '@bmAmounts', '@bmRatios', '@bmBalances'],
        ['合计', '', '@bmAmountAll', '', '@bmBalanceAll'],
    ])
    d.para('@bmPledges')
    d.para('备注：', '@bmRemark')
    d.para('交易员：', '@bmOperator', '    日期：', '@bmDate1')
    return d, ['bmTitle=Title_direction', 'bmDate=l_date', 'bmDate1=l_date1', 'bmDealNo=vc_deal_no',
               'bmRival=l_trade_rival_no', 'bmTrader=vc_rivaltrader_name', 'bmDirection=c_entrust_direction',
               'bmDays=l_hg_days', 'bmRate=en_rate', 'bmSpeed=l_settle_speed', 'bmDates=l_date2',
               'bmSettleType=c_first_settle_type', 'bmCodes=vc_report_code', 'bmNames=vc_stock_name',
               'bmAmounts=l_amount', 'bmRatios=EN_RATIO', 'bmBalances=en_balance', 'bmAmountAll=l_amount_all',
               'bmBalanceAll=en_balance_all', 'bmPledges=all_remark', 'bmRemark=vc_remark',
               'bmOperator=L_OPERATOR_NO']


def primary():
    d = Doc()
    d.para('银行间债券一级市场交易传真', bold=True)
    d.para('交易日期：', '@bmDate')
    d.table([
        ['债券代码', '@bmCode', '债券简称', '@bmName'],
        ['债券全称', '@bmFullName', '承销团成员', '@bmRival'],
        ['委托方向', '@bmDirection', '结算方式', '@bmSettleType'],
        ['价格(元)', '@bmPrice', '金额(万元)', '@bmBalance'],
        ['数量(张)', '@bmAmount', '面值(万元)', '@bmAmountValue'],
        ['缴款日', '@bmSettleDate', '结算日', '@bmSettleDate1'],
    ])
    d.para('备注：', '@bmMemo')
    d.para('日期：', '@bmDate1')
    return d, ['bmDate=l_date', 'bmDate1=l_date1', 'bmCode=VC_REPORT_CODE', 'bmName=VC_STOCK_NAME',
               'bmFullName=VC_STOCK_FULLNAME', 'bmRival=VC_RIVAL_NAME', 'bmDirection=C_ENTRUST_DIRECTION',
               'bmSettleType=C_SETTLE_TYPE', 'bmPrice=EN_PRICE', 'bmBalance=EN_BALANCE', 'bmAmount=L_AMOUNT',
               'bmAmountValue=L_AMOUNT_VALUE', 'bmSettleDate=L_SETTLE_DATE', 'bmSettleDate1=L_SETTLE_DATE1',
               'bmMemo=VC_MEMO']


def main():
    folder = os.path.join(HERE, '1')
    os.makedirs(folder, exist_ok=True)
    for kind, make in (('银行间债券交易传真模板', bond), ('银行间回购交易传真模板', repo),
                       ('银行间投资债券一级市场传真模板', primary)):
        doc, items = make()
        doc.write(os.path.join(folder, kind + '.dotx'))
        with open(os.path.join(folder, kind + '.dotcfg'), 'w', encoding='utf-8', newline='\r\n') as f:
            f.write('\n'.join(items) + '\n' if make is primary else companion(doc, items))


if __name__ == '__main__':
    main()
