#pragma once
// What the operation engine reports to while it runs: a progress sink during the analysis and
// the analysis report the user confirms before anything is sent. Header only, so the
// dimension windows that implement them need not link the engine.

#include <QString>

namespace risk {

class IStockImpProgress {
public:
    virtual ~IStockImpProgress() = default;
    virtual void ShowTip(const QString& Text, bool ShowGauge) = 0;
    virtual void SetProgress(int Position, int Minimum, int Maximum) = 0;
    virtual void Close() = 0;
};

class IStockImpReport {
public:
    virtual ~IStockImpReport() = default;
    virtual void AddLine(const QString& Result, const QString& PoolName, const QString& Description,
                         const QString& InterCode) = 0;
    // The modal result; 1 when the user confirmed.
    virtual int Show(const QString& CaptionAndFlag) = 0;
};

}  // namespace risk
