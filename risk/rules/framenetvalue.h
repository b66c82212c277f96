#pragma once
// The unit net-value condition of a rule (page "单位净值" of every rule form): not controlled,
// greater or smaller than a value, or, where the rule type allows it, within a range.

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace risk {

class TFrameNetValue : public QWidget {
    Q_OBJECT
public:
    explicit TFrameNetValue(QWidget* owner = nullptr);

    QWidget* pnlcondition;
    QLabel* lblcondition;
    QComboBox* cbbcondition;
    QWidget* pnlDirection;
    QLabel* lblDirection;
    QComboBox* cboDirection;
    QWidget* pnlValue;
    QLabel* lblValue;
    QLineEdit* edtValue;
    QWidget* pnlRange;
    QLabel* lblLow;
    QLineEdit* edtLow;
    QLabel* lblHigh;
    QLineEdit* edtHigh;

    QChar ParamType = QLatin1Char('N');
    bool RangeEnabled = false;
    bool RangeRows = false;
    QString SavedValue = QStringLiteral("0");

    void InitNetValue(int Kind);
    void EnableRange(bool On);
    void LoadParamRow(const QString& Direction, const QString& Value);
    // The rule's rows of the frame's type as (direction, value): none keeps the defaults, one
    // is a single condition, two a range; any other count raises "取单位净值控制参数时出错！".
    void LoadParamRows(const std::vector<std::pair<QString, QString>>& Rows);
    void BuildParamSql(const QString& SerialNo, QString& Out) const;
    bool CheckRange();
    QString DirectionCode() const;

    void cboDirectionChange();
    void edtValueExit();
    void cbbconditionChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void UpdatePanels();
};

}  // namespace risk
