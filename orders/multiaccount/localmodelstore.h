#pragma once
// The model templates kept on the workstation for the futures-spot baskets:
// <program>/config/spreadingtrade/combiinfo.ini, one section "name-number-operator" a template,
// key "combiinfo" = "x,contracts,date,time,remarks" and "stock"N = "inner code,quantity".
// Numbers are unique over every operator's templates; keys within a template. The file is
// written beside and put in place, so a failed write leaves the old one whole.

#include <QString>

#include <functional>

#include <vector>

namespace orders {

struct TLocalModelStock {
    int Key = 0;  // the N of "stock"N
    QString InterCode;
    qint64 Amount = 0;
};

struct TLocalModel {
    QString Name;
    int Number = 0;
    QString OperatorNo;
    qint64 FutureAmount = 0;
    int Date = 0, Time = 0;
    QString Remarks;
    std::vector<TLocalModelStock> Stocks;  // in key order
    int HighestKey() const;
};

// One line of an import: the security and its quantity.
struct TLocalImportLine {
    QString InterCode;
    qint64 Amount = 0;
};

class TLocalModelStore {
public:
    static constexpr int kMaxStocks = 500;
    // The program folder's file; tests hand their own path.
    static QString DefaultPath();
    explicit TLocalModelStore(QString Path = DefaultPath());

    // Every template of the file again; a missing file has none.
    void Load();
    const std::vector<TLocalModel>& All() const { return models_; }
    std::vector<const TLocalModel*> Of(const QString& OperatorNo) const;
    const TLocalModel* Find(int Number) const;
    int HighestNumber() const;

    // Each write goes to the file at once and loads it again; KwError when it cannot be written.
    int AddModel(const QString& Name, const QString& OperatorNo, qint64 FutureAmount, const QString& Remarks);
    void EditModel(int Number, qint64 FutureAmount, const QString& Remarks);
    void DeleteModel(int Number);
    // The template's next key; false when it holds the security already or is full.
    bool AddStock(int Number, const QString& InterCode, qint64 Amount);
    void DeleteStock(int Number, int Key);
    // Append: securities already held are skipped and counted, the answer; replace: the
    // template's keys become stock1.. of the lines, the answer their count. Progress hears
    // each line as it is taken.
    int Import(int Number, const std::vector<TLocalImportLine>& Lines, bool Replace,
               const std::function<void(int Done)>& Progress = {});

private:
    QString SectionOf(const TLocalModel& M) const;
    QString Stamp(qint64 FutureAmount, const QString& Remarks) const;
    QString path_;
    std::vector<TLocalModel> models_;
};

// A template name as the editor takes it: the refused characters say "模板名称不能包含特殊字符。".
bool LocalModelNameAllowed(const QString& Name);
// What the name editor keeps of a typed text (space and the ASCII marks but the apostrophe
// dropped, "," and "-" with them).
QString LocalModelNameTyped(const QString& Text);

}  // namespace orders
