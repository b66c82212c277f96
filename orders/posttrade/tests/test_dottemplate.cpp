// Documents filled from a template through its companion file: each kind of mark, a mark at
// another position, the cell and table rows, overwriting, and the temporary copies.

#include "framework/ui/forms/dottemplate.h"

#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/worddocument.h"
#include "framework/ui/forms/tests/zipreader.h"
#include "orders/posttrade/tests/docxfixture.h"
#include "testing/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace orders;

namespace {

// Bookmarks bmDate (1), bmCodes (2) and bmLast (3), table 1 of three columns, shape "Logo".
const char* const kBody =
    "<w:p><w:r><w:t>日期：</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"bmDate\"/><w:r><w:t>[日期]</w:t></w:r>"
    "<w:bookmarkEnd w:id=\"0\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"bmCodes\"/><w:r><w:t>[代码]</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>代码</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>名称</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:p><w:r><w:t>数量</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"1000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>600000</w:t>"
    "</w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>浦发</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>100</w:t></w:r></w:p>"
    "</w:tc></w:tr></w:tbl>"
    "<w:p>%SHAPE%<w:r><w:t>章</w:t></w:r></w:p>"
    "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"bmLast\"/><w:r><w:t>[末]</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p>";

// Renders a document's blocks as one string, so that a test can check a text together with its
// place. A paragraph is a line of its own; a table is one line in braces, its rows parted by "/"
// and its cells by "|". The table in kBody reads "{代码|名称|数量/600000|浦发|100}". So "/600036||}"
// matches a last row whose second and third cells are empty, and "\nsolo\n" a paragraph holding
// nothing else. The separators are not escaped, so test data has to avoid them.
QString Flat(const QList<TWordBlock>& Blocks)
{
    QStringList out;
    for (const TWordBlock& b : Blocks) {
        if (!b.IsTable) {
            out << b.Text;
            continue;
        }
        QStringList rows;
        for (const QStringList& r : b.Rows)
            rows << r.join(QLatin1Char('|'));
        out << QLatin1Char('{') + rows.join(QLatin1Char('/')) + QLatin1Char('}');
    }
    return out.join(QLatin1Char('\n'));
}

// gtest builds a new fixture for each test, with one folder for the template, the picture and the
// output and another as program folder, so a file left by one test cannot satisfy a check in the
// next. Files named through File() land in dir, while the working copies go to TMP/ below home,
// which is why Temporary() can be expected empty after a fill.
class DotTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shape gets the numbers 100 and 50, its place in points; the picture test builds on
        // them when it expects 99 and 49. The marker has to be replaced before the template is
        // written, or its literal text would stay in the paragraph and no shape named "Logo" would
        // be found.
        QString body = QString::fromUtf8(kBody);
        body.replace(QStringLiteral("%SHAPE%"), docx_fixture::Shape(QStringLiteral("Logo"), 7, 100, 50));
        ASSERT_TRUE(docx_fixture::WriteTemplate(File("票据.dotx"), body));
        QImage seal(8, 4, QImage::Format_RGB32);
        seal.fill(Qt::red);
        ASSERT_TRUE(seal.save(File("seal.png")));
    }
    QString File(const char* Name) const { return dir.filePath(QString::fromUtf8(Name)); }
    // Writes the text under one fixed name, so a second call in the same test replaces the first
    // file. The check is an EXPECT because the ASSERT macros of gtest work only in functions that
    // return void. The QFile closes itself when the function ends, so the bytes are written before
    // the caller uses the path.
    QString Companion(const QByteArray& Text) const
    {
        QFile f(File("票据.dotcfg"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
        return f.fileName();
    }
    // One row of the fields given.
    std::unique_ptr<TKwDataSet> Row(const std::map<QString, QString>& Values) const
    {
        // The order matters: the fields are defined first, then the dataset is created, and only
        // then is a row appended, filled and posted. A std::map runs in key order, so the fields
        // stand in the order of their names, not in the order the caller listed them.
        auto ds = std::make_unique<TKwDataSet>();
        for (const auto& [name, value] : Values)
            ds->AddField(name, kwfield::ftString, 200);
        ds->CreateDataSet();
        ds->Append();
        for (const auto& [name, value] : Values)
            ds->FieldByName(name).SetValue(value);
        ds->Post();
        return ds;
    }
    // Returns names rather than a count, so that a failing check can print which copy stayed. QDir
    // lists nothing for a folder that does not exist, so the result is also empty when TMP/ was
    // not made.
    QStringList Temporary() const { return QDir(home.file(QStringLiteral("TMP"))).entryList(QDir::Files); }

    testing_support::ScopedProgramDir home;
    QTemporaryDir dir;
};

// The companion file: sections in file order, kinds trimmed, an unknown kind none, an item
// missing any of its parts none, and the older "bookmark=field" lines.
TEST_F(DotTemplate, TheCompanionFileGivesTheItemsInItsOrder)
{
    // Two ways of having no value are prepared: vc_empty is a field with a null string, while
    // no_field, used in the text below, is not in the row at all.
    const std::unique_ptr<TKwDataSet> row = Row({{QStringLiteral("l_date"), QStringLiteral("2024-01-02")},
                                                 {QStringLiteral("vc_code"), QStringLiteral("A^B")},
                                                 {QStringLiteral("vc_empty"), QString()}});
    // One old-style line and five sections, [vc_code] being there twice, give five items. The old
    // line names neither index nor kind and comes out with 0 and ditText. The index plays no part
    // in the order: bmCodes with 2 stands before bmDate with 1 and stays there.
    const TDotItemArray items = ReadDotItems(QString::fromUtf8("bmOld=l_date\r\n"
                                                               "[vc_code]\r\nname=bmCodes\r\nindex=2\r\ndit= ditCellRow \r\n"
                                                               "[l_date]\r\nname=bmDate\r\nindex=1\r\ndit=ditText\r\n"
                                                               "[vc_empty]\r\nname=bmLast\r\nindex=3\r\ndit=ditText\r\n"
                                                               "[no_field]\r\nname=bmLast\r\nindex=3\r\ndit=ditText\r\n"
                                                               "[vc_code]\r\n"),
                                             *row);
    struct Expect {
        const char* name;
        int index;
        TDotItemKind kind;
        const char* value;
    };
    // A section that gives no usable item still takes a place in the array, as a blank item with
    // an empty name, index -1 and ditNone.
    const Expect expect[] = {{"bmOld", 0, ditText, "2024-01-02"},
                             {"bmCodes", 2, ditCellRow, "A^B"},
                             {"bmDate", 1, ditText, "2024-01-02"},
                             {"", -1, ditNone, ""},
                             {"", -1, ditNone, ""}};
    // This has to stop the test, because the loop runs to the size of items and would read past
    // the end of expect if there were more of them.
    ASSERT_EQ(items.size(), int(std::size(expect)));
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Name, QString::fromUtf8(expect[i].name)) << i;
        EXPECT_EQ(items[i].Index, expect[i].index) << i;
        EXPECT_EQ(items[i].Kind, expect[i].kind) << i;
        EXPECT_EQ(items[i].Value, QString::fromUtf8(expect[i].value)) << i;
    }
    // Blanks around a kind are dropped, but the case of its letters counts: "ditTableRow " is
    // known, "DitText" is not.
    EXPECT_EQ(DotItemKind(QStringLiteral("ditShape")), ditShape);
    EXPECT_EQ(DotItemKind(QStringLiteral("ditTableRow ")), ditTableRow);
    EXPECT_EQ(DotItemKind(QStringLiteral("DitText")), ditNone);
}

// Each kind of mark filled, and a mark that is not where the item says stops the fill with
// nothing written; the document is read back, and no temporary copy stays.
TEST_F(DotTemplate, EachKindFillsItsMarkAndAMissingMarkWritesNothing)
{
    struct Case {
        const char* what;
        TDotItemArray items;
        const char* message;  // expected Message
        QStringList shown;    // texts the saved document shows
    };
    const QString png = File("seal.png");
    // A cell-row value is split at "^" and a table-row value at "~". "a^^b" gives three rows of
    // one cell, "{a//b}"; "600036~招行~200~多余" has four pieces for three cells and loses the fourth.
    // For a table the name repeats the number, "1" with index 1. The bookmark bmCodes stands
    // before the template's table, so splitting "a^b" there puts a new table in front and the
    // template's own becomes number 2. "x|y" can only come from that one, since the new table is
    // one cell wide.
    const Case cases[] = {
        {"text",
         {{QStringLiteral("bmDate"), 1, ditText, QStringLiteral("2024年1月2日")}},
         "文件已经生成",
         {QStringLiteral("日期：2024年1月2日")}},
        {"cell rows keep an empty piece",
         {{QStringLiteral("bmCodes"), 2, ditCellRow, QStringLiteral("a^^b")}},
         "文件已经生成",
         {QStringLiteral("{a//b}")}},
        {"one cell piece is a text",
         {{QStringLiteral("bmCodes"), 2, ditCellRow, QStringLiteral("solo")}},
         "文件已经生成",
         {QStringLiteral("\nsolo\n")}},
        {"a table row fills as many cells as it has",
         {{QStringLiteral("1"), 1, ditTableRow, QStringLiteral("600036~招行~200~多余")}},
         "文件已经生成",
         {QStringLiteral("600000|浦发|100/600036|招行|200}")}},
        {"a short table row leaves the last cells empty",
         {{QStringLiteral("1"), 1, ditTableRow, QStringLiteral("600036")}},
         "文件已经生成",
         {QStringLiteral("/600036||}")}},
        {"the table cell rows made is there for a later table row",
         {{QStringLiteral("bmCodes"), 2, ditCellRow, QStringLiteral("a^b")},
          {QStringLiteral("2"), 2, ditTableRow, QStringLiteral("x~y")}},
         "文件已经生成",
         {QStringLiteral("x|y")}},
        {"a picture over the shape", {{QStringLiteral("Logo"), 1, ditShape, png}}, "文件已经生成", {QStringLiteral("章")}},
        {"a bookmark at another position",
         {{QStringLiteral("bmDate"), 2, ditText, QStringLiteral("x")}},
         "[bmDate|2]标签不存在!",
         {}},
        {"a cell-row bookmark that is not there",
         {{QStringLiteral("bmNone"), 1, ditCellRow, QStringLiteral("x^y")}},
         "[bmNone|1]标签不存在!",
         {}},
        {"a table that is not there", {{QStringLiteral("2"), 2, ditTableRow, QStringLiteral("x")}}, "[2|2]标签不存在!", {}},
        {"a table named other than its number",
         {{QStringLiteral("T1"), 1, ditTableRow, QStringLiteral("x")}},
         "[T1|1]标签不存在!",
         {}},
        {"a shape at another position", {{QStringLiteral("Logo"), 2, ditShape, png}}, "[Logo|2]标签不存在!", {}},
        {"the stop comes after a good item",
         {{QStringLiteral("bmDate"), 1, ditText, QStringLiteral("x")},
          {QStringLiteral("bmLast"), 1, ditText, QStringLiteral("y")}},
         "[bmLast|1]标签不存在!",
         {}},
    };
    for (const Case& c : cases) {
        const QString out = File("out/票据1.docx");
        // The cases share one output path, so the file of the case before must go, or a refused
        // fill would seem to have written something.
        QFile::remove(out);
        QString message;
        const bool ok = FillDotTemplate(File("票据.dotx"), out, c.items, message, true);
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.what;
        // The message and the result have to agree, and the file must exist exactly when both
        // report success. For "the stop comes after a good item" this shows that the filled bmDate
        // is not written either.
        EXPECT_EQ(ok, message == QStringLiteral("文件已经生成")) << c.what;
        EXPECT_EQ(QFile::exists(out), ok) << c.what;
        EXPECT_TRUE(Temporary().isEmpty()) << c.what << ": " << Temporary().join(QLatin1Char(',')).toStdString();
        if (!ok)
            continue;
        TWordDocument back;
        back.Open(out);
        const QString text = Flat(back.Blocks());
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.what << ": " << s.toStdString() << "\n" << text.toStdString();
        // Filling puts the new text in but keeps the bookmarks, so all three are still listed,
        // also after bmCodes was turned into a table.
        EXPECT_EQ(back.Bookmarks().size(), 3) << c.what;
    }
}

// The picture is a part of the document, anchored 1 pt left of and above the shape, allowed to
// overlap; cell paddings of a filled row are 0 and it keeps the last row's formats.
TEST_F(DotTemplate, PicturesAndRowsAreWrittenAsAWordProcessorReadsThem)
{
    QString message;
    const QString out = File("票据.docx");
    ASSERT_TRUE(FillDotTemplate(File("票据.dotx"), out,
                                {{QStringLiteral("Logo"), 1, ditShape, File("seal.png")},
                                 {QStringLiteral("1"), 1, ditTableRow, QStringLiteral("600036~招行")}},
                                message, true))
        << message.toStdString();
    TWordDocument doc;
    doc.Open(out);
    // The picture is added beside the shape and does not replace it; it takes the name of its
    // file.
    EXPECT_EQ(doc.Shapes(), (QStringList{QStringLiteral("Logo"), QStringLiteral("seal.png")}));
    const std::map<QString, QByteArray> parts = ReadZip(out);
    // std::map::at throws for a missing key, so the part is asserted first. Inside the package the
    // picture gets a new name, and the target in the relationships is relative to word/, so
    // "media/tarnpic1.png" there means this part.
    ASSERT_TRUE(parts.count(QStringLiteral("word/media/tarnpic1.png")));
    EXPECT_TRUE(parts.at(QStringLiteral("word/_rels/document.xml.rels")).contains("Target=\"media/tarnpic1.png\""));
    EXPECT_TRUE(parts.at(QStringLiteral("[Content_Types].xml")).contains("Extension=\"png\""));
    const QByteArray main = parts.at(QStringLiteral("word/document.xml"));
    // Offsets are in EMU, 12700 to a point. The shape stands at 100 and 50 points, so (100 - 1) *
    // 12700 = 1257300 and (50 - 1) * 12700 = 622300.
    EXPECT_TRUE(main.contains("<wp:posOffset>1257300</wp:posOffset>")) << "99 pt";
    EXPECT_TRUE(main.contains("<wp:posOffset>622300</wp:posOffset>")) << "49 pt";
    EXPECT_EQ(main.count("allowOverlap=\"1\""), 2);
    // The width of 1000 is copied from the first cell of the template's last row; the paddings
    // follow it inside the same cell properties.
    EXPECT_TRUE(main.contains("<w:tcW w:w=\"1000\" w:type=\"dxa\"/><w:tcMar><w:left w:w=\"0\" w:type=\"dxa\"/>"
                              "<w:right w:w=\"0\" w:type=\"dxa\"/></w:tcMar>"));
    EXPECT_TRUE(main.contains("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">600036</w:t></w:r>"))
        << "the new row keeps the last row's formats";
    // The counterpart of the check above: the old last row directly followed by a new one whose
    // cell properties end after the width, which would be a plain copy without paddings.
    EXPECT_FALSE(main.contains("600000</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>浦发</w:t></w:r></w:p></w:tc><w:tc>"
                               "<w:p><w:r><w:t>100</w:t></w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:tcW w:w=\"1000\" "
                               "w:type=\"dxa\"/></w:tcPr>"))
        << "the filled cells take padding 0";
}

// Overwriting on and off, an empty item list, a missing template and companion file, and the
// ".dotx" found for a ".dot" name; the companion's fill goes through the dataset's row.
TEST_F(DotTemplate, OverwriteEmptyItemsAndMissingFiles)
{
    const QString out = File("票据.docx");
    QString message;
    // Only "票据.dotx" exists here. Overwriting is off, which does not matter yet because the output
    // is not there; this call creates the file that the next one must refuse to replace.
    ASSERT_TRUE(FillDotTemplate(File("票据.dot"), out, {}, message, false)) << message.toStdString();
    TWordDocument plain, source;
    plain.Open(out);
    source.Open(File("票据.dotx"));
    EXPECT_EQ(Flat(plain.Blocks()), Flat(source.Blocks())) << "an empty list leaves the template's text";

    // The same output with overwriting still off: the fill is refused although the item itself is
    // valid, and the message carries the full path of the output.
    EXPECT_FALSE(FillDotTemplate(File("票据.dotx"), out, {{QStringLiteral("bmDate"), 1, ditText, QStringLiteral("新")}},
                                 message, false));
    EXPECT_EQ(message, QStringLiteral("传真文件(") + out + QStringLiteral(")已经存在!"));
    plain.Open(out);
    EXPECT_FALSE(Flat(plain.Blocks()).contains(QStringLiteral("新"))) << "left alone";

    const std::unique_ptr<TKwDataSet> row = Row({{QStringLiteral("l_date"), QStringLiteral("新")}});
    const QString companion = Companion("[l_date]\r\nname=bmDate\r\nindex=1\r\ndit=ditText\r\n");
    // This time overwriting is on, so the file from the first call is replaced. The companion file
    // ties the field l_date to bmDate, and the value comes from the row.
    ASSERT_TRUE(FillDotTemplateFromDataSet(File("票据.dotx"), companion, out, message, true, *row)) << message.toStdString();
    plain.Open(out);
    EXPECT_TRUE(Flat(plain.Blocks()).contains(QStringLiteral("日期：新"))) << "replaced";
    EXPECT_EQ(row->FieldByName(QStringLiteral("l_date")).AsString(), QStringLiteral("新")) << "the row stays readable";
    EXPECT_TRUE(Temporary().isEmpty());

    // The message names the template as it was asked for, with ".dot", not the ".dotx" that was
    // tried as well.
    EXPECT_FALSE(FillDotTemplate(File("无.dot"), out, {}, message, true));
    EXPECT_EQ(message, QStringLiteral("模版文件(") + File("无.dot") + QStringLiteral(")不存在!"));
    // A missing companion file is reported through the message and a false result, with no
    // exception reaching the caller. Only the start of the text is compared, as the rest is the
    // text of the exception.
    EXPECT_FALSE(FillDotTemplateFromDataSet(File("票据.dotx"), File("无.dotcfg"), out, message, true, *row));
    EXPECT_TRUE(message.startsWith(QStringLiteral("文件生成异常Exception.Msg="))) << message.toStdString();

    // The output's folder is made.
    ASSERT_TRUE(FillDotTemplate(File("票据.dotx"), File("新目录/下级/票据.docx"), {}, message, true));
    EXPECT_TRUE(QFile::exists(File("新目录/下级/票据.docx")));
}

}  // namespace

namespace {

// The working copy in TMP/: the source's bytes whatever their size, named by the moment and the
// source's name; a source that cannot be read gives no copy and leaves nothing behind.
TEST_F(DotTemplate, AWorkingCopyHoldsTheSourceBytesUnderItsTimedName)
{
    // The odd 7 bytes make the size, 204807, no multiple of a power-of-two buffer, so a short last
    // piece has to be copied too.
    QByteArray large(200 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes. As 251 is prime and divides no power of two, a block
    // that is lost, doubled or swapped shifts the pattern and the comparison fails.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 131) % 251);
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"an empty file", "空.dotcfg", QByteArray()},
        {"a companion file", "票据副本.dotcfg", QByteArray("[F1]\r\nname=bm1\r\nindex=1\r\ndit=ditText\r\n")},
        {"a file larger than one read", "大.dotx", large},
    };
    // Eight digits, six digits and three digits, then the fixed word and the source's name, as in
    // "20240102_093015_123_DotToWord_空.dotcfg". The last group catches the name for the comparison
    // below.
    const QRegularExpression timed(QStringLiteral("^\\d{8}_\\d{6}_\\d{3}_DotToWord_(.+)$"));
    for (const auto& c : cases) {
        QFile source(File(c.name));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly)) << c.what;
        source.write(c.bytes);
        source.close();
        const QString copy = CopyToDotTemp(File(c.name));
        ASSERT_FALSE(copy.isEmpty()) << c.what;
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(home.file(QStringLiteral("TMP"))).absoluteFilePath()) << c.what;
        const QRegularExpressionMatch m = timed.match(QFileInfo(copy).fileName());
        EXPECT_TRUE(m.hasMatch()) << c.what << ": " << copy.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromUtf8(c.name)) << c.what;
        QFile back(copy);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << c.what;
        // Compared inside EXPECT_TRUE, so that a failure does not print some 200 KB of bytes.
        EXPECT_TRUE(back.readAll() == c.bytes) << c.what;
        back.close();
        // The caller owns the copy. The test removes each one, or the check for an empty TMP/ at
        // the end would fail.
        QFile::remove(copy);
    }
    // From another file system the kernel does not copy between them: the bytes go through a buffer.
    QTemporaryDir other(QStringLiteral("/dev/shm/tarn-dot-XXXXXX"));
    // Where /dev/shm cannot be used the folder is not valid, and this part is skipped instead of
    // failing.
    if (other.isValid()) {
        QFile source(other.filePath(QStringLiteral("远.dotx")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(large);
        source.close();
        const QString copy = CopyToDotTemp(source.fileName());
        ASSERT_FALSE(copy.isEmpty());
        QFile back(copy);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_TRUE(back.readAll() == large) << "from another file system";
        back.close();
        QFile::remove(copy);
    }
    // Failure is reported by an empty path, both for a source that does not exist and for a
    // folder.
    EXPECT_TRUE(CopyToDotTemp(File("无.dotcfg")).isEmpty());
    EXPECT_TRUE(CopyToDotTemp(dir.path()).isEmpty()) << "a folder is not copied";
    EXPECT_TRUE(Temporary().isEmpty()) << Temporary().join(QLatin1Char(',')).toStdString();
}

}  // namespace
