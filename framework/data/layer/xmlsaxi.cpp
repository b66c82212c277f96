#include "framework/data/layer/xmlsaxi.h"

#include <QFile>

TSAXHandlerBase* DefaultHandler()
{
    static TSAXHandlerBase handler;
    return &handler;
}

void TSAXCustomParser::ParseSystemId(const QByteArray& systemId)
{
    TSAXInputSource source;
    if (!entityResolver_->ResolveEntity({}, systemId, &source.Stream)) {
        QFile file(QString::fromLocal8Bit(systemId));
        if (!file.open(QIODevice::ReadOnly))
            throw ESAXException(QStringLiteral("Cannot load URI - ") + QString::fromLocal8Bit(systemId));
        source.Stream = file.readAll();
    }
    ParseSource(source);
}

void TSAXCustomParser::ParseText(const QByteArray& text)
{
    ParseSource(TSAXInputSource(text));
}

void TSAXCustomParser::ParseSource(const TSAXInputSource& source)
{
    publicId_ = source.PublicId;
    systemId_ = source.SystemId;
    Parse(source.Stream);
}
