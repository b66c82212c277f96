/*
 * Drives TWordDocument through opening, filling, editing, joining and saving documents, and judges
 * the outcome by what a save leaves on disk. Templates come from a resource or are built as small
 * zip packages by the fixture, in a temporary directory of the test's own. A typical test opens a
 * template, changes it in memory, saves it under a second name, then checks twice: the raw parts
 * through ReadZip, for bytes that had to stay, and a fresh TWordDocument, for the text that reads
 * back. The second object matters because it knows only what the saved file holds. Refusals come
 * in two forms: KwError for files that cannot be opened or saved, and false for a bookmark or
 * field name that does not fit.
 */
#include "framework/ui/forms/worddocument.h"

#include "framework/data/common/kwerror.h"
#include "framework/ui/forms/tests/zipreader.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

#include <minizip/zip.h>

namespace {

// GoogleTest builds a new fixture for each test, so files written by one test are never seen by
// another, and the same names can be used again.
class WordDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // directory or its template.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/workbook/bookmarks.dotx"), File("票据模板.dotx")));
    }
    // Only builds a path inside the temporary directory; nothing is created or checked. The name
    // is decoded as UTF-8, which the Chinese file names need.
    QString File(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A template whose main text is Document, as written.
    QString WriteTemplate(const char* Name, const QByteArray& Document,
                          const std::vector<std::pair<const char*, QByteArray>>& Extra = {}) const
    {
        const QString path = File(Name);
        // minizip takes the path as bytes, so the name goes through Qt's file name encoding first.
        // The create mode starts a new archive instead of adding to one already there.
        zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        // The least a package needs for its main text to be found: the content type of
        // word/document.xml, the package relationship that points to it, and the part itself. The
        // type declared is the template one, so a file written here stands for a .dotx.
        const std::pair<const char*, QByteArray> parts[] = {
            {"[Content_Types].xml",
             "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>"},
            {"_rels/.rels",
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
             "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
            {"word/document.xml", Document},
        };
        // The fixed parts come first and Extra is added behind them. Extra cannot replace a fixed
        // part: one with the same name would become a second entry in the archive.
        std::vector<std::pair<const char*, QByteArray>> all(std::begin(parts), std::end(parts));
        all.insert(all.end(), Extra.begin(), Extra.end());
        for (const auto& [name, bytes] : all) {
            zip_fileinfo info{};
            // minizip has one entry open at a time, so each part is opened, written and closed
            // before the next begins.
            zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
            zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
            zipCloseFileInZip(zip);
        }
        // Writes the zip's central directory; until then the file cannot be read as an archive.
        zipClose(zip, nullptr);
        return path;
    }

    // Removes the directory and everything in it when the fixture is destroyed, after the test
    // body and its documents are gone.
    QTemporaryDir dir;
};

// Every shape a template gives its bookmarks takes its text: over several runs (the first
// takes it, the rest go), empty (a run is added), a legacy form field inside a bookmark of its
// name (its result, once), a table cell with a line break; one left alone keeps its text; the
// saved file is a document whose other parts are the template's bytes, and reads back.
TEST_F(WordDocumentTest, BookmarksAndFieldsTakeTheirTextsAndTheRestStays)
{
    TWordDocument doc;
    doc.Open(File("票据模板.dotx"));
    // List equality includes the order, so this fixes the sequence of the names as well as the
    // names. Text1 is listed once although both a bookmark and a form field carry it.
    EXPECT_EQ(doc.Bookmarks(), (QStringList{QStringLiteral("bmDate"), QStringLiteral("bmEmpty"), QStringLiteral("Text1"),
                                            QStringLiteral("bmCodes"), QStringLiteral("bmKeep")}));
    EXPECT_TRUE(doc.SetText(QStringLiteral("bmDate"), QStringLiteral("2024年1月2日")));
    // Holds the characters that are markup in XML. They must be escaped on the way out, and the
    // read-back below expects the same characters again, not their entities.
    EXPECT_TRUE(doc.SetText(QStringLiteral("bmEmpty"), QStringLiteral("<A&B> \"1\"")));
    EXPECT_TRUE(doc.SetText(QStringLiteral("Text1"), QStringLiteral("东江银行")));
    EXPECT_TRUE(doc.SetText(QStringLiteral("bmCodes"), QStringLiteral("240001.IB\r\n240205.IB")));
    EXPECT_FALSE(doc.SetText(QStringLiteral("bmNone"), QStringLiteral("x")));
    doc.SaveAs(File("票据.docx"));

    const std::map<QString, QByteArray> before = ReadZip(File("票据模板.dotx"));
    const std::map<QString, QByteArray> after = ReadZip(File("票据.docx"));
    // The save neither drops a part nor adds one.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at(QStringLiteral("word/styles.xml")), before.at(QStringLiteral("word/styles.xml")));
    EXPECT_TRUE(after.at(QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
    EXPECT_FALSE(after.at(QStringLiteral("[Content_Types].xml")).contains("template.main+xml"));
    const QByteArray main = after.at(QStringLiteral("word/document.xml"));
    // The reader's atEnd() also turns true on an error, so the loop ends on malformed XML too, and
    // hasError() afterwards tells the two cases apart.
    QXmlStreamReader xml(main);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(main.contains(" FORMTEXT ")) << "the field itself stays";
    EXPECT_TRUE(main.contains("<w:b/>")) << "the run keeps its format";

    TWordDocument back;
    back.Open(File("票据.docx"));
    const QList<TWordBlock> blocks = back.Blocks();
    ASSERT_EQ(blocks.size(), 5);
    // The unfilled template reads "日期：[日期]占位止" here. The bookmark covers "[日期]占位", so only that
    // gives way to the date, while the text on either side stays.
    EXPECT_EQ(blocks[0].Text, QStringLiteral("日期：2024年1月2日止"));
    EXPECT_EQ(blocks[1].Text, QStringLiteral("编号：<A&B> \"1\""));
    EXPECT_EQ(blocks[2].Text, QStringLiteral("对手：东江银行"));
    ASSERT_TRUE(blocks[3].IsTable);
    // The cell was set with "\r\n" between the codes and reads back with a single "\n": the pair
    // makes one line break, not two.
    EXPECT_EQ(blocks[3].Rows, (QList<QStringList>{{QStringLiteral("代码"), QStringLiteral("240001.IB\n240205.IB")}}));
    EXPECT_EQ(blocks[4].Text, QStringLiteral("原文"));
    EXPECT_EQ(back.Bookmarks(), doc.Bookmarks()) << "the bookmarks stay for the next fill";
}

// A missing file, a file that is no zip and a zip without a main text are refused with a
// reason; a failed save leaves the document that was there.
TEST_F(WordDocumentTest, WhatIsNoDocumentIsRefusedAndNothingIsLost)
{
    TWordDocument doc;
    EXPECT_THROW(doc.Open(File("无此文件.dotx")), KwError);
    QFile text(File("text.docx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    // Closing flushes the bytes to disk, so that Open meets the complete file and not an empty
    // one.
    text.close();
    EXPECT_THROW(doc.Open(File("text.docx")), KwError);
    // Both opens above failed, so the object holds no document, and a save must throw instead of
    // writing an empty file.
    EXPECT_THROW(doc.SaveAs(File("out.docx")), KwError) << "nothing open";

    doc.Open(File("票据模板.dotx"));
    doc.SetText(QStringLiteral("bmKeep"), QStringLiteral("新"));
    // The folder does not exist, so the target cannot be created. The same object then saves to a
    // usable path without being opened again, which shows that the failed save did not cost it its
    // document.
    EXPECT_THROW(doc.SaveAs(dir.filePath(QStringLiteral("无此目录/out.docx"))), KwError);
    doc.SaveAs(File("out.docx"));
    EXPECT_TRUE(QFile::exists(File("out.docx")));
    EXPECT_FALSE(QFile::exists(File("out.docx.part")));
}

// Main texts as word processors write them: blanks and line breaks between the tags, comments,
// a bookmark start with its own end tag, single quotes, references in a bookmark's name,
// character data in its text; each bookmark is found and filled. What is no XML is refused.
TEST_F(WordDocumentTest, TheMainTextIsReadTagByTagAndWhatIsNoXmlIsRefused)
{
    // Each case's body is placed between head and tail, inside w:body. A comment before the root
    // and the blanks around the tags are thus part of every case, including those that must open.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!-- made by hand -->\r\n"
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">\r\n"
                            "  <w:body>\r\n";
    const QByteArray tail = "\r\n    <w:sectPr/>\r\n  </w:body>\r\n</w:document>\r\n";
    struct Case {
        const char* body;
        QString mark;    // empty: refused
        QString before;  // the paragraph's text as written
        QString after;   // and filled
    };
    // In the first case the blanks between the tags are no text, so the paragraph reads "[旧]"
    // alone. In the second, &#x4E2D; is 中 and &#25991; is 文, the w:t inside the comment must not
    // be read, and the CDATA section gives "a<b". The refused ones are a run closed by its
    // paragraph's end tag, an entity XML does not predefine, an attribute without quotes, a
    // comment without an end, and elements after the root has closed.
    const Case cases[] = {
        {"<w:p>\r\n  <w:bookmarkStart w:id='0' w:name='A&amp;B'></w:bookmarkStart>\r\n  <w:r><w:t>[旧]</w:t></w:r>\r\n"
         "  <w:bookmarkEnd w:id='0'/>\r\n</w:p>",
         QStringLiteral("A&B"), QStringLiteral("[旧]"), QStringLiteral("新<&>")},
        {"<w:p><w:r><w:t>号：</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"&#x4E2D;&#25991;\"/><!-- <w:t>x</w:t> -->"
         "<w:r><w:t><![CDATA[a<b]]></w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>",
         QStringLiteral("中文"), QStringLiteral("号：a<b"), QStringLiteral("号：新<&>")},
        {"<w:p><w:r><w:t>x</w:t></w:p>", QString(), QString(), QString()},
        {"<w:p><w:r><w:t>&nbsp;</w:t></w:r></w:p>", QString(), QString(), QString()},
        {"<w:p w:rsidR=00AB/>", QString(), QString(), QString()},
        {"<w:p><!-- never closed </w:p>", QString(), QString(), QString()},
        {"<w:p/></w:body></w:document><w:p/><w:body>", QString(), QString(), QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own template, case1.dotx onwards. The temporary byte
        // array behind constData() lives until the end of the full statement, long enough for the
        // call.
        const QString file = WriteTemplate(QByteArray("case" + QByteArray::number(++n) + ".dotx").constData(),
                                           head + c.body + tail);
        TWordDocument doc;
        if (c.mark.isEmpty()) {
            EXPECT_THROW(doc.Open(file), KwError) << c.body;
            continue;
        }
        ASSERT_NO_THROW(doc.Open(file)) << c.body;
        EXPECT_EQ(doc.Bookmarks(), QStringList{c.mark}) << c.body;
        // value(0) gives a default block when the list is empty, so a document read without blocks
        // fails the comparison instead of indexing out of range.
        ASSERT_EQ(doc.Blocks().value(0).Text, c.before) << c.body;
        EXPECT_TRUE(doc.SetText(c.mark, QStringLiteral("新<&>")));
        // Both accepted cases save under this one name, so the second save has to replace the file
        // left by the first.
        doc.SaveAs(File("filled.docx"));
        TWordDocument back;
        back.Open(File("filled.docx"));
        EXPECT_EQ(back.Blocks().value(0).Text, c.after) << c.body;
        EXPECT_EQ(back.Bookmarks(), QStringList{c.mark});
    }
}

// Two filled documents joined: the second's main text after a page break, as its texts were set,
// the first's page settings kept once at the end, every bookmark id still unique.
TEST_F(WordDocumentTest, AppendedDocumentFollowsAPageBreak)
{
    TWordDocument first, second;
    first.Open(File("票据模板.dotx"));
    // Both come from the same template, so their bookmark ids collide until the join renumbers
    // them.
    second.Open(File("票据模板.dotx"));
    first.SetText(QStringLiteral("Text1"), QStringLiteral("东江银行"));
    // Filled before the join, because AppendDocument is to take over the second text as it stands
    // at that moment.
    second.SetText(QStringLiteral("Text1"), QStringLiteral("西岭银行"));
    first.AppendDocument(second);
    first.SaveAs(File("合并.docx"));

    const QByteArray main = ReadZip(File("合并.docx")).at(QStringLiteral("word/document.xml"));
    EXPECT_EQ(main.count("<w:sectPr"), 1);
    // indexOf gives -1 for text that is absent. A missing page break would pass this check but
    // fail the next one, so the pair proves both that the break exists and that it lies between
    // the two names.
    EXPECT_LT(main.indexOf("w:type=\"page\""), main.indexOf("西岭银行"));
    EXPECT_GT(main.indexOf("w:type=\"page\""), main.indexOf("东江银行"));
    QXmlStreamReader xml(main);
    QStringList ids;
    // Only start tags are counted, since an end tag repeats the id of its start. Five bookmarks
    // from each document make the ten expected below.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("bookmarkStart"))
            ids << xml.attributes().value(QStringLiteral("w:id")).toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(ids.size(), 10);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());

    TWordDocument back;
    back.Open(File("合并.docx"));
    QStringList texts;
    for (const TWordBlock& b : back.Blocks())
        if (!b.IsTable)
            texts << b.Text;
    // Four paragraphs from each side, with the page break between them reading as "\n". The
    // bookmarks left unfilled still show the template's placeholder in both halves.
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("日期：[日期]占位止"), QStringLiteral("编号："), QStringLiteral("对手：东江银行"),
                           QStringLiteral("原文"), QStringLiteral("\n"), QStringLiteral("日期：[日期]占位止"),
                           QStringLiteral("编号："), QStringLiteral("对手：西岭银行"), QStringLiteral("原文")}));
}

// "保存" after an edit of the print view: the paragraphs and tables the user left as they were
// keep their bytes, an edited paragraph its look and its pictures, a removed one leaves its
// picture behind; the picture's part and the page settings are saved whatever the edit.
TEST_F(WordDocumentTest, AnEditKeepsThePicturesThePageAndWhatWasNotChanged)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><w:body>";
    // The body is built from named pieces so that the cases can look for the exact bytes of a
    // paragraph or table in the saved text.
    const QByteArray title = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>成交确认书</w:t>"
                             "</w:r></w:p>";
    // rId5 leads through the relationships part to media/image1.png. The picture survives a save
    // only if this reference, the relationship and the image part all do.
    const QByteArray drawing = "<w:r><w:drawing><wp:anchor><a:graphic><a:graphicData><a:blip r:embed=\"rId5\"/>"
                               "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
    // Picture and text sit in separate runs, so the text can be changed or removed while the run
    // with the picture is kept byte for byte.
    const QByteArray stamp = "<w:p>" + drawing + "<w:r><w:t>盖章处</w:t></w:r></w:p>";
    const QByteArray table = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tr><w:tc><w:p><w:r><w:t>金额</w:t>"
                             "</w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>100</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    const QByteArray closing = "<w:p><w:r><w:t>经办人</w:t></w:r></w:p>";
    const QByteArray page = "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr>";
    const QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                            "2006/relationships\"><Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/"
                            "officeDocument/2006/relationships/image\" Target=\"media/image1.png\"/></Relationships>";
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489");
    const QString file = WriteTemplate("图章.dotx", head + title + stamp + table + closing + page + "</w:body></w:document>",
                                       {{"word/_rels/document.xml.rels", rels}, {"word/media/image1.png", png}});

    const auto paragraph = [](const char* Text) {
        TWordBlock b;
        b.Text = QString::fromUtf8(Text);
        return b;
    };
    TWordBlock grid;
    grid.IsTable = true;
    grid.Rows = {{QStringLiteral("金额"), QStringLiteral("100")}};
    // A copy, so changing its cell leaves grid at "100" for the other cases.
    TWordBlock edited = grid;
    edited.Rows[0][1] = QStringLiteral("200");
    struct Case {
        const char* what;
        QList<TWordBlock> blocks;
        QList<QByteArray> kept;    // written as they were
        QList<QByteArray> gone;    // not in the saved text
        QList<QByteArray> inside;  // in the saved text
    };
    // A joined entry such as title + stamp + table + closing also proves that the pieces still
    // follow each other with nothing in between; separate entries prove only that each is present.
    // The gone texts carry their tags where the bare words would still match: "成交确认书（副本）" begins
    // with the old title, but "<w:t>成交确认书</w:t>" no longer occurs.
    const Case cases[] = {
        {"the title edited: its centring and bold stay",
         {paragraph("成交确认书（副本）"), paragraph("盖章处"), grid, paragraph("经办人")},
         {stamp, table, closing},
         {"<w:t>成交确认书</w:t>"},
         {"<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">成交确认书（副本）"}},
        {"the picture's paragraph edited: the picture stays in it",
         {paragraph("成交确认书"), paragraph("盖章处（公章）"), grid, paragraph("经办人")},
         {title, table, closing},
         {"<w:t>盖章处</w:t>"},
         {"<w:p>" + drawing + "<w:r><w:t xml:space=\"preserve\">盖章处（公章）"}},
        {"the picture's paragraph removed: its picture stays behind",
         {paragraph("成交确认书"), grid, paragraph("经办人")},
         {title, table, closing, "<w:p>" + drawing + "</w:p>"},
         {"盖章处"},
         {}},
        {"a paragraph added at the end",
         {paragraph("成交确认书"), paragraph("盖章处"), grid, paragraph("经办人"), paragraph("复核人")},
         {title + stamp + table + closing},
         {},
         {"复核人"}},
        {"a cell edited: the table is written anew, the rest stays",
         {paragraph("成交确认书"), paragraph("盖章处"), edited, paragraph("经办人")},
         {title + stamp, closing},
         {"<w:t>100</w:t>"},
         {"200"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        TWordDocument doc;
        // Opened afresh for each case, so no edit carries over into the next.
        doc.Open(file);
        // The list is the whole document as the user left it: a paragraph missing from it counts
        // as removed, one beyond the old ones as added.
        doc.SetBlocks(c.blocks);
        const QString saved = File(QByteArray("saved" + QByteArray::number(++n) + ".docx").constData());
        doc.SaveAs(saved);
        const std::map<QString, QByteArray> parts = ReadZip(saved);
        // Stops before at(), which throws when the key is missing.
        ASSERT_TRUE(parts.count(QStringLiteral("word/media/image1.png"))) << c.what;
        EXPECT_EQ(parts.at(QStringLiteral("word/media/image1.png")), png) << c.what;
        EXPECT_EQ(parts.at(QStringLiteral("word/_rels/document.xml.rels")), rels) << c.what;
        const QByteArray main = parts.at(QStringLiteral("word/document.xml"));
        // Exactly one reference in every case: the picture is neither lost with a removed
        // paragraph nor doubled by an edited one.
        EXPECT_EQ(main.count("r:embed=\"rId5\""), 1) << c.what << ": " << main.toStdString();
        EXPECT_TRUE(main.contains(page)) << c.what;
        for (const QByteArray& k : c.kept)
            EXPECT_TRUE(main.contains(k)) << c.what << ": " << k.toStdString() << "\n" << main.toStdString();
        for (const QByteArray& g : c.gone)
            EXPECT_FALSE(main.contains(g)) << c.what << ": " << g.toStdString();
        for (const QByteArray& i : c.inside)
            EXPECT_TRUE(main.contains(i)) << c.what << ": " << i.toStdString() << "\n" << main.toStdString();
        TWordDocument back;
        back.Open(saved);
        // What reads as text: a picture left behind and the paragraph after a new table read empty.
        const auto text = [](const QList<TWordBlock>& Blocks) {
            QList<TWordBlock> out;
            for (const TWordBlock& b : Blocks)
                if (b.IsTable || !b.Text.isEmpty())
                    out << b;
            return out;
        };
        // Both sides pass the same filter. With the picture's paragraph removed, the file still
        // holds a paragraph with only the drawing; it reads empty and drops out, leaving the three
        // blocks that were set.
        const QList<TWordBlock> read = text(back.Blocks()), expected = text(c.blocks);
        ASSERT_EQ(read.size(), expected.size()) << c.what;
        for (qsizetype i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].IsTable, expected[i].IsTable) << c.what << " " << i;
            EXPECT_EQ(read[i].Text, expected[i].Text) << c.what << " " << i;
            EXPECT_EQ(read[i].Rows, expected[i].Rows) << c.what << " " << i;
        }
    }
}
}  // namespace

namespace {

// A form field too small for its text: the text goes before the field, which is taken out with
// its runs, while the paragraph's other text, a second field and its fill stay; a name that is
// no form field (a plain bookmark, none at all) is refused and changes nothing.
TEST_F(WordDocumentTest, TextGoesBeforeAFieldThatIsThenTakenOut)
{
    // Builds a form field as five runs: begin with the field's name, the instruction, the
    // separator, the shown result and the end. The name lies in the begin run, so a field can be
    // found by it without a bookmark around it.
    const auto field = [](const char* Name, const char* Shown) {
        return QByteArray("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"") + Name +
               "\"/><w:enabled/></w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space=\"preserve\"> FORMTEXT "
               "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" +
               Shown + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    const QByteArray body =
        "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body><w:p><w:r><w:t>质押券：</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"sOthers\"/>" +
        field("sOthers", "[sOthers]") +
        "<w:bookmarkEnd w:id=\"0\"/><w:r><w:t>。</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>合计：</w:t></w:r>" +
        field("sAmountAll", "[sAmountAll]") +
        "<w:bookmarkStart w:id=\"1\" w:name=\"bmPlain\"/><w:bookmarkEnd w:id=\"1\"/></w:p><w:sectPr/></w:body></w:document>";
    TWordDocument doc;
    doc.Open(WriteTemplate("成交单.dotx", body));
    // sOthers is both a bookmark and a field and appears once; sAmountAll has no bookmark start at
    // all and is listed through its field name.
    ASSERT_EQ(doc.Bookmarks(),
              (QStringList{QStringLiteral("sOthers"), QStringLiteral("sAmountAll"), QStringLiteral("bmPlain")}));
    EXPECT_TRUE(doc.SetText(QStringLiteral("sAmountAll"), QStringLiteral("1,500")));
    const QString lines = QStringLiteral("240205IB  24国债05\r\n240001IB  24国债01");
    // The insertion has to come before the deletion, because the field marks the place. Once it is
    // gone the same call returns false, as the loop below shows for sOthers.
    EXPECT_TRUE(doc.InsertBeforeField(QStringLiteral("sOthers"), lines));
    EXPECT_TRUE(doc.DeleteField(QStringLiteral("sOthers")));
    // A bookmark without a field, a name that is nowhere, and the field just deleted. Had one of
    // these calls written its "x", the paragraph texts compared below would show it.
    for (const char* none : {"bmPlain", "sNone", "sOthers"}) {
        EXPECT_FALSE(doc.InsertBeforeField(QString::fromLatin1(none), QStringLiteral("x"))) << none;
        EXPECT_FALSE(doc.DeleteField(QString::fromLatin1(none))) << none;
    }
    doc.SaveAs(File("成交单.docx"));

    TWordDocument back;
    back.Open(File("成交单.docx"));
    const QList<TWordBlock> blocks = back.Blocks();
    ASSERT_EQ(blocks.size(), 2);
    // The inserted lines stand where the field was, between the label and the full stop. The
    // double blanks survive and "\r\n" reads as one "\n".
    EXPECT_EQ(blocks[0].Text, QStringLiteral("质押券：240205IB  24国债05\n240001IB  24国债01。"));
    EXPECT_EQ(blocks[1].Text, QStringLiteral("合计：1,500"));
    const QByteArray main = ReadZip(File("成交单.docx")).at(QStringLiteral("word/document.xml"));
    EXPECT_EQ(main.count(" FORMTEXT "), 1) << "only the total's field stays";
    EXPECT_FALSE(main.contains("[sOthers]"));
    EXPECT_TRUE(back.HasBookmark(QStringLiteral("sOthers"))) << "the bookmark around it stays";
}

}  // namespace
