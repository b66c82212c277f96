/*
 * Enters and saves one node of a dimension tree, either straight into ttradetypes or, under
 * review, as a pending copy in tchecktradetypes with a TCheck header. ShowDimNodeDialog picks the
 * form by class code, LoadNode fills the base's members and has the form show them, and the OK
 * button runs check, collect and Save in that order. The forms override hooks of the base and hand
 * their entries over in shared members such as NodeName, Weight and DynamicSql. Save sends its
 * statements as one block that commits or rolls back as a whole, then reads the row back for the
 * operation log.
 */
#include "risk/dimensions/frmdimaddbase.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/dimpublic.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");

QString Field(TKwDataSet* q, const char* name)
{
    return q->FieldByName(QString::fromLatin1(name)).AsString();
}

// Makes an id fit to stand unquoted in a statement: " 012 " becomes "12", and blank or non-numeric
// text becomes "0".
QString Number(const QString& text)
{
    return QString::number(text.trimmed().toLongLong());
}

// Fifteen significant digits drop the noise of binary fractions, so 0.1 + 0.2 is written as 0.3.
// The decimal sign is a point whatever the locale.
QString WeightText(double w)
{
    return QString::number(w, 'g', 15);
}

// The statement as its test run takes it: texts for :A, numbers for :B to :D.
QString WithTestValues(const QString& Sql)
{
    // The lookahead keeps longer names whole: ":A" is replaced but ":Account" is not. For example
    // "x = :A and y > :b" becomes "x = '' and y > 0".
    static const QRegularExpression text(QStringLiteral(":[Aa](?![A-Za-z0-9_])"));
    static const QRegularExpression number(QStringLiteral(":[BbCcDd](?![A-Za-z0-9_])"));
    QString out = Sql;
    out.replace(text, QStringLiteral("''"));
    out.replace(number, QStringLiteral("0"));
    return out;
}

}  // namespace

// Each arg call belongs to the literal just before it, so both parts count their place markers
// from %1 and the parameter text between them is not searched for markers. Row must stand on the
// node to describe.
QString DimNodeSummary(TKwDataSet* Row)
{
    return QStringLiteral("(维度序号=%1,维度类别=%2,上级序号=%3,")
               .arg(Field(Row, "l_serial_id"), Field(Row, "c_trade_type"), Field(Row, "l_parent_id")) +
           GetSysParameterText(60077, QStringLiteral("基金")) +
           QStringLiteral("序号=%1,维度代码2=%2,维度名称=%3,维度权重=%4,顶级序号=%5,动态维度SQL语句=%6)")
               .arg(Field(Row, "l_fund_id"), Field(Row, "vc_trade_no"), Field(Row, "vc_trade_name"),
                    Field(Row, "en_trade_power"), Field(Row, "l_root_id"), Field(Row, "vc_dynamic_sql"));
}

// ----- the base -----------------------------------------------------------------------

TFrmDimAddBase::TFrmDimAddBase(QWidget* parent) : TKwForm(parent) { }

// Area must already have a QVBoxLayout, as the cast is unchecked. The buttons become its last
// item, and TFrmDimAddDynamic relies on that position when it inserts its own rows.
void TFrmDimAddBase::AddButtons(QWidget* Area)
{
    auto* buttons = new QHBoxLayout;
    btnYes = NewDimControl<QPushButton>(Area, "btnYes", QStringLiteral("确定"));
    btnCancel = NewDimControl<QPushButton>(Area, "btnCancel", QStringLiteral("取消"));
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnCancel);
    static_cast<QVBoxLayout*>(Area->layout())->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, &TFrmDimAddBase::btnYesClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The default accepts any input. An override that returns false sets Message, and Focus if a
// control should receive the cursor.
bool TFrmDimAddBase::CheckNodeInput(QString&, QWidget*&)
{
    return true;
}

void TFrmDimAddBase::ShowNodeValues(TKwDataSet*) { }

void TFrmDimAddBase::CollectNodeValues() { }

// Hook for further statements of a derived form. They join the node's own block, so they need a
// closing semicolon and are rolled back together with the node.
void TFrmDimAddBase::AddNodeStatements(const QString&, QStringList&) { }

// Fills the members before calling ShowNodeValues, because the forms read the members rather than
// the arguments. Modifying needs an open dataset with a current row and raises KwError without
// one; adding works with a null dataset too.
void TFrmDimAddBase::LoadNode(const TNodeArgs& Args)
{
    args_ = Args;
    WeightEditable = Args.NodeWeights == QLatin1String("1");
    // No review number yet; Save draws one when the change goes to review.
    InputNo = -1;
    TKwDataSet* row = Args.DataSet;
    const bool onRow = row && row->Active() && !row->IsEmpty();
    UnderlyingIndex = onRow && row->FindField(QStringLiteral("vc_underlying_index")) ? Field(row, "vc_underlying_index")
                                                                                     : QString();
    if (Args.AddMode) {
        NodeCode.clear();  // the node's own serial unless a code is entered
        NodeName.clear();
        Weight = 0;
        SetCaption(QStringLiteral("增加维度"));
    } else {
        if (!onRow)
            throw KwError(QStringLiteral("没有要修改的维度"));
        NodeSerial = Field(row, "l_serial_id");
        NodeCode = Field(row, "vc_trade_no");
        NodeName = Field(row, "vc_trade_name");
        Weight = row->FieldByName(QStringLiteral("en_trade_power")).AsFloat();
        if (row->FindField(QStringLiteral("vc_dynamic_sql")))
            DynamicSql = Field(row, "vc_dynamic_sql");
        SetCaption(QStringLiteral("修改维度"));
        try {
            // The text serves only the operation log, so a failure here leaves it empty and the
            // edit goes on.
            SummaryBefore = DimNodeSummary(row);
        } catch (const KwError&) {
            SummaryBefore.clear();
        }
    }
    ShowNodeValues(row);
}

// A code must be unique within the class and company, across funds. When modifying, the node's own
// row is left out, otherwise an unchanged code would clash with itself.
bool TFrmDimAddBase::CodeTaken(const QString& Code) const
{
    QString sql = QStringLiteral("select count(*) from ttradetypes where c_trade_type = %1 and l_company_no = %2 and "
                                 "vc_trade_no = %3")
                      .arg(QuotedSql(args_.ClassCode), Number(args_.CompanyNo), QuotedSql(Code));
    if (!args_.AddMode)
        sql += QStringLiteral(" and l_serial_id <> ") + Number(NodeSerial);
    QVariant count;
    SelectSqlValue(sql, 0, count);
    return count.toInt() > 0;
}

// Names are compared within one fund as well, so the same name may occur in the class under two
// different funds.
bool TFrmDimAddBase::NameTaken(const QString& Name) const
{
    QString sql = QStringLiteral("select count(*) from ttradetypes where l_fund_id = %1 and vc_trade_name = %2 and "
                                 "l_company_no = %3 and c_trade_type = %4")
                      .arg(Number(args_.FundId), QuotedSql(Name), Number(args_.CompanyNo), QuotedSql(args_.ClassCode));
    if (!args_.AddMode)
        sql += QStringLiteral(" and l_serial_id <> ") + Number(NodeSerial);
    QVariant count;
    SelectSqlValue(sql, 0, count);
    return count.toInt() > 0;
}

// The dialog stays open unless all three stages succeed. A KwError raised by the check, for
// example from its queries, becomes the message shown. Save reports its own failures, so nothing
// is shown for it here.
void TFrmDimAddBase::btnYesClick()
{
    QString message;
    QWidget* focus = nullptr;
    bool ok = false;
    try {
        ok = CheckNodeInput(message, focus);
    } catch (const KwError& e) {
        message = e.message();
    }
    if (!ok) {
        ShowMessageBox(message, kCaption);
        if (focus)
            focus->setFocus();
        return;
    }
    try {
        CollectNodeValues();
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("无法保存数据:") + e.message(), kCaption);
        return;
    }
    if (Save())
        accept();
}

// Looks for a change of this node still waiting with check flag '1', the flag Save writes into new
// TCheck rows. "0" means there is none, and Save then has nothing to retire.
QString TFrmDimAddBase::GetPendingCheckInputNo() const
{
    QVariant v;
    SelectSqlValue(QStringLiteral("select a.l_input_no from tcheck a, tchecktradetypes b where a.l_input_no = b.l_input_no "
                                  "and a.c_check_flag = '1' and b.l_serial_id = :serial"),
                   0, v, {{QStringLiteral("serial"), NodeSerial.trimmed().toLongLong()}});
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
}

// Runs in fixed stages: test the dynamic statement and draw the numbers, compose the statements,
// run the block, then refresh, read back and log. False means the block was not carried out and
// the user has been told; problems after the commit are only logged and still give true.
bool TFrmDimAddBase::Save()
{
    const QString failure = args_.AddMode ? QStringLiteral("增加维度操作失败") : QStringLiteral("修改维度操作失败");
    QString serial = NodeSerial;
    QString pending = QStringLiteral("0");
    try {
        // Class "0" holds the dynamic nodes, the ones with an SQL statement to test. The review
        // number is drawn only in this branch, so the Reviewed() branches further down count on
        // having passed through it.
        if (ClassCode() == QLatin1String("0")) {
            if (Reviewed()) {
                QVariant no;
                SelectSqlValue(QStringLiteral("select seqcheckinputno.nextval from dual"), 0, no);
                InputNo = no.toLongLong();
            }
            try {
                TKWQuery probe;
                probe.SetSyncReq(true);
                probe.SetSQLText(QStringLiteral("select * from (") + WithTestValues(DynamicSql) +
                                 QStringLiteral(") where rownum <= 1"));
                probe.Open();
            } catch (const KwError& e) {
                WriteDebugLog(QStringLiteral("输入参数类型错误：") + DynamicSql + QStringLiteral(" ") + e.message());
                ShowMessageBox(QStringLiteral("输入参数类型错误，请重新输入！"), kCaption);
                return false;
            }
        }
        if (args_.AddMode) {
            // The serial is drawn before the insert, so the row read back is this one.
            QVariant no;
            SelectSqlValue(QStringLiteral("select SeqTradeTypeNo.nextval from dual"), 0, no);
            serial = QString::number(no.toLongLong());
        } else if (Reviewed()) {
            // Read before the block is composed, because the block has to retire this earlier
            // request.
            pending = GetPendingCheckInputNo();
        }
    } catch (const KwError& e) {
        WriteDebugLog(failure + QStringLiteral("：") + e.message());
        ShowMessageBox(failure + QStringLiteral("！"), kCaption);
        return false;
    }
    // "-1" is the combo's entry for tracking no index; the table holds an empty value for it, and
    // ShowNodeValues turns that back into "-1".
    if (UnderlyingIndex == QLatin1String("-1"))
        UnderlyingIndex.clear();
    // A node without a code takes its serial as the code, so serial 5012 is stored with code
    // "5012".
    const QString code = NodeCode.trimmed().isEmpty() ? serial : NodeCode.trimmed();
    // "\r\n" goes first; replacing "\n" alone would leave the "\r" behind. Each break becomes a
    // space, so words on neighbouring lines do not run together.
    const QString sql =
        QString(DynamicSql).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList statements;
    // The header row ties the copy below to its request through InputNo. Its input flag is '1' for
    // an added node and '3' for a modified one, and its check flag '1' is what
    // GetPendingCheckInputNo searches for.
    if (Reviewed())
        statements << QStringLiteral("INSERT INTO TCheck(l_Input_No,l_Input_Date,l_Input_Time,l_Input_Operator,c_Input_Flag,"
                                     "c_Check_Flag,vc_reason) VALUES(%1,sf_init_date, "
                                     "to_number(to_char(sysdate,'hh24miss')),%2,'%3','1','');")
                          .arg(QString::number(InputNo), DimOperatorNo(),
                               args_.AddMode ? QStringLiteral("1") : QStringLiteral("3"));
    if (args_.AddMode) {
        // RootId "-1" marks a new top node, which becomes its own root: with serial 5012 l_root_id
        // is 5012, while RootId "4000" is stored as 4000.
        const QString root = Number(args_.RootId) == QLatin1String("-1") ? serial : Number(args_.RootId);
        const QString columns = QStringLiteral(
            "l_serial_id, l_date, c_trade_type, l_parent_id, vc_underlying_index, l_fund_id, vc_trade_no, vc_trade_name, "
            "c_calculate_type, c_calculate_model, l_max_amount, l_last_date, c_trade_status, l_operator_no, c_share_flag, "
            "vc_remarks, en_trade_power, l_root_id, vc_dynamic_sql, l_company_no, l_dimserial_id");
        // The 21 values follow the order of the column list above, with %10 to %13 filling the
        // last four columns, so a column added to one list needs its value at the same place in
        // the other.
        const QString values = QStringLiteral(
                                   "%1, sf_init_date, %2, %3, %4, %5, %6, %7, '1', '1', 0, 0, '1', %8, '1', null, "
                                   "%9, %10, %11, %12, %13")
                                   .arg(serial, QuotedSql(ClassCode()), Number(args_.ParentId), QuotedSql(UnderlyingIndex),
                                        Number(args_.FundId), QuotedSql(code), QuotedSql(NodeName), DimOperatorNo(),
                                        WeightText(Weight))
                                   .arg(root, QuotedSql(sql), Number(args_.CompanyNo), Number(args_.ClassNo));
        // Both tables take the same columns; the review copy just has l_input_no in front.
        statements << (Reviewed() ? QStringLiteral("insert into tchecktradetypes (l_input_no, %1) values (%2, %3);")
                                        .arg(columns, QString::number(InputNo), values)
                                  : QStringLiteral("insert into ttradetypes (%1) values (%2);").arg(columns, values));
    } else if (!Reviewed()) {
        statements << QStringLiteral("update ttradetypes set vc_trade_no = %1, vc_trade_name = %2, en_trade_power = %3, "
                                     "vc_underlying_index = %4 where l_serial_id = %5;")
                          .arg(QuotedSql(code), QuotedSql(NodeName), WeightText(Weight), QuotedSql(UnderlyingIndex), serial);
    } else {
        // Flag '4' takes the earlier request out of the pending search, leaving the new one in its
        // place. Both changes sit in one block, so a failure keeps the earlier request pending.
        if (pending != QLatin1String("0"))
            statements << QStringLiteral("update TCheck set c_check_flag = '4' where l_input_no = %1;").arg(pending);
        // The copy keeps the live row's own columns, among them its dynamic condition.
        statements << QStringLiteral(
                          "insert into tchecktradetypes (l_input_no, l_serial_id, l_parent_id, l_root_id, vc_trade_name, "
                          "vc_trade_no, c_trade_type, l_fund_id, l_company_id, l_dimlayer_id, l_company_no, vc_remarks, "
                          "l_max_amount, l_dimserial_id, l_date, en_trade_power, vc_underlying_index, vc_dynamic_sql, "
                          "vc_dynamic_condition, c_calculate_type, c_calculate_model, l_last_date, c_trade_status, "
                          "l_operator_no, c_share_flag) select %1, l_serial_id, %2, l_root_id, %3, %4, c_trade_type, "
                          "l_fund_id, l_company_id, l_dimlayer_id, l_company_no, vc_remarks, l_max_amount, l_dimserial_id, "
                          "l_date, %5, %6, %7, vc_dynamic_condition, c_calculate_type, c_calculate_model, l_last_date, "
                          "c_trade_status, l_operator_no, c_share_flag from ttradetypes where l_serial_id = %8;")
                          .arg(QString::number(InputNo), Number(args_.ParentId), QuotedSql(NodeName), QuotedSql(code),
                               WeightText(Weight), QuotedSql(UnderlyingIndex), QuotedSql(sql), serial);
    }
    // Comes last, so a derived form's statements can refer to the node's serial and run after its
    // row has been written.
    AddNodeStatements(serial, statements);
    const QString block = DimWriteBlock(statements);
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        // The log gets the whole block along with the error, while the user sees just the short
        // text.
        WriteDebugLog(failure + QStringLiteral("：") + e.message() + QStringLiteral("\r\n") + block);
        ShowMessageBox(failure + QStringLiteral("！"), kCaption);
        return false;
    }
    // Set only after the block has succeeded: a failed add keeps the old value and the next
    // attempt draws a fresh serial. ReadBack needs the new one.
    NodeSerial = serial;
    // A change under review leaves ttradetypes as it was, so there is no shared table to refresh.
    if (Reviewed())
        ShowMessageBox(args_.AddMode ? QStringLiteral("动态维度已增加，需要复核")
                                     : QStringLiteral("动态维度已修改，需要复核"),
                       kCaption);
    else {
        // The row is already committed, so a failed refresh is logged and does not turn the save
        // into a failure.
        try {
            RefreshSharedTable(QStringLiteral("TTRADETYPES"));
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("刷新维度失败：") + e.message());
        }
    }
    ReadBack();
    if (args_.AddMode)
        WriteOperationLog(5, Reviewed() ? QStringLiteral("增加动态维度待复核") : QStringLiteral("增加维度"), SummaryAfter);
    else
        WriteOperationLog(5, Reviewed() ? QStringLiteral("修改动态维度待复核") : QStringLiteral("修改维度"),
                          QStringLiteral("修改前:\r\n") + SummaryBefore + QStringLiteral("\r\n修改后:\r\n") + SummaryAfter);
    return true;
}

// Fills SummaryAfter from the row as stored. Errors stay inside: a fixed text takes the summary's
// place, and the operation log is still written for a change that has gone through.
void TFrmDimAddBase::ReadBack()
{
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        // A reviewed change is found by request and serial together, since one node can have
        // copies under several requests.
        if (Reviewed())
            SetBoundSql(q,
                        QStringLiteral("select * from tchecktradetypes where l_input_no = :input and l_serial_id = :serial"),
                        {{QStringLiteral("input"), InputNo}, {QStringLiteral("serial"), NodeSerial.trimmed().toLongLong()}});
        else
            SetBoundSql(q, QStringLiteral("select * from ttradetypes where l_serial_id = :serial"),
                        {{QStringLiteral("serial"), NodeSerial.trimmed().toLongLong()}});
        q.Open();
        if (q.IsEmpty())
            throw KwError(QStringLiteral("没有找到维度") + NodeSerial);
        SummaryAfter = DimNodeSummary(&q);
    } catch (const KwError& e) {
        SummaryAfter = args_.AddMode ? QStringLiteral("增加维度时取新增维度信息失败:")
                                     : QStringLiteral("修改维度时取修改后维度信息失败");
        WriteDebugLog(SummaryAfter + e.message());
    }
}

// ----- the entry form -----------------------------------------------------------------

TFrmDimAddNew::TFrmDimAddNew(QWidget* parent) : TFrmDimAddBase(parent)
{
    // Sets the fields up for a percentage; ShowNodeValues switches them to whole multiples where
    // needed. The buttons are added last, below both panels.
    setObjectName(QStringLiteral("FrmDimAddNew"));
    area_ = Client();
    auto* root = new QVBoxLayout(area_);
    auto* grid = new QGridLayout;
    edtNO = new TKwEdit(area_);
    edtNO->setObjectName(QStringLiteral("edtNO"));
    edtNO->SetKind(TKwEditKind::keString);
    edtNO->SetMaxLength(8);
    edtNO->AllowSQLWord = false;
    edtNO->SetCaption(QStringLiteral("维度代码"));
    kwedtname = new TKwEdit(area_);
    kwedtname->setObjectName(QStringLiteral("kwedtname"));
    kwedtname->SetKind(TKwEditKind::keString);
    kwedtname->SetMaxLength(64);
    kwedtname->AllowSQLWord = false;
    grid->addWidget(new QLabel(QStringLiteral("维度代码:"), area_), 0, 0);
    grid->addWidget(edtNO, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("维度名称:"), area_), 1, 0);
    grid->addWidget(kwedtname, 1, 1);
    root->addLayout(grid);

    Panel6 = new QWidget(area_);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* weight = new QHBoxLayout(Panel6);
    weight->setContentsMargins(0, 0, 0, 0);
    lblQZ = new QLabel(QStringLiteral("权重:"), Panel6);
    edtQZ = new TKwEdit(Panel6);
    edtQZ->setObjectName(QStringLiteral("edtQZ"));
    edtQZ->SetKind(TKwEditKind::keNumeric);
    edtQZ->SetNumericPrec(6);
    edtQZ->SetMax(100);
    edtQZ->setText(QStringLiteral("0"));
    edtQZ->installEventFilter(this);
    lblQZUnit = new QLabel(QStringLiteral("%"), Panel6);
    weight->addWidget(lblQZ);
    weight->addWidget(edtQZ, 1);
    weight->addWidget(lblQZUnit);
    root->addWidget(Panel6);

    PnlUnderlyingIndex = new QWidget(area_);
    PnlUnderlyingIndex->setObjectName(QStringLiteral("PnlUnderlyingIndex"));
    auto* index = new QHBoxLayout(PnlUnderlyingIndex);
    index->setContentsMargins(0, 0, 0, 0);
    cboUnderlyingIndex = new TCustomKwComboBox(PnlUnderlyingIndex);
    cboUnderlyingIndex->setObjectName(QStringLiteral("cboUnderlyingIndex"));
    index->addWidget(new QLabel(QStringLiteral("指数代码:"), PnlUnderlyingIndex));
    index->addWidget(cboUnderlyingIndex, 1);
    root->addWidget(PnlUnderlyingIndex);
    AddButtons(area_);
    // The key filter lets through text such as "1.2.3", which is no number; leaving the field
    // turns it, like an empty field, into "0".
    connect(edtQZ, &TCustomKwEdit::OnExit, this, [this] {
        bool number = false;
        edtQZ->text().trimmed().toDouble(&number);
        if (!number)
            edtQZ->setText(QStringLiteral("0"));
    });
}

// Returning true swallows the key. Digits, the point and a few editing keys pass; a minus sign
// does not. The filter sees key presses only, so CollectNodeValues still parses the text and
// checks its range.
bool TFrmDimAddNew::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtQZ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool allowed = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Left ||
                             key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete ||
                             (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.')));
        if (!allowed)
            return true;
    }
    return TFrmDimAddBase::eventFilter(watched, event);
}

// Works from the members LoadNode has filled and ignores the dataset. It may raise KwError from
// the index query, which ends in ShowDimNodeDialog's message before the window opens.
void TFrmDimAddNew::ShowNodeValues(TKwDataSet*)
{
    edtQZ->setEnabled(WeightEditable);
    QPalette p = edtQZ->palette();
    p.setColor(QPalette::Base, WeightEditable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    edtQZ->setPalette(p);
    Panel6->setVisible(WeightEditable);
    PnlUnderlyingIndex->setVisible(Multiple());
    if (Multiple()) {
        lblQZ->setText(QStringLiteral("基准倍数:"));
        lblQZUnit->setText(QStringLiteral("倍"));
        edtQZ->SetKind(TKwEditKind::keInteger);
        edtQZ->SetMax(2000000);
        edtQZ->SetCaption(QStringLiteral("基准倍数"));
        // Entries have the form "code|name". The entry for no tracking comes first, so index 0
        // serves as the default here and in showEvent.
        cboUnderlyingIndex->clear();
        cboUnderlyingIndex->addItem(QStringLiteral("-1|不跟踪"));
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select vc_inter_code, vc_stock_name from tstockinfo where c_stock_type = 'w' "
                                    "order by vc_inter_code"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            cboUnderlyingIndex->addItem(Field(&q, "vc_inter_code") + QLatin1Char('|') + Field(&q, "vc_stock_name"));
    }
    if (!AddMode()) {
        edtNO->setText(NodeCode);
        kwedtname->setText(NodeName);
        // A weight is stored as a fraction and shown in percent: 0.25 appears as 25, and twelve
        // digits show 0.07 * 100 as 7 rather than 7.000000000000001. A multiple is shown as
        // stored, through an integer so that 2000000 does not turn into "2e+06".
        if (WeightEditable)
            edtQZ->setText(Multiple() ? QString::number(qint64(Weight)) : QString::number(Weight * 100, 'g', 12));
        if (Multiple()) {
            cboUnderlyingIndex->SetValue(UnderlyingIndex.isEmpty() ? QStringLiteral("-1") : UnderlyingIndex);
            // A stored index that is no longer among the entries falls back to the one for no
            // tracking.
            if (cboUnderlyingIndex->currentIndex() < 0)
                cboUnderlyingIndex->setCurrentIndex(0);
        }
    }
}

void TFrmDimAddNew::showEvent(QShowEvent* event)
{
    TFrmDimAddBase::showEvent(event);
    // Covers adding, where ShowNodeValues fills the list without choosing an entry. The resize
    // follows once the panels' visibility is settled.
    if (cboUnderlyingIndex->count() > 0 && cboUnderlyingIndex->currentIndex() < 0)
        cboUnderlyingIndex->setCurrentIndex(0);
    adjustSize();
}

// The blank checks run before the two queries, and the first failure decides the message and the
// focus. A KwError from a query passes up to btnYesClick.
bool TFrmDimAddNew::CheckNodeInput(QString& Message, QWidget*& Focus)
{
    if (kwedtname->text().trimmed().isEmpty()) {
        Message = QStringLiteral("维度名称不能为空");
        Focus = kwedtname;
        return false;
    }
    if (WeightEditable && edtQZ->text().trimmed().isEmpty()) {
        Message = QStringLiteral("权重不能够为空");
        Focus = edtQZ;
        return false;
    }
    // When modifying, a blank field means the present code, so that one is checked. When adding, a
    // blank field gives an empty code and the check is skipped.
    const QString code = edtNO->text().trimmed().isEmpty() && !AddMode() ? NodeCode : edtNO->text().trimmed();
    if (!code.isEmpty() && CodeTaken(code)) {
        Message = QStringLiteral("当前维度类别下存在相同的维度代码");
        Focus = edtNO;
        return false;
    }
    if (NameTaken(kwedtname->text().trimmed())) {
        Message = QStringLiteral("当前维度类别当前基金下存在相同的维度名称");
        Focus = kwedtname;
        return false;
    }
    return true;
}

// Turns the entries into the units Save writes. Bad numbers raise KwError, which btnYesClick
// shows, and the dialog stays open.
void TFrmDimAddNew::CollectNodeValues()
{
    // A blank field leaves NodeCode alone, in line with CheckNodeInput, which tests the present
    // code in that case.
    if (!edtNO->text().trimmed().isEmpty())
        NodeCode = edtNO->text().trimmed();
    NodeName = kwedtname->text().trimmed();
    // A weight that cannot be edited keeps its loaded value, or 0 for a new node.
    if (WeightEditable) {
        bool number = false;
        const double v = edtQZ->text().trimmed().toDouble(&number);
        if (!number)
            throw KwError(QStringLiteral("'%1' is not a valid floating point value").arg(edtQZ->text()));
        // Comparing with the truncated value refuses fractions: 2.5 differs from 2, while 3
        // passes.
        if (Multiple() && (v != qint64(v) || v < 0 || v > 2000000))
            throw KwError(QStringLiteral("基准倍数须为0到2000000的整数"));
        if (!Multiple() && (v < 0 || v > 100))
            throw KwError(QStringLiteral("权重须在0到100之间"));
        // An entered 25 percent is kept as 0.25, a multiple of 3 as 3.
        Weight = Multiple() ? v : v / 100;
    }
    // Replaces whatever index LoadNode took from the current row, which when adding belongs to
    // another node.
    UnderlyingIndex = Multiple() ? cboUnderlyingIndex->GetValue() : QString();
}

// ----- the dynamic node ---------------------------------------------------------------

TFrmDimAddDynamic::TFrmDimAddDynamic(QWidget* parent) : TFrmDimAddNew(parent)
{
    // The base constructor has already placed four items with the buttons last. Inserting at count
    // - 1 puts the label at position 3 and then, with the count grown to 5, the memo at 4, so both
    // stand above the buttons in that order.
    setObjectName(QStringLiteral("FrmDimAddDynamic"));
    memoSql = new TKwMemo(Area());
    memoSql->setObjectName(QStringLiteral("memoSql"));
    memoSql->setMinimumHeight(120);
    auto* layout = static_cast<QVBoxLayout*>(Area()->layout());
    layout->insertWidget(layout->count() - 1, new QLabel(QStringLiteral("动态维度SQL语句:"), Area()));
    layout->insertWidget(layout->count() - 1, memoSql);
}

// The base part runs first; DynamicSql holds the row's statement if the dataset has that column.
void TFrmDimAddDynamic::ShowNodeValues(TKwDataSet* DataSet)
{
    TFrmDimAddNew::ShowNodeValues(DataSet);
    if (!AddMode())
        memoSql->setPlainText(DynamicSql);
}

// Only an empty statement is refused here; whether it runs is found out by the test in Save.
bool TFrmDimAddDynamic::CheckNodeInput(QString& Message, QWidget*& Focus)
{
    if (!TFrmDimAddNew::CheckNodeInput(Message, Focus))
        return false;
    if (memoSql->toPlainText().trimmed().isEmpty()) {
        Message = QStringLiteral("动态维度SQL语句不能为空");
        Focus = memoSql;
        return false;
    }
    return true;
}

void TFrmDimAddDynamic::CollectNodeValues()
{
    // Runs first because it can raise, in which case DynamicSql keeps its earlier value.
    TFrmDimAddNew::CollectNodeValues();
    DynamicSql = memoSql->toPlainText().trimmed();
}

// Returns true only when the dialog was accepted, which btnYesClick does after a successful Save.
// A KwError while building or loading the form is shown and gives false. DataSet is borrowed and
// must stay open on its row during the call.
bool ShowDimNodeDialog(bool ViewOnly, bool ReviewDynamic, const QString& FundId, const QString& ClassCode,
                       const QString& NodeWeights, bool AddMode, const QString& ParentId, const QString& RootId,
                       const QString& CompanyNo, TKwDataSet* DataSet, const QString& MenuRights, const QString& ClassNo)
{
    try {
        std::unique_ptr<TFrmDimAddBase> w;
        if (ClassCode == QLatin1String("0"))
            w = std::make_unique<TFrmDimAddDynamic>();
        else
            w = std::make_unique<TFrmDimAddNew>();
        // The values are matched to the fields of TNodeArgs by position, so their order must
        // follow the struct; two swapped strings would compile unnoticed.
        w->LoadNode({ViewOnly, ReviewDynamic, FundId, ClassCode, NodeWeights, AddMode, ParentId, RootId, CompanyNo, DataSet,
                     MenuRights, ClassNo});
        return w->exec() == QDialog::Accepted;
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
    return false;
}

}  // namespace risk
