#pragma once
// Parses XML text into a simple tree, or builds one node by node and writes it out.

#include "framework/data/layer/parser.h"
#include "framework/data/layer/xmlsimpledoc.h"

class TOvsXMLParser {
public:
    TOvsXMLParser();

    // The new tree replaces any earlier one; parse errors raise ESAXParseException.
    void ParseXML(const QByteArray& text);
    TXMLElement* GetDocument() const { return handler_.Document(); }
    // A parent of none means the document node; attribute lines are copied as given.
    TXMLElement* AddElement(TXMLElement* parent, const QByteArray& name, NodeKind kind,
                            const TNameValueList& attributes = {}, const QByteArray& text = {});
    QByteArray GetXML();
    const TXMLSimpleDocHandler& Handler() const { return handler_; }

private:
    TXMLSimpleDocHandler handler_;
    TSAXStreamParser parser_;
    bool handBuilt_ = false;
};
