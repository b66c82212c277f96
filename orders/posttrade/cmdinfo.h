#pragma once
// A fund-transfer command as the builder fills it, by the field offsets of the transfer
// library's record, and the call into libcashwire.so that sends it.

#include <QString>

#include <array>

namespace orders {

class TCmdInfoRecord {
public:
    TCmdInfoRecord() { SetDefaults(); }

    // "000000" at 0, "0" at 4, 0 at 8, "CNY" at 280, every other text empty, every double 0.
    void SetDefaults();

    // KwError for an offset that is no text (or no double).
    QString Text(int Offset) const;
    void SetText(int Offset, const QString& Value);
    double Number(int Offset) const;
    void SetNumber(int Offset, double Value);
    int Direction() const { return direction_; }
    void SetDirection(int Value) { direction_ = Value; }

private:
    std::array<QString, 116> texts_;
    std::array<double, 48> numbers_{};
    int direction_ = 0;
};

// 1 for cash direction "1", otherwise -1.
int CashDirectionOf(const QString& CashDirection);
// Offset 324: "2" for settle type "2" with stock-settle flag "1" or "3", otherwise "1".
QString StockSettleKindOf(const QString& SettleType, const QString& StockSettleFlag);

// Sends through SendTransferCmd, resolved by name at each call from the loaded modules or
// libcashwire.so beside the program (kept loaded). -1 with ErrMsg is a refusal; KwError
// when the library or its export is missing.
int SendTransferCmd(const TCmdInfoRecord& Cmd, QString& ErrMsg);

}  // namespace orders
