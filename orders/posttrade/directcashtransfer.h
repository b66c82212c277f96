#pragma once
// The cash-transfer builder: each pending settlement of the given deals (or each security of
// one deposit instruction) becomes one fund-transfer command, filled from the row, the cache
// and the back office, sent through libcashwire.so and, for settlements, marked transferred.
// All data access goes through the context's callbacks.

#include "orders/posttrade/cmdinfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TKwDataSet;

namespace orders {

struct TCashTransferCallbacks;

struct TCashTransferContext {
    int BusinDate = 0;
    // [0] the transfer rows, [1] every look-up.
    std::array<TKwDataSet*, 2> DataSets{};
    QString StockType;
    QString InterCode;
    QString Text1;
    QString Text2;
    // 40711: "2" accounts and custodian by asset unit, otherwise by fund.
    QString AccountScope = QStringLiteral("1");

    std::function<void(const QString& Sql, TKwDataSet* DataSet)> OnOpenQuery;
    std::function<void(const QString& Sql)> OnExcuteSql;
    std::function<void(int Level, const QString& Text)> OnWriteLog;
    std::function<void(const QString& Market, const QString& Holder, const QString& Seat, QString& Out1, QString& Out2,
                       QString& Out3)>
        OnGetStockHolderAndSeat;
    // Combination code and name, asset unit id, code and name, fund id, -, fund name, -.
    std::function<void(int CombiId, std::array<QString, 9>& Out)> OnGetCombiInfo;
    std::function<void(const QString& InterCode, QString& ReportCode, QString& Name, QString& StockType)> OnGetStockInfo;
    std::function<void(const QString& Direction, const QString& Market, QString& Name)> OnGetEntrustDirName;
    std::function<void(int BusinFlag, QString& Out1, QString& Out2)> OnGetBusinFlagInfo;
    std::function<void(int ParamNo, const QString& Default, QString& Value)> OnGetSysParam;
    std::function<bool(const QString& Type, const QString& SubType, const QString& Operator, int Flag, const QString& Text)>
        OnSendMsgToK52;
    std::function<int(const QString& Service, const QString& Request, QString& Reply)> onCallService;

    QString InstrNo = QStringLiteral("0");
    QString BusinClass;

    // The wrappers the builder calls: outputs emptied first; an unassigned hook raises "接口…未实现".
    void OpenQuery(const QString& Sql, TKwDataSet* DataSet) const;
    void ExcuteSql(const QString& Sql) const;
    void WriteLog(int Level, const QString& Text) const;
    void GetStockHolderAndSeat(const QString& Market, const QString& Holder, const QString& Seat, QString& Out1,
                               QString& Out2, QString& Out3) const;
    void GetCombiInfo(int CombiId, std::array<QString, 9>& Out) const;
    void GetStockInfo(const QString& InterCode, QString& ReportCode, QString& Name, QString& StockType) const;
    void GetEntrustDirName(const QString& Direction, const QString& Market, QString& Name) const;
    void GetBusinFlagInfo(int BusinFlag, QString& Out1, QString& Out2) const;
    void GetSysParam(int ParamNo, const QString& Default, QString& Value) const;
    bool SendMsgToK52(const QString& Type, const QString& SubType, const QString& Operator, int Flag,
                      const QString& Text) const;
    int CallService(const QString& Service, const QString& Request, QString& Reply) const;
};

// The run's statement; KwError when both the numbers and the instruction are missing.
QString BuildTransferQuery(const QString& OriginalNos, const QString& BusinClass, const QString& InstrNo);

// The look-ups of one row (false with Error on failure).
bool GetInstrModifyNo(const TCashTransferContext& C, int& InstrNo, int& ModifyIndex, QString& Error, TKwDataSet* Row,
                      TCmdInfoRecord& Cmd);
bool GetBillPath(const TCashTransferContext& C, const QString& InterCode, const QString& DirectionName, int InstrNo,
                 int ModifyIndex, const QString& BusinClass, const QString& DocumentPath, TCmdInfoRecord& Cmd,
                 QString& Error);
bool GetDepositInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd);
bool GetBondTrusteeAgency(const TCashTransferContext& C, const QString& OriginalNo, const QString& InterCode,
                          const QString& BusinClass, TCmdInfoRecord& Cmd, QString& Error);
bool GetInsApproveInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd,
                       const QString& OriginalNo);
bool GetBankAccoInfo(const TCashTransferContext& C, TCmdInfoRecord& Cmd, QString& Error);
bool GetBankAccoInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd);
bool GetTrusteeInfo(const TCashTransferContext& C, TCmdInfoRecord& Cmd, QString& Error);
bool GetPurposeInfo(const TCashTransferContext& C, int InstrNo, int ModifyIndex, QString& Error, TCmdInfoRecord& Cmd);

// Deposit kind code of a security ("1" .. "4", or empty) and its name.
QString DepositKindOf(const QString& StockType, const QString& InterCode);
QString DepositKindName(const QString& Code);
// Interface subtype of an entrust direction for the fax template ("" when none).
QString BillSubtypeOf(const QString& Direction);
// Up to 15 significant digits, no exponent for ordinary values, no trailing zeros.
QString GeneralNumber(double Value);
// Whether Id is a whole item of the comma list (an empty list is the single item 0).
bool ListedIn(const QString& List, const QString& Id);
// One account package: "count", then "data1" ... of the fifteen trimmed values joined by "|".
QString AccountPackage(TKwDataSet* Rows);

// The number of commands sent (and written back); one line in Messages per failed row.
int DirectCashTransfer(TCashTransferContext& Context, const QString& OriginalNos, const QString& BusinClass,
                       QStringList& Messages, const QString& DocumentPath, const QString& InstrNo);

// A context over the seam's callbacks and two datasets of the caller.
void BindContext(TCashTransferContext& Context, const TCashTransferCallbacks& Callbacks, TKwDataSet* Rows,
                 TKwDataSet* Scratch);

// Puts DirectCashTransfer in place as the seam's builder.
void InstallDirectCashTransfer();

}  // namespace orders
