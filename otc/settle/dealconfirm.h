#pragma once
// Interbank deal confirmations ("成交单"): the template by business, the deal's order and pledged
// bonds read from the back office, the template's text form fields filled and the document
// saved, for the desk's "打印成交单" and for a caller outside the system.

#include "framework/data/query/sqlvalue.h"
#include "otc/settle/outsettlerules.h"

#include <QString>

#include <memory>

class TKWQuery;
class TWordDocument;

namespace otc {

// Dates are yyyymmdd texts; empty is the business date.
int CheckConfirmSupported(const QString& DealNo, const QString& Market, int BusinFlag, const QString& InvestType,
                          const QString& FileName, QString& ErrMsg);
// The interface subtype of the template ("8", "9", "h", "j", "6", "g", "i", "7"), empty when
// the flag has no confirmation.
QString ConfirmTemplateSubtype(int BusinFlag, const QString& BusinClass);
// The path tinterfacepath type '8' gives the subtype, else the default file below the program's
// templates/outsettle/; a relative path lies below the program's folder.
QString GetConfirmTemplatePath(int BusinFlag, const QString& BusinClass);
// The deal's orders, its data and its pledged bonds of the day (the history's for a past Date);
// each names the deal as :deal_no and :deal_date, which DealBinds binds.
TSqlBinds DealBinds(const QString& Date, const QString& DealNo);
QString BuildDealOrderSql(const QString& Date);
QString BuildDealDataSql(const QString& Date, int BusinFlag);
QString BuildMarginBondsSql(const QString& Date);
// One pledged bond's line: code, name, face value in ten thousands and ratio padded 21/34/35/10.
QString MarginBondLine(const QString& Code, const QString& Name, const QString& FaceValue, const QString& Ratio);
QString GetDeliveryTypeText(const QString& Code);
QString GetInvestTypeText(const QString& Code);
bool OpenDealQuery(const QString& Sql, const TSqlBinds& Binds, std::unique_ptr<TKWQuery>& Query, QString& ErrMsg);
void GetRivalContact(const QString& BankId, QString& Phone, QString& Fax, QString& Address);
// Fills what the template holds of the fields; a field it lacks is skipped.
bool FillConfirmFields(const QString& Date, int BusinFlag, const QString& OperatorName, const QString& BusinClass,
                       TWordDocument& FormFields, const TSettleRecord& DealRow, const QString& InvestType, QString& ErrMsg);
// The file's folder made; an old file deleted unless another program holds it.
bool PrepareConfirmFile(const QString& FileName, QString& ErrMsg);
// 0 when the document was saved at FileName, else -1 with ErrMsg.
int BuildDealConfirmation(const QString& Date, const QString& DealNo, const QString& Market, int BusinFlag,
                          const QString& InvestType, const QString& FileName, const QString& OperatorName,
                          const QString& BusinClass, QString& ErrMsg);
// The same for a caller that names only the deal: the operator and the class are read.
int PrintConfirmFile(const QString& Date, const QString& DealNo, const QString& Market, int BusinFlag,
                     const QString& InvestType, const QString& FileName, QString& ErrMsg);
// Whether the desk offers "打印成交单" on a valid record: parameter 40503 "1", market "5", a bond
// trade or repo flag.
bool ConfirmOffered(const TSettleRecord& Row, const QString& Param40503);
// The desk's "打印成交单" on its record: the file "<operator>_银行间成交单.docx" in the
// program's folder, shown in "打印预览"; false when nothing was printed.
bool PrintRecordConfirmation(const TSettleRecord& Row, const QString& OperatorName);

}  // namespace otc
