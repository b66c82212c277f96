/*
 * Runs one select for a rule's parameters and shows the rows in a grid, in a window that fits its
 * height to them and closes when it loses activation. The constructor refuses an unknown table
 * before anything is built. LoadParams can be called again, since it closes the query first.
 */
#include "risk/rules/frmriskparam.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/datagrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace risk {

TfrmRiskParam::TfrmRiskParam(QWidget* owner, const QString& Table) : TKwForm(owner), TableName(Table.toUpper())
{
    // The name goes into the SQL text as it stands, so only these two get through. The comparison
    // is on the upper-cased name: "triskcontrolparam" passes.
    if (TableName != QLatin1String("TRISKCONTROLPARAM") && TableName != QLatin1String("TCHECKRISKCONTROLPARAM"))
        throw KwError(QStringLiteral("风控参数表名无效: ") + Table);
    setupUi();
}

void TfrmRiskParam::setupUi()
{
    setObjectName(QStringLiteral("frmRiskParam"));
    SetCaption(QStringLiteral("风控参数"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    qryParam = new TKWQuery(this);
    dsParam = new TDataGridModel(qryParam, this);
    grdParam = new QTableView(Client());
    grdParam->setObjectName(QStringLiteral("grdParam"));
    static const TDataGridColumn kColumns[] = {
        {.field = "c_param_type", .title = "参数类型"},
        {.field = "vc_param_value", .title = "参数值"},
    };
    InstallColumns(grdParam, dsParam, kColumns);
    grdParam->verticalHeader()->hide();
    auto* l = new QVBoxLayout(Client());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grdParam);
}

bool TfrmRiskParam::LoadParams(const QString& SerialNo, const QString& InputNo)
{
    bool ok = false;
    const qint64 serial = SerialNo.trimmed().toLongLong(&ok);
    bool inputOk = true;
    // A blank InputNo means no filter on l_input_no, while "0" does filter, on zero.
    const qint64 input = InputNo.trimmed().isEmpty() ? 0 : InputNo.trimmed().toLongLong(&inputOk);
    if (!ok || !inputOk)
        return false;
    QString sql =
        QStringLiteral("select c_param_type, vc_param_value from %1 where l_serial_no = %2").arg(TableName).arg(serial);
    if (!InputNo.trimmed().isEmpty())
        sql += QStringLiteral(" and l_input_no = %1").arg(input);
    try {
        qryParam->Close();
        qryParam->SetSQLText(sql);
        qryParam->Open();
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
        return false;
    }
    // Two rows still get the height of three; the 10 pixels are added on top of rows and header.
    const int rows = std::max(qryParam->RecordCount(), 3);
    const int rowHeight = grdParam->verticalHeader()->defaultSectionSize();
    resize(width(), rows * rowHeight + grdParam->horizontalHeader()->sizeHint().height() + 10);
    return true;
}

void TfrmRiskParam::keyPressEvent(QKeyEvent* event)
{
    // F4 is swallowed with or without modifiers, so the base form never sees it.
    if (event->key() == Qt::Key_F4) {
        event->accept();
        return;
    }
    TKwForm::keyPressEvent(event);
}

void TfrmRiskParam::changeEvent(QEvent* event)
{
    TKwForm::changeEvent(event);
    // ActivationChange also arrives when the window gains activation, hence the isActiveWindow
    // test.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
}

}  // namespace risk
