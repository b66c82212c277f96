#pragma once
// The dimension choice of rules controlled by dimension: a class and one node or several,
// the company's own nodes and, for the layer class, the nodes of the layers covering the
// rule's accounts. Rules store the choice as parameter rows "E".

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class TKwComboBox;
class Tkwcheckcombo;

namespace risk {

// The class code of a tdimensionclass row: a one-digit number is its own code, a longer one
// its class key (the last four digits).
QString DimClassCode(const QString& DimSerialId);

// The nodes of the layers (class "5" pools of those layers) with their layer's name.
QString DimLayerNodesSql(const QStringList& LayerIds);

class TDimensionalityFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDimensionalityFrame(QWidget* parent = nullptr);

    QLabel* lblType;
    TKwComboBox* cboDimType;
    QLabel* lblDim;
    // "vc_trade_no|name|l_serial_id|l_parent_id|l_root_id"; the whole class is node 0.
    TKwComboBox* cboDim;
    // "l_serial_id|vc_trade_no name|..." so that its keys are the node numbers.
    Tkwcheckcombo* ckcboDim;

    bool MultiSelect = false;
    QString LevelCode;
    QString AccountIds = QStringLiteral("-1");
    QString CurrentChoice;

    // The classes of the company, code order; a failed query leaves the list empty.
    void FillClasses();
    // Only the classes whose code is among Codes stay.
    void KeepClasses(const QString& Codes);
    // Class "A" is the class owning the nodes; empty nodes select the remembered choice.
    void Setup(const QString& Level, const QString& Accounts, const QString& ClassCode, const QString& Nodes);
    void cboDimTypeChange();
    // The chosen class code; empty without a class.
    QString ClassCode() const;
    // The chosen node numbers joined by ","; empty without a choice.
    QString ChosenNodes() const;
    // The chosen single item's vc_trade_no ("0" the whole class).
    QString ChosenTradeNo() const;
    // The rows "E" of the choice: one per node, or "-" and the class for the whole class.
    void BuildParamSql(const QString& SerialNo, QString& Out) const;

signals:
    void NodeChanged();

private:
    void ReloadNodes(const QString& Level, const QString& Accounts);
    void SelectNodes(const QString& Nodes);
    QStringList CompanyNodes(const QString& Code, const QString& DimSerialId) const;
    QStringList LayerNodes(const QString& Level, const QString& Accounts) const;
};

// A rule's "E" values as the frame takes them: "-X" is class X with node 0, a number the
// class and number of its node (of that day's copy for a history date).
struct TDimChoice {
    QString ClassCode;
    QString Nodes;
};
TDimChoice ReadDimensionChoice(const QStringList& Values, int HistoryDate);

}  // namespace risk
