#!/usr/bin/env python3
"""Writes the demo fax-form templates of the open-fund desk (DOCX templates with bookmarks, and the
two marks "AutoShape 1" and "Rectangle 2" where the reserved seal and the agent's stamp go) and
the demo seal and stamp pictures into this folder. Run it again after changing a layout."""
import os
import struct
import zipfile
import zlib

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
HERE = os.path.dirname(os.path.abspath(__file__))


def esc(t):
    return t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')


class Doc:
    def __init__(self):
        self.body = []
        self.next_id = 0

    def mark(self, name):
        i = self.next_id
        self.next_id += 1
        return (f'<w:bookmarkStart w:id="{i}" w:name="{name}"/><w:r><w:t>[{name}]</w:t></w:r>'
                f'<w:bookmarkEnd w:id="{i}"/>')

    def runs(self, parts):
        out = []
        for p in parts:
            out.append(self.mark(p[1:]) if p.startswith('@') else
                       f'<w:r><w:t xml:space="preserve">{esc(p)}</w:t></w:r>')
        return ''.join(out)

    def para(self, *parts):
        self.body.append('<w:p>' + self.runs(parts) + '</w:p>')

    def table(self, rows):
        out = ['<w:tbl><w:tblPr><w:tblBorders>' + ''.join(
            f'<w:{s} w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
            for s in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV')) + '</w:tblBorders></w:tblPr>']
        for row in rows:
            out.append('<w:tr>' + ''.join('<w:tc><w:p>' + self.runs([c]) + '</w:p></w:tc>' for c in row) + '</w:tr>')
        out.append('</w:tbl>')
        self.body.append(''.join(out))

    def shape(self, ident, name, left, top):
        """An anchored rectangle: the mark a seal picture is put on."""
        emu = 12700
        self.body.append(
            '<w:p><w:r><w:drawing><wp:anchor xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/'
            'wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
            'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" distT="0" distB="0" '
            'distL="0" distR="0" simplePos="0" relativeHeight="1" behindDoc="1" locked="0" layoutInCell="1" '
            f'allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>'
            f'{left * emu}</wp:posOffset></wp:positionH><wp:positionV relativeFrom="page"><wp:posOffset>'
            f'{top * emu}</wp:posOffset></wp:positionV><wp:extent cx="{80 * emu}" cy="{80 * emu}"/>'
            f'<wp:wrapNone/><wp:docPr id="{ident}" name="{name}"/><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp><wps:cNvSpPr/>'
            f'<wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{80 * emu}" cy="{80 * emu}"/></a:xfrm>'
            '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></wps:spPr><wps:bodyPr/></wps:wsp>'
            '</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>')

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


BOXES = ['@bmBalance%d' % i for i in range(10, 0, -1)] + ['@bmBalance0', '@bmBalance01', '@bmBalance02']
CAPITAL = ['@' + n for n in ('bmBaiYi', 'bmShiYi', 'bmYi', 'bmQianWan', 'bmBaiWan', 'bmShiWan', 'bmWan',
                             'bmQianYuan', 'bmBaiYuan', 'bmShiYuan', 'bmYuan', 'bmJiao', 'bmFen')]


def head(d, title):
    d.para(title)
    d.para('编号：', '@bmNOPrint', '    前缀：', '@bmPrefixNum', '    密押：', '@bmTestKey')
    d.para('致：', '@bmFundManger', '  ', '@bmLinkMan', '  电话：', '@bmLinkTel', '  传真：', '@bmLinkFax')
    d.table([
        ['投资者名称', '@bmInvester', '组合', '@bmCombiName'],
        ['证件类型', '@bmCertificateType', '证件号码', '@bmCertificateID'],
        ['基金账号', '@bmAccountNo', '交易账号', '@bmTradeNo'],
        ['基金名称', '@bmFundName', '基金全称', '@bmFundFullName'],
        ['基金代码', '@bmFundCode', 'ISIN', '@bmFundISINCode'],
        ['份额类别', '@bmClass', '币种', '@bmCurrency'],
        ['密押金额', '@bmTestAmount', '密押币种', '@bmTestCurrency'],
        ['金额/份额', '@bmAmount', '流水号', '@bmSerialNO'],
    ])
    d.table([['亿', '千万', '百万', '十万', '万', '千', '百', '十', '万', '千', '百', '十', '元', '角', '分'][2:],
             BOXES])
    d.table([['佰亿', '拾亿', '亿', '仟万', '佰万', '拾万', '万', '仟', '佰', '拾', '元', '角', '分'], CAPITAL])


def foot(d, stamps):
    d.table([
        ['经办人', '@bmBusiMan', '证件类型', '@bmBusiManCertType'],
        ['证件号码', '@bmBusiManCertNo', '有效期', '@bmBusiValidity'],
        ['电话', '@bmBusiManTel', '传真', '@bmBusiFax'],
    ])
    d.para('交易日期：', '@bmTradeDate', '    填单日期：', '@bmDate')
    d.para('预留印鉴：                      经办人签章：')
    d.shape(901, 'AutoShape 1', *stamps[0])
    d.shape(902, 'Rectangle 2', *stamps[1])


def application(title, lines, stamps=((90, 640), (330, 640))):
    d = Doc()
    head(d, title)
    d.para('第', '@bmCurrentPage', '页 共', '@bmTotalPage', '页（', '@bmTotalPage1', '）')
    for line in lines:
        d.para(*line)
    foot(d, stamps)
    return d


def revocation(title, stamps=((90, 640), (330, 640))):
    d = Doc()
    head(d, title)
    d.para('原申请单编号：', '@bmNo')
    d.para('申购', '@bmpD', ' 赎回', '@bmq', ' 转换', '@bmE', ' 其他', '@bmG')
    d.para('单位：', '@bmUnit0', '@bmUnit1', '@bmUnit2', '@bmUnit3', '@bmUnit5', ' ', '@bmUnitYuan', '@bmUnitJiao',
           '@bmUnitFen')
    foot(d, stamps)
    return d


FEE = ['前端收费', '@bmFare1', '  后端收费', '@bmFare2']
BONUS = ['分红方式：', '@bmcProfit', '  现金分红', '@bmcProfit1', '  红利再投资', '@bmcProfit2']
EXCEED = ['巨额赎回：顺延', '@bmcCanle1', '  取消', '@bmcCanle2']
OVERSEAS = ((90, 640), (580, 355))


def png(path, rgb):
    """A 48x48 square of one colour with a white centre: a seal as the demo has it."""
    rows = b''
    for y in range(48):
        rows += b'\x00' + b''.join(bytes(rgb) if min(x, y, 47 - x, 47 - y) < 6 else b'\xff\xff\xff'
                                   for x in range(48))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 48, 48, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def main():
    forms = {
        '申购申请交易.dotx': application('基金申购申请表', [FEE, BONUS]),
        '明川基金管理有限公司申购申请交易.dotx': application('明川基金 申购申请表', [FEE, BONUS]),
        '申购申请交易_境外.dotx': application('境外基金申购申请表', [FEE, BONUS], OVERSEAS),
        '赎回申请交易.dotx': application('基金赎回申请表', [FEE, EXCEED]),
        '赎回申请交易_境外.dotx': application('境外基金赎回申请表', [FEE, EXCEED], OVERSEAS),
        '转换申请交易.dotx': application('基金转换申请表', [FEE, EXCEED, [
            '转入基金：', '@bmOtherFundName', '  全称：', '@bmOtherFundFullName', '  代码：', '@bmOtherFundCode']]),
        '分红方式设置交易.dotx': application('分红方式变更申请表', [['现金分红', '@bmcProfit1', '  红利再投资', '@bmcProfit2']]),
        '撤销交易.dotx': revocation('交易撤销申请表'),
        '撤销申购_境外.dotx': revocation('境外基金申购撤销申请表', OVERSEAS),
        '撤销赎回_境外.dotx': revocation('境外基金赎回撤销申请表', OVERSEAS),
    }
    for name, doc in forms.items():
        doc.write(os.path.join(HERE, name))
    tickets = os.path.join(HERE, 'tickets', '1')
    os.makedirs(tickets, exist_ok=True)
    for kind, title in (('开基申购传真模板', '开放式基金申购交易单'), ('开基赎回传真模板', '开放式基金赎回交易单')):
        d = Doc()
        d.para(title)
        d.para('指令日期：', '@bmDate', '    指令序号：', '@bmInstrNo')
        d.table([['基金代码', '@bmCode', '基金名称', '@bmName'],
                 ['委托方向', '@bmDirection', '价格', '@bmPrice'],
                 ['份额', '@bmAmount', '金额', '@bmBalance'],
                 ['交易日期', '@bmTradeDate', '备注', '@bmMemo']])
        d.write(os.path.join(tickets, kind + '.dotx'))
        with open(os.path.join(tickets, kind + '.dotcfg'), 'w', encoding='utf-8', newline='\r\n') as f:
            f.write('\n'.join(['bmDate=l_date', 'bmInstrNo=L_DAILY_INSTRUCTION_NO', 'bmCode=VC_REPORT_CODE',
                               'bmName=VC_STOCK_NAME', 'bmDirection=C_ENTRUST_DIRECTION', 'bmPrice=EN_PRICE1',
                               'bmAmount=l_AMOUNT', 'bmBalance=EN_BALANCE', 'bmTradeDate=L_TRADE_DATE',
                               'bmMemo=VC_MEMO']) + '\n')
    png(os.path.join(HERE, '预留印鉴.png'), (200, 20, 20))
    png(os.path.join(HERE, '经办人签章.png'), (20, 20, 200))


if __name__ == '__main__':
    main()
