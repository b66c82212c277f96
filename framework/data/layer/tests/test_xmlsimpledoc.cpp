// The document tree: what a parse builds and the exact lines the writer gives.
#include "framework/data/layer/ovsxmlparser.h"
#include "framework/data/layer/parser.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

TNameValueList attrs(std::initializer_list<std::pair<const char*, const char*>> items)
{
    TNameValueList l;
    for (const auto& [n, v] : items)
        l.Append(n, v);
    return l;
}

TEST(XmlTreeWriter, EmptyElementIsOneLineWithEmptyValuesKept)
{
    TOvsXMLParser x;
    x.AddElement(nullptr, "DataParam", nkElement, attrs({{"DataBase", ""}, {"UserName", "u"}}));
    EXPECT_EQ(x.GetXML(), QByteArray("<DataParam DataBase=\"\" UserName=\"u\"/>\r\n"));
}

TEST(XmlTreeWriter, ElementWithTextIsThreeLines)
{
    TOvsXMLParser x;
    x.AddElement(nullptr, "Query", nkElement, {}, "select 1");
    EXPECT_EQ(x.GetXML(), QByteArray("<Query>\r\nselect 1\r\n</Query>\r\n"));
}

TEST(XmlTreeWriter, EscapesTextNamesAndValuesButNotComments)
{
    TOvsXMLParser x;
    TXMLElement* root = x.AddElement(nullptr, "r", nkElement, attrs({{"v", "a\"b<c"}}));
    x.AddElement(root, "", nkText, {}, "\"&'<>");
    x.AddElement(root, "", nkComment, {}, "<&>");
    x.AddElement(root, "pi", nkProcessingInstruction, {}, "a<b");
    EXPECT_EQ(x.GetXML(), QByteArray("<r v=\"a&quot;b&lt;c\">\r\n"
                                     "&quot;&amp;&apos;&lt;&gt;\r\n"
                                     "<!-- <&> -->\r\n"
                                     "<?pi a<b?>\r\n"
                                     "</r>\r\n"));
}

TEST(XmlTreeWriter, NestedTree)
{
    TOvsXMLParser x;
    TXMLElement* root = x.AddElement(nullptr, "ExecSQLPackage", nkElement);
    x.AddElement(root, "Query", nkElement, attrs({{"TransactionCode", "0"}}), "select * from t where a < 1");
    x.AddElement(root, "QueryParam", nkElement, attrs({{"Name", "V0"}}));
    EXPECT_EQ(x.GetXML(), QByteArray("<ExecSQLPackage>\r\n"
                                     "<Query TransactionCode=\"0\">\r\n"
                                     "select * from t where a &lt; 1\r\n"
                                     "</Query>\r\n"
                                     "<QueryParam Name=\"V0\"/>\r\n"
                                     "</ExecSQLPackage>\r\n"));
}

TEST(XmlTree, ParsedReplyHasDeclarationThenRoot)
{
    TOvsXMLParser x;
    x.ParseXML(
        "<?xml version=\"1.5\" encoding=\"GBK\" standalone=\"yes\"?>\r\n<PARAMSPKG>\r\n  <P RowCount=\"3\"/>\r\n</PARAMSPKG>");
    TXMLElement* doc = x.GetDocument();
    ASSERT_EQ(doc->ChildCount(), 2);
    EXPECT_EQ(doc->Name, QByteArray("XML Document"));
    EXPECT_EQ(doc->Child(0)->Kind, nkProcessingInstruction);
    EXPECT_EQ(doc->Child(0)->Name, QByteArray("xml"));
    EXPECT_EQ(doc->Child(1)->Name, QByteArray("PARAMSPKG"));
    ASSERT_EQ(doc->Child(1)->ChildCount(), 1);  // whitespace made no text nodes
    EXPECT_EQ(doc->Child(1)->Child(0)->Attributes.Value("rowcount"), QByteArray("3"));
    EXPECT_DOUBLE_EQ(x.Handler().Version, 1.5);
    EXPECT_EQ(x.Handler().Encoding, QByteArray("GBK"));
    EXPECT_TRUE(x.Handler().Standalone);
}

TEST(XmlTree, TextAroundEntitiesBecomesOneNodeAtEveryDepth)
{
    TOvsXMLParser x;
    x.ParseXML("<r><a>x &amp; y</a><b>1</b></r>");
    TXMLElement* a = x.GetDocument()->Child(0)->Child(0);
    ASSERT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(a->Child(0)->Text, QByteArray("x & y"));
    // and it writes back escaped
    QByteArray out;
    a->WriteTo(out);
    EXPECT_EQ(out, QByteArray("<a>\r\nx &amp; y\r\n</a>\r\n"));
}

TEST(XmlTree, ParseReplacesHandBuiltTree)
{
    TOvsXMLParser x;
    x.AddElement(nullptr, "old", nkElement);
    x.ParseXML("<new/>");
    EXPECT_EQ(x.GetXML(), QByteArray("<new/>\r\n"));
}

// The deepest tree the reader takes parses; one level more is refused with the depth named. A
// tree deeper than the stack, built by hand, is still freed.
TEST(XmlTree, NestingIsLimitedAndDeepTreesAreFreed)
{
    const size_t limit = TSAXStreamParser::kMaxElementDepth;
    TOvsXMLParser x;
    x.ParseXML(QByteArray("<a>").repeated(qsizetype(limit)) + QByteArray("</a>").repeated(qsizetype(limit)));
    EXPECT_EQ(x.GetDocument()->ChildCount(), 1);
    try {
        x.ParseXML(QByteArray("<a>").repeated(qsizetype(limit + 1)));
        FAIL();
    } catch (const ESAXParseException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Elements nested deeper than 64 levels"));
    }
    auto deep = std::make_unique<TOvsXMLParser>();
    TXMLElement* e = nullptr;
    for (int i = 0; i < 1000000; ++i)
        e = deep->AddElement(e, "a", nkElement);
    deep.reset();
}

}  // namespace
