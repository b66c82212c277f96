/*
 * Reads a byte buffer forward while counting lines and columns for error messages. ReadChar is the
 * one place that advances; the other readers build on it and on PeekChar, and Match can step back.
 */
#include "framework/data/layer/baseprsr.h"

#include <cstring>

TCustomParser::TCustomParser(const QByteArray& stream) : stream_(stream) { }

void TCustomParser::RaiseError(const QString& message)
{
    throw KwError(QStringLiteral("%1 - line %2, column %3").arg(message).arg(line_).arg(column_));
}

void TCustomParser::RaiseEof(const char* context)
{
    const QString message = QStringLiteral("End of file encountered in %1").arg(QLatin1String(context));
    RaiseError(message);
    throw KwError(message);  // an override that returned
}

char TCustomParser::ReadChar()
{
    if (pos_ >= stream_.size()) {
        // Zero stands for the end of input; position and counters stay put.
        current_ = 0;
        return current_;
    }
    current_ = stream_[pos_++];
    if (current_ == '\n') {
        ++line_;
        column_ = 0;
    } else {
        ++column_;
    }
    return current_;
}

char TCustomParser::PeekChar() const
{
    return pos_ < stream_.size() ? stream_[pos_] : 0;
}

QByteArray TCustomParser::ReadUntil(const char* stop, const char* context)
{
    const qsizetype start = pos_;
    while (true) {
        const char c = PeekChar();
        // Must come before strchr, which would find the terminating zero of stop and report a
        // match.
        if (c == 0) {
            if (context)
                RaiseEof(context);
            break;
        }
        if (std::strchr(stop, c))
            break;
        ReadChar();
    }
    return stream_.mid(start, pos_ - start);
}

QByteArray TCustomParser::ReadUntilLiteral(const QByteArray& literal, const char* context)
{
    QByteArray text;
    while (true) {
        if (PeekChar() == 0)
            RaiseEof(context);
        if (Match(literal))
            return text;
        text += ReadChar();
    }
}

bool TCustomParser::Match(const QByteArray& literal)
{
    // The counters are saved with the position, or a failed match would shift later error
    // positions. With "-->" as literal, "--->" fails at the first byte and matches at the second.
    const qsizetype savedPos = pos_;
    const char savedCurrent = current_;
    const int savedLine = line_, savedColumn = column_;
    for (char want : literal) {
        if (pos_ >= stream_.size() || ReadChar() != want) {
            pos_ = savedPos;
            current_ = savedCurrent;
            line_ = savedLine;
            column_ = savedColumn;
            return false;
        }
    }
    return true;
}

void TCustomParser::SkipBlanks()
{
    // The first byte that is not blank is consumed and left in current_.
    while (IsXmlBlank(ReadChar())) { }
}
