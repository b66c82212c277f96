/*
 * Turns a filter text into a tree of nodes and judges rows by walking that tree. The parser's
 * constructor does the whole parse: the tokenizer holds one token at a time, the parse methods
 * call each other from OR down to single operands, and types are settled while nodes are built.
 * The evaluator then reads operands as byte ranges, from the row store or from a value reader, and
 * compares them by the type of the right-hand side. It writes caches and results into the nodes,
 * so a tree must outlive its use, belongs to one field list and cannot be walked by two threads at
 * once. The store's filter and search methods at the end join both halves.
 */
#include "framework/data/query/kwexprparser.h"

#include "framework/data/common/gbktext.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

inline bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// First byte of a two-byte GBK character. The second byte may have the value of an ASCII letter,
// so scans that care about letters have to step over both bytes together.
inline bool IsLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsTemporal(uint8_t t)
{
    return t == kwfield::ftDate || t == kwfield::ftTime || t == kwfield::ftDateTime || t == kwfield::ftTimeStamp;
}

// Both operands must pass this test for arithmetic to run in 64-bit integers. A numeric literal is
// typed as float, so a sum of two integer fields stays integral while an integer field plus 1 is
// computed in double.
bool IsIntegral(uint8_t t)
{
    return t == kwfield::ftSmallint || t == kwfield::ftInteger || t == kwfield::ftWord || t == kwfield::ftAutoInc ||
           t == kwfield::ftLargeint;
}

bool IsStringType(uint8_t t)
{
    return t == kwfield::ftString || t == kwfield::ftFixedChar || t == kwfield::ftWideString || t == kwfield::ftGuid;
}

// Types that cannot take part in a comparison. The list is wider than IsBlob: byte arrays and the
// two OLE types are here but not there, so for them even LIKE is refused.
bool IsLargeObject(uint8_t t)
{
    switch (t) {
    case kwfield::ftBytes:
    case kwfield::ftVarBytes:
    case kwfield::ftBlob:
    case kwfield::ftMemo:
    case kwfield::ftGraphic:
    case kwfield::ftFmtMemo:
    case kwfield::ftParadoxOle:
    case kwfield::ftDBaseOle:
    case kwfield::ftTypedBinary:
    case kwfield::ftOraBlob:
    case kwfield::ftOraClob:
        return true;
    default:
        return false;
    }
}

bool IsBlob(uint8_t t)
{
    return t == kwfield::ftBlob || t == kwfield::ftMemo || t == kwfield::ftFmtMemo || t == kwfield::ftOraBlob ||
           t == kwfield::ftOraClob || t == kwfield::ftGraphic || t == kwfield::ftTypedBinary;
}

// There is no default branch, so a new error kind needs its own text here; without one the message
// would hold only the detail.
QString ErrorText(TKwExprErrorKind kind)
{
    switch (kind) {
    case TKwExprErrorKind::Termination:
        return QStringLiteral("过滤表达式结束不正确");
    case TKwExprErrorKind::NotAggregate:
        return QStringLiteral("表达式不是聚合表达式");
    case TKwExprErrorKind::NoAggregateInFilter:
        return QStringLiteral("过滤条件中不能使用聚合");
    case TKwExprErrorKind::TypeMismatch:
        return QStringLiteral("表达式中类型不匹配");
    case TKwExprErrorKind::IncorrectExpression:
        return QStringLiteral("过滤表达式不正确");
    case TKwExprErrorKind::InvalidChar:
        return QStringLiteral("表达式中有无效字符");
    case TKwExprErrorKind::StringError:
        return QStringLiteral("字符串常量没有结束");
    case TKwExprErrorKind::InvalidKeywordUse:
        return QStringLiteral("关键字使用不正确");
    case TKwExprErrorKind::NameError:
        return QStringLiteral("字段名没有以']'结束");
    case TKwExprErrorKind::MissingLParen:
        return QStringLiteral("缺少'('");
    case TKwExprErrorKind::EmptyInList:
        return QStringLiteral("IN列表不能为空");
    case TKwExprErrorKind::MissingRParenOrComma:
        return QStringLiteral("缺少')'或','");
    case TKwExprErrorKind::MissingRParen:
        return QStringLiteral("缺少')'");
    case TKwExprErrorKind::ArithmeticNotAllowed:
        return QStringLiteral("过滤条件中不允许算术运算");
    case TKwExprErrorKind::ExpressionExpected:
        return QStringLiteral("此处应为表达式");
    case TKwExprErrorKind::BadScope:
        return QStringLiteral("表达式作用范围不正确");
    case TKwExprErrorKind::FieldNotFound:
        return QStringLiteral("字段不存在");
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Parser

TKwExprParser::TKwExprParser(const TKwFieldLookup* fields, const QString& text, int filterOptions, int parserOptions)
    : fields_(fields), src_(GbkEncode(text)), parserOptions_(parserOptions), filterOptions_(filterOptions)
{
    // Each parse method expects its first token to be loaded already and returns with the first
    // token it does not own, so one token has to be read before the descent starts.
    NextToken();
    root_ = ParseExpression();
    // The descent stops at a token it cannot use. In "A = 1 B" the comparison is complete after 1,
    // B is left over, and the text is refused here.
    if (token_ != etEnd)
        Fail(TKwExprErrorKind::Termination, GbkDecode(tokenText_));
    if (root_->ScopeKind == skAgg)
        Fail(TKwExprErrorKind::NoAggregateInFilter);
    // Only a condition may be the root: "A + 1" has a numeric type and fails, while a lone TRUE is
    // a boolean constant and passes.
    if (root_->DataType != kwfield::ftBoolean)
        Fail(TKwExprErrorKind::IncorrectExpression);
}

TKwExprParser::~TKwExprParser() = default;

// Does not return. Callers rely on that: ReadLiteral, for one, reads src_[pos_] right after its
// bounds test without an else.
void TKwExprParser::Fail(TKwExprErrorKind kind, const QString& detail) const
{
    QString msg = ErrorText(kind);
    if (!detail.isEmpty())
        msg += QStringLiteral(": ") + detail;
    throw TKwExprError(kind, msg);
}

// Bytes 1 to 32 count as blanks. Byte 0 is left in place because NextToken takes it as the end of
// the text.
void TKwExprParser::SkipBlanks()
{
    const int n = static_cast<int>(src_.size());
    for (;;) {
        while (pos_ < n && static_cast<unsigned char>(src_[pos_]) >= 1 && static_cast<unsigned char>(src_[pos_]) <= 32)
            ++pos_;
        if (pos_ + 1 < n && src_[pos_] == '/' && src_[pos_ + 1] == '*') {
            const int end = src_.indexOf("*/", pos_ + 2);
            if (end < 0)
                Fail(TKwExprErrorKind::InvalidChar, QStringLiteral("/*"));
            pos_ = end + 2;
            continue;
        }
        return;
    }
}

// Moves pos past the word and returns its bytes, or an empty array when no word starts there,
// which the IS branch of NextToken turns into an error. Dots and brackets count only after the
// first byte, so "T.Name" is one word while a leading bracket is left to NextToken.
QByteArray TKwExprParser::ReadWord(int& pos) const
{
    const int n = static_cast<int>(src_.size());
    const int start = pos;
    while (pos < n) {
        const unsigned char c = static_cast<unsigned char>(src_[pos]);
        if (IsLead(c)) {
            // A lead byte that ends the text has no partner and counts as one byte, which keeps
            // pos from passing the end.
            pos += pos + 1 < n ? 2 : 1;
        } else if (IsLetter(c) || IsDigit(c) || c == '_' || (pos > start && (c == '.' || c == '[' || c == ']'))) {
            ++pos;
        } else {
            break;
        }
    }
    return src_.mid(start, pos - start);
}

void TKwExprParser::ReadLiteral()
{
    // pos_ is just past the opening quote.
    const int n = static_cast<int>(src_.size());
    QByteArray text;
    for (;;) {
        // Reaching the end here means that no quote closed the literal.
        if (pos_ >= n)
            Fail(TKwExprErrorKind::StringError);
        const char c = src_[pos_];
        if (c != '\'') {
            text.append(c);
            ++pos_;
            continue;
        }
        // A doubled quote stands for one quote in the value. It is tested before the lone-quote
        // rule, which would otherwise see the first of the pair as a possible end.
        if (pos_ + 1 < n && src_[pos_ + 1] == '\'') {
            text.append('\'');
            pos_ += 2;
            continue;
        }
        // A lone quote ends the literal unless a bare word follows and another quote
        // comes later ('O'Brien' reads as one literal).
        bool ends = src_.indexOf('\'', pos_ + 1) < 0;
        if (!ends) {
            // Looks at what follows on a local position, so pos_ stays on the quote. Closing
            // parentheses are skipped along with blanks, so that in "(A = 'x') AND B = 'y'" the
            // word found is AND.
            int q = pos_ + 1;
            while (q < n && ((static_cast<unsigned char>(src_[q]) >= 1 && static_cast<unsigned char>(src_[q]) <= 32) ||
                             src_[q] == ')'))
                ++q;
            const unsigned char f = q < n ? static_cast<unsigned char>(src_[q]) : 0;
            if (q >= n || !(IsLetter(f) || f == '_' || IsLead(f))) {
                ends = true;
            } else {
                // A keyword after the quote means the expression goes on and the literal is over.
                // In 'O'Brien' the word is BRIEN, so the quote becomes part of the value; at the
                // last quote no other follows and the literal ends there.
                const QByteArray w = ReadWord(q).toUpper();
                ends = w == "AND" || w == "OR" || w == "NOT" || w == "LIKE" || w == "IN" || w == "IS";
            }
        }
        if (ends) {
            ++pos_;
            break;
        }
        text.append('\'');
        ++pos_;
    }
    // The limit of 256 bytes is applied after doubled quotes have been reduced, so such a pair
    // counts once.
    tokenText_ = GbkLeftBytes(text, 256);
}

// Replaces the current token. token_ keeps the previous token until a branch assigns it, and the
// minus sign further down depends on that. At the end of the text pos_ does not move, so further
// calls give etEnd again.
void TKwExprParser::NextToken()
{
    prevToken_ = token_;
    tokenText_.clear();
    numericLiteral_ = false;
    SkipBlanks();
    const int n = static_cast<int>(src_.size());
    if (pos_ >= n || src_[pos_] == 0) {
        token_ = etEnd;
        return;
    }
    const unsigned char c = static_cast<unsigned char>(src_[pos_]);
    const int start = pos_;
    // One-byte tokens keep their character in tokenText_, which is what the error messages show
    // when the token turns out to be misplaced.
    auto single = [&](Token t) {
        token_ = t;
        tokenText_ = src_.mid(start, 1);
        ++pos_;
    };
    switch (c) {
    case '\'':
        ++pos_;
        ReadLiteral();
        token_ = etLiteral;
        return;
    case '(':
        single(etLParen);
        return;
    case ')':
        single(etRParen);
        return;
    case '*':
        single(etMUL);
        return;
    case '+':
        single(etADD);
        return;
    case ',':
        single(etComma);
        return;
    case '/':
        single(etDIV);
        return;
    case '=':
        single(etEQ);
        return;
    case '<':
        if (pos_ + 1 < n && src_[pos_ + 1] == '=') {
            token_ = etLE;
            pos_ += 2;
            tokenText_ = "<=";
            return;
        }
        if (pos_ + 1 < n && src_[pos_ + 1] == '>') {
            token_ = etNE;
            pos_ += 2;
            tokenText_ = "<>";
            return;
        }
        single(etLT);
        return;
    case '>':
        if (pos_ + 1 < n && src_[pos_ + 1] == '=') {
            token_ = etGE;
            pos_ += 2;
            tokenText_ = ">=";
            return;
        }
        single(etGT);
        return;
    // A bracketed name may hold blanks and is not checked against the keywords: [NULL] is a field,
    // NULL without brackets is the constant.
    case '[': {
        const int end = src_.indexOf(']', pos_ + 1);
        if (end < 0)
            Fail(TKwExprErrorKind::NameError, GbkDecode(src_.mid(pos_)));
        tokenText_ = src_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        token_ = etName;
        return;
    }
    default:
        break;
    }
    // token_ is still the token before the minus. After an operand or a closing parenthesis the
    // minus subtracts, as in "A - 1"; elsewhere, as in "A = -1", it begins a negative number and
    // falls through to the literal below.
    if (c == '-' && (token_ == etSymbol || token_ == etName || token_ == etLiteral || token_ == etRParen)) {
        single(etSUB);
        return;
    }
    if (c == '-' || IsDigit(c)) {
        ++pos_;
        // Signs and the letter E are taken inside the number so that 1E-5 stays one literal. The
        // text is not converted here; that happens when it is compared.
        while (pos_ < n) {
            const char d = src_[pos_];
            if (IsDigit(static_cast<unsigned char>(d)) || d == '+' || d == '-' || d == 'E' || d == 'e' ||
                d == decimalSeparator_)
                ++pos_;
            else
                break;
        }
        // When the comma is also the decimal separator, "IN (1, 2)" first reads "1," as the
        // number. A comma followed by a blank is given back so that it separates the list items.
        if (decimalSeparator_ == ',' && pos_ - 1 > start && src_[pos_ - 1] == ',' && pos_ < n && src_[pos_] == ' ')
            --pos_;
        tokenText_ = src_.mid(start, pos_ - start);
        token_ = etLiteral;
        numericLiteral_ = true;
        return;
    }
    // LIKE, IN and IS get tokens of their own, so a field with such a name has to be written in
    // brackets. AND, OR, NOT, NULL, TRUE and FALSE stay plain symbols and are recognised by
    // IsSymbol where the grammar looks for them.
    if (IsLetter(c) || c == '_' || IsLead(c)) {
        const QByteArray word = ReadWord(pos_);
        const QByteArray upper = word.toUpper();
        tokenText_ = word;
        if (upper == "LIKE") {
            token_ = etLIKE;
        } else if (upper == "IN") {
            token_ = etIN;
        } else if (upper == "IS") {
            // The words after IS are consumed here, so that the parser meets IS NULL and IS NOT
            // NULL as one token each. Any other word after IS is an error.
            SkipBlanks();
            const QByteArray w1 = ReadWord(pos_).toUpper();
            if (w1 == "NULL") {
                token_ = etISNULL;
            } else if (w1 == "NOT") {
                SkipBlanks();
                if (ReadWord(pos_).toUpper() != "NULL")
                    Fail(TKwExprErrorKind::InvalidKeywordUse, QStringLiteral("IS NOT"));
                token_ = etISNOTNULL;
            } else {
                Fail(TKwExprErrorKind::InvalidKeywordUse, QStringLiteral("IS"));
            }
        } else {
            token_ = etSymbol;
        }
        return;
    }
    Fail(TKwExprErrorKind::InvalidChar, GbkDecode(src_.mid(pos_, IsLead(c) ? 2 : 1)));
}

// Only an unbracketed word can match, as a bracketed one is etName. Letter case does not matter.
bool TKwExprParser::IsSymbol(const char* upperWord) const
{
    return token_ == etSymbol && tokenText_.compare(upperWord, Qt::CaseInsensitive) == 0;
}

// The parser owns the nodes and the tree links them by plain pointers, so the tree lives as long
// as the parser does. Each node has its own allocation, and its address therefore holds when
// nodes_ grows. If the parse throws, the nodes made so far are released with nodes_.
TKwExprNode* TKwExprParser::NewNode(uint8_t kind)
{
    nodes_.push_back(std::make_unique<TKwExprNode>());
    TKwExprNode* n = nodes_.back().get();
    n->Kind = kind;
    return n;
}

// Leaves DataType to the caller, who knows whether the operator is a condition or arithmetic.
TKwExprNode* TKwExprParser::NewOperator(uint8_t op, TKwExprNode* left, TKwExprNode* right)
{
    TKwExprNode* n = NewNode(enOperator);
    n->Operator = op;
    n->Left = left;
    n->Right = right;
    // A missing operand counts as a constant, so a unary operator takes the scope of its only
    // operand. A constant with a field gives field scope; an aggregate cannot be mixed with a
    // field.
    const uint8_t ls = left ? left->ScopeKind : uint8_t(skConst);
    const uint8_t rs = right ? right->ScopeKind : uint8_t(skConst);
    if ((ls == skAgg && rs == skField) || (ls == skField && rs == skAgg))
        Fail(TKwExprErrorKind::BadScope);
    n->ScopeKind = (ls == skConst && rs == skConst) ? skConst : (ls == skAgg || rs == skAgg ? skAgg : skField);
    return n;
}

// The name is checked while parsing, so an unknown field fails before a row is read. The node
// keeps the GBK bytes of the name, with which the evaluator later finds the field's place in the
// store.
TKwExprNode* TKwExprParser::FieldNode(const QByteArray& name)
{
    uint8_t type = kwfield::ftUnknown;
    int32_t size = 0;
    const QString text = GbkDecode(name);
    if (!fields_ || !fields_->FindField(text, type, size))
        Fail(TKwExprErrorKind::FieldNotFound, text);
    TKwExprNode* n = NewNode(enField);
    n->Value = name;
    n->DataType = type;
    // DataSize has 16 bits: a size of 70000 is kept as 65535 and a negative one as 0, instead of
    // wrapping around.
    n->DataSize = static_cast<uint16_t>(std::clamp<int32_t>(size, 0, 65535));
    n->ScopeKind = skField;
    return n;
}

// OR binds loosest, so "A OR B AND C" becomes OR(A, AND(B, C)). Repeated operators nest to the
// left. Parentheses and IN lists come back to this method for their contents.
TKwExprNode* TKwExprParser::ParseExpression()
{
    TKwExprNode* left = ParseConjunction();
    while (IsSymbol("OR")) {
        NextToken();
        TKwExprNode* right = ParseConjunction();
        left = NewOperator(coOR, left, right);
        left->DataType = kwfield::ftBoolean;
    }
    return left;
}

TKwExprNode* TKwExprParser::ParseConjunction()
{
    TKwExprNode* left = ParseNegation();
    while (IsSymbol("AND")) {
        NextToken();
        TKwExprNode* right = ParseNegation();
        left = NewOperator(coAND, left, right);
        left->DataType = kwfield::ftBoolean;
    }
    return left;
}

// NOT covers a single comparison: "NOT A = 1 AND B = 2" reads as (NOT A = 1) AND B = 2. What
// follows goes straight to ParseComparison, so a second NOT needs parentheses.
TKwExprNode* TKwExprParser::ParseNegation()
{
    if (IsSymbol("NOT")) {
        NextToken();
        TKwExprNode* n = NewOperator(coNOT, ParseComparison(), nullptr);
        n->DataType = kwfield::ftBoolean;
        return n;
    }
    return ParseComparison();
}

// Settles the operand types, because the evaluator later picks the way of comparing from the right
// operand's type.
void TKwExprParser::TypeComparison(TKwExprNode* node)
{
    TKwExprNode* l = node->Left;
    TKwExprNode* r = node->Right;
    // LIKE works on bytes, so a memo or blob field may be matched against a constant pattern. This
    // has to return before the general refusal of large objects below.
    if (node->Operator == coLIKE && IsLargeObject(l->DataType) && r->Kind == enConstant) {
        if (IsBlob(l->DataType)) {
            r->DataType = kwfield::ftString;
            return;
        }
    }
    if (IsLargeObject(l->DataType) || IsLargeObject(r->DataType))
        Fail(TKwExprErrorKind::TypeMismatch);
    // A constant takes the type of the field it meets: in "Qty = '5'" with an integer field the
    // literal is compared as an integer, though it was written as text.
    if (l->Kind == enField && r->Kind == enConstant) {
        r->DataType = l->DataType;
        r->DataSize = l->DataSize;
    } else if (l->Kind == enConstant && r->Kind == enField) {
        l->DataType = r->DataType;
        l->DataSize = r->DataSize;
    }
    // Covers what the field-and-constant rule leaves open, such as a computed date: in "D + 1 >
    // '20240101'" the left side is an operator node, and the literal becomes a date-time here.
    if (IsTemporal(l->DataType) && IsStringType(r->DataType))
        r->DataType = l->DataType;
    else if (IsTemporal(r->DataType) && IsStringType(l->DataType))
        l->DataType = r->DataType;
}

// Gives the node its result type or refuses the pair. The type is provisional for numbers: the
// parser says float, while the evaluator may find an integer and records that in ResultType.
void TKwExprParser::TypeArithmetic(TKwExprNode* node)
{
    TKwExprNode* l = node->Left;
    TKwExprNode* r = node->Right;
    const uint8_t op = node->Operator;
    // A quoted constant before a number is meant as a date, so '20240101' + 1 is a date-time. This
    // must happen before lt is read, as the rules below work on that copy.
    if (l->Kind == enConstant && IsStringType(l->DataType) && kwfield::IsNumeric(r->DataType))
        l->DataType = kwfield::ftDateTime;
    const uint8_t lt = l->DataType;
    const uint8_t rt = r->DataType;
    if (kwfield::IsNumeric(lt) && kwfield::IsNumeric(rt)) {
        node->DataType = kwfield::ftFloat;
    } else if (op == coADD && IsStringType(lt) && IsStringType(rt)) {
        node->DataType = kwfield::ftString;
    } else if (op == coADD && ((IsTemporal(lt) && kwfield::IsNumeric(rt)) || (kwfield::IsNumeric(lt) && IsTemporal(rt)))) {
        node->DataType = kwfield::ftDateTime;
    } else if (op == coSUB && IsTemporal(lt) && kwfield::IsNumeric(rt)) {
        // A date less a number of days keeps the type of the date, whereas one date less another
        // is a plain count of days.
        node->DataType = lt;
    } else if (op == coSUB && IsTemporal(lt) && IsTemporal(rt)) {
        node->DataType = kwfield::ftFloat;
    } else if (op == coSUB && IsStringType(lt) && IsTemporal(rt)) {
        // The text on the left is retyped so that the evaluator converts it to a day number before
        // it subtracts.
        l->DataType = rt;
        node->DataType = kwfield::ftFloat;
    } else {
        Fail(TKwExprErrorKind::TypeMismatch);
    }
}

// Takes at most one comparison. In "A = B = C" the second sign is left to the caller and ends as a
// termination error. Without a comparison sign the operand is returned as it is, which lets a
// parenthesised condition or TRUE pass upwards.
TKwExprNode* TKwExprParser::ParseComparison()
{
    TKwExprNode* left = ParseSum();
    uint8_t op = 0;
    switch (token_) {
    case etEQ:
        op = coEQ;
        break;
    case etNE:
        op = coNE;
        break;
    case etGT:
        op = coGT;
        break;
    case etLT:
        op = coLT;
        break;
    case etGE:
        op = coGE;
        break;
    case etLE:
        op = coLE;
        break;
    case etLIKE:
        op = coLIKE;
        break;
    case etISNULL:
    case etISNOTNULL: {
        // The operator is chosen from token_, so NextToken may only be called after the node is
        // made.
        TKwExprNode* n = NewOperator(token_ == etISNULL ? coISBLANK : coNOTBLANK, left, nullptr);
        n->DataType = kwfield::ftBoolean;
        NextToken();
        return n;
    }
    case etIN: {
        NextToken();
        if (token_ != etLParen)
            Fail(TKwExprErrorKind::MissingLParen);
        NextToken();
        if (token_ == etRParen)
            Fail(TKwExprErrorKind::EmptyInList);
        TKwExprNode* n = NewOperator(coIN, left, nullptr);
        n->DataType = kwfield::ftBoolean;
        for (;;) {
            TKwExprNode* item = ParseExpression();
            // TypeComparison is not called for list items, so a temporal type is handed over here.
            // Other items keep their own type: in "Qty IN (1, 2)" the items are floats and Qty is
            // compared as a float.
            if (IsTemporal(left->DataType))
                item->DataType = left->DataType;
            // The node was made with the scope of the left side alone; a field in the list raises
            // a constant scope to field scope.
            if (item->ScopeKind == skField)
                n->ScopeKind = skField;
            n->Args.push_back(item);
            if (token_ == etComma) {
                NextToken();
                continue;
            }
            if (token_ == etRParen) {
                NextToken();
                break;
            }
            Fail(TKwExprErrorKind::MissingRParenOrComma);
        }
        return n;
    }
    default:
        return left;
    }
    NextToken();
    TKwExprNode* right = ParseSum();
    TKwExprNode* n = NewOperator(op, left, right);
    TypeComparison(n);
    n->DataType = kwfield::ftBoolean;
    return n;
}

// Plus and minus are accepted only with poExtSyntax. They nest to the left, A - B - C being (A -
// B) - C, and each step is typed at once because the next step needs the type of its left operand.
TKwExprNode* TKwExprParser::ParseSum()
{
    TKwExprNode* left = ParseTerm();
    while (token_ == etADD || token_ == etSUB) {
        if (!(parserOptions_ & poExtSyntax))
            Fail(TKwExprErrorKind::ArithmeticNotAllowed);
        const uint8_t op = token_ == etADD ? coADD : coSUB;
        NextToken();
        TKwExprNode* right = ParseTerm();
        left = NewOperator(op, left, right);
        TypeArithmetic(left);
    }
    return left;
}

// Sits below ParseSum, which makes the product in A + B * 2 a single operand of the sum.
TKwExprNode* TKwExprParser::ParseTerm()
{
    TKwExprNode* left = ParseFactor();
    while (token_ == etMUL || token_ == etDIV) {
        if (!(parserOptions_ & poExtSyntax))
            Fail(TKwExprErrorKind::ArithmeticNotAllowed);
        const uint8_t op = token_ == etMUL ? coMUL : coDIV;
        NextToken();
        TKwExprNode* right = ParseFactor();
        left = NewOperator(op, left, right);
        TypeArithmetic(left);
    }
    return left;
}

TKwExprNode* TKwExprParser::ParseFactor()
{
    TKwExprNode* n = nullptr;
    switch (token_) {
    case etSymbol:
        if (IsSymbol("NULL")) {
            n = NewNode(enConstant);
            // NULL is evaluated as a value of length 0, so it cannot be told from an empty string.
            n->IsNull = true;
        } else if (IsSymbol("TRUE") || IsSymbol("FALSE")) {
            n = NewNode(enConstant);
            n->Value = tokenText_;
            n->DataType = kwfield::ftBoolean;
        } else {
            n = FieldNode(tokenText_);
        }
        break;
    case etName:
        n = FieldNode(tokenText_);
        break;
    case etLiteral:
        n = NewNode(enConstant);
        n->Value = tokenText_;
        // The first guess at the type. TypeComparison or TypeArithmetic may replace it once the
        // other operand is known.
        n->DataType = numericLiteral_ ? kwfield::ftFloat : kwfield::ftString;
        n->DataSize = static_cast<uint16_t>(tokenText_.size());
        break;
    case etLParen: {
        NextToken();
        // The inner node is returned without a wrapper, so a constant in parentheses is still
        // treated as a constant. The closing parenthesis is consumed by the NextToken that ends
        // the method.
        n = ParseExpression();
        if (token_ != etRParen)
            Fail(TKwExprErrorKind::MissingRParen);
        break;
    }
    default:
        Fail(TKwExprErrorKind::ExpressionExpected, token_ == etEnd ? QString() : GbkDecode(tokenText_));
    }
    NextToken();
    return n;
}

// ---------------------------------------------------------------------------------------
// Evaluation over the row store

namespace {

// Bytes of the character at i. A lead byte in last position counts as 1, so that callers do not
// read past len.
inline int Unit(const char* s, int i, int len)
{
    return IsLead(static_cast<unsigned char>(s[i])) && i + 1 < len ? 2 : 1;
}

// Writes the shortest text that reads back as the same double, with a point whatever the locale:
// 2.0 becomes "2" and 3.5 becomes "3.5". Infinity and NaN become "0".
QByteArray FormatNumber(double v)
{
    if (!std::isfinite(v))
        return "0";
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc())
        return "0";
    return QByteArray(buf, ptr - buf);
}

// Day numbers of 0001-01-01 and 9999-12-31, the dates a filter may compute.
constexpr double kFirstDay = -693593.0;
// Used as an exclusive bound: it is the day after 9999-12-31, so that a time on the last day, such
// as 2958465.75, still lies within the range.
constexpr double kLastDay = 2958466.0;

// Writes a day number as date and time text, which is how computed dates travel between nodes:
// 45292.5 becomes "20240101 12:00:00".
QByteArray FormatDays(double days)
{
    // Phrased as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(days >= kFirstDay && days < kLastDay))
        throw KwError(QStringLiteral("数据过滤时，日期运算结果超出范围: ") + QString::fromLatin1(FormatNumber(days)));
    // Rounds down rather than towards zero, because the fraction counts forward from midnight also
    // before 1899-12-30: -1.25 is day -2 at 18:00.
    const qint64 whole = static_cast<qint64>(std::floor(days));
    int secs = static_cast<int>(std::llround((days - whole) * 86400.0));
    qint64 d = whole;
    // Rounding can reach a full day: 0.999999 of a day is 86399.9 seconds and rounds to 86400,
    // which has to become 00:00:00 of the next day.
    if (secs >= 86400) {
        secs -= 86400;
        ++d;
    }
    const QDate date = QDate(1899, 12, 30).addDays(d);
    return QStringLiteral("%1%2%3 %4:%5:%6")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

}  // namespace

// The pattern must cover the whole value, and % is the only wildcard. Just the last % is
// remembered: on a mismatch it takes in one more character and matching resumes behind it. With
// "%ab" against "abcab" the first "ab" matches but leaves "cab" over, so the % grows until the
// final "ab" fits.
bool KwLikeMatch(const char* v, int vlen, const char* p, int plen, bool ci)
{
    auto same = [&](int pi, int vi, int pu, int vu) {
        // Characters of different width cannot be equal; without this test a single byte could
        // match half of a two-byte character.
        if (pu != vu)
            return false;
        if (pu == 2)
            return p[pi] == v[vi] && p[pi + 1] == v[vi + 1];
        if (p[pi] == v[vi])
            return true;
        if (!ci)
            return false;
        const unsigned char a = static_cast<unsigned char>(p[pi]);
        const unsigned char b = static_cast<unsigned char>(v[vi]);
        // Setting the bit 0x20 folds case for letters only. Without the letter tests '@' and '`'
        // would count as the same character.
        return IsLetter(a) && IsLetter(b) && (a | 0x20) == (b | 0x20);
    };
    int pi = 0, vi = 0, starP = -1, starV = -1;
    while (vi < vlen) {
        if (pi < plen && p[pi] == '%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < plen) {
            const int pu = Unit(p, pi, plen);
            const int vu = Unit(v, vi, vlen);
            if (same(pi, vi, pu, vu)) {
                pi += pu;
                vi += vu;
                continue;
            }
        }
        if (starP >= 0) {
            // Advances by a whole character, so that a retry does not start in the middle of a
            // two-byte one.
            starV += Unit(v, starV, vlen);
            vi = starV;
            pi = starP;
            continue;
        }
        return false;
    }
    // The value is used up, and a remaining % may stand for nothing: "abc%" matches "abc".
    while (pi < plen && p[pi] == '%')
        ++pi;
    return pi == plen;
}

namespace {

// A view of bytes owned by a row, a node's Value or a node's Scratch. It holds until that row
// changes or that node is evaluated again. An empty value points to an empty string rather than to
// null.
struct Val {
    const char* p = "";
    int len = 0;
};

class Evaluator {
public:
    // Keeps a reference to the comparer of the store's field list, so its signs must be right
    // before rows are judged; SetFilter and FindFirst reset them for that.
    Evaluator(const TKwDBList& store, int options, TKwRowFieldSource* extra = nullptr)
        : store_(&store), extra_(extra), cmp_(store.Fields().Comparer), options_(options)
    {
    }
    Evaluator(TKwValueReader& reader, const TKwCompare& cmp, int options)
        : reader_(&reader), cmp_(cmp), options_(options) { }

    // Logic is two-valued: a comparison with a null gives true or false, so NOT (A = 'x') holds
    // for a row whose A is empty.
    bool Eval(TKwExprNode* n, TRowDataInfo* row)
    {
        if (n->Kind == enConstant)
            return !n->IsNull && TKwCompare::ToBoolean(n->Value.constData(), static_cast<int>(n->Value.size()));
        if (n->Kind != enOperator)
            throw KwError(QStringLiteral("数据过滤失败，无比较表达式!"));
        switch (n->Operator) {
        case coEQ:
        case coNE:
        case coGT:
        case coLT:
        case coGE:
        case coLE: {
            // Only = passes the equality flag, so A = 'abc*' tests the beginning of A while A <>
            // 'abc*' compares with the star as an ordinary character.
            const int r = CompareNodes(n->Left, n->Right, row, n->Operator == coEQ);
            switch (n->Operator) {
            case coEQ:
                return r == 0;
            case coNE:
                return r != 0;
            case coGT:
                return r > 0;
            case coLT:
                return r < 0;
            case coGE:
                return r >= 0;
            default:
                return r <= 0;
            }
        }
        case coLIKE: {
            // Both sides are matched as text whatever their types, so a number or date is matched
            // in the form in which it is stored.
            const Val a = Operand(n->Left, row);
            const Val b = Operand(n->Right, row);
            return KwLikeMatch(a.p, a.len, b.p, b.len, options_ & foCaseInsensitive);
        }
        case coISBLANK:
            // With a value reader that turns null tests off, both IS NULL and IS NOT NULL are
            // false, so one is not the opposite of the other there.
            return (!reader_ || reader_->NullTestsMatch()) && Operand(n->Left, row).len == 0;
        case coNOTBLANK:
            return (!reader_ || reader_->NullTestsMatch()) && Operand(n->Left, row).len != 0;
        case coNOT:
            return !Eval(n->Left, row);
        case coAND:
            // The right side is skipped when the left decides. An error in it, such as a field
            // that the rows lack, therefore shows only on a row that gets that far.
            return Eval(n->Left, row) && Eval(n->Right, row);
        case coOR:
            return Eval(n->Left, row) || Eval(n->Right, row);
        case coIN:
            for (TKwExprNode* item : n->Args)
                if (CompareNodes(n->Left, item, row, true) == 0)
                    return true;
            return false;
        default:
            return false;
        }
    }

private:
    // For arithmetic the type depends on the row: 6 / 3 is an integer and 7 / 2 a float. The range
    // test needs the arithmetic operators to have consecutive values from coADD to coMOD.
    static uint8_t TypeOf(const TKwExprNode* n)
    {
        return n->Kind == enOperator && n->Operator >= coADD && n->Operator <= coMOD ? n->ResultType : n->DataType;
    }

    int CompareNodes(TKwExprNode* l, TKwExprNode* r, TRowDataInfo* row, bool equality)
    {
        const Val a = Operand(l, row);
        const Val b = Operand(r, row);
        const TKwCompare& cmp = cmp_;
        // Has to follow the Operand calls, since evaluating an arithmetic node is what sets the
        // ResultType read here.
        const uint8_t type = TypeOf(r);
        switch (type) {
        case kwfield::ftFloat:
        case kwfield::ftDateTime: {
            // A blank is less than any value and equal to another blank, so an empty number is not
            // the same as 0.
            if (a.len == 0 || b.len == 0)
                return a.len == b.len ? 0 : (a.len == 0 ? cmp.Less : cmp.Greater);
            const double x = Number(l, a, type);
            const double y = Number(r, b, type);
            return x == y ? 0 : (x < y ? cmp.Less : cmp.Greater);
        }
        case kwfield::ftBoolean:
        case kwfield::ftInteger:
            return cmp.Compare(type, a.p, a.len, b.p, b.len);
        default:
            break;
        }
        const bool ci = options_ & foCaseInsensitive;
        if (equality && !(options_ & foNoPartialCompare)) {
            // 'abc*' against a field compares only the part before the star.
            bool fieldLeft = l->Kind == enField && r->Kind == enConstant;
            // The star rule is for a field against a constant only; with two fields or a computed
            // side the star is an ordinary character.
            bool fieldRight = l->Kind == enConstant && r->Kind == enField;
            const Val& cv = fieldLeft ? b : a;
            const Val& fv = fieldLeft ? a : b;
            if ((fieldLeft || fieldRight) && cv.len > 0 && cv.p[cv.len - 1] == '*') {
                const int k = cv.len - 1;
                // With 'abc*' k is 3, so a field 'abcdef' is cut to 'abc' and is equal, while 'ab'
                // stays at two bytes and is not. The field goes first even when it stood on the
                // right; that does no harm, as the caller only asks whether the result is 0.
                return cmp.CompareText(fv.p, std::min(fv.len, k), cv.p, k, ci);
            }
        }
        return cmp.CompareText(a.p, a.len, b.p, b.len, ci);
    }

    // A constant is converted once and kept in its node, not converted again for each row. The
    // type is stored with it because one constant may be needed in two: the left side of an IN is
    // compared with items of different types.
    static double Number(TKwExprNode* n, const Val& v, uint8_t type)
    {
        auto convert = [&] {
            return type == kwfield::ftFloat ? TKwCompare::ToFloat(v.p, v.len) : TKwCompare::ToDateTime(v.p, v.len);
        };
        if (n->Kind != enConstant)
            return convert();
        if (n->NumType != type) {
            n->Num = convert();
            n->NumType = type;
        }
        return n->Num;
    }

    // Gives the bytes of a node for one row. Values that do not lie in the row or the tree are put
    // into the node's own Scratch, so two operands cannot overwrite each other.
    Val Operand(TKwExprNode* n, TRowDataInfo* row)
    {
        Val v;
        switch (n->Kind) {
        case enField: {
            if (reader_) {
                n->Scratch = reader_->FieldText(n);
                v.p = n->Scratch.constData();
                v.len = static_cast<int>(n->Scratch.size());
                return v;
            }
            // -2 means not looked up yet. The result is kept in the node for the rows that follow,
            // which ties the tree to this field list; a negative result sends later rows straight
            // to the extra source.
            if (n->StoreIndex == -2)
                n->StoreIndex = store_->Fields().IndexOfNameGbk(n->Value.constData(), static_cast<int>(n->Value.size()));
            if (n->StoreIndex < 0) {
                if (extra_ && extra_->RowFieldText(row, n->Value, n->Scratch)) {
                    v.p = n->Scratch.constData();
                    v.len = static_cast<int>(n->Scratch.size());
                    return v;
                }
                throw KwError(QStringLiteral("数据过滤时，字段") + GbkDecode(n->Value) + QStringLiteral("未找到!"));
            }
            const char* p = store_->ValueOf(row, n->StoreIndex, v.len);
            // For a null value the pointer from the store is dropped and the default empty string
            // stays.
            if (v.len)
                v.p = p;
            return v;
        }
        case enConstant:
            if (!n->IsNull) {
                v.p = n->Value.constData();
                v.len = static_cast<int>(n->Value.size());
            }
            return v;
        case enOperator:
            if (n->Operator >= coADD && n->Operator <= coMOD) {
                Arithmetic(n, row);
                v.p = n->Scratch.constData();
                v.len = static_cast<int>(n->Scratch.size());
            }
            return v;
        default:
            return v;
        }
    }

    // Computed for every row: the result is never folded into a constant.
    void Arithmetic(TKwExprNode* n, TRowDataInfo* row)
    {
        // The operands may point into the Scratch of the child nodes. That holds while this node
        // writes its result, because it writes to its own Scratch.
        const Val a = Operand(n->Left, row);
        const Val b = Operand(n->Right, row);
        // Read after the operands are evaluated, for the same reason as in CompareNodes: a nested
        // result may be integer or float depending on the row.
        const uint8_t lt = TypeOf(n->Left);
        const uint8_t rt = TypeOf(n->Right);
        const uint8_t op = n->Operator;
        n->ResultType = n->DataType;
        if (n->DataType == kwfield::ftString && op == coADD) {
            n->Scratch = QByteArray(a.p, a.len) + QByteArray(b.p, b.len);
            return;
        }
        // Keeps integer results exact beyond the 53 bits of a double. Since ResultType becomes
        // ftInteger, a chain such as A + B + C of integer fields stays on this path.
        if (IsIntegral(rt) && IsIntegral(lt)) {
            const qint64 x = TKwCompare::ToInteger(a.p, a.len);
            const qint64 y = TKwCompare::ToInteger(b.p, b.len);
            n->ResultType = kwfield::ftInteger;
            qint64 r = 0;
            bool overflow = false;
            switch (op) {
            case coADD:
                overflow = __builtin_add_overflow(x, y, &r);
                break;
            case coSUB:
                overflow = __builtin_sub_overflow(x, y, &r);
                break;
            case coMUL:
                overflow = __builtin_mul_overflow(x, y, &r);
                break;
            case coMOD:
                // A remainder by -1 is 0 in any case, and computing it for the smallest 64-bit
                // number would overflow. A zero divisor gives 0 instead of an error.
                r = y == 0 || y == -1 ? 0 : x % y;
                break;
            default:
                if (y == 0) {
                    r = 0;
                } else if (y == -1) {
                    // Division by -1 is done as 0 - x, whose overflow can be detected. It has to
                    // come before x % y, which is undefined for the smallest 64-bit number and -1.
                    overflow = __builtin_sub_overflow(qint64(0), x, &r);
                } else if (x % y != 0) {
                    // A quotient with a remainder leaves the integers for this row: 7 / 2 gives
                    // "3.5" as a float, 6 / 3 gives "2" as an integer.
                    n->ResultType = kwfield::ftFloat;
                    n->Scratch = FormatNumber(static_cast<double>(x) / static_cast<double>(y));
                    return;
                } else {
                    r = x / y;
                }
            }
            if (!overflow) {
                n->Scratch = QByteArray::number(r);
                return;
            }
            // beyond 64 bits the result is carried as a float, like a fractional quotient
            n->ResultType = kwfield::ftFloat;
            const double fx = static_cast<double>(x), fy = static_cast<double>(y);
            n->Scratch = FormatNumber(op == coADD ? fx + fy : op == coSUB ? fx - fy : op == coMUL ? fx * fy : fx / fy);
            return;
        }
        // Temporal operands become day numbers, so adding 1 to a date means the next day and 0.5
        // means twelve hours.
        auto number = [](const Val& v, uint8_t t) {
            return IsTemporal(t) ? TKwCompare::ToDateTime(v.p, v.len) : TKwCompare::ToFloat(v.p, v.len);
        };
        const double x = number(a, lt);
        const double y = number(b, rt);
        double r = 0;
        switch (op) {
        case coADD:
            r = x + y;
            break;
        case coSUB:
            r = x - y;
            break;
        case coMUL:
            r = x * y;
            break;
        case coDIV:
            r = y == 0 ? 0 : x / y;
            break;
        default: {
            // The remainder works on whole numbers: 7.9 and 2.5 are cut to 7 and 2, which gives 1.
            const double tx = std::trunc(x);
            const double ty = std::trunc(y);
            r = ty == 0 ? 0 : std::fmod(tx, ty);
        }
        }
        // Decided by the type from parsing, so that a difference of two dates is written as a
        // number. A date result is marked ftDateTime even if the node says ftDate, which makes
        // CompareNodes compare it by value and not as text.
        if (IsTemporal(n->DataType)) {
            n->ResultType = kwfield::ftDateTime;
            n->Scratch = FormatDays(r);
        } else {
            n->ResultType = kwfield::ftFloat;
            n->Scratch = FormatNumber(r);
        }
    }

    const TKwDBList* store_ = nullptr;
    TKwRowFieldSource* extra_ = nullptr;
    TKwValueReader* reader_ = nullptr;
    const TKwCompare& cmp_;
    int options_;
};

}  // namespace

// For values that are not in a row store. The row passed on is null, because with a reader field
// values come from FieldText.
bool KwEvaluateExpression(TKwExprNode* root, TKwValueReader& reader, const TKwCompare& compare, int options)
{
    Evaluator e(reader, compare, options);
    return e.Eval(root, nullptr);
}

// Works without an extra source, so a field that the store does not hold throws. The comparer's
// signs are used as they stand.
bool TKwDBList::Evaluate(TKwExprNode* node, TRowDataInfo* row, int options)
{
    Evaluator e(*this, options);
    return e.Eval(node, row);
}

// The view does not own its rows, so emptying it frees none; Visible() then falls back to the full
// list.
void TKwDBList::ClearFilter()
{
    ForgetMoved();
    view_.Clear();
    filterActive_ = false;
}

// Builds the view as a subset of the rows in their present order. Blank text removes the filter.
void TKwDBList::SetFilter(const TKwFieldLookup* dataSet, const QString& text, int options, bool markResort,
                          TKwRowFieldSource* extra)
{
    const int before = RowCount();
    ForgetMoved();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        ClearFilter();
    } else {
        // Parsing comes before the view is touched, so a text with a syntax error throws while the
        // previous filter is still in effect.
        TKwExprParser parser(dataSet ? dataSet : &fields_, trimmed, options);
        // Less and Greater can be changed from outside; if they were left reversed, > would act as
        // < in this filter.
        fields_.Comparer.ResetSigns();
        compare_.ResetSigns();
        Evaluator e(*this, options, extra);
        view_.Clear();
        filterActive_ = true;
        const int n = rows_.Count();
        view_.SetCapacity(n);
        try {
            // Loaded rows are judged in the order they lie in memory, however the rows are
            // sorted: in sorted order every row would be a miss. Their verdicts are kept by
            // place in the load pool and read back in the rows' order.
            std::vector<uint8_t> verdict;  // per pooled row: 0 not among the rows, 1 out, 2 in
            if (poolCount_ > 0 && n > 0) {
                TRowDataInfo* const pool = pool_.get();
                verdict.assign(static_cast<size_t>(poolCount_), 0);
                for (int i = 0; i < n; ++i) {
                    TRowDataInfo* row = rows_.Row(i);
                    // Inserted rows have their own allocation outside the pool and are judged in
                    // the second loop. Pool entries that are no longer among the rows, such as
                    // deleted ones, keep verdict 0 and are skipped.
                    if (row >= pool && row < pool + poolCount_)
                        verdict[static_cast<size_t>(row - pool)] = 1;
                }
                for (int k = 0; k < poolCount_; ++k) {
                    if (!verdict[static_cast<size_t>(k)])
                        continue;
                    if (k + 8 < poolCount_) {
                        // Rows vary in length, so the hardware does not see the stride.
                        const TRowDataInfo& ahead = pool[k + 8];
                        __builtin_prefetch(ahead.Text());
                        __builtin_prefetch(ahead.Ends);
                    }
                    if (e.Eval(parser.Root(), &pool[k]))
                        verdict[static_cast<size_t>(k)] = 2;
                }
            }
            TRowDataInfo* const pool = pool_.get();
            for (int i = 0; i < n; ++i) {
                TRowDataInfo* row = rows_.Row(i);
                const bool pooled = !verdict.empty() && row >= pool && row < pool + poolCount_;
                // Reads the stored verdict for a pooled row and evaluates the others on the spot,
                // so a row is judged once and the view keeps the order of rows_.
                if (pooled ? verdict[static_cast<size_t>(row - pool)] == 2 : e.Eval(parser.Root(), row))
                    view_.Add(row);
            }
        } catch (...) {
            // A filter that cannot be evaluated shows nothing rather than everything.
            view_.Clear();
            // filterActive_ is still set at this point, which is why the emptied view, and not the
            // full list, is what readers see.
            throw;
        }
    }
    // Asked for by the caller, and done only for a sorted store whose number of visible rows has
    // changed.
    if (markResort && sortKeys_.Count() > 0 && RowCount() != before)
        needResort_ = true;
}

// Returns the place counted from 1, so that 0 can mean no match or a blank text. The filter in
// effect is left alone.
int TKwDBList::FindFirst(const TKwFieldLookup* dataSet, const QString& text, int options, TKwRowFieldSource* extra)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    TKwExprParser parser(dataSet ? dataSet : &fields_, trimmed, options);
    fields_.Comparer.ResetSigns();
    compare_.ResetSigns();
    Evaluator e(*this, options, extra);
    // Searches the visible rows only, so the place returned refers to the filtered list when a
    // filter is active.
    const RowList& list = Visible();
    for (int i = 0; i < list.Count(); ++i)
        if (e.Eval(parser.Root(), list.Row(i)))
            return i + 1;
    return 0;
}
