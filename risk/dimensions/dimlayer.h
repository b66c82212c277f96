#pragma once
// Dimension layers: a named group of dimensions and the accounts its dimensions apply to. The
// record, its reads and writes through the back office, the checks against the risk rules
// that use its dimensions and the account cover test, each behind a process-wide factory.

#include <QString>
#include <QStringList>

#include <memory>

namespace risk {

class TDimensionLayer {
public:
    // Business date, number 0 (not stored yet), company -1, no accounts.
    TDimensionLayer();

    int Date = 0;
    int DimLayerId = 0;
    QString DimLayerName;
    QString AccountSelectType;
    QString AccountType;
    int CompanyNo = -1;
    QStringList Accounts;

    // Every field, the account list by value; nothing from null.
    void Assign(const TDimensionLayer* Source);
    // The operation log's text; the accounts are left out.
    QString ToText() const;
};

// Same fields and the same accounts in the same order.
bool DimLayersEqual(const TDimensionLayer& A, const TDimensionLayer& B);

class IDimLayerDAO {
public:
    virtual ~IDimLayerDAO() = default;
    // Null when no layer has the number.
    virtual std::unique_ptr<TDimensionLayer> GetDimLayer(int DimLayerId) = 0;
    // Adds a layer of number 0, else modifies it; a failure is shown, not raised, and a new
    // number is not written back.
    virtual void SaveDimLayer(const TDimensionLayer& Layer) = 0;
    virtual void DeleteDimLayer(int DimLayerId) = 0;
};

class ICanEditDimLayer {
public:
    virtual ~ICanEditDimLayer() = default;
    // True when a rule uses a dimension of the layer; Message lists them.
    virtual bool IsUsedByRisk(int DimLayerId, QString& Message) = 0;
    // False when a rule using a dimension of the layer reaches accounts outside the layer's
    // list; Message then names that first rule.
    virtual bool CanModify(const TDimensionLayer& Layer, QString& Message) = 0;
};

class IContainAccount {
public:
    virtual ~IContainAccount() = default;
    // Ids: account numbers separated by ",".
    virtual bool ContainsFunds(const TDimensionLayer& Layer, const QString& Ids) = 0;
    virtual bool ContainsAccounts(const TDimensionLayer& Layer, const QString& Ids) = 0;
};

class TDimLayerDAOFactory {
public:
    IDimLayerDAO& GetDAO();

private:
    std::unique_ptr<IDimLayerDAO> dao_;
};
class TCanEditDimLayerFactory {
public:
    ICanEditDimLayer& GetDAO();

private:
    std::unique_ptr<ICanEditDimLayer> dao_;
};
class TContainAccountFactory {
public:
    IContainAccount& GetDAO();

private:
    std::unique_ptr<IContainAccount> dao_;
};

// Each made at its first use and kept until the process ends.
TDimLayerDAOFactory& GetDimLayerDAOFactory();
TCanEditDimLayerFactory& GetCanEditDimLayerFactory();
TContainAccountFactory& GetContainAccountFactory();

}  // namespace risk
