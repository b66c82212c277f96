#!/usr/bin/env python3
"""Writes bookmarks.dotx: a DOCX template with the shapes of bookmarks and fields the document
layer fills (over several runs, empty, a legacy text form field inside a bookmark of its name,
in a table cell, one left alone) and a styles part it must not touch."""
import zipfile

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
body = (
    '<w:p><w:r><w:t>日期：</w:t></w:r><w:bookmarkStart w:id="0" w:name="bmDate"/>'
    '<w:r><w:rPr><w:b/></w:rPr><w:t>[日期]</w:t></w:r><w:r><w:t>占位</w:t></w:r>'
    '<w:bookmarkEnd w:id="0"/><w:r><w:t>止</w:t></w:r></w:p>'
    '<w:p><w:r><w:t>编号：</w:t></w:r><w:bookmarkStart w:id="1" w:name="bmEmpty"/><w:bookmarkEnd w:id="1"/></w:p>'
    '<w:p><w:r><w:t>对手：</w:t></w:r><w:bookmarkStart w:id="2" w:name="Text1"/>'
    '<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Text1"/><w:enabled/><w:textInput/>'
    '</w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space="preserve"> FORMTEXT </w:instrText></w:r>'
    '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t xml:space="preserve">     </w:t></w:r>'
    '<w:r><w:fldChar w:fldCharType="end"/></w:r><w:bookmarkEnd w:id="2"/></w:p>'
    '<w:tbl><w:tr><w:tc><w:p><w:r><w:t>代码</w:t></w:r></w:p></w:tc>'
    '<w:tc><w:p><w:bookmarkStart w:id="3" w:name="bmCodes"/><w:bookmarkEnd w:id="3"/></w:p></w:tc></w:tr></w:tbl>'
    '<w:p><w:bookmarkStart w:id="4" w:name="bmKeep"/><w:r><w:t>原文</w:t></w:r><w:bookmarkEnd w:id="4"/></w:p>'
)
document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="{W}"><w:body>'
            + body + '<w:sectPr/></w:body></w:document>')
styles = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:styles xmlns:w="{W}">'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style></w:styles>')
types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/word/document.xml" ContentType="application/'
         'vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"/>'
         '<Override PartName="/word/styles.xml" ContentType="application/'
         'vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/></Types>')
rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="/word/document.xml"/></Relationships>')
with zipfile.ZipFile('bookmarks.dotx', 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in (('[Content_Types].xml', types), ('_rels/.rels', rels), ('word/document.xml', document),
                       ('word/styles.xml', styles)):
        info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, text.encode('utf-8'))
