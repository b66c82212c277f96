#pragma once
// Byte-level reader under the XML tokenizer: one byte at a time, line and column counted.

#include "framework/data/common/kwerror.h"

#include <QByteArray>

// A quoted token without its closing quote; the tokenizer turns it into its own message.
class EParserUnfinished : public KwError {
public:
    EParserUnfinished() : KwError(QStringLiteral("Unfinished")) { }
};

class TCustomParser {
public:
    explicit TCustomParser(const QByteArray& stream);
    virtual ~TCustomParser() = default;

    char Current() const { return current_; }
    int Line() const { return line_; }
    int Column() const { return column_; }

protected:
    // Raises "%s - line %d, column %d"; the tokenizer raises its parse exception instead.
    [[noreturn]] virtual void RaiseError(const QString& message);
    // Bytes up to (not including) the first byte of stop or the end. With a context, the
    // end is an error "End of file encountered in <context>".
    QByteArray ReadUntil(const char* stop, const char* context);
    // Bytes up to the first occurrence of literal, which is consumed as well.
    QByteArray ReadUntilLiteral(const QByteArray& literal, const char* context);
    char ReadChar();
    char PeekChar() const;
    bool Match(const QByteArray& literal);
    void SkipBlanks();
    [[noreturn]] void RaiseEof(const char* context);

    QByteArray token_;

private:
    const QByteArray stream_;
    qsizetype pos_ = 0;
    char current_ = 0;
    int line_ = 1;
    int column_ = 0;
};

constexpr bool IsXmlBlank(char c)
{
    return (unsigned char)c >= 1 && (unsigned char)c <= 32;
}
