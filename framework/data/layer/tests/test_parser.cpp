// The SAX reader: the events a document gives, and the errors malformed input raises.
#include "framework/data/layer/parser.h"

#include "testing/testing.h"

#include <gtest/gtest.h>

namespace {

// Writes each event as one short line so a whole parse compares as one text.
class Recorder : public TSAXHandlerBase {
public:
    // Grows across parses, since StartDocument does not clear it; a test that reuses a recorder
    // has to clear it first. Raw bytes let GBK text through without conversion.
    QByteArray log;
    void StartDocument() override { log += "start|"; }
    void EndDocument() override { log += "end|"; }
    void StartElement(const QByteArray& name, const ISAXAttributeList& a) override
    {
        log += "<" + name;
        for (int i = 0; i < a.GetLength(); ++i)
            log += " " + a.GetName(i) + "=" + a.GetValue(i);
        log += ">|";
    }
    void EndElement(const QByteArray& name) override { log += "</" + name + ">|"; }
    // Each call gets its own brackets, so the log shows where the parser cut the text: an entity
    // between b and c gives three pieces, not one.
    void Characters(const QByteArray& text) override { log += "[" + text + "]|"; }
    void Comment(const QByteArray& text) override { log += "!" + text + "|"; }
    void ProcessingInstruction(const QByteArray& t, const QByteArray& d) override { log += "?" + t + "," + d + "|"; }
    void DoctypeDecl(const QByteArray& n, const QByteArray& p, const QByteArray& s) override
    {
        log += "doctype " + n + "," + p + "," + s + "|";
    }
    void NotationDecl(const QByteArray& n, const QByteArray& p, const QByteArray& s) override
    {
        log += "notation " + n + "," + p + "," + s + "|";
    }
    void UnparsedEntityDecl(const QByteArray& n, const QByteArray&, const QByteArray& s, const QByteArray& nd) override
    {
        log += "unparsed " + n + "," + s + "," + nd + "|";
    }
    void Warning(const ESAXParseException& e) override { log += "warning " + e.message().toUtf8() + "|"; }
};

struct EventCase {
    const char* name;
    const char* xml;
    const char* events;
};

// An empty tag yields both a start and an end event. Attribute and entity names ignore case: K
// replaces the value of k but keeps the first spelling and place. A character reference is cut to
// one byte, so 321 gives 321 - 256 = 65, the letter A. A malformed reference produces no event,
// while an unknown entity produces an empty text. The replacement text of an internal entity is
// delivered as it stands, so the & in v&w is not read as a reference.
const EventCase eventCases[] = {
    {"quoted attributes and empty tag", "<a x=\"1\" y='2'/>", "start|<a x=1 y=2>|</a>|end|"},
    {"blanks around equals", "<a x = \"1\" y= '2' />", "start|<a x=1 y=2>|</a>|end|"},
    {"empty value dropped, repeated name keeps later", "<a e=\"\" k=\"1\" K=\"2\"></a>", "start|<a k=2>|</a>|end|"},
    {"entity splits text", "<a>b&amp;c</a>", "start|<a>|[b]|[&]|[c]|</a>|end|"},
    {"predefined entities, any case", "<a>&lt;&GT;&quot;&apos;</a>", "start|<a>|[<]|[>]|[\"]|[']|</a>|end|"},
    {"character references", "<a>&#65;&#x42;&#x4a;&#321;</a>", "start|<a>|[A]|[B]|[J]|[A]|</a>|end|"},
    {"bad character reference dropped", "<a>&#zz;&#;x</a>", "start|<a>|[x]|</a>|end|"},
    {"unknown entity gives empty text", "<a>&nope;</a>", "start|<a>|[]|</a>|end|"},
    {"cdata is delivered raw", "<a><![CDATA[<b>&amp;]]></a>", "start|<a>|[<b>&amp;]|</a>|end|"},
    {"comment", "<a><!-- hi -- there --></a>", "start|<a>|! hi -- there |</a>|end|"},
    {"processing instruction", "<?xml version=\"1.0\"?><a/>", "start|?xml,version=\"1.0\"|<a>|</a>|end|"},
    {"processing instruction without data", "<?go?><a/>", "start|?go,|<a>|</a>|end|"},
    {"attribute values keep entity text", "<a v=\"x&amp;y\"/>", "start|<a v=x&amp;y>|</a>|end|"},
    {"lone slash closes tag", "<a x=\"1\" / >", "start|<a x=1>|</a>|end|"},
    {"gbk text passes through", "<a n=\"\xd6\xd0\">\xce\xc4</a>", "start|<a n=\xd6\xd0>|[\xce\xc4]|</a>|end|"},
    {"doctype with system id", "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "start|doctype a,,a.dtd|<a>|</a>|end|"},
    {"doctype with public id", "<!DOCTYPE a PUBLIC \"p\" \"s\"><a/>", "start|doctype a,p,s|<a>|</a>|end|"},
    {"internal entity and skipped declarations", "<!DOCTYPE a [ <!ELEMENT a (#PCDATA)> <!ENTITY e \"v&w\"> ]><a>&e;</a>",
     "start|doctype a,,|<a>|[v&w]|</a>|end|"},
    {"entity declared twice keeps later", "<!DOCTYPE a [<!ENTITY E 'one'><!ENTITY e 'two'>]><a>&E;</a>",
     "start|doctype a,,|<a>|[two]|</a>|end|"},
    {"notation and unparsed entity",
     "<!DOCTYPE a [<!NOTATION gif SYSTEM \"g\"><!ENTITY pic SYSTEM \"p.gif\" NDATA gif>]><a/>",
     "start|doctype a,,|notation gif,,g|unparsed pic,p.gif,gif|<a>|</a>|end|"},
    {"external entity is refused, never read", "<!DOCTYPE a [<!ENTITY x SYSTEM \"/etc/passwd\">]><a>&x;</a>",
     "start|doctype a,,|warning External entity refused - x|<a>|[]|</a>|end|"},
    {"text outside elements", "x<a/>", "start|[x]|<a>|</a>|end|"},
};

class SaxEvents : public ::testing::TestWithParam<EventCase> { };

TEST_P(SaxEvents, Events)
{
    Recorder r;
    // The third argument, the entity resolver, is null. That is why the external entity in the
    // table is refused with a warning at its declaration and expands to empty text.
    TSAXStreamParser p(&r, &r, nullptr, &r);
    p.ParseText(GetParam().xml);
    EXPECT_EQ(r.log, QByteArray(GetParam().events));
}

INSTANTIATE_TEST_SUITE_P(Table, SaxEvents, ::testing::ValuesIn(eventCases), testing_support::ByName());

struct ErrorCase {
    const char* xml;
    const char* message;
};

// Closing tags must match in case, unlike attribute and entity names. Unclosed elements are listed
// from the innermost outwards: b, then a. The end-of-file messages name the construct being read,
// so an unfinished ENTITY reports the entity and not the DTD around it. The tag message also
// covers malformed tags that do have a closing bracket: an empty one, an attribute without a
// value, and a > inside a quoted value.
const ErrorCase errorCases[] = {
    {"<a></b>", "Mismatched closing tag - b - should be a"},
    {"</b>", "Mismatched closing tag - b - should be absent"},
    {"<a></A>", "Mismatched closing tag - A - should be a"},
    {"<a><b>", "Missing closing tag(s) - b, a"},
    {"<a><!-- never", "End of file encountered in comment"},
    {"<a><![CDATA[x", "End of file encountered in character data"},
    {"<a x=\"1\"", "End of file encountered in tag"},
    {"<a x>", "End of file encountered in tag"},
    {"<>", "End of file encountered in tag"},
    {"<a x=\"1>\"/>", "End of file encountered in tag"},
    {"<a>&amp", "End of file encountered in entity reference"},
    {"<?pi data", "End of file encountered in processing instruction"},
    {"<?pi", "End of file encountered in processing instruction"},
    {"<!DOCTYPE a", "End of file encountered in DTD"},
    {"<!DOCTYPE a [<!ENTITY e 'v'>", "End of file encountered in DTD"},
    {"<!DOCTYPE a [<!ENTITY e 'v'", "End of file encountered in entity"},
    {"<!DOCTYPE a [<!NOTATION n", "End of file encountered in notation"},
    {"<!DOCTYPE a [ x ]><a/>", "Invalid token found - x"},
    {"<!DOCTYPE a [ ] x<a/>", "End of file encountered in DTD"},
};

class SaxErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(SaxErrors, RaisesParseException)
{
    Recorder r;
    // No error handler is passed, so the failure leaves ParseText as an exception. With a handler,
    // as in ErrorCarriesLineAndColumnAndGoesToErrorHandler, it goes to FatalError and ParseText
    // returns.
    TSAXStreamParser p(&r);
    try {
        p.ParseText(GetParam().xml);
        FAIL() << "no error for " << GetParam().xml;
    } catch (const ESAXParseException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
        EXPECT_EQ(e.code(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SaxErrors, ::testing::ValuesIn(errorCases), testing_support::ByField(&ErrorCase::message));

TEST(SaxParser, ErrorCarriesLineAndColumnAndGoesToErrorHandler)
{
    struct Collect : TSAXHandlerBase {
        int fatal = 0, line = 0;
        void FatalError(const ESAXParseException& e) override
        {
            ++fatal;
            line = e.line();
        }
    } errors;
    TSAXStreamParser p(nullptr, &errors);
    p.ParseText("<a>\n<b>\n</c>");
    EXPECT_EQ(errors.fatal, 1);
    EXPECT_EQ(errors.line, 3);
    EXPECT_EQ(p.GetLineNumber(), -1);  // no tokenizer outside a parse
}

TEST(SaxParser, ParsesAgainAfterAFailure)
{
    Recorder r;
    TSAXStreamParser p(&r);
    EXPECT_THROW(p.ParseText("<a>"), ESAXParseException);
    // The failed parse has already logged its opening events. The next parse must also start with
    // no open elements; an a left over from the first one would raise a missing closing tag at the
    // end.
    r.log.clear();
    p.ParseText("<b/>");
    EXPECT_EQ(r.log, QByteArray("start|<b>|</b>|end|"));
}

TEST(SaxParser, ResolverMaySupplyAnExternalEntity)
{
    struct Resolver : ISAXEntityResolver {
        QByteArray asked;
        // Returning true tells the parser that content has been filled in; it then stands in for
        // the entity wherever the document refers to it. The system id arrives as written in the
        // declaration.
        bool ResolveEntity(const QByteArray&, const QByteArray& systemId, QByteArray* content) override
        {
            asked = systemId;
            *content = "supplied";
            return true;
        }
    } resolver;
    Recorder r;
    TSAXStreamParser p(&r, nullptr, &resolver);
    p.ParseText("<!DOCTYPE a [<!ENTITY x SYSTEM \"x.txt\">]><a>&x;</a>");
    EXPECT_EQ(resolver.asked, QByteArray("x.txt"));
    EXPECT_EQ(r.log, QByteArray("start|<a>|[supplied]|</a>|end|"));
}

TEST(SaxParser, MissingSystemIdFileIsNoParseException)
{
    TSAXStreamParser p;
    try {
        p.ParseSystemId("/nonexistent/doc.xml");
        FAIL();
    } catch (const ESAXParseException&) {
        // Parse exceptions are caught ahead of ESAXException so that one fails the test here and
        // is not taken for the plain load error expected below.
        FAIL() << "should not be a parse exception";
    } catch (const ESAXException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot load URI - /nonexistent/doc.xml"));
    }
}

TEST(SaxParser, TokenizerReportsTagKindsAndProperties)
{
    // The constructor already reads the first token, so Kind() and the tag data are valid before
    // any call to NextToken().
    TXMLParser t("<a k=\"v\"><b/></a>");
    EXPECT_EQ(t.Kind(), xtTag);
    EXPECT_EQ(t.GetTagKind(), tkStart);
    EXPECT_EQ(t.Properties().Value("K"), QByteArray("v"));
    EXPECT_EQ(t.NextToken(), xtTag);
    // To the tokenizer an empty tag is one token with its own kind. The pair of start and end
    // events seen by handlers is made by the stream parser above it.
    EXPECT_EQ(t.GetTagKind(), tkEmpty);
    EXPECT_EQ(t.NextToken(), xtTag);
    EXPECT_EQ(t.GetTagKind(), tkEnd);
    EXPECT_EQ(t.Text(), QByteArray("a"));
    EXPECT_EQ(t.NextToken(), xtEnd);
}

}  // namespace
