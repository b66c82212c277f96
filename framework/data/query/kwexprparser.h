#pragma once
// Filter texts (a dataset's Filter, the condition Locate builds) to an expression tree that
// the row store evaluates against the GBK text of each row.

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdbpub.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

enum TKwNodeKind : uint8_t { enField = 0, enConstant = 1, enOperator = 2, enFunc = 3 };

enum TKwCanOperator : uint8_t {
    coISBLANK = 1,
    coNOTBLANK = 2,
    coEQ = 3,
    coNE = 4,
    coGT = 5,
    coLT = 6,
    coGE = 7,
    coLE = 8,
    coNOT = 9,
    coAND = 10,
    coOR = 11,
    coADD = 16,
    coSUB = 17,
    coMUL = 18,
    coDIV = 19,
    coMOD = 20,
    coLIKE = 30,
    coIN = 31,
    coASSIGN = 37,
};

enum TKwScopeKind : uint8_t { skField = 0, skAgg = 1, skConst = 2 };

// Parser options: arithmetic is only allowed with the extended syntax (the store always asks).
enum : int { poExtSyntax = 1 };

class TKwExprNode {
public:
    uint8_t Kind = enConstant;
    uint8_t Operator = 0;
    QByteArray Value;     // GBK: the field name, or the constant's text
    bool IsNull = false;  // the NULL constant
    TKwExprNode* Left = nullptr;
    TKwExprNode* Right = nullptr;
    uint8_t DataType = kwfield::ftUnknown;
    uint16_t DataSize = 0;
    std::vector<TKwExprNode*> Args;
    uint8_t ScopeKind = skConst;

    // Evaluation state, per filter run.
    int StoreIndex = -2;  // -2 not looked up yet
    uint8_t ResultType = kwfield::ftUnknown;
    QByteArray Scratch;
    uint8_t NumType = kwfield::ftUnknown;  // a constant's number, converted once
    double Num = 0;
};

enum class TKwExprErrorKind {
    Termination,
    NotAggregate,
    NoAggregateInFilter,
    TypeMismatch,
    IncorrectExpression,
    InvalidChar,
    StringError,
    InvalidKeywordUse,
    NameError,
    MissingLParen,
    EmptyInList,
    MissingRParenOrComma,
    MissingRParen,
    ArithmeticNotAllowed,
    ExpressionExpected,
    BadScope,
    FieldNotFound,
};

class TKwExprError : public KwError {
public:
    TKwExprError(TKwExprErrorKind kind, QString message) : KwError(std::move(message)), kind_(kind) { }
    TKwExprErrorKind kind() const { return kind_; }

private:
    TKwExprErrorKind kind_;
};

class TKwExprParser {
public:
    // Parses at once; parse errors are TKwExprError. fields names the dataset's fields.
    TKwExprParser(const TKwFieldLookup* fields, const QString& text, int filterOptions, int parserOptions = poExtSyntax);
    ~TKwExprParser();
    TKwExprParser(const TKwExprParser&) = delete;
    TKwExprParser& operator=(const TKwExprParser&) = delete;

    TKwExprNode* Root() const { return root_; }
    int FilterOptions() const { return filterOptions_; }

private:
    enum Token : uint8_t {
        etEnd,
        etSymbol,
        etName,
        etLiteral,
        etLParen,
        etRParen,
        etEQ,
        etNE,
        etGE,
        etLE,
        etGT,
        etLT,
        etADD,
        etSUB,
        etMUL,
        etDIV,
        etComma,
        etLIKE,
        etISNULL,
        etISNOTNULL,
        etIN,
    };

    void NextToken();
    void SkipBlanks();
    QByteArray ReadWord(int& pos) const;
    void ReadLiteral();
    bool IsSymbol(const char* upperWord) const;

    TKwExprNode* ParseExpression();
    TKwExprNode* ParseConjunction();
    TKwExprNode* ParseNegation();
    TKwExprNode* ParseComparison();
    TKwExprNode* ParseSum();
    TKwExprNode* ParseTerm();
    TKwExprNode* ParseFactor();

    TKwExprNode* NewNode(uint8_t kind);
    TKwExprNode* NewOperator(uint8_t op, TKwExprNode* left, TKwExprNode* right);
    TKwExprNode* FieldNode(const QByteArray& name);
    void TypeComparison(TKwExprNode* node);
    void TypeArithmetic(TKwExprNode* node);
    [[noreturn]] void Fail(TKwExprErrorKind kind, const QString& detail = QString()) const;

    const TKwFieldLookup* fields_;
    QByteArray src_;
    int pos_ = 0;
    Token token_ = etEnd;
    Token prevToken_ = etEnd;
    QByteArray tokenText_;
    bool numericLiteral_ = false;
    char decimalSeparator_ = '.';
    int parserOptions_;
    int filterOptions_;
    std::vector<std::unique_ptr<TKwExprNode>> nodes_;
    TKwExprNode* root_ = nullptr;
};

// Field values for evaluating a parsed filter away from a row store (the tree datasets
// read node texts).
class TKwValueReader {
public:
    virtual ~TKwValueReader() = default;
    // GBK text of the field the node names; KwError when there is no such field.
    virtual QByteArray FieldText(const TKwExprNode* field) = 0;
    // Whether IS NULL / IS NOT NULL test the value (false: they never match).
    virtual bool NullTestsMatch() const { return true; }
};
bool KwEvaluateExpression(TKwExprNode* root, TKwValueReader& reader, const TKwCompare& compare, int options);

// GBK-aware LIKE: "%" matches any run, every other character exactly one (letter case
// ignored when asked).
bool KwLikeMatch(const char* value, int valueLen, const char* pattern, int patternLen, bool caseInsensitive);
