#pragma once
// Whether a fund has the cash and the position for instructions before they are issued.
// Lines drawing on the same cash (fund, asset unit, currency) are summed before they are
// compared; each item answers 0 enough, 1 short and forbidden, 2 short with a warning.

#include <QString>

#include <vector>

namespace instructions {

class TInstrEnable {
public:
    TInstrEnable() = default;

    QString ControlTypes = QStringLiteral("0");  // "1" cash, "2" position
    int BusinFlag = 0;
    QString BusinClass;
    int InstructionNo = 0;
    int DailyInstructionNo = 0;
    int FundId = 0;  // filled by the check from the combination
    int CombiId = 0;
    QString InvestType = QStringLiteral("1");
    QString InterCode;
    QString EntrustDirection;
    QString CashControlType = QStringLiteral("N");  // "0" T+0, "1" T+N
    double Balance = 0;
    double EnableBalance = 0;
    QString AmountControlType = QStringLiteral("N");
    double Amount = 0;
    double EnableAmount = 0;
    double Rate = 1.0;
    double TotalNeed = 0;
    int Status = 0;
    QString SharedFlag = QStringLiteral("0");
    int BeginDate = 0;
};

// The items of one check; the caller owns them.
using TInstrEnableBatch = std::vector<TInstrEnable*>;

void GetInstrControlTypes(const QString& InterCode, const QString& Direction, const QString& BusinClassKey,
                          QString& CashType, QString& AmountType, const QString& Mode, QString& ControlTypes);
// Point: the control point of the operation ("2" for instruction entry). Raises on failure.
bool CheckInstrEnable(const QString& Point, const TInstrEnableBatch& Batch);
bool CheckSingleInstrEnable(const QString& Point, TInstrEnable& Item);

}  // namespace instructions
