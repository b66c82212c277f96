// The off-exchange desk plug-in's openers: "开放式基金指令", "开放式基金交易", "债券分销指令",
// "债券一级市场确认业务" and "交收管理", the distribution dialog the confirmation frame opens by name, and the
// unsettled-business checks and the interbank deal confirmation a program outside the system asks.

#include "framework/data/common/exportdef.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/posttrade/directcashtransfer.h"
#include "otc/openfund/openfundform.h"
#include "otc/primary/primarymarketconfirmmgnt.h"
#include "otc/primary/primarymarketmanager.h"
#include "otc/primary/uprimarketconfirm.h"
#include "otc/settle/dealconfirm.h"
#include "otc/settle/outsettlemg.h"
#include "otc/settle/unsettledchecks.h"

// The plug-in's one install step: this desk's cash transfers go to the fund-transfer library.
TARN_EXPORT void InstallPlugin()
{
    orders::InstallDirectCashTransfer();
}

// The module and its parameter are not used. A failure to make the window reaches the caller.
TARN_EXPORT void* OpenFundInstr(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new otc::TOpenFundForm(); }, TOpenFailure::Raise);
}

TARN_EXPORT void* OpenFundDeal(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new otc::TOpenFundTradeForm(); }, TOpenFailure::Raise);
}

// "债券分销指令" (menu 1530).
TARN_EXPORT void* PrimaryMarketInstruction(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new otc::TfmPrimaryMarketManager(); }, TOpenFailure::Raise);
}

// "债券一级市场确认业务" (menu 1634).
TARN_EXPORT void* PrimaryConfirmMgnt(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new otc::TfmPrimaryMarketConfirmMgnt(); }, TOpenFailure::Raise);
}

// "交收管理" (menu 2029).
TARN_EXPORT void* OutSettle(const char16_t*, const char16_t*, char16_t* errorText, int errorSize)
{
    return OpenExportWindow(
        errorText, errorSize, [] { return new otc::TfmOutSettleMain(); }, TOpenFailure::Raise);
}

// The distribution dialog for a deal ("3", "4") or a deal review ("12"), as CallPriMarketConfirm
// binds it; true when it closed with OK or Yes. Nothing is thrown across the boundary.
TARN_EXPORT bool PriMarketConfirm(const char16_t* mode, const char16_t* key, const char16_t* endDate)
{
    const auto text = [](const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); };
    try {
        return otc::ShowPriMarketConfirm(text(mode), text(key), text(endDate));
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {
// The caller's text in a buffer of Size units, up to its first NUL.
QString FromExportBuffer(const char16_t* Buffer, int Size)
{
    if (!Buffer || Size <= 0)
        return {};
    int n = 0;
    while (n < Size && Buffer[n])
        ++n;
    return QString::fromUtf16(Buffer, n);
}
}  // namespace

// Before a program outside the system goes on with the day's automatic settlement: 0 when no
// business of the date is unchecked or unsettled, else -1 with the findings in msg (msgSize
// units, cut to fit).
TARN_EXPORT int FindUnChkAndStl(const char16_t* date, char16_t* msg, int msgSize)
{
    QString text;
    try {
        const int result = otc::FindUnChkAndStl(FromExportText(date), text);
        ToExportText(text, msg, msgSize);
        return result;
    } catch (const std::exception& e) {
        ToExportText(QString::fromUtf8(e.what()), msg, msgSize);
        return -1;
    }
}

// 0 to go on (the user may be asked), any other value to stop, with msg saying why. A message
// the caller passed stays as it was unless there is something to say.
TARN_EXPORT int CheckUnSettled(const char16_t* date, char16_t* msg, int msgSize)
{
    const QString given = FromExportBuffer(msg, msgSize);
    QString text = given;
    try {
        const int result = otc::CheckUnSettled(FromExportText(date), text);
        if (text != given)
            ToExportText(text, msg, msgSize);
        return result;
    } catch (const std::exception& e) {
        ToExportText(QString::fromUtf8(e.what()), msg, msgSize);
        return -1;
    }
}

// The interbank deal confirmation of a deal, saved at fileName, for a program outside the
// system: 0 when saved, else -1 with the reason in errMsg (errSize units, cut to fit).
TARN_EXPORT int printConfirmFile(const char16_t* date, const char16_t* dealNo, const char16_t* market, int businFlag,
                                 const char16_t* investType, const char16_t* fileName, char16_t* errMsg, int errSize)
{
    QString text;
    try {
        const int result = otc::PrintConfirmFile(FromExportText(date), FromExportText(dealNo), FromExportText(market),
                                                 businFlag, FromExportText(investType), FromExportText(fileName), text);
        ToExportText(text, errMsg, errSize);
        return result;
    } catch (const std::exception& e) {
        ToExportText(QString::fromUtf8(e.what()), errMsg, errSize);
        return -1;
    }
}
