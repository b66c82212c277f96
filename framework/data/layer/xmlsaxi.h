#pragma once
// Event interfaces of the data layer's small XML reader, its exceptions, the input source
// and the do-nothing handler. Everything here works on GBK bytes as they came off the wire.

#include "framework/data/common/kwerror.h"

#include <QByteArray>

class TXMLParser;
class TSAXAttributeList;

class ESAXException : public KwError {
public:
    explicit ESAXException(const QString& message, int code = 0) : KwError(message), code_(code) { }
    int code() const { return code_; }

private:
    int code_;
};

class ESAXParseException : public ESAXException {
public:
    ESAXParseException(const QString& message, QByteArray publicId, QByteArray systemId, int line, int column)
        : ESAXException(message), publicId_(std::move(publicId)), systemId_(std::move(systemId)), line_(line),
          column_(column)
    {
    }
    const QByteArray& publicId() const { return publicId_; }
    const QByteArray& systemId() const { return systemId_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    QByteArray publicId_, systemId_;
    int line_, column_;
};

class ISAXLocator {
public:
    virtual ~ISAXLocator() = default;
    virtual QByteArray GetPublicId() const = 0;
    virtual QByteArray GetSystemId() const = 0;
    virtual int GetLineNumber() const = 0;
    virtual int GetColumnNumber() const = 0;
};

class ISAXAttributeList {
public:
    virtual ~ISAXAttributeList() = default;
    virtual int GetLength() const = 0;
    virtual QByteArray GetName(int i) const = 0;
    virtual QByteArray GetType(int i) const = 0;
    virtual QByteArray GetValue(int i) const = 0;
    virtual QByteArray GetTypeByName(const QByteArray& name) const = 0;
    virtual QByteArray GetValueByName(const QByteArray& name) const = 0;
};

class ISAXDocumentHandler {
public:
    virtual ~ISAXDocumentHandler() = default;
    virtual void SetDocumentLocator(ISAXLocator* locator) = 0;
    virtual void StartDocument() = 0;
    virtual void EndDocument() = 0;
    virtual void StartElement(const QByteArray& name, const ISAXAttributeList& attributes) = 0;
    virtual void EndElement(const QByteArray& name) = 0;
    virtual void Characters(const QByteArray& text) = 0;
    virtual void IgnorableWhitespace(const QByteArray& text) = 0;
    virtual void ProcessingInstruction(const QByteArray& target, const QByteArray& data) = 0;
    virtual void Comment(const QByteArray& text) = 0;
};

class ISAXDTDHandler {
public:
    virtual ~ISAXDTDHandler() = default;
    virtual void DoctypeDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId) = 0;
    virtual void NotationDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId) = 0;
    virtual void UnparsedEntityDecl(const QByteArray& name, const QByteArray& publicId, const QByteArray& systemId,
                                    const QByteArray& notation) = 0;
};

// Answers the content of an external entity, or false. The reader itself never opens a
// file a document names: only a resolver the program installs can supply one.
class ISAXEntityResolver {
public:
    virtual ~ISAXEntityResolver() = default;
    virtual bool ResolveEntity(const QByteArray& publicId, const QByteArray& systemId, QByteArray* content) = 0;
};

class ISAXErrorHandler {
public:
    virtual ~ISAXErrorHandler() = default;
    virtual void Warning(const ESAXParseException& e) = 0;
    virtual void Error(const ESAXParseException& e) = 0;
    virtual void FatalError(const ESAXParseException& e) = 0;
};

class TSAXInputSource {
public:
    explicit TSAXInputSource(QByteArray content = {}) : Stream(std::move(content)) { }
    QByteArray Stream;
    QByteArray PublicId;
    QByteArray SystemId;
};

// Defaults for all four handlers: nothing happens, except that a fatal error is raised.
class TSAXHandlerBase : public ISAXEntityResolver,
                        public ISAXDTDHandler,
                        public ISAXDocumentHandler,
                        public ISAXErrorHandler {
public:
    bool ResolveEntity(const QByteArray&, const QByteArray&, QByteArray*) override { return false; }
    void DoctypeDecl(const QByteArray&, const QByteArray&, const QByteArray&) override { }
    void NotationDecl(const QByteArray&, const QByteArray&, const QByteArray&) override { }
    void UnparsedEntityDecl(const QByteArray&, const QByteArray&, const QByteArray&, const QByteArray&) override { }
    void SetDocumentLocator(ISAXLocator*) override { }
    void StartDocument() override { }
    void EndDocument() override { }
    void StartElement(const QByteArray&, const ISAXAttributeList&) override { }
    void EndElement(const QByteArray&) override { }
    void Characters(const QByteArray&) override { }
    void IgnorableWhitespace(const QByteArray&) override { }
    void ProcessingInstruction(const QByteArray&, const QByteArray&) override { }
    void Comment(const QByteArray&) override { }
    void Warning(const ESAXParseException&) override { }
    void Error(const ESAXParseException&) override { }
    void FatalError(const ESAXParseException& e) override { throw e; }
};

// The process-wide stateless handler every parser falls back on.
TSAXHandlerBase* DefaultHandler();

class TSAXCustomParser : public ISAXLocator {
public:
    virtual ~TSAXCustomParser() = default;

    ISAXEntityResolver* GetEntityResolver() const { return entityResolver_; }
    ISAXDTDHandler* GetDTDHandler() const { return dtdHandler_; }
    ISAXDocumentHandler* GetDocumentHandler() const { return documentHandler_; }
    ISAXErrorHandler* GetErrorHandler() const { return errorHandler_; }
    // Setting none installs the default, so a parser always has all four.
    void SetEntityResolver(ISAXEntityResolver* h) { entityResolver_ = h ? h : DefaultHandler(); }
    void SetDTDHandler(ISAXDTDHandler* h) { dtdHandler_ = h ? h : DefaultHandler(); }
    void SetDocumentHandler(ISAXDocumentHandler* h) { documentHandler_ = h ? h : DefaultHandler(); }
    void SetErrorHandler(ISAXErrorHandler* h) { errorHandler_ = h ? h : DefaultHandler(); }

    virtual void Parse(const QByteArray& stream) = 0;
    // The caller names the file; a resolver may supply it instead. A missing file raises
    // "Cannot load URI - " with the name.
    virtual void ParseSystemId(const QByteArray& systemId);
    virtual void ParseText(const QByteArray& text);
    virtual void ParseSource(const TSAXInputSource& source);

    QByteArray GetPublicId() const override { return publicId_; }
    QByteArray GetSystemId() const override { return systemId_; }
    int GetLineNumber() const override { return -1; }
    int GetColumnNumber() const override { return -1; }

protected:
    ISAXEntityResolver* entityResolver_ = DefaultHandler();
    ISAXDTDHandler* dtdHandler_ = DefaultHandler();
    ISAXDocumentHandler* documentHandler_ = DefaultHandler();
    ISAXErrorHandler* errorHandler_ = DefaultHandler();
    QByteArray publicId_;
    QByteArray systemId_;
};
