#pragma once
// The market text of an imported row as the system's market number. System parameter 60520
// would choose a translation by exchange or ISO code; it is read, but the translation stays
// off whatever it says (mode "0"), so every text comes back as it is.

#include <QString>

namespace risk {

class TMarketTransfer {
public:
    // Reads the parameter; a failed read leaves it empty.
    TMarketTransfer();

    const QString& Mode() const { return mode_; }
    const QString& Parameter() const { return parameter_; }
    QString Translate(const QString& Text) const { return Text; }

private:
    QString parameter_;
    QString mode_ = QStringLiteral("0");
};

}  // namespace risk
