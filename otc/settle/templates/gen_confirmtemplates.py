#!/usr/bin/env python3
"""Writes the eight interbank deal-confirmation templates (DOCX templates whose values are legacy
text form fields, each inside a bookmark of its name, as word processors write them). Run it
again after changing a layout."""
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

    def field(self, name):
        i = self.next_id
        self.next_id += 1
        return (f'<w:bookmarkStart w:id="{i}" w:name="{name}"/>'
                f'<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="{name}"/><w:enabled/>'
                '<w:calcOnExit w:val="0"/><w:textInput/></w:ffData></w:fldChar></w:r>'
                '<w:r><w:instrText xml:space="preserve"> FORMTEXT </w:instrText></w:r>'
                '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
                '<w:r><w:t xml:space="preserve">     </w:t></w:r>'
                f'<w:r><w:fldChar w:fldCharType="end"/></w:r><w:bookmarkEnd w:id="{i}"/>')

    def runs(self, parts, bold=False):
        out = []
        for p in parts:
            if p.startswith('@'):
                out.append(self.field(p[1:]))
            else:
                rpr = '<w:rPr><w:b/></w:rPr>' if bold else ''
                out.append(f'<w:r>{rpr}<w:t xml:space="preserve">{esc(p)}</w:t></w:r>')
        return ''.join(out)

    def para(self, *parts, bold=False, centre=False):
        ppr = '<w:pPr><w:jc w:val="center"/></w:pPr>' if centre else ''
        self.body.append('<w:p>' + ppr + self.runs(parts, bold) + '</w:p>')

    def table(self, rows):
        out = ['<w:tbl><w:tblPr><w:tblW w:w="5000" w:type="pct"/><w:tblBorders>' + ''.join(
            f'<w:{s} w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            for s in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV')) + '</w:tblBorders></w:tblPr>']
        for row in rows:
            out.append('<w:tr>')
            for cell in row:
                parts = cell if isinstance(cell, tuple) else (cell,)
                out.append('<w:tc><w:p>' + self.runs(parts) + '</w:p></w:tc>')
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


def parties(d, self_word, rival_word):
    d.table([
        ('', f'{self_word}（本方）', f'{rival_word}（对手方）'),
        ('机构名称', ('@sInSide',), ('@sOutSide',)),
        ('交易员', ('@sSelfTrader',), ('@sCounterPtyTrader',)),
        ('电话', ('@sSelfPhone',), ('@sCounterptyPhone',)),
        ('传真', ('@sSelfFax',), ('@sCounterptyFax',)),
        ('地址', ('@sSelfAddress',), ('@sCounterptyAddress',)),
        ('资金账户户名', ('@sSaleAccountName',), ('@sBuyAccountName',)),
        ('资金开户行', ('@sSaleBankName',), ('@sBuyBankName',)),
        ('资金账号', ('@sSaleAccountNo',), ('@sBuyAccountNo',)),
        ('支付系统行号', ('@sSelfAccBankNo',), ('@sCounterAccBankNo',)),
        ('托管账户户名', ('@sSelfBondAccName',), ('@sCounterBondAccName',)),
        ('托管客户名称', ('@sSelfBondCustName',), ('@sCounterBondCustName',)),
        ('托管账号', ('@sSaleBondBank',), ('@sBuyBondBank',)),
    ])


def head(d, title):
    d.para(title, bold=True, centre=True)
    d.para('成交日期：', '@sConfirmDate', '    成交编号：', '@sConfirmNo')
    d.para('业务类别：', '@BusinClass', '    投资类型：', '@sInvestType', '    经办人：', '@Operator')


def bond(title, self_word, rival_word):
    d = Doc()
    head(d, title)
    d.table([
        ('债券代码', ('@sBondCode',), '债券名称', ('@sBondName',)),
        ('券面总额(万元)', ('@sEnBalance',), '净价(元)', ('@sNetPrice',)),
        ('应计利息(元)', ('@sInterest',), '全价(元)', ('@sFullPrice',)),
        ('应计利息总额(元)', ('@sInterestAll',), '到期收益率(%)', ('@sEndYld',)),
        ('交易金额(元)', ('@sTradeBalance',), '结算金额(元)', ('@sSettleBalance',)),
        ('结算日', ('@sSettleDay',), '结算方式', ('@sSettleType',)),
        ('交易手续费(元)', ('@sFee',), '', ''),
    ])
    parties(d, self_word, rival_word)
    return d


def repo(title, self_word, rival_word, pledged=True):
    d = Doc()
    head(d, title)
    d.table([
        ('回购利率(%)', ('@sRate',), '交易金额(元)', ('@sTradeBalance',)),
        ('回购期限(天)', ('@sDays',), '实际占款天数', ('@sHoldDays',)),
        ('首期结算日', ('@sSettleDay1',), '首期结算方式', ('@sSettleType1',)),
        ('到期结算日', ('@sSettleDay2',), '到期结算方式', ('@sSettleType2',)),
        ('到期结算金额(元)', ('@sPayBackBalance',), '交易手续费(元)', ('@sFee',)),
    ])
    if pledged:
        d.para('债券代码             债券名称                          券面总额(万元)                     折算比例(%)')
        d.para('@sOthers')
        d.para('券面总额合计(万元)：', '@sAmountAll')
    parties(d, self_word, rival_word)
    return d


TEMPLATES = {
    '银行间债券买卖买入成交单': lambda: bond('银行间现券买卖成交单（买入）', '买入方', '卖出方'),
    '银行间债券买卖卖出成交单': lambda: bond('银行间现券买卖成交单（卖出）', '卖出方', '买入方'),
    '银行间质押式回购逆回购成交单': lambda: repo('银行间质押式回购成交单（逆回购）', '逆回购方', '正回购方'),
    '银行间质押式回购正回购成交单': lambda: repo('银行间质押式回购成交单（正回购）', '正回购方', '逆回购方'),
    '银行间买断式逆回购成交单': lambda: repo('银行间买断式回购成交单（逆回购）', '逆回购方', '正回购方'),
    '银行间买断式正回购成交单': lambda: repo('银行间买断式回购成交单（正回购）', '正回购方', '逆回购方'),
    '银行间信用拆借拆出成交单': lambda: repo('银行间信用拆借成交单（拆出）', '拆出方', '拆入方', pledged=False),
    '银行间信用拆借拆入成交单': lambda: repo('银行间信用拆借成交单（拆入）', '拆入方', '拆出方', pledged=False),
}

if __name__ == '__main__':
    for name, make in TEMPLATES.items():
        make().write(os.path.join(HERE, name + '.dotx'))
