/*
 * Joins the SAX parser and its tree handler: parsed events and hand-added nodes fill the same
 * document, and handBuilt_ marks one that AddElement() began, so that GetXML() ends it just once.
 */
#include "framework/data/layer/ovsxmlparser.h"

TOvsXMLParser::TOvsXMLParser() : parser_(&handler_) { }

void TOvsXMLParser::ParseXML(const QByteArray& text)
{
    handBuilt_ = false;
    parser_.ParseText(text);
}

TXMLElement* TOvsXMLParser::AddElement(TXMLElement* parent, const QByteArray& name, NodeKind kind,
                                       const TNameValueList& attributes, const QByteArray& text)
{
    // With a parsed tree present, the node joins that tree and no new document begins.
    if (!handler_.Document()) {
        handler_.StartDocument();
        handBuilt_ = true;
    }
    TXMLElement* e = (parent ? parent : handler_.Document())->AppendChild(kind, name);
    for (const auto& [n, v] : attributes.Items())
        e->Attributes.Append(n, v);
    e->Text = text;
    return e;
}

QByteArray TOvsXMLParser::GetXML()
{
    if (handBuilt_) {
        handler_.EndDocument();
        handBuilt_ = false;
    }
    QByteArray out;
    if (handler_.Document())
        handler_.Document()->WriteTo(out);
    return out;
}
