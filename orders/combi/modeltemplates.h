#pragma once
// The model templates' weights: how each calculation type spreads 100 percent over a
// template's securities, the weights as the services take them (fractions of 1), the call of
// "svc_combimodelstockinsert"/"svc_combimodelstockupdate", and a template made by another
// program with its securities (AddCombiModelStock).

#include "framework/data/middleware/layouts/entrustinterface.h"

#include <QString>

#include <memory>
#include <vector>

class TBiz2Packer;

namespace orders {

// Percent weights truncated to 4 decimals; the last security takes what the others leave of 100.
// Types 1 to 3: each security's value (amount × last price) over their total (a total below 1
// gives every security 0 and the last 100).
std::vector<double> ValueWeights(const std::vector<double>& Values);
// Type 4: the typed weights scaled to 100 (a sum not above 0 counts as 1).
std::vector<double> ManualWeights(const std::vector<double>& Current);
// Type 5: equal weights.
std::vector<double> EqualWeights(int Count);
// A typed "更新权重%": false for a text that is no number or a negative one; else truncated
// to 4 decimals.
bool TypedWeight(const QString& Text, double& Weight);

using TModelStockList = std::vector<std::unique_ptr<TIN_COMBIMODELSTOCKUPDATE>>;
// Shared by the template window and the export; each use clears it first.
TModelStockList& PendingModelStocks();
// Fractions of 1 truncated to 6 decimals; the last takes the rounding rest.
void NormalizeModelStockRatios(TModelStockList& List);
// The packet of the weight services: "l_param_id", "vc_inter_code" (8), "en_ratio" (8 decimals).
void ModelStockPacket(const TModelStockList& List, TBiz2Packer& Packer);
// Kind 1 insert, 2 update, any other -1 at once; else the reply's ErrCode (0 without a row),
// or -1 for a failed call.
int CallModelStockService(int Kind, QString& ErrMsg);

// A template another program makes: UTF-16 texts, Stocks "inner code|weight" items (weights of
// any scale). The caller keeps the memory.
struct TAddCombiModelStockRec {
    const char16_t* ModelName;
    const char16_t* const* Stocks;
    int StockCount;
    const char16_t* OperatorNo;
    const char16_t* CompanyNo;
    const char16_t* Remarks;
};
// 0, or -1 with ErrMsg; a head whose weights were refused is deleted again.
int AddCombiModelStock(const TAddCombiModelStockRec& Model, QString& ErrMsg);

// The committing block the template statements run in.
QString TemplateBlock(const QString& Statements);

}  // namespace orders
